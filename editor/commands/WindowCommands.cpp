// The commands of the windows, help and language: a new window, moving between the windows,
// leaving the program, the help files and the about box, and the options whose effect is no
// check mark of their own (standard buttons, the folder of included files).
#include "WindowCommands.h"

#include "EditorSettings.h"
#include "EditorWindows.h"
#include "FormEditBase.h"

#include "About.h"
#include "Folders.h"
#include "Langs.h"
#include "WindowPlacement.h"
#include "XLGrids.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QToolBar>
#include <QToolButton>

namespace ql::kelmo {
namespace {

// The window after (step +1) or before (-1) the current one becomes the active one.
void moveBetweenWindows(TCommandContext& c, int step)
{
    if (!c.Window().FinishCellEdit())
        return;
    int i = CurrentWindowIndex;
    // Empty slots are skipped in the same direction; slot 0 always holds the main window.
    for (int tries = 0; tries <= kWindowSlots; ++tries) {
        i += step;
        if (i < 0)
            i = WindowHighWater - 1;
        if (i > WindowHighWater - 1)
            i = 0;
        CurrentWindowIndex = i;
        TFormEditBase1* w = EditorWindows[size_t(i)];
        if (!w)
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
        w->StringGridTable->setFocus();
        return;
    }
}

// A help file beside the program: its name (without ".chm") in the program's language.
void showHelpFile(TCommandContext& c, const QString& name)
{
    const QString file = programFolder() + QLatin1Char('/') + name + QStringLiteral(".chm");
    if (!QFileInfo(file).isFile()) {
        Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("WindowCommands", "Справка"),
            QCoreApplication::translate("WindowCommands", "Файл справки не найден: %1").arg(file));
        return;
    }
    if (!Prompts().OpenWithDesktop(file))
        Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("WindowCommands", "Справка"),
            QCoreApplication::translate("WindowCommands", "Не удалось открыть файл справки: %1").arg(file));
}

} // namespace

void NewDocMenuClick(TCommandContext& c)
{
    const int slot = FindFreeWindowSlot();
    if (slot < 0) {
        Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("WindowCommands", "Новый документ"),
            QCoreApplication::translate(
                "WindowCommands", "Открыто наибольшее число окон (%1). Закройте одно из них, чтобы открыть новое.")
                .arg(kWindowSlots - 1));
        return;
    }
    auto* window = new TFormEditBase1(slot);
    // Every window reads the same saved place; each further one steps aside from the others.
    std::vector<const QWidget*> others;
    for (const QPointer<TFormEditBase1>& other : EditorWindows)
        if (other && other != window && other->isVisible())
            others.push_back(other);
    CascadeWindow(window, others);
    CurrentWindowIndex = slot;
    window->show();
}

void ExitMenuClick(TCommandContext& c)
{
    if (!TFormEditBase1::AskToSaveAllWindows())
        return;
    c.Window().CloseProgram(false);
}

void ApplyPrintGridLines(TCommandContext& c)
{
    c.Window().ApplyOptionsToSheet();
}

void DirincludefileMenuClick(TCommandContext& c)
{
    const QString current = IncludeFolder();
    const QString start = !current.isEmpty() && QFileInfo(current).isDir() ? current : QString();
    QString chosen = Prompts().ChooseFolder(
        &c.Window(), QCoreApplication::translate("WindowCommands", "Выберите директорию"), start);
    if (chosen.isEmpty())
        return;
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    SetIncludeFolder(chosen);
}

void SwitchLanguage(TCommandContext& c)
{
    c.Window().SwitchLanguage(0);
}

void StandartMenuClick(TCommandContext& c)
{
    const bool standard = c.Options.StandardButtons;
    for (QToolBar* bar :
        { c.Window().ToolBarEditBase3, c.Window().ToolBarEditBase1, c.Window().StandardBar, c.Window().FormattingBar })
        for (QToolButton* button : bar->findChildren<QToolButton*>())
            button->setAutoRaise(!standard);
}

void MainWindowMenuClick(TCommandContext& c)
{
    CurrentWindowIndex = 1;
    moveBetweenWindows(c, -1);
}

void PrevWindowMenuClick(TCommandContext& c)
{
    moveBetweenWindows(c, -1);
}

void NextWindowMenuClick(TCommandContext& c)
{
    moveBetweenWindows(c, +1);
}

void HelpMenuClick(TCommandContext& c)
{
    // The language pack's name already begins with the program's: "Kelmo.Eng.chm", not the
    // program's name twice.
    const QString suffix = LanguageSuffix(ProgramLanguage);
    showHelpFile(c, suffix.isEmpty() ? ProgramName() : suffix);
}

void HelpFuncMenuClick(TCommandContext& c)
{
    showHelpFile(c, QStringLiteral("php") + LanguageSuffix(ProgramLanguage));
}

void AboutMenuClick(TCommandContext& c)
{
    TAboutBox box(&c.Window());
    box.exec();
}

} // namespace ql::kelmo
