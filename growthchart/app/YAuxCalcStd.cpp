/*
 * Implements the two built-in references: a BMI formula, and SD scores for premature birth size
 * computed from cubic means in gestational age. Every division goes through checked, so a zero
 * divisor or a non-finite result raises an Exception, which the calculator rewraps.
 * RegisterStandardAuxRefs adds both classes to the registry at most once.
 */
#include "growthchart/app/YAuxCalcStd.h"

#include <cmath>
#include <mutex>

namespace {

// Floating-point faults surface as the messages the calculator wraps.
double checked(double dividend, double divisor) {
    // The divisor is tested before dividing, so a zero height reports division by zero rather than
    // giving infinity. NaN inputs and overflow are caught by the finiteness test.
    if (divisor == 0)
        throw Exception("Floating point division by zero");
    const double q = dividend / divisor;
    if (!std::isfinite(q))
        throw Exception("Invalid floating point operation");
    return q;
}

} // namespace

TAuxCalcStdBmiRef::TAuxCalcStdBmiRef() {
    info_.Name = QStringLiteral("Default");
    info_.Source = QStringLiteral("-");
    info_.Description =
        QStringLiteral("Body Mass Index. Height in m and weight in kg gives BMI in kg/m^2.");
    info_.Capabilities = 1u << acBMI;
}

double TAuxCalcStdBmiRef::BMI(double height, double weight) {
    // Weight is divided by height twice: 70 kg at 1.75 m gives 40, then 22.86 kg/m^2.
    return checked(checked(weight, height), height);
}

TAuxCalcStdPrematureSDS::TAuxCalcStdPrematureSDS() {
    info_.Name = QStringLiteral("se.xxxx.birth");
    info_.Source = QStringLiteral(
        "Regression formulas from an unpublished study of birth size in premature children.");
    info_.Description = QStringLiteral(
        "Birth data references for premature children. Age is gestational age in days, birth "
        "length and head circumference is in cm, and birth weight is kg.");
    info_.Capabilities = (1u << acHeightSDS) | (1u << acWeightSDS) | (1u << acHeadCircSDS);
}

double TAuxCalcStdPrematureSDS::sds(double boysMean, double cv, double girlsFactor,
                                    double value) const {
    // Both sexes use an SD taken from the boys' mean; only the girls' mean is scaled.
    const double sd = cv * boysMean;
    const double mean = IsMale ? boysMean : boysMean * girlsFactor;
    return checked(value - mean, sd);
}

// The means are evaluated term by term from the left, as the formulas are written.
double TAuxCalcStdPrematureSDS::HeightSDS(double t, double length) {
    // At t = 280 days the mean is 127.891 − 27.41 − 48.216 − 1.280 ≈ 50.99 cm, and the SD is 0.035
    // × 50.99 ≈ 1.78. A girl's mean is 50.99 × 0.983912 ≈ 50.17.
    const double m = 0.456754 * t - 27.41 - 0.000615 * t * t - 0.0000000583 * t * t * t;
    return sds(m, 0.035, 0.983912, length);
}

double TAuxCalcStdPrematureSDS::WeightSDS(double t, double weight) {
    const double m = 11.23476 - 0.1708185 * t + 0.000838884 * t * t - 0.000001163 * t * t * t;
    return sds(m, 0.115, 0.96678, weight);
}

double TAuxCalcStdPrematureSDS::HeadCircSDS(double t, double headCirc) {
    const double m = 0.336627 * t - 21.94 - 0.000423 * t * t - 0.0000001807 * t * t * t;
    return sds(m, 0.035, 0.982616, headCirc);
}

void RegisterStandardAuxRefs() {
    static std::once_flag once;
    // call_once makes repeated or concurrent calls register each class only once.
    std::call_once(once, [] {
        TAuxRefList& list = TAuxRefList::Instance();
        list.RegisterAuxRef({QStringLiteral("TAuxCalcStdBmiRef"), [] {
                                 return std::make_unique<TAuxCalcStdBmiRef>();
                             }});
        list.RegisterAuxRef({QStringLiteral("TAuxCalcStdPrematureSDS"), [] {
                                 return std::make_unique<TAuxCalcStdPrematureSDS>();
                             }});
    });
}
