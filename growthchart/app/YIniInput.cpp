/*
 * Maps the host's INI keys to chart fields by value kind and pushes them through an
 * IIniDataTarget. readIniData clears the data, sets the patient keys found in the file, and then
 * adds one visit per key in the visit list. Each visit is read from the section named by its key's
 * value, and DataChanged is called once at the end. The key tables are function-local statics
 * built on first use.
 */
#include "growthchart/app/YIniInput.h"

namespace ymra {

namespace {
using K = IniValueKind;
const QString patientSection = QStringLiteral("PatientData");
const QString visitsSection = QStringLiteral("VisitData");
} // namespace

const std::vector<IniKey>& patientIniKeys() {
    // Each name is both the INI key and the field it is set on; the list order is the order the
    // values are set. "IsMale" is the only key whose default is true.
    static const std::vector<IniKey> keys = {
        {"Id", K::Text},
        {"SurName", K::Text},
        {"FirstName", K::Text},
        {"Sex", K::Text},
        {"IsMale", K::Boolean, true},
        {"BirthDate", K::Date},
        {"GAWeeks", K::Integer},
        {"GADays", K::Integer},
        {"FatherHeight", K::Float},
        {"MotherHeight", K::Float},
        {"FatherWeight", K::Float},
        {"MotherWeight", K::Float},
        {"FatherHC", K::Float},
        {"MotherHC", K::Float},
        {"BL", K::Float},
        {"BW", K::Float},
        {"BHCirc", K::Float},
        {"Menarche", K::Date},
        {"CorrectedAgeCurve", K::Boolean},
        {"ShowAllPubInfo", K::Boolean},
    };
    return keys;
}

const std::vector<IniKey>& visitIniKeys() {
    // "Menarche" appears here as a boolean but in the patient table as a date, so the same key
    // name is read differently in the two sections.
    static const std::vector<IniKey> keys = {
        {"DateVisit", K::Date},  {"Height", K::Float},    {"Weight", K::Float},
        {"HeadCirc", K::Float},  {"PH", K::Integer},      {"BG", K::Integer},
        {"TestisL", K::Integer}, {"TestisR", K::Integer}, {"Menarche", K::Boolean},
    };
    return keys;
}

qv::Variant readIniValue(const qv::IniFile& ini, const QString& section, const IniKey& key,
                         const QDate& today) {
    const QString name = QString::fromLatin1(key.name);
    switch (key.kind) {
    case K::Text:
        return ini.readString(section, name);
    case K::Integer:
        return ini.readInteger(section, name, 0);
    case K::Boolean:
        return ini.readBool(section, name, key.defaultTrue);
    case K::Float:
        return ini.readFloat(section, name, 0);
    case K::Date:
        // Dates fall back to today and are passed on as a date-time at midnight.
        return qv::Variant::fromDateTime(
            QDateTime(ini.readDate(section, name, today), QTime(0, 0)));
    }
    // Reached only for a kind outside the enum.
    return {};
}

namespace {

template <class Record>
void setPresentKeys(const qv::IniFile& ini, const QString& section, const std::vector<IniKey>& keys,
                    Record& record, const QDate& today) {
    // Only keys present in the file are set, so absent keys keep whatever ClearData left rather
    // than readIniValue's defaults. The first failing SetValue throws and stops the remaining
    // keys.
    for (const IniKey& key : keys)
        if (ini.valueExists(section, QString::fromLatin1(key.name)))
            record.SetValue(QString::fromLatin1(key.name), readIniValue(ini, section, key, today))
                .throwIfFailed();
}

} // namespace

QString tooManyVisitsMessage() {
    return QStringLiteral("INI-filen har fler än %1 besök. Endast de %1 första visas.")
        .arg(maxIniVisits);
}

void readIniData(const qv::IniFile& ini, IIniDataTarget& target, const QDate& today) {
    target.ClearData().throwIfFailed();
    qv::ComPtr<ITXPatientData> patient;
    target.PatientData(patient).throwIfFailed();
    if (patient)
        setPresentKeys(ini, patientSection, patientIniKeys(), *patient, today);
    // Each key's value is the name of the visit's own section. Two keys naming the same section
    // add two identical visits.
    const QStringList visitKeys = ini.keys(visitsSection);
    // The count is taken before truncating: with 10 001 keys, 10 000 visits are added, the change
    // is announced and then the error is thrown.
    const bool tooMany = visitKeys.size() > maxIniVisits;
    for (const QString& key : visitKeys.mid(0, maxIniVisits)) {
        qv::ComPtr<ITXVisitDataList> visits;
        target.VisitDataList(visits).throwIfFailed();
        // A null visit list stops adding visits, but DataChanged is still called.
        if (!visits)
            break;
        qv::ComPtr<ITXVisitData> visit;
        visits->Add(visit).throwIfFailed();
        const QString section = ini.readString(visitsSection, key);
        setPresentKeys(ini, section, visitIniKeys(), *visit, today);
    }
    target.DataChanged().throwIfFailed();
    if (tooMany)
        throw qv::AutomationError(tooManyVisitsMessage().toStdString());
}

} // namespace ymra
