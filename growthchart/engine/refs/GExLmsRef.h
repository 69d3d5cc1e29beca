#pragma once
// Growth references in the LMS form (Box-Cox power L, median M, coefficient of variation S),
// the form the published WHO and CDC tables take. Skewed measurements such as weight and BMI
// need it: a mean and an SD cannot reproduce their SD lines.
#include "growthchart/engine/refs/GExRefs.h"

// Rows of 70 bytes: age, then L, M and S of each group. Class id 2.
class TLmsReferenceContainer : public TMedicalReferenceContainer {
public:
    static constexpr int kRowSize = kValueSize + kGroupCount * 3 * kValueSize;
    TLmsReferenceContainer();

    std::uint8_t* GroupPtr(std::uint8_t* row, int group) const override;
    using TMedicalReferenceContainer::GroupPtr;
    void CopyGroup(std::uint8_t* dest, const std::uint8_t* src) const override;
    void InterpolateGroup(const std::uint8_t* left, const std::uint8_t* right, std::uint8_t* dest,
                          TGPointValue xRight, TGPointValue xLeft, TGPointValue x) const override;
    bool IsGroupValid(const std::uint8_t* group) const override;
    // M(1 + L·S·z)^(1/L), or M·e^(S·z) when L is 0; the logarithmic flag does not apply.
    TGPointValue ValueOfSds(int group, const std::uint8_t* row, TGPointValue sds) const override;
    TGPointValue SdsOfValue(int group, const std::uint8_t* row, TGPointValue value) const override;

    // Appends a row; pass refvalue::empty() for a missing value.
    void AddRow(TGPointValue x, TGPointValue l0, TGPointValue m0, TGPointValue s0, TGPointValue l1,
                TGPointValue m1, TGPointValue s1);

protected:
    std::unique_ptr<TCustomReferenceContainerStreamer> CreateDefaultStreamer() override;
    int GroupSize() const override { return 3 * kValueSize; }
};
