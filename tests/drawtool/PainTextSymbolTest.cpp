// Texts: typing keys, measuring and the caret. Symbols: creation from a resource file, the box,
// recolouring and the hint.
#include "PainTestOwner.h"

#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainText.h"
#include "platform/ResourceLibrary.h"
#include "platform/VirtualKey.h"

#include <gtest/gtest.h>

namespace {

// Places an empty 12-point Arial text at (10, 10). After its region is built, the owner has been
// asked to show the caret.
TPainText* newText(PainTestOwner& owner) {
    auto* text = owner.make<TPainText>();
    text->FontName = QStringLiteral("Arial");
    text->FontSize = 12;
    text->SetStartPoint(10, 10);
    text->BuildRegion();
    return text;
}

// Sends each character as a virtual key counted from VK_A by its upper-case letter, with the
// character itself as the typed text. Only letters map to the right key.
void type(TPainText* text, const QString& letters) {
    for (const QChar c : letters)
        text->EditKey(qv::VK_A + (c.toUpper().unicode() - 'A'), QString(c));
}

} // namespace

TEST(PainText, TypingKeys) {
    PainTestOwner owner;
    auto* text = newText(owner);
    type(text, QStringLiteral("ab"));
    text->EditKey(qv::VK_HOME);
    type(text, QStringLiteral("c"));
    // After "ab" and Home the caret is at the start, so "c" goes in front.
    EXPECT_EQ(text->Text, QStringLiteral("cab"));
    EXPECT_EQ(text->TextBeforeCaret, QStringLiteral("c"));
    EXPECT_TRUE(owner.documentChanged);

    struct Step {
        int key;
        QString typed;
        QString text, before;
    };
    // Each step gives a key, the text it types, and the expected text and text before the caret
    // afterwards. The steps apply in order to "cab" with the caret after "c". Keys with no text,
    // such as up, page up and VK_F1 + 11, change nothing. Tab with its character is ignored, while
    // the key carrying "ö" inserts it.
    const Step steps[] = {
        {qv::VK_RIGHT, {}, "cab", "ca"},
        {qv::VK_BACK, {}, "cb", "c"},
        {qv::VK_END, {}, "cb", "cb"},
        {qv::VK_DELETE, {}, "cb", "cb"}, // at the end: nothing
        {qv::VK_RIGHT, {}, "cb", "cb"},
        {qv::VK_LEFT, {}, "cb", "c"},
        {qv::VK_DELETE, {}, "c", "c"},
        {qv::VK_HOME, {}, "c", ""},
        {qv::VK_BACK, {}, "c", ""}, // at the start: nothing
        {qv::VK_LEFT, {}, "c", ""},
        {qv::VK_UP, {}, "c", ""},
        {qv::VK_PRIOR, {}, "c", ""},
        {qv::VK_F1 + 11, {}, "c", ""},
        {qv::VK_SPACE, " ", " c", " "},
        {qv::VK_OEM_3, QStringLiteral("ö"), QStringLiteral(" öc"), QStringLiteral(" ö")},
        {qv::VK_TAB, QStringLiteral("\t"), QStringLiteral(" öc"), QStringLiteral(" ö")},
    };
    for (const Step& s : steps) {
        text->EditKey(s.key, s.typed);
        EXPECT_EQ(text->Text, s.text) << "key " << s.key;
        EXPECT_EQ(text->TextBeforeCaret, s.before) << "key " << s.key;
    }
}

TEST(PainText, EnterAndEscEndTheEditingThroughThePage) {
    PainTestOwner owner;
    auto* text = newText(owner);
    // Escape ends editing through the page and hides the caret without marking the document
    // changed; Return also ends editing and does mark the change.
    text->EditKey(qv::VK_ESCAPE);
    EXPECT_EQ(owner.editingEnded, 1);
    EXPECT_FALSE(owner.documentChanged);
    EXPECT_FALSE(owner.caretShown);
    text->EditKey(qv::VK_RETURN);
    EXPECT_EQ(owner.editingEnded, 2);
    EXPECT_TRUE(owner.documentChanged);

    // After Deselect the text is no longer being edited, and typed keys are dropped.
    text->Deselect();
    EXPECT_FALSE(text->Editing);
    type(text, QStringLiteral("x"));
    EXPECT_TRUE(text->Text.isEmpty());
}

TEST(PainText, MeasuringMovesTheCaretAndReadOnlyShowsNone) {
    PainTestOwner owner;
    auto* text = newText(owner);
    EXPECT_TRUE(owner.caretShown);
    // The empty text puts the caret at x = 12, two pixels right of its start at 10; Home brings it
    // back there.
    EXPECT_EQ(owner.caret.left(), 12);
    const int emptyRight = text->EndX;
    type(text, QStringLiteral("Hej"));
    EXPECT_GT(text->EndX, emptyRight);
    EXPECT_EQ(owner.caret.left(), text->CaretX);
    EXPECT_GT(text->CaretX, 12);
    // The caret is as tall as the text box.
    EXPECT_EQ(owner.caret.height(), text->EndY - text->StartY);
    EXPECT_GT(text->LineHeight, 8);
    text->EditKey(qv::VK_HOME);
    EXPECT_EQ(text->CaretX, 12);

    // A down nudge moves the text from y = 10 to 12, and the caret follows.
    text->NudgeByKey(qv::VK_DOWN);
    EXPECT_EQ(text->StartY, 12);
    EXPECT_EQ(owner.caret.top(), 12);

    PainTestOwner locked;
    auto* readOnly = locked.make<TPainText>();
    readOnly->ReadOnly = true;
    readOnly->SetText(QStringLiteral("låst"));
    // A read-only text shows no caret and counts all of its text as lying before the caret.
    readOnly->BuildRegion();
    EXPECT_FALSE(locked.caretShown);
    EXPECT_EQ(readOnly->TextBeforeCaret, QStringLiteral("låst"));
}

TEST(PainText, KeysPassedToATextBeingTyped) {
    // IsTextEditKey is checked against raw virtual-key codes, each expected to be accepted or
    // refused as listed.
    for (const int key : {0x08, 0x0D, 0x1B, 0x20, 0x21, 0x25, 0x41, 0x5A, 0x7B, 0xBB, 0xC0, 0xDE})
        EXPECT_TRUE(IsTextEditKey(key)) << key;
    for (const int key : {0x09, 0x22, 0x2E, 0x3A, 0x5B, 0x70, 0xBD, 0xDC})
        EXPECT_FALSE(IsTextEditKey(key)) << key;
}

TEST(PainSymbol, BoxHintAndCreationFromTheStandardFile) {
    // Symbols load from resource files under this folder. It is reset to empty at the end, so
    // later tests do not inherit it.
    qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
    PainTestOwner owner;
    // A click at (100, 100) centres the symbol on it.
    auto symbol = TPainSymbol::FromResource(&owner, 7, QStringLiteral("qdrawstd.dll"), 1,
                                            QStringLiteral("$FF0000FF"), {84, 84},
                                            QStringLiteral("4"), QStringLiteral("kommentar"));
    // Placed at (84, 84), the 32 × 32 glyph gives the box 84 to 116, whose centre is (100, 100).
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->StartEndRect(), (TRect{84, 84, 116, 116}));
    EXPECT_EQ(symbol->PainID, 7);
    EXPECT_FALSE(symbol->SymName.isEmpty());
    // The hint holds the value and the comment on two lines.
    EXPECT_EQ(symbol->HintText, QStringLiteral("Värde: 4\nkommentar"));
    EXPECT_EQ(symbol->Glyph.size(), QSize(32, 32));
    // The box edge at 116 counts as the body, and one pixel beyond it does not. Moving the end
    // point leaves the fixed-size box where it is.
    EXPECT_EQ(symbol->HandleAt(116, 116), HandleBody);
    EXPECT_EQ(symbol->HandleAt(117, 100), HandleNone);
    EXPECT_TRUE(symbol->HitTest(100, 100));
    symbol->SetEndPoint(300, 10);
    EXPECT_EQ(symbol->StartEndRect(), (TRect{84, 84, 116, 116}));

    // Creation fails for a missing file, an index of 9999, the colour "röd", and a file name
    // reaching into the parent folder.
    EXPECT_FALSE(TPainSymbol::FromResource(&owner, 7, QStringLiteral("saknas.dll"), 1,
                                           QStringLiteral("$FF0000FF"), {}, {}, {}));
    EXPECT_FALSE(TPainSymbol::FromResource(&owner, 7, QStringLiteral("qdrawstd.dll"), 9999,
                                           QStringLiteral("$FF0000FF"), {}, {}, {}));
    EXPECT_FALSE(TPainSymbol::FromResource(&owner, 7, QStringLiteral("qdrawstd.dll"), 1,
                                           QStringLiteral("röd"), {}, {}, {}));
    EXPECT_FALSE(TPainSymbol::FromResource(&owner, 7, QStringLiteral("../qdrawstd.dll"), 1,
                                           QStringLiteral("$FF0000FF"), {}, {}, {}));
    qv::ResourceLibrary::setProgramFolder({});
}
