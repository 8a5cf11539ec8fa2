#include "IncludeItemFilter.h"

#include "Component.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>
#include <QSet>
#include <QSortFilterProxyModel>

namespace ql::comp {

namespace {

constexpr qsizetype kIncludedPathLength = 255;

class IncludeItemProxy : public QSortFilterProxyModel {
public:
    IncludeItemProxy(QObject* openDialog, QFileDialog* dialog)
        : QSortFilterProxyModel(dialog)
        , m_openDialog(openDialog)
        , m_dialog(dialog)
    {
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // The folders above the shown one are the model's too; only the shown folder's items count.
        if (!files || !m_openDialog || !m_dialog
            || QDir(files->filePath(parent)) != QDir(m_dialog->directory().absolutePath()))
            return true;
        const QString path = files->filePath(files->index(row, 0, parent));
        // The model asks again whenever it refilters; the item was offered once.
        if (!path.isEmpty() && !m_told.contains(path)) {
            m_told.insert(path);
            raiseEvent(m_openDialog, "OnIncludeItem", { ql::Variant::fromString(path.left(kIncludedPathLength)) });
        }
        return true;
    }

private:
    QPointer<QObject> m_openDialog;
    QPointer<QFileDialog> m_dialog;
    mutable QSet<QString> m_told;
};

} // namespace

void notifyIncludedItems(QFileDialog& dialog, QObject* openDialog)
{
    dialog.setProxyModel(new IncludeItemProxy(openDialog, &dialog));
}

} // namespace ql::comp
