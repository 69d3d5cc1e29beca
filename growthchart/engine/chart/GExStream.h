#pragma once
// Page definitions as JSON documents: each component with its class, name, published
// properties that differ from the class defaults, event handler names and children.
//
//   {"class": "TGExManager", "name": "Page", "properties": {"PageType": "gpA4"},
//    "events": {"OnDataChanged": "PageDataChanged"}, "children": [ ... ]}
//
// Sub-objects owned by a component (a font) are nested property objects, owned collections (the
// SD lines of a reference) arrays of their items' properties; references to other components are
// their names, resolved through the tree after loading.
#include "growthchart/engine/core/GExClass.h"

#include <QByteArray>
#include <QJsonObject>

class TGExStreamer {
public:
    // The built-in engine classes; other units add theirs with TGExClassRegistry::add.
    static void registerEngineClasses();

    static QJsonObject writeComponent(const QObject* component);
    static QByteArray save(const QObject* component);

    // Reads a component tree below owner. Handler names resolve against form (when null, the
    // first IGExHandlerSource among owner and its parents). Throws Exception on a malformed
    // document; a missing handler is reported once and left unset.
    static QObject* load(const QByteArray& json, QObject* owner, QObject* form = nullptr);
    // Reads a stored component into an existing one of the same class (its children are added).
    static void loadInto(QObject* target, const QByteArray& json, QObject* form = nullptr);
};
