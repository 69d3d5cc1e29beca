// Reading documents into image pages and writing them back: stacking order after a reload,
// registrations, colours and point lists, needles, host data, elements the pages cannot use,
// images that cannot be opened, and saves that fail.
#include "SheetFixture.h"

#include "drawtool/objects/uAkupunktur.h"
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainPen.h"
#include "drawtool/sheet/uPainSheet.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "platform/ResourceLibrary.h"
#include "platform/VirtualKey.h"
#include "support/Pixels.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sstream>
#include <sys/resource.h>

using namespace qvxml;

namespace {

// Document head shared by most tests: a Latin-1 declaration, a comment, a processing instruction
// and journal data with non-ASCII names. A save must reproduce these byte for byte, which is why
// writeDocument converts the images text to Latin-1 as well.
const char* header = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                     "<!-- Kestrum -->\n"
                     "<?kestrum version=\"7\"?>\n"
                     "<QVDraw>\n"
                     "  <JournalData VGName=\"Åsa Öberg\" VGID=\"77\" VGInit=\"ÅÖ\" "
                     "Date=\"2024-05-02\" PatientID=\"19121212-1212\" "
                     "PatientStr=\"Tolvan Tolvansson\" Avdelning=\"Smärtmottagningen\"/>\n";
// Closes every generated document with two kinds of host data the pages do not read: an included
// image and an unknown element with a child. The round-trip tests expect both back unchanged.
const char* footer = "  <IncludeImage Data=\"QUJD\"/>\n"
                     "  <Okand Varde=\"1\"><Barn/></Okand>\n"
                     "</QVDraw>\n";

QByteArray latin1(const QString& text) {
    return text.toLatin1();
}

// Returns an empty array when the file cannot be opened, so a missing file makes the comparisons
// fail rather than the test crash.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT here returns only from this helper; the calling test goes on and later fails
    // on the file's content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The `Images` element of a saved file as text, and everything else of it.
struct SavedParts {
    std::string images;
    std::string rest;
};
// Parsing with parse_full keeps the declaration, doctype, comments and processing instructions, so
// `rest` also compares those. Images is printed first and then removed, so `rest` holds everything
// except the images.
SavedParts partsOf(const QByteArray& bytes) {
    pugi::xml_document xml;
    // A document with no QVDraw or Images element prints an empty `images` string and leaves
    // `rest` as parsed.
    EXPECT_TRUE(xml.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_full));
    std::ostringstream images;
    xml.child("QVDraw").child("Images").print(images, "", pugi::format_raw);
    xml.child("QVDraw").remove_child("Images");
    std::ostringstream rest;
    xml.save(rest, "", pugi::format_raw);
    return {images.str(), rest.str()};
}

std::string elementText(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Each test gets its own temporary folder holding one file, dokument.xml. The acupuncture table is
// built once per test and handed to the shared tool state before any page is read.
class SheetDocument : public ::testing::Test {
protected:
    void SetUp() override {
        // Page images are looked up through the resource library, so it must point at the build's
        // binary folder before a document is read. TearDown clears it again so later tests start
        // without it.
        qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
        table.Build();
        fixture.state.akuTable = &table;
        path = folder.filePath(QStringLiteral("dokument.xml"));
    }
    void TearDown() override { qv::ResourceLibrary::setProgramFolder(QString()); }

    void writeDocument(const QString& images) {
        // Any character of `images` outside Latin-1 is lost here, so callers keep to Latin-1 text.
        writeFile(path, QByteArray(header) + latin1(images) + QByteArray(footer));
    }

    // Reads the file into fresh pages as the tool does at start.
    std::unique_ptr<TPlainSheetHost> open(TSheetDocument& reader) {
        auto host = std::make_unique<TPlainSheetHost>(fixture.state);
        // Only the load is checked here; Read itself is not. Tests that need its result, such as
        // NoImagesMeansANewDocument, call Read directly.
        EXPECT_TRUE(xml.LoadFromFile(path).isOk());
        // loadFinished is false only while Read runs, as when the tool starts. documentChanged is
        // cleared afterwards, so changes made during reading do not count as edits.
        fixture.state.loadFinished = false;
        reader.Read(xml, *host);
        fixture.state.loadFinished = true;
        fixture.state.documentChanged = false;
        return host;
    }

    // One blank page with the unsigned registration 4 holding `collections` (e.g.
    // "<Pens>…</Pens>"), opened as the tool does.
    std::unique_ptr<TPlainSheetHost> openPage(TSheetDocument& reader, const QString& collections);

    // Needle tests look up points in this table and expect table needles to take their tips from
    // it.
    TAkuTable table;
    // The document open() read; saves go through it, as in the tool.
    TXMLQVDrawDocument xml;
    // Supplies the tool state that pages and hosts share, and collects the messages shown to the
    // user.
    SheetFixture fixture;
    // Removed with its contents when the fixture is destroyed, so no test sees another's file.
    QTemporaryDir folder;
    QString path;
};

// Only the opening tag; each caller writes its own content and the closing </Image>.
const QString blankImage =
    QStringLiteral("<Image Typ=\"1\" DllName=\"qdrawstd.dll\" DllIndex=\"1\" Alias=\"Tom sida\">");

std::unique_ptr<TPlainSheetHost> SheetDocument::openPage(TSheetDocument& reader,
                                                         const QString& collections) {
    // The collections follow the Layers element inside the single image. Registration 4 exists but
    // is unsigned, so tests can read objects into it and also draw in it.
    writeDocument(QStringLiteral("  <Images>%1<Layers><Layer PainID=\"4\" Sign=\"0\"/></Layers>"
                                 "%2</Image></Images>\n")
                      .arg(blankImage, collections));
    auto host = open(reader);
    EXPECT_EQ(host->pages.size(), 1u);
    return host;
}

} // namespace

TEST_F(SheetDocument, DrawnPagesSurviveASaveAndReloadInReadingOrder) {
    writeDocument(QStringLiteral("  <Images>\n    %1\n      <Layers><Layer PainID=\"5\" "
                                 "Date=\"2023-01-09\" VGName=\"Per Ek\" VGInit=\"PE\" Sign=\"1\" "
                                 "Comment=\"Första besöket\"/></Layers>\n    </Image>\n"
                                 "  </Images>\n")
                      .arg(blankImage));
    // The same TSheetDocument reads the file and later saves it. A second one reads the saved file
    // back, as a new run of the tool would.
    TSheetDocument document;
    auto host = open(document);
    ASSERT_EQ(host->pages.size(), 1u);
    TPainSheetModel& page = *host->pages[0];
    ASSERT_EQ(page.Layers.size(), 1u);
    EXPECT_TRUE(page.Layers[0]->Sign);
    EXPECT_EQ(page.Layers[0]->Comment, QStringLiteral("Första besöket"));

    // This run's registration, an empty one, and in it a pen drawn before a region.
    page.AddLayer(0, QStringLiteral("2024-05-02"), QStringLiteral("ÅÖ"),
                  QStringLiteral("Åsa Öberg"), false, true, QStringLiteral("Ny registrering"));
    // Registration 0 is the one just added, so the pen and the region drawn next belong to it.
    fixture.state.layerID = 0;
    fixture.state.tool = ToolPen;
    fixture.setColor(0xFF00FF00u);
    TPainSheetModel* saved = &page;
    // A press, four moves and a release draw one freehand stroke; fixture.state.current then
    // points at it.
    saved->MouseDown(Qt::LeftButton, false, 0, 0);
    for (int i = 1; i <= 4; ++i)
        saved->MouseMove(i * 100, i * 80);
    saved->MouseUp(400, 320);
    TPainGraphic* pen = fixture.state.current;
    ASSERT_NE(pen, nullptr);
    // The extreme coordinates check the encoding of three hex digits per coordinate: 0 is written
    // as 000 and 4095 as FFF, giving Coords="000000FFFFFF".
    pen->Points = {QPoint(0, 0), QPoint(4095, 4095)};
    fixture.state.tool = ToolRgnRect;
    fixture.setColor(0x66FF0000u);
    saved->MouseDown(Qt::LeftButton, false, 50, 50);
    saved->MouseUp(150, 120);
    ASSERT_EQ(page.Graphics.size(), 2u);
    // Graphics[1] is the region, since the pen was drawn first. After the reload, the order
    // checked below is reversed.
    page.Graphics[1]->SetComment(QStringLiteral("Brännande smärta"));

    // Saves through `xml`, the document open() loaded, just as the tool does.
    ASSERT_TRUE(document.Save(xml, *host).isOk());
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(bytes.contains("Coords=\"000000FFFFFF\""));
    EXPECT_TRUE(bytes.contains("Color=\"$66FF0000\""));
    EXPECT_TRUE(bytes.contains(latin1(QStringLiteral("Brännande smärta"))));

    TSheetDocument again;
    auto reloaded = open(again);
    TPainSheetModel& back = *reloaded->pages[0];
    ASSERT_EQ(back.Graphics.size(), 2u);
    // Regions are read before pens, so the pen now lies above the region.
    EXPECT_EQ(back.Graphics[0]->Typ, ToolRgnRect);
    // The alpha is the top byte of the colour: 0x66 is 102.
    EXPECT_EQ(back.Graphics[0]->Alpha, 102);
    EXPECT_EQ(back.Graphics[0]->ColorArgb, 0x66FF0000u);
    EXPECT_EQ(back.Graphics[0]->Comment, QStringLiteral("Brännande smärta"));
    EXPECT_EQ(back.Graphics[1]->Typ, ToolPen);
    EXPECT_EQ(back.Graphics[1]->Points, (QVector<QPoint>{{0, 0}, {4095, 4095}}));
    EXPECT_FALSE(back.Graphics[0]->Selected);
    EXPECT_FALSE(fixture.state.documentChanged);
    ASSERT_EQ(back.Layers.size(), 2u);
    // The new registration is written and read back with PainID 0 and the clinician from the
    // journal data.
    EXPECT_EQ(back.Layers[1]->PainID, 0);
    EXPECT_EQ(back.Layers[1]->VGName, QStringLiteral("Åsa Öberg"));
}

TEST_F(SheetDocument, EmptyNewRegistrationIsDroppedAndSavingTwiceWritesTheSameImages) {
    writeDocument(QStringLiteral("  <Images>\n    %1</Image>\n  </Images>\n").arg(blankImage));
    const QByteArray original = readFile(path);
    TSheetDocument document;
    auto host = open(document);
    TPainSheetModel& page = *host->pages[0];
    // The registration is added but receives no objects, so it is not worth writing.
    page.AddLayer(0, QStringLiteral("2024-05-02"), QStringLiteral("ÅÖ"),
                  QStringLiteral("Åsa Öberg"), false, true, QStringLiteral("Ny registrering"));

    ASSERT_TRUE(document.Save(xml, *host).isOk());
    const SavedParts first = partsOf(readFile(path));
    // The opened file had no Layers at all, so no Layer element may appear in the saved images.
    EXPECT_EQ(first.images.find("<Layer"), std::string::npos);
    ASSERT_TRUE(document.Save(xml, *host).isOk());
    const SavedParts second = partsOf(readFile(path));
    // A second save of the same pages writes the same images text, so saving changes nothing by
    // itself.
    EXPECT_EQ(second.images, first.images);
    // Host data outside the images, unknown attributes, comments and the processing
    // instruction included, is as the host wrote it.
    EXPECT_EQ(second.rest, partsOf(original).rest);

    // An object in the new registration makes it worth writing; a deleted one does not.
    TPainGraphic* line = page.AddPen({.PainID = 0,
                                      .Typ = ToolPenLine,
                                      .Width = 3,
                                      .Color = 0xFF0000FFu,
                                      .Coords = {{10, 10}, {90, 90}}});
    ASSERT_NE(line, nullptr);
    // A deleted object does not make its registration worth writing: the images stay as after the
    // first save.
    line->Deleted = true;
    ASSERT_TRUE(document.Save(xml, *host).isOk());
    EXPECT_EQ(partsOf(readFile(path)).images, first.images);
    line->Deleted = false;
    ASSERT_TRUE(document.Save(xml, *host).isOk());
    const std::string written = partsOf(readFile(path)).images;
    // Once the line is live again, both the registration and the pen are written. The pen is
    // written with Typ 5.
    EXPECT_NE(written.find("<Layer PainID=\"0\""), std::string::npos);
    EXPECT_NE(written.find("<Pen PainID=\"0\" Typ=\"5\""), std::string::npos);
}

TEST_F(SheetDocument, FreeAndTableNeedlesComeBackWhereTheyWere) {
    // A point on image 1 away from the top and left edges serves as the table needle's target and
    // as the named point of one free needle.
    const APunkt* point = nullptr;
    for (const APunkt& p : table.Points())
        if (p.Image == 1 && p.X > 80 && p.Y > 80) {
            point = &p;
            break;
        }
    ASSERT_NE(point, nullptr);
    // Free needles keep their tip wherever it stands: at the page's edge, beyond it, and on a
    // table point they still name, in every direction.
    struct FreeNeedle {
        int direction, x, y;
        QString meridian;
        int point;
    };
    // The free needles cover every direction 0–3, tips at the origin, on an edge and beyond the
    // page, and one that names the table point yet has its tip at (200, 150). For free needles the
    // tip must come from X and Y, not from the table.
    const std::vector<FreeNeedle> freeNeedles = {
        {0, 13, 17, {}, 0},
        {0, 0, 0, {}, 0},
        {1, -5, 30, {}, 0},
        {2, 40, 0, {}, 0},
        {3, 0, -3, {}, 0},
        {1, -1, -1, {}, -1},
        {2, 200, 150, point->Meridian, point->Point},
    };
    // The table needle is written with X and Y of -1; its tip must be taken from the table point
    // it names.
    QString needles = QStringLiteral("<Needle PainID=\"3\" Meridian=\"%1\" Point=\"%2\" "
                                     "Direction=\"1\" Libero=\"0\" X=\"-1\" Y=\"-1\" "
                                     "Cun=\"5\" Comment=\"Tabell\"/>")
                          .arg(point->Meridian)
                          .arg(point->Point);
    for (const FreeNeedle& n : freeNeedles)
        needles += QStringLiteral("<Needle PainID=\"3\" Meridian=\"%1\" Point=\"%2\" "
                                  "Direction=\"%3\" Libero=\"1\" X=\"%4\" Y=\"%5\" "
                                  "Cun=\"5\" Comment=\"Fri\"/>")
                       .arg(n.meridian)
                       .arg(n.point)
                       .arg(n.direction)
                       .arg(n.x)
                       .arg(n.y);
    writeDocument(
        QStringLiteral("  <Images>\n    <Image Typ=\"2\" DllName=\"qdrawaku.dll\" DllIndex=\"1\" "
                       "Alias=\"Huvud och hals\"><Layers><Layer PainID=\"3\" Sign=\"0\"/>"
                       "</Layers><Needles>%1</Needles></Image>\n  </Images>\n")
            .arg(needles));
    // Each round reads the file the previous round saved, so every tip must survive repeated save
    // and reload unchanged.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "after " << round << " saves");
        TSheetDocument document;
        auto host = open(document);
        ASSERT_EQ(host->pages.size(), 1u);
        TPainSheetModel& page = *host->pages[0];
        ASSERT_EQ(page.Graphics.size(), 1 + freeNeedles.size());
        // The table needle comes first, in the order the file lists the needles.
        const auto* tableNeedle = dynamic_cast<TPainNeedle*>(page.Graphics[0].get());
        ASSERT_TRUE(tableNeedle);
        EXPECT_EQ(tableNeedle->Tip(), QPoint(point->X, point->Y));
        for (std::size_t i = 0; i < freeNeedles.size(); ++i) {
            const auto* freeNeedle = dynamic_cast<TPainNeedle*>(page.Graphics[i + 1].get());
            ASSERT_TRUE(freeNeedle);
            EXPECT_EQ(freeNeedle->Tip(), QPoint(freeNeedles[i].x, freeNeedles[i].y)) << i;
        }
        ASSERT_TRUE(document.Save(xml, *host).isOk());
    }
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(path.toLocal8Bit().constData()));
    pugi::xml_node needle =
        saved.child("QVDraw").child("Images").child("Image").child("Needles").child("Needle");
    // After three saves the table needle still carries no position of its own.
    EXPECT_EQ(needle.attribute("X").as_int(), -1);
    EXPECT_EQ(needle.attribute("Y").as_int(), -1);
    for (const FreeNeedle& n : freeNeedles) {
        needle = needle.next_sibling("Needle");
        EXPECT_EQ(QPoint(needle.attribute("X").as_int(), needle.attribute("Y").as_int()),
                  QPoint(n.x, n.y));
        EXPECT_EQ(needle.attribute("Direction").as_int(), n.direction);
    }
}

namespace {

// A page that counts how often its objects are listed.
class CountingSheet : public TPainSheetModel {
public:
    using TPainSheetModel::TPainSheetModel;
    // Counts each call so the test can prove that reading never listed the page's objects.
    std::vector<TPainGraphic*> GraphicList() const override {
        ++listed;
        return TPainSheetModel::GraphicList();
    }
    // Mutable because GraphicList is const.
    mutable int listed = 0;
};

class CountingHost : public TPlainSheetHost {
public:
    // Keeps its own reference to the state so each new CountingSheet can be built on it.
    explicit CountingHost(IDrawToolState& state) : TPlainSheetHost(state), state_(state) {}
    TPainSheetModel* AddPainSheet(const QString& dllName, const QString& alias, int dllIndex,
                                  int typ) override {
        auto sheet = std::make_unique<CountingSheet>(state_);
        sheet->DllName = dllName;
        sheet->Alias = alias;
        sheet->DllIndex = dllIndex;
        sheet->Typ = typ;
        // A non-empty result from LoadPicture means the page image could not be loaded. The page
        // is then neither added nor returned, and the caller gets nullptr.
        if (!sheet->LoadPicture().isEmpty())
            return nullptr;
        pages.push_back(std::move(sheet));
        return pages.back().get();
    }

private:
    IDrawToolState& state_;
};

} // namespace

TEST_F(SheetDocument, NeedlesAreCheckedOnePerPointAndRegistrationWithoutWalkingThePage) {
    // Each point of the chart: a table needle in registrations 3 and 4, again in 3 by name and
    // by its position (both refused), and a free needle there, which takes no point.
    QString needles;
    // Counts the chart points used, to compute how many needles must be accepted and how many kept
    // aside.
    int points = 0;
    const auto needle = [](int painID, const QString& meridian, int point, int libero, int x,
                           int y) {
        return QStringLiteral("<Needle PainID=\"%1\" Meridian=\"%2\" Point=\"%3\" "
                              "Direction=\"0\" Libero=\"%4\" X=\"%5\" Y=\"%6\"/>")
            .arg(painID)
            .arg(meridian)
            .arg(point)
            .arg(libero)
            .arg(x)
            .arg(y);
    };
    for (const APunkt& p : table.Points()) {
        // Only points of image 1 are used, and points at the origin are skipped.
        if (p.Image != 1 || (p.X == 0 && p.Y == 0))
            continue;
        ++points;
        // Per point there are five needles. Accepted: the table needle in registration 3, the same
        // in 4, and the free needle (Libero 1). Refused: the repeat by name in 3, and the one in 3
        // that gives only the point's position.
        needles += needle(3, p.Meridian, p.Point, 0, -1, -1) +
                   needle(4, p.Meridian, p.Point, 0, -1, -1) +
                   needle(3, p.Meridian, p.Point, 0, -1, -1) + needle(3, {}, -1, 0, p.X, p.Y) +
                   needle(3, {}, -1, 1, p.X, p.Y);
    }
    // Enough points that a check walking the whole page for every needle would stand out.
    ASSERT_GT(points, 10);
    writeDocument(
        QStringLiteral("  <Images>\n    <Image Typ=\"2\" DllName=\"qdrawaku.dll\" DllIndex=\"1\" "
                       "Alias=\"Huvud och hals\"><Layers><Layer PainID=\"3\" Sign=\"0\"/>"
                       "<Layer PainID=\"4\" Sign=\"0\"/></Layers><Needles>%1</Needles>"
                       "</Image>\n  </Images>\n")
            .arg(needles));
    // Read is run by hand instead of through open(), so the host is a CountingHost that makes
    // CountingSheets.
    ASSERT_TRUE(xml.LoadFromFile(path).isOk());
    CountingHost host(fixture.state);
    TSheetDocument document;
    fixture.state.loadFinished = false;
    document.Read(xml, host);
    fixture.state.loadFinished = true;
    ASSERT_EQ(host.pages.size(), 1u);
    const auto& page = static_cast<const CountingSheet&>(*host.pages[0]);
    // Zero listings means duplicates were found without going through the page's objects.
    EXPECT_EQ(page.listed, 0);
    // Three needles accepted and two refused per point, e.g. with 40 points: 120 graphics and 80
    // kept elements.
    EXPECT_EQ(page.Graphics.size(), std::size_t(3 * points));
    EXPECT_EQ(page.KeptElements.size(), std::size_t(2 * points));
}

TEST_F(SheetDocument, ElementsAndImagesThePagesCannotUseAreWrittenBackUnchanged) {
    // Each of these elements is left out of the page and kept as written. Their reasons include an
    // unknown pen type with an extra attribute, a Coords value that is not a whole number of
    // six-digit points, a width that is not a number, a symbol from an absent library and a
    // non-numeric pulse.
    const QStringList unusable = {
        QStringLiteral("<Pen PainID=\"4\" Typ=\"9\" Color=\"$FF000000\" Width=\"2\" Dot=\"0\" "
                       "Coords=\"00A01400B015\" Egen=\"ja\"/>"),
        QStringLiteral("<Pen PainID=\"4\" Typ=\"5\" Color=\"$FF000000\" Width=\"2\" Dot=\"0\" "
                       "Coords=\"00A01\"/>"),
        QStringLiteral("<Pen PainID=\"4\" Typ=\"3\" Color=\"$FF000000\" Width=\"bred\" "
                       "Dot=\"0\" Coords=\"00A01400B015\"/>"),
        QStringLiteral("<Rgn PainID=\"4\" Typ=\"3\" Color=\"$FFFF0000\" PainName=\"Värk\" "
                       "Pattern=\"1\" Coords=\"00A01400B015\" Vas1=\"2\" Vas2=\"5\" "
                       "Comment=\"Höger knä\"/>"),
        QStringLiteral("<Symbol PainID=\"4\" SymDll=\"qdraw_saknas.dll\" SymIndex=\"2\" "
                       "Color=\"$FF0000FF\" X=\"10\" Y=\"10\" Value=\"8\" Comment=\"\"/>"),
        QStringLiteral("<Tns PainID=\"4\" Pulse=\"x\" Hertz=\"80\" Intensity=\"20\" X=\"1\" "
                       "Y=\"1\" X2=\"50\" Y2=\"50\" Minutes=\"30\" Comment=\"\"/>"),
    };
    const QString usable =
        QStringLiteral("<Pen PainID=\"4\" Typ=\"5\" Color=\"$FF000000\" Width=\"2\" Dot=\"0\" "
                       "Coords=\"00A01400B015\"/>");
    // An image whose library cannot be found. Its content, including a usable pen, must not be
    // read into a page but kept whole.
    const QString missingImage =
        QStringLiteral(
            "<Image Typ=\"1\" DllName=\"qdraw_saknas.dll\" DllIndex=\"2\" Alias=\"Okänd\">"
            "<Layers><Layer PainID=\"9\" Sign=\"1\"/></Layers><Pens>%1</Pens></Image>")
            .arg(usable);
    // The unusable elements come before the usable pen. The image with the missing library sits
    // between two readable images, so its place in the order can be checked.
    writeDocument(QStringLiteral("  <Images>%1<Layers><Layer PainID=\"4\" Sign=\"0\"/></Layers>"
                                 "<Pens>%2%3%4%5</Pens><Rgns>%6</Rgns><Symbols>%7</Symbols>"
                                 "<Tens>%8</Tens></Image>%9%10</Image></Images>\n")
                      .arg(blankImage, unusable[0], unusable[1], unusable[2], usable, unusable[3],
                           unusable[4], unusable[5], missingImage, blankImage));
    TSheetDocument document;
    auto host = open(document);
    // Only the two readable images become pages.
    ASSERT_EQ(host->pages.size(), 2u);
    EXPECT_EQ(host->pages[0]->Graphics.size(), 1u);
    EXPECT_EQ(host->pages[0]->KeptElements.size(), 6u);
    // The image with the missing library is held by the document, not by a host page.
    EXPECT_EQ(document.KeptImageCount(), 1);
    // The missing library is reported once, though its name is used by both the image and a
    // symbol.
    ASSERT_EQ(fixture.messages.size(), 1);
    EXPECT_TRUE(fixture.messages[0].startsWith(
        QStringLiteral("Kan inte hitta resursfilen qdraw_saknas.dll.")));
    ASSERT_TRUE(document.Save(xml, *host).isOk());

    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file(path.toLocal8Bit().constData()));
    std::vector<pugi::xml_node> images;
    for (pugi::xml_node image : saved.child("QVDraw").child("Images").children("Image"))
        images.push_back(image);
    // All three images are written, with the kept one back between the two pages.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_STREQ(images[1].attribute("DllName").value(), "qdraw_saknas.dll");
    // The kept image is written back text for text, compared as Latin-1 bytes.
    EXPECT_EQ(QString::fromStdString(elementText(images[1])).toLatin1(), latin1(missingImage));
    const std::string first = elementText(images[0]);
    for (const QString& element : unusable)
        EXPECT_NE(QString::fromStdString(first).indexOf(element), -1) << element.toStdString();
    EXPECT_NE(QString::fromStdString(first).indexOf(usable), -1);
}

TEST_F(SheetDocument, MissingCollectionsReadAsEmptyAndAFailedSaveLeavesTheFile) {
    writeDocument(QStringLiteral("  <Images>\n    %1</Image>\n  </Images>\n").arg(blankImage));
    const QByteArray original = readFile(path);
    TSheetDocument document;
    auto host = open(document);
    ASSERT_EQ(host->pages.size(), 1u);
    TPainSheetModel& page = *host->pages[0];
    // The blank image has neither Layers nor any collection; reading it gives empty lists rather
    // than failing.
    EXPECT_TRUE(page.Layers.empty());
    EXPECT_TRUE(page.Graphics.empty());
    page.AddLayer(0, {}, {}, {}, false, true, QStringLiteral("Ny registrering"));
    QVector<QPoint> stroke;
    // 20 strokes of 2000 points at six hex digits each give roughly 240 000 characters of Coords,
    // far past the 8192-byte limit set below, so the save must hit it.
    for (int i = 0; i < 2000; ++i)
        stroke.append(QPoint(i % 400, i % 300));
    for (int i = 0; i < 20; ++i)
        page.AddPen(
            {.PainID = 0, .Typ = ToolPen, .Width = 2, .Color = 0xFF000000u, .Coords = stroke});

    // A full disk: writes beyond a small size fail, for root too.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Past RLIMIT_FSIZE the process would receive SIGXFSZ and end. Ignoring it makes the write
    // fail with an error instead, which Save has to report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const qv::Status status = document.Save(xml, *host);
    // The limit and handler are restored before any assertion, so a failing check cannot leave
    // them set for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(status.isOk());
    ASSERT_EQ(fixture.messages.size(), 1);
    // The failure is shown to the user once, with the same text as the returned status.
    EXPECT_EQ(fixture.messages[0], status.message());
    // A failed save leaves the earlier file intact. It also leaves no other file behind in the
    // folder.
    EXPECT_EQ(readFile(path), original);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"dokument.xml"});

    // A document that the host removed meanwhile is reported, not silently recreated.
    QFile::remove(path);
    // Saving after the file was removed fails, and the file is not created again.
    EXPECT_FALSE(document.Save(xml, *host).isOk());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(SheetDocument, APageReadFromTheDocumentIsDrawnWhenShown) {
    TSheetDocument document;
    auto host = openPage(document, QStringLiteral("<Pens><Pen PainID=\"4\" Typ=\"5\" "
                                                  "Color=\"$FFFF0000\" Width=\"8\" Dot=\"0\" "
                                                  "Coords=\"01401E1C201E\"/></Pens>"));
    ASSERT_EQ(host->pages.size(), 1u);
    // The shown page takes ownership of the model, leaving host->pages[0] empty.
    TPainSheet page(std::move(host->pages[0]));
    // Before showing, the page has not drawn its objects: the pixel on the red line is still
    // white.
    EXPECT_TRUE(qvtest::pixelIs(page.Model().Picture, 200, 30, QColor(255, 255, 255)));
    page.resize(600, 500);
    page.show();
    // Showing the page draws it; the tolerance of 40 allows for smoothing at the line's edge.
    EXPECT_TRUE(qvtest::pixelIs(page.Model().Picture, 200, 30, QColor(255, 0, 0), 40));
    EXPECT_FALSE(page.Model().PictureStale);
}

TEST_F(SheetDocument, DrawingOnAPageNotYetShownKeepsItsObjectsInView) {
    TSheetDocument document;
    auto host = openPage(document, QStringLiteral("<Pens><Pen PainID=\"4\" Typ=\"5\" "
                                                  "Color=\"$FFFF0000\" Width=\"8\" Dot=\"0\" "
                                                  "Coords=\"01401E1C201E\"/></Pens>"));
    ASSERT_EQ(host->pages.size(), 1u);
    TPainSheetModel& sheet = *host->pages[0];
    // The page read from the file has not been drawn yet.
    ASSERT_TRUE(sheet.PictureStale);
    fixture.state.layerID = 4;
    fixture.state.tool = ToolPenRect;
    // The rubber band is drawn over the page as it is at the press: it must show the line.
    sheet.MouseDown(Qt::LeftButton, false, 300, 200);
    sheet.MouseMove(350, 250);
    EXPECT_TRUE(qvtest::pixelIs(sheet.Picture, 200, 30, QColor(255, 0, 0), 40));
}

// What saving writes when the document is loaded afresh from the file on disk.
QByteArray freshSave(const QString& path, const TSheetDocument& document,
                     const TPlainSheetHost& host) {
    // Loads the file as it is now on disk and writes the pages' images into it. The result is what
    // a save is expected to produce.
    TXMLQVDrawDocument fresh;
    EXPECT_TRUE(fresh.LoadFromFile(path).isOk());
    document.WriteImages(fresh, host);
    return fresh.SaveToBytes();
}

TEST_F(SheetDocument, SavingWritesWhatAFreshLoadOfTheFileOnDiskWouldGive) {
    // Without a declaration and with LF; with CRLF, mixed content, CDATA, entities, character
    // references beyond Latin-1, line breaks in attributes and an empty element pair.
    const QByteArray documents[] = {
        QByteArray("<QVDraw>\n  <JournalData Date=\"2024-05-02\"/>\n  <Images>\n    ") +
            latin1(blankImage) + "</Image>\n  </Images>\n</QVDraw>\n",
        QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!DOCTYPE QVDraw>\r\n"
                   "<QVDraw>\r\n<!-- v\xE4rd -->\r\n  <JournalData Date=\"2024-05-02\" "
                   "Note=\"a&#10;b &amp; &apos;c&apos; &#8364;\"/>\r\n"
                   "  <Anteckning>Text <b>fet</b> &lt;x&gt; <![CDATA[<r\xE5>]]></Anteckning>\r\n"
                   "  <Tom></Tom>\r\n  <Images>\r\n    ") +
            latin1(blankImage) + "</Image>\r\n  </Images>\r\n  <?pi data?>\r\n</QVDraw>",
    };
    for (const QByteArray& original : documents) {
        SCOPED_TRACE(original.left(40).toStdString());
        writeFile(path, original);
        TSheetDocument document;
        auto host = open(document);
        ASSERT_EQ(host->pages.size(), 1u);
        ASSERT_NE(host->pages[0]->AddPen({.PainID = 0,
                                          .Typ = ToolPenLine,
                                          .Width = 3,
                                          .Color = 0xFF0000FFu,
                                          .Coords = {{10, 10}, {90, 90}}}),
                  nullptr);

        // The file as loaded, then as this run last wrote it.
        for (int save = 0; save < 2; ++save) {
            const QByteArray expected = freshSave(path, document, *host);
            ASSERT_TRUE(document.Save(xml, *host).isOk());
            EXPECT_EQ(readFile(path), expected);
        }

        // Someone else changed the file meanwhile: their content outside the images is kept.
        QByteArray changed = readFile(path);
        // Changes outside the images, made by someone else, must appear in the next save. So Save
        // must start from the file on disk, not from the copy loaded at open().
        changed.replace("2024-05-02", "2025-01-31");
        changed.replace("</QVDraw>", "<Ny/></QVDraw>");
        writeFile(path, changed);
        const QByteArray expected = freshSave(path, document, *host);
        ASSERT_TRUE(document.Save(xml, *host).isOk());
        const QByteArray saved = readFile(path);
        EXPECT_EQ(saved, expected);
        EXPECT_TRUE(saved.contains("Date=\"2025-01-31\""));
        EXPECT_TRUE(saved.contains("<Ny/>"));
        EXPECT_TRUE(saved.contains("<Pen PainID=\"0\" Typ=\"5\""));
    }
}

TEST_F(SheetDocument, NoImagesMeansANewDocument) {
    writeDocument(QStringLiteral("  <Images/>\n"));
    TSheetDocument document;
    auto host = std::make_unique<TPlainSheetHost>(fixture.state);
    // A local document, separate from the fixture's, read by hand because open() does not return
    // Read's result.
    TXMLQVDrawDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(path).isOk());
    // An empty Images element makes Read return false and create no pages.
    EXPECT_FALSE(document.Read(xml, *host));
    EXPECT_TRUE(host->pages.empty());
}

TEST_F(SheetDocument, ARegionReadFromTheDocumentShowsItsHint) {
    TSheetDocument document;
    auto host =
        openPage(document, QStringLiteral("<Rgns><Rgn PainID=\"4\" Typ=\"7\" "
                                          "Color=\"$FFFF0000\" PainName=\"Brännande\" "
                                          "Pattern=\"1\" Coords=\"050050096050096096050096\" "
                                          "Vas1=\"3\" Vas2=\"6\" "
                                          "Comment=\"Värre på natten\"/></Rgns>"));
    ASSERT_EQ(host->pages.size(), 1u);
    TPainSheetModel& sheet = *host->pages[0];
    fixture.state.tool = ToolSelect;
    // The point (110, 110) lies inside the region, so it is selected and becomes
    // fixture.state.current on release.
    sheet.SelectAt(110, 110, false);
    sheet.MouseUp(110, 110);
    ASSERT_NE(fixture.state.current, nullptr);
    sheet.MouseMove(115, 115);
    // The hint joins both Vas values and the pain name, then the comment on a second line.
    EXPECT_EQ(sheet.HoverHint, QStringLiteral("Vas1: 3 Vas2: 6 Brännande\nVärre på natten"));
}

TEST_F(SheetDocument, FreehandOutlinesReadFromTheDocumentGetTheirBoxWhenThePageIsUsed) {
    // A stroke of width 8 around (100, 100)-(200, 150) and a region on a triangle.
    TSheetDocument document;
    auto host = openPage(document, QStringLiteral("<Pens><Pen PainID=\"4\" Typ=\"2\" "
                                                  "Color=\"$FF0000FF\" Width=\"8\" Dot=\"0\" "
                                                  "Coords=\"0640640C80640C8096064096\"/></Pens>"
                                                  "<Rgns><Rgn PainID=\"4\" Typ=\"7\" "
                                                  "Color=\"$FFFF0000\" Pattern=\"1\" "
                                                  "Coords=\"1F40321F40641C2064\"/></Rgns>"));
    ASSERT_EQ(host->pages.size(), 1u);
    TPainSheetModel& sheet = *host->pages[0];
    ASSERT_EQ(sheet.Graphics.size(), 2u);
    fixture.state.tool = ToolSelect;
    // Regions are read before strokes.
    const TPainGraphic& region = *sheet.Graphics[0];
    const TPainGraphic& stroke = *sheet.Graphics[1];
    // A click at (490, 90) lies inside the triangle and selects it. Selecting makes the page
    // compute the boxes checked next.
    sheet.SelectAt(490, 90, false);
    EXPECT_TRUE(region.Selected);
    // The stroke's box is the outline of its points widened by 4, half its width of 8, on every
    // side: (100, 100)-(200, 150) gives (96, 96)-(204, 154).
    EXPECT_EQ(stroke.StartEndRect(), (TRect{96, 96, 204, 154}));
    EXPECT_EQ(region.StartEndRect(), (TRect{451, 51, 500, 100}));
    // On the left edge of its box, the selected region takes the resize cursor.
    sheet.MouseUp(490, 90);
    sheet.MouseMove(451, 75);
    EXPECT_EQ(sheet.HoverCursor, TSheetCursor::SizeWE);
}

// Dragged or nudged past an edge of the page, a stroke keeps its shape, stays at least partly on
// the page, and the document holds it where it went.
TEST_F(SheetDocument, AnObjectMovedPastThePageEdgeKeepsItsShapeAndStaysOnThePage) {
    // A freehand stroke through (100, 100), (200, 100), (200, 150), (100, 150) and a text.
    TSheetDocument document;
    auto host = openPage(document, QStringLiteral("<Pens><Pen PainID=\"4\" Typ=\"2\" "
                                                  "Color=\"$FF0000FF\" Width=\"8\" Dot=\"0\" "
                                                  "Coords=\"0640640C80640C8096064096\"/></Pens>"
                                                  "<Txts><Txt PainID=\"4\" Color=\"$FF000000\" "
                                                  "Font=\"Arial\" FontSize=\"12\" X=\"301\" "
                                                  "Y=\"300\" Text=\"C5-C6\"/></Txts>"));
    ASSERT_EQ(host->pages.size(), 1u);
    TPainSheetModel& sheet = *host->pages[0];
    // The page measures 500 × 400. The positions checked below depend on that size.
    ASSERT_EQ(sheet.Background.size(), QSize(500, 400));
    fixture.state.tool = ToolSelect;
    TPainGraphic& stroke = *sheet.Graphics[0];
    TPainGraphic& text = *sheet.Graphics[1];
    // Saves and rereads the first pen's Coords from disk, so the checks see what the document
    // holds, not only the model.
    const auto savedPoints = [&] {
        EXPECT_TRUE(document.Save(xml, *host).isOk());
        TXMLQVDrawDocument reread;
        EXPECT_TRUE(reread.LoadFromFile(path).isOk());
        return reread.QVDraw().Images()[0].Pens()[0].Coords();
    };
    // The move through `over` drags the stroke before its final position, as a real drag would.
    const auto drag = [&](QPoint from, QPoint over, QPoint to) {
        sheet.MouseDown(Qt::LeftButton, false, from.x(), from.y());
        sheet.MouseMove(over.x(), over.y());
        sheet.MouseMove(to.x(), to.y());
        sheet.MouseUp(to.x(), to.y());
    };

    // Up and left past the corner with the mouse, then on with the keys.
    sheet.SelectAt(150, 100, false);
    ASSERT_TRUE(stroke.Selected);
    // Dragged by (-550, -400) and pushed further with the keys, the stroke stops with its top-left
    // corner at (0, 0), keeping its 100 × 50 shape.
    drag({150, 100}, {0, 0}, {-400, -300});
    for (int i = 0; i < 5; ++i) {
        sheet.KeyMoveSelected(qv::VK_LEFT);
        sheet.KeyMoveSelected(qv::VK_UP);
    }
    EXPECT_EQ(savedPoints(), (QList<QPoint>{{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
    // Still within reach: a click on it selects it.
    sheet.DeselectAll();
    // (50, 0) is on the stroke's top edge, so it can still be clicked after being pushed into the
    // corner.
    sheet.SelectAt(50, 0, false);
    EXPECT_TRUE(stroke.Selected);

    // Down and right: its first point stays on the page.
    drag({50, 0}, {2000, 2000}, {5000, 5000});
    for (int i = 0; i < 5; ++i) {
        sheet.KeyMoveSelected(qv::VK_RIGHT);
        sheet.KeyMoveSelected(qv::VK_DOWN);
    }
    EXPECT_EQ(savedPoints(), (QList<QPoint>{{499, 399}, {599, 399}, {599, 449}, {499, 449}}));

    // The keys take a text up to the left edge, not past it.
    sheet.DeselectAll();
    text.Selected = true;
    // 200 presses are far more than the text needs to reach the left edge. It stops at x 0 while
    // its y stays at 300.
    for (int i = 0; i < 200; ++i)
        sheet.KeyMoveSelected(qv::VK_LEFT);
    EXPECT_EQ(text.StartX, 0);
    EXPECT_EQ(text.StartY, 300);
}

// Host data inside the images survives a save: unknown attributes after the known ones on the
// same element, unknown elements and comments where they stood among the known collections and
// items, also when the objects around them changed.
TEST_F(SheetDocument, HostDataInsideTheImagesIsWrittenBackWhereItStood) {
    const QString pen = QStringLiteral("<Pen PainID=\"4\" Typ=\"5\" Color=\"$FFFF0000\" "
                                       "Width=\"2\" Dot=\"0\" Coords=\"01401E1C201E\" "
                                       "Tjocklek=\"3\"/>");
    // The first character of `text` picks the Y position: "a" is placed at 100, any other text at
    // 200. `extra` is added after the known attributes.
    const auto txt = [](const char* text, const char* extra) {
        return QStringLiteral("<Txt PainID=\"4\" Color=\"$FF000000\" Font=\"Arial\" "
                              "FontSize=\"12\" FontStyle=\"0\" Shadow=\"0\" X=\"20\" "
                              "Y=\"%1\" Text=\"%2\"%3/>")
            .arg(text[0] == 'a' ? 100 : 200)
            .arg(QLatin1String(text), QLatin1String(extra));
    };
    // Host data sits at every level: attributes on Images, Image, Layers and Layer, and unknown
    // elements and comments between and within the collections. It also includes a Pen with a
    // child and an unknown Arrows collection.
    writeDocument(
        QStringLiteral(
            "  <Images Antal=\"1\">\n"
            "    <!-- bilder -->\n"
            "    <Image Typ=\"1\" DllName=\"qdrawstd.dll\" DllIndex=\"1\" Alias=\"Tom sida\" "
            "HostRef=\"A-17\">\n"
            "      <Layers Version=\"2\"><Layer PainID=\"4\" Date=\"2024-05-02\" VGName=\"Anna\" "
            "VGInit=\"AB\" Sign=\"0\" Comment=\"Besök\" Kod=\"x\"/><Weird/></Layers>\n"
            "      <Note Text=\"till nästa besök\"/>\n"
            "      <Pens>%1<Pen PainID=\"4\" Typ=\"5\" "
            "Coords=\"01401E1C201E\"><Punkt/></Pen></Pens>\n"
            "      <Arrows><Arrow X=\"1\"/></Arrows>\n"
            "      <Txts><Weird/>%2%3<!-- slut --><Weird2/></Txts>\n"
            "    </Image>\n"
            "    <Extra/>\n"
            "  </Images>\n")
            .arg(pen, txt("a", " Extra=\"1\""), txt("b", "")));
    const QByteArray original = readFile(path);
    TSheetDocument document;
    auto host = open(document);
    ASSERT_EQ(host->pages.size(), 1u);
    TPainSheetModel& page = *host->pages[0];
    // The three graphics are the plain pen and the two texts; the pen with its own child element
    // is not among them.
    ASSERT_EQ(page.Graphics.size(), 3u);
    // A stroke with content of its own is kept whole.
    EXPECT_EQ(page.KeptElements.size(), 1u);

    ASSERT_TRUE(document.Save(xml, *host).isOk());
    // With nothing changed, the images are written back exactly as read.
    EXPECT_EQ(partsOf(readFile(path)).images, partsOf(original).images);

    // The first text is deleted: the elements around it keep their places among the rest.
    page.Graphics[1]->Deleted = true;
    ASSERT_TRUE(document.Save(xml, *host).isOk());
    const std::string images = partsOf(readFile(path)).images;
    // The deleted text's element is removed, while the unknown elements and comment around it stay
    // in order.
    EXPECT_NE(images.find("<Txts><Weird/>" + txt("b", "").toStdString() +
                          "<!-- slut --><Weird2/></Txts>"),
              std::string::npos)
        << images;
    // The unknown attribute on the pen stays directly after Coords, the last of its known
    // attributes.
    EXPECT_NE(images.find("Coords=\"01401E1C201E\" Tjocklek=\"3\""), std::string::npos);
    // The Note between Layers and Pens, and Arrows after Pens, keep their places.
    EXPECT_NE(images.find("</Pens><Arrows>"), std::string::npos);
}

TEST_F(SheetDocument, AStrokeOfTooManyPointsIsKeptNotDrawnAndSaidOnce) {
    // Points zigzag across the page; the longest allowed stroke is drawn, longer ones are not.
    const auto stroke = [](int points, const char* color) {
        QString coords;
        // Each point takes six characters: three uppercase hex digits for x, then three for y.
        coords.reserve(points * 6);
        for (int i = 0; i < points; ++i)
            coords += QStringLiteral("%1%2")
                          .arg(i % 2 ? 290 : 10, 3, 16, QLatin1Char('0'))
                          .arg(10 + i % 180, 3, 16, QLatin1Char('0'))
                          .toUpper();
        return QStringLiteral("<Pen PainID=\"4\" Typ=\"2\" Color=\"%1\" Width=\"3\" Dot=\"0\" "
                              "Coords=\"%2\"/>")
            .arg(QLatin1String(color), coords);
    };
    // The longest allowed stroke is blue and the one point too long is red, so the pixel counts
    // below tell which was drawn.
    const QString longest = stroke(TPainPen::MaxPoints, "$FF0000FF");
    const QString tooLong = stroke(TPainPen::MaxPoints + 1, "$FFFF0000");
    TSheetDocument reader;
    auto host =
        openPage(reader, QStringLiteral("<Pens>%1%2%3</Pens>").arg(tooLong, longest, tooLong));
    TPainSheetModel& page = *host->pages[0];
    ASSERT_EQ(page.Graphics.size(), 1u);
    EXPECT_EQ(page.Graphics[0]->Points.size(), TPainPen::MaxPoints);
    EXPECT_EQ(page.KeptElements.size(), 2u);
    // Both refused strokes are reported in a single message.
    EXPECT_EQ(fixture.messages,
              QStringList{QStringLiteral("2 frihandsstreck med fler än 50\u00A0000 punkter visas "
                                         "inte. De finns kvar oförändrade i dokumentet.")});
    const QImage& shown = page.ShownPicture();
    EXPECT_GT(qvtest::countPixels(shown, shown.rect(), QColor(0, 0, 255)), 1000);
    EXPECT_EQ(qvtest::countPixels(shown, shown.rect(), QColor(255, 0, 0)), 0);

    ASSERT_TRUE(reader.Save(xml, *host).isOk());
    const std::string saved = partsOf(readFile(path)).images;
    EXPECT_NE(saved.find(tooLong.toStdString()), std::string::npos);
    // Exactly three Color values are written: the drawn stroke plus the two kept strokes, which
    // are written back unchanged.
    EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [](char c) { return c == '$'; }), 3);
}
