#pragma once
// The drawing tool's standard message boxes: Swedish captions and button texts from its own
// string table, buttons in the framework's order, accelerators from the "&" in the texts.
// Tests answer boxes without showing them by installing a responder.
#include <QFlags>
#include <QString>
#include <functional>

class QWidget;

namespace qv {

enum class MessageKind { Warning, Error, Information, Confirmation, Custom };

enum class MessageButton : unsigned {
    None = 0,
    Yes = 1u << 0,
    No = 1u << 1,
    Ok = 1u << 2,
    Cancel = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
    NoToAll = 1u << 8,
    YesToAll = 1u << 9,
    Help = 1u << 10,
    Close = 1u << 11,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

struct MessageRequest {
    MessageKind kind = MessageKind::Custom;
    QString caption;
    QString text;
    MessageButtons buttons = MessageButton::Ok;
    MessageButton defaultButton = MessageButton::None; // None: the framework's choice
    MessageButton escapeButton = MessageButton::None;  // None: the framework's choice
};

class MessageBox {
public:
    // A standard box of that kind with its caption; returns the button chosen. Closing the box
    // otherwise gives the escape button (Cancel when the box has none).
    static MessageButton show(MessageKind kind, const QString& text, MessageButtons buttons,
                              QWidget* parent = nullptr,
                              MessageButton defaultButton = MessageButton::None);
    // A box with its own caption and no icon.
    static MessageButton showWithCaption(const QString& caption, const QString& text,
                                         MessageButtons buttons, QWidget* parent = nullptr);
    // A plain message with OK under the application's title.
    static void showMessage(const QString& text, QWidget* parent = nullptr);
    static MessageButton ask(const MessageRequest& request, QWidget* parent = nullptr);

    static QString caption(MessageKind kind);
    static QString buttonText(MessageButton button);
    // The framework's choice: OK, else Yes, else Retry as default; Cancel, else No, else OK
    // for the escape key.
    static MessageButton defaultButtonFor(MessageButtons buttons);
    static MessageButton escapeButtonFor(MessageButtons buttons);

    // While a responder is installed boxes are not shown: it gets each request (with the
    // default and escape buttons filled in) and returns the answer.
    using Responder = std::function<MessageButton(const MessageRequest&)>;
    static Responder setResponder(Responder responder); // returns the previous one
};

// Installs a responder for a scope.
class ScopedMessageResponder {
public:
    explicit ScopedMessageResponder(MessageBox::Responder responder)
        : previous_(MessageBox::setResponder(std::move(responder))) {}
    ~ScopedMessageResponder() { MessageBox::setResponder(std::move(previous_)); }
    ScopedMessageResponder(const ScopedMessageResponder&) = delete;
    ScopedMessageResponder& operator=(const ScopedMessageResponder&) = delete;

private:
    MessageBox::Responder previous_;
};

} // namespace qv
