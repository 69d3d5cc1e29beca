// Images written anew are printed straight into the saved file; these tests hold that printing to
// what the document tree prints for the same images, byte for byte.
#include "drawtool/document/QVXMLdocument.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qvxml;

namespace {

// Reads the shared host fixture whole; if the file cannot be opened the result is an empty array
// rather than an error.
QByteArray hostDocument() {
    QFile file(QStringLiteral(QV_FIXTURES_DIR "/host-document.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Kept elements as a reader takes them: from a document of their own.
struct Kept {
    // One source document holds a pen with an attribute no typed accessor knows, nested unnamed
    // elements and escaped text, so the copies carry content that only a byte-faithful copy keeps.
    Kept() {
        EXPECT_TRUE(source
                        .LoadFromBytes("<QVDraw><Images><Image Typ=\"0\" Alias=\"saknas.jpg\">"
                                       "<Pens><Pen Typ=\"12\" Okänt=\"ja\"/></Pens>"
                                       "<Ritning><Del a=\"1\"><Del/></Del><Del>text &amp; "
                                       "mer</Del></Ritning></Image></Images></QVDraw>")
                        .isOk());
        const TXMLImageType image = source.QVDraw().Images().Item(0);
        whole = std::make_unique<TXMLElementCopy>(image);
        pen = std::make_unique<TXMLElementCopy>(image.Pens().Item(0));
        // Ritning has no typed accessor, so it is reached through the raw node and wrapped as a
        // plain element.
        unknown = std::make_unique<TXMLElementCopy>(TXMLElement(image.Node().child("Ritning")));
    }
    // Declared before the copies, so it is built before them and destroyed after them.
    TXMLQVDrawDocument source;
    std::unique_ptr<TXMLElementCopy> whole, pen, unknown;
};

// The same writing, whichever way the images are kept.
void writeImages(TXMLImagesType images, const Kept& kept) {
    // Both saving paths run this same sequence, so any difference in their bytes comes from the
    // printing alone: a copied image, a built image whose attributes are set more than once, and
    // an empty image.
    images.AddCopy(*kept.whole);
    TXMLImageType image = images.Add();
    image.SetTyp(1);
    image.SetDllName("qdrawstd.dll");
    image.SetAlias(QStringLiteral("Kropp framifrån & baksida <\"citat\"> 'enkel'"));
    image.SetDllIndex(3);
    // A second value for an attribute already set; only this later value may appear in either
    // output.
    image.SetAlias(QStringLiteral("Kropp framifrån"));
    TXMLLayerType layer = image.Layers().Add();
    layer.SetPainID(-5630);
    // CR LF, tab, a control character, €, a character outside the BMP and U+00FF (the \xFF escape
    // in a UTF-16 literal) must all be escaped the same way by both printers.
    layer.SetComment(QStringLiteral("Rad ett\r\nrad två\tflik \x01 € 𝄞 \xFF"));
    TXMLPenType pen = image.Pens().Add();
    pen.SetColor(0x66FF0000);
    pen.SetWidth(8);
    // Points at 4095 and outside 0..4095 in both directions test how each path prints extreme
    // coordinates.
    pen.SetCoords({{0, 0}, {4095, 4095}, {-3, 5000}});
    // Written again: in place, before and at the point list.
    pen.SetWidth(120);
    pen.SetPainID(-70000);
    pen.SetCoords({{1, 2}, {3, 4}});
    // Point list and comment are written in alternation, so each rewrite follows another attribute
    // and must still replace the value in place.
    TXMLRgnType rgn = image.Rgns().Add();
    rgn.SetCoords({{5, 6}});
    rgn.SetComment(QStringLiteral("först"));
    rgn.SetCoords({{7, 8}, {9, 10}});
    rgn.SetComment(QStringLiteral("sedan & mer"));
    image.Txts().Add().SetText(QStringLiteral("Stel & öm <\"nacke\"> 'vä'"));
    // The new pen is inserted ahead of the one already in the list, not appended.
    image.Pens().Insert(0).SetWidth(8);
    image.AddCopy(*kept.pen);
    image.AddCopy(*kept.unknown);
    // A second layer is added after the other lists already exist, so both paths must put it back
    // among the layers.
    image.Layers().Add().SetSign(1);
    // A third image with nothing set; with the copy and the built one, the document ends up with
    // three images.
    images.Add();
}

// The reference: the images are cleared from the loaded tree, rebuilt through it, and the whole
// document is saved.
QByteArray savedThroughTree(const QByteArray& text, const Kept& kept) {
    TXMLQVDrawDocument document;
    EXPECT_TRUE(document.LoadFromBytes(text).isOk());
    TXMLImagesType images = document.QVDraw().Images();
    images.Clear();
    writeImages(images, kept);
    return document.SaveToBytes();
}

// The same writing goes to the handle from NewImages instead of the tree; the test requires the
// saved bytes to be identical to savedThroughTree.
QByteArray savedAnew(const QByteArray& text, const Kept& kept) {
    TXMLQVDrawDocument document;
    EXPECT_TRUE(document.LoadFromBytes(text).isOk());
    writeImages(document.NewImages(), kept);
    return document.SaveToBytes();
}

} // namespace

TEST(QVXMLnewImages, PrintLikeTheTreeInEveryLayout) {
    const Kept kept;
    // The layouts cover the fixture, images after another element, an XML declaration with
    // whitespace and attribute values holding > and an escaped <, an element after Images, no
    // Images at all, and a self-closed root.
    const QByteArray documents[] = {
        hostDocument(),
        "<QVDraw><JournalData PatientID=\"1\"/><Images><Image/></Images></QVDraw>",
        "<?xml version=\"1.0\"?>\n<QVDraw a=\"x>y\">\n\t<Images b=\"&lt;\">\n\t\t<Image/>\n\t"
        "</Images>\n\t<IncludeImage Data=\"\"/>\n</QVDraw>\n",
        "<QVDraw>\n  <JournalData/>\n</QVDraw>",
        "<QVDraw/>",
    };
    for (const QByteArray& text : documents) {
        SCOPED_TRACE(text.left(120).toStdString());
        const QByteArray tree = savedThroughTree(text, kept);
        EXPECT_EQ(savedAnew(text, kept), tree);
        // And what was written reads back.
        TXMLQVDrawDocument reloaded;
        ASSERT_TRUE(reloaded.LoadFromBytes(tree).isOk());
        // Three images: the copy of kept.whole, the built one and the empty one added last.
        EXPECT_EQ(reloaded.QVDraw().Images().Count(), 3);
    }
}

// Calling NewImages and writing nothing must match clearing the tree: an existing Images element
// stays but is empty, and a document without one gets none.
TEST(QVXMLnewImages, NoImagesLeaveAnEmptyImagesAndNoneAreAddedWhereThereWasNone) {
    for (const QByteArray& text :
         {QByteArray("<QVDraw>\n  <Images>\n    <Image/>\n  </Images>\n</QVDraw>"),
          QByteArray("<QVDraw>\n  <JournalData/>\n</QVDraw>")}) {
        TXMLQVDrawDocument tree;
        ASSERT_TRUE(tree.LoadFromBytes(text).isOk());
        tree.QVDraw().Images().Clear();
        TXMLQVDrawDocument anew;
        ASSERT_TRUE(anew.LoadFromBytes(text).isOk());
        anew.NewImages();
        EXPECT_EQ(anew.SaveToBytes(), tree.SaveToBytes());
    }
}

// The handle from NewImages answers reads from what was written, before any save, while the tree
// still shows the images as loaded.
TEST(QVXMLnewImages, ReadBackWhatWasWrittenBeforeSaving) {
    TXMLQVDrawDocument document;
    ASSERT_TRUE(
        document.LoadFromBytes("<QVDraw><Images><Image Alias=\"gammal\"/></Images></QVDraw>")
            .isOk());
    TXMLImagesType images = document.NewImages();
    TXMLPenType pen = images.Add().Pens().Add();
    pen.SetWidth(3);
    pen.SetCoords({{1, 2}});
    pen.SetWidth(12);
    TXMLTxtType txt = images[0].Txts().Add();
    const QString text = QStringLiteral("a&b <c> \"d\" \t\r\n å €");
    txt.SetText(text);
    EXPECT_EQ(txt.Text(), text);
    EXPECT_EQ(images.Count(), 1);
    EXPECT_EQ(images[0].Pens().Count(), 1);
    // The later width 12 replaces 3, even though the point list was written between the two.
    EXPECT_EQ(images[0].Pens()[0].Width(), 12);
    EXPECT_EQ(images[0].Pens()[0].Coords(), (QList<QPoint>{{1, 2}}));
    // Insert(0) puts the width-5 pen before the width-12 one, and iteration follows that order.
    images[0].Pens().Insert(0).SetWidth(5);
    QList<int> widths;
    for (const TXMLPenType item : images[0].Pens())
        widths.append(item.Width());
    EXPECT_EQ(widths, (QList<int>{5, 12}));
    // A list never written yields no items, and Exists is false for it, while a written list
    // reports true.
    for (const TXMLSymbolType item : images[0].Symbols())
        ADD_FAILURE() << "no symbols were written, yet one is listed: " << item.X();
    EXPECT_TRUE(images[0].Txts().Exists());
    EXPECT_FALSE(images[0].Symbols().Exists());
    // Reading past the last image throws std::out_of_range rather than returning an empty handle.
    EXPECT_THROW(images.Item(1), std::out_of_range);
    // The tree keeps the images as they were read until the document is saved.
    EXPECT_EQ(document.QVDraw().Images()[0].Alias(), QStringLiteral("gammal"));
    const QByteArray saved = document.SaveToBytes();
    // The saved pen has its final width, and the point {1, 2} is expected as 001002.
    EXPECT_TRUE(saved.contains("<Pen Width=\"12\" Coords=\"001002\"/>"));
    // The expected bytes show the escaping: & becomes &amp;, < becomes &lt;, > stays, " becomes
    // &quot;, tab, CR and LF become numeric references, å is the single byte E5, and €, which has
    // no single byte here, becomes &#8364;.
    EXPECT_TRUE(
        saved.contains("Text=\"a&amp;b &lt;c> &quot;d&quot; &#09;&#13;&#10; \xE5 &#8364;\""));
}
