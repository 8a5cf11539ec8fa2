/*
 * Sets the make function of each in-place editor descriptor to a lambda that builds that editor's
 * control as a child of the given parent widget.
 */
#include "XLEditors.h"

namespace ql {

// Each call assigns the same seven functions again, so repeated calls leave the bindings
// unchanged.
void BindXLEditors()
{
    namespace E = XLEditorClasses;
    E::TXLPickEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLPickEdit(parent); };
    E::TXLMemo.Create = [](QWidget* parent) -> QWidget* { return new TXLMemo(parent); };
    E::TXLMaskEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLMaskEdit(parent); };
    E::TXLComboBox.Create = [](QWidget* parent) -> QWidget* { return new TXLComboBox(parent); };
    E::TXLNumEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLNumEdit(parent); };
    E::TXLDateEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLDateEdit(parent); };
    E::TXLTimeEdit.Create = [](QWidget* parent) -> QWidget* { return new TXLTimeEdit(parent); };
}

} // namespace ql
