/*
 * Loads, edits and saves drawing documents embedded in a host's XML and checks the result as
 * bytes. Each test copies the fixture host document into a fresh temporary folder. The checks
 * cover content outside Images surviving unchanged, repeated saves giving identical bytes, and the
 * choice between ISO-8859-1 with references and UTF-8. They also cover a depth limit, entity
 * references, and failed loads and writes leaving the file on disk untouched. The helpers compare
 * documents as re-parsed text, so escaping and quoting differences do not count.
 */
#include "drawtool/document/QVXMLdocument.h"
#include "drawtool/document/QVXMLnewElement.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace qvxml;

namespace {

// QV_FIXTURES_DIR is a string literal joined at compile time with "/", and the name is appended at
// run time.
QString fixture(const char* name) {
    return QStringLiteral(QV_FIXTURES_DIR "/") + name;
}

// Returns an empty array when the file cannot be opened, so callers compare against that instead
// of checking for errors.
QByteArray readFile(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& fileName, const QByteArray& bytes) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A node as characters: the tree holds values as written in the file, so it is printed so and
// read again by a plain parser, and a reference compares equal to its character.
std::string printed(pugi::xml_node node) {
    std::ostringstream held;
    node.print(held, "", pugi::format_raw | pugi::format_no_escapes);
    pugi::xml_document plain;
    // parse_full keeps the declaration, doctype, comments and processing instructions.
    // parse_ws_pcdata keeps whitespace-only text, so layout that differs still shows up in the
    // comparison.
    plain.load_string(held.str().c_str(), pugi::parse_full | pugi::parse_ws_pcdata);
    std::ostringstream out;
    for (pugi::xml_node child : plain.children())
        child.print(out, "", pugi::format_raw);
    return out.str();
}

// Everything of the document but `Images`, as the DOM sees it.
std::string outsideImages(const TXMLQVDrawDocument& document) {
    std::string text;
    // Walks the top level of the document, the parent of QVDraw, so the doctype and the comments
    // before the root are compared too.
    for (pugi::xml_node node : document.QVDraw().Node().parent().children()) {
        // The declaration is skipped because a save may change the encoding it names.
        if (node.type() == pugi::node_declaration)
            continue;
        if (node.type() != pugi::node_element) {
            text += printed(node);
            continue;
        }
        // Attribute values are unescaped, so a value written with a different quote character or
        // reference still compares equal.
        for (pugi::xml_attribute attribute : node.attributes())
            text += std::string(attribute.name()) + "=" + UnescapeXml(attribute.value()) + ";";
        for (pugi::xml_node child : node.children()) {
            if (std::string_view(child.name()) != "Images")
                text += printed(child);
        }
    }
    return text;
}

// Rewrites Images the way the tool does: cleared, then one image with a registration and a
// stroke written through the setters.
void rewriteImages(TXMLQVDrawDocument& document) {
    TXMLImagesType images = document.QVDraw().Images();
    // Clearing first makes the result the same however often this runs, which the repeated-save
    // test relies on.
    images.Clear();
    TXMLImageType image = images.Add();
    image.SetTyp(1);
    image.SetDllName("qdrawstd.dll");
    image.SetDllIndex(3);
    image.SetAlias(QStringLiteral("Kropp framifrån"));
    TXMLLayerType layer = image.Layers().Add();
    layer.SetPainID(5630);
    layer.SetDate("2026-11-06");
    layer.SetComment(QStringLiteral("Uppföljning"));
    TXMLPenType pen = image.Pens().Add();
    pen.SetPainID(5630);
    pen.SetTyp(2);
    pen.SetColor(0x66FF0000);
    // The coordinates sit at both ends of the codec range.
    pen.SetCoords({{0, 0}, {4095, 4095}});
}

// The fixture gives each test its own copy of host-document.xml at `path`, with the untouched
// bytes kept in `original` for later comparison.
class QVXMLdocument : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("dokument.xml");
        original = readFile(fixture("host-document.xml"));
        // An empty read means the fixture is missing, and every later comparison would be
        // meaningless.
        ASSERT_FALSE(original.isEmpty());
        writeFile(path, original);
    }

    QTemporaryDir folder;
    QString path;
    QByteArray original;
};

} // namespace

TEST_F(QVXMLdocument, HostContentOutsideImagesSurvivesASave) {
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromFile(path).isOk());
    // Saved untouched, the host's file comes back byte for byte.
    EXPECT_EQ(document.SaveToBytes(), original);
    // Taken before Images is rewritten, so only the Images element may differ after the save.
    const std::string before = outsideImages(document);
    rewriteImages(document);
    const qv::Status saved = document.Save();
    ASSERT_TRUE(saved.isOk()) << saved.message().toStdString();

    TXMLQVDrawDocument reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path).isOk());
    EXPECT_EQ(outsideImages(reloaded), before);
    // A non-ASCII attribute of the host comes back as the same text after a save and a reload.
    EXPECT_EQ(reloaded.QVDraw().JournalData().Node().attribute("Enhet").value(),
              std::string("Smärtmottagningen Växjö"));
    EXPECT_EQ(reloaded.QVDraw().IncludeImage().Data().size(), 60);
    EXPECT_EQ(reloaded.QVDraw().Images().Item(0).Pens()[0].Color(), 0x66FF0000u);

    // The host's comment, processing instruction, unknown element and line breaks are there
    // as bytes, not just as the same tree.
    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                 "<!-- Skapad av journalsystemet 2026-11-30 14:02 -->\r\n"
                                 "<?journal-export format=\"2\" ?>\r\n"));
    EXPECT_TRUE(bytes.contains("<Lakemedel Aktuell=\"Paracetamol 1 g x 3\"><Anm>\xD6kad dos sedan "
                               "oktober</Anm></Lakemedel>\r\n"));
    // Equal counts mean every line feed in the saved file is still preceded by a carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
}

TEST_F(QVXMLdocument, SavingTwiceGivesTheSameBytes) {
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromFile(path).isOk());
    rewriteImages(document);
    const QByteArray first = document.SaveToBytes();
    rewriteImages(document);
    // Rewriting the same images again must not change a single byte.
    EXPECT_EQ(document.SaveToBytes(), first);

    // Loading the saved file and saving it again changes nothing either.
    ASSERT_TRUE(document.Save().isOk());
    TXMLQVDrawDocument again;
    ASSERT_TRUE(again.LoadFromFile(path).isOk());
    rewriteImages(again);
    EXPECT_EQ(again.SaveToBytes(), first);
    // Images follows the file's two-space indentation.
    EXPECT_TRUE(first.contains("  <Images>\r\n    <Image Typ=\"1\""));
}

TEST_F(QVXMLdocument, ImagesMissingFromTheFileAreAddedInItsLayout) {
    writeFile(path,
              "<QVDraw>\r\n  <JournalData VGName=\"x\"/>\r\n  <IncludeImage/>\r\n</QVDraw>\r\n");
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromFile(path).isOk());
    // A missing Images reads as empty, and Add below creates the element.
    ASSERT_EQ(document.QVDraw().Images().Count(), 0);
    document.QVDraw().Images().Add().Pens().Add().SetTyp(2);
    // The new element goes after the last child, with the file's two-space indentation and CRLF
    // line breaks, and a declaration is added.
    EXPECT_EQ(document.SaveToBytes(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              "<QVDraw>\r\n  <JournalData VGName=\"x\"/>\r\n  <IncludeImage/>\r\n"
              "  <Images>\r\n    <Image>\r\n      <Pens>\r\n        <Pen Typ=\"2\"/>\r\n"
              "      </Pens>\r\n    </Image>\r\n  </Images>\r\n</QVDraw>\r\n");
}

TEST_F(QVXMLdocument, KeptElementsKeepTheirContentThroughSaves) {
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromFile(path).isOk());
    pugi::xml_node needle = document.QVDraw().Images()[1].Needles()[0].Node();
    // A whitespace-only text and a text with doubled spaces and a line break test that whitespace
    // inside a kept element is not trimmed or collapsed.
    needle.append_child("Anm").text() = " ";
    needle.append_child("Anm").text() = QStringLiteral("Ökad  dos\n").toUtf8().constData();
    // The copy is taken before Clear removes the element it was copied from.
    const TXMLElementCopy kept(document.QVDraw().Images()[1]);
    document.QVDraw().Images().Clear();
    document.QVDraw().Images().AddCopy(kept);
    ASSERT_TRUE(document.Save().isOk());

    // Reloading and saving twice shows the kept content survives saves that are themselves made
    // from a reloaded file.
    for (int save = 0; save < 2; ++save) {
        TXMLQVDrawDocument reloaded;
        ASSERT_TRUE(reloaded.LoadFromFile(path).isOk());
        const TXMLImageType image = reloaded.QVDraw().Images()[0];
        EXPECT_EQ(image.Alias(), "Akupunktur framsida");
        ASSERT_EQ(image.Needles().Count(), 2);
        pugi::xml_node note = image.Needles()[0].Node().child("Anm");
        EXPECT_STREQ(note.text().get(), " ");
        EXPECT_EQ(QString::fromUtf8(note.next_sibling("Anm").text().get()),
                  QStringLiteral("Ökad  dos\n"));
        ASSERT_TRUE(reloaded.Save().isOk());
    }
}

TEST_F(QVXMLdocument, TextSurvivesInLatin1WithReferencesBeyondIt) {
    // A UTF-8 document without declaration becomes ISO-8859-1 on saving.
    writeFile(
        path,
        QStringLiteral("<QVDraw><JournalData VGName=\"Örjan Å\"/><Images/></QVDraw>").toUtf8());
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromFile(path).isOk());
    TXMLRgnType region = document.QVDraw().Images().Add().Rgns().Add();
    // The dash, the ≥ sign and the CJK character lie beyond Latin-1, so they must be written as
    // character references, while ä and ö stay single bytes.
    const QString comment = QStringLiteral("Värk i ländrygg — ökar ≥ 2 timmar, 痛");
    region.SetComment(comment);
    ASSERT_TRUE(document.Save().isOk());

    const QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(bytes.contains("VGName=\"\xD6rjan \xC5\""));
    EXPECT_TRUE(bytes.contains("V\xE4rk i l\xE4ndrygg &#8212; \xF6kar &#8805; 2 timmar, &#30171;"));

    TXMLQVDrawDocument reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path).isOk());
    EXPECT_EQ(reloaded.QVDraw().JournalData().VGName(), QStringLiteral("Örjan Å"));
    EXPECT_EQ(reloaded.QVDraw().Images()[0].Rgns()[0].Comment(), comment);
}

TEST_F(QVXMLdocument, DocumentsInOtherEncodingsReadTheirLetters) {
    const QString text = QStringLiteral("<QVDraw><JournalData VGName=\"Åsa Öberg\"/></QVDraw>");
    // The FF FE byte order mark is followed by the string's UTF-16 code units, written in host
    // byte order.
    QByteArray utf16 = "\xFF\xFE";
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"undeclared Latin-1", text.toLatin1()},
        {"Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + text.toLatin1()},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16", utf16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.bytes);
        TXMLQVDrawDocument document;
        ASSERT_TRUE(document.LoadFromFile(path).isOk());
        EXPECT_EQ(document.QVDraw().JournalData().VGName(), QStringLiteral("Åsa Öberg"));
        // The literal is split because "\xD6berg" would continue the hex escape into 'b' and 'e'.
        EXPECT_TRUE(document.SaveToBytes().contains("VGName=\"\xC5sa \xD6"
                                                    "berg\""));
    }
}

// Every character of the document comes back as itself, and the declaration names the encoding
// of the bytes: ISO-8859-1 with references in text and attribute values, UTF-8 as soon as a
// character beyond Latin-1 stands where XML allows no reference.
TEST_F(QVXMLdocument, EveryCharacterComesBackAndTheDeclarationNamesTheBytes) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool utf8;
    };
    // Every case contains an image, so Images()[0] below exists.
    const QByteArray images =
        "<Images><Image Typ=\"1\"><Pens><Pen Typ=\"2\" Coords=\"\"/></Pens></Image></Images>";
    const Case cases[] = {
        {"Windows-1252 euro sign and quotes",
         "<?xml version=\"1.0\" encoding=\"windows-1252\"?><QVDraw><JournalData "
         "PatientStr=\"\x80 5 \x93x\x94 \xE5\"/>" +
             images + "</QVDraw>",
         false},
        {"text and attribute values",
         QStringLiteral("<QVDraw><Note v=\"ł €\">łódź ≥ 2</Note>").toUtf8() + images + "</QVDraw>",
         false},
        {"element name", QStringLiteral("<QVDraw><Värd_łódź/>").toUtf8() + images + "</QVDraw>",
         true},
        {"attribute name",
         QStringLiteral("<QVDraw><JournalData ł=\"1\"/>").toUtf8() + images + "</QVDraw>", true},
        {"comment", QStringLiteral("<QVDraw><!-- łódź -->").toUtf8() + images + "</QVDraw>", true},
        {"processing instruction",
         QStringLiteral("<QVDraw><?host ł?>").toUtf8() + images + "</QVDraw>", true},
        {"CDATA",
         QStringLiteral("<QVDraw><N><![CDATA[ł < 3]]></N>").toUtf8() + images + "</QVDraw>", true},
        {"kept element inside the images",
         QStringLiteral("<QVDraw><Images><Image Typ=\"1\"><Pens><Pen Typ=\"2\" "
                        "łódź=\"x\"/></Pens></Image></Images></QVDraw>")
             .toUtf8(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TXMLQVDrawDocument document;
        ASSERT_TRUE(document.LoadFromBytes(c.bytes).isOk());
        const std::string before = outsideImages(document);
        // The images written anew, the first one kept as read.
        const TXMLElementCopy kept(document.QVDraw().Images()[0]);
        // The first image is copied back while the rest of the images are written anew.
        document.NewImages().AddCopy(kept);
        const QByteArray saved = document.SaveToBytes();
        EXPECT_TRUE(saved.startsWith(c.utf8 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                            : "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"))
            << saved.left(60).toStdString();
        TXMLQVDrawDocument reloaded;
        ASSERT_TRUE(reloaded.LoadFromBytes(saved).isOk()) << saved.toStdString();
        EXPECT_EQ(outsideImages(reloaded), before);
        // The Images content must read back the same, whichever encoding the file was saved in.
        EXPECT_EQ(printed(reloaded.QVDraw().Images().Node()),
                  printed(document.QVDraw().Images().Node()));
    }
    // The euro sign of Windows-1252 is the euro sign, not a control character.
    TXMLQVDrawDocument windows;
    ASSERT_TRUE(windows.LoadFromBytes(cases[0].bytes).isOk());
    // The bytes 0x80, 0x93 and 0x94 are the Windows-1252 euro sign and curly quotes.
    EXPECT_EQ(windows.QVDraw().JournalData().PatientStr(), QStringLiteral("€ 5 “x” å"));
    // Characters beyond Latin-1 are saved as decimal references, while å stays the Latin-1 byte
    // E5.
    EXPECT_TRUE(windows.SaveToBytes().contains("PatientStr=\"&#8364; 5 &#8220;x&#8221; \xE5\""));
}

// An element kept as read is laid out level by level when saved: a document nested deeper than
// the limit is refused at load with a message instead of exhausting the stack on saving.
TEST_F(QVXMLdocument, DeeplyNestedContentIsRefusedAtLoadAndTheLimitSaves) {
    // Builds `levels` nested <a> elements inside the image, with no text between them.
    const auto nested = [](int levels) {
        QByteArray bytes = "<QVDraw>\n  <Images>\n    <Image Typ=\"1\" DllName=\"saknas.dll\">";
        for (int i = 0; i < levels; ++i)
            bytes += "<a>";
        for (int i = 0; i < levels; ++i)
            bytes += "</a>";
        return bytes + "</Image>\n  </Images>\n</QVDraw>\n";
    };
    TXMLQVDrawDocument deep;
    // At 44000 levels the load is refused, and the document stays unloaded.
    const qv::Status refused = deep.LoadFromBytes(nested(44000), path);
    EXPECT_FALSE(refused.isOk());
    EXPECT_TRUE(refused.message().contains(QStringLiteral("fler än 256 nivåer")))
        << refused.message().toStdString();
    EXPECT_FALSE(deep.IsLoaded());

    // Three levels above the image: QVDraw, Images, Image.
    TXMLQVDrawDocument limit;
    // MaxDepth - 3 levels of <a> plus the three levels above them reach exactly MaxDepth, which
    // must still load and save.
    ASSERT_TRUE(limit.LoadFromBytes(nested(TXMLQVDrawDocument::MaxDepth - 3), path).isOk());
    const TXMLElementCopy kept(limit.QVDraw().Images()[0]);
    limit.NewImages().AddCopy(kept);
    TXMLQVDrawDocument again;
    ASSERT_TRUE(again.LoadFromBytes(limit.SaveToBytes()).isOk());
    // Laid out on saving: the same elements with line breaks and indentation between them.
    const auto withoutLayout = [](std::string text) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    };
    EXPECT_EQ(withoutLayout(printed(again.QVDraw().Images()[0].Node())),
              withoutLayout(printed(limit.QVDraw().Images()[0].Node())));
    // One level more than the limit is refused.
    EXPECT_FALSE(limit.LoadFromBytes(nested(TXMLQVDrawDocument::MaxDepth - 2), path).isOk());
}

// References to entities of the host's document type stay references through a save; the
// predefined entities and character references read as their characters and are written back as
// they were; what the tool writes is escaped.
TEST_F(QVXMLdocument, EntityReferencesOfTheHostStayReferences) {
    // The attribute mixes an entity from the internal DTD, predefined entities, and decimal and
    // hex character references. The second attribute is single-quoted around double quotes.
    const QByteArray host = "<JournalData PatientStr=\"&klinik; &amp; &lt;1&gt; &#228;&#x20AC;\" "
                            "VGName='Sa \"Ek\"'/>\n  <Note>&klinik; &amp; &#228; text</Note>";
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                             "<!DOCTYPE QVDraw [<!ENTITY klinik \"Sm&#228;rtkliniken\">]>\n"
                             "<QVDraw>\n  " +
                             host + "\n  <Images/>\n</QVDraw>\n";
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromBytes(bytes).isOk());
    // &klinik; reads as its literal text, while the predefined and character references resolve to
    // their characters.
    EXPECT_EQ(document.QVDraw().JournalData().PatientStr(), QStringLiteral("&klinik; & <1> ä€"));
    EXPECT_EQ(document.QVDraw().JournalData().VGName(), QStringLiteral("Sa \"Ek\""));
    // A comment typed by the user that looks like a reference is text.
    TXMLLayerType layer = document.NewImages().Add().Layers().Add();
    layer.SetComment(QStringLiteral("&klinik; <ny>"));
    const QByteArray saved = document.SaveToBytes();
    EXPECT_TRUE(saved.contains("<!DOCTYPE QVDraw [<!ENTITY klinik \"Sm&#228;rtkliniken\">]>"));
    // The host's markup comes back exactly, except that the single-quoted value is requoted with
    // double quotes and &quot;.
    EXPECT_TRUE(saved.contains(QByteArray(host).replace("'Sa \"Ek\"'", "\"Sa &quot;Ek&quot;\"")))
        << saved.toStdString();
    // Text set by the tool has & and < escaped, and > is left as it is.
    EXPECT_TRUE(saved.contains("Comment=\"&amp;klinik; &lt;ny>\""));

    TXMLQVDrawDocument reloaded;
    ASSERT_TRUE(reloaded.LoadFromBytes(saved).isOk());
    EXPECT_EQ(reloaded.QVDraw().JournalData().PatientStr(), QStringLiteral("&klinik; & <1> ä€"));
    EXPECT_EQ(reloaded.QVDraw().Images()[0].Layers()[0].Comment(), QStringLiteral("&klinik; <ny>"));
    // Saving the reloaded document gives the same bytes again.
    EXPECT_EQ(reloaded.SaveToBytes(), saved);
}

TEST_F(QVXMLdocument, ALongStrokeInALargeDocumentRoundTrips) {
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromFile(path).isOk());
    QList<QPoint> stroke;
    // i % 4096 and (i * 7) % 4096 keep every point inside the codec range.
    for (int i = 0; i < 100000; ++i)
        stroke.append(QPoint(i % 4096, (i * 7) % 4096));
    TXMLImageType image = document.QVDraw().Images()[0];
    for (int i = 0; i < 10; ++i)
        image.Pens().Add().SetCoords(stroke);
    ASSERT_TRUE(document.Save().isOk());
    // Ten pens of 100000 points at six characters each give 6,000,000 characters of coordinates
    // alone.
    ASSERT_GT(QFileInfo(path).size(), 6'000'000);

    TXMLQVDrawDocument reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path).isOk());
    const TXMLPensType pens = reloaded.QVDraw().Images()[0].Pens();
    // The ten new pens come after the pens the image already had, so index 11 is the last one
    // added.
    ASSERT_EQ(pens.Count(), 12);
    EXPECT_EQ(pens[11].Coords(), stroke);
}

TEST_F(QVXMLdocument, UnreadableDocumentsGiveSwedishMessages) {
    const QString empty = folder.filePath("tom.xml");
    writeFile(empty, "");
    const QString otherRoot = folder.filePath("annat.xml");
    writeFile(otherRoot, "<?xml version=\"1.0\"?><Journal/>");
    struct Case {
        QString fileName;
        QString expected;
    };
    // The cases are a missing file, a folder, a device that is not a regular file, a parse error
    // reported with its row and column, an empty file, and a root element other than QVDraw.
    const Case cases[] = {
        {folder.filePath("saknas.xml"), QStringLiteral("saknas.xml\" finns inte.")},
        {folder.path(), QStringLiteral("är en mapp")},
        {"/dev/zero", QStringLiteral("är ingen vanlig fil")},
        {fixture("malformed.xml"),
         QStringLiteral("är felaktigt och kan inte läsas.\r\nRad 8, kolumn 9: Sluttaggen hör "
                        "inte ihop med starttaggen.")},
        {empty, QStringLiteral("Dokumentet är tomt eller saknar rotelement")},
        {otherRoot, QStringLiteral("inget ritdokument: rotelementet QVDraw saknas")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        TXMLQVDrawDocument document;
        const qv::Status status = document.LoadFromFile(c.fileName);
        EXPECT_FALSE(status.isOk());
        EXPECT_TRUE(status.message().contains(c.expected)) << status.message().toStdString();
        // After a failed load the document is unloaded, reads as empty and refuses to save.
        EXPECT_FALSE(document.IsLoaded());
        EXPECT_EQ(document.QVDraw().Images().Count(), 0);
        EXPECT_FALSE(document.Save().isOk());
    }
    // The failed load and refused save must leave the file with the wrong root untouched.
    EXPECT_EQ(readFile(otherRoot), "<?xml version=\"1.0\"?><Journal/>");
}

// Cut short or with bytes damaged, a document either loads or gives a message; what loads also
// saves as a document that loads again.
TEST_F(QVXMLdocument, DamagedDocumentsLoadOrGiveAMessage) {
    int loaded = 0;
    // Every 23rd byte offset is tried with four kinds of damage: the file cut short there, the
    // byte replaced by 0x01 or 0xFF, and a '<' inserted.
    for (qsizetype at = 0; at < original.size(); at += 23) {
        for (const QByteArray& damaged :
             {original.first(at), QByteArray(original).replace(at, 1, "\x01"),
              QByteArray(original).replace(at, 1, "\xFF"), QByteArray(original).insert(at, "<")}) {
            TXMLQVDrawDocument document;
            const qv::Status status = document.LoadFromBytes(damaged, path);
            if (!status.isOk()) {
                // Each failure must come with a message that starts with the same wording.
                EXPECT_TRUE(status.message().startsWith(QStringLiteral("XML-dokumentet")));
                continue;
            }
            ++loaded;
            for (TXMLImageType image : document.QVDraw().Images()) {
                for (TXMLPenType pen : image.Pens())
                    pen.Coords();
            }
            TXMLQVDrawDocument again;
            // Whatever loads must also save into bytes that load again.
            ASSERT_TRUE(again.LoadFromBytes(document.SaveToBytes()).isOk()) << "cut at " << at;
        }
    }
    // At least one damaged variant must still load, otherwise the save path is never exercised.
    EXPECT_GT(loaded, 0);
}

TEST_F(QVXMLdocument, AFailedWriteLeavesTheDocumentAsItWas) {
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromFile(path).isOk());
    rewriteImages(document);
    // 200 pens of 50 points make the save larger than the 4096-byte file size limit set below.
    for (int i = 0; i < 200; ++i)
        document.QVDraw().Images()[0].Pens().Add().SetCoords(QList<QPoint>(50, QPoint(9, 9)));

    // A full disk: writes beyond a small size fail, for root too.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The signal is ignored so that going over the file size limit makes the write fail with an
    // error instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const qv::Status status = document.Save();
    // The limit and the handler are restored at once, before any assertion can end the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(status.isOk());
    EXPECT_TRUE(status.message().startsWith(QStringLiteral("Kan inte spara XML-dokumentet")));
    EXPECT_TRUE(status.message().contains(QStringLiteral("disken kan vara full")));
    // A failed save leaves the file with its original bytes.
    EXPECT_EQ(readFile(path), original);
    // No other file is left behind in the folder after the failed save.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"dokument.xml"});

    // A folder that is gone.
    const qv::Status gone = document.SaveToFile(folder.filePath("borta/dokument.xml"));
    EXPECT_FALSE(gone.isOk());
    EXPECT_TRUE(gone.message().contains(QStringLiteral("Mappen saknas eller är skrivskyddad")));
}

// A folder where the user may make no file: the writable document is written in place; when
// that write cannot be completed the old bytes are put back; a read-only document is refused.
TEST_F(QVXMLdocument, AReadOnlyFolderSavesTheWritableDocumentInPlace) {
    QV_RUN_UNPRIVILEGED();
    TXMLQVDrawDocument document;
    ASSERT_TRUE(document.LoadFromFile(path).isOk());
    rewriteImages(document);
    // Owner read and execute stay set, so the folder can be listed and its file opened, and only
    // write permission on the folder is toggled.
    const auto writableFolder = [&](bool writable) {
        QFile::setPermissions(
            folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                               (writable ? QFileDevice::WriteOwner : QFileDevice::Permissions()));
    };
    // With no write permission on the folder, no new file can be created there, yet the save still
    // succeeds by writing the existing file.
    writableFolder(false);
    const qv::Status status = document.Save();
    EXPECT_TRUE(status.isOk()) << status.message().toStdString();
    const QByteArray saved = readFile(path);
    EXPECT_EQ(saved, document.SaveToBytes());
    EXPECT_NE(saved, original);

    // The disk fills up during the write.
    for (int i = 0; i < 200; ++i)
        document.QVDraw().Images()[0].Pens().Add().SetCoords(QList<QPoint>(50, QPoint(9, 9)));
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = 4096;
    // The save now exceeds the limit partway through writing in place.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const qv::Status full = document.Save();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(full.isOk());
    EXPECT_TRUE(full.message().contains(QStringLiteral("Filen på disken har återställts")))
        << full.message().toStdString();
    // After the failed in-place write the file holds the bytes of the last good save again, as the
    // message says.
    EXPECT_EQ(readFile(path), saved);

    // With the file itself read-only, the save is refused and the file keeps its bytes.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    const qv::Status readOnly = document.Save();
    EXPECT_FALSE(readOnly.isOk());
    EXPECT_TRUE(readOnly.message().contains(QStringLiteral("skrivskyddad")));
    EXPECT_EQ(readFile(path), saved);
    // Write permission is restored so the temporary folder can be listed and removed.
    writableFolder(true);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"dokument.xml"});
}
