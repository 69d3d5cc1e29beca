// Calculated references: the formula parser, its written form, and the rows sampled from four
// formulas over an age range. The input holds the four formulas and the range on five lines.
#include "fuzz/FuzzSupport.h"
#include "growthchart/engine/refs/GExCalcRef.h"

#include <QStringList>
#include <cmath>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::optional<TFactorList> parsed;
    try {
        parsed = TFactorList::Parse(lines.value(0));
    } catch (const ECalculatedReferences&) {
    }
    if (parsed && !parsed->IsEmpty()) {
        // The written formula reads back to the same coefficients (a zero term may be left out).
        std::optional<TFactorList> again;
        try {
            again = TFactorList::Parse(parsed->ToFormula());
        } catch (const ECalculatedReferences&) {
        }
        FUZZ_CHECK(again && again->Count() == parsed->Count());
        for (int i = 0; i < parsed->Count(); ++i) {
            const double a = parsed->Coefficient(i), b = again->Coefficient(i);
            FUZZ_CHECK(a == b || (std::isnan(a) && std::isnan(b)));
        }
        parsed->Evaluate(1.5L);
    }

    TGExCalculatedReferenceContainer refs;
    const QStringList range = lines.value(4).split(QLatin1Char(' '));
    refs.MinCA = range.value(0).toDouble();
    refs.MaxCA = range.value(1).toDouble();
    refs.StepCA = range.value(2).toDouble();
    try {
        refs.Calculate(lines.value(0), lines.value(1), lines.value(2), lines.value(3));
    } catch (const EReferencesContainer&) {
        return 0;
    }
    FUZZ_CHECK(refs.Count() <= TGExCalculatedReferenceContainer::kMaxRows);
    std::vector<std::uint8_t> row(std::size_t(refs.RowSize()));
    refs.LookupRow(row.data(), refs.MinCA);
    refs.SdsOfValue(0, row.data(), 10);
    refs.ValueOfSds(1, row.data(), 2);
    return 0;
}
