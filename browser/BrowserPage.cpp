#include "browser/BrowserPage.h"

#include "browser/DesktopSchemes.h"

#include <QTimer>

namespace qvbrows {

BrowserPage::BrowserPage(QObject* parent) : QWebEnginePage(parent) {}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // A frame of the page does not start another program by itself.
    if (isHandedToDesktop(url)) {
        if (isMainFrame)
            emit desktopAddressRequested(url);
        return false;
    }
    // Frames are part of their page, and a redirect continues the navigation already recorded:
    // recording its target would make Back lead straight into the redirect again.
    if (isMainFrame && type != NavigationTypeRedirect)
        emit beforeNavigate(url);
    return true;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
    auto* catcher = new NewWindowCatcher(profile(), this);
    connect(catcher, &NewWindowCatcher::addressRequested, this, &BrowserPage::newWindowRequested);
    // A page that opens a window without ever loading anything into it leaves nothing behind.
    QTimer::singleShot(30000, catcher, &QObject::deleteLater);
    return catcher;
}

NewWindowCatcher::NewWindowCatcher(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // Scripts often open a blank window first and give it its address afterwards.
    if (!isMainFrame || handedOver_ || url.toString() == QLatin1String("about:blank"))
        return false;
    handedOver_ = true;
    emit addressRequested(url);
    deleteLater();
    return false;
}

} // namespace qvbrows
