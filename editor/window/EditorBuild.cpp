// Building the window's components from the tables of EditorUi.cpp, and their texts.
#include "EditorIcons.h"
#include "CommandTable.h"
#include "FormEditBase.h"
#include "MenuPainting.h"
#include "ObjectNames.h"
#include "SearchBar.h"
#include "StartPage.h"

#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ql::kelmo {
namespace {

// Translates under the window's class context, the same context the Caption properties are looked
// up in; with no translation loaded, Qt returns the source text unchanged.
QString text(const char* source)
{
    return QCoreApplication::translate("TFormEditBase1", source);
}

// The design size of a window without a saved place.
constexpr QSize kDesignSize(1000, 700);

} // namespace

// Creates the items of one table under their menus (menus come before their items) through
// the window's command registry: a command's first place makes its action, a shared place
// adds that action, an own place gets its own.
class EditorUiBuilder {
public:
    // Holds references only, so the builder must not outlive the window whose registry it fills.
    explicit EditorUiBuilder(TFormEditBase1& w)
        : w(w)
        , commands(w.m_commands)
    {
    }

    // Items are added in table order, and that order is also their order within each parent menu.
    void menus(const std::vector<MenuItemDef>& items)
    {
        for (const MenuItemDef& def : items)
            item(def);
    }

    void item(const MenuItemDef& def)
    {
        const QString name = QString::fromLatin1(def.Name);
        // An empty Parent means a top-level menu. Separators and commands use parent without a
        // check, so their Parent must name a menu that has already been built or registered.
        const QString parentName = QString::fromLatin1(def.Parent);
        QMenu* parent = parentName.isEmpty() ? nullptr : w.Menu(parentName);
        QAction* action = nullptr;
        switch (def.Kind) {
        case ItemKind::Menu: {
            auto* menu = new QMenu(&w);
            menu->setObjectName(name);
            menu->setSeparatorsCollapsible(true);
            // Registering the menu in m_menus lets later items find it through w.Menu as their
            // parent.
            action = parent ? parent->addMenu(menu) : w.MainMenuEditBase1->addMenu(menu);
            w.m_menus[name] = menu;
            // Giving the menu's action the menu's own name is what lets retranslateUi recognise it
            // and set the menu's title.
            action->setObjectName(name);
            // Opening a submenu is no trigger; a menu with a command runs it when triggered.
            if (def.Command != TCommandId::None)
                commands.AdoptCommand(def.Command, action);
            else
                commands.AddItem(name, action);
            break;
        }
        case ItemKind::Separator:
            action = parent->addSeparator();
            action->setObjectName(name);
            commands.AddItem(name, action);
            break;
        case ItemKind::Command:
        case ItemKind::Check:
            // A shared place reuses the action from the command's first place: it is added to this
            // menu and registered again under this item's name. The early return leaves the paint
            // and Caption set at that first place untouched.
            if (def.Place == TPlaceKind::Shared) {
                parent->addAction(commands.CommandAction(def.Command));
                commands.AddAlias(name, commands.CommandAction(def.Command));
                return;
            }
            action = place(def.Command, def.Place, name);
            action->setCheckable(def.Kind == ItemKind::Check);
            action->setChecked(def.Checked);
            if (def.Shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(def.Shortcut)));
            parent->addAction(action);
            break;
        }
        // Caption is stored as the untranslated source bytes; retranslateUi turns it into shown
        // text, so a caption change needs no other step here.
        SetMenuPaint(*action, def.Paint);
        action->setProperty("Caption", QByteArray(def.Caption));
    }

    // The pop-up's items shown again under a main-menu sub-menu.
    void mirror(const MirroredPopup& mirrored)
    {
        // The same QAction objects are added under the second menu, so checked state, enabling and
        // triggering are shared; only the separators are new objects.
        QMenu* from = w.Menu(QString::fromLatin1(mirrored.Popup));
        QMenu* under = w.Menu(QString::fromLatin1(mirrored.Menu));
        for (QAction* item : from->actions()) {
            if (item->isSeparator()) {
                under->addSeparator();
                continue;
            }
            under->addAction(item);
            // The alias name is the action's own name plus kMirrorSuffix, so the mirrored entry
            // has its own name in the registry without a second action.
            commands.AddAlias(item->objectName() + QLatin1String(kMirrorSuffix), item);
        }
    }

    void buttons(const std::vector<ToolButtonDef>& defs)
    {
        for (const ToolButtonDef& def : defs) {
            // Only direct children of the window are searched, so BuildComponents must create the
            // bars before it calls buttons().
            QToolBar* bar = w.findChild<QToolBar*>(QString::fromLatin1(def.Bar), Qt::FindDirectChildrenOnly);
            const QString name = QString::fromLatin1(def.Name);
            if (def.Kind == ButtonKind::Separator) {
                bar->addSeparator()->setObjectName(name);
                continue;
            }
            // Toolbar buttons go through the same place() rules as menu items, so a button and a
            // menu entry for one command can share an action.
            QAction* action = place(def.Command, def.Place, name);
            action->setIcon(ToolIcon(name));
            // The menus draw no pictures, should the action ever be shown in one.
            action->setIconVisibleInMenu(false);
            action->setCheckable(def.Kind == ButtonKind::Check);
            action->setProperty("Tag", def.Tag);
            action->setProperty("Caption", QByteArray(def.Caption));
            if (def.DropDownMenu)
                action->setMenu(w.Menu(QString::fromLatin1(def.DropDownMenu)));
            bar->addAction(action);
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                button->setObjectName(name);
                if (def.DropDownMenu)
                    button->setPopupMode(
                        def.Command != TCommandId::None ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
                // ToolIcon has no picture for this name, so the button shows its caption instead.
                if (action->icon().isNull())
                    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
        }
    }

private:
    // The action of a place that is not shared: the command's, an own one, or a plain item.
    QAction* place(TCommandId id, TPlaceKind kind, const QString& name)
    {
        // A place with no command still gets an action owned by the window and registered by name,
        // so it can be found, renamed and translated like the rest.
        if (id == TCommandId::None) {
            auto* action = new QAction(&w);
            action->setObjectName(name);
            commands.AddItem(name, action);
            return action;
        }
        return kind == TPlaceKind::Own ? commands.MakeOwn(id, name) : commands.MakeCommand(id, name);
    }

    TFormEditBase1& w;
    TCommandRegistry& commands;
};

// Order matters here. The sheet exists before the grid is given it. The popup menus exist before
// their items are built, and the mirrors come after those items. The bars exist before their
// buttons. The combo boxes are inserted after the buttons, and retranslateUi runs last to give
// every caption its shown text.
void TFormEditBase1::BuildComponents()
{
    resize(kDesignSize);

    XLSheet1 = new TXLSheet(this);
    XLSheet1->setObjectName(QLatin1String(names::Sheet));
    XLSheet1->WhileUpdating([&] {
        XLSheet1->SetColCount(20);
        XLSheet1->SetRowCount(100);
        XLSheet1->SetColDefWidth(200);
        XLSheet1->SetRowDefHeight(19);
        XLSheet1->SetTitleRows(1);
        XLSheet1->SetTitleCols(1);
    });
    // All four print margins get the same value, in the sheet's own units.
    XLSheet1->PrintLeftMargin = XLSheet1->PrintTopMargin = XLSheet1->PrintRightMargin = XLSheet1->PrintBottomMargin = 5;

    auto* central = new QWidget(this);
    central->setObjectName(QLatin1String(names::CentralPanel));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    StringGridTable = new TXLGrid(central);
    StringGridTable->setObjectName(QLatin1String(names::Grid));
    StringGridTable->SetSheet(XLSheet1);
    StringGridTable->setContextMenuPolicy(Qt::CustomContextMenu);
    TabSet = new QTabBar(central);
    TabSet->setObjectName(QLatin1String(names::Tabs));
    TabSet->setShape(QTabBar::RoundedSouth);
    TabSet->setExpanding(false);
    TabSet->setDrawBase(false);
    TabSet->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid has stretch 1 and takes all spare height; the tab bar and search bar keep their
    // natural heights below it.
    column->addWidget(StringGridTable, 1);
    column->addWidget(TabSet);
    Panel2 = new TSearchBar(central);
    column->addWidget(Panel2);
    row->addLayout(column, 1);
    Panel3 = new TStartPage(central);
    // The column has stretch 1 in the row, so the start page at the right keeps its own width.
    row->addWidget(Panel3);
    setCentralWidget(central);

    MainMenuEditBase1 = menuBar();
    MainMenuEditBase1->setObjectName(QLatin1String(names::MainMenu));
    EditorUiBuilder build(*this);
    build.menus(MainMenuItems());
    // The popups are created empty and registered before PopupMenuItems() is built, so that their
    // items can name them as parents.
    for (const char* popupName : kPopupMenus) {
        auto* popup = new QMenu(this);
        popup->setObjectName(QString::fromLatin1(popupName));
        m_menus[popup->objectName()] = popup;
    }
    PopupMenuEditBase1 = Menu(QLatin1String(names::TablesPopup));
    PopupMenuEditBase3 = Menu(QLatin1String(names::SortPopup));
    PopupMenuEditBase4 = Menu(QLatin1String(names::FitWidthPopup));
    PopupMenuEditBase5 = Menu(QLatin1String(names::FitHeightPopup));
    SelectionMenu = Menu(QLatin1String(names::SelectionPopup));
    build.menus(PopupMenuItems());
    for (const MirroredPopup& mirrored : kMirroredPopups)
        build.mirror(mirrored);
    // Runs after the mirrors so that the menus' final contents are painted.
    PaintWindowMenus(*this, *MainMenuEditBase1);

    const auto makeBar = [this](const char* name) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setIconSize(QSize(20, 20));
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    ToolBarEditBase3 = makeBar(names::FileBar);
    ToolBarEditBase1 = makeBar(names::ExtrasBar);
    ToolBarEditBase2 = makeBar(names::AppBar);
    // The format and border bars go on a second toolbar row.
    addToolBarBreak(Qt::TopToolBarArea);
    FormattingBar = makeBar(names::FormatBar);
    StandardBar = makeBar(names::BorderBar);
    build.buttons(ToolButtons());

    ScaleSelector = new QComboBox(ToolBarEditBase3);
    ScaleSelector->setObjectName(QLatin1String(names::ScaleBox));
    ScaleSelector->setEditable(true);
    for (int scale : { 25, 50, 75, 100, 125, 150 })
        ScaleSelector->addItem(QStringLiteral("%1%").arg(scale));
    ScaleSelector->setCurrentText(QStringLiteral("100%"));
    ScaleSelector->setEnabled(false);
    ToolBarEditBase3->addWidget(ScaleSelector);
    FontSelector = new QComboBox(FormattingBar);
    FontSelector->setObjectName(QLatin1String(names::FontBox));
    FontSelector->setMinimumContentsLength(14);
    FontSelector->setEnabled(false);
    SizeSelector = new QComboBox(FormattingBar);
    SizeSelector->setObjectName(QLatin1String(names::SizeBox));
    SizeSelector->setEditable(true);
    for (int size : { 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36 })
        SizeSelector->addItem(QString::number(size));
    SizeSelector->setCurrentText(QStringLiteral("10"));
    SizeSelector->setEnabled(false);
    // The font and size boxes are inserted in front of the bar's first button, font box first, so
    // they open the formatting bar.
    QAction* first = FormattingBar->actions().value(0);
    FormattingBar->insertWidget(first, FontSelector);
    FormattingBar->insertWidget(first, SizeSelector);

    StatusBar = statusBar();
    StatusBar->setObjectName(QLatin1String(names::StatusBar));
    // Panels 0 and 1 are fixed at 100 and 300 px. Panel 2 has stretch 1 and a minimum of 600 / 4 =
    // 150 px, and takes the rest of the bar.
    const int widths[3] = { 100, 300, 600 };
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar);
        panel->setObjectName(QLatin1String(names::StatusPanelPrefix) + QString::number(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 2)
            panel->setFixedWidth(widths[i]);
        else
            panel->setMinimumWidth(widths[i] / 4);
        StatusBar->addWidget(panel, i == 2 ? 1 : 0);
        // StatusPanels[1] is the panel where the grid's edit mode is shown.
        StatusPanels[size_t(i)] = panel;
    }
    LoadProgress = new QProgressBar(StatusBar);
    LoadProgress->setObjectName(QLatin1String(names::Progress));
    // A 0 to 0 range makes Qt show a busy indicator with no percentage.
    LoadProgress->setRange(0, 0);
    LoadProgress->setMaximumWidth(200);
    LoadProgress->hide();
    StatusBar->addPermanentWidget(LoadProgress);

    retranslateUi();
}

void TFormEditBase1::retranslateUi()
{
    // Covers every action in the registry, including aliases, so shared and mirrored entries are
    // translated with the rest. Entries with no Caption and separators are skipped.
    for (QAction* action : m_commands.Actions()) {
        const QByteArray caption = action->property("Caption").toByteArray();
        if (caption.isEmpty() || action->isSeparator())
            continue;
        const QString shown = text(caption.constData());
        // A menu's title is set only when the menu registered under the action's name is the
        // action's own menu; a drop-down menu attached to a button keeps its own title.
        if (QMenu* menu = action->menu(); menu && Menu(action->objectName()) == menu)
            menu->setTitle(shown);
        action->setText(shown);
        // Submenu actions are parented by their QMenu and get no tooltip. Other actions get the
        // caption as a tooltip with its '&' mnemonic markers removed.
        if (!qobject_cast<QMenu*>(action->parent()))
            action->setToolTip(QString(shown).remove(QLatin1Char('&')));
    }
    // QT_TRANSLATE_NOOP only marks the string for extraction; text() translates it at run time.
    ScaleSelector->setToolTip(text(QT_TRANSLATE_NOOP("TFormEditBase1", "Масштаб")));
    FontSelector->setToolTip(text(QT_TRANSLATE_NOOP("TFormEditBase1", "Имя шрифта")));
    SizeSelector->setToolTip(text(QT_TRANSLATE_NOOP("TFormEditBase1", "Размер шрифта")));
    Panel3->retranslateUi();
    UpdateCaption();
}

} // namespace ql::kelmo
