// The pieces under the native calls: reading elements, packing structures, function names and
// the call itself, without a script.
#include "NativeCall.h"

#include "FormatSettings.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <optional>

namespace {

using ql::StructElementKind;

// readDecimalInt64 accepts an optional single sign and decimal digits over the full int64 range.
// Spaces, a hexadecimal prefix, a point or an exponent give nullopt. So does 9223372036854775808,
// one past INT64_MAX, which is refused rather than wrapped.
TEST(NativeElements, DecimalIntegersOnly)
{
    const struct {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {
        { "5", 5 },
        { "-5", -5 },
        { "+5", 5 },
        { "0", 0 },
        { "9223372036854775807", INT64_MAX },
        { "-9223372036854775808", INT64_MIN },
        { "9223372036854775808", std::nullopt },
        { "", std::nullopt },
        { "+", std::nullopt },
        { "-", std::nullopt },
        { "+-5", std::nullopt },
        { " 5", std::nullopt },
        { "5 ", std::nullopt },
        { "0x10", std::nullopt },
        { "1.0", std::nullopt },
        { "1e3", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ql::readDecimalInt64(c.text), c.value) << '"' << c.text << '"';
}

// With the Russian settings in force the comma is the decimal separator, yet a point still reads
// as a float. Whole numbers up to 2147483647 are Int32, -2147483649 included, and larger positive
// ones are Int64. Text that is neither integer nor float, the empty text included, is Text.
TEST(NativeElements, StructureKindsReadFloatsWithAPointOrTheSeparatorInForce)
{
    ql::ScopedFormatSettings russian(ql::FormatSettings::russian());
    const struct {
        const char* text;
        StructElementKind kind;
    } cases[] = {
        { "1", StructElementKind::Int32 },
        { "2147483647", StructElementKind::Int32 },
        { "2147483648", StructElementKind::Int64 },
        { "-2147483648", StructElementKind::Int32 },
        { "-2147483649", StructElementKind::Int32 }, // too small for its kind: the build refuses it
        { "2,5", StructElementKind::Double },
        { "-1E3", StructElementKind::Double },
        { "2.5", StructElementKind::Double }, // as scripts write floats
        { "2.", StructElementKind::Double },
        { "word", StructElementKind::Text },
        { "", StructElementKind::Text },
        { "typedef struct1234", StructElementKind::Text },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ql::classifyStructElement(c.text), c.kind) << '"' << c.text << '"';
}

// Reads a value of type T at a byte offset, as a native function would.
template <typename T> T at(const ql::NativeStructure& s, size_t offset)
{
    // Offsets such as 4 and 12 leave 8-byte values unaligned, so the bytes are copied into a local
    // instead of being read through a cast pointer.
    T v;
    std::memcpy(&v, s.data() + offset, sizeof v);
    return v;
}

TEST(NativeStructures, PackedWithEightByteAddresses)
{
    ql::ScopedFormatSettings russian(ql::FormatSettings::russian());
    ql::TRec rec;
    // 3000000000 exceeds int32 and so classifies as Int64, and 2,5 reads as 2.5 only under the
    // settings above.
    rec.Texts = { "1", "3000000000", "2,5", "word" };
    for (const auto& t : rec.Texts)
        rec.Kinds.push_back(ql::classifyStructElement(t));
    const ql::StructBuild build = ql::BuildStructBuffer(rec);
    ASSERT_EQ(build.outcome.What, ql::StructBuildReason::Built);
    const ql::NativeStructure& s = *build.structure;
    // Elements are packed with no padding. Int32 takes 4 bytes and Int64, Double and the Text
    // pointer take 8 each, so the offsets are 0, 4, 12 and 20 and the size is 4 + 8 + 8 + 8 = 28.
    ASSERT_EQ(s.size(), 28u);
    EXPECT_EQ(at<int32_t>(s, 0), 1);
    EXPECT_EQ(at<int64_t>(s, 4), 3000000000LL);
    EXPECT_EQ(at<double>(s, 12), 2.5);
    EXPECT_STREQ(at<const char*>(s, 20), "word");
}

TEST(NativeStructures, TextsAreCopiesWithTheirZeroByte)
{
    ql::TRec rec;
    rec.Texts = { std::string("a\0b", 3), "" };
    rec.Kinds = { StructElementKind::Text, StructElementKind::Text };
    const ql::StructBuild build = ql::BuildStructBuffer(rec);
    ASSERT_TRUE(build.structure);
    const char* first = at<const char*>(*build.structure, 0);
    // A Text element points to a buffer of its own, not to the std::string's storage.
    EXPECT_NE(first, rec.Texts[0].data());
    // Four bytes are compared so that the check reaches past the embedded zero to the b and the
    // added terminator.
    EXPECT_EQ(std::string(first, 4), std::string("a\0b\0", 4));
    EXPECT_STREQ(at<const char*>(*build.structure, 8), "");
}

TEST(NativeStructures, EmptyAndRefused)
{
    // An empty record is built rather than refused: its size is 0, but data() is still not null.
    const ql::StructBuild empty = ql::BuildStructBuffer({});
    ASSERT_TRUE(empty.structure);
    EXPECT_EQ(empty.structure->size(), 0u);
    EXPECT_NE(empty.structure->data(), nullptr);

    // Each refusal names its reason and leaves no structure. -2147483649 and 2147483648 fall
    // outside Int32, x is no number for Int64 or Double, and two texts against one kind is a count
    // mismatch.
    const struct {
        ql::TRec rec;
        ql::StructBuildReason outcome;
    } refused[] = {
        { { { "-2147483649" }, { StructElementKind::Int32 } }, ql::StructBuildReason::ValueOutOfRange },
        { { { "2147483648" }, { StructElementKind::Int32 } }, ql::StructBuildReason::ValueOutOfRange },
        { { { "x" }, { StructElementKind::Int64 } }, ql::StructBuildReason::NotANumber },
        { { { "x" }, { StructElementKind::Double } }, ql::StructBuildReason::NotANumber },
        { { { "1", "2" }, { StructElementKind::Int32 } }, ql::StructBuildReason::KindsMismatch },
    };
    for (const auto& c : refused) {
        const ql::StructBuild b = ql::BuildStructBuffer(c.rec);
        EXPECT_EQ(b.outcome.What, c.outcome) << c.rec.Texts[0];
        EXPECT_FALSE(b.structure);
    }
}

// A colon suffix names the return kind, and its absence means Unsigned32. Suffixes are
// case-sensitive, and an empty suffix, an empty symbol or a second suffix is refused. The kind
// column of refused rows is not read.
TEST(NativeFunctionNames, SuffixChoosesTheReturnKind)
{
    using K = ql::NativeReturnKind;
    const struct {
        const char* text;
        const char* symbol; // nullptr: refused
        K kind;
    } cases[] = {
        { "strlen", "strlen", K::Unsigned32 },
        { "strlen:i64", "strlen", K::Signed64 },
        { "pow:d", "pow", K::Double },
        { "pow:D", nullptr, K::Unsigned32 },
        { "pow:", nullptr, K::Unsigned32 },
        { ":d", nullptr, K::Unsigned32 },
        { "", nullptr, K::Unsigned32 },
        { "a:d:d", nullptr, K::Unsigned32 },
    };
    for (const auto& c : cases) {
        const auto parsed = ql::parseNativeFunctionName(c.text);
        ASSERT_EQ(parsed.has_value(), c.symbol != nullptr) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->symbol, c.symbol);
            EXPECT_EQ(parsed->kind, c.kind) << c.text;
        }
    }
}

TEST(NativeCallProc, ReadsTheResultOfTheNamedKind)
{
    void* labs = dlsym(RTLD_DEFAULT, "labs");
    ASSERT_NE(labs, nullptr);
    ql::NativeResult r;
    ql::NativeArg minus;
    // -5000000000 needs more than 32 bits, so the Signed64 result 5000000000 shows the whole value
    // was passed and returned.
    minus.integer = -5000000000;
    ASSERT_EQ(
        ql::CallNativeProc(labs, { minus }, ql::NativeReturnKind::Signed64, r).What, ql::NativeCallReason::Called);
    EXPECT_EQ(r.signed64, 5000000000);
    // The same register read as the default kind: its low 32 bits, unsigned.
    ASSERT_EQ(
        ql::CallNativeProc(labs, { minus }, ql::NativeReturnKind::Unsigned32, r).What, ql::NativeCallReason::Called);
    // 5000000000 - 4294967296 = 705032704, the low 32 bits of the same result.
    EXPECT_EQ(r.unsigned32, uint32_t(5000000000 & 0xFFFFFFFF));
    EXPECT_EQ(ql::CallNativeProc(nullptr, {}, ql::NativeReturnKind::Double, r).What, ql::NativeCallReason::NoEntry);
}

} // namespace
