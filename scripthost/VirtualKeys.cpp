#include "VirtualKeys.h"

#include <utility>

namespace ql {

namespace {

int keypadKey(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x60 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk:
        return 0x6A;
    case Qt::Key_Plus:
        return 0x6B;
    case Qt::Key_Minus:
        return 0x6D;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return 0x6E;
    case Qt::Key_Slash:
        return 0x6F;
    default:
        return -1;
    }
}

// The keys that are no letter or digit, with their numbers.
constexpr std::pair<int, int> kKeys[] = {
    { Qt::Key_Backspace, 0x08 },
    { Qt::Key_Tab, 0x09 },
    { Qt::Key_Backtab, 0x09 },
    { Qt::Key_Clear, 0x0C },
    { Qt::Key_Return, 0x0D },
    { Qt::Key_Enter, 0x0D },
    { Qt::Key_Shift, 0x10 },
    { Qt::Key_Control, 0x11 },
    { Qt::Key_Alt, 0x12 },
    { Qt::Key_Pause, 0x13 },
    { Qt::Key_CapsLock, 0x14 },
    { Qt::Key_Escape, 0x1B },
    { Qt::Key_Space, 0x20 },
    { Qt::Key_PageUp, 0x21 },
    { Qt::Key_PageDown, 0x22 },
    { Qt::Key_End, 0x23 },
    { Qt::Key_Home, 0x24 },
    { Qt::Key_Left, 0x25 },
    { Qt::Key_Up, 0x26 },
    { Qt::Key_Right, 0x27 },
    { Qt::Key_Down, 0x28 },
    { Qt::Key_Select, 0x29 },
    { Qt::Key_Print, 0x2C },
    { Qt::Key_Insert, 0x2D },
    { Qt::Key_Delete, 0x2E },
    { Qt::Key_Help, 0x2F },
    { Qt::Key_Meta, 0x5B },
    { Qt::Key_Menu, 0x5D },
    { Qt::Key_NumLock, 0x90 },
    { Qt::Key_ScrollLock, 0x91 },
    // Punctuation, unshifted and shifted on the same key.
    { Qt::Key_Semicolon, 0xBA },
    { Qt::Key_Colon, 0xBA },
    { Qt::Key_Equal, 0xBB },
    { Qt::Key_Plus, 0xBB },
    { Qt::Key_Comma, 0xBC },
    { Qt::Key_Less, 0xBC },
    { Qt::Key_Minus, 0xBD },
    { Qt::Key_Underscore, 0xBD },
    { Qt::Key_Period, 0xBE },
    { Qt::Key_Greater, 0xBE },
    { Qt::Key_Slash, 0xBF },
    { Qt::Key_Question, 0xBF },
    { Qt::Key_QuoteLeft, 0xC0 },
    { Qt::Key_AsciiTilde, 0xC0 },
    { Qt::Key_BracketLeft, 0xDB },
    { Qt::Key_BraceLeft, 0xDB },
    { Qt::Key_Backslash, 0xDC },
    { Qt::Key_Bar, 0xDC },
    { Qt::Key_BracketRight, 0xDD },
    { Qt::Key_BraceRight, 0xDD },
    { Qt::Key_Apostrophe, 0xDE },
    { Qt::Key_QuoteDbl, 0xDE },
    // The shifted digits.
    { Qt::Key_Exclam, 0x31 },
    { Qt::Key_At, 0x32 },
    { Qt::Key_NumberSign, 0x33 },
    { Qt::Key_Dollar, 0x34 },
    { Qt::Key_Percent, 0x35 },
    { Qt::Key_AsciiCircum, 0x36 },
    { Qt::Key_Ampersand, 0x37 },
    { Qt::Key_Asterisk, 0x38 },
    { Qt::Key_ParenLeft, 0x39 },
    { Qt::Key_ParenRight, 0x30 },
    // Keys of the Russian layout that are no letter of the Latin one.
    { 0x0416, 0xBA }, // Ж
    { 0x0411, 0xBC }, // Б
    { 0x042E, 0xBE }, // Ю
    { 0x0401, 0xC0 }, // Ё
    { 0x0425, 0xDB }, // Х
    { 0x042A, 0xDD }, // Ъ
    { 0x042D, 0xDE }, // Э
    { Qt::Key_Sleep, 0x5F },
};

// The Russian letters by the Latin letter on the same key, А to Я.
constexpr const char kRussianKeys[] = "F,DULT;PBQRKVYJGHCNEA[WXIO]SM'.Z";

int russianLetterKey(int key)
{
    if (key < 0x0410 || key > 0x042F)
        return -1;
    const char latin = kRussianKeys[key - 0x0410];
    if (latin >= 'A' && latin <= 'Z')
        return latin;
    return -1; // the table above has the others
}

} // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (const int k = keypadKey(qtKey); k >= 0)
            return k;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same numbers as the characters
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    if (const int k = russianLetterKey(qtKey); k >= 0)
        return k;
    for (const auto& [key, code] : kKeys)
        if (key == qtKey)
            return code;
    return 0;
}

} // namespace ql
