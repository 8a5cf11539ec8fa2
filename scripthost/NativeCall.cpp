/*
 * Calls native functions through libffi and lays out flat structures for them. CallNativeProc
 * builds a call interface from the argument kinds, passes pointers into the NativeArg values, and
 * stores the result by the requested kind, which parseNativeFunctionName takes from an optional
 * ":i64" or ":d" suffix. BuildStructBuffer packs text elements, each with a kind that
 * classifyStructElement can choose, into one byte buffer owned by a NativeStructure. That
 * structure also owns copies of the text elements whose addresses the buffer holds.
 */
#include "NativeCall.h"

#include "AnsiText.h"
#include "NumberFormat.h"

#include <ffi.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace ql {

static_assert(sizeof(void*) == 8, "structures and calls are laid out for 64-bit addresses");
static_assert(std::endian::native == std::endian::little, "structures are little-endian");

namespace {

ffi_type* ffiArgType(NativeArg::Kind kind)
{
    switch (kind) {
    case NativeArg::Kind::Integer:
        return &ffi_type_sint64;
    case NativeArg::Kind::Float:
        return &ffi_type_double;
    case NativeArg::Kind::Address:
        return &ffi_type_pointer;
    }
    return nullptr;
}

ffi_type* ffiReturnType(NativeReturnKind kind)
{
    switch (kind) {
    case NativeReturnKind::Unsigned32:
        return &ffi_type_uint32;
    case NativeReturnKind::Signed64:
        return &ffi_type_sint64;
    case NativeReturnKind::Double:
        return &ffi_type_double;
    }
    return nullptr;
}

// Where libffi reads an argument from: the slot of the argument's kind.
void* argSlot(const NativeArg& arg)
{
    switch (arg.kind) {
    case NativeArg::Kind::Integer:
        // libffi reads each argument through a pointer to its value. The const_cast is needed
        // because the values array holds void*, and the NativeArg must stay alive until ffi_call
        // returns.
        return const_cast<int64_t*>(&arg.integer);
    case NativeArg::Kind::Float:
        return const_cast<double*>(&arg.real);
    case NativeArg::Kind::Address:
        return const_cast<void**>(&arg.address);
    }
    return nullptr;
}

template <typename T> void appendBytes(uint8_t* at, size_t& offset, T value)
{
    std::memcpy(at + offset, &value, sizeof value);
    offset += sizeof value;
}

size_t elementSize(StructElementKind kind)
{
    switch (kind) {
    case StructElementKind::Int64:
    case StructElementKind::Double:
    case StructElementKind::Text:
        return 8;
    case StructElementKind::Int32:
        return 4;
    }
    return 0;
}

} // namespace

NativeCallOutcome CallNativeProc(
    void* Entry, const std::vector<NativeArg>& Args, NativeReturnKind Kind, NativeResult& Result)
{
    // The result is reset before any check, so a failed call leaves a default result that still
    // carries the requested kind.
    Result = NativeResult {};
    Result.kind = Kind;
    if (!Entry)
        return NativeCallOutcome::failed(NativeCallReason::NoEntry);
    std::vector<ffi_type*> types;
    std::vector<void*> values;
    types.reserve(Args.size());
    values.reserve(Args.size());
    for (const NativeArg& a : Args) {
        types.push_back(ffiArgType(a.kind));
        values.push_back(argSlot(a));
    }
    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, unsigned(Args.size()), ffiReturnType(Kind), types.data()) != FFI_OK)
        return NativeCallOutcome::failed(NativeCallReason::BadSignature);

    // libffi widens integer results to a whole register slot; a double comes back as it is.
    union {
        ffi_arg integer;
        double real;
    } ret {};
    ffi_call(&cif, FFI_FN(Entry), &ret, values.data());
    switch (Kind) {
    case NativeReturnKind::Unsigned32:
        // For a 32-bit result libffi fills the whole ffi_arg, so the low 32 bits are taken from
        // it.
        Result.unsigned32 = uint32_t(ret.integer);
        break;
    case NativeReturnKind::Signed64:
        Result.signed64 = int64_t(ret.integer);
        break;
    case NativeReturnKind::Double:
        Result.real = ret.real;
        break;
    }
    return NativeCallOutcome::done();
}

std::optional<NativeFunctionName> parseNativeFunctionName(std::string_view name)
{
    NativeFunctionName parsed;
    // Only the first colon splits the name: "f:i64" gives f with a 64-bit signed result and "f:d"
    // a double. "f:x" and "f:i64:d" are refused, and a name with no colon keeps the default kind.
    const size_t colon = name.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view suffix = name.substr(colon + 1);
        if (suffix == "i64")
            parsed.kind = NativeReturnKind::Signed64;
        else if (suffix == "d")
            parsed.kind = NativeReturnKind::Double;
        else
            return std::nullopt;
        name = name.substr(0, colon);
    }
    if (name.empty())
        return std::nullopt;
    parsed.symbol = std::string(name);
    return parsed;
}

std::optional<int64_t> readDecimalInt64(std::string_view text)
{
    // from_chars takes a minus but no plus; a plus alone before the digits is allowed here.
    if (!text.empty() && text.front() == '+') {
        // "+5" gives 5, while "+-5" and a lone "+" are refused.
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The whole text must be digits: "12a" fails on the end check, and a value beyond the int64
    // range fails on ec.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> readFloatText(const std::string& text)
{
    const QString t = fromAnsi(text);
    // The neutral format is tried first and then strToFloat's default settings, so a text that
    // either one reads is accepted.
    if (const std::optional<double> v = strToFloat(t, FormatSettings::neutral()))
        return v;
    return strToFloat(t);
}

std::string floatElementText(double value)
{
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same double; an
    // empty string marks a failure.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

StructElementKind classifyStructElement(const std::string& text)
{
    // Integers up to the int32 maximum take 4 bytes and larger ones 8: "5" gives Int32,
    // "3000000000" Int64, "1.5" Double and "abc" Text.
    if (const std::optional<int64_t> n = readDecimalInt64(text))
        return *n > std::numeric_limits<int32_t>::max() ? StructElementKind::Int64 : StructElementKind::Int32;
    if (readFloatText(text))
        return StructElementKind::Double;
    return StructElementKind::Text;
}

// At least one byte is allocated so a buffer exists even for an empty structure, while m_size
// keeps the real size, 0.
NativeStructure::NativeStructure(size_t size)
    : m_bytes(std::make_unique<uint8_t[]>(size == 0 ? 1 : size)) // value-initialised: zeros
    , m_size(size)
{
}

const char* NativeStructure::keepText(const std::string& text)
{
    // Each copy is a separate heap block held by a unique_ptr, so its address stays put when
    // m_texts grows; the copy ends in a NUL.
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    m_texts.push_back(std::move(copy));
    return m_texts.back().get();
}

StructBuild BuildStructBuffer(const TRec& Elements)
{
    StructBuild build;
    if (Elements.Texts.size() != Elements.Kinds.size()) {
        build.outcome = Outcome<StructBuildReason>::failed(StructBuildReason::KindsMismatch);
        return build;
    }
    // The elements are packed in order with no padding: Int32, Double and Text make 4 + 8 + 8 = 20
    // bytes, with the double at offset 4.
    size_t size = 0;
    for (StructElementKind kind : Elements.Kinds)
        size += elementSize(kind);
    auto structure = std::make_unique<NativeStructure>(size);
    uint8_t* bytes = structure->data();
    size_t offset = 0;
    for (size_t i = 0; i < Elements.Texts.size(); ++i) {
        const std::string& text = Elements.Texts[i];
        switch (Elements.Kinds[i]) {
        case StructElementKind::Int64:
        case StructElementKind::Int32: {
            const std::optional<int64_t> n = readDecimalInt64(text);
            if (!n) {
                build.outcome = Outcome<StructBuildReason>::failed(StructBuildReason::NotANumber);
                return build;
            }
            if (Elements.Kinds[i] == StructElementKind::Int64) {
                appendBytes(bytes, offset, *n);
            } else {
                // An Int32 element must fit in 32 bits or the whole build fails. Every failure
                // returns before structure is moved out, so no partial buffer is given.
                if (*n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max()) {
                    build.outcome = Outcome<StructBuildReason>::failed(StructBuildReason::ValueOutOfRange);
                    return build;
                }
                appendBytes(bytes, offset, int32_t(*n));
            }
            break;
        }
        case StructElementKind::Double: {
            const std::optional<double> v = readFloatText(text);
            if (!v) {
                build.outcome = Outcome<StructBuildReason>::failed(StructBuildReason::NotANumber);
                return build;
            }
            appendBytes(bytes, offset, *v);
            break;
        }
        case StructElementKind::Text:
            // The buffer holds the address of the structure's own copy, which stays valid as long
            // as the structure lives.
            appendBytes(bytes, offset, reinterpret_cast<uint64_t>(structure->keepText(text)));
            break;
        }
    }
    build.structure = std::move(structure);
    return build;
}

} // namespace ql
