// qvtest-save-loop FIRST SECOND TARGET: opens both documents, says "ready" on standard output
// and then saves them over TARGET in turn, the way the drawing tool saves, saying "saved" after
// each, until it is killed.
#include "drawtool/document/QVXMLdocument.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    qvxml::TXMLQVDrawDocument documents[2];
    for (int i = 0; i < 2; ++i)
        if (!documents[i].LoadFromFile(QString::fromLocal8Bit(argv[i + 1])))
            return 1;
    const QString target = QString::fromLocal8Bit(argv[3]);
    std::puts("ready");
    std::fflush(stdout);
    for (unsigned turn = 0;; ++turn) {
        if (!documents[turn % 2].SaveToFile(target))
            return 3;
        std::puts("saved");
        std::fflush(stdout);
    }
}
