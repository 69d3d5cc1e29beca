// The chart form base: wiring of a loaded page, the mouse rules between selecting and zooming,
// point hints and clicks, printing through the dialog into a PDF, and copying to the clipboard.
#include "TestChartForms.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExText.h"
#include "support/Pixels.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

using Options = TGraphControl::TGraphControlOptions;

// Renders page 1 of a PDF at 20 dots per inch with pdftoppm.
QImage renderPdf(const QString& pdf, const QString& outBase) {
    QProcess p;
    p.start("pdftoppm", {"-r", "20", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, outBase});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(outBase + ".png");
}

// A shown test form with one visit of weight 5 at age 2 on its curve.
struct ShownForm {
    TTestChartForm form;
    // Member order matters here: form is declared before control, so Graph() is called on a form
    // that is already built.
    TChartGraphControl* control = form.Graph();
    TGExVisitData* visit = nullptr;
    ShownForm() {
        // The visit is filled in before notifyChanged, so the chart builds its single curve point
        // from CA 2 and Weight 5.
        visit = form.Data()->AddVisit();
        visit->Field("CA")->setAsFloat(2);
        visit->Field("Weight")->setAsFloat(5);
        form.Data()->notifyChanged();
        form.resize(640, 520);
        form.show();
        control->grab(); // painted once: pixel conversion of the shown zoom
    }
    qreal scale() const { return form.GraphBox()->pixelsPerMM(); }
    // Millimetres times pixels per millimetre, rounded by toPoint; at 3 px/mm, (20, 20) mm gives
    // pixel (60, 60).
    QPoint pixel(QPointF mm) const { return (mm * scale()).toPoint(); }
    // The visit's point on the page, in millimetres.
    QPointF pointMM() const {
        auto* chart = qobject_cast<TGExGraphObject*>(form.GraphManager()->FindByName("Chart"));
        TGExCustomCurve* curve = chart->Curves().first();
        // BuildPoints refreshes the list before it is read, and first() relies on the one visit
        // yielding a point.
        curve->BuildPoints();
        const TCurvePoint& p = curve->Points().first();
        // Curve points are relative to the chart object, so adding the chart's page origin gives
        // page millimetres that pixel() can convert.
        return chart->pageOriginMM() + QPointF(double(p.X), double(p.Y));
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(control, Qt::LeftButton, {}, from);
        // The move is built by hand so that it carries Qt::LeftButton as held, which turns press,
        // move and release into a drag.
        QMouseEvent move(QEvent::MouseMove, to, control->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &move);
        QTest::mouseRelease(control, Qt::LeftButton, {}, to);
    }
};

class PdfOutput : public ::testing::Test {
protected:
    // Printing is pointed at a PDF in the temporary directory through QUORVIK_PRINT_PDF, and later
    // tests check that file with QFile::exists. The previous value is kept so that TearDown can
    // put it back.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("utskrift.pdf");
        saved = qgetenv("QUORVIK_PRINT_PDF");
        qputenv("QUORVIK_PRINT_PDF", pdf.toUtf8());
    }
    void TearDown() override { qputenv("QUORVIK_PRINT_PDF", saved); }
    // QTemporaryDir removes the directory and the PDFs in it when the fixture is destroyed.
    QTemporaryDir dir;
    QString pdf;
    QByteArray saved;
};

} // namespace

TEST(CustomGraphForm, LoadedPageIsWiredToTheForm) {
    const FailOnWarnings noWarnings;
    // The version line is swapped only around construction, because the loaded page picks it up
    // into its text objects. It is restored at once so that later forms see the program's own
    // line.
    const QString programLine = GraphVersionLine();
    SetGraphVersionLine("QV, 2004-12-13 VCL ver 1.3 (test)");
    TTestChartForm form;
    SetGraphVersionLine(programLine);
    TChartGraphControl* control = form.Graph();
    ASSERT_NE(control, nullptr);
    // A freshly loaded form starts zoomed to page height.
    EXPECT_EQ(form.GraphBox()->ZoomState(), TGExGraphScrollBox::gzsPageHeight);
    EXPECT_EQ(control->PopupMenu(), form.GraphPopupMenu());
    QStringList items;
    // Separators are recorded as "-", so the comparison checks the menu's layout and not just its
    // entries.
    for (QAction* a : form.GraphPopupMenu()->actions())
        items << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(items,
              (QStringList{"Zoom to page width", "Zoom to page height", "-", "Copy to clipboard"}));
    // Each of the three handlers must have been assigned by the form's wiring.
    EXPECT_TRUE(control->OnDblClick && control->OnGraphMouseAction && control->OnShowHint);
    // The empty option set of the definition became zooming by rubber band.
    EXPECT_EQ(control->Options(), Options(TGraphControl::gcoDrawSelection));
    // The version line goes to "TextVersionNo" when the page has no "TextVemra".
    auto* version = qobject_cast<TGExTextObject*>(form.GraphManager()->FindByName("TextVersionNo"));
    EXPECT_EQ(version->Text(), QStringList{"QV, 2004-12-13 VCL ver 1.3 (test)"});
    // Every object gets the mouse-up rule unless it has a handler of its own.
    auto* box = qobject_cast<TGExVisualObject*>(form.GraphManager()->FindByName("Box"));
    // Calls the object's handler directly; boxMouseUps counts entries into the form's rule, so 1
    // shows the default handler was attached.
    box->MouseUp(Qt::LeftButton, {}, QPointF(1, 1));
    EXPECT_EQ(form.boxMouseUps, 1);
    // "Chart" is made selectable and also gets the mouse-up rule.
    EXPECT_TRUE(form.GraphManager()->FindByName("Chart")->property("Selectable").toBool());
    EXPECT_TRUE(
        qobject_cast<TGExVisualObject*>(form.GraphManager()->FindByName("Chart"))->OnMouseUp);

    // The context menu of the page is the form's.
    form.resize(400, 300);
    form.show();
    // The context menu event is sent directly, so the check does not depend on how the platform
    // triggers context menus.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(20, 20),
                              control->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(control, &context);
    EXPECT_TRUE(form.GraphPopupMenu()->isVisible());
    // The popup is closed before the menu actions are triggered.
    form.GraphPopupMenu()->hide();

    // The menu zooms the box.
    form.CtxZoomToPageWidth()->trigger();
    EXPECT_EQ(form.GraphBox()->ZoomState(), TGExGraphScrollBox::gzsPageWidth);
    // Page height was already the starting state, so switching to width and back shows that both
    // actions work.
    form.CtxZoomToPageHeight()->trigger();
    EXPECT_EQ(form.GraphBox()->ZoomState(), TGExGraphScrollBox::gzsPageHeight);
}

TEST(CustomGraphForm, DefinitionSettingsOfItsOwnAreKept) {
    const FailOnWarnings noWarnings;
    const QString programLine = GraphVersionLine();
    // A short, distinct line makes it plain which text object received it.
    SetGraphVersionLine("QV");
    TInlineChartForm form;
    SetGraphVersionLine(programLine);
    // The definition's PopupMenu names "OwnMenu", and the check below shows the control got this
    // very menu.
    auto* menu = new QMenu(&form);
    menu->setObjectName("OwnMenu");
    int own = 0;
    // The handler is registered under its name before loading, because the definition's events
    // refer to handlers by name.
    form.handlers().add("OwnDblClick", TNotifyEvent([&](QObject*) { ++own; }));
    // This definition sets its own options, menu and double-click handler. Unlike the empty option
    // set in the previous test, each of these must survive the form's wiring.
    form.LoadPageDefinition(R"({"graph": {
        "properties": {"Options": "gcoSelectObject|gcoSizeObject", "PopupMenu": "OwnMenu"},
        "events": {"OnDblClick": "OwnDblClick"}},
        "page": {"class": "TGExManager", "children": [
            {"class": "TGExTextObject", "name": "TextVersionNo"},
            {"class": "TGExTextObject", "name": "TextVemra"}]}})");
    TChartGraphControl* control = form.Graph();
    EXPECT_EQ(control->PopupMenu(), menu);
    // Calling OnDblClick runs the registered lambda, so own reaching 1 shows the form's own
    // double-click rule did not replace it.
    control->OnDblClick(control);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(control->Options(),
              Options(TGraphControl::gcoSelectObject) | TGraphControl::gcoSizeObject);
    // "TextVemra" wins over "TextVersionNo".
    auto text = [&](const char* name) {
        return qobject_cast<TGExTextObject*>(form.GraphManager()->FindByName(name))->Text();
    };
    EXPECT_EQ(text("TextVemra"), QStringList{"QV"});
    // With "TextVemra" present, "TextVersionNo" keeps its default text.
    EXPECT_EQ(text("TextVersionNo"), QStringList{"New text"});

    // A form without a page has no graph and nothing to wire, print or copy.
    TInlineChartForm empty;
    // "{}" has no page, so Graph() stays null, and printing and copying must return without
    // throwing.
    empty.LoadPageDefinition("{}");
    EXPECT_EQ(empty.Graph(), nullptr);
    EXPECT_NO_THROW(empty.PrintGraph(false));
    EXPECT_NO_THROW(empty.CopyToClipboard());
}

TEST(CustomGraphForm, SelectingAndZoomingByMouse) {
    const FailOnWarnings noWarnings;
    ShownForm f;
    TChartGraphControl* control = f.control;
    auto& box = *f.form.GraphBox();
    // The scale at page-height zoom, the baseline for both drags.
    const qreal before = f.scale();

    // A band without height does not zoom; a real one zooms to the selection.
    f.drag(f.pixel({20, 20}), f.pixel({60, 20}));
    EXPECT_EQ(box.ZoomState(), TGExGraphScrollBox::gzsPageHeight);
    EXPECT_EQ(f.scale(), before);
    // A 25 x 20 mm band must enlarge the scale by more than half, since the view had shown the
    // whole page height.
    f.drag(f.pixel({20, 20}), f.pixel({45, 40}));
    EXPECT_EQ(box.ZoomState(), TGExGraphScrollBox::gzsSelection);
    EXPECT_GT(f.scale(), before * 1.5);
    // The zoom is reset and the control repainted, so pixel() maps at page-height scale again for
    // the clicks below.
    box.setZoomState(TGExGraphScrollBox::gzsPageHeight);
    control->grab();

    // A double-click switches to selecting and moving; other options stay.
    control->setOptions(control->Options() | TGraphControl::gcoCalcValues);
    QTest::mouseDClick(control, Qt::LeftButton, {}, f.pixel({50, 70}));
    EXPECT_EQ(control->Options(), Options(TGraphControl::gcoSelectObject) |
                                      TGraphControl::gcoMoveObject | TGraphControl::gcoCalcValues);
    // A click on empty page with nothing selected goes back to the rubber band.
    QTest::mouseClick(control, Qt::LeftButton, {}, f.pixel({50, 70}));
    EXPECT_EQ(control->Options(),
              Options(TGraphControl::gcoDrawSelection) | TGraphControl::gcoCalcValues);

    // Moving the one selected object puts it on the rectangle.
    auto* chart = qobject_cast<TGExVisualObject*>(f.form.GraphManager()->FindByName("Chart"));
    f.form.GraphManager()->Selection().Add(chart);
    // The chart's current pixel rectangle, shifted right by 4 mm. The expected left of 14 mm means
    // it started at 10 mm, and the top stays at 5 mm.
    const QRect target = chart->pagePixelRect().translated(f.pixel({4, 0}).x(), 0);
    f.form.GraphGraphMouseAction(control, gmaMoveObject, target);
    // Half a millimetre absorbs the rounding from pixels back to millimetres.
    EXPECT_NEAR(double(chart->MMLeft()), 14, 0.5);
    EXPECT_NEAR(double(chart->MMTop()), 5, 0.5);
}

TEST(CustomGraphForm, HintsAndClicksOnCurvePoints) {
    const FailOnWarnings noWarnings;
    ShownForm f;
    QList<std::pair<TGExVisitData*, QString>> hints, clicks;
    // The hint string is passed by reference, and what the receiver writes becomes the tooltip
    // text checked below.
    f.form.OnPointHint = [&](const TGExNearestVisit& p, QString& hint) {
        hints.append({p.Visit, p.Curve->FieldNameY()});
        hint = "Vikt 5 kg";
    };
    f.form.OnPointClick = [&](const TGExNearestVisit& p) {
        clicks.append({p.Visit, p.Curve->FieldNameY()});
    };
    const QPoint onPoint = f.pixel(f.pointMM());
    // The test relies on a point 3 mm off diagonally lying outside the range in which a curve
    // point is found.
    const QPoint off = f.pixel(f.pointMM() + QPointF(3, 3));

    // Help events of type ToolTip are sent directly instead of waiting for the hover timer.
    QHelpEvent away(QEvent::ToolTip, off, f.control->mapToGlobal(off));
    QApplication::sendEvent(f.control, &away);
    EXPECT_TRUE(hints.isEmpty());
    QHelpEvent over(QEvent::ToolTip, onPoint, f.control->mapToGlobal(onPoint));
    QApplication::sendEvent(f.control, &over);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_EQ(hints[0].first, f.visit);
    EXPECT_EQ(hints[0].second, "Weight");
    EXPECT_EQ(QToolTip::text(), "Vikt 5 kg");

    // Only a left click on a point is passed on.
    QTest::mouseClick(f.control, Qt::RightButton, {}, onPoint);
    QTest::mouseClick(f.control, Qt::LeftButton, {}, off);
    EXPECT_TRUE(clicks.isEmpty());
    QTest::mouseClick(f.control, Qt::LeftButton, {}, onPoint);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0].first, f.visit);

    // Without receivers nothing happens.
    f.form.OnPointHint = nullptr;
    // With no hint receiver, the same event must add nothing and must not fail.
    QApplication::sendEvent(f.control, &over);
    EXPECT_EQ(hints.size(), 1);
}

TEST_F(PdfOutput, PrintsThePageFittedIntoThePdf) {
    const FailOnWarnings noWarnings;
    TTestChartForm form;
    // Prints without showing the dialog, into the PDF named by the environment variable.
    form.PrintGraph(false);
    const QImage page = renderPdf(pdf, dir.filePath("page"));
    ASSERT_FALSE(page.isNull());
    // 100 x 80 mm is landscape: fitted into the printable area of A4 landscape, centred.
    ASSERT_GT(page.width(), page.height());
    // The expected placement is rebuilt from Qt's own A4 landscape printable area, in millimetres.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // The scale that fits 100 x 80 mm into the area. For an area of 277 x 190 mm, s = min(2.77,
    // 2.375) = 2.375, and the 237.5 mm wide page is centred with 19.75 mm on each side.
    const qreal s = std::min(area.width() / 100, area.height() / 80);
    const QPointF origin(area.left() + (area.width() - 100 * s) / 2,
                         area.top() + (area.height() - 80 * s) / 2);
    auto at = [&](QPointF mm) {
        // Page millimetres to PDF pixels at the 20 dpi render, 20 / 25.4 pixels per millimetre.
        return ((origin + mm * s) * 20 / 25.4).toPoint();
    };
    const QPoint boxCentre = at({90, 10});
    // Tolerance 40 allows for edge blending at such a coarse render.
    EXPECT_TRUE(qvtest::pixelIs(page, boxCentre.x(), boxCentre.y(), QColor(0, 255, 0), 40));
    const QPoint blank = at({90, 30});
    EXPECT_TRUE(qvtest::pixelIs(page, blank.x(), blank.y(), Qt::white, 10));
    // A print without the dialog leaves the line emulation dithered.
    EXPECT_EQ(form.LineDrawingEmulation(), lmDithered);

    // Without fitting, the page keeps its size in millimetres from the printable area's corner.
    form.PrintDialog()->setScaling(TGExManager::gpsKeepProportion);
    form.PrintGraph(false);
    const QImage trueSize = renderPdf(pdf, dir.filePath("true"));
    ASSERT_FALSE(trueSize.isNull());
    auto mm = [&](QPointF p) {
        return ((area.topLeft() + p) * 20 / 25.4).toPoint();
    };
    EXPECT_TRUE(
        qvtest::pixelIs(trueSize, mm({90, 10}).x(), mm({90, 10}).y(), QColor(0, 255, 0), 40));
    EXPECT_TRUE(qvtest::pixelIs(trueSize, mm({90, 30}).x(), mm({90, 30}).y(), Qt::white, 10));
    // At 150 mm, past the 100 mm page width, the picture is still white, so the page was not
    // enlarged.
    EXPECT_TRUE(qvtest::pixelIs(trueSize, mm({150, 10}).x(), mm({150, 10}).y(), Qt::white, 10));
}

TEST_F(PdfOutput, PrintDialogKeepsItsChoicesAndCancelPrintsNothing) {
    const FailOnWarnings noWarnings;
    TTestChartForm form;
    TGExPrintDialog* dialog = form.PrintDialog();
    // Lets the print dialog be shown even though output goes to the PDF file.
    dialog->setShowForFileOutput(true);
    QStringList seen;
    QGroupBox* firstGroup = nullptr;
    // Each call queues the answer for the next print dialog. accept, mode and fit are copied into
    // the lambda because it runs after answer has returned, while seen and firstGroup are shared
    // by reference.
    auto answer = [&](bool accept, int mode, bool fit) {
        whenPrintDialogShows([&, accept, mode, fit](QPrintDialog* d) {
            const auto groups = d->findChildren<QGroupBox*>("pnlSpecialOptions");
            seen << QString::number(groups.size());
            // Anything but exactly one group is rejected, so printing ends and seen keeps the
            // count for the final comparison.
            if (groups.size() != 1)
                return d->reject();
            QGroupBox* g = groups.first();
            if (!firstGroup)
                firstGroup = g;
            // The first dialog's group is remembered, so "same" on later dialogs shows that one
            // group is reused across dialogs.
            seen << (g == firstGroup ? "same" : "new") << g->title();
            auto* modes = g->findChild<QComboBox*>("cbLineDrawingEmulation");
            auto* fitBox = g->findChild<QCheckBox*>("cbFitToPage");
            // The state is recorded before this answer changes it, so seen shows what each dialog
            // opened with.
            seen << modes->currentText() << (fitBox->isChecked() ? "fit" : "no fit");
            modes->setCurrentIndex(mode);
            fitBox->setChecked(fit);
            accept ? d->accept() : d->reject();
        });
    };

    answer(false, lmDefault, false);
    form.PrintGraph(true);
    EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled print wrote a file";
    // The rejected dialog's choice of lmDefault is not kept.
    EXPECT_EQ(dialog->LineDrawingEmulation(), lmDithered);

    answer(true, lmDotted, false);
    form.PrintGraph(true);
    EXPECT_TRUE(QFile::exists(pdf));
    // The accepted choice is kept by the form as well as the dialog.
    EXPECT_EQ(form.LineDrawingEmulation(), lmDotted);
    // An unchecked fit box gives keep-proportion with both centring flags.
    EXPECT_EQ(dialog->Scaling(),
              TGExManager::gpsKeepProportion | TGExManager::gpsCenterH | TGExManager::gpsCenterV);

    answer(false, lmDefault, true);
    form.PrintGraph(true);
    // Traced: the cancel's lmDefault and no fit were dropped, so the second dialog again opens
    // Dithered and fit. The accepted Dotted and no fit carry over into the third.
    EXPECT_EQ(seen, (QStringList{"1", "same", "Special options", "Dithered", "fit", "1", "same",
                                 "Special options", "Dithered", "fit", "1", "same",
                                 "Special options", "Dotted", "no fit"}));
    // The group outlives the dialogs, hidden.
    ASSERT_NE(dialog->SpecialOptions(), nullptr);
    // After the dialogs close, the group still exists and is hidden.
    EXPECT_FALSE(dialog->SpecialOptions()->isVisible());
}

TEST(CustomGraphForm, CopiesThePageAsVectorAndBitmap) {
    const FailOnWarnings noWarnings;
    TTestChartForm form;
    // The clipboard is cleared, so whatever is found afterwards comes from the copy.
    QGuiApplication::clipboard()->clear();
    form.CtxCopyToClipboard()->trigger();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasFormat("image/svg+xml"));
    ASSERT_TRUE(mime->hasImage());
    const QImage bitmap = qvariant_cast<QImage>(mime->imageData());
    // Pixels per millimetre at screen resolution. At 96 dpi f is about 3.78, so the 100 x 80 mm
    // page should be int(377.95) x int(302.36) = 377 x 302.
    const qreal f = TGPixConv::screenDpi() / 25.4;
    EXPECT_EQ(bitmap.size(), QSize(int(100 * f), int(80 * f)));
    EXPECT_TRUE(qvtest::pixelIs(bitmap, int(90 * f), int(10 * f), QColor(0, 255, 0), 10));
    EXPECT_TRUE(qvtest::pixelIs(bitmap, int(90 * f), int(30 * f), Qt::white, 10));
    // The vector picture draws the same page.
    QSvgRenderer svg(mime->data("image/svg+xml"));
    ASSERT_TRUE(svg.isValid());
    // 200 x 160 is 2 px per mm, so (180, 20) is the box at (90, 10) mm. The black fill makes any
    // area the picture leaves uncovered fail the later white checks.
    QImage drawn(200, 160, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    EXPECT_TRUE(qvtest::pixelIs(drawn, 180, 20, QColor(0, 255, 0), 10));
}
