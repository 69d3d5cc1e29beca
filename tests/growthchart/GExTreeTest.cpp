// Page tree and manager: page geometry, tree rules, lookups, the data-change cascade and
// deferred painting.
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExVisu.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Runs f and returns the message of the Exception it throws, or an empty QString when f returns
// normally, so each test can compare the engine's exact wording. Any other exception type passes
// through to gtest.
template <typename F> QString thrownMessage(F f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// The manager starts on A4 portrait, 210 x 297 mm. Setting a size by hand switches the page to
// custom and takes the orientation from the longer side, and the main visual object follows the
// page size.
TEST(GExManager, PageGeometryFollowsSizeTypeAndOrientation) {
    TGExManager manager;
    auto* main = new TGExVisualObject(&manager);
    EXPECT_EQ(manager.PageType(), TGExManager::gpA4);
    EXPECT_EQ(manager.PageSizeX(), 210);
    EXPECT_EQ(manager.PageSizeY(), 297);

    // Setting 297 wide and then 210 high makes width greater than height, so the orientation reads
    // as landscape.
    manager.setPageSizeX(297);
    manager.setPageSizeY(210);
    EXPECT_EQ(manager.PageType(), TGExManager::gpCustom);
    EXPECT_EQ(manager.Orientation(), TGExManager::goLandScape);
    EXPECT_EQ(main->MMWidth(), 297);
    EXPECT_EQ(main->MMHeight(), 210);

    // Choosing A4 again keeps the current landscape orientation, so the sizes stay 297 x 210
    // instead of going back to portrait.
    manager.setPageType(TGExManager::gpA4);
    EXPECT_EQ(manager.PageSizeX(), 297);
    EXPECT_EQ(manager.PageSizeY(), 210);

    // Changing the orientation swaps the two sizes, and the main object's width follows to 210.
    manager.setOrientation(TGExManager::goPortrait);
    EXPECT_EQ(manager.PageSizeX(), 210);
    EXPECT_EQ(manager.PageSizeY(), 297);
    EXPECT_EQ(main->MMWidth(), 210);

    // A square custom page is portrait.
    manager.setPageSizeX(297);
    EXPECT_EQ(manager.Orientation(), TGExManager::goPortrait);
}

// SetOwner checks the owner's type. A visual object is refused a plain generic owner and a null
// owner, and a manager is refused a visual owner.
TEST(GExManager, OwnersAreCheckedWithTheEngineMessages) {
    TGExManager manager;
    TGExGenericObject plain;
    TGExVisualObject visual;
    EXPECT_EQ(thrownMessage([&] { visual.SetOwner(&plain); }),
              "TGExGenericObject object could not be parent of TGExVisualObject");
    EXPECT_EQ(thrownMessage([&] { visual.SetOwner(nullptr); }),
              "Nil object could not be parent of TGExVisualObject");
    EXPECT_EQ(thrownMessage([&] { manager.SetOwner(&visual); }),
              "TGExVisualObject object could not be parent of TGExManager");
    // The refused calls must not have reparented the object, so its parent is still null.
    EXPECT_EQ(visual.parent(), nullptr);

    // Manager() resolves through any depth of visual parents, so the object two levels down
    // reports the same manager.
    auto* owned = new TGExVisualObject;
    owned->SetOwner(&manager);
    EXPECT_EQ(owned->Manager(), &manager);
    auto* nested = new TGExVisualObject;
    nested->SetOwner(owned);
    EXPECT_EQ(nested->Manager(), &manager);
    // A tree under a plain object has no manager.
    auto* loose = new TGExGenericObject(&plain);
    EXPECT_EQ(loose->Manager(), nullptr);
}

// FindByName searches depth first in creation order and compares names without case. So the "X"
// inside the first panel is found before the later top-level "X".
TEST(GExManager, LookupsByNameAreDepthFirstAndIgnoreCase) {
    TGExManager manager;
    auto* first = new TGExVisualObject(&manager);
    first->setObjectName("Panel");
    auto* deep = new TGExVisualObject(first);
    deep->setObjectName("X");
    auto* main = new TGExVisualObject(&manager);
    main->setObjectName("MainVisualObject");
    auto* later = new TGExVisualObject(&manager);
    later->setObjectName("X");

    EXPECT_EQ(manager.FindByName("X"), deep);
    EXPECT_EQ(manager.FindByName("x"), deep);
    EXPECT_EQ(manager.FindByName("mainVISUALobject"), main);
    EXPECT_EQ(manager.FindByName("Missing"), nullptr);
    // With no name, GetMainVisualObject returns the first visual child, not the one named
    // MainVisualObject. With a name, it looks that name up without case.
    EXPECT_EQ(manager.GetMainVisualObject(), first);
    EXPECT_EQ(manager.GetMainVisualObject("mainvisualobject"), main);
}

// Only visual objects may enter the selection. The canvas of a fresh manager refuses Handle() with
// a generic message, and a canvas made without a manager refuses with its own message. The
// messages are compared word for word, spacing included.
TEST(GExManager, SelectionAndCanvasRefuseMisuse) {
    TGExManager manager;
    auto* scale = new TGExGenericObject(&manager);
    EXPECT_EQ(thrownMessage([&] { manager.Selection().Add(scale); }),
              "TGExGenericObjectis not TGExGenericVisualObject object");
    EXPECT_EQ(thrownMessage([&] { manager.Canvas().Handle(); }), "Undeterminated error");
    EXPECT_EQ(thrownMessage([] { TGExManagerCanvas(nullptr).Handle(); }),
              "TGExManagerCanvas need an GExManager");

    auto* visual = new TGExVisualObject(&manager);
    manager.Selection().Add(visual);
    EXPECT_TRUE(visual->Selected());
    delete visual; // leaves the selection on destruction
    EXPECT_EQ(manager.Selection().Count(), 0);
    // Also when it goes with its parent.
    auto* panel = new TGExVisualObject(&manager);
    auto* nested = new TGExVisualObject(panel);
    manager.Selection().Add(nested);
    // Deleting the panel also deletes its nested child through Qt parent ownership, and that child
    // leaves the selection as well.
    delete panel;
    EXPECT_EQ(manager.Selection().Count(), 0);
}

// Logs every data-change notification it receives. The OnDataChanged hook writes the phase name
// and the DoDataChanged override writes "default", so a single log shows the order in which the
// manager visits the tree.
class Recorder : public TGExGenericObject {
public:
    Recorder(QObject* owner, QString name, QStringList* log) : TGExGenericObject(owner) {
        setObjectName(name);
        OnDataChanged = [this, log](QObject*, TGExCustomData*, TGExDataChangedEventType type,
                                    bool) {
            // The table is indexed by the event type, so it relies on the three
            // TGExDataChangedEventType values being 0, 1 and 2 in this order.
            static const char* names[] = {"before-children", "before-default", "after-default"};
            log->append(objectName() + ":" + names[type]);
        };
        log_ = log;
    }
    void DoDataChanged(TGExCustomData*) override { log_->append(objectName() + ":default"); }

private:
    QStringList* log_;
};

// For each object the cascade first sends before-children, then handles each child completely in
// creation order. Only after that does it send before-default, run DoDataChanged and send
// after-default. That is the expected order for P with children A and B.
TEST(GExManager, DataChangeCascadeRunsParentsAroundChildren) {
    QStringList log;
    TGExManager manager;
    auto* parent = new Recorder(&manager, "P", &log);
    new Recorder(parent, "A", &log);
    new Recorder(parent, "B", &log);
    TGExCustomData data;
    manager.setData(&data); // setting the data notifies once
    // The notification from setData is dropped from the log, so only the change below is compared.
    log.clear();

    data.notifyChanged();
    EXPECT_EQ(
        log, QStringList({"P:before-children", "A:before-children", "A:before-default", "A:default",
                          "A:after-default", "B:before-children", "B:before-default", "B:default",
                          "B:after-default", "P:before-default", "P:default", "P:after-default"}));
}

// BeginDataUpdate and EndDataUpdate nest. Changes made inside are held back, and only the end that
// closes the outermost begin may run the cascade.
TEST(GExManager, NestedDataUpdatesRunTheCascadeOnceAtTheOutermostEnd) {
    QStringList log;
    TGExManager manager;
    new Recorder(&manager, "R", &log);
    TGExCustomData data;
    manager.setData(&data);
    log.clear();
    // Counts complete cascades as the number of times R's default handler has run.
    auto cascades = [&] {
        return log.count("R:default");
    };

    manager.BeginDataUpdate();
    manager.BeginDataUpdate();
    data.notifyChanged();
    data.notifyChanged();
    // This end closes only the inner begin, so nothing runs yet, even with two changes pending.
    manager.EndDataUpdate(2);
    EXPECT_EQ(cascades(), 0);
    // The outermost end runs a single cascade for both pending changes.
    manager.EndDataUpdate(2);
    EXPECT_EQ(cascades(), 1);

    // Mode 2 without a pending change does nothing; mode 1 always notifies.
    manager.BeginDataUpdate();
    manager.EndDataUpdate(2);
    EXPECT_EQ(cascades(), 1);
    manager.BeginDataUpdate();
    manager.EndDataUpdate(1);
    EXPECT_EQ(cascades(), 2);
    // An unbalanced end is harmless.
    manager.EndDataUpdate(1);
    EXPECT_EQ(cascades(), 2);
}

// A Paint call made from inside a paint draws nothing. The manager keeps its region and emits
// invalidated with it after the outer paint ends.
TEST(GExManager, PaintRequestDuringPaintIsDeferredAndInvalidatedAfterwards) {
    TGExManager manager;
    auto* main = new TGExVisualObject(&manager);
    main->setMMWidth(210);
    main->setMMHeight(297);
    main->setBackGroundColor(clWhite);
    QList<QRegion> invalidated;
    QObject::connect(&manager, &TGExManager::invalidated,
                     [&](const QRegion& region, bool) { invalidated.append(region); });
    QImage nested(21, 30, QImage::Format_RGB32);
    nested.fill(Qt::black);
    int draws = 0;
    // The hook is called for several draw event types. Only deBeforeDraw is counted, so draws
    // counts how often the main object was drawn.
    main->OnDraw = [&](QObject*, TGExManager* m, TGExDrawEventType type) {
        if (type != deBeforeDraw)
            return;
        ++draws;
        QPainter inner(&nested);
        m->Paint(inner, 0, QRegion(0, 0, 5, 5), nested.rect());
    };
    QImage image(21, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
    }
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(nested.pixelColor(2, 2), QColor(Qt::black)); // nothing drawn while painting
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    // Exactly one invalidation arrives, holding only the nested 5 x 5 region; the outer paint
    // emits none of its own.
    ASSERT_EQ(invalidated.size(), 1);
    EXPECT_EQ(invalidated.first(), QRegion(0, 0, 5, 5));
}

// The drawer comes from OnCreateGDrawer on first use and is then kept, so two GDrawer() calls run
// the hook once. The manager also gives the drawer its own pixel converter.
TEST(GExManager, CreationHooksSupplyTheBackEnd) {
    TGExManager manager;
    auto* drawer = new TGCustomDrawer;
    int calls = 0;
    manager.OnCreateGDrawer = [&](QObject*, TGCustomDrawer*& d) {
        ++calls;
        d = drawer;
    };
    EXPECT_EQ(manager.GDrawer(), drawer);
    EXPECT_EQ(manager.GDrawer(), drawer);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(drawer->PixConv(), &manager.PixConv());
}

} // namespace
