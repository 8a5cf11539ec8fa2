#include "BaseCipher.h"
#include "SystemKeys.h"

#include "Folders.h"
#include "IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

TEST(Rc4Cipher, FortyBitKeyMatchesThePublishedExample)
{
    // The platform's example derives from an MD5 digest; the 40-bit rule is the same.
    const uint8_t digest[16]
        = { 0x73, 0x40, 0xe6, 0xe2, 0x74, 0xb8, 0xea, 0x39, 0x93, 0x95, 0xaa, 0x29, 0xd6, 0x38, 0xb5, 0x2a };
    const Rc4Key key = rc4KeyFromDigest(digest, 40);
    EXPECT_EQ(key, (Rc4Key { 0x73, 0x40, 0xe6, 0xe2, 0x74, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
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
    EXPECT_EQ(rc4KeyFor("abc", 40), (Rc4Key { 0xa9, 0x99, 0x3e, 0x36, 0x47, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
}

TEST(SystemKeys, DefaultsSettingsFileAndOverrides)
{
    QTemporaryDir dir;
    setProgramFolderOverride(dir.path()); // a writable program folder holds the settings
    EXPECT_EQ(sharedSettingsFile(), dir.path() + "/Quillane.ini");

    const AnsiString phrase = systemKeyPhrase();
    ASSERT_EQ(phrase.size(), 14u);
    for (char c : phrase)
        EXPECT_TRUE(c >= 'a' && c <= 'z');
    EXPECT_EQ(cipherKeyBits(), 128);

    IniFile ini(sharedSettingsFile());
    ASSERT_TRUE(ini.writeString("Security", "SystemKeyPhrase", "otherphraseabc"));
    ASSERT_TRUE(ini.writeInteger("Security", "CipherKeyBits", 40));
    EXPECT_EQ(systemKeyPhrase(), "otherphraseabc");
    EXPECT_EQ(cipherKeyBits(), 40);
    ASSERT_TRUE(ini.writeInteger("Security", "CipherKeyBits", 64)); // not a length the platform had
    EXPECT_EQ(cipherKeyBits(), 128);

    setSystemKeyPhraseOverride(AnsiString("fromthetestxyz"));
    setCipherKeyBitsOverride(40);
    EXPECT_EQ(systemKeyPhrase(), "fromthetestxyz");
    EXPECT_EQ(cipherKeyBits(), 40);
    setSystemKeyPhraseOverride(std::nullopt);
    setCipherKeyBitsOverride(std::nullopt);
    EXPECT_EQ(systemKeyPhrase(), "otherphraseabc");

    ASSERT_TRUE(ini.deleteKey("Security", "SystemKeyPhrase"));
    EXPECT_EQ(systemKeyPhrase(), phrase);
    setProgramFolderOverride(QString());
}
