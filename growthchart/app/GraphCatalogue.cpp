/*
 * Builds a three-level catalogue, organisation to graph type to age range, whose age ranges name
 * chart form classes, beside a separate registry of linked form classes and their factories.
 * RegisterGraph and RegisterGraphName find or create each level by case-insensitive name, and
 * RegisterGraph also records the class for CreateGraph. SaveToStream and LoadFromStream write and
 * rebuild the same tree as nested JSON. GraphCatalogue makes one catalogue on first call and fills
 * it from the built-in table, which looks each class up in the registry that
 * QV_REGISTER_CHART_FORM fills at start-up.
 */
#include "growthchart/app/GraphCatalogue.h"

#include "growthchart/app/CustomGraphForm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
struct TLinkedForm {
    const QMetaObject* formClass = nullptr;
    TGraphFormClasses::TCreate create = nullptr;
};

QHash<QString, TLinkedForm>& linkedForms() {
    // A function-local static, so the map exists when registrations from static initialisers in
    // other files run, whatever their order.
    static QHash<QString, TLinkedForm> forms;
    return forms;
}

QString orDefault(const QString& name) {
    return name.isEmpty() ? QStringLiteral("Default") : name;
}

template <typename Item, typename Fill>
QJsonArray writeList(TGraphCatalogueList<Item>& list, Fill fill) {
    QJsonArray array;
    for (int i = 0; i < list.Count(); ++i) {
        // Each item becomes an object with "Name" plus the keys its fill adds, such as
        // "GraphResource" for an age range.
        QJsonObject item{{"Name", list.At(i)->Name()}};
        fill(*list.At(i), item);
        array.append(item);
    }
    return array;
}

template <typename Item, typename Fill>
void readList(TGraphCatalogueList<Item>& list, const QJsonValue& value, Fill fill) {
    // Cleared first, so loading replaces the list instead of adding to it.
    list.Clear();
    for (const QJsonValue entry : value.toArray()) {
        Item* item = list.Add();
        item->setName(entry.toObject().value("Name").toString());
        fill(*item, entry.toObject());
    }
}
} // namespace

void TGraphCatalogueItem::setName(const QString& name) {
    if (name == name_)
        return;
    name_ = name;
    changed();
}

void TGraphCatalogueItem::changed() {
    // Every name or resource change, like every Add or Clear, marks the whole catalogue modified.
    file_->setModified(true);
}

void TAgeRangeItem::setGraphResource(const QString& resource) {
    if (resource == graphResource_)
        return;
    graphResource_ = resource;
    changed();
}

TGraphOrganisationsFile::TGraphOrganisationsFile() : groupes_(this) {}

TAgeRangeItem* TGraphOrganisationsFile::addAgeRange(const QString& className,
                                                    const QString& organisation,
                                                    const QString& graphType,
                                                    const QString& ageRange) {
    // Found by case-insensitive name, so "swedish" reuses an existing "Swedish" organisation.
    TGraphOrganisationItem* org = groupes_.Find(orDefault(organisation));
    if (!org) {
        org = groupes_.Add();
        org->setName(orDefault(organisation));
    }
    TGraphTypeItem* type = org->GraphTypes().Find(orDefault(graphType));
    if (!type) {
        type = org->GraphTypes().Add();
        type->setName(orDefault(graphType));
    }
    // A repeated age range throws only after its organisation and type were found or created;
    // those stay in the catalogue.
    if (type->AgeRanges().Find(orDefault(ageRange)))
        throw EGraphCatalogue("Graph " + className + " is already registered.");
    TAgeRangeItem* range = type->AgeRanges().Add();
    range->setName(orDefault(ageRange));
    return range;
}

void TGraphOrganisationsFile::RegisterGraph(const QMetaObject* formClass,
                                            const QString& organisation, const QString& graphType,
                                            const QString& ageRange) {
    const QString className = QString::fromLatin1(formClass->className());
    TAgeRangeItem* range = addAgeRange(className, organisation, graphType, ageRange);
    // classNames_ gets each class once, ignoring case, in its first spelling, while the hash entry
    // is replaced with the latest meta-object.
    if (!classes_.contains(className.toLower()))
        classNames_.append(className);
    classes_.insert(className.toLower(), formClass);
    range->setGraphResource(className);
}

void TGraphOrganisationsFile::RegisterGraphName(const QString& className,
                                                const QString& organisation,
                                                const QString& graphType, const QString& ageRange) {
    addAgeRange(className, organisation, graphType, ageRange)->setGraphResource(className);
}

TCustomGraphForm* TGraphOrganisationsFile::CreateGraph(const QString& className) const {
    // A class known only by name through RegisterGraphName gives nullptr here.
    const QMetaObject* formClass = classes_.value(className.toLower(), nullptr);
    if (!formClass)
        return nullptr;
    TCustomGraphForm* form = TGraphFormClasses::create(formClass);
    // A registered class that makes no chart form throws, unlike an unknown name.
    if (!form)
        throw EGraphCatalogue("Graph " + className + " can not be created");
    return form;
}

QByteArray TGraphOrganisationsFile::SaveToStream() {
    // Produces
    // {"Groupes":[{"Name":…,"GraphTypes":[{"Name":…,"AgeRanges":[{"Name":…,"GraphResource":…}]}]}]}.
    const QJsonArray groupes = writeList(groupes_, [](TGraphOrganisationItem& org, QJsonObject& o) {
        o.insert("GraphTypes",
                 writeList(org.GraphTypes(), [](TGraphTypeItem& type, QJsonObject& t) {
                     t.insert("AgeRanges",
                              writeList(type.AgeRanges(), [](TAgeRangeItem& range, QJsonObject& r) {
                                  r.insert("GraphResource", range.GraphResource());
                              }));
                 }));
    });
    modified_ = false;
    return QJsonDocument(QJsonObject{{"Groupes", groupes}}).toJson(QJsonDocument::Compact);
}

void TGraphOrganisationsFile::LoadFromStream(const QByteArray& stream) {
    const QJsonDocument doc = QJsonDocument::fromJson(stream);
    // Only the top level is checked; a missing nested array reads as an empty list.
    if (!doc.isObject() || !doc.object().value("Groupes").isArray())
        throw EGraphCatalogue("Invalid GraphOrganisations file");
    readList(groupes_, doc.object().value("Groupes"),
             [](TGraphOrganisationItem& org, const QJsonObject& o) {
                 readList(org.GraphTypes(), o.value("GraphTypes"),
                          [](TGraphTypeItem& type, const QJsonObject& t) {
                              readList(type.AgeRanges(), t.value("AgeRanges"),
                                       [](TAgeRangeItem& range, const QJsonObject& r) {
                                           range.setGraphResource(
                                               r.value("GraphResource").toString());
                                       });
                          });
             });
    // Reset after the rebuild, because Clear, Add, setName and setGraphResource all set the flag.
    modified_ = false;
}

void RegisterBuiltInGraphs(TGraphOrganisationsFile& catalogue) {
    static const struct {
        const char* graphType;
        const char* ageRange;
        const char* formClass;
    } builtIn[] = {
        {"BVC", "0-2 år", "TFormBvcPage1"},
        {"BVC", "2-7 år", "TFormBvcPage2"},
        {"BVC", "0-2 år, 2-7 år", "TFormBvcPage1Page2"},
        {"Skolhälsovård", "Längd och vikt 5-18 år", "TFormZeb_B2"},
        {"Skolhälsovård", "Tabell och BMI 5-18 år", "TFormZeb_C2"},
        {"Skolhälsovård", "Nomogram", "TFormZeb_D"},
    };
    for (const auto& entry : builtIn) {
        const QString graphType = QString::fromUtf8(entry.graphType);
        const QString ageRange = QString::fromUtf8(entry.ageRange);
        // A built-in entry whose class is not linked is still listed by name, and CreateGraph then
        // returns nullptr for it.
        if (const QMetaObject* formClass = TGraphFormClasses::find(entry.formClass))
            catalogue.RegisterGraph(formClass, "Swedish", graphType, ageRange);
        else
            catalogue.RegisterGraphName(entry.formClass, "Swedish", graphType, ageRange);
    }
}

TGraphOrganisationsFile& GraphCatalogue() {
    static TGraphOrganisationsFile catalogue;
    // The initialiser runs the registration once, on the first call, after the catalogue is
    // constructed.
    static const bool registered = [] {
        RegisterBuiltInGraphs(catalogue);
        return true;
    }();
    Q_UNUSED(registered);
    return catalogue;
}

void TGraphFormClasses::add(const QMetaObject* formClass, TCreate create) {
    // A later add for the same class name replaces the earlier entry.
    linkedForms().insert(QString::fromLatin1(formClass->className()), {formClass, create});
}

const QMetaObject* TGraphFormClasses::find(const QString& className) {
    // Null for an unknown name, since value() returns a default TLinkedForm.
    return linkedForms().value(className).formClass;
}

TCustomGraphForm* TGraphFormClasses::create(const QMetaObject* formClass) {
    const TLinkedForm linked = linkedForms().value(QString::fromLatin1(formClass->className()));
    // The factory is used only if the entry is for this very meta-object and has one.
    if (linked.formClass == formClass && linked.create)
        return linked.create();
    // A class registered with the catalogue alone is made by Qt's factory (its constructor must
    // not throw).
    QObject* object = formClass->newInstance(Q_ARG(QWidget*, nullptr));
    auto* form = qobject_cast<TCustomGraphForm*>(object);
    // An object that is not a chart form is deleted and nullptr is returned.
    if (!form)
        delete object;
    return form;
}
