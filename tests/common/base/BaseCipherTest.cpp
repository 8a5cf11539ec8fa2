/*
 * Tests the RC4 layer behind enciphered bases and the settings that choose its key. Keys come from
 * a digest cut to 40 or 128 bits. The one-shot rc4Apply is checked against Rc4Stream fed in steps,
 * and both are checked against a byte-at-a-time reference and against nettle's arcfour.
 * DecipherAhead is then given a stream already advanced by some bytes, a source and a destination;
 * WaitFor(n) returns once at least n bytes are deciphered, and destroying it stops the work. The
 * last test runs systemKeyPhrase and cipherKeyBits through their defaults, the shared settings
 * file and the in-process overrides.
 */
#include "BaseCipher.h"
#include "DecipherAhead.h"
#include "Maps.h"
#include "SystemKeys.h"

#include "Folders.h"
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <gtest/gtest.h>
#include <nettle/arcfour.h>
#include <string>
#include <vector>

using namespace ql;

TEST(Rc4Cipher, FortyBitKeyMatchesThePublishedExample)
{
    // The platform's example derives from an MD5 digest; the 40-bit rule is the same.
    const uint8_t digest[16]
        = { 0x73, 0x40, 0xe6, 0xe2, 0x74, 0xb8, 0xea, 0x39, 0x93, 0x95, 0xaa, 0x29, 0xd6, 0x38, 0xb5, 0x2a };
    // With 40 bits only the first five digest bytes are kept, and the other eleven of the 16-byte
    // key are zero, so the key length stays 16 whatever the bit count.
    const Rc4Key key = rc4KeyFromDigest(digest, 40);
    EXPECT_EQ(key, (Rc4Key { 0x73, 0x40, 0xe6, 0xe2, 0x74, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
    // The plaintext is the bytes 0 to 31, but only the first eight enciphered bytes are compared
    // with the expected ones.
    uint8_t data[32];
    for (int i = 0; i < 32; ++i)
        data[i] = uint8_t(i);
    rc4Apply(key, data, sizeof data);
    const uint8_t expected[8] = { 0x26, 0x59, 0xde, 0x24, 0x44, 0xfa, 0x36, 0x9c };
    EXPECT_EQ(std::memcmp(data, expected, 8), 0);
    rc4Apply(key, data, sizeof data); // the same key stream undoes it
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(data[i], i);
}

TEST(Rc4Cipher, KeysComeFromTheSha1OfTheKeyBytes)
{
    // SHA-1("abc") = a9993e36 4706816a ba3e2571 7850c26c 9cd0d89d
    EXPECT_EQ(rc4KeyFor("abc", 128),
        (Rc4Key { 0xa9, 0x99, 0x3e, 0x36, 0x47, 0x06, 0x81, 0x6a, 0xba, 0x3e, 0x25, 0x71, 0x78, 0x50, 0xc2, 0x6c }));
    // The 40-bit key is the same SHA-1 prefix cut to five bytes, followed by zeros.
    EXPECT_EQ(rc4KeyFor("abc", 40), (Rc4Key { 0xa9, 0x99, 0x3e, 0x36, 0x47, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

namespace {

// Deterministic filler: byte i is (131*i + i/977) & 0xFF, so the i/977 term shifts the 256-byte
// cycle by one every 977 bytes. For example, i = 1 gives 131 and i = 977 gives (127987 + 1) & 0xFF
// = 244.
std::string patternBytes(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 131 + i / 977) & 0xFF);
    return s;
}

} // namespace

TEST(Rc4Cipher, StreamInStepsGivesTheSameBytesAsOneGo)
{
    const Rc4Key key = rc4KeyFor("steps", 128);
    const std::string plain = patternBytes(5000);
    std::string whole = plain;
    rc4Apply(key, whole.data(), whole.size());
    // Makes sure the cipher changed the bytes, so that a stream that did nothing could not pass
    // the comparisons below.
    ASSERT_NE(whole, plain);
    // Each split adds up to 5000 bytes; they cover zero-length steps, one-byte steps, steps that
    // end on 256-byte boundaries, and a zero step between two uneven ones.
    const std::vector<size_t> splits[]
        = { { 5000 }, { 0, 1, 4999 }, { 1, 1, 1, 4997 }, { 256, 256, 4488 }, { 4095, 0, 905 } };
    for (const std::vector<size_t>& steps : splits) {
        SCOPED_TRACE(steps.size());
        // Each split uses a fresh stream, so its key stream starts at position 0 just as
        // rc4Apply's does.
        Rc4Stream stream(key);
        std::string out(plain.size(), '\0');
        size_t at = 0;
        for (size_t n : steps) {
            stream.apply(plain.data() + at, out.data() + at, n);
            at += n;
        }
        ASSERT_EQ(at, plain.size());
        EXPECT_EQ(out, whole);
        // In place, moved between steps.
        std::string inPlace = plain;
        Rc4Stream first(key);
        first.apply(inPlace.data(), inPlace.data(), steps[0]);
        // The moved-to stream must carry on from the key-stream position where first stopped;
        // inPlace matches whole only if that state moves with it. Source and destination are the
        // same buffer here.
        Rc4Stream moved(std::move(first));
        moved.apply(inPlace.data() + steps[0], inPlace.data() + steps[0], plain.size() - steps[0]);
        EXPECT_EQ(inPlace, whole);
    }
}

namespace {

// RC4 as its description gives it, one byte at a time: what the stream must agree with.
std::string textbookRc4(const Rc4Key& key, std::string_view data)
{
    uint8_t s[256];
    for (int k = 0; k < 256; ++k)
        s[k] = uint8_t(k);
    uint8_t j = 0;
    // Key schedule: the key bytes repeat over the 256 steps. A 16-byte Rc4Key therefore schedules
    // with all sixteen bytes, the trailing zeros of a 40-bit key included.
    for (int k = 0; k < 256; ++k) {
        j = uint8_t(j + s[k] + key[size_t(k) % key.size()]);
        std::swap(s[k], s[j]);
    }
    std::string out(data);
    uint8_t i = 0;
    j = 0;
    // Each output byte advances i, moves j, swaps, and XORs in the byte at s[s[i] + s[j]], all
    // modulo 256.
    for (char& c : out) {
        i = uint8_t(i + 1);
        j = uint8_t(j + s[i]);
        std::swap(s[i], s[j]);
        c = char(uint8_t(c) ^ s[uint8_t(s[i] + s[j])]);
    }
    return out;
}

} // namespace

TEST(Rc4Cipher, AgreesWithTheTextbookCipherForAnyKeyAndSteps)
{
    // Keys of both lengths and steps of every size up to a few blocks of eight, at every
    // alignment, so the whole blocks and the bytes left over both meet their key stream.
    const std::string plain = patternBytes(20000);
    // A fixed seed keeps the step sizes the same on every run; next(below) takes bits above the
    // lowest eight and returns a value in [0, below).
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Odd rounds use 40-bit keys and even rounds 128-bit keys, each with a different phrase.
        const Rc4Key key = rc4KeyFor("key " + std::to_string(round), round % 2 ? 40 : 128);
        const std::string want = textbookRc4(key, plain);
        Rc4Stream stream(key);
        std::string got(plain.size(), '\0');
        for (size_t at = 0; at < plain.size();) {
            // Rounds 0 to 5 take steps of 0 to 39 bytes, many of them shorter than a block of
            // eight; later rounds take up to 8999 bytes. The min keeps the last step inside the
            // buffer.
            const size_t n = std::min<size_t>(plain.size() - at, round < 6 ? next(40) : next(9000));
            stream.apply(plain.data() + at, got.data() + at, n);
            at += n;
        }
        EXPECT_EQ(got, want);
        // And with the cipher library's own RC4, which files written before were made with.
        arcfour_ctx library;
        // nettle is keyed with all 16 bytes of the key, as the reference is.
        arcfour_set_key(&library, key.size(), key.data());
        std::string theirs(plain.size(), '\0');
        arcfour_crypt(&library, plain.size(), reinterpret_cast<uint8_t*>(theirs.data()),
            reinterpret_cast<const uint8_t*>(plain.data()));
        EXPECT_EQ(got, theirs);
    }
}

TEST(DecipherAhead, DeciphersBehindWhatIsDoneAndWaitsForWhatIsAsked)
{
    const Rc4Key key = rc4KeyFor("ahead", 40);
    const std::string plain = patternBytes(size_t(3) << 20);
    std::string cipher = plain;
    rc4Apply(key, cipher.data(), cipher.size());
    // How much was deciphered before the hand-over: none, 1 MiB, all but 7 bytes, or everything.
    // The stream passed in has already advanced by that many bytes, so DecipherAhead must carry on
    // from done.
    for (size_t done : { size_t(0), size_t(1) << 20, plain.size() - 7, plain.size() }) {
        SCOPED_TRACE(done);
        std::string dest(plain.size(), '\0');
        Rc4Stream stream(key);
        stream.apply(cipher.data(), dest.data(), done);
        DecipherAhead ahead(std::move(stream), cipher.data(), dest.data(), dest.size(), done);
        for (size_t n : { size_t(1), size_t(300000), plain.size() / 2, plain.size() - 1, plain.size() }) {
            // WaitFor may report more than was asked, but never less and never beyond the buffer.
            const size_t ready = ahead.WaitFor(n);
            EXPECT_GE(ready, n);
            EXPECT_LE(ready, plain.size());
            EXPECT_EQ(dest.compare(0, n, plain, 0, n), 0) << n;
        }
        // Asking past the end returns the total length instead of waiting for bytes that will
        // never come.
        EXPECT_EQ(ahead.WaitFor(plain.size() + 100), plain.size());
        EXPECT_EQ(dest, plain);
    }
}

TEST(DecipherAhead, StoppedEarlyLeavesADecipheredPrefixAndWritesNoMore)
{
    const Rc4Key key = rc4KeyFor("stop", 128);
    // At 8 MiB there is still work left when the destructor runs straight after construction.
    const std::string plain = patternBytes(size_t(8) << 20);
    std::string cipher = plain;
    rc4Apply(key, cipher.data(), cipher.size());
    std::string dest(plain.size(), '\0');
    {
        // Nothing is waited for; the destructor alone must stop the deciphering and return.
        DecipherAhead ahead(Rc4Stream(key), cipher.data(), dest.data(), dest.size(), 0);
    }
    // Whatever was reached is deciphered; the rest was never written.
    size_t prefix = 0;
    // Counts the leading bytes that match the plaintext; everything after them must still hold the
    // zero fill, so no byte was written past the point reached.
    while (prefix < dest.size() && dest[prefix] == plain[prefix])
        ++prefix;
    EXPECT_TRUE(std::all_of(dest.begin() + std::ptrdiff_t(prefix), dest.end(), [](char c) { return c == '\0'; }));
}

// Deciphering from a mapped file, letting its pages go behind: the plain bytes are whole,
// and the file and the mapping still hold the enciphered bytes (let go, not lost).
TEST(DecipherAhead, ReleasedMappingDeciphersWholeAndKeepsTheFile)
{
    const Rc4Key key = rc4KeyFor("mapped", 40);
    // The extra 12345 bytes keep the end off a MiB boundary.
    const std::string plain = patternBytes((size_t(3) << 20) + 12345);
    std::string cipher = plain;
    rc4Apply(key, cipher.data(), cipher.size());
    QTemporaryDir dir;
    const QString path = dir.path() + "/cipher.bin";
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(cipher.data(), qint64(cipher.size())), qint64(cipher.size()));
    }
    TMapFile file(path, TMapFile::fmOpenRead, -1);
    ASSERT_NE(file.View(), nullptr);
    // The read-only view of the mapped file is the source the deciphering reads from.
    const char* src = reinterpret_cast<const char*>(file.View());
    std::string dest(plain.size(), '\0');
    {
        DecipherAhead ahead(Rc4Stream(key), src, dest.data(), dest.size(), 0, DecipheredSource::Release);
        EXPECT_EQ(ahead.WaitFor(plain.size()), plain.size());
    }
    EXPECT_EQ(dest, plain);
    // The view is read again after its pages were let go and must still give the enciphered bytes,
    // so Release did not write into the mapping.
    EXPECT_EQ(std::string(src, cipher.size()), cipher);
}

TEST(SystemKeys, DefaultsSettingsFileAndOverrides)
{
    QTemporaryDir dir;
    // The override moves the program folder, and with it the settings file; an empty QString
    // clears it at the end.
    setProgramFolderOverride(dir.path()); // a writable program folder holds the settings
    EXPECT_EQ(sharedSettingsFile(), dir.path() + "/Quillane.ini");

    // With no entry in the file, the phrase is a default of 14 lowercase letters. It is kept so it
    // can be compared after the entry is deleted, which shows the default is the same on each
    // call.
    const AnsiString phrase = systemKeyPhrase();
    ASSERT_EQ(phrase.size(), 14u);
    for (char c : phrase)
        EXPECT_TRUE(c >= 'a' && c <= 'z');
    EXPECT_EQ(cipherKeyBits(), 128);

    IniFile ini(sharedSettingsFile());
    ASSERT_TRUE(ini.writeString("Security", "SystemKeyPhrase", "otherphraseabc"));
    ASSERT_TRUE(ini.writeInteger("Security", "CipherKeyBits", 40));
    // Values written to the settings file are seen on the next call, without any reload step.
    EXPECT_EQ(systemKeyPhrase(), "otherphraseabc");
    EXPECT_EQ(cipherKeyBits(), 40);
    ASSERT_TRUE(ini.writeInteger("Security", "CipherKeyBits", 64)); // not a length the platform had
    // A length other than 40 or 128 gives 128, not the 40 that was set before it.
    EXPECT_EQ(cipherKeyBits(), 128);

    setSystemKeyPhraseOverride(AnsiString("fromthetestxyz"));
    setCipherKeyBitsOverride(40);
    // Overrides take precedence over the file; setting them to nullopt brings back the file's
    // values.
    EXPECT_EQ(systemKeyPhrase(), "fromthetestxyz");
    EXPECT_EQ(cipherKeyBits(), 40);
    setSystemKeyPhraseOverride(std::nullopt);
    setCipherKeyBitsOverride(std::nullopt);
    EXPECT_EQ(systemKeyPhrase(), "otherphraseabc");

    ASSERT_TRUE(ini.deleteKey("Security", "SystemKeyPhrase"));
    // Once the entry is deleted, the phrase falls back to the same default as before.
    EXPECT_EQ(systemKeyPhrase(), phrase);
    setProgramFolderOverride(QString());
}
