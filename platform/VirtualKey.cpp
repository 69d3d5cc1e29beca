/*
 * Converts between Qt key codes and virtual-key codes through fixed ranges and two lookup tables.
 * Digits, letters and F1 to F24 follow by offset because both sides number them in a row; the rest
 * is searched linearly, keypadTable first when Qt marks a keypad key, then keyTable. Each search
 * returns the first match, which decides the answer wherever a table maps several keys to one
 * code.
 */
#include "platform/VirtualKey.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace qv {

namespace {

// Keys whose code does not follow from the key alone. The first entry for a code is the one
// qtKeyFromVirtualKey gives.
constexpr std::array<std::pair<int, int>, 78> keyTable{{
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    // Swedish layout: each symbol belongs to the key that types it (plain, Shift or AltGr).
    {Qt::Key_Exclam, VK_0 + 1},
    {Qt::Key_QuoteDbl, VK_0 + 2},
    {Qt::Key_At, VK_0 + 2},
    {Qt::Key_NumberSign, VK_0 + 3},
    {Qt::Key_sterling, VK_0 + 3},
    {Qt::Key_currency, VK_0 + 4},
    {Qt::Key_Dollar, VK_0 + 4},
    {Qt::Key_Percent, VK_0 + 5},
    {0x20AC, VK_0 + 5}, // €
    {Qt::Key_Ampersand, VK_0 + 6},
    {Qt::Key_Slash, VK_0 + 7},
    {Qt::Key_BraceLeft, VK_0 + 7},
    {Qt::Key_ParenLeft, VK_0 + 8},
    {Qt::Key_BracketLeft, VK_0 + 8},
    {Qt::Key_ParenRight, VK_0 + 9},
    {Qt::Key_BracketRight, VK_0 + 9},
    {Qt::Key_Equal, VK_0},
    {Qt::Key_BraceRight, VK_0},
    {Qt::Key_Dead_Diaeresis, VK_OEM_1},
    {Qt::Key_diaeresis, VK_OEM_1},
    {Qt::Key_AsciiCircum, VK_OEM_1},
    {Qt::Key_Dead_Circumflex, VK_OEM_1},
    {Qt::Key_AsciiTilde, VK_OEM_1},
    {Qt::Key_Dead_Tilde, VK_OEM_1},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Question, VK_OEM_PLUS},
    {Qt::Key_Backslash, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Semicolon, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Colon, VK_OEM_PERIOD},
    {Qt::Key_Apostrophe, VK_OEM_2},
    {Qt::Key_Asterisk, VK_OEM_2},
    {Qt::Key_Odiaeresis, VK_OEM_3},
    {Qt::Key_Dead_Acute, VK_OEM_4},
    {Qt::Key_acute, VK_OEM_4},
    {Qt::Key_Dead_Grave, VK_OEM_4},
    {Qt::Key_QuoteLeft, VK_OEM_4},
    {Qt::Key_section, VK_OEM_5},
    {Qt::Key_onehalf, VK_OEM_5},
    {Qt::Key_Aring, VK_OEM_6},
    {Qt::Key_Adiaeresis, VK_OEM_7},
    {Qt::Key_Less, VK_OEM_102},
    {Qt::Key_Greater, VK_OEM_102},
}};

// Keys of the numeric keypad; Qt marks them with Qt::KeypadModifier.
constexpr std::array<std::pair<int, int>, 7> keypadTable{{
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
}};

} // namespace

int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Keypad keys are looked up first because some mean something else there: Key_Minus with
    // KeypadModifier gives VK_SUBTRACT (0x6D), without it VK_OEM_MINUS (0xBD). A keypad key
    // outside the digit range and keypadTable falls through to the general mappings below.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // Keypad digits map by offset: keypad 5 gives VK_NUMPAD0 + 5, which is 0x65.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VK_NUMPAD0 + (qtKey - Qt::Key_0);
        for (const auto& [key, code] : keypadTable) {
            if (key == qtKey)
                return code;
        }
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return VK_0 + (qtKey - Qt::Key_0);
    // Qt numbers Key_A to Key_Z and Key_F1 to Key_F24 in a row, so Key_C gives 0x43 and Key_F13
    // gives 0x7C.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return VK_A + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const auto& [key, code] : keyTable) {
        if (key == qtKey)
            return code;
    }
    return 0;
}

int virtualKeyFromEvent(const QKeyEvent& event) {
    return virtualKeyFromQt(event.key(), event.modifiers());
}

QtKey qtKeyFromVirtualKey(int virtualKey) {
    // The digit range is checked before the table, so codes the table gives to symbols, such as
    // VK_0 + 2 for both Key_QuoteDbl and Key_At, come back as the digit key, here Key_2.
    if (virtualKey >= VK_0 && virtualKey <= VK_0 + 9)
        return {Qt::Key_0 + (virtualKey - VK_0), Qt::NoModifier};
    if (virtualKey >= VK_A && virtualKey <= VK_A + 25)
        return {Qt::Key_A + (virtualKey - VK_A), Qt::NoModifier};
    if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 23)
        return {Qt::Key_F1 + (virtualKey - VK_F1), Qt::NoModifier};
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return {Qt::Key_0 + (virtualKey - VK_NUMPAD0), Qt::KeypadModifier};
    // VK_RETURN is left to keyTable, so it comes back as Key_Return without KeypadModifier;
    // VK_DECIMAL gives Key_Comma, its first entry.
    for (const auto& [key, code] : keypadTable) {
        if (code == virtualKey && code != VK_RETURN)
            return {key, Qt::KeypadModifier};
    }
    // The first entry per code wins: VK_TAB gives Key_Tab rather than Key_Backtab, and VK_MENU
    // gives Key_Alt.
    for (const auto& [key, code] : keyTable) {
        if (code == virtualKey)
            return {key, Qt::NoModifier};
    }
    return {};
}

bool isModifierHeld(int virtualKey, Qt::KeyboardModifiers modifiers) {
    // Only the three modifier codes are checked; VK_LWIN, VK_CAPITAL and every other code give
    // false whatever the modifiers.
    switch (virtualKey) {
    case VK_SHIFT:
        return modifiers.testFlag(Qt::ShiftModifier);
    case VK_CONTROL:
        return modifiers.testFlag(Qt::ControlModifier);
    case VK_MENU:
        return modifiers.testFlag(Qt::AltModifier);
    default:
        return false;
    }
}

} // namespace qv
