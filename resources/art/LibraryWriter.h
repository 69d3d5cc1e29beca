#pragma once
// Writes the C++ source of one resource library: its resources as byte arrays, the resource
// table, and the catalogue that its exports report.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace art {

struct LibraryResource {
    quint32 type;
    int id; // used when name is empty
    QString name;
    QByteArray data;
};

struct LibrarySource {
    QString header;
    int resType = 0;
    QStringList imageNames;
    QStringList symbolNames;
    std::vector<LibraryResource> resources;
};

// Throws std::runtime_error when the file cannot be written or a name does not fit Latin-1.
void writeLibrarySource(const LibrarySource& library, const QString& path);

} // namespace art
