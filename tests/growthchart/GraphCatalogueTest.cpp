// The chart catalogue: registration with its names and message, the class registry, the
// built-in entries of this build, and the catalogue stream.
#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/app/CustomGraphForm.h"

#include <gtest/gtest.h>

namespace {

// A minimal form class registered with the chart class registry, so the catalogue can create it by
// name.
class TFormCatalogueProbe : public TCustomGraphForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFormCatalogueProbe(QWidget* owner = nullptr) : TCustomGraphForm(owner) {}
};
QV_REGISTER_CHART_FORM(TFormCatalogueProbe);

// A form that cannot be made, as a page whose references file is missing.
class TFormFailingProbe : public TCustomGraphForm {
    Q_OBJECT
public:
    // The constructor throws, so CreateGraph cannot make this form. The last test checks that the
    // exception reaches the caller unchanged.
    Q_INVOKABLE explicit TFormFailingProbe(QWidget* owner = nullptr) : TCustomGraphForm(owner) {
        throw std::runtime_error("Can not find C:\\TEMP\\X.ref references file");
    }
};
QV_REGISTER_CHART_FORM(TFormFailingProbe);

// organisation/graph type/age range=resource, one line per age range.
QStringList listing(TGraphOrganisationsFile& file) {
    QStringList lines;
    // Walks organisations, then graph types, then age ranges in stored order, so the expected
    // lists also check ordering.
    for (int o = 0; o < file.Groupes().Count(); ++o) {
        TGraphOrganisationItem* org = file.Groupes().At(o);
        for (int t = 0; t < org->GraphTypes().Count(); ++t) {
            TGraphTypeItem* type = org->GraphTypes().At(t);
            for (int a = 0; a < type->AgeRanges().Count(); ++a)
                lines << org->Name() + "/" + type->Name() + "/" + type->AgeRanges().At(a)->Name() +
                             "=" + type->AgeRanges().At(a)->GraphResource();
        }
    }
    return lines;
}

} // namespace

// RegisterGraph files the class under organisation, graph type and age range. Levels whose names
// match without case are reused, keeping the first spelling. Empty names become Default, and that
// new organisation is placed after Swedish.
TEST(GraphCatalogue, RegistrationFindsLevelsIgnoringCaseAndRefusesARepeat) {
    TGraphOrganisationsFile file;
    const QMetaObject* probe = &TFormCatalogueProbe::staticMetaObject;
    file.RegisterGraph(probe, "Swedish", "BVC", "0-2 år");
    file.RegisterGraph(probe, "SWEDISH", "bvc", "2-7 år");
    file.RegisterGraph(probe, "", "", "");
    file.RegisterGraph(probe, "Swedish", "Skola", "B");
    EXPECT_EQ(listing(file), (QStringList{"Swedish/BVC/0-2 år=TFormCatalogueProbe",
                                          "Swedish/BVC/2-7 år=TFormCatalogueProbe",
                                          "Swedish/Skola/B=TFormCatalogueProbe",
                                          "Default/Default/Default=TFormCatalogueProbe"}));
    // A class registered under several age ranges is listed once.
    EXPECT_EQ(file.RegisteredClasses(), QStringList{"TFormCatalogueProbe"});
    try {
        // "0-2 ÅR" matches "0-2 år" without case, the non-ASCII letter included, so it counts as a
        // repeat and throws. The catalogue keeps its four entries.
        file.RegisterGraph(probe, "swedish", "BVC", "0-2 ÅR");
        FAIL() << "a repeated age range was registered";
    } catch (const EGraphCatalogue& e) {
        EXPECT_EQ(e.message(), "Graph TFormCatalogueProbe is already registered.");
    }
    EXPECT_EQ(listing(file).size(), 4);

    // Forms are created by class name, case ignored; an unknown name gives none.
    std::unique_ptr<TCustomGraphForm> form(file.CreateGraph("tformcatalogueprobe"));
    ASSERT_NE(form, nullptr);
    EXPECT_STREQ(form->metaObject()->className(), "TFormCatalogueProbe");
    EXPECT_EQ(form->parent(), nullptr);
    // A name with no registered, linked class gives null rather than throwing.
    EXPECT_EQ(file.CreateGraph("TFormBvcPage9"), nullptr);
}

// TGraphFormClasses knows the form classes built into the program. RegisterBuiltInGraphs always
// adds the same six entries in a fixed order, but RegisteredClasses and CreateGraph cover only the
// classes the registry finds.
TEST(GraphCatalogue, BuiltInEntriesKeepTheirOrderAndOnlyLinkedFormsAreCreated) {
    // A form's source file makes its class known to the program at start-up.
    EXPECT_EQ(TGraphFormClasses::find("TFormCatalogueProbe"),
              &TFormCatalogueProbe::staticMetaObject);
    EXPECT_EQ(TGraphFormClasses::find("TFormBvcPage9"), nullptr);
    TGraphOrganisationsFile file;
    RegisterBuiltInGraphs(file);
    const QStringList all = listing(file);
    EXPECT_EQ(all,
              (QStringList{"Swedish/BVC/0-2 år=TFormBvcPage1", "Swedish/BVC/2-7 år=TFormBvcPage2",
                           "Swedish/BVC/0-2 år, 2-7 år=TFormBvcPage1Page2",
                           "Swedish/Skolhälsovård/Längd och vikt 5-18 år=TFormZeb_B2",
                           "Swedish/Skolhälsovård/Tabell och BMI 5-18 år=TFormZeb_C2",
                           "Swedish/Skolhälsovård/Nomogram=TFormZeb_D"}));
    // Each registered class is one this build links; the others create nothing.
    for (const QString name : {"TFormBvcPage1", "TFormBvcPage2", "TFormBvcPage1Page2",
                               "TFormZeb_B2", "TFormZeb_C2", "TFormZeb_D"}) {
        const bool linked = TGraphFormClasses::find(name) != nullptr;
        EXPECT_EQ(file.RegisteredClasses().contains(name), linked) << name.toStdString();
        std::unique_ptr<TCustomGraphForm> form(file.CreateGraph(name));
        EXPECT_EQ(form != nullptr, linked) << name.toStdString();
    }
    // Registering the built-ins twice is a start-up failure.
    EXPECT_THROW(RegisterBuiltInGraphs(file), EGraphCatalogue);
}

// Modified turns true on a registration or on any change of value, and SaveToStream clears it. A
// stream loaded into a new catalogue starts unmodified and keeps the same three levels.
TEST(GraphCatalogue, StreamKeepsTheThreeLevelsAndTheModifiedFlag) {
    TGraphOrganisationsFile file;
    EXPECT_FALSE(file.Modified());
    file.RegisterGraphName("TFormA", "Swedish", "BVC", "0-2 år");
    file.RegisterGraphName("TFormB", "Norsk", "Skole", "6-16");
    EXPECT_TRUE(file.Modified());
    const QByteArray stream = file.SaveToStream();
    EXPECT_FALSE(file.Modified());
    // Setting a name to its own value is no change; another value is.
    file.Groupes().At(0)->setName("Swedish");
    EXPECT_FALSE(file.Modified());
    file.Groupes().At(0)->GraphTypes().At(0)->AgeRanges().At(0)->setGraphResource("TFormC");
    EXPECT_TRUE(file.Modified());

    TGraphOrganisationsFile copy;
    copy.LoadFromStream(stream);
    EXPECT_FALSE(copy.Modified());
    EXPECT_EQ(listing(copy), (QStringList{"Swedish/BVC/0-2 år=TFormA", "Norsk/Skole/6-16=TFormB"}));

    // Empty input, a top-level array, a Groupes value of the wrong kind and junk bytes are all
    // refused with the same message. A refused load leaves the catalogue loaded before it as it
    // was.
    for (const char* bad : {"", "[]", "{\"Groupes\": 3}", "\xff\xfe garbage"}) {
        try {
            copy.LoadFromStream(bad);
            ADD_FAILURE() << bad;
        } catch (const EGraphCatalogue& e) {
            EXPECT_EQ(e.message(), "Invalid GraphOrganisations file");
        }
    }
    EXPECT_EQ(listing(copy).size(), 2) << "a refused stream changed the catalogue";
}

// Registering only stores the class, so it succeeds. The failure appears when CreateGraph
// constructs the form, and the std::runtime_error reaches the caller without being wrapped.
TEST(GraphCatalogue, AFormThatCannotBeMadePassesItsErrorToTheCaller) {
    TGraphOrganisationsFile file;
    file.RegisterGraph(&TFormFailingProbe::staticMetaObject, "Swedish", "BVC", "0-2 år");
    try {
        std::unique_ptr<TCustomGraphForm> form(file.CreateGraph("TFormFailingProbe"));
        FAIL() << "a form was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Can not find C:\\TEMP\\X.ref references file");
    }
}

#include "GraphCatalogueTest.moc"
