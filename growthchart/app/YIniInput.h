#pragma once
// The host's INI file: the patient's data in section "PatientData" and the visits listed in
// section "VisitData", each naming a section of its own. Every value reaches the chart as a
// typed field value set through the automation objects.
#include "growthchart/app/XDataObj.h"
#include "platform/IniFile.h"

#include <QDate>
#include <vector>

namespace ymra {

enum class IniValueKind { Text, Integer, Boolean, Float, Date };

struct IniKey {
    const char* name; // the key and the field it is set on
    IniValueKind kind;
    bool defaultTrue = false; // booleans only
};

// The keys in the order they are read.
const std::vector<IniKey>& patientIniKeys();
const std::vector<IniKey>& visitIniKeys();

// The key's value by its kind; empty or unconvertible text gives the default (0, false or
// today; "IsMale" true). Decimal numbers and dates follow the current locale.
qv::Variant readIniValue(const qv::IniFile& ini, const QString& section, const IniKey& key,
                         const QDate& today = QDate::currentDate());

// The chart operations the reading uses.
class IIniDataTarget {
public:
    virtual ~IIniDataTarget() = default;
    virtual qv::Status ClearData() = 0;
    virtual qv::Status PatientData(qv::ComPtr<ITXPatientData>& patient) = 0;
    virtual qv::Status VisitDataList(qv::ComPtr<ITXVisitDataList>& visits) = 0;
    virtual qv::Status DataChanged() = 0;
};

// More visits than a child's record can hold are not read: a hostile file would otherwise
// take the memory and time of millions of visits.
inline constexpr int maxIniVisits = 10000;
QString tooManyVisitsMessage();

// Clears the data, sets every key present, adds one visit per "VisitData" key and announces
// the change once. A failed operation (a field the chart does not define) throws
// qv::AutomationError with its message; what was set before it stays and no change is
// announced. A file with more than maxIniVisits visits gives the first ones, announced, and
// then throws tooManyVisitsMessage().
void readIniData(const qv::IniFile& ini, IIniDataTarget& target,
                 const QDate& today = QDate::currentDate());

} // namespace ymra
