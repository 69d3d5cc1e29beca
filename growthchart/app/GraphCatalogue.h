#pragma once
// The chart catalogue: organisations, their graph types and the age ranges of each, every age
// range naming the chart form class to show, and the class registry of the chart forms.
#include "growthchart/engine/core/GExTypes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QMetaObject;
class TCustomGraphForm;
class TGraphOrganisationsFile;

// A catalogue failure (an age range registered twice, a damaged catalogue stream).
class EGraphCatalogue : public Exception {
public:
    using Exception::Exception;
};

// An owned list of catalogue items; every change of the list counts as a change of the
// catalogue. At() fails with the list's index error outside the list.
template <typename Item> class TGraphCatalogueList {
public:
    explicit TGraphCatalogueList(TGraphOrganisationsFile* file) : file_(file) {}
    int Count() const { return int(items_.size()); }
    Item* At(int index) const;
    Item* Add();
    void Clear();
    // The item of that name, case ignored; nullptr when none.
    Item* Find(const QString& name) const;

private:
    TGraphOrganisationsFile* file_;
    std::vector<std::unique_ptr<Item>> items_;
};

// Name and change notification shared by the items of the three levels.
class TGraphCatalogueItem {
public:
    explicit TGraphCatalogueItem(TGraphOrganisationsFile* file) : file_(file) {}
    QString Name() const { return name_; }
    void setName(const QString& name);

protected:
    void changed();
    TGraphOrganisationsFile* file_;

private:
    QString name_;
};

class TAgeRangeItem : public TGraphCatalogueItem {
public:
    using TGraphCatalogueItem::TGraphCatalogueItem;
    // The class name of the chart form to show.
    QString GraphResource() const { return graphResource_; }
    void setGraphResource(const QString& resource);

private:
    QString graphResource_;
};

class TGraphTypeItem : public TGraphCatalogueItem {
public:
    explicit TGraphTypeItem(TGraphOrganisationsFile* file)
        : TGraphCatalogueItem(file), ageRanges_(file) {}
    TGraphCatalogueList<TAgeRangeItem>& AgeRanges() { return ageRanges_; }

private:
    TGraphCatalogueList<TAgeRangeItem> ageRanges_;
};

class TGraphOrganisationItem : public TGraphCatalogueItem {
public:
    explicit TGraphOrganisationItem(TGraphOrganisationsFile* file)
        : TGraphCatalogueItem(file), graphTypes_(file) {}
    TGraphCatalogueList<TGraphTypeItem>& GraphTypes() { return graphTypes_; }

private:
    TGraphCatalogueList<TGraphTypeItem> graphTypes_;
};

class TGraphOrganisationsFile {
public:
    TGraphOrganisationsFile();
    TGraphOrganisationsFile(const TGraphOrganisationsFile&) = delete;
    TGraphOrganisationsFile& operator=(const TGraphOrganisationsFile&) = delete;

    TGraphCatalogueList<TGraphOrganisationItem>& Groupes() { return groupes_; }
    bool Modified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }

    // Registers a chart form class (a TCustomGraphForm with an invokable constructor taking
    // its owner) under organisation, graph type and age range; an empty name is "Default".
    // Throws EGraphCatalogue "Graph <class> is already registered." for a repeated age range.
    void RegisterGraph(const QMetaObject* formClass, const QString& organisation,
                       const QString& graphType, const QString& ageRange);
    // An age range whose form class this build lacks: in the catalogue, not in the registry.
    void RegisterGraphName(const QString& className, const QString& organisation,
                           const QString& graphType, const QString& ageRange);
    // A new chart form of that class name (case ignored) without owner; nullptr when unknown.
    TCustomGraphForm* CreateGraph(const QString& className) const;
    QStringList RegisteredClasses() const { return classNames_; }

    // The catalogue as a self-describing stream, and back.
    QByteArray SaveToStream();
    void LoadFromStream(const QByteArray& stream);

private:
    TAgeRangeItem* addAgeRange(const QString& className, const QString& organisation,
                               const QString& graphType, const QString& ageRange);

    TGraphCatalogueList<TGraphOrganisationItem> groupes_;
    bool modified_ = false;
    QStringList classNames_;
    QHash<QString, const QMetaObject*> classes_; // by lower-cased class name
};

// The program's catalogue with the built-in registrations; made on first use.
TGraphOrganisationsFile& GraphCatalogue();
// The built-in registrations, in their order, of the form classes this build has.
void RegisterBuiltInGraphs(TGraphOrganisationsFile& catalogue);

// Chart form classes linked into the program; each page adds its class at start-up with
// QV_REGISTER_CHART_FORM(TFormClass) in its source file.
class TGraphFormClasses {
public:
    using TCreate = TCustomGraphForm* (*)();
    static void add(const QMetaObject* formClass, TCreate create);
    static const QMetaObject* find(const QString& className);
    // A new form of a linked class, made by a plain call, so that what its constructor throws
    // (a references file that cannot be read) reaches the caller; Qt's own object factory
    // cannot pass an exception on. nullptr when the class makes no chart form.
    static TCustomGraphForm* create(const QMetaObject* formClass);
};

#define QV_REGISTER_CHART_FORM(FormClass)                                                          \
    [[maybe_unused]] static const bool FormClass##Registered = [] {                                \
        TGraphFormClasses::add(&FormClass::staticMetaObject,                                       \
                               []() -> TCustomGraphForm* { return new FormClass(nullptr); });      \
        return true;                                                                               \
    }()

template <typename Item> Item* TGraphCatalogueList<Item>::At(int index) const {
    if (index < 0 || index >= Count())
        throw EGraphCatalogue(QString("List index out of bounds (%1)").arg(index));
    return items_[size_t(index)].get();
}

template <typename Item> Item* TGraphCatalogueList<Item>::Add() {
    items_.push_back(std::make_unique<Item>(file_));
    file_->setModified(true);
    return items_.back().get();
}

template <typename Item> void TGraphCatalogueList<Item>::Clear() {
    items_.clear();
    file_->setModified(true);
}

template <typename Item> Item* TGraphCatalogueList<Item>::Find(const QString& name) const {
    for (const auto& item : items_)
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}
