/*
 * Holds the fixed descriptions of the editor window's menus, popup menus and toolbar buttons as
 * three tables, each built once and handed out by const reference. Every row names its parent menu
 * or toolbar, its own object name, a caption marked for translation in the TFormEditBase1 context,
 * and the kind of control it is. Working rows carry a small function that calls one TFormEditBase1
 * method on the window passed in. Rows reach one another only by name: a child names its parent,
 * and a drop-down button names a popup from the popup table. The same name strings are what
 * Action(...) is given in the editor's table code, as with CreateHeadMenu, whose checked state
 * decides whether a stored table has titles.
 */
#include "EditorUi.h"

#include "FormEditBase.h"

#include <QCoreApplication>

namespace ql::kelmo {
namespace {

// Turns a method name into a captureless lambda that calls that method on the window it is given,
// so each row stores the call without holding a window. Because nothing is captured, rows built
// from it can sit in the static tables before any window exists. A macro ignores the unnamed
// namespace it sits in and stays defined to the end of the file, which the toolbar table further
// down relies on.
#define RUN(method) [](TFormEditBase1& w) { w.method(); }

// One-letter aliases keep each row short: M opens a submenu, C is a plain command, K a checkable
// item and S a separator. The popup table reuses them, and ToolButtons adds its own set for button
// kinds.
constexpr ItemKind M = ItemKind::Menu;
constexpr ItemKind C = ItemKind::Command;
constexpr ItemKind K = ItemKind::Check;
constexpr ItemKind S = ItemKind::Separator;
// Works rows act now through their handler, when they have one. Every Later row in these tables
// comes from later() or soon(), so none has a handler. Option rows are checkable settings; eight
// of them have no handler, and the rest call a method or ApplyOptionsToSheet when toggled.
constexpr ItemState Works = ItemState::Works;
constexpr ItemState Option = ItemState::Option;
constexpr ItemState Later = ItemState::Later;

// Builds a separator row: its caption is the single "-", with no shortcut, no handler and a false
// flag. Only N22 passes a tag, 1, matching the Tag 1 rows that come before it in the settings
// menu.
MenuItemDef sep(const char* parent, const char* name, int tag = 0)
{
    return { parent, name, "-", nullptr, S, Works, nullptr, false, tag };
}

// Builds a row in the Later state with no handler and a false flag. The kind defaults to a plain
// command and the tag to 0, so most calls give just parent, name, caption and perhaps a shortcut.
// Callers that pass a kind make a Later submenu, such as ClearMenu or FormulaMenu, or a checkable
// item, such as NewSagolMenu. ClearMenu's children are themselves Later, so no row in that branch
// has a handler.
MenuItemDef later(const char* parent, const char* name, const char* caption, const char* shortcut = nullptr,
    ItemKind kind = C, int tag = 0)
{
    return { parent, name, caption, shortcut, kind, Later, nullptr, false, tag };
}

} // namespace

// Returns the main menu bar as a flat list in which each row names its parent. Top-level menus
// have the empty parent, and every deeper row names a menu defined earlier in the list, so reading
// top to bottom always meets a parent before its children. No two rows in either menu table share
// a shortcut string.
const std::vector<MenuItemDef>& MainMenuItems()
{
    // Built once, on the first call, through C++ static initialization, which also makes a
    // concurrent first call wait for that one build. After that, every call returns the same
    // vector, so references kept by callers stay valid for the rest of the run. Rows that share a
    // handler differ only in their own fields. The three storage-method rows all call
    // StandartFormatMenuClick and differ in name and in tags 1, 2 and 3; only the third has its
    // flag set. P1 to P4 all call ToolBarSwitchClick with no tag, so only their names tell them
    // apart.
    static const std::vector<MenuItemDef> items = {
        // The menu bar.
        { "", "FileMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Файл"), nullptr, M, Works, nullptr },
        { "", "EditMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Правка"), nullptr, M, Works, nullptr },
        { "", "InsertMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Вставить"), nullptr, M, Works, nullptr },
        { "", "FormatMainMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Формат"), nullptr, M, Works, nullptr },
        { "", "DataMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Данные"), nullptr, M, Works, nullptr },
        { "", "ServiceMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Сервис"), nullptr, M, Works, nullptr },
        { "", "ParamMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Настройки"), nullptr, M, Works, nullptr },
        { "", "WindowMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Окно"), nullptr, M, Works, nullptr },
        { "", "HelpTopMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Помощь"), nullptr, M, Works, nullptr },

        { "FileMenu", "NewDocMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Новый документ"), "Ctrl+N", C, Works,
            RUN(NewDocMenuClick) },
        { "FileMenu", "OpenDocMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Открыть документ"), "Ctrl+O", C, Works,
            RUN(OpenButtonClick) },
        { "FileMenu", "SaveDocMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Сохранить документ"), "Ctrl+S", C, Works,
            RUN(SaveButtonClick) },
        { "FileMenu", "SaveAsMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Сохранить &как..."), nullptr, C, Works,
            RUN(SaveAsButtonClick) },
        sep("FileMenu", "N1"),
        { "FileMenu", "ReadOnlyMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Доступ только для чтения"), nullptr, C,
            Works, RUN(ReadOnlyDocToolClick) },
        { "FileMenu", "BlockMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Заблокировать доступ к документу"), nullptr, C,
            Works, RUN(BlockDocToolClick) },
        sep("FileMenu", "N2"),
        // Their items come from the import/export plug-ins (ImportExportMenus.h).
        { "FileMenu", "ImportMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Импорт"), nullptr, M, Works, nullptr },
        { "FileMenu", "ExportMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Экспорт"), nullptr, M, Works, nullptr },
        sep("FileMenu", "N5"),
        { "FileMenu", "PrintMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Печать"), "Ctrl+P", C, Works,
            RUN(PrintMenuClick) },
        { "FileMenu", "PreviewPrintMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Просмотр печати"), nullptr, K, Works,
            RUN(PreviewPrintMenuClick) },
        { "FileMenu", "CreateReport", QT_TRANSLATE_NOOP("TFormEditBase1", "&Отчёт"), nullptr, C, Works,
            RUN(CreateReportClick) },
        sep("FileMenu", "N6"),
        { "FileMenu", "ExitMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Выход"), nullptr, C, Works,
            RUN(ExitMenuClick) },

        { "EditMenu", "UndoMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Отменить"), "Ctrl+Z", C, Works,
            RUN(UndoButtonClick) },
        { "EditMenu", "RedoMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Повторить"), "Ctrl+Y", C, Works,
            RUN(RedoButtonClick) },
        sep("EditMenu", "N7"),
        later("EditMenu", "CutMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Вырезать"), "Ctrl+X"),
        later("EditMenu", "CopyMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Копировать"), "Ctrl+C"),
        later("EditMenu", "CopyAsTextMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать как текст")),
        later("EditMenu", "CopyCellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать номер ячейки")),
        later("EditMenu", "CopyFormulaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать формулу"), "Ctrl+D"),
        later("EditMenu", "PasteMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "В&ставить"), "Ctrl+V"),
        later("EditMenu", "ClearMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Очистить"), nullptr, M),
        later("ClearMenu", "DeleteMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Содержимое"), nullptr, C, 146),
        later("ClearMenu", "ClearFormatMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Формат"), "Ctrl+Del"),
        sep("EditMenu", "N9"),
        { "EditMenu", "SelectAllMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Выделить всё"), "Ctrl+A", C, Works,
            RUN(SelectAllMenuClick) },
        sep("EditMenu", "N10"),
        { "EditMenu", "FindMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Найти..."), "Ctrl+F", K, Works,
            RUN(FindButtonClick) },
        { "EditMenu", "RepMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Заменить..."), "Ctrl+R", K, Works,
            RUN(ReplaceToolClick) },

        later("InsertMenu", "PictMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Рисунок..."), "F5"),
        later("InsertMenu", "HyperLinkMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Гиперссылка"), "F4"),
        later("InsertMenu", "HintMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Подсказка"), "F6"),

        later("FormatMainMenu", "FormatMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Ячейка"), "Ctrl+1"),
        { "FormatMainMenu", "ListMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Таблица"), nullptr, M, Works,
            RUN(ListMenuClick) },
        sep("FormatMainMenu", "N11"),
        later("FormatMainMenu", "WidthFromTextMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Выров. ширину по тексту"),
            nullptr, M),
        later("FormatMainMenu", "HeightFromTextMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Выров. высоту по тексту"),
            nullptr, M),
        later("FormatMainMenu", "Width500Menu", QT_TRANSLATE_NOOP("TFormEditBase1", "Ширина 600"), "Ctrl+."),
        later("FormatMainMenu", "PredWidthMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Предыдущая ширина"), "Ctrl+,"),
        sep("FormatMainMenu", "N12"),
        { "FormatMainMenu", "ColCountMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Кол-во столбцов..."), nullptr, C,
            Works, RUN(ColCountMenuClick) },
        { "FormatMainMenu", "CountStrokMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Кол-во строк..."), nullptr, C, Works,
            RUN(CountStrokMenuClick) },
        sep("FormatMainMenu", "N13"),
        later("FormatMainMenu", "NewSagolMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Редактировать заголовок"),
            nullptr, K),
        later("FormatMainMenu", "NomerVertSagolMenu",
            QT_TRANSLATE_NOOP("TFormEditBase1", "&Пронумеровать строки заголовка")),
        later("FormatMainMenu", "NomerHorizSagolMenu",
            QT_TRANSLATE_NOOP("TFormEditBase1", "&Пронумеровать столбцы заголовка")),
        sep("FormatMainMenu", "N14"),
        later("FormatMainMenu", "ScaleMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Масштаб...")),

        { "DataMenu", "SortMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Сортировать"), nullptr, M, Works, nullptr },
        sep("DataMenu", "N15"),
        later("DataMenu", "FormulaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Формула/скрипт"), nullptr, M),
        sep("DataMenu", "N17"),
        later("DataMenu", "relationshipMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Связать ячейки")),
        later("DataMenu", "NewTagMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Установить тег ячейки")),
        later("DataMenu", "DelTagMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Удалить тег")),
        sep("DataMenu", "N18"),
        { "DataMenu", "NewSchetMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Обновить связи/Пересчитать таблицу"), "F9",
            C, Works, RUN(NewSchetMenuClick) },

        { "ServiceMenu", "CreateMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Создать"), nullptr, M, Works, nullptr },
        { "CreateMenu", "AppsMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Приложения"), nullptr, M, Works, nullptr },
        later("AppsMenu", "CreateFormulaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&формулу/скрипт...")),
        { "AppsMenu", "CreateExeMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&приложение..."), nullptr, C, Works,
            RUN(CreateExeMenuClick) },
        { "CreateMenu", "DiagramMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Диаграмма..."), nullptr, C, Works,
            RUN(DiagramMenuClick) },
        { "ServiceMenu", "OpenMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть"), nullptr, M, Works, nullptr },
        { "OpenMenu", "OpenExeMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Приложение"), nullptr, C, Works,
            RUN(OpenExeMenuClick) },
        { "OpenMenu", "OpenDiagramMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Диаграмму..."), nullptr, C, Works,
            RUN(OpenDiagramMenuClick) },
        sep("ServiceMenu", "N19"),
        { "ServiceMenu", "OrfoMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Орфография"), "F7", C, Works,
            RUN(OrfoMenuClick) },

        // The settings menu: the entries with Tag 1 keep no key in the settings file.
        { "ParamMenu", "StorageMethodMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Сохранять базу используя метод..."),
            nullptr, M, Works, nullptr, false, 1 },
        { "StorageMethodMenu", "StandartFormatMenu1", QT_TRANSLATE_NOOP("TFormEditBase1", "Обычный"), nullptr, K, Works,
            RUN(StandartFormatMenuClick), false, 1 },
        { "StorageMethodMenu", "StandartFormatMenu2",
            QT_TRANSLATE_NOOP("TFormEditBase1", "С фиксированной длиной данных"), nullptr, K, Works,
            RUN(StandartFormatMenuClick), false, 2 },
        { "StorageMethodMenu", "StandartFormatMenu3", QT_TRANSLATE_NOOP("TFormEditBase1", "Ссылочного форматирования"),
            nullptr, K, Works, RUN(StandartFormatMenuClick), true, 3 },
        { "ParamMenu", "LenPoleMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Длина данных..."), nullptr, C, Works,
            RUN(LenPoleMenuClick), false, 1 },
        later("ParamMenu", "WidthCellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Ширина ячеек по умолчанию"), nullptr,
            C, 1),
        { "ParamMenu", "DictionaryMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Словари для проверки орфографии"),
            nullptr, M, Works, nullptr, false, 1 },
        { "DictionaryMenu", "HunSpell1", QT_TRANSLATE_NOOP("TFormEditBase1", "HunSpell"), nullptr, K, Works,
            RUN(HunSpell1Click), true },
        { "DictionaryMenu", "ASpell1", QT_TRANSLATE_NOOP("TFormEditBase1", "ASpell"), nullptr, K, Works,
            RUN(ASpell1Click) },
        { "DictionaryMenu", "LangASpell2", QT_TRANSLATE_NOOP("TFormEditBase1", "Язык ASpell"), nullptr, M, Works,
            nullptr },
        { "DictionaryMenu", "BiblASpellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Библиотека ASpell"), nullptr, C,
            Works, RUN(BiblASpellMenuClick) },
        sep("ParamMenu", "N22", 1),
        { "ParamMenu", "CutAsTextMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "\"Вырезать\" как текст"), nullptr, K,
            Option, nullptr, false },
        sep("ParamMenu", "N20"),
        { "ParamMenu", "CreateHeadMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Создавать заголовок"), nullptr, K, Option,
            RUN(CreateHeadMenuClick), true },
        sep("ParamMenu", "N21"),
        { "ParamMenu", "AutoSizeHeightMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Автовыравнивание высоты ячейки"),
            nullptr, K, Option, nullptr, true },
        { "ParamMenu", "AutoSizeWidthMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Автовыравнивание ширины ячейки"),
            nullptr, K, Option, nullptr, false },
        { "ParamMenu", "AutoNumMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Автоматически нумеровать заголовок"),
            nullptr, K, Option, nullptr, false },
        { "ParamMenu", "AutoNewCellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Автоформатирование новых ячеек"),
            nullptr, K, Option, [](TFormEditBase1& w) { w.ApplyOptionsToSheet(); }, false },
        { "ParamMenu", "SortWithStolb2", QT_TRANSLATE_NOOP("TFormEditBase1", "Сортировать с учётом других столбцов"),
            nullptr, K, Option, nullptr, false },
        sep("ParamMenu", "N23"),
        { "ParamMenu", "CreateidxMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Создавать индексный файл"), nullptr, K,
            Option, nullptr, true },
        { "ParamMenu", "SaveSvyas",
            QT_TRANSLATE_NOOP("TFormEditBase1", "Всегда сохранять после изменения связанных ячеек"), nullptr, K, Option,
            nullptr, true },
        sep("ParamMenu", "N16"),
        { "ParamMenu", "PrintGridLinesMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Печатать линии"), nullptr, K, Option,
            [](TFormEditBase1& w) { w.ApplyOptionsToSheet(); }, true },
        sep("ParamMenu", "N27"),
        { "ParamMenu", "AutoClearMemMenu",
            QT_TRANSLATE_NOOP("TFormEditBase1", "Автоматически пытаться очистить кэш памяти ОС"), nullptr, K, Option,
            nullptr, false },
        { "ParamMenu", "DirincludefileMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Директория includefile..."), nullptr,
            C, Works, RUN(DirincludefileMenuClick) },
        sep("ParamMenu", "N8"),
        sep("ParamMenu", "N36"),
        { "ParamMenu", "LangMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Language"), nullptr, M, Works, nullptr },
        { "LangMenu", "RusLangMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Русский"), nullptr, K, Works,
            RUN(RusLangMenuClick), false, 0 },
        sep("ParamMenu", "N38"),
        { "ParamMenu", "StandartMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Стандартные кнопки панели инструментов"),
            nullptr, K, Option, RUN(StandartMenuClick), false },
        { "ParamMenu", "P1", QT_TRANSLATE_NOOP("TFormEditBase1", "Основная панель"), nullptr, K, Option,
            RUN(ToolBarSwitchClick), true },
        { "ParamMenu", "P2", QT_TRANSLATE_NOOP("TFormEditBase1", "Панель доп. функций"), nullptr, K, Option,
            RUN(ToolBarSwitchClick), true },
        { "ParamMenu", "P3", QT_TRANSLATE_NOOP("TFormEditBase1", "Панель границы"), nullptr, K, Option,
            RUN(ToolBarSwitchClick), true },
        { "ParamMenu", "P4", QT_TRANSLATE_NOOP("TFormEditBase1", "Панель форматирования"), nullptr, K, Option,
            RUN(ToolBarSwitchClick), true },

        { "WindowMenu", "MainWindowMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Главное..."), "F10", C, Works,
            RUN(MainWindowMenuClick) },
        { "WindowMenu", "PrevWindowMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Предыдущее..."), "F11", C, Works,
            RUN(PrevWindowMenuClick) },
        { "WindowMenu", "NextWindowMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Следующее..."), "F12", C, Works,
            RUN(NextWindowMenuClick) },

        { "HelpTopMenu", "HelpMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "&Справка"), "F1", C, Works,
            RUN(HelpMenuClick) },
        { "HelpTopMenu", "HelpFuncMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Справка по функциям"), nullptr, C, Works,
            RUN(HelpFuncMenuClick) },
        sep("HelpTopMenu", "N30"),
        { "HelpTopMenu", "AboutMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "О..."), nullptr, C, Works,
            RUN(AboutMenuClick) },
    };
    // Returned by reference to the function-local static, so no call copies the list.
    return items;
}

// Returns the popup menus. Their parents are popup names such as PopupMenuEditBase1 that no row in
// this table defines; the rows are grouped under those names. PopupMenuEditBase1 holds the table
// commands, among them NewTablePopup, NextTableMenu and LostTableMeu. These call
// NewTablePopupClick, NextTableMenuClick and LostTableMeuClick, shown with the table code, which
// add a tab or move the current tab by one within the tab set's bounds.
const std::vector<MenuItemDef>& PopupMenuItems()
{
    // VosrasSortPopup and UbivSortPopup share VosrasSortPopupClick and differ in tags 0 and 1.
    // SortWithStolb repeats the caption of the settings row SortWithStolb2 but is a separate
    // checkable row with its own name. The PopupMenuEditBase4 and 5 rows pair tag 0 with the first
    // popup and tag 1 with the second. SelectionMenu lists PasteRowColMenu and DelRowColMenu
    // before their children, as the main table does.
    static const std::vector<MenuItemDef> items = {
        { "PopupMenuEditBase1", "NewTablePopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Новая таблица"), nullptr, C,
            Works, RUN(NewTablePopupClick) },
        { "PopupMenuEditBase1", "CopyTableMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Создать копию таблицы"), nullptr,
            C, Works, RUN(CopyTableMenuClick) },
        { "PopupMenuEditBase1", "DelTablePopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Удалить таблицу"), nullptr, C,
            Works, RUN(DelTablePopupClick) },
        { "PopupMenuEditBase1", "NewNameTablePopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Переименовать"), nullptr, C,
            Works, RUN(NewNameTablePopupClick) },
        sep("PopupMenuEditBase1", "N31"),
        { "PopupMenuEditBase1", "MoveTableLeft", QT_TRANSLATE_NOOP("TFormEditBase1", "Переместить влево"), nullptr, C,
            Works, RUN(MoveTableLeftClick) },
        { "PopupMenuEditBase1", "MoveTableRight", QT_TRANSLATE_NOOP("TFormEditBase1", "Переместить вправо"), nullptr, C,
            Works, RUN(MoveTableRightClick) },
        sep("PopupMenuEditBase1", "N32"),
        { "PopupMenuEditBase1", "NextTableMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть следующую"), nullptr, C,
            Works, RUN(NextTableMenuClick) },
        { "PopupMenuEditBase1", "LostTableMeu", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть предыдущую"), nullptr, C,
            Works, RUN(LostTableMeuClick) },

        { "PopupMenuEditBase3", "VosrasSortPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "По возрастанию"), nullptr, C,
            Works, RUN(VosrasSortPopupClick), false, 0 },
        { "PopupMenuEditBase3", "UbivSortPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "По убыванию"), nullptr, C, Works,
            RUN(VosrasSortPopupClick), false, 1 },
        { "PopupMenuEditBase3", "SortWithStolb",
            QT_TRANSLATE_NOOP("TFormEditBase1", "Сортировать с учётом других столбцов"), nullptr, K, Works, nullptr },

        later("PopupMenuEditBase4", "ColJustPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Выбранное"), nullptr, C, 0),
        later("PopupMenuEditBase4", "TableJustPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Таблица"), nullptr, C, 0),
        later("PopupMenuEditBase5", "ColJustPopup2", QT_TRANSLATE_NOOP("TFormEditBase1", "Выбранное"), nullptr, C, 1),
        later("PopupMenuEditBase5", "TableJustPopup2", QT_TRANSLATE_NOOP("TFormEditBase1", "Таблица"), nullptr, C, 1),

        later("SelectionMenu", "Cut1", QT_TRANSLATE_NOOP("TFormEditBase1", "Вырезать")),
        later("SelectionMenu", "Copy1", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать")),
        later("SelectionMenu", "Paste2", QT_TRANSLATE_NOOP("TFormEditBase1", "Вставить")),
        later("SelectionMenu", "CopyNumCellMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать номер ячейки")),
        later("SelectionMenu", "CopyFormulaPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать формулу")),
        later("SelectionMenu", "Delete1", QT_TRANSLATE_NOOP("TFormEditBase1", "Очистить"), "Del"),
        later("SelectionMenu", "ClearFormatPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Очистить формат")),
        sep("SelectionMenu", "N40"),
        { "SelectionMenu", "PasteRowColMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Вставить"), nullptr, M, Works,
            nullptr },
        { "PasteRowColMenu", "PasteStrokaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Строку"), nullptr, C, Works,
            RUN(PasteStrokaMenuClick) },
        { "PasteRowColMenu", "PasteStolbMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Столбец"), nullptr, C, Works,
            RUN(PasteStolbMenuClick) },
        { "SelectionMenu", "DelRowColMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Удалить"), nullptr, M, Works,
            nullptr },
        { "DelRowColMenu", "DelStrokaMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Строку"), nullptr, C, Works,
            RUN(DelStrokaMenuClick) },
        { "DelRowColMenu", "DelStolbMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Столбец"), nullptr, C, Works,
            RUN(DelStolbMenuClick) },
        sep("SelectionMenu", "N41"),
        later("SelectionMenu", "MergeCells1", QT_TRANSLATE_NOOP("TFormEditBase1", "Слить ячейки")),
        later("SelectionMenu", "SplitCells1", QT_TRANSLATE_NOOP("TFormEditBase1", "Разделить ячейки")),
        later("SelectionMenu", "Properties1", QT_TRANSLATE_NOOP("TFormEditBase1", "Формат..."), "Alt+Return"),
        sep("SelectionMenu", "N42"),
        later("SelectionMenu", "PictPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Вставить рисунок")),
        later("SelectionMenu", "TransPictPopup", QT_TRANSLATE_NOOP("TFormEditBase1", "Прозрачный рисунок")),
        later("SelectionMenu", "OpenSvyazMenu", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть связанную")),
    };
    // Same one-time build and shared return as MainMenuItems.
    return items;
}

// Returns the buttons of four toolbars, grouped by bar name. A drop-down row has no handler;
// instead it names, in its seventh field, a popup from PopupMenuItems. SortTool opens
// PopupMenuEditBase3, and the two Later fit buttons open PopupMenuEditBase4 and
// PopupMenuEditBase5.
const std::vector<ToolButtonDef>& ToolButtons()
{
    // Button kinds get their own short aliases. T here is a checkable button, distinct from K, the
    // checkable menu item above.
    constexpr ButtonKind B = ButtonKind::Button;
    constexpr ButtonKind T = ButtonKind::Check;
    constexpr ButtonKind D = ButtonKind::DropDown;
    // gap makes a separator row with an empty caption, where menu separators use "-". It is in the
    // Works state with no handler and leaves the drop-down and tag fields to their defaults. gap
    // and soon are plain local lambdas, so they are recreated on each call but used only while the
    // static vector is first built.
    const auto gap = [](const char* bar, const char* name) {
        return ToolButtonDef { bar, name, "", ButtonKind::Separator, Works, nullptr };
    };
    // soon builds a Later button with no handler. The kind defaults to a plain button, and a
    // drop-down popup name or tag is passed only where a row needs one. Tags do not follow row
    // order: BLeft, BCenter and BRight get 0, 2 and 1, and BTop, BVCenter and BBottom get the
    // same. Moving or adding a button must keep each tag with its own row.
    const auto soon = [](const char* bar, const char* name, const char* caption, ButtonKind kind = ButtonKind::Button,
                          const char* dropDown = nullptr, int tag = 0) {
        return ToolButtonDef { bar, name, caption, kind, Later, nullptr, dropDown, tag };
    };
    // Built once, like the menu tables. Working buttons reuse the handlers of their menu twins:
    // NewButton and NewDocMenu both call NewDocMenuClick, and FindButton and ReplaceTool are
    // checkable like FindMenu and RepMenu. One command therefore reaches the window the same way
    // from either place. FormattingBar opens with a gap row, ToolSep11, before its first button.
    static const std::vector<ToolButtonDef> buttons = {
        { "ToolBarEditBase3", "NewButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Новый"), B, Works,
            RUN(NewDocMenuClick) },
        { "ToolBarEditBase3", "OpenButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Открыть"), B, Works,
            RUN(OpenButtonClick) },
        { "ToolBarEditBase3", "SaveButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Сохранить"), B, Works,
            RUN(SaveButtonClick) },
        gap("ToolBarEditBase3", "ToolSep1"),
        { "ToolBarEditBase3", "PrintButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Печать"), B, Works,
            RUN(PrintMenuClick) },
        gap("ToolBarEditBase3", "ToolSep2"),
        { "ToolBarEditBase3", "UndoButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Отменить"), B, Works,
            RUN(UndoButtonClick) },
        { "ToolBarEditBase3", "RedoButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Повторить"), B, Works,
            RUN(RedoButtonClick) },
        gap("ToolBarEditBase3", "ToolSep3"),
        soon("ToolBarEditBase3", "CutButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Вырезать")),
        soon("ToolBarEditBase3", "CopyButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Копировать")),
        soon("ToolBarEditBase3", "PasteButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Вставить")),
        gap("ToolBarEditBase3", "ToolSep4"),
        { "ToolBarEditBase3", "FindButton", QT_TRANSLATE_NOOP("TFormEditBase1", "Найти"), T, Works,
            RUN(FindButtonClick) },
        { "ToolBarEditBase3", "ReplaceTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Заменить"), T, Works,
            RUN(ReplaceToolClick) },
        gap("ToolBarEditBase3", "ToolSep5"),

        soon("ToolBarEditBase1", "UnFixColTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Редак. заголовок"), T),
        soon("ToolBarEditBase1", "FormatA1Tool", QT_TRANSLATE_NOOP("TFormEditBase1", "Пронумеровать строки заголовка")),
        gap("ToolBarEditBase1", "ToolSep6"),
        { "ToolBarEditBase1", "ReadOnlyDocTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Доступ только для чтения"), B,
            Works, RUN(ReadOnlyDocToolClick) },
        { "ToolBarEditBase1", "BlockDocTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Заблокировать доступ"), B, Works,
            RUN(BlockDocToolClick) },
        gap("ToolBarEditBase1", "ToolSep7"),
        soon("ToolBarEditBase1", "LinkTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Гиперссылка")),
        { "ToolBarEditBase1", "SortTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Сортировать"), D, Works, nullptr,
            "PopupMenuEditBase3" },
        soon("ToolBarEditBase1", "WidthFromTextTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Выров. ширину"), D,
            "PopupMenuEditBase4"),
        soon("ToolBarEditBase1", "HeightFromTextTool", QT_TRANSLATE_NOOP("TFormEditBase1", "Выров. высоту"), D,
            "PopupMenuEditBase5"),

        soon("StandardBar", "BBorderColor", QT_TRANSLATE_NOOP("TFormEditBase1", "Цвет границы"), B, nullptr, 0),
        gap("StandardBar", "ToolSep8"),
        soon("StandardBar", "BRemoveBorders", QT_TRANSLATE_NOOP("TFormEditBase1", "Без границ")),
        soon("StandardBar", "BAllBorders", QT_TRANSLATE_NOOP("TFormEditBase1", "Все границы")),
        soon("StandardBar", "BFrameBorders", QT_TRANSLATE_NOOP("TFormEditBase1", "Внешняя граница")),
        soon("StandardBar", "BInsideBorders", QT_TRANSLATE_NOOP("TFormEditBase1", "Внутреняя граница")),
        gap("StandardBar", "ToolSep9"),
        soon("StandardBar", "BLeftBorder", QT_TRANSLATE_NOOP("TFormEditBase1", "Левая граница"), T, nullptr, 0),
        soon("StandardBar", "BTopBorder", QT_TRANSLATE_NOOP("TFormEditBase1", "Верхняя граница"), T, nullptr, 1),
        soon("StandardBar", "BRightBorder", QT_TRANSLATE_NOOP("TFormEditBase1", "Правая граница"), T, nullptr, 2),
        soon("StandardBar", "BBottomBorder", QT_TRANSLATE_NOOP("TFormEditBase1", "Нижняя граница"), T, nullptr, 3),
        soon(
            "StandardBar", "BBias2Border", QT_TRANSLATE_NOOP("TFormEditBase1", "Диагональ сверху вниз"), T, nullptr, 4),
        soon(
            "StandardBar", "BBias1Border", QT_TRANSLATE_NOOP("TFormEditBase1", "Диагональ снизу вверх"), T, nullptr, 5),
        gap("StandardBar", "ToolSep10"),
        soon("StandardBar", "BMerge", QT_TRANSLATE_NOOP("TFormEditBase1", "Объединить")),
        soon("StandardBar", "BMergeLines", QT_TRANSLATE_NOOP("TFormEditBase1", "Разделить по строкам")),
        soon("StandardBar", "BSplit", QT_TRANSLATE_NOOP("TFormEditBase1", "Разделить")),

        gap("FormattingBar", "ToolSep11"),
        soon("FormattingBar", "BBold", QT_TRANSLATE_NOOP("TFormEditBase1", "Полужирный"), T, nullptr, 0),
        soon("FormattingBar", "BItalic", QT_TRANSLATE_NOOP("TFormEditBase1", "Курсив"), T, nullptr, 1),
        soon("FormattingBar", "BUnderline", QT_TRANSLATE_NOOP("TFormEditBase1", "Подчёркнутый"), T, nullptr, 2),
        gap("FormattingBar", "ToolSep12"),
        soon("FormattingBar", "BLeft", QT_TRANSLATE_NOOP("TFormEditBase1", "По левому краю"), T, nullptr, 0),
        soon("FormattingBar", "BCenter", QT_TRANSLATE_NOOP("TFormEditBase1", "По центру"), T, nullptr, 2),
        soon("FormattingBar", "BRight", QT_TRANSLATE_NOOP("TFormEditBase1", "По правому краю"), T, nullptr, 1),
        gap("FormattingBar", "ToolSep13"),
        soon("FormattingBar", "BTop", QT_TRANSLATE_NOOP("TFormEditBase1", "По верхнему краю"), T, nullptr, 0),
        soon("FormattingBar", "BVCenter", QT_TRANSLATE_NOOP("TFormEditBase1", "По середине"), T, nullptr, 2),
        soon("FormattingBar", "BBottom", QT_TRANSLATE_NOOP("TFormEditBase1", "По нижнему краю"), T, nullptr, 1),
        gap("FormattingBar", "ToolSep14"),
        soon("FormattingBar", "BTextColor", QT_TRANSLATE_NOOP("TFormEditBase1", "Цвет текста"), B, nullptr, 1),
        soon("FormattingBar", "BCellColor", QT_TRANSLATE_NOOP("TFormEditBase1", "Цвет ячейки"), B, nullptr, 2),
        gap("FormattingBar", "ToolSep15"),
        soon("FormattingBar", "BProtect", QT_TRANSLATE_NOOP("TFormEditBase1", "Защищённая"), T),
    };
    // Returned as a shared const reference, like both menu tables.
    return buttons;
}

} // namespace ql::kelmo
