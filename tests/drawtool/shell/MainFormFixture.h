/*
 * Each test runs in a temporary folder that holds a copy of the document and, through
 * XDG_CONFIG_HOME, its own settings folder. SetUp installs the in-memory clipboard and the program
 * folder, and TearDown removes them. start() creates a session over the document, then the layer
 * window over that session, and the layer window creates the main window. main() and sheet() reach
 * through the layer window, so they need a start() first. Each message box is answered with
 * answer, and its text is appended to messages.
 */
#pragma once
// The drawing tool's windows started on a small document in a temporary folder, with their own
// settings folder, an in-memory clipboard, and message boxes answered and recorded.
#include "drawtool/sheet/uDrawSession.h"
#include "drawtool/sheet/uPainSheetModel.h"
#include "drawtool/shell/fLayer.h"
#include "drawtool/shell/uMainForm.h"
#include "drawtool/shell/uPageControl.h"
#include "drawtool/shell/uToolPanel.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/ResourceLibrary.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Settings written during a test go under the temporary folder, so tests never see each
        // other's stored values.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
        // The clipboard is a member, so TearDown must set the pointer back to nullptr before the
        // member is destroyed.
        qv::Clipboard::setCurrent(&clipboard);
        path = dir.filePath(QStringLiteral("patient.xml"));
        resetDocument();
    }
    void TearDown() override {
        // The layer window is released before the session it was created from.
        layers.reset();
        session.reset();
        qv::Clipboard::setCurrent(nullptr);
        qv::ResourceLibrary::setProgramFolder(QString());
    }

    // One body image with a signed registration (101) and an unsigned one (102), a pen in
    // each; patient 402117.
    void resetDocument() {
        QFile fixture(QStringLiteral(QV_FIXTURES_DIR "/shell-patient.xml"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        writeDocument(fixture.readAll());
    }
    void writeDocument(const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool start(bool debug = false) {
        // The previous layer window is released before the session it was created from is
        // replaced.
        layers.reset();
        session = std::make_unique<TDrawSession>(path);
        layers = std::make_unique<TfrmLayer>(*session);
        TStartOptions options;
        options.debug = debug;
        started = layers->CreateMain(options);
        // The bytes are read after CreateMain so that tests can compare later file contents with
        // what start-up left; fileBytes gives an empty array if the file cannot be opened.
        original = fileBytes();
        return started;
    }
    TfrmMain& main() const { return *layers->Main(); }
    TPainSheetModel& sheet() const { return *main().ActiveSheet(); }

    // A freehand stroke with the pen tool through the page's mouse handlers.
    void drawStroke(int y = 100) {
        main().SelectTool(ToolPen);
        sheet().MouseDown(Qt::LeftButton, false, 60, y);
        // With the default y = 100 the six moves run from (70,104) to (120,124), and MouseUp lifts
        // the pen at that last point.
        for (int step = 1; step <= 6; ++step)
            sheet().MouseMove(60 + 10 * step, y + 4 * step);
        sheet().MouseUp(120, y + 24);
    }

    QTemporaryDir dir;
    QString path;
    QByteArray original;
    qv::MemoryClipboard clipboard;
    qv::MessageButton answer = qv::MessageButton::Yes;
    QStringList messages;
    // answer is read at each request, so a test can change it between calls; the responder lives
    // as long as the fixture.
    qv::ScopedMessageResponder responder{[this](const qv::MessageRequest& request) {
        messages << request.text;
        return answer;
    }};
    std::unique_ptr<TDrawSession> session;
    std::unique_ptr<TfrmLayer> layers;
    bool started = false;
};
