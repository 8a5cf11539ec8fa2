#pragma once
#include "XLCell.h"
#include "XLEditorIntf.h"
#include "DateTimeFormat.h"
#include "Variant.h"

#include <QDateTimeEdit>
#include <QWidget>

namespace ql {

// Base of the date and time editors: a date-time picker without calendar, stepped by keys.
class TXLDateTimePicker : public QWidget, public IXLEditor {
public:
    QDateTimeEdit* Picker() const { return m_picker; }
    // The value to store: the picker's part over the loaded value.
    virtual ql::DateTime DateTime() const = 0;

    void EditorAttach(QWidget*& inputControl) override;
    void EditorStore(TXLCell* cell) override;

protected:
    explicit TXLDateTimePicker(QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The loaded value and what the picker showed of it.
    void LoadValue(TXLCell* cell);
    ql::DateTime m_loaded = 0;
    QDateTime m_shown;

private:
    void PlacePicker();
    QDateTimeEdit* m_picker;
};

} // namespace ql
