#include "GeneralFunctions.h"

#include "Maps.h"
#include "TableFunc.h"
#include "AnsiText.h"
#include "DateTimeFormat.h"
#include "Compile.h"
#include "ObjectLookup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <pthread.h>
#include <signal.h>

namespace ql {

namespace {

// ---- processmessages: quit requests that arrive while a script runs ----

bool g_quitPending = false;

// A quit request during a run is held back for the script: processmessages takes it and answers
// 18. One that the script never takes is passed on when the run ends, so the program still quits.
class QuitWatcher : public QObject {
public:
    explicit QuitWatcher(TFormCompileAndRun& host)
        : QObject(&host)
        , m_host(host)
    {
        qApp->installEventFilter(this);
        connect(&host, &TFormCompileAndRun::runFinished, this, [] {
            if (g_quitPending) {
                g_quitPending = false;
                QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Quit && watched == qApp && m_host.runActive()) {
            g_quitPending = true;
            return true;
        }
        return false;
    }

private:
    TFormCompileAndRun& m_host;
};

// ---- message ----

// Platforms that draw nowhere a user could see (a run without a display falls back to one).
bool screenIsVisible()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void runModally(QMessageBox& box)
{
    // Nobody could see the box or answer it, and the script would wait for ever: its words go
    // where the host's reasons go, and the script goes on (it learns no answer either way).
    if (!screenIsVisible()) {
        WarnScript("there is no screen to show the box on; its caption: '" + toAnsi(box.windowTitle())
            + "', its text: '" + toAnsi(box.text()) + "'");
        return;
    }
    box.exec();
}

std::function<void(QMessageBox&)>& messageBoxRunner()
{
    static std::function<void(QMessageBox&)> runner = runModally;
    return runner;
}

// ---- console ----

bool isUtf8(const std::string& codeset)
{
    return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

// Length of the UTF-8 sequence that begins with this byte (1 for a stray byte).
size_t utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Converts with iconv; at a sequence the conversion refuses it writes '?' and goes on after
// `skip(position)` bytes. False when iconv does not know one of the two character sets.
template <typename Skip>
bool convert(std::string_view in, const char* from, const char* to, std::string& out, Skip skip)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return false;
    out.clear();
    char buffer[256];
    size_t pos = 0;
    while (pos < in.size()) {
        char* src = const_cast<char*>(in.data() + pos);
        size_t srcLeft = in.size() - pos;
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, size_t(dst - buffer));
        pos = size_t(src - in.data());
        if (rc == size_t(-1) && errno != E2BIG) {
            out += '?';
            pos += std::max<size_t>(1, skip(pos));
        }
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft); // the shift state back to initial, if any
    out.append(buffer, size_t(dst - buffer));
    iconv_close(cd);
    return true;
}

// ---- included code ----

// The whole file through a mapped view; a file that cannot be opened (or is held by another
// opener) is an error, which gives the script null.
std::string readWholeFile(const QString& path)
{
    TMapFile file(path, TMapFile::fmOpenRead, -1);
    if (file.FileHandle() < 0)
        throw EMapFileError("cannot open " + path.toStdString());
    std::string code(size_t(file.Size()), '\0');
    if (!code.empty())
        file.Read(code.data(), file.Size());
    return code;
}

// A file's text in the engine's Windows-1251, read as the script editor reads a script file
// (DecodeScriptBytes). What a UTF-8 file held that Windows-1251 lacks is counted in `lost`.
std::string engineTextOfFile(const std::string& bytes, UnrepresentableChars& lost)
{
    const ScriptFileText file = DecodeScriptBytes(bytes);
    if (file.Encoding != ScriptEncoding::Utf8)
        return bytes;
    lost = FindUnrepresentable(file.Text);
    return toAnsi(file.Text);
}

// A character the engine's text cannot hold, as its code point: "U+00FC".
std::string codePointText(const QString& ch)
{
    const char32_t code = ch.size() == 2 ? QChar::surrogateToUcs4(ch[0], ch[1]) : ch[0].unicode();
    return "U+" + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0').toStdString();
}

QString multiLineText(QString text)
{
    // Multi-line edits count their line breaks as CR LF, as the platform's edits hold them.
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

int64_t textLength(QWidget* w)
{
    QString text;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        text = multiLineText(e->toPlainText());
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        text = multiLineText(e->toPlainText());
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        text = g->title();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
        text = s->text();
    else if (w->isWindow())
        text = w->windowTitle();
    return int64_t(toAnsi(text).size());
}

void setTextSelection(QWidget* w, int64_t start, int64_t end)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const int64_t length = e->text().size();
        if (start == -1) {
            e->deselect();
            return;
        }
        if (end < 0 || end > length)
            end = length;
        start = std::clamp<int64_t>(start, 0, length);
        e->setSelection(int(start), int(end - start));
        return;
    }
    QTextCursor cursor;
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        cursor = e->textCursor();
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        cursor = e->textCursor();
    else
        return;
    if (start == -1) {
        cursor.clearSelection();
    } else {
        // Positions count each line break as CR LF, as the text length does.
        const QString plain = cursor.document()->toPlainText();
        auto toDocument = [&](int64_t position) {
            if (position < 0)
                return int(plain.size());
            int64_t counted = 0;
            for (qsizetype i = 0; i < plain.size(); ++i) {
                counted += plain[i] == QLatin1Char('\n') ? 2 : 1;
                if (counted > position)
                    return int(i);
            }
            return int(plain.size());
        };
        cursor.setPosition(toDocument(start));
        cursor.setPosition(toDocument(end), QTextCursor::KeepAnchor);
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->setTextCursor(cursor);
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        e->setTextCursor(cursor);
}

int64_t scrollCaret(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w))
        return 1; // a line edit keeps its cursor in view by itself
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        e->ensureCursorVisible();
        return 1;
    }
    if (auto* e = qobject_cast<QTextEdit*>(w)) {
        e->ensureCursorVisible();
        return 1;
    }
    return 0;
}

int64_t listSetCurrent(QListView* list, int64_t index)
{
    QAbstractItemModel* model = list->model();
    if (!model)
        return -1;
    const int64_t count = model->rowCount(list->rootIndex());
    if (index == -1) {
        list->clearSelection();
        list->setCurrentIndex(QModelIndex());
        return -1; // the platform answers "error" here too, though nothing failed
    }
    if (index < 0 || index >= count)
        return -1;
    const QModelIndex item = model->index(int(index), list->modelColumn(), list->rootIndex());
    list->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(item);
    return index;
}

int64_t comboSetCurrent(QComboBox* combo, int64_t index)
{
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        return -1;
    }
    combo->setCurrentIndex(int(index));
    return index;
}

int64_t systemCommand(QWidget* w, int64_t command)
{
    // The low four bits belong to the system, not to the command.
    switch (command & 0xFFF0) {
    case WindowMessage::ScClose:
        w->close();
        break;
    case WindowMessage::ScMinimize:
        if (w->isWindow())
            w->showMinimized();
        break;
    case WindowMessage::ScMaximize:
        if (w->isWindow())
            w->showMaximized();
        break;
    case WindowMessage::ScRestore:
        if (w->isWindow())
            w->showNormal();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

// ---- window messages ----

int64_t sendWindowMessage(QObject* target, int64_t message, int64_t wparam, int64_t lparam)
{
    auto* w = qobject_cast<QWidget*>(target);
    if (!w)
        return 0; // no window of its own to send to
    switch (message) {
    case WindowMessage::Close:
        w->close();
        return 0;
    case WindowMessage::SetRedraw:
        w->setUpdatesEnabled(wparam != 0);
        return 0;
    case WindowMessage::GetTextLength:
        return textLength(w);
    case WindowMessage::SysCommand:
        return systemCommand(w, wparam);
    case WindowMessage::EditSetSel:
        setTextSelection(w, wparam, lparam);
        return 0;
    case WindowMessage::EditScrollCaret:
        return scrollCaret(w);
    case WindowMessage::ListGetCount:
        if (auto* list = qobject_cast<QListView*>(w); list && list->model())
            return list->model()->rowCount(list->rootIndex());
        return 0;
    case WindowMessage::ListSetCurSel:
        if (auto* list = qobject_cast<QListView*>(w))
            return listSetCurrent(list, wparam);
        return 0;
    case WindowMessage::ComboSetCurSel:
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return comboSetCurrent(combo, wparam);
        return 0;
    case WindowMessage::ComboShowDropDown:
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (wparam != 0)
                combo->showPopup();
            else
                combo->hidePopup();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

ScriptValue sendmessageFunction(TFormCompileAndRun&, ScriptCall& call)
{
    QObject* target = FindNamedObject(call.text("comp")).qobject();
    if (!target)
        return {};
    return ScriptValue::integer(
        sendWindowMessage(target, call.integer("number"), call.integer("lparam"), call.integer("rparam")));
}

// ---- message processing ----

void installQuitWatcher(TFormCompileAndRun& host)
{
    if (qApp)
        new QuitWatcher(host);
}

ScriptValue processmessagesFunction(TFormCompileAndRun&, ScriptCall&)
{
    // What is pending (posted events, timers that are due, paints), then back at once: a script's
    // loop decides itself how long it waits.
    if (!g_quitPending)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (g_quitPending) {
        g_quitPending = false;
        return ScriptValue::integer(18);
    }
    return ScriptValue::integer(0);
}

// ---- message boxes ----

std::unique_ptr<QMessageBox> makeScriptMessageBox(
    QWidget* owner, const QString& text, const QString& caption, int64_t type)
{
    auto box = std::make_unique<QMessageBox>(owner);
    box->setText(text);
    box->setWindowTitle(caption);
    switch (type & 0xF0) {
    case 0x10:
        box->setIcon(QMessageBox::Critical);
        break;
    case 0x20:
        box->setIcon(QMessageBox::Question);
        break;
    case 0x30:
        box->setIcon(QMessageBox::Warning);
        break;
    case 0x40:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    // The buttons in the platform's order, so that the default-button number picks the same one.
    std::vector<QAbstractButton*> buttons;
    auto add = [&](QMessageBox::StandardButton b) { buttons.push_back(box->addButton(b)); };
    switch (type & 0xF) {
    case 1:
        add(QMessageBox::Ok);
        add(QMessageBox::Cancel);
        break;
    case 2:
        add(QMessageBox::Abort);
        add(QMessageBox::Retry);
        add(QMessageBox::Ignore);
        break;
    case 3:
        add(QMessageBox::Yes);
        add(QMessageBox::No);
        add(QMessageBox::Cancel);
        break;
    case 4:
        add(QMessageBox::Yes);
        add(QMessageBox::No);
        break;
    case 5:
        add(QMessageBox::Retry);
        add(QMessageBox::Cancel);
        break;
    case 6:
        add(QMessageBox::Cancel);
        add(QMessageBox::Retry);
        buttons.push_back(
            box->addButton(QCoreApplication::translate("ScriptMessageBox", "&Продолжить"), QMessageBox::AcceptRole));
        break;
    default:
        add(QMessageBox::Ok);
        break;
    }
    const size_t defaultIndex = size_t((type >> 8) & 0xF);
    box->setDefaultButton(qobject_cast<QPushButton*>(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]));
    return box;
}

void setScriptMessageBoxRunner(std::function<void(QMessageBox&)> runner)
{
    messageBoxRunner() = runner ? std::move(runner) : std::function<void(QMessageBox&)>(runModally);
}

ScriptValue messageFunction(TFormCompileAndRun&, ScriptCall& call)
{
    QObject* target = FindNamedObject(call.text("comp")).qobject();
    if (!target)
        return {};
    auto* widget = qobject_cast<QWidget*>(target);
    std::unique_ptr<QMessageBox> box = makeScriptMessageBox(widget ? widget->window() : nullptr,
        fromAnsi(call.text("text")), fromAnsi(call.text("caption")), call.integer("type"));
    QPointer<QMessageBox> alive(box.get());
    messageBoxRunner()(*box);
    if (!alive)
        (void)box.release(); // its owner window went while it was shown and took it along
    return {};
}

// ---- the program's arguments ----

const std::vector<std::string>& savedProgramArguments()
{
    // The kernel's copy of the command line: what the user gave, before the application object
    // took its own options out of argv.
    static const std::vector<std::string> arguments = [] {
        std::vector<std::string> args;
        QFile file(QStringLiteral("/proc/self/cmdline"));
        if (!file.open(QIODevice::ReadOnly))
            return args;
        const QByteArray all = file.readAll();
        qsizetype start = 0;
        while (start < all.size()) {
            qsizetype end = all.indexOf('\0', start);
            if (end < 0)
                end = all.size();
            args.emplace_back(all.constData() + start, size_t(end - start));
            start = end + 1;
        }
        return args;
    }();
    return arguments;
}

ScriptValue parameterFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const auto& args = savedProgramArguments();
    const int64_t count = args.empty() ? 0 : int64_t(args.size()) - 1;
    const int64_t num = call.integer("num");
    if (num == -1)
        return ScriptValue::integer(count);
    if (num == 0)
        return ScriptValue::text(toAnsi(QCoreApplication::applicationFilePath()));
    if (num < 0 || num > count)
        return ScriptValue::text({});
    return ScriptValue::text(consoleToAnsi(args[size_t(num)], consoleCodeset()));
}

// ---- text and date ----

ScriptValue plusFunction(TFormCompileAndRun&, ScriptCall& call)
{
    return ScriptValue::text(call.text("Param1") + call.text("Param2"));
}

ScriptValue todayFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const DateTime moment = now();
    if (call.boolean("StrDateTime"))
        return ScriptValue::text(toAnsi(dateTimeToStr(moment)));
    return ScriptValue::floating(moment);
}

// ---- console ----

const std::string& consoleCodeset()
{
    static const std::string codeset = [] {
        // The environment's locale, not the process's: the application object may have switched
        // the process to UTF-8 whatever the terminal uses.
        std::string name = "UTF-8";
        if (locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(0))) {
            if (const char* cs = nl_langinfo_l(CODESET, loc); cs && *cs)
                name = cs;
            freelocale(loc);
        } else {
            // A locale that is not installed still names the terminal's character set:
            // "ru_RU.KOI8-R" or "ru_RU.CP1251@euro".
            for (const char* var : { "LC_ALL", "LC_CTYPE", "LANG" }) {
                const char* value = std::getenv(var);
                if (!value || !*value)
                    continue;
                const std::string locale = value;
                const size_t dot = locale.find('.');
                if (dot != std::string::npos) {
                    const std::string cs = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
                    if (iconv_t cd = iconv_open("UTF-8", cs.c_str()); cd != iconv_t(-1)) {
                        iconv_close(cd);
                        name = cs;
                    }
                }
                break;
            }
        }
        if (name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII")
            name = "UTF-8"; // a plain C locale: take UTF-8, as the application object does
        return name;
    }();
    return codeset;
}

std::string ansiToConsole(std::string_view text, const std::string& codeset)
{
    const QByteArray utf8 = fromAnsi(text).toUtf8();
    if (isUtf8(codeset))
        return std::string(utf8.constData(), size_t(utf8.size()));
    std::string out;
    const std::string_view in(utf8.constData(), size_t(utf8.size()));
    if (!convert(in, "UTF-8", codeset.c_str(), out,
            [&](size_t pos) { return utf8Length(static_cast<unsigned char>(in[pos])); }))
        return std::string(in);
    return out;
}

std::string consoleToAnsi(std::string_view text, const std::string& codeset)
{
    std::string utf8;
    if (isUtf8(codeset) || !convert(text, codeset.c_str(), "UTF-8", utf8, [](size_t) { return size_t(1); }))
        utf8.assign(text);
    return toAnsi(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::string systemTextToAnsi(std::string_view text)
{
    std::string codeset = nl_langinfo(CODESET);
    if (codeset == "ANSI_X3.4-1968" || codeset == "ASCII" || codeset.empty())
        codeset = "UTF-8"; // the C locale's messages are ASCII, which UTF-8 reads alike
    return consoleToAnsi(text, codeset);
}

ScriptValue echoconFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const std::string out = ansiToConsole(call.text("Param1"), consoleCodeset());
    // Without a console (a closed stdout, or a pipe nobody reads any more) the write goes nowhere
    // and the answer is still true: the broken pipe's signal must not end the program.
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    if (!alreadyPending) {
        const timespec noWait {};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) == -1 && errno == EINTR) { }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ScriptValue::boolean(true);
}

ScriptValue readconFunction(TFormCompileAndRun&, ScriptCall&)
{
    std::string line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line += char(c);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return ScriptValue::text(consoleToAnsi(line, consoleCodeset()));
}

// ---- included code ----

ScriptValue includefileFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::string name = call.text("Param1");
    std::string code;
    std::string source = kHostCodeLabel;
    if (host.IncludeDir.empty()) {
        TArrayList& modules = host.ModuleTable();
        const TCellListPtr& names = modules.Lists[0];
        if (!names) {
            host.ScriptWarning("there is no module named '" + name + "'");
            return {};
        }
        bool found = false;
        for (size_t i = 0; i < names->size(); ++i) {
            if (ansiSameText((*names)[i].Text, name)) {
                code = GetCellTextAt(modules.Lists[1], int(i));
                found = true;
                break;
            }
        }
        if (!found) {
            host.ScriptWarning("there is no module named '" + name + "'");
            return {};
        }
    } else {
        // A file that an included file includes lies beside it first, as with PHP's include: a
        // library that includes its siblings works wherever the main script lies.
        QString callerFolder;
        std::string caller;
        uint32_t callerLine = 0;
        if (!name.empty() && host.CurrentPlace(caller, callerLine) && caller != "-" && caller != kHostCodeLabel) {
            const QFileInfo callerFile(fromAnsi(caller));
            if (callerFile.isAbsolute() && callerFile.isFile())
                callerFolder = callerFile.absolutePath() + QLatin1Char('/');
        }
        const QString besideCaller = callerFolder + fromAnsi(name);
        const QString inFolder = fromAnsi(host.IncludeDir + name);
        const QString asGiven = fromAnsi(name);
        QString file;
        if (!callerFolder.isEmpty() && QFileInfo(besideCaller).isFile())
            file = besideCaller;
        else if (QFileInfo(inFolder).isFile())
            file = inFolder;
        else if (!name.empty() && QFileInfo(asGiven).isFile())
            file = asGiven;
        else {
            const std::string callerDir = toAnsi(QDir::toNativeSeparators(callerFolder));
            host.ScriptWarning("the file '" + name + "' was found neither in '"
                + (callerDir.empty() || callerDir == host.IncludeDir ? "" : callerDir + "' nor in '") + host.IncludeDir
                + "' nor as given");
            return {};
        }
        UnrepresentableChars lost;
        code = engineTextOfFile(readWholeFile(file), lost);
        // Errors inside name the file and its line, as the script's own name its file.
        source = toAnsi(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
        // Said once for the file, as for the script's own file, not for each character.
        if (lost)
            host.ScriptWarning("the file '" + source + "' holds characters that Windows-1251 does not have ("
                + std::to_string(lost.Count) + "; the first: " + codePointText(lost.FirstChar) + ", line "
                + std::to_string(lost.FirstLine) + ", column " + std::to_string(lost.FirstColumn)
                + "); the script gets '?' in their place");
    }
    // A file that opens with its tag ("<?php", "<?") is read as PHP's include reads a file: code
    // between the tags, and what stands outside them is output. Anything else is plain code.
    const bool tagged = code.compare(0, 2, "<?") == 0;
    host.EvalInRun(code, source.c_str(), tagged);
    return {};
}

// ---- host variables ----

ScriptValue setvarFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::string name = ansiLowerCase(call.text("Name"));
    ScriptValue value = call.value("Param1");
    if (value.kind() == ScriptValue::Kind::Array || value.kind() == ScriptValue::Kind::Object)
        value = ScriptValue();
    auto& store = host.HostVariables;
    for (size_t i = 0; i < store.Names.size(); ++i) {
        if (store.Names[i] == name) {
            store.Values[i] = std::move(value);
            return ScriptValue::boolean(true);
        }
    }
    store.Names.push_back(name);
    store.Values.push_back(std::move(value));
    return ScriptValue::boolean(true);
}

ScriptValue getvarFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::string name = ansiLowerCase(call.text("Name"));
    const auto& store = host.HostVariables;
    for (size_t i = 0; i < store.Names.size(); ++i)
        if (store.Names[i] == name)
            return store.Values[i];
    return {};
}

} // namespace ql
