// The main window's toolbar, menus, status bar and debug panel.
#include "drawtool/sheet/uPainSheet.h"
#include "drawtool/shell/fLayer.h"
#include "drawtool/shell/uMainForm.h"
#include "drawtool/shell/uPageControl.h"
#include "drawtool/shell/uToolbarIcons.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How long a hint stays, in milliseconds; setHintTimings sets it on each widget, as the style has
// no hint for it.
constexpr int HintShowMs = 10000;
// Delay before a hint appears, in milliseconds.
constexpr int HintPauseMs = 10;

// Hints come almost at once and stay long enough to be read.
class THintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Only the wake-up delay changes; every other style hint comes from the wrapped style.
        if (hint == SH_ToolTip_WakeUpDelay)
            return HintPauseMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The object name lets the layout report and lookups find the action. The tooltip is set only for
// a non-empty hint, so the others keep Qt's default tooltip.
QAction* action(QObject* parent, const char* name, const QString& text,
                const QString& hint = QString()) {
    auto* result = new QAction(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        result->setToolTip(hint);
    return result;
}

} // namespace

// All actions are made before any is placed, because toolbar buttons and menu items share them and
// with them their enabled state.
void TfrmMain::buildToolbarAndMenus() {
    acSaveAndClose = action(this, "acSaveAndClose", QStringLiteral("Spara och stäng"));
    acSaveAndClose->setIcon(ToolbarIcon(TToolbarIcon::SaveAndClose));
    connect(acSaveAndClose, &QAction::triggered, this, &TfrmMain::SaveAndClose);
    acNewImage = action(this, "acNewImage", QStringLiteral("Ny bild"));
    acNewImage->setIcon(ToolbarIcon(TToolbarIcon::AddImage));
    // NewImage's result is ignored when it is run from here.
    connect(acNewImage, &QAction::triggered, this, &TfrmMain::NewImage);
    acCloseImage = action(this, "acCloseImage", QStringLiteral("Stäng bild"));
    acCloseImage->setIcon(ToolbarIcon(TToolbarIcon::DelImage));
    connect(acCloseImage, &QAction::triggered, this, &TfrmMain::CloseImage);
    acSaveAs = action(this, "acSaveAs", QStringLiteral("Spara bild som"),
                      QStringLiteral("Spara bild till fil"));
    acSaveAs->setIcon(ToolbarIcon(TToolbarIcon::SaveAs));
    connect(acSaveAs, &QAction::triggered, this, &TfrmMain::saveImageAs);
    acPrintSelected = action(this, "acPrintSelected", QStringLiteral("Vald bild"));
    acPrintSelected->setIcon(ToolbarIcon(TToolbarIcon::Print));
    acPrintAll = action(this, "acPrintAll", QStringLiteral("Alla bilder"));
    acPrintAll->setIcon(ToolbarIcon(TToolbarIcon::Print));
    connect(acPrintSelected, &QAction::triggered, this, &TfrmMain::printSelected);
    connect(acPrintAll, &QAction::triggered, this, &TfrmMain::printAll);
    acSerieAll = action(this, "acSerieAll", QStringLiteral("Serie alla bilder"));
    acSerieAll->setIcon(ToolbarIcon(TToolbarIcon::Serie));
    acSerieOne = action(this, "acSerieOne", QStringLiteral("Serie en bild"));
    acSerieOne->setIcon(ToolbarIcon(TToolbarIcon::Layer));
    // One slot serves both series commands; the flag chooses all images or only one.
    connect(acSerieAll, &QAction::triggered, this, [this] { showSerie(true); });
    connect(acSerieOne, &QAction::triggered, this, [this] { showSerie(false); });
    acShowLayers = action(this, "acShowLayers", QStringLiteral("Visa Lager"));
    connect(acShowLayers, &QAction::triggered, this, &TfrmMain::toggleLayerWindow);

    // The four z-order arrays are read with the same index, and their order is the one the header
    // lists for zOrderActions.
    const std::pair<const char*, const char*> zNames[] = {{"acSendToBack", "Flytta längst bak"},
                                                          {"acMoveBack", "Flytta bakåt"},
                                                          {"acMoveForward", "Flytta framåt"},
                                                          {"acSendToFront", "Flytta längst fram"}};
    const char* zHints[] = {"Placera längst bak", "Flytta bakåt", "Flytta framåt",
                            "Placera längst fram"};
    const TToolbarIcon zIcons[] = {TToolbarIcon::SendToBack, TToolbarIcon::MoveBack,
                                   TToolbarIcon::MoveForward, TToolbarIcon::SendToFront};
    // Each action calls one of these sheet methods through zOrder.
    void (TPainSheetModel::*zSteps[])() = {
        &TPainSheetModel::SendToBack, &TPainSheetModel::SendBackward,
        &TPainSheetModel::BringForward, &TPainSheetModel::BringToFront};
    for (int i = 0; i < 4; ++i) {
        QAction* z = action(this, zNames[i].first, QString::fromUtf8(zNames[i].second),
                            QString::fromUtf8(zHints[i]));
        z->setIcon(ToolbarIcon(zIcons[i]));
        // The step is captured by value for each action in the loop.
        connect(z, &QAction::triggered, this, [this, step = zSteps[i]] { zOrder(step); });
        zOrderActions << z;
    }
    acRestore = action(this, "acRestore", QStringLiteral("Återställ raderade objekt"));
    acRestore->setIcon(ToolbarIcon(TToolbarIcon::Undo));
    // Disabled until EnableRestore turns it on.
    acRestore->setEnabled(false);
    connect(acRestore, &QAction::triggered, this, [this] {
        if (TPainSheetModel* sheet = ActiveSheet())
            sheet->RestoreDeleted();
    });
    acDelete = action(this, "acDelete", QStringLiteral("Radera objekt"),
                      QStringLiteral("Radera markerade objekt"));
    acDelete->setIcon(ToolbarIcon(TToolbarIcon::Delete));
    connect(acDelete, &QAction::triggered, this, &TfrmMain::deleteSelected);
    acProperties = action(this, "acProperties", QStringLiteral("Egenskaper"),
                          QStringLiteral("Egenskaper för valt objekt"));
    acProperties->setIcon(ToolbarIcon(TToolbarIcon::Properties));
    connect(acProperties, &QAction::triggered, this, &TfrmMain::editProperties);
    acNewLayer = action(this, "acNewLayer", QStringLiteral("Nytt lager"));
    connect(acNewLayer, &QAction::triggered, this, &TfrmMain::newLayer);
    acAbout = action(this, "acAbout", QStringLiteral("Om"));
    connect(acAbout, &QAction::triggered, this, &TfrmMain::showAbout);
    acHelp = action(this, "acHelp", QStringLiteral("Hjälp"));
    // F1 works from any window of the application, not just from this one.
    acHelp->setShortcut(Qt::Key_F1);
    acHelp->setShortcutContext(Qt::ApplicationShortcut);
    connect(acHelp, &QAction::triggered, this, &TfrmMain::openHelp);

    auto* bar = addToolBar(QStringLiteral("tbarButtons"));
    bar->setObjectName(QStringLiteral("tbarButtons"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(24, 24));
    // Icons only, except the buttons that show their captions beside their pictures.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The toolbar makes a button for each action; it is fetched to name it and, where wanted, to
    // show its caption.
    auto add = [&](QAction* command, const char* name, bool caption) {
        bar->addAction(command);
        auto* button = static_cast<QToolButton*>(bar->widgetForAction(command));
        button->setObjectName(QString::fromLatin1(name));
        if (caption)
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    add(acSaveAndClose, "tbtnSaveAndClose", true);
    bar->addSeparator();
    add(acNewImage, "tbtnAddImage", true);
    add(acCloseImage, "tbtnDelImage", true);
    add(acSaveAs, "tbtnSaveAs", false);
    // Each drop-down starts with its first command as the button's own.
    tbtnPrintImage = addDropDown(bar, "tbtnPrintImage", acPrintSelected, acPrintAll);
    tbtnSerie = addDropDown(bar, "tbtnSerie", acSerieAll, acSerieOne);
    // A plain button, not linked to acShowLayers, although both call toggleLayerWindow.
    tbtnLayer = new QToolButton(bar);
    tbtnLayer->setObjectName(QStringLiteral("tbtnLayer"));
    tbtnLayer->setText(QStringLiteral("Visa lager"));
    tbtnLayer->setIcon(ToolbarIcon(TToolbarIcon::Layer));
    tbtnLayer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(tbtnLayer, &QToolButton::clicked, this, &TfrmMain::toggleLayerWindow);
    bar->addWidget(tbtnLayer);
    bar->addSeparator();
    const char* zButtons[] = {"tbtnSendToBack", "tbtnMoveBack", "tbtnMoveForward",
                              "tbtnSendToFront"};
    // zOrderActions[i] gets the button name zButtons[i], in the same order as above.
    for (int i = 0; i < 4; ++i)
        add(zOrderActions[i], zButtons[i], false);
    bar->addSeparator();
    add(acRestore, "tbtnUndo", false);
    add(acDelete, "tbtnDeleteGraphic", false);
    add(acProperties, "tbtnProperties", false);

    QMenu* file = menuBar()->addMenu(QStringLiteral("Arkiv"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(acNewLayer);
    file->addAction(acNewImage);
    file->addAction(acCloseImage);
    file->addAction(acSaveAs);
    QAction* printItem = file->addAction(QStringLiteral("Skriv ut bild"));
    // Runs whichever print command the button holds now, which is the one last chosen from its
    // menu.
    connect(printItem, &QAction::triggered, this,
            [this] { tbtnPrintImage->defaultAction()->trigger(); });
    file->addSeparator();
    QAction* closeItem = file->addAction(QStringLiteral("&Stäng"));
    // Closing goes through closeEvent, like any other close of the window.
    connect(closeItem, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Redigera"));
    // There is no undo; the item is kept where users look for it.
    edit->addAction(QStringLiteral("Ångra"))->setEnabled(false);
    edit->addSeparator();
    edit->addAction(acDelete);
    for (QAction* z : zOrderActions)
        edit->addAction(z);

    QMenu* settings = menuBar()->addMenu(QStringLiteral("Inställningar"));
    // On by default; ShowObjectHints reads this check.
    mnuObjectHints = settings->addAction(QStringLiteral("Informationstext objekt"));
    mnuObjectHints->setCheckable(true);
    mnuObjectHints->setChecked(true);
    mnuPrintInfo = settings->addAction(QStringLiteral("Info på utskrift"));
    mnuPrintInfo->setCheckable(true);
    mnuPrintInfo->setChecked(true);
    mnuShowMemo = settings->addAction(QStringLiteral("Visa memofält"));
    mnuShowMemo->setCheckable(true);
    // Hidden until StartUp finds the debug option.
    mnuShowMemo->setVisible(false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("Visa"));
    view->addAction(acSerieAll);
    view->addAction(acSerieOne);
    view->addAction(acShowLayers);

    menuBar()->addAction(acAbout);
    menuBar()->addAction(acHelp);
    addAction(acHelp);
}

QToolButton* TfrmMain::addDropDown(QToolBar* bar, const char* name, QAction* first,
                                   QAction* second) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    menu->addAction(first);
    menu->addAction(second);
    button->setMenu(menu);
    // Until a choice is made from the menu, the first command is the button's own.
    button->setDefaultAction(first);
    // The command last chosen from the menu becomes the button's own.
    connect(menu, &QMenu::triggered, button, &QToolButton::setDefaultAction);
    bar->addWidget(button);
    return button;
}

void TfrmMain::buildStatusBar() {
    // Panels 0 and 1 get fixed widths in showJournal; panel 2 takes the rest of the width.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusBar()->addWidget(panel, i == 2 ? 1 : 0);
        statusPanels << panel;
    }
}

void TfrmMain::showJournal(const QString& date, const QString& clinician) {
    // The first two panels are as wide as their texts with a blank, plus a margin.
    const QString texts[] = {date, QLatin1Char(' ') + clinician};
    for (int i = 0; i < 2; ++i) {
        statusPanels[i]->setText(texts[i]);
        statusPanels[i]->setFixedWidth(
            statusPanels[i]->fontMetrics().horizontalAdvance(texts[i] + QLatin1Char(' ')) + 8);
    }
}

void TfrmMain::buildDebugPanel(QWidget* parent) {
    panDebug = new QWidget(parent);
    panDebug->setObjectName(QStringLiteral("panDebug"));
    auto* debug = new QVBoxLayout(panDebug);
    lblPainID = new QLabel(QStringLiteral("PainID 0"), panDebug);
    lblPainID->setObjectName(QStringLiteral("lblPainID"));
    debug->addWidget(lblPainID);
    auto* listPoints = new QPushButton(QStringLiteral("Punkter"), panDebug);
    listPoints->setObjectName(QStringLiteral("btnListPoints"));
    // Lists the current graphic's points in the memo, which stays empty when no graphic is
    // current.
    connect(listPoints, &QPushButton::clicked, this,
            [this] { Memo1->setPlainText(GraphicPoints().join(QLatin1Char('\n'))); });
    debug->addWidget(listPoints);
    auto* listLayers = new QPushButton(QStringLiteral("Lager"), panDebug);
    listLayers->setObjectName(QStringLiteral("btnListLayers"));
    // The registration window supplies the lines.
    connect(listLayers, &QPushButton::clicked, this,
            [this] { Memo1->setPlainText(layers_.ListAllLayers().join(QLatin1Char('\n'))); });
    debug->addWidget(listLayers);
    Memo1 = new QPlainTextEdit(panDebug);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Shown only when "Visa memofält" is checked.
    Memo1->hide();
    debug->addWidget(Memo1, 1);
    debug->addStretch();
    panDebug->setFixedWidth(200);
    panDebug->hide();
    // Needs mnuShowMemo, which buildToolbarAndMenus must already have made.
    connect(mnuShowMemo, &QAction::toggled, Memo1, &QWidget::setVisible);
}

QStringList TfrmMain::GraphicPoints() const {
    QStringList lines;
    // With no current graphic the list is empty.
    if (!currentGraphic_)
        return lines;
    // Both painting paths draw from the same outline.
    for (const QPoint& point : currentGraphic_->Points)
        lines << QStringLiteral("GDI %1, %2").arg(point.x()).arg(point.y());
    // The same points are listed twice, once under each label.
    for (const QPoint& point : currentGraphic_->Points)
        lines << QStringLiteral("GDI+ %1, %2").arg(point.x()).arg(point.y());
    return lines;
}

void TfrmMain::setHintTimings() {
    // The style is wrapped only once, so repeated calls do not stack proxies.
    if (!dynamic_cast<THintStyle*>(QApplication::style()))
        QApplication::setStyle(new THintStyle(QApplication::style()->name()));
    // Only widgets that exist now get the longer duration; widgets made later keep Qt's default.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->setToolTipDuration(HintShowMs);
    // The registration window is a separate window, so it and its children are set here as well.
    layers_.setToolTipDuration(HintShowMs);
    for (QWidget* widget : layers_.findChildren<QWidget*>())
        widget->setToolTipDuration(HintShowMs);
}

void TfrmMain::reportState(const QString& line) const {
    // The environment is read once per process, on the first call.
    static const bool wanted = qEnvironmentVariableIsSet("QVDRAW_REPORT_STATE");
    if (!wanted)
        return;
    QTextStream out(stdout);
    out << "qvdraw2-state " << line << '\n';
    out.flush();
}

// Prints one line per visible control, such as "qvdraw2-widget tbtnSaveAndClose 0 30 120 32":
// name, then left, top, width and height relative to this window.
void TfrmMain::reportLayout() const {
    QTextStream out(stdout);
    auto report = [&](const QString& name, const QWidget* widget) {
        if (!widget || !widget->isVisible())
            return;
        const QPoint corner = widget->mapTo(this, QPoint(0, 0));
        out << "qvdraw2-widget " << name << ' ' << corner.x() << ' ' << corner.y() << ' '
            << widget->width() << ' ' << widget->height() << '\n';
    };
    for (QToolButton* button : findChildren<QToolButton*>())
        report(button->objectName().isEmpty() ? button->text() : button->objectName(), button);
    // Menu-bar items have no widget of their own, so their places come from actionGeometry and are
    // printed even when hidden; the name is "menu-" followed by the text without its ampersands.
    for (QAction* menu : menuBar()->actions()) {
        const QRect item = menuBar()->actionGeometry(menu);
        const QPoint corner = menuBar()->mapTo(this, item.topLeft());
        out << "qvdraw2-widget menu-" << menu->text().remove(QLatin1Char('&')) << ' ' << corner.x()
            << ' ' << corner.y() << ' ' << item.width() << ' ' << item.height() << '\n';
    }
    // One line per page, for the image control inside it.
    for (int i = 0; i < pc->count(); ++i)
        report(QStringLiteral("page%1").arg(i),
               static_cast<TPainSheet*>(pc->widget(i))->ImageControl());
    out.flush();
}
