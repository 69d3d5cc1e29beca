#include "drawtool/shell/fLayer.h"

#include "drawtool/sheet/uPainSheetModel.h"
#include "drawtool/shell/uMainForm.h"
#include "platform/Registry.h"
#include "platform/ResourceLibrary.h"
#include "platform/ResourceTable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString LayersKey = QStringLiteral("\\Software\\Quorvik\\QVDraw\\Layers");
constexpr int RecordRole = Qt::UserRole;

TLayer* recordOf(const QTreeWidgetItem* item) {
    return item ? static_cast<TLayer*>(item->data(0, RecordRole).value<void*>()) : nullptr;
}

// The visibility and signed marks of the icon column.
QIcon layerIcon(const TLayer& layer) {
    QImage icons(44, 14, QImage::Format_ARGB32_Premultiplied);
    icons.fill(Qt::transparent);
    qv::ResourceLibrary library;
    const bool loaded = library.load(QStringLiteral("qdrawstd.dll"));
    QPainter painter(&icons);
    auto draw = [&](const char* name, int x, const QString& fallback) {
        const QImage bitmap =
            loaded ? library.image(QV_RT_BITMAP, QString::fromLatin1(name)) : QImage();
        if (!bitmap.isNull())
            painter.drawImage(x, 0, bitmap);
        else
            painter.drawText(QRect(x, 0, 13, 14), Qt::AlignCenter, fallback);
    };
    if (layer.Visible)
        draw("LAYERSHOW", 1, QStringLiteral("◉"));
    if (layer.Sign)
        draw("LAYERSIGN", 16, QStringLiteral("✎"));
    return QIcon(QPixmap::fromImage(icons));
}

} // namespace

TfrmLayer::TfrmLayer() {
    setObjectName(QStringLiteral("frmLayer"));
    setWindowTitle(QStringLiteral("Lager"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(344, 198);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lvLayer = new QTreeWidget(this);
    lvLayer->setObjectName(QStringLiteral("lvLayer"));
    lvLayer->setRootIsDecorated(false);
    lvLayer->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLayer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLayer->setHeaderLabels(
        {QString(), QStringLiteral("Datum"), QStringLiteral("Init"), QStringLiteral("Kommentar")});
    lvLayer->setIconSize(QSize(44, 14));
    lvLayer->setColumnWidth(0, 48);
    lvLayer->setColumnWidth(1, 70);
    lvLayer->setColumnWidth(2, 40);
    lvLayer->viewport()->installEventFilter(this);
    lvLayer->installEventFilter(this);
    layout->addWidget(lvLayer);
    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& target, const char* name, const QString& text) {
        target = new QPushButton(text, this);
        target->setObjectName(QString::fromLatin1(name));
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
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnLayers, &QPushButton::clicked, this, &TfrmLayer::chooseExisting);
    // Wide enough for the buttons' texts in the desktop's font.
    resize(std::max(344, minimumSizeHint().width()), 198);
    readRegistry();
}

TfrmLayer::~TfrmLayer() {
    // The pages refer to the registration records: they go first.
    main_.reset();
}

bool TfrmLayer::CreateMain(const TStartOptions& options) {
    main_ = std::make_unique<TfrmMain>(*this, options);
    const bool started = main_->StartUp();
    connect(btnAddLayer, &QPushButton::clicked, main_->acNewLayer, &QAction::trigger);
    return started;
}

TLayer* TfrmLayer::AddToAllLayers(std::unique_ptr<TLayer> layer) {
    TLayer* record = layer.get();
    store_.push_back(std::move(layer));
    for (TLayer* known : allLayers_) {
        if (known->PainID == record->PainID)
            return record;
    }
    allLayers_.push_back(record);
    if (!record->Sign)
        ++unsignedCount_;
    return record;
}

void TfrmLayer::LoadLayers(TPainSheetModel* sheet) {
    sheet_ = sheet;
    lvLayer->clear();
    if (!sheet) {
        if (main_) {
            main_->ToggleButtonsAndActions(false);
            main_->EnableNewLayer(false);
        }
        return;
    }
    sheet->DeselectAll();
    int lastUnsigned = 0;
    bool hasNew = false;
    for (std::size_t i = 0; i < sheet->Layers.size(); ++i) {
        TLayer* layer = sheet->Layers[i];
        auto* item =
            new QTreeWidgetItem(lvLayer, {QString(), layer->Date, layer->VGInit, layer->Comment});
        item->setData(0, RecordRole, QVariant::fromValue<void*>(layer));
        if (layer->PainID == 0)
            hasNew = true;
        if (!layer->Sign)
            lastUnsigned = int(i);
    }
    // Dates are shown whole whatever the font.
    lvLayer->resizeColumnToContents(1);
    lvLayer->setColumnWidth(1, std::max(lvLayer->columnWidth(1), 70));
    if (sheet->CurrentLayerIndex < 0)
        sheet->CurrentLayerIndex = lastUnsigned;
    main_->EnableNewLayer(!hasNew);
    btnLayers->setEnabled(int(sheet->Layers.size()) < unsignedCount_);
    if (sheet->Layers.empty()) {
        main_->ToggleButtonsAndActions(false);
        return;
    }
    SelectRow(sheet->CurrentLayerIndex);
}

void TfrmLayer::SelectRow(int row) {
    if (!sheet_ || row < 0 || row >= lvLayer->topLevelItemCount())
        return;
    QTreeWidgetItem* item = lvLayer->topLevelItem(row);
    lvLayer->setCurrentItem(item);
    sheet_->CurrentLayerIndex = row;
    if (TLayer* layer = recordOf(item))
        main_->LayerSelected(*layer);
    RepaintList();
}

void TfrmLayer::RepaintList() {
    for (int i = 0; i < lvLayer->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvLayer->topLevelItem(i);
        if (const TLayer* layer = recordOf(item))
            item->setIcon(0, layerIcon(*layer));
    }
}

QStringList TfrmLayer::ListAllLayers() const {
    QStringList lines;
    for (const TLayer* layer : allLayers_)
        lines << QStringLiteral("%1, %2, %3").arg(layer->PainID).arg(layer->Date, layer->VGName);
    return lines;
}

void TfrmLayer::chooseExisting() {
    if (!sheet_)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Ej valda registreringar"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTreeWidget(&dialog);
    list->setObjectName(QStringLiteral("lvLayerAll"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(
        {QString(), QStringLiteral("Datum"), QStringLiteral("Init"), QStringLiteral("Kommentar")});
    list->setColumnWidth(0, 1);
    list->setColumnWidth(1, 70);
    list->setColumnWidth(2, 40);
    list->setColumnWidth(3, 195);
    for (TLayer* layer : allLayers_) {
        const bool shown = std::any_of(sheet_->Layers.begin(), sheet_->Layers.end(),
                                       [&](const TLayer* l) { return l->PainID == layer->PainID; });
        if (layer->Sign || shown)
            continue;
        auto* item =
            new QTreeWidgetItem(list, {QString(), layer->Date, layer->VGInit, layer->Comment});
        item->setData(0, RecordRole, QVariant::fromValue<void*>(layer));
        if (main_ && layer->PainID == main_->CurrentLayerID())
            list->setCurrentItem(item);
    }
    layout->addWidget(list);
    auto* box = new QDialogButtonBox(&dialog);
    box->addButton(QStringLiteral("&Lägg till"), QDialogButtonBox::AcceptRole)->setDefault(true);
    box->addButton(QStringLiteral("&Avbryt"), QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    auto accept = [&] {
        if (list->currentItem())
            dialog.accept();
    };
    connect(box, &QDialogButtonBox::accepted, &dialog, accept);
    connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QTreeWidget::itemDoubleClicked, &dialog, accept);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (TLayer* chosen = recordOf(list->currentItem())) {
        sheet_->Layers.push_back(chosen);
        sheet_->CurrentLayerIndex = lvLayer->topLevelItemCount();
        LoadLayers(sheet_);
    }
}

bool TfrmLayer::eventFilter(QObject* watched, QEvent* event) {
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
    if (watched == lvLayer->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = lvLayer->itemAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !item)
            return true;
        TLayer* layer = recordOf(item);
        const int x = mouse->position().toPoint().x();
        if (layer && sheet_ && x >= 2 && x <= 15) {
            sheet_->DeselectAll();
            sheet_->SetLayerVisible(layer, !layer->Visible);
        }
        SelectRow(lvLayer->indexOfTopLevelItem(item));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmLayer::MainClosed() {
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
        position = QPoint(area.right() - width() - 20, area.top() + 80);
    }
    if (const auto left = registry.integer(QStringLiteral("Left")))
        position.setX(*left);
    if (const auto top = registry.integer(QStringLiteral("Top")))
        position.setY(*top);
    move(position);
}

void TfrmLayer::writeRegistry() const {
    qv::Registry registry(LayersKey);
    registry.writeInteger(QStringLiteral("Left"), x());
    registry.writeInteger(QStringLiteral("Top"), y());
    registry.writeInteger(QStringLiteral("Visible"), isVisible() ? 1 : 0);
}
