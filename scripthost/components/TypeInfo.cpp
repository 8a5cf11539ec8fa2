/*
 * Builds the property types that scripts see, stores each one once, and converts set values
 * between bit masks and texts of member names. Every maker first searches the shared store for a
 * type of the same kind and name and returns that one, so any later arguments are ignored;
 * otherwise it fills a TypeInfo and moves it into the store. Each common type is made on its first
 * call and then held by a function-local static reference into the store. Bit n of a set mask
 * stands for value n of the set's element enumeration.
 */
#include "TypeInfo.h"

#include "AsciiNames.h"

#include <deque>
#include <limits>

namespace ql::comp {

namespace {

// Types are kept at stable addresses for the life of the process.
std::deque<TypeInfo>& typeStore()
{
    // A deque keeps references to its elements valid when push_back adds more, so callers can hold
    // a returned TypeInfo& for the life of the process.
    static std::deque<TypeInfo> store;
    return store;
}

const TypeInfo* findType(TypeKind kind, std::string_view name)
{
    for (const TypeInfo& t : typeStore())
        if (t.kind == kind && t.name == name)
            return &t;
    return nullptr;
}

// Returns the stored copy rather than the argument, so the reference stays valid after the
// moved-from local is gone.
const TypeInfo& keep(TypeInfo type)
{
    typeStore().push_back(std::move(type));
    return typeStore().back();
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// The position in values is the ordinal: for Boolean, "true" matches index 1 because the compare
// ignores case.
std::optional<int> TypeInfo::valueOf(std::string_view text) const
{
    for (size_t i = 0; i < values.size(); ++i)
        if (SameAsciiName(values[i], text))
            return int(i);
    return std::nullopt;
}

std::string TypeInfo::nameOf(int64_t ordinal) const
{
    // A negative or past-the-end ordinal gives an empty string, and so does any ordinal of a type
    // that names no values.
    if (ordinal < 0 || size_t(ordinal) >= values.size())
        return {};
    return values[size_t(ordinal)];
}

// A second call with the same name returns the first type unchanged: integerType("Word", 0, 100)
// after tWord() still has the range 0..65535.
const TypeInfo& integerType(std::string name, int64_t minValue, int64_t maxValue)
{
    if (const TypeInfo* t = findType(TypeKind::Integer, name))
        return *t;
    TypeInfo t;
    t.name = std::move(name);
    t.kind = TypeKind::Integer;
    t.minValue = minValue;
    t.maxValue = maxValue;
    return keep(std::move(t));
}

const TypeInfo& enumType(std::string name, std::initializer_list<const char*> values)
{
    if (const TypeInfo* t = findType(TypeKind::Enumeration, name))
        return *t;
    TypeInfo t;
    t.name = std::move(name);
    t.kind = TypeKind::Enumeration;
    for (const char* v : values)
        t.values.emplace_back(v);
    t.minValue = 0;
    t.maxValue = int64_t(t.values.size()) - 1;
    return keep(std::move(t));
}

const TypeInfo& enumType(std::string name, const std::vector<std::string>& values)
{
    if (const TypeInfo* t = findType(TypeKind::Enumeration, name))
        return *t;
    TypeInfo t;
    t.name = std::move(name);
    t.kind = TypeKind::Enumeration;
    t.values = values;
    t.minValue = 0;
    t.maxValue = int64_t(t.values.size()) - 1;
    return keep(std::move(t));
}

const TypeInfo& setType(std::string name, const TypeInfo& element)
{
    if (const TypeInfo* t = findType(TypeKind::Set, name))
        return *t;
    TypeInfo t;
    t.name = std::move(name);
    t.kind = TypeKind::Set;
    // Only the address is kept, so element must outlive the set type; types made here are never
    // removed from the store.
    t.element = &element;
    return keep(std::move(t));
}

const TypeInfo& classType(const std::string& className)
{
    if (const TypeInfo* t = findType(TypeKind::Class, className))
        return *t;
    TypeInfo t;
    t.name = className;
    t.kind = TypeKind::Class;
    t.className = className;
    return keep(std::move(t));
}

const TypeInfo& eventType(const std::string& name)
{
    if (const TypeInfo* t = findType(TypeKind::Method, name))
        return *t;
    TypeInfo t;
    t.name = name;
    t.kind = TypeKind::Method;
    return keep(std::move(t));
}

const TypeInfo& tInteger()
{
    static const TypeInfo& t
        = integerType("Integer", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return t;
}

const TypeInfo& tCardinal()
{
    static const TypeInfo& t = integerType("Cardinal", 0, std::numeric_limits<uint32_t>::max());
    return t;
}

const TypeInfo& tWord()
{
    static const TypeInfo& t = integerType("Word", 0, 65535);
    return t;
}

const TypeInfo& tByte()
{
    static const TypeInfo& t = integerType("Byte", 0, 255);
    return t;
}

const TypeInfo& tChar()
{
    // Char has its own kind, so integerType cannot make it; it is stored directly, without the
    // name search.
    static const TypeInfo& t = []() -> const TypeInfo& {
        TypeInfo c;
        c.name = "Char";
        c.kind = TypeKind::Char;
        c.minValue = 0;
        c.maxValue = 255;
        return keep(std::move(c));
    }();
    return t;
}

const TypeInfo& tBoolean()
{
    static const TypeInfo& t = enumType("Boolean", { "False", "True" });
    return t;
}

const TypeInfo& tString()
{
    static const TypeInfo& t = []() -> const TypeInfo& {
        TypeInfo s;
        s.name = "String";
        s.kind = TypeKind::String;
        return keep(std::move(s));
    }();
    return t;
}

const TypeInfo& tFloat()
{
    static const TypeInfo& t = []() -> const TypeInfo& {
        TypeInfo f;
        f.name = "Double";
        f.kind = TypeKind::Float;
        return keep(std::move(f));
    }();
    return t;
}

const TypeInfo& tDateTime()
{
    static const TypeInfo& t = []() -> const TypeInfo& {
        TypeInfo f;
        f.name = "TDateTime";
        f.kind = TypeKind::Float;
        return keep(std::move(f));
    }();
    return t;
}

const TypeInfo& tVariant()
{
    static const TypeInfo& t = []() -> const TypeInfo& {
        TypeInfo v;
        v.name = "Variant";
        v.kind = TypeKind::Variant;
        return keep(std::move(v));
    }();
    return t;
}

const TypeInfo& tColor()
{
    static const TypeInfo& t
        = integerType("TColor", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return t;
}

const TypeInfo& tCursor()
{
    static const TypeInfo& t = integerType("TCursor", -32768, 32767);
    return t;
}

const TypeInfo& tShortCut()
{
    static const TypeInfo& t = integerType("TShortCut", 0, 65535);
    return t;
}

const TypeInfo& tModalResult()
{
    // Stored as an Integer with the full 32-bit range whose values name only 0 to 10, so both a
    // number and one of those names describe a value.
    static const TypeInfo& t = []() -> const TypeInfo& {
        TypeInfo m;
        m.name = "TModalResult";
        m.kind = TypeKind::Integer;
        m.minValue = std::numeric_limits<int32_t>::min();
        m.maxValue = std::numeric_limits<int32_t>::max();
        m.values = { "mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes", "mrNo", "mrAll",
            "mrNoToAll", "mrYesToAll" };
        return keep(std::move(m));
    }();
    return t;
}

const TypeInfo& tNotifyEvent()
{
    static const TypeInfo& t = eventType("TNotifyEvent");
    return t;
}

std::string setToText(const TypeInfo& set, uint64_t bits)
{
    std::string text;
    if (!set.element)
        return text;
    // Only the first 64 members fit the mask. With members A, B, C, bits 5 (binary 101) gives
    // "A,C", always in declaration order.
    for (size_t i = 0; i < set.element->values.size() && i < 64; ++i) {
        if (bits & (uint64_t(1) << i)) {
            if (!text.empty())
                text += ',';
            text += set.element->values[i];
        }
    }
    return text;
}

std::optional<uint64_t> textToSet(const TypeInfo& set, std::string_view text, std::string& unknown)
{
    // Brackets are removed only as a matching outer pair after trimming, and the inside is trimmed
    // again: " [ C , A ] " becomes "C , A".
    text = trimmed(text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        text = trimmed(text.substr(1, text.size() - 2));
    uint64_t bits = 0;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = trimmed(text.substr(0, comma));
        // Empty items, as in "A,,C" or after a trailing comma, are skipped rather than rejected.
        if (!item.empty()) {
            const std::optional<int> ordinal = set.element ? set.element->valueOf(item) : std::nullopt;
            // The first unknown name, or a member past bit 63, stops parsing; unknown receives its
            // trimmed text and no partial mask is returned.
            if (!ordinal || *ordinal >= 64) {
                unknown = std::string(item);
                return std::nullopt;
            }
            bits |= uint64_t(1) << *ordinal;
        }
        if (comma == std::string_view::npos)
            break;
        // In that example "C" sets bit 2 and "A" sets bit 0, giving 5.
        text.remove_prefix(comma + 1);
    }
    // Empty text, or brackets with nothing inside, gives the empty set 0.
    return bits;
}

} // namespace ql::comp
