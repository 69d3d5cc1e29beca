/*
 * Three free functions turn web engine requests into modal dialogs in Swedish, all under one
 * shared caption. handleDownload asks for a target file and writes its folder and name into the
 * request. It then connects a handler that reports the finished outcome, and only then accepts.
 * handleCertificateError rejects errors that cannot be overridden and asks about the rest, with
 * refusal as the default. askForCredentials fills the authenticator from a small login form, or
 * resets it when the form is cancelled.
 */
#include "browser/WebPrompts.h"

#include "browser/DownloadDialog.h"

#include <QAuthenticator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>

namespace qvbrows {

static const QString caption = QStringLiteral("Quorvik Webbläsare");

void handleDownload(QWidget* parent, QStatusBar* statusBar, QWebEngineDownloadRequest* download) {
    QFileDialog dialog(parent);
    prepareDownloadDialog(dialog, download->downloadFileName());
    // Empty when the dialog is cancelled or returns no file; both cases cancel the download below.
    const QString chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                               ? dialog.selectedFiles().constFirst()
                               : QString();
    if (chosen.isEmpty()) {
        download->cancel();
        return;
    }
    const QFileInfo target(chosen);
    // The request keeps folder and name apart, so the chosen path is split; both must be set
    // before accept() below.
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    // The window is the context, so the handler goes away with it. The handler returns early
    // unless the request has finished.
    QObject::connect(
        download, &QWebEngineDownloadRequest::isFinishedChanged, parent,
        [parent, statusBar, download, chosen] {
            if (!download->isFinished())
                return;
            const QString where = QDir::toNativeSeparators(chosen);
            // A download cancelled later reaches neither branch and is reported nowhere.
            if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
                // Shown for 10000 ms, that is ten seconds.
                statusBar->showMessage(QStringLiteral("Filen sparades: %1").arg(where), 10000);
            } else if (download->state() == QWebEngineDownloadRequest::DownloadInterrupted) {
                QMessageBox::warning(parent, caption,
                                     QStringLiteral("Filen %1 kunde inte hämtas.\n\n%2")
                                         .arg(where, download->interruptReasonString()));
            }
        });
    // No timeout: this message stays until the completion message or another one replaces it.
    statusBar->showMessage(QStringLiteral("Hämtar %1 …").arg(target.fileName()));
    // Accepted last, once target and handler are in place, so the finish cannot go unnoticed.
    download->accept();
}

void handleCertificateError(QWidget* parent, const QWebEngineCertificateError& error) {
    // The error arrives as a const reference, but defer, accept and reject are not const, so a
    // copy answers it.
    QWebEngineCertificateError pending = error;
    // An address without a host falls back to its full text in the messages.
    const QString site =
        pending.url().host().isEmpty() ? pending.url().toString() : pending.url().host();
    if (!pending.isOverridable()) {
        pending.rejectCertificate();
        QMessageBox::warning(parent, caption,
                             QStringLiteral("Sidan på %1 visas inte eftersom dess "
                                            "säkerhetscertifikat är ogiltigt.\n\n%2")
                                 .arg(site, pending.description()));
        return;
    }
    // The dialog runs its own event loop; the engine waits for the answer meanwhile.
    pending.defer();
    // NoButton leaves only the two buttons added below.
    QMessageBox box(QMessageBox::Warning, caption,
                    QStringLiteral("Säkerhetscertifikatet för %1 kan inte verifieras.\n\n%2\n\n"
                                   "Någon kan försöka utge sig för att vara webbplatsen. "
                                   "Vill du ändå visa sidan?")
                        .arg(site, pending.description()),
                    QMessageBox::NoButton, parent);
    QPushButton* proceed = box.addButton(QStringLiteral("&Visa ändå"), QMessageBox::AcceptRole);
    QPushButton* refuse = box.addButton(QStringLiteral("&Avbryt"), QMessageBox::RejectRole);
    // Refuse is both default and escape button, so Enter, Esc or closing the box all refuse.
    box.setDefaultButton(refuse);
    box.setEscapeButton(refuse);
    box.exec();
    if (box.clickedButton() == proceed)
        pending.acceptCertificate();
    else
        pending.rejectCertificate();
}

void askForCredentials(QWidget* parent, const QString& site, QAuthenticator* authenticator,
                       bool proxy) {
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    // Every widget ends up owned by the stack dialog and is deleted when the function returns.
    auto* form = new QFormLayout(&dialog);
    QString text = proxy ? QStringLiteral("Proxyservern %1 kräver inloggning.").arg(site)
                         : QStringLiteral("Webbplatsen %1 kräver inloggning.").arg(site);
    // The realm line appears only when the server sent one.
    if (!authenticator->realm().isEmpty())
        text += QStringLiteral("\nOmråde: %1").arg(authenticator->realm());
    auto* message = new QLabel(text);
    message->setWordWrap(true);
    form->addRow(message);
    // The user name is prefilled from the authenticator; the password always starts empty.
    auto* user = new QLineEdit(authenticator->user());
    auto* password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Användarnamn:"), user);
    form->addRow(QStringLiteral("&Lösenord:"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Logga in"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Avbryt"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // The texts are read here, while the line edits still exist.
    if (dialog.exec() == QDialog::Accepted) {
        authenticator->setUser(user->text());
        authenticator->setPassword(password->text());
    } else {
        // A null authenticator tells the engine the login was refused.
        *authenticator = QAuthenticator();
    }
}

} // namespace qvbrows
