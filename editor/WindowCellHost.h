#pragma once
// The editor window as the linked-cell code sees it (LinkedCells.h): its shown sheet and table,
// its tabs and its document.
#include "LinkedCells.h"

namespace ql::kelmo {

class TFormEditBase1;

class TWindowCellHost final : public ILinkedCellHost {
public:
    // ownLink: the reference is a link the user set in this window, whose writes are not asked
    // about.
    explicit TWindowCellHost(TFormEditBase1& window, bool ownLink = false)
        : m_window(window)
        , m_ownLink(ownLink)
    {
    }
    TXLSheet& ShownSheet() override;
    int ShownTableIndex() const override;
    int FindTabIndex(std::string_view table) const override;
    TArrayList& Document() override;
    void MarkModified() override;
    QString LinkFolder() const override;
    bool MayWriteOtherBase(const QString& fileName) override;

private:
    TFormEditBase1& m_window;
    bool m_ownLink = false;
};

} // namespace ql::kelmo
