/*
 * Each getter first checks its test override under the shared mutex. Without an override it reads
 * the shared settings file again on every call and falls back to a built-in default. The lock is
 * released before the file is read, so a slow read never holds up a setter. All overrides live in
 * one function-local static, which is created on first use.
 */
#include "SystemKeys.h"

#include "Folders.h"
#include "IniFile.h"

#include <mutex>

namespace ql {
namespace {

const char* const kSection = "Security";
const char* const kKeyPhrase = "SystemKeyPhrase";
const char* const kKeyBits = "CipherKeyBits";
const char* const kLinkKey1 = "LinkKey1";
const char* const kLinkKey2 = "LinkKey2";

// The phrase every base under the edit lock was enciphered with unless the setting says
// otherwise; changing it makes such bases unreadable.
const char* const kDefaultKeyPhrase = "mirvaldoskeunt";
constexpr int kDefaultKeyBits = 128;

// Every stored link password was scrambled with these unless the settings say otherwise.
const char* const kDefaultLinkKey1 = "48150629374";
const char* const kDefaultLinkKey2 = "70318526941";

struct Overrides {
    std::mutex lock;
    std::optional<AnsiString> phrase;
    std::optional<int> bits;
    std::optional<std::pair<AnsiString, AnsiString>> linkKeys;
};

Overrides& overrides()
{
    static Overrides o;
    return o;
}

// Exactly 11 characters, all decimal digits. An empty value, which is what a missing key reads as,
// fails the test and so gets the default.
bool isLinkKey(const AnsiString& key)
{
    return key.size() == 11 && key.find_first_not_of("0123456789") == AnsiString::npos;
}

AnsiString linkKeySetting(const IniFile& ini, const char* name, const char* def)
{
    const AnsiString value = toAnsi(ini.readString(QLatin1String(kSection), QLatin1String(name)));
    return isLinkKey(value) ? value : AnsiString(def);
}

} // namespace

QString sharedSettingsFile()
{
    return userConfigFolder() + QStringLiteral("/Quillane.ini");
}

AnsiString systemKeyPhrase()
{
    {
        // The inner scope releases the lock before the file is opened.
        std::lock_guard g(overrides().lock);
        if (overrides().phrase)
            return *overrides().phrase;
    }
    const QString value = IniFile(sharedSettingsFile()).readString(QLatin1String(kSection), QLatin1String(kKeyPhrase));
    // An empty setting, whether missing or blank, means the built-in phrase.
    return value.isEmpty() ? AnsiString(kDefaultKeyPhrase) : toAnsi(value);
}

int cipherKeyBits()
{
    int bits;
    {
        std::lock_guard g(overrides().lock);
        if (overrides().bits)
            bits = *overrides().bits;
        else
            bits = -1;
    }
    // -1 marks the absence of an override, so an override that is itself negative also falls
    // through to the file.
    if (bits < 0)
        bits = IniFile(sharedSettingsFile())
                   .readInteger(QLatin1String(kSection), QLatin1String(kKeyBits), kDefaultKeyBits);
    // Any value other than 40 becomes 128. Example: 56 or 0 from the file gives 128.
    return bits == 40 ? 40 : 128;
}

std::pair<AnsiString, AnsiString> linkKeyStrings()
{
    {
        std::lock_guard g(overrides().lock);
        if (overrides().linkKeys)
            return *overrides().linkKeys;
    }
    const IniFile ini(sharedSettingsFile());
    // Each key is validated on its own, so a valid LinkKey1 with a malformed LinkKey2 yields the
    // file's K1 and the default K2.
    return { linkKeySetting(ini, kLinkKey1, kDefaultLinkKey1), linkKeySetting(ini, kLinkKey2, kDefaultLinkKey2) };
}

void setSystemKeyPhraseOverride(std::optional<AnsiString> phrase)
{
    std::lock_guard g(overrides().lock);
    overrides().phrase = std::move(phrase);
}

void setCipherKeyBitsOverride(std::optional<int> bits)
{
    std::lock_guard g(overrides().lock);
    overrides().bits = bits;
}

void setLinkKeyStringsOverride(std::optional<std::pair<AnsiString, AnsiString>> keys)
{
    std::lock_guard g(overrides().lock);
    overrides().linkKeys = std::move(keys);
}

} // namespace ql
