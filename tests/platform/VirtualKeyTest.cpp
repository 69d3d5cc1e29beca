/*
 * Checks the mapping between Qt key values with keyboard modifiers and the integer key codes the
 * programs use, in both directions. virtualKeyFromQt gives 0 for keys it does not know; the keypad
 * modifier separates number-pad digits and operators from the main keys, and symbol keys give the
 * code of the Swedish-layout key that types them. qtKeyFromVirtualKey returns a key with the
 * modifiers needed to come back to the same code, and isModifierHeld checks a modifier code
 * against a set of held modifiers.
 */
#include "platform/VirtualKey.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

using namespace qv;

TEST(VirtualKey, QtKeysToCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // Letters and digits map to their uppercase character, keypad digits count up from 0x60 so
    // keypad 9 gives 0x69, and function keys from 0x70 so F14 gives 0x7D. Other modifiers leave
    // letter and arrow codes unchanged. Plus and Shift with ? both give 0xBB, as Period and Shift
    // with Colon both give 0xBE, because each pair shares a key.
    const Case cases[] = {
        {Qt::Key_Backspace, none, 8},
        {Qt::Key_Tab, none, 9},
        {Qt::Key_Return, none, 13},
        {Qt::Key_Enter, keypad, 13},
        {Qt::Key_Escape, none, 27},
        {Qt::Key_Space, none, 32},
        {Qt::Key_PageUp, none, 0x21},
        {Qt::Key_PageDown, none, 0x22},
        {Qt::Key_End, none, 35},
        {Qt::Key_Home, none, 36},
        {Qt::Key_Left, Qt::AltModifier, 37},
        {Qt::Key_Up, none, 38},
        {Qt::Key_Right, Qt::ControlModifier, 39},
        {Qt::Key_Down, none, 40},
        {Qt::Key_Insert, none, 45},
        {Qt::Key_Delete, none, 46},
        {Qt::Key_0, none, '0'},
        {Qt::Key_9, none, '9'},
        {Qt::Key_A, none, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, keypad, 0x60},
        {Qt::Key_9, keypad, 0x69},
        {Qt::Key_Asterisk, keypad, 0x6A},
        {Qt::Key_Plus, keypad, 0x6B},
        {Qt::Key_Minus, keypad, 0x6D},
        {Qt::Key_Comma, keypad, 0x6E},
        {Qt::Key_Slash, keypad, 0x6F},
        {Qt::Key_Home, keypad, 36}, // the keypad without Num Lock
        {Qt::Key_F1, none, 0x70},
        {Qt::Key_F12, none, 0x7B},
        {Qt::Key_F14, none, 0x7D},
        {Qt::Key_Shift, Qt::ShiftModifier, 0x10},
        {Qt::Key_Control, none, 0x11},
        {Qt::Key_Alt, none, 0x12},
        // Swedish layout: letters of their own and symbols by the key that types them.
        {Qt::Key_Aring, none, 0xDD},
        {Qt::Key_Adiaeresis, none, 0xDE},
        {Qt::Key_Odiaeresis, Qt::ShiftModifier, 0xC0},
        {Qt::Key_Plus, none, 0xBB},
        {Qt::Key_Question, Qt::ShiftModifier, 0xBB},
        {Qt::Key_Comma, none, 0xBC},
        {Qt::Key_Minus, none, 0xBD},
        {Qt::Key_Period, none, 0xBE},
        {Qt::Key_Colon, Qt::ShiftModifier, 0xBE},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 0xBF},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_At, Qt::GroupSwitchModifier, '2'},
        {Qt::Key_Equal, Qt::ShiftModifier, '0'},
        {Qt::Key_Less, none, 0xE2},
        {Qt::Key_unknown, none, 0},
        {Qt::Key_VolumeUp, none, 0},
    };
    for (const Case& c : cases) {
        // std::hex makes the trace print the Qt key in hexadecimal.
        SCOPED_TRACE(::testing::Message() << std::hex << "Qt key 0x" << c.key);
        EXPECT_EQ(virtualKeyFromQt(c.key, c.modifiers), c.code);
    }
    // The event's key and modifiers go through the same mapping, so keypad 5 lands on VK_NUMPAD0 +
    // 5.
    const QKeyEvent event(QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(virtualKeyFromEvent(event), VK_NUMPAD0 + 5);
}

// Every code the programs' key rules name goes to a Qt key and back to the same code.
TEST(VirtualKey, CodesRoundTrip) {
    QList<int> codes{VK_BACK,   VK_TAB,      VK_RETURN,    VK_SHIFT,      VK_CONTROL,  VK_MENU,
                     VK_ESCAPE, VK_SPACE,    VK_PRIOR,     VK_NEXT,       VK_END,      VK_HOME,
                     VK_LEFT,   VK_UP,       VK_RIGHT,     VK_DOWN,       VK_INSERT,   VK_DELETE,
                     VK_HELP,   VK_RWIN,     VK_MULTIPLY,  VK_ADD,        VK_SUBTRACT, VK_DECIMAL,
                     VK_DIVIDE, VK_OEM_PLUS, VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_3,    VK_OEM_6,
                     VK_OEM_7};
    // Digit, keypad digit, letter and function-key codes are consecutive, so each run is built by
    // adding an offset: 10 digits of each kind, 26 letters and 24 function keys.
    for (int i = 0; i < 10; ++i)
        codes << VK_0 + i << VK_NUMPAD0 + i;
    for (int i = 0; i < 26; ++i)
        codes << VK_A + i;
    for (int i = 0; i < 24; ++i)
        codes << VK_F1 + i;
    for (const int code : codes) {
        const QtKey key = qtKeyFromVirtualKey(code);
        // A nonzero key shows the code has a Qt counterpart before checking that it maps back.
        EXPECT_NE(key.key, 0) << "code 0x" << std::hex << code;
        EXPECT_EQ(virtualKeyFromQt(key.key, key.modifiers), code) << "code 0x" << std::hex << code;
    }
    // Keypad digits come back with the keypad modifier, which is what keeps them apart from the
    // main digits on the way back.
    EXPECT_EQ(qtKeyFromVirtualKey(VK_NUMPAD0 + 7).modifiers, Qt::KeypadModifier);
    EXPECT_EQ(qtKeyFromVirtualKey(0x3C).key, 0); // no key has it
}

TEST(VirtualKey, HeldModifiers) {
    const Qt::KeyboardModifiers altOnly = Qt::AltModifier;
    EXPECT_TRUE(isModifierHeld(VK_MENU, altOnly));
    EXPECT_FALSE(isModifierHeld(VK_CONTROL, altOnly));
    EXPECT_FALSE(isModifierHeld(VK_SHIFT, altOnly));
    // With both Control and Shift held, each of their codes counts as held; a code that is not a
    // modifier, such as VK_LEFT, does not.
    EXPECT_TRUE(isModifierHeld(VK_CONTROL, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_TRUE(isModifierHeld(VK_SHIFT, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(isModifierHeld(VK_LEFT, Qt::ControlModifier));
}

} // namespace
