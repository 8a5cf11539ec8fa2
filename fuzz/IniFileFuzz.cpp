// Any bytes as a settings file, and one write into it. Besides "no crash": a value is read
// back as written (but for blanks around it and one pair of quotes around it, which the format
// drops), and a write changes no other value; a value with a line break is refused and changes
// nothing.
//
// Input: a first line "section<TAB>key<TAB>value" in Windows-1251 (the write), then the file.
// Section and key names are what the programs use (no brackets, "=", ";", "#", line breaks
// or blanks around them); the value is anything.
#include "AnsiText.h"
#include "FuzzSupport.h"
#include "IniFile.h"

#include <QDir>
#include <map>
#include <utility>

namespace {

using Values = std::map<std::pair<std::string, std::string>, QString>;

bool usableName(const std::string& name)
{
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t')
        return false;
    return name.find_first_of("[]=;#\r\n") == std::string::npos;
}

// Names are compared without regard to case: the value the reader gives for each pair.
Values readAll(const ql::IniFile& ini)
{
    Values values;
    for (const QString& section : ini.readSections())
        for (const QString& key : ini.readSection(section))
            values.emplace(std::pair(ql::toAnsi(section.toLower()), ql::toAnsi(key.toLower())),
                ini.readString(section, key, QStringLiteral("\x01missing")));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t eol = all.find('\n');
    if (eol == std::string_view::npos)
        return 0;
    const std::string_view command = all.substr(0, eol);
    const size_t tab1 = command.find('\t');
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : command.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos)
        return 0;
    const std::string section(command.substr(0, tab1));
    const std::string key(command.substr(tab1 + 1, tab2 - tab1 - 1));
    const QString value = ql::fromAnsi(command.substr(tab2 + 1));

    const QString path = QDir(qlfuzz::scratchFolder("inifile_fuzz")).filePath(QStringLiteral("settings.ini"));
    if (!qlfuzz::writeFile(path, all.substr(eol + 1)))
        qlfuzz::fail("cannot write the settings file");
    ql::IniFile ini(path);
    const Values before = readAll(ini);
    if (!usableName(section) || !usableName(key))
        return 0;

    const QString s = ql::fromAnsi(section), k = ql::fromAnsi(key);
    const bool lineBreak = value.contains(u'\r') || value.contains(u'\n');
    const bool written = ini.writeString(s, k, value);
    if (written == lineBreak)
        qlfuzz::fail(written ? "a value with a line break was written" : "a value was refused");
    Values after = readAll(ini);
    const auto pair = std::pair(ql::toAnsi(s.toLower()), ql::toAnsi(k.toLower()));
    if (written) {
        const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
            && value.back() == value.front();
        const bool blanks = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
        const QString back = ini.readString(s, k, QStringLiteral("\x01missing"));
        if (!quoted && !blanks && back != value)
            qlfuzz::fail("a value does not read back as written", ql::toAnsi(value).c_str());
        after.erase(pair);
    }
    Values rest = before;
    if (written)
        rest.erase(pair);
    if (after != rest)
        qlfuzz::fail(written ? "a write changed another value" : "a write that failed changed a value");
    return 0;
}
