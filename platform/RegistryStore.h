#pragma once
// The file behind a group of registry keys: a text file in the style of a registry export,
//   [Software\Quorvik\QVDraw]
//   "FontName"="Arial"
//   "Width"=dword:00000400
// read leniently (a damaged line is skipped, the rest is kept) and rewritten atomically under a
// lock, re-read just before each change so that writers never drop each other's values.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv::registry {

struct Value {
    QString name;
    bool isInteger = false;
    int integer = 0;
    QString string;
};

struct KeyData {
    QStringList path; // components in the spelling of the first write
    QList<Value> values;
};

struct Store {
    QList<KeyData> keys;
};

Store parse(const QByteArray& text);
QByteArray serialize(const Store& store);

Store load(const QString& file);

// Re-reads the file under its lock, lets `change` edit it and writes it back atomically when
// `change` returns true. A store left without keys removes the file. False when storage fails.
bool update(const QString& file, const std::function<bool(Store&)>& change);

// The settings file with this base name in the folder, matched without case.
QString fileInFolder(const QString& folder, const QString& baseName);
QStringList allFiles(const QString& folder);

} // namespace qv::registry
