#pragma once
#include "XLCell.h"
#include "XLEditorIntf.h"
#include "XLPickList.h"

#include <QWidget>
#include <functional>

namespace ql {

// Text with a list to pick from: the texts of the cell's column, or a list cell's items. Only
// the edit part of the inner list shows; Alt+Down drops the list down.
class TXLPickEdit : public QWidget, public IXLEditor {
public:
    explicit TXLPickEdit(QWidget* parent = nullptr);

    TPickList* List() const { return m_list; }
    QStringList Items() const;
    void SetItems(const QStringList& items);
    // The list's index, or else the item whose text is the editor's text (letter case ignored).
    int ItemIndex() const;
    void SetItemIndex(int value);
    QString Text() const { return m_list->currentText(); }
    void SetText(const QString& value);
    int MaxLength() const;
    void SetMaxLength(int value);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);

    virtual int GetEditHeight() const;

    // What the list offers for a cell that is no list cell: the first line of each readable cell
    // of its column from the top down to the cell, sorted, duplicates in any letter case left
    // out, at most 50.
    static QStringList ColumnTexts(TXLCell* cell);

    void EditorAttach(QWidget*& inputControl) override;
    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;
    void EditorLayout(const TXLLayout& layout) override;

protected:
    TXLPickEdit(QWidget* parent, bool dropDownList);
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void PlaceList();
    QString m_loadedText;

private:
    TPickList* m_list;
    bool m_sorted = false;
};

} // namespace ql
