#pragma once
#include "XLPickEdit.h"



namespace ql {

// A fixed choice from a list cell's items; no free text.
class TXLComboBox : public TXLPickEdit {
public:
    explicit TXLComboBox(QWidget* parent = nullptr);
    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;
};

} // namespace ql
