// A run of the drawing tool without a window: the close steps (question, save, token) and the
// host's close request on the clipboard.
#include "drawtool/sheet/uDrawSession.h"
#include "drawtool/sheet/uHostProtocol.h"
#include "drawtool/sheet/uPlainDrawToolState.h"
#include "drawtool/sheet/uPlainSheetHost.h"
#include "platform/Clipboard.h"
#include "platform/ResourceLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The exact text the session must pass to answerOrCancel; the tests decide whether it was asked by
// looking for this text.
const QString SaveQuestion =
    QStringLiteral("Data har ändrats sedan programmet startades. Vill du spara ändringar?");
// Clipboard text that is no host token; finding it still there after a close shows the session
// left the clipboard alone.
const QString Other = QStringLiteral("något annat");

class DrawSessionTest : public ::testing::Test {
protected:
    // Each run starts with a fresh document in ISO-8859-1 with patient 402117 and one page with
    // layer 7, and an in-memory clipboard set to Other.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
        qv::Clipboard::setCurrent(&clipboard);
        clipboard.setText(Other);
        path = dir.filePath(QStringLiteral("dokument.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<QVDraw>\n"
                   "  <JournalData PatientID=\"402117\" VGName=\"Anna Berg\"/>\n"
                   "  <Images>\n    <Image Typ=\"1\" DllName=\"qdrawstd.dll\" DllIndex=\"1\" "
                   "Alias=\"Tom sida\"><Layers><Layer PainID=\"7\" Sign=\"0\"/></Layers>"
                   "</Image>\n  </Images>\n</QVDraw>\n");
        file.close();
        original = bytes();

        // Set before Attach hands state.user to the session; an empty optional as the answer
        // stands for the cancel button.
        state.user.answerOrCancel = [this](const QString& question) {
            asked << question;
            return answer;
        };
        state.user.tell = [this](const QString& message) {
            told << message;
        };
        // emplace destroys any earlier session, so calling SetUp again inside a test gives a new
        // run on the rewritten file.
        session.emplace(path);
        session->OnClosed = [this] {
            ++closedCalls;
        };
        // The session's steps run in order: Load, Attach, ReadPages, then StartPolling.
        ASSERT_TRUE(session->Load());
        session->Attach(host, state.user);
        ASSERT_TRUE(session->ReadPages());
        session->StartPolling();
    }
    void TearDown() override {
        qv::Clipboard::setCurrent(nullptr);
        qv::ResourceLibrary::setProgramFolder(QString());
    }

    QByteArray bytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A stroke on the page, as the main window reports a change.
    void draw() {
        ASSERT_EQ(host.pages.size(), 1u);
        host.pages[0]->AddPen({.PainID = 7,
                               .Typ = 5,
                               .Width = 2,
                               .Color = 0xFF0000FFu,
                               .Coords = {QPoint(10, 10), QPoint(90, 10)}});
        session->SetDocumentChanged();
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
    qv::MemoryClipboard clipboard;
    TPlainDrawToolState state;
    TPlainSheetHost host{state};
    std::optional<TDrawSession> session;
    std::optional<bool> answer;
    QStringList asked;
    QStringList told;
    int closedCalls = 0;
};

TEST_F(DrawSessionTest, CloseStepsAskSaveAndLeaveTheToken) {
    struct Case {
        const char* name;
        bool changed;
        bool quitRequested;
        std::optional<bool> answer; // nothing: "Avbryt"
        bool asked;
        bool written;
        bool closed;
        QString token; // empty: the clipboard is left alone
    };
    const Case cases[] = {
        {"unchanged", false, false, std::nullopt, false, false, true, hostprotocol::TokenNoChange},
        {"changed, Ja", true, false, true, true, true, true, hostprotocol::TokenChanged},
        {"changed, Nej", true, false, false, true, false, true, hostprotocol::TokenNoChange},
        {"changed, Avbryt", true, false, std::nullopt, true, false, false, QString()},
        {"changed, asked to quit", true, true, std::nullopt, false, true, true,
         hostprotocol::TokenChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds file, session, pages and counters, so no state from the case before
        // can leak into this one.
        TearDown();
        host.pages.clear();
        asked.clear();
        closedCalls = 0;
        SetUp();
        if (c.changed)
            draw();
        if (c.quitRequested)
            session->RequestQuit();
        answer = c.answer;

        // Example, "changed, Avbryt": the question is asked, nothing is written, Close returns
        // false, polling goes on, and the clipboard keeps Other and is not made persistent.
        EXPECT_EQ(session->Close(), c.closed);
        EXPECT_EQ(asked.contains(SaveQuestion), c.asked);
        EXPECT_EQ(bytes() != original, c.written);
        EXPECT_EQ(session->Closed(), c.closed);
        EXPECT_EQ(closedCalls, c.closed ? 1 : 0);
        // Polling must stop exactly when the run closes.
        EXPECT_EQ(session->PollTimer().isActive(), !c.closed);
        EXPECT_EQ(clipboard.text(), c.token.isEmpty() ? Other : c.token);
        // Only a token left for the host is held persistently, so it outlives the tool.
        EXPECT_EQ(clipboard.isPersistent(), !c.token.isEmpty());
        if (c.written)
            EXPECT_TRUE(bytes().contains("<Pen PainID=\"7\" Typ=\"5\""));
    }
}

// A quit request skips the question, so the failed write is the only thing that stops the close.
TEST_F(DrawSessionTest, AFailedSaveKeepsTheRunOpenAndClaimsNoChange) {
    draw();
    session->RequestQuit();
    // The document's folder is gone: nothing can be written.
    ASSERT_TRUE(QFile::remove(path));
    // rmdir only removes an empty folder, so the file is removed first.
    ASSERT_TRUE(QDir().rmdir(dir.path()));

    EXPECT_FALSE(session->Close());
    EXPECT_FALSE(session->Closed());
    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told[0].isEmpty());
    // The request is withdrawn: the next try asks first.
    EXPECT_FALSE(session->QuitRequested());
    // Nothing was saved, so the token is NoChange and is not placed on the clipboard.
    EXPECT_EQ(session->ResultToken(), hostprotocol::TokenNoChange);
    EXPECT_EQ(clipboard.text(), Other);
    EXPECT_TRUE(session->PollTimer().isActive());
}

// A request naming another patient is ignored; a request for this patient waits while a dialog is
// open, and is neither taken as a quit nor dropped from the clipboard.
TEST_F(DrawSessionTest, HostRequestClosesOnlyItsPatientAndWaitsForAnOpenDialog) {
    EXPECT_EQ(session->PollTimer().interval(), 2000);
    draw();
    clipboard.setText(QStringLiteral("QVDRAW_QUIT#999999"));
    session->PollClipboard();
    EXPECT_FALSE(session->Closed());

    bool dialogOpen = true;
    session->DialogOpen = [&] {
        return dialogOpen;
    };
    clipboard.setText(QStringLiteral("QVDRAW_QUIT#402117"));
    session->PollClipboard();
    EXPECT_FALSE(session->Closed());
    EXPECT_FALSE(session->QuitRequested());

    dialogOpen = false;
    // The request is still on the clipboard, so this poll finds it again and, with no dialog open,
    // saves and closes without asking.
    session->PollClipboard();
    EXPECT_TRUE(session->Closed());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(bytes().contains("<Pen PainID=\"7\""));
    EXPECT_EQ(clipboard.text(), hostprotocol::TokenChanged);
}

// A failed close reports one message; the same request text on the next poll must not start
// another attempt.
TEST_F(DrawSessionTest, ARequestThatCouldNotCloseIsNotActedOnAgain) {
    draw();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().rmdir(dir.path()));
    const QString request = QStringLiteral("QVDRAW_QUIT#402117");
    clipboard.setText(request);
    session->PollClipboard();
    ASSERT_FALSE(session->Closed());
    ASSERT_EQ(told.size(), 1);
    session->PollClipboard();
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(asked.isEmpty());
    // The request is left on the clipboard; no token has replaced it.
    EXPECT_EQ(clipboard.text(), request);
}

} // namespace
