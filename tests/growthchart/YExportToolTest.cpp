// The ymra-export program: its exit status and message reach the caller, and its INI file stays.
#include "support/E2e.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(YmraExportTool, ExitStatusAndMessagesReachTheCaller) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("patient.ini");
    const QByteArray bytes = "[PatientData]\nFirstName=Alva\n";
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString tool = qvtest::programPath("ymra-export");
    const struct {
        QStringList args;
        int status;
        const char* message;
    } cases[] = {
        {{}, 1, "ymra-export: usage: ymra-export INI CHART OUT"},
        {{dir.filePath("none.ini"), "0", dir.filePath("a.png")}, 2, "ymra-export: cannot read "},
        {{ini, "13", dir.filePath("a.png")}, 2, "ymra-export: chart 13: List index out of bounds"},
    };
    for (const auto& c : cases) {
        QString output;
        EXPECT_EQ(qvtest::runCommand(tool, c.args, &output, 30000), c.status)
            << c.args.join(' ').toStdString() << "\n"
            << output.toStdString();
        EXPECT_TRUE(output.contains(c.message)) << output.toStdString();
    }
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}
