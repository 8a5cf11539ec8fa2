#pragma once
// Script files on disk and the text the engine sees.
//
// A file that is valid UTF-8 and holds at least one byte above 127 is UTF-8 (scripts written
// on Linux usually are) and is saved back as UTF-8, with its byte-order mark when it had one.
// Every other file is Windows-1251, the suite's own code page. Plain ASCII is the same in both.
//
// The engine works in Windows-1251 bytes: a character that code page cannot hold is counted
// and the first one located, so the caller can say so once instead of letting it turn into
// '?' unnoticed.
#include "AnsiText.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace ql::ide {

// The decoding and the count of lost characters are the text crossing's own (AnsiText.h), which
// the script host's includefile shares.
using ql::DecodeScriptBytes;
using ql::FindUnrepresentable;
using ql::ScriptEncoding;
using ql::ScriptFileText;
using ql::UnrepresentableChars;

// The file's bytes in the encoding. Windows-1251 turns what it cannot hold into '?': callers
// check FindUnrepresentable first (the editor offers UTF-8 instead).
QByteArray EncodeScriptText(const QString& text, ScriptEncoding encoding, bool byteOrderMark = false);

// The text in the engine's bytes, with what could not be held.
struct EngineText {
    std::string Bytes;
    UnrepresentableChars Lost;
};
EngineText ToEngineText(const QString& text);

// One sentence for the user about the characters lost on the way to the engine.
QString UnrepresentableMessage(const UnrepresentableChars& lost);

} // namespace ql::ide

namespace ql::ide {

// Reads and decodes a script file; false with the system's reason when it cannot be read.
bool ReadScriptFile(const QString& fileName, ScriptFileText& file, QString& why);

} // namespace ql::ide
