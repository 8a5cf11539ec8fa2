// The common dialogs' methods: execute shows the dialog (the modal ones until the user closes
// it) and gives the script nothing; the find dialogs also close on request.
#include "ClassFamilies.h"

#include "CommonDialogs.h"

#include <QApplication>

namespace ql::dispatch {

const Family& commonDialogFamily()
{
    // One execute for the three modal dialogs, by the class the object is.
    static const Family table = {
        { "execute", [](const comp::ObjectRef& object, Args&) -> ScriptValue {
             QWidget* owner = QApplication::activeWindow();
             if (auto* font = object.as<comp::TFontDialog>())
                 font->Execute(owner);
             else if (auto* color = object.as<comp::TColorDialog>())
                 color->Execute(owner);
             else if (auto* print = object.as<comp::TPrintDialog>())
                 print->Execute(owner);
             else
                 throw ArgumentError("Not a dialog");
             return {};
         } },
    };
    return table;
}

const Family& findDialogFamily()
{
    using F = comp::TFindDialog;
    static const Family table = {
        { "closedialog", on<F>([](F& d, Args&) { d.CloseDialog(); }) },
        { "execute", on<F>([](F& d, Args&) { d.Execute(QApplication::activeWindow()); }) },
    };
    return table;
}

} // namespace ql::dispatch
