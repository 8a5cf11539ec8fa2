/*
 * Presents a combo box as a plain edit field whose list can be dropped down. The combo is placed
 * with negative offsets so that only its edit part lies inside this widget. EditorLoad fills the
 * items either from a list cell or from the texts of the cell's column. It records the shown text
 * so that EditorStore can skip a store when nothing changed. A list cell is written back as an
 * item index, any other cell as text.
 */
#include "XLPickEdit.h"

#include "XLEditorSupport.h"
#include "XLSheet.h"

#include <QEvent>

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace ql {

using namespace xleditors;

TXLPickEdit::TXLPickEdit(QWidget* parent)
    : TXLPickEdit(parent, false)
{
}

// With dropDownList set, the inner list is not editable, so only its items can be chosen; focus
// given to this widget goes to the list.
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
    // Taken before clear(), so that the editable field can be given its old text again after the
    // refill.
    const QString text = m_list->currentText();
    QStringList sorted = items;
    // A stable sort keeps items that compare equal in the order they were passed in.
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
    // Example: the index points at "Red" but "Blue" was typed, so the item is looked up by text
    // instead.
    if (index >= 0 && m_list->itemText(index) == text)
        return index;
    // FindExact ignores letter case and checks items 1 to n-1 before item 0; with items "a", "b",
    // "A", a search for "a" returns 2.
    return m_list->FindExact(text);
}

void TXLPickEdit::SetItemIndex(int value)
{
    // Any index outside the items leaves no current item.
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
    // A drop-down list has no line edit, so it reports 32767.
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
    // Turning sorting off keeps the present order; turning it on re-sorts the present items.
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
    // A fixed sample rectangle is used to measure how far the edit field sits inside the combo's
    // frame.
    option.rect = QRect(0, 0, 1000, 100);
    QStyle* style = m_list->style();
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_list);
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, m_list);
    const int left = field.left();
    const int top = field.top();
    const int bottom = option.rect.bottom() - field.bottom();
    // A drop-down list measures its right inset up to the arrow, so the arrow stays inside.
    const int right = m_list->isEditable() ? option.rect.right() - field.right() : option.rect.right() - arrow.right();
    // With insets of 3 all round, the combo starts at (-3, -3) and is 6 pixels wider and taller
    // than this widget.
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
        // The edit height follows the font, so the list is placed again as well.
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
    // Scans the cell's column from the first row down to rect.Bottom, stopping once MaxColumnTexts
    // texts are gathered.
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
        // Only the first line is kept; a text without a break is kept whole.
        text = text.substr(0, text.find_first_of("\r\n"));
        // An empty text offers nothing to pick.
        if (text.empty())
            continue;
        // The vector stays sorted. The first spelling seen wins: "Apple" followed by "apple" keeps
        // only "Apple".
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
    // A list cell offers its own items and selects the one its integer value names.
    if (auto* list = dynamic_cast<TXLStringList*>(cell->GetAsObject())) {
        SetItems(ItemsOf(*list));
        SetItemIndex(cell->GetAsInteger());
    } else {
        SetItems(ColumnTexts(cell));
        SetText(ql::fromAnsi(cell->GetText()));
    }
    // Read back from the list, so this is the text as the list actually shows it.
    m_loadedText = Text();
}

void TXLPickEdit::EditorStore(TXLCell* cell)
{
    if (dynamic_cast<TXLStringList*>(cell->GetAsObject())) {
        const int index = ItemIndex();
        // A list cell holds an index: a text of its own would be lost.
        if (index < 0 && !Text().isEmpty())
            throw EXLGridError(ql::toAnsi(QStringLiteral("\"%1\" is not in the list").arg(Text())));
        // Text that is empty and matches no item stores -1.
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

} // namespace ql
