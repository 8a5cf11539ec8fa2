/*
 * A fixed-choice editor that loads its items from the cell. A cell holding a string list gives
 * that list, with the cell's integer as the picked index. Any other cell gives the lines of its
 * value text, and the entry exactly matching the cell's text is picked.
 */
#include "XLComboBox.h"

#include "XLEditorSupport.h"
#include "XLSheet.h"

namespace ql {

using namespace xleditors;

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
        // A trailing break is dropped, so "a\nb\n" gives two items, not a third empty one.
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

} // namespace ql
