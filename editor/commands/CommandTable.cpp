/*
 * Holds the editor's command tables as function-local statics built on first use. The first is one
 * row per command, giving the function that runs it and the click-handler name it is described by,
 * with an index by id built once. The others list the main menu's items, the pop-up menus' items
 * and the tool-bar buttons. Each menu or button row names its parent menu or bar by name, carries
 * text marked for translation in the TFormEditBase1 context, and names the command it runs, or
 * Cmd::None for sub-menus, separators, drop-downs and settings that run nothing.
 */
#include "CommandTable.h"

#include "FormEditBase.h"
#include "ApplicationCommands.h"
#include "ClipboardCommands.h"
#include "FileCommands.h"
#include "FindSortCommands.h"
#include "FormatCommands.h"
#include "FormulaCommands.h"
#include "LinkTagCommands.h"
#include "OutputCommands.h"
#include "PictureCommands.h"
#include "SpellCommands.h"
#include "TableCommands.h"
#include "UndoCommands.h"
#include "ViewCommands.h"
#include "WindowCommands.h"

#include "ColumnSort.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

namespace ql::kelmo {
namespace {

using Cmd = TCommandId;

// One-letter aliases keep the long item rows below readable: M is a sub-menu, C a plain command, K
// a check-mark item and S a separator.
constexpr ItemKind M = ItemKind::Menu;
constexpr ItemKind C = ItemKind::Command;
// K rows either run a command when their mark is clicked (print preview, the find and replace
// bars, header editing, the storage methods, the spell checkers, the tool-bar switches) or carry
// Cmd::None and only hold a setting (CutAsTextMenu, AutoSizeHeightMenu, CreateidxMenu and others).
constexpr ItemKind K = ItemKind::Check;
// S rows come only from sep() in the menu tables; in the button table the gap lambda plays the
// same part with ButtonKind::Separator.
constexpr ItemKind S = ItemKind::Separator;
// Works is the state of every row that is not Option, including commands, sub-menus, separators,
// all buttons and the check items inside ParamMenu's sub-menus.
constexpr ItemState Works = ItemState::Works;
// Option is carried by exactly the check items placed directly in ParamMenu. Check items in its
// sub-menus (storage method, dictionaries, language) and in every other menu are Works.
constexpr ItemState Option = ItemState::Option;

// A separator row: its text is "-", it has no shortcut and runs nothing. Only the parent and the
// name vary, and every N-name used in the two menu lists is different from the others.
MenuItemDef sep(const char* parent, const char* name)
{
    // Brace order follows MenuItemDef: parent, name, text, shortcut, kind, state, command. The
    // trailing fields that some rows set are left at their defaults here.
    return { parent, name, "-", nullptr, S, Works, Cmd::None };
}

} // namespace

namespace {

// Rows are found by Id through RowOf. Run and Handler are returned exactly as stored, so this row
// is the one place that ties a command id to both its function and its handler name.
struct CommandRow {
    // Id indexes a vector of Count slots without a check in RowOf, so it must name a real command
    // below Count. A second row with the same Id would overwrite the first there.
    TCommandId Id;
    // Most rows name the command function itself. The two save commands go through a lambda that
    // calls SaveDocument or SaveDocumentAs with only the context and returns nothing.
    TCommandRun Run;
    // The click handler the command was known by before it was named after what it does: the
    // name a description of the window gives it; commands split from one handler by the
    // clicked place's Tag (the alignments, the border sides, ...) name the handler they share.
    const char* Handler;
};

// Every command that has a function, one row each; each Id appears once. Handler names do repeat:
// StandartFormatMenuClick covers the three storage methods, VosrasSortPopupClick both sorts,
// ColJustPopupClick and TableJustPopupClick a column and a row command each, BLeftBorderClick the
// six border sides, and BBoldClick, BLeftClick, BTopClick and BBorderColorClick three commands
// each. So a handler name alone cannot pick out a command, while an id picks out exactly one row.
const std::vector<CommandRow>& CommandRows()
{
    // Built once, on the first call, under C++'s thread-safe initialisation of local statics, and
    // never changed afterwards. That keeps the addresses of its rows valid for the pointers RowOf
    // stores.
    static const std::vector<CommandRow> rows = {
        { Cmd::OpenNewWindow, NewDocMenuClick, "NewDocMenuClick" },
        { Cmd::OpenDocument, OpenDocument, "OpenButtonClick" },
        { Cmd::SaveDocument, [](TCommandContext& c) { SaveDocument(c); }, "SaveButtonClick" },
        { Cmd::SaveDocumentAs, [](TCommandContext& c) { SaveDocumentAs(c); }, "SaveAsButtonClick" },
        { Cmd::ToggleEditLock, ToggleEditLock, "ReadOnlyDocToolClick" },
        { Cmd::SetAccessPassword, SetAccessPassword, "BlockDocToolClick" },
        { Cmd::PrintTable, PrintMenuClick, "PrintMenuClick" },
        { Cmd::TogglePrintPreview, PreviewPrintMenuClick, "PreviewPrintMenuClick" },
        { Cmd::CreateReport, CreateReportClick, "CreateReportClick" },
        { Cmd::ExitProgram, ExitMenuClick, "ExitMenuClick" },
        { Cmd::Undo, Undo, "UndoButtonClick" },
        { Cmd::Redo, Redo, "RedoButtonClick" },
        { Cmd::CutCells, CutMenuClick, "CutMenuClick" },
        { Cmd::CopyCells, CopyButtonClick, "CopyButtonClick" },
        { Cmd::CopyCellsAsText, CopyAsTextMenuClick, "CopyAsTextMenuClick" },
        { Cmd::CopyCellAddress, CopyNumCellMenuClick, "CopyNumCellMenuClick" },
        { Cmd::CopyFormulas, CopyFormulaMenuClick, "CopyFormulaMenuClick" },
        { Cmd::PasteCells, PasteMenuClick, "PasteMenuClick" },
        { Cmd::ClearContents, DeleteMenuClick, "DeleteMenuClick" },
        { Cmd::ClearFormats, ClearFormatMenuClick, "ClearFormatMenuClick" },
        { Cmd::SelectAll, SelectAllMenuClick, "SelectAllMenuClick" },
        { Cmd::ShowFindBar, FindButtonClick, "FindButtonClick" },
        { Cmd::ShowReplaceBar, ReplaceToolClick, "ReplaceToolClick" },
        { Cmd::InsertPicture, PictMenuClick, "PictMenuClick" },
        { Cmd::InsertHyperlink, HyperLinkMenuClick, "HyperLinkMenuClick" },
        { Cmd::CopyTextToHints, HintMenuClick, "HintMenuClick" },
        { Cmd::FormatCells, FormatMenuClick, "FormatMenuClick" },
        { Cmd::ShowTablesPopup, ShowTablesPopup, "ListMenuClick" },
        { Cmd::WidenColumnTo600, Width500MenuClick, "Width500MenuClick" },
        { Cmd::RestoreColumnWidth, PredWidthMenuClick, "PredWidthMenuClick" },
        { Cmd::SetColumnCount, SetColumnCount, "ColCountMenuClick" },
        { Cmd::SetRowCount, SetRowCount, "CountStrokMenuClick" },
        { Cmd::ToggleHeaderEditing, ToggleHeaderEditing, "UnFixColToolClick" },
        { Cmd::NumberHeaderRows, FormatA1ToolClick, "FormatA1ToolClick" },
        { Cmd::NumberHeaderColumns, NomerHorizSagolMenuClick, "NomerHorizSagolMenuClick" },
        { Cmd::FocusScaleBox, ScaleMenuClick, "ScaleMenuClick" },
        { Cmd::LinkCells, relationshipMenuClick, "relationshipMenuClick" },
        { Cmd::SetCellTag, NewTagMenuClick, "NewTagMenuClick" },
        { Cmd::RemoveCellTags, DelTagMenuClick, "DelTagMenuClick" },
        { Cmd::RecalculateTable, NewSchetMenuClick, "NewSchetMenuClick" },
        { Cmd::EditFunctionLibrary, EditFunctionLibrary, "CreateFormulaMenuClick" },
        { Cmd::NewApplication, NewApplication, "CreateExeMenuClick" },
        { Cmd::ChartSelection, DiagramMenuClick, "DiagramMenuClick" },
        { Cmd::OpenApplication, OpenApplication, "OpenExeMenuClick" },
        { Cmd::OpenChart, OpenDiagramMenuClick, "OpenDiagramMenuClick" },
        { Cmd::CheckSpelling, OrfoMenuClick, "OrfoMenuClick" },
        { Cmd::UseOrdinaryStorage, UseOrdinaryStorage, "StandartFormatMenuClick" },
        { Cmd::UseFixedLengthStorage, UseFixedLengthStorage, "StandartFormatMenuClick" },
        { Cmd::UseSharedFormatStorage, UseSharedFormatStorage, "StandartFormatMenuClick" },
        { Cmd::EditDataLengths, EditDataLengths, "LenPoleMenuClick" },
        { Cmd::SetDefaultColumnWidth, WidthCellMenuClick, "WidthCellMenuClick" },
        { Cmd::UseHunspell, HunSpell1Click, "HunSpell1Click" },
        { Cmd::UseAspell, ASpell1Click, "ASpell1Click" },
        { Cmd::ChooseAspellLibrary, BiblASpellMenuClick, "BiblASpellMenuClick" },
        { Cmd::ApplyHeaderOption, ApplyHeaderOption, "CreateHeadMenuClick" },
        { Cmd::ApplyNumberHeaderOption, AutoNumMenuClick, "AutoNumMenuClick" },
        { Cmd::ApplyNewCellsOption, AutoNewCellMenuClick, "AutoNewCellMenuClick" },
        { Cmd::ApplyPrintGridLines, ApplyPrintGridLines, "PrintGridLinesMenuClick" },
        { Cmd::ChooseIncludeFolder, DirincludefileMenuClick, "DirincludefileMenuClick" },
        { Cmd::SwitchLanguage, SwitchLanguage, "RusLangMenuClick" },
        { Cmd::ApplyStandardButtons, StandartMenuClick, "StandartMenuClick" },
        { Cmd::ShowFileBar, ShowFileBar, "P1Click" },
        { Cmd::ShowExtrasBar, ShowExtrasBar, "P2Click" },
        { Cmd::ShowBorderBar, ShowBorderBar, "P3Click" },
        { Cmd::ShowFormatBar, ShowFormatBar, "P4Click" },
        { Cmd::ShowMainWindow, MainWindowMenuClick, "MainWindowMenuClick" },
        { Cmd::ShowPreviousWindow, PrevWindowMenuClick, "PrevWindowMenuClick" },
        { Cmd::ShowNextWindow, NextWindowMenuClick, "NextWindowMenuClick" },
        { Cmd::ShowHelp, HelpMenuClick, "HelpMenuClick" },
        { Cmd::ShowFunctionHelp, HelpFuncMenuClick, "HelpFuncMenuClick" },
        { Cmd::ShowAbout, AboutMenuClick, "AboutMenuClick" },
        { Cmd::AddTable, AddTable, "NewTablePopupClick" },
        { Cmd::CopyTable, CopyTable, "CopyTableMenuClick" },
        { Cmd::DeleteTable, DeleteTable, "DelTablePopupClick" },
        { Cmd::RenameTable, RenameTable, "NewNameTablePopupClick" },
        { Cmd::MoveTableLeft, MoveTableLeft, "MoveTableLeftClick" },
        { Cmd::MoveTableRight, MoveTableRight, "MoveTableRightClick" },
        { Cmd::ShowNextTable, ShowNextTable, "NextTableMenuClick" },
        { Cmd::ShowPreviousTable, ShowPreviousTable, "LostTableMeuClick" },
        { Cmd::SortAscending, SortAscending, "VosrasSortPopupClick" },
        { Cmd::SortDescending, SortDescending, "VosrasSortPopupClick" },
        { Cmd::FitCurrentColumn, FitCurrentColumn, "ColJustPopupClick" },
        { Cmd::FitAllColumns, FitAllColumns, "TableJustPopupClick" },
        { Cmd::FitCurrentRow, FitCurrentRow, "ColJustPopupClick" },
        { Cmd::FitAllRows, FitAllRows, "TableJustPopupClick" },
        { Cmd::InsertRow, InsertRow, "PasteStrokaMenuClick" },
        { Cmd::InsertColumn, InsertColumn, "PasteStolbMenuClick" },
        { Cmd::DeleteRow, DeleteRow, "DelStrokaMenuClick" },
        { Cmd::DeleteColumn, DeleteColumn, "DelStolbMenuClick" },
        { Cmd::MergeCells, BMergeClick, "BMergeClick" },
        { Cmd::SplitCells, BSplitClick, "BSplitClick" },
        { Cmd::ToggleTransparentPicture, TransPictPopupClick, "TransPictPopupClick" },
        { Cmd::OpenLinkedCell, OpenSvyazMenuClick, "OpenSvyazMenuClick" },
        { Cmd::PickBorderColour, PickBorderColour, "BBorderColorClick" },
        { Cmd::RemoveBorders, BRemoveBordersClick, "BRemoveBordersClick" },
        { Cmd::DrawAllBorders, BAllBordersClick, "BAllBordersClick" },
        { Cmd::DrawOuterBorder, BFrameBordersClick, "BFrameBordersClick" },
        { Cmd::DrawInnerBorders, BInsideBordersClick, "BInsideBordersClick" },
        { Cmd::ToggleLeftBorder, ToggleLeftBorder, "BLeftBorderClick" },
        { Cmd::ToggleTopBorder, ToggleTopBorder, "BLeftBorderClick" },
        { Cmd::ToggleRightBorder, ToggleRightBorder, "BLeftBorderClick" },
        { Cmd::ToggleBottomBorder, ToggleBottomBorder, "BLeftBorderClick" },
        { Cmd::ToggleDiagonalDown, ToggleDiagonalDown, "BLeftBorderClick" },
        { Cmd::ToggleDiagonalUp, ToggleDiagonalUp, "BLeftBorderClick" },
        { Cmd::MergeCellsByRows, BMergeLinesClick, "BMergeLinesClick" },
        { Cmd::ToggleBold, ToggleBold, "BBoldClick" },
        { Cmd::ToggleItalic, ToggleItalic, "BBoldClick" },
        { Cmd::ToggleUnderline, ToggleUnderline, "BBoldClick" },
        { Cmd::AlignLeft, AlignLeft, "BLeftClick" },
        { Cmd::AlignCentre, AlignCentre, "BLeftClick" },
        { Cmd::AlignRight, AlignRight, "BLeftClick" },
        { Cmd::AlignTop, AlignTop, "BTopClick" },
        { Cmd::AlignMiddle, AlignMiddle, "BTopClick" },
        { Cmd::AlignBottom, AlignBottom, "BTopClick" },
        { Cmd::PickTextColour, PickTextColour, "BBorderColorClick" },
        { Cmd::PickCellColour, PickCellColour, "BBorderColorClick" },
        { Cmd::ToggleProtection, ToggleProtection, "BProtectClick" },
    };
    // Returned by reference, so callers and RowOf's index share this one vector rather than copies
    // of it.
    return rows;
}

// The row of the command; null for None.
const CommandRow* RowOf(TCommandId id)
{
    // The index from id to row, filled once from CommandRows(): Count slots, each pointing at its
    // row or null. A lookup is then one bounds check and one array read instead of a search
    // through roughly a hundred rows on every command run.
    static const std::vector<const CommandRow*> byId = [] {
        // Every slot starts null, so any id that no row names resolves to null rather than to an
        // indeterminate pointer.
        std::vector<const CommandRow*> rows(size_t(TCommandId::Count), nullptr);
        // Rows are visited in table order; if two rows shared an Id, the later would win. The
        // pointers point into the static vector, which outlives this index.
        for (const CommandRow& row : CommandRows())
            rows[size_t(row.Id)] = &row;
        return rows;
    }();
    // None and anything at or past Count give null before indexing, so the vector is never read
    // out of range. For example, RowOf(TCommandId::Count) is null; it is not a read one slot past
    // the end.
    return id == TCommandId::None || id >= TCommandId::Count ? nullptr : byId[size_t(id)];
}

} // namespace

// The function that runs a command, or null for None, Count and any id without a row. A caller has
// to test the result before calling it.
TCommandRun CommandRun(TCommandId id)
{
    const CommandRow* row = RowOf(id);
    // Every row in the table sets Run, so a null result here always means that no row names the
    // id.
    return row ? row->Run : nullptr;
}

// The click-handler name listed in the command's row, or null when there is none. The same name
// comes back for several ids: ToggleLeftBorder and ToggleDiagonalUp both give BLeftBorderClick,
// and SortAscending and SortDescending both give VosrasSortPopupClick. The name therefore cannot
// be mapped back to a single command.
const char* CommandHandlerName(TCommandId id)
{
    const CommandRow* row = RowOf(id);
    // Null, not an empty string, when the id has no row.
    return row ? row->Handler : nullptr;
}

// The main menu as one flat list. Rows whose parent is "" are the menus on the bar; every other
// row names its parent by that parent's own name. In this list each parent comes before its
// children, ClearMenu before DeleteMenu and CreateMenu before AppsMenu, for example. ListMenu is
// the only sub-menu row that also names a command, which is the case
// TCommandRegistry::AdoptCommand is meant for. Each command appears at most once in this list.
const std::vector<MenuItemDef>& MainMenuItems()
{
    // QT_TRANSLATE_NOOP only marks each text for extraction under the TFormEditBase1 context and
    // leaves the source string in the row. To show it translated, a caller has to translate it
    // with that same context. Ampersands mark the menu mnemonic. Shortcut texts such as "Ctrl+N"
    // stay untranslated. DeleteMenu gives no shortcut string of its own and sets ShownShortcut
    // instead, while the pop-up's Delete1 carries "Del".
    static const std::vector<MenuItemDef> items = {
        // The menu bar.
        { "", "FileMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Файл"), nullptr, M, Works, Cmd::None },
        { "", "EditMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Правка"), nullptr, M, Works, Cmd::None },
        { "", "InsertMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Вставить"), nullptr, M, Works, Cmd::None },
        { "", "FormatMainMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Формат"), nullptr, M, Works, Cmd::None },
        { "", "DataMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Данные"), nullptr, M, Works, Cmd::None },
        { "", "ServiceMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Сервис"), nullptr, M, Works, Cmd::None },
        { "", "ParamMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Настройки"), nullptr, M, Works, Cmd::None },
        { "", "WindowMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Окно"), nullptr, M, Works, Cmd::None },
        { "", "HelpTopMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Помощь"), nullptr, M, Works, Cmd::None },

        { "FileMenu", "NewDocMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Новый документ"), "Ctrl+N", C, Works,
            Cmd::OpenNewWindow },
        { "FileMenu", "OpenDocMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Открыть документ"), "Ctrl+O", C, Works,
            Cmd::OpenDocument },
        { "FileMenu", "SaveDocMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Сохранить документ"), "Ctrl+S", C, Works,
            Cmd::SaveDocument },
        { "FileMenu", "SaveAsMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Сохранить &как..."), nullptr, C, Works,
            Cmd::SaveDocumentAs },
        sep("FileMenu", "N1"),
        { "FileMenu", "ReadOnlyMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Доступ только для чтения"), nullptr, C,
            Works, Cmd::ToggleEditLock },
        { "FileMenu", "BlockMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Заблокировать доступ к документу"), nullptr, C,
            Works, Cmd::SetAccessPassword },
        sep("FileMenu", "N2"),
        // Their items come from the import/export plug-ins (ImportExportMenus.h).
        { "FileMenu", "ImportMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Импорт"), nullptr, M, Works, Cmd::None },
        { "FileMenu", "ExportMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Экспорт"), nullptr, M, Works, Cmd::None },
        sep("FileMenu", "N5"),
        { "FileMenu", "PrintMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Печать"), "Ctrl+P", C, Works,
            Cmd::PrintTable },
        { "FileMenu", "PreviewPrintMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Просмотр печати"), nullptr, K, Works,
            Cmd::TogglePrintPreview },
        { "FileMenu", "CreateReport", QT_TRANSLATE_NOOP("TFormEditBase1", "&Отчёт"), nullptr, C, Works,
            Cmd::CreateReport },
        sep("FileMenu", "N6"),
        { "FileMenu", "ExitMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Выход"), nullptr, C, Works, Cmd::ExitProgram },

        { "EditMenu", "UndoMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Отменить"), "Ctrl+Z", C, Works, Cmd::Undo },
        { "EditMenu", "RedoMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Повторить"), "Ctrl+Y", C, Works, Cmd::Redo },
        sep("EditMenu", "N7"),
        { "EditMenu", "CutMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Вырезать"), "Ctrl+X", C, Works, Cmd::CutCells },
        { "EditMenu", "CopyMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Копировать"), "Ctrl+C", C, Works,
            Cmd::CopyCells },
        { "EditMenu", "CopyAsTextMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать как текст"), nullptr, C, Works,
            Cmd::CopyCellsAsText },
        { "EditMenu", "CopyCellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать номер ячейки"), nullptr, C, Works,
            Cmd::CopyCellAddress },
        { "EditMenu", "CopyFormulaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать формулу"), "Ctrl+D", C, Works,
            Cmd::CopyFormulas },
        { "EditMenu", "PasteMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "В&ставить"), "Ctrl+V", C, Works,
            Cmd::PasteCells },
        { "EditMenu", "ClearMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Очистить"), nullptr, M, Works, Cmd::None },
        { "ClearMenu", "DeleteMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Содержимое"), nullptr, C, Works,
            Cmd::ClearContents, false, { .ShownShortcut = 46 } },
        { "ClearMenu", "ClearFormatMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Формат"), "Ctrl+Del", C, Works,
            Cmd::ClearFormats },
        sep("EditMenu", "N9"),
        { "EditMenu", "SelectAllMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Выделить всё"), "Ctrl+A", C, Works,
            Cmd::SelectAll },
        sep("EditMenu", "N10"),
        { "EditMenu", "FindMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Найти..."), "Ctrl+F", K, Works,
            Cmd::ShowFindBar },
        { "EditMenu", "RepMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Заменить..."), "Ctrl+R", K, Works,
            Cmd::ShowReplaceBar },

        { "InsertMenu", "PictMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Рисунок..."), "F5", C, Works,
            Cmd::InsertPicture },
        { "InsertMenu", "HyperLinkMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Гиперссылка"), "F4", C, Works,
            Cmd::InsertHyperlink },
        { "InsertMenu", "HintMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Подсказка"), "F6", C, Works,
            Cmd::CopyTextToHints },

        { "FormatMainMenu", "FormatMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Ячейка"), "Ctrl+1", C, Works,
            Cmd::FormatCells },
        { "FormatMainMenu", "ListMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Таблица"), nullptr, M, Works,
            Cmd::ShowTablesPopup },
        sep("FormatMainMenu", "N11"),
        { "FormatMainMenu", "WidthFromTextMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Выров. ширину по тексту"),
            nullptr, M, Works, Cmd::None },
        { "FormatMainMenu", "HeightFromTextMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Выров. высоту по тексту"),
            nullptr, M, Works, Cmd::None },
        { "FormatMainMenu", "Width500Menu", QT_TRANSLATE_NOOP("TFormEditBase1", "Ширина 600"), "Ctrl+.", C, Works,
            Cmd::WidenColumnTo600 },
        { "FormatMainMenu", "PredWidthMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Предыдущая ширина"), "Ctrl+,", C,
            Works, Cmd::RestoreColumnWidth },
        sep("FormatMainMenu", "N12"),
        { "FormatMainMenu", "ColCountMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Кол-во столбцов..."), nullptr, C,
            Works, Cmd::SetColumnCount },
        { "FormatMainMenu", "CountStrokMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Кол-во строк..."), nullptr, C, Works,
            Cmd::SetRowCount },
        sep("FormatMainMenu", "N13"),
        { "FormatMainMenu", "NewSagolMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Редактировать заголовок"), nullptr, K,
            Works, Cmd::ToggleHeaderEditing },
        { "FormatMainMenu", "NomerVertSagolMenu",
            QT_TRANSLATE_NOOP("TFormEditBase1", "&Пронумеровать строки заголовка"), nullptr, C, Works,
            Cmd::NumberHeaderRows },
        { "FormatMainMenu", "NomerHorizSagolMenu",
            QT_TRANSLATE_NOOP("TFormEditBase1", "&Пронумеровать столбцы заголовка"), nullptr, C, Works,
            Cmd::NumberHeaderColumns },
        sep("FormatMainMenu", "N14"),
        { "FormatMainMenu", "ScaleMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Масштаб..."), nullptr, C, Works,
            Cmd::FocusScaleBox },

        { "DataMenu", "SortMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Сортировать"), nullptr, M, Works, Cmd::None },
        sep("DataMenu", "N15"),
        { "DataMenu", "FormulaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Формула/скрипт"), nullptr, M, Works,
            Cmd::None },
        sep("DataMenu", "N17"),
        { "DataMenu", "relationshipMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Связать ячейки"), nullptr, C, Works,
            Cmd::LinkCells },
        { "DataMenu", "NewTagMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Установить тег ячейки"), nullptr, C, Works,
            Cmd::SetCellTag },
        { "DataMenu", "DelTagMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Удалить тег"), nullptr, C, Works,
            Cmd::RemoveCellTags },
        sep("DataMenu", "N18"),
        { "DataMenu", "NewSchetMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Обновить связи/Пересчитать таблицу"), "F9",
            C, Works, Cmd::RecalculateTable },

        { "ServiceMenu", "CreateMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Создать"), nullptr, M, Works, Cmd::None },
        { "CreateMenu", "AppsMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Приложения"), nullptr, M, Works, Cmd::None },
        { "AppsMenu", "CreateFormulaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&формулу/скрипт..."), nullptr, C, Works,
            Cmd::EditFunctionLibrary },
        { "AppsMenu", "CreateExeMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&приложение..."), nullptr, C, Works,
            Cmd::NewApplication },
        { "CreateMenu", "DiagramMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Диаграмма..."), nullptr, C, Works,
            Cmd::ChartSelection },
        { "ServiceMenu", "OpenMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть"), nullptr, M, Works, Cmd::None },
        { "OpenMenu", "OpenExeMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Приложение"), nullptr, C, Works,
            Cmd::OpenApplication },
        { "OpenMenu", "OpenDiagramMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Диаграмму..."), nullptr, C, Works,
            Cmd::OpenChart },
        sep("ServiceMenu", "N19"),
        { "ServiceMenu", "OrfoMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Орфография"), "F7", C, Works,
            Cmd::CheckSpelling },

        { "ParamMenu", "StorageMethodMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Сохранять базу используя метод..."),
            nullptr, M, Works, Cmd::None, false },
        { "StorageMethodMenu", "StandartFormatMenu1", QT_TRANSLATE_NOOP("TFormEditBase1", "Обычный"), nullptr, K, Works,
            Cmd::UseOrdinaryStorage, false },
        { "StorageMethodMenu", "StandartFormatMenu2",
            QT_TRANSLATE_NOOP("TFormEditBase1", "С фиксированной длиной данных"), nullptr, K, Works,
            Cmd::UseFixedLengthStorage, false },
        { "StorageMethodMenu", "StandartFormatMenu3", QT_TRANSLATE_NOOP("TFormEditBase1", "Ссылочного форматирования"),
            nullptr, K, Works, Cmd::UseSharedFormatStorage, true, { .Wrapped = true } },
        { "ParamMenu", "LenPoleMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Длина данных..."), nullptr, C, Works,
            Cmd::EditDataLengths, false },
        { "ParamMenu", "WidthCellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Ширина ячеек по умолчанию"), nullptr, C,
            Works, Cmd::SetDefaultColumnWidth, false },
        { "ParamMenu", "DictionaryMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Словари для проверки орфографии"),
            nullptr, M, Works, Cmd::None, false },
        { "DictionaryMenu", "HunSpell1", QT_TRANSLATE_NOOP("TFormEditBase1", "HunSpell"), nullptr, K, Works,
            Cmd::UseHunspell, true },
        { "DictionaryMenu", "ASpell1", QT_TRANSLATE_NOOP("TFormEditBase1", "ASpell"), nullptr, K, Works,
            Cmd::UseAspell },
        { "DictionaryMenu", "LangASpell2", QT_TRANSLATE_NOOP("TFormEditBase1", "Язык ASpell"), nullptr, M, Works,
            Cmd::None },
        { "DictionaryMenu", "BiblASpellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Библиотека ASpell"), nullptr, C,
            Works, Cmd::ChooseAspellLibrary },
        sep("ParamMenu", "N22"),
        { "ParamMenu", "CutAsTextMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "\"Вырезать\" как текст"), nullptr, K,
            Option, Cmd::None, false },
        sep("ParamMenu", "N20"),
        { "ParamMenu", "CreateHeadMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Создавать заголовок"), nullptr, K, Option,
            Cmd::ApplyHeaderOption, true },
        sep("ParamMenu", "N21"),
        { "ParamMenu", "AutoSizeHeightMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Автовыравнивание высоты ячейки"),
            nullptr, K, Option, Cmd::None, true },
        { "ParamMenu", "AutoSizeWidthMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Автовыравнивание ширины ячейки"),
            nullptr, K, Option, Cmd::None, false },
        { "ParamMenu", "AutoNumMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Автоматически нумеровать заголовок"),
            nullptr, K, Option, Cmd::ApplyNumberHeaderOption, false },
        { "ParamMenu", "AutoNewCellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Автоформатирование новых ячеек"),
            nullptr, K, Option, Cmd::ApplyNewCellsOption, false },
        { "ParamMenu", "SortWithStolb2", QT_TRANSLATE_NOOP("TFormEditBase1", "Сортировать с учётом других столбцов"),
            nullptr, K, Option, Cmd::None, false },
        sep("ParamMenu", "N23"),
        { "ParamMenu", "CreateidxMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Создавать индексный файл"), nullptr, K,
            Option, Cmd::None, true },
        { "ParamMenu", "SaveSvyas",
            QT_TRANSLATE_NOOP("TFormEditBase1", "Всегда сохранять после изменения связанных ячеек"), nullptr, K, Option,
            Cmd::None, true },
        sep("ParamMenu", "N16"),
        { "ParamMenu", "PrintGridLinesMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Печатать линии"), nullptr, K, Option,
            Cmd::ApplyPrintGridLines, true },
        sep("ParamMenu", "N27"),
        { "ParamMenu", "AutoClearMemMenu",
            QT_TRANSLATE_NOOP("TFormEditBase1", "Автоматически пытаться очистить кэш памяти ОС"), nullptr, K, Option,
            Cmd::None, false },
        { "ParamMenu", "DirincludefileMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Директория includefile..."), nullptr,
            C, Works, Cmd::ChooseIncludeFolder },
        sep("ParamMenu", "N8"),
        sep("ParamMenu", "N36"),
        { "ParamMenu", "LangMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Language"), nullptr, M, Works, Cmd::None },
        { "LangMenu", "RusLangMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Русский"), nullptr, K, Works,
            Cmd::SwitchLanguage, false },
        sep("ParamMenu", "N38"),
        { "ParamMenu", "StandartMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Стандартные кнопки панели инструментов"),
            nullptr, K, Option, Cmd::ApplyStandardButtons, false },
        { "ParamMenu", "P1", QT_TRANSLATE_NOOP("TFormEditBase1", "Основная панель"), nullptr, K, Option,
            Cmd::ShowFileBar, true },
        { "ParamMenu", "P2", QT_TRANSLATE_NOOP("TFormEditBase1", "Панель доп. функций"), nullptr, K, Option,
            Cmd::ShowExtrasBar, true },
        { "ParamMenu", "P3", QT_TRANSLATE_NOOP("TFormEditBase1", "Панель границы"), nullptr, K, Option,
            Cmd::ShowBorderBar, true },
        { "ParamMenu", "P4", QT_TRANSLATE_NOOP("TFormEditBase1", "Панель форматирования"), nullptr, K, Option,
            Cmd::ShowFormatBar, true },

        { "WindowMenu", "MainWindowMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Главное..."), "F10", C, Works,
            Cmd::ShowMainWindow },
        { "WindowMenu", "PrevWindowMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Предыдущее..."), "F11", C, Works,
            Cmd::ShowPreviousWindow },
        { "WindowMenu", "NextWindowMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Следующее..."), "F12", C, Works,
            Cmd::ShowNextWindow },

        { "HelpTopMenu", "HelpMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Справка"), "F1", C, Works, Cmd::ShowHelp },
        { "HelpTopMenu", "HelpFuncMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Справка по функциям"), nullptr, C, Works,
            Cmd::ShowFunctionHelp },
        sep("HelpTopMenu", "N30"),
        { "HelpTopMenu", "AboutMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "О..."), nullptr, C, Works, Cmd::ShowAbout },
    };
    // Across the three tables, a command that already has a row gets any further row only when
    // that row is marked Own or Shared. Such rows always come after the command's first row in the
    // order main menu, pop-ups, buttons. CopyNumCellMenu is the only Shared one; all the others
    // are Own.
    return items;
}

// The pop-up menus' items, in the same row format as the main menu. Their parents
// PopupMenuEditBase1, 3, 4 and 5 and SelectionMenu have no row of their own in either list.
// PasteRowColMenu and DelRowColMenu are sub-menus of SelectionMenu and are listed before their
// children.
const std::vector<MenuItemDef>& PopupMenuItems()
{
    // PopupMenuEditBase3 to 5 are the menus that the drop-down buttons SortTool, WidthFromTextTool
    // and HeightFromTextTool name in ToolButtons. Items that share a label keep different names
    // (ColJustPopup and ColJustPopup2, TableJustPopup and TableJustPopup2). Names must stay
    // distinct wherever they pass through TCommandRegistry, whose remember() and AddAlias() assert
    // on a name already present.
    static const std::vector<MenuItemDef> items = {
        { "PopupMenuEditBase1", "NewTablePopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Новая таблица"), nullptr, C,
            Works, Cmd::AddTable },
        { "PopupMenuEditBase1", "CopyTableMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Создать копию таблицы"), nullptr,
            C, Works, Cmd::CopyTable },
        { "PopupMenuEditBase1", "DelTablePopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Удалить таблицу"), nullptr, C,
            Works, Cmd::DeleteTable },
        { "PopupMenuEditBase1", "NewNameTablePopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Переименовать"), nullptr, C,
            Works, Cmd::RenameTable },
        sep("PopupMenuEditBase1", "N31"),
        { "PopupMenuEditBase1", "MoveTableLeft", QT_TRANSLATE_NOOP("TFormEditBase1", "Переместить влево"), nullptr, C,
            Works, Cmd::MoveTableLeft },
        { "PopupMenuEditBase1", "MoveTableRight", QT_TRANSLATE_NOOP("TFormEditBase1", "Переместить вправо"), nullptr, C,
            Works, Cmd::MoveTableRight },
        sep("PopupMenuEditBase1", "N32"),
        { "PopupMenuEditBase1", "NextTableMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть следующую"), nullptr, C,
            Works, Cmd::ShowNextTable },
        { "PopupMenuEditBase1", "LostTableMeu", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть предыдущую"), nullptr, C,
            Works, Cmd::ShowPreviousTable },

        { "PopupMenuEditBase3", "VosrasSortPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "По возрастанию"), nullptr, C,
            Works, Cmd::SortAscending, false },
        { "PopupMenuEditBase3", "UbivSortPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "По убыванию"), nullptr, C, Works,
            Cmd::SortDescending, false },
        { "PopupMenuEditBase3", "SortWithStolb",
            QT_TRANSLATE_NOOP("TFormEditBase1", "Сортировать с учётом других столбцов"), nullptr, K, Works, Cmd::None },

        { "PopupMenuEditBase4", "ColJustPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Выбранное"), nullptr, C, Works,
            Cmd::FitCurrentColumn, false },
        { "PopupMenuEditBase4", "TableJustPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Таблица"), nullptr, C, Works,
            Cmd::FitAllColumns, false },
        { "PopupMenuEditBase5", "ColJustPopup2", QT_TRANSLATE_NOOP("TFormEditBase1", "Выбранное"), nullptr, C, Works,
            Cmd::FitCurrentRow, false },
        { "PopupMenuEditBase5", "TableJustPopup2", QT_TRANSLATE_NOOP("TFormEditBase1", "Таблица"), nullptr, C, Works,
            Cmd::FitAllRows, false },

        { "SelectionMenu", "Cut1", QT_TRANSLATE_NOOP("TFormEditBase1", "Вырезать"), nullptr, C, Works, Cmd::CutCells,
            false, {}, TPlaceKind::Own },
        { "SelectionMenu", "Copy1", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать"), nullptr, C, Works,
            Cmd::CopyCells, false, {}, TPlaceKind::Own },
        { "SelectionMenu", "Paste2", QT_TRANSLATE_NOOP("TFormEditBase1", "Вставить"), nullptr, C, Works,
            Cmd::PasteCells, false, {}, TPlaceKind::Own },
        { "SelectionMenu", "CopyNumCellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать номер ячейки"), nullptr,
            C, Works, Cmd::CopyCellAddress, false, {}, TPlaceKind::Shared },
        { "SelectionMenu", "CopyFormulaPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать формулу"), nullptr, C,
            Works, Cmd::CopyFormulas, false, {}, TPlaceKind::Own },
        { "SelectionMenu", "Delete1", QT_TRANSLATE_NOOP("TFormEditBase1", "Очистить"), "Del", C, Works,
            Cmd::ClearContents, false, {}, TPlaceKind::Own },
        { "SelectionMenu", "ClearFormatPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Очистить формат"), nullptr, C,
            Works, Cmd::ClearFormats, false, {}, TPlaceKind::Own },
        sep("SelectionMenu", "N40"),
        { "SelectionMenu", "PasteRowColMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Вставить"), nullptr, M, Works,
            Cmd::None },
        { "PasteRowColMenu", "PasteStrokaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Строку"), nullptr, C, Works,
            Cmd::InsertRow },
        { "PasteRowColMenu", "PasteStolbMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Столбец"), nullptr, C, Works,
            Cmd::InsertColumn },
        { "SelectionMenu", "DelRowColMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Удалить"), nullptr, M, Works,
            Cmd::None },
        { "DelRowColMenu", "DelStrokaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Строку"), nullptr, C, Works,
            Cmd::DeleteRow },
        { "DelRowColMenu", "DelStolbMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Столбец"), nullptr, C, Works,
            Cmd::DeleteColumn },
        sep("SelectionMenu", "N41"),
        { "SelectionMenu", "MergeCells1", QT_TRANSLATE_NOOP("TFormEditBase1", "Слить ячейки"), nullptr, C, Works,
            Cmd::MergeCells },
        { "SelectionMenu", "SplitCells1", QT_TRANSLATE_NOOP("TFormEditBase1", "Разделить ячейки"), nullptr, C, Works,
            Cmd::SplitCells },
        { "SelectionMenu", "Properties1", QT_TRANSLATE_NOOP("TFormEditBase1", "Формат..."), "Alt+Return", C, Works,
            Cmd::FormatCells, false, {}, TPlaceKind::Own },
        sep("SelectionMenu", "N42"),
        { "SelectionMenu", "PictPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Вставить рисунок"), nullptr, C, Works,
            Cmd::InsertPicture, false, {}, TPlaceKind::Own },
        { "SelectionMenu", "TransPictPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Прозрачный рисунок"), nullptr, C,
            Works, Cmd::ToggleTransparentPicture },
        { "SelectionMenu", "OpenSvyazMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть связанную"), nullptr, C, Works,
            Cmd::OpenLinkedCell },
    };
    // SortWithStolb here and SortWithStolb2 in ParamMenu share a label, and neither runs a
    // command; nothing in these tables ties their check marks together.
    return items;
}

// The tool-bar buttons, listed bar by bar. ToolBarEditBase3 ends with a separator, and
// FormattingBar begins with one. Only the three drop-downs name a pop-up menu. They run no command
// themselves and take their items from the PopupMenuEditBase rows of PopupMenuItems.
const std::vector<ToolButtonDef>& ToolButtons()
{
    // B is a plain push button that runs its command when clicked.
    constexpr ButtonKind B = ButtonKind::Button;
    // T buttons carry a check mark: the find and replace switches, header editing, the six border
    // sides, bold, italic and underline, the six alignments and protection.
    constexpr ButtonKind T = ButtonKind::Check;
    // D opens its pop-up menu; all three D rows carry Cmd::None and a menu name taken from
    // PopupMenuItems.
    constexpr ButtonKind D = ButtonKind::DropDown;
    // Separators between button groups have empty text and no command. Their names run ToolSep1 to
    // ToolSep15, each used once.
    const auto gap = [](const char* bar, const char* name) {
        // Brace order follows ToolButtonDef: bar, name, text, kind, state, command; the pop-up
        // name, number and place kind are left at their defaults.
        return ToolButtonDef { bar, name, "", ButtonKind::Separator, Works, Cmd::None };
    };
    // The number after the pop-up name runs from 0 to 5 over the border-side buttons, in the order
    // left, top, right, bottom, down diagonal and up diagonal; these are the six commands that
    // share BLeftBorderClick. BBorderColor, BTextColor and BCellColor carry the same names as the
    // window members that ColourButtons.cpp picks by palette tag 0, 1 and 2. BMerge and BSplit
    // repeat the pop-up's MergeCells1 and SplitCells1 as Own places.
    static const std::vector<ToolButtonDef> buttons = {
        { "ToolBarEditBase3", "NewButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Новый"), B, Works, Cmd::OpenNewWindow,
            nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase3", "OpenButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть"), B, Works, Cmd::OpenDocument,
            nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase3", "SaveButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Сохранить"), B, Works,
            Cmd::SaveDocument, nullptr, 0, TPlaceKind::Own },
        gap("ToolBarEditBase3", "ToolSep1"),
        { "ToolBarEditBase3", "PrintButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Печать"), B, Works, Cmd::PrintTable,
            nullptr, 0, TPlaceKind::Own },
        gap("ToolBarEditBase3", "ToolSep2"),
        { "ToolBarEditBase3", "UndoButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Отменить"), B, Works, Cmd::Undo,
            nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase3", "RedoButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Повторить"), B, Works, Cmd::Redo,
            nullptr, 0, TPlaceKind::Own },
        gap("ToolBarEditBase3", "ToolSep3"),
        { "ToolBarEditBase3", "CutButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Вырезать"), B, Works, Cmd::CutCells,
            nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase3", "CopyButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать"), B, Works, Cmd::CopyCells,
            nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase3", "PasteButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Вставить"), B, Works, Cmd::PasteCells,
            nullptr, 0, TPlaceKind::Own },
        gap("ToolBarEditBase3", "ToolSep4"),
        { "ToolBarEditBase3", "FindButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Найти"), T, Works, Cmd::ShowFindBar,
            nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase3", "ReplaceTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Заменить"), T, Works,
            Cmd::ShowReplaceBar, nullptr, 0, TPlaceKind::Own },
        gap("ToolBarEditBase3", "ToolSep5"),

        { "ToolBarEditBase1", "UnFixColTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Редак. заголовок"), T, Works,
            Cmd::ToggleHeaderEditing, nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase1", "FormatA1Tool", QT_TRANSLATE_NOOP("TFormEditBase1", "Пронумеровать строки заголовка"), B,
            Works, Cmd::NumberHeaderRows, nullptr, 0, TPlaceKind::Own },
        gap("ToolBarEditBase1", "ToolSep6"),
        { "ToolBarEditBase1", "ReadOnlyDocTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Доступ только для чтения"), B,
            Works, Cmd::ToggleEditLock, nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase1", "BlockDocTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Заблокировать доступ"), B, Works,
            Cmd::SetAccessPassword, nullptr, 0, TPlaceKind::Own },
        gap("ToolBarEditBase1", "ToolSep7"),
        { "ToolBarEditBase1", "LinkTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Гиперссылка"), B, Works,
            Cmd::InsertHyperlink, nullptr, 0, TPlaceKind::Own },
        { "ToolBarEditBase1", "SortTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Сортировать"), D, Works, Cmd::None,
            "PopupMenuEditBase3" },
        { "ToolBarEditBase1", "WidthFromTextTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Выров. ширину"), D, Works,
            Cmd::None, "PopupMenuEditBase4" },
        { "ToolBarEditBase1", "HeightFromTextTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Выров. высоту"), D, Works,
            Cmd::None, "PopupMenuEditBase5" },

        { "StandardBar", "BBorderColor", QT_TRANSLATE_NOOP("TFormEditBase1", "Цвет границы"), B, Works,
            Cmd::PickBorderColour, nullptr },
        gap("StandardBar", "ToolSep8"),
        { "StandardBar", "BRemoveBorders", QT_TRANSLATE_NOOP("TFormEditBase1", "Без границ"), B, Works,
            Cmd::RemoveBorders, nullptr },
        { "StandardBar", "BAllBorders", QT_TRANSLATE_NOOP("TFormEditBase1", "Все границы"), B, Works,
            Cmd::DrawAllBorders, nullptr },
        { "StandardBar", "BFrameBorders", QT_TRANSLATE_NOOP("TFormEditBase1", "Внешняя граница"), B, Works,
            Cmd::DrawOuterBorder, nullptr },
        { "StandardBar", "BInsideBorders", QT_TRANSLATE_NOOP("TFormEditBase1", "Внутреняя граница"), B, Works,
            Cmd::DrawInnerBorders, nullptr },
        gap("StandardBar", "ToolSep9"),
        { "StandardBar", "BLeftBorder", QT_TRANSLATE_NOOP("TFormEditBase1", "Левая граница"), T, Works,
            Cmd::ToggleLeftBorder, nullptr, 0 },
        { "StandardBar", "BTopBorder", QT_TRANSLATE_NOOP("TFormEditBase1", "Верхняя граница"), T, Works,
            Cmd::ToggleTopBorder, nullptr, 1 },
        { "StandardBar", "BRightBorder", QT_TRANSLATE_NOOP("TFormEditBase1", "Правая граница"), T, Works,
            Cmd::ToggleRightBorder, nullptr, 2 },
        { "StandardBar", "BBottomBorder", QT_TRANSLATE_NOOP("TFormEditBase1", "Нижняя граница"), T, Works,
            Cmd::ToggleBottomBorder, nullptr, 3 },
        { "StandardBar", "BBias2Border", QT_TRANSLATE_NOOP("TFormEditBase1", "Диагональ сверху вниз"), T, Works,
            Cmd::ToggleDiagonalDown, nullptr, 4 },
        { "StandardBar", "BBias1Border", QT_TRANSLATE_NOOP("TFormEditBase1", "Диагональ снизу вверх"), T, Works,
            Cmd::ToggleDiagonalUp, nullptr, 5 },
        gap("StandardBar", "ToolSep10"),
        { "StandardBar", "BMerge", QT_TRANSLATE_NOOP("TFormEditBase1", "Объединить"), B, Works, Cmd::MergeCells,
            nullptr, 0, TPlaceKind::Own },
        { "StandardBar", "BMergeLines", QT_TRANSLATE_NOOP("TFormEditBase1", "Разделить по строкам"), B, Works,
            Cmd::MergeCellsByRows, nullptr },
        { "StandardBar", "BSplit", QT_TRANSLATE_NOOP("TFormEditBase1", "Разделить"), B, Works, Cmd::SplitCells, nullptr,
            0, TPlaceKind::Own },

        gap("FormattingBar", "ToolSep11"),
        { "FormattingBar", "BBold", QT_TRANSLATE_NOOP("TFormEditBase1", "Полужирный"), T, Works, Cmd::ToggleBold,
            nullptr },
        { "FormattingBar", "BItalic", QT_TRANSLATE_NOOP("TFormEditBase1", "Курсив"), T, Works, Cmd::ToggleItalic,
            nullptr },
        { "FormattingBar", "BUnderline", QT_TRANSLATE_NOOP("TFormEditBase1", "Подчёркнутый"), T, Works,
            Cmd::ToggleUnderline, nullptr },
        gap("FormattingBar", "ToolSep12"),
        { "FormattingBar", "BLeft", QT_TRANSLATE_NOOP("TFormEditBase1", "По левому краю"), T, Works, Cmd::AlignLeft,
            nullptr },
        { "FormattingBar", "BCenter", QT_TRANSLATE_NOOP("TFormEditBase1", "По центру"), T, Works, Cmd::AlignCentre,
            nullptr },
        { "FormattingBar", "BRight", QT_TRANSLATE_NOOP("TFormEditBase1", "По правому краю"), T, Works, Cmd::AlignRight,
            nullptr },
        gap("FormattingBar", "ToolSep13"),
        { "FormattingBar", "BTop", QT_TRANSLATE_NOOP("TFormEditBase1", "По верхнему краю"), T, Works, Cmd::AlignTop,
            nullptr },
        { "FormattingBar", "BVCenter", QT_TRANSLATE_NOOP("TFormEditBase1", "По середине"), T, Works, Cmd::AlignMiddle,
            nullptr },
        { "FormattingBar", "BBottom", QT_TRANSLATE_NOOP("TFormEditBase1", "По нижнему краю"), T, Works,
            Cmd::AlignBottom, nullptr },
        gap("FormattingBar", "ToolSep14"),
        { "FormattingBar", "BTextColor", QT_TRANSLATE_NOOP("TFormEditBase1", "Цвет текста"), B, Works,
            Cmd::PickTextColour, nullptr },
        { "FormattingBar", "BCellColor", QT_TRANSLATE_NOOP("TFormEditBase1", "Цвет ячейки"), B, Works,
            Cmd::PickCellColour, nullptr },
        gap("FormattingBar", "ToolSep15"),
        { "FormattingBar", "BProtect", QT_TRANSLATE_NOOP("TFormEditBase1", "Защищённая"), T, Works,
            Cmd::ToggleProtection, nullptr },
    };
    // Like the menu lists, this is a static built on the first call; the gap lambda above is used
    // only while that build runs.
    return buttons;
}

} // namespace ql::kelmo
