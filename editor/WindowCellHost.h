#pragma once
// The editor window as the linked-cell code sees it (LinkedCells.h): its shown sheet and table,
// its tabs and its document.
#include "LinkedCells.h"

namespace ql::kelmo {

class TFormEditBase1;

class TWindowCellHost final : public ILinkedCellHost {
public:
    explicit TWindowCellHost(TFormEditBase1& window)
        : m_window(window)
    {
    }
    TXLSheet& ShownSheet() override;
    int ShownTableIndex() const override;
    int FindTabIndex(std::string_view table) const override;
    TArrayList& Document() override;
    void MarkModified() override;
    QString LinkFolder() const override;

private:
    TFormEditBase1& m_window;
};

} // namespace ql::kelmo
