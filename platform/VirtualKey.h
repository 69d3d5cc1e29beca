#pragma once
// Qt keys and the Windows virtual-key codes that the programs' key rules are written in. Keys
// that depend on the keyboard layout (punctuation, Å Ä Ö) follow the Swedish layout, the one
// the rules were made for: a symbol typed with Shift or AltGr maps to the key that produces it.
#include <Qt>

class QKeyEvent;

namespace qv {

enum VirtualKeyCode : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_CLEAR = 0x0C,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_HELP = 0x2F,
    VK_0 = 0x30, // '0' to '9' are 0x30 to 0x39
    VK_A = 0x41, // 'A' to 'Z' are 0x41 to 0x5A
    VK_LWIN = 0x5B,
    VK_RWIN = 0x5C,
    VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, // to VK_NUMPAD9 = 0x69
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70, // to VK_F24 = 0x87
    VK_NUMLOCK = 0x90,
    VK_SCROLL = 0x91,
    VK_OEM_1 = 0xBA,      // ¨ ^ ~
    VK_OEM_PLUS = 0xBB,   // + ? backslash
    VK_OEM_COMMA = 0xBC,  // , ;
    VK_OEM_MINUS = 0xBD,  // - _
    VK_OEM_PERIOD = 0xBE, // . :
    VK_OEM_2 = 0xBF,      // ' *
    VK_OEM_3 = 0xC0,      // Ö
    VK_OEM_4 = 0xDB,      // ´ `
    VK_OEM_5 = 0xDC,      // § ½
    VK_OEM_6 = 0xDD,      // Å
    VK_OEM_7 = 0xDE,      // Ä
    VK_OEM_102 = 0xE2,    // < > |
};

// The virtual-key code of a Qt key (Qt::Key_*); keypad keys need Qt::KeypadModifier.
// 0 for keys without one.
int virtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
int virtualKeyFromEvent(const QKeyEvent& event);

// The Qt key that the virtual key stands for (with Qt::KeypadModifier for the keypad keys);
// key 0 for codes without one.
struct QtKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
};
QtKey qtKeyFromVirtualKey(int virtualKey);

// Whether VK_SHIFT, VK_CONTROL or VK_MENU is held in these modifiers.
bool isModifierHeld(int virtualKey, Qt::KeyboardModifiers modifiers);

} // namespace qv
