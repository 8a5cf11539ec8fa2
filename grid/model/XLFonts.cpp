/*
 * Holds a font value whose setters store a part and call OnChange only when it really differs.
 * Assign compares the whole value first, so a multi-part change notifies once; AssignQFont builds
 * the new value in a copy and goes through Assign for the same reason. ToQFont and AssignQFont
 * convert heights at a fixed 96 pixels per inch.
 */
#include "XLFonts.h"

#include <QFontMetricsF>

namespace ql {

TFont::TFont()
    : m_name("Arial")
    , m_charset(DefaultCharset)
    , m_color(clWindowText)
    , m_height(-11)
{
}

TFont::TFont(const TFont& other)
    : m_name(other.m_name)
    , m_charset(other.m_charset)
    , m_color(other.m_color)
    , m_height(other.m_height)
    , m_style(other.m_style)
{
}

// OnChange may be empty, for example in fonts held by pooled extras.
void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

void TFont::SetName(const ql::AnsiString& value)
{
    if (value == m_name)
        return;
    m_name = value;
    Changed();
}

void TFont::SetCharset(uint8_t value)
{
    if (value == m_charset)
        return;
    m_charset = value;
    Changed();
}

void TFont::SetColor(TColor value)
{
    if (value == m_color)
        return;
    m_color = value;
    Changed();
}

void TFont::SetHeight(int value)
{
    if (value == m_height)
        return;
    m_height = value;
    Changed();
}

int TFont::GetSize() const
{
    // The default height -11 gives 8 points.
    return -MulDiv(m_height, 72, PixelsPerInch);
}

void TFont::SetSize(int value)
{
    // Goes through SetHeight, so setting the current size notifies nobody. For example, 8 points
    // stores -11.
    SetHeight(-MulDiv(value, PixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == m_style)
        return;
    m_style = value;
    Changed();
}

bool TFont::Equals(const TFont& other) const
{
    // The name last: fonts that differ mostly differ in a number.
    return m_height == other.m_height && m_color == other.m_color && m_charset == other.m_charset
        && m_style == other.m_style && m_name == other.m_name;
}

void TFont::Assign(const TFont& source)
{
    // Self-assignment or an equal value changes nothing and fires no notification.
    if (&source == this || Equals(source))
        return;
    m_name = source.m_name;
    m_charset = source.m_charset;
    m_color = source.m_color;
    m_height = source.m_height;
    m_style = source.m_style;
    Changed();
}

QFont TFont::ToQFont() const
{
    QFont font(ql::fromAnsi(m_name));
    font.setBold(m_style.Contains(fsBold));
    font.setItalic(m_style.Contains(fsItalic));
    font.setUnderline(m_style.Contains(fsUnderline));
    font.setStrikeOut(m_style.Contains(fsStrikeOut));
    // A negative height is the character height in pixels, used directly. A zero height leaves the
    // QFont's own default size.
    if (m_height < 0) {
        font.setPixelSize(-m_height);
    } else if (m_height > 0) {
        // A cell height includes the internal leading: scale the character height to fit it.
        font.setPixelSize(100);
        const QFontMetricsF metrics(font);
        const qreal cell = metrics.ascent() + metrics.descent();
        const int pixels = cell > 0 ? qRound(m_height * 100 / cell) : m_height;
        // The scaled size is clamped to at least 1 pixel.
        font.setPixelSize(pixels > 0 ? pixels : 1);
    }
    return font;
}

void TFont::AssignQFont(const QFont& font)
{
    // Starting from a copy keeps charset and colour, and the final Assign fires at most one
    // notification.
    TFont value(*this);
    value.m_name = ql::toAnsi(font.family());
    // When neither size is set, the height stays as it was.
    if (font.pixelSize() > 0)
        value.m_height = -font.pixelSize();
    else if (font.pointSizeF() > 0)
        value.m_height = -qRound(font.pointSizeF() * PixelsPerInch / 72);
    TFontStyles style;
    if (font.bold())
        style.Include(fsBold);
    if (font.italic())
        style.Include(fsItalic);
    if (font.underline())
        style.Include(fsUnderline);
    if (font.strikeOut())
        style.Include(fsStrikeOut);
    value.m_style = style;
    Assign(value);
}

QString TFont::NameText() const
{
    return ql::fromAnsi(m_name);
}

void TFont::SetNameText(const QString& value)
{
    SetName(ql::toAnsi(value));
}

} // namespace ql
