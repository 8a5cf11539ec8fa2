#pragma once
// The in-place editing host: one per grid, a framed window inside the active pane that holds one
// editor control at a time over the edited cell, gives it the cell's colour, font and alignment
// and moves the value between cell and editor through the editor interface.
#include <QColor>
#include <QFrame>
#include <QPointer>

// The editor interface casts widgets: QWidget must be complete before it.
#include "XLEditorIntf.h"

class QInputMethodEvent;
class QKeyEvent;

namespace ql {

class TXLCustomGrid;
class TXLView;

// Sends one of the editor messages (XLM_ATTACH .. XLM_LAYOUT) to an editor control, as the host
// does; answers false when the control is no editor or the message is unknown (nothing happens).
// ATTACH: wparam QWidget** (the input control); LOAD, STORE: wparam TXLCell*; LAYOUT: wparam
// const TXLLayout*. A store that the cell refuses throws.
bool XLEditorMessage(QWidget* editor, int message, void* wparam, void* lparam = nullptr);

class TXLEdit : public QFrame {
    Q_OBJECT
public:
    // Raises EXLGridError unless owner is a grid.
    explicit TXLEdit(QWidget* owner);
    ~TXLEdit() override;

    TXLCustomGrid* Grid() const { return m_grid; }
    TXLView* Pane() const { return m_pane; }
    TXLCell* Cell() const { return m_cell; }
    QWidget* EditorControl() const { return m_control; }
    QWidget* InputControl() const { return m_input; }
    bool Entering() const { return m_entering; }
    TVertAlign VertAlign() const { return m_vertAlign; }
    bool IsEditing() const { return m_control && m_cell; }

    // With a cell: starts editing it in pane. Without: stops editing, storing; without a pane
    // too it is an explicit stop. False when the edit could not be stored and stays open.
    bool Attach(TXLView* pane, TXLCell* cell);
    // Closes the editor without storing; a cell that showed its formula for the edit shows
    // what it showed before again.
    void Cancel();
    // False when the old cell's edit could not be stored and stays open.
    bool SetCell(TXLCell* cell, bool store);
    void SetEditorClass(TXLEditorClass editorClass);
    void UpdateBounds();
    void UpdateLayout();
    void ShowEditor();
    // Starts typing with a key event (a character) or an input-method event.
    void ForwardInput(QEvent* event);
    void PassMessage(QInputMethodEvent* event);
    // False when the edit could not be stored: the host stays where it was.
    bool SetPane(TXLView* pane);
    bool SetEditing(bool on);
    void SetEntering(bool value);

    // While alive, a store that fails abandons the edit (reported) instead of keeping it open:
    // for the ends of editing that cannot wait for the user.
    class AbandonScope {
    public:
        explicit AbandonScope(TXLEdit* edit);
        ~AbandonScope();
        AbandonScope(const AbandonScope&) = delete;
        AbandonScope& operator=(const AbandonScope&) = delete;

    private:
        TXLEdit* m_edit;
        bool m_old;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Mouse events the editor leaves alone stop here too (see the .cpp).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RaiseModeChanged(QObject* sender);
    void ReportStoreError(const QString& message);
    void AlignEditor();
    void ControlDestroyed(QObject* control);
    // The editor control freed from elsewhere.
    void ControlFreed(QObject* control);
    void RestoreMenu();
    bool InputKey(QKeyEvent* ke);

    TXLCustomGrid* m_grid;
    TXLView* m_pane = nullptr;
    QPointer<QWidget> m_input;
    TXLCell* m_cell = nullptr;
    bool m_entering = false;
    TVertAlign m_vertAlign = vaTop;
    // The one-pixel edge, dark on a light cell and light on a dark one.
    QColor m_edge = Qt::black;
    QPointer<QWidget> m_control;
    TXLEditorClass m_editorClass = nullptr;
    // The grid's context menu while a cell is edited.
    bool m_menuSaved = false;
    Qt::ContextMenuPolicy m_savedMenu = Qt::DefaultContextMenu;
    // The edited cell while it shows its formula in place of its value, and that value.
    TXLCell* m_formulaCell = nullptr;
    ql::AnsiString m_valueBeforeFormula;
    bool m_abandon = false;
    bool m_destroying = false;
    bool m_aligning = false;
    // A key the host itself hands to the input control.
    bool m_passing = false;
};

} // namespace ql
