#pragma once
// The page manager: root of a chart page's object tree, owner of the page geometry, the data
// source, the drawing back end and the selection; renders to screen, printer and metafile.
#include "growthchart/engine/chart/GExPageHost.h"
#include "growthchart/engine/core/GExClass.h"
#include "growthchart/engine/patient/GExCustDat.h"
#include "growthchart/engine/draw/GPixConv.h"

#include <QMutex>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <memory>

class QPainter;
class QPaintDevice;
class TGCustomDrawer;
class TGExGenericVisualObject;
class TGExManager;

// Drawing parameters every render starts from.
class TGCustomParameters : public QObject {
    Q_OBJECT
public:
    explicit TGCustomParameters(QObject* owner = nullptr) : QObject(owner) {}
    int colorMode = 0; // 0 colour, 1 grey, 2 black and white
    int lineMode = 0;  // TLineMode
    double penGamma = 1;
    double brushGamma = 1;
};

class TGCustomManager : public QObject {
    Q_OBJECT
public:
    explicit TGCustomManager(QObject* owner = nullptr);
    ~TGCustomManager() override;

    TGPixConv& PixConv() { return pixConv_; }
    TGCustomDrawer* Drawer() const { return drawer_; }
    void SetDrawer(TGCustomDrawer* drawer);
    TGCustomParameters* Parameters() const { return parameters_; }
    void SetParameters(TGCustomParameters* parameters);

protected:
    TGPixConv pixConv_;
    TGCustomDrawer* drawer_ = nullptr;
    TGCustomParameters* parameters_ = nullptr;
};

// The drawing manager of a TGExManager: render mode and the painter being drawn on.
class TGCustomManagerForEx : public TGCustomManager {
    Q_OBJECT
public:
    explicit TGCustomManagerForEx(TGExManager* owner);

    TGRenderMode RenderMode() const { return mode_; }
    void SetRenderMode(TGRenderMode mode) { mode_ = mode; }
    QPainter* Painter() const { return painter_; }
    QRect Rect() const { return rect_; }

    // Draws the page into rect of the painter's device; clip limits what is drawn (pixels).
    void Render(QPainter& painter, TGRenderMode mode, const QRect& rect, const QRegion& clip,
                qreal deviceDpiX, qreal deviceDpiY);

private:
    TGExManager* manager_;
    TGRenderMode mode_ = rmNone;
    QPainter* painter_ = nullptr;
    QRect rect_;
};

// The painter of the manager's target, handed out only while a target is set.
class TGExManagerCanvas {
public:
    explicit TGExManagerCanvas(TGExManager* manager) : manager_(manager) {}
    QPainter* Handle() const;

private:
    TGExManager* manager_;
};

// A list of objects that reports insertions and removals.
class TGExGenericObjectList {
public:
    std::function<void(TGExGenericObject*, bool inserted)> OnNotify;
    bool requireVisual = false;

    void Add(TGExGenericObject* object);
    bool Remove(TGExGenericObject* object);
    void Clear();
    bool Contains(const TGExGenericObject* object) const;
    int Count() const { return int(items_.size()); }
    TGExGenericObject* Item(int i) const { return items_.at(i); }
    const QList<TGExGenericObject*>& Items() const { return items_; }

private:
    QList<TGExGenericObject*> items_;
};

// The window a page is shown in (the graph control); the manager asks it to repaint.
class IGExPageView {
public:
    virtual ~IGExPageView() = default;
    // The view's client rectangle in pixels.
    virtual QRect ViewRect() const = 0;
    virtual void UpdateView(const QRegion& region) = 0;
};

using TCreateGManagerEvent = std::function<void(QObject* sender, TGCustomManagerForEx*& manager)>;
using TCreateGDrawerEvent = std::function<void(QObject* sender, TGCustomDrawer*& drawer)>;
using TCreateGParametersEvent =
    std::function<void(QObject* sender, TGCustomParameters*& parameters)>;

class TGExManager : public TGExGenericObject, public IGExPageHost {
    Q_OBJECT
public:
    enum TGraphOrientation { goPortrait, goLandScape };
    Q_ENUM(TGraphOrientation)
    enum TGraphPageType { gpA4, gpCustom };
    Q_ENUM(TGraphPageType)
    enum TGExPrintScalingOption {
        gpsFitToPage = 1,
        gpsKeepProportion = 2,
        gpsCenterH = 4,
        gpsCenterV = 8
    };

private:
    Q_PROPERTY(TGraphOrientation Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(TGraphPageType PageType READ PageType WRITE setPageType)
    Q_PROPERTY(TGPointValue PageSizeX READ PageSizeX WRITE setPageSizeX)
    Q_PROPERTY(TGPointValue PageSizeY READ PageSizeY WRITE setPageSizeY)
    Q_PROPERTY(QString Description READ Description WRITE setDescription)
    Q_PROPERTY(TGExCustomData* Data READ Data WRITE setData)

public:
    Q_INVOKABLE explicit TGExManager(QObject* owner = nullptr);
    ~TGExManager() override;

    bool CanBeParent(QObject* parent) const override;
    TGExManager* AsManager() override { return this; }

    TGraphOrientation Orientation();
    void setOrientation(TGraphOrientation o);
    TGraphPageType PageType();
    void setPageType(TGraphPageType t);
    TGPointValue PageSizeX();
    TGPointValue PageSizeY();
    void setPageSizeX(TGPointValue x);
    void setPageSizeY(TGPointValue y);
    QString Description() const { return description_; }
    void setDescription(const QString& d) { description_ = d; }
    TGExCustomData* Data() const { return data_; }
    void setData(TGExCustomData* data);

    // Depth-first search of the owned components by object name.
    QObject* FindByName(const QString& name) const;
    // The first visual child; with a name, the first one of that name (case ignored).
    TGExGenericVisualObject* GetMainVisualObject(const QString& name = QString()) const;

    // Data changes: nested suspension; mode 1 always notifies, mode 2 only when pending.
    void BeginDataUpdate();
    void EndDataUpdate(int mode = 2);
    bool dataUpdateSuspended() const { return dataSuspend_ > 0; }

    // Painting: nested suspension collecting the invalid region.
    void BeginPaint();
    void EndPaint(int mode = 2);
    bool paintSuspended() const { return paintSuspend_ > 0; }
    void InvalidateRegion(const QRegion& region, bool erase) override;

    // Paints the page on a screen device; flags 1 keep proportions, 2 centre horizontally,
    // 4 centre vertically. rect empty: the control's client rectangle.
    virtual void Paint(QPainter& painter, int flags, const QRegion& region,
                       const QRect& rect = QRect());
    // Prints on a printer-like device (QPrinter, QPdfWriter, QImage) with TGExPrintScaling flags.
    virtual void Print(QPainter& painter, int scaling, const QRect& rect = QRect());
    // Writes the page as a vector file: ".pdf" or ".svg". False when the file cannot be written.
    bool ExportMetafile(const QString& fileName);

    // Hit tests, deepest visual object first; nullptr when none.
    virtual TGExGenericVisualObject* HitTestPixel(int x, int y, bool selectable);
    virtual TGExGenericVisualObject* HitTestMM(bool selectable, QPointF point);

    TGCustomManagerForEx* GManager();
    TGCustomDrawer* GDrawer() override;
    TGCustomParameters* GParameters();
    TGPixConv& PixConv() override { return GManager()->PixConv(); }
    TGExManagerCanvas& Canvas() { return canvas_; }

    TGExGenericObjectList& Selection() { return selection_; }
    // The view the page is shown in; the view sets itself and clears itself before it goes.
    IGExPageView* View() const { return view_; }
    void SetView(IGExPageView* view) { view_ = view; }
    bool HasView() const override { return view_ != nullptr; }
    void ObjectGoing(TGExGenericObject* object) override { selection_.Remove(object); }

    void Loaded() override;

    QStringList eventNames() const override;
    TCreateGManagerEvent OnCreateGManager;
    TCreateGDrawerEvent OnCreateGDrawer;
    TCreateGParametersEvent OnCreateGParameters;

signals:
    // A region of the control needs repainting (pixels of the control).
    void invalidated(const QRegion& region, bool erase);
    void pageChanged();

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;
    virtual TGCustomManagerForEx* CreateGManager();
    virtual TGCustomDrawer* CreateGDrawer();
    virtual TGCustomParameters* CreateGParameters();
    virtual void ModeChanged() {}

private:
    class ScreenState {
    public:
        explicit ScreenState(TGExManager& manager);
        ~ScreenState();

    private:
        TGExManager& manager_;
        TGPixConv conv_;
        TGRenderMode mode_;
    };

    void onDataChanged(TGExCustomData* data);
    void afterPageChange();

    QString description_;
    QPointer<TGExCustomData> data_;
    QMetaObject::Connection dataConnection_;
    QRecursiveMutex renderLock_;
    TGExManagerCanvas canvas_{this};
    TGExGenericObjectList selection_;
    int paintSuspend_ = 0;
    QRegion invalidRegion_;
    int dataSuspend_ = 0;
    bool dataPending_ = false;
    TGCustomManagerForEx* gManager_ = nullptr;
    IGExPageView* view_ = nullptr;
};
