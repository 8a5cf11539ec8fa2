/*
 * Supplies the key phrase and the key length for enciphering bases. Each value comes first from a
 * process-wide override, then from the shared settings file, then from a built-in default. The
 * overrides live in one function-local static guarded by a mutex. The setters replace them, and
 * passing nullopt goes back to the file. Without an override, the file is read anew on every call.
 */
#include "common/SystemKeys.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <mutex>

namespace ql {
namespace {

const char* const kSection = "Security";
const char* const kKeyPhrase = "SystemKeyPhrase";
const char* const kKeyBits = "CipherKeyBits";

// The phrase every base under the edit lock was enciphered with unless the setting says
// otherwise; changing it makes such bases unreadable.
const char* const kDefaultKeyPhrase = "mirvaldoskeunt";
constexpr int kDefaultKeyBits = 128;

struct Overrides {
    std::mutex lock;
    std::optional<AnsiString> phrase;
    std::optional<int> bits;
};

Overrides& overrides()
{
    static Overrides o;
    return o;
}

} // namespace

QString sharedSettingsFile()
{
    return userConfigFolder() + QStringLiteral("/Quillane.ini");
}

AnsiString systemKeyPhrase()
{
    {
        // The lock covers only the override; the settings file is read after it is released.
        std::lock_guard g(overrides().lock);
        if (overrides().phrase)
            return *overrides().phrase;
    }
    const QString value = IniFile(sharedSettingsFile()).readString(QLatin1String(kSection), QLatin1String(kKeyPhrase));
    // An empty value read from the file, whatever its cause, falls back to the default phrase.
    return value.isEmpty() ? AnsiString(kDefaultKeyPhrase) : toAnsi(value);
}

int cipherKeyBits()
{
    // -1 stands for no override, so a negative override also counts as none and sends the read to
    // the file.
    int bits;
    {
        std::lock_guard g(overrides().lock);
        if (overrides().bits)
            bits = *overrides().bits;
        else
            bits = -1;
    }
    if (bits < 0)
        bits = IniFile(sharedSettingsFile())
                   .readInteger(QLatin1String(kSection), QLatin1String(kKeyBits), kDefaultKeyBits);
    // Only 40 is kept; any other value, such as 64, yields 128.
    return bits == 40 ? 40 : 128;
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

} // namespace ql
