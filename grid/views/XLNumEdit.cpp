#include "XLNumEdit.h"

#include "XLEditorSupport.h"
#include "XLSheet.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace ql {

using namespace xleditors;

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

} // namespace ql
