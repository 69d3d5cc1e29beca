// Patient and visit data: field lookup, typed reading and writing with their errors, display
// formats, clearing and the reading cycle with hooks and listeners.
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

using qv::Variant;

namespace {

// The data component is created as a child of the manager; the Swedish locale gives the decimal
// comma in the formatted strings, and TearDown restores the system locale.
struct DataTest : ::testing::Test {
    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    void SetUp() override { qv::Locale::setCurrent(qv::Locale::swedish()); }
    void TearDown() override { qv::Locale::resetToSystem(); }
};

// Runs f and returns the message of an E it throws, or "(no error)"; exceptions of other types
// pass through.
template <typename E> QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.message();
    }
    return "(no error)";
}

} // namespace

TEST_F(DataTest, LookupByIndexNegativeIndexAndName) {
    data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
    data->VisitUserFields()->Add("Length", TGExFieldDef::gftFloat);
    data->PatientUserFields()->Add("Mother", TGExFieldDef::gftString);
    TGExVisitData* visit = data->AddVisit();
    const TGExPatientData& patient = data->Patient();

    // Negative indexes count the fixed fields from -1 (ID) to -FixedCount (BGStage5Date), with
    // nullptr one beyond; index 0 and up count user fields.
    EXPECT_EQ(patient.Field(-1)->Name(), "ID");
    EXPECT_EQ(patient.Field(-7)->Name(), "BirthDate");
    EXPECT_EQ(patient.Field(-patient.FixedCount())->Name(), "BGStage5Date");
    EXPECT_EQ(patient.Field(-patient.FixedCount() - 1), nullptr);
    EXPECT_EQ(patient.Field(0)->Name(), "Mother");
    EXPECT_EQ(patient.Field(1), nullptr);
    EXPECT_EQ(visit->Field(-1)->Name(), "DateVisit");
    EXPECT_EQ(visit->Field(-8)->Name(), "GHStart");
    EXPECT_EQ(visit->Field(1)->Name(), "Length");
    // Lookup by name ignores case.
    EXPECT_EQ(visit->Field("ca")->Name(), "CA");
    EXPECT_EQ(visit->Field("WEIGHT")->Name(), "Weight");
    EXPECT_EQ(visit->Field("nothing"), nullptr);

    // A user field of a built-in name hides the built-in one for lookups by name.
    data->VisitUserFields()->Add("CA", TGExFieldDef::gftString);
    // For names, the user field CA now wins; the fixed CA stays reachable as -3, since fixed index
    // k is -(k + 1).
    EXPECT_EQ(visit->Field("ca"), visit->UserField(2));
    EXPECT_EQ(visit->Field(-3), visit->FixedField(2));

    // FieldByKey throws for an unknown name where Field returns nullptr; float and bool keys are
    // rejected as neither index nor name.
    EXPECT_EQ(errorOf<EExtentedGraphObject>([&] { visit->FieldByKey("Height"); }),
              "Field Height does not exist.");
    EXPECT_EQ(errorOf<EExtentedGraphObject>([&] { visit->Field(1.5); }),
              "Invalid variant type for access field");
    EXPECT_EQ(errorOf<EExtentedGraphObject>([&] { visit->Field(true); }),
              "Invalid variant type for access field");
    EXPECT_EQ(data->VisitUserFields()->Find("length")->Name(), "Length");
    EXPECT_EQ(data->VisitUserFields()->Find(0)->Name(), "Weight");
}

TEST_F(DataTest, DefinitionsNamesAndValuesSurviveRebuilds) {
    TGExFieldDefs* defs = data->VisitUserFields();
    // Without arguments a definition is named Field plus its position and typed boolean; its
    // display name falls back to the name until a title is set.
    TGExFieldDef* first = defs->Add();
    EXPECT_EQ(first->Name(), "Field0");
    EXPECT_EQ(first->FieldType(), TGExFieldDef::gftBoolean);
    EXPECT_EQ(defs->Add()->Name(), "Field1");
    EXPECT_EQ(first->DisplayName(), "Field0");
    first->setTitle("Vikt");
    EXPECT_EQ(first->DisplayName(), "Vikt");

    first->setFieldType(TGExFieldDef::gftFloat);
    TGExVisitData* visit = data->AddVisit();
    visit->Field(0)->setAsFloat(12.5);
    // Adding a definition rebuilds each visit's user fields; a kept field keeps its value, and the
    // visit now has Field0, Field1 and Head.
    defs->Add("Head", TGExFieldDef::gftFloat); // rebuild keeps the values of kept fields
    EXPECT_EQ(visit->Field(0)->AsFloat(), 12.5);
    EXPECT_EQ(visit->UserCount(), 3);
    // After deleting Field1, Head moves to index 1 while Field0 keeps 12.5.
    defs->Delete(1);
    EXPECT_EQ(visit->Field(0)->AsFloat(), 12.5);
    EXPECT_EQ(visit->Field(1)->Name(), "Head");
}

TEST_F(DataTest, DisplayFormatsFactorsAndNulls) {
    TGExFieldDef* def = data->VisitUserFields()->Add("SDS", TGExFieldDef::gftFloat);
    def->setDisplayFactor(100);
    def->setDisplayFormat("0.0");
    TGExVisitData* visit = data->AddVisit();
    TGExCustomField* field = visit->Field("SDS");
    // A null float field reads as an empty string, 0 and false.
    EXPECT_TRUE(field->IsNull());
    EXPECT_EQ(field->AsString(), "");
    EXPECT_EQ(field->AsFloat(), 0);
    EXPECT_FALSE(field->AsBoolean());
    EXPECT_TRUE(field->Value().isNull());

    field->setAsFloat(0.125);
    // 0.125 times the factor 100 is 12.5, shown with the Swedish comma.
    EXPECT_EQ(field->AsString(), "12,5");
    EXPECT_EQ(field->AsFloat(), 0.125); // the factor is for display only
    def->setDisplayFormat("");
    EXPECT_EQ(field->AsString(), "12,5");
    def->setDisplayFactor(0);
    // A factor of 0 leaves the value unscaled; the field's own "0.00" then rounds 0.125 to 0,13.
    EXPECT_EQ(field->AsString(), "0,125");
    field->setDisplayFormat("0.00");
    EXPECT_EQ(field->AsString(), "0,13");

    TGExCustomField* date = visit->Field("DateVisit");
    date->setValue(Variant::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    EXPECT_EQ(date->AsString(), "2024-03-05");
    // Here mm stands for the month: 5 March prints as 05.03.2024.
    date->setDisplayFormat("dd.mm.yyyy");
    EXPECT_EQ(date->AsString(), "05.03.2024");
}

TEST_F(DataTest, WritingVariantsConvertsToTheFieldType) {
    TGExFieldDefs* defs = data->PatientUserFields();
    defs->Add("Flag", TGExFieldDef::gftBoolean);
    defs->Add("Note", TGExFieldDef::gftString);
    defs->Add("Count", TGExFieldDef::gftInteger);
    defs->Add("Money", TGExFieldDef::gftCurrency);
    defs->Add("Blob", TGExFieldDef::gftStream);
    TGExPatientData& p = data->Patient();

    // "TRUE" is read as true, but "ja" gives false.
    p.Field("Flag")->setValue("TRUE");
    EXPECT_TRUE(p.Field("Flag")->AsBoolean());
    p.Field("Flag")->setValue("ja");
    EXPECT_FALSE(p.Field("Flag")->AsBoolean());
    p.Field("Note")->setValue(true);
    EXPECT_EQ(p.Field("Note")->AsString(), TGExCustomField::booleanText(true));
    p.Field("Count")->setValue(2.5); // rounds half to even
    EXPECT_EQ(p.Field("Count")->AsInteger(), 2);
    EXPECT_EQ(p.Field("Count")->Value(), Variant(2));
    p.Field("Count")->setValue("7");
    EXPECT_EQ(p.Field("Count")->AsInteger(), 7);
    // Text that is not a number throws qv::VariantError and leaves the old 7.
    EXPECT_THROW(p.Field("Count")->setValue("sju"), qv::VariantError);
    EXPECT_EQ(p.Field("Count")->AsInteger(), 7);
    // Currency keeps four decimals: 1.23456 becomes 1.2346.
    p.Field("Money")->setValue(1.23456);
    EXPECT_EQ(p.Field("Money")->AsCurrency(), 1.2346);
    // An empty Variant makes the field null; the string field below rejects Variant::null()
    // instead.
    p.Field("Count")->setValue(Variant());
    EXPECT_TRUE(p.Field("Count")->IsNull());

    EXPECT_EQ(errorOf<EExtentedGraphObject>([&] { p.Field("Note")->setValue(Variant::null()); }),
              "Can not set field with this type of value");
    // Stream fields are reached only through AsStream, which returns a writable reference; Value
    // and typed setters throw on them, and AsStream throws on other types.
    EXPECT_EQ(errorOf<TGExFieldError>([&] { p.Field("Blob")->Value(); }),
              "Use AsStream property instead of value for stream field");
    EXPECT_EQ(errorOf<TGExFieldError>([&] { p.Field("Note")->AsStream(); }),
              "Stream system is not valid for this Field Note");
    EXPECT_EQ(errorOf<TGExFieldError>([&] { p.Field("Blob")->setAsFloat(1); }),
              "Field type not available for Blob");
    p.Field("Blob")->AsStream() = "bytes";
    EXPECT_EQ(p.Field("Blob")->AsStream(), "bytes");
}

TEST_F(DataTest, ClearingThePatient) {
    data->PatientUserFields()->Add("Mother", TGExFieldDef::gftString);
    TGExPatientData& p = data->Patient();
    p.Field("Name")->setAsString("Alva");
    p.Field("IsMale")->setAsBoolean(true);
    p.Field("FatherHeight")->setAsFloat(181);
    p.Field("FatherHeightSDSIsBlank")->setAsBoolean(false);
    p.Field("Mother")->setAsString("Eva");
    data->AddVisit();
    int notified = 0;
    data->AddListener(&manager, [&](TGExCustomData*) { ++notified; });

    // Clear empties fixed fields to "", 0 or false rather than null, sets both SDSIsBlank flags to
    // true, nulls user fields, removes all visits and notifies no listener.
    data->Clear();
    EXPECT_EQ(p.Field("Name")->AsString(), "");
    EXPECT_FALSE(p.Field("Name")->IsNull());
    EXPECT_FALSE(p.IsMale());
    EXPECT_EQ(p.Field("FatherHeight")->AsFloat(), 0);
    EXPECT_EQ(p.Field("BirthDate")->AsDateTime(), 0);
    EXPECT_TRUE(p.Field("FatherHeightSDSIsBlank")->AsBoolean());
    EXPECT_TRUE(p.Field("MotherHeightSDSIsBlank")->AsBoolean());
    EXPECT_TRUE(p.Field("Mother")->IsNull());
    EXPECT_EQ(data->Visits().Count(), 0);
    EXPECT_EQ(notified, 0);
}

TEST_F(DataTest, ReadingCycleHooksAndListeners) {
    QStringList log;
    data->AddVisit();
    data->OnBeforeReadPatientData = [&](QObject*, TGExPatientData*, bool& doDefault) {
        log << "before patient";
        // Clearing doDefault skips OnReadPatientData, but the after hook still runs.
        doDefault = false;
    };
    data->OnReadPatientData = [&](QObject*, TGExPatientData*) {
        log << "patient";
    };
    data->OnAfterReadPatientData = [&](QObject*, TGExPatientData*) {
        log << "after patient";
    };
    data->OnBeforeReadVisitData = [&](QObject*, bool&) {
        // The log shows 0 here although a visit was added before Load, so the visits are emptied
        // before reading; the read hook adds the one that remains.
        log << QString("before visits %1").arg(data->Visits().Count());
    };
    data->OnReadVisitData = [&](QObject*) {
        log << "visits";
        data->AddVisit();
    };
    data->OnAfterReadVisitData = [&](QObject*) {
        log << "after visits";
    };
    QObject first, second;
    data->AddListener(&first, [&](TGExCustomData* d) { log << (d == data ? "first" : "?"); });
    data->AddListener(&second, [&](TGExCustomData*) { log << "second"; });
    // A second listener for the same owner is ignored, since "again" never appears; listeners run
    // in the order added, then changed is emitted.
    data->AddListener(&first, [&](TGExCustomData*) { log << "again"; });
    QObject::connect(data, &TGExCustomData::changed, [&] { log << "manager"; });

    data->Load(QVariant("ini"));
    EXPECT_EQ(log, (QStringList{"before patient", "after patient", "before visits 0", "visits",
                                "after visits", "first", "second", "manager"}));
    EXPECT_EQ(data->Source(), QVariant("ini"));
    EXPECT_EQ(data->Visits().Count(), 1);

    log.clear();
    {
        QObject gone;
        // This listener's owner is destroyed at the end of the block, so the next Load no longer
        // calls it.
        data->AddListener(&gone, [&](TGExCustomData*) { log << "gone"; });
    }
    data->RemoveListener(&second);
    data->Load();
    EXPECT_EQ(log.filter("gone").size(), 0);
    EXPECT_EQ(log.filter("second").size(), 0);
    EXPECT_EQ(log.filter("first").size(), 1);
}

TEST(GExData, MustBeOwnedByAManager) {
    QObject notAManager;
    try {
        // An owner that is not a TGExManager makes the constructor throw.
        TGExData data(&notAManager);
        FAIL() << "a data component outside a manager";
    } catch (const EExtentedGraphObject& e) {
        EXPECT_EQ(e.message(), "Owner is not TGExManager");
    }
}
