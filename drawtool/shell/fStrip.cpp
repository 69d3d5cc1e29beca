/*
 * Builds a horizontal strip of clickable thumbnails with a label row under it, inside a scroll
 * area. MakeSerie and MakeSerieLayer each clear the old slots, work out each slot's rectangle from
 * scale and gap, add the slots one by one, then call finishStrip. finishStrip sizes the strip,
 * labels, scroll area and dialog, and frames the selected slot again. Each thumbnail is a QLabel
 * that this dialog filters: a press selects it, and a double click closes with ResultFirstSlot
 * plus its slot. "&Välj" closes the same way for the selected slot. Every close goes through
 * done(), which clears the slots.
 */
#include "drawtool/shell/fStrip.h"

#include "drawtool/sheet/uPainSheetModel.h"
#include "platform/MessageBox.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <exception>

namespace {

// Each thumbnail label keeps its slot index under this property name; eventFilter reads it back.
const char* const slotProperty = "slot";

} // namespace

TfrmStrip::TfrmStrip(QWidget* mainWindow, int mainWindowWidth)
    : QDialog(mainWindow), mainWindowWidth_(mainWindowWidth) {
    setObjectName(QStringLiteral("frmStrip"));
    setWindowTitle(QStringLiteral("Bildserie"));
    setSizeGripEnabled(false);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox->setWidgetResizable(false);
    auto* content = new QWidget;
    panStrip = new QWidget(content);
    panStrip->setObjectName(QStringLiteral("panStrip"));
    bevSelected = new QFrame(panStrip);
    bevSelected->setObjectName(QStringLiteral("bevSelected"));
    bevSelected->setFrameShape(QFrame::Box);
    bevSelected->setFrameShadow(QFrame::Sunken);
    bevSelected->hide();
    panLabels = new QWidget(content);
    panLabels->setObjectName(QStringLiteral("panLabels"));
    ScrollBox->setWidget(content);

    panBottom = new QWidget(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    btnPickImage = new QPushButton(QStringLiteral("&Välj"), panBottom);
    btnPickImage->setObjectName(QStringLiteral("btnPickImage"));
    btnPickImage->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("&Stäng"), panBottom);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto* buttons = new QHBoxLayout(panBottom);
    buttons->addStretch();
    buttons->addWidget(btnPickImage);
    buttons->addWidget(btnClose);
    connect(btnPickImage, &QPushButton::clicked, this,
            [this] { done(ResultFirstSlot + selectedSlot_); });
    connect(btnClose, &QPushButton::clicked, this, &TfrmStrip::reject);

    // An empty strip gives the dialog a size before any series is built.
    finishStrip(0, 0);
}

TfrmStrip::~TfrmStrip() = default;

int TfrmStrip::slotsFor(int count) {
    // 21 pages build all 21 slots; 22 pages show the message and build 20.
    if (count <= MaxSlots)
        return count;
    qv::MessageBox::showMessage(QStringLiteral("Programmet kommer endast att visa de ") +
                                    QString::number(ShownWhenFull) +
                                    QStringLiteral(" första bilderna. Maxgränsen är nådd"),
                                this);
    return ShownWhenFull;
}

void TfrmStrip::MakeSerie(const std::vector<TPainSheetModel*>& pages, int scale, int gap) {
    clearSlots();
    // The scale is a percentage: 50 gives 0.5.
    const double s = scale / 100.0;
    int x = 0;
    int tallest = 0;
    try {
        const int count = slotsFor(int(pages.size()));
        // A first pass finds the tallest scaled page so that each slot can be centred vertically.
        // With tallest 300 and h 200, a slot's top is gap + 50.
        for (int i = 0; i < count; ++i)
            tallest = std::max(tallest, qRound(pages[std::size_t(i)]->Picture.height() * s));
        for (int i = 0; i < count; ++i) {
            TPainSheetModel& page = *pages[std::size_t(i)];
            const QImage& picture = page.ShownPicture();
            const int w = qRound(picture.width() * s);
            const int h = qRound(picture.height() * s);
            // With gap 5 and widths 100 and 120, the slots start at x 5 and 110, and the strip
            // width is 5 + 230 = 235.
            addSlot(picture, QRect(gap + x, gap + (tallest - h) / 2, w, h), page.Alias);
            x += w + gap;
        }
    } catch (const std::exception& e) {
        qv::MessageBox::showMessage(QString::fromLocal8Bit(e.what()), this);
    }
    finishStrip(gap + x, 2 * gap + tallest);
}

void TfrmStrip::MakeSerieLayer(TPainSheetModel& page, int scale, int gap) {
    clearSlots();
    const double s = scale / 100.0;
    // Every registration's thumbnail has the page's size, so all slots share one rectangle size.
    const int w = qRound(page.Picture.width() * s);
    const int h = qRound(page.Picture.height() * s);
    int x = 0;
    try {
        const int count = slotsFor(int(page.Layers.size()));
        for (int i = 0; i < count; ++i) {
            const TLayer& layer = *page.Layers[std::size_t(i)];
            addSlot(page.LayerPicture(layer), QRect(gap + x, gap, w, h),
                    QStringLiteral("%1 %2 %3").arg(layer.Date, layer.VGInit, layer.Comment));
            x += w + gap;
        }
    } catch (const std::exception& e) {
        qv::MessageBox::showMessage(QString::fromLocal8Bit(e.what()), this);
    }
    finishStrip(gap + x, 2 * gap + h);
}

void TfrmStrip::addSlot(const QImage& picture, const QRect& rect, const QString& label) {
    const int slot = int(images_.size());
    QImage thumbnail;
    // A null picture or an empty rectangle still gets a slot and a label, just without a pixmap.
    if (!picture.isNull() && !rect.isEmpty())
        thumbnail = picture.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    auto* image = new QLabel(panStrip);
    image->setObjectName(QStringLiteral("imgSlot%1").arg(slot));
    image->setProperty(slotProperty, slot);
    image->setGeometry(rect);
    image->setCursor(Qt::PointingHandCursor);
    if (!thumbnail.isNull())
        image->setPixmap(QPixmap::fromImage(thumbnail));
    // Without the filter, presses and double clicks on the thumbnail would never reach
    // eventFilter.
    image->installEventFilter(this);
    image->show();
    auto* text = new QLabel(label, panLabels);
    text->setObjectName(QStringLiteral("lblSlot%1").arg(slot));
    text->setAlignment(Qt::AlignCenter);
    // The label has the thumbnail's x and width, in the label row below the strip.
    text->setGeometry(rect.left(), 0, rect.width(), LabelHeight);
    text->show();
    images_.append(image);
    labels_.append(text);
    thumbnails_.append(thumbnail);
}

void TfrmStrip::finishStrip(int width, int height) {
    panStrip->setGeometry(0, 0, width, height);
    panLabels->setGeometry(0, height, width, LabelHeight);
    ScrollBox->widget()->resize(width, height + LabelHeight);
    // As wide as the strip, but no wider than the main window, and wide enough for the buttons.
    const int clientWidth =
        std::min(mainWindowWidth_, std::max(width, panBottom->sizeHint().width()));
    const bool scrolls = width > clientWidth;
    const int scrollHeight =
        height + LabelHeight + (scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    ScrollBox->setGeometry(0, 0, clientWidth, scrollHeight);
    panBottom->setGeometry(0, scrollHeight, clientWidth, ButtonPanelHeight);
    setFixedSize(clientWidth, scrollHeight + ButtonPanelHeight);
    // After clearSlots the selection is 0, so the first slot is framed when there is one.
    SelectSlot(selectedSlot_);
}

void TfrmStrip::SelectSlot(int slot) {
    // An out-of-range slot only hides the frame; selectedSlot_ keeps its old value.
    if (slot < 0 || slot >= SlotCount()) {
        bevSelected->hide();
        return;
    }
    selectedSlot_ = slot;
    // The frame is 2 pixels larger on each side and lowered beneath the thumbnail, so only its rim
    // shows.
    bevSelected->setGeometry(ThumbnailRect(slot).adjusted(-2, -2, 2, 2));
    bevSelected->lower();
    bevSelected->show();
    ScrollBox->ensureWidgetVisible(images_[slot], 2, 2);
}

QRect TfrmStrip::ThumbnailRect(int slot) const {
    return slot >= 0 && slot < SlotCount() ? images_[slot]->geometry() : QRect();
}

QRect TfrmStrip::LabelRect(int slot) const {
    return slot >= 0 && slot < SlotCount() ? labels_[slot]->geometry() : QRect();
}

QString TfrmStrip::LabelText(int slot) const {
    return slot >= 0 && slot < SlotCount() ? labels_[slot]->text() : QString();
}

QImage TfrmStrip::Thumbnail(int slot) const {
    return slot >= 0 && slot < SlotCount() ? thumbnails_[slot] : QImage();
}

QSize TfrmStrip::StripSize() const {
    return panStrip->size();
}

QRect TfrmStrip::SelectionFrame() const {
    // isVisibleTo(panStrip) reports the frame even while the dialog itself is hidden.
    return bevSelected->isVisibleTo(panStrip) ? bevSelected->geometry() : QRect();
}

void TfrmStrip::clearSlots() {
    // deleteLater: a double click closes the dialog from inside a thumbnail's own event.
    for (QLabel* image : std::as_const(images_))
        image->deleteLater();
    for (QLabel* label : std::as_const(labels_))
        label->deleteLater();
    images_.clear();
    labels_.clear();
    thumbnails_.clear();
    selectedSlot_ = 0;
    bevSelected->hide();
}

void TfrmStrip::done(int result) {
    // The slots are cleared before closing, so each run of the dialog starts from an empty strip.
    clearSlots();
    QDialog::done(result);
}

void TfrmStrip::reject() {
    // Cancel returns 2, not QDialog::Rejected, keeping it apart from the slot results that start
    // at 100.
    done(ResultCancel);
}

void TfrmStrip::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QWidget* main = parentWidget()) {
        const QRect frame = main->window()->frameGeometry();
        // The dialog is centred on the main window's frame using its own frame size.
        move(frame.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    // The selection is applied again once the dialog is shown, so the scroll area brings the
    // selected slot into view.
    SelectSlot(selectedSlot_);
}

bool TfrmStrip::eventFilter(QObject* watched, QEvent* event) {
    auto* image = qobject_cast<QLabel*>(watched);
    const QVariant slot = watched->property(slotProperty);
    // The contains check skips labels already cleared but not yet deleted.
    if (image && slot.isValid() && images_.contains(image)) {
        if (event->type() == QEvent::MouseButtonPress) {
            SelectSlot(slot.toInt());
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            SelectSlot(slot.toInt());
            // done() clears the slots while this label's own event is still running, which is why
            // clearSlots uses deleteLater.
            done(ResultFirstSlot + slot.toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
