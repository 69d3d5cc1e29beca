// Calculated references: the formula grammar, evaluation, sampling and the written form.
#include "growthchart/engine/refs/GExCalcRef.h"

#include "platform/Locale.h"

#include <gtest/gtest.h>

namespace {

// Lists every power from 0 to Count-1, with 0 for absent ones, so whole vectors can be compared.
std::vector<double> coefficients(const TFactorList& f) {
    std::vector<double> c;
    for (int i = 0; i < f.Count(); ++i)
        c.push_back(f.Coefficient(i));
    return c;
}

TEST(Formula, GrammarCases) {
    const struct {
        const char* text;
        std::vector<double> expected; // by power
    } cases[] = {
        {"X^2", {0, 0, 1}},
        {"-X", {0, -1}},
        {"3X2", {2, 3}},
        {"3 * x ^ 2", {0, 0, 3}},
        {"1,5X", {0, 1.5}},
        {"1.5X", {0, 1.5}},
        {"X^0", {1}},
        {"4+X^0", {5}},
        {"2+3X-3X", {2}},
        {"3+", {4}},
        {"3-", {2}},
        {"   ", {1}},
        {"32", {32}},
        {"*X", {0, 1}},
        {"X^2+X^2", {0, 0, 2}},
        {"2X^3 ", {0, 0, 0, 2}},
        {".5", {0.5}},
        {"-27.41+3.197278X-0.030135X^2-0.0000199969X^3",
         {-27.41, 3.197278, -0.030135, -0.0000199969}},
    };
    // From the cases: an operator with nothing after it counts as a term of 1, so "3+" is 4 and
    // "3-" is 2, and a blank formula reads as 1. In "3X2" the 2 is a separate constant. Terms of
    // the same power add up, and "2+3X-3X" is trimmed back to {2}.
    for (const auto& c : cases)
        EXPECT_EQ(coefficients(TFactorList::Parse(c.text)), c.expected) << c.text;
}

TEST(Formula, CommaAndPointReadTheSameInAnyLocale) {
    const qv::Locale saved = qv::Locale::current();
    // The Swedish locale writes decimals with a comma; both separators must still give the same
    // coefficients.
    qv::Locale::setCurrent(qv::Locale::swedish());
    EXPECT_EQ(coefficients(TFactorList::Parse("1.5X")), coefficients(TFactorList::Parse("1,5X")));
    qv::Locale::setCurrent(saved);
}

TEST(Formula, ErrorsAreNamed) {
    // Each text must throw, with the fixed prefix followed by the text itself.
    for (const char* text :
         {"X^2.5", "X^256", "X^", "X^-1", "3 2", "3*2", "3*", "3Y", "1.5.3", ",", "X^^2"}) {
        try {
            TFactorList::Parse(text);
            ADD_FAILURE() << text;
        } catch (const ECalculatedReferences& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Syntax error in formula:\r\n") + text);
        }
    }
    try {
        // An empty formula gets its own message, unlike the blank one above that reads as 1.
        TFactorList::Parse("");
        FAIL();
    } catch (const ECalculatedReferences& e) {
        EXPECT_EQ(e.message(), "Empty formula");
    }
}

TEST(FactorList, StaysTrimmedAndEvaluates) {
    TFactorList f;
    EXPECT_EQ(f.Evaluate(3), 0);
    // Setting power 3 grows the list to 4 entries, with powers 0 to 2 absent and reading 0.
    f.SetCoefficient(3, 2);
    EXPECT_EQ(f.Count(), 4);
    EXPECT_FALSE(f.IsPresent(1));
    EXPECT_EQ(f.Coefficient(1), 0);
    EXPECT_EQ(f.Coefficient(99), 0);
    f.SetCoefficient(0, 1);
    // 2 * 2^3 + 1 = 17.
    EXPECT_EQ(f.Evaluate(2), 17);
    EXPECT_EQ(f.Evaluate(0), 1);
    f.SetCoefficient(7, 0); // nothing beyond the list for 0
    EXPECT_EQ(f.Count(), 4);
    f.SetCoefficient(3, 0); // the last entry goes, and the absent ones before it
    // Only the constant 1 remains, so Count drops from 4 to 1.
    EXPECT_EQ(f.Count(), 1);
    f.SetCoefficient(0, 0);
    EXPECT_TRUE(f.IsEmpty());
}

TEST(Formula, WrittenTextReadsBackToTheSameCoefficients) {
    for (const char* text : {"-27.41+3.197278X-0.030135X^2-0.0000199969X^3",
                             "-26.96902792+3.145840191536X-0.02965018812X^2-0.0000196751898728X^3",
                             "0.1X^2", "5", "1e0"}) {
        // Exponent notation such as "1e0" is rejected by the parser.
        if (QByteArray(text) == "1e0") { // exponents are not part of the grammar
            EXPECT_THROW(TFactorList::Parse(text), ECalculatedReferences);
            continue;
        }
        const TFactorList f = TFactorList::Parse(text);
        const QString written = f.ToFormula();
        EXPECT_FALSE(written.contains(' '));
        EXPECT_EQ(coefficients(TFactorList::Parse(written)), coefficients(f)) << text;
    }
    TFactorList tiny;
    tiny.SetCoefficient(0, 1e-20);
    tiny.SetCoefficient(2, -2.5e-9);
    // Magnitudes as small as 1e-20 must come back with exactly the same coefficients from the
    // written form.
    EXPECT_EQ(coefficients(TFactorList::Parse(tiny.ToFormula())), coefficients(tiny));
    EXPECT_EQ(TFactorList().ToFormula(), QStringLiteral("0"));
    // "0" is written for an empty list, and reading it back gives an empty list again.
    EXPECT_TRUE(TFactorList::Parse(TFactorList().ToFormula()).IsEmpty());
}

TEST(CalculatedContainer, SamplesUpToOneStepBeyondTheMaximum) {
    TGExCalculatedReferenceContainer c;
    c.MinCA = 24;
    c.MaxCA = 40.1L;
    c.StepCA = 2;
    // The arguments are P50M, SDM, P50F and SDF. Ages 24 to 40 in steps of 2 give 9 rows, and
    // since 40 is below 40.1 one more row at 42 is added, making 10.
    c.Calculate("-27.41+3.197278X-0.030135X^2-0.0000199969X^3",
                "-0.95935+0.11190473X-0.001054725X^2-0.0000006998915X^3", "2X", "1");
    ASSERT_EQ(c.Count(), 10);
    EXPECT_EQ(c.RowX(0), 24);
    EXPECT_EQ(c.RowX(9), 42);
    const TGPointValue x = 40;
    const TGPointValue mean =
        -27.41L + 3.197278L * x - 0.030135L * x * x - 0.0000199969L * x * x * x;
    EXPECT_NEAR(double(c.MeanAt(0, 40)), double(mean), 1e-9);
    // Index 1 evaluates the second mean, 2X, so at age 41 the result is 82.
    EXPECT_DOUBLE_EQ(double(c.MeanAt(1, 41)), 82);
    // Scores use the polynomials at the row's age.
    EXPECT_NEAR(double(c.SdsOfValue(1, c.Row(8), 81)), 1, 1e-15);

    c.Calculate("1", "1", "1", "1"); // appends to what is there
    EXPECT_EQ(c.Count(), 20);
}

TEST(CalculatedContainer, NegativeStepAndRefusedRanges) {
    TGExCalculatedReferenceContainer down;
    down.MinCA = 40;
    down.MaxCA = 24;
    down.StepCA = -2;
    // From 40 down to 24 in steps of 2 gives 9 rows; the minimum is met exactly, so there is no
    // extra row.
    down.Calculate("X", "1", "X", "1");
    ASSERT_EQ(down.Count(), 9);
    EXPECT_EQ(down.RowX(8), 24);

    TGExCalculatedReferenceContainer none;
    none.StepCA = 0;
    // A zero step returns before parsing, so empty formulas do not throw.
    none.Calculate("", "", "", ""); // a zero step does nothing, not even parse
    EXPECT_EQ(none.Count(), 0);

    const struct {
        TGPointValue min, max, step;
        const char* text;
    } refused[] = {
        {24, 40, -2, "MinCA: 24.00, MaxCA: 40.00, StepCA: -2.00"},
        {40, 24, 2, "MinCA: 40.00, MaxCA: 24.00, StepCA: 2.00"},
        {0, 1e12L, 1e-6L, "MinCA: 0.00, MaxCA: 1000000000000.00, StepCA: 0.00"},
    };
    for (const auto& r : refused) {
        TGExCalculatedReferenceContainer c;
        c.MinCA = r.min;
        c.MaxCA = r.max;
        c.StepCA = r.step;
        try {
            c.Calculate("1", "1", "1", "1");
            ADD_FAILURE() << r.text;
        } catch (const ECalculatedReferences& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Can not calculate references with these parameters :\r\n") +
                          r.text);
        }
        // A refused range adds no rows.
        EXPECT_EQ(c.Count(), 0);
    }
}

TEST(CalculatedContainer, ParseErrorKeepsTheFormulasBeforeIt) {
    TGExCalculatedReferenceContainer c;
    c.MinCA = 0;
    c.MaxCA = 1;
    c.StepCA = 1;
    // Formulas are parsed in argument order, and "X^999" fails as a power above the range. P50M
    // and SDM are already set, while P50F and SDF stay empty and no rows are added.
    EXPECT_THROW(c.Calculate("2X", "1", "X^999", "1"), ECalculatedReferences);
    EXPECT_EQ(coefficients(c.P50M), (std::vector<double>{0, 2}));
    EXPECT_EQ(c.SDM.Count(), 1);
    EXPECT_TRUE(c.P50F.IsEmpty());
    EXPECT_TRUE(c.SDF.IsEmpty());
    EXPECT_EQ(c.Count(), 0);
}

} // namespace
