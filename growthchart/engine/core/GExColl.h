#pragma once
// Collections owned by a component (the SD lines of a reference): a stream keeps them as a list
// of each item's published properties.
#include <QMetaProperty>
#include <QObject>

class TGExCollectionItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether a stream keeps the property; by default when it differs from a fresh item's.
    virtual bool StoresProperty(const QMetaProperty& prop, bool differsFromDefault) const {
        Q_UNUSED(prop);
        return differsFromDefault;
    }
};

class TGExCollection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int ItemCount() const = 0;
    virtual TGExCollectionItem* ItemAt(int index) const = 0;
    // A new item at the end, as a stream adds it.
    virtual TGExCollectionItem* AddItem() = 0;
    virtual void ClearItems() = 0;
    // Changes between the two are announced once, at the end.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};
