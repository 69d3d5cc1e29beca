/*
 * Saves a component tree to indented JSON and builds it back. Writing records each component's
 * class and name, the stored properties that differ from a fresh instance of its class, its event
 * handler names, and its registered child components. Reading creates objects through the class
 * registry, binds events, reads properties and recurses into children. It only queues properties
 * that reference another component by name. finish must then run once on the root: it resolves
 * those names, clears every loading flag, and calls Loaded on each created component.
 */
#include "growthchart/engine/chart/GExStream.h"

#include "growthchart/engine/core/GExColl.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/patient/GExCustDat.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/engine/chart/GExText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QSet>
#include <memory>

namespace {
bool isLongDouble(const QMetaProperty& p) {
    // long double values travel through JSON as double, so precision beyond a double is lost on
    // save.
    return p.metaType() == QMetaType::fromType<long double>();
}

bool isObjectPointer(const QMetaProperty& p) {
    // Such properties hold an owned sub-object, an owned collection, or a reference to another
    // component.
    return p.metaType().flags() & QMetaType::PointerToQObject;
}

// A fresh instance per class gives the defaults a stored property is compared with.
const QObject* defaultInstance(const QMetaObject* meta) {
    // One default instance per class is kept for the life of the program. If newInstance fails,
    // the null result is cached too, and callers then write every stored property.
    static QHash<const QMetaObject*, std::shared_ptr<QObject>> cache;
    auto it = cache.constFind(meta);
    if (it != cache.constEnd())
        return it.value().get();
    QObject* object = meta->newInstance(Q_ARG(QObject*, nullptr));
    cache.insert(meta, std::shared_ptr<QObject>(object));
    return object;
}

QJsonValue toJson(const QMetaProperty& prop, const QVariant& value) {
    if (isLongDouble(prop))
        return double(value.value<long double>());
    // Enums are written by key name; flags are written as their keys joined by "|". Numbers become
    // doubles, string lists become arrays, and anything else becomes a string.
    if (prop.isEnumType()) {
        const QMetaEnum e = prop.enumerator();
        const int v = value.toInt();
        return e.isFlag() ? QString::fromLatin1(e.valueToKeys(v))
                          : QString::fromLatin1(e.valueToKey(v));
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(value.toStringList());
    default:
        return value.toString();
    }
}

QJsonObject writeProperties(const QObject* object, const QObject* defaults);

QJsonArray writeCollection(const TGExCollection* collection) {
    QJsonArray items;
    for (int i = 0; i < collection->ItemCount(); ++i) {
        const TGExCollectionItem* item = collection->ItemAt(i);
        // Each item is compared with a fresh instance of its own class, not with another item.
        items.append(writeProperties(item, defaultInstance(item->metaObject())));
    }
    return items;
}

QJsonObject writeProperties(const QObject* object, const QObject* defaults) {
    const auto* item = qobject_cast<const TGExCollectionItem*>(object);
    QJsonObject props;
    const QMetaObject* meta = object->metaObject();
    // Only properties declared below QObject are written, which leaves out objectName; non-stored
    // and read-only ones are skipped too.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty prop = meta->property(i);
        if (!prop.isStored() || !prop.isWritable())
            continue;
        const QVariant value = prop.read(object);
        const QVariant fallback = defaults ? prop.read(defaults) : QVariant();
        // A null pointer writes nothing. An owned collection is written as an array only when it
        // has items.
        if (isObjectPointer(prop)) {
            const QObject* target = value.value<QObject*>();
            if (!target)
                continue;
            if (auto* collection = qobject_cast<const TGExCollection*>(target);
                collection && target->parent() == object) {
                if (collection->ItemCount() > 0)
                    props.insert(QString::fromLatin1(prop.name()), writeCollection(collection));
                continue;
            }
            // An owned non-component sub-object is written as a nested object, compared with the
            // default's own sub-object, and omitted when nothing differs. Anything else is written
            // as a reference by objectName.
            if (target->parent() == object && !qobject_cast<const TGExComponent*>(target)) {
                const QJsonObject nested =
                    writeProperties(target, defaults ? fallback.value<QObject*>() : nullptr);
                if (!nested.isEmpty())
                    props.insert(QString::fromLatin1(prop.name()), nested);
            } else {
                props.insert(QString::fromLatin1(prop.name()), target->objectName());
            }
            continue;
        }
        const bool differs = !defaults || value != fallback;
        // Collection items decide for themselves through StoresProperty, which is how TSdInfo
        // drops a default Text; other objects write only values differing from the defaults.
        if (item ? !item->StoresProperty(prop, differs) : !differs)
            continue;
        props.insert(QString::fromLatin1(prop.name()), toJson(prop, value));
    }
    return props;
}

// A reference property to be written once every object exists, with the component path it named.
struct Fixup {
    QObject* object;
    QMetaProperty prop;
    QString name;
};

class Reader {
public:
    Reader(QObject* form) : form_(form) {}

    QObject* create(const QJsonObject& json, QObject* owner) {
        const QString className = json.value("class").toString();
        // An unregistered class name throws. On any failure while reading, the half-built object
        // and the children already parented to it are deleted before rethrowing.
        QObject* object = TGExClassRegistry::create(className);
        if (!object)
            throw Exception("Class " + className + " not found");
        try {
            // Engine objects take their owner through SetOwner; other objects are simply
            // reparented.
            if (auto* generic = qobject_cast<TGExGenericObject*>(object); generic && owner)
                generic->SetOwner(owner);
            else
                object->setParent(owner);
            read(object, json);
        } catch (...) {
            delete object;
            throw;
        }
        return object;
    }

    void read(QObject* object, const QJsonObject& json) {
        // The loading flag is raised before any property is read, so setters can tell a stream
        // from user edits; TSdInfos::Add relies on this.
        if (auto* c = qobject_cast<TGExComponent*>(object))
            c->setLoading(true);
        created_.append(object);
        if (json.contains("name"))
            object->setObjectName(json.value("name").toString());
        // Events are bound before properties, and children are created after them, each owned by
        // this object.
        bindEvents(object, json.value("events").toObject());
        readProperties(object, json.value("properties").toObject());
        for (const QJsonValue child : json.value("children").toArray()) {
            if (!child.isObject())
                throw Exception("Invalid component in " + object->objectName());
            create(child.toObject(), object);
        }
    }

    void finish(QObject* root) {
        // References are resolved before loading ends, and Loaded runs only after every flag is
        // cleared, so each Loaded sees the whole tree complete.
        resolveReferences(root);
        for (QObject* o : std::as_const(created_))
            if (auto* c = qobject_cast<TGExComponent*>(o))
                c->setLoading(false);
        for (QObject* o : std::as_const(created_))
            if (auto* c = qobject_cast<TGExComponent*>(o))
                c->Loaded();
    }

private:
    void bindEvents(QObject* object, const QJsonObject& events) {
        auto* component = qobject_cast<TGExComponent*>(object);
        for (auto it = events.begin(); it != events.end(); ++it) {
            const QString handler = it.value().toString();
            const std::any* found = nullptr;
            // Handlers are looked up in the nearest IGExHandlerSource, starting at the form (or at
            // the object) and moving up its parents.
            if (auto* source = handlerSource(object))
                found = source->handlerTable().find(handler);
            const auto bound = component && found ? component->bindEvent(it.key(), handler, *found)
                                                  : TGExComponent::brUnknownEvent;
            if (bound == TGExComponent::brBound)
                continue;
            // A handler of the wrong type warns every time. A missing handler, or an event the
            // component does not know, warns only once per handler name for this Reader.
            if (bound == TGExComponent::brWrongType)
                TGExMessages::warning("Streaming Error", WrongHandlerTypeText(handler, it.key()));
            else if (!reported_.contains(handler)) {
                reported_.insert(handler);
                TGExMessages::warning("Streaming Error", "Can not find " + handler + " method");
            }
        }
    }

    const IGExHandlerSource* handlerSource(QObject* object) const {
        for (QObject* o = form_ ? form_ : object; o; o = o->parent())
            if (auto* source = dynamic_cast<IGExHandlerSource*>(o))
                return source;
        return nullptr;
    }

    void readProperties(QObject* object, const QJsonObject& props) {
        const QMetaObject* meta = object->metaObject();
        for (auto it = props.begin(); it != props.end(); ++it) {
            const int index = meta->indexOfProperty(it.key().toLatin1().constData());
            // An unknown name (index -1) or a QObject-level property such as objectName throws.
            if (index < QObject::staticMetaObject.propertyCount())
                throw Exception("Property " + it.key() + " does not exist");
            const QMetaProperty prop = meta->property(index);
            const QJsonValue value = it.value();
            if (isObjectPointer(prop)) {
                auto* collection =
                    qobject_cast<TGExCollection*>(prop.read(object).value<QObject*>());
                // An array fills an owned collection; an object is read into the existing
                // sub-object, which is never created here. Any other value is queued as a
                // reference, and a non-string becomes an empty name that later resolves to null.
                if (collection && value.isArray()) {
                    readCollection(collection, value.toArray(), it.key());
                    continue;
                }
                if (value.isObject()) {
                    if (QObject* sub = prop.read(object).value<QObject*>())
                        readProperties(sub, value.toObject());
                } else {
                    fixups_.append({object, prop, value.toString()});
                }
                continue;
            }
            if (!prop.write(object, fromJson(prop, value, it.key())))
                throw Exception("Invalid property value for " + it.key());
        }
    }

    void readCollection(TGExCollection* collection, const QJsonArray& items, const QString& name) {
        // The collection is emptied and refilled inside one update bracket. EndUpdate also runs on
        // failure, so the bracket stays balanced.
        collection->BeginUpdate();
        try {
            collection->ClearItems();
            for (const QJsonValue item : items) {
                if (!item.isObject())
                    throw Exception("Invalid property value for " + name);
                readProperties(collection->AddItem(), item.toObject());
            }
        } catch (...) {
            collection->EndUpdate();
            throw;
        }
        collection->EndUpdate();
    }

    static QVariant fromJson(const QMetaProperty& prop, const QJsonValue& value,
                             const QString& name) {
        if (isLongDouble(prop)) {
            // A long double must arrive as a JSON number; a numeric string is rejected.
            if (!value.isDouble())
                throw Exception("Invalid property value for " + name);
            return QVariant::fromValue<long double>(value.toDouble());
        }
        if (prop.isEnumType()) {
            const QMetaEnum e = prop.enumerator();
            bool ok = false;
            const QByteArray key = value.toString().toLatin1();
            // For flags, an empty string means 0. An unknown key throws for both enums and flags.
            const int v =
                e.isFlag() ? (key.isEmpty() ? 0 : e.keysToValue(key, &ok)) : e.keyToValue(key, &ok);
            if (!ok && !(e.isFlag() && key.isEmpty()))
                throw Exception("Invalid property value for " + name);
            QVariant variant(v);
            variant.convert(prop.metaType());
            return variant;
        }
        if (prop.metaType().id() == QMetaType::QStringList) {
            // Non-string entries in the array become empty strings.
            QStringList list;
            for (const QJsonValue v : value.toArray())
                list.append(v.toString());
            return list;
        }
        QVariant variant = value.toVariant();
        // Values the property type cannot take throw instead of being written as defaults.
        if (!variant.convert(prop.metaType()))
            throw Exception("Invalid property value for " + name);
        return variant;
    }

    void resolveReferences(QObject* root) {
        // Names are resolved from the root if it is a manager, otherwise from the root's
        // Manager().
        TGExManager* manager = qobject_cast<TGExManager*>(root);
        if (!manager)
            if (auto* generic = qobject_cast<TGExGenericObject*>(root))
                manager = generic->Manager();
        for (const Fixup& f : std::as_const(fixups_)) {
            QString name = f.name;
            QObject* target = nullptr;
            if (manager) {
                // "Page.Panel.Text" names a path below the manager.
                const QString prefix = manager->objectName() + ".";
                if (!manager->objectName().isEmpty() && name.startsWith(prefix))
                    name = name.mid(prefix.size());
                QObject* owner = manager;
                // In "Page.Panel.Text", Page is found by the manager's FindByName, then Panel is
                // looked up among Page's descendants, then Text among Panel's. The first part that
                // is missing stops the walk.
                for (const QString& part : name.split('.')) {
                    target = owner == manager ? manager->FindByName(part)
                                              : owner->findChild<QObject*>(part);
                    if (!target)
                        break;
                    owner = target;
                }
            }
            // Without a manager, any non-empty name throws. An empty name writes a null reference.
            if (!target && !f.name.isEmpty())
                throw Exception("Component " + f.name + " not found");
            f.prop.write(f.object, QVariant::fromValue(target));
        }
    }

    QObject* form_;
    QList<QObject*> created_;
    QList<Fixup> fixups_;
    QSet<QString> reported_;
};

QJsonObject parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Exception("Invalid page definition: " + error.errorString());
    return doc.object();
}
} // namespace

// Every entry point calls this first, so the engine's class names can be created and looked up by
// the registry.
void TGExStreamer::registerEngineClasses() {
    for (const QMetaObject* meta :
         {&TGExManager::staticMetaObject, &TGExVisualObject::staticMetaObject,
          &TGExTextObject::staticMetaObject, &TGExCustomData::staticMetaObject,
          &TGExData::staticMetaObject, &TGExScaleObject::staticMetaObject,
          &TGExGraphObject::staticMetaObject, &TGExCustomCurve::staticMetaObject,
          &TGExUserReference::staticMetaObject, &TGExFileReference::staticMetaObject,
          &TGExCalculatedReference::staticMetaObject})
        TGExClassRegistry::add(meta);
}

QJsonObject TGExStreamer::writeComponent(const QObject* component) {
    registerEngineClasses();
    QJsonObject json;
    const QMetaObject* meta = component->metaObject();
    json.insert("class", QString::fromLatin1(meta->className()));
    if (!component->objectName().isEmpty())
        json.insert("name", component->objectName());
    // Only registered classes are compared with default values; for any other root, every stored
    // property is written.
    const QObject* defaults = TGExClassRegistry::find(QString::fromLatin1(meta->className()))
                                  ? defaultInstance(meta)
                                  : nullptr;
    const QJsonObject props = writeProperties(component, defaults);
    if (!props.isEmpty())
        json.insert("properties", props);
    if (auto* c = qobject_cast<const TGExComponent*>(component)) {
        QJsonObject events;
        for (auto it = c->eventHandlerNames().begin(); it != c->eventHandlerNames().end(); ++it)
            events.insert(it.key(), it.value());
        if (!events.isEmpty())
            json.insert("events", events);
    }
    QJsonArray children;
    // Children that are not registered components, such as fonts or collections, are not written
    // here; the properties above cover them.
    for (const QObject* child : component->children())
        if (qobject_cast<const TGExComponent*>(child) &&
            TGExClassRegistry::find(QString::fromLatin1(child->metaObject()->className())))
            children.append(writeComponent(child));
    if (!children.isEmpty())
        json.insert("children", children);
    return json;
}

QByteArray TGExStreamer::save(const QObject* component) {
    return QJsonDocument(writeComponent(component)).toJson(QJsonDocument::Indented);
}

QObject* TGExStreamer::load(const QByteArray& json, QObject* owner, QObject* form) {
    registerEngineClasses();
    const QJsonObject root = parse(json);
    // Handlers are looked up from the form, or from the owner when no form is given. If finish
    // fails, the new tree is deleted.
    Reader reader(form ? form : owner);
    QObject* object = reader.create(root, owner);
    try {
        reader.finish(object);
    } catch (...) {
        delete object;
        throw;
    }
    return object;
}

void TGExStreamer::loadInto(QObject* target, const QByteArray& json, QObject* form) {
    registerEngineClasses();
    const QJsonObject root = parse(json);
    // The stream must describe the target's own class. Its name is dropped so the target keeps its
    // name, while the stream's properties overwrite the target's and its children are created as
    // new objects.
    if (root.value("class").toString() != QString::fromLatin1(target->metaObject()->className()))
        throw Exception("Class " + root.value("class").toString() + " does not match " +
                        QString::fromLatin1(target->metaObject()->className()));
    Reader reader(form ? form : target);
    QJsonObject body = root;
    body.remove("name");
    reader.read(target, body);
    reader.finish(target);
}
