#include "XLDateTimePicker.h"

#include "XLEditorSupport.h"
#include "XLSheet.h"

#include <QEvent>

namespace ql {

using namespace xleditors;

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

} // namespace ql
