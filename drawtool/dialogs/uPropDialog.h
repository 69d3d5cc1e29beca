#pragma once
// What the property dialogs share: "&Spara" and "&Avbryt", the comment memo of at most 50
// characters that Esc cancels, digit-only number fields, up-down buttons bound to a field,
// the read-only switch, and a modal run that tests can answer.
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// A memo that keeps at most maxLength characters.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    TMemo(int maxLength, QWidget* parent);
    int maxLength() const { return maxLength_; }

private:
    void limit();
    int maxLength_;
};

// Up and down arrows stepping the number in an associated field between min and max.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int min, int max, int increment, int position, QWidget* parent);
    int Position() const;
    void SetPosition(int position);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void StepUp() { step(increment_); }
    void StepDown() { step(-increment_); }

private:
    void step(int delta);
    QLineEdit* associate_;
    int min_;
    int max_;
    int increment_;
    int position_;
};

// Number fields take digits only; other characters are refused with a beep. Backspace is taken
// only where allowBackspace says so.
void MakeDigitsOnly(QLineEdit* edit, bool allowBackspace);

// The number in a field, when it holds one.
std::optional<int> FieldNumber(const QLineEdit* edit);

class TPropDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPropDialog(QWidget* parent);

    // Every input but the two buttons, including those inside panels.
    void SetInputsEnabled(bool enabled);

    QPushButton* btnSave;
    QPushButton* btnCancel;
    QLabel* lblComment;
    TMemo* memComment;

protected:
    // Controls go here, above the comment.
    QVBoxLayout* body() const { return body_; }
    // Esc in a memo cancels the dialog and is swallowed.
    void CancelOnEscape(QWidget* memo);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* body_;
};

// Shows a dialog modally and returns its result. Tests install a runner that fills in and
// answers the dialog instead of waiting for a user.
using TDialogRunner = std::function<int(QDialog&)>;
int RunModal(QDialog& dialog);
TDialogRunner SetDialogRunner(TDialogRunner runner); // returns the previous one

class TScopedDialogRunner {
public:
    explicit TScopedDialogRunner(TDialogRunner runner)
        : previous_(SetDialogRunner(std::move(runner))) {}
    ~TScopedDialogRunner() { SetDialogRunner(std::move(previous_)); }
    TScopedDialogRunner(const TScopedDialogRunner&) = delete;
    TScopedDialogRunner& operator=(const TScopedDialogRunner&) = delete;

private:
    TDialogRunner previous_;
};
