// The user function library of the editor and its application commands: the library read into
// every window's tool bar ToolBarEditBase2 and Data menu item FormulaMenu, and the run of an
// entry's script from a button or an item.
//
// An application command comes from the library on this machine (the user's copy or the one
// that ships with the program), never from a base, so it runs without the question that
// formulas of foreign bases ask; like the script editor it runs without a time limit.
#include "FormEditBase.h"

#include "EditorIcons.h"
#include "EditorWindows.h"
#include "ObjectNames.h"

#include "FormulaScript.h"
#include "FunctionLibrary.h"
#include "FunctionLibraryEntries.h"
#include "FunctionLibraryFile.h"

#include "Compile.h"
#include "Langs.h"
#include "XLGrids.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace ql::kelmo {
namespace {

// The name item a command runs with; the caption may differ from it ("&" is doubled there).
const char* const kNameItemProperty = "NameItem";
// Image index 33 of the window's pictures: the application commands' picture.
const QString kAppButtonIcon = QStringLiteral("AppButton");

QString appCommandCaption(const AnsiString& nameItem)
{
    QString caption = fromAnsi(nameItem);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

} // namespace

void TFormEditBase1::LoadFunctionLibrary()
{
    const FunctionLibraryFiles files = LibraryFilesFor(LanguageSuffix(ProgramLanguage));
    // A missing library is no error: the editor simply has no functions.
    const std::optional<BaseFileOutcome> read = ReadFunctionLibrary(FunctionLibrary(), files);
    if (!read)
        return;
    if (!*read)
        TellDamagedLibrary(files);
    for (const QPointer<TFormEditBase1>& window : EditorWindows)
        if (window)
            window->ClearAppButtons();
    const TArrayList& library = FunctionLibrary();
    for (const int entry : FlaggedLibraryEntries(library)) {
        const AnsiString names = LibraryEntryAt(library, entry).Name;
        for (const QPointer<TFormEditBase1>& window : EditorWindows)
            if (window)
                window->AddAppButton(names, entry);
    }
}

void TFormEditBase1::TellDamagedLibrary(const FunctionLibraryFiles& files)
{
    const QString file = files.ToRead();
    const QFileInfo info(file);
    // Once for the file as it is: every new window loads the library again.
    static QSet<QString> told;
    const QString key = info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (told.contains(key))
        return;
    told.insert(key);
    QString text = tr("Библиотека функций «%1» повреждена: загружено то, что удалось прочитать.")
                       .arg(QDir::toNativeSeparators(file));
    if (file == files.User) {
        // What could not be read is kept before anything writes over the file.
        const QString kept = KeepDamagedLibrary(files.User);
        text += QLatin1Char('\n')
            + (kept.isEmpty() ? tr("Сохранить её копию не удалось: не изменяйте библиотеку, пока не восстановите файл.")
                              : tr("Файл как он есть сохранён рядом: «%1».").arg(QDir::toNativeSeparators(kept)));
    }
    Prompts().ShowMessage(nullptr, tr("Библиотека функций"), text);
}

void TFormEditBase1::ClearAppButtons()
{
    // In creation order: a button leaves the tool bar before the drop-down it names goes; a
    // menu takes the items it owns along.
    for (QPointer<QObject>& item : FAppCommands)
        delete item.data();
    FAppCommands.clear();
}

void TFormEditBase1::AddAppButton(const AnsiString& nameText, int entry)
{
    const std::vector<AnsiString> items = SemicolonListItems(nameText);
    const AnsiString first = items.empty() ? AnsiString() : items.front();
    QMenu* formulaMenu = Menu(QStringLiteral("FormulaMenu"));

    const auto makeItem = [this, entry](const AnsiString& nameItem, QObject* owner, bool runs) {
        auto* item = new QAction(ToolIcon(kAppButtonIcon), appCommandCaption(nameItem), owner);
        item->setProperty("Tag", entry);
        item->setProperty(kNameItemProperty, QByteArray::fromStdString(nameItem));
        if (runs)
            connect(item, &QAction::triggered, this, [this, item] { AppBtnClick(item); });
        return item;
    };

    // With several names the button itself runs nothing: its drop-down and the sub-items do.
    const bool several = items.size() >= 2;
    QAction* button = makeItem(first, this, !several);
    button->setObjectName(QLatin1String(names::AppButtonPrefix) + QString::number(entry));
    // The button goes before its menus (ClearAppButtons deletes in this order).
    FAppCommands.emplace_back(button);
    if (several) {
        auto* dropDown = new QMenu(this);
        auto* sub = new QMenu(appCommandCaption(first), this);
        sub->setIcon(ToolIcon(kAppButtonIcon));
        for (const AnsiString& nameItem : items) {
            dropDown->addAction(makeItem(nameItem, dropDown, true));
            sub->addAction(makeItem(nameItem, sub, true));
        }
        button->setMenu(dropDown);
        QAction* subItem = formulaMenu->addMenu(sub);
        subItem->setProperty("Tag", entry);
        FAppCommands.emplace_back(dropDown);
        FAppCommands.emplace_back(sub);
    } else {
        QAction* menuItem = makeItem(first, formulaMenu, true);
        formulaMenu->addAction(menuItem);
        FAppCommands.emplace_back(menuItem);
    }
    ToolBarEditBase2->addAction(button);
    if (auto* tool = qobject_cast<QToolButton*>(ToolBarEditBase2->widgetForAction(button))) {
        tool->setObjectName(button->objectName());
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (button->menu())
            tool->setPopupMode(QToolButton::InstantPopup);
    }
}

void TFormEditBase1::AppBtnClick(QAction* sender)
{
    if (!sender)
        return;
    const AnsiString nameItem = sender->property(kNameItemProperty).toByteArray().toStdString();
    const int entry = sender->property("Tag").toInt();
    // The open edit ends first: its end evaluates the cell and ends recording, which the run
    // needs on.
    StringGridTable->SetEditMode(TXLEditMode::None);
    ExposeGridToScripts();
    const AnsiString script = BuildAppCommandScript(LibraryScriptAt(FunctionLibrary(), entry));
    // The output, an error text too, is not shown: the command acts on the grid.
    if (FormCompileAndRun)
        FormCompileAndRun->RunScript(script, false, false, AppCommandVariables(nameItem));
    ProcessChangedCells();
}

} // namespace ql::kelmo
