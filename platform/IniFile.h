#pragma once
// Settings files in the classic ini form, as the programs keep them beside themselves.
//
// - Section and key names are compared without regard to case (Cyrillic too).
// - Values are text; integers and booleans are read from that text with a default.
// - Every read looks at the file as it is now and every write reaches the file at
//   once (replaced whole through a temporary file), so two objects or two programs on
//   one file see each other's changes.
// - The file is kept in Windows-1251; comments and unknown lines survive a write.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace ql {

class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Each returns false when the file could not be written, or when a name or the value
    // holds a line break (which a line of the file cannot).
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSection(const QString& section) const; // key names, in file order
    QStringList readSections() const;
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

private:
    std::vector<std::string> load() const;
    bool store(const std::vector<std::string>& lines) const;

    QString m_fileName;
};

// Integer from ini text: decimal with an optional sign, or hex as "$FF" / "0xFF";
// anything else gives the default.
int parseIniInteger(const QString& text, int def);

} // namespace ql
