#pragma once
// The web page of the browser window. Every top-level navigation, typed or followed in the page,
// is announced before it starts; pages that ask for a new window open in this one instead.
// Addresses for other programs of the desktop are not loaded: the window hands them over.
#include <QWebEnginePage>

namespace qvbrows {

class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit BrowserPage(QObject* parent = nullptr);

signals:
    void beforeNavigate(const QUrl& url);
    void newWindowRequested(const QUrl& url);
    void desktopAddressRequested(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

// Stands in for the window a page asked for: it learns the address and hands it over without
// loading anything itself.
class NewWindowCatcher : public QWebEnginePage {
    Q_OBJECT
public:
    explicit NewWindowCatcher(QWebEngineProfile* profile, QObject* parent);

signals:
    void addressRequested(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    bool handedOver_ = false;
};

} // namespace qvbrows
