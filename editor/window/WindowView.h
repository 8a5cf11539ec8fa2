/*
 * Declares the window-backed editor view, a final class that adapts one editor window to
 * IEditorView. It holds only a reference, so it owns nothing of the window and the window has to
 * outlive it.
 */
#pragma once
// The editor window as its commands and its document session see it (EditorView.h): each call
// is one of the window's steps over its grid, tabs, items and status bar.
#include "EditorView.h"

namespace ql::kelmo {

class TFormEditBase1;

class TWindowView final : public IEditorView {
public:
    explicit TWindowView(TFormEditBase1& window)
        : m_window(window)
    {
    }

    bool FinishCellEdit() override;
    bool IsReadOnly() const override;
    void ShowReadOnly(bool readOnly) override;
    void ReleaseSheet() override;
    void ShowTable(int table) override;
    QString TabCaption(int table) const override;
    void SetTabs(const QStringList& captions, int current) override;
    void SetCurrentCell(QPoint cell) override;
    void ShowSelectionProps() override;
    void LeaveHeaderEditing() override;
    void ShowFileName() override;
    void ShowStorageMethod(TStorageMode mode) override;
    bool RunFileWork(const QString& progressText, const std::function<void()>& work) override;
    void RepaintSheet() override;
    void WatchFile(bool on) override;
    void RememberFile(const QString& fileName) override;

    TXLRect Selection() const override;
    TXLRect SelectionOrCurrent() const override;
    QPoint CurrentCell() const override;
    TXLSelection* GridSelection() override;
    bool Checked(TCommandId id) const override;
    QWidget* DialogParent() override;
    void ShowStatus(const QString& text) override;
    void ShowStartPage(bool visible) override;
    bool HeaderEditing() const override;
    void SetHeaderEditing(bool on) override;
    void SetTabCaption(int table, const QString& caption) override;
    void FocusGrid() override;

    // These go through the window's tab set and popup menu rather than the table directly, so the
    // tab set's change handler does the switching.
    void SwitchTable(int table) override;
    void PopUpTablesMenu() override;

    // Both open modal forms parented to the window.
    void ShowFunctionLibrary() override;
    void ShowScriptEditor(TScriptEditorStart start) override;

private:
    // Bound once at construction; the class has no way to point it at another window.
    TFormEditBase1& m_window;
};

} // namespace ql::kelmo
