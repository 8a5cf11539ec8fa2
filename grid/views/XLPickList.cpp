#include "XLPickList.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <climits>

namespace ql {

namespace {

// Room above and below the text inside an edit window without a border.
constexpr int EditTextExtra = 4;
// How much of an item a completion takes over at most.
constexpr int MaxCompletion = 1024;

int TextHeight(const QFont& font, const QString& text, int width, THorzAlign alignment)
{
    const QFontMetrics metrics(font);
    const int flags = int(XLQtAlignment(alignment)) | Qt::AlignTop | Qt::TextWordWrap;
    const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(width, 1), INT_MAX / 2), flags, text);
    return std::max(bounds.height(), metrics.height()) + EditTextExtra;
}

} // namespace

TXLMargins XLMarginsByAlignment(int indent, int extraRight, THorzAlign alignment)
{
    switch (alignment) {
    case haRight:
        return { 0, indent + extraRight };
    case haCenter:
        return { indent, indent + extraRight };
    case haLeft:
        break;
    }
    return { indent, extraRight };
}

Qt::Alignment XLQtAlignment(THorzAlign alignment)
{
    switch (alignment) {
    case haRight:
        return Qt::AlignRight;
    case haCenter:
        return Qt::AlignHCenter;
    case haLeft:
        break;
    }
    return Qt::AlignLeft;
}

int XLFittedHeight(const QWidget* control, const QString& text, int indent, THorzAlign alignment)
{
    int width = control->width();
    if (alignment != haRight)
        width -= indent;
    if (alignment != haLeft)
        width -= indent;
    // A control not laid out yet has no width to wrap in.
    if (control->width() <= 0)
        width = INT_MAX / 2;
    int height = TextHeight(control->font(), text, width, alignment);
    if (const QWidget* parent = control->parentWidget())
        height = std::min(height, std::max(parent->contentsRect().height(), 1));
    return height;
}

int XLEditHeight(const QFont& font)
{
    return TextHeight(font, QStringLiteral("Aj"), INT_MAX / 2, haLeft);
}

// ---- TPickList ----

TPickList::TPickList(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Typed text is the editor's value, never a new item of the list.
    setInsertPolicy(QComboBox::NoInsert);
    ApplyEditStyle();
}

void TPickList::SetAlignment(THorzAlign value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    ApplyEditStyle();
}

void TPickList::SetMargins(uint32_t packed)
{
    if (packed == m_margins)
        return;
    m_margins = packed;
    ApplyEditStyle();
}

void TPickList::SetDropDownList(bool value)
{
    if (value == !isEditable())
        return;
    setEditable(!value);
    if (!value)
        setInsertPolicy(QComboBox::NoInsert);
    ApplyEditStyle();
}

void TPickList::ApplyEditStyle()
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    edit->setAlignment(XLQtAlignment(m_alignment) | Qt::AlignVCenter);
    edit->setTextMargins(int(m_margins & 0xFFFF), 0, int(m_margins >> 16), 0);
}

void TPickList::selectAll()
{
    if (QLineEdit* edit = lineEdit())
        edit->selectAll();
}

int TPickList::FindExact(const QString& text) const
{
    const int n = count();
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TPickList::FindPrefix(const QString& text) const
{
    const int n = count();
    for (int k = 1; k <= n; ++k) {
        const int i = k % n;
        if (itemText(i).startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

void TPickList::keyPressEvent(QKeyEvent* event)
{
    // The combo box's own completion runs inside its key handling; ours follows once the key
    // has been handled completely.
    QComboBox::keyPressEvent(event);
    const QString typed = event->text();
    if (!lineEdit() || typed.isEmpty() || !typed.at(0).isPrint() || event->key() == Qt::Key_Backspace)
        return;
    QMetaObject::invokeMethod(
        this, [this] { Complete(); }, Qt::QueuedConnection);
}

void TPickList::Complete()
{
    QLineEdit* edit = lineEdit();
    if (!edit)
        return;
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const QString text = edit->text();
    const int found = FindPrefix(text);
    if (found < 0) {
        emit editTextChanged(text);
        return;
    }
    const QString completed = text.left(start) + itemText(found).mid(start, MaxCompletion);
    if (completed == text)
        emit editTextChanged(text);
    else
        edit->setText(completed); // raises the change itself
    // The part behind the typed prefix stays selected, so typing on replaces it.
    edit->setSelection(int(completed.size()), start - int(completed.size()));
}

} // namespace ql
