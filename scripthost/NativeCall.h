#pragma once
// Calls into native libraries for scripts: the call itself through libffi, and the packed byte
// structures that scripts hand to such calls. x86-64 only: addresses are 8 bytes and a call has
// one return register kind, which the caller names.
#include "Outcome.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// What the callee returns, and so which register the result is read from.
enum class NativeReturnKind {
    Unsigned32, // the low 32 bits of the integer register, read as unsigned
    Signed64, // the whole integer register (pointers, handles, 64-bit integers)
    Double, // the first floating-point register
};

// One argument in its slot: integers take a full 64-bit slot, floats go as doubles, texts and
// structures as addresses.
struct NativeArg {
    enum class Kind { Integer, Float, Address };
    Kind kind = Kind::Integer;
    int64_t integer = 0;
    double real = 0.0;
    void* address = nullptr;
};

struct NativeResult {
    NativeReturnKind kind = NativeReturnKind::Unsigned32;
    uint32_t unsigned32 = 0;
    int64_t signed64 = 0;
    double real = 0.0;
};

enum class NativeCallReason { Called, NoEntry, BadSignature };
using NativeCallOutcome = Outcome<NativeCallReason>;

// Calls Entry with the arguments in order and reads the result of the named kind. A fault in the
// callee is not caught: it ends the process.
NativeCallOutcome CallNativeProc(
    void* Entry, const std::vector<NativeArg>& Args, NativeReturnKind Kind, NativeResult& Result);

// A function name with its return-kind suffix: "name" (unsigned 32-bit), "name:i64", "name:d".
struct NativeFunctionName {
    std::string symbol;
    NativeReturnKind kind = NativeReturnKind::Unsigned32;
};
// None for an empty name or an unknown suffix.
std::optional<NativeFunctionName> parseNativeFunctionName(std::string_view name);

// Decimal digits with an optional sign, nothing else, within 64 bits.
std::optional<int64_t> readDecimalInt64(std::string_view text);
// A float written with a point, as scripts write numbers, or with the decimal separator in
// force ("2,5" under Russian settings): the platform's text-to-float with either separator.
std::optional<double> readFloatText(const std::string& text);
// A float as text that readFloatText reads back exactly ("0.5", "3.141592653589793").
std::string floatElementText(double value);

// Element kinds of a structure, with the numbers scripts' structures have always used.
enum class StructElementKind : uint8_t { Int64 = 1, Text = 2, Double = 3, Int32 = 4 };

// The input of BuildStructBuffer: element texts and their kinds, in order.
struct TRec {
    std::vector<std::string> Texts;
    std::vector<StructElementKind> Kinds;
};

// The kind createstruc gives an element: an integer above the 32-bit range is 8 bytes, any other
// integer 4, a float (readFloatText) 8, anything else a text.
StructElementKind classifyStructElement(const std::string& text);

// A packed structure: the elements one after the other without alignment, little-endian; a text
// element is the 8-byte address of a zero-terminated copy that the structure owns.
class NativeStructure {
public:
    // Zero-filled bytes; one byte is kept even for none, so that every structure has an address
    // of its own.
    explicit NativeStructure(size_t size);
    const uint8_t* data() const { return m_bytes.get(); }
    uint8_t* data() { return m_bytes.get(); }
    size_t size() const { return m_size; }
    // A zero-terminated copy that lives as long as the structure.
    const char* keepText(const std::string& text);

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size = 0;
    std::vector<std::unique_ptr<char[]>> m_texts;
};

enum class StructBuildReason { Built, NotANumber, ValueOutOfRange, KindsMismatch };

struct StructBuild {
    Outcome<StructBuildReason> outcome;
    std::unique_ptr<NativeStructure> structure; // set when built
};

// Packs the elements in order; an element that does not fit its kind builds nothing.
StructBuild BuildStructBuffer(const TRec& Elements);

} // namespace ql
