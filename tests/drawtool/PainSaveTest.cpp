// Objects written as document elements, and needles read back from them.
#include "PainTestOwner.h"

#include "drawtool/document/QVXMLdocument.h"
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainPen.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainTNS.h"
#include "drawtool/objects/uPainText.h"

#include <gtest/gtest.h>

namespace {

// Starts from a document holding only an empty image list and appends one image element for the
// objects to write into.
struct Document {
    Document() {
        EXPECT_TRUE(doc.LoadFromBytes("<QVDraw><Images/></QVDraw>").ok());
        image = std::make_unique<qvxml::TXMLImageType>(doc.QVDraw().Images().Add());
    }
    // Latin-1 on disk.
    std::string saved() { return QString::fromLatin1(doc.SaveToBytes()).toStdString(); }
    // saved() decodes the bytes as Latin-1 and toStdString returns UTF-8, so names such as
    // Brännande can be searched for in the literals below.
    qvxml::TXMLQVDrawDocument doc;
    std::unique_ptr<qvxml::TXMLImageType> image;
};

// Gives every object PainID 3, a colour with alpha 0x66, width 8 and dot style 1, which the
// expected attribute strings share. Unlike make in the paint tests, it builds no region.
template <class T> T* placed(PainTestOwner& owner, int x1, int y1, int x2, int y2) {
    T* g = owner.make<T>();
    g->PainID = 3;
    g->SetColor(0x66FF0000u);
    g->Width = 8;
    g->Dot = 1;
    g->SetStartPoint(x1, y1);
    g->SetEndPoint(x2, y2);
    return g;
}

} // namespace

TEST(PainSave, StrokesAndRegionsWriteTheirPoints) {
    PainTestOwner owner;
    Document d;
    auto* pen = placed<TPainPen>(owner, 0, 0, 0, 0);
    // Each coordinate is written as three hex digits, so (0, 0) and (4095, 4095) become 000 000
    // FFF FFF; 4095 is the largest value three digits hold.
    pen->Points = {{0, 0}, {4095, 4095}};
    pen->SaveToXml(*d.image);
    // Drawn upwards: the start corner first.
    placed<TPainPenRect>(owner, 300, 4, 10, 20)->SaveToXml(*d.image);
    auto* rgn = placed<TPainRgnEllipse>(owner, 10, 20, 300, 4);
    rgn->Pattern = 4;
    rgn->PainName = QStringLiteral("Brännande");
    rgn->SetVas2(6);
    rgn->SetComment(QStringLiteral("vä knä"));
    rgn->SaveToXml(*d.image);
    auto* free = placed<TPainRgn>(owner, 0, 0, 0, 0);
    free->Points = {{1, 2}, {3, 4}, {5, 6}};
    free->SaveToXml(*d.image);

    const std::string xml = d.saved();
    EXPECT_NE(xml.find(R"(<Pen PainID="3" Typ="2" Color="$66FF0000" Width="8" Dot="1" )"
                       R"(Coords="000000FFFFFF")"),
              std::string::npos)
        << xml;
    // 12C00400A014 splits into 300, 4, 10 and 20, the corners in the order they were set.
    EXPECT_NE(xml.find(R"(Typ="3" Color="$66FF0000" Width="8" Dot="1" Coords="12C00400A014")"),
              std::string::npos);
    // Vas1 was never set and is written as -1, beside the Vas2 of 6. The name and comment keep
    // their non-ASCII letters through the Latin-1 round trip.
    EXPECT_NE(xml.find(R"(<Rgn PainID="3" Typ="9" Color="$66FF0000" PainName="Brännande" )"
                       R"(Pattern="4" Coords="00A01412C004" Vas1="-1" Vas2="6" )"
                       R"(Comment="vä knä")"),
              std::string::npos)
        << xml;
    // The free region writes its three points as six three-digit values, 1 to 6. With no name or
    // pattern set, it writes an empty PainName and Pattern 0.
    EXPECT_NE(xml.find(R"(Typ="7" Color="$66FF0000" PainName="" Pattern="0" )"
                       R"(Coords="001002003004005006")"),
              std::string::npos);
}

TEST(PainSave, TextsSymbolsTensAndUltrasound) {
    PainTestOwner owner;
    Document d;
    auto* text = placed<TPainText>(owner, 40, 50, 0, 0);
    text->FontName = QStringLiteral("Arial");
    text->FontSize = 12;
    text->FontStyle = fsBold | fsUnderline;
    text->Shadow = true;
    text->SetText(QStringLiteral("ont"));
    text->SaveToXml(*d.image);
    auto* symbol = placed<TPainSymbol>(owner, 84, 84, 0, 0);
    symbol->SymDll = QStringLiteral("qdrawstd.dll");
    symbol->SymIndex = 2;
    symbol->SetValue(QStringLiteral("5"));
    symbol->SaveToXml(*d.image);
    TPainTNS tens(&owner);
    tens.SetBoxes(10, 20, 34, 44);
    tens.Pulse = 200;
    tens.Hertz = 80;
    tens.Intensity = 20;
    tens.Minutes = 30;
    tens.SaveToXml(*d.image);
    TPainUltra ultra(&owner);
    ultra.SetStartPoint(60, 70);
    ultra.SetHertz(3);
    ultra.SetPulse(1);
    ultra.SetMinutes(10);
    ultra.SetComment(QStringLiteral("axel"));
    ultra.SaveToXml(*d.image);

    const std::string xml = d.saved();
    // Each fragment is searched for in the whole saved text, so the order of elements is not
    // checked. FontStyle is the two flags combined into one number. The TNS and ultrasound objects
    // are not made through placed and keep PainID 0.
    for (const char* expected : {
             R"(<Txt PainID="3" Color="$66FF0000" Font="Arial" FontSize="12" FontStyle="5" )"
             R"(Shadow="1" X="40" Y="50" Text="ont")",
             R"(<Symbol PainID="3" SymDll="qdrawstd.dll" SymIndex="2" Color="$66FF0000" X="84" )"
             R"(Y="84" Value="5" Comment="")",
             R"(<Tns PainID="0" Pulse="200" Hertz="80" Intensity="20" X="10" Y="20" X2="34" )"
             R"(Y2="44" Minutes="30" Comment="")",
             R"(<Ultra PainID="0" Pulse="1" Hertz="3" X="60" Y="70" Minutes="10" )"
             R"(Comment="axel")",
         })
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
}

TEST(PainSave, FreeNeedlesKeepTheirTipAndTableNeedlesTheirPoint) {
    PainTestOwner owner;
    // The acupuncture table is built and handed to the owner so that needles can be placed on
    // table points.
    TAkuTable table;
    table.Build();
    owner.table = &table;
    Document d;

    TNeedleData data;
    data.PainID = 4;
    data.Libero = true;
    data.X = 90;
    data.Y = 114;
    data.Stimuli = 1;
    data.Deqi = 3;
    auto free = TPainNeedle::Create(&owner, data);
    // A free needle created from X 90, Y 114 starts at (100, 100). Saving must not move it, and
    // the element written below still holds 90 and 114.
    ASSERT_EQ(QPoint(free->StartX, free->StartY), QPoint(100, 100));
    free->SaveToXml(*d.image);
    EXPECT_EQ(QPoint(free->StartX, free->StartY), QPoint(100, 100));

    // Resetting data clears the free-needle fields, so this needle is placed by meridian and point
    // alone.
    data = {};
    data.PainID = 4;
    data.Meridian = QStringLiteral("ST");
    data.Point = 2;
    data.Direction = DirUp;
    auto onPoint = TPainNeedle::Create(&owner, data);
    onPoint->SaveToXml(*d.image);
    // The count of two below shows that saving the deleted needle adds no element.
    onPoint->Deleted = true;
    onPoint->SaveToXml(*d.image);

    const std::string xml = d.saved();
    EXPECT_NE(xml.find(R"(<Needle PainID="4" Meridian="" Point="-1" Direction="0" Stimuli="1" )"
                       R"(FreqLo="0" FreqHi="0" Combine="0" Deqi="3" Ampere="0" Place="0" )"
                       R"(Cun="5" Libero="1" X="90" Y="114" Minutes="0" Comment="")"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find(R"(Meridian="ST" Point="2" Direction="2")"), std::string::npos);
    // The table needle writes Libero 0 and -1 for X and Y.
    EXPECT_NE(xml.find(R"(Libero="0" X="-1" Y="-1")"), std::string::npos);

    // Read back as the page does.
    const qvxml::TXMLNeedlesType needles = d.image->Needles();
    // Only the fields that locate a needle are read, in document order, into a fresh owner that
    // shares the same table.
    ASSERT_EQ(needles.Count(), 2);
    PainTestOwner reloaded;
    reloaded.table = &table;
    for (const qvxml::TXMLNeedleType element : needles) {
        TNeedleData read;
        read.PainID = element.PainID();
        read.Meridian = element.Meridian();
        read.Point = element.Point();
        read.Direction = element.Direction();
        read.Libero = element.Libero() != 0;
        read.X = element.X();
        read.Y = element.Y();
        auto needle = TPainNeedle::Create(&reloaded, read);
        ASSERT_TRUE(needle);
        reloaded.add(std::move(needle));
    }
    auto* first = static_cast<TPainNeedle*>(reloaded.graphics[0].get());
    auto* second = static_cast<TPainNeedle*>(reloaded.graphics[1].get());
    // Reloading gives back the free needle's start and the table needle's tip at (428, 300).
    EXPECT_EQ(QPoint(first->StartX, first->StartY), QPoint(100, 100));
    EXPECT_EQ(second->Tip(), QPoint(428, 300));
}
