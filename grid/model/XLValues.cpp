#include "XLValues.h"

#include "XLPictures.h"
#include "XLSheet.h"
#include "DateTimeFormat.h"
#include "EditMask.h"
#include "NumberFormat.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QtEndian>
#include <algorithm>

namespace ql {

// ---- Shared helpers ----

QString FormatNumber(const QString& format, double value)
{
    return ql::formatNumber(format, value);
}

QRect XLPlaceRect(const QRect& cell, QSize size, THorzAlign horz, TVertAlign vert)
{
    int left = cell.left();
    if (horz == haRight)
        left = cell.left() + cell.width() - size.width();
    else if (horz == haCenter)
        left = cell.left() + (cell.width() - size.width()) / 2;
    int top = cell.top();
    if (vert == vaBottom)
        top = cell.top() + cell.height() - size.height();
    else if (vert == vaCenter)
        top = cell.top() + (cell.height() - size.height()) / 2;
    return QRect(QPoint(left, top), size);
}

namespace {

void WriteInt64(QIODevice& stream, int64_t value)
{
    const int64_t le = qToLittleEndian(value);
    WriteBuffer(stream, &le, sizeof le);
}

int64_t ReadInt64(QIODevice& stream)
{
    int64_t le = 0;
    ReadBuffer(stream, &le, sizeof le);
    return qFromLittleEndian(le);
}

// A text as a date: in the form the imports write dates in (dd.mm.yyyy, with hh:nn:ss)
// whatever the system's notation, else in the system's notation.
std::optional<ql::DateTime> DateOfText(const QString& text)
{
    ql::FormatSettings imported = ql::formatSettings();
    imported.dateSeparator = u'.';
    imported.timeSeparator = u':';
    imported.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    if (const std::optional<ql::DateTime> date = ql::strToDateTime(text, imported))
        return date;
    return ql::strToDateTime(text);
}

std::string_view WithoutFinalLineBreak(std::string_view text)
{
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
        text.remove_suffix(2);
    return text;
}

} // namespace

// ---- TXLStringList ----

ql::AnsiString TXLStringList::Text() const
{
    ql::AnsiString text;
    for (const ql::AnsiString& item : Items) {
        text += item;
        text += "\r\n";
    }
    return text;
}

void TXLStringList::SetText(std::string_view text)
{
    Items.clear();
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        Items.emplace_back(text.substr(start, i - start));
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
}

// ---- TXLCString ----

TXLCellClass TXLCString::GetCellClass()
{
    return &XLCellClasses::TXLCString;
}

ql::Variant TXLCString::GetValue()
{
    return ql::Variant::fromString(ql::fromAnsi(m_value.View()));
}

void TXLCString::SetValue(const ql::Variant& value)
{
    SetAsString(ql::toAnsi(value.toString()));
}

void TXLCString::SetAsString(const ql::AnsiString& value)
{
    if (m_value == value)
        return;
    m_value = TXLText(value);
    ValueChanged();
}

ql::AnsiString TXLCString::TextDisplay(std::string_view text) const
{
    const QString mask = ql::fromAnsi(FormatMask());
    const QString s = ql::fromAnsi(text);
    // A text that is a number shows as one. The first "." counts as the decimal separator
    // whatever the system uses, so "1.5" and (with "," as separator) "1,5" both read.
    QString copy = s;
    if (const qsizetype dot = copy.indexOf(u'.'); dot >= 0)
        copy[dot] = ql::formatSettings().decimalSeparator;
    if (const std::optional<double> number = ql::strToFloat(copy))
        return ql::toAnsi(FormatNumber(mask, *number));
    if (mask.isEmpty())
        return ql::AnsiString(text);
    // A date format (the letters dates are formatted with; imported workbooks' date formats
    // are kept in them) is no edit mask: as one it would put its letters before the text. It
    // shows a text that reads as a date as that date, and any other text as it is.
    if (ql::isDateTimeFormat(mask)) {
        const std::optional<ql::DateTime> date = DateOfText(s);
        return date ? ql::toAnsi(ql::formatDateTime(mask, *date)) : ql::AnsiString(text);
    }
    return ql::toAnsi(ql::formatMaskText(mask, s));
}

ql::AnsiString TXLCString::GetDisplayText()
{
    return TextDisplay(m_value.View());
}

TXLText TXLCString::BuildText()
{
    const ql::AnsiString display = GetDisplayText();
    if (m_value == display)
        return m_value;
    return TXLText(display);
}

void TXLCString::ReadData(QIODevice& stream)
{
    TXLCell::ReadData(stream);
    m_value = TXLText(ReadString(stream));
    SetFlag(flTextStale);
}

void TXLCString::WriteData(QIODevice& stream)
{
    TXLCell::WriteData(stream);
    WriteString(stream, m_value.View());
}

// ---- TXLCStrings ----

TXLCellClass TXLCStrings::GetCellClass()
{
    return &XLCellClasses::TXLCStrings;
}

void TXLCStrings::DoneValue()
{
    m_items.reset();
    m_lines = TXLText();
}

TXLStringList& TXLCStrings::List()
{
    if (!m_items) {
        m_items = std::make_unique<TXLStringList>();
        m_items->SetText(m_lines.View());
        m_lines = TXLText();
    }
    return *m_items;
}

ql::AnsiString TXLCStrings::ListText() const
{
    return m_items ? m_items->Text() : m_lines.ToString();
}

std::string_view TXLCStrings::ListTextView(ql::AnsiString& buffer) const
{
    if (!m_items)
        return m_lines.View();
    buffer = m_items->Text();
    return buffer;
}

void TXLCStrings::SetListText(std::string_view text)
{
    if (m_items) {
        m_items->SetText(text);
        return;
    }
    // What SetText then Text() give: every line, however it ended, followed by CR LF.
    // A loop, not find_first_of: that searches the two line breaks once for every character.
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; })) {
        m_lines = text.empty() ? TXLText() : TXLText(text, "\r\n");
        return;
    }
    ql::AnsiString lines;
    lines.reserve(text.size() + 2);
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] != '\r' && text[i] != '\n')
            ++i;
        lines.append(text.substr(start, i - start));
        lines += "\r\n";
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
    }
    m_lines = TXLText(lines);
}

int TXLCStrings::ItemCount() const
{
    if (m_items)
        return m_items->Count();
    const std::string_view lines = m_lines.View();
    return int(std::count(lines.begin(), lines.end(), '\n'));
}

ql::Variant TXLCStrings::GetValue()
{
    return ql::Variant::fromString(ql::fromAnsi(GetAsString()));
}

void TXLCStrings::SetValue(const ql::Variant& value)
{
    SetAsString(ql::toAnsi(value.toString()));
}

ql::AnsiString TXLCStrings::GetAsString()
{
    ql::AnsiString buffer;
    const std::string_view text = ListTextView(buffer);
    const std::string_view shorter = WithoutFinalLineBreak(text);
    return ql::AnsiString(shorter.empty() ? text : shorter);
}

void TXLCStrings::SetAsString(const ql::AnsiString& value)
{
    // GetAsString's text, compared without a copy.
    ql::AnsiString buffer;
    const std::string_view text = ListTextView(buffer);
    const std::string_view shorter = WithoutFinalLineBreak(text);
    if (value == (shorter.empty() ? text : shorter))
        return;
    SetListText(value);
    ValueChanged();
}

void TXLCStrings::SetAsInteger(int32_t value)
{
    if (value == m_itemIndex)
        return;
    m_itemIndex = value;
    ValueChanged();
}

TXLValueObject* TXLCStrings::GetAsObject()
{
    return &List();
}

void TXLCStrings::SetAsObject(TXLValueObject* value)
{
    if (!value)
        List().Items.clear();
    else if (auto* list = dynamic_cast<TXLStringList*>(value)) {
        if (list != &List())
            m_items->Items = list->Items;
    } else
        return;
    ValueChanged();
}

ql::AnsiString TXLCStrings::GetDisplayText()
{
    if (m_itemIndex < 0 || m_itemIndex >= ItemCount())
        return TextDisplay({});
    ql::AnsiString buffer;
    return TextDisplay(WithoutFinalLineBreak(ListTextView(buffer)));
}

TXLText TXLCStrings::BuildText()
{
    return TXLText(GetDisplayText());
}

void TXLCStrings::ReadData(QIODevice& stream)
{
    TXLCString::ReadData(stream);
    m_itemIndex = ReadInteger(stream);
    SetListText(ReadString(stream));
    SetFlag(flTextStale);
}

void TXLCStrings::WriteData(QIODevice& stream)
{
    // An editor leaves a trailing empty line behind; it is not stored. Setting the list again
    // from its text less the final line break drops exactly one trailing empty item.
    ql::AnsiString text = ListText();
    if (text.size() > 1 && text[text.size() - 2] == '\r') {
        text.resize(text.size() - 2);
        SetListText(text);
        text = ListText();
        SetFlag(flTextStale);
    }
    TXLCString::WriteData(stream);
    WriteInteger(stream, m_itemIndex);
    WriteString(stream, text);
}

// ---- TXLCUrl ----

TXLCellClass TXLCUrl::GetCellClass()
{
    return &XLCellClasses::TXLCUrl;
}

TXLUrlActions& TXLCUrl::Actions()
{
    // Without a view layer to ask the user, a link that is not plainly a web or mail address
    // stays closed; the grid views install the question when the first grid is made.
    static TXLUrlActions actions {
        [](const QString&) { return false; },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
    };
    return actions;
}

bool TXLCUrl::IsSafeLink(const QString& text)
{
    // The text's own scheme counts: a bare host name is no web address of its own.
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return false;
}

QUrl TXLCUrl::LinkUrl(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Parsed as IsSafeLink parses it, so that what was judged is what opens.
    const QUrl url(t, QUrl::TolerantMode);
    // A one-letter scheme is a drive letter, not a scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    if (QDir::isAbsolutePath(t) || QFileInfo::exists(t))
        return QUrl::fromLocalFile(t);
    return QUrl::fromUserInput(t);
}

bool TXLCUrl::OpenLink(const QString& text)
{
    const QUrl url = LinkUrl(text);
    if (url.isEmpty())
        return false;
    TXLUrlActions& actions = Actions();
    if (!IsSafeLink(text)) {
        if (!actions.Confirm || !actions.Confirm(text.trimmed()))
            return false;
    }
    return actions.Open && actions.Open(url);
}

void TXLCUrl::DblClick()
{
    const QString text = ql::fromAnsi(GetAsString());
    GetFont()->SetColor(clRed);
    if (IsSafeLink(text) || !QCoreApplication::instance()) {
        OpenLink(text);
    } else {
        // The question is a modal loop that may free this cell (a reload, a cleared sheet):
        // it is asked after this handler, with a copy of the text only.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [text] { OpenLink(text); }, Qt::QueuedConnection);
    }
    GetFont()->SetColor(clBlue);
}

// ---- Numbers ----

TXLCellClass TXLCNumber::GetCellClass()
{
    return &XLCellClasses::TXLCNumber;
}

ql::AnsiString TXLCNumber::GetDisplayText()
{
    return ql::toAnsi(FormatNumber(ql::fromAnsi(FormatMask()), GetAsDouble()));
}

TXLCellClass TXLCInteger::GetCellClass()
{
    return &XLCellClasses::TXLCInteger;
}

void TXLCInteger::SetValue(const ql::Variant& value)
{
    const std::optional<QString> text = value.tryToString();
    if (!text)
        return;
    if (const std::optional<int32_t> number = ql::strToInt(*text))
        SetAsInteger(*number);
}

void TXLCInteger::SetAsString(const ql::AnsiString& value)
{
    // Up to nine digits, with a minus sign or none, always fit and read as SetValue reads
    // them; anything else goes the long way.
    const size_t sign = !value.empty() && value[0] == '-' ? 1 : 0;
    const size_t digits = value.size() - sign;
    if (digits == 0 || digits > 9
        || !std::all_of(value.begin() + std::ptrdiff_t(sign), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        TXLCNumber::SetAsString(value);
        return;
    }
    int32_t number = 0;
    for (size_t i = sign; i < value.size(); ++i)
        number = number * 10 + (value[i] - '0');
    SetAsInteger(sign ? -number : number);
}

void TXLCInteger::SetAsInteger(int32_t value)
{
    if (value == m_value)
        return;
    m_value = value;
    ValueChanged();
}

void TXLCInteger::ReadData(QIODevice& stream)
{
    TXLCell::ReadData(stream);
    m_value = ReadInteger(stream);
    SetFlag(flTextStale);
}

void TXLCInteger::WriteData(QIODevice& stream)
{
    TXLCell::WriteData(stream);
    WriteInteger(stream, m_value);
}

TXLCellClass TXLCDouble::GetCellClass()
{
    return &XLCellClasses::TXLCDouble;
}

void TXLCDouble::SetValue(const ql::Variant& value)
{
    const std::optional<QString> text = value.tryToString();
    if (!text || !ql::strToFloat(*text))
        return;
    // The value itself, not its text: the text has only 15 digits.
    if (const std::optional<double> number = value.tryToDouble())
        SetAsDouble(*number);
}

void TXLCDouble::SetAsDouble(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    ValueChanged();
}

void TXLCDouble::ReadData(QIODevice& stream)
{
    TXLCell::ReadData(stream);
    m_value = ReadDouble(stream);
    SetFlag(flTextStale);
}

void TXLCDouble::WriteData(QIODevice& stream)
{
    TXLCell::WriteData(stream);
    WriteDouble(stream, m_value);
}

TXLCellClass TXLCCurrency::GetCellClass()
{
    return &XLCellClasses::TXLCCurrency;
}

void TXLCCurrency::SetValue(const ql::Variant& value)
{
    SetAsCurrency(value.toCurrency());
}

void TXLCCurrency::SetAsCurrency(ql::Currency value)
{
    if (value == m_value)
        return;
    m_value = value;
    ValueChanged();
}

void TXLCCurrency::ReadData(QIODevice& stream)
{
    TXLCell::ReadData(stream);
    m_value = ql::Currency::fromRaw(ReadInt64(stream));
    SetFlag(flTextStale);
}

void TXLCCurrency::WriteData(QIODevice& stream)
{
    TXLCell::WriteData(stream);
    WriteInt64(stream, m_value.raw);
}

// ---- TXLCDateTime ----

TXLCellClass TXLCDateTime::GetCellClass()
{
    return &XLCellClasses::TXLCDateTime;
}

void TXLCDateTime::SetValue(const ql::Variant& value)
{
    if (value.type() != ql::VariantType::String) {
        SetAsDateTime(value.toDouble());
        return;
    }
    const QString text = value.toString();
    std::optional<ql::DateTime> date = ql::strToDateTime(text);
    if (!date)
        date = ql::strToDate(text);
    if (!date)
        date = ql::strToTime(text);
    if (date)
        SetAsDateTime(*date);
}

void TXLCDateTime::SetAsDateTime(ql::DateTime value)
{
    if (value == m_value)
        return;
    m_value = value;
    ValueChanged();
}

ql::AnsiString TXLCDateTime::GetDisplayText()
{
    return ql::toAnsi(ql::formatDateTime(ql::fromAnsi(FormatMask()), m_value));
}

void TXLCDateTime::ReadData(QIODevice& stream)
{
    TXLCell::ReadData(stream);
    m_value = ReadDouble(stream);
    SetFlag(flTextStale);
}

void TXLCDateTime::WriteData(QIODevice& stream)
{
    TXLCell::WriteData(stream);
    WriteDouble(stream, m_value);
}

// ---- TXLCBoolean ----

TXLCellClass TXLCBoolean::GetCellClass()
{
    return &XLCellClasses::TXLCBoolean;
}

void TXLCBoolean::SetValue(const ql::Variant& value)
{
    const std::optional<QString> text = value.tryToString();
    const std::optional<bool> b = text ? ql::strToBool(*text) : std::nullopt;
    SetAsBoolean(b.value_or(false));
}

void TXLCBoolean::SetAsBoolean(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    ValueChanged();
}

ql::AnsiString TXLCBoolean::GetDisplayText()
{
    return m_value ? TextBeforeChar(GetFormat(), ';') : TextAfterChar(GetFormat(), ';');
}

void TXLCBoolean::Draw(TXLDrawInfo& info, QRect& rect)
{
    if (!GetFormat().empty()) {
        TXLValue::Draw(info, rect);
        return;
    }
    const int side = CheckBoxSide(info.Scale);
    if (!info.Canvas || side <= 0)
        return;
    rect = XLPlaceRect(rect, QSize(side, side), info.Layout.HorzAlign, info.Layout.VertAlign);
    QPainter& p = *info.Canvas;
    p.save();
    // A flat box: one line of the button shadow around the window colour.
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(clWindow));
    p.drawRect(rect);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ToQColor(clBtnShadow), 0));
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    if (m_value) {
        const qreal s = side / 13.0;
        const QPointF o = rect.topLeft();
        QPen pen(ToQColor(clWindowText), std::max(1.0, 2 * s));
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        const QPointF mark[] = { o + QPointF(3 * s, 6 * s), o + QPointF(5.5 * s, 8.5 * s), o + QPointF(10 * s, 4 * s) };
        p.drawPolyline(mark, 3);
    }
    p.restore();
}

void TXLCBoolean::KeyPress(char16_t& key)
{
    if (key != u' ')
        return;
    SetAsBoolean(!m_value);
    key = 0;
}

void TXLCBoolean::ReadData(QIODevice& stream)
{
    TXLCell::ReadData(stream);
    m_value = (ReadInteger(stream) & 0xFF) != 0;
    SetFlag(flTextStale);
}

void TXLCBoolean::WriteData(QIODevice& stream)
{
    TXLCell::WriteData(stream);
    WriteInteger(stream, m_value ? 1 : 0);
}

// ---- Binding ----

void XLBindValueClasses()
{
    XLCellClasses::TXLCString.Create = &TXLCell::Make<ql::TXLCString>;
    XLCellClasses::TXLCStrings.Create = &TXLCell::Make<ql::TXLCStrings>;
    XLCellClasses::TXLCUrl.Create = &TXLCell::Make<ql::TXLCUrl>;
    XLCellClasses::TXLCInteger.Create = &TXLCell::Make<ql::TXLCInteger>;
    XLCellClasses::TXLCDouble.Create = &TXLCell::Make<ql::TXLCDouble>;
    XLCellClasses::TXLCCurrency.Create = &TXLCell::Make<ql::TXLCCurrency>;
    XLCellClasses::TXLCDateTime.Create = &TXLCell::Make<ql::TXLCDateTime>;
    XLCellClasses::TXLCBoolean.Create = &TXLCell::Make<ql::TXLCBoolean>;
    XLCellClasses::TXLCPicture.Create = &TXLCell::Make<ql::TXLCPicture>;
}

} // namespace ql
