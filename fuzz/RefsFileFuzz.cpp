// References files of every version: the record list, every record loaded by class and name,
// and the look-ups a chart makes of it (values by age, SD scores both ways).
#include "fuzz/FuzzSupport.h"
#include "growthchart/engine/refs/GExRefsFile.h"

#include <cmath>
#include <exception>
#include <vector>

namespace {

void lookUp(const TMedicalReferenceContainer& refs) {
    std::vector<std::uint8_t> row(std::size_t(refs.RowSize()));
    std::vector<TGPointValue> ages = {0, 0.5L, 1e6L, -1, std::nanl("")};
    if (refs.Count() > 0) {
        ages.push_back(refs.RowX(0));
        ages.push_back(refs.RowX(refs.Count() - 1));
        ages.push_back((refs.RowX(0) + refs.RowX(refs.Count() - 1)) / 2);
    }
    for (const TGPointValue age : ages) {
        refs.IsEmpty(age);
        refs.LookupRow(row.data(), age);
        for (int group = 0; group < 2; ++group) {
            refs.MeanAt(group, age);
            refs.SdAt(group, age);
            const TGPointValue sds = refs.SdsOfValue(group, row.data(), 12.5L);
            refs.ValueOfSds(group, row.data(), sds);
            refs.ValueOfSds(group, row.data(), -2);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = qvfuzz::writeInput(QStringLiteral("refs.ref"), bytes);
    QList<TRefRecordInfo> records;
    try {
        records = ReadRecordList(path);
    } catch (const EReferencesContainer&) {
        return 0;
    }
    TRefsFileContainer set;
    set.SetFileName(path);
    try {
        set.InfoList(0, kAllRefKinds);
    } catch (const EReferencesContainer&) {
    }
    // A file with thousands of records is read as far as a chart would: a handful of names.
    for (qsizetype i = 0; i < records.size() && i < 8; ++i) {
        try {
            TCustomReferenceContainer* refs = set.Find(records[i].ClassId, records[i].Name);
            if (const auto* medical = dynamic_cast<TMedicalReferenceContainer*>(refs))
                lookUp(*medical);
        } catch (const EReferencesContainer&) {
        }
    }
    return 0;
}
