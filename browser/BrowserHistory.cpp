/*
 * Keeps the list of visited addresses, the current index and the current address. beforeNavigate
 * saves the previous state as one snapshot and then either moves to an entry already in the list
 * or appends one; navigationBecameDownload puts that snapshot back once.
 */
#include "browser/BrowserHistory.h"

namespace qvbrows {

void BrowserHistory::beforeNavigate(const QString& url) {
    // Saved before any change. Only one snapshot is kept, so only the latest navigation can be
    // undone.
    beforeLast_ = Snapshot{History_, HistoryIndex_, CurrentURL_};
    const int known = History_.indexOf(url);
    if (known >= 0) {
        // A known address only moves the position: Back to b in [a, b, c] sets index 1 and leaves
        // c ahead.
        HistoryIndex_ = known;
    } else {
        // A new address after going back drops the entries that led forward from here.
        if (HistoryIndex_ >= 0 && HistoryIndex_ < History_.size() - 1)
            History_.erase(History_.begin() + HistoryIndex_ + 1, History_.end());
        History_.append(url);
        HistoryIndex_ = History_.size() - 1;
    }
    CurrentURL_ = url;
}

bool BrowserHistory::navigationBecameDownload(const QString& url) {
    // Restores only when url is the address the last beforeNavigate recorded, and only once,
    // because the snapshot is then cleared.
    if (!beforeLast_ || url != CurrentURL_)
        return false;
    History_ = beforeLast_->History;
    HistoryIndex_ = beforeLast_->HistoryIndex;
    CurrentURL_ = beforeLast_->CurrentURL;
    beforeLast_.reset();
    return true;
}

bool BrowserHistory::canGoBack() const {
    return !History_.isEmpty() && HistoryIndex_ > 0;
}

bool BrowserHistory::canGoForward() const {
    // With an empty list both sides are -1, so this is false.
    return HistoryIndex_ < History_.size() - 1;
}

QString BrowserHistory::backTarget() const {
    return canGoBack() ? History_.at(HistoryIndex_ - 1) : QString();
}

QString BrowserHistory::forwardTarget() const {
    return canGoForward() ? History_.at(HistoryIndex_ + 1) : QString();
}

} // namespace qvbrows
