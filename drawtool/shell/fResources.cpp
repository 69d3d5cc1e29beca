/*
 * Shows the images or symbols of the resource libraries in one tree, one group per library. The
 * constructor first builds the widgets, then loads the libraries, then fills the tree. Each entry
 * row stores an index into images_, and each AImage points at a library that libraries_ keeps
 * loaded. Changing the selection loads a preview. OK either opens the image as a page or makes the
 * symbol current through the host, then writes the entry's group title back to the host. Prepare()
 * uses that title to expand the group next time. In image mode, "Från fil" adds a page from a
 * picture file and gives it one registration.
 */
#include "drawtool/shell/fResources.h"

#include "drawtool/sheet/uPainSheetModel.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ResourceLibrary.h"
#include "platform/ResourceTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace {

// Used as the group title when a library does not answer GetHeader.
const QString NoHeader = QStringLiteral("Resurs - rubrik ej angiven");
const QString NewLayerComment = QStringLiteral("Ny registrering");

// The standard dialog with Swedish texts, whatever translations the machine has.
QString askPictureFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Öppna bild"), QString(),
                       QStringLiteral("JPEG-bilder (*.jpg *.jpeg *.jpe *.jfif);;Alla filer (*)"));
    qv::prepareSwedishFileDialog(dialog, QStringLiteral("&Öppna"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // An empty result means cancel; btnFromFileClick stops on it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QFrame* previewFrame(QLabel* picture, int side) {
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setLineWidth(1);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 2, 2, 2);
    picture->setFixedSize(side, side);
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    // The frame is fixed to its hint, the preview side plus 2 pixels on each side, so the side
    // layout cannot stretch it.
    frame->setFixedSize(frame->sizeHint());
    return frame;
}

} // namespace

TfrmResources::TfrmResources(IResourceHost& host, TResourceMode mode, QWidget* parent)
    : QDialog(parent), ChoosePictureFile(askPictureFile), host_(host), mode_(mode) {
    setObjectName(QStringLiteral("frmResources"));
    // The order matters: buildTree needs tvResource from buildControls and the libraries from
    // loadResourceFiles.
    buildControls();
    loadResourceFiles();
    buildTree();
}

TfrmResources::~TfrmResources() = default;

void TfrmResources::buildControls() {
    setWindowTitle(mode_ == TResourceMode::Images ? QStringLiteral("Bilder")
                                                  : QStringLiteral("Symboler"));

    tvResource = new QTreeWidget;
    tvResource->setObjectName(QStringLiteral("tvResource"));
    tvResource->setHeaderHidden(true);
    tvResource->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvResource->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvResource->setAllColumnsShowFocus(true);
    tvResource->setMinimumSize(260, 320);

    lblPreview = new QLabel(QStringLiteral("Förhandsvisa"));
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    imgPreview = new QLabel;
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    frmPreview = previewFrame(imgPreview, PreviewSide);
    imgPreviewSymbol = new QLabel;
    imgPreviewSymbol->setObjectName(QStringLiteral("imgPreviewSymbol"));
    frmPreviewSymbol = previewFrame(imgPreviewSymbol, SymbolPreviewSide);

    btnOK = new QPushButton(QStringLiteral("&OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Avbryt"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnFromFile = new QPushButton(QStringLiteral("&Från fil"));
    btnFromFile->setObjectName(QStringLiteral("btnFromFile"));

    auto* side = new QVBoxLayout;
    side->addWidget(lblPreview);
    side->addWidget(frmPreview);
    side->addWidget(frmPreviewSymbol);
    side->addStretch();
    side->addWidget(btnOK);
    side->addWidget(btnCancel);
    side->addWidget(btnFromFile);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tvResource, 1);
    layout->addLayout(side);

    // Only image mode has the large preview and "Från fil"; symbol mode shows just the small
    // symbol preview.
    const bool images = mode_ == TResourceMode::Images;
    frmPreview->setVisible(images);
    btnFromFile->setVisible(images);
    frmPreviewSymbol->setVisible(!images);

    // This also fires for group rows; tvResourceChange ignores them because SelectedImage() is
    // null there.
    connect(tvResource, &QTreeWidget::currentItemChanged, this, [this] { tvResourceChange(); });
    connect(tvResource, &QTreeWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
    connect(btnOK, &QPushButton::clicked, this, &TfrmResources::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFromFile, &QPushButton::clicked, this, &TfrmResources::btnFromFileClick);
}

void TfrmResources::loadResourceFiles() {
    // The two fixed names come first, then the program folder's qdraw_*.dll files in name order. A
    // library that fails to load is dropped without a message.
    QStringList names{QStringLiteral("qdrawstd.dll"), QStringLiteral("qdrawaku.dll")};
    // Hidden files (a leading ".") are not listed; the name filter ignores case as Windows does.
    const QDir folder(qv::ResourceLibrary::programFolder());
    names += folder.entryList({QStringLiteral("qdraw_*.dll")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        auto library = std::make_unique<qv::ResourceLibrary>();
        if (library->load(name))
            libraries_.push_back(std::move(library));
    }
}

void TfrmResources::buildTree() {
    const bool images = mode_ == TResourceMode::Images;
    // Both export names depend on the mode, so one library can offer both images and symbols.
    const char* countExport = images ? "GetImgCount" : "GetSymCount";
    const char* aliasExport = images ? "GetImgAlias" : "GetSymAlias";
    const QString verifyText = QString::fromLatin1(QV_VERIFY_TEXT);
    for (const auto& library : libraries_) {
        const auto verify = library->callName("VerifyQVDraw");
        // A library that does not answer the check, or answers a different text, gets no group at
        // all.
        if (!verify || *verify != verifyText)
            continue;
        const QString title = library->callName("GetHeader").value_or(NoHeader);
        const int resType = library->callInteger("GetResType").value_or(0);
        const int count = library->callInteger(countExport).value_or(0);
        // There is no group when the count is zero or negative, or when the alias export is
        // missing, so every group has at least one child.
        if (count <= 0 || !library->resolve(aliasExport))
            continue;
        auto* group = new QTreeWidgetItem(tvResource, {title});
        // Resource numbers run from 1 to count inclusive; a count of 3 gives entries 1, 2 and 3.
        for (int number = 1; number <= count; ++number) {
            // library.get() stays valid because libraries_ keeps the unique_ptr for the picker's
            // whole life.
            AImage entry{library->fileName(), library.get(), number,
                         library->callName(aliasExport, number).value_or(QString()), resType};
            auto* item = new QTreeWidgetItem(group, {entry.Alias});
            // The stored value is the position the entry is about to take in images_. Group rows
            // store nothing, which is how SelectedImage tells them apart.
            item->setData(0, Qt::UserRole, int(images_.size()));
            images_.push_back(std::move(entry));
        }
    }
}

const AImage* TfrmResources::SelectedImage() const {
    const QTreeWidgetItem* item = tvResource->currentItem();
    if (!item)
        return nullptr;
    const QVariant index = item->data(0, Qt::UserRole);
    // A group row has no data, so its QVariant is invalid and the result is null.
    return index.isValid() ? &images_[std::size_t(index.toInt())] : nullptr;
}

QString& TfrmResources::rememberedGroup() {
    // This returns the host's own string, so the assignment in btnOKClick changes what the host
    // remembers.
    return mode_ == TResourceMode::Images ? host_.ImageNode() : host_.SymbolNode();
}

void TfrmResources::Prepare() {
    for (int i = 0; i < tvResource->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = tvResource->topLevelItem(i);
        // Groups are matched by title text; several groups with the same title would all expand.
        if (group->text(0) == rememberedGroup())
            group->setExpanded(true);
    }
    placeForm();
}

int TfrmResources::Execute() {
    Prepare();
    return exec();
}

void TfrmResources::placeForm() {
    // adjustSize comes first so that rect() has the final size before centring.
    adjustSize();
    // A new document centres the picker on the parent's screen, or the primary screen. Symbols go
    // 2 pixels right of the symbol button. Images go to the host's client top-left.
    if (host_.NewDocument()) {
        const QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
        if (screen)
            move(screen->availableGeometry().center() - rect().center());
    } else if (mode_ == TResourceMode::Symbols) {
        const QRect button = host_.SymbolButtonRect();
        move(button.x() + button.width() + 2, button.y());
    } else {
        move(host_.ClientTopLeft());
    }
}

void TfrmResources::tvResourceChange() {
    const AImage* image = SelectedImage();
    if (!image)
        return;
    if (mode_ == TResourceMode::Images)
        loadJpeg(*image);
    else
        loadSymbol(*image);
}

bool TfrmResources::loadJpeg(const AImage& image) {
    const QImage picture = image.Library->image(QV_RT_RCDATA, image.Index);
    // On failure, the library's error is shown and the previous preview picture stays.
    if (picture.isNull()) {
        qv::MessageBox::showMessage(image.Library->errorString(), this);
        return false;
    }
    previewImage_ = picture;
    // Scaled for the screen's pixels so that the preview stays sharp on a high-density screen.
    const qreal ratio = imgPreview->devicePixelRatioF();
    QPixmap shown = QPixmap::fromImage(picture.scaled(
        QSize(PreviewSide, PreviewSide) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(ratio);
    imgPreview->setPixmap(shown);
    return true;
}

bool TfrmResources::loadSymbol(const AImage& image) {
    const QImage picture = image.Library->image(QV_RT_BITMAP, image.Index);
    if (picture.isNull()) {
        qv::MessageBox::showMessage(image.Library->errorString(), this);
        return false;
    }
    previewSymbol_ = qv::Bitmap(picture);
    imgPreviewSymbol->setPixmap(QPixmap::fromImage(previewSymbol_.image()));
    return true;
}

void TfrmResources::btnOKClick() {
    const QTreeWidgetItem* item = tvResource->currentItem();
    // On a group row, OK and double click do nothing, so the dialog stays open.
    if (item && item->childCount() > 0)
        return;
    const AImage* image = SelectedImage();
    // With no current item there is nothing to choose, so the picker closes as rejected.
    if (!image) {
        // Nothing to choose from: the picker closes without a choice.
        reject();
        return;
    }
    try {
        const bool applied =
            mode_ == TResourceMode::Images ? applyImage(*image) : applySymbol(*image);
        if (applied)
            rememberedGroup() = item->parent()->text(0);
    } catch (const std::exception& e) {
        qv::MessageBox::showMessage(QString::fromStdString(e.what()), this);
    }
}

bool TfrmResources::applyImage(const AImage& image) {
    for (TPainSheetModel* sheet : host_.Sheets()) {
        // A page with the same alias is activated instead of added twice, and the picker closes
        // rejected.
        if (sheet->Alias == image.Alias) {
            host_.ActivateSheet(sheet);
            qv::MessageBox::showMessage(QStringLiteral("Bilden redan vald!"), this);
            reject();
            return false;
        }
    }
    // If the host adds no page, the picker stays open.
    if (!host_.AddPainSheet(image.DllName, image.Alias, image.Index, image.ResType))
        return false;
    accept();
    return true;
}

bool TfrmResources::applySymbol(const AImage& image) {
    // The symbol is loaded again so that previewSymbol_ holds this entry's bitmap even if no
    // preview was shown for it.
    if (!loadSymbol(image))
        return false;
    host_.SetCurrentSymbol(image.DllName, image.Index, previewSymbol_, image.Alias);
    accept();
    return true;
}

void TfrmResources::btnFromFileClick() {
    const QString path = ChoosePictureFile(this);
    if (path.isEmpty())
        return;
    // The path goes where a resource page passes its alias, with no library name, index -1 and
    // type 0.
    TPainSheetModel* sheet = host_.AddPainSheet(QString(), path, -1, 0);
    if (!sheet)
        return;
    addFromFileLayer(*sheet);
    // The layer is added before the host reloads the sheet's layers, so the reload includes it.
    host_.ReloadLayers(sheet);
    accept();
}

void TfrmResources::addFromFileLayer(TPainSheetModel& sheet) const {
    // In a document with registrations the page joins the one the clinician has selected (the
    // same record, so its objects and signed state stay one registration); otherwise it gets
    // the registration of this visit.
    const TLayer* selected = host_.NewDocument() ? nullptr : host_.SelectedLayer();
    if (selected)
        sheet.AddLayer(selected->PainID, selected->Date, selected->VGInit, selected->VGName,
                       selected->Sign, true, selected->Comment);
    else
        sheet.AddLayer(0, host_.StatusDate(), host_.VGInit(), host_.VGName(), false, true,
                       NewLayerComment);
}
