/*
 * Checks the typed accessor classes that read and write a QVDraw document held as a pugixml tree,
 * against a fixture reloaded before each test so that one test's edits do not reach the next. An
 * accessor is a small handle on a node: collections such as Pens() are fetched from an image,
 * items are read by index or iteration, and Add, Insert and the setters write straight into the
 * shared tree, where later handles and Node() see them. Reading a bad attribute gives a default
 * and records the attribute's name in ReadFaults. TXMLElementCopy keeps an element's text so it
 * can be put back after its image is rewritten.
 */
#include "drawtool/document/QVXMLdocument.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qvxml;

namespace {

// QV_FIXTURES_DIR is a string literal from the build, joined to the slash by literal
// concatenation.
QString fixture(const char* name) {
    return QStringLiteral(QV_FIXTURES_DIR "/") + name;
}

// A node as characters: the tree holds values as written in the file, so it is printed so and
// read again by a plain parser, and a reference compares equal to its character.
std::string printed(pugi::xml_node node) {
    std::ostringstream held;
    node.print(held, "", pugi::format_raw | pugi::format_no_escapes);
    pugi::xml_document plain;
    // parse_full keeps every node kind and parse_ws_pcdata keeps whitespace-only text, so nothing
    // is lost between the two prints.
    plain.load_string(held.str().c_str(), pugi::parse_full | pugi::parse_ws_pcdata);
    std::ostringstream out;
    for (pugi::xml_node child : plain.children())
        child.print(out, "", pugi::format_raw);
    return out.str();
}

class QVXMLclasses : public ::testing::Test {
protected:
    void SetUp() override {
        const qv::Status status = document.LoadFromFile(fixture("host-document.xml"));
        ASSERT_TRUE(status.isOk()) << status.message().toStdString();
    }

    TXMLImageType image(int index) { return document.QVDraw().Images().Item(index); }

    TXMLQVDrawDocument document;
};

} // namespace

TEST_F(QVXMLclasses, ReadsTheHostsDocumentThroughTheAccessors) {
    const TXMLJournalDataType journal = document.QVDraw().JournalData();
    EXPECT_EQ(journal.VGName(), QStringLiteral("Åsa Lindqvist"));
    EXPECT_EQ(journal.VGID(), "VG-1187");
    EXPECT_EQ(journal.PatientID(), "402117");
    EXPECT_EQ(journal.PatientStr(), QStringLiteral("19620315-4021 Östen Bergström"));

    ASSERT_EQ(document.QVDraw().Images().Count(), 2);
    const TXMLImageType body = image(0);
    EXPECT_EQ(body.Typ(), 1);
    EXPECT_EQ(body.DllName(), "qdrawstd.dll");
    EXPECT_EQ(body.DllIndex(), 3);
    EXPECT_EQ(body.Alias(), QStringLiteral("Kropp framifrån"));

    ASSERT_EQ(body.Layers().Count(), 2);
    EXPECT_EQ(body.Layers()[0].PainID(), 5512);
    EXPECT_EQ(body.Layers()[0].Sign(), 1);
    EXPECT_EQ(body.Layers()[1].VGName(), QStringLiteral("Jöns Håkansson"));

    const TXMLRgnType region = body.Rgns()[0];
    EXPECT_EQ(region.Color(), 0x66FF0000u);
    EXPECT_EQ(region.Coords(), (QList<QPoint>{{100, 160}, {200, 280}}));
    EXPECT_EQ(region.Vas2(), 7);
    EXPECT_EQ(region.Comment(), QStringLiteral("Värre på morgonen"));
    EXPECT_EQ(body.Pens()[0].Coords(), (QList<QPoint>{{0, 0}, {4095, 4095}}));
    EXPECT_EQ(body.Txts()[0].FontStyle(), 1);
    EXPECT_EQ(body.Symbols()[0].SymIndex(), 101);
    EXPECT_EQ(body.Tens()[0].X2(), 160);
    EXPECT_EQ(body.Ultras()[0].Hertz(), 3);

    // A table-point needle carries no position of its own; a free needle keeps its tip.
    const TXMLNeedlesType needles = image(1).Needles();
    ASSERT_EQ(needles.Count(), 2);
    EXPECT_EQ(needles[0].Libero(), 0);
    EXPECT_EQ(QPoint(needles[0].X(), needles[0].Y()), QPoint(-1, -1));
    EXPECT_EQ(needles[0].Meridian(), "LI");
    EXPECT_EQ(needles[1].Libero(), 1);
    EXPECT_EQ(QPoint(needles[1].X(), needles[1].Y()), QPoint(233, 417));
    EXPECT_EQ(needles[1].Point(), -1);
}

TEST_F(QVXMLclasses, AMissingCollectionReadsAsEmptyWithoutBeingCreated) {
    TXMLImageType needlesOnly = image(1);
    EXPECT_EQ(needlesOnly.Pens().Count(), 0);
    // A missing collection still gives a handle: it counts 0, iterates nothing and throws
    // std::out_of_range on indexing. Reading it does not add the element.
    EXPECT_EQ(needlesOnly.Rgns().begin(), needlesOnly.Rgns().end());
    EXPECT_FALSE(needlesOnly.Ultras().Exists());
    EXPECT_THROW(needlesOnly.Txts().Item(0), std::out_of_range);
    EXPECT_FALSE(needlesOnly.Node().child("Pens"));

    // Writing creates it, after the collections already there.
    needlesOnly.Pens().Add().SetTyp(5);
    EXPECT_EQ(needlesOnly.Pens().Count(), 1);
    QStringList children;
    for (pugi::xml_node child : needlesOnly.Node().children()) {
        if (child.type() == pugi::node_element)
            children.append(child.name());
    }
    // Pens is appended after Layers and Needles, the elements the fixture image already has.
    EXPECT_EQ(children, (QStringList{"Layers", "Needles", "Pens"}));
}

TEST_F(QVXMLclasses, BadValuesReadAsDefaultsAndAreNamedAsFaults) {
    TXMLPenType pen = image(0).Pens().Add();
    pen.Node().append_attribute("PainID") = "12a";
    pen.Node().append_attribute("Typ") = "2";
    pen.Node().append_attribute("Color") = "grön";
    pen.Node().append_attribute("Coords") = "00A0141";
    pen.Node().append_attribute("Extra") = "x";

    // Unparseable PainID and Color read as 0 and 0xFF000000 and are recorded, as is Coords, which
    // reads as empty. Typ parses normally, the absent Width reads 0 without a fault, and the
    // unknown Extra attribute is ignored.
    EXPECT_EQ(pen.PainID(), 0);
    EXPECT_EQ(pen.Typ(), 2);
    EXPECT_EQ(pen.Color(), 0xFF000000u);
    EXPECT_TRUE(pen.Coords().isEmpty());
    EXPECT_EQ(pen.Width(), 0);
    EXPECT_EQ(pen.ReadFaults(), (QStringList{"PainID", "Color", "Coords"}));
    // Read again, a fault is named once.
    EXPECT_EQ(pen.PainID(), 0);
    EXPECT_EQ(pen.ReadFaults(), (QStringList{"PainID", "Color", "Coords"}));

    // Missing attributes are not faults; sound elements have none.
    const TXMLNeedleType added = image(1).Needles().Add();
    EXPECT_EQ(added.X(), 0);
    EXPECT_EQ(added.Cun(), 0);
    EXPECT_TRUE(added.ReadFaults().isEmpty());
    const TXMLRgnType sound = image(0).Rgns()[1];
    EXPECT_FALSE(sound.Coords().isEmpty());
    sound.Vas1();
    sound.Color();
    EXPECT_TRUE(sound.ReadFaults().isEmpty());
}

TEST_F(QVXMLclasses, CollectionsAddInsertAndClearInOrder) {
    TXMLPensType pens = image(0).Pens();
    ASSERT_EQ(pens.Count(), 2);
    pens.Add().SetWidth(30);
    // The fixture image has pens of widths 3 and 2. Add appends 30, Insert(0) puts 10 first and
    // Insert(2) puts 20 between 3 and 2, giving 10, 3, 20, 2, 30. With five items, Insert(6) and
    // Item(-1) are out of range.
    pens.Insert(0).SetWidth(10);
    pens.Insert(2).SetWidth(20);
    EXPECT_THROW(pens.Insert(6), std::out_of_range);
    EXPECT_THROW(pens.Item(-1), std::out_of_range);

    QList<int> widths;
    for (int i = 0; i < pens.Count(); ++i)
        widths.append(pens.Item(i).Width());
    EXPECT_EQ(widths, (QList<int>{10, 3, 20, 2, 30}));
    // Lookups out of order give the same items as in order.
    EXPECT_EQ(pens[4].Width(), 30);
    EXPECT_EQ(pens[1].Width(), 3);
    QList<int> iterated;
    for (TXMLPenType pen : pens)
        iterated.append(pen.Width());
    EXPECT_EQ(iterated, widths);

    // Clear removes the items but keeps the Pens element.
    pens.Clear();
    EXPECT_EQ(pens.Count(), 0);
    EXPECT_TRUE(pens.Exists());
}

TEST_F(QVXMLclasses, SettersWriteAttributesInOrderWithTextXmlCanCarry) {
    TXMLRgnType region = image(0).Rgns().Add();
    region.SetPainID(0);
    region.SetTyp(7);
    region.SetColor(0x66FF0000);
    region.SetPainName(QStringLiteral("Stickande"));
    region.SetCoords({{1, 2}, {4095, 0}, {16, 16}});
    region.SetVas1(2);
    region.SetPainID(44); // an attribute set again keeps its place
    region.SetComment(QStringLiteral("rad 1\r\n\trad\x01 2\x1F"));
    // Attributes stay in the order they were first set. Color is written as $ and eight hex
    // digits, and Coords as three hex digits per value, so (1, 2) is 001002, 4095 is FFF and 16 is
    // 010. In the comment, CR, LF and tab come out as character references, while the control
    // characters 01 and 1F are dropped.
    EXPECT_EQ(printed(region.Node()), "<Rgn PainID=\"44\" Typ=\"7\" Color=\"$66FF0000\" "
                                      "PainName=\"Stickande\" Coords=\"001002FFF000010010\" "
                                      "Vas1=\"2\" Comment=\"rad 1&#13;&#10;&#09;rad 2\"/>");
}

TEST_F(QVXMLclasses, CopiesOfElementsGoBackUnchangedAfterImagesAreRewritten) {
    // An object the reader cannot use and an image whose picture cannot be opened.
    TXMLPenType odd = image(0).Pens().Add();
    odd.Node().append_attribute("Typ") = "12";
    odd.Node().append_attribute("Coords") = "0A";
    odd.Node().append_attribute("Okand") = "behåll";
    odd.Node().append_child("Detalj").append_attribute("v") = "1";
    // Both copies are taken before the images are cleared. They hold their own text of the pen,
    // with its unknown attribute and child, and of image 1.
    const TXMLElementCopy pen(odd);
    const TXMLElementCopy picture(image(1));
    const std::string penText = printed(odd.Node());
    const std::string pictureText = printed(image(1).Node());

    TXMLImagesType images = document.QVDraw().Images();
    images.Clear();
    TXMLImageType rewritten = images.Add();
    rewritten.SetTyp(1);
    rewritten.Rgns().Add().SetTyp(8);
    // AddCopy puts the saved elements back: the pen into the new image's Pens and the image into
    // Images. The image collection refuses the Pen copy with std::invalid_argument.
    rewritten.AddCopy(pen);
    images.AddCopy(picture);
    EXPECT_THROW(images.AddCopy(pen), std::invalid_argument);

    ASSERT_EQ(images.Count(), 2);
    ASSERT_EQ(rewritten.Pens().Count(), 1);
    EXPECT_EQ(printed(rewritten.Pens()[0].Node()), penText);
    EXPECT_EQ(printed(images[1].Node()), pictureText);
    EXPECT_EQ(pen.Name(), "Pen");
}
