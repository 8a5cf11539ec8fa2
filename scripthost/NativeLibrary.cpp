#include "NativeLibrary.h"

#include "AnsiText.h"
#include "Compile.h"
#include "Folders.h"
#include "GeneralFunctions.h"
#include "ObjectBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace ql {

namespace {

// A text argument's buffer: the size the script gave plus the zero byte, every byte zero before
// the text goes in.
struct TextBuffer {
    std::unique_ptr<char[]> bytes;
    size_t size = 0; // without the closing zero byte
};

// Buffers beyond this are refused rather than attempted: a script's size is no reason to take
// the machine's memory.
constexpr int64_t kMaxTextBuffer = std::numeric_limits<int32_t>::max();

// What calllib hands to the call, and what each argument gives back afterwards.
struct Marshalled {
    std::vector<NativeArg> args;
    std::vector<ScriptValue> echoes; // the result array's element per argument; texts filled later
    std::vector<TextBuffer> buffers; // by argument position; empty for other kinds
};

// The address after the prefix, when it is one createstruc made.
NativeStructure* structureOf(const NativeLibraries& libs, const std::string& element)
{
    const std::optional<int64_t> address = readDecimalInt64(std::string_view(element).substr(kStructPrefix.size()));
    if (!address || *address <= 0)
        return nullptr;
    return libs.structureAt(uintptr_t(*address));
}

// One element of calllib's array as the script gave it: an integer and a float keep their kind,
// a text is read (a structure, an integer, a float, or a text for a buffer).
struct Element {
    enum class Kind { Integer, Float, Text, Unusable };
    Kind kind = Kind::Text;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    const char* what = ""; // Unusable: what it is, for the reason
    bool null = false; // a text only as the array reading gives null one
};

// What an element of a kind no native call takes (a boolean, an array, an object or a resource)
// is called in a reason.
const char* unusableKind(ScriptValue::Kind kind)
{
    switch (kind) {
    case ScriptValue::Kind::Boolean:
        return "a boolean";
    case ScriptValue::Kind::Array:
        return "an array";
    default:
        return "an object";
    }
}

std::vector<Element> readElements(const ScriptValue& array)
{
    std::vector<Element> out;
    const int64_t n = int64_t(array.count());
    for (int64_t i = 0; i < n; ++i) {
        const ScriptValue* v = array.elementAt(i);
        Element e;
        switch (v ? v->kind() : ScriptValue::Kind::Null) {
        case ScriptValue::Kind::Integer:
            e.kind = Element::Kind::Integer;
            e.integer = v->intValue();
            break;
        case ScriptValue::Kind::Float:
            e.kind = Element::Kind::Float;
            e.real = v->floatValue();
            break;
        case ScriptValue::Kind::Text:
            e.text = v->textValue();
            if (e.text.compare(0, kStructPrefix.size(), kStructPrefix) == 0) {
                e.kind = Element::Kind::Text;
            } else if (const std::optional<int64_t> n = readDecimalInt64(e.text)) {
                e.kind = Element::Kind::Integer;
                e.integer = *n;
            } else if (const std::optional<double> d = readFloatText(e.text)) {
                e.kind = Element::Kind::Float;
                e.real = *d;
            }
            break;
        case ScriptValue::Kind::Null:
            e.null = true; // an empty text, as the array reading gives it
            break;
        default:
            e.kind = Element::Kind::Unusable;
            e.what = unusableKind(v->kind());
            break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// A text's buffer size: a whole number, 0 when it is none.
int64_t bufferSize(const Element& e)
{
    switch (e.kind) {
    case Element::Kind::Integer:
        return e.integer;
    case Element::Kind::Float:
        return std::isfinite(e.real) && e.real == std::trunc(e.real) && std::fabs(e.real) < 9.0e18 ? int64_t(e.real)
                                                                                                   : 0;
    default:
        return 0;
    }
}

// The elements as arguments, in order; false (and no call) when one cannot be passed, with the
// reason in `why`.
bool marshal(const NativeLibraries& libs, const std::vector<Element>& elements, Marshalled& out, std::string& why)
{
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        NativeArg arg;
        TextBuffer buffer;
        if (e.kind == Element::Kind::Unusable) {
            why = "element " + std::to_string(i) + " is " + e.what
                + "; a native call takes integers, floats, texts (each followed by its buffer size) and structures";
            return false;
        }
        if (e.kind == Element::Kind::Text && e.text.compare(0, kStructPrefix.size(), kStructPrefix) == 0) {
            NativeStructure* s = structureOf(libs, e.text);
            if (!s) {
                why = "element " + std::to_string(i) + " is no structure that createstruc made";
                return false;
            }
            arg.kind = NativeArg::Kind::Address;
            arg.address = s->data();
            out.echoes.push_back(ScriptValue::text({}));
        } else if (e.kind == Element::Kind::Integer) {
            arg.kind = NativeArg::Kind::Integer;
            arg.integer = e.integer;
            out.echoes.push_back(ScriptValue::floating(double(e.integer)));
        } else if (e.kind == Element::Kind::Float) {
            arg.kind = NativeArg::Kind::Float;
            arg.real = e.real;
            out.echoes.push_back(ScriptValue::floating(e.real));
        } else {
            if (i + 1 >= elements.size()) {
                why = e.null ? "element " + std::to_string(i)
                        + " is null, which passes as an empty text, and no buffer size follows it"
                             : "the text of element " + std::to_string(i) + " ('" + e.text
                        + "') is no number, and no buffer size follows it";
                return false;
            }
            const int64_t size = bufferSize(elements[++i]);
            if (size < 0 || size > kMaxTextBuffer) {
                why = "element " + std::to_string(i) + " is no buffer size";
                return false;
            }
            buffer.size = size_t(size);
            buffer.bytes = std::make_unique<char[]>(buffer.size + 1); // zero-filled
            std::memcpy(buffer.bytes.get(), e.text.data(), std::min(e.text.size(), buffer.size));
            arg.kind = NativeArg::Kind::Address;
            arg.address = buffer.bytes.get();
            out.echoes.push_back(ScriptValue::text({}));
        }
        out.args.push_back(arg);
        out.buffers.push_back(std::move(buffer));
    }
    return true;
}

ScriptValue functionValue(const NativeResult& r)
{
    switch (r.kind) {
    case NativeReturnKind::Unsigned32:
        return ScriptValue::floating(double(r.unsigned32));
    case NativeReturnKind::Signed64:
        // An integer: a double cannot hold every address or 64-bit value exactly.
        return ScriptValue::integer(r.signed64);
    case NativeReturnKind::Double:
        return ScriptValue::floating(r.real);
    }
    return {};
}

} // namespace

// ---- host state ----

std::string resolveLibraryPath(const std::string& name)
{
    const QString file = fromAnsi(name);
    if (file.contains(QLatin1Char('/')))
        return QFile::encodeName(file).toStdString();
    const QString beside = QDir(programFolder()).filePath(file);
    if (QFileInfo(beside).isFile())
        return QFile::encodeName(beside).toStdString();
    // Without a "/" the loader searches only its own paths, not the working folder.
    return QFile::encodeName(file).toStdString();
}

int64_t NativeLibraries::load(const std::string& name, std::string* why)
{
    m_current = 0;
    if (name.empty()) {
        if (why)
            *why = "no library was named";
        return 0;
    }
    void* handle = dlopen(resolveLibraryPath(name).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (why) {
            const char* reason = dlerror();
            *why = reason ? systemTextToAnsi(reason) : "the library '" + name + "' cannot be loaded";
        }
        return 0;
    }
    const int64_t number = m_nextNumber++;
    m_loaded.emplace(number, handle);
    m_current = number;
    return number;
}

bool NativeLibraries::unload(int64_t number)
{
    const auto it = m_loaded.find(number >= 2 ? number : m_current);
    if (it == m_loaded.end())
        return false; // already freed, or never loaded: nothing to unload twice
    dlclose(it->second);
    m_loaded.erase(it);
    return true;
}

void* NativeLibraries::select(int64_t number)
{
    if (number >= 2) {
        const auto it = m_loaded.find(number);
        if (it == m_loaded.end())
            return nullptr; // none of ours: the current library stays
        m_current = number;
        return it->second;
    }
    const auto it = m_loaded.find(m_current);
    return it == m_loaded.end() ? nullptr : it->second;
}

uintptr_t NativeLibraries::keep(std::unique_ptr<NativeStructure> structure)
{
    const auto address = reinterpret_cast<uintptr_t>(structure->data());
    m_structures.emplace(address, std::move(structure));
    return address;
}

NativeStructure* NativeLibraries::structureAt(uintptr_t address) const
{
    const auto it = m_structures.find(address);
    return it == m_structures.end() ? nullptr : it->second.get();
}

// ---- script functions ----

ScriptValue loadlibFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    std::string why;
    const int64_t number = host.NativeLibs.load(call.text("namedll"), &why);
    if (number == 0)
        host.ScriptWarning(why);
    return ScriptValue::integer(number);
}

ScriptValue calllibFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const ScriptValue& param = call.value("Param");
    if (!param.isArray()) {
        host.ScriptWarning("the arguments are no array");
        return {};
    }
    const std::vector<Element> elements = readElements(param);
    NativeLibraries& libs = host.NativeLibs;
    const int64_t number = call.integer("numberdll");
    void* library = libs.select(number);
    if (!library) {
        host.ScriptWarning(number >= 2 ? "there is no library numbered " + std::to_string(number)
                                       : std::string("no library is loaded"));
        return {};
    }
    const std::string funcName = call.text("namefunc");
    const std::optional<NativeFunctionName> name = parseNativeFunctionName(funcName);
    if (!name) {
        host.ScriptWarning("'" + funcName + "' is no function name with a known return kind");
        return {};
    }
    dlerror();
    void* entry = dlsym(library, name->symbol.c_str());
    if (!entry) {
        host.ScriptWarning("the library has no function '" + name->symbol + "'");
        return {}; // a missing export: no call
    }

    Marshalled m;
    std::string why;
    if (!marshal(libs, elements, m, why)) {
        host.ScriptWarning(why);
        return {};
    }
    NativeResult result;
    if (!CallNativeProc(entry, m.args, name->kind, result))
        return {};

    ScriptValue out = ScriptValue::array();
    for (size_t i = 0; i < m.args.size(); ++i) {
        const TextBuffer& b = m.buffers[i];
        if (b.bytes) // what the function left in the buffer, up to its first zero byte
            out.append(ScriptValue::text(std::string(b.bytes.get(), strnlen(b.bytes.get(), b.size + 1))));
        else
            out.append(std::move(m.echoes[i]));
    }
    out.append(functionValue(result));
    return out;
}

ScriptValue freelibFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    // The library named goes, not whichever was used last; below 2 names the current one, as
    // calllib takes it.
    const int64_t number = call.integer("numberdll");
    if (!host.NativeLibs.unload(number))
        host.ScriptWarning(number >= 2 ? "there is no library numbered " + std::to_string(number)
                                       : std::string("no library is loaded"));
    return {};
}

ScriptValue createstrucFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    TRec rec;
    const ScriptValue& param = call.value("Param1");
    if (!ArrayToStringList(param, rec.Texts)) {
        host.ScriptWarning("the elements are no array");
        return {};
    }
    // A float of the script is a float of the structure, whatever the decimal separator.
    for (size_t i = 0; i < rec.Texts.size(); ++i) {
        const ScriptValue* v = param.elementAt(int64_t(i));
        const ScriptValue::Kind kind = v ? v->kind() : ScriptValue::Kind::Null;
        if (kind == ScriptValue::Kind::Float)
            rec.Texts[i] = floatElementText(v->floatValue());
        // Refused as calllib refuses them: an empty text in their place is not what was meant.
        if (kind == ScriptValue::Kind::Boolean || kind == ScriptValue::Kind::Array
            || kind == ScriptValue::Kind::Object) {
            host.ScriptWarning("element " + std::to_string(i) + " is " + unusableKind(kind)
                + "; a structure holds integers, floats and texts");
            return {};
        }
    }
    for (const std::string& t : rec.Texts)
        rec.Kinds.push_back(classifyStructElement(t));
    StructBuild build = BuildStructBuffer(rec);
    if (!build.structure) {
        host.ScriptWarning(build.outcome.What == StructBuildReason::ValueOutOfRange
                ? "an element is out of its range"
                : "an element is not the number it looks like");
        return {};
    }
    const uintptr_t address = host.NativeLibs.keep(std::move(build.structure));
    return ScriptValue::text(std::string(kStructPrefix) + std::to_string(address));
}

ScriptValue retstrucFunction(TFormCompileAndRun& host, ScriptCall&)
{
    // Structures are not read back; the script learns it instead of reading a null.
    host.ScriptWarning("structures are not read back; a text argument of calllib gives back what the function wrote");
    return {};
}

} // namespace ql
