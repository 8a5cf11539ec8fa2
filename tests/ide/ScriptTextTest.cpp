// Script files: which encoding a file is read in, that saving gives its bytes back, and the
// characters the engine's code page cannot hold.
#include "ScriptText.h"

#include <gtest/gtest.h>

using ql::ide::DecodeScriptBytes;
using ql::ide::EncodeScriptText;
using ql::ide::FindUnrepresentable;
using ql::ide::ScriptEncoding;
using ql::ide::ToEngineText;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
    ScriptEncoding encoding;
    bool bom;
};

TEST(ScriptFileEncoding, ReadAsUtf8OnlyWhenValidAndNotPlainAscii)
{
    const DecodeCase cases[] = {
        { "ascii", "echo 1;\n", u"echo 1;\n", ScriptEncoding::Windows1251, false },
        { "utf8 cyrillic", "echo \"\xD0\x9F\xD1\x80\xD0\xB8\";", u"echo \"При\";", ScriptEncoding::Utf8, false },
        { "1251 cyrillic", "echo \"\xCF\xF0\xE8\";", u"echo \"При\";", ScriptEncoding::Windows1251, false },
        // A lead byte without its continuation: no UTF-8, so the code page holds.
        { "broken utf8", "a\xD0z", u"a\u0420z", ScriptEncoding::Windows1251, false },
        { "overlong slash", "\xC0\xAF", u"\u0410\u0407", ScriptEncoding::Windows1251, false },
        { "bom ascii", "\xEF\xBB\xBFx", u"x", ScriptEncoding::Utf8, true },
        { "utf8 euro and emoji", "\xE2\x82\xAC\xF0\x9F\x98\x80", u"€😀", ScriptEncoding::Utf8, false },
        { "empty", "", u"", ScriptEncoding::Windows1251, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = DecodeScriptBytes(c.bytes);
        EXPECT_EQ(file.Text, QString::fromStdU16String(c.text));
        EXPECT_EQ(file.Encoding, c.encoding);
        EXPECT_EQ(file.ByteOrderMark, c.bom);
        // Saving unchanged gives the same bytes back, in whichever encoding it was read.
        const QByteArray saved = EncodeScriptText(file.Text, file.Encoding, file.ByteOrderMark);
        EXPECT_EQ(std::string(saved.constData(), size_t(saved.size())), c.bytes);
    }
}

TEST(ScriptFileEncoding, UnrepresentableCharactersAreCountedAndTheFirstLocated)
{
    auto lost = FindUnrepresentable(QStringLiteral(u"Привет, €?\nab日c😀d日"));
    EXPECT_EQ(lost.Count, 3); // 日, the emoji (one character of two units), 日
    EXPECT_EQ(lost.FirstLine, 2);
    EXPECT_EQ(lost.FirstColumn, 3);
    EXPECT_EQ(lost.FirstChar, QStringLiteral(u"日"));

    // The code page's own characters, '?' itself among them, are not lost.
    EXPECT_FALSE(FindUnrepresentable(QStringLiteral(u"Ёё №€‰ ? \u0098")));

    const auto emoji = FindUnrepresentable(QStringLiteral(u"x😀"));
    EXPECT_EQ(emoji.Count, 1);
    EXPECT_EQ(emoji.FirstChar, QStringLiteral(u"😀"));
}

TEST(ScriptFileEncoding, EngineGetsWindows1251)
{
    const auto engine = ToEngineText(QStringLiteral(u"echo \"Мир日\";"));
    EXPECT_EQ(engine.Bytes, "echo \"\xCC\xE8\xF0?\";");
    EXPECT_EQ(engine.Lost.Count, 1);
    EXPECT_FALSE(ToEngineText(QStringLiteral(u"echo 'Мир';")).Lost);
}

} // namespace
