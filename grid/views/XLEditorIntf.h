#pragma once
// What the editing host asks of the in-place editor control it holds: four calls, once four
// private window messages. Their numbers stay as they were for anything that sends them by number.
#include "XLCells.h"

#include <QWidget>

namespace ql {

class TXLCell;

enum : int {
    XLM_ATTACH = 2898, // 0xB52
    XLM_LOAD = 2899, // 0xB53
    XLM_STORE = 2900, // 0xB54
    XLM_LAYOUT = 2901, // 0xB55
};

class IXLEditor {
public:
    virtual ~IXLEditor() = default;
    // The editor may name an inner control (a list, a picker) as the one that takes the keys.
    virtual void EditorAttach(QWidget*& inputControl) { (void)inputControl; }
    // Shows the cell's value.
    virtual void EditorLoad(TXLCell* cell) { (void)cell; }
    // Writes the editor's value into the cell; throws when the cell's class refuses it.
    virtual void EditorStore(TXLCell* cell) { (void)cell; }
    // Takes the cell's horizontal alignment and indent.
    virtual void EditorLayout(const TXLLayout& layout) { (void)layout; }
};

// The editor interface of a control, or none for a control that is no in-place editor.
inline IXLEditor* XLEditorOf(QWidget* control) { return dynamic_cast<IXLEditor*>(control); }

} // namespace ql
