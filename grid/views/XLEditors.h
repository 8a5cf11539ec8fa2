#pragma once
// The editor controls that the editing host lays over a cell while it is edited in place: a
// masked single-line edit, a number editor with spinner, a memo, a text editor with the texts
// of its column to pick from, a fixed choice for list cells, and date and time pickers. Each
// loads the cell's value, stores it back and follows the cell's alignment (IXLEditor).
//
// A store that cannot write the editor's value into the cell throws EXLGridError with a one-line
// message and leaves the cell as it was; the host keeps the editor open and shows the message.
// The editor interface's cast needs the complete QWidget first.
#include <QWidget>

#include "XLComboBox.h"
#include "XLEditorSupport.h"
#include "XLDateEdit.h"
#include "XLMaskEdit.h"
#include "XLMemo.h"
#include "XLNumEdit.h"
#include "XLPickEdit.h"
#include "XLTimeEdit.h"

namespace ql {

// Binds the make function of each in-place editor descriptor (XLEditorClasses) to its control.
// Safe to call more than once.
void BindXLEditors();

} // namespace ql
