#pragma once
// The editor window: one document (a base) shown table by table in its grid, with the menus,
// tool bars, tab set, status bar and start page around it. Every window is an instance of
// this class; the one in slot 0 is the main window (EditorWindows.h).
//
// Lifecycle: constructed into its slot (FormCreate) -> shown (FormShow) -> current while
// active (FormActivate) -> closing (FormCloseQuery, FormClose) -> an extra window is deleted
// once its close has completed and its slot is free at once; the main window's close ends
// the program (every window with unsaved changes is asked about first).
//
// Object names are those scripts find windows and controls by: the window "FormEditBase1"
// (or "FormEditBases1" and its slot), the grid "StringGridTable", the tab set "TabSet", the
// tool bars, menus and items by their role names.
#include "CommandContext.h"
#include "CommandRegistry.h"
#include "ChangeQueue.h"
#include "CrtLang.h"
#include "EditorDocument.h"
#include "EditorOptions.h"
#include "EditorPrompts.h"
#include "ShownTable.h"
#include "TableFunc.h"
#include "WindowMode.h"
#include "XLCell.h"
#include "XLColors.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QComboBox;
class QPushButton;

namespace ql {
class TColorToolButton;
class TXLCell;
class TXLColorBox;
class TXLGrid;
class TXLPopupPanel;
class TXLSheet;
struct TXLRect;
} // namespace ql

namespace ql::kelmo {

class TImpExpMenus;
struct FunctionLibraryFiles;
struct NumericChangeResult;
class TFileWatcher;
class TSearchBar;
class TStartPage;
class TWindowView;
class TDocumentSession;
class TPromptsAsker;
class IEditorView;

// A file changed elsewhere is to be read again once the window is free for it.
enum class TReloadState : unsigned char { Idle, Requested };

// The text a cell held when in-place editing of it began: the undo step and the numeric change
// of that edit start from it.
struct TEditStart {
    int Table = 0;
    int Col = 0;
    int Row = 0;
    AnsiString Text;
};

// How the window shows its document. The header-editing and print-preview items' check marks
// set their two, whoever sets the marks (a click, the program); the edit lock's view is set with
// its captions (ShowReadOnlyState).
struct TViewState {
    bool ReadOnly = false; // edits are refused until the edit password is given
    bool HeaderEditing = false; // the titles are edited instead of the cells
    bool PrintPreview = false; // the grid shows the printer's pages
};

class TFormEditBase1 : public QMainWindow, public TLanguageForm {
    Q_OBJECT
public:
    // Creates the window into its slot (0: the main window) and runs FormCreate. The main
    // window opens commandLineFile when it is not empty.
    explicit TFormEditBase1(int slot, const QString& commandLineFile = {});
    ~TFormEditBase1() override;

    void retranslateUi() override;

    // The window's slot.
    int Tag() const { return m_slot; }
    bool IsMainWindow() const { return m_slot == 0; }

    // A menu item or tool-bar action by its object name; null when there is none.
    QAction* Action(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    QToolButton* ToolButton(const QString& name) const;

    // ---- Components ----
    QMenuBar* MainMenuEditBase1 = nullptr;
    TXLGrid* StringGridTable = nullptr;
    TXLSheet* XLSheet1 = nullptr;
    QTabBar* TabSet = nullptr;
    QToolBar* ToolBarEditBase3 = nullptr; // file, print, undo, clipboard, find, scale
    QToolBar* ToolBarEditBase1 = nullptr; // header, read-only, lock, hyperlink, sort, sizes
    QToolBar* ToolBarEditBase2 = nullptr; // application buttons
    QToolBar* StandardBar = nullptr; // borders and merging
    QToolBar* FormattingBar = nullptr; // font, alignment, colours, protection
    QComboBox* ScaleSelector = nullptr;
    QComboBox* FontSelector = nullptr;
    QComboBox* SizeSelector = nullptr;
    QStatusBar* StatusBar = nullptr;
    std::array<QLabel*, 3> StatusPanels {};
    QProgressBar* LoadProgress = nullptr;
    TStartPage* Panel3 = nullptr;
    QMenu* PopupMenuEditBase1 = nullptr; // tables
    QMenu* PopupMenuEditBase3 = nullptr; // sort
    QMenu* PopupMenuEditBase4 = nullptr; // fit width
    QMenu* PopupMenuEditBase5 = nullptr; // fit height
    QMenu* SelectionMenu = nullptr; // the grid's context menu

    // ---- The document ----
    // The window's one document, for its whole life: a load replaces what it holds.
    TEditorDocument& Document() { return *m_document; }
    const TEditorDocument& Document() const { return *m_document; }
    // The table the sheet shows: its filling, storing and undo lists.
    TShownTable& Table() { return *m_table; }
    const TShownTable& Table() const { return *m_table; }
    // Opening and saving the document, the storage method (DocumentSession.h).
    TDocumentSession& Session();

    // ---- What the window is doing (WindowMode.h) ----
    TWindowMode Mode() const { return m_mode; }
    // A scope in mode `to`, when the window may enter it now (TModeScope::Entered).
    [[nodiscard]] TModeScope ModeScope(TWindowMode to) { return TModeScope(m_mode, to); }
    // The document is on another thread, being read or written.
    bool FileInProgress() const { return m_mode == TWindowMode::Loading || m_mode == TWindowMode::Saving; }
    // The tab set changes because the program moves it (a load, a save, a table copied, moved
    // or deleted): its currentChanged is not the user's choosing a table.
    bool TabMovesAreTheProgram() const { return FileInProgress() || m_tabMoves > 0; }
    // Marks the program's own tab moves for its lifetime.
    class TTabMoveGuard {
    public:
        explicit TTabMoveGuard(TFormEditBase1& w) : m_w(w) { ++m_w.m_tabMoves; }
        ~TTabMoveGuard() { --m_w.m_tabMoves; }
        TTabMoveGuard(const TTabMoveGuard&) = delete;
        TTabMoveGuard& operator=(const TTabMoveGuard&) = delete;

    private:
        TFormEditBase1& m_w;
    };

    // ---- Window handlers ----
    // Caption from the window's own slot and file name; clears the modified mark. fromPlatform:
    // the platform shows the window (not a call after a load or save).
    void FormShow(bool fromPlatform = false);
    // "Редактор баз данных - name " (and "- [Главное окно]" for the main window).
    void UpdateCaption();
    void FormActivate();
    // False when the user chose to keep the window open.
    bool FormCloseQuery();
    // Stops what may touch the sheet; an extra window gives up its slot and is deleted later.
    void FormClose();

    // ---- Commands ----
    // Restarts the program in that language (0 Russian), once the windows are saved.
    void SwitchLanguage(int language);
    void StringGridTableCellClick(int col, int row);
    // The option items that the sheet follows: new cells count as filled, print grid lines.
    void ApplyOptionsToSheet();

    // ---- Cell links and tags (LinkTagCommands.cpp) ----
    // The sheet's double click opens the cell a link names.
    void SetUpLinkCommands();

    // ---- Settings (EditorSettings.cpp) ----
    void ReadSettings();
    void WriteSettings();
    // The window's options, as its option items show them.
    const TEditorOptions& Options() const { return m_options; }

    // ---- Function library and application buttons (AppButtons.cpp) ----
    // Reads the user function library (the user's copy, else the one beside the program) and
    // rebuilds the application commands of every window; without a library file the library is
    // empty and the windows' commands stay as they are. A file that does not read whole is
    // loaded as far as it goes and reported once (TellDamagedLibrary).
    static void LoadFunctionLibrary();
    // Says that the library file is damaged, naming it and, for the user's copy, the copy of it
    // kept beside (made now, before anything writes over the file); once per file as it is.
    static void TellDamagedLibrary(const FunctionLibraryFiles& files);
    // Removes this window's application commands.
    void ClearAppButtons();
    // The command of library entry `entry`: a tool button on ToolBarEditBase2 and an item under
    // FormulaMenu, captioned with the first name of nameText; several names (";") give the
    // button a drop-down and the item sub-items, one per name.
    void AddAppButton(const AnsiString& nameText, int entry);
    // Runs the entry of the clicked button or item over the exposed grid; the script gets the
    // item's own name as namefunc and paramcount 0. Its output is dropped.
    void AppBtnClick(QAction* sender);
    // What the application commands created, in creation order.
    std::vector<QPointer<QObject>> FAppCommands;

    // ---- Documents (WindowDocument.cpp; opening and saving are Session()'s) ----
    void SetReadOnlyMode(bool readOnly);
    // The read-only view of the edit lock: SetReadOnlyMode, the grid's read-only option, the
    // captions "Разрешить редактирование" / "Доступ только для чтения" and the tool's Tag.
    void ShowReadOnlyState(bool readOnly);
    bool IsReadOnly() const;
    // Only the check marks of the storage-method items.
    void CheckStorageItem(TStorageMode mode);
    void XLSheet1Modified();

    // ---- Clipboard (ClipboardCommands.cpp; the commands in ClipboardCommands.h) ----
    // Ends the open in-place edit the way Enter does (stored, evaluated, an undo step), for the
    // commands that read or store the document. False when the cell refused the typed value:
    // the editor stays open and says why, and the command must stop.
    bool FinishCellEdit();
    // The grid's keys before the grid: Ctrl+Right, Ctrl+Left between tables, Del when not
    // editing. True when the key was taken.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The paste commands are enabled while the clipboard offers something a paste reads (the
    // tool button also only while the document is not read-only).
    void UpdatePasteCommands(bool readOnly);
    // Follows the clipboard and previews the grid's keys; run once by FormCreate.
    void SetUpClipboard();

    // ---- Filling on demand (WindowTables.cpp; the filling itself is Table()'s) ----
    // The grid's click: the selected cells are filled.
    void StringGridTableClick();

    // ---- Cell formatting (FormatCommands.cpp) ----
    // The formatting bars' controls made and bound to their commands (FormattingBars.cpp).
    void SetUpFormatting();
    // The grid's OnSelChanged: the selection's properties shown in the tool bars and the status
    // bar, and the sector remembered for the commands that act on the client section only
    // (SelectionProps.cpp).
    void UpdateSelProps(QObject* sender, TXLSector sector);
    // "Изменён" in the first status panel while the document has unsaved changes.
    void ShowModifiedMark(bool modified);
    // The selection's text in the third status panel; after every change of the sheet too, so
    // that an undo, a correction or a script's write shows as a selection change does.
    void ShowSelectionText();
    // The sector of the last selection change.
    TXLSector LastSelSector() const { return FSelSector; }
    TXLSector FSelSector = sClient;
    // The sector of the previous call, to see the header editor move to another section.
    TXLSector FHeaderSector = sClient;
    // The palette's Tag: which colour button dropped it down (0 border, 1 text, 2 cell).
    int FPaletteTag = 0;
    // The border lines the buttons draw: width 1, black until a colour is picked.
    TXLLine CurrentBorderLine = XLLine(clBlack, 1);
    // Colour buttons and their palette drop-down (ColourButtons.cpp).
    TColorToolButton* BBorderColor = nullptr;
    TColorToolButton* BTextColor = nullptr;
    TColorToolButton* BCellColor = nullptr;
    TXLPopupPanel* PopupColors = nullptr;
    TXLColorBox* Colors = nullptr;
    QPushButton* ColorSpeedButtons = nullptr;
    // The grid's pop-up shows "Прозрачный рисунок" only over a picture (PictureCommands.cpp).
    void SelectionMenuPopup();

    // ---- Reloading a file changed elsewhere (DocumentReload.cpp) ----
    // Watches the document's file from its present size (nothing for an unnamed document).
    void StartFileWatcher();
    void StopFileWatcher();
    // Asks for a reload: checked at once, then every 200 ms until the window is free for it. A
    // start-page slide under way ends first.
    void RequestReload();
    // Reloads when a reload was asked for and the window is free for it; waits for the next
    // tick otherwise.
    void CheckReload();
    TReloadState ReloadState() const { return m_reloadState; }
    QTimer* ReloadTimer() const { return m_reloadTimer; }
    // The watch under way, or null.
    TFileWatcher* FWatcher = nullptr;

    // ---- Sizes, header and view (SizeCommands.cpp, HeaderCommands.cpp, ViewCommands.cpp) ----
    // Connects the grid's title double clicks, scale and wheel, the scale box and the
    // sheet-filled hook.
    void SetUpSizesHeaderView();
    // A cell of the line (a row, or with byColumn a column; sheet index, title lines negative)
    // holds text, in the client part or the title part.
    static bool LineHasText(int index, TXLSheet& sheet, bool byColumn);
    // Best fit of a column (row) whose title was double-clicked; sheet coordinates.
    void StringGridTableColDblClick(int col);
    void StringGridTableRowDblClick(int row);
    // Header editing on or off: the tool button and the menu check show it. Switched off, the
    // cursor goes to the first data cell and editing starts.
    void SetHeaderEditing(bool on);
    bool HeaderEditing() const { return m_view.HeaderEditing; }
    // Leaves header editing as a click would (after a load).
    void LeaveHeaderEditing();
    void SetUpViewCommands();
    // The scale box's text as the grid's scale; a text that is no whole number is refused.
    void ScaleSelectorClick();
    void StringGridTableScaleChanged();
    // One notch of the wheel over the grid: the current row jumps, the grid scrolls as well.
    void StringGridTableMouseWheelUp();
    void StringGridTableMouseWheelDown();
    // Wheel movement not yet worth a notch.
    int FWheelRest = 0;

    // ---- Start page (EditorStartPage.cpp) ----
    // The page's links from the recent files and the Import menu, and its slide readied.
    void BuildStartPage();
    // The first show: the page is laid out and its slide started.
    void StartPageShown();
    // A recent-file link: the file is opened (unsaved changes are asked about first).
    void Label1Click(QLabel* link);
    // An import link: the Import menu item its Hint names.
    void Label2Click(QLabel* link);

    // ---- Spell checking (SpellCheck.cpp) ----
    // A language item of "Язык ASpell": checked alone, its Tag the Aspell language.
    void LangASpellItemClick(QAction* item);
    QAction* AspellLanguageItem(int tag) const;

    // ---- Tables (WindowTables.cpp; the commands in TableCommands.h) ----
    // Shows table newTab; the sheet of the table being left is stored first.
    void TabSetChange(int newTab);
    void ApplyDefaultSheetSize();
    // Two more rows when the selection reaches the last two.
    void ExtendRowsNearEnd();
    // Presses and moves of the mouse over the tabs: two left presses at one place within
    // 400 ms rename the shown table.
    void TabSetMouseDown(Qt::MouseButton button, QPoint pos);
    void TabSetMouseMove(QPoint pos);
    // The tab menu asked for at `pos` of the tab set: the commands act on the shown table, so
    // the tab under the mouse is shown first (no menu when it cannot be).
    void TabSetContextMenu(QPoint pos);

    // ---- Cell border colour (CellBorderColour.cpp) ----
    // The colour of the first of the cell's left, top, right and bottom lines with a colour of
    // its own, or clNone; copies and the border colour button show it.
    TColor ColorsBorder(int col, int row);

    // ---- Undo steps (the commands in UndoCommands.h) ----
    // Records every selected cell before a command changes them (into another pair of lists
    // for a command that may change nothing).
    void TakeUndoSnapshot();
    void TakeUndoSnapshot(TUndoLists& lists);
    int FTabClicks = 0;
    QElapsedTimer FTabClickTime;

    // ---- Import and export (ImportExportMenus.cpp) ----
    // Loads the plug-ins (once per process) and builds the Import and Export menus.
    void LoadLibsImp();
    TImpExpMenus* ImpExpMenus = nullptr;

    // ---- Find, replace and sort (EditorFind.cpp, EditorSort.cpp) ----
    // Searches the stored tables from the cell after the current one; replaces in replace mode.
    void FindButton1Click();
    TSearchBar* Panel2 = nullptr;

    // ---- Scripts ----
    // Turns recording of changed cells on and lets scripts reach this window's grid and tab set
    // by name (in that order), replacing what another window exposed; a read-only document
    // exposes nothing. The window itself and its other controls stay out of reach. For the
    // commands the user starts (application commands, the script editor): the texts their
    // scripts write that begin with "=" become formulas afterwards.
    void ExposeGridToScripts();
    // The same exposure without recording: for a formula's own run, whose writes are data.
    void ExposeGridOnly();

    // ---- Formulas (EditorFormulas.cpp, EditModeHandler.cpp; F9 in Recalculation.cpp) ----
    // The grid's edit-mode changes: status text, the clipboard shortcuts, evaluation, and when
    // an edit ends with a new text its undo step and the numeric change of a linked cell.
    // sender is null for the extra notification after an explicitly stopped edit.
    void StringGridTableEditModeChanged(QObject* sender);
    // Evaluates the formula of sheet cell (col, row): the cell's text when it begins with "="
    // (it becomes the formula), or with useStoredFormula the stored one. False only when the
    // cell's formula was removed (a typed text without "=" at the end of editing).
    bool EvaluateCell(int col, int row, bool keepFormula, bool useStoredFormula);
    // The sheet's cell-changed event: queues the cell while recording is on, unless a formula
    // runs (what a formula changes, its own result too, is data and never becomes a formula).
    void XLSheet1CellChanged(TXLCell* cell, int col, int row);
    // Evaluates the queued cells that now begin with "=", empties the queue, stops recording.
    void ProcessChangedCells();
    // Best-fit heights (and widths, when that option is on) of the selection's lines with text.
    void AutoFitSelection();
    // Cells changed while recording (ChangeQueue.h).
    TChangeQueue& Changes() { return m_changes; }
    // A link of this window would change another base file: true when the window's base is
    // trusted, else the user is asked (one decision with that of its formulas).
    bool MayWriteLinkedBase(const QString& fileName);
    // Says in the status bar why the cell linked by linkText was not changed.
    void TellLinkNotWritten(const NumericChangeResult& change, const AnsiString& linkText);

    // Ends the program: closes every window (extra ones are deleted later), writes the main
    // window's settings when asked, and quits the message loop. The windows are asked about
    // unsaved changes before, by the caller.
    void CloseProgram(bool writeSettings);
    // Asks every window with unsaved changes; false when one answer was Cancel.
    static bool AskToSaveAllWindows();

    // Runs the command as a click on one of its places does (after the click's check mark).
    void RunCommand(TCommandId id);
    // What a command run now acts on: the document, the shown table, the options, this
    // window's view and the document session.
    TCommandContext Context();
    // The window as its commands and its document see it.
    IEditorView& EditorView();
    // The window's actions by command and by name.
    const TCommandRegistry& Commands() const { return m_commands; }

    // Set when the first frame of the window has been painted (start-up benchmark).
    std::function<void()> OnFirstPaint;

    // Runs a file's work on a worker thread while the window paints; past half a second the
    // status bar shows the text with the progress bar. True when it was shown.
    bool RunFileWork(const QString& progressText, const std::function<void()>& work);

    // ---- Steps commands ask for ----
    // Shows the stored table in the sheet (its shape, then its cells on demand).
    void ShowTableInSheet(int table);
    void ShowStartPage(bool visible);
    const TViewState& View() const { return m_view; }
    // The width "Ширина 600" replaced (ViewCommands); none until it was used.
    std::optional<int> WidthBefore600;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class EditorUiBuilder;
    friend class TWindowView;
    void FormCreate(const QString& commandLineFile);
    void BuildComponents();
    void ConnectGrid();
    void ConnectTableCommands();
    void SetUpCellFilling();
    void SetUpReload();
    void StartReloadChecks();
    void SetUpSortOption();
    void SetUpFormulas();
    // The undo step of an edit that changed the cell's text: the cell now, the text before.
    void RecordTypedEdit(int col, int row, const AnsiString& before);
    // The options follow their items' check marks from now on.
    void BindOptionItems();
    void ReplaceInFoundCell(const AnsiString& search, const AnsiString& replacement);
    bool ReloadMustWait() const;
    void SetItemEnabled(QAction* action, bool enabled);
    void SetItemEnabled(const char* name, bool enabled);
    // The undo and redo items follow the shown table's lists (its OnUndoChanged).
    void ShowUndoState();
    void StopWorkers();
    bool StartPageVisible() const;

    int m_slot = 0;
    TChangeQueue m_changes;
    std::unique_ptr<TEditorDocument> m_document;
    // Made once the sheet is; destroyed before the widgets, unhooking itself from the sheet.
    std::unique_ptr<TShownTable> m_table;
    // Made with the table, over this window's view and prompts; gone before it.
    std::unique_ptr<TPromptsAsker> m_asker;
    std::unique_ptr<TDocumentSession> m_session;
    TWindowMode m_mode = TWindowMode::Starting;
    TViewState m_view;
    TEditorOptions m_options;
    int m_tabMoves = 0; // TTabMoveGuard's alive
    int m_formulaRuns = 0; // formulas being evaluated now (their changes are not queued)
    // Taken when in-place editing of a cell that holds no formula begins; dropped when the
    // edit ends or another begins.
    std::optional<TEditStart> m_editStart;
    TFileWatcher* m_watcher = nullptr; // the window's one watcher, idle between watches
    QTimer* m_reloadTimer = nullptr;
    TReloadState m_reloadState = TReloadState::Idle;
    TCommandRegistry m_commands { *this, [this](TCommandId id) { RunCommand(id); } };
    std::unique_ptr<TWindowView> m_editorView;
    std::map<QString, QMenu*> m_menus;
};

} // namespace ql::kelmo
