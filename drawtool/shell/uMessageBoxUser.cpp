/*
 * Answers the drawing code's questions with modal message boxes parented to parent_. Confirm
 * offers Yes and No and is true only for Yes; ConfirmOrCancel adds Cancel; Tell shows a plain
 * message.
 */
#include "drawtool/shell/uMessageBoxUser.h"

#include "platform/MessageBox.h"

bool TMessageBoxUser::Confirm(const QString& question) {
    return qv::MessageBox::show(qv::MessageKind::Confirmation, question,
                                qv::MessageButton::Yes | qv::MessageButton::No,
                                parent_) == qv::MessageButton::Yes;
}

std::optional<bool> TMessageBoxUser::ConfirmOrCancel(const QString& question) {
    const qv::MessageButton answer = qv::MessageBox::show(
        qv::MessageKind::Confirmation, question,
        qv::MessageButton::Yes | qv::MessageButton::No | qv::MessageButton::Cancel, parent_);
    // Cancel gives no value and No gives false; any other answer counts as true, because only No
    // is tested.
    if (answer == qv::MessageButton::Cancel)
        return std::nullopt;
    return answer != qv::MessageButton::No;
}

void TMessageBoxUser::Tell(const QString& message) {
    qv::MessageBox::showMessage(message, parent_);
}
