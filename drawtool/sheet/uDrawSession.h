#pragma once
// One run of the drawing tool without its windows: the host's document and the pages read from
// it, the registrations of the run, the host's close request on the clipboard, the result token
// and the close steps (the save question, the save, the token). main() creates it; the main
// window and the registration window are views of it, and tests drive it without them.
#include "drawtool/document/QVXMLdocument.h"
#include "drawtool/sheet/IDrawUser.h"
#include "drawtool/sheet/uLayerStore.h"
#include "drawtool/sheet/uSheetDocument.h"

#include <QString>
#include <QTimer>
#include <functional>

class TDrawSession {
public:
    explicit TDrawSession(QString documentPath);

    const QString& DocumentPath() const { return documentPath_; }
    // Reads the file; the reader's message on failure.
    qv::Status Load();
    qvxml::TXMLQVDrawDocument& Xml() { return xml_; }
    // The document's `JournalData/@PatientID`, which the host's close request names.
    QString PatientID() const { return patientID_; }

    // The pages the document is read into and saved from, and who answers the questions of
    // the close steps. Both must outlive the session's use of them.
    void Attach(ISheetHost& pages, IDrawUser& user);
    // Reads the images into the attached pages; false for a document without images (a new
    // document). Objects added meanwhile are no change.
    bool ReadPages();
    bool LoadFinished() const { return loadFinished_; }

    TLayerStore& Layers() { return layers_; }

    void SetDocumentChanged() { documentChanged_ = true; }
    bool DocumentChanged() const { return documentChanged_; }
    // "Spara och stäng" or the host asked: closing saves a changed document without asking.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // The close steps. A changed document is saved, after the question "Data har ändrats …"
    // unless closing was requested ("Avbryt" keeps the tool open, "Nej" closes unsaved). A save
    // that fails keeps it open and withdraws the request. Once closed the poll stops, the token
    // goes on the clipboard to outlive the process, and OnClosed runs. True when closed.
    bool Close();
    bool Closed() const { return closed_; }
    // "QVDRAW_CHANGED#" once saved, else "QVDRAW_NOCHANGE#".
    QString ResultToken() const { return resultToken_; }
    std::function<void()> OnClosed;

    // Every two seconds the clipboard is read for the host's close request for this patient;
    // a request closes through Close() without the question. It waits while DialogOpen says a
    // dialog holds the user's input, and a request that did not close is not acted on again.
    void StartPolling() { poll_.start(); }
    void StopPolling() { poll_.stop(); }
    const QTimer& PollTimer() const { return poll_; }
    void PollClipboard();
    std::function<bool()> DialogOpen;
    // After each look at the clipboard (not while waiting for a dialog or a close).
    std::function<void()> OnPolled;

private:
    bool closeAllowed();

    QString documentPath_;
    qvxml::TXMLQVDrawDocument xml_;
    TSheetDocument document_;
    TLayerStore layers_;
    ISheetHost* pages_ = nullptr;
    IDrawUser* user_ = nullptr;
    QString patientID_;
    QTimer poll_;
    QString declinedRequest_;
    QString resultToken_;
    bool loadFinished_ = false;
    bool documentChanged_ = false;
    bool quitRequested_ = false;
    bool closing_ = false;
    bool closed_ = false;
};
