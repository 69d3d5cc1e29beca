#include "drawtool/shell/uMessageBoxUser.h"

#include "platform/MessageBox.h"

bool TMessageBoxUser::Confirm(const QString& question) {
    return qv::MessageBox::show(qv::MessageKind::Confirmation, question,
                                qv::MessageButton::Yes | qv::MessageButton::No,
                                parent_) == qv::MessageButton::Yes;
}

void TMessageBoxUser::Tell(const QString& message) {
    qv::MessageBox::showMessage(message, parent_);
}
