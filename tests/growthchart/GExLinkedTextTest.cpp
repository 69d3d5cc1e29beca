// Linked texts: every tag form, the bracketed error texts, the cache and its refresh on data
// and template changes, the tag event, measuring and streaming.
#include "growthchart/app/GExLinkedText.h"
#include "growthchart/app/YFieldDefs.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExStream.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

namespace {

// SetUp links the data to the manager with setData before any tag is resolved.
struct LinkedTextTest : ::testing::Test {
    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    TGExLinkedTextObject* text = new TGExLinkedTextObject(&manager);

    void SetUp() override {
        // The Swedish locale gives floats a decimal comma, so 3.5 resolves as "3,5" in the
        // expected texts; TearDown restores the system locale.
        qv::Locale::setCurrent(qv::Locale::swedish());
        // Field definitions supply the titles and units read by the .Title and .UnitName suffixes:
        // Weight is a visit field, MotherHeight2 a patient field.
        TGExFieldDef* weight = data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
        weight->setTitle("Vikt");
        weight->setUnitName("kg");
        TGExFieldDef* mother =
            data->PatientUserFields()->Add("MotherHeight2", TGExFieldDef::gftFloat);
        mother->setTitle("Mammas längd");
        mother->setUnitName("cm");
        manager.setData(data);
        data->Patient().Field("FirstName")->setAsString("Anna");
        data->Patient().Field("SurName")->setAsString("Exempel");
        // Visit 0 gets weight 3.5 and CA 0.35, visit 1 weight 7.9 and CA 0.79; by the cases, Last0
        // is visit 1, Last-1 visit 0, and Last, Last-2 and index 2 resolve to empty.
        for (double w : {3.5, 7.9}) {
            TGExVisitData* visit = data->AddVisit();
            visit->Field("Weight")->setAsFloat(w);
            visit->Field("CA")->setAsFloat(w / 10);
        }
    }
    void TearDown() override { qv::Locale::resetToSystem(); }

    // Newlines split the template into lines, and the resolved lines are joined again, so
    // multi-line cases compare as one string.
    QString resolve(const QString& templ) {
        text->setText(templ.split('\n'));
        return text->ResolvedText().join('\n');
    }
};

} // namespace

TEST_F(LinkedTextTest, TagFormsAndErrors) {
    // Brackets make an empty result visible as "[]". Tag names ignore case and spaces inside the
    // brackets, but "patientdata." is not taken as the PatientData prefix and counts as a visit
    // prefix without an index. An unclosed tag is dropped, a lone ">" kept, and FirstName has no
    // definition, so its Title is empty.
    const struct {
        const char* templ;
        const char* expected;
    } cases[] = {
        {"Hej <FirstName>!", "Hej Anna!"},
        {"< FirstName >", "Anna"},
        {"<firstname> <PatientData.SurName>", "Anna Exempel"},
        {"<VisitData[0].Weight>", "3,5"},
        {"<Visit[1].Weight> <Visit[1].CA>", "7,9 0,79"},
        {"<Visit[Last0].Weight>", "7,9"},
        {"<Visit[Last-1].Weight>", "3,5"},
        {"[<Visit[Last].Weight>]", "[]"},
        {"[<Visit[Last-2].Weight>]", "[]"},
        {"[<Visit[x].Weight>]", "[]"},
        {"[<Visit[2].Weight>]", "[]"},
        {"[<Visit[0].Height>]", "[]"},
        {"[<Nothing>]", "[]"},
        {"<Visit.Weight>", "<Visit index missing: Visit>"},
        {"<Visit]0[.Weight>", "<Syntax error: Visit]0[>"},
        {"<patientdata.FirstName>", "<Visit index missing: patientdata>"},
        {"<MotherHeight2.Title> (<PatientData.MotherHeight2.unitname>)", "Mammas längd (cm)"},
        {"<VisitData[0].Weight.Title>, <Visit[9].Weight.UnitName>", "Vikt, kg"},
        {"[<FirstName.Title>]", "[]"},
        {"Namn: <FirstName>\n<SurName>", "Namn: Anna\nExempel"},
        {"Slut <FirstName", "Slut "},
        {"Inga taggar > här", "Inga taggar > här"},
    };
    // The template is streamed with a failure, naming the case that broke.
    for (const auto& c : cases)
        EXPECT_EQ(resolve(QString::fromUtf8(c.templ)), QString::fromUtf8(c.expected)) << c.templ;
}

TEST_F(LinkedTextTest, NoVisitsNoDataAndDesignMode) {
    // With no visits, indexed and Last0 visit tags resolve to empty, not to an error text.
    data->Visits().Clear();
    EXPECT_EQ(resolve("[<VisitData[0].DateVisit>][<Visit[Last0].Weight>]"), "[][]");

    // In design mode the tag itself is shown, with the inner spaces trimmed, instead of its value.
    text->setDesignMode(true);
    EXPECT_EQ(resolve("Namn: < FirstName >"), "Namn: <FirstName>");

    // Built without the manager, this object has no data, and its tag resolves to empty.
    TGExLinkedTextObject alone;
    alone.setText({"[<FirstName>]"});
    EXPECT_EQ(alone.ResolvedText(), QStringList{"[]"});
}

TEST_F(LinkedTextTest, CacheFollowsDataAndTemplate) {
    EXPECT_EQ(resolve("<FirstName>"), "Anna");
    data->Patient().Field("FirstName")->setAsString("Bo");
    // Until the change is announced the shown lines stay.
    EXPECT_EQ(text->ResolvedText(), QStringList{"Anna"});
    data->notifyChanged();
    EXPECT_EQ(text->ResolvedText(), QStringList{"Bo"});
    // Both the getter and the "Text" property keep returning the template, never the resolved
    // lines.
    EXPECT_EQ(text->Text(), QStringList{"<FirstName>"});
    EXPECT_EQ(text->property("Text").toStringList(), QStringList{"<FirstName>"});

    // Lines set through the plain text object (as the in-place editor does) are a new template.
    static_cast<TGExGenericTextObject*>(text)->setText({"<SurName>"});
    // Lines set through the base class replace the template, and the next ResolvedText is resolved
    // from them.
    EXPECT_EQ(text->Text(), QStringList{"<SurName>"});
    EXPECT_EQ(text->ResolvedText(), QStringList{"Exempel"});
}

TEST_F(LinkedTextTest, TagEventSeesTheFieldPartAndMayChangeTheValue) {
    QStringList seen;
    // The event gets the field part of the tag without any visit prefix, the resolved value by
    // reference, and error texts as well; appending " kg" changes what is shown.
    text->OnGetTagValue = [&](QObject* sender, const QString& tag, QString& value) {
        EXPECT_EQ(sender, text);
        seen << tag + "=" + value;
        if (tag == "Weight")
            value += " kg";
    };
    EXPECT_EQ(resolve("<FirstName>|<Visit[0].Weight>|<Visit[0].Weight.Title>|<Visit.X>"),
              "Anna|3,5 kg|Vikt|<Visit index missing: Visit>");
    // Titles from the definitions are final and not offered to the event.
    EXPECT_EQ(seen,
              (QStringList{"FirstName=Anna", "Weight=3,5", "X=<Visit index missing: Visit>"}));
}

// With asAll sizing the width follows the resolved text: a name about seven times longer must more
// than triple MMWidth once notifyChanged is called.
TEST_F(LinkedTextTest, AutoSizeMeasuresTheResolvedText) {
    text->setAutoSizeType(TGExGenericTextObject::asAll);
    text->setText({"<FirstName>"});
    const TGPointValue shortWidth = text->MMWidth();
    data->Patient().Field("FirstName")->setAsString("Anna-Karin Margareta Elisabet");
    data->notifyChanged();
    EXPECT_GT(text->MMWidth(), shortWidth * 3);
    EXPECT_EQ(text->Text(), QStringList{"<FirstName>"});
}

TEST_F(LinkedTextTest, StreamsTheTemplateAndBindsTheEventByName) {
    // Register lets the streamer create this class when loading.
    TGExLinkedTextObject::Register();
    text->setObjectName("Name");
    text->setText({"<FirstName> <SurName>"});
    // The cache is filled before saving, yet the JSON must hold only the template.
    text->ResolvedText();
    const QByteArray json = TGExStreamer::save(text);
    EXPECT_TRUE(json.contains("<FirstName> <SurName>")) << json.constData();
    EXPECT_FALSE(json.contains("Anna Exempel")) << json.constData();

    // On loading, the names in the "events" entry are looked up in this table.
    struct Form : QObject, IGExHandlerSource {
        TGExHandlerTable table;
        const TGExHandlerTable& handlerTable() const override { return table; }
    } form;
    form.table.add("NameTag", TGExGetTagValueEvent(
                                  [](QObject*, const QString&, QString& v) { v = v.toUpper(); }));
    QByteArray withEvent = json;
    // An "events" entry naming the handler "NameTag" for OnGetTagValue is inserted just before the
    // "name" key of the saved JSON.
    withEvent.replace("\"name\"", "\"events\": {\"OnGetTagValue\": \"NameTag\"}, \"name\"");
    auto* loaded =
        qobject_cast<TGExLinkedTextObject*>(TGExStreamer::load(withEvent, &manager, &form));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Text(), QStringList{"<FirstName> <SurName>"});
    // The bound handler upper-cases each value, so the names come out in capitals while the
    // template loads unchanged.
    EXPECT_EQ(loaded->ResolvedText(), QStringList{"ANNA EXEMPEL"});
}
