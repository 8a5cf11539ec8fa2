#pragma once
// Editors of the tests' own for the editing host: a line, a multi-line text and a frame that names
// an inner line as the control that takes the keys. Registered for the sheet tests' text and
// number classes, so the host is tested apart from the grid's editor controls.
#include "SheetTestCells.h"
#include "XLEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace ql::edittest {

extern TXLEditorClassInfo LineEditorClass;
extern TXLEditorClassInfo MemoEditorClass;
extern TXLEditorClassInfo InnerEditorClass;

// Text cells: Editor 0 line, 1 memo, 2 inner line; number cells: the line, which refuses what is
// no number.
void RegisterTestEditors();

// What the editors were asked, for the tests to read.
struct EditorLog {
    int created = 0;
    int loads = 0;
    int stores = 0;
    TXLLayout layout;
};
EditorLog& Log();

class LineEditor : public QLineEdit, public IXLEditor {
public:
    explicit LineEditor(QWidget* parent);
    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;
    void EditorLayout(const TXLLayout& layout) override;
};

class MemoEditor : public QPlainTextEdit, public IXLEditor {
public:
    explicit MemoEditor(QWidget* parent);
    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;
};

class InnerEditor : public QWidget, public IXLEditor {
public:
    explicit InnerEditor(QWidget* parent);
    QLineEdit* Line() const { return m_line; }
    void EditorAttach(QWidget*& inputControl) override { inputControl = m_line; }
    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;

private:
    QLineEdit* m_line;
};

} // namespace ql::edittest
