#pragma once
// Calculated references: four polynomials in the age X (the median and the SD of boys and of
// girls), sampled over a range into ordinary SD rows.
#include "growthchart/engine/refs/GExRefs.h"

#include <optional>
#include <vector>

class ECalculatedReferences : public EReferencesContainer {
public:
    using EReferencesContainer::EReferencesContainer;
};

// The coefficients of one polynomial by power 0..255; kept trimmed, so the last entry is
// present and non-zero.
class TFactorList {
public:
    static constexpr int kMaxPower = 255;

    int Count() const { return int(entries_.size()); }
    int Degree() const { return Count() - 1; }
    bool IsEmpty() const { return entries_.empty(); }
    bool IsPresent(int i) const { return i >= 0 && i < Count() && entries_[std::size_t(i)]; }
    double Coefficient(int i) const;
    void SetCoefficient(int i, double v);
    void Clear() { entries_.clear(); }
    TGPointValue Evaluate(TGPointValue x) const;

    // Reads a formula such as "-27.41+3.197278X-0.030135X^2".
    static TFactorList Parse(const QString& formula);
    // The text that Parse reads back to the same coefficients.
    QString ToFormula() const;

private:
    std::vector<std::optional<double>> entries_;
};

// Rows of 50 bytes sampled from the formulas; class id 1.
class TGExCalculatedReferenceContainer : public TSdReferenceContainer {
public:
    // More rows than any chart needs means a range or step that cannot be meant.
    static constexpr int kMaxRows = 100000;

    TGExCalculatedReferenceContainer();

    // Group 0 mean and SD, group 1 mean and SD.
    TFactorList P50M, SDM, P50F, SDF;
    TGPointValue MinCA = 0, MaxCA = 0, StepCA = 0;

    // Parses the four formulas and appends one row per step from MinCA to MaxCA.
    void Calculate(const QString& p50m, const QString& sdm, const QString& p50f,
                   const QString& sdf);

    // Scores against the polynomials at the row's age rather than the stored values.
    TGPointValue SdsOfValue(int group, const std::uint8_t* row, TGPointValue value) const override;

protected:
    std::unique_ptr<TCustomReferenceContainerStreamer> CreateDefaultStreamer() override;
};
