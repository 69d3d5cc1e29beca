/*
 * Turns a stored JSON page definition into a graph control inside a form's scroll box. read
 * fetches the bytes from Qt resources, and load parses them, creates the control and writes each
 * listed property through Qt's meta-property system. It then binds each listed event to a handler
 * from the form's handler table, places the control in the box and streams in the page component
 * tree. While load runs, engine warnings are passed through a filter that shows each distinct text
 * only once.
 */
#include "growthchart/app/PageDefinition.h"

#include "growthchart/app/ChartGraphControl.h"
#include "growthchart/app/GExLinkedText.h"
#include "growthchart/engine/widget/GExScrl.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QSet>
#include <memory>

namespace {

QJsonObject parse(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Rejects text that does not parse, and also any parsed document whose top level is not an
    // object.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Exception("Invalid page definition: " + error.errorString());
    return doc.object();
}

void setProperty(TChartGraphControl& control, QWidget* form, const QString& name,
                 const QJsonValue& value) {
    // PopupMenu names a QMenu child of the form. An empty name clears the menu, and a name with no
    // matching child throws.
    if (name == "PopupMenu") {
        const QString menuName = value.toString();
        auto* menu = menuName.isEmpty() ? nullptr : form->findChild<QMenu*>(menuName);
        if (!menuName.isEmpty() && !menu)
            throw Exception("Component " + menuName + " not found");
        control.setPopupMenu(menu);
        return;
    }
    const QMetaObject* meta = control.metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    // indexOfProperty returns -1 for an unknown name. Together with it, every index below
    // QWidget's property count is refused, so those properties cannot be set here.
    if (index < QWidget::staticMetaObject.propertyCount())
        throw Exception("Property " + name + " does not exist");
    const QMetaProperty prop = meta->property(index);
    QVariant variant;
    if (prop.isEnumType()) {
        const QMetaEnum e = prop.enumerator();
        const QByteArray keys = value.toString().toLatin1();
        // For a flag enum, an empty string means 0. For a plain enum, an empty string fails
        // keyToValue and throws.
        bool ok = keys.isEmpty() && e.isFlag();
        const int v = ok ? 0 : e.isFlag() ? e.keysToValue(keys, &ok) : e.keyToValue(keys, &ok);
        if (!ok)
            throw Exception("Invalid property value for " + name);
        variant = QVariant(v);
        variant.convert(prop.metaType());
    } else {
        // Any other property takes the JSON value converted to the property's type. A conversion
        // that fails throws.
        variant = value.toVariant();
        if (!variant.convert(prop.metaType()))
            throw Exception("Invalid property value for " + name);
    }
    if (!prop.write(&control, variant))
        throw Exception("Invalid property value for " + name);
}

// While a page loads, each engine warning is shown once, so that a handler missing from both
// the control's events and the page is reported once.
class OnceWarnings {
public:
    OnceWarnings() {
        // The previous sink is saved so that warnings can be forwarded to it and the destructor
        // can reinstall it.
        previous_ = TGExMessages::setSink([this](const QString& caption, const QString& text) {
            // Duplicates are detected by text alone. Equal text under a different caption is still
            // suppressed.
            if (shown_.contains(text))
                return;
            shown_.insert(text);
            if (previous_)
                previous_(caption, text);
            else if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                QMessageBox::warning(nullptr, caption, text);
        });
    }
    ~OnceWarnings() { TGExMessages::setSink(previous_); }

private:
    TGExMessages::Sink previous_;
    QSet<QString> shown_;
};

// Binds the control's events to handlers the form publishes; a missing one is reported.
class EventBinder {
public:
    EventBinder(TChartGraphControl& control, QWidget* form)
        : control_(control), source_(dynamic_cast<IGExHandlerSource*>(form)) {}

    void bind(const QString& event, const QString& handler) {
        if (event == "OnDblClick")
            assign(control_.OnDblClick, event, handler);
        else if (event == "OnGraphMouseAction")
            assign(control_.OnGraphMouseAction, event, handler);
        else if (event == "OnShowHint")
            assign(control_.OnShowHint, event, handler);
        else if (event == "OnDrawSelection")
            assign(control_.OnDrawSelection, event, handler);
        else
            throw Exception("Property " + event + " does not exist");
    }

private:
    template <typename F>
    void assign(F& field, const QString& event, const QString& handler) {
        const std::any* found = source_ ? source_->handlerTable().find(handler) : nullptr;
        // any_cast on a pointer returns null when the stored handler has a different type. That
        // case gets the wrong-type warning rather than the not-found one.
        if (const F* f = found ? std::any_cast<F>(found) : nullptr) {
            field = *f;
            return;
        }
        TGExMessages::warning("Streaming Error", found ? WrongHandlerTypeText(handler, event)
                                                       : "Can not find " + handler + " method");
    }

    TChartGraphControl& control_;
    const IGExHandlerSource* source_;
};

} // namespace

QByteArray TPageDefinition::read(const QString& name) {
    QFile file(":/pages/" + name + ".page.json");
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Page definition " + name + " not found");
    return file.readAll();
}

TChartGraphControl* TPageDefinition::load(const QByteArray& json, QWidget* form,
                                          TGExGraphScrollBox* box) {
    // A page may hold linked texts, which the engine's own classes do not include.
    TGExLinkedTextObject::Register();
    const QJsonObject root = parse(json);
    // A definition without "graph" yields null, even if it holds a "page".
    if (!root.contains("graph"))
        return nullptr;
    const QJsonObject graph = root.value("graph").toObject();
    // Created after parsing, so every warning from properties, events and page streaming passes
    // through the filter.
    const OnceWarnings once;
    // The unique_ptr deletes the control if any later step throws, including streaming after it
    // has been placed in the box.
    auto control = std::make_unique<TChartGraphControl>();
    control->setObjectName(graph.value("name").toString("Graph"));
    const QJsonObject props = graph.value("properties").toObject();
    for (auto it = props.begin(); it != props.end(); ++it)
        setProperty(*control, form, it.key(), it.value());
    EventBinder binder(*control, form);
    const QJsonObject events = graph.value("events").toObject();
    for (auto it = events.begin(); it != events.end(); ++it)
        binder.bind(it.key(), it.value().toString());
    // In the box (inside the form) first, so that the page's handler names find the form.
    box->setGraphControl(control.get());
    if (root.contains("page"))
        control->LoadFromStream(QJsonDocument(root.value("page").toObject()).toJson());
    // Ownership passes to the caller only after every step has succeeded.
    return control.release();
}
