/*
 * Reads and edits an ini settings file as a vector of raw text lines. Each lookup finds the first
 * "[section]" line whose name matches without regard to case (through ansiSameText), then the
 * first "key=value" line beneath it. Every public call loads the file again, so nothing is cached
 * between calls. Writers change the vector in memory and store it whole through QSaveFile, whose
 * old file is replaced only on commit. Lines the parser does not recognise are copied through
 * untouched.
 */
#include "IniFile.h"

#include "AnsiText.h"

#include <QFile>
#include <QSaveFile>
#include <optional>

namespace ql {
namespace {

// Strips spaces, tabs, CR and LF from both ends. The result is a view into the caller's string, so
// it must not outlive that string.
std::string_view trimmed(std::string_view s)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Section name of a "[name]" line.
std::optional<std::string_view> sectionOf(std::string_view line)
{
    // A header may be indented or padded, so "[ name ]" yields "name". "[]" yields an empty name,
    // not nullopt.
    line = trimmed(line);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
        return trimmed(line.substr(1, line.size() - 2));
    return std::nullopt;
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Blank lines, comments starting with ';' or '#', and headers are not keys. The first '=' splits
// the line, so "a=b=c" gives key "a" and value "b=c", and "=x" gives an empty key.
std::optional<KeyLine> keyOf(std::string_view line)
{
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[')
        return std::nullopt;
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return KeyLine { trimmed(t.substr(0, eq)), trimmed(t.substr(eq + 1)) };
}

// Range of lines [begin, end) that belongs to a section (its header excluded).
struct SectionRange {
    // Index of the "[name]" line itself. eraseSection removes lines from here.
    size_t header;
    size_t begin;
    // Index of the next header, or lines.size() when the section runs to the end of the file.
    size_t end;
};

std::optional<SectionRange> findSection(const std::vector<std::string>& lines, std::string_view name)
{
    // Only the first matching header is returned. A later header with the same name is never
    // searched by the callers that use this.
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto s = sectionOf(lines[i]);
        if (!s || !ansiSameText(*s, name))
            continue;
        size_t end = i + 1;
        // Blank, comment and unrecognised lines up to the next header all belong to the section.
        while (end < lines.size() && !sectionOf(lines[end]))
            ++end;
        return SectionRange { i, i + 1, end };
    }
    return std::nullopt;
}

std::optional<size_t> findKey(const std::vector<std::string>& lines, const SectionRange& r, std::string_view key)
{
    // The first matching key wins, so for a duplicated key only its first line is read, rewritten
    // or deleted.
    for (size_t i = r.begin; i < r.end; ++i) {
        const auto k = keyOf(lines[i]);
        if (k && ansiSameText(k->key, key))
            return i;
    }
    return std::nullopt;
}

QString unquoted(std::string_view v)
{
    // A value wrapped in one pair of matching quotes is read without them.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // A lone quote or a mismatched pair, such as "abc', is kept as written.
    return fromAnsi(v);
}

} // namespace

// Parsing into 64 bits lets an out-of-int value be caught instead of truncated. For example,
// "$FFFFFFFF" is 4294967295, which is above INT32_MAX, so def is returned.
int parseIniInteger(const QString& text, int def)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return def;
    return int(v);
}

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

// Returns no lines when the file is missing or unreadable, so reads fall back to their defaults
// and a write starts a new file.
std::vector<std::string> IniFile::load() const
{
    std::vector<std::string> lines;
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray all = f.readAll();
    std::string_view rest(all.constData(), size_t(all.size()));
    // Splits on LF and drops one trailing CR. A final newline adds no empty last line, because the
    // loop ends when nothing is left after it.
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (nl == std::string_view::npos)
            break;
        rest.remove_prefix(nl + 1);
    }
    return lines;
}

// Every line, the last one included, ends in CRLF, whatever endings the file had before.
bool IniFile::store(const std::vector<std::string>& lines) const
{
    QSaveFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    std::string all;
    for (const std::string& l : lines) {
        all += l;
        all += "\r\n";
    }
    // On a short write the temporary is dropped and the old file stays as it was. commit reports
    // whether the replacement succeeded.
    if (f.write(all.data(), qint64(all.size())) != qint64(all.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// A key above the first header is never found, because keys are only searched inside a section.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const auto lines = load();
    const auto r = findSection(lines, toAnsi(section));
    if (!r)
        return def;
    const auto i = findKey(lines, *r, toAnsi(key));
    if (!i)
        return def;
    // keyOf cannot fail here, since findKey matched this very line with it.
    return unquoted(keyOf(lines[*i])->value);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    // An absent key gives an empty string, which parseIniInteger rejects, so def is returned. The
    // same happens for a present but non-numeric value.
    return parseIniInteger(readString(section, key), def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Any non-zero integer is true. Words such as "true" are not integers, so they give def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const std::string s = toAnsi(section), k = toAnsi(key), v = toAnsi(value);
    // A line break would end the line early and make the rest lines of their own: other keys
    // or sections.
    for (const std::string* text : { &s, &k, &v })
        if (text->find_first_of("\r\n") != std::string::npos)
            return false;
    // The file is reread right before the edit, so changes made through other objects since then
    // are kept.
    auto lines = load();
    const std::string line = k + "=" + v;
    auto r = findSection(lines, s);
    if (!r) {
        // A new section is appended, separated by one blank line unless the file is empty or
        // already ends with a blank line.
        if (!lines.empty() && !trimmed(lines.back()).empty())
            lines.emplace_back();
        lines.push_back("[" + s + "]");
        lines.push_back(line);
        return store(lines);
    }
    if (const auto i = findKey(lines, *r, k)) {
        // The key keeps the spelling it already has in the file.
        lines[*i] = std::string(keyOf(lines[*i])->key) + "=" + v;
        return store(lines);
    }
    // New key after the section's last non-blank line.
    size_t at = r->end;
    while (at > r->begin && trimmed(lines[at - 1]).empty())
        --at;
    lines.insert(lines.begin() + std::ptrdiff_t(at), line);
    return store(lines);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    // Writes "1" or "0", which readBool reads back through readInteger.
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const
{
    // A header with no keys still counts as an existing section.
    return findSection(load(), toAnsi(section)).has_value();
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const auto lines = load();
    const auto r = findSection(lines, toAnsi(section));
    return r && findKey(lines, *r, toAnsi(key)).has_value();
}

QStringList IniFile::readSection(const QString& section) const
{
    QStringList keys;
    const auto lines = load();
    if (const auto r = findSection(lines, toAnsi(section)))
        for (size_t i = r->begin; i < r->end; ++i)
            if (const auto k = keyOf(lines[i]))
                keys << fromAnsi(k->key);
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    // Lists every header as spelled in the file, duplicates included.
    for (const std::string& l : load())
        if (const auto s = sectionOf(l))
            names << fromAnsi(*s);
    return names;
}

bool IniFile::eraseSection(const QString& section)
{
    auto lines = load();
    const auto r = findSection(lines, toAnsi(section));
    // A missing section already meets the goal, so success is reported without writing.
    if (!r)
        return true;
    // Removes the header and everything up to the next header, including comments and blank lines
    // below it.
    lines.erase(lines.begin() + std::ptrdiff_t(r->header), lines.begin() + std::ptrdiff_t(r->end));
    return store(lines);
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    auto lines = load();
    const auto r = findSection(lines, toAnsi(section));
    // Nothing to delete counts as success, and the file is not rewritten.
    if (!r)
        return true;
    const auto i = findKey(lines, *r, toAnsi(key));
    if (!i)
        return true;
    lines.erase(lines.begin() + std::ptrdiff_t(*i));
    return store(lines);
}

} // namespace ql
