#pragma once
// The font value of cells, ranges and styles: name, character set, style bits, height and
// colour, with a change callback. Height is in pixels at a fixed 96 pixels per inch (negative:
// the character height, positive: the cell height), so streams and sizes do not depend on
// the screen; Size is in points derived from it.
#include "XLColors.h"
#include "XLTypes.h"

#include <QFont>
#include <QString>
#include <functional>

namespace ql {

class TFont {
    Q_GADGET
    Q_PROPERTY(QString Name READ NameText WRITE SetNameText)
    Q_PROPERTY(int Charset READ GetCharset WRITE SetCharsetValue)
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(int Height READ GetHeight WRITE SetHeight)
    Q_PROPERTY(int Size READ GetSize WRITE SetSize)
    Q_PROPERTY(int Style READ StyleBits WRITE SetStyleBits)
    Q_CLASSINFO("SetOf:Style", "TFontStyle")

public:
    static constexpr int PixelsPerInch = 96;
    static constexpr uint8_t DefaultCharset = 1;

    // "Arial", 8 points (height -11), the default character set, window-text colour, no style.
    TFont();
    // Copies the value; the change callback stays with the original.
    TFont(const TFont& other);
    TFont& operator=(const TFont&) = delete;

    const ql::AnsiString& GetName() const { return m_name; }
    void SetName(const ql::AnsiString& value);
    uint8_t GetCharset() const { return m_charset; }
    void SetCharset(uint8_t value);
    TColor GetColor() const { return m_color; }
    void SetColor(TColor value);
    int GetHeight() const { return m_height; }
    void SetHeight(int value);
    // Points: -Height * 72 / 96, rounded; setting it stores Height = -Size * 96 / 72.
    int GetSize() const;
    void SetSize(int value);
    TFontStyles GetStyle() const { return m_style; }
    void SetStyle(TFontStyles value);

    // Takes every part of source; one change notification when anything differed.
    void Assign(const TFont& source);
    bool Equals(const TFont& other) const;

    // Called after every change of a part.
    std::function<void()> OnChange;
    void Changed();

    // Qt's font for painting at 96 pixels per inch (the character set has no meaning there).
    QFont ToQFont() const;
    // Takes family, pixel height and styles from a Qt font; the colour stays.
    void AssignQFont(const QFont& font);

    // For the property table (text through Windows-1251).
    QString NameText() const;
    void SetNameText(const QString& value);
    void SetCharsetValue(int value) { SetCharset(uint8_t(value & 0xFF)); }
    int StyleBits() const { return m_style.ToBits(); }
    void SetStyleBits(int value) { SetStyle(TFontStyles::FromBits(uint8_t(value & 0x0F))); }

private:
    ql::AnsiString m_name;
    uint8_t m_charset;
    TColor m_color;
    int m_height;
    TFontStyles m_style;
};

} // namespace ql
