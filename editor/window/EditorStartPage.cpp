// The window's side of the start page (StartPage.h): building it, starting its slide on the
// first show, the reload that waits for a slide's end, and the clicks on its links.
#include "EditorSettings.h"
#include "FileCommands.h"
#include "DocumentSession.h"
#include "FormEditBase.h"
#include "ImportExportMenus.h"
#include "StartPage.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

namespace ql::kelmo {

void TFormEditBase1::BuildStartPage()
{
    QStringList importCaptions;
    for (const QAction* item : ImpExpMenus->ImportItems())
        importCaptions << item->text();
    Panel3->Build(RecentFiles(), importCaptions);
    Panel3->OnRecentClicked = [this](QLabel* link) { Label1Click(link); };
    Panel3->OnImportClicked = [this](QLabel* link) { Label2Click(link); };
    Panel3->OnOpenClicked = [this] {
        TCommandContext c = Context();
        OpenDocument(c);
    };
    Panel3->OnSlideFinished = [this] {
        if (m_reloadState == TReloadState::Requested)
            StartReloadChecks();
    };
}

void TFormEditBase1::StartPageShown()
{
    if (!StartPageVisible())
        return;
    Panel3->FormResize();
    // Only the recent-file slide waits for the show.
    Panel3->StartRecentSlide();
}

void TFormEditBase1::Label1Click(QLabel* link)
{
    TStartPage::FlashLabel(link);
    // The file takes the document's place: its changes are asked about first.
    if (Document().IsModified() && Session().AskToSave() == SaveAnswer::Cancel)
        return;
    // A file that did not open leaves the page, so another one can be chosen.
    if (Session().Load(link->property("Hint").toString()))
        ShowStartPage(false);
}

void TFormEditBase1::Label2Click(QLabel* link)
{
    TStartPage::FlashLabel(link);
    bool ok = false;
    const int index = link->property("Hint").toString().toInt(&ok);
    const QList<QAction*> items = ImpExpMenus->ImportItems();
    if (ok && index >= 0 && index < items.size())
        ImpExpMenus->ImportMenuClick(items[index]);
}

} // namespace ql::kelmo
