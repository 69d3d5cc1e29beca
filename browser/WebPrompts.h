#pragma once
// What the browser window asks or tells the user when the web engine needs a decision: where to
// save a download, whether to trust a doubtful certificate, the login of a protected site.
#include <QUrl>

class QAuthenticator;
class QStatusBar;
class QWebEngineCertificateError;
class QWebEngineDownloadRequest;
class QWidget;

namespace qvbrows {

// Asks where to save the file, then reports the outcome (status bar on success, a message on
// failure). Without a chosen file the download is cancelled.
void handleDownload(QWidget* parent, QStatusBar* statusBar, QWebEngineDownloadRequest* download);

// Lets the user continue past an overridable certificate error (default: no); reports the others.
void handleCertificateError(QWidget* parent, const QWebEngineCertificateError& error);

// Asks for user name and password; a cancelled dialog cancels the request.
void askForCredentials(QWidget* parent, const QString& site, QAuthenticator* authenticator,
                       bool proxy);

} // namespace qvbrows
