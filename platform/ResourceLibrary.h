#pragma once
// The drawing tool's resource libraries: shared objects in the program folder, loaded by bare
// file name, asked through their exports and read through their resource table
// (ResourceTable.h). Failures never throw: the calls return nothing and errorString() says why
// in Swedish, ready for the user. The library is released when the object dies.
#include "platform/ResourceTable.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

namespace qv {

class ResourceLibrary {
public:
    // An empty folder means programFolder().
    explicit ResourceLibrary(const QString& folder = {});
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;
    ResourceLibrary(ResourceLibrary&& other) noexcept;
    ResourceLibrary& operator=(ResourceLibrary&& other) noexcept;

    // The executable's folder, unless overridden (an empty text restores it).
    static QString programFolder();
    static void setProgramFolder(const QString& folder);

    // A plain file name: no folder part, no "..", no drive, no control characters.
    static bool isBareName(const QString& name);
    // The library's path in folder; a name differing only in case is found too, since
    // documents carry the names their Windows authors typed. Empty when absent or not bare.
    static QString locate(const QString& bareName, const QString& folder = {});

    bool load(const QString& bareName);
    void unload();
    bool isLoaded() const { return handle_ != nullptr; }
    QString fileName() const { return fileName_; }
    QString errorString() const { return error_; }
    // Why the library was found damaged (it handed over an address outside itself); empty
    // while it was not.
    QString damage() const { return damage_; }

    // Address of an export, or nullptr with "missing export" as the error.
    void* resolve(const char* exportName);
    template <class Function> Function resolveAs(const char* exportName) {
        return reinterpret_cast<Function>(resolve(exportName));
    }

    // The catalogue exports with their 256-byte length-prefixed name buffers.
    std::optional<QString> callName(const char* exportName);
    std::optional<QString> callName(const char* exportName, int number);
    std::optional<int> callInteger(const char* exportName);

    // The library's resource table once every entry, name and data block has been found to lie
    // inside the library; null (and errorString says why) otherwise.
    const QvResourceTable* resourceTable();

    // A copy of a resource's bytes.
    std::optional<QByteArray> resource(quint32 type, int id);
    std::optional<QByteArray> resource(quint32 type, const QString& name);

    // A picture resource decoded by its type; a null image on failure.
    QImage image(quint32 type, int id);
    QImage image(quint32 type, const QString& name);

    static QImage decodeImage(quint32 type, const QByteArray& data, QString* error = nullptr);
    // The hot spot stored in a .cur file.
    static std::optional<QPoint> cursorHotSpot(const QByteArray& data);

private:
    // A block of the library as loaded.
    struct Segment {
        quintptr begin, end;
        bool executable;
    };
    bool mapSegments();
    void refuse(const QString& why);
    bool inside(const void* address, quint64 size, bool executable = false) const;
    bool nameInside(const char* name) const;
    const QvResourceTable* checkedTable();
    std::optional<QByteArray> find(quint32 type, int id, const QString* name);
    QImage decoded(quint32 type, const QString& what, std::optional<QByteArray> data);

    QString folder_;
    QString fileName_;
    QString error_;
    void* handle_ = nullptr;
    std::vector<Segment> segments_;
    bool tableChecked_ = false;
    const QvResourceTable* table_ = nullptr;
    QString tableError_;
    QString damage_;
};

} // namespace qv
