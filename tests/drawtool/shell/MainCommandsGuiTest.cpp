// The main window's commands and controls beyond the close protocol: toolbar and menus, the
// drop-down buttons, new and closed images with their registrations, the tab bar, the
// watermark, the tool choice, help, the debug panel and the journal in the status bar.
#include "MainFormFixture.h"

#include "drawtool/sheet/uPainSheet.h"
#include "drawtool/shell/fLayerAll.h"
#include "drawtool/shell/fResources.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace {

// Answers the next modal dialog of type T once it is shown (looking for five seconds).
template <typename T> void whenShown(std::function<void(T&)> act) {
    // The timer has no parent, so it outlives this call. It deletes itself once it has acted or
    // given up.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // ticks lives in the mutable lambda and counts polls. 500 polls at 10 ms make about five
    // seconds. After that the timer stops without acting, so the test's own checks report the
    // failure.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, ticks = 0]() mutable {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        // whenShown must be called before the call that opens the dialog, because exec blocks. The
        // polls then run inside the dialog's event loop, and a dialog of another type does not
        // match.
        if (!dialog && ++ticks < 500)
            return;
        poll->stop();
        poll->deleteLater();
        if (dialog)
            act(*dialog);
    });
    poll->start();
}

// An image of the standard resource file that no page shows yet.
QTreeWidgetItem* unopenedImage(TfrmResources& picker, const std::vector<TPainSheetModel*>& open) {
    // Groups are searched first and their children second, returning the first alias no open sheet
    // has. The result is nullptr when every image is already open.
    for (int i = 0; i < picker.tvResource->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = picker.tvResource->topLevelItem(i);
        for (int j = 0; j < group->childCount(); ++j) {
            const QString alias = group->child(j)->text(0);
            if (std::none_of(open.begin(), open.end(),
                             [&](const TPainSheetModel* s) { return s->Alias == alias; }))
                return group->child(j);
        }
    }
    return nullptr;
}

TEST_F(MainFormTest, ToolbarAndMenusCarryEveryCommand) {
    ASSERT_TRUE(start());
    struct Button {
        const char* name;
        const char* text;
        bool caption;
    };
    // caption true means the text appears beside the icon; false means an icon-only button whose
    // text is in its tooltip.
    const Button buttons[] = {
        {"tbtnSaveAndClose", "Spara och stäng", true},
        {"tbtnAddImage", "Ny bild", true},
        {"tbtnDelImage", "Stäng bild", true},
        {"tbtnSaveAs", "Spara bild till fil", false},
        {"tbtnPrintImage", "Vald bild", true},
        {"tbtnSerie", "Serie alla bilder", true},
        // The image holds two registrations: the window is shown at start.
        {"tbtnLayer", "Göm lager", true},
        {"tbtnSendToBack", "Placera längst bak", false},
        {"tbtnMoveBack", "Flytta bakåt", false},
        {"tbtnMoveForward", "Flytta framåt", false},
        {"tbtnSendToFront", "Placera längst fram", false},
        {"tbtnUndo", "Återställ raderade objekt", false},
        {"tbtnDeleteGraphic", "Radera markerade objekt", false},
        {"tbtnProperties", "Egenskaper för valt objekt", false},
    };
    auto* bar = main().findChild<QToolBar*>(QStringLiteral("tbarButtons"));
    ASSERT_NE(bar, nullptr);
    int lastIndex = -1;
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = bar->findChild<QToolButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr);
        const QString expected = QString::fromUtf8(b.text);
        EXPECT_EQ(b.caption ? button->text() : button->toolTip(), expected);
        EXPECT_EQ(button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon, b.caption);
        EXPECT_FALSE(button->icon().isNull());
        // Left to right in this order.
        EXPECT_GT(bar->layout()->indexOf(button), lastIndex);
        lastIndex = bar->layout()->indexOf(button);
    }

    QStringList menus;
    for (QAction* menu : main().menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, QStringList({"Arkiv", "Redigera", "Inställningar", "Visa", "Om", "Hjälp"}));
    auto items = [&](int index) {
        // Separators are skipped, so only the command texts are compared.
        QStringList texts;
        for (QAction* item : main().menuBar()->actions()[index]->menu()->actions())
            if (!item->isSeparator())
                texts << item->text();
        return texts;
    };
    EXPECT_EQ(items(0), QStringList({"Nytt lager", "Ny bild", "Stäng bild", "Spara bild som",
                                     "Skriv ut bild", "&Stäng"}));
    EXPECT_EQ(items(1), QStringList({"Ångra", "Radera objekt", "Flytta längst bak", "Flytta bakåt",
                                     "Flytta framåt", "Flytta längst fram"}));
    EXPECT_EQ(items(2),
              QStringList({"Informationstext objekt", "Info på utskrift", "Visa memofält"}));
    EXPECT_EQ(items(3), QStringList({"Serie alla bilder", "Serie en bild", "Visa Lager"}));
    EXPECT_TRUE(main().mnuObjectHints->isChecked());
    EXPECT_TRUE(main().mnuPrintInfo->isChecked());
    // The memo menu item is hidden outside debug mode. The debug panel test shows it appearing
    // with start(true).
    EXPECT_FALSE(main().mnuShowMemo->isVisible());
    EXPECT_EQ(main().acHelp->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainFormTest, DropDownButtonKeepsTheLastCommandChosen) {
    const QString pdf = dir.filePath(QStringLiteral("utskrift.pdf"));
    // The environment variable sends printing to this PDF file, so a print can be checked by the
    // file's size.
    qputenv("QUORVIK_PRINT_PDF", pdf.toLocal8Bit());
    ASSERT_TRUE(start());
    QToolButton* print = main().tbtnPrintImage;
    ASSERT_EQ(print->defaultAction(), main().acPrintSelected);
    // Choosing "Alla bilder" from the button's menu runs it and makes it the button's command.
    print->menu()->actions()[1]->trigger();
    EXPECT_EQ(print->defaultAction(), main().acPrintAll);
    EXPECT_EQ(print->text(), QStringLiteral("Alla bilder"));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    ASSERT_TRUE(QFile::remove(pdf));
    // The menu item of "Arkiv" prints with the button's present command.
    main().menuBar()->actions()[0]->menu()->actions()[4]->trigger();
    EXPECT_TRUE(QFileInfo::exists(pdf));
    // Unset here so that later tests do not print into this file.
    qunsetenv("QUORVIK_PRINT_PDF");
}

TEST_F(MainFormTest, JournalShownInCaptionAndStatusBar) {
    ASSERT_TRUE(start());
    EXPECT_EQ(main().windowTitle(), QStringLiteral("Testperson"));
    // The visit's date is the one new registrations take.
    EXPECT_EQ(main().statusPanels[0]->text(), QStringLiteral("2026-12-01"));
    EXPECT_EQ(main().statusPanels[1]->text(), QStringLiteral(" Anna Berg"));
    main().acNewLayer->trigger();
    // The new registration takes the visit's date and the clinician's initials from the journal
    // data.
    EXPECT_EQ(sheet().Layers.back()->Date, QStringLiteral("2026-12-01"));
    EXPECT_EQ(sheet().Layers.back()->VGInit, QStringLiteral("AB"));
}

TEST_F(MainFormTest, AnImageWithSignedRegistrationsIsNotClosed) {
    ASSERT_TRUE(start());
    // A new registration with a stroke beside the signed one.
    main().acNewLayer->trigger();
    drawStroke();
    answer = qv::MessageButton::Yes;
    main().acCloseImage->trigger();
    // The only message is the refusal, and the page count stays at 1, so the signed image is
    // neither closed nor asked about further.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Bilden har signerade registreringar")));
    EXPECT_EQ(main().pc->count(), 1);
    main().SaveAndClose();
    const QByteArray saved = fileBytes();
    EXPECT_EQ(saved.count("<Image "), 1);
    // The signed registration is saved unchanged, and the new stroke is saved beside it.
    EXPECT_TRUE(saved.contains("<Layer PainID=\"101\" Date=\"2026-10-01\" VGName=\"Per Ek\" "
                               "VGInit=\"PE\" Sign=\"1\" Comment=\"Signerad\"/>"));
    EXPECT_TRUE(saved.contains("Coords=\"01401400A014\""));
}

TEST_F(MainFormTest, ClosingTheLastImageShowsTheWatermark) {
    // No registration of the image is signed.
    writeDocument(fileBytes().replace("Sign=\"1\"", "Sign=\"0\""));
    ASSERT_TRUE(start());
    // The page control and the watermark panel share a stacked widget, and closing the last page
    // switches between them.
    auto* pages = static_cast<QStackedWidget*>(main().pc->parentWidget());
    main().ShowLayerWindow(true);
    // The page holds objects: the question comes first, and "Nej" keeps the page.
    answer = qv::MessageButton::No;
    main().acCloseImage->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Vid stängning av bild raderas")));
    EXPECT_EQ(main().pc->count(), 1);
    EXPECT_EQ(pages->currentWidget(), main().pc);

    answer = qv::MessageButton::Yes;
    // The pen is chosen first so the test can show that closing the last page resets the tool to
    // select.
    main().SelectTool(ToolPen);
    main().acCloseImage->trigger();
    EXPECT_EQ(main().pc->count(), 0);
    // Only the pointers are compared; the cast just lets the watermark panel be compared with the
    // current widget.
    EXPECT_EQ(pages->currentWidget(), reinterpret_cast<QWidget*>(main().panWatermark));
    EXPECT_FALSE(layers->isVisible());
    EXPECT_EQ(main().CurrentTool(), ToolSelect);
    EXPECT_FALSE(main().acSerieAll->isEnabled());
    EXPECT_FALSE(main().tbtnLayer->isEnabled());
    // Without a page the settings still change and the preview follows.
    TToolPanel& panel = *main().ToolPanel();
    panel.cboPenWidth->setCurrentIndex(panel.cboPenWidth->findData(20));
    // The test calls SettingChanged after moving the combo, and the drawing properties then hold
    // the new width with no page open.
    main().SettingChanged(TSetting::Width);
    EXPECT_EQ(main().CurrentDrawProps().PenWidth, 20);

    // Closing the image is a change: the document is written without it.
    main().close();
    // close writes the document, and with the image closed no Image element remains.
    EXPECT_EQ(fileBytes().count("<Image "), 0);
}

TEST_F(MainFormTest, AnImageWhoseObjectsAreAllDeletedClosesWithoutAQuestion) {
    writeDocument(fileBytes().replace("Sign=\"1\"", "Sign=\"0\""));
    ASSERT_TRUE(start());
    for (const auto& g : sheet().Graphics)
        g->Selected = true;
    answer = qv::MessageButton::Yes;
    // answer Yes confirms the deletion if it asks. messages is cleared afterwards, so only a
    // question from closing would count.
    sheet().DeleteSelected();
    ASSERT_EQ(sheet().LiveCount(), 0);
    messages.clear();
    main().acCloseImage->trigger();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(QLatin1Char('|')));
    EXPECT_EQ(main().pc->count(), 0);
}

TEST_F(MainFormTest, WatermarkIsCentredEvenWhenThePanelIsSmaller) {
    ASSERT_TRUE(start());
    TWatermarkPanel& mark = *main().panWatermark;
    const QSize picture = mark.Picture().deviceIndependentSize().toSize();
    mark.resize(picture.width() + 101, picture.height() + 40);
    // The offset is half the spare room in each direction, using integer division: 101 / 2 = 50
    // and 40 / 2 = 20.
    EXPECT_EQ(mark.PictureOffset(), QPoint(50, 20));
    mark.resize(picture.width() - 31, picture.height() - 10);
    // When the panel is smaller, the offset goes negative and division truncates toward zero: -31
    // / 2 = -15 and -10 / 2 = -5.
    EXPECT_EQ(mark.PictureOffset(), QPoint(-15, -5));
    // Drawn there: the panel's white around it and the picture's own pixels inside.
    mark.resize(picture.width() + 100, picture.height() + 100);
    const QImage shown = mark.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
    // The figure's head, a ring around (centre, 50) 24 pixels wide.
    EXPECT_NE(shown.pixelColor(mark.PictureOffset() + QPoint(picture.width() / 2 + 24, 50)),
              QColor(Qt::white));
}

TEST_F(MainFormTest, PageTabsAreDrawnAtTheBottomWithTheActiveCaptionLower) {
    QFile sample(QStringLiteral(QV_FIXTURES_DIR "/../../../samples/drawtool/patient.xml"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    writeDocument(sample.readAll());
    ASSERT_TRUE(start());
    TPageTabBar& tabs = *main().pc->PageTabs();
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(main().pc->tabPosition(), QTabWidget::South);
    main().pc->setCurrentIndex(1);
    // The active tab's box is its tabRect lifted 2 pixels. Its caption sits 6 pixels lower than
    // the inactive tab's caption.
    EXPECT_EQ(tabs.TabBox(1), tabs.tabRect(1).translated(0, -2));
    EXPECT_EQ(tabs.CaptionOrigin(1).y() - tabs.CaptionOrigin(0).y(), 6);
    const QRect box = tabs.TabBox(0);
    // The caption is centred in its box. For example, a box 80 wide with text 50 wide starts the
    // caption 15 pixels in.
    EXPECT_EQ(tabs.CaptionOrigin(0).x() - box.left(),
              (box.width() - tabs.fontMetrics().horizontalAdvance(tabs.tabText(0))) / 2);
    tabs.resize(tabs.sizeHint());
    const QImage drawn = tabs.grab().toImage();
    const QColor window = tabs.palette().color(QPalette::Window);
    // The box is lifted above the bar's top edge; its visible part is window-coloured.
    EXPECT_EQ(drawn.pixelColor(box.left() + 2, box.top() + 4), window);
    // Some caption pixel differs from the box's fill.
    bool ink = false;
    // Only the inner part of the box is scanned, so the border does not count as caption ink.
    for (int x = box.left() + 4; x < box.right() - 4 && !ink; ++x)
        for (int y = box.top(); y < box.bottom() && !ink; ++y)
            ink = drawn.pixelColor(x, y) != window;
    EXPECT_TRUE(ink);
    // A page change loads its registrations.
    main().pc->setCurrentIndex(2);
    // Switching to page 2 hands the current sheet to the layer window.
    EXPECT_EQ(layers->Sheet(), &sheet());
}

TEST_F(MainFormTest, NewImageJoinsAChosenRegistrationOrIsClosedWithoutOne) {
    ASSERT_TRUE(start());
    // The new page joins the run's unsigned registration the clinician picks.
    whenShown<TfrmResources>([&](TfrmResources& picker) {
        picker.tvResource->setCurrentItem(unopenedImage(picker, main().Sheets()));
        picker.btnOKClick();
    });
    whenShown<TfrmLayerAll>([](TfrmLayerAll& choice) {
        // Only the unsigned registration not on the new image is offered.
        ASSERT_EQ(choice.lvLayerAll->topLevelItemCount(), 1);
        EXPECT_EQ(choice.lvLayerAll->topLevelItem(0)->text(3), QStringLiteral("Pågående"));
        choice.lvLayerAll->setCurrentItem(choice.lvLayerAll->topLevelItem(0));
        choice.btnAdd->click();
    });
    ASSERT_TRUE(main().NewImage());
    ASSERT_EQ(main().Sheets().size(), 2u);
    // The new image holds only the registration that was chosen.
    ASSERT_EQ(sheet().Layers.size(), 1u);
    EXPECT_EQ(sheet().Layers[0]->PainID, 102);
    EXPECT_EQ(main().CurrentLayerID(), 102);
    EXPECT_EQ(main().CurrentTool(), ToolSelect);

    // Cancelling the choice closes the new image again.
    whenShown<TfrmResources>([&](TfrmResources& picker) {
        picker.tvResource->setCurrentItem(unopenedImage(picker, main().Sheets()));
        picker.btnOKClick();
    });
    whenShown<TfrmLayerAll>([](TfrmLayerAll& choice) { choice.btnCancel->click(); });
    // NewImage reports failure, and the sheet count stays at 2 because the image it created is
    // closed again.
    EXPECT_FALSE(main().NewImage());
    EXPECT_EQ(main().Sheets().size(), 2u);
    EXPECT_TRUE(messages.contains(QStringLiteral("Inget lager valt för ny bild. Stänger bild.")));
}

TEST_F(MainFormTest, NewDocumentStartsWithTheImageChoice) {
    // The document has no images, so start opens the image picker first.
    writeDocument("<?xml version=\"1.0\"?><QVDraw><JournalData VGName=\"Anna Berg\" "
                  "VGInit=\"AB\" Date=\"2026-12-01\" PatientID=\"402117\"/><Images/></QVDraw>");
    whenShown<TfrmResources>([&](TfrmResources& picker) {
        picker.tvResource->setCurrentItem(unopenedImage(picker, {}));
        picker.btnOKClick();
    });
    ASSERT_TRUE(start());
    ASSERT_EQ(main().Sheets().size(), 1u);
    ASSERT_EQ(sheet().Layers.size(), 1u);
    // A new document's first registration has ID 0, the default comment and the visit's date.
    EXPECT_EQ(sheet().Layers[0]->PainID, 0);
    EXPECT_EQ(sheet().Layers[0]->Comment, QStringLiteral("Ny registrering"));
    EXPECT_EQ(sheet().Layers[0]->Date, QStringLiteral("2026-12-01"));
    EXPECT_TRUE(main().ToolPanel()->ToolButton(ToolPen)->isEnabled());
    // The fixture's layer window is released before start runs a second time.
    layers.reset();

    // Cancelling the first image ends the program without a question or a message.
    messages.clear();
    whenShown<TfrmResources>([](TfrmResources& picker) { picker.reject(); });
    // Cancelling the picker makes start return false.
    EXPECT_FALSE(start());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(MainFormTest, ToolChoiceByTheRightButton) {
    ASSERT_TRUE(start());
    TToolPanel& panel = *main().ToolPanel();
    QList<QToolButton*> offered;
    int result = 0;
    // ChooseTool is replaced so no menu is shown. It records the offered group and returns result:
    // 0 cancels, and 100 plus a tool's value picks that tool.
    panel.ChooseTool = [&](QWidget*, const QList<QToolButton*>& group) {
        offered = group;
        return result;
    };
    auto rightClick = [&](QWidget* target) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4),
                          target->mapToGlobal(QPoint(4, 4)), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    };
    main().SelectTool(ToolText);
    // Cancelled: the tool stays.
    rightClick(panel.ToolButton(ToolPen));
    // The pen's group offers five tools.
    EXPECT_EQ(offered.size(), 5);
    EXPECT_EQ(main().CurrentTool(), ToolText);
    result = 100 + ToolPenEllipse;
    rightClick(panel.ToolButton(ToolPen));
    EXPECT_EQ(main().CurrentTool(), ToolPenEllipse);
    EXPECT_TRUE(panel.ToolButton(ToolPenEllipse)->isChecked());
    // The chosen tool's button takes the pen button's place in the panel.
    EXPECT_FALSE(panel.ToolButton(ToolPen)->isVisibleTo(&panel));
    EXPECT_TRUE(panel.ToolButton(ToolPenEllipse)->isVisibleTo(&panel));
    // The region group offers three, from its arrow picture as well.
    result = 100 + ToolRgnRect;
    // A right click on the group's arrow label opens the same choice.
    rightClick(panel.findChild<QLabel*>(QStringLiteral("imgRgnScroll")));
    EXPECT_EQ(offered.size(), 3);
    EXPECT_EQ(main().CurrentTool(), ToolRgnRect);

    // The symbol tool's cursor shows the symbol: white around it, its hot spot in the middle.
    main().SelectTool(ToolSymbol);
    // static_cast relies on the current page being a TPainSheet.
    auto* page = static_cast<TPainSheet*>(main().pc->currentWidget());
    const QCursor cursor = page->ImageControl()->cursor();
    ASSERT_FALSE(cursor.pixmap().isNull());
    // The cursor's hot spot is at (16, 16), and its corner pixel is white.
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16));
    EXPECT_EQ(cursor.pixmap().toImage().pixelColor(1, 1), QColor(Qt::white));
}

TEST_F(MainFormTest, HelpFileMissingIsReported) {
    ASSERT_TRUE(start());
    // With no help file where the program looks for it, triggering help reports the missing file
    // in a single message.
    main().acHelp->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Kan inte hitta informationsfilen ")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("ritman.pdf!")));
}

TEST_F(MainFormTest, DebugPanelListsPointsAndRegistrations) {
    // start(true) starts in debug mode, which shows the debug panel and the memo menu item.
    ASSERT_TRUE(start(true));
    EXPECT_TRUE(main().panDebug->isVisibleTo(&main()));
    EXPECT_TRUE(main().mnuShowMemo->isVisible());
    EXPECT_EQ(main().lblPainID->text(), QStringLiteral("PainID 102"));
    main().findChild<QPushButton*>(QStringLiteral("btnListLayers"))->click();
    // The layer list prints each registration as ID, date and clinician, one per line.
    EXPECT_EQ(main().Memo1->toPlainText(),
              QStringLiteral("101, 2026-10-01, Per Ek\n102, 2026-11-01, Anna Berg"));
    drawStroke();
    ASSERT_NE(main().CurrentGraphic(), nullptr);
    const QVector<QPoint> points = main().CurrentGraphic()->Points;
    ASSERT_GE(points.size(), 2);
    main().findChild<QPushButton*>(QStringLiteral("btnListPoints"))->click();
    const QStringList listed = main().Memo1->toPlainText().split(QLatin1Char('\n'));
    // Each point gives one GDI line and one GDI+ line. The first line is the first point's GDI
    // line, and the last line is the last point's GDI+ line.
    ASSERT_EQ(listed.size(), 2 * points.size());
    EXPECT_EQ(listed.first(), QStringLiteral("GDI %1, %2").arg(points[0].x()).arg(points[0].y()));
    EXPECT_EQ(listed.last(),
              QStringLiteral("GDI+ %1, %2").arg(points.last().x()).arg(points.last().y()));
    // Checking the memo menu item makes the memo visible.
    main().mnuShowMemo->setChecked(true);
    EXPECT_TRUE(main().Memo1->isVisibleTo(&main()));
}

} // namespace
