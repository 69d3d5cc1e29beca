// Automation objects: values through the patient and visit objects, the visit list with its
// enumerator and item errors, field definitions, late binding by name, reference counting, the
// owner rule and views whose data has gone.
#include "growthchart/app/XDataObj.h"
#include "growthchart/app/XSheetItems.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

using qv::ComPtr;
using qv::DispatchVariant;
using qv::Variant;

namespace {

struct AutomationTest : ::testing::Test {
    TGExManager manager;
    // Created with the manager as its owner; one test deletes it itself so that the views see
    // their data gone.
    TGExData* data = new TGExData(&manager);
    void SetUp() override {
        // Swedish decimal commas let "180,5" and "7,9" parse as numbers; TearDown restores the
        // system locale for later tests.
        qv::Locale::setCurrent(qv::Locale::swedish());
        data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
    }
    void TearDown() override { qv::Locale::resetToSystem(); }
};

QString failure(const qv::Status& status) {
    // Folds success and failure into one string, so a single EXPECT_EQ checks both the outcome and
    // the message.
    return status ? QStringLiteral("(ok)") : status.message();
}

// A member table of its own, and a flag that tells when it was freed.
class Probe : public TXCustomObject {
public:
    Probe(bool* freed, TXBase* owner = nullptr) : TXCustomObject(owner, "Probe"), freed_(freed) {}
    // Lets a test see the moment the last reference was released.
    ~Probe() override { *freed_ = true; }
    Variant stored;

protected:
    // The tests below show Alpha bound to id -1 and Beta to -2, and name lookup ignores case.
    QStringList MemberNames() const override { return {"Alpha", "Beta"}; }
    DispatchVariant ReadMember(int index) override {
        // Only Beta (index 1) is stored; any other index reads the constant "a".
        return index == 1 ? stored : Variant(QStringLiteral("a"));
    }
    // Writes to any member other than Beta are dropped.
    void WriteMember(int index, const DispatchVariant& value) override {
        if (index == 1)
            stored = value.value();
    }

private:
    // Points at a bool owned by the caller, which must outlive the probe.
    bool* freed_;
};

} // namespace

TEST_F(AutomationTest, PatientValuesConvertToTheFieldTypeAndUnknownNamesFail) {
    ComPtr<ITXPatientData> patient(new TXPatientData(data));
    // Each case is written and then read back: Swedish "180,5" becomes 180.5, int 175 becomes
    // 175.0, 0 becomes false, true becomes the text "True", an ISO date becomes midnight of that
    // day, and an empty Variant reads as null. The second case also shows that field names ignore
    // case.
    const struct {
        const char* field;
        Variant in;
        Variant out;
    } cases[] = {
        {"FatherHeight", Variant(QStringLiteral("180,5")), Variant(180.5)},
        {"fatherheight", Variant(175), Variant(175.0)},
        {"IsMale", Variant(0), Variant(false)},
        {"FirstName", Variant(true), Variant(QStringLiteral("True"))},
        {"BirthDate", Variant(QStringLiteral("2001-03-04")),
         Variant::fromDateTime(QDateTime(QDate(2001, 3, 4), QTime(0, 0)))},
        {"SurName", Variant(), Variant::null()},
    };
    for (const auto& c : cases) {
        Variant got;
        ASSERT_TRUE(patient->SetValue(c.field, c.in)) << c.field;
        ASSERT_TRUE(patient->GetValue(c.field, got)) << c.field;
        EXPECT_EQ(got, c.out) << c.field;
    }
    // The second case overwrote FatherHeight with 175, and the engine's field holds that value, so
    // writes reach the data itself.
    EXPECT_EQ(data->Patient().Field("FatherHeight")->AsFloat(), 175.0);
    Variant got;
    EXPECT_EQ(failure(patient->SetValue("Nope", 1)), "Field Nope does not exist.");
    EXPECT_EQ(failure(patient->GetValue("Nope", got)), "Field Nope does not exist.");
    // Unlike an unknown name, the index -1 reports success.
    EXPECT_EQ(failure(patient->GetValue(-1, got)), "(ok)"); // built-in field 0: "ID"
}

TEST_F(AutomationTest, VisitListAddsItemsAndEnumerates) {
    ComPtr<ITXVisitDataList> list(new TXVisitDataList(data));
    ComPtr<ITXVisitData> first, second;
    // Each Add appends a new visit and hands back its view, so first is index 0 and second is
    // index 1.
    ASSERT_TRUE(list->Add(first));
    ASSERT_TRUE(list->Add(second));
    int count = 0;
    ASSERT_TRUE(list->Count(count));
    EXPECT_EQ(count, 2);
    Variant value;
    ASSERT_TRUE(second->GetValue("Weight", value));
    // A new visit's user field starts out null.
    EXPECT_TRUE(value.isNull());
    // Lowercase "weight" finds the field "Weight", and the comma decimal is parsed under the
    // Swedish locale.
    ASSERT_TRUE(second->SetValue("weight", Variant(QStringLiteral("7,9"))));
    ASSERT_TRUE(first->SetValue("DateVisit", Variant(QStringLiteral("2001-03-04"))));
    EXPECT_EQ(data->Visits().Item(1)->Field("Weight")->AsFloat(), 7.9);
    EXPECT_EQ(data->Visits().Item(0)->DateVisit(), QDate(2001, 3, 4));

    // A field no visit has: null and no effect, no failure.
    ASSERT_TRUE(first->GetValue("Height", value));
    EXPECT_TRUE(value.isNull());
    EXPECT_TRUE(first->SetValue("Height", 50));
    // Visits carry no name and no generic members.
    QString name = "x";
    // Both are pre-filled with a value so that the checks prove the calls cleared them.
    DispatchVariant member(Variant(1));
    EXPECT_TRUE(first->Name(name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(first->GetMember(0, member));
    EXPECT_TRUE(member.value().isEmpty());
    qv::DispId id = 0;
    // A visit gives no dispatch ids for its field names.
    EXPECT_EQ(failure(first->GetIDsOfNames("Weight", id)), "Unknown name.");

    ComPtr<ITXVisitData> byIndex;
    ASSERT_TRUE(list->Item(1, byIndex));
    ASSERT_TRUE(byIndex->GetValue("Weight", value));
    EXPECT_EQ(value, Variant(7.9));
    // With two visits only indices 0 and 1 exist; the message quotes the index that was rejected.
    EXPECT_EQ(failure(list->Item(2, byIndex)), "List index out of bounds (2)");
    DispatchVariant item;
    EXPECT_TRUE(list->Items(1, item));
    EXPECT_NE(dynamic_cast<ITXVisitData*>(item.object()), nullptr);
    // Items rejects both a bad index and any name string with the same generic message, unlike
    // Item's bounds message.
    EXPECT_EQ(failure(list->Items(2, item)), "Could not get required object");
    EXPECT_EQ(failure(list->Items("V1", item)), "Could not get required object");
    auto* impl = dynamic_cast<TXVisitDataList*>(list.get());
    ASSERT_NE(impl, nullptr);
    // Asking for the wrong interface throws instead of returning a status; the try below then
    // checks the text of the exception.
    EXPECT_THROW(impl->GetItemIntf<ITXPatientData>(0), qv::AutomationError);
    try {
        impl->GetItemIntf<ITXPatientData>(0);
    } catch (const qv::AutomationError& e) {
        EXPECT_STREQ(e.what(), "Could not get required object for the specified interface");
    }
    EXPECT_TRUE(impl->GetItemIntf<ITXVisitData>(0));

    // The third visit is added after the list view was made, and the enumerator still sees it,
    // because it reads the current data.
    data->AddVisit();
    ComPtr<qv::IEnumVariant> walk;
    ASSERT_TRUE(list->NewEnum(walk));
    std::vector<DispatchVariant> items;
    bool all = false;
    // From the start of three visits, asking for 2 delivers 2, so all is true.
    ASSERT_TRUE(walk->Next(2, items, all));
    EXPECT_TRUE(all);
    ComPtr<qv::IEnumVariant> copy;
    // The clone starts at the walker's position, which is 2.
    ASSERT_TRUE(walk->Clone(copy));
    ASSERT_TRUE(walk->Next(2, items, all));
    // Only one visit is left, so all is false; items grew from 2 to 3 entries, so Next appends to
    // the vector instead of replacing its contents.
    EXPECT_FALSE(all);
    EXPECT_EQ(items.size(), 3u);
    ASSERT_TRUE(copy->Skip(5)); // would pass the end: stays
    std::vector<DispatchVariant> rest;
    ASSERT_TRUE(copy->Next(5, rest, all));
    EXPECT_EQ(rest.size(), 1u);
    ASSERT_TRUE(copy->Reset());
    // After Reset, skipping 2 lands on the third visit again, and asking for one delivers it in
    // full.
    ASSERT_TRUE(copy->Skip(2));
    rest.clear();
    ASSERT_TRUE(copy->Next(1, rest, all));
    EXPECT_TRUE(all);
    Variant third;
    // The third visit was made by AddVisit, and reading index -1 on it gives null.
    ASSERT_TRUE(dynamic_cast<ITXVisitData*>(rest.at(0).object())->GetValue(-1, third));
    EXPECT_TRUE(third.isNull());
}

TEST_F(AutomationTest, FieldDefinitionsUserFirstThenBuiltIn) {
    ComPtr<ITXVisitDataList> visits(new TXVisitDataList(data));
    ComPtr<ITXDataFieldDefList> defs;
    ASSERT_TRUE(visits->FieldDefs(defs));
    int count = 0;
    ASSERT_TRUE(defs->Count(count));
    // Only the user field "Weight" is counted; built-in definitions do not add to Count but are
    // still found by name.
    EXPECT_EQ(count, 1);
    ComPtr<ITXDataFieldDef> def;
    // Name lookup ignores case, so "WEIGHT" finds "Weight".
    ASSERT_TRUE(defs->Item("WEIGHT", def));
    ASSERT_TRUE(def->SetTitle("Vikt"));
    ASSERT_TRUE(def->SetDisplayFactor(1000));
    // Both setters wrote through to the engine's own field definition.
    EXPECT_EQ(data->VisitUserFields()->Item(0)->Title(), "Vikt");
    EXPECT_EQ(data->VisitUserFields()->Item(0)->DisplayFactor(), 1000);

    // Built-in definitions are found by name and keep what is set on them.
    ASSERT_TRUE(defs->Item("CA", def));
    ASSERT_TRUE(def->SetUnitName("år"));
    ComPtr<ITXDataFieldDef> again;
    ASSERT_TRUE(defs->Item("ca", again));
    QString unit;
    ASSERT_TRUE(again->GetUnitName(unit));
    EXPECT_EQ(unit, "år");
    EXPECT_EQ(failure(defs->Item("Nope", def)), "Could not get required object");
    // Index 1 fails because index 0 is the only user field there is.
    EXPECT_EQ(failure(defs->Item(1, def)), "Could not get required object");

    ComPtr<ITXPatientData> patient(new TXPatientData(data));
    ASSERT_TRUE(patient->FieldDefs(defs));
    ASSERT_TRUE(defs->Count(count));
    // Patients have no user fields here. "BirthDate" is a patient built-in, while "CA" belongs
    // only to visits, so the patient list refuses it.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(defs->Item("BirthDate", def));
    EXPECT_EQ(failure(defs->Item("CA", def)), "Could not get required object");
}

TEST_F(AutomationTest, ViewsOfGoneDataFailInsteadOfCrashing) {
    ComPtr<ITXVisitDataList> list(new TXVisitDataList(data));
    ComPtr<ITXVisitData> visit;
    ASSERT_TRUE(list->Add(visit));
    ComPtr<ITXDataFieldDef> def;
    ComPtr<ITXDataFieldDefList> defs;
    ASSERT_TRUE(list->FieldDefs(defs));
    ASSERT_TRUE(defs->Item("Weight", def));
    // Clearing the visits leaves the visit view pointing at nothing; the view reports this as a
    // status instead of reading freed memory.
    data->Visits().Clear();
    Variant value;
    EXPECT_EQ(failure(visit->GetValue("Weight", value)),
              "Referenced visit is not available any more");
    // The field definition fetched earlier is invalidated the same way once the user fields are
    // cleared.
    data->VisitUserFields()->Clear();
    QString title;
    EXPECT_EQ(failure(def->GetTitle(title)),
              "Referenced field definition is not available any more");
    ComPtr<ITXPatientData> patient(new TXPatientData(data));
    // With the data object itself deleted, both the patient view and the list view fail with the
    // same message.
    delete data;
    EXPECT_EQ(failure(patient->SetValue("ID", "1")),
              "Referenced data object is not available any more");
    int count = 0;
    EXPECT_EQ(failure(list->Count(count)), "Referenced data object is not available any more");
}

TEST(AutomationBase, ReferenceCountingAndTheOwnerRule) {
    bool ownerFreed = false, childFreed = false;
    ComPtr<TXCustomObject> owner(new Probe(&ownerFreed));
    ComPtr<TXCustomObject> child(new Probe(&childFreed, owner.get()));
    EXPECT_EQ(child->Owner(), owner.get());
    {
        // Two ComPtrs hold the owner here, so the extra AddRef returns 3 and Release brings it
        // back to 2.
        ComPtr<TXCustomObject> another = owner;
        EXPECT_EQ(owner->AddRef(), 3u);
        owner->Release();
    }
    // The child's link to its owner adds no reference, so the owner is freed while the child lives
    // on.
    owner.reset();
    EXPECT_TRUE(ownerFreed);
    EXPECT_FALSE(childFreed);
    try {
        child->Owner();
        ADD_FAILURE() << "no error";
    } catch (const qv::AutomationError& e) {
        EXPECT_STREQ(e.what(), "Referenced owner object is not available any more");
    }
    child.reset();
    EXPECT_TRUE(childFreed);
}

TEST(AutomationBase, LateBindingByMemberName) {
    bool freed = false;
    ComPtr<TXCustomObject> probe(new Probe(&freed));
    qv::DispId id = 0;
    // The lowercase name finds Beta, which is member index 1.
    ASSERT_TRUE(probe->GetIDsOfNames("beta", id));
    EXPECT_EQ(id, -2);
    EXPECT_EQ(failure(probe->GetIDsOfNames("Gamma", id)), "Unknown name.");
    DispatchVariant result;
    const std::vector<DispatchVariant> one{Variant(7)}, two{Variant(1), Variant(2)};
    // A put with exactly one argument stores 7 through WriteMember, and the get that follows reads
    // it back.
    ASSERT_TRUE(probe->Invoke(-2, qv::DispatchKind::PropertyPut, one, result));
    ASSERT_TRUE(probe->Invoke(-2, qv::DispatchKind::PropertyGet, {}, result));
    EXPECT_EQ(result.value(), Variant(7));
    ASSERT_TRUE(probe->Invoke(-1, qv::DispatchKind::PropertyGet, {}, result));
    EXPECT_EQ(result.value(), Variant("a"));
    // A put takes exactly one argument and a get takes none; any other count fails before the
    // member is reached.
    EXPECT_EQ(failure(probe->Invoke(-2, qv::DispatchKind::PropertyPutRef, two, result)),
              "Invalid number of parameters.");
    EXPECT_EQ(failure(probe->Invoke(-2, qv::DispatchKind::PropertyGet, one, result)),
              "Invalid number of parameters.");
    // With two members, the valid ids are -1 and -2; -3 and the positive id 1 both fail.
    EXPECT_EQ(failure(probe->Invoke(-3, qv::DispatchKind::PropertyGet, {}, result)),
              "Member not found.");
    EXPECT_EQ(failure(probe->Invoke(1, qv::DispatchKind::PropertyGet, {}, result)),
              "Member not found.");
}

namespace {

// A form that shows one chart with two references and one tool.
class ItemForm : public QObject, public IItemEnumerators {
public:
    ItemForm() {
        chart.setObjectName("Height");
        chart.setProperty("Visible", true);
        // The reference is named by its object name, and reading it through the sheet turns it
        // into a reference item for ref1.
        chart.setProperty("MainReferenceName", "SwedishBoys");
        for (QObject* o : {&ref1, &ref2})
            o->setParent(&chart);
        ref1.setObjectName("SwedishBoys");
        ref2.setObjectName("SwedishGirls");
        tool.setObjectName("Zoom");
        tool.setProperty("Active", false);
    }
    QList<QObject*> Charts() override { return {&chart}; }
    QList<QObject*> Tools() override { return {&tool}; }
    // The chart index is ignored, so every chart reports the same two references and the one tool.
    QList<QObject*> ChartReferences(int) override { return {&ref1, &ref2}; }
    QList<QObject*> ChartItems(int) override { return {&tool}; }
    QList<QObject*> ItemItems(QObject*) override { return {}; }
    QObject chart, ref1, ref2, tool;
};

} // namespace

TEST(AutomationSheet, ChartItemsBindByNameAndOutliveNothing) {
    QObject plain;
    // An object that is not an IItemEnumerators gives empty lists instead of an error.
    ComPtr<ITXGraphSheet> empty(new TXGraphSheet(&plain));
    ComPtr<ITXObjectList> list;
    int count = -1;
    ASSERT_TRUE(empty->Tools(list));
    ASSERT_TRUE(list->Count(count));
    EXPECT_EQ(count, 0);

    auto* form = new ItemForm;
    ComPtr<ITXGraphSheet> sheet(new TXGraphSheet(form));
    ASSERT_TRUE(sheet->Charts(list));
    ComPtr<ITXObjectList> same;
    ASSERT_TRUE(sheet->Charts(same));
    // The second call returns the same list object rather than building a new one.
    EXPECT_EQ(list, same); // built once and kept
    DispatchVariant item;
    // Chart lookup by object name ignores case.
    ASSERT_TRUE(list->Items("height", item));
    auto* chart = dynamic_cast<ITXChartItem*>(item.object());
    ASSERT_NE(chart, nullptr);

    qv::DispId id = 0;
    DispatchVariant value;
    ASSERT_TRUE(chart->GetIDsOfNames("Visible", id));
    // The id from GetIDsOfNames writes straight through to the Qt property on the form's chart.
    ASSERT_TRUE(chart->Invoke(id, qv::DispatchKind::PropertyPut, {Variant(false)}, value));
    EXPECT_FALSE(form->chart.property("Visible").toBool());
    // Reading this member gives a reference item object rather than a string; its Name is the
    // object name of the chart's reference.
    ASSERT_TRUE(chart->GetMember("MainReferenceName", value));
    QString name;
    ASSERT_TRUE(dynamic_cast<ITXReferenceItem*>(value.object())->Name(name));
    EXPECT_EQ(name, "SwedishBoys");
    ComPtr<ITXObjectList> references;
    ASSERT_TRUE(chart->References(references));
    DispatchVariant girls;
    ASSERT_TRUE(references->Items(1, girls));
    // Setting the member with a reference item stores that item's name in the string property.
    ASSERT_TRUE(chart->SetMember("ShadowReferenceName", girls));
    EXPECT_EQ(form->chart.property("ShadowReferenceName").toString(), "SwedishGirls");
    // A plain string where a reference item is needed is rejected.
    EXPECT_EQ(failure(chart->SetMember("MainReferenceName", Variant("x"))),
              "Could not get required object for the specified interface");

    ComPtr<ITXObjectList> tools;
    ASSERT_TRUE(sheet->Tools(tools));
    DispatchVariant tool;
    ASSERT_TRUE(tools->Items(0, tool));
    // Lowercase "active" sets the property "Active".
    ASSERT_TRUE(dynamic_cast<ITXToolItem*>(tool.object())->SetMember("active", Variant(true)));
    EXPECT_TRUE(form->tool.property("Active").toBool());

    // A chart item whose sheet went can no longer reach its references.
    ComPtr<ITXObjectList> charts = list;
    // Dropping every other holder leaves the chart item, kept alive by second, as the only object
    // still in use once the sheet goes.
    list.reset();
    same.reset();
    DispatchVariant second;
    ASSERT_TRUE(charts->Items(0, second));
    sheet.reset();
    charts.reset();
    EXPECT_EQ(failure(dynamic_cast<ITXChartItem*>(second.object())->References(references)),
              "Referenced owner object is not available any more");

    ComPtr<ITXGraphSheet> other(new TXGraphSheet(form));
    // The form is deleted while a sheet still wraps it; the sheet reports this instead of touching
    // the deleted form.
    delete form;
    EXPECT_EQ(failure(other->Charts(list)), "The referenced graph is not available any more");
}
