/*
 * Tests ViewerCommandLine::parse, which turns the argument list into an optional result or nothing
 * when there are too few arguments. The three positions hold the title, the file name and the mode
 * text. The mode text selects Import, Print or View, and a fourth argument can switch on Base64
 * output.
 */
#include "viewer/ViewerCommandLine.h"

#include <gtest/gtest.h>

// Nothing is returned for zero, one or two arguments; the program ends on an empty result.
TEST(ViewerCommandLine, FewerThanThreeArgumentsEndTheProgram) {
    EXPECT_FALSE(ViewerCommandLine::parse({}));
    EXPECT_FALSE(ViewerCommandLine::parse({"Titel"}));
    EXPECT_FALSE(ViewerCommandLine::parse({"Titel", "/tmp/bild.jpg"}));
}

TEST(ViewerCommandLine, ModesAndBase64Flag) {
    struct Case {
        QStringList args;
        ViewerMode mode;
        bool base64;
    };
    // -N and -n select Import, -p and -P select Print, and any other third argument falls back to
    // View, including an empty string and "-NP".
    const Case cases[] = {
        {{"T", "f.jpg", "-N"}, ViewerMode::Import, false},
        {{"T", "f.jpg", "-n"}, ViewerMode::Import, false},
        {{"T", "f.jpg", "-p"}, ViewerMode::Print, false},
        {{"T", "f.jpg", "-P"}, ViewerMode::Print, false},
        {{"T", "f.jpg", "VIEW"}, ViewerMode::View, false},
        {{"T", "f.jpg", ""}, ViewerMode::View, false},
        {{"T", "f.jpg", "-NP"}, ViewerMode::View, false},
        {{"T", "f.b64", "-N", "-64"}, ViewerMode::Import, true},
        // "-64" counts only as the fourth of exactly four arguments.
        {{"T", "f.b64", "-N", "-64", "extra"}, ViewerMode::Import, false},
        {{"T", "f.b64", "-N", "-640"}, ViewerMode::Import, false},
        {{"T", "f.b64", "-64"}, ViewerMode::View, false},
    };
    // Each case must parse, because every list has at least three arguments.
    for (const Case& c : cases) {
        const auto line = ViewerCommandLine::parse(c.args);
        ASSERT_TRUE(line) << c.args.join(' ').toStdString();
        EXPECT_EQ(line->mode, c.mode) << c.args.join(' ').toStdString();
        EXPECT_EQ(line->Base64Output, c.base64) << c.args.join(' ').toStdString();
    }
}

TEST(ViewerCommandLine, TitleFileAndTargetComeFromTheirPositions) {
    // A title and path containing spaces and non-ASCII letters are kept whole.
    const auto line = ViewerCommandLine::parse({"Röntgen höger hand", "/data/ut fil.b64", "-n"});
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Title, "Röntgen höger hand");
    EXPECT_EQ(line->FileName, "/data/ut fil.b64");
    // TargetName is taken from the same second argument as FileName.
    EXPECT_EQ(line->TargetName, "/data/ut fil.b64");
    // Mode keeps the raw third argument, as opposed to the parsed mode.
    EXPECT_EQ(line->Mode, "-n");
}
