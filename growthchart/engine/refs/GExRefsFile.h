#pragma once
// Sets of references and the binary references file: reading records by class and name,
// listing them, appending records, and the per-thread cache of opened files.
#include "growthchart/engine/refs/GExRefs.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The application's global handler for references-file errors. While one is installed, a
// failed load is shown through it and the container stays empty; without one the error raises.
using TRefsErrorHandler = std::function<void(const EReferencesContainer&)>;
void SetRefsErrorHandler(TRefsErrorHandler handler);

// Every kind value 0 to 18; this full set matches records whatever their kind byte.
constexpr quint32 kAllRefKinds = 0x7FFFF;

struct TRefInfoLine {
    QString Text;
    int ClassId = 0;
};

class TCustomReferencesContainer {
public:
    TCustomReferencesContainer() = default;
    virtual ~TCustomReferencesContainer();
    TCustomReferencesContainer(const TCustomReferencesContainer&) = delete;
    TCustomReferencesContainer& operator=(const TCustomReferencesContainer&) = delete;

    int Count() const { return int(containers_.size()); }
    TCustomReferenceContainer* Container(int i) const {
        return containers_.at(std::size_t(i)).get();
    }
    // Takes the container into the set, which frees it with the set or FreeContainers.
    TCustomReferenceContainer* Adopt(std::unique_ptr<TCustomReferenceContainer> container);

    // The container with that class id and name (ignoring case); a file set loads it.
    virtual TCustomReferenceContainer* Find(quint8 classId, const QString& name);
    TCustomReferenceContainer* FindOrCreate(quint8 classId, const QString& name);
    // A loaded container of any class with that name (ignoring case), or null.
    TCustomReferenceContainer* FindLoadedByName(const QString& name) const;
    virtual QList<TRefInfoLine> InfoList(int stringIndex, quint32 kinds);
    void FreeContainers();

protected:
    TCustomReferenceContainer* FindLoaded(quint8 classId, const QString& name) const;

private:
    std::vector<std::unique_ptr<TCustomReferenceContainer>> containers_;
};

class TRefsFileContainer : public TCustomReferencesContainer {
public:
    QString FileName() const { return fileName_; }
    // A new name forgets the information list and frees every loaded container.
    void SetFileName(const QString& fileName);

    // A container not loaded yet is created and read from the file (Find does the same).
    TCustomReferenceContainer* FindOrLoad(quint8 classId, const QString& name);
    TCustomReferenceContainer* Find(quint8 classId, const QString& name) override {
        return FindOrLoad(classId, name);
    }
    QList<TRefInfoLine> InfoList(int stringIndex, quint32 kinds) override;

private:
    QString fileName_;
    QList<TRefInfoLine> info_;
    int infoIndex_ = -1;
    quint32 infoKinds_ = 0;
};

// One opened references file, shared by the references of one thread that name it. It lives as
// long as one of them holds it; the cache only remembers it.
class TCachedRefsFileContainer : public TRefsFileContainer {
public:
    std::thread::id ThreadId() const { return threadId_; }

private:
    std::thread::id threadId_ = std::this_thread::get_id();
};

// The entry of the current thread for fileName (ignoring case) while anyone holds it, else a
// new one.
std::shared_ptr<TCachedRefsFileContainer> GetCachedRefsFile(const QString& fileName);

// A name with a folder that exists is used as it is; otherwise the bare name (after the last
// '\' or '/') is looked for in the program folder.
QString ResolveReferencesFileName(const QString& fileName, const QString& programFolder);

struct TRefRecordInfo {
    QString Name, Text2, Text3;
    quint8 Kind = 0;
    quint8 ClassId = 0;
    bool Logarithmic = false;
};
// The headers of every record of the file at path, in file order; raises on a bad file.
QList<TRefRecordInfo> ReadRecordList(const QString& path);

// Reads the record of container.ClassId and container.Name from the file into the container.
// Errors go to the installed handler (the container then stays empty) or raise.
void LoadReference(TCustomReferenceContainer& container, const QString& fileName);
