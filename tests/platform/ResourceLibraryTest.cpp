/*
 * Tests a loader for shared libraries that carry images and cursors in an exported resource table
 * and offer named exports returning names or integers. Each fixture library variant is loaded by
 * file name from one folder, and errorString() reports the latest failure in Swedish. The tests
 * read the catalogue exports and decode JPEG, bare bitmap, BMP and cursor resources, looked up by
 * number or by name. They check that missing entries, foreign or absent tables and bad file names
 * are refused with their own messages. A library that hands over addresses outside itself is
 * marked as damaged and refused from then on.
 */
#include "platform/ResourceLibrary.h"

#include "support/Pixels.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// All fixture libraries are looked up in this folder.
const QString fixtures = QStringLiteral(QV_RESOURCE_FIXTURES_DIR);

TEST(ResourceLibrary, ReadsCatalogueAndResourcesOfAGoodLibrary) {
    qv::ResourceLibrary library(fixtures);
    // load() takes a bare file name, which is resolved in the folder given to the constructor.
    ASSERT_TRUE(library.load("qdrawtest.dll")) << library.errorString().toStdString();
    EXPECT_EQ(library.callName("VerifyQVDraw"), QStringLiteral(QV_VERIFY_TEXT));
    EXPECT_EQ(library.callName("GetHeader"), QString::fromUtf8("Testä"));
    EXPECT_EQ(library.callInteger("GetResType"), 2);
    EXPECT_EQ(library.callInteger("GetImgCount"), 1);
    // The integer argument is passed on to the export, which writes the alias for that number into
    // the buffer.
    EXPECT_EQ(library.callName("GetImgAlias", 1), QString::fromUtf8("Röd och blå"));

    const QImage jpeg = library.image(QV_RT_RCDATA, 1);
    ASSERT_EQ(jpeg.size(), QSize(16, 8));
    // Only this JPEG is given the extra argument of 16, since its lossy colours are not exact; the
    // bitmaps are compared without it.
    EXPECT_TRUE(qvtest::pixelIs(jpeg, 2, 4, Qt::red, 16));
    EXPECT_TRUE(qvtest::pixelIs(jpeg, 13, 4, Qt::blue, 16));

    // The same 2 x 2 picture as a bare bitmap and as a BMP file, the latter by name.
    for (const QImage& bitmap :
         {library.image(QV_RT_BITMAP, 1), library.image(QV_RT_BITMAP, "toolpen")}) {
        ASSERT_EQ(bitmap.size(), QSize(2, 2));
        // Row 0 is the top row. The bottom-up bitmap stores red and white first, so decoding must
        // turn the rows over.
        EXPECT_TRUE(qvtest::pixelIs(bitmap, 0, 0, Qt::blue));
        EXPECT_TRUE(qvtest::pixelIs(bitmap, 1, 0, Qt::green));
        EXPECT_TRUE(qvtest::pixelIs(bitmap, 0, 1, Qt::red));
        EXPECT_TRUE(qvtest::pixelIs(bitmap, 1, 1, Qt::white));
    }

    const auto cursor = library.resource(QV_RT_CURSOR, "CurPen");
    ASSERT_TRUE(cursor.has_value());
    // The hot spot is read straight from the raw cursor bytes, here (1, 0).
    EXPECT_EQ(qv::ResourceLibrary::cursorHotSpot(*cursor), QPoint(1, 0));
    const QImage cursorImage = library.image(QV_RT_CURSOR, "CURPEN");
    // The cursor header gives twice the height to cover the mask, yet the image is still 2 x 2.
    ASSERT_EQ(cursorImage.size(), QSize(2, 2));
    EXPECT_TRUE(qvtest::pixelIs(cursorImage, 1, 1, Qt::black));
}

TEST(ResourceLibrary, MissingResourcesAndExportsAreErrors) {
    qv::ResourceLibrary library(fixtures);
    ASSERT_TRUE(library.load("qdrawtest.dll"));
    struct Case {
        quint32 type;
        int id;
        const char* name;
    };
    // The cases are an unknown number, a number not used for bitmaps, a type with no entries, an
    // entry whose data pointer is null, an unknown name, and a name that exists only under another
    // type. All of them give the same "missing" message.
    for (const Case c : {Case{QV_RT_RCDATA, 99, nullptr}, Case{QV_RT_BITMAP, 2, nullptr},
                         Case{QV_RT_ICON, 1, nullptr}, Case{QV_RT_RCDATA, 3, nullptr},
                         Case{QV_RT_BITMAP, 0, "TOOLLASSO"}, Case{QV_RT_CURSOR, 0, "TOOLPEN"}}) {
        const auto bytes =
            c.name ? library.resource(c.type, QString(c.name)) : library.resource(c.type, c.id);
        EXPECT_FALSE(bytes.has_value()) << c.type << " " << c.id;
        EXPECT_TRUE(library.errorString().contains("saknas i resursfilen qdrawtest.dll"))
            << library.errorString().toStdString();
    }
    EXPECT_TRUE(library.image(QV_RT_RCDATA, 99).isNull());

    // Entry 2 exists, so the lookup succeeds, but its bytes do not decode, which gives a different
    // message than a missing entry.
    EXPECT_TRUE(library.image(QV_RT_RCDATA, 2).isNull());
    EXPECT_TRUE(library.errorString().contains("kunde inte läsas som bild"));

    // A missing export resolves to null and sets the message, and the call helpers then return an
    // empty optional.
    EXPECT_EQ(library.resolve("GetSymAlias"), nullptr);
    EXPECT_EQ(library.errorString(), "Funktionen GetSymAlias saknas i resursfilen qdrawtest.dll.");
    EXPECT_FALSE(library.callName("GetSymAlias", 1).has_value());
    EXPECT_FALSE(library.callInteger("GetSymCount").has_value());
}

TEST(ResourceLibrary, ForeignOrMissingTablesAreRefused) {
    qv::ResourceLibrary foreign(fixtures);
    // A table with a different version field does not stop loading; the table is refused only once
    // a resource is requested.
    ASSERT_TRUE(foreign.load("qdrawforeign.dll"));
    EXPECT_FALSE(foreign.resource(QV_RT_RCDATA, 1).has_value());
    EXPECT_EQ(foreign.errorString(), "Resursfilen qdrawforeign.dll har ingen giltig resurstabell.");

    qv::ResourceLibrary noTable(fixtures);
    ASSERT_TRUE(noTable.load("qdrawnotable.dll"));
    // Without the table export the other exports still work; only resource lookups fail.
    EXPECT_EQ(noTable.callName("VerifyQVDraw"), QStringLiteral(QV_VERIFY_TEXT));
    EXPECT_FALSE(noTable.resource(QV_RT_RCDATA, 1).has_value());
    EXPECT_EQ(noTable.errorString(),
              "Funktionen QvGetResourceTable saknas i resursfilen qdrawnotable.dll.");
}

TEST(ResourceLibrary, ALibraryHandingOverAddressesOutsideItselfIsRefused) {
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"qdrawwildexport.dll", "funktionen GetImgCount ligger utanför bibliotekets programkod."},
        {"qdrawwildtable.dll", "resurstabellen ligger utanför biblioteket."},
        {"qdrawwildcount.dll", "resurstabellens poster ligger utanför biblioteket."},
        {"qdrawwildname.dll", "namnet på resurs 4 ligger utanför biblioteket eller är för långt."},
        {"qdrawwilddata.dll", "data för resurs 1 ligger utanför biblioteket."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        qv::ResourceLibrary library(fixtures);
        ASSERT_TRUE(library.load(c.file)) << library.errorString().toStdString();
        const QString expected =
            QStringLiteral("Resursfilen %1 är skadad: %2").arg(c.file, QString::fromUtf8(c.why));
        // The catalogue is asked first, as the picker does, then the pictures.
        const std::optional<int> count = library.callInteger("GetImgCount");
        const std::optional<QByteArray> picture = library.resource(QV_RT_RCDATA, 1);
        EXPECT_FALSE(count && picture);
        // damage() keeps the verdict, and errorString() shows the same text.
        EXPECT_EQ(library.damage(), expected);
        EXPECT_EQ(library.errorString(), expected);
        // Nothing more of it is used, not even what lies inside it.
        EXPECT_FALSE(library.callName("VerifyQVDraw").has_value());
        // Once damaged, even the sound export and the table pointer are withheld.
        EXPECT_EQ(library.resourceTable(), nullptr);
    }
    // A sound library passes every check.
    qv::ResourceLibrary sound(fixtures);
    ASSERT_TRUE(sound.load("qdrawtest.dll"));
    ASSERT_NE(sound.resourceTable(), nullptr);
    EXPECT_EQ(sound.callInteger("GetImgCount"), 1);
    EXPECT_TRUE(sound.damage().isEmpty());
}

TEST(ResourceLibrary, NamesWithAPathPartAreRefusedWithoutLookingForThem) {
    // The names contain separators, a drive prefix, dot names, an empty string, a double dot and a
    // line break. Each is refused before any file is searched for, and locate() returns an empty
    // string for it.
    for (const char* name :
         {"../qdrawtest.dll", "/tmp/qdrawtest.dll", "sub/qdrawtest.dll", "..\\qdrawtest.dll",
          "C:qdrawtest.dll", "..", ".", "", "a..dll", "qdraw\ntest.dll"}) {
        EXPECT_FALSE(qv::ResourceLibrary::isBareName(name)) << name;
        qv::ResourceLibrary library(fixtures);
        EXPECT_FALSE(library.load(name));
        EXPECT_FALSE(library.isLoaded());
        EXPECT_TRUE(library.errorString().startsWith("Ogiltigt namn på resursfil")) << name;
        EXPECT_TRUE(qv::ResourceLibrary::locate(name, fixtures).isEmpty());
    }
    // An underscore is allowed in a bare name.
    EXPECT_TRUE(qv::ResourceLibrary::isBareName("qdraw_extra.dll"));
}

TEST(ResourceLibrary, MissingFileAndNonLibraryAreReported) {
    QTemporaryDir dir;
    QFile text(dir.filePath("qdraw_text.dll"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a shared object");
    text.close();

    qv::ResourceLibrary library(dir.path());
    // A missing file and a text file named like a library give different messages.
    EXPECT_FALSE(library.load("qdrawstd.dll"));
    EXPECT_TRUE(library.errorString().startsWith("Resursfilen qdrawstd.dll finns inte"));
    EXPECT_FALSE(library.load("qdraw_text.dll"));
    EXPECT_TRUE(library.errorString().startsWith(
        "Resursfilen qdraw_text.dll kunde inte laddas som bibliotek: "));
    EXPECT_FALSE(library.isLoaded());
    // After failed loads nothing is loaded, and resolve() reports exactly that.
    EXPECT_EQ(library.resolve("GetHeader"), nullptr);
    EXPECT_EQ(library.errorString(), "Ingen resursfil är laddad.");
}

TEST(ResourceLibrary, ProgramFolderAndCaseOfNames) {
    // The program folder is a shared setting used by a default-constructed loader and by locate()
    // without a folder; setting it to empty restores the application's folder.
    qv::ResourceLibrary::setProgramFolder(fixtures);
    EXPECT_EQ(qv::ResourceLibrary::programFolder(), fixtures);
    // locate() matches names without regard to case and returns the file's spelling on disk.
    EXPECT_EQ(qv::ResourceLibrary::locate("QDrawTest.DLL"), fixtures + "/qdrawtest.dll");
    qv::ResourceLibrary library;
    EXPECT_TRUE(library.load("QDRAWTEST.dll")) << library.errorString().toStdString();
    // fileName() keeps the spelling that was passed to load().
    EXPECT_EQ(library.fileName(), "QDRAWTEST.dll");

    // Moving hands the library over; the moved-from object holds nothing.
    qv::ResourceLibrary moved = std::move(library);
    EXPECT_TRUE(moved.isLoaded());
    EXPECT_FALSE(library.isLoaded()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(moved.callInteger("GetImgCount"), 1);

    qv::ResourceLibrary::setProgramFolder({});
    EXPECT_EQ(qv::ResourceLibrary::programFolder(), QCoreApplication::applicationDirPath());
}

TEST(ResourceLibrary, DecodingDamagedBytesFailsCleanly) {
    // The samples are empty, short, or nonsensical bytes. Each one, paired with every type
    // including the unknown type 77, must give a null image and a non-empty reason.
    const QByteArray samples[] = {
        QByteArray(), QByteArray("BM"), QByteArray(40, '\xFF'),
        QByteArray("\x28\0\0\0\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F\1\0\x20\0", 16)};
    for (const QByteArray& bytes : samples)
        for (const quint32 type : {quint32(QV_RT_BITMAP), quint32(QV_RT_CURSOR),
                                   quint32(QV_RT_ICON), quint32(QV_RT_JPEG), 77u}) {
            QString why;
            EXPECT_TRUE(qv::ResourceLibrary::decodeImage(type, bytes, &why).isNull());
            EXPECT_FALSE(why.isEmpty());
        }
    // Thirty zero bytes do not form a cursor, so no hot spot is found.
    EXPECT_FALSE(qv::ResourceLibrary::cursorHotSpot(QByteArray(30, '\0')).has_value());
}

} // namespace
