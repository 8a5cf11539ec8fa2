#pragma once
// The font table and colour table the writer fills while it writes the body. With a
// template's prologue they start as the template's own tables, entry for entry, so that
// indexes the template's header and footer use keep their meaning; what the body needs
// beyond them is appended.
#include "RtfPrologue.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <vector>

namespace ql::richtext {

// RTF text of s: \uN with a Windows-1251 \'hh fallback for what is not ASCII.
void appendRtfText(QByteArray& out, QStringView s);

class RtfFontTable {
public:
    explicit RtfFontTable(const RtfPrologue* prologue);
    // The index of a font, entered when new; charSet -1: none given (the text's code page
    // is then the document's, \ansicpg).
    int index(const QString& family, int charSet);
    QByteArray text() const;

private:
    struct Entry {
        int index = 0;
        QString family;
        int charSet = -1;
        QByteArray kind;
        int pitch = -1;
    };
    std::vector<Entry> m_entries;
    int m_next = 0;
};

class RtfColorTable {
public:
    explicit RtfColorTable(const RtfPrologue* prologue);
    // The index of a colour (never 0, which stands for "automatic"), entered when new.
    int index(const QColor& color);
    QByteArray text() const;

private:
    std::vector<QColor> m_colors; // [0] is the automatic colour unless a template says otherwise
};

} // namespace ql::richtext
