/*
 * Backs the file drag source component. execute turns the Files list into a drag that carries file
 * URLs and newline-joined text, runs a QDrag with the actions that DragTypes allows, and returns
 * the performed action as a TDragType ordinal, or -1. Guarded pointers in execute and in the MIME
 * data stop events from being raised once the component has been destroyed during the drag.
 */
#include "DropFiles.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Strings.h"

#include <QDrag>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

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

namespace {

// The files as the drag carries them: the source hears of every read.
class DropFileData : public QMimeData {
public:
    explicit DropFileData(TDropFileSource* source)
        : m_source(source)
    {
    }

protected:
    // Qt calls this when a drop target asks for a format; OnGetData receives the requested MIME
    // type, then the base class returns the stored URLs or text.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (m_source)
            raiseEvent(m_source, "OnGetData", { ql::Variant::fromString(mimeType) });
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    // Guarded because the source may be destroyed while the drag still holds this data.
    QPointer<TDropFileSource> m_source;
};

// Maps a Qt action to a TDragType ordinal: move 1, link 2, copy or any other action 0.
int dragTypeOf(Qt::DropAction action)
{
    return action == Qt::MoveAction ? 1 : action == Qt::LinkAction ? 2 : 0;
}

} // namespace

// Returns -1 for an empty list, a cancelled drag or a source destroyed during the drag.
int TDropFileSource::execute()
{
    const QStringList paths = m_files->lines();
    if (paths.isEmpty())
        return -1;
    auto* data = new DropFileData(this);
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    data->setText(paths.join(QLatin1Char('\n')));
    // DragTypes bits 0, 1 and 2 follow dtCopy, dtMove and dtLink, so DragTypes 5 allows copy and
    // link; with no bits set, copy is still offered.
    Qt::DropActions actions;
    if (dragTypes & 1)
        actions |= Qt::CopyAction;
    if (dragTypes & 2)
        actions |= Qt::MoveAction;
    if (dragTypes & 4)
        actions |= Qt::LinkAction;
    if (!actions)
        actions = Qt::CopyAction;
    const QPointer<TDropFileSource> self(this);
    // The drag is parented to the source and watched through QPointer because it may already be
    // gone when exec returns; QDrag takes ownership of the MIME data once set.
    QPointer<QDrag> drag = new QDrag(this);
    drag->setMimeData(data);
    connect(drag, &QDrag::actionChanged, this, [this] { raiseEvent(this, "OnFeedback"); });
    // Copy is the default action only while copy is allowed; exec blocks until the drop or
    // cancellation.
    const Qt::DropAction done = drag->exec(actions, (dragTypes & 1) ? Qt::CopyAction : Qt::IgnoreAction);
    if (drag)
        drag->deleteLater();
    if (!self)
        return -1;
    const int result = done == Qt::IgnoreAction ? -1 : dragTypeOf(done);
    if (result >= 0)
        raiseEvent(this, "OnDrop", { ql::Variant::fromInt(result) });
    // The OnDrop handler may itself destroy the component, hence the second check.
    if (self)
        raiseEvent(this, "OnAfterDrop");
    return result;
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
        .event("OnGetData", eventType("TDropDataEvent"));
}

} // namespace ql::comp
