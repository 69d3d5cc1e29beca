// The growth-chart program's INI input: the host's patient and visits read into chart data
// with the fields the chart pages define.
#include "fuzz/FuzzSupport.h"
#include "growthchart/app/YIniInput.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/Status.h"

#include <exception>

namespace {

// The reader's target for every input: it holds one manager and chart data, hands the reader new
// patient and visit wrappers over that same data, and counts DataChanged calls.
class DataTarget : public ymra::IIniDataTarget {
public:
    // Fields are defined once, before any input is read, so each later read finds the same field
    // set.
    DataTarget() {
        // Every key the reader knows that is not a built-in field becomes a field of its kind.
        defineFields(ymra::patientIniKeys(), data->PatientUserFields(), [&](const char* name) {
            return data->Patient().Field(QString::fromLatin1(name)) != nullptr;
        });
        // Visit fields can only be checked against a visit, so a probe visit is added for the
        // look-ups.
        TGExVisitData* probe = data->AddVisit();
        defineFields(ymra::visitIniKeys(), data->VisitUserFields(), [&](const char* name) {
            return probe->Field(QString::fromLatin1(name)) != nullptr;
        });
        // The probe visit is removed so it never counts towards the visit limit checked after each
        // input.
        data->Visits().Clear();
    }
    qv::Status ClearData() override {
        data->Clear();
        return qv::Status::ok();
    }
    qv::Status PatientData(qv::ComPtr<ITXPatientData>& patient) override {
        patient = qv::ComPtr<ITXPatientData>(new TXPatientData(data));
        return qv::Status::ok();
    }
    qv::Status VisitDataList(qv::ComPtr<ITXVisitDataList>& visits) override {
        visits = qv::ComPtr<ITXVisitDataList>(new TXVisitDataList(data));
        return qv::Status::ok();
    }
    qv::Status DataChanged() override {
        // A read that does not throw must raise this exactly once.
        ++changes;
        return qv::Status::ok();
    }

    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    int changes = 0;

private:
    // Keys that name a built-in field are skipped so that no field is defined twice; any kind not
    // listed below becomes a floating-point field.
    template <class BuiltIn>
    void defineFields(const std::vector<ymra::IniKey>& keys, TGExFieldDefs* defs, BuiltIn builtIn) {
        using F = TGExFieldDef;
        for (const ymra::IniKey& key : keys) {
            if (builtIn(key.name))
                continue;
            const F::TGExFieldType type = key.kind == ymra::IniValueKind::Integer   ? F::gftInteger
                                          : key.kind == ymra::IniValueKind::Boolean ? F::gftBoolean
                                          : key.kind == ymra::IniValueKind::Date    ? F::gftDateTime
                                          : key.kind == ymra::IniValueKind::Text    ? F::gftString
                                                                                    : F::gftFloat;
            defs->Add(QString::fromLatin1(key.name), type);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Created once and never destroyed, so the field definitions made in the constructor carry
    // over to every input.
    static DataTarget& target = *new DataTarget;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const int changesBefore = target.changes;
    try {
        ymra::readIniData(qv::IniFile::fromBytes(bytes), target, QDate(2026, 12, 13));
        // A read that completes reports exactly one change.
        FUZZ_CHECK(target.changes == changesBefore + 1);
    } catch (const std::exception&) {
        // A value the chart refuses is reported to the host; nothing else may escape.
    }
    // Checked even when the reader threw: the data never holds more visits than the limit.
    FUZZ_CHECK(target.data->Visits().Count() <= ymra::maxIniVisits);
    return 0;
}
