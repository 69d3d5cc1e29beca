// The host's command line: chart number with its conversion error, and the print flag.
#include "growthchart/app/YCommandLine.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

TEST(YmraCommandLine, ChartNumberAndPrintFlag) {
    // The first argument is the INI name. A missing chart number means 0, hex such as "0x0C" gives
    // 12, and negatives pass. Only a third argument of exactly "p" or "P" sets the print flag.
    const struct {
        QStringList args;
        int chart;
        bool print;
    } cases[] = {
        {{}, 0, false},
        {{"a.ini"}, 0, false},
        {{"a.ini", "10"}, 10, false},
        {{"a.ini", "0x0C", "p"}, 12, true},
        {{"a.ini", "2", "P"}, 2, true},
        {{"a.ini", "2", "PP"}, 2, false},
        {{"a.ini", "-13", "x"}, -13, false},
    };
    for (const auto& c : cases) {
        const TYmraCommandLine line{c.args};
        EXPECT_EQ(line.ChartNumber(), c.chart) << c.args.join(' ').toStdString();
        EXPECT_EQ(line.PrintAndEnd(), c.print) << c.args.join(' ').toStdString();
    }
    EXPECT_EQ((TYmraCommandLine{{"a.ini", "2"}}.IniFileName()), "a.ini");
    // A word, an empty string, a decimal comma and a value beyond int range each make ChartNumber
    // throw, not the constructor, with a message that quotes the text.
    for (const char* bad : {"tio", "", "1,5", "99999999999"}) {
        try {
            TYmraCommandLine{{"a.ini", bad}}.ChartNumber();
            ADD_FAILURE() << bad;
        } catch (const qv::ConvertError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QString("'%1' is not a valid integer value").arg(bad));
        }
    }
}
