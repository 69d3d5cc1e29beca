#include "drawtool/shell/uMainForm.h"

#include "drawtool/objects/uPainText.h"
#include "drawtool/sheet/uPainSheet.h"
#include "drawtool/shell/fLayer.h"
#include "drawtool/shell/uHostProtocol.h"
#include "drawtool/shell/uToolPanel.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/ResourceLibrary.h"
#include "platform/ResourceTable.h"
#include "platform/Shell.h"
#include "platform/VirtualKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString SettingsKey = QStringLiteral("\\Software\\Quorvik\\QVDraw");
const QString DefaultSymbol = QStringLiteral("qdrawstd.dll");
// The window states as stored: normal, minimised, maximised.
enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

} // namespace

TfrmMain::TfrmMain(TfrmLayer& layers, TStartOptions options)
    : layers_(layers), options_(std::move(options)), resultToken_(hostprotocol::TokenNoChange) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvik Rita"));
    resize(1024, 740);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    if (pc)
        pc->disconnect(this);
    // The pages go first: their objects may still ask the state (the point table) as they go.
    while (pc && pc->count() > 0)
        delete pc->widget(0);
}

bool TfrmMain::StartUp() {
    buildToolbarAndMenus();
    buildStatusBar();

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    panel_ = new TToolPanel(central);
    panel_->setFixedWidth(181);
    row->addWidget(panel_);
    auto* pages = new QStackedWidget(central);
    pc = new QTabWidget(pages);
    pc->setObjectName(QStringLiteral("pc"));
    pc->setTabPosition(QTabWidget::South);
    pc->setDocumentMode(true);
    panWatermark = new QWidget(pages);
    panWatermark->setObjectName(QStringLiteral("panWatermark"));
    panWatermark->setAutoFillBackground(true);
    QPalette white = panWatermark->palette();
    white.setColor(QPalette::Window, Qt::white);
    panWatermark->setPalette(white);
    auto* mark = new QLabel(QStringLiteral("Quorvik Rita"), panWatermark);
    mark->setStyleSheet(QStringLiteral("color: #d0d0d8; font-size: 48pt; font-weight: bold;"));
    auto* markLayout = new QVBoxLayout(panWatermark);
    markLayout->addWidget(mark, 0, Qt::AlignCenter);
    pages->addWidget(pc);
    pages->addWidget(panWatermark);
    row->addWidget(pages, 1);

    panDebug = new QWidget(central);
    panDebug->setObjectName(QStringLiteral("panDebug"));
    auto* debug = new QVBoxLayout(panDebug);
    lblPainID = new QLabel(QStringLiteral("PainID 0"), panDebug);
    debug->addWidget(lblPainID);
    auto* memo = new QPlainTextEdit(panDebug);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->hide();
    auto* listLayers = new QPushButton(QStringLiteral("Lager"), panDebug);
    connect(listLayers, &QPushButton::clicked, this,
            [this, memo] { memo->setPlainText(layers_.ListAllLayers().join(QLatin1Char('\n'))); });
    debug->addWidget(listLayers);
    debug->addWidget(memo);
    debug->addStretch();
    panDebug->setFixedWidth(200);
    panDebug->hide();
    row->addWidget(panDebug);
    connect(mnuShowMemo, &QAction::toggled, memo, &QWidget::setVisible);
    setCentralWidget(central);

    // The point table exists only with the acupuncture resource file.
    if (!qv::ResourceLibrary::locate(QStringLiteral("qdrawaku.dll")).isEmpty()) {
        akuTable_.emplace();
        akuTable_->Build();
    }
    panel_->FillSettingsLists();
    readRegistry();
    panel_->ReadRegistry();
    panel_->LoadGlyphs();

    if (const qv::Status loaded = xml_.LoadFromFile(options_.documentPath); !loaded) {
        qv::MessageBox::show(qv::MessageKind::Error, loaded.message(), qv::MessageButton::Ok, this);
        return false;
    }
    const qvxml::TXMLJournalDataType journal = xml_.QVDraw().JournalData();
    patientID_ = journal.PatientID();
    vgName_ = journal.VGName();
    vgInit_ = journal.VGInit();
    const QString date = journal.Date();
    statusPanels[0]->setText(date.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : date);
    loadFinished_ = false;
    newDocument_ = !document_.Read(xml_, *this);
    loadFinished_ = true;

    loadLastSymbol();
    props_ = panel_->ReadDrawProps();
    panel_->DrawPreview(props_);

    if (options_.debug) {
        panDebug->show();
        mnuShowMemo->setVisible(true);
    }
    connect(panel_, &TToolPanel::ToolChosen, this, &TfrmMain::SelectTool);
    connect(panel_, &TToolPanel::SettingChanged, this, &TfrmMain::SettingChanged);
    // The current symbol is placed; choosing another one is the resource picker's.
    connect(panel_, &TToolPanel::SymbolChoiceRequested, this, [this] { SelectTool(ToolSymbol); });
    connect(panel_, &TToolPanel::NeedleDirectionChanged, this, [this] {
        const char* glyphs[] = {"BTNAKULEFT", "BTNAKURIGHT", "BTNAKUUP", "BTNAKUDOWN"};
        qv::ResourceLibrary library;
        const int direction = NeedleDirection();
        if (direction >= 0 && direction < 4 && library.load(DefaultSymbol)) {
            const QImage glyph =
                library.image(QV_RT_BITMAP, QString::fromLatin1(glyphs[direction]));
            if (!glyph.isNull())
                panel_->ToolButton(ToolNeedle)->setIcon(QPixmap::fromImage(glyph));
        }
        SelectTool(ToolNeedle);
    });
    connect(pc, &QTabWidget::currentChanged, this, &TfrmMain::pageChanged);

    tmrShutDown = new QTimer(this);
    tmrShutDown->setInterval(hostprotocol::PollIntervalMs);
    connect(tmrShutDown, &QTimer::timeout, this, &TfrmMain::PollClipboard);
    tmrShutDown->start();
    qApp->installEventFilter(this);

    SelectTool(ToolSelect);
    if (pc->count() == 0) {
        qv::MessageBox::show(qv::MessageKind::Information,
                             QStringLiteral("Kan inte hitta resursfiler för valda bilder\r\nInga "
                                            "bilder kan visas. Programmet avslutas."),
                             qv::MessageButton::Ok, this);
        tmrShutDown->stop();
        return false;
    }
    updateWatermark();
    if (!newDocument_)
        layers_.LoadLayers(ActiveSheet());
    if (TPainSheetModel* sheet = ActiveSheet()) {
        sheet->DeselectAll();
        sheet->SelectAt(1, 1, false);
    }
    newDocument_ = false;
    // Without a window manager maximising does nothing; the geometry is set as well.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    // Shown after the main window so that it lies above it.
    if (const TPainSheetModel* sheet = ActiveSheet())
        showLayerWindow(sheet->Layers.size() > 1);
    // Hosts' test rigs find the controls by the places the window reports.
    if (qEnvironmentVariableIsSet("QVDRAW_REPORT_LAYOUT"))
        QTimer::singleShot(500, this, &TfrmMain::reportLayout);
    return true;
}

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
    for (QAction* menu : menuBar()->actions()) {
        const QRect item = menuBar()->actionGeometry(menu);
        const QPoint corner = menuBar()->mapTo(this, item.topLeft());
        out << "qvdraw2-widget menu-" << menu->text().remove(QLatin1Char('&')) << ' ' << corner.x()
            << ' ' << corner.y() << ' ' << item.width() << ' ' << item.height() << '\n';
    }
    for (int i = 0; i < pc->count(); ++i)
        report(QStringLiteral("page%1").arg(i),
               static_cast<TPainSheet*>(pc->widget(i))->ImageControl());
    out.flush();
}

void TfrmMain::buildToolbarAndMenus() {
    auto* bar = addToolBar(QStringLiteral("tbarButtons"));
    bar->setObjectName(QStringLiteral("tbarButtons"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* saveAndClose = bar->addAction(QStringLiteral("Spara och stäng"));
    saveAndClose->setObjectName(QStringLiteral("tbtnSaveAndClose"));
    connect(saveAndClose, &QAction::triggered, this, &TfrmMain::SaveAndClose);
    bar->addSeparator();

    acCloseImage = new QAction(QStringLiteral("Stäng bild"), this);
    acCloseImage->setObjectName(QStringLiteral("acCloseImage"));
    connect(acCloseImage, &QAction::triggered, this, [this] {
        TPainSheetModel* sheet = ActiveSheet();
        if (!sheet)
            return;
        if (sheet->LiveCount() > 0 &&
            qv::MessageBox::show(qv::MessageKind::Confirmation,
                                 QStringLiteral("Vid stängning av bild raderas även alla "
                                                "registreringar på bilden.\r\nVill du stänga "
                                                "vald bild?"),
                                 qv::MessageButton::Yes | qv::MessageButton::No,
                                 this) != qv::MessageButton::Yes)
            return;
        sheet->DeselectAll();
        currentGraphic_ = nullptr;
        QWidget* page = pc->currentWidget();
        pc->removeTab(pc->currentIndex());
        delete page;
        // The image and its registrations leave the document when it is saved.
        documentChanged_ = true;
        if (pc->count() == 0)
            showLayerWindow(false);
        layers_.LoadLayers(ActiveSheet());
        SelectTool(ToolSelect);
        updateWatermark();
    });
    bar->addAction(acCloseImage);
    tbtnLayer = new QToolButton(bar);
    tbtnLayer->setObjectName(QStringLiteral("tbtnLayer"));
    tbtnLayer->setText(QStringLiteral("Visa lager"));
    tbtnLayer->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(tbtnLayer, &QToolButton::clicked, this, &TfrmMain::toggleLayerWindow);
    bar->addWidget(tbtnLayer);
    bar->addSeparator();

    auto zAction = [this](const QString& text, const char* name, void (TPainSheetModel::*step)()) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, step] {
            if (TPainSheetModel* sheet = ActiveSheet(); sheet && currentGraphic_)
                (sheet->*step)();
        });
        zOrderActions << action;
        return action;
    };
    auto* toBack =
        zAction(QStringLiteral("Flytta längst bak"), "acSendToBack", &TPainSheetModel::SendToBack);
    auto* back =
        zAction(QStringLiteral("Flytta bakåt"), "acMoveBack", &TPainSheetModel::SendBackward);
    auto* forward =
        zAction(QStringLiteral("Flytta framåt"), "acMoveForward", &TPainSheetModel::BringForward);
    auto* toFront = zAction(QStringLiteral("Flytta längst fram"), "acSendToFront",
                            &TPainSheetModel::BringToFront);
    const std::pair<QAction*, const char*> zHints[] = {{toBack, "Placera längst bak"},
                                                       {back, "Flytta bakåt"},
                                                       {forward, "Flytta framåt"},
                                                       {toFront, "Placera längst fram"}};
    for (const auto& [action, hint] : zHints) {
        action->setToolTip(QString::fromUtf8(hint));
        bar->addAction(action);
    }
    bar->addSeparator();
    acRestore = new QAction(QStringLiteral("Återställ"), this);
    acRestore->setObjectName(QStringLiteral("acRestore"));
    acRestore->setToolTip(QStringLiteral("Återställ raderade objekt"));
    acRestore->setEnabled(false);
    connect(acRestore, &QAction::triggered, this, [this] {
        if (TPainSheetModel* sheet = ActiveSheet())
            sheet->RestoreDeleted();
    });
    bar->addAction(acRestore);
    acDelete = new QAction(QStringLiteral("Radera objekt"), this);
    acDelete->setObjectName(QStringLiteral("acDelete"));
    acDelete->setToolTip(QStringLiteral("Radera markerade objekt"));
    connect(acDelete, &QAction::triggered, this, &TfrmMain::deleteSelected);
    bar->addAction(acDelete);

    // The toolbar's buttons carry the names of their commands.
    for (QAction* action : bar->actions()) {
        if (QWidget* button = bar->widgetForAction(action); button && button != tbtnLayer)
            button->setObjectName(action->objectName());
    }

    acNewLayer = new QAction(QStringLiteral("Nytt lager"), this);
    acNewLayer->setObjectName(QStringLiteral("acNewLayer"));
    connect(acNewLayer, &QAction::triggered, this, &TfrmMain::newLayer);

    QMenu* file = menuBar()->addMenu(QStringLiteral("Arkiv"));
    file->addAction(acNewLayer);
    file->addAction(acCloseImage);
    file->addSeparator();
    auto* closeItem = file->addAction(QStringLiteral("&Stäng"));
    connect(closeItem, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Redigera"));
    edit->addAction(QStringLiteral("Ångra"));
    edit->addAction(acDelete);
    for (QAction* action : zOrderActions)
        edit->addAction(action);

    QMenu* settings = menuBar()->addMenu(QStringLiteral("Inställningar"));
    mnuObjectHints = settings->addAction(QStringLiteral("Informationstext objekt"));
    mnuObjectHints->setCheckable(true);
    mnuObjectHints->setChecked(true);
    mnuPrintInfo = settings->addAction(QStringLiteral("Info på utskrift"));
    mnuPrintInfo->setCheckable(true);
    mnuPrintInfo->setChecked(true);
    mnuShowMemo = settings->addAction(QStringLiteral("Visa memofält"));
    mnuShowMemo->setCheckable(true);
    mnuShowMemo->setVisible(false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("Visa"));
    connect(view->addAction(QStringLiteral("Visa Lager")), &QAction::triggered, this,
            &TfrmMain::toggleLayerWindow);

    auto* help = menuBar()->addAction(QStringLiteral("Hjälp"));
    help->setShortcut(Qt::Key_F1);
    connect(help, &QAction::triggered, this, &TfrmMain::openHelp);
    addAction(help);
}

void TfrmMain::buildStatusBar() {
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(i == 2 ? 400 : 100);
        statusBar()->addWidget(panel, i == 2 ? 1 : 0);
        statusPanels << panel;
    }
}

void TfrmMain::readRegistry() {
    const qv::Registry registry(SettingsKey);
    if (!registry.keyExists())
        return;
    const int state = registry.readInteger(QStringLiteral("WindowState"), wsNormal);
    if (state == wsMaximized)
        return;
    QRect frame = geometry();
    frame.setWidth(registry.readInteger(QStringLiteral("Width"), frame.width()));
    frame.setHeight(registry.readInteger(QStringLiteral("Height"), frame.height()));
    if (const auto top = registry.integer(QStringLiteral("Top"))) {
        frame.moveTopLeft(QPoint(registry.readInteger(QStringLiteral("Left"), 0), *top));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.moveCenter(screen->availableGeometry().center());
    }
    setGeometry(frame);
}

void TfrmMain::writeRegistry() const {
    qv::Registry registry(SettingsKey);
    const bool maximised = isMaximized();
    registry.writeInteger(QStringLiteral("Windowstate"), maximised       ? wsMaximized
                                                         : isMinimized() ? wsMinimized
                                                                         : wsNormal);
    registry.writeInteger(QStringLiteral("Width"), width());
    registry.writeInteger(QStringLiteral("Height"), height());
    registry.writeInteger(QStringLiteral("Left"), maximised ? 0 : x());
    registry.writeInteger(QStringLiteral("Top"), maximised ? 0 : y());
    registry.writeString(QStringLiteral("LastSymbol"),
                         symbolDll_ + QLatin1Char(';') + QString::number(symbolIndex_));
    panel_->WriteRegistry();
}

bool TfrmMain::loadSymbol(const QString& dll, int index) {
    qv::ResourceLibrary library;
    if (!library.load(dll))
        return false;
    const QImage picture = library.image(QV_RT_BITMAP, index);
    if (picture.isNull())
        return false;
    if (library.resolve("GetSymAlias")) {
        if (const auto name = library.callName("GetSymAlias", index))
            panel_->lblSymbolAlias->setText(*name);
    }
    panel_->ToolButton(ToolSymbol)->setIcon(QPixmap::fromImage(picture));
    symbolDll_ = dll;
    symbolIndex_ = index;
    symbolBitmap_ = qv::Bitmap(picture);
    return true;
}

void TfrmMain::loadLastSymbol() {
    const QString stored =
        qv::Registry(SettingsKey)
            .readString(QStringLiteral("LastSymbol"), DefaultSymbol + QStringLiteral(";1"));
    QString dll = stored.section(QLatin1Char(';'), 0, 0);
    int index = stored.section(QLatin1Char(';'), 1, 1).toInt();
    if (index == -1)
        index = 1;
    if (dll.isEmpty() || qv::ResourceLibrary::locate(dll).isEmpty()) {
        dll = DefaultSymbol;
        index = 1;
    }
    if (!loadSymbol(dll, index) && !loadSymbol(DefaultSymbol, 1)) {
        symbolDll_ = DefaultSymbol;
        symbolIndex_ = 1;
    }
}

// --- program-wide state ---------------------------------------------------------------------

void TfrmMain::SetCurrentTool(int tool) {
    currentTool_ = tool;
    panel_->ShowTool(tool);
}

void TfrmMain::SelectTool(int tool) {
    SetCurrentTool(tool);
    if (tool != ToolNeedle)
        panel_->cboDirection->hide();
    if (auto* page = qobject_cast<TPainSheet*>(pc->currentWidget()))
        page->SetPictureCursor(TSheetCursor::Tool);
}

void TfrmMain::ToggleButtonsAndActions(bool enable) {
    const bool allowed = enable && !currentLayerSigned_;
    const TPainSheetModel* sheet = ActiveSheet();
    acCloseImage->setEnabled(!currentLayerSigned_);
    acDelete->setEnabled(allowed);
    for (QAction* action : zOrderActions)
        action->setEnabled(allowed);
    panel_->EnableTools(allowed, sheet && sheet->Typ == 2);
    keyboardEditing_ = allowed;
}

void TfrmMain::ToggleProperties(bool enable) {
    panel_->EnableSettings(enable);
    if (!enable)
        keyboardEditing_ = false;
}

void TfrmMain::ShowObjectSettings(const TPainGraphic& graphic) {
    // Treatment objects leave the settings alone; symbols keep the alpha.
    const bool pen = graphic.Typ >= ToolPen && graphic.Typ <= ToolPenArrow;
    const bool region = graphic.Typ >= ToolRgn && graphic.Typ <= ToolRgnEllipse;
    DrawProps shown = props_;
    shown.Color = graphic.Color;
    shown.ColorArgb = graphic.ColorArgb;
    shown.Alpha = graphic.Alpha;
    if (pen) {
        shown.PenWidth = graphic.Width;
        shown.Dot = graphic.Dot;
    }
    if (region)
        shown.Pattern = graphic.Pattern;
    if (!graphic.FontName.isEmpty()) {
        shown.FontName = graphic.FontName;
        shown.FontSize = graphic.FontSize;
        shown.FontStyle = graphic.FontStyle;
        shown.Shadow = graphic.Shadow;
    }
    panel_->ShowDrawProps(shown);
    props_ = panel_->ReadDrawProps();
    panel_->DrawPreview(props_);
}

void TfrmMain::EnableRestore(bool enable) {
    acRestore->setEnabled(enable);
}

TLayer* TfrmMain::AdoptLayer(std::unique_ptr<TLayer> layer) {
    return layers_.AddToAllLayers(std::move(layer));
}

void TfrmMain::RefreshLayerList() {
    layers_.RepaintList();
}

int TfrmMain::NeedleDirection() const {
    return panel_->cboDirection->currentIndex();
}

bool TfrmMain::FreeNeedle() const {
    return panel_->chkFreeNeedle->isChecked();
}

int TfrmMain::NeedlePlace() const {
    return panel_->cboPlaceNeedle->currentIndex();
}

void TfrmMain::SetCurrentSymbol(const QString& dll, int index) {
    loadSymbol(dll, index);
}

bool TfrmMain::ShowObjectHints() const {
    return mnuObjectHints->isChecked();
}

TPainSheetModel* TfrmMain::AddPainSheet(const QString& dllName, const QString& alias, int dllIndex,
                                        int typ) {
    auto model = TPainSheetModel::Open(*this, dllName, alias, dllIndex, typ);
    if (!model)
        return nullptr;
    auto* page = new TPainSheet(std::move(model));
    TPainSheetModel* sheet = &page->Model();
    pc->addTab(page, alias);
    pc->setCurrentWidget(page);
    return sheet;
}

std::vector<TPainSheetModel*> TfrmMain::Sheets() const {
    std::vector<TPainSheetModel*> list;
    for (int i = 0; i < pc->count(); ++i)
        list.push_back(&static_cast<TPainSheet*>(pc->widget(i))->Model());
    return list;
}

TPainSheetModel* TfrmMain::ActiveSheet() const {
    auto* page = qobject_cast<TPainSheet*>(pc ? pc->currentWidget() : nullptr);
    return page ? &page->Model() : nullptr;
}

void TfrmMain::LayerSelected(const TLayer& layer) {
    currentLayerID_ = layer.PainID;
    currentLayerSigned_ = layer.Sign;
    statusPanels[2]->setText(layer.VGName + QStringLiteral(": ") + layer.Date + QLatin1Char(' ') +
                             layer.Comment);
    lblPainID->setText(QStringLiteral("PainID %1").arg(layer.PainID));
    ToggleButtonsAndActions(!layer.Sign);
}

void TfrmMain::EnableNewLayer(bool enable) {
    acNewLayer->setEnabled(enable);
}

void TfrmMain::newLayer() {
    TPainSheetModel* sheet = ActiveSheet();
    if (!sheet)
        return;
    const int index = int(sheet->Layers.size());
    if (!sheet->AddLayer(0, statusPanels[0]->text(), vgInit_, vgName_, false, true,
                         QStringLiteral("Ny registrering")))
        return;
    sheet->CurrentLayerIndex = index;
    layers_.LoadLayers(sheet);
}

void TfrmMain::deleteSelected() {
    TPainSheetModel* sheet = ActiveSheet();
    if (!sheet)
        return;
    const bool anySelected = std::any_of(sheet->Graphics.begin(), sheet->Graphics.end(),
                                         [](const auto& g) { return g->Selected && !g->Deleted; });
    if (!anySelected)
        return;
    sheet->DeleteSelected();
    currentGraphic_ = nullptr;
}

void TfrmMain::SettingChanged(const QString& what) {
    props_ = panel_->ReadDrawProps();
    TPainSheetModel* sheet = ActiveSheet();
    TPainGraphic* g = currentGraphic_;
    if (sheet && g && g->Selected) {
        if (what == QLatin1String("Color")) {
            g->SetColor(props_.ColorArgb);
        } else if (what == QLatin1String("Alpha")) {
            g->Alpha = props_.Alpha;
            g->SetColor(props_.ColorArgb);
        } else if (what == QLatin1String("Width")) {
            g->Width = props_.PenWidth;
        } else if (what == QLatin1String("Dot")) {
            g->Dot = props_.Dot;
        } else if (what == QLatin1String("Pattern")) {
            g->Pattern = props_.Pattern;
        } else if (what == QLatin1String("FontName")) {
            g->FontName = props_.FontName;
        } else if (what == QLatin1String("FontSize")) {
            g->FontSize = props_.FontSize;
        } else if (what == QLatin1String("FontStyle")) {
            g->FontStyle = props_.FontStyle;
        } else if (what == QLatin1String("Shadow") && dynamic_cast<TPainText*>(g)) {
            g->Shadow = props_.Shadow;
        }
        if (what != QLatin1String("Alpha") && what != QLatin1String("Shadow"))
            g->BuildRegion();
        documentChanged_ = true;
        sheet->Redraw();
    }
    panel_->DrawPreview(props_);
}

// --- keyboard ------------------------------------------------------------------------------

bool TfrmMain::HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& typed) {
    if (!keyboardEditing_)
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const int vk = qv::virtualKeyFromQt(key, modifiers);
    auto* text = dynamic_cast<TPainText*>(currentGraphic_);
    TPainSheetModel* sheet = ActiveSheet();
    bool handled = false;
    if (ctrl && key == Qt::Key_Space) {
        SelectTool(ToolSelect);
        handled = true;
    } else if (key == Qt::Key_Delete) {
        if (!(text && text->Editing))
            deleteSelected();
        handled = true;
    } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
               key == Qt::Key_Down) {
        if (ctrl && sheet)
            sheet->KeyMoveSelected(vk);
        handled = true;
    }
    if (text && !ctrl) {
        if (IsTextEditKey(vk))
            text->EditKey(vk, typed);
        return true;
    }
    return handled;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isActiveWindow() && !closed_) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys of the main window and its pages only; dialogs keep theirs.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this &&
            HandleKey(key->key(), key->modifiers(), key->text()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- pages ---------------------------------------------------------------------------------

void TfrmMain::pageChanged() {
    if (!loadFinished_)
        return;
    layers_.LoadLayers(ActiveSheet());
    updateWatermark();
}

void TfrmMain::updateWatermark() {
    auto* pages = static_cast<QStackedWidget*>(pc->parentWidget());
    pages->setCurrentWidget(pc->count() > 0 ? static_cast<QWidget*>(pc) : panWatermark);
    tbtnLayer->setEnabled(pc->count() > 0);
}

void TfrmMain::toggleLayerWindow() {
    showLayerWindow(!layers_.isVisible());
}

void TfrmMain::showLayerWindow(bool show) {
    layers_.setVisible(show);
    if (show)
        layers_.raise();
    tbtnLayer->setText(show ? QStringLiteral("Göm lager") : QStringLiteral("Visa lager"));
}

void TfrmMain::openHelp() {
    const QString path = QDir(qv::Shell::programFolder()).filePath(QStringLiteral("ritman.pdf"));
    if (!QFileInfo::exists(path)) {
        qv::MessageBox::show(qv::MessageKind::Information,
                             QStringLiteral("Kan inte hitta informationsfilen ") + path +
                                 QLatin1Char('!'),
                             qv::MessageButton::Ok, this);
        return;
    }
    qv::Shell::openWithDefaultProgram(path);
}

// --- closing -------------------------------------------------------------------------------

void TfrmMain::SaveAndClose() {
    quitRequested_ = true;
    close();
}

void TfrmMain::PollClipboard() {
    // A question or a save is under way; the next tick looks again.
    if (inCloseQuery_ || closed_)
        return;
    const QString text = qv::Clipboard::current().text();
    if (text == declinedRequest_ || !hostprotocol::IsQuitRequest(text, patientID_))
        return;
    quitRequested_ = true;
    if (!close())
        declinedRequest_ = text;
}

bool TfrmMain::closeQuery() {
    if (!documentChanged_)
        return true;
    if (!quitRequested_) {
        const qv::MessageButton answer = qv::MessageBox::show(
            qv::MessageKind::Confirmation,
            QStringLiteral("Data har ändrats sedan programmet startades. Vill du spara ändringar?"),
            qv::MessageButton::Yes | qv::MessageButton::No | qv::MessageButton::Cancel, this);
        if (answer == qv::MessageButton::Cancel)
            return false;
        if (answer == qv::MessageButton::No)
            return true;
    }
    if (!document_.Save(options_.documentPath, *this)) {
        // The reason has been shown. Staying open keeps the drawing; the user may try again
        // or close without saving.
        quitRequested_ = false;
        return false;
    }
    resultToken_ = hostprotocol::TokenChanged;
    return true;
}

void TfrmMain::closeSteps() {
    closed_ = true;
    tmrShutDown->stop();
    writeRegistry();
    qv::Clipboard::current().setTextPersistent(resultToken_);
    layers_.MainClosed();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    inCloseQuery_ = true;
    const bool allowed = closeQuery();
    inCloseQuery_ = false;
    if (!allowed) {
        event->ignore();
        return;
    }
    event->accept();
    closeSteps();
}
