// A process killed while it saves: whatever the moment, the document on disk is the old file
// or the new one, complete, never a mixture or a part.
#include "drawtool/document/QVXMLdocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document of about half a megabyte; `fill` tells two of them apart everywhere.
QByteArray document(char fill) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVDraw>\n"
                      "  <JournalData PatientID=\"19121212-1212\"/>\n  <Images/>\n";
    for (int i = 0; i < 1000; ++i)
        text += "  <Anteckning Nr=\"" + QByteArray::number(i) + "\">" + QByteArray(500, fill) +
                "</Anteckning>\n";
    return text + "</QVDraw>\n";
}

// The document as a save writes it.
QByteArray saved(const QString& path) {
    qvxml::TXMLQVDrawDocument xml;
    EXPECT_TRUE(xml.LoadFromFile(path).isOk());
    return xml.SaveToBytes();
}

} // namespace

TEST(KilledSave, TheDocumentIsAlwaysTheOldOrTheNewCompleteFile) {
    QTemporaryDir folder;
    const QString first = folder.filePath("forsta.xml"), second = folder.filePath("andra.xml");
    for (const auto& [path, fill] : {std::pair{first, 'a'}, std::pair{second, 'b'}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(document(fill));
    }
    const QByteArray versions[2] = {saved(first), saved(second)};
    ASSERT_NE(versions[0], versions[1]);
    const QString target = folder.filePath("dokument.xml");

    // Kills fall anywhere within the first few saves of the child, as long as they take here.
    qvxml::TXMLQVDrawDocument probe;
    ASSERT_TRUE(probe.LoadFromFile(first).isOk());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(probe.SaveToFile(target).isOk());
    const qint64 window = 4 * std::max<qint64>(clock.nsecsElapsed() / 1000, 2000);

    QRandomGenerator random(2026);
    int killedAfterASave = 0;
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE(run);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(versions[0]);
        file.close();

        QProcess child;
        child.start(QStringLiteral(QV_SAVE_LOOP), {first, second, target});
        ASSERT_TRUE(child.waitForStarted());
        while (!child.canReadLine())
            ASSERT_TRUE(child.waitForReadyRead(10000)) << "the child never got ready";
        ASSERT_EQ(child.readLine(), "ready\n");
        QThread::usleep(random.bounded(quint32(window)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        if (child.readAllStandardOutput().contains("saved"))
            ++killedAfterASave;

        const QByteArray onDisk = readFile(target);
        EXPECT_TRUE(onDisk == versions[0] || onDisk == versions[1])
            << "a document of " << onDisk.size() << " bytes";
        // A kill between the link and the rename leaves the new file under a temporary name
        // beside the document; it is not the document and goes with the next cleaning.
        for (const QString& name : QDir(folder.path()).entryList({"dokument.xml.*"}, QDir::Files))
            QFile::remove(folder.filePath(name));
    }
    // Kills came during the saving, not only before it started.
    EXPECT_GT(killedAfterASave, 0);
}
