#pragma once
// The addresses visited in one browser window and the position in them. Every navigation, also
// one started by a link in the page, passes beforeNavigate() first; Back and Forward are plain
// navigations to a neighbouring entry, so the list never holds an address twice.
#include <QString>
#include <QStringList>
#include <optional>

namespace qvbrows {

class BrowserHistory {
public:
    const QStringList& History() const { return History_; }
    int HistoryIndex() const { return HistoryIndex_; }
    const QString& CurrentURL() const { return CurrentURL_; }
    void setCurrentURL(const QString& url) { CurrentURL_ = url; }

    // Records the target of a navigation that is about to start.
    void beforeNavigate(const QString& url);
    // The last navigation to url turned into a download and shows no page: the history returns
    // to where it was before it. False when url was not that navigation.
    bool navigationBecameDownload(const QString& url);

    bool canGoBack() const;
    bool canGoForward() const;
    // The addresses Back and Forward navigate to; empty when the command is disabled.
    QString backTarget() const;
    QString forwardTarget() const;

private:
    struct Snapshot {
        QStringList History;
        int HistoryIndex = -1;
        QString CurrentURL;
    };

    QStringList History_;
    int HistoryIndex_ = -1;
    QString CurrentURL_;
    std::optional<Snapshot> beforeLast_;
};

} // namespace qvbrows
