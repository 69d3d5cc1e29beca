/*
 * Provides the base property dialog and its small helpers. The base dialog has an empty body
 * layout for subclasses, then a 50-character comment memo, then Spara and Avbryt. TMemo caps its
 * text length, and TUpDown pairs a line edit with step arrows and a clamped position.
 * MakeDigitsOnly filters keys so only digits reach a field, and FieldNumber parses a field's text.
 * RunModal shows a dialog centred on its owner, or hands it to a runner installed with
 * SetDialogRunner.
 */
#include "drawtool/dialogs/uPropDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Empty until SetDialogRunner installs one; RunModal then hands every dialog to it instead of
// calling exec.
TDialogRunner& dialogRunner() {
    static TDialogRunner runner;
    return runner;
}

class DigitFilter : public QObject {
public:
    DigitFilter(bool allowBackspace, QObject* parent)
        : QObject(parent), allowBackspace_(allowBackspace) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt shortcuts pass through unfiltered.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (key->key() == Qt::Key_Backspace) {
            if (allowBackspace_)
                return false;
            // With backspace disallowed, it beeps and the key is swallowed.
            QApplication::beep();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return false;
        default:
            break;
        }
        // Keys without a character (arrows, Home, End) move as usual.
        const QString text = key->text();
        // For example, "5" passes while "a" or "-" beeps and is dropped.
        if (text.isEmpty() ||
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
            return false;
        QApplication::beep();
        return true;
    }

private:
    bool allowBackspace_;
};

} // namespace

TMemo::TMemo(int maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(maxLength) {
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, &TMemo::limit);
}

void TMemo::limit() {
    const QString text = toPlainText();
    if (text.size() <= maxLength_)
        return;
    // The blocker stops setPlainText from re-running limit through textChanged. The cursor is then
    // moved to the end, since setPlainText resets it. Pasting 60 characters into a 50-character
    // memo keeps the first 50.
    const QSignalBlocker block(this);
    setPlainText(text.left(maxLength_));
    moveCursor(QTextCursor::End);
}

TUpDown::TUpDown(QLineEdit* associate, int min, int max, int increment, int position,
                 QWidget* parent)
    : QWidget(parent), associate_(associate), min_(min), max_(max), increment_(increment),
      position_(std::clamp(position, min, max)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(down, &QToolButton::clicked, this, [this] { StepDown(); });
    associate_->setText(QString::number(position_));
}

int TUpDown::Position() const {
    // Typing does not update position_, so the field text wins whenever it parses. The stored
    // position is used only for text that is not a number, such as an empty field.
    if (const auto n = FieldNumber(associate_))
        return std::clamp(*n, min_, max_);
    return position_;
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    associate_->setText(QString::number(position_));
}

void TUpDown::step(int delta) {
    // Steps from what the field shows, e.g. a typed 42 plus 5 gives 47, clamped to the range.
    SetPosition(Position() + delta);
}

void MakeDigitsOnly(QLineEdit* edit, bool allowBackspace) {
    // The filter is parented to the edit, so it is destroyed together with it.
    edit->installEventFilter(new DigitFilter(allowBackspace, edit));
}

std::optional<int> FieldNumber(const QLineEdit* edit) {
    bool ok = false;
    // Leading and trailing spaces are ignored. Empty or non-numeric text gives no value.
    const int n = edit->text().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

TPropDialog::TPropDialog(QWidget* parent) : QDialog(parent) {
    auto* outer = new QVBoxLayout(this);
    // Subclasses add their own rows through body() into this layout, which sits above the comment
    // and the buttons.
    body_ = new QVBoxLayout;
    outer->addLayout(body_);
    lblComment = new QLabel(QStringLiteral("Kommentar (max 50 tecken)"), this);
    lblComment->setObjectName(QStringLiteral("lblComment"));
    memComment = new TMemo(50, this);
    memComment->setObjectName(QStringLiteral("memComment"));
    memComment->setFixedHeight(60);
    outer->addWidget(lblComment);
    outer->addWidget(memComment);
    CancelOnEscape(memComment);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = new QPushButton(QStringLiteral("&Spara"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // As the default button, Spara is triggered by Enter in any control that does not take Enter
    // itself.
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TPropDialog::SetInputsEnabled(bool enabled) {
    for (QWidget* w : findChildren<QWidget*>()) {
        // Push buttons and labels stay enabled, so Avbryt and Spara still work. Tool buttons, such
        // as the TUpDown arrows, are disabled along with the fields, since findChildren also finds
        // nested widgets.
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w))
            continue;
        w->setEnabled(enabled);
    }
}

void TPropDialog::CancelOnEscape(QWidget* memo) {
    memo->installEventFilter(this);
}

bool TPropDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only objects passed to CancelOnEscape use this filter: Escape there rejects the dialog
    // before the memo sees the key.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int RunModal(QDialog& dialog) {
    if (dialogRunner())
        return dialogRunner()(dialog);
    if (dialog.parentWidget()) {
        const QRect owner = dialog.parentWidget()->window()->geometry();
        dialog.adjustSize();
        // Centres the dialog on the owner's top-level window. For example, an owner centre of
        // (500, 400) and a dialog rect centre of (150, 100) move the dialog to (350, 300).
        dialog.move(owner.center() - dialog.rect().center());
    }
    return dialog.exec();
}

TDialogRunner SetDialogRunner(TDialogRunner runner) {
    // Returns the runner it replaces, so a caller can put it back afterwards.
    TDialogRunner previous = std::move(dialogRunner());
    dialogRunner() = std::move(runner);
    return previous;
}
