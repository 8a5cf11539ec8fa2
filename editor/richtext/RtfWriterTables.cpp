#include "RtfWriterTables.h"

#include "AnsiText.h"

namespace ql::richtext {
namespace {

void appendHexByte(QByteArray& out, unsigned char b)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[b >> 4];
    out += digits[b & 15];
}

} // namespace

void appendRtfText(QByteArray& out, QStringView s)
{
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        case u'\t':
            out += "\\tab ";
            continue;
        case u'\n':
        case u'\r':
        case 0x2028:
        case 0x2029:
            out += "\\line ";
            continue;
        case 0x00A0:
            out += "\\~";
            continue;
        case 0x00AD:
            out += "\\-";
            continue;
        case 0x2011:
            out += "\\_";
            continue;
        case 0xFFFC:
            continue; // an object without its picture
        default:
            break;
        }
        if (u < 0x20)
            continue;
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        out += "\\u";
        out += QByteArray::number(int(qint16(u)));
        const char fallback = ql::unicodeToAnsi(u);
        if (fallback == '?')
            out += '?';
        else
            appendHexByte(out, static_cast<unsigned char>(fallback));
    }
}

RtfFontTable::RtfFontTable(const RtfPrologue* prologue)
{
    if (!prologue)
        return;
    for (const RtfPrologue::Font& f : prologue->fonts) {
        m_entries.push_back({ f.index, f.family, f.charSet, f.kind, f.pitch });
        m_next = qMax(m_next, f.index + 1);
    }
}

int RtfFontTable::index(const QString& family, int charSet)
{
    // Exactly this family in exactly this character set: anything looser would change
    // the font of a text that is read back.
    for (const Entry& e : m_entries)
        if (e.family == family && e.charSet == charSet)
            return e.index;
    const int index = m_next++;
    m_entries.push_back({ index, family, charSet, {}, -1 });
    return index;
}

QByteArray RtfFontTable::text() const
{
    QByteArray out = "{\\fonttbl";
    for (const Entry& e : m_entries) {
        out += "{\\f" + QByteArray::number(e.index) + '\\' + (e.kind.isEmpty() ? QByteArray("fnil") : e.kind);
        if (e.pitch >= 0)
            out += "\\fprq" + QByteArray::number(e.pitch);
        if (e.charSet >= 0)
            out += "\\fcharset" + QByteArray::number(e.charSet);
        // A ';' would end the name: it goes as a byte.
        QByteArray name;
        appendRtfText(name, e.family);
        // A \uN carries one fallback byte, as in the body: a template's own \ucN would
        // otherwise skip more or less of the name when it is read back.
        if (name.contains("\\u"))
            out += "\\uc1";
        out += ' ';
        out += name.replace(";", "\\'3b");
        out += ";}";
    }
    out += '}';
    return out;
}

RtfColorTable::RtfColorTable(const RtfPrologue* prologue)
{
    if (prologue)
        m_colors = prologue->colors;
    if (m_colors.empty())
        m_colors.push_back(QColor());
}

int RtfColorTable::index(const QColor& color)
{
    const QRgb rgb = color.rgb();
    for (size_t i = 1; i < m_colors.size(); ++i)
        if (m_colors[i].isValid() && m_colors[i].rgb() == rgb)
            return int(i);
    m_colors.push_back(QColor(rgb));
    return int(m_colors.size()) - 1;
}

QByteArray RtfColorTable::text() const
{
    QByteArray out = "{\\colortbl";
    for (const QColor& c : m_colors) {
        if (c.isValid())
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                + QByteArray::number(c.blue());
        out += ';';
    }
    out += '}';
    return out;
}

} // namespace ql::richtext
