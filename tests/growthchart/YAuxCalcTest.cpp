// Auxiliary calculations: the registry, the calculator's checks and the built-in references.
#include "growthchart/app/YAuxCalcStd.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class AuxCalc : public ::testing::Test {
protected:
    // The registry is a single shared instance, so each test registers the standard references
    // again; the count in the next test shows this does not duplicate them.
    void SetUp() override { RegisterStandardAuxRefs(); }
};

TEST_F(AuxCalc, RegistryIsSortedByClassNameAndInstancesLiveWithTheCalculator) {
    TAuxRefList& list = TAuxRefList::Instance();
    ASSERT_EQ(list.Count(), 2);
    // Instances exist only while a TAuxCalculator lives; outside one, the slots are null.
    EXPECT_EQ(list.Instances(0), nullptr);
    {
        TAuxCalculator calc;
        // The entries are ordered by class name, not by the reference name shown here.
        EXPECT_EQ(list.Instances(0)->Info().Name, "Default");
        EXPECT_EQ(list.Instances(1)->Info().Name, "se.xxxx.birth");
        EXPECT_EQ(list.Instances(0)->Info().Capabilities, 32);
        EXPECT_EQ(list.Instances(1)->Info().Capabilities, 7);
        EXPECT_EQ(list.IndexOfName("se.xxxx.birth"), 1);
    }
    EXPECT_EQ(list.Instances(1), nullptr);
    // With no calculator alive there are no instances, so there are no names to search and the
    // lookup throws.
    try {
        list.IndexOfName("Default");
        FAIL() << "no instances, no names";
    } catch (const EAuxRefList&) {
    }
}

TEST_F(AuxCalc, PrematureBirthScoresUseTheBoysSd) {
    TAuxCalculator calc;
    calc.IsMale = true;
    // At 280 days, the boys' means for height, weight and head circumference all score about 0.
    EXPECT_NEAR(calc.HeightSDS("se.xxxx.birth", 280, 50.98), 0, 0.01);
    EXPECT_NEAR(calc.WeightSDS("se.xxxx.birth", 280, 3.64), 0, 0.01);
    EXPECT_NEAR(calc.HeadCircSDS("se.xxxx.birth", 280, 35.19), 0, 0.01);

    const double t = 280;
    // The boys' mean height at t days; with SD = 0.035 × m, the value m + 0.035m scores exactly 1.
    // The number 1 passed below is the registry index of "se.xxxx.birth".
    const double m = 0.456754 * t - 27.41 - 0.000615 * t * t - 0.0000000583 * t * t * t;
    EXPECT_NEAR(calc.HeightSDS(1, t, m + 0.035 * m), 1, 1e-12);
    calc.IsMale = false;
    // Girls' mean is lower while the SD stays the boys' CV × M.
    const double girl = calc.HeightSDS("se.xxxx.birth", t, 50.98);
    EXPECT_GT(girl, 0);
    EXPECT_DOUBLE_EQ(girl, (50.98 - m * 0.983912) / (0.035 * m));
}

TEST_F(AuxCalc, CapabilityNameAndFailureMessages) {
    TAuxCalculator calc;
    // 45 / 1.5² = 20.
    EXPECT_DOUBLE_EQ(calc.BMI("Default", 1.5, 45), 20);
    // Each failing call has its own message: a capability the reference lacks, a name lookup that
    // is case-sensitive ("se.xxxx.Birth" is not found), index 7 beyond the registry, a NaN age,
    // and a zero height in BMI; errors inside an implementation name the calculation and its
    // RefId.
    const struct {
        std::function<double()> call;
        QString message;
    } cases[] = {
        {[&] { return calc.HeightSDS("Default", 280, 50); },
         "The calculation is not available for the reference."},
        {[&] { return calc.WeightSDS("se.xxxx.Birth", 280, 3); },
         "There is no reference with that name (se.xxxx.Birth)."},
        {[&] { return calc.WeightSDS(7, 280, 3); }, "No implementation present for the reference."},
        {[&] { return calc.BMI(1, 1.5, 45); },
         "The calculation is not available for the reference."},
        {[&] { return calc.HeadCircSDS(1, std::nan(""), 30); },
         "Error in HeadCircSDS implementation (RefId = 1) : Invalid floating point operation"},
        {[&] { return calc.BMI("Default", 0, 45); },
         "Error in BMI implementation (RefId = 0) : Floating point division by zero"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // Name lookup failures and calculation failures are separate exception types.
    EXPECT_THROW(calc.WeightSDS("se.xxxx.Birth", 280, 3), EAuxRefList);
    EXPECT_THROW(calc.HeightSDS("Default", 280, 3), EAuxCalculator);
}

TEST_F(AuxCalc, ReplacingAClassRemovesIt) {
    class Other : public TCustAuxRef {
    public:
        Other() {
            info_.Name = "other";
            info_.Capabilities = 1u << acHeightSDS;
        }
        double HeightSDS(double, double v) override { return v; }
    };
    TAuxRefList& list = TAuxRefList::Instance();
    // Registering the same class name twice keeps a single entry, so the two standard entries plus
    // this one make 3.
    list.RegisterAuxRef({"TAuxZOther", [] {
                             return std::make_unique<Other>();
                         }});
    list.RegisterAuxRef({"TAuxZOther", [] {
                             return std::make_unique<Other>();
                         }});
    EXPECT_EQ(list.Count(), 3);
    {
        TAuxCalculator calc;
        // The reference returns its value unchanged, so 4 in gives 4 out.
        EXPECT_EQ(calc.HeightSDS("other", 0, 4), 4);
    }
    // The second argument names the class to replace, so TAuxZOther is removed and the count stays
    // 3.
    list.RegisterAuxRef({"TAuxAOther",
                         [] {
                             return std::make_unique<Other>();
                         }},
                        "TAuxZOther");
    EXPECT_EQ(list.Count(), 3);
    // A calculator must be alive for the name lookups below to find instances.
    TAuxCalculator calc;
    EXPECT_EQ(list.IndexOfName("other"), 0); // sorted first now
    EXPECT_EQ(list.IndexOfName("Default"), 1);
}

} // namespace
