#pragma once
// The value classes of cells: text, text with an item list, hyperlink, integer, real, currency,
// date-time and boolean (pictures are in XLPictures.h). Each keeps its value, converts it to and
// from the typed accessors, builds its display text under the cell's Format through the shared
// formatting library and writes its value into the grid stream after the cell payload.
//
// The classes bind themselves to the class manager's descriptors when the manager is first
// used, so that every sheet creates them.
#include "XLCell.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ql {

// FormatNumber: the number under a format of up to three sections "positive;negative;zero",
// by the platform's formatNumber (the section that applies, and its percent scaling).
QString FormatNumber(const QString& format, double value);

// Where a box of the given size stands in a cell rectangle by the layout's alignment.
QRect XLPlaceRect(const QRect& cell, QSize size, THorzAlign horz, TVertAlign vert);

// An item list of a list cell, handed out through AsObject (the list editors load it).
class TXLStringList : public TXLValueObject {
public:
    std::vector<ql::AnsiString> Items;

    // Every item followed by CR LF.
    ql::AnsiString Text() const;
    // One item per line; CR, LF and CR LF all end a line, a final line break adds no item.
    void SetText(std::string_view text);
    int Count() const { return int(Items.size()); }
};

class TXLCString : public TXLCell {
    Q_GADGET
public:
    TXLCString(TXLSection* section, QPoint position)
        : TXLCell(section, position)
    {
    }
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    ql::Variant GetValue() override;
    void SetValue(const ql::Variant& value) override;
    ql::AnsiString GetAsString() override { return m_value.ToString(); }
    void SetAsString(const ql::AnsiString& value) override;
    ql::AnsiString GetDisplayText() override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

protected:
    // The display text of a text under the cell's format (shared by the list cells).
    ql::AnsiString TextDisplay(std::string_view text) const;
    // The stored text is handed out shared when it is the display text.
    TXLText BuildText() override;
    TXLText m_value;
};

class TXLCStrings : public TXLCString {
    Q_GADGET
public:
    using TXLCString::TXLCString;
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    ql::Variant GetValue() override;
    void SetValue(const ql::Variant& value) override;
    // The items' text less its final line break (all of it when that leaves nothing).
    ql::AnsiString GetAsString() override;
    void SetAsString(const ql::AnsiString& value) override;
    // The item index.
    int32_t GetAsInteger() override { return m_itemIndex; }
    void SetAsInteger(int32_t value) override;
    // The item list; setting copies a given list into the items and always notifies.
    TXLValueObject* GetAsObject() override;
    void SetAsObject(TXLValueObject* value) override;
    ql::AnsiString GetDisplayText() override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

    TXLStringList& Items() { return List(); }

protected:
    void DoneValue() override;
    TXLText BuildText() override;

private:
    // The items as one text (each followed by CR LF) until someone asks for the list: a
    // million memo cells then cost one text each, not a list and a string per line.
    TXLStringList& List();
    // The items' text: every item followed by CR LF.
    ql::AnsiString ListText() const;
    std::string_view ListTextView(ql::AnsiString& buffer) const;
    void SetListText(std::string_view text);
    int ItemCount() const;

    int32_t m_itemIndex = 0;
    // Null until the list is asked for; from then on the list holds the items.
    std::unique_ptr<TXLStringList> m_items;
    TXLText m_lines;
};

// What a hyperlink cell does on a double click; tests replace the parts.
struct TXLUrlActions {
    // Asks the user whether a target other than a web page or a mail address may be opened.
    std::function<bool(const QString& target)> Confirm;
    // Hands the link to the desktop's browser, mail program or file handler.
    std::function<bool(const QUrl& url)> Open;
};

class TXLCUrl : public TXLCString {
    Q_GADGET
public:
    using TXLCString::TXLCString;
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    // Red while the link is being opened, blue afterwards.
    void DblClick() override;

    static TXLUrlActions& Actions();
    // True for a text that is an http or https address with a host or a mailto address:
    // these open without asking. Link texts come from files that others send.
    static bool IsSafeLink(const QString& text);
    // The link text as an address: a text with a scheme as it stands, else a local path or a
    // host name.
    static QUrl LinkUrl(const QString& text);
    // Opens the link: safe links at once, any other target after the user confirmed it.
    // False when nothing was opened.
    static bool OpenLink(const QString& text);
};

// Base of the number classes.
class TXLCNumber : public TXLCell {
    Q_GADGET
public:
    TXLCNumber(TXLSection* section, QPoint position)
        : TXLCell(section, position)
    {
    }
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;
    ql::AnsiString GetDisplayText() override;
};

class TXLCInteger : public TXLCNumber {
    Q_GADGET
public:
    using TXLCNumber::TXLCNumber;
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    ql::Variant GetValue() override { return ql::Variant::fromInt(m_value); }
    // The text the value gives, without making a variant and a wide string for it (storing a
    // table reads it for every cell).
    ql::AnsiString GetAsString() override { return std::to_string(m_value); }
    // Only a value whose text is an integer; anything else leaves the cell as it is.
    void SetValue(const ql::Variant& value) override;
    // As SetValue with the text; a plain decimal number without a wide string (filling a
    // table sets every cell's text).
    void SetAsString(const ql::AnsiString& value) override;
    int32_t GetAsInteger() override { return m_value; }
    void SetAsInteger(int32_t value) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

private:
    int32_t m_value = 0;
};

class TXLCDouble : public TXLCNumber {
    Q_GADGET
public:
    using TXLCNumber::TXLCNumber;
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    ql::Variant GetValue() override { return ql::Variant::fromDouble(m_value); }
    // Only a value whose text is a real number in the system's notation.
    void SetValue(const ql::Variant& value) override;
    double GetAsDouble() override { return m_value; }
    void SetAsDouble(double value) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

private:
    double m_value = 0;
};

class TXLCCurrency : public TXLCNumber {
    Q_GADGET
public:
    using TXLCNumber::TXLCNumber;
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    ql::Variant GetValue() override { return ql::Variant::fromCurrency(m_value); }
    // Raises ql::ConversionError for a value that is no amount.
    void SetValue(const ql::Variant& value) override;
    ql::Currency GetAsCurrency() override { return m_value; }
    void SetAsCurrency(ql::Currency value) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

private:
    ql::Currency m_value;
};

class TXLCDateTime : public TXLCell {
    Q_GADGET
public:
    TXLCDateTime(TXLSection* section, QPoint position)
        : TXLCell(section, position)
    {
    }
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    ql::Variant GetValue() override { return ql::Variant::fromDate(m_value); }
    // A text is read as a date and time, a date or a time (nothing changes when none reads it);
    // any other value is taken as a day number.
    void SetValue(const ql::Variant& value) override;
    ql::DateTime GetAsDateTime() override { return m_value; }
    void SetAsDateTime(ql::DateTime value) override;
    ql::AnsiString GetDisplayText() override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

private:
    ql::DateTime m_value = 0;
};

class TXLCBoolean : public TXLCell {
    Q_GADGET
public:
    TXLCBoolean(TXLSection* section, QPoint position)
        : TXLCell(section, position)
    {
    }
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    ql::Variant GetValue() override { return ql::Variant::fromBool(m_value); }
    // True or false when the value's text reads as a boolean, else false.
    void SetValue(const ql::Variant& value) override;
    bool GetAsBoolean() override { return m_value; }
    void SetAsBoolean(bool value) override;
    // The part of Format before ";" for true, after it for false.
    ql::AnsiString GetDisplayText() override;
    // The text under a format; a check box without one.
    void Draw(TXLDrawInfo& info, QRect& rect) override;
    void DblClick() override { SetAsBoolean(!m_value); }
    void KeyPress(char16_t& key) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

    // The side of the check box at a scale in percent.
    static int CheckBoxSide(int scale) { return scale * 13 / 100; }

private:
    bool m_value = false;
};

// Binds the value classes to the class manager's descriptors; the manager calls it once.
void XLBindValueClasses();

} // namespace ql
