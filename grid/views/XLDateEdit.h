/*
 * The date editor: the picker base, plus its own value to store and its own load.
 */
#pragma once
#include "XLDateTimePicker.h"



namespace ql {

class TXLDateEdit : public TXLDateTimePicker {
public:
    explicit TXLDateEdit(QWidget* parent = nullptr);
    ql::DateTime DateTime() const override;
    void EditorLoad(TXLCell* cell) override;
};

} // namespace ql
