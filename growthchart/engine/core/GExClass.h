#pragma once
// Base classes of the engine's component tree, the class registry for streamed pages and the
// handler tables through which streamed event names reach the code of a page.
#include "growthchart/engine/core/GExTypes.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <any>
#include <functional>
#include <type_traits>

class TGExCustomData;
class TGExManager;
class TGPixConv;

// Warnings the engine shows to the user; tests and headless tools replace the sink.
class TGExMessages {
public:
    using Sink = std::function<void(const QString& caption, const QString& text)>;
    static void warning(const QString& caption, const QString& text);
    // Returns the previous sink; an empty sink restores the fallback.
    static Sink setSink(Sink sink);
    // Where warnings go while no sink is set: the graph control installs a message box here;
    // without one they go to the log.
    static void setFallback(Sink fallback);
};

// Depth-first search of the objects below root by object name; null for an empty name.
QObject* FindComponentByName(const QObject* root, const QString& name);

template <typename F> struct TGExIsStdFunction : std::false_type {};
template <typename R, typename... A>
struct TGExIsStdFunction<std::function<R(A...)>> : std::true_type {};
// What a handler table stores: the std::function type of an event.
template <typename F>
concept TGExHandlerType = TGExIsStdFunction<F>::value;

// A form (or any object owning a page) publishes its event handlers by name here. A handler is
// stored as the std::function type of the events it serves, for a stream binds only that exact
// type: name the type, add<TGExDrawEvent>("BoxDraw", [..](..) {..}), and a lambda whose
// parameters do not fit it does not compile.
class TGExHandlerTable {
public:
    template <TGExHandlerType F> void add(const QString& name, F handler) {
        handlers_[name] = std::move(handler);
    }
    const std::any* find(const QString& name) const {
        auto it = handlers_.constFind(name);
        return it == handlers_.constEnd() ? nullptr : &it.value();
    }

private:
    QHash<QString, std::any> handlers_;
};

// The warning for a handler found by name whose type does not fit the event it is named for.
QString WrongHandlerTypeText(const QString& handler, const QString& event);

// Implemented by forms that own pages, so that a stream's handler names resolve against them.
class IGExHandlerSource {
public:
    virtual ~IGExHandlerSource() = default;
    virtual const TGExHandlerTable& handlerTable() const = 0;
};

class TGExComponent : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGExComponent(QObject* owner = nullptr);

    QString Name() const { return objectName(); }
    bool isLoading() const { return loading_; }
    virtual void setLoading(bool loading) { loading_ = loading; }
    // Called once the stream of this component and its children has been read.
    virtual void Loaded() {}

    // Event name -> handler name, as read from or written to a stream.
    const QMap<QString, QString>& eventHandlerNames() const { return eventHandlerNames_; }
    enum TBindResult { brBound, brUnknownEvent, brWrongType };
    // Binds a handler found by name; brWrongType when the event exists but takes another type.
    TBindResult bindEvent(const QString& event, const QString& handlerName,
                          const std::any& handler);
    virtual QStringList eventNames() const { return {}; }

protected:
    virtual bool assignEvent(const QString& event, const std::any& handler);
    template <typename F> static bool assignIf(F& field, const std::any& handler) {
        if (const F* f = std::any_cast<F>(&handler)) {
            field = *f;
            return true;
        }
        return false;
    }

private:
    bool loading_ = false;
    QMap<QString, QString> eventHandlerNames_;
};

enum TGExDataChangedEventType { dceBeforeNotifyChildren, dceBeforeDoDefault, dceAfterDoDefault };
using TGExSomethingChangedEvent = std::function<void(
    QObject* sender, TGExCustomData* data, TGExDataChangedEventType type, bool doDefault)>;

class TGExGenericObject : public TGExComponent {
    Q_OBJECT
    Q_PROPERTY(
        QStringList ComponentProperties READ ComponentProperties WRITE setComponentProperties)
public:
    Q_INVOKABLE explicit TGExGenericObject(QObject* owner = nullptr);
    ~TGExGenericObject() override;

    // Owner changes go through CanBeParent; a refusal throws EExtentedGraphObject.
    virtual bool CanBeParent(QObject* parent) const;
    void SetOwner(QObject* owner);

    // The top of the chain of engine objects above this one, and that top when it is a manager.
    TGExGenericObject* Root() const;
    TGExManager* Manager() const { return Root()->AsManager(); }
    // This object as the manager of a page, or null: how the layers below the manager find it
    // without knowing its class.
    virtual TGExManager* AsManager() { return nullptr; }

    virtual void DoDataChanged(TGExCustomData* data) {}
    virtual void DataChanged(TGExCustomData* data);
    virtual void PixConvChanged(TGPixConv* conv);
    virtual void AllLoaded();

    // Engine objects directly below this one, in component order.
    QList<TGExGenericObject*> childObjects() const;

    QStringList ComponentProperties() const { return componentProperties_; }
    void setComponentProperties(const QStringList& list) { componentProperties_ = list; }
    // Assigns the pending "ComponentProperties" through the manager's FindByName.
    void resolveComponentProperties();

    QStringList eventNames() const override { return {"OnDataChanged"}; }
    TGExSomethingChangedEvent OnDataChanged;

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;

private:
    QStringList componentProperties_;
};

// Moves object to just before `before` among its owner's children (at the end when null).
void moveChildBefore(QObject* owner, QObject* object, QObject* before);

// Creates streamed components by class name.
class TGExClassRegistry {
public:
    static void add(const QMetaObject* meta);
    static const QMetaObject* find(const QString& className);
    // The new component has no owner yet.
    static QObject* create(const QString& className);
};
