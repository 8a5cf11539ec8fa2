#pragma once
#include "XLCell.h"
#include "XLEditorIntf.h"
#include "XLPickList.h"
#include "XLSheet.h"

#include <QWidget>
#include <functional>

namespace ql {

// Text with a list to pick from: the texts of the cell's column, or a list cell's items. Only
// the edit part of the inner list shows; Alt+Down drops the list down.
class TXLPickEdit : public QWidget, public IXLEditor {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(ql::TXLNotifyEvent OnChange READ OnChangeHandler WRITE SetOnChangeHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnDropDown READ OnDropDownHandler WRITE SetOnDropDownHandler)
    Q_CLASSINFO("Event:OnChange", "TNotifyEvent")
    Q_CLASSINFO("Event:OnDropDown", "TNotifyEvent")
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

    // The inner list's events, with the editor as Sender: its text or chosen item changed (by
    // the user or by a write of Text or ItemIndex; not while a cell is loaded), and its list
    // dropped down.
    TXLNotifyEvent OnChange;
    TXLNotifyEvent OnDropDown;
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnChange)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnDropDown)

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
    // Loading a cell or refilling the list changes the list without a change of the user's:
    // no OnChange while above 0.
    int m_quiet = 0;

private:
    void ListChanged(bool fromEditText);

    TPickList* m_list;
    bool m_sorted = false;
};

} // namespace ql
