/*
 * Builds and runs an editor window. The constructor registers the window in its EditorWindows slot
 * and runs FormCreate, which wires the sheet, menus, fonts and grid hooks, records the default
 * sheet shape, clears the modified state and may load the command-line file. Commands act through
 * a TCommandContext made afresh from the document, shown table, options, view and session. Closing
 * goes through closeEvent: the main window asks every window about unsaved changes and ends the
 * program through CloseProgram, while an extra window asks only about itself, frees its slot and
 * is deleted later.
 */
#include "FormEditBase.h"

#include "CellSelection.h"
#include "DocumentSession.h"
#include "EditorSettings.h"
#include "EditorWindows.h"
#include "FileCommands.h"
#include "FirstPaintProbe.h"
#include "ObjectNames.h"
#include "SearchBar.h"
#include "SheetHeader.h"
#include "StartPage.h"
#include "WindowCommands.h"
#include "WindowView.h"

#include "About.h"
#include "Compile.h"
#include "KelmoLang.h"
#include "Langs.h"
#include "ObjectLookup.h"
#include "SheetTransfer.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace ql::kelmo {

// The document's callback turns its modified flag into the status mark; the window stays in
// Starting mode through FormCreate and becomes Ready only after it.
TFormEditBase1::TFormEditBase1(int slot, const QString& commandLineFile)
    : m_slot(slot)
    , m_document(std::make_unique<TEditorDocument>([this](bool modified) { ShowModifiedMark(modified); }))
    , m_editorView(std::make_unique<TWindowView>(*this))
{
    // Slot 0 (kMainSlot) gets the main window's name; any other slot gets the extra-window prefix
    // followed by its number, e.g. slot 2 gives the prefix plus "2".
    setObjectName(slot == kMainSlot ? QLatin1String(names::MainWindow)
                                    : QLatin1String(names::ExtraWindowPrefix) + QString::number(slot));
    setProperty("Tag", slot);
    // Registered before BuildComponents and FormCreate run, so code called during creation already
    // finds this window in its slot; whatever the slot held is overwritten.
    EditorWindows[size_t(slot)] = this;
    BuildComponents();
    FormCreate(commandLineFile);
    EnterMode(m_mode, TWindowMode::Ready);
}

TFormEditBase1::~TFormEditBase1()
{
    // Filling, timers and the file watch stop, and the grid drops its sheet, before the table is
    // released.
    StopWorkers();
    StringGridTable->SetSheet(nullptr);
    // Unhooks itself from the sheet before the widgets go; the session over it goes first.
    m_session.reset();
    m_table.reset();
    // The slot is cleared only while it still points here: FormClose may already have cleared it.
    if (EditorWindows[size_t(m_slot)] == this)
        EditorWindows[size_t(m_slot)] = nullptr;
}

QAction* TFormEditBase1::Action(const QString& name) const
{
    return m_commands.Action(name);
}

void TFormEditBase1::RunCommand(TCommandId id)
{
    // A command without a run function does nothing; the context is taken at the moment of the
    // call.
    if (const TCommandRun run = CommandRun(id)) {
        TCommandContext c = Context();
        run(c);
    }
}

TCommandContext TFormEditBase1::Context()
{
    // Made anew on each call from references to the window's parts; Session() dereferences
    // m_session, so the session must exist by then.
    return TCommandContext(Document(), Table(), m_options, *m_editorView, Session(), this);
}

IEditorView& TFormEditBase1::EditorView()
{
    return *m_editorView;
}

TDocumentSession& TFormEditBase1::Session()
{
    return *m_session;
}

QMenu* TFormEditBase1::Menu(const QString& name) const
{
    const auto it = m_menus.find(name);
    // find rather than operator[], so an unknown name gives null without adding an entry.
    return it == m_menus.end() ? nullptr : it->second;
}

QToolButton* TFormEditBase1::ToolButton(const QString& name) const
{
    // Searched by object name through all descendants on each call; null when none matches.
    return findChild<QToolButton*>(name);
}

void TFormEditBase1::FormCreate(const QString& commandLineFile)
{
    SetApplicationTitle(tr("Quillane: Редактор баз данных"));
    SetUpCellFilling();
    SetUpReload();
    SetUpFormulas();
    SetUpLinkCommands();
    XLSheet1->OnModified = [this](QObject*) { XLSheet1Modified(); };

    // Bound before ReadSettings, so any check mark set while the settings are read already updates
    // the options.
    BindOptionItems();
    ReadSettings();
    AboutLanguage = std::uint8_t(ProgramLanguage);
    QMenu* languages = Menu(QStringLiteral("LangMenu"));
    // Each item carries its language's number from its making.
    BuildLanguageMenu(languages, this, [this](QAction* item) { SwitchLanguage(item->data().toInt()); });
    // Only the item whose Tag equals ProgramLanguage, as read from the settings, ends up checked.
    for (QAction* item : languages->actions()) {
        item->setCheckable(true);
        item->setChecked(item->property("Tag").toInt() == ProgramLanguage);
    }

    FontSelector->addItems(QFontDatabase::families());
    // The preferred family when installed, else the grid's own family; if neither is listed,
    // findText gives -1 and the box has no current item.
    const int arial = FontSelector->findText(QStringLiteral("Arial"));
    FontSelector->setCurrentIndex(arial >= 0 ? arial : FontSelector->findText(StringGridTable->font().family()));
    // The untouched sheet's font, counts and default line sizes are recorded as DefaultSheet
    // before any document is loaded.
    DefaultSheet.GridFont = StringGridTable->font();
    DefaultSheet.ColCount = XLSheet1->ColCount();
    DefaultSheet.RowCount = XLSheet1->RowCount();
    DefaultSheet.RowHeight = XLSheet1->RowDefHeight();
    DefaultSheet.ColWidth = XLSheet1->ColDefWidth();
    CurrentWindowIndex = 0;

    Document().SetFileName({});
    TCommandContext c = Context();
    StandartMenuClick(c);
    InitBase(Document().Base());
    TabSet->addTab(tr("Таблица 1"));
    ShowTableInSheet(0);
    // The cursor visits (1, 1) before settling at (0, 0), so (0, 0) is reached as a move from
    // another cell.
    StringGridTable->SetCurCell(QPoint(1, 1));
    StringGridTable->SetCurCell(QPoint(0, 0));
    LoadFunctionLibrary();
    LoadLibsImp();
    SetUpSortOption();
    Panel2->OnSearch = [this] { FindButton1Click(); };
    ConnectGrid();
    SetUpSizesHeaderView();
    SetUpFormatting();
    SetUpClipboard();
    ApplyHeaderOption(c);
    AutoNumberHeader(*XLSheet1, Document().Base(), m_options, false);
    Document().SetLinkedCellsChanged(false);
    Document().Base().WithFormatting = 1;
    Document().Base().ReadOnlyLock = 0;
    SetReadOnlyMode(false);

    // Building the sheet is no change of the document.
    Document().SetModified(false);
    Table().SetChanged(false);
    // Only the main window opens a command-line file. The page is hidden during the load; success
    // returns before BuildStartPage, while a failed load brings the page back and it is then
    // built.
    if (IsMainWindow() && !commandLineFile.isEmpty()) {
        ShowStartPage(false);
        if (Session().Load(commandLineFile))
            return;
        ShowStartPage(true);
    }
    BuildStartPage();
}

void TFormEditBase1::ConnectGrid()
{
    StringGridTable->OnCellClick = [this](QObject*, int col, int row) { StringGridTableCellClick(col, row); };
    connect(StringGridTable, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { SelectionMenu->popup(StringGridTable->mapToGlobal(at)); });
    connect(TabSet, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { TabSetContextMenu(at); });
    connect(TabSet, &QTabBar::currentChanged, this, [this](int index) {
        // Tab changes the program makes (loading, saving, guarded moves) and the -1 index of an
        // emptied bar are not taken as the user choosing a table.
        if (!TabMovesAreTheProgram() && index >= 0)
            TabSetChange(index);
    });
    // The probe watches the client pane; without that pane no first-paint report is set up.
    // OnFirstPaint is read when the report runs, so it may be assigned after construction.
    if (TXLView* pane = StringGridTable->Pane(sClient))
        TFirstPaintProbe::Watch(pane, [this] {
            if (OnFirstPaint)
                OnFirstPaint();
        });
    ConnectTableCommands();
}

void TFormEditBase1::UpdateCaption()
{
    // A file named base.db gives "- base.db "; no file name gives the untitled text. Both end in a
    // blank.
    const QString name = Document().FileName().isEmpty()
        ? tr("- без имени ")
        : QStringLiteral("- ") + QFileInfo(Document().FileName()).fileName() + QLatin1Char(' ');
    // Every window names itself from its own slot. The name part's closing blank is cut where
    // it would end the title: the platform adds the program's name after a blank of its own.
    if (IsMainWindow())
        setWindowTitle(tr("Редактор баз данных %1- [Главное окно]").arg(name));
    else
        setWindowTitle(tr("Редактор баз данных %1").arg(name).trimmed());
}

void TFormEditBase1::FormShow(bool fromPlatform)
{
    UpdateCaption();
    // The modified mark is cleared here, so what creation, or the load or save that called this,
    // set does not count as a change.
    Document().SetModified(false);
    if (fromPlatform)
        StartPageShown();
}

void TFormEditBase1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show is the form's OnShow; a restore from the task bar is not.
    if (!property("Shown").toBool()) {
        setProperty("Shown", true);
        FormShow(true);
    }
}

void TFormEditBase1::changeEvent(QEvent* event)
{
    // Only when the window has become active; losing activation leaves CurrentWindowIndex as it
    // was.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QMainWindow::changeEvent(event);
}

void TFormEditBase1::FormActivate()
{
    CurrentWindowIndex = m_slot;
}

bool TFormEditBase1::StartPageVisible() const
{
    // isHidden, not isVisible: it reflects the page's own flag even before the window is shown, as
    // during FormCreate.
    return !Panel3->isHidden();
}

void TFormEditBase1::ShowStartPage(bool visible)
{
    Panel3->setVisible(visible);
}

void TFormEditBase1::StringGridTableCellClick(int, int)
{
    // Any click on a grid cell dismisses the start page.
    if (StartPageVisible())
        ShowStartPage(false);
}

void TFormEditBase1::ApplyOptionsToSheet()
{
    XLSheet1->NewCellsFilled = m_options.NewCellsFilled;
    XLSheet1->PrintGridLines = m_options.PrintGridLines;
}

void TFormEditBase1::SetItemEnabled(QAction* action, bool enabled)
{
    // Names with no action are ignored, so callers may name items this window lacks.
    if (action)
        action->setEnabled(enabled);
}

void TFormEditBase1::SetItemEnabled(const char* name, bool enabled)
{
    SetItemEnabled(Action(QString::fromLatin1(name)), enabled);
}

// ---- Closing ----

void TFormEditBase1::closeEvent(QCloseEvent* event)
{
    // Once the window is in Closing mode, further close events are accepted without asking again.
    if (m_mode == TWindowMode::Closing) {
        event->accept();
        return;
    }
    // A file being read on another thread finishes first; the desktop may ask again then.
    for (const QPointer<TFormEditBase1>& w : EditorWindows)
        if (w && w->FileInProgress()) {
            event->ignore();
            return;
        }
    // The main window's close ends the program: every window's edit and unsaved changes are
    // settled first, and a refusal or Cancel in any of them keeps everything open.
    if (IsMainWindow()) {
        if (!AskToSaveAllWindows()) {
            event->ignore();
            return;
        }
        event->accept();
        EnterMode(m_mode, TWindowMode::Closing);
        CloseProgram(true);
        return;
    }
    // An extra window asks only about itself, then gives up its slot in FormClose.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
}

bool TFormEditBase1::FormCloseQuery()
{
    // A cell that refuses the typed value keeps the window open, as does Cancel at the save
    // question; an unmodified document closes without a question.
    if (!FinishCellEdit())
        return false;
    return !Document().IsModified() || Session().AskToSave() != SaveAnswer::Cancel;
}

void TFormEditBase1::StopWorkers()
{
    // Each part is checked before use, because the destructor and CloseProgram run this too and a
    // part may not exist.
    if (m_table)
        m_table->StopFilling();
    if (m_reloadTimer)
        m_reloadTimer->stop();
    if (Panel3)
        Panel3->SlideTimer()->stop();
    StopFileWatcher();
}

void TFormEditBase1::FormClose()
{
    EnterMode(m_mode, TWindowMode::Closing);
    StopWorkers();
    // The main window only stops and writes its settings here; it is not deleted and keeps its
    // slot.
    if (IsMainWindow()) {
        WriteSettings();
        return;
    }
    Document().SetFileName({});
    if (EditorWindows[size_t(m_slot)] == this)
        EditorWindows[size_t(m_slot)] = nullptr;
    // Deleted once the close and the event that caused it are over.
    deleteLater();
}

bool TFormEditBase1::AskToSaveAllWindows()
{
    // Windows are visited in slot order: each ends its open cell edit, then, if modified, is
    // restored, raised and activated so the question appears over it. The first refused edit or
    // Cancel stops the round; windows already saved stay saved and later ones are not asked.
    for (const QPointer<TFormEditBase1>& slot : EditorWindows) {
        TFormEditBase1* w = slot;
        if (w && !w->FinishCellEdit())
            return false;
        if (!w || !w->Document().IsModified())
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
        if (w->Session().AskToSave() == SaveAnswer::Cancel)
            return false;
    }
    return true;
}

void TFormEditBase1::CloseProgram(bool writeSettings)
{
    // Extra windows from slot 1 up are closed, which clears their slots and schedules their
    // deletion, then hidden; the main window is not closed but stopped, optionally writes its
    // settings, and is hidden.
    for (int slot = 1; slot < kWindowSlots; ++slot) {
        TFormEditBase1* w = EditorWindows[size_t(slot)];
        if (!w)
            continue;
        w->FormClose();
        w->hide();
    }
    if (TFormEditBase1* main = MainWindow()) {
        EnterMode(main->m_mode, TWindowMode::Closing);
        main->StopWorkers();
        if (writeSettings)
            main->WriteSettings();
        main->hide();
    }
    // Only a set Quit hook ends the message loop.
    if (Prompts().Quit)
        Prompts().Quit();
}

// ---- Language ----

void TFormEditBase1::SwitchLanguage(int language)
{
    // Resets every window's language check marks to ProgramLanguage, so a refused switch shows the
    // old language checked again and an accepted one the new.
    const auto keepChecks = [] {
        for (const QPointer<TFormEditBase1>& w : EditorWindows) {
            if (!w)
                continue;
            for (QAction* a : w->Menu(QStringLiteral("LangMenu"))->actions())
                a->setChecked(a->property("Tag").toInt() == ProgramLanguage);
        }
    };
    // Language 0 needs no pack; any other needs its pack file, and without one ProgramLanguage
    // stays unchanged.
    if (language > 0 && LanguagePackFile(language).isEmpty()) {
        keepChecks();
        Prompts().ShowMessage(nullptr, tr("Языковой пакет не установлен."),
            tr("Языковой пакет не установлен, получить его вы можете здесь: ") + ProductSiteAddress());
        return;
    }
    // Set before the save round: a Cancel there returns with the new value kept in ProgramLanguage
    // and checked.
    ProgramLanguage = language;
    keepChecks();
    if (!AskToSaveAllWindows())
        return;
    // The new process reads the language from the settings, so they are written first.
    if (TFormEditBase1* main = MainWindow())
        main->WriteSettings();
    // The new process is started before this one closes; if it fails to start, this program stays
    // open and the settings already hold the new language.
    if (!Prompts().StartProgram(QCoreApplication::applicationFilePath())) {
        Prompts().ShowMessage(
            this, tr("Язык"), tr("Не удалось запустить программу заново. Язык сменится при следующем запуске."));
        return;
    }
    // false: the settings were written just before the restart.
    CloseProgram(false);
}

// ---- Undo steps ----

void TFormEditBase1::TakeUndoSnapshot()
{
    TakeUndoSnapshot(Table().Undo());
}

void TFormEditBase1::TakeUndoSnapshot(TUndoLists& lists)
{
    // A read-only document takes no undo step.
    if (IsReadOnly())
        return;
    // The selection's rectangle in sheet coordinates is recorded into the given lists, by default
    // the shown table's own undo lists.
    Table().RecordCells(SelectionSheetRect(*StringGridTable), lists);
}

void TFormEditBase1::ShowUndoState()
{
    // Index -1 marks an empty list; from 0 up there is a step, e.g. Undo.Index 0 enables both the
    // undo menu item and the tool button.
    const bool canUndo = Table().Undo().Undo.Index >= 0;
    const bool canRedo = Table().Undo().Redo.Index >= 0;
    for (const char* name : { "UndoMenu", "UndoButton" })
        SetItemEnabled(name, canUndo);
    for (const char* name : { "RedoMenu", "RedoButton" })
        SetItemEnabled(name, canRedo);
}

} // namespace ql::kelmo
