// The graph control and its scroll box: mouse actions, selection, the double-click rule for
// in-place editing, and the zoom states.
#include "growthchart/engine/widget/GExCtrl.h"
#include "growthchart/engine/widget/GExScrl.h"
#include "growthchart/engine/widget/GExTextEditor.h"
#include "growthchart/engine/chart/GExStream.h"
#include "growthchart/engine/chart/GExText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A control at 1 pixel per millimetre with two selectable objects.
struct ControlFixture {
    TGraphControl control;
    qint64 now = 0;
    TGExVisualObject* box;
    TGExTextObject* text;
    QList<std::pair<TGraphMouseAction, QRect>> actions;

    ControlFixture() {
        // 210 x 297 px matches the default 210 x 297 mm page, so each pixel coordinate in these
        // tests equals the same number of millimetres.
        control.resize(210, 297);
        // The control reads press times from this clock, so tests set the gap between presses by
        // changing now and never wait.
        control.setClock([this] { return now; });
        TGExGenericVisualObject* main = control.MainVisualObject();
        // gaNone keeps the given millimetre bounds, so the box covers pixels 20..60 x 20..50 and a
        // click at (30, 30) lands on it.
        box = new TGExVisualObject(main);
        box->setAlign(TGExVisualObject::gaNone);
        box->SetBoundsMM({20, 20, 60, 50});
        box->setSelectable(true);
        // Editable and placed at 100..160 x 100..120 mm, so presses at (110, 110) reach it and a
        // quick second press can open its editor.
        text = new TGExTextObject(main);
        text->setAlign(TGExVisualObject::gaNone);
        text->SetBoundsMM({100, 100, 160, 120});
        text->setSelectable(true);
        text->setEditable(true);
        text->setText({"Vikt"});
        // Records each report in order with its pixel rectangle; the control only reports moves
        // and sizes and leaves applying them to this handler.
        control.OnGraphMouseAction = [this](QObject*, TGraphMouseAction a, const QRect& r) {
            actions.append({a, r});
        };
        control.grab(); // paints once: the page is now at 1 px per mm on screen
    }
    TGExGenericObjectList& selection() { return control.GraphManager()->Selection(); }
    // Press and release at one point with no move between, so the control sees a click rather than
    // a drag.
    void click(QPoint p, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(&control, Qt::LeftButton, mods, p);
        QTest::mouseRelease(&control, Qt::LeftButton, mods, p);
    }
    // The move event lists LeftButton among the held buttons, so the control treats it as a drag
    // from the press point to the release point.
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(&control, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, control.mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &move);
        QTest::mouseRelease(&control, Qt::LeftButton, {}, to);
    }
};

// A new control builds its own manager and main object: A4 bounds, white background.
TEST(TGraphControl, CreatesItsInternalPage) {
    TGraphControl control;
    TGExManager* manager = control.GraphManager();
    EXPECT_EQ(manager->objectName(), "gcInternalGraphManager");
    EXPECT_EQ(manager->parent(), &control);
    ASSERT_NE(control.MainVisualObject(), nullptr);
    EXPECT_EQ(control.MainVisualObject()->objectName(), "MainVisualObject");
    EXPECT_EQ(control.MainVisualObject()->BackGroundColor(), clWhite);
    EXPECT_EQ(control.MainVisualObject()->BoundsMM(), (TGRect{0, 0, 210, 297}));

    // A page change sizes the control to the page at the screen's resolution...
    const qreal pxPerMM = TGPixConv::screenDpi() / 25.4;
    // The control takes int(100 * pxPerMM) pixels; at 96 dpi that is int(377.95) = 377.
    manager->setPageSizeX(100);
    EXPECT_EQ(control.width(), int(100 * pxPerMM));
    EXPECT_EQ(control.MainVisualObject()->MMWidth(), 100);
    // ...and with AutoPageSize the control's size sets the page.
    control.setAutoPageSize(true);
    control.show();
    // With AutoPageSize the new pixel size becomes the page size; int truncation loses under one
    // pixel, hence the 0.3 mm tolerance, and 150 wider than 80 gives landscape.
    control.resize(int(150 * pxPerMM), int(80 * pxPerMM));
    // The control is shown, so its resize is handled through the event loop before the page is
    // read.
    QApplication::processEvents();
    EXPECT_NEAR(double(manager->PageSizeX()), 150, 0.3);
    EXPECT_NEAR(double(manager->PageSizeY()), 80, 0.3);
    EXPECT_EQ(manager->Orientation(), TGExManager::goLandScape);
}

TEST(TGraphControl, ClicksSelectAndShiftClickDeselectsWithoutEvent) {
    ControlFixture f;
    // The press hits the box, which becomes the only selected object with one gmaSelectObject
    // report.
    f.click({30, 30});
    ASSERT_EQ(f.selection().Count(), 1);
    EXPECT_EQ(f.selection().Item(0), f.box);
    ASSERT_EQ(f.actions.size(), 1);
    EXPECT_EQ(f.actions[0].first, gmaSelectObject);

    // A gap of 1000 ms keeps the next press from counting as a second press within 300 ms.
    f.now += 1000;
    // Shift on an unselected object adds it to the selection.
    f.click({110, 110}, Qt::ShiftModifier);
    EXPECT_EQ(f.selection().Count(), 2);
    f.now += 1000;
    f.actions.clear();
    // Shift on an already selected object removes it, and this deselection makes no report.
    f.click({30, 30}, Qt::ShiftModifier);
    EXPECT_EQ(f.selection().Count(), 1);
    EXPECT_EQ(f.selection().Item(0), f.text);
    EXPECT_TRUE(f.actions.isEmpty());

    // A click on the bare page clears the selection.
    f.now += 1000;
    // (200, 280) lies on the page but outside both objects.
    f.click({200, 280});
    EXPECT_EQ(f.selection().Count(), 0);
}

// A button on the page that handles its own presses.
class PressButton : public TGExVisualObject {
public:
    using TGExVisualObject::TGExVisualObject;
    int presses = 0;
    // The base MouseDown runs first so the object's pressed state is set; returning true consumes
    // the press, so the control neither selects nor reports it.
    bool MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF mm) override {
        TGExVisualObject::MouseDown(button, shift, mm);
        ++presses;
        return true;
    }
};

TEST(TGraphControl, AnObjectMayConsumeItsPress) {
    ControlFixture f;
    auto* button = new PressButton(f.control.MainVisualObject());
    button->setAlign(TGExVisualObject::gaNone);
    button->SetBoundsMM({150, 20, 170, 30});
    button->setSelectable(true);
    QList<QPointF> downs;
    // The handler receives the press position in millimetres relative to the object's own top left
    // corner.
    button->OnMouseDown = [&](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, TGPointValue x,
                              TGPointValue y) {
        downs.append(QPointF(double(x), double(y)));
    };
    // (155, 22) minus the button's corner (150, 20) gives the reported (5, 2).
    f.click({155, 22});
    EXPECT_EQ(button->presses, 1);
    EXPECT_FALSE(button->pressed()); // the release still reaches it
    EXPECT_EQ(downs, QList<QPointF>({QPointF(5, 2)}));
    EXPECT_EQ(f.selection().Count(), 0);
    EXPECT_TRUE(f.actions.isEmpty());
}

TEST(TGraphControl, DraggingReportsTheMovedAndSizedRectangles) {
    ControlFixture f;
    // The first click selects the box, so the drag below starts on a selected object.
    f.click({30, 30});
    f.now += 1000;
    f.actions.clear();
    // A drag by (10, 5) from inside the box reports the box's pixel rectangle shifted by the same
    // amount.
    f.drag({30, 30}, {40, 35});
    ASSERT_EQ(f.actions.size(), 1);
    EXPECT_EQ(f.actions[0].first, gmaMoveObject);
    EXPECT_EQ(f.actions[0].second, f.box->pagePixelRect().translated(10, 5));
    // The engine reports; the handler moves.
    EXPECT_EQ(f.box->MMLeft(), 20);

    f.now += 1000;
    f.actions.clear();
    // Only the width grows, by the 10 px the edge moved.
    f.drag({60, 35}, {70, 35}); // the right edge handle
    ASSERT_EQ(f.actions.size(), 1);
    EXPECT_EQ(f.actions[0].first, gmaSizeObjectByRight);
    EXPECT_EQ(f.actions[0].second, f.box->pagePixelRect().adjusted(0, 0, 10, 0));

    // Past the opposite edge the rectangle flips.
    f.now += 1000;
    f.actions.clear();
    // The right edge is dragged to x = 10, past the left edge at 20, so the reported rectangle has
    // its edges swapped; y keeps 20..49.
    f.drag({60, 35}, {10, 35});
    ASSERT_EQ(f.actions.size(), 1);
    EXPECT_EQ(f.actions[0].second, QRect(QPoint(9, 20), QPoint(20, 49)));
    // A locked object is selected but neither moved nor sized.
    f.box->setLocked(true);
    f.now += 1000;
    f.actions.clear();
    f.drag({30, 30}, {40, 35});
    ASSERT_EQ(f.actions.size(), 1);
    EXPECT_EQ(f.actions[0].first, gmaSelectObject);
}

TEST(TGraphControl, PrintingLeavesTheScreenScaleForTheMouse) {
    ControlFixture f;
    QImage sheet(1240, 1754, QImage::Format_RGB32); // A4 at 150 dpi
    // 5906 dots per metre is 150 dpi (150 / 0.0254), matching the sheet size.
    sheet.setDotsPerMeterX(5906);
    sheet.setDotsPerMeterY(5906);
    QPainter painter(&sheet);
    f.control.GraphManager()->Print(painter, TGExManager::gpsFitToPage);
    painter.end();
    // Hit-testing after printing still uses screen pixels at 1 px per mm, so (30, 30) still finds
    // the box.
    EXPECT_EQ(f.control.ObjectAt(30, 30), f.box);
    f.click({30, 30});
    EXPECT_EQ(f.selection().Count(), 1);
}

TEST(TGraphControl, AFailingDrawHandlerIsReportedOnceWithoutCrashing) {
    ControlFixture f;
    QStringList reported;
    // setSink returns the sink it replaces, restored below so later tests report as before.
    const auto previous = TGExMessages::setSink(
        [&](const QString& caption, const QString& text) { reported << caption + ": " + text; });
    f.box->OnDraw = [](QObject*, TGExManager*, TGExDrawEventType) {
        throw Exception("Drawer canvas not initialized!");
    };
    // The handler throws on every paint, yet after two grabs and pending events only one message
    // reaches the sink; (150, 150) lies outside both objects, so the page background was still
    // painted white.
    const QImage first = f.control.grab().toImage();
    f.control.grab();
    QApplication::processEvents();
    TGExMessages::setSink(previous);
    EXPECT_EQ(reported, QStringList({"Fel: Drawer canvas not initialized!"}));
    EXPECT_EQ(first.pixelColor(150, 150), QColor(Qt::white));
}

TEST(TGraphControl, HintsNameTheObjectAndItsMillimetres) {
    ControlFixture f;
    TGExGenericVisualObject* seen = nullptr;
    QPointF mm;
    f.control.OnShowHint = [&](QObject*, TGExGenericVisualObject* object, TGPointValue x,
                               TGPointValue y, QString& hint, bool& show) {
        seen = object;
        mm = QPointF(double(x), double(y));
        hint = "Vikt";
        show = false;
    };
    auto hover = [&](QPoint p) {
        QHelpEvent event(QEvent::ToolTip, p, f.control.mapToGlobal(p));
        QApplication::sendEvent(&f.control, &event);
    };
    // (25, 30) minus the box corner (20, 20) gives (5, 10) in the box's own millimetres.
    hover({25, 30});
    EXPECT_EQ(seen, f.box);
    EXPECT_EQ(mm, QPointF(5, 10));
    // No object lies at (200, 5), so the main object is reported; its origin is the page origin,
    // so the millimetres equal the pixels.
    hover({200, 5});
    EXPECT_EQ(seen, f.control.MainVisualObject());
    EXPECT_EQ(mm, QPointF(200, 5));
}

// The control's parent form; names in a loaded stream's events are looked up in this handler
// table.
class FormWidget : public QWidget, public IGExHandlerSource {
public:
    TGExHandlerTable table;
    const TGExHandlerTable& handlerTable() const override { return table; }
};

TEST(TGraphControl, LoadFromStreamReplacesThePageAndResolvesHandlersOnTheForm) {
    FormWidget form;
    int draws = 0;
    // Counts only deBeforeDraw calls, so one paint of the panel adds exactly 1.
    form.table.add("PanelDraw", TGExDrawEvent([&](QObject*, TGExManager*, TGExDrawEventType t) {
                       draws += t == deBeforeDraw;
                   }));
    auto* control = new TGraphControl(&form);
    control->resize(100, 60);
    control->LoadFromStream(R"({"class": "TGExManager", "name": "Page",
        "properties": {"PageSizeX": 100, "PageSizeY": 60, "PageType": "gpCustom",
                       "Orientation": "goLandScape"},
        "children": [{"class": "TGExVisualObject", "name": "MainVisualObject",
          "properties": {"MMWidth": 100, "MMHeight": 60, "BackGroundColor": 16777215},
          "children": [{"class": "TGExVisualObject", "name": "Panel",
                        "events": {"OnDraw": "PanelDraw"}}]}]})");
    TGExManager* manager = control->GraphManager();
    // The loaded manager is named "Page" in the stream, but the control keeps its internal name.
    EXPECT_EQ(manager->objectName(), "gcInternalGraphManager");
    EXPECT_EQ(manager->PageSizeX(), 100);
    ASSERT_NE(control->MainVisualObject(), nullptr);
    EXPECT_EQ(control->MainVisualObject()->objectName(), "MainVisualObject");
    EXPECT_EQ(control->MainVisualObject()->visualChildren().size(), 1);
    EXPECT_NE(manager->FindByName("Panel"), nullptr);
    control->grab();
    EXPECT_EQ(draws, 1);
    // A broken stream is an error and the shown page stays.
    for (const char* broken : {"{", R"({"class": "TGExVisualObject"})",
                               R"({"class": "TGExManager", "children": [{"class": "Nope"}]})"}) {
        EXPECT_THROW(control->LoadFromStream(broken), Exception) << broken;
        EXPECT_EQ(control->GraphManager(), manager);
        EXPECT_NE(manager->FindByName("Panel"), nullptr);
    }
}

TEST(TGraphControl, WithDrawSelectionEveryDragIsARubberBand) {
    ControlFixture f;
    f.control.setOptions(TGraphControl::gcoDrawSelection);
    // Although the press starts on the box, the drag draws a rubber band instead of moving it.
    f.drag({25, 25}, {120, 110}); // starts over an object
    ASSERT_EQ(f.actions.size(), 1);
    EXPECT_EQ(f.actions[0].first, gmaDrawSelection);
    EXPECT_EQ(f.actions[0].second, QRect(QPoint(25, 25), QPoint(120, 110)));
    EXPECT_EQ(f.selection().Count(), 0);
    // The band only reports its rectangle; it selects nothing and is cleared after the release.
    EXPECT_TRUE(f.control.feedbackRect().isNull());
}

TEST(TGraphControl, SecondPressWithin300MsStartsEditingAndEscapeKeepsTheText) {
    // A second press 250 ms after the first opens the editor; 350 ms does not.
    for (const auto& [gap, edits] : {std::pair{250, true}, std::pair{350, false}}) {
        ControlFixture f;
        f.control.show();
        f.click({110, 110});
        f.now += gap;
        QTest::mousePress(&f.control, Qt::LeftButton, {}, QPoint(110, 110));
        EXPECT_EQ(f.text->IsEditing(), edits) << gap;
        if (!edits)
            continue;
        auto* editor = dynamic_cast<TGExEditor*>(f.text->editor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->toPlainText(), "Vikt");
        // Escape discards the typed words, so the stored text keeps its single line "Vikt".
        QTest::keyClicks(editor, " och langd");
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(f.text->IsEditing());
        EXPECT_EQ(f.text->Text(), QStringList({"Vikt"}));
    }
}

TEST(TGraphControl, EnterStoresAndCtrlEnterBreaksTheLine) {
    ControlFixture f;
    f.control.show();
    TGExEditor* editor = TGExEditor::Start(f.text, &f.control, 1);
    EXPECT_EQ(f.text->editor(), editor);
    ASSERT_NE(editor, nullptr);
    // Selecting all first makes the typed text replace the current text.
    editor->selectAll();
    QTest::keyClicks(editor, "Vikt");
    // Ctrl+Return adds a line break and keeps editing; a plain Return then stores the text, one
    // list entry per line.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(editor, "kg");
    EXPECT_TRUE(f.text->IsEditing());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(f.text->IsEditing());
    EXPECT_EQ(f.text->Text(), QStringList({"Vikt", "kg"}));
}

TEST(TGraphControl, LosingTheFocusStoresTheEdit) {
    ControlFixture f;
    f.control.show();
    TGExEditor* editor = TGExEditor::Start(f.text, &f.control, 1);
    EXPECT_EQ(f.text->editor(), editor);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Langd");
    // Losing focus stores the edit like Return, not discarding it like Escape.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(editor, &focusOut);
    EXPECT_FALSE(f.text->IsEditing());
    EXPECT_EQ(f.text->Text(), QStringList({"Langd"}));
}

TEST(TGExGraphScrollBox, ZoomStatesSizeTheControl) {
    TGExGraphScrollBox scrollBox;
    scrollBox.setFrameShape(QFrame::NoFrame);
    scrollBox.resize(420, 300);
    auto* control = new TGraphControl;
    scrollBox.setGraphControl(control);
    // A second control is refused with EExtentedGraphObject while one is set.
    EXPECT_THROW(scrollBox.setGraphControl(new TGraphControl(&scrollBox)), EExtentedGraphObject);

    // Fitting the page height gives 300 px high and 300 * 210 / 297, about 212 px, wide.
    scrollBox.setZoomState(TGExGraphScrollBox::gzsPageHeight);
    EXPECT_EQ(control->height(), 300);
    EXPECT_NEAR(control->width(), 300 * 210 / 297.0, 1);

    // Fitting the width makes the control taller than the box, so the vertical scroll bar takes
    // its extent from the 420 px.
    scrollBox.setZoomState(TGExGraphScrollBox::gzsPageWidth);
    const int bar = scrollBox.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(control->width(), 420 - bar); // taller than the box: room for the scroll bar
    EXPECT_NEAR(control->height(), (420 - bar) * 297 / 210.0, 1);

    scrollBox.setZoomState(TGExGraphScrollBox::gzsPage);
    EXPECT_EQ(control->height(), 300);

    // With MaintainZoomSize a resize applies the zoom again; now the width limits.
    scrollBox.show();
    // At 420 x 600 the scale would be 600 / 297 = 2.02 by height but 420 / 210 = 2 by width; the
    // smaller wins, giving 420 x 594.
    scrollBox.resize(420, 600);
    QApplication::processEvents();
    EXPECT_EQ(control->width(), 420);
    EXPECT_EQ(control->height(), 594);
}

TEST(TGExGraphScrollBox, SelectionZoomIgnoresThinBandsAndStopsAt100PixelsPerMM) {
    TGExGraphScrollBox scrollBox;
    scrollBox.setFrameShape(QFrame::NoFrame);
    scrollBox.resize(400, 400);
    auto* control = new TGraphControl;
    scrollBox.setGraphControl(control);
    scrollBox.setZoomState(TGExGraphScrollBox::gzsPageHeight);
    const QSize before = control->size();

    // A band 1 px wide is ignored and the size stays.
    scrollBox.ZoomToSelection(QRect(10, 10, 1, 80));
    EXPECT_EQ(control->size(), before);

    // 40 mm wide band: the width fills the box.
    const qreal scale = scrollBox.pixelsPerMM();
    // A band 40 x 20 mm at (40, 60) mm, converted to pixels at the current scale.
    const QRect band(int(40 * scale), int(60 * scale), int(40 * scale), int(20 * scale));
    scrollBox.ZoomToSelection(band);
    // A 40 mm wide band filling 400 px gives 10 px per mm.
    EXPECT_NEAR(scrollBox.pixelsPerMM(), 400 / (band.width() / scale), 0.3);
    // The band is centred in the box.
    const int bar = scrollBox.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const qreal half = (400 - bar) / 2.0;
    // The view's centre in mm is the scroll position plus half the viewport, divided by the scale;
    // it should match the band's centre, (60, 70) mm.
    const QPointF centreMM = QPointF(scrollBox.horizontalScrollBar()->value() + half,
                                     scrollBox.verticalScrollBar()->value() + half) /
                             scrollBox.pixelsPerMM();
    EXPECT_NEAR(centreMM.x(), (band.left() + band.width() / 2.0) / scale, 0.2);
    EXPECT_NEAR(centreMM.y(), (band.top() + band.height() / 2.0) / scale, 0.2);

    // A 3 px band would need a larger zoom than allowed, so the scale stops at maxPixelsPerMM.
    scrollBox.ZoomToSelection(QRect(100, 100, 3, 3));
    EXPECT_NEAR(scrollBox.pixelsPerMM(), TGExGraphScrollBox::maxPixelsPerMM, 0.01);
}

} // namespace
