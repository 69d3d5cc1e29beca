/*
 * Keeps the registration window in step with the active page. LoadLayers rebuilds the list from
 * the page's registration records, and each row carries a pointer to its record. SelectRow makes a
 * row the page's current registration and tells the main window. A delegate paints every row from
 * the page's state, so RepaintList only has to redraw the viewport and recompute the copy and
 * paste buttons. Key and mouse events on the list are filtered so that every selection change goes
 * through SelectRow. Copied needles are held as value snapshots from one page and one source
 * registration, and they are dropped when another page is loaded.
 */
#include "drawtool/shell/fLayer.h"

#include "drawtool/sheet/uPainSheetModel.h"
#include "drawtool/shell/fLayerAll.h"
#include "drawtool/shell/uMainForm.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/ResourceLibrary.h"
#include "platform/ResourceTable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString LayersKey = QStringLiteral("\\Software\\Quorvik\\QVDraw\\Layers");
// Each row keeps its TLayer pointer as a void* in column 0 under this role, and recordOf reads it
// back.
constexpr int RecordRole = Qt::UserRole;
// The eye of a row: a press between these x positions toggles the registration's visibility.
constexpr int EyeLeft = 2;
constexpr int EyeRight = 15;

// A null item gives null. Since QTreeWidget::topLevelItem returns null for an out-of-range row,
// callers may pass any row number.
TLayer* recordOf(const QTreeWidgetItem* item) {
    return item ? static_cast<TLayer*>(item->data(0, RecordRole).value<void*>()) : nullptr;
}

// The marks of the icon column, from the standard resource file.
struct TLayerMarks {
    QImage Show;
    QImage Sign;
    QImage Graphic;
};

// If the resource file cannot be loaded, all three marks stay null images and the delegate draws a
// letter in their place.
TLayerMarks loadMarks() {
    TLayerMarks marks;
    qv::ResourceLibrary library;
    if (!library.load(QStringLiteral("qdrawstd.dll")))
        return marks;
    marks.Show = library.image(QV_RT_BITMAP, QStringLiteral("LAYERSHOW"));
    marks.Sign = library.image(QV_RT_BITMAP, QStringLiteral("LAYERSIGN"));
    marks.Graphic = library.image(QV_RT_BITMAP, QStringLiteral("LAYERGRAPHIC"));
    return marks;
}

// Draws the rows: the page's current registration navy with window-coloured text, the others
// the other way round; the first column holds the visible, signed and selected-object marks.
class TLayerRowDelegate : public QStyledItemDelegate {
public:
    TLayerRowDelegate(const TfrmLayer& form, QObject* parent)
        : QStyledItemDelegate(parent), form_(form), marks_(loadMarks()) {}

    // Both the navy highlight and the text colour follow the page's CurrentLayerIndex, not the
    // view's selection, so a row looks current only once SelectRow, LoadLayers or ChooseExisting
    // has set that index.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const TPainSheetModel* sheet = form_.Sheet();
        // The record is fetched from column 0 of the same row, because only that column carries
        // it.
        const auto* layer = static_cast<const TLayer*>(
            index.sibling(index.row(), 0).data(RecordRole).value<void*>());
        const bool current = sheet && index.row() == sheet->CurrentLayerIndex;
        const QColor window = option.palette.color(QPalette::Base);
        const QColor navy(0, 0, 128);
        painter->save();
        painter->fillRect(option.rect, current ? navy : window);
        if (index.column() == 0 && layer) {
            const QPoint origin = option.rect.topLeft();
            // Each mark is placed at its x offset from the cell's left edge: 1 for visible, 16 for
            // signed, 30 for the object mark. A null image falls back to a centred letter in a 13
            // by 14 box.
            auto mark = [&](const QImage& image, int x, const QString& fallback) {
                if (!image.isNull())
                    painter->drawImage(origin + QPoint(x, 0), image);
                else
                    painter->drawText(QRect(origin + QPoint(x, 0), QSize(13, 14)), Qt::AlignCenter,
                                      fallback);
            };
            painter->setPen(current ? window : navy);
            if (layer->Visible)
                mark(marks_.Show, 1, QStringLiteral("o"));
            if (layer->Sign)
                mark(marks_.Sign, 16, QStringLiteral("s"));
            // The object mark goes on the row whose registration owns the main window's current
            // graphic, and only while that graphic is selected and not deleted.
            const TPainGraphic* graphic = form_.Main() ? form_.Main()->CurrentGraphic() : nullptr;
            if (graphic && graphic->Selected && !graphic->Deleted &&
                graphic->PainID == layer->PainID)
                mark(marks_.Graphic, 30, QStringLiteral("*"));
        } else {
            painter->setPen(current ? window : navy);
            const QString text = index.data(Qt::DisplayRole).toString();
            // The text is inset 3 pixels on the left and 2 on the right, and is elided to the cell
            // width less those 5 pixels.
            painter->drawText(
                option.rect.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                option.fontMetrics.elidedText(text, Qt::ElideRight, option.rect.width() - 5));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A row is at least 16 pixels high, even when the font's own hint is smaller.
        size.setHeight(std::max(size.height(), 16));
        return size;
    }

private:
    const TfrmLayer& form_;
    TLayerMarks marks_;
};

} // namespace

// The list is read-only and selects whole rows. The cancel and add buttons are wired later, in
// CreateMain, because they act on the main window; copy and paste start disabled until a selection
// enables them.
TfrmLayer::TfrmLayer(TDrawSession& session) : session_(session) {
    setObjectName(QStringLiteral("frmLayer"));
    setWindowTitle(QStringLiteral("Lager"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lvLayer = new QTreeWidget(this);
    lvLayer->setObjectName(QStringLiteral("lvLayer"));
    lvLayer->setRootIsDecorated(false);
    lvLayer->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLayer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLayer->setFocusPolicy(Qt::StrongFocus);
    lvLayer->setHeaderLabels(
        {QString(), QStringLiteral("Datum"), QStringLiteral("Init"), QStringLiteral("Kommentar")});
    lvLayer->header()->setStretchLastSection(true);
    lvLayer->header()->setMinimumSectionSize(20);
    lvLayer->setColumnWidth(0, 44);
    lvLayer->setColumnWidth(1, 70);
    lvLayer->setColumnWidth(2, 40);
    lvLayer->setItemDelegate(new TLayerRowDelegate(*this, lvLayer));
    // The viewport is filtered for mouse presses and the list itself for arrow keys; both are
    // handled in eventFilter.
    lvLayer->viewport()->installEventFilter(this);
    lvLayer->installEventFilter(this);
    layout->addWidget(lvLayer);
    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& target, const char* name, const QString& text) {
        target = new QPushButton(text, this);
        target->setObjectName(QString::fromLatin1(name));
        target->setAutoDefault(false);
        buttons->addWidget(target);
    };
    button(btnCopyItems, "btnCopyItems", QStringLiteral("&Kopiera nålar"));
    button(btnPasteItems, "btnPasteItems", QStringLiteral("Klistra &in"));
    button(btnLayers, "btnLayers", QStringLiteral("Registreringar"));
    button(btnAddLayer, "btnAddLayer", QStringLiteral("Nytt lager"));
    button(btnCancel, "btnCancel", QStringLiteral("&Stäng"));
    btnCopyItems->setToolTip(QStringLiteral("Kopierar markerade objekt till annat lager.\nDet "
                                            "måste finnas minst ett osignerat lager\natt "
                                            "kopiera till."));
    btnPasteItems->setToolTip(QStringLiteral("Om markerade objekt blivit kopierade kan\ndu "
                                             "välja ett osignerat lager att klistra\nin dem i."));
    btnCopyItems->setEnabled(false);
    btnPasteItems->setEnabled(false);
    layout->addLayout(buttons);
    connect(btnCopyItems, &QPushButton::clicked, this, &TfrmLayer::CopyNeedles);
    connect(btnPasteItems, &QPushButton::clicked, this, &TfrmLayer::PasteNeedles);
    connect(btnLayers, &QPushButton::clicked, this, &TfrmLayer::ChooseExisting);
    // Wide enough for the buttons' texts in the desktop's font.
    resize(std::max(344, minimumSizeHint().width()), 198);
    // This runs after resize because the default position is computed from width().
    readRegistry();
}

TfrmLayer::~TfrmLayer() {
    // The pages refer to the registration records: they go first.
    main_.reset();
}

// The button connections use the main window as their context, so Qt drops them when the main
// window is destroyed. The cancel button calls ShowLayerWindow(false) on the main window rather
// than closing this window.
bool TfrmLayer::CreateMain(const TStartOptions& options) {
    main_ = std::make_unique<TfrmMain>(*this, session_, options);
    connect(btnCancel, &QPushButton::clicked, main_.get(),
            [this] { main_->ShowLayerWindow(false); });
    connect(btnAddLayer, &QPushButton::clicked, main_.get(), [this] {
        if (main_->acNewLayer)
            main_->acNewLayer->trigger();
    });
    // The add button is synced with acNewLayer only after StartUp, so it takes whatever enabled
    // state start-up left and then follows the action's changed signal.
    const bool started = main_->StartUp();
    if (QAction* newLayer = main_->acNewLayer) {
        // The button is the command's: it is enabled when the command is.
        btnAddLayer->setEnabled(newLayer->isEnabled());
        connect(newLayer, &QAction::changed, btnAddLayer,
                [this, newLayer] { btnAddLayer->setEnabled(newLayer->isEnabled()); });
    }
    // This sets the copy and paste buttons for whatever page start-up loaded.
    RepaintList();
    return started;
}

void TfrmLayer::LoadLayers(TPainSheetModel* sheet) {
    // Needles are copied between the registrations of one image.
    if (sheet != sheet_) {
        copied_.clear();
        btnPasteItems->setEnabled(false);
    }
    sheet_ = sheet;
    // The rows are rebuilt from scratch on every call, so items from a previous call must not be
    // kept.
    lvLayer->clear();
    if (!sheet) {
        if (main_) {
            main_->ToggleButtonsAndActions(false);
            main_->EnableNewLayer(false);
        }
        updateCopyButtons();
        return;
    }
    // All objects of the page are deselected first, so the copy button cannot start enabled from
    // an earlier selection.
    sheet->DeselectAll();
    // lastUnsigned ends at the index of the last unsigned record, or 0 when every record is
    // signed. For example, signed, unsigned, signed gives 1. It becomes current only when the
    // page's stored index is out of range.
    int lastUnsigned = 0;
    bool hasNew = false;
    for (std::size_t i = 0; i < sheet->Layers.size(); ++i) {
        TLayer* layer = sheet->Layers[i];
        auto* item =
            new QTreeWidgetItem(lvLayer, {QString(), layer->Date, layer->VGInit, layer->Comment});
        item->setData(0, RecordRole, QVariant::fromValue<void*>(layer));
        // A record with PainID 0 counts as new. While the page has one, EnableNewLayer is switched
        // off.
        if (layer->PainID == 0)
            hasNew = true;
        if (!layer->Sign)
            lastUnsigned = int(i);
    }
    // Dates are shown whole whatever the font.
    lvLayer->resizeColumnToContents(1);
    lvLayer->setColumnWidth(1, std::max(lvLayer->columnWidth(1), 70));
    if (sheet->CurrentLayerIndex < 0 || sheet->CurrentLayerIndex >= int(sheet->Layers.size()))
        sheet->CurrentLayerIndex = lastUnsigned;
    main_->EnableNewLayer(!hasNew);
    // The existing-registrations button is enabled only while the run knows more unsigned
    // registrations than the page has records. For example, 2 records against 3 unsigned
    // registrations enables it.
    btnLayers->setEnabled(int(sheet->Layers.size()) < session_.Layers().UnsignedCount());
    // With no records there is no row to select, so the main window's buttons and actions are
    // switched off and SelectRow is not reached.
    if (sheet->Layers.empty()) {
        main_->ToggleButtonsAndActions(false);
        updateCopyButtons();
        return;
    }
    // SelectRow stores the index back, tells the main window the record and refreshes the buttons.
    SelectRow(sheet->CurrentLayerIndex);
}

void TfrmLayer::SelectRow(int row) {
    // A missing page or an out-of-range row is ignored, so moving past either end of the list
    // changes nothing.
    if (!sheet_ || row < 0 || row >= lvLayer->topLevelItemCount())
        return;
    QTreeWidgetItem* item = lvLayer->topLevelItem(row);
    lvLayer->setCurrentItem(item);
    sheet_->CurrentLayerIndex = row;
    if (TLayer* layer = recordOf(item))
        main_->LayerSelected(*layer);
    RepaintList();
}

// This reads the page's CurrentLayerIndex rather than the view's current item, so the result
// matches the row the delegate paints as current.
const TLayer* TfrmLayer::SelectedLayer() const {
    if (!sheet_ || sheet_->CurrentLayerIndex < 0 ||
        sheet_->CurrentLayerIndex >= lvLayer->topLevelItemCount())
        return nullptr;
    return recordOf(lvLayer->topLevelItem(sheet_->CurrentLayerIndex));
}

void TfrmLayer::RepaintList() {
    lvLayer->viewport()->update();
    updateCopyButtons();
}

void TfrmLayer::ToggleVisible(int row) {
    TLayer* layer = recordOf(lvLayer->topLevelItem(row));
    if (!layer || !sheet_)
        return;
    // All objects are deselected before the visibility flips, so no selection is left on a
    // registration that becomes hidden.
    sheet_->DeselectAll();
    sheet_->SetLayerVisible(layer, !layer->Visible);
}

QStringList TfrmLayer::ListAllLayers() const {
    QStringList lines;
    // Every registration known to the run is listed, not only those on the active page.
    for (const TLayer* layer : session_.Layers().All())
        lines << QStringLiteral("%1, %2, %3").arg(layer->PainID).arg(layer->Date, layer->VGName);
    return lines;
}

bool TfrmLayer::ChooseExisting() {
    if (!sheet_ || !main_)
        return false;
    // The dialog gets all registrations of the run, those already on the page and the main
    // window's current registration id.
    TfrmLayerAll dialog(session_.Layers().All(), sheet_->Layers, main_->CurrentLayerID(),
                        main_.get());
    if (dialog.exec() != QDialog::Accepted || !dialog.Chosen())
        return false;
    sheet_->Layers.push_back(dialog.Chosen());
    // The old row count is the new record's index. For example, with 3 rows the chosen record is
    // appended at index 3, and LoadLayers then selects it.
    sheet_->CurrentLayerIndex = lvLayer->topLevelItemCount();
    LoadLayers(sheet_);
    return true;
}

std::vector<const TPainNeedle*> TfrmLayer::selectedNeedlesOf(int painID) const {
    std::vector<const TPainNeedle*> needles;
    if (!sheet_)
        return needles;
    // Only needles that are selected, not deleted and belong to the given registration are
    // collected; the dynamic_cast skips other kinds of graphic.
    for (const auto& graphic : sheet_->Graphics) {
        const auto* needle = dynamic_cast<const TPainNeedle*>(graphic.get());
        if (needle && needle->Selected && !needle->Deleted && needle->PainID == painID)
            needles.push_back(needle);
    }
    return needles;
}

void TfrmLayer::updateCopyButtons() {
    const TLayer* selected = SelectedLayer();
    // Copying needs a selected needle of the selected registration and another, unsigned
    // registration on the image to paste into.
    const bool target = selected && sheet_ &&
                        std::any_of(sheet_->Layers.begin(), sheet_->Layers.end(),
                                    [&](const TLayer* l) { return !l->Sign && l != selected; });
    // The && stops at target, so selectedNeedlesOf is called only when selected is non-null.
    btnCopyItems->setEnabled(target && !selectedNeedlesOf(selected->PainID).empty());
    // A signed registration takes no needles.
    btnPasteItems->setEnabled(!copied_.empty() && selected && !selected->Sign);
}

// The needles are copied as values: tip position and fields go into TNeedleData, so later edits or
// deletion of the originals do not change what is pasted. The source registration's id is kept so
// that pasting back into it can be refused.
void TfrmLayer::CopyNeedles() {
    const TLayer* selected = SelectedLayer();
    // An earlier copy is discarded even when no registration is selected.
    copied_.clear();
    if (!selected)
        return;
    copySource_ = selected->PainID;
    for (const TPainNeedle* needle : selectedNeedlesOf(copySource_)) {
        TNeedleData data;
        const QPoint tip = needle->Tip();
        data.X = tip.x();
        data.Y = tip.y();
        data.Direction = needle->Direction;
        data.Meridian = needle->Meridian;
        data.Point = needle->Point;
        data.Stimuli = needle->Stimuli;
        data.FreqLo = needle->FreqLo;
        data.FreqHi = needle->FreqHi;
        data.Combine = needle->Combine;
        data.Deqi = needle->Deqi;
        data.Ampere = needle->Ampere;
        data.Minutes = needle->Minutes;
        data.Cun = needle->Cun;
        data.Place = needle->Place;
        data.Libero = needle->Libero;
        data.Comment = needle->Comment;
        copied_.push_back(data);
    }
    updateCopyButtons();
}

void TfrmLayer::PasteNeedles() {
    const TLayer* target = SelectedLayer();
    if (!target || !sheet_ || copied_.empty() || target->Sign)
        return;
    // Pasting into the registration the needles came from is refused with a warning, and the copy
    // is kept.
    if (target->PainID == copySource_) {
        qv::MessageBox::show(qv::MessageKind::Warning,
                             QStringLiteral("Kan inte kopiera till samma lager"),
                             qv::MessageButton::Ok, this);
        return;
    }
    for (auto it = copied_.rbegin(); it != copied_.rend(); ++it) {
        TNeedleData data = *it;
        // Each snapshot is given to the target registration by changing its PainID. The originals
        // stay with their own registration.
        data.PainID = target->PainID;
        // A point the target registration already has a needle on keeps that needle.
        sheet_->AddNeedle(data);
    }
    // The buffer is emptied, so one copy can be pasted only once.
    copied_.clear();
    RepaintList();
}

bool TfrmLayer::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down are handled here so that keyboard moves also go through SelectRow. At either end
    // of the list the key is still consumed and nothing changes.
    if (watched == lvLayer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = lvLayer->indexOfTopLevelItem(lvLayer->currentItem());
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int next = row + (key == Qt::Key_Down ? 1 : -1);
            if (next >= 0 && next < lvLayer->topLevelItemCount())
                SelectRow(next);
            return true;
        }
    }
    // Every press and double click on the viewport is consumed. Other buttons, and clicks below
    // the last row, do nothing, and the view's own selection handling never runs.
    if (watched == lvLayer->viewport() && (event->type() == QEvent::MouseButtonPress ||
                                           event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        QTreeWidgetItem* item = lvLayer->itemAt(at);
        if (mouse->button() != Qt::LeftButton || !item)
            return true;
        const int row = lvLayer->indexOfTopLevelItem(item);
        // Positions are in viewport coordinates. A press at x 2 to 15 toggles visibility and then
        // also selects the row.
        if (at.x() >= EyeLeft && at.x() <= EyeRight)
            ToggleVisible(row);
        SelectRow(row);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmLayer::MainClosed() {
    // Position and visibility are written before hide(), because writeRegistry reads isVisible.
    // mainClosed_ is then set so that the closeEvent this triggers is accepted.
    writeRegistry();
    mainClosed_ = true;
    hide();
    QCoreApplication::quit();
}

void TfrmLayer::closeEvent(QCloseEvent* event) {
    // The title-bar button ends the program only through the main window's close steps
    // (question, save, token); a cancelled question keeps both windows.
    if (!mainClosed_ && main_ && !main_->Closed())
        main_->close();
    if (mainClosed_ || !main_ || main_->Closed())
        event->accept();
    else
        event->ignore();
}

void TfrmLayer::readRegistry() {
    const qv::Registry registry(LayersKey);
    // At first the window sits at the top right of the screen, clear of the tool panel.
    QPoint position = pos();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // By default the window is placed 20 pixels in from the right edge of the available area
        // and 80 down. For example, an area spanning x 0 to 1919 with a width of 344 gives x 1555.
        position = QPoint(area.right() - width() - 20, area.top() + 80);
    }
    // Left and Top each override the default on their own, so a missing value keeps the computed
    // coordinate.
    if (const auto left = registry.integer(QStringLiteral("Left")))
        position.setX(*left);
    if (const auto top = registry.integer(QStringLiteral("Top")))
        position.setY(*top);
    move(position);
    // "Visible" is only written: the main window's start-up shows the window by the active
    // image's registrations.
}

void TfrmLayer::writeRegistry() const {
    qv::Registry registry(LayersKey);
    registry.writeInteger(QStringLiteral("Left"), x());
    registry.writeInteger(QStringLiteral("Top"), y());
    registry.writeInteger(QStringLiteral("Visible"), isVisible() ? 1 : 0);
}
