/*
 * Shows a frameless popup with a copy of each tool button in `group`, stacked in one column.
 * Clicking a copy closes the popup with that button's Tag plus ChosenOffset. Choose() builds the
 * popup, puts it at the anchor's top-left and runs it modally, returning that result.
 */
#include "drawtool/shell/fToolChoice.h"

#include <QToolButton>

TfrmToolChoice::TfrmToolChoice(const QList<QToolButton*>& group, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmToolChoice"));
    int width = 0;
    int bottom = 0;
    for (int position = 0; position < group.size(); ++position) {
        const QToolButton* original = group[position];
        auto* copy = new QToolButton(this);
        copy->setObjectName(original->objectName());
        copy->setProperty("Tag", original->property("Tag"));
        copy->setFixedSize(original->size());
        copy->setIcon(original->icon());
        copy->setIconSize(original->iconSize());
        copy->setToolTip(original->toolTip());
        copy->setAutoRaise(true);
        // Each copy sits at x 2 and y = position × the original's height + 4, so buttons of equal
        // height stack without gaps.
        copy->move(2, position * original->height() + 4);
        connect(copy, &QToolButton::clicked, this,
                [this, copy] { done(copy->property("Tag").toInt() + ChosenOffset); });
        buttons_ << copy;
        // width and bottom track the farthest right and lowest edges, which give the popup's size.
        width = std::max(width, copy->x() + copy->width());
        bottom = std::max(bottom, copy->y() + copy->height());
    }
    // The same margin on the far sides as on the near ones.
    setFixedSize(width + 2, bottom + 4);
}

void TfrmToolChoice::PlaceAt(const QWidget* anchor) {
    // The popup's top-left goes to the anchor's top-left in global coordinates.
    move(anchor->mapToGlobal(QPoint(0, 0)));
}

int TfrmToolChoice::Choose(QWidget* anchor, const QList<QToolButton*>& group) {
    TfrmToolChoice popup(group, anchor);
    popup.PlaceAt(anchor);
    return popup.exec();
}
