/*
 * The viewer's main window: a toolbar with save, print, an editable zoom box, zoom buttons and a
 * save-zoom check above a scroll area that holds the picture control. start() chooses the run by
 * mode: import picks a file and passes it to PictureImport, print loads and prints, and view loads
 * the picture and applies either a stored or a 100% zoom before the window is shown. Every zoom
 * change goes through setZoom, which rewrites the box text and calls applyZoom to resize the
 * picture control while keeping the viewport centre. Closing in view mode with the check set
 * stores the zoom for the file's extension.
 */
#include "viewer/qvImgU.h"

#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "viewer/PictureDialogs.h"
#include "viewer/PictureImport.h"
#include "viewer/PictureLoader.h"
#include "viewer/PicturePrint.h"
#include "viewer/PictureSave.h"
#include "viewer/ViewerArt.h"
#include "viewer/ViewerMessages.h"
#include "viewer/ViewerSettings.h"
#include "viewer/ZoomRules.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

// FileName starts as the command line's file; runImport later replaces it with the picked one.
TMainForm::TMainForm(const ViewerCommandLine& commandLine, QWidget* parent)
    : QMainWindow(parent), args_(commandLine), FileName(commandLine.FileName) {
    setWindowTitle(ViewerMessages::captionPrefix + args_.Title);
    buildWindow();
}

// The toolbar is the button's parent and owns it.
static QToolButton* addButton(QToolBar* bar, const QString& name, const QString& hint,
                              const QIcon& icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

void TMainForm::buildWindow() {
    auto* bar = addToolBar(QString());
    bar->setMovable(false);
    bar->setIconSize(QSize(24, 24));
    SaveButton = addButton(bar, "SaveButton", "Spara som", ViewerArt::saveIcon());
    PrintButton = addButton(bar, "PrintButton", "Skriv ut", ViewerArt::printIcon());
    bar->addSeparator();

    ZoomSizeCombo = new QComboBox(bar);
    ZoomSizeCombo->setObjectName("ZoomSizeCombo");
    ZoomSizeCombo->setEditable(true);
    // With NoInsert, confirmed texts are never added to the list.
    ZoomSizeCombo->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the list: a typed "20" would become "200%".
    ZoomSizeCombo->setCompleter(nullptr);
    ZoomSizeCombo->addItems({"25%", "50%", "75%", "100%", "200%", "400%"});
    ZoomSizeCombo->setEditText("100%");
    // Room for seven characters, enough for texts such as "6400%" or "12.5%".
    ZoomSizeCombo->setMinimumContentsLength(7);
    // Keys reach the box itself, or its line edit directly; both are watched.
    ZoomSizeCombo->installEventFilter(this);
    ZoomSizeCombo->lineEdit()->installEventFilter(this);
    bar->addWidget(ZoomSizeCombo);

    ZoomInButton = addButton(bar, "ZoomInButton", "Förstora", ViewerArt::zoomInIcon());
    ZoomOutButton = addButton(bar, "ZoomOutButton", "Förminska", ViewerArt::zoomOutIcon());
    bar->addSeparator();
    cbSaveZoom = new QCheckBox(bar);
    cbSaveZoom->setObjectName("cbSaveZoom");
    bar->addWidget(cbSaveZoom);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName("ScrollBox");
    ScrollBox->setAlignment(Qt::AlignCenter);
    // The scroll area never resizes the control; applyZoom sizes it, and a control larger than the
    // viewport gives scroll bars.
    ScrollBox->setWidgetResizable(false);
    mcmImageCtrl = new ImageControl;
    mcmImageCtrl->setObjectName("mcmImageCtrl");
    ScrollBox->setWidget(mcmImageCtrl);
    setCentralWidget(ScrollBox);

    connect(SaveButton, &QToolButton::clicked, this, &TMainForm::SaveButtonClick);
    connect(PrintButton, &QToolButton::clicked, this, &TMainForm::PrintButtonClick);
    connect(ZoomInButton, &QToolButton::clicked, this, &TMainForm::ZoomInButtonClick);
    connect(ZoomOutButton, &QToolButton::clicked, this, &TMainForm::ZoomOutButtonClick);
    // activated fires only when the user picks an item, not on setEditText, so setZoom never
    // triggers this slot again.
    connect(ZoomSizeCombo, qOverload<int>(&QComboBox::activated), this,
            &TMainForm::ZoomSizeComboSelect);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void TMainForm::showMessage(const QString& text) {
    // Import and print runs show messages before the window is visible, so the box then has no
    // parent.
    qv::MessageBox::showMessage(text, isVisible() ? this : nullptr);
}

std::optional<int> TMainForm::start() {
    // Read before the mode branch because both the import dialog and the save dialog open in this
    // directory.
    lastDir_ = ViewerSettings::lastDir();
    if (args_.mode == ViewerMode::Import)
        return runImport();

    const PictureLoader::Loaded loaded = PictureLoader::load(FileName);
    if (loaded.error != PictureLoader::Error::None) {
        showMessage(PictureLoader::message(loaded.error, FileName, loaded.statedSize));
        // The window is never shown; main returns this code directly.
        return 1;
    }
    mcmImageCtrl->setPicture(loaded.image);
    // Keeps the loaded bytes and format for PictureSave.
    original_ = {loaded.data, loaded.format};

    // Print mode skips all sizing; only a Failed print gives exit code 1.
    if (args_.mode == ViewerMode::Print)
        return printPicture() ? 0 : 1;

    ImageWidth = loaded.image.width();
    ImageHeight = loaded.image.height();
    // At 100% first, so applyZoom's old size is the picture's own size.
    mcmImageCtrl->resize(ImageWidth, ImageHeight);
    Zoom = 100;
    const QString extension = ViewerSettings::extensionOf(FileName);
    cbSaveZoom->setText(ViewerMessages::saveZoomCaption(extension));
    if (const std::optional<double> stored = ViewerSettings::startZoom(extension)) {
        Zoom = *stored;
        ZoomSizeCombo->setEditText(ZoomRules::zoomText(Zoom));
    }
    mcmImageCtrl->setCursor(ViewerArt::imageCursor());
    applyZoom();
    return std::nullopt;
}

int TMainForm::runImport() {
    const QString picked = choosePicture();
    // The clipboard is emptied in every case, including a cancelled dialog.
    QGuiApplication::clipboard()->clear();
    // Cancelling is not an error and exits with 0.
    if (picked.isEmpty())
        return 0;
    // The directory is remembered only after a file was picked.
    ViewerSettings::setLastDir(QFileInfo(picked).absolutePath());
    FileName = picked;
    const PictureImport::Result result =
        PictureImport::importPicture(FileName, args_.TargetName, args_.Base64Output);
    if (result != PictureImport::Result::Ok) {
        showMessage(PictureImport::message(result, FileName, args_.TargetName));
        return 1;
    }
    return 0;
}

QString TMainForm::choosePicture() {
    QFileDialog dialog(nullptr, QString(), lastDir_);
    PictureDialogs::prepareOpenDialog(dialog);
    // A rejected dialog or an empty selection yields an empty string, which runImport treats as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void TMainForm::applyZoom() {
    QScrollBar* h = ScrollBox->horizontalScrollBar();
    QScrollBar* v = ScrollBox->verticalScrollBar();
    const QSize oldSize = mcmImageCtrl->size();
    const QSize newSize = ZoomRules::scaledSize(QSize(ImageWidth, ImageHeight), Zoom);
    // Example: viewport 400 wide, scroll 100, picture 800 growing to 1600: centre 300 becomes 600,
    // so the new scroll is 400.
    const QPoint scroll = ZoomRules::scrollKeepingCentre(
        QPoint(h->value(), v->value()), ScrollBox->viewport()->size(), oldSize, newSize);
    // A visible scroll area adjusts its scroll ranges during the resize.
    mcmImageCtrl->resize(newSize);
    // Set after the resize; before it, the old range would clamp a larger value.
    h->setValue(scroll.x());
    v->setValue(scroll.y());
}

void TMainForm::setZoom(double zoom) {
    Zoom = zoom;
    // The text is rewritten even when the zoom did not change, for example at a limit, so the box
    // always shows the canonical form.
    ZoomSizeCombo->setEditText(ZoomRules::zoomText(Zoom));
    applyZoom();
}

void TMainForm::ZoomInButtonClick() {
    setZoom(ZoomRules::zoomIn(Zoom));
}

void TMainForm::ZoomOutButtonClick() {
    setZoom(ZoomRules::zoomOut(Zoom));
}

void TMainForm::ZoomSizeComboSelect(int index) {
    // An item that does not parse leaves the zoom as it is.
    if (const std::optional<double> chosen = ZoomRules::parseTyped(ZoomSizeCombo->itemText(index)))
        setZoom(*chosen);
}

void TMainForm::ZoomSizeComboEnter() {
    if (const std::optional<double> typed = ZoomRules::parseTyped(ZoomSizeCombo->currentText()))
        Zoom = *typed;
    else
        showMessage(ViewerMessages::zoomRange());
    // Also runs after a rejected entry, so the box returns to the current zoom's text; an accepted
    // "12.50" becomes "12.5%".
    setZoom(Zoom);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    const bool zoomBox = watched == ZoomSizeCombo || watched == ZoomSizeCombo->lineEdit();
    if (zoomBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ZoomSizeComboEnter();
            // Consuming Enter keeps the combo box from acting on it as well.
            return true;
        }
        // Only digits are typed; editing keys (Backspace, arrows, Ctrl+…) pass.
        const QString text = key->text();
        // Letters, "%", "." and spaces are refused, so typed zooms are whole numbers; pasted text
        // is not filtered here, and parseTyped still checks it.
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit())
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TMainForm::savePictureAs(const QString& path) {
    // An existing path is never replaced; the save fails with a message instead.
    if (QFileInfo::exists(path)) {
        showMessage(ViewerMessages::fileExists());
        return false;
    }
    try {
        // An empty result, a failed write and an exception all give the same message and false.
        const QByteArray data = PictureSave::bytesToSave(mcmImageCtrl->picture(), original_, path);
        if (data.isEmpty() || !qv::writeFileAtomically(path, data)) {
            showMessage(ViewerMessages::saveFailed());
            return false;
        }
    } catch (const std::exception&) {
        showMessage(ViewerMessages::saveFailed());
        return false;
    }
    return true;
}

void TMainForm::SaveButtonClick() {
    QFileDialog dialog(this, QString(), lastDir_);
    // Existing files are refused with the viewer's own message, not replaced after a question.
    PictureDialogs::prepareSaveDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    savePictureAs(dialog.selectedFiles().first());
}

bool TMainForm::printPicture() {
    const PicturePrint::Result result =
        PicturePrint::print(mcmImageCtrl->picture(), args_.Title, isVisible() ? this : nullptr);
    if (result == PicturePrint::Result::Failed) {
        showMessage(ViewerMessages::printFailed());
        return false;
    }
    return true;
}

void TMainForm::PrintButtonClick() {
    // The result is not needed here; a failure has already been reported.
    printPicture();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A zoom can be typed at once.
    if (!event->spontaneous())
        ZoomSizeCombo->setFocus();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Only view mode stores the zoom, keyed by the extension of the shown file.
    if (cbSaveZoom->isChecked() && args_.mode == ViewerMode::View)
        ViewerSettings::setStartZoom(ViewerSettings::extensionOf(FileName), Zoom);
    QMainWindow::closeEvent(event);
}
