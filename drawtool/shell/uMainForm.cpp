/*
 * Builds the working window and runs its start-up in a fixed order: widgets first, then the stored
 * settings, then the session's document and its pages, and then the first tool, with the window
 * shown maximised only once at least one page exists. The window's place, the image and symbol
 * nodes, the last symbol and the panel's draw settings are read from and written to one settings
 * key. The tool-state methods either hold the current tool, layer, graphic and symbol here for the
 * pages to read, or forward to the tool panel's controls or to the session. Keys and mouse
 * releases reach the window through an application-wide event filter that start-up installs late
 * and the destructor removes first.
 */
#include "drawtool/shell/uMainForm.h"

#include "drawtool/dialogs/uDialogPropertyEditor.h"
#include "drawtool/objects/uPainText.h"
#include "drawtool/sheet/uPainSheet.h"
#include "drawtool/shell/fLayer.h"
#include "drawtool/shell/uPageControl.h"
#include "drawtool/shell/uToolPanel.h"
#include "drawtool/shell/uToolbarIcons.h"
#include "platform/Clipboard.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/ResourceLibrary.h"
#include "platform/ResourceTable.h"
#include "platform/Shell.h"
#include "platform/VirtualKey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// readRegistry, writeRegistry and loadLastSymbol each open this key.
const QString SettingsKey = QStringLiteral("\\Software\\Quorvik\\QVDraw");
// Symbol resource file used when no symbol was stored or the stored file cannot be located; the
// needle direction glyphs are also loaded from it.
const QString DefaultSymbol = QStringLiteral("qdrawstd.dll");
// The window states as stored: normal, minimised, maximised.
enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

} // namespace

TfrmMain::TfrmMain(TfrmLayer& layers, TDrawSession& session, TStartOptions options)
    : layers_(layers), session_(session), options_(std::move(options)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvik Rita"));
    resize(1024, 740);
    // Objects open their property dialogs through it.
    InstallPropertyEditor(&DialogPropertyEditor());
}

TfrmMain::~TfrmMain() {
    // Removed first so that no key or mouse event reaches the window while its parts are being
    // destroyed.
    qApp->removeEventFilter(this);
    // Without this, deleting the tabs one by one would emit currentChanged and run pageChanged on
    // a window that is going away.
    if (pc)
        pc->disconnect(this);
    // The pages go first: their objects may still ask the state (the point table) as they go.
    while (pc && pc->count() > 0)
        delete pc->widget(0);
}

bool TfrmMain::StartUp() {
    buildToolbarAndMenus();
    buildStatusBar();

    // The tool panel, the page stack and the debug panel sit side by side in one row; only the
    // page stack stretches.
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    panel_ = new TToolPanel(central);
    row->addWidget(panel_);
    auto* pages = new QStackedWidget(central);
    pages->setObjectName(QStringLiteral("panPages"));
    // pc and panWatermark share one stacked area, so only one of them is seen at a time.
    pc = new TPageControl(pages);
    panWatermark = new TWatermarkPanel(pages);
    pages->addWidget(pc);
    pages->addWidget(panWatermark);
    row->addWidget(pages, 1);
    // Needs mnuShowMemo, so it must run after buildToolbarAndMenus above.
    buildDebugPanel(central);
    row->addWidget(panDebug);
    setCentralWidget(central);

    // The point table exists only with the acupuncture resource file.
    if (!qv::ResourceLibrary::locate(QStringLiteral("qdrawaku.dll")).isEmpty()) {
        // AkuTable() returns null for as long as this optional stays empty.
        akuTable_.emplace();
        akuTable_->Build();
    }
    panel_->FillSettingsLists();
    readRegistry();
    panel_->ReadRegistry();
    panel_->LoadGlyphs();

    // On failure the message is shown and false is returned; main then leaves the no-change token
    // and ends.
    if (const qv::Status loaded = session_.Load(); !loaded) {
        qv::MessageBox::show(qv::MessageKind::Error, loaded.message(), qv::MessageButton::Ok, this);
        return false;
    }
    const qvxml::TXMLJournalDataType journal = session_.Xml().QVDraw().JournalData();
    vgName_ = journal.VGName();
    vgInit_ = journal.VGInit();
    // New registrations take the visit's date; a host that sends none gets today's.
    const QString date = journal.Date();
    showJournal(date.isEmpty() ? qv::Locale::current().dateToStr(QDate::currentDate()) : date,
                vgName_);
    const QString patient = journal.PatientStr();
    setWindowTitle(patient.isEmpty() ? QStringLiteral("Quorvik Rita") : patient);
    // The session gets this window and the message-box user before the pages are read.
    session_.Attach(*this, user_);
    // ReadPages returning false marks the run as a new document, and the first image is then asked
    // for.
    newDocument_ = !session_.ReadPages();
    // Connected only after the pages have been read, so adding them does not run pageChanged.
    connect(pc, &QTabWidget::currentChanged, this, &TfrmMain::pageChanged);
    // A new document starts with the clinician choosing its first image.
    if (newDocument_ && !NewImage() && startCancelled_)
        return false;

    // The symbol and the draw settings are taken only after the pages exist, so refreshToolCursor
    // has a current page to set.
    loadLastSymbol();
    props_ = panel_->ReadDrawProps(props_);
    panel_->DrawPreview(props_);

    if (options_.debug) {
        panDebug->show();
        mnuShowMemo->setVisible(true);
    }
    connect(panel_, &TToolPanel::ToolChosen, this, &TfrmMain::SelectTool);
    connect(panel_, &TToolPanel::SettingChanged, this, &TfrmMain::SettingChanged);
    connect(panel_, &TToolPanel::SymbolChoiceRequested, this, &TfrmMain::chooseSymbol);
    connect(panel_, &TToolPanel::NeedleDirectionChanged, this, &TfrmMain::needleDirectionChanged);

    // The host's close request waits while a dialog holds the clinician's input.
    session_.DialogOpen = [] {
        // The host's close request waits while any modal dialog is open, not only this window's
        // dialogs.
        return QApplication::activeModalWidget() != nullptr;
    };
    session_.OnClosed = [this] {
        sessionClosed();
    };
    // Polling starts only after both callbacks have been set, so a close found at once can be
    // handled.
    session_.StartPolling();
    setHintTimings();
    qApp->installEventFilter(this);

    // Gives the needle button its direction glyph; that call selects the needle tool, which the
    // next line replaces with the select tool.
    needleDirectionChanged();
    SelectTool(ToolSelect);
    if (pc->count() == 0) {
        qv::MessageBox::show(qv::MessageKind::Information,
                             QStringLiteral("Kan inte hitta resursfiler för valda bilder\r\nInga "
                                            "bilder kan visas. Programmet avslutas."),
                             qv::MessageButton::Ok, this);
        // Polling is stopped before returning, since the run ends here.
        session_.StopPolling();
        return false;
    }
    updateWatermark();
    // A new document has no stored registrations, so the registration window is filled only for a
    // document that was read.
    if (!newDocument_)
        layers_.LoadLayers(ActiveSheet());
    if (TPainSheetModel* sheet = ActiveSheet()) {
        sheet->DeselectAll();
        sheet->SelectAt(1, 1, false);
    }
    // From here on NewDocument() reports false, so only the start-up steps above see a new
    // document.
    newDocument_ = false;
    // Without a window manager maximising does nothing; the geometry is set as well.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    // Shown after the main window so that it lies above it.
    if (const TPainSheetModel* sheet = ActiveSheet())
        ShowLayerWindow(sheet->Layers.size() > 1);
    // Hosts' test rigs find the controls by the places the window reports.
    if (qEnvironmentVariableIsSet("QVDRAW_REPORT_LAYOUT"))
        QTimer::singleShot(500, this, &TfrmMain::reportLayout);
    return true;
}

// With no key the size set in the constructor stays. A maximised state leaves the geometry alone,
// because showMaximized decides it later.
void TfrmMain::readRegistry() {
    const qv::Registry registry(SettingsKey);
    if (!registry.keyExists())
        return;
    imageNode_ = registry.readString(QStringLiteral("ImageNode"), imageNode_);
    symbolNode_ = registry.readString(QStringLiteral("SymbolNode"), symbolNode_);
    const int state = registry.readInteger(QStringLiteral("WindowState"), wsNormal);
    if (state == wsMaximized)
        return;
    // Width and height fall back to the current frame's values, one at a time.
    QRect frame = geometry();
    frame.setWidth(registry.readInteger(QStringLiteral("Width"), frame.width()));
    frame.setHeight(registry.readInteger(QStringLiteral("Height"), frame.height()));
    // Left is read only when Top exists; with no Top the frame keeps its size and is centred on
    // the screen's available area.
    if (const auto top = registry.integer(QStringLiteral("Top"))) {
        frame.moveTopLeft(QPoint(registry.readInteger(QStringLiteral("Left"), 0), *top));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        frame.moveCenter(screen->availableGeometry().center());
    }
    setGeometry(frame);
}

// Writes the window, the symbol, the nodes and finally the panel's settings together with props_.
void TfrmMain::writeRegistry() const {
    qv::Registry registry(SettingsKey);
    const bool maximised = isMaximized();
    registry.writeInteger(QStringLiteral("Windowstate"), maximised       ? wsMaximized
                                                         : isMinimized() ? wsMinimized
                                                                         : wsNormal);
    registry.writeInteger(QStringLiteral("Width"), width());
    registry.writeInteger(QStringLiteral("Height"), height());
    // A maximised window stores 0,0 as its position but its actual width and height.
    registry.writeInteger(QStringLiteral("Left"), maximised ? 0 : x());
    registry.writeInteger(QStringLiteral("Top"), maximised ? 0 : y());
    // Stored as file;index, the form loadLastSymbol splits, for example qdrawstd.dll;1.
    registry.writeString(QStringLiteral("LastSymbol"),
                         symbolDll_ + QLatin1Char(';') + QString::number(symbolIndex_));
    registry.writeString(QStringLiteral("SymbolNode"), symbolNode_);
    registry.writeString(QStringLiteral("ImageNode"), imageNode_);
    panel_->WriteRegistry(props_);
}

// Returns false and leaves the current symbol untouched when the file does not load or has no
// bitmap at that index.
bool TfrmMain::loadSymbol(const QString& dll, int index) {
    qv::ResourceLibrary library;
    if (!library.load(dll))
        return false;
    const QImage picture = library.image(QV_RT_BITMAP, index);
    if (picture.isNull())
        return false;
    // The alias label is changed only when the resource file exports this function and it returns
    // a name; otherwise the old alias stays.
    if (library.resolve("GetSymAlias")) {
        if (const auto name = library.callName("GetSymAlias", index))
            panel_->lblSymbolAlias->setText(*name);
    }
    panel_->ToolButton(ToolSymbol)->setIcon(CrispGlyph(picture));
    // The symbol state changes only after the picture was found.
    symbolDll_ = dll;
    symbolIndex_ = index;
    symbolBitmap_ = qv::Bitmap(picture);
    refreshToolCursor();
    return true;
}

// For a stored value such as abc.dll;7 the file is abc.dll and the index is 7; a value without an
// index gives 0 from toInt.
void TfrmMain::loadLastSymbol() {
    const QString stored =
        qv::Registry(SettingsKey)
            .readString(QStringLiteral("LastSymbol"), DefaultSymbol + QStringLiteral(";1"));
    QString dll = stored.section(QLatin1Char(';'), 0, 0);
    int index = stored.section(QLatin1Char(';'), 1, 1).toInt();
    // A stored index of -1 is read as the first symbol.
    if (index == -1)
        index = 1;
    // An empty or unlocatable file falls back to the default file at index 1.
    if (dll.isEmpty() || qv::ResourceLibrary::locate(dll).isEmpty()) {
        dll = DefaultSymbol;
        index = 1;
    }
    // When both loads fail only the names are set: the bitmap stays empty and the symbol button
    // keeps its icon.
    if (!loadSymbol(dll, index) && !loadSymbol(DefaultSymbol, 1)) {
        symbolDll_ = DefaultSymbol;
        symbolIndex_ = 1;
    }
}

// --- program-wide state ---------------------------------------------------------------------

void TfrmMain::SetCurrentTool(int tool) {
    // Sets only the state and the panel's shown tool; unlike SelectTool it leaves the cursor as it
    // is.
    currentTool_ = tool;
    panel_->ShowTool(tool);
}

void TfrmMain::SelectTool(int tool) {
    SetCurrentTool(tool);
    // The direction list stays only for the needle tool.
    if (tool != ToolNeedle)
        panel_->HideDirectionList();
    refreshToolCursor();
}

void TfrmMain::refreshToolCursor() {
    // Only the current page's cursor changes; other pages get theirs when they become current.
    if (auto* page = qobject_cast<TPainSheet*>(pc ? pc->currentWidget() : nullptr))
        page->SetPictureCursor(TSheetCursor::Tool);
}

// The direction combo's index picks the glyph: indexes 0 to 3 are valid, and any other value or a
// missing bitmap leaves the icon unchanged.
void TfrmMain::needleDirectionChanged() {
    static const char* const glyphs[] = {"BTNAKULEFT", "BTNAKURIGHT", "BTNAKUUP", "BTNAKUDOWN"};
    const int direction = NeedleDirection();
    qv::ResourceLibrary library;
    if (direction >= 0 && direction < 4 && library.load(DefaultSymbol)) {
        const QImage glyph = library.image(QV_RT_BITMAP, QString::fromLatin1(glyphs[direction]));
        if (!glyph.isNull())
            panel_->ToolButton(ToolNeedle)->setIcon(CrispGlyph(glyph));
    }
    // Changing the direction also chooses the needle tool and closes the list.
    SelectTool(ToolNeedle);
    panel_->HideDirectionList();
}

void TfrmMain::ToggleButtonsAndActions(bool enable) {
    // A signed layer blocks editing even when enable is true: enable true and signed gives false.
    const bool allowed = enable && !currentLayerSigned_;
    const TPainSheetModel* sheet = ActiveSheet();
    // New and close image depend only on the signature, never on enable.
    acNewImage->setEnabled(!currentLayerSigned_);
    acCloseImage->setEnabled(!currentLayerSigned_);
    acDelete->setEnabled(allowed);
    for (QAction* action : zOrderActions)
        action->setEnabled(allowed);
    // The second flag is true only when an active sheet exists and its Typ is 2.
    panel_->EnableTools(allowed, sheet && sheet->Typ == 2);
    keyboardEditing_ = allowed;
}

void TfrmMain::ToggleProperties(bool enable) {
    panel_->EnableSettings(enable);
    // Turning properties off also stops keyboard editing; turning them on does not restore it.
    if (!enable)
        keyboardEditing_ = false;
}

void TfrmMain::ShowObjectSettings(const TPainGraphic& graphic) {
    // The panel is shown the object's settings and then read back, so props_ holds exactly what
    // the panel shows.
    panel_->ShowDrawProps(SettingsShownFor(props_, graphic), ShowsOwnAlpha(graphic));
    props_ = panel_->ReadDrawProps(props_);
    panel_->DrawPreview(props_);
}

void TfrmMain::EnableRestore(bool enable) {
    acRestore->setEnabled(enable);
}

TLayer* TfrmMain::AdoptLayer(std::unique_ptr<TLayer> layer) {
    return session_.Layers().Adopt(std::move(layer));
}

void TfrmMain::RefreshLayerList() {
    layers_.RepaintList();
}

int TfrmMain::NeedleDirection() const {
    // The combo's current index; -1 when the combo has no selection.
    return panel_->cboDirection->currentIndex();
}

bool TfrmMain::FreeNeedle() const {
    return panel_->chkFreeNeedle->isChecked();
}

int TfrmMain::NeedlePlace() const {
    return panel_->cboPlaceNeedle->currentIndex();
}

void TfrmMain::SetCurrentSymbol(const QString& dll, int index) {
    // The result is ignored: on failure the previous symbol stays current.
    loadSymbol(dll, index);
}

void TfrmMain::SetCurrentSymbol(const QString& dll, int index, const qv::Bitmap& glyph,
                                const QString& alias) {
    // Uses the given glyph and alias as they are, without loading the resource file.
    symbolDll_ = dll;
    symbolIndex_ = index;
    symbolBitmap_ = glyph;
    panel_->ToolButton(ToolSymbol)->setIcon(CrispGlyph(glyph.image()));
    panel_->lblSymbolAlias->setText(alias);
    refreshToolCursor();
}

void TfrmMain::ActivateSheet(TPainSheetModel* sheet) {
    // A sheet that no tab holds, or null, changes nothing.
    for (int i = 0; i < pc->count(); ++i) {
        if (&static_cast<TPainSheet*>(pc->widget(i))->Model() == sheet)
            pc->setCurrentIndex(i);
    }
}

QString TfrmMain::StatusDate() const {
    // Panel 0 holds the date that showJournal set at start-up.
    return statusPanels[0]->text();
}

const TLayer* TfrmMain::SelectedLayer() const {
    return layers_.SelectedLayer();
}

void TfrmMain::ReloadLayers(TPainSheetModel* sheet) {
    layers_.LoadLayers(sheet);
}

QRect TfrmMain::SymbolButtonRect() const {
    const QToolButton* button = panel_->ToolButton(ToolSymbol);
    // In global coordinates, for placing a pop-up next to the button.
    return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
}

QPoint TfrmMain::ClientTopLeft() const {
    return centralWidget() ? centralWidget()->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint());
}

bool TfrmMain::ShowObjectHints() const {
    return mnuObjectHints->isChecked();
}

TPainSheetModel* TfrmMain::AddPainSheet(const QString& dllName, const QString& alias, int dllIndex,
                                        int typ) {
    // When Open fails no tab is added and null is returned.
    auto model = TPainSheetModel::Open(*this, dllName, alias, dllIndex, typ);
    if (!model)
        return nullptr;
    auto* page = new TPainSheet(std::move(model));
    TPainSheetModel* sheet = &page->Model();
    // The tab widget takes the page, and the page owns its model; making it current emits
    // currentChanged once that signal is connected.
    pc->addTab(page, alias);
    pc->setCurrentWidget(page);
    return sheet;
}

std::vector<TPainSheetModel*> TfrmMain::Sheets() const {
    std::vector<TPainSheetModel*> list;
    // Relies on every tab of pc being a TPainSheet, as AddPainSheet adds them.
    for (int i = 0; i < pc->count(); ++i)
        list.push_back(&static_cast<TPainSheet*>(pc->widget(i))->Model());
    return list;
}

TPainSheetModel* TfrmMain::ActiveSheet() const {
    // Null-safe before pc exists and when the current tab is not a sheet page.
    auto* page = qobject_cast<TPainSheet*>(pc ? pc->currentWidget() : nullptr);
    return page ? &page->Model() : nullptr;
}

void TfrmMain::LayerSelected(const TLayer& layer) {
    currentLayerID_ = layer.PainID;
    currentLayerSigned_ = layer.Sign;
    // Status panel 2, the one that stretches, shows the clinician, the date and the comment of the
    // selected registration.
    statusPanels[2]->setText(layer.VGName + QStringLiteral(": ") + layer.Date + QLatin1Char(' ') +
                             layer.Comment);
    lblPainID->setText(QStringLiteral("PainID %1").arg(layer.PainID));
    // A signed registration turns editing off; an unsigned one turns it on.
    ToggleButtonsAndActions(!layer.Sign);
}

void TfrmMain::EnableNewLayer(bool enable) {
    acNewLayer->setEnabled(enable);
}

void TfrmMain::SettingChanged(TSetting what) {
    // The whole settings are read back, but only the changed one is applied to the active sheet.
    props_ = panel_->ReadDrawProps(props_);
    if (TPainSheetModel* sheet = ActiveSheet())
        sheet->ApplySetting(what, props_);
    panel_->DrawPreview(props_);
}

// --- keyboard ------------------------------------------------------------------------------

bool TfrmMain::HandleKey(int key, Qt::KeyboardModifiers modifiers, const QString& typed) {
    // With editing off, every key passes on to its widget.
    if (!keyboardEditing_)
        return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Editing keys are matched by their virtual-key codes, as the text objects expect.
    const int vk = qv::virtualKeyFromQt(key, modifiers);
    auto* text = dynamic_cast<TPainText*>(currentGraphic_);
    TPainSheetModel* sheet = ActiveSheet();
    bool handled = false;
    if (ctrl && key == Qt::Key_Space) {
        SelectTool(ToolSelect);
        handled = true;
    } else if (key == Qt::Key_Delete) {
        // Delete edits an open text object; otherwise it deletes the selection.
        if (text && text->Editing)
            text->EditKey(vk, typed);
        else
            deleteSelected();
        handled = true;
    } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
               key == Qt::Key_Down) {
        // Arrows move the selection only with Ctrl, but are consumed either way.
        if (ctrl && sheet)
            sheet->KeyMoveSelected(vk);
        handled = true;
    }
    // With a text object current and no Ctrl, every key is consumed even when it neither edits nor
    // types, for example F5.
    if (text && !ctrl) {
        // Every character the keyboard produces is typed, whatever the layout or its key code
        // (hyphen, dead-key letters, ß); the editing keys go by their codes.
        const bool printable =
            std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
        if (IsTextEditKey(vk) || printable)
            text->EditKey(vk, typed);
        return true;
    }
    return handled;
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // panel_ is null until StartUp builds it, while activation events can come earlier.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && panel_)
        panel_->DrawPreview(props_);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // A gesture on a page may have changed the selection (a lasso, a click beside every
    // object): the registration list's marks and copy button follow once the page is done.
    if (event->type() == QEvent::MouseButtonRelease && !session_.Closed()) {
        // The mouse release is never consumed here; it only schedules a repaint.
        auto* widget = qobject_cast<QWidget*>(watched);
        // The zero timer runs the repaint after the page has finished handling the release.
        if (widget && pc && pc->isAncestorOf(widget))
            QTimer::singleShot(0, &layers_, &TfrmLayer::RepaintList);
    }
    // Key presses go to HandleKey only while this window is active and the session is still open.
    if (event->type() == QEvent::KeyPress && isActiveWindow() && !session_.Closed()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys of the main window and its pages only; dialogs keep theirs.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this &&
            HandleKey(key->key(), key->modifiers(), key->text()))
            return true;
    }
    // Any event not consumed above goes on to its target.
    return QMainWindow::eventFilter(watched, event);
}
