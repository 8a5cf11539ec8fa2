/*
 * Builds and runs the script editor's main window. The constructor makes the memo, project list,
 * project panel and output pane inside splitters. It then creates menus from kCommands, the tool
 * bar from kTools and the status bar, reads the settings and sets every text through
 * retranslateUi. Commands are found by object name through Action(), so each name in kTools and in
 * the Action calls must match a kCommands name. The tag picks the mode: 0 is the program's own
 * window, whose closing ends the process; 2 shows the open dialog first and closes without a
 * chosen script. A language change saves the new language, starts a fresh copy of the program and
 * quits.
 */
#include "ScriptEditorWindow.h"

#include "ScriptEditorPrompts.h"
#include "ScriptMemo.h"

#include "About.h"
#include "Compile.h"
#include "Folders.h"
#include "IniFile.h"
#include "KelmoLang.h"
#include "Langs.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace ql::ide {

// This is the process-wide language index, where 0 is the language of the RusLangMenu item.
// ShowScriptEditorModal, ReadEditorIni (for tags other than 0) and RusLangMenuClick set it;
// HelpMenuClick and WriteEditorIni read it.
int EditorLanguage = 0;

namespace {

// The window's commands: object name, menu, caption, shortcut and the slot they call. Their
// captions are translated under the context they are marked with here.
constexpr const char* kCommandContext = "TFormEditorRunAndCompile";

// One menu command. Its name becomes the QAction's object name, which is the key Action() and
// kTools use.
struct CommandDef {
    const char* name;
    const char* menu; // "File", "Edit", "Project", "Help"
    const char* caption;
    const char* shortcut;
    const char* slot; // SLOT() signature; null for the memo's own editing commands
};

// The table's order is the order within each menu. buildMenus adds separators before some names
// and wires the edit entries with a null slot to the memo itself. QT_TRANSLATE_NOOP only marks
// captions for extraction; commandCaption translates them when it is called.
const CommandDef kCommands[] = {
    { "NewMenu", "File", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Новый"), "Ctrl+N",
        SLOT(NewToolButton1Click()) },
    { "OpenMenu", "File", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Открыть..."), "Ctrl+O",
        SLOT(OpenToolEditorCompileAndRunClick()) },
    { "SaveMenu", "File", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Сохранить"), "Ctrl+S",
        SLOT(SaveToolEditorCompileAndRunClick()) },
    { "SaveAsMenu", "File", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Сохранить как..."), "F2",
        SLOT(SaveAsToolEditorCompileAndRunClick()) },
    { "NewPrjMenu", "File", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Новый проект"), "F5",
        SLOT(NewPrjMenuClick()) },
    { "OpenPrjMenu", "File", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Открыть проект"), "F6",
        SLOT(OpenPrjMenuClick()) },
    { "SavePrjMenu", "File", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Сохранить проект"), "F7",
        SLOT(SavePrjMenuClick()) },
    { "ExitMenu", "File", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Выход"), nullptr, SLOT(ExitMenuClick()) },
    { "UndoMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Отменить"), "Ctrl+Z", nullptr },
    { "RedoMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Повторить"), "Ctrl+Y", nullptr },
    { "CutMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Вырезать"), "Ctrl+X", nullptr },
    { "CopyMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Копировать"), "Ctrl+C", nullptr },
    { "PasteMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Вставить"), "Ctrl+V", nullptr },
    { "DelMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Удалить"), nullptr, nullptr },
    { "SelAllMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Выделить всё"), "Ctrl+A", nullptr },
    { "PasteBookMarkMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Вставить метку"), "Ctrl+Shift+1",
        SLOT(PasteBookMarkMenuClick()) },
    { "GotoMarkMenu", "Edit", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Перейти к метке"), "Ctrl+1",
        SLOT(GotoMarkMenuClick()) },
    { "RunMenu", "Project", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Запустить"), "F9",
        SLOT(RunToolEditorCompileAndRunClick()) },
    { "StopMenu", "Project", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Остановить"), nullptr,
        SLOT(StopToolEditorCompileAndRunClick()) },
    { "ReportErrorsMenu", "Project", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Сообщать об ошибках"), nullptr,
        nullptr },
    { "CompileMenu", "Project", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Компилировать исполняемый файл"),
        "Ctrl+F9", SLOT(CompileToolEditorCompileAndRunClick()) },
    { "ParamCompileMenu", "Project", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "&Параметры"), nullptr,
        SLOT(ParamCompileMenuClick()) },
    { "HelpMenu", "Help", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Справка"), "F1", SLOT(HelpMenuClick()) },
    { "HelpFucMenu", "Help", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "Справка по функциям"), nullptr,
        SLOT(HelpFucMenuClick()) },
    { "AboutMenu", "Help", QT_TRANSLATE_NOOP("TFormEditorRunAndCompile", "О..."), nullptr, SLOT(AboutMenuClick()) },
};

QString commandCaption(const CommandDef& c)
{
    // The caption is translated at call time, so each retranslateUi picks up the currently
    // installed translation.
    return QCoreApplication::translate(kCommandContext, c.caption);
}

// The tool bar: command names, and which standard picture each shows; a null name separates.
struct ToolDef {
    const char* command;
    QStyle::StandardPixmap icon;
};
// Each name here must match a kCommands name, because the loop in buildMenus uses Action()'s
// result without checking it. The icon of a separator row is ignored.
const ToolDef kTools[] = {
    { "NewMenu", QStyle::SP_FileIcon },
    { "OpenMenu", QStyle::SP_DialogOpenButton },
    { "SaveMenu", QStyle::SP_DialogSaveButton },
    { "SaveAsMenu", QStyle::SP_DriveFDIcon },
    { nullptr, QStyle::SP_CustomBase },
    { "NewPrjMenu", QStyle::SP_FileDialogNewFolder },
    { "OpenPrjMenu", QStyle::SP_DirOpenIcon },
    { "SavePrjMenu", QStyle::SP_DirIcon },
    { nullptr, QStyle::SP_CustomBase },
    { "RunMenu", QStyle::SP_MediaPlay },
    { "StopMenu", QStyle::SP_MediaStop },
    { "CompileMenu", QStyle::SP_ComputerIcon },
};

} // namespace

TFormEditorRunAndCompile::TFormEditorRunAndCompile(int tag, QWidget* parent)
    : QMainWindow(parent)
    , m_tag(tag)
    , m_mainWindow(tag == 0)
{
    setObjectName(QStringLiteral("FormEditorRunAndCompile"));
    // The window is not deleted on close; ShowScriptEditorModal keeps it on its stack, so closing
    // only hides it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(800, 560);

    // The memo comes first because the output pane copies its font and buildMenus connects edit
    // commands to it.
    MemoEditorCompileAndRun1 = new TScriptMemo(this);
    buildProjectList();
    buildProjectPanel();
    OutputPane = new QPlainTextEdit(this);
    OutputPane->setObjectName(QStringLiteral("OutputPane"));
    OutputPane->setReadOnly(true);
    OutputPane->setFont(MemoEditorCompileAndRun1->font());
    OutputPane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* scriptAndOutput = new QSplitter(Qt::Vertical, this);
    scriptAndOutput->addWidget(MemoEditorCompileAndRun1);
    scriptAndOutput->addWidget(OutputPane);
    scriptAndOutput->setStretchFactor(0, 1);
    // Only the memo has a stretch factor, so it takes any extra height beyond the initial 400 and
    // 110 pixels.
    scriptAndOutput->setSizes({ 400, 110 });
    auto* split = new QSplitter(this);
    split->addWidget(ListView1);
    split->addWidget(scriptAndOutput);
    split->addWidget(Panel1);
    split->setStretchFactor(1, 1);
    // The initial widths are 180, 620 and 220 pixels, and the middle column takes any extra width.
    // The panel starts hidden, so its share is not shown at first.
    split->setSizes({ 180, 620, 220 });
    setCentralWidget(split);
    // Menus are built after the memo and panels they connect to, and before retranslateUi, which
    // sets their titles.
    buildMenus();
    buildStatusBar();
    connect(MemoEditorCompileAndRun1, &TScriptMemo::StatusChange, this,
        &TFormEditorRunAndCompile::MemoEditorCompileAndRun1StatusChange);

    // Creation: nothing open, the settings read.
    m_scriptFileName.clear();
    m_projectFileName.clear();
    // Settings are read before AboutLanguage is copied and the texts are set, so both see the
    // language read for tags other than 0.
    ReadEditorIni();
    AboutLanguage = std::uint8_t(EditorLanguage);
    retranslateUi();
    MemoEditorCompileAndRun1StatusChange();
}

TFormEditorRunAndCompile::~TFormEditorRunAndCompile() = default;

// Creates a command action owned by the window so Action() can find it. Slots come from the table
// as SLOT() strings, so this uses the string-based connect, and a misspelled slot fails only at
// run time. An empty shortcut leaves the action without one.
QAction* TFormEditorRunAndCompile::addCommand(
    QMenu* menu, const QString& name, const char* slotName, const QString& shortcut)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    if (slotName)
        connect(action, SIGNAL(triggered()), this, slotName);
    menu->addAction(action);
    return action;
}

void TFormEditorRunAndCompile::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(QString());
    m_editMenu = menuBar()->addMenu(QString());
    m_projectMenu = menuBar()->addMenu(QString());
    m_helpMenu = menuBar()->addMenu(QString());
    // Any key other than File, Edit or Project falls to the Help menu.
    const auto menuOf = [this](const char* key) {
        const QString k = QString::fromLatin1(key);
        return k == QLatin1String("File")   ? m_fileMenu
            : k == QLatin1String("Edit")    ? m_editMenu
            : k == QLatin1String("Project") ? m_projectMenu
                                            : m_helpMenu;
    };
    for (const CommandDef& c : kCommands) {
        QMenu* menu = menuOf(c.menu);
        const QString name = QString::fromLatin1(c.name);
        // These four names start new groups within their menus.
        if (name == QLatin1String("NewPrjMenu") || name == QLatin1String("ExitMenu")
            || name == QLatin1String("PasteBookMarkMenu") || name == QLatin1String("CompileMenu"))
            menu->addSeparator();
        // The Language submenu goes into the Project menu just before Parameters. Its Russian
        // entry carries Tag 0, and BuildLanguageMenu adds further entries that use the same
        // handler. The submenu's title is set here only and is not changed by retranslateUi.
        if (name == QLatin1String("ParamCompileMenu")) {
            m_langMenu = menu->addMenu(QStringLiteral("&Language"));
            m_langMenu->setObjectName(QStringLiteral("LangMenu"));
            QAction* russian = m_langMenu->addAction(QStringLiteral("Русский"));
            russian->setObjectName(QStringLiteral("RusLangMenu"));
            russian->setProperty("Tag", 0);
            connect(russian, &QAction::triggered, this, [this, russian] { RusLangMenuClick(russian); });
            BuildLanguageMenu(m_langMenu, this, [this](QAction* item) { RusLangMenuClick(item); });
        }
        addCommand(menu, name, c.slot, c.shortcut ? QString::fromLatin1(c.shortcut) : QString());
    }
    TScriptMemo* memo = MemoEditorCompileAndRun1;
    // The edit commands have no slot in the table; they are connected here, after the loop has
    // created their actions.
    connect(Action(QStringLiteral("UndoMenu")), &QAction::triggered, memo, &TScriptMemo::undo);
    connect(Action(QStringLiteral("RedoMenu")), &QAction::triggered, memo, &TScriptMemo::redo);
    connect(Action(QStringLiteral("CutMenu")), &QAction::triggered, memo, &TScriptMemo::cut);
    connect(Action(QStringLiteral("CopyMenu")), &QAction::triggered, memo, &TScriptMemo::copy);
    connect(Action(QStringLiteral("PasteMenu")), &QAction::triggered, memo, &TScriptMemo::paste);
    connect(Action(QStringLiteral("DelMenu")), &QAction::triggered, memo, &TScriptMemo::removeSelectedText);
    // A lambda is needed because selectAll is called with an argument.
    connect(Action(QStringLiteral("SelAllMenu")), &QAction::triggered, memo, [memo] { memo->selectAll(true); });

    // Report errors has no slot: it is only a checked state, on by default.
    QAction* report = Action(QStringLiteral("ReportErrorsMenu"));
    report->setCheckable(true);
    report->setChecked(true);
    Action(QStringLiteral("ParamCompileMenu"))->setCheckable(true);
    // Stop starts hidden.
    Action(QStringLiteral("StopMenu"))->setVisible(false);

    // The memo's context menu holds the editing commands.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The context menu holds the same action objects as the Edit menu at this point, separator
    // included, so text and state changes show in both.
    PopupMenu1->addActions(m_editMenu->actions());
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo, &QWidget::customContextMenuRequested, this,
        [this, memo](const QPoint& at) { PopupMenu1->popup(memo->mapToGlobal(at)); });

    // The buttons in one fixed row, the groups apart.
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    for (const ToolDef& t : kTools) {
        if (!t.command) {
            ToolBar1->addSeparator();
            continue;
        }
        QAction* a = Action(QString::fromLatin1(t.command));
        a->setIcon(style()->standardIcon(t.icon));
        ToolBar1->addAction(a);
    }
}

void TFormEditorRunAndCompile::buildProjectList()
{
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The two columns hold the file name and the full path, as OpenProject fills them.
    ListView1->setColumnCount(2);
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click, and Return or Enter through eventFilter, both open the item through
    // ListView1DblClick.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
    ListView1->installEventFilter(this);
}

void TFormEditorRunAndCompile::buildProjectPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The fixed 48×48 size is what LoadProjectIcon scales pictures to.
    Image1->setFixedSize(48, 48);
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setAlignment(Qt::AlignCenter);
    IconButton1 = new QPushButton(Panel1);
    IconButton1->setObjectName(QStringLiteral("IconButton1"));
    CheckBox1 = new QCheckBox(Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    OkButton2 = new QPushButton(Panel1);
    OkButton2->setObjectName(QStringLiteral("OkButton2"));
    auto* titleLabel = new QLabel(Panel1);
    titleLabel->setObjectName(QStringLiteral("TitleLabel"));
    // With buddies, the labels' mnemonics move focus to their edit fields.
    titleLabel->setBuddy(Edit1);
    auto* iconLabel = new QLabel(Panel1);
    iconLabel->setObjectName(QStringLiteral("IconLabel"));
    iconLabel->setBuddy(Edit2);
    grid->addWidget(titleLabel, 0, 0, 1, 2);
    grid->addWidget(Edit1, 1, 0, 1, 2);
    grid->addWidget(iconLabel, 2, 0, 1, 2);
    grid->addWidget(Edit2, 3, 0, 1, 2);
    grid->addWidget(Image1, 4, 0);
    grid->addWidget(IconButton1, 4, 1, Qt::AlignTop);
    grid->addWidget(CheckBox1, 5, 0, 1, 2);
    grid->addWidget(OkButton2, 6, 1);
    // The stretch on the empty row 7 keeps the controls packed at the top.
    grid->setRowStretch(7, 1);
    connect(IconButton1, &QPushButton::clicked, this, &TFormEditorRunAndCompile::IconButton1Click);
    connect(OkButton2, &QPushButton::clicked, this, &TFormEditorRunAndCompile::OkButton2Click);
    // A path typed into the icon field reloads the picture once editing finishes.
    connect(Edit2, &QLineEdit::editingFinished, this, &TFormEditorRunAndCompile::LoadProjectIcon);
    Panel1->hide();
}

void TFormEditorRunAndCompile::buildStatusBar()
{
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(150);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(50);
    statusBar()->setObjectName(QStringLiteral("StatusBarEditorCompileAndRun1"));
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1);
}

// findChild searches all descendants by object name. It returns null when nothing matches and the
// first match when several do.
QAction* TFormEditorRunAndCompile::Action(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Sets every translatable text in the window, so it can be run again after the translation
// changes. Tooltips drop the '&' mnemonic marker from the caption.
void TFormEditorRunAndCompile::retranslateUi()
{
    m_fileMenu->setTitle(tr("Файл"));
    m_editMenu->setTitle(tr("Редактирование"));
    m_projectMenu->setTitle(tr("Проект"));
    m_helpMenu->setTitle(tr("Помощь"));
    for (const CommandDef& c : kCommands) {
        QAction* a = Action(QString::fromLatin1(c.name));
        a->setText(commandCaption(c));
        a->setToolTip(commandCaption(c).remove(QLatin1Char('&')));
    }
    ToolBar1->setWindowTitle(tr("Панель инструментов"));
    OutputPane->setPlaceholderText(tr("Здесь появится то, что выведет скрипт при запуске (F9)."));
    ListView1->setHeaderLabels({ tr("Имя файла"), tr("Путь") });
    // Both labels are found by the object names given in buildProjectPanel.
    findChild<QLabel*>(QStringLiteral("TitleLabel"))->setText(tr("Заголовок проекта:"));
    findChild<QLabel*>(QStringLiteral("IconLabel"))->setText(tr("Иконка:"));
    IconButton1->setText(tr("&Обзор..."));
    CheckBox1->setText(tr("Консольное приложение"));
    OkButton2->setText(tr("&Ok"));
    MemoEditorCompileAndRun1StatusChange();
}

// Also called directly after the script or project state changes, besides the memo's StatusChange
// signal.
void TFormEditorRunAndCompile::MemoEditorCompileAndRun1StatusChange()
{
    // The title bar names the script that is open, before the program's caption.
    const QString caption = tr("Quillane: Среда разработки");
    // For the script /scripts/hello.php, the title is hello.php, then an em dash, then the
    // caption.
    setWindowTitle(m_scriptFileName.isEmpty()
            ? caption
            : QFileInfo(m_scriptFileName).fileName() + QStringLiteral(" \u2014 ") + caption);
    TScriptMemo* memo = MemoEditorCompileAndRun1;
    // Shows caret line, caret column and selection start, separated by colons.
    StatusPanel0->setText(
        QStringLiteral("%1:%2:%3").arg(memo->CaretLine()).arg(memo->CaretColumn()).arg(memo->SelectionStart()));
    // The modified panel is empty while the script is unmodified.
    StatusPanel1->setText(memo->isModified() ? tr("Изменён") : QString());
}

void TFormEditorRunAndCompile::PasteBookMarkMenuClick()
{
    MemoEditorCompileAndRun1->SetBookmark();
}

void TFormEditorRunAndCompile::GotoMarkMenuClick()
{
    MemoEditorCompileAndRun1->GotoBookmark();
}

// ---- settings ----

QString TFormEditorRunAndCompile::settingsFile() const
{
    return SettingsFileName();
}

void TFormEditorRunAndCompile::ReadEditorIni()
{
    const IniFile ini(settingsFile());
    // The saved window placement is applied in the constructor, before the first show.
    ApplyWindowPlacement(this, ini);
    // Nerit's main routine reads the language itself; the database editor's copy reads it here.
    if (m_tag != 0)
        EditorLanguage = ini.readInteger(QStringLiteral("Setup"), QStringLiteral("Lang"), 0);
}

void TFormEditorRunAndCompile::WriteEditorIni()
{
    IniFile ini(settingsFile());
    WriteWindowPlacement(ini, this);
    // The language is written for every tag, so a modal editor also saves the language it used.
    ini.writeInteger(QStringLiteral("Setup"), QStringLiteral("Lang"), EditorLanguage);
}

// ---- show and close ----

void TFormEditorRunAndCompile::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; m_shown stops later show events from running it again.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFormEditorRunAndCompile::FormShow()
{
    if (m_tag == 0)
        SetApplicationTitle(tr("Quillane: Среда разработки"));
    if (m_tag != 2) {
        // Once the window stands and the command line's file is open: the texts of runs that
        // ended the program.
        QTimer::singleShot(0, this, &TFormEditorRunAndCompile::OfferRecoveredScripts);
    }
    if (m_tag == 2) {
        // Once the window stands: without a chosen script it closes again.
        QTimer::singleShot(0, this, [this] {
            OpenToolEditorCompileAndRunClick();
            if (m_scriptFileName.isEmpty())
                close();
            else
                m_tag = 0;
        });
    }
}

void TFormEditorRunAndCompile::closeEvent(QCloseEvent* event)
{
    // m_closing is set only by the language restart, which has already asked about the script.
    if (!m_closing && !ConfirmDiscardScript()) {
        event->ignore();
        return;
    }
    // Settings are written on every accepted close.
    WriteEditorIni();
    event->accept();
    // Closed is emitted before any quit so ShowScriptEditorModal's loop ends as well.
    emit Closed();
    // The program ends with its window, also while windows that scripts made are still open.
    if (m_mainWindow && !m_closing) {
        // A script that waits in processmessages() is told (18) and can end; the program ends
        // once its run has returned.
        if (FormCompileAndRun && FormCompileAndRun->runActive())
            QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        // m_closing is false here, so Quit is not called a second time after RusLangMenuClick's
        // own Quit.
        EditorPrompts().Quit();
    }
}

void TFormEditorRunAndCompile::ExitMenuClick()
{
    close();
}

bool TFormEditorRunAndCompile::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter are taken on key release. The event is still passed on, so the list's own
    // handling is kept.
    if (watched == ListView1 && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ListView1DblClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- help, about, language ----

void TFormEditorRunAndCompile::HelpMenuClick()
{
    // The help file is <program folder>/<name>.chm, where the name is the language suffix, or
    // ProgramName() when the suffix is empty.
    const QString suffix = LanguageSuffix(EditorLanguage);
    const QString file
        = programFolder() + QLatin1Char('/') + (suffix.isEmpty() ? ProgramName() : suffix) + QStringLiteral(".chm");
    // Checking for the file first lets a missing file give its own message, apart from a failure
    // to open it.
    if (!QFileInfo(file).isFile()) {
        EditorPrompts().ShowMessage(this, tr("Справка"), tr("Файл справки не найден: %1").arg(file));
        return;
    }
    if (!EditorPrompts().OpenWithDesktop(file))
        EditorPrompts().ShowMessage(this, tr("Справка"), tr("Не удалось открыть файл справки: %1").arg(file));
}

void TFormEditorRunAndCompile::HelpFucMenuClick()
{
    // The functions help file has one fixed name in the program folder, whatever the language.
    const QString file = programFolder() + QStringLiteral("/php.chm");
    if (!QFileInfo(file).isFile()) {
        EditorPrompts().ShowMessage(this, tr("Справка"), tr("Файл справки не найден: %1").arg(file));
        return;
    }
    if (!EditorPrompts().OpenWithDesktop(file))
        EditorPrompts().ShowMessage(this, tr("Справка"), tr("Не удалось открыть файл справки: %1").arg(file));
}

void TFormEditorRunAndCompile::AboutMenuClick()
{
    TAboutBox box(this);
    // The about box is modal and returns only when it is closed.
    box.exec();
}

void TFormEditorRunAndCompile::RusLangMenuClick(QAction* item)
{
    // A null item counts as language 0.
    const int language = item ? item->property("Tag").toInt() : 0;
    // Only languages above 0 need a language pack file.
    if (language > 0 && LanguagePackFile(language).isEmpty()) {
        EditorPrompts().ShowMessage(this, tr("Языковой пакет не установлен."),
            tr("Языковой пакет не установлен, получить его вы можете здесь: ") + ProductSiteAddress());
        return;
    }
    // Both questions come before anything is written, so cancelling either leaves the language
    // unchanged.
    if (!ConfirmDiscardScript())
        return;
    if (BeforeLanguageRestart && !BeforeLanguageRestart())
        return;
    EditorLanguage = language;
    // The language is saved before the restart so the new process reads it from the settings file.
    WriteEditorIni();
    // A new copy of the program is started without arguments. If it fails to start, the new
    // language is already saved and applies at the next launch.
    if (!EditorPrompts().StartProgram(QCoreApplication::applicationFilePath(), {})) {
        EditorPrompts().ShowMessage(
            this, tr("Язык"), tr("Не удалось запустить программу заново. Язык сменится при следующем запуске."));
        return;
    }
    // m_closing makes closeEvent skip the unsaved-script question and the main window's quit path,
    // since Quit is called right after.
    m_closing = true;
    EditorPrompts().Quit();
}

} // namespace ql::ide
