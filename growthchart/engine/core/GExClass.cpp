/*
 * Routes engine warnings, finds components by name, binds streamed event handlers by name, and
 * implements the engine object tree and the class registry for streamed pages. A warning goes to
 * the sink if one is set, else to the fallback, else to the log. Data changes run top-down through
 * the tree: each object's handler is called before and after its children and around its own
 * default. AllLoaded resolves an object's component properties before recursing into its children,
 * and does so only when the root of the tree is a manager.
 */
#include "growthchart/engine/core/GExClass.h"

#include <QDebug>
#include <QMetaProperty>

namespace {
// Function-local statics, so the sinks and the class map exist on first use whatever the static
// initialisation order; setSink replaces this one, setFallback the next.
TGExMessages::Sink& messageSink() {
    static TGExMessages::Sink sink;
    return sink;
}

TGExMessages::Sink& fallbackSink() {
    static TGExMessages::Sink sink;
    return sink;
}

QHash<QString, const QMetaObject*>& classes() {
    static QHash<QString, const QMetaObject*> map;
    return map;
}
} // namespace

// The sink set through setSink wins over the fallback, so a test can capture warnings even while
// the control has installed its message box.
void TGExMessages::warning(const QString& caption, const QString& text) {
    if (messageSink()) {
        messageSink()(caption, text);
        return;
    }
    if (fallbackSink()) {
        fallbackSink()(caption, text);
        return;
    }
    qWarning().noquote() << caption << ":" << text;
}

void TGExMessages::setFallback(Sink fallback) {
    fallbackSink() = std::move(fallback);
}

// Names of a page compare without case everywhere (here, the main visual object, component
// properties), as the page designer keeps them unique regardless of case.
QObject* FindComponentByName(const QObject* root, const QString& name) {
    if (name.isEmpty() || !root)
        return nullptr;
    // Pre-order: a child's own name is checked before its subtree, so in A(B named "x"), C named
    // "x" the nested B is returned, not C.
    for (QObject* child : root->children()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
        if (QObject* found = FindComponentByName(child, name))
            return found;
    }
    return nullptr;
}

// Handing back the previous sink lets a caller restore it afterwards.
TGExMessages::Sink TGExMessages::setSink(Sink sink) {
    Sink previous = messageSink();
    messageSink() = std::move(sink);
    return previous;
}

TGExComponent::TGExComponent(QObject* owner) : QObject(owner) {}

QString WrongHandlerTypeText(const QString& handler, const QString& event) {
    return "Method " + handler + " does not fit the " + event + " event";
}

TGExComponent::TBindResult TGExComponent::bindEvent(const QString& event,
                                                    const QString& handlerName,
                                                    const std::any& handler) {
    // Only a successful assignment records the handler name, so the names written back to a stream
    // are only those of bound events.
    if (!assignEvent(event, handler))
        return eventNames().contains(event) ? brWrongType : brUnknownEvent;
    eventHandlerNames_[event] = handlerName;
    return brBound;
}

bool TGExComponent::assignEvent(const QString&, const std::any&) {
    return false;
}

TGExGenericObject::TGExGenericObject(QObject* owner) : TGExComponent(owner) {}

TGExGenericObject::~TGExGenericObject() {
    // Children go while this object still is one of ours, so that they still find their
    // manager (and leave its selection) on the way out.
    const auto kids = childObjects();
    // Iterates a copy, as each deletion removes the child from children().
    for (TGExGenericObject* child : kids)
        delete child;
}

bool TGExGenericObject::CanBeParent(QObject* parent) const {
    return qobject_cast<TGExGenericObject*>(parent) != nullptr;
}

void TGExGenericObject::SetOwner(QObject* owner) {
    // The base CanBeParent refuses null, so SetOwner(nullptr) throws the "Nil object" message
    // unless a subclass accepts it.
    if (!CanBeParent(owner)) {
        const QString cls = QString::fromLatin1(metaObject()->className());
        if (!owner)
            throw EExtentedGraphObject("Nil object could not be parent of " + cls);
        throw EExtentedGraphObject(QString::fromLatin1(owner->metaObject()->className()) +
                                   " object could not be parent of " + cls);
    }
    setParent(owner);
}

TGExGenericObject* TGExGenericObject::Root() const {
    const TGExGenericObject* root = this;
    // Stops at the first parent that is not an engine object, such as a form owning the page.
    while (auto* up = qobject_cast<TGExGenericObject*>(root->parent()))
        root = up;
    return const_cast<TGExGenericObject*>(root);
}

QList<TGExGenericObject*> TGExGenericObject::childObjects() const {
    QList<TGExGenericObject*> list;
    for (QObject* child : children())
        if (auto* o = qobject_cast<TGExGenericObject*>(child))
            list.append(o);
    return list;
}

// The order is: handler with dceBeforeNotifyChildren, every child recursively, handler with
// dceBeforeDoDefault, DoDataChanged, handler with dceAfterDoDefault; doDefault is passed as true
// each time.
void TGExGenericObject::DataChanged(TGExCustomData* data) {
    if (OnDataChanged)
        OnDataChanged(this, data, dceBeforeNotifyChildren, true);
    for (TGExGenericObject* child : childObjects())
        child->DataChanged(data);
    if (OnDataChanged)
        OnDataChanged(this, data, dceBeforeDoDefault, true);
    DoDataChanged(data);
    if (OnDataChanged)
        OnDataChanged(this, data, dceAfterDoDefault, true);
}

void TGExGenericObject::PixConvChanged(TGPixConv* conv) {
    for (TGExGenericObject* child : childObjects())
        child->PixConvChanged(conv);
}

void TGExGenericObject::AllLoaded() {
    resolveComponentProperties();
    for (TGExGenericObject* child : childObjects())
        child->AllLoaded();
}

void TGExGenericObject::resolveComponentProperties() {
    TGExGenericObject* manager = Root();
    if (componentProperties_.isEmpty() || !manager->AsManager())
        return;
    const QMetaObject* meta = metaObject();
    for (const QString& entry : std::as_const(componentProperties_)) {
        // Entries read "Property:Component"; one with no colon, or with an empty side after
        // trimming, is skipped.
        const int colon = entry.indexOf(':');
        if (colon < 0)
            continue;
        const QString propName = entry.left(colon).trimmed();
        const QString compName = entry.mid(colon + 1).trimmed();
        if (propName.isEmpty() || compName.isEmpty())
            continue;
        for (int i = 0; i < meta->propertyCount(); ++i) {
            QMetaProperty prop = meta->property(i);
            // Only a property whose name matches without case and whose type is a QObject pointer
            // takes the component.
            if (QString::fromLatin1(prop.name()).compare(propName, Qt::CaseInsensitive) != 0 ||
                !(prop.metaType().flags() & QMetaType::PointerToQObject))
                continue;
            if (!prop.isStored()) {
                QString path;
                // Builds the dotted path of object names up to the manager, leaving the manager's
                // own name out, e.g. "Chart.Axis".
                for (const QObject* o = this; o && o != manager; o = o->parent())
                    path = path.isEmpty() ? o->objectName() : o->objectName() + "." + path;
                TGExMessages::warning(
                    "Information",
                    "Check for property " + path + "." + QString::fromLatin1(prop.name()) +
                        " declared with \"stored false\".\n This option was necessary with "
                        "old graph version for component properties. Now it should be removed.");
            }
            if (QObject* target = FindComponentByName(manager, compName))
                prop.write(this, QVariant::fromValue(target));
            // Stops at the first fitting property even when no component of that name exists; the
            // property then keeps its value.
            break;
        }
    }
}

bool TGExGenericObject::assignEvent(const QString& event, const std::any& handler) {
    if (event == "OnDataChanged")
        return assignIf(OnDataChanged, handler);
    return TGExComponent::assignEvent(event, handler);
}

void TGExClassRegistry::add(const QMetaObject* meta) {
    classes().insert(QString::fromLatin1(meta->className()), meta);
}

const QMetaObject* TGExClassRegistry::find(const QString& className) {
    return classes().value(className, nullptr);
}

QObject* TGExClassRegistry::create(const QString& className) {
    const QMetaObject* meta = find(className);
    if (!meta)
        return nullptr;
    // Calls the constructor taking a QObject* owner; Qt's newInstance returns null when the class
    // has no such Q_INVOKABLE constructor.
    QObject* object = meta->newInstance(Q_ARG(QObject*, nullptr));
    return object;
}

// Reparenting appends at the end of the children list, so the object and then every child from
// `before` on are re-added in turn. Example: A B C D, moving D before B, gives A B C D, then B and
// C re-added, giving A D B C. When `before` is not a child, only the object moves to the end.
void moveChildBefore(QObject* owner, QObject* object, QObject* before) {
    const QObjectList kids = owner->children();
    const QSignalBlocker block(object);
    object->setParent(nullptr);
    if (!before) {
        object->setParent(owner);
        return;
    }
    object->setParent(owner);
    bool after = false;
    for (QObject* child : kids) {
        if (child == before)
            after = true;
        if (after && child != object) {
            child->setParent(nullptr);
            child->setParent(owner);
        }
    }
}
