#pragma once
// The general script functions: window messages, message processing, message boxes, the
// program's arguments, text and date helpers, the console, included code and host variables.
// Each handler takes the host and the call; the library table binds them (ScriptLibrary.cpp).
#include "ScriptValue.h"

#include <QMessageBox>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QObject;
class QWidget;

namespace ql {

class TFormCompileAndRun;

ScriptValue sendmessageFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue processmessagesFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue messageFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue parameterFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue plusFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue todayFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue echoconFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue readconFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue includefileFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue setvarFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue getvarFunction(TFormCompileAndRun& host, ScriptCall& call);

// Lets processmessages see the application's quit requests while a script runs; installed once
// when the host declares its functions.
void installQuitWatcher(TFormCompileAndRun& host);

// Window messages that sendmessage understands; every other number answers 0.
namespace WindowMessage {
inline constexpr int64_t SetRedraw = 0x0B;
inline constexpr int64_t GetTextLength = 0x0E;
inline constexpr int64_t Close = 0x10;
inline constexpr int64_t SysCommand = 0x112;
inline constexpr int64_t EditSetSel = 0xB1;
inline constexpr int64_t EditScrollCaret = 0xB7;
inline constexpr int64_t ComboSetCurSel = 0x14E;
inline constexpr int64_t ComboShowDropDown = 0x14F;
inline constexpr int64_t ListSetCurSel = 0x186;
inline constexpr int64_t ListGetCount = 0x18B;
inline constexpr int64_t ScMinimize = 0xF020;
inline constexpr int64_t ScMaximize = 0xF030;
inline constexpr int64_t ScClose = 0xF060;
inline constexpr int64_t ScRestore = 0xF120;
} // namespace WindowMessage

// The message's effect on the object and its answer; wparam and lparam in the window-message
// sense (the script's lparam and rparam).
int64_t sendWindowMessage(QObject* target, int64_t message, int64_t wparam, int64_t lparam);

// The box that message shows: type holds the button set (low 4 bits), the icon (next 4) and the
// default button (next 4), as the platform's message box flags do.
std::unique_ptr<QMessageBox> makeScriptMessageBox(
    QWidget* owner, const QString& text, const QString& caption, int64_t type);
// Shows the box; the default runs it modally. Tests put a recorder here; an empty one restores the default.
void setScriptMessageBoxRunner(std::function<void(QMessageBox&)> runner);

// The program's arguments as given, saved before the application object took its own options out;
// element 0 is what started the program.
const std::vector<std::string>& savedProgramArguments();

// The terminal's character set, from the locale the environment names; UTF-8 when that locale
// has only ASCII.
const std::string& consoleCodeset();
// Conversions between the engine's Windows-1251 text and a console character set; a character
// the target cannot hold becomes '?'.
std::string ansiToConsole(std::string_view text, const std::string& codeset);
std::string consoleToAnsi(std::string_view text, const std::string& codeset);
// A text of the system (a reason of the C library or the loader, such as dlerror's) in the
// engine's Windows-1251: the system gives it in the character set of the process's locale.
std::string systemTextToAnsi(std::string_view text);

} // namespace ql
