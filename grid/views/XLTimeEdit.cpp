/*
 * A time-only editor built on the date-time picker. It shows the long time format and, when read
 * back, puts the edited time on the day of the loaded value.
 */
#include "XLTimeEdit.h"

#include "XLEditorSupport.h"
#include "XLSheet.h"

namespace ql {

using namespace xleditors;

TXLTimeEdit::TXLTimeEdit(QWidget* parent)
    : TXLDateTimePicker(parent)
{
    Picker()->setDisplayFormat(XLQtDisplayFormat(ql::formatSettings().longTimeFormat));
}

ql::DateTime TXLTimeEdit::DateTime() const
{
    const QTime time = Picker()->time();
    // An unchanged time returns the loaded value exactly as it was.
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

} // namespace ql
