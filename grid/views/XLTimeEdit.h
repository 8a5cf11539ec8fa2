/*
 * Declares the time editor, a date-time picker that edits only a cell's time.
 */
#pragma once
#include "XLDateTimePicker.h"



namespace ql {

class TXLTimeEdit : public TXLDateTimePicker {
public:
    explicit TXLTimeEdit(QWidget* parent = nullptr);
    ql::DateTime DateTime() const override;
    void EditorLoad(TXLCell* cell) override;
};

} // namespace ql
