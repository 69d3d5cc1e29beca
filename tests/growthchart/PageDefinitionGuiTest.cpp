// Stored chart pages: a definition from the resources builds the form's graph control and its
// page, binds handlers by name and reports a missing one once; broken definitions leave nothing.
#include "growthchart/app/ChartGraphControl.h"
#include "growthchart/app/GExLinkedText.h"
#include "growthchart/app/PageDefinition.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/widget/GExScrl.h"
#include "support/Pixels.h"
#include "TestChartForms.h"

#include <QMenu>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The form a page is loaded onto: the loader looks handler names up in its table, and its scroll
// box is where the loaded control is placed, as `GraphControl()` checks show.
struct PageForm : QWidget, IGExHandlerSource {
    TGExHandlerTable table;
    // The box is a Qt child of the form, so it is deleted with the form, together with any control
    // loaded into it.
    TGExGraphScrollBox* box = new TGExGraphScrollBox(this);
    const TGExHandlerTable& handlerTable() const override { return table; }
};

// Collects every warning as "caption: text" for as long as it lives, then puts the earlier sink
// back. `texts` is declared before `previous` on purpose: the sink that appends to `texts` is
// installed while `previous` is initialised, so `texts` must already exist.
struct Warnings {
    QStringList texts;
    TGExMessages::Sink previous = TGExMessages::setSink(
        [this](const QString& caption, const QString& text) { texts << caption + ": " + text; });
    ~Warnings() { TGExMessages::setSink(previous); }
};

} // namespace

TEST(PageDefinition, StoredPageGetsItsHandlersByName) {
    Warnings warnings;
    PageForm form;
    int dataChanges = 0, draws = 0;
    // Only `dceAfterDoDefault` notifications are counted, so each change notification adds exactly
    // one.
    form.table.add(
        "PageDataChanged",
        TGExSomethingChangedEvent([&](QObject*, TGExCustomData*, TGExDataChangedEventType type,
                                      bool) { dataChanges += type == dceAfterDoDefault; }));
    form.table.add("BoxDraw", TGExDrawEvent([&](QObject*, TGExManager*, TGExDrawEventType type) {
                       draws += type == deAfterDraw;
                   }));
    form.table.add("BoxMouseUp", TGExMouseEvent());

    // `read` fetches the stored "TestChart" definition from the resources, and `load` builds the
    // control from it into the form's box.
    TChartGraphControl* control =
        TPageDefinition::load(TPageDefinition::read("TestChart"), &form, form.box);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.join("\n").toStdString();
    EXPECT_EQ(form.box->GraphControl(), control);
    EXPECT_EQ(control->objectName(), "Graph");
    EXPECT_EQ(int(control->Options()), 0);

    TGExManager* page = control->GraphManager();
    EXPECT_EQ(double(page->PageSizeX()), 100);
    EXPECT_EQ(double(page->PageSizeY()), 80);
    auto* box = qobject_cast<TGExVisualObject*>(page->FindByName("Box"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->OnDraw);
    auto* data = qobject_cast<TGExData*>(page->Data());
    ASSERT_NE(data, nullptr);
    // Loading may already fire data changes, so the count is taken here and one `notifyChanged`
    // must add exactly one.
    const int loaded = dataChanges;
    data->notifyChanged();
    EXPECT_EQ(dataChanges, loaded + 1);

    // The page is what the control shows: the green box where the definition puts it.
    control->resize(400, 320); // 4 px per mm
    const QImage shown = control->grab().toImage();
    EXPECT_TRUE(qvtest::pixelIs(shown, 90 * 4, 10 * 4, QColor(0, 255, 0)));
    EXPECT_TRUE(qvtest::pixelIs(shown, 90 * 4, 30 * 4, Qt::white));
    // Grabbing paints the page, and that fires the box's `OnDraw` with `deAfterDraw` at least
    // once.
    EXPECT_GE(draws, 1);
}

TEST(PageDefinition, AMissingHandlerIsReportedOnceAndLoadingGoesOn) {
    Warnings warnings;
    PageForm form;
    // The name exists, but its signature fits no graph event, so binding `OnShowHint` to it gives
    // the "does not fit" warning, not "can not find".
    form.table.add<std::function<void(bool)>>("Wrong", [](bool) {}); // another event's kind
    TChartGraphControl* control = TPageDefinition::load(
        R"({"graph": {"events": {"OnDrawSelection": "Missing", "OnShowHint": "Wrong"}},
            "page": {"class": "TGExManager", "children": [
              {"class": "TGExVisualObject", "name": "A", "events": {"OnMouseDown": "Missing"}},
              {"class": "TGExVisualObject", "name": "B", "events": {"OnMouseUp": "Missing"}}]}})",
        &form, form.box);
    ASSERT_NE(control, nullptr);
    // "Missing" is named three times but reported only once, and the two different faults each
    // give their own warning.
    EXPECT_EQ(warnings.texts, (QStringList{"Streaming Error: Can not find Missing method",
                                           "Streaming Error: Method Wrong does not fit the "
                                           "OnShowHint event"}));
    // A handler that could not be bound leaves its event empty.
    EXPECT_FALSE(control->OnDrawSelection);
    EXPECT_FALSE(control->OnShowHint);
    // Object B follows A, whose binding failed, and it is still created.
    EXPECT_NE(control->GraphManager()->FindByName("B"), nullptr);
    // Later warnings are shown again: the once-rule belongs to one load.
    TGExMessages::warning("Streaming Error", "Can not find Missing method");
    // Two warnings come from the load and one from the direct call.
    EXPECT_EQ(warnings.texts.size(), 3);
}

TEST(PageDefinition, ControlSettingsAndEventsByName) {
    Warnings warnings;
    PageForm form;
    // The `PopupMenu` property is resolved by object name, so the menu must be a named child of
    // the form.
    auto* menu = new QMenu(&form);
    menu->setObjectName("ChartMenu");
    int doubleClicks = 0;
    form.table.add("ChartDblClick", TNotifyEvent([&](QObject*) { ++doubleClicks; }));
    TChartGraphControl* control = TPageDefinition::load(
        R"({"graph": {"name": "Kurva",
                      "properties": {"Options": "gcoSelectObject|gcoDrawSelection",
                                     "PopupMenu": "ChartMenu"},
                      "events": {"OnDblClick": "ChartDblClick"}}})",
        &form, form.box);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(warnings.texts.isEmpty());
    EXPECT_EQ(control->objectName(), "Kurva");
    EXPECT_EQ(control->Options(),
              TGraphControl::TGraphControlOptions(TGraphControl::gcoSelectObject) |
                  TGraphControl::gcoDrawSelection);
    EXPECT_EQ(control->PopupMenu(), menu);
    ASSERT_TRUE(control->OnDblClick);
    // Calling the bound event runs the table's function, which shows the name really reached this
    // handler.
    control->OnDblClick(control);
    EXPECT_EQ(doubleClicks, 1);
    // Without a page the control shows its own blank A4 page.
    EXPECT_EQ(double(control->GraphManager()->PageSizeX()), 210);
}

// Linked texts are the application's own class: a page holding one loads without anyone having
// made the class known first.
TEST(PageDefinition, APageWithALinkedTextLoadsIt) {
    // `TGExLinkedTextObject` is named only as a class string in the JSON, so the load must resolve
    // it by name.
    Warnings warnings;
    PageForm form;
    TChartGraphControl* control = TPageDefinition::load(
        R"({"graph": {}, "page": {"class": "TGExManager", "children": [
              {"class": "TGExLinkedTextObject", "name": "PatientName",
               "properties": {"Text": ["<PatientData.FirstName>"]}}]}})",
        &form, form.box);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(warnings.texts.isEmpty()) << warnings.texts.join("\n").toStdString();
    EXPECT_NE(qobject_cast<TGExLinkedTextObject*>(control->GraphManager()->FindByName("PatientName")),
              nullptr);
}

TEST(PageDefinition, BrokenDefinitionsFailAndLeaveNoControl) {
    PageForm form;
    // Reading an unknown page name throws an `Exception` whose message names the page.
    try {
        TPageDefinition::read("NoSuchPage");
        FAIL() << "an unknown page was read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Page definition NoSuchPage not found");
    }
    // A definition without "graph" yields no control rather than throwing.
    EXPECT_EQ(TPageDefinition::load(R"({"page": {"class": "TGExManager"}})", &form, form.box),
              nullptr);

    // Every case must throw, and its message only has to contain the given text.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "Invalid page definition"},
        {R"({"graph": {"properties": {"Colour": 1}}})", "Property Colour does not exist"},
        {R"({"graph": {"properties": {"Options": "gcoFly"}}})", "Invalid property value"},
        {R"({"graph": {"properties": {"PopupMenu": "Nope"}}})", "Component Nope not found"},
        {R"({"graph": {"events": {"OnFly": "X"}}})", "Property OnFly does not exist"},
        {R"({"graph": {}, "page": {"class": "TGExVisualObject"}})", "does not match"},
        {R"({"graph": {}, "page": {"class": "TGExManager", "children": [{"class": "Nope"}]}})",
         "Class Nope not found"},
    };
    for (const auto& c : cases) {
        try {
            TPageDefinition::load(c.json, &form, form.box);
            ADD_FAILURE() << c.json << " loaded";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << c.json << ": " << e.what();
        }
        // After every failure the box holds no control, so a failed load leaves nothing half-built
        // in the form.
        EXPECT_EQ(form.box->GraphControl(), nullptr) << c.json;
    }
}

// Page load tests hold a FailOnWarnings: a handler bound with the wrong type fails them.
TEST(PageDefinition, LoadUnderFailOnWarningsFailsOnAWrongHandlerType) {
    // Everything is declared inside the block because the statement given to
    // `EXPECT_NONFATAL_FAILURE` may not use the test's local variables. `FailOnWarnings` turns the
    // warning into a non-fatal failure, and that failure is what is expected here.
    EXPECT_NONFATAL_FAILURE(
        {
            const FailOnWarnings noWarnings;
            PageForm form;
            form.table.add<TNotifyEvent>("Hint", [](QObject*) {});
            TPageDefinition::load(R"({"graph": {"events": {"OnShowHint": "Hint"}}})", &form,
                                  form.box);
        },
        "Method Hint does not fit the OnShowHint event");
}
