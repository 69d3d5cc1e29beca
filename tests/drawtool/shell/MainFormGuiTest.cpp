// The main window and the registration window on a small document: start-up, the close
// protocol with the save question and the token, the host's close request, failed saves,
// settings applied to the selected object, enabling by registration and keyboard routing.
#include "MainFormFixture.h"

#include "drawtool/dialogs/fPropRgn.h"
#include "drawtool/objects/uPainText.h"
#include "drawtool/sheet/uHostProtocol.h"
#include "platform/Registry.h"
#include "platform/VirtualKey.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// This is the exact text of the save question; tests look for it among the recorded message texts
// to tell whether it was asked.
const QString SaveQuestion =
    QStringLiteral("Data har ändrats sedan programmet startades. Vill du spara ändringar?");

TEST_F(MainFormTest, StartUpOpensPagesAndSelectsTheLastUnsignedRegistration) {
    ASSERT_TRUE(start());
    EXPECT_EQ(main().Sheets().size(), 1u);
    EXPECT_EQ(main().PatientID(), QStringLiteral("402117"));
    // 102 is the unsigned registration in the fixture; start-up selects it rather than the signed
    // 101.
    EXPECT_EQ(main().CurrentLayerID(), 102);
    EXPECT_EQ(main().CurrentTool(), ToolSelect);
    EXPECT_FALSE(main().DocumentChanged());
    EXPECT_EQ(layers->lvLayer->topLevelItemCount(), 2);
    EXPECT_TRUE(main().ToolPanel()->ToolButton(ToolPen)->isEnabled());
    EXPECT_EQ(main().statusPanels[2]->text(), QStringLiteral("Anna Berg: 2026-11-01 Pågående"));
    // The image is of kind 1: needles belong on acupuncture images only.
    EXPECT_FALSE(main().ToolPanel()->ToolButton(ToolNeedle)->isEnabled());
    // Start-up raises no message box; on failure the recorded texts are printed.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(MainFormTest, SignedRegistrationDisablesEditing) {
    ASSERT_TRUE(start());
    // Row 0 of the layer list is registration 101, the signed one.
    layers->SelectRow(0);
    EXPECT_EQ(main().CurrentLayerID(), 101);
    EXPECT_FALSE(main().ToolPanel()->ToolButton(ToolPen)->isEnabled());
    EXPECT_FALSE(main().acDelete->isEnabled());
    for (QAction* action : main().zOrderActions)
        EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(main().KeyboardEditing());
    // While a signed registration is selected, HandleKey returns false even for Ctrl+Space, so the
    // key is not consumed.
    EXPECT_FALSE(main().HandleKey(Qt::Key_Space, Qt::ControlModifier, QString()));
    EXPECT_FALSE(main().acNewImage->isEnabled());
    EXPECT_FALSE(main().acCloseImage->isEnabled());

    // Selecting the unsigned row again turns the same controls back on.
    layers->SelectRow(1);
    EXPECT_TRUE(main().ToolPanel()->ToolButton(ToolPen)->isEnabled());
    EXPECT_TRUE(main().acDelete->isEnabled());
    EXPECT_TRUE(main().KeyboardEditing());
}

TEST_F(MainFormTest, NewLayerIsSelectedAndTakesNewObjects) {
    ASSERT_TRUE(start());
    // acNewLayer must be enabled while the signed registration is selected.
    layers->SelectRow(0);
    ASSERT_TRUE(main().acNewLayer->isEnabled());
    main().acNewLayer->trigger();
    // The new registration has id 0, and acNewLayer is disabled while it is current.
    EXPECT_EQ(main().CurrentLayerID(), 0);
    EXPECT_FALSE(main().acNewLayer->isEnabled());
    EXPECT_EQ(sheet().Layers.back()->Comment, QStringLiteral("Ny registrering"));
    EXPECT_EQ(sheet().Layers.back()->VGName, QStringLiteral("Anna Berg"));
    // A stroke drawn now belongs to registration 0, as its PainID shows.
    drawStroke();
    ASSERT_NE(main().CurrentGraphic(), nullptr);
    EXPECT_EQ(main().CurrentGraphic()->PainID, 0);
}

// Every way to close, with and without changes, and the user's answer to the save question.
TEST_F(MainFormTest, CloseProtocol) {
    // asked means the save question was shown; written means the file bytes differ from original;
    // closed is the main window's state; token is the clipboard text expected afterwards.
    struct Case {
        const char* name;
        bool draw;
        bool saveAndClose;
        qv::MessageButton answer;
        bool asked;
        bool written;
        bool closed;
        QString token; // empty: none left
    };
    // Save-and-close never asks, so its Cancel answer is never used; a plain close asks only after
    // a change.
    const Case cases[] = {
        {"only looked", false, false, qv::MessageButton::Yes, false, false, true,
         hostprotocol::TokenNoChange},
        {"answered yes", true, false, qv::MessageButton::Yes, true, true, true,
         hostprotocol::TokenChanged},
        {"answered no", true, false, qv::MessageButton::No, true, false, true,
         hostprotocol::TokenNoChange},
        {"answered cancel", true, false, qv::MessageButton::Cancel, true, false, false, {}},
        {"save and close", true, true, qv::MessageButton::Cancel, false, true, true,
         hostprotocol::TokenChanged},
        {"save and close unchanged", false, true, qv::MessageButton::Cancel, false, false, true,
         hostprotocol::TokenNoChange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the fixture document, because earlier cases may have saved
        // into it.
        resetDocument();
        // This marker text shows whether closing replaced the clipboard with a token.
        clipboard.setText(QStringLiteral("något annat"));
        messages.clear();
        ASSERT_TRUE(start());
        if (c.draw)
            drawStroke();
        answer = c.answer;
        if (c.saveAndClose)
            main().SaveAndClose();
        else
            main().close();
        EXPECT_EQ(messages.contains(SaveQuestion), c.asked);
        EXPECT_EQ(fileBytes() != original, c.written);
        EXPECT_EQ(main().Closed(), c.closed);
        if (c.token.isEmpty()) {
            EXPECT_EQ(clipboard.text(), QStringLiteral("något annat"));
            // A cancelled close leaves the clipboard alone, and the session keeps polling for host
            // requests.
            EXPECT_TRUE(session->PollTimer().isActive());
        } else {
            EXPECT_EQ(clipboard.text(), c.token);
            EXPECT_TRUE(clipboard.isPersistent());
        }
        if (c.written) {
            // The fixture has one pen in each of its two registrations, so the saved stroke makes
            // three.
            EXPECT_EQ(fileBytes().count("<Pen "), 3);
        }
        // Each case releases its windows before the next case rewrites the document.
        layers.reset();
    }
}

TEST_F(MainFormTest, HostCloseRequestForThisPatientSavesWithoutAsking) {
    ASSERT_TRUE(start());
    // The session polls every 2000 ms; tests call PollClipboard directly instead of waiting for
    // the timer.
    EXPECT_EQ(session->PollTimer().interval(), 2000);
    drawStroke();
    // A quit request for another patient number is ignored: nothing is saved, the window stays
    // open and the request stays on the clipboard.
    clipboard.setText(QStringLiteral("QVDRAW_QUIT#999999"));
    session->PollClipboard();
    EXPECT_FALSE(main().Closed());
    EXPECT_EQ(fileBytes(), original);
    EXPECT_EQ(clipboard.text(), QStringLiteral("QVDRAW_QUIT#999999"));

    // For this patient (402117) the drawing is saved and the window closes without a question, and
    // the changed token replaces the request.
    clipboard.setText(QStringLiteral("QVDRAW_QUIT#402117"));
    session->PollClipboard();
    EXPECT_TRUE(main().Closed());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_NE(fileBytes(), original);
    EXPECT_EQ(clipboard.text(), hostprotocol::TokenChanged);
}

// What is being typed in a property dialog is not lost to the host's close request: the request
// waits until the dialog is closed.
TEST_F(MainFormTest, HostCloseRequestWaitsForAnOpenDialog) {
    ASSERT_TRUE(start());
    // Dragging from (60,60) to (140,140) creates a rectangle region, which becomes the current
    // graphic that the properties dialog edits.
    main().SelectTool(ToolRgnRect);
    sheet().MouseDown(Qt::LeftButton, false, 60, 60);
    sheet().MouseMove(120, 120);
    sheet().MouseUp(140, 140);
    ASSERT_NE(main().CurrentGraphic(), nullptr);
    bool closedWhileOpen = true;
    {
        // The runner takes the place of running the dialog: it shows the dialog modally, fills its
        // fields and polls a quit request while the dialog is still open.
        TScopedDialogRunner runner([&](QDialog& shown) {
            auto& dialog = dynamic_cast<TfrmPropRgn&>(shown);
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            dialog.chkVas1->setChecked(true);
            dialog.TrackBar1->setValue(6);
            dialog.memComment->setPlainText(QStringLiteral("Skrivs just nu"));
            clipboard.setText(QStringLiteral("QVDRAW_QUIT#402117"));
            session->PollClipboard();
            // This is recorded before Save is clicked; the request must not close the window while
            // the dialog is open.
            closedWhileOpen = main().Closed();
            dialog.btnSave->click();
            return dialog.result();
        });
        main().acProperties->trigger();
    }
    EXPECT_FALSE(closedWhileOpen);
    // The clipboard still holds the request; polling again after the dialog has closed closes the
    // window and saves the values entered in the dialog.
    session->PollClipboard();
    EXPECT_TRUE(main().Closed());
    EXPECT_TRUE(fileBytes().contains("Vas1=\"6\""));
    EXPECT_TRUE(fileBytes().contains("Comment=\"Skrivs just nu\""));
    EXPECT_EQ(clipboard.text(), hostprotocol::TokenChanged);
}

TEST_F(MainFormTest, FailedSaveKeepsTheDrawingAndClaimsNoChange) {
    ASSERT_TRUE(start());
    drawStroke();
    // The document's folder is gone when the tool saves.
    ASSERT_TRUE(QFile::remove(path));
    clipboard.setText(QStringLiteral("QVDRAW_QUIT#402117"));
    session->PollClipboard();
    EXPECT_FALSE(main().Closed());
    // The failed save raises exactly one message box.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_NE(clipboard.text(), hostprotocol::TokenChanged);
    // After the failure no quit is pending, so the window stays usable.
    EXPECT_FALSE(main().QuitRequested());
    // The same request is not acted on again, tick after tick.
    session->PollClipboard();
    EXPECT_EQ(messages.size(), 1);

    // The user closes without saving: nothing claims a change.
    answer = qv::MessageButton::No;
    main().close();
    EXPECT_TRUE(main().Closed());
    EXPECT_EQ(clipboard.text(), hostprotocol::TokenNoChange);
}

TEST_F(MainFormTest, ClosingTheRegistrationWindowGoesThroughTheCloseSteps) {
    ASSERT_TRUE(start());
    drawStroke();
    answer = qv::MessageButton::Yes;
    // Closing the layer window goes through the same save question and token as closing the main
    // window.
    layers->close();
    EXPECT_TRUE(messages.contains(SaveQuestion));
    EXPECT_TRUE(main().Closed());
    EXPECT_NE(fileBytes(), original);
    EXPECT_EQ(clipboard.text(), hostprotocol::TokenChanged);
}

TEST_F(MainFormTest, UnreadableDocumentEndsWithTheParserMessage) {
    // The Images element is never closed, so parsing fails.
    writeDocument("<?xml version=\"1.0\"?><QVDraw><Images></QVDraw>");
    const QByteArray before = fileBytes();
    // start() returns false, the one message is the parser's, the file is not rewritten and the
    // changed token is not posted.
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages[0].isEmpty());
    EXPECT_EQ(fileBytes(), before);
    EXPECT_NE(clipboard.text(), hostprotocol::TokenChanged);
}

TEST_F(MainFormTest, SettingsApplyToTheSelectedObject) {
    ASSERT_TRUE(start());
    drawStroke();
    TPainGraphic* stroke = main().CurrentGraphic();
    ASSERT_NE(stroke, nullptr);
    main().SelectTool(ToolSelect);
    // (90,110) lies near the stroke's point (90,112), which is at the third move of drawStroke.
    sheet().SelectAt(90, 110, false);
    ASSERT_TRUE(stroke->Selected);

    TToolPanel& panel = *main().ToolPanel();
    panel.cboPenWidth->setCurrentIndex(panel.cboPenWidth->findData(8));
    // Changing the combo alone does nothing; SettingChanged applies the named setting to the
    // selected object and to the current draw properties.
    main().SettingChanged(TSetting::Width);
    EXPECT_EQ(stroke->Width, 8);
    panel.cboAlpha->setCurrentIndex(panel.cboAlpha->findData(102));
    main().SettingChanged(TSetting::Alpha);
    EXPECT_EQ(stroke->Alpha, 102);
    // Alpha also becomes the colour's top byte: 102 appears as ColorArgb >> 24.
    EXPECT_EQ(stroke->ColorArgb >> 24, 102u);
    EXPECT_EQ(main().CurrentDrawProps().PenWidth, 8);

    // Nothing selected: only the settings change.
    sheet().DeselectAll();
    panel.cboPenWidth->setCurrentIndex(panel.cboPenWidth->findData(16));
    main().SettingChanged(TSetting::Width);
    // The deselected stroke keeps width 8 while the draw properties take 16.
    EXPECT_EQ(stroke->Width, 8);
    EXPECT_EQ(main().CurrentDrawProps().PenWidth, 16);
}

TEST_F(MainFormTest, SelectingAnObjectShowsOnlyWhatTheListsHold) {
    ASSERT_TRUE(start());
    TToolPanel& panel = *main().ToolPanel();
    panel.ColorBox1->setCurrentIndex(panel.ColorBox1->findData(QColor(Qt::blue)));
    // Blue and alpha 102 are set first so that the later checks can tell what a selection changes.
    main().SettingChanged(TSetting::Color);
    panel.cboAlpha->setCurrentIndex(panel.cboAlpha->findData(102));
    main().SettingChanged(TSetting::Alpha);
    const int blueIndex = panel.ColorBox1->currentIndex();
    const int colours = panel.ColorBox1->count();

    // A symbol shows its colour; the transparency stays for the next region.
    TPainGraphic* symbol = sheet().AddSymbol({.PainID = main().CurrentLayerID(),
                                              .SymDll = QStringLiteral("qdrawstd.dll"),
                                              .SymIndex = 2,
                                              .X = 200,
                                              .Y = 200,
                                              .Color = 0xFFFF0000u});
    ASSERT_NE(symbol, nullptr);
    main().SelectTool(ToolSelect);
    sheet().SelectAt(216, 216, false);
    // MouseUp follows SelectAt as in a click, and then the panel shows the selected object's
    // values.
    sheet().MouseUp(216, 216);
    ASSERT_EQ(main().CurrentGraphic(), symbol);
    EXPECT_EQ(panel.ColorBox1->currentData().value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(panel.cboAlpha->currentData().toInt(), 102);
    EXPECT_EQ(main().CurrentDrawProps().Alpha, 102);
    // 0x66 is 102: the kept alpha combined with the symbol's red.
    EXPECT_EQ(main().CurrentDrawProps().ColorArgb, 0x66FF0000u);

    // A stroke whose colour and transparency the lists lack leaves both lists empty and the
    // settings as they were; a width they hold is shown and taken.
    panel.ColorBox1->setCurrentIndex(blueIndex);
    main().SettingChanged(TSetting::Color);
    drawStroke();
    TPainGraphic* stroke = main().CurrentGraphic();
    ASSERT_NE(stroke, nullptr);
    // Colour 0x123456 and alpha 0x80 are not entries in the lists; width 8 is.
    stroke->SetColor(0x80123456u);
    stroke->Alpha = 0x80;
    stroke->Width = 8;
    main().SelectTool(ToolSelect);
    sheet().SelectAt(90, 112, false);
    sheet().MouseUp(90, 112);
    ASSERT_EQ(main().CurrentGraphic(), stroke);
    // Index -1 means no entry is shown, and the list is not extended, since its count is
    // unchanged.
    EXPECT_EQ(panel.ColorBox1->currentIndex(), -1);
    EXPECT_EQ(panel.ColorBox1->count(), colours);
    EXPECT_EQ(panel.cboAlpha->currentIndex(), -1);
    EXPECT_EQ(panel.cboPenWidth->currentData().toInt(), 8);
    // The draw properties keep blue with alpha 0x66; only the width is taken from the stroke.
    EXPECT_EQ(main().CurrentDrawProps().ColorArgb, 0x660000FFu);
    EXPECT_EQ(main().CurrentDrawProps().PenWidth, 8);
    // Showing the selection does not alter the stroke's own colour.
    EXPECT_EQ(stroke->ColorArgb, 0x80123456u);

    // The colour kept is the one stored, by its place in the list.
    main().close();
    ASSERT_TRUE(main().Closed());
    layers.reset();
    // The settings saved on close are read back: PenColor holds blueIndex, the position of blue in
    // the list.
    qv::Registry registry(QStringLiteral("\\Software\\Quorvik\\QVDraw"));
    EXPECT_EQ(registry.readInteger(QStringLiteral("PenColor"), -1), blueIndex);
}

TEST_F(MainFormTest, PreviewShowsTheCurrentSettings) {
    ASSERT_TRUE(start());
    TToolPanel& panel = *main().ToolPanel();
    panel.ColorBox1->setCurrentIndex(panel.ColorBox1->findData(QColor(Qt::red)));
    panel.cboRgnPattern->setCurrentIndex(panel.cboRgnPattern->findData(1)); // solid
    // A single SettingChanged call comes after both combos are set, and the preview also shows the
    // solid pattern.
    main().SettingChanged(TSetting::Color);
    const QImage preview = panel.PreviewImage();
    ASSERT_EQ(preview.size(), QSize(165, 96));
    // The solid band, the frame and the checkerboard behind.
    EXPECT_EQ(preview.pixelColor(100, 40), QColor(Qt::red));
    EXPECT_EQ(preview.pixelColor(1, 1), QColor(Qt::white));
    // Only the RGB bits are compared, with alpha masked off; on failure the colour's name is
    // printed.
    EXPECT_EQ(preview.pixelColor(100, 88).rgb() & 0xFFFFFF, 0xC0C0C0u & 0xFFFFFF)
        << qPrintable(preview.pixelColor(100, 88).name());
}

TEST_F(MainFormTest, KeyboardRouting) {
    ASSERT_TRUE(start());
    // Ctrl+Space chooses the pointer.
    main().SelectTool(ToolPenLine);
    EXPECT_TRUE(main().HandleKey(Qt::Key_Space, Qt::ControlModifier, QString()));
    EXPECT_EQ(main().CurrentTool(), ToolSelect);

    // Delete removes the selected object after the question.
    drawStroke();
    TPainGraphic* stroke = main().CurrentGraphic();
    main().SelectTool(ToolSelect);
    sheet().SelectAt(90, 110, false);
    ASSERT_TRUE(stroke->Selected);
    // Delete asks first and the default answer is Yes; the stroke is marked Deleted rather than
    // removed, which enables Restore.
    EXPECT_TRUE(main().HandleKey(Qt::Key_Delete, Qt::NoModifier, QString()));
    EXPECT_TRUE(stroke->Deleted);
    EXPECT_TRUE(main().acRestore->isEnabled());

    // Typing into a text: keys of the set go to it, every other key is swallowed too.
    main().SelectTool(ToolText);
    // A click with the text tool creates an empty text that receives the keys that follow.
    sheet().MouseDown(Qt::LeftButton, false, 50, 50);
    sheet().MouseUp(50, 50);
    auto* text = dynamic_cast<TPainText*>(main().CurrentGraphic());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(main().HandleKey(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_TRUE(main().HandleKey(Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    // F5 is swallowed: HandleKey returns true but adds nothing.
    EXPECT_TRUE(main().HandleKey(Qt::Key_F5, Qt::NoModifier, QString()));
    EXPECT_EQ(text->Text, QStringLiteral("ab"));
    // Delete removes the letter after the caret, not the text.
    EXPECT_TRUE(main().HandleKey(Qt::Key_Left, Qt::NoModifier, QString()));
    // After Left moves the caret before "b", Delete removes "b".
    EXPECT_TRUE(main().HandleKey(Qt::Key_Delete, Qt::NoModifier, QString()));
    EXPECT_FALSE(text->Deleted);
    EXPECT_EQ(text->Text, QStringLiteral("a"));
    // Ctrl+Space still reaches the tool choice while typing.
    EXPECT_TRUE(main().HandleKey(Qt::Key_Space, Qt::ControlModifier, QString()));
    EXPECT_EQ(main().CurrentTool(), ToolSelect);
}

// The key events a Swedish and an English keyboard give for characters beyond letters and
// digits, dead-key letters among them: every character reaches the text.
TEST_F(MainFormTest, EveryTypedCharacterReachesTheText) {
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text; // UTF-8
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Here AltGr is given as GroupSwitchModifier.
    const Qt::KeyboardModifiers altGr = Qt::GroupSwitchModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    struct Layout {
        const char* name;
        std::vector<Key> keys;
        const char* expected;
    };
    const Layout layouts[] = {
        {"Swedish",
         {{Qt::Key_C, shift, "C"},
          {Qt::Key_5, none, "5"},
          {Qt::Key_Minus, none, "-"},
          {Qt::Key_C, shift, "C"},
          {Qt::Key_6, none, "6"},
          {Qt::Key_Space, none, " "},
          {Qt::Key_Underscore, shift, "_"},
          {Qt::Key_Apostrophe, none, "'"},
          {Qt::Key_Asterisk, shift, "*"},
          {Qt::Key_Less, none, "<"},
          {Qt::Key_Greater, shift, ">"},
          {Qt::Key_Bar, altGr, "|"},
          {Qt::Key_AsciiTilde, altGr, "~"},
          {Qt::Key_AsciiCircum, shift, "^"},
          {Qt::Key_section, none, "\u00a7"},
          {Qt::Key_Eacute, none, "\u00e9"},
          {Qt::Key_Udiaeresis, none, "\u00fc"},
          {Qt::Key_Aring, none, "\u00e5"},
          {Qt::Key_ssharp, altGr, "\u00df"},
          {0x141, altGr, "\u0142"}},
         "C5-C6 _'*<>|~^\u00a7\u00e9\u00fc\u00e5\u00df\u0142"},
        {"English",
         {{Qt::Key_C, shift, "C"},
          {Qt::Key_5, none, "5"},
          {Qt::Key_Minus, none, "-"},
          {Qt::Key_C, shift, "C"},
          {Qt::Key_6, none, "6"},
          {Qt::Key_Underscore, shift, "_"},
          {Qt::Key_Apostrophe, none, "'"},
          {Qt::Key_Asterisk, shift, "*"},
          {Qt::Key_Less, shift, "<"},
          {Qt::Key_Bar, shift, "|"},
          {Qt::Key_AsciiTilde, shift, "~"},
          {Qt::Key_AsciiCircum, shift, "^"},
          {Qt::Key_QuoteLeft, none, "`"},
          {Qt::Key_Eacute, none, "\u00e9"}},
         "C5-C6_'*<|~^`\u00e9"},
    };
    ASSERT_TRUE(start());
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        // The two layouts create their texts at different heights, 200 and 300.
        const int y = &layout == layouts ? 200 : 300;
        main().SelectTool(ToolText);
        sheet().MouseDown(Qt::LeftButton, false, 50, y);
        sheet().MouseUp(50, y);
        auto* text = dynamic_cast<TPainText*>(main().CurrentGraphic());
        ASSERT_NE(text, nullptr);
        for (const Key& key : layout.keys) {
            // The keys are built as real QKeyEvents, so the key, modifiers and text reach
            // HandleKey as Qt reports them.
            const QKeyEvent event(QEvent::KeyPress, key.key, key.modifiers,
                                  QString::fromUtf8(key.text));
            EXPECT_TRUE(main().HandleKey(event.key(), event.modifiers(), event.text()));
        }
        // The editing keys keep their rules: Backspace removes the last character.
        main().HandleKey(Qt::Key_Backspace, none, QStringLiteral("\b"));
        QString expected = QString::fromUtf8(layout.expected);
        // Backspace removed the last typed character, so the expected text drops its last
        // character too.
        expected.chop(1);
        EXPECT_EQ(text->Text, expected);
        // Return is sent before the next layout's text is created.
        main().HandleKey(Qt::Key_Return, none, QStringLiteral("\r"));
    }
}

TEST_F(MainFormTest, SettingsAreKeptPerUser) {
    ASSERT_TRUE(start());
    TToolPanel& panel = *main().ToolPanel();
    // The indexes are set directly; they are saved on close without any SettingChanged call.
    panel.cboPenWidth->setCurrentIndex(4);
    panel.cboFontSize->setCurrentIndex(6);
    panel.sbtnFontBold->setChecked(true);
    panel.sbtnFontUnder->setChecked(true);
    main().close();
    ASSERT_TRUE(main().Closed());
    layers.reset();

    qv::Registry registry(QStringLiteral("\\Software\\Quorvik\\QVDraw"));
    EXPECT_EQ(registry.readInteger(QStringLiteral("PenWidth"), -1), 4);
    // Bold and underline are stored together as flags.
    EXPECT_EQ(registry.readInteger(QStringLiteral("FontStyle"), -1), fsBold | fsUnderline);
    // The symbol and image node were never touched in this test, yet values for them are stored.
    EXPECT_EQ(registry.readString(QStringLiteral("LastSymbol")), QStringLiteral("qdrawstd.dll;1"));
    EXPECT_EQ(registry.readString(QStringLiteral("ImageNode")), QStringLiteral("Standard"));
    // This font name is not in the list, so the next start shows index 0.
    registry.writeString(QStringLiteral("FontName"), QStringLiteral("Ingen sådan typsnitt"));
    // A symbol file that is gone falls back to the standard file's first symbol.
    registry.writeString(QStringLiteral("LastSymbol"), QStringLiteral("qdraw_borta.dll;4"));
    registry.writeString(QStringLiteral("SymbolNode"), QStringLiteral("Detaljer"));

    ASSERT_TRUE(start());
    TToolPanel& again = *main().ToolPanel();
    EXPECT_EQ(again.cboPenWidth->currentIndex(), 4);
    EXPECT_EQ(again.cboFontSize->currentIndex(), 6);
    EXPECT_TRUE(again.sbtnFontBold->isChecked());
    EXPECT_FALSE(again.sbtnFontItalic->isChecked());
    EXPECT_EQ(again.cboFontName->currentIndex(), 0);
    // Index 4 of the width list is width 12.
    EXPECT_EQ(main().CurrentDrawProps().PenWidth, 12);
    EXPECT_EQ(main().CurrentSymbolDll(), QStringLiteral("qdrawstd.dll"));
    EXPECT_EQ(main().CurrentSymbolIndex(), 1);
    EXPECT_FALSE(main().CurrentSymbolBitmap().image().isNull());
    EXPECT_EQ(main().SymbolNode(), QStringLiteral("Detaljer"));
}

} // namespace

namespace {

// The sample patient: all registrations signed; the last page is an acupuncture chart.
TEST_F(MainFormTest, NeedleControlsFollowTheImageKind) {
    // This test uses the sample patient rather than the fixture document.
    QFile sample(QStringLiteral(QV_FIXTURES_DIR "/../../../samples/drawtool/patient.xml"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    writeDocument(sample.readAll());
    ASSERT_TRUE(start());
    ASSERT_EQ(main().Sheets().size(), 3u);
    // The active sheet is the last page, of kind 2, and it has an acupuncture table.
    ASSERT_EQ(sheet().Typ, 2);
    ASSERT_NE(main().AkuTable(), nullptr);
    TToolPanel& panel = *main().ToolPanel();
    EXPECT_FALSE(panel.ToolButton(ToolPen)->isEnabled());
    EXPECT_FALSE(panel.ToolButton(ToolNeedle)->isEnabled());

    // A new registration on the acupuncture page enables both the pen and the needle.
    main().acNewLayer->trigger();
    EXPECT_TRUE(panel.ToolButton(ToolPen)->isEnabled());
    EXPECT_TRUE(panel.ToolButton(ToolNeedle)->isEnabled());
    EXPECT_TRUE(panel.cboPlaceNeedle->isEnabled());

    // A body image: the needle stays off even in the new registration.
    main().pc->setCurrentIndex(0);
    main().acNewLayer->trigger();
    // Page 0 also takes a new registration, which again has id 0.
    EXPECT_EQ(main().CurrentLayerID(), 0);
    EXPECT_TRUE(panel.ToolButton(ToolPen)->isEnabled());
    EXPECT_FALSE(panel.ToolButton(ToolNeedle)->isEnabled());
    EXPECT_FALSE(panel.cboPlaceNeedle->isEnabled());
}

} // namespace
