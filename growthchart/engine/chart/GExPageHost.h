#pragma once
// What the visual objects of a page ask of the manager at the page's root. The manager knows the
// visual objects; they reach it only through this interface.
#include <QRegion>

class TGCustomDrawer;
class TGExGenericObject;
class TGPixConv;

class IGExPageHost {
public:
    virtual ~IGExPageHost() = default;
    virtual TGPixConv& PixConv() = 0;
    virtual TGCustomDrawer* GDrawer() = 0;
    // True while the page is shown by a view that repaints what is invalidated.
    virtual bool HasView() const = 0;
    virtual void InvalidateRegion(const QRegion& region, bool erase) = 0;
    // An object of the page goes away: it leaves whatever the page keeps of it.
    virtual void ObjectGoing(TGExGenericObject* object) = 0;
};
