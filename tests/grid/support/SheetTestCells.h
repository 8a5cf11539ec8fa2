#pragma once
// Small value classes for the sheet tests: a text cell and a real-number cell with descriptors of
// their own, so the tests do not depend on (or rebind) the grid's registered value classes.
#include "XLSheet.h"

#include <QBuffer>
#include <QByteArray>

namespace ql::sheettest {

class TextCell;
class NumberCell;
extern TXLCellClassInfo TextClass;
extern TXLCellClassInfo NumberClass;

class TextCell : public TXLCell {
public:
    TextCell(TXLSection* section, QPoint position)
        : TXLCell(section, position)
    {
    }
    TXLCellClass GetCellClass() override { return &TextClass; }
    ql::Variant GetValue() override { return ql::Variant::fromString(ql::fromAnsi(m_value.View())); }
    void SetValue(const ql::Variant& value) override { SetAsString(ql::toAnsi(value.toString())); }
    ql::AnsiString GetAsString() override { return m_value.ToString(); }
    void SetAsString(const ql::AnsiString& value) override
    {
        if (m_value == value)
            return;
        m_value = TXLText(value);
        ValueChanged();
    }
    ql::AnsiString GetDisplayText() override { return m_value.ToString(); }

protected:
    // The stored text is the display text: the cache shares it.
    TXLText BuildText() override { return m_value; }

private:
    TXLText m_value;
};

class NumberCell : public TXLCell {
public:
    NumberCell(TXLSection* section, QPoint position)
        : TXLCell(section, position)
    {
    }
    TXLCellClass GetCellClass() override { return &NumberClass; }
    ql::Variant GetValue() override { return ql::Variant::fromDouble(m_value); }
    void SetValue(const ql::Variant& value) override
    {
        if (auto d = value.tryToDouble())
            SetAsDouble(*d);
    }
    double GetAsDouble() override { return m_value; }
    void SetAsDouble(double value) override
    {
        if (value == m_value)
            return;
        m_value = value;
        ValueChanged();
    }
    ql::AnsiString GetDisplayText() override { return ql::toAnsi(ql::Variant::fromDouble(m_value).toString()); }

private:
    double m_value = 0;
};

inline TXLCellClassInfo TextClass { "TXLTestText", &XLCellClasses::TXLCell, &TXLCell::Make<TextCell> };
inline TXLCellClassInfo NumberClass { "TXLTestNumber", &XLCellClasses::TXLCell, &TXLCell::Make<NumberCell> };

// Sheets of the tests make text cells by default.
inline void UseTestClasses(TXLCustomSheet& sheet)
{
    sheet.BaseClientStyle()->SetCellClass(&TextClass);
    sheet.BaseTitleStyle()->SetCellClass(&TextClass);
    sheet.SetModified(false);
}

// A sheet's binary data, and a sheet read back from it.
inline QByteArray SheetBytes(TXLCustomSheet& sheet)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    sheet.WriteData(buffer);
    return data;
}

inline void ReadSheetBytes(TXLCustomSheet& sheet, QByteArray data)
{
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    sheet.ReadData(buffer);
}

} // namespace ql::sheettest
