/*
 * Builds and runs the tool's message boxes. show, showWithCaption and showMessage fill in a
 * caption and pass everything to ask. ask works out the buttons: an empty set becomes OK, and a
 * default or escape button that is not in the set is replaced by defaultButtonFor or
 * escapeButtonFor. It then hands the request to the installed responder, or shows a QMessageBox
 * with the buttons in buttonOrder. The responder is one function-local static shared by every
 * call, swapped only through setResponder.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>

namespace qv {

namespace {

// Created on first use. An empty std::function means no responder is installed, so ask shows a
// real box.
MessageBox::Responder& responder() {
    static MessageBox::Responder installed;
    return installed;
}

// Left to right as the boxes show them.
constexpr std::array buttonOrder{
    MessageButton::Yes,     MessageButton::No,       MessageButton::Ok,     MessageButton::Cancel,
    MessageButton::Abort,   MessageButton::Retry,    MessageButton::Ignore, MessageButton::All,
    MessageButton::NoToAll, MessageButton::YesToAll, MessageButton::Help,   MessageButton::Close,
};

bool has(MessageButtons buttons, MessageButton button) {
    return buttons.testFlag(button);
}

// Custom gets no icon, which is what showWithCaption's and showMessage's boxes use.
QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// Custom falls back to the application's display name, the title that showMessage uses.
QString MessageBox::caption(MessageKind kind) {
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Varning");
    case MessageKind::Error:
        return QStringLiteral("Felmeddelande");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirmation:
        return QStringLiteral("Quorvik Rita");
    case MessageKind::Custom:
        break;
    }
    return QGuiApplication::applicationDisplayName();
}

// Cancel and Abort share one text. None, and any value not listed, gives an empty string. The "&"
// in a text marks the button's accelerator letter.
QString MessageBox::buttonText(MessageButton button) {
    switch (button) {
    case MessageButton::Yes:
        return QStringLiteral("&Ja");
    case MessageButton::No:
        return QStringLiteral("&Nej");
    case MessageButton::Ok:
        return QStringLiteral("OK");
    case MessageButton::Cancel:
    case MessageButton::Abort:
        return QStringLiteral("Avbryt");
    case MessageButton::Retry:
        return QStringLiteral("Försök &igen");
    case MessageButton::Ignore:
        return QStringLiteral("&Ignorera");
    case MessageButton::All:
        return QStringLiteral("&Alla");
    case MessageButton::YesToAll:
        return QStringLiteral("Ja till allt");
    case MessageButton::NoToAll:
        return QStringLiteral("Nej till allt");
    case MessageButton::Help:
        return QStringLiteral("&Hjälp");
    case MessageButton::Close:
        return QStringLiteral("&Stäng");
    case MessageButton::None:
        break;
    }
    return {};
}

// The candidate list's order is the priority. For example, Yes|No|Retry gives Yes, and a set with
// none of the three gives None.
MessageButton MessageBox::defaultButtonFor(MessageButtons buttons) {
    for (const MessageButton b : {MessageButton::Ok, MessageButton::Yes, MessageButton::Retry}) {
        if (has(buttons, b))
            return b;
    }
    return MessageButton::None;
}

// For example, Yes|No gives No, and OK alone gives OK, so Escape closes a plain message.
MessageButton MessageBox::escapeButtonFor(MessageButtons buttons) {
    for (const MessageButton b : {MessageButton::Cancel, MessageButton::No, MessageButton::Ok}) {
        if (has(buttons, b))
            return b;
    }
    return MessageButton::None;
}

// The old responder is moved out before the new one goes in, so a caller such as
// ScopedMessageResponder can put it back later.
MessageBox::Responder MessageBox::setResponder(Responder newResponder) {
    Responder previous = std::move(responder());
    responder() = std::move(newResponder);
    return previous;
}

MessageButton MessageBox::show(MessageKind kind, const QString& text, MessageButtons buttons,
                               QWidget* parent, MessageButton defaultButton) {
    return ask({kind, caption(kind), text, buttons, defaultButton, MessageButton::None}, parent);
}

MessageButton MessageBox::showWithCaption(const QString& caption, const QString& text,
                                          MessageButtons buttons, QWidget* parent) {
    return ask(
        {MessageKind::Custom, caption, text, buttons, MessageButton::None, MessageButton::None},
        parent);
}

void MessageBox::showMessage(const QString& text, QWidget* parent) {
    showWithCaption(caption(MessageKind::Custom), text, MessageButton::Ok, parent);
}

// Works on a copy, so the caller's request is unchanged while the responder sees the filled-in
// buttons.
MessageButton MessageBox::ask(const MessageRequest& original, QWidget* parent) {
    MessageRequest request = original;
    if (!request.buttons)
        request.buttons = MessageButton::Ok;
    // For example, a default of OK on a Yes|No box is not in the set, so it becomes Yes.
    if (request.defaultButton == MessageButton::None ||
        !has(request.buttons, request.defaultButton))
        request.defaultButton = defaultButtonFor(request.buttons);
    if (request.escapeButton == MessageButton::None || !has(request.buttons, request.escapeButton))
        request.escapeButton = escapeButtonFor(request.buttons);
    // With a responder installed, no widget is built and its answer is returned as it is.
    if (responder())
        return responder()(request);

    QMessageBox box(iconFor(request.kind), request.caption, request.text, QMessageBox::NoButton,
                    parent);
    // Pairs each added push button with its value, so the clicked button's pointer can be mapped
    // back afterwards.
    QList<QPair<QAbstractButton*, MessageButton>> shown;
    for (const MessageButton b : buttonOrder) {
        if (!has(request.buttons, b))
            continue;
        // One role for all keeps the buttons in our order on every desktop style.
        QPushButton* button = box.addButton(buttonText(b), QMessageBox::ActionRole);
        shown.append({button, b});
        if (b == request.defaultButton)
            box.setDefaultButton(button);
        if (b == request.escapeButton)
            box.setEscapeButton(button);
    }
    // Modal: returns only when the box closes.
    box.exec();
    for (const auto& [button, value] : shown) {
        if (box.clickedButton() == button)
            return value;
    }
    // No shown button was clicked, for example when the box was closed some other way. The escape
    // button is returned then. It is None only when the set has none of Cancel, No and OK (say
    // Yes|Retry), and in that case Cancel is returned.
    return request.escapeButton == MessageButton::None ? MessageButton::Cancel
                                                       : request.escapeButton;
}

} // namespace qv
