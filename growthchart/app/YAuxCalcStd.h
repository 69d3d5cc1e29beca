#pragma once
// The built-in calculation references.
#include "growthchart/app/YAuxCalc.h"

// BMI from height in m and weight in kg.
class TAuxCalcStdBmiRef : public TCustAuxRef {
public:
    TAuxCalcStdBmiRef();
    double BMI(double height, double weight) override;
};

// Birth size of premature children: the boys' mean is a cubic in the gestational age in days,
// the SD a fixed coefficient of variation of it, the girls' mean a fixed fraction of it.
class TAuxCalcStdPrematureSDS : public TCustAuxRef {
public:
    TAuxCalcStdPrematureSDS();
    double HeightSDS(double age, double length) override;
    double WeightSDS(double age, double weight) override;
    double HeadCircSDS(double age, double headCirc) override;

private:
    double sds(double boysMean, double cv, double girlsFactor, double value) const;
};
