/*
 * A date-only editor built on the date-time picker, shown in the short date format. The value to
 * store combines the picked day with the loaded time of day. If the day is unchanged, or it cannot
 * be encoded, the loaded value is stored as it was.
 */
#include "XLDateEdit.h"

#include "XLEditorSupport.h"
#include "XLSheet.h"

namespace ql {

using namespace xleditors;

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
    // The format is read again on each load, so a changed setting shows at the next edit.
    Picker()->setDisplayFormat(XLQtDisplayFormat(ql::formatSettings().shortDateFormat));
    LoadValue(cell);
}

} // namespace ql
