// The window's side of its document: the file work shown in the status bar, the read-only view
// of the edit lock, the storage-method items, the sheet's changes marking the document.
// Opening, saving and the storage method themselves are the document session's
// (DocumentSession.h); the commands over them are FileCommands.cpp.
#include "BackgroundWork.h"
#include "FormEditBase.h"

#include "XLGrids.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>

namespace ql::kelmo {

bool TFormEditBase1::RunFileWork(const QString& progressText, const std::function<void()>& work)
{
    // The wide middle panel, which gets its own text back afterwards.
    QLabel* panel = StatusPanels[1];
    const QString panelText = panel->text();
    bool shown = false;
    RunWhilePainting(work,
        [&] {
            panel->setText(progressText);
            LoadProgress->show();
            shown = true;
        },
        [&] {
            LoadProgress->hide();
            panel->setText(panelText);
        });
    return shown;
}

void TFormEditBase1::ShowReadOnlyState(bool readOnly)
{
    SetReadOnlyMode(readOnly);
    const QString caption = readOnly ? tr("Разрешить редактирование") : tr("Доступ только для чтения");
    for (const char* name : { "ReadOnlyMenu", "ReadOnlyDocTool" }) {
        QAction* item = Action(QString::fromLatin1(name));
        item->setText(caption);
        item->setToolTip(QString(caption).remove(QLatin1Char('&')));
        item->setProperty("Tag", readOnly ? 1 : 0);
    }
    m_view.ReadOnly = readOnly;
    TXLOptions options = StringGridTable->Options();
    if (readOnly)
        options.Include(oReadOnly);
    else
        options.Exclude(oReadOnly);
    StringGridTable->SetOptions(options);
}

bool TFormEditBase1::IsReadOnly() const
{
    return m_view.ReadOnly;
}

void TFormEditBase1::SetReadOnlyMode(bool readOnly)
{
    ToolBarEditBase2->setVisible(!readOnly);
    for (const char* name : { "NomerVertSagolMenu", "NomerHorizSagolMenu", "UnFixColTool", "BlockDocTool", "SaveButton",
             "CutButton", "CopyButton", "ReplaceTool", "SaveDocMenu", "SaveAsMenu", "BlockMenu" })
        SetItemEnabled(name, !readOnly);
    UpdatePasteCommands(readOnly);
    for (const char* name : { "EditMenu", "InsertMenu", "ServiceMenu", "FormatMainMenu", "DataMenu" })
        Menu(QString::fromLatin1(name))->menuAction()->setEnabled(!readOnly);
    // Their commands change cells, which a read-only window refuses: the controls look so.
    FormattingBar->setEnabled(!readOnly);
    StandardBar->setEnabled(!readOnly);
}

void TFormEditBase1::CheckStorageItem(TStorageMode mode)
{
    // The items' numbers are the modes' numbers.
    for (int m = 1; m <= 3; ++m)
        Action(QStringLiteral("StandartFormatMenu%1").arg(m))->setChecked(m == StoredByte(mode));
}

void TFormEditBase1::XLSheet1Modified()
{
    Table().MarkChanged();
    Document().SetModified(true);
    ShowSelectionText();
}

} // namespace ql::kelmo
