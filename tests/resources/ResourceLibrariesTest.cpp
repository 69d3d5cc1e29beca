/*
 * Loads each resource library from the program folder through qv::ResourceLibrary and checks its
 * catalogue, read by calling named functions in it, against expected headers, kinds and picture
 * names. Pictures, symbols, glyphs, icons and cursors are fetched by resource type and number or
 * name, then checked by size and sampled pixels, and the acupuncture charts are checked against
 * the point table. load must succeed before the calls, and errorString holds the reason when a
 * load or lookup fails.
 */
#include "drawtool/objects/uAkupunktur.h"
#include "platform/ResourceLibrary.h"
#include "support/Pixels.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString programFolder = QStringLiteral(QV_BIN_DIR);

// kind is what GetResType must return, and images lists the picture names in number order, so
// picture n is named images[n - 1].
struct Expected {
    const char* file;
    const char* header;
    int kind;
    QStringList images;
};

const std::vector<Expected> libraries = {
    {"qdrawstd.dll",
     "Standard",
     1,
     {"Tom sida", "Kroppen framifrån", "Kroppen bakifrån", "Kroppen fram och bak"}},
    {"qdrawaku.dll",
     "Akupunktur",
     2,
     {"Huvud och hals", "Rygg", "Bål framsida", "Arm och hand", "Ben och fot"}},
    {"qdraw_detaljer.dll", "Detaljer", 1, {"Huvud", "Händer", "Fötter"}},
};

// Compares with Qt::white using the tolerance as qvtest::sameColor applies it, 6 unless given.
bool isWhite(QColor c, int tolerance = 6) {
    return qvtest::sameColor(c, Qt::white, tolerance);
}

TEST(ResourceLibraries, CatalogueAndPicturesOfEveryLibrary) {
    for (const Expected& e : libraries) {
        SCOPED_TRACE(e.file);
        qv::ResourceLibrary library(programFolder);
        ASSERT_TRUE(library.load(e.file)) << library.errorString().toStdString();
        EXPECT_EQ(library.callName("VerifyQVDraw"), QStringLiteral(QV_VERIFY_TEXT));
        EXPECT_EQ(library.callName("GetHeader"), QString::fromUtf8(e.header));
        EXPECT_EQ(library.callInteger("GetResType"), e.kind);
        ASSERT_EQ(library.callInteger("GetImgCount"), e.images.size());
        for (int n = 1; n <= e.images.size(); ++n) {
            EXPECT_EQ(library.callName("GetImgAlias", n), e.images[n - 1]);
            const QImage picture = library.image(QV_RT_RCDATA, n);
            ASSERT_FALSE(picture.isNull()) << library.errorString().toStdString();
            // White pages: the corners stay clear for the clinician's marks.
            EXPECT_TRUE(isWhite(picture.pixelColor(2, picture.height() - 3))) << n;
            EXPECT_TRUE(isWhite(picture.pixelColor(picture.width() - 3, picture.height() - 3)))
                << n;
            EXPECT_GE(picture.width(), 400);
            EXPECT_GE(picture.height(), 400);
        }
    }
}

TEST(ResourceLibraries, StandardPagesAreSizedForDrawing) {
    qv::ResourceLibrary library(programFolder);
    ASSERT_TRUE(library.load("qdrawstd.dll"));
    // Page 1 is the blank page at 500 by 400; pages 2 and 3 hold body outlines at 500 by 700.
    EXPECT_EQ(library.image(QV_RT_RCDATA, 1).size(), QSize(500, 400));
    for (int n : {2, 3}) {
        const QImage body = library.image(QV_RT_RCDATA, n);
        ASSERT_EQ(body.size(), QSize(500, 700));
        // On the chest row: white inside the body and outside, grey outline in between.
        const int y = 300;
        // x = 290 is 40 pixels right of the middle of the 500-wide page, and x = 20 lies outside
        // the body.
        EXPECT_TRUE(isWhite(body.pixelColor(250 + 40, y)));
        EXPECT_TRUE(isWhite(body.pixelColor(20, y)));
        // At least four pixels on the row must lie within 40 of the grey as countPixels measures
        // it.
        EXPECT_GE(qvtest::countPixels(body, QRect(0, y, 500, 1), QColor(96, 96, 96), 40), 4);
    }
}

// The charts are drawn from the point table: a dot must sit on every point the table places.
TEST(ResourceLibraries, AcupunctureChartsShowEveryPointOfTheTable) {
    qv::ResourceLibrary library(programFolder);
    ASSERT_TRUE(library.load("qdrawaku.dll"));
    // Index 0 stays unused so chart numbers index the array directly.
    QImage charts[AkuImageCount + 1];
    for (int n = 1; n <= AkuImageCount; ++n) {
        charts[n] = library.image(QV_RT_RCDATA, n);
        const AkuImageSize size = AkuImageSizeOf(n);
        ASSERT_EQ(charts[n].size(), QSize(size.Width, size.Height)) << n;
    }
    int checked = 0;
    for (const AkuPosition& p : AkuPositions()) {
        // A point at (0, 0) is treated as not placed on any chart and skipped.
        if (p.X == 0 && p.Y == 0)
            continue;
        const QColor dot = charts[p.Image].pixelColor(p.X, p.Y);
        // Saturation is the spread between the largest and smallest channel: white, black and grey
        // give 0, while a dot of (200, 60, 60) gives 140.
        const int saturation = std::max({dot.red(), dot.green(), dot.blue()}) -
                               std::min({dot.red(), dot.green(), dot.blue()});
        EXPECT_GE(saturation, 50) << p.Meridian << " " << p.Point << " on image " << p.Image
                                  << " is " << dot.name().toStdString();
        ++checked;
    }
    // The exact count makes a change in the number of placed points fail here too.
    EXPECT_EQ(checked, 359);
}

TEST(ResourceLibraries, SymbolsAreBlackOnWhite) {
    qv::ResourceLibrary library(programFolder);
    ASSERT_TRUE(library.load("qdrawstd.dll"));
    // value_or(0) turns a missing result into a count of zero, which the next assertion rejects.
    const int count = library.callInteger("GetSymCount").value_or(0);
    ASSERT_GE(count, 8);
    QStringList names;
    for (int n = 1; n <= count; ++n) {
        names << library.callName("GetSymAlias", n).value_or(QString());
        const QImage symbol = library.image(QV_RT_BITMAP, n);
        ASSERT_EQ(symbol.size(), QSize(32, 32)) << n;
        const int black = qvtest::countPixels(symbol, symbol.rect(), Qt::black);
        const int white = qvtest::countPixels(symbol, symbol.rect(), Qt::white);
        // Black and white pixels together must cover all 1024, so no other colour appears as
        // countPixels judges it.
        EXPECT_EQ(black + white, 32 * 32) << "symbol " << n << " has grey pixels";
        EXPECT_GT(black, 20) << n;
        EXPECT_TRUE(qvtest::pixelIs(symbol, 0, 0, Qt::white)) << n;
    }
    EXPECT_EQ(names.first(), "Kryss");
    EXPECT_TRUE(names.contains(QString::fromUtf8("Ärr")));
    // removeDuplicates returns how many it removed, so 0 means every name is unique.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_FALSE(names.contains(QString()));
    // Numbers outside the list give an empty name, never someone else's memory.
    for (int n : {0, -1, count + 1})
        EXPECT_EQ(library.callName("GetSymAlias", n), QString()) << n;
    EXPECT_EQ(library.callName("GetImgAlias", 99), QString());
}

TEST(ResourceLibraries, GlyphsIconsAndCursorsByName) {
    qv::ResourceLibrary library(programFolder);
    ASSERT_TRUE(library.load("qdrawstd.dll"));
    const QStringList glyphs = {"TOOLDEFAULT",    "TOOLLASSO",      "TOOLPEN",      "TOOLPENRECT",
                                "TOOLPENELLIPSE", "TOOLPENLINE",    "TOOLPENARROW", "TOOLRGN",
                                "TOOLRGNRECT",    "TOOLRGNELLIPSE", "TOOLTEXT",     "FONTBOLD",
                                "FONTITALIC",     "FONTUNDERLINE",  "FONTSHADOW",   "BTNAKULEFT",
                                "BTNAKURIGHT",    "BTNAKUUP",       "BTNAKUDOWN"};
    for (const QString& name : glyphs) {
        const QImage glyph = library.image(QV_RT_BITMAP, name);
        ASSERT_EQ(glyph.size(), QSize(20, 20)) << name.toStdString();
        // Transparent background, by alpha and by the bottom-left key colour alike.
        EXPECT_EQ(qAlpha(glyph.pixel(0, 19)), 0) << name.toStdString();
        // More than 15 of the 400 pixels must differ from the corner colour, so the glyph is not
        // blank.
        EXPECT_GT(20 * 20 - qvtest::countPixels(glyph, glyph.rect(), glyph.pixelColor(0, 19)), 15)
            << name.toStdString();
    }
    for (const char* name : {"LAYERSHOW", "LAYERSIGN", "LAYERGRAPHIC"}) {
        const QImage icon = library.image(QV_RT_BITMAP, QString(name));
        ASSERT_EQ(icon.size(), QSize(13, 14)) << name;
        // Icons are 13 by 14 with a fully transparent bottom-right pixel.
        EXPECT_EQ(qAlpha(icon.pixel(12, 13)), 0) << name;
    }
    const QStringList cursors = {
        "CURDEFAULT",  "CURLASSO", "CURPEN",     "CURPENRECT",    "CURPENELLIP", "CURPENLINE",
        "CURPENARROW", "CURRGN",   "CURRGNRECT", "CURRGNELLIPSE", "CURTEXT",     "CURTENS",
        "CURULTRA",    "CURAKUUP", "CURAKUDOWN", "CURAKULEFT",    "CURAKURIGHT", "CURAKUFREE"};
    for (const QString& name : cursors) {
        // Cursors are fetched as raw bytes, then decoded and their hot spot read from the same
        // bytes by static helpers.
        const auto bytes = library.resource(QV_RT_CURSOR, name);
        ASSERT_TRUE(bytes.has_value()) << name.toStdString();
        const QImage cursor = qv::ResourceLibrary::decodeImage(QV_RT_CURSOR, *bytes);
        ASSERT_EQ(cursor.size(), QSize(32, 32)) << name.toStdString();
        const auto hot = qv::ResourceLibrary::cursorHotSpot(*bytes);
        ASSERT_TRUE(hot.has_value());
        // The hot spot is on the drawing (within two pixels), where the user aims.
        int opaque = 0;
        // Scans the 5 by 5 square around the hot spot; valid() skips positions off the image, and
        // alpha above 128 counts as drawn.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (cursor.valid(hot->x() + dx, hot->y() + dy) &&
                    qAlpha(cursor.pixel(hot->x() + dx, hot->y() + dy)) > 128)
                    ++opaque;
        EXPECT_GT(opaque, 0) << name.toStdString() << " hot spot " << hot->x() << "," << hot->y();
    }
    // This cursor's hot spot is pinned to an exact position.
    EXPECT_EQ(qv::ResourceLibrary::cursorHotSpot(*library.resource(QV_RT_CURSOR, "CURAKUDOWN")),
              QPoint(16, 30));
}

TEST(ResourceLibraries, UnknownResourcesAreErrors) {
    qv::ResourceLibrary library(programFolder);
    ASSERT_TRUE(library.load("qdrawaku.dll"));
    // This library has five pictures and no symbols, so picture 6, bitmap 1 and symbol 1 are all
    // missing.
    EXPECT_TRUE(library.image(QV_RT_RCDATA, 6).isNull());
    EXPECT_TRUE(library.errorString().contains("saknas")) << library.errorString().toStdString();
    EXPECT_TRUE(library.image(QV_RT_BITMAP, 1).isNull());
    EXPECT_EQ(library.callInteger("GetSymCount"), 0);
    EXPECT_EQ(library.callName("GetSymAlias", 1), QString());
}

TEST(ResourceLibraries, FurtherLibrariesAreFoundByTheirPattern) {
    // The pattern needs an underscore after qdraw, so it lists only the further libraries, sorted
    // by name.
    const QStringList found =
        QDir(programFolder).entryList({"qdraw_*.dll"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(found.isEmpty());
    for (const QString& file : found) {
        qv::ResourceLibrary library(programFolder);
        ASSERT_TRUE(library.load(file)) << library.errorString().toStdString();
        EXPECT_EQ(library.callName("VerifyQVDraw"), QStringLiteral(QV_VERIFY_TEXT));
        EXPECT_GT(library.callInteger("GetImgCount").value_or(0), 0);
    }
}

} // namespace
