#pragma once
// The small borderless pop-up that offers the variants of the pen or the region tool as a
// column of copies of their buttons. Clicking a copy closes it with the copy's tag + 100;
// closing it any other way gives a result below 100.
#include <QDialog>
#include <QList>

class QToolButton;

class TfrmToolChoice : public QDialog {
    Q_OBJECT
public:
    // Copies the buttons (tag, name, size, picture) into a column.
    explicit TfrmToolChoice(const QList<QToolButton*>& group, QWidget* parent = nullptr);

    // Opens the pop-up with its top-left corner at the anchor's and returns its result: the
    // chosen tool + 100, or a value below 100 when nothing was chosen.
    static int Choose(QWidget* anchor, const QList<QToolButton*>& group);

    // Puts the pop-up's top-left corner at the anchor's.
    void PlaceAt(const QWidget* anchor);
    const QList<QToolButton*>& Buttons() const { return buttons_; }

    static constexpr int ChosenOffset = 100;

private:
    QList<QToolButton*> buttons_;
};
