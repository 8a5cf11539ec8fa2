#include "DropFiles.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Strings.h"

namespace ql::comp {

TDropFileSource::TDropFileSource(QObject* parent)
    : QObject(parent)
    , m_files(new TStringList)
{
}

TDropFileSource::~TDropFileSource()
{
    delete m_files;
}

TStringList& TDropFileSource::files()
{
    return *m_files;
}

void declareDropFileClasses()
{
    const TypeInfo& dragType = enumType("TDragType", { "dtCopy", "dtMove", "dtLink" });
    ClassBuilder<TDropFileSource> source(
        declareClassInfo("TDropFileSource", "TComponent", Binding::QObject, &TDropFileSource::staticMetaObject));
    source.info().createComponent = [](QObject*) -> QObject* { return new TDropFileSource; };
    source
        .ord("DragTypes", setType("TDragTypes", dragType), [](TDropFileSource& s) { return int64_t(s.dragTypes); },
            [](TDropFileSource& s, int64_t v) { s.dragTypes = int(v); })
        .object("Files", "TStrings", [](TDropFileSource& s) { return ObjectRef(&s.files()); },
            [](TDropFileSource& s, const ObjectRef& v) { s.files().Assign(v); })
        .event("OnAfterDrop")
        .event("OnDrop", eventType("TDropEvent"))
        .event("OnFeedback", eventType("TFeedbackEvent"))
        .event("OnGetData", eventType("TDropDataEvent"))
        .event("OnPaste", eventType("TPasteEvent"))
        .event("OnSetData", eventType("TDropDataEvent"));
}

} // namespace ql::comp
