// Page definitions read and written as JSON: round trips, handlers by name, component
// references, "ComponentProperties" and malformed documents.
#include "growthchart/engine/chart/GExStream.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExText.h"
#include "growthchart/engine/patient/GExData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Caption and text of one warning, in the order the engine reported them.
struct Warning {
    QString caption, text;
};

// Collects the engine's warnings instead of showing message boxes.
class WarningCatcher {
public:
    WarningCatcher() {
        // Installs this catcher as the warning sink and keeps the sink it replaced. The destructor
        // reinstates that sink, so each catcher should be scoped to a single test.
        previous_ = TGExMessages::setSink([this](const QString& c, const QString& t) {
            warnings.append({c, t});
        });
    }
    ~WarningCatcher() { TGExMessages::setSink(previous_); }
    QList<Warning> warnings;

private:
    TGExMessages::Sink previous_;
};

// Stands in for the form whose handlers a loaded page binds by name. The loader reads them through
// handlerTable().
class Form : public QObject, public IGExHandlerSource {
public:
    TGExHandlerTable table;
    const TGExHandlerTable& handlerTable() const override { return table; }
};

// Builds a page with non-default values of many property kinds: non-ASCII strings, a fractional
// font size, combined style flags, a cursor and a margin. A round trip therefore exercises each
// kind. The header's width is never set; layout fills it.
std::unique_ptr<TGExManager> samplePage() {
    auto manager = std::make_unique<TGExManager>();
    manager->setObjectName("Page");
    manager->setPageSizeX(297);
    manager->setPageSizeY(210);
    manager->setDescription("Längd och vikt");
    auto* data = new TGExCustomData(manager.get());
    data->setObjectName("PatientData");
    manager->setData(data);
    auto* main = new TGExVisualObject(manager.get());
    main->setObjectName("MainVisualObject");
    main->setMMWidth(297);
    main->setMMHeight(210);
    main->setBackGroundColor(clWhite);
    auto* header = new TGExTextObject(main);
    header->setObjectName("Header");
    header->setAlign(TGExVisualObject::gaTop);
    header->setMMHeight(12.5L);
    header->setMMDrawMarginLeft(2);
    header->setText({"Tillväxtkurva", "Pojkar 0–2 år"});
    header->setAlignHorz(TGExTextObject::taCenter);
    header->Font()->setSize(10.5L);
    header->Font()->setStyle(TGraphFont::fsBold | TGraphFont::fsItalic);
    header->setCursor(Qt::PointingHandCursor);
    return manager;
}

TEST(GExStream, SavedPageReadsBackAsTheSamePage) {
    const auto page = samplePage();
    const QByteArray saved = TGExStreamer::save(page.get());

    std::unique_ptr<QObject> loaded(TGExStreamer::load(saved, nullptr));
    auto* manager = qobject_cast<TGExManager*>(loaded.get());
    ASSERT_NE(manager, nullptr);
    // Saving the loaded page must give byte-identical JSON.
    EXPECT_EQ(TGExStreamer::save(manager), saved);
    EXPECT_EQ(manager->PageSizeX(), 297);
    // Landscape was never set, yet it is expected after a load of a 297 x 210 page.
    EXPECT_EQ(manager->Orientation(), TGExManager::goLandScape);
    EXPECT_EQ(manager->Description(), "Längd och vikt");
    ASSERT_NE(manager->Data(), nullptr);
    EXPECT_EQ(manager->Data()->objectName(), "PatientData");
    auto* header = qobject_cast<TGExTextObject*>(manager->FindByName("Header"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->Text(), QStringList({"Tillväxtkurva", "Pojkar 0–2 år"}));
    EXPECT_EQ(header->Font()->Size(), 10.5L);
    EXPECT_EQ(header->Font()->Style(), TGraphFont::fsBold | TGraphFont::fsItalic);
    EXPECT_EQ(header->Cursor(), Qt::PointingHandCursor);
    EXPECT_EQ(header->MMDrawMarginLeft(), 2);
    // Laid out after loading: the top-aligned header spans the page width.
    EXPECT_EQ(header->MMWidth(), 297);
    EXPECT_EQ(header->MMHeight(), 12.5L);
    // Defaults are not written.
    const QJsonObject root = QJsonDocument::fromJson(saved).object();
    // The main object is the second child. The data object was created on the manager before it.
    const QJsonObject mainProps = root["children"].toArray()[1].toObject()["properties"].toObject();
    EXPECT_FALSE(mainProps.contains("Align"));
    EXPECT_FALSE(mainProps.contains("Left"));
    EXPECT_EQ(mainProps["BackGroundColor"].toInt(), clWhite);
}

// A page's data object carries its field set: names, types and display formats in order, and
// records read after loading have those fields.
TEST(GExStream, TheDataObjectStoresItsUserFields) {
    TGExManager page;
    auto* data = new TGExData(&page);
    data->setObjectName("Data");
    page.setData(data);
    data->PatientUserFields()->Add("GAWeeks", TGExFieldDef::gftInteger);
    // The display format is written with the field and applied when a value is shown.
    data->PatientUserFields()->Add("BW", TGExFieldDef::gftFloat)->setDisplayFormat("#0.000");
    data->PatientUserFields()->Add("CorrectedAgeCurve", TGExFieldDef::gftBoolean);
    data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat)->setDisplayFormat("##0.0##");
    const QByteArray saved = TGExStreamer::save(&page);

    std::unique_ptr<QObject> loaded(TGExStreamer::load(saved, nullptr));
    auto* copy = qobject_cast<TGExData*>(qobject_cast<TGExManager*>(loaded.get())->Data());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(TGExStreamer::save(loaded.get()), saved);
    const TGExFieldDefs* fields = copy->PatientUserFields();
    ASSERT_EQ(fields->Count(), 3);
    const struct {
        const char* name;
        TGExFieldType type;
        const char* format;
    } expected[] = {{"GAWeeks", TGExFieldDef::gftInteger, ""},
                    {"BW", TGExFieldDef::gftFloat, "#0.000"},
                    {"CorrectedAgeCurve", TGExFieldDef::gftBoolean, ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(fields->Item(i)->Name(), expected[i].name);
        EXPECT_EQ(fields->Item(i)->FieldType(), expected[i].type);
        EXPECT_EQ(fields->Item(i)->DisplayFormat(), expected[i].format);
    }
    // The records follow the stored set.
    copy->Patient().FieldByKey("BW")->setAsFloat(1.75);
    // Under the format #0.000, 1.75 is shown with three decimals.
    EXPECT_EQ(copy->Patient().FieldByKey("BW")->AsString(), "1,750");
    TGExVisitData* visit = copy->AddVisit();
    // A new visit carries only the visit fields, here Weight alone.
    ASSERT_EQ(visit->UserCount(), 1);
    EXPECT_EQ(visit->UserField(0)->FieldType(), TGExFieldDef::gftFloat);
}

TEST(GExStream, HandlersResolveByNameAndAMissingOneIsReportedOnce) {
    WarningCatcher catcher;
    Form form;
    int draws = 0;
    form.table.add("HeaderDraw",
                   TGExDrawEvent([&](QObject*, TGExManager*, TGExDrawEventType) { ++draws; }));
    // Gone is referred to twice, by A's OnMouseDown and by B's OnMouseUp, but the expected single
    // warning shows that a missing name is reported once.
    const QByteArray json = R"({"class": "TGExManager", "name": "Page", "children": [
        {"class": "TGExVisualObject", "name": "A",
         "events": {"OnDraw": "HeaderDraw", "OnMouseDown": "Gone"}},
        {"class": "TGExVisualObject", "name": "B", "events": {"OnMouseUp": "Gone"}}]})";
    std::unique_ptr<QObject> page(TGExStreamer::load(json, nullptr, &form));
    ASSERT_EQ(catcher.warnings.size(), 1);
    EXPECT_EQ(catcher.warnings[0].caption, "Streaming Error");
    EXPECT_EQ(catcher.warnings[0].text, "Can not find Gone method");

    auto* manager = qobject_cast<TGExManager*>(page.get());
    auto* a = qobject_cast<TGExVisualObject*>(manager->FindByName("A"));
    ASSERT_TRUE(a->OnDraw);
    // The bound event calls the table's lambda whatever the draw type.
    a->OnDraw(a, manager, deBeforeDraw);
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(a->OnMouseDown);
    // The bound handler is written back by name; the missing one is gone.
    const QByteArray saved = TGExStreamer::save(manager);
    EXPECT_TRUE(saved.contains("\"HeaderDraw\""));
    EXPECT_FALSE(saved.contains("Gone"));
}

// Registration accepts only an event's std::function type, and a lambda only through one that
// it fits; everything else is refused when the page's code is compiled.
template <typename F>
concept Registrable = requires(TGExHandlerTable table, F f) {
    table.add(QString(), f);
};
template <typename Event, typename F>
concept RegistrableAs = requires(TGExHandlerTable table, F f) {
    table.add<Event>(QString(), f);
};
// Lambda types in decltype rely on C++20 unevaluated lambdas. Add must reject int and an untyped
// lambda, yet accept that lambda when the event type is given explicitly.
static_assert(Registrable<TGExDrawEvent>);
static_assert(!Registrable<int>);
static_assert(!Registrable<decltype([](QObject*, TGExManager*, TGExDrawEventType) {})>);
static_assert(
    RegistrableAs<TGExDrawEvent, decltype([](QObject*, TGExManager*, TGExDrawEventType) {})>);
static_assert(!RegistrableAs<TGExDrawEvent, decltype([](QObject*, int) {})>);

TEST(GExStream, AHandlerOfAnotherEventsTypeIsReportedAsSuch) {
    WarningCatcher catcher;
    Form form;
    form.table.add<TNotifyEvent>("Clicked", [](QObject*) {});
    form.table.add<TGExDrawEvent>("Drawn", [](QObject*, TGExManager*, TGExDrawEventType) {});
    // Both names exist in the table but belong to the other event's type. Warnings are expected in
    // the order the events appear, and the mismatched events stay empty.
    std::unique_ptr<QObject> page(TGExStreamer::load(
        R"({"class": "TGExVisualObject",
            "events": {"OnDraw": "Clicked", "OnMouseDown": "Drawn", "OnMouseUp": "Gone"}})",
        nullptr, &form));
    QStringList texts;
    for (const Warning& w : catcher.warnings)
        texts << w.caption + ": " + w.text;
    EXPECT_EQ(texts,
              (QStringList{"Streaming Error: Method Clicked does not fit the OnDraw event",
                           "Streaming Error: Method Drawn does not fit the OnMouseDown event",
                           "Streaming Error: Can not find Gone method"}));
    auto* object = qobject_cast<TGExVisualObject*>(page.get());
    EXPECT_FALSE(object->OnDraw);
    EXPECT_FALSE(object->OnMouseDown);
}

// A registrable class with two component-reference properties. Target is declared with STORED
// false, which triggers the informational warning; Other is an ordinary property. The Q_INVOKABLE
// constructor lets the loader create it by class name.
class Linked : public TGExVisualObject {
    Q_OBJECT
    Q_PROPERTY(TGExVisualObject* Target READ Target WRITE setTarget STORED false)
    Q_PROPERTY(TGExVisualObject* Other READ Other WRITE setOther)
public:
    Q_INVOKABLE explicit Linked(QObject* owner = nullptr) : TGExVisualObject(owner) {}
    TGExVisualObject* Target() const { return target_; }
    void setTarget(TGExVisualObject* t) { target_ = t; }
    TGExVisualObject* Other() const { return other_; }
    void setOther(TGExVisualObject* o) { other_ = o; }

private:
    TGExVisualObject* target_ = nullptr;
    TGExVisualObject* other_ = nullptr;
};

TEST(GExStream, ComponentPropertiesAreAssignedAfterLoadingWithTheirWarning) {
    WarningCatcher catcher;
    // Registering the meta-object lets the loader create the "Linked" class named in the JSON.
    TGExClassRegistry::add(&Linked::staticMetaObject);
    // Goal is declared after Link, so references are assigned once the whole document is loaded.
    // "target" sets Target even though the case differs. ":Goal" and "Other:" have an empty side
    // and produce no warning.
    const QByteArray json = R"({"class": "TGExManager", "name": "Page", "children": [
        {"class": "TGExVisualObject", "name": "Main", "children": [
          {"class": "Linked", "name": "Link",
           "properties": {"ComponentProperties": ["target:Goal", ":Goal", "Other:", "Other:Goal"]}},
          {"class": "TGExVisualObject", "name": "Goal"}]}]})";
    std::unique_ptr<QObject> page(TGExStreamer::load(json, nullptr));
    auto* manager = qobject_cast<TGExManager*>(page.get());
    auto* link = qobject_cast<Linked*>(manager->FindByName("Link"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Target(), manager->FindByName("Goal"));
    EXPECT_EQ(link->Other(), manager->FindByName("Goal"));
    ASSERT_EQ(catcher.warnings.size(), 1);
    EXPECT_EQ(catcher.warnings[0].caption, "Information");
    // The reported path runs from Main through Link; the manager's own name is not part of it.
    EXPECT_EQ(catcher.warnings[0].text,
              "Check for property Main.Link.Target declared with \"stored false\".\n This "
              "option was necessary with old graph version for component properties. Now it "
              "should be removed.");
}

TEST(GExStream, MalformedDocumentsFailCleanlyAndLeaveTheOwnerUntouched) {
    WarningCatcher catcher;
    // The cases cover invalid JSON, a non-object root, an unknown class, an unknown property, an
    // unknown enum name, a wrong value type, a manager nested in a visual object, a non-object
    // child and a bad nested font property.
    const char* cases[] = {
        "not json",
        "[1, 2]",
        R"({"class": "TNoSuchThing"})",
        R"({"class": "TGExVisualObject", "properties": {"NoSuchProperty": 1}})",
        R"({"class": "TGExVisualObject", "properties": {"Align": "gaSideways"}})",
        R"({"class": "TGExVisualObject", "properties": {"MMLeft": "far"}})",
        R"({"class": "TGExVisualObject", "children": [{"class": "TGExManager"}]})",
        R"({"class": "TGExVisualObject", "children": [7]})",
        R"({"class": "TGExTextObject", "properties": {"Font": {"Size": "big"}}})",
    };
    // One owner is shared by all cases, so anything left behind by one failure would still show in
    // later checks.
    TGExManager owner;
    for (const char* json : cases) {
        EXPECT_THROW(TGExStreamer::load(json, &owner), Exception) << json;
        // After a failed load the owner must have no trailing visual object, so nothing partly
        // built stays attached.
        EXPECT_TRUE(owner.children().isEmpty() ||
                    !qobject_cast<TGExVisualObject*>(owner.children().last()))
            << json;
    }
}

} // namespace

#include "GExStreamTest.moc"
