#pragma once
// Reference containers: tables of rows giving, for one age, the values of boys (group 0) and
// girls (group 1), with interpolation by age and conversion between measurements and SD scores.
#include "growthchart/engine/refs/GExRefValue.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCustomReferencesContainer;
class TCustomReferenceContainer;
class TRefsReader;
class TRefsWriter;

// Reads and writes a container's data inside a references file record.
class TCustomReferenceContainerStreamer {
public:
    explicit TCustomReferenceContainerStreamer(TCustomReferenceContainer& container)
        : container_(container) {}
    virtual ~TCustomReferenceContainerStreamer() = default;
    virtual void ReadData(TRefsReader& reader, const QByteArray& version) = 0;
    virtual void WriteData(TRefsWriter& writer) = 0;

protected:
    TCustomReferenceContainer& container_;
};

using TStreamerClass =
    std::function<std::unique_ptr<TCustomReferenceContainerStreamer>(TCustomReferenceContainer&)>;

class TCustomReferenceContainer {
public:
    TCustomReferenceContainer() = default;
    virtual ~TCustomReferenceContainer();
    TCustomReferenceContainer(const TCustomReferenceContainer&) = delete;
    TCustomReferenceContainer& operator=(const TCustomReferenceContainer&) = delete;

    virtual TCustomReferenceContainerStreamer& GetStreamer();

    // The set that owns this container, or null for one that stands alone.
    TCustomReferencesContainer* Owner() const { return owner_; }
    int Count() const { return count_; }
    int RowSize() const { return rowSize_; }
    int DataSize() const { return int(data_.size()); }
    const std::uint8_t* Data() const { return data_.data(); }

    // Writing through a row: the lookups see the change when it is made before the next lookup.
    std::uint8_t* Row(int i);
    const std::uint8_t* Row(int i) const;
    std::uint8_t* AppendRow();
    // Takes a freshly read block of whole rows as the container's data.
    void AdoptData(std::vector<std::uint8_t>&& block, int rows);
    void Clear();

    TGPointValue RowX(int i) const { return refvalue::read(Row(i)); }

    quint8 Kind = 0;
    quint8 ClassId = 0;
    bool Logarithmic = false;
    QString Name;
    QString Text2;
    QString Text3;
    TStreamerClass StreamerClass;

    // Adds this reference as one record at the end of the file, creating the file when needed.
    void AppendReference(const QString& fileName);

protected:
    void SetRowSize(int size);
    virtual std::unique_ptr<TCustomReferenceContainerStreamer> CreateDefaultStreamer() = 0;
    // True when the ages never decrease from row to row (known after the first question).
    bool RowsSorted() const;

private:
    friend class TCustomReferencesContainer;
    TCustomReferencesContainer* owner_ = nullptr;
    int count_ = 0;
    int rowSize_ = 0;
    std::vector<std::uint8_t> data_;
    std::unique_ptr<TCustomReferenceContainerStreamer> streamer_;
    mutable signed char sorted_ = -1; // unknown until asked
};

// Containers of growth references: interpolation by age and SD scores.
class TMedicalReferenceContainer : public TCustomReferenceContainer {
public:
    using TCustomReferenceContainer::TCustomReferenceContainer;

    virtual std::uint8_t* GroupPtr(std::uint8_t* row, int group) const = 0;
    const std::uint8_t* GroupPtr(const std::uint8_t* row, int group) const {
        return GroupPtr(const_cast<std::uint8_t*>(row), group);
    }
    virtual void CopyGroup(std::uint8_t* dest, const std::uint8_t* src) const = 0;
    virtual void InterpolateGroup(const std::uint8_t* left, const std::uint8_t* right,
                                  std::uint8_t* dest, TGPointValue xRight, TGPointValue xLeft,
                                  TGPointValue x) const = 0;
    virtual bool IsGroupValid(const std::uint8_t* group) const = 0;
    // Fills out (one row) with the values at age x; a group without any valid row is empty.
    virtual void LookupRow(std::uint8_t* out, TGPointValue x) const;
    virtual TGPointValue SdsOfValue(int group, const std::uint8_t* row,
                                    TGPointValue value) const = 0;
    virtual TGPointValue ValueOfSds(int group, const std::uint8_t* row, TGPointValue sds) const = 0;
    virtual bool IsEmpty(TGPointValue x) const;

    // Mean at age x and SD at age x, as the reference curves and pages ask for them.
    TGPointValue MeanAt(int group, TGPointValue x) const;
    virtual TGPointValue SdAt(int group, TGPointValue x) const;

protected:
    bool isEmptyAt(const std::uint8_t* p) const;
    void lookupSorted(std::uint8_t* out, TGPointValue x) const;
    void writeEmptyGroup(std::uint8_t* group) const;
    virtual int GroupSize() const = 0;
};

class TSdBasedReferenceContainer : public TMedicalReferenceContainer {
public:
    using TMedicalReferenceContainer::TMedicalReferenceContainer;
};

// Rows of 50 bytes: age, then mean and SD of each group.
class TSdReferenceContainer : public TSdBasedReferenceContainer {
public:
    static constexpr int kRowSize = 50;
    TSdReferenceContainer();

    std::uint8_t* GroupPtr(std::uint8_t* row, int group) const override;
    using TMedicalReferenceContainer::GroupPtr;
    void CopyGroup(std::uint8_t* dest, const std::uint8_t* src) const override;
    void InterpolateGroup(const std::uint8_t* left, const std::uint8_t* right, std::uint8_t* dest,
                          TGPointValue xRight, TGPointValue xLeft, TGPointValue x) const override;
    bool IsGroupValid(const std::uint8_t* group) const override;
    TGPointValue SdsOfValue(int group, const std::uint8_t* row, TGPointValue value) const override;
    TGPointValue ValueOfSds(int group, const std::uint8_t* row, TGPointValue sds) const override;
    bool IsEmpty(TGPointValue x) const override;
    TGPointValue SdAt(int group, TGPointValue x) const override;

    // Set for data read from files older than "1.02", where 0 stood for a missing value.
    bool ZeroMeansEmpty = false;

    // Appends a row; pass refvalue::empty() for a missing value.
    void AddRow(TGPointValue x, TGPointValue mean0, TGPointValue sd0, TGPointValue mean1,
                TGPointValue sd1);

protected:
    std::unique_ptr<TCustomReferenceContainerStreamer> CreateDefaultStreamer() override;
    int GroupSize() const override { return 2 * kValueSize; }
    TGPointValue sdsFromMeanSd(TGPointValue m, TGPointValue s, bool sEmpty,
                               TGPointValue value) const;
};
