/*
 * Lists the registrations from `all` that are neither signed nor already on the active image, so
 * the user can pick one to add. Each row keeps its TLayer pointer in column 0 under RecordRole.
 * Chosen() reads that pointer back from the current row. "&Lägg till" and a double click both go
 * through acceptChosen, which accepts only when a row is current. So after an Accepted result,
 * Chosen() is not null.
 */
#include "drawtool/shell/fLayerAll.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The role under which each row stores its record as a void*; Chosen() must read with the same
// role.
constexpr int RecordRole = Qt::UserRole;

} // namespace

TfrmLayerAll::TfrmLayerAll(const std::vector<TLayer*>& all, const std::vector<TLayer*>& shown,
                           int current, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmLayerAll"));
    setWindowTitle(QStringLiteral("Ej valda registreringar"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);
    lvLayerAll = new QTreeWidget(this);
    lvLayerAll->setObjectName(QStringLiteral("lvLayerAll"));
    lvLayerAll->setRootIsDecorated(false);
    lvLayerAll->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLayerAll->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLayerAll->setHeaderLabels(
        {QString(), QStringLiteral("Datum"), QStringLiteral("Init"), QStringLiteral("Kommentar")});
    // Without a minimum of 1, the empty marker column 0 could not be narrowed to one pixel.
    lvLayerAll->header()->setMinimumSectionSize(1);
    lvLayerAll->setColumnWidth(0, 1);
    lvLayerAll->setColumnWidth(1, 70);
    lvLayerAll->setColumnWidth(2, 40);
    lvLayerAll->setColumnWidth(3, 195);
    for (TLayer* layer : all) {
        // Records are matched by PainID, not by pointer, so a different TLayer object with the
        // same PainID still counts as shown.
        const bool onImage = std::any_of(shown.begin(), shown.end(), [&](const TLayer* l) {
            return l->PainID == layer->PainID;
        });
        if (layer->Sign || onImage)
            continue;
        auto* item = new QTreeWidgetItem(lvLayerAll,
                                         {QString(), layer->Date, layer->VGInit, layer->Comment});
        item->setData(0, RecordRole, QVariant::fromValue<void*>(layer));
        // If no listed record has PainID `current`, no row is made current here and Chosen() stays
        // null until the user picks one.
        if (layer->PainID == current)
            lvLayerAll->setCurrentItem(item);
    }
    lvLayerAll->resizeColumnToContents(1);
    layout->addWidget(lvLayerAll);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAdd = new QPushButton(QStringLiteral("&Lägg till"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmLayerAll::acceptChosen);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lvLayerAll, &QTreeWidget::itemDoubleClicked, this, &TfrmLayerAll::acceptChosen);
    // The width is the four column widths set above plus 30; column 1 may since have been resized
    // to its contents.
    resize(1 + 70 + 40 + 195 + 30, 220);
    // Centred on the window that opens it.
    if (parent) {
        const QRect frame = parent->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
}

TLayer* TfrmLayerAll::Chosen() const {
    const QTreeWidgetItem* item = lvLayerAll->currentItem();
    // The pointer is the one passed in `all`; the dialog never deletes it.
    return item ? static_cast<TLayer*>(item->data(0, RecordRole).value<void*>()) : nullptr;
}

void TfrmLayerAll::acceptChosen() {
    if (Chosen())
        accept();
}
