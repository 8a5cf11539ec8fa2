#include "XLEditors.h"

#include "XLSheet.h"
#include "XLValues.h"
#include "DateTimeFormat.h"
#include "NumberFormat.h"
#include "NumberFormatLexer.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace ql {

namespace {

namespace C = XLCellClasses;

// Width of the number editor's up-down control.
constexpr int UpDownWidth = 16;
// The pick editor's list offers at most this many texts of the column.
constexpr int MaxColumnTexts = 50;

[[noreturn]] void Refuse(const QString& typed, const char16_t* what)
{
    throw EXLGridError(ql::toAnsi(QStringLiteral("\"%1\" is not %2").arg(typed, QString::fromUtf16(what))));
}

// A number the cell cannot hold is no typing error: the message says where its range ends.
[[noreturn]] void RefuseRange(const QString& typed, const char16_t* range)
{
    throw EXLGridError(ql::toAnsi(QStringLiteral("\"%1\" is out of range: %2").arg(typed, QString::fromUtf16(range))));
}

constexpr const char16_t* WholeNumberRange = u"a whole number here lies between -2147483648 and 2147483647";
constexpr const char16_t* AmountRange = u"an amount lies between -922337203685477.5808 and 922337203685477.5807";
constexpr const char16_t* NumberRange = u"a number lies between -1.7E308 and 1.7E308";

// The number a value for a number cell stands for: a text by the typing rule, any other value
// (the number editor's) as it converts.
ql::NumberRead<double> NumberOf(const ql::Variant& value)
{
    if (value.type() == ql::VariantType::String)
        return ql::readNumber(value.toString());
    const std::optional<double> number = value.tryToDouble();
    if (!number || !std::isfinite(*number))
        return { ql::NumberReadOutcome::NotANumber };
    return { ql::NumberReadOutcome::Read, *number };
}

// The same for a whole number of 32 bits: "2.5" is none, "99999999999999" out of range.
ql::NumberRead<int32_t> WholeNumberOf(const ql::Variant& value)
{
    const ql::NumberRead<double> number = NumberOf(value);
    if (number.outcome != ql::NumberReadOutcome::Read)
        return { number.outcome };
    return ql::wholeNumberOf(number.value);
}

// The same for an amount: a text exact to four decimals, a number rounded to them.
ql::NumberRead<ql::Currency> AmountOf(const ql::Variant& value)
{
    if (value.type() == ql::VariantType::String)
        return ql::readAmount(value.toString());
    if (value.type() == ql::VariantType::Currency)
        return { ql::NumberReadOutcome::Read, value.toCurrency() };
    const ql::NumberRead<double> number = NumberOf(value);
    if (number.outcome != ql::NumberReadOutcome::Read)
        return { number.outcome };
    if (const std::optional<ql::Currency> amount = ql::Currency::fromDouble(number.value))
        return { ql::NumberReadOutcome::Read, *amount };
    return { ql::NumberReadOutcome::OutOfRange };
}

// Line breaks of cell texts are CR LF; the text controls use LF.
QString ToControlBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QString ToCellBreaks(QString text)
{
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

QStringList ItemsOf(const TXLStringList& list)
{
    QStringList items;
    items.reserve(list.Count());
    for (const ql::AnsiString& item : list.Items)
        items.append(ql::fromAnsi(item));
    return items;
}

QString ValueText(TXLCell* cell)
{
    try {
        return cell->GetValue().toString();
    } catch (const std::exception&) {
        return ql::fromAnsi(cell->GetAsString());
    }
}

bool AnsiLess(const QString& a, const QString& b)
{
    return ql::ansiCompareText(ql::toAnsi(a), ql::toAnsi(b)) < 0;
}

QDateTime ToPicker(ql::DateTime value)
{
    const std::optional<ql::DateParts> d = ql::decodeDate(value);
    const std::optional<ql::TimeParts> t = ql::decodeTime(value);
    if (!d || !t)
        return {};
    return QDateTime(QDate(d->year, d->month, d->day), QTime(t->hour, t->minute, t->second, t->msec), Qt::UTC);
}

// The day of a value, without its time.
ql::DateTime DayOf(ql::DateTime value)
{
    const std::optional<ql::DateParts> d = ql::decodeDate(value);
    return d ? ql::encodeDate(d->year, d->month, d->day).value_or(0) : 0;
}

// The time of day of a value, without its day.
ql::DateTime TimeOf(ql::DateTime value)
{
    const std::optional<ql::TimeParts> t = ql::decodeTime(value);
    return t ? ql::encodeTime(t->hour, t->minute, t->second, t->msec).value_or(0) : 0;
}

QString QtLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString QtDisplayFormat(const QString& format, const ql::FormatSettings& fs, int depth)
{
    if (depth > 2)
        return {};
    const QString lower = format.toLower();
    const bool twelveHours = lower.contains(u"am/pm") || lower.contains(u"a/p") || lower.contains(u"ampm");
    QString out;
    // Literal characters in a row go into one quoted run: two runs side by side would read as
    // an escaped quote.
    QString literal;
    auto token = [&](const QString& text) {
        if (!literal.isEmpty()) {
            out += QtLiteral(literal);
            literal.clear();
        }
        out += text;
    };
    bool afterHour = false;
    qsizetype i = 0;
    auto run = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < format.size() && format[i + n].toLower() == letter)
            ++n;
        i += n;
        return int(n);
    };
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar l = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            literal += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        bool hour = false;
        if (lower.mid(i, 5) == u"am/pm" || lower.mid(i, 4) == u"ampm" || lower.mid(i, 3) == u"a/p") {
            i += lower.mid(i, 5) == u"am/pm" ? 5 : lower.mid(i, 4) == u"ampm" ? 4 : 3;
            token(c.isUpper() ? QStringLiteral("AP") : QStringLiteral("ap"));
        } else if (l == u'd') {
            const int n = run(l);
            if (n <= 4)
                token(QString(n, u'd'));
            else
                token(QtDisplayFormat(n == 5 ? fs.shortDateFormat : fs.longDateFormat, fs, depth + 1));
        } else if (l == u'm') {
            const int n = run(l);
            if (n >= 3)
                token(n == 3 ? QStringLiteral("MMM") : QStringLiteral("MMMM"));
            else if (afterHour)
                token(n == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
            else
                token(n == 1 ? QStringLiteral("M") : QStringLiteral("MM"));
        } else if (l == u'y') {
            token(run(l) <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
        } else if (l == u'h') {
            token(QString(run(l) == 1 ? 1 : 2, twelveHours ? u'h' : u'H'));
            hour = true;
        } else if (l == u'n') {
            token(run(l) == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
        } else if (l == u's') {
            token(run(l) == 1 ? QStringLiteral("s") : QStringLiteral("ss"));
        } else if (l == u'z') {
            token(run(l) < 3 ? QStringLiteral("z") : QStringLiteral("zzz"));
        } else if (l == u't') {
            token(QtDisplayFormat(run(l) == 1 ? fs.shortTimeFormat : fs.longTimeFormat, fs, depth + 1));
        } else if (l == u'c') {
            ++i;
            token(QtDisplayFormat(fs.shortDateFormat, fs, depth + 1) + QStringLiteral("' '")
                + QtDisplayFormat(fs.longTimeFormat, fs, depth + 1));
        } else {
            ++i;
            literal += c == u'/' ? fs.dateSeparator : c == u':' ? fs.timeSeparator : c;
            // Literals between an hour and "m" do not end the hour.
            continue;
        }
        afterHour = hour;
    }
    token(QString());
    return out;
}

// The edit text that shows value in the mask's positions: a text that is already an edit text
// of the mask (literals in place, as a cell's display text is) is taken as it stands.
QString EditTextOf(const ql::EditMask& mask, const QString& value)
{
    const auto& positions = mask.positions();
    const qsizetype n = qsizetype(positions.size());
    bool laidOut = value.size() == n;
    for (qsizetype i = 0; laidOut && i < n; ++i) {
        if (positions[size_t(i)].charClass == ql::EditMask::CharClass::Literal
            && value[i] != positions[size_t(i)].literal)
            laidOut = false;
    }
    if (!laidOut) {
        const QString shown = mask.editText(value);
        return mask.blanksFirst() ? shown.right(n) : shown.left(n);
    }
    QString shown = value;
    for (qsizetype i = 0; i < n; ++i) {
        if (positions[size_t(i)].charClass != ql::EditMask::CharClass::Literal && shown[i] == u' ')
            shown[i] = mask.blank();
    }
    return shown;
}

// The number editor's format: a section's placeholders without its text, which the editor
// would show and then could not read back ("0.0 each" would show "1.5e", "000-000" a dash).
QString PlaceholdersOf(const ql::NumberFormatSection& section)
{
    using Kind = ql::NumberFormatToken::Kind;
    QString out;
    for (const ql::NumberFormatToken& t : section.tokens) {
        switch (t.kind) {
        case Kind::Zero:
            out += u'0';
            break;
        case Kind::Hash:
            out += u'#';
            break;
        case Kind::Point:
            out += u'.';
            break;
        case Kind::Grouping:
            out += u',';
            break;
        case Kind::Exponent:
            out += t.text + (t.exponentPlus ? u'+' : u'-') + QString(t.exponentWidth, u'0');
            break;
        case Kind::Percent:
        case Kind::Literal:
            break;
        }
    }
    return out;
}

} // namespace

// ---- Storing ----

void XLStoreCellValue(TXLCell* cell, const ql::Variant& value, const QString& typed)
{
    const TXLCellClass cellClass = cell->GetCellClass();
    auto is = [cellClass](const TXLCellClassInfo& c) { return cellClass && cellClass->InheritsFrom(&c); };
    // Cells keep Windows-1251 text: a character outside it would silently become "?".
    if (value.type() == ql::VariantType::String) {
        const QString text = value.toString();
        const QString kept = ql::fromAnsi(ql::toAnsi(text));
        if (kept != text) {
            qsizetype i = 0;
            while (i + 1 < text.size() && i < kept.size() && kept[i] == text[i])
                ++i;
            const QString code = QString::number(text[i].unicode(), 16).toUpper().rightJustified(4, u'0');
            RaiseGridError(ql::toAnsi(QStringLiteral("The character U+%1 cannot be stored in a cell").arg(code)));
        }
    }
    // The value classes that would pass over a value they cannot read are asked first; numbers
    // are read once, by the typing rule, and handed over as what was read.
    using Outcome = ql::NumberReadOutcome;
    ql::Variant read = value;
    if (is(C::TXLCInteger)) {
        const ql::NumberRead<int32_t> whole = WholeNumberOf(value);
        if (whole.outcome == Outcome::OutOfRange)
            RefuseRange(typed, WholeNumberRange);
        if (whole.outcome != Outcome::Read)
            Refuse(typed, u"a whole number");
        read = ql::Variant::fromInt(whole.value);
    } else if (is(C::TXLCDouble)) {
        const ql::NumberRead<double> number = NumberOf(value);
        if (number.outcome == Outcome::OutOfRange)
            RefuseRange(typed, NumberRange);
        if (number.outcome != Outcome::Read)
            Refuse(typed, u"a number");
        if (value.type() == ql::VariantType::String)
            read = ql::Variant::fromDouble(number.value);
    } else if (is(C::TXLCCurrency)) {
        const ql::NumberRead<ql::Currency> amount = AmountOf(value);
        if (amount.outcome == Outcome::OutOfRange)
            RefuseRange(typed, AmountRange);
        if (amount.outcome != Outcome::Read)
            Refuse(typed, u"an amount");
        read = ql::Variant::fromCurrency(amount.value);
    } else if (is(C::TXLCDateTime)) {
        if (value.type() == ql::VariantType::String) {
            const QString text = value.toString();
            if (!ql::strToDateTime(text) && !ql::strToDate(text) && !ql::strToTime(text))
                Refuse(typed, u"a date or time");
        } else if (!value.tryToDouble()) {
            Refuse(typed, u"a date or time");
        }
    } else if (is(C::TXLCBoolean)) {
        const std::optional<QString> text = value.tryToString();
        if (!text || !ql::strToBool(*text))
            Refuse(typed, u"True or False");
    }
    try {
        cell->SetValue(read);
    } catch (const ql::ConversionError&) {
        Refuse(typed, is(C::TXLCCurrency) ? u"an amount" : u"a value this cell can hold");
    }
}

// ---- TXLMaskEdit ----

// Sits first among the edit's event filters, before the host's key handling.
class TXLMaskEdit::CaretKeys : public QObject {
public:
    explicit CaretKeys(TXLMaskEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == m_edit && event->type() == QEvent::KeyPress
            && m_edit->TakeCaretKey(static_cast<QKeyEvent*>(event));
    }

private:
    TXLMaskEdit* m_edit;
};

TXLMaskEdit::TXLMaskEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_caretKeys(new CaretKeys(this))
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    installEventFilter(m_caretKeys);
    connect(this, &QLineEdit::textChanged, this, [this] { FitHeight(); });
    UpdateMargins();
}

TXLMaskEdit::~TXLMaskEdit() = default;

void TXLMaskEdit::SetIndent(int value)
{
    if (value == m_indent)
        return;
    m_indent = value;
    UpdateMargins();
}

void TXLMaskEdit::SetAlignment(THorzAlign value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    setAlignment(XLQtAlignment(value) | Qt::AlignVCenter);
    UpdateMargins();
}

void TXLMaskEdit::UpdateMargins()
{
    ApplyMargins(0);
}

void TXLMaskEdit::ApplyMargins(int extraRight)
{
    const TXLMargins m = XLMarginsByAlignment(m_indent, extraRight, m_alignment);
    setTextMargins(m.Left, 0, m.Right, 0);
}

void TXLMaskEdit::FitHeight()
{
    if (m_fitting)
        return;
    m_fitting = true;
    // A single-line edit shows one line however long the text is.
    int height = XLEditHeight(font());
    if (const QWidget* parent = parentWidget())
        height = std::min(height, std::max(parent->contentsRect().height(), 1));
    resize(width(), height);
    m_fitting = false;
}

void TXLMaskEdit::PostCancelSelection()
{
    QMetaObject::invokeMethod(
        this, [this] { deselect(); }, Qt::QueuedConnection);
}

void TXLMaskEdit::SetEditMask(const QString& mask)
{
    if (mask == m_mask.text())
        return;
    const QString value = Text();
    m_mask = ql::EditMask(mask);
    SetText(value);
}

QString TXLMaskEdit::Text() const
{
    return m_mask.isEmpty() ? text() : m_mask.valueFromEditText(text());
}

void TXLMaskEdit::SetText(const QString& value)
{
    setText(m_mask.isEmpty() ? value : EditTextOf(m_mask, value));
}

void TXLMaskEdit::KeepCaretKeysFirst()
{
    // Installing again puts the filter in front of any installed since.
    installEventFilter(m_caretKeys);
}

bool TXLMaskEdit::TakeCaretKey(QKeyEvent* event)
{
    if (m_mask.isEmpty() || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right))
        return false;
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    if (selectedText().size() > 1)
        return false;
    const bool inside = event->key() == Qt::Key_Left ? cursorPosition() > 0 : cursorPosition() < text().size();
    if (!inside)
        return false;
    QLineEdit::keyPressEvent(event);
    return true;
}

bool TXLMaskEdit::event(QEvent* event)
{
    // Delete edits the text; a menu never takes it as its shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && !(key->modifiers() & ~Qt::KeypadModifier)) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

qsizetype TXLMaskEdit::NextInputPosition(qsizetype from) const
{
    const auto& positions = m_mask.positions();
    for (qsizetype i = std::max<qsizetype>(from, 0); i < qsizetype(positions.size()); ++i) {
        if (positions[size_t(i)].charClass != ql::EditMask::CharClass::Literal)
            return i;
    }
    return -1;
}

QString TXLMaskEdit::BlankedSelection(qsizetype& caret) const
{
    const auto& positions = m_mask.positions();
    QString t = text();
    if (t.size() < qsizetype(positions.size()))
        t += QString(qsizetype(positions.size()) - t.size(), m_mask.blank());
    caret = cursorPosition();
    if (!hasSelectedText())
        return t;
    caret = selectionStart();
    const qsizetype end = std::min<qsizetype>(caret + selectedText().size(), qsizetype(positions.size()));
    for (qsizetype i = caret; i < end; ++i) {
        if (positions[size_t(i)].charClass != ql::EditMask::CharClass::Literal)
            t[i] = m_mask.blank();
    }
    return t;
}

void TXLMaskEdit::TypeMasked(const QString& chars)
{
    const auto& positions = m_mask.positions();
    const qsizetype n = qsizetype(positions.size());
    qsizetype caret = 0;
    QString t = BlankedSelection(caret);
    bool accepted = false;
    for (const QChar c : chars) {
        // A literal typed at its own place only moves on.
        if (caret < n && positions[size_t(caret)].charClass == ql::EditMask::CharClass::Literal
            && positions[size_t(caret)].literal == c) {
            ++caret;
            accepted = true;
            continue;
        }
        const qsizetype p = NextInputPosition(caret);
        if (p < 0 || !m_mask.accepts(p, c))
            break;
        t[p] = m_mask.convertCase(p, c);
        caret = p + 1;
        while (caret < n && positions[size_t(caret)].charClass == ql::EditMask::CharClass::Literal)
            ++caret;
        accepted = true;
    }
    if (!accepted)
        return;
    if (t != text())
        setText(t);
    setCursorPosition(int(caret));
}

void TXLMaskEdit::BlankMasked(bool backwards)
{
    qsizetype caret = 0;
    QString t = BlankedSelection(caret);
    if (!hasSelectedText()) {
        const auto& positions = m_mask.positions();
        qsizetype p = -1;
        if (backwards) {
            // Text put in past the mask (a paste by menu, an input method) leaves the caret
            // behind the last position.
            p = std::min(caret, qsizetype(positions.size())) - 1;
            while (p >= 0 && positions[size_t(p)].charClass == ql::EditMask::CharClass::Literal)
                --p;
            if (p >= 0)
                caret = p;
        } else {
            p = NextInputPosition(caret);
        }
        if (p < 0 || p >= t.size())
            return;
        t[p] = m_mask.blank();
    }
    if (t != text())
        setText(t);
    setCursorPosition(int(caret));
}

void TXLMaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_mask.isEmpty() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->matches(QKeySequence::Paste)) {
        TypeMasked(QGuiApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        copy();
        if (hasSelectedText())
            BlankMasked(false);
        return;
    }
    if (event->key() == Qt::Key_Backspace && !(mods & ~Qt::ShiftModifier)) {
        BlankMasked(true);
        return;
    }
    if (event->key() == Qt::Key_Delete && !mods) {
        BlankMasked(false);
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()
        && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        TypeMasked(typed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TXLMaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_mask.isEmpty() || isReadOnly() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Committed text goes into the mask's positions as typed keys do; the edit itself would
    // insert it and push the text past the mask.
    TypeMasked(event->commitString());
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
}

void TXLMaskEdit::focusInEvent(QFocusEvent* event)
{
    KeepCaretKeysFirst();
    QLineEdit::focusInEvent(event);
}

void TXLMaskEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateMargins();
        FitHeight();
    }
}

void TXLMaskEdit::EditorLoad(TXLCell* cell)
{
    SetEditMask(ql::fromAnsi(cell->GetFormat()));
    SetText(ql::fromAnsi(cell->GetText()));
    m_loadedText = text();
    FitHeight();
    if (m_mask.isEmpty())
        PostCancelSelection();
    KeepCaretKeysFirst();
}

void TXLMaskEdit::EditorStore(TXLCell* cell)
{
    // The display text stored back unchanged would round or reformat the value.
    if (text() == m_loadedText)
        return;
    const QString value = Text();
    XLStoreCellValue(cell, ql::Variant::fromString(value), value);
}

void TXLMaskEdit::EditorLayout(const TXLLayout& layout)
{
    SetIndent(layout.Indent);
    SetAlignment(layout.HorzAlign);
}

// ---- TXLUpDown ----

TXLUpDown::TXLUpDown(QWidget* parent)
    : QWidget(parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    for (QToolButton* button : { m_up, m_down }) {
        button->setArrowType(button == m_up ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, button] {
            if (OnStep)
                OnStep(button == m_up ? 1 : -1);
        });
    }
    setFocusPolicy(Qt::NoFocus);
}

void TXLUpDown::SetPosition(int value)
{
    m_position = std::clamp(value, -32768, 32767);
}

void TXLUpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

// ---- TXLNumEdit ----

TXLNumEdit::TXLNumEdit(QWidget* parent)
    : TXLMaskEdit(parent)
    , m_upDown(new TXLUpDown(this))
{
    m_upDown->OnStep = [this](int direction) { Step(direction * m_increment); };
    SetFormat(QStringLiteral("0"));
    UpdateMargins();
    PlaceControls();
}

QString TXLNumEdit::AllowedChars(bool minus, bool noDecimals)
{
    QString chars = QStringLiteral("0123456789+");
    if (minus)
        chars += u'-';
    if (!noDecimals) {
        chars += ql::formatSettings().decimalSeparator;
        chars += QStringLiteral("Ee");
    }
    return chars;
}

bool TXLNumEdit::IsValidChar(QChar key) const
{
    if (key == u'\b')
        return true;
    const bool minus = !(m_minValue < m_maxValue && m_minValue >= 0);
    // What the key replaces does not count: typing over a selected "1.5" may start with a separator.
    QString rest = text();
    if (hasSelectedText())
        rest.remove(selectionStart(), selectedText().size());
    const bool noDecimals = m_integerOnly || rest.contains(ql::formatSettings().decimalSeparator);
    // A grouping character goes in, so that one out of place is refused when the number is
    // read, not dropped: "3,5" typed for three and a half must not become 35.
    return AllowedChars(minus, noDecimals).contains(key) || ql::isDigitGrouping(key);
}

double TXLNumEdit::ParseText()
{
    if (m_busy)
        return m_value;
    QString text = this->text();
    if (OnSaveCell)
        OnSaveCell(this, text);
    // The typing rule of every number cell: decimals stay even for integer-only formats (a pasted
    // "2.5" must not read as 25), grouping only where it groups, nothing else beside the number
    // (a pasted "12 kg" or "abc" is not read as 12 or 0).
    double value = 0;
    if (const QString number = text.trimmed(); !number.isEmpty()) {
        const ql::NumberRead<double> read = ql::readNumber(number);
        if (read.outcome == ql::NumberReadOutcome::OutOfRange)
            RefuseRange(text, NumberRange);
        if (read.outcome != ql::NumberReadOutcome::Read)
            Refuse(text, u"a number");
        value = read.value;
    }
    if (m_minValue < m_maxValue && (value < m_minValue || value > m_maxValue))
        RaiseGridError("Value out of range!");
    m_value = value;
    return value;
}

double TXLNumEdit::Value()
{
    return ParseText();
}

void TXLNumEdit::SetValue(double value)
{
    if (m_minValue < m_maxValue)
        value = std::clamp(value, m_minValue, m_maxValue);
    // nearbyint rounds halves to even under the default rounding mode.
    if (m_integerOnly && std::isfinite(value))
        value = std::nearbyint(value);
    m_value = value;
    const double position = std::isfinite(value) ? std::clamp(std::nearbyint(value), -32768.0, 32767.0) : 0.0;
    m_upDown->SetPosition(int(position));
    ShowValue();
}

void TXLNumEdit::ShowValue()
{
    m_busy = true;
    setText(ql::formatFloat(m_format, m_value));
    m_busy = false;
}

void TXLNumEdit::SetFormat(const QString& text)
{
    const qsizetype bar = text.indexOf(u'|');
    // The first section, as the display reads it (a quoted ";" or "%" is text).
    const ql::NumberFormatSection section = ql::lexNumberFormat(bar < 0 ? text : text.left(bar)).front();
    QString filtered = PlaceholdersOf(section);
    // A percent format shows the value unscaled: two more decimals keep its precision. Compared
    // with them, so that "0.0%" after "0.0" is a change of format.
    if (filtered.contains(u'.') && section.percent)
        filtered += QStringLiteral("##");
    if (filtered != m_format) {
        m_integerOnly = !filtered.contains(u'.');
        m_format = filtered;
        ShowValue();
        m_increment = 1;
        if (!m_integerOnly) {
            for (const QChar c : QStringView(m_format).mid(m_format.indexOf(u'.') + 1)) {
                if (c == u'#' || c == u'0')
                    m_increment /= 10;
            }
        }
    }
    const QString options = bar < 0 ? QString() : text.mid(bar + 1).toUpper();
    SetSpinner(options.contains(u'S'));
}

void TXLNumEdit::SetMinValue(double value)
{
    m_minValue = value;
    emit textChanged(text());
}

void TXLNumEdit::SetMaxValue(double value)
{
    m_maxValue = value;
    emit textChanged(text());
}

void TXLNumEdit::SetSpinner(bool value)
{
    if (value == Spinner())
        return;
    if (value) {
        m_spinner = new QScrollBar(Qt::Vertical, this);
        m_spinner->setRange(-100, 100);
        m_spinner->setValue(0);
        m_spinner->setFocusPolicy(Qt::NoFocus);
        connect(m_spinner, &QScrollBar::valueChanged, this, [this](int position) { SpinMoved(position); });
        m_spinner->show();
    } else {
        delete m_spinner;
        m_spinner = nullptr;
    }
    UpdateMargins();
    PlaceControls();
}

void TXLNumEdit::Step(double delta)
{
    try {
        SetValue(Value() + delta);
    } catch (const EXLGridError&) {
        // A text out of range or no number is left for the user to mend.
        QApplication::beep();
    }
}

void TXLNumEdit::SpinMoved(int position)
{
    if (position == 0)
        return;
    // Up on the bar lowers its position and raises the value.
    Step(position > 0 ? -m_increment : m_increment);
    m_spinner->setValue(0);
}

void TXLNumEdit::UpdateMargins()
{
    const int spinner = m_spinner ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    ApplyMargins(UpDownWidth + spinner);
}

void TXLNumEdit::PlaceControls()
{
    const QRect r = rect();
    m_upDown->setGeometry(r.right() + 1 - UpDownWidth, r.top(), UpDownWidth, r.height());
    if (m_spinner) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        m_spinner->setGeometry(r.right() + 1 - UpDownWidth - extent, r.top(), extent, std::min(r.height(), 2 * extent));
    }
}

void TXLNumEdit::resizeEvent(QResizeEvent* event)
{
    TXLMaskEdit::resizeEvent(event);
    PlaceControls();
}

void TXLNumEdit::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ShiftModifier && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        Step(event->key() == Qt::Key_Up ? m_increment : -m_increment);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint()
        && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        for (const QChar c : typed) {
            if (!IsValidChar(c))
                return;
        }
    }
    TXLMaskEdit::keyPressEvent(event);
}

void TXLNumEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed text is filtered as typed keys are.
    const QString typed = event->commitString();
    if (std::all_of(typed.begin(), typed.end(), [this](QChar c) { return IsValidChar(c); })) {
        TXLMaskEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    TXLMaskEdit::inputMethodEvent(&rest);
}

void TXLNumEdit::EditorLoad(TXLCell* cell)
{
    SetFormat(ql::fromAnsi(cell->GetFormat()));
    if (m_format.isEmpty())
        m_integerOnly = cell->GetCellClass() == &C::TXLCInteger;
    double value = 0;
    try {
        value = cell->GetValue().toDouble();
    } catch (const std::exception&) {
        value = 0;
    }
    SetValue(value);
    m_loadedText = text();
    PostCancelSelection();
}

void TXLNumEdit::EditorStore(TXLCell* cell)
{
    // Stored back unchanged, the shown text would round the value to the format.
    if (text() == m_loadedText)
        return;
    const QString typed = text();
    const double value = Value();
    XLStoreCellValue(cell, ql::Variant::fromDouble(value), typed);
}

// ---- TXLMemo ----

TXLMemo::TXLMemo(QWidget* parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
    connect(this, &QTextEdit::textChanged, this, [this] { FitHeight(); });
    UpdateMargins();
}

void TXLMemo::SetIndent(int value)
{
    if (value == m_indent)
        return;
    m_indent = value;
    UpdateMargins();
}

void TXLMemo::SetAlignment(THorzAlign value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    UpdateMargins();
}

void TXLMemo::UpdateMargins()
{
    const TXLMargins m = XLMarginsByAlignment(m_indent, 0, m_alignment);
    setViewportMargins(m.Left, 0, m.Right, 0);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(XLQtAlignment(m_alignment));
    document()->setDefaultTextOption(option);
}

void TXLMemo::FitHeight()
{
    if (m_fitting)
        return;
    m_fitting = true;
    // "." makes a trailing empty line count.
    resize(width(), XLFittedHeight(this, toPlainText() + u'.', m_indent, m_alignment));
    m_fitting = false;
}

void TXLMemo::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateMargins();
        FitHeight();
    }
}

void TXLMemo::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // Another width wraps the text into another number of lines.
    if (event->size().width() != event->oldSize().width())
        FitHeight();
}

void TXLMemo::keyPressEvent(QKeyEvent* event)
{
    // The memo shows all its lines, so a page is the whole text. Qt's own page step measures the
    // viewport of a fitted, scroll-less edit and can leave the cursor beyond the document's end.
    const int key = event->key();
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        QTextCursor c = textCursor();
        c.movePosition(key == Qt::Key_PageUp ? QTextCursor::Start : QTextCursor::End,
            event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(c);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TXLMemo::EditorLoad(TXLCell* cell)
{
    if (auto* list = dynamic_cast<TXLStringList*>(cell->GetAsObject()))
        setPlainText(ItemsOf(*list).join(u'\n'));
    else
        setPlainText(ToControlBreaks(ValueText(cell)));
    m_loadedText = document()->toRawText();
    UpdateMargins();
    FitHeight();
    QMetaObject::invokeMethod(
        this,
        [this] {
            QTextCursor cursor = textCursor();
            cursor.clearSelection();
            setTextCursor(cursor);
        },
        Qt::QueuedConnection);
}

void TXLMemo::EditorStore(TXLCell* cell)
{
    // The raw text keeps no-break spaces, which the plain text turns into blanks.
    QString text = document()->toRawText();
    // Stored back unchanged, a text with bare line feeds would get CR LF breaks.
    if (text == m_loadedText)
        return;
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text = ToCellBreaks(text);
    XLStoreCellValue(cell, ql::Variant::fromString(text), text);
}

void TXLMemo::EditorLayout(const TXLLayout& layout)
{
    SetIndent(layout.Indent);
    SetAlignment(layout.HorzAlign);
}

// ---- TXLPickEdit ----

TXLPickEdit::TXLPickEdit(QWidget* parent)
    : TXLPickEdit(parent, false)
{
}

TXLPickEdit::TXLPickEdit(QWidget* parent, bool dropDownList)
    : QWidget(parent)
    , m_list(new TPickList(this))
{
    m_list->SetDropDownList(dropDownList);
    setFocusProxy(m_list);
    setFixedHeight(XLEditHeight(font()));
    PlaceList();
}

QStringList TXLPickEdit::Items() const
{
    QStringList items;
    for (int i = 0; i < m_list->count(); ++i)
        items.append(m_list->itemText(i));
    return items;
}

void TXLPickEdit::SetItems(const QStringList& items)
{
    const QString text = m_list->currentText();
    QStringList sorted = items;
    if (m_sorted)
        std::stable_sort(sorted.begin(), sorted.end(), AnsiLess);
    m_list->clear();
    m_list->addItems(sorted);
    // Filling an empty list selects its first item; the text stays what it was.
    m_list->setCurrentIndex(-1);
    if (m_list->isEditable())
        m_list->setEditText(text);
}

int TXLPickEdit::ItemIndex() const
{
    const int index = m_list->currentIndex();
    if (!m_list->isEditable())
        return index;
    // The list keeps its index while other text is typed.
    const QString text = m_list->currentText();
    if (index >= 0 && m_list->itemText(index) == text)
        return index;
    return m_list->FindExact(text);
}

void TXLPickEdit::SetItemIndex(int value)
{
    m_list->setCurrentIndex(value >= 0 && value < m_list->count() ? value : -1);
}

void TXLPickEdit::SetText(const QString& value)
{
    if (m_list->isEditable())
        m_list->setEditText(value);
    else
        m_list->setCurrentIndex(m_list->FindExact(value));
}

int TXLPickEdit::MaxLength() const
{
    return m_list->lineEdit() ? m_list->lineEdit()->maxLength() : 32767;
}

void TXLPickEdit::SetMaxLength(int value)
{
    if (QLineEdit* edit = m_list->lineEdit())
        edit->setMaxLength(value);
}

void TXLPickEdit::SetSorted(bool value)
{
    if (value == m_sorted)
        return;
    m_sorted = value;
    if (value)
        SetItems(Items());
}

int TXLPickEdit::GetEditHeight() const
{
    return XLEditHeight(font());
}

void TXLPickEdit::PlaceList()
{
    // Only the edit part lies inside the editor: the list's frame (and the button of a list
    // with free text) fall outside and are clipped.
    QStyleOptionComboBox option;
    option.initFrom(m_list);
    option.editable = m_list->isEditable();
    option.frame = true;
    option.rect = QRect(0, 0, 1000, 100);
    QStyle* style = m_list->style();
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_list);
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, m_list);
    const int left = field.left();
    const int top = field.top();
    const int bottom = option.rect.bottom() - field.bottom();
    const int right = m_list->isEditable() ? option.rect.right() - field.right() : option.rect.right() - arrow.right();
    m_list->setGeometry(-left, -top, width() + left + right, height() + top + bottom);
}

void TXLPickEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceList();
}

void TXLPickEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setFixedHeight(GetEditHeight());
        PlaceList();
    }
}

QStringList TXLPickEdit::ColumnTexts(TXLCell* cell)
{
    TXLSection* section = cell->GetSection();
    if (!section)
        return {};
    const TXLRect rect = cell->GetRect();
    std::vector<ql::AnsiString> texts;
    auto less = [](const ql::AnsiString& a, const ql::AnsiString& b) { return ql::ansiCompareText(a, b) < 0; };
    for (int row = 0; row < rect.Bottom && int(texts.size()) < MaxColumnTexts; ++row) {
        const TXLRow* line = section->Row(row);
        TXLCell* other = line ? line->Get(rect.Left) : nullptr;
        if (!other)
            continue;
        ql::AnsiString text;
        try {
            text = other->GetAsString();
        } catch (const std::exception&) {
            continue;
        }
        text = text.substr(0, text.find_first_of("\r\n"));
        // An empty text offers nothing to pick.
        if (text.empty())
            continue;
        const auto at = std::lower_bound(texts.begin(), texts.end(), text, less);
        if (at != texts.end() && ql::ansiSameText(*at, text))
            continue;
        texts.insert(at, std::move(text));
    }
    QStringList items;
    for (const ql::AnsiString& text : texts)
        items.append(ql::fromAnsi(text));
    return items;
}

void TXLPickEdit::EditorAttach(QWidget*& inputControl)
{
    inputControl = m_list;
}

void TXLPickEdit::EditorLoad(TXLCell* cell)
{
    if (auto* list = dynamic_cast<TXLStringList*>(cell->GetAsObject())) {
        SetItems(ItemsOf(*list));
        SetItemIndex(cell->GetAsInteger());
    } else {
        SetItems(ColumnTexts(cell));
        SetText(ql::fromAnsi(cell->GetText()));
    }
    m_loadedText = Text();
}

void TXLPickEdit::EditorStore(TXLCell* cell)
{
    if (dynamic_cast<TXLStringList*>(cell->GetAsObject())) {
        const int index = ItemIndex();
        // A list cell holds an index: a text of its own would be lost.
        if (index < 0 && !Text().isEmpty())
            throw EXLGridError(ql::toAnsi(QStringLiteral("\"%1\" is not in the list").arg(Text())));
        cell->SetAsInteger(index);
        return;
    }
    // The display text stored back unchanged would reformat the value or fail to read.
    if (Text() == m_loadedText)
        return;
    XLStoreCellValue(cell, ql::Variant::fromString(Text()), Text());
}

void TXLPickEdit::EditorLayout(const TXLLayout& layout)
{
    m_list->SetMargins(layout.Indent, 0);
    m_list->SetAlignment(layout.HorzAlign);
}

// ---- TXLComboBox ----

TXLComboBox::TXLComboBox(QWidget* parent)
    : TXLPickEdit(parent, true)
{
}

void TXLComboBox::EditorLoad(TXLCell* cell)
{
    if (auto* list = dynamic_cast<TXLStringList*>(cell->GetAsObject())) {
        SetItems(ItemsOf(*list));
        SetItemIndex(cell->GetAsInteger());
    } else {
        QString text = ToControlBreaks(ValueText(cell));
        if (text.endsWith(u'\n'))
            text.chop(1);
        SetItems(text.isEmpty() ? QStringList() : text.split(u'\n'));
        SetItemIndex(List()->FindExact(ql::fromAnsi(cell->GetText())));
    }
    const int height = GetEditHeight();
    for (int i = 0; i < List()->count(); ++i)
        List()->setItemData(i, QSize(0, height), Qt::SizeHintRole);
    m_loadedText = Text();
}

void TXLComboBox::EditorStore(TXLCell* cell)
{
    const int index = ItemIndex();
    if (dynamic_cast<TXLStringList*>(cell->GetAsObject()))
        cell->SetAsInteger(index);
    else if (Text() != m_loadedText) // nothing picked: the cell keeps its text
        XLStoreCellValue(cell, ql::Variant::fromInt(index), Text());
}

// ---- Date and time pickers ----

TXLDateTimePicker::TXLDateTimePicker(QWidget* parent)
    : QWidget(parent)
    , m_picker(new QDateTimeEdit(this))
{
    m_picker->setCalendarPopup(false);
    // The cell's wall-clock value, never shifted by daylight saving.
    m_picker->setTimeSpec(Qt::UTC);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_picker);
    setFixedHeight(XLEditHeight(font()));
    PlacePicker();
}

void TXLDateTimePicker::PlacePicker()
{
    // The picker's border lies outside the editor and is clipped.
    m_picker->setGeometry(rect().adjusted(-3, -3, 3, 3));
}

void TXLDateTimePicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlacePicker();
}

void TXLDateTimePicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        setFixedHeight(XLEditHeight(font()));
        PlacePicker();
    }
}

void TXLDateTimePicker::EditorAttach(QWidget*& inputControl)
{
    inputControl = m_picker;
}

void TXLDateTimePicker::LoadValue(TXLCell* cell)
{
    try {
        m_loaded = cell->GetValue().toDateTime();
    } catch (const std::exception&) {
        m_loaded = ql::now();
    }
    QDateTime shown = ToPicker(m_loaded);
    if (!shown.isValid()) {
        m_loaded = ql::now();
        shown = ToPicker(m_loaded);
    }
    m_picker->setDateTime(shown);
    m_shown = m_picker->dateTime();
}

void TXLDateTimePicker::EditorStore(TXLCell* cell)
{
    // A value the picker could not show was loaded as now: untouched, it must not replace the cell's.
    if (m_picker->dateTime() == m_shown)
        return;
    XLStoreCellValue(cell, ql::Variant::fromDate(DateTime()), m_picker->text());
}

TXLDateEdit::TXLDateEdit(QWidget* parent)
    : TXLDateTimePicker(parent)
{
    Picker()->setDisplayFormat(XLQtDisplayFormat(ql::formatSettings().shortDateFormat));
}

ql::DateTime TXLDateEdit::DateTime() const
{
    const QDate date = Picker()->date();
    if (date == m_shown.date())
        return m_loaded;
    // The cell keeps its time of day.
    const std::optional<ql::DateTime> day = ql::encodeDate(date.year(), date.month(), date.day());
    return day ? ql::combineDateTime(*day, TimeOf(m_loaded)) : m_loaded;
}

void TXLDateEdit::EditorLoad(TXLCell* cell)
{
    Picker()->setDisplayFormat(XLQtDisplayFormat(ql::formatSettings().shortDateFormat));
    LoadValue(cell);
}

TXLTimeEdit::TXLTimeEdit(QWidget* parent)
    : TXLDateTimePicker(parent)
{
    Picker()->setDisplayFormat(XLQtDisplayFormat(ql::formatSettings().longTimeFormat));
}

ql::DateTime TXLTimeEdit::DateTime() const
{
    const QTime time = Picker()->time();
    if (time == m_shown.time())
        return m_loaded;
    // The cell keeps its day.
    const std::optional<ql::DateTime> t = ql::encodeTime(time.hour(), time.minute(), time.second(), time.msec());
    return t ? ql::combineDateTime(DayOf(m_loaded), *t) : m_loaded;
}

void TXLTimeEdit::EditorLoad(TXLCell* cell)
{
    Picker()->setDisplayFormat(XLQtDisplayFormat(ql::formatSettings().longTimeFormat));
    LoadValue(cell);
}

QString XLQtDisplayFormat(const QString& format, const ql::FormatSettings& fs)
{
    return QtDisplayFormat(format, fs, 0);
}

// ---- Binding ----

void BindXLEditors()
{
    namespace E = XLEditorClasses;
    E::TXLPickEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLPickEdit(parent); };
    E::TXLMemo.Create = [](QWidget* parent) -> QWidget* { return new TXLMemo(parent); };
    E::TXLMaskEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLMaskEdit(parent); };
    E::TXLComboBox.Create = [](QWidget* parent) -> QWidget* { return new TXLComboBox(parent); };
    E::TXLNumEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLNumEdit(parent); };
    E::TXLDateEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLDateEdit(parent); };
    E::TXLTimeEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLTimeEdit(parent); };
}

} // namespace ql
