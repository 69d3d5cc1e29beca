#include "drawtool/sheet/uDrawSession.h"

#include "drawtool/sheet/uHostProtocol.h"
#include "platform/Clipboard.h"

// Runs the close steps of a drawing session and watches the clipboard for the host's close
// request. The result token starts as no change and becomes changed only after a save succeeds in
// closeAllowed. Close sets closing_ around the question and the save, so a poll tick meanwhile
// does nothing, and it writes the token once closed. Attach must come before ReadPages and before
// any close of a changed document.
TDrawSession::TDrawSession(QString documentPath)
    : documentPath_(std::move(documentPath)), resultToken_(hostprotocol::TokenNoChange) {
    poll_.setInterval(hostprotocol::PollIntervalMs);
    QObject::connect(&poll_, &QTimer::timeout, [this] { PollClipboard(); });
}

qv::Status TDrawSession::Load() {
    qv::Status loaded = xml_.LoadFromFile(documentPath_);
    if (loaded)
        patientID_ = xml_.QVDraw().JournalData().PatientID();
    return loaded;
}

void TDrawSession::Attach(ISheetHost& pages, IDrawUser& user) {
    pages_ = &pages;
    user_ = &user;
}

bool TDrawSession::ReadPages() {
    // While this is false, objects the read adds do not mark the document changed.
    loadFinished_ = false;
    const bool hasImages = document_.Read(xml_, *pages_);
    loadFinished_ = true;
    return hasImages;
}

bool TDrawSession::closeAllowed() {
    if (!documentChanged_)
        return true;
    // A requested quit skips the question and saves directly.
    if (!quitRequested_) {
        const std::optional<bool> save = user_->ConfirmOrCancel(QStringLiteral(
            "Data har ändrats sedan programmet startades. Vill du spara ändringar?"));
        if (!save)
            return false;
        // "Nej": the session closes unsaved and the token stays at no change.
        if (!*save)
            return true;
    }
    if (!document_.Save(xml_, *pages_)) {
        // The reason has been shown. Staying open keeps the drawing; the user may try again or
        // close without saving.
        quitRequested_ = false;
        return false;
    }
    resultToken_ = hostprotocol::TokenChanged;
    return true;
}

bool TDrawSession::Close() {
    if (closed_)
        return true;
    closing_ = true;
    const bool allowed = closeAllowed();
    closing_ = false;
    if (!allowed)
        return false;
    // Set before OnClosed runs, so a Close from inside it returns true at once.
    closed_ = true;
    poll_.stop();
    qv::Clipboard::current().setTextPersistent(resultToken_);
    if (OnClosed)
        OnClosed();
    return true;
}

void TDrawSession::PollClipboard() {
    // A question, a dialog with the user's input or a save is under way; the next tick looks
    // again.
    if (closing_ || closed_ || (DialogOpen && DialogOpen()))
        return;
    const QString text = qv::Clipboard::current().text();
    if (OnPolled)
        OnPolled();
    // A request whose close failed is ignored while the clipboard still holds the same text.
    if (text == declinedRequest_ || !hostprotocol::IsQuitRequest(text, patientID_))
        return;
    quitRequested_ = true;
    if (!Close())
        declinedRequest_ = text;
}
