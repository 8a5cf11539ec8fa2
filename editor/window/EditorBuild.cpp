// Building the window's components from the tables of EditorUi.cpp, and their texts.
#include "EditorIcons.h"
#include "EditorUi.h"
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

QString text(const char* source)
{
    return QCoreApplication::translate("TFormEditBase1", source);
}

// The design size of a window without a saved place.
constexpr QSize kDesignSize(1000, 700);

} // namespace

// Creates the items of one table under their menus; menus must come before their items.
class EditorUiBuilder {
public:
    explicit EditorUiBuilder(TFormEditBase1& w)
        : w(w)
    {
    }

    void menus(const std::vector<MenuItemDef>& items)
    {
        for (const MenuItemDef& def : items)
            item(def);
    }

    void item(const MenuItemDef& def)
    {
        const QString name = QString::fromLatin1(def.Name);
        const QString parentName = QString::fromLatin1(def.Parent);
        QMenu* parent = parentName.isEmpty() ? nullptr : w.Menu(parentName);
        QAction* action = nullptr;
        switch (def.Kind) {
        case ItemKind::Menu: {
            auto* menu = new QMenu(&w);
            menu->setObjectName(name);
            menu->setSeparatorsCollapsible(true);
            action = parent ? parent->addMenu(menu) : w.MainMenuEditBase1->addMenu(menu);
            w.m_menus[name] = menu;
            // Opening a submenu is no trigger; a menu with a command runs it when triggered.
            connectHandler(action, def.Handler);
            break;
        }
        case ItemKind::Separator:
            action = parent->addSeparator();
            break;
        case ItemKind::Command:
        case ItemKind::Check:
            action = new QAction(&w);
            action->setCheckable(def.Kind == ItemKind::Check);
            action->setChecked(def.Checked);
            if (def.Shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(def.Shortcut)));
            parent->addAction(action);
            connectHandler(action, def.Handler);
            break;
        }
        action->setObjectName(name);
        action->setProperty("Tag", def.Tag);
        action->setProperty("Caption", QByteArray(def.Caption));
        w.m_actions[name] = action;
    }

    void buttons(const std::vector<ToolButtonDef>& defs)
    {
        for (const ToolButtonDef& def : defs) {
            QToolBar* bar = w.findChild<QToolBar*>(QString::fromLatin1(def.Bar), Qt::FindDirectChildrenOnly);
            const QString name = QString::fromLatin1(def.Name);
            if (def.Kind == ButtonKind::Separator) {
                bar->addSeparator()->setObjectName(name);
                continue;
            }
            auto* action = new QAction(ToolIcon(name), QString(), &w);
            action->setObjectName(name);
            action->setCheckable(def.Kind == ButtonKind::Check);
            action->setProperty("Tag", def.Tag);
            action->setProperty("Caption", QByteArray(def.Caption));
            if (def.DropDownMenu)
                action->setMenu(w.Menu(QString::fromLatin1(def.DropDownMenu)));
            bar->addAction(action);
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                button->setObjectName(name);
                if (def.DropDownMenu)
                    button->setPopupMode(def.Handler ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
                if (action->icon().isNull())
                    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            }
            connectHandler(action, def.Handler);
            w.m_actions[name] = action;
        }
    }

private:
    void connectHandler(QAction* action, ItemHandler handler)
    {
        if (!handler)
            return;
        TFormEditBase1* window = &w;
        QObject::connect(action, &QAction::triggered, window, [window, action, handler] {
            QAction* outer = window->m_clickedItem;
            window->m_clickedItem = action;
            handler(*window);
            window->m_clickedItem = outer;
        });
    }

    TFormEditBase1& w;
};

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
    column->addWidget(StringGridTable, 1);
    column->addWidget(TabSet);
    Panel2 = new TSearchBar(central);
    column->addWidget(Panel2);
    row->addLayout(column, 1);
    Panel3 = new TStartPage(central);
    row->addWidget(Panel3);
    setCentralWidget(central);

    MainMenuEditBase1 = menuBar();
    MainMenuEditBase1->setObjectName(QLatin1String(names::MainMenu));
    EditorUiBuilder build(*this);
    build.menus(MainMenuItems());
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
    QAction* first = FormattingBar->actions().value(0);
    FormattingBar->insertWidget(first, FontSelector);
    FormattingBar->insertWidget(first, SizeSelector);

    StatusBar = statusBar();
    StatusBar->setObjectName(QLatin1String(names::StatusBar));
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
        StatusPanels[size_t(i)] = panel;
    }
    LoadProgress = new QProgressBar(StatusBar);
    LoadProgress->setObjectName(QLatin1String(names::Progress));
    LoadProgress->setRange(0, 0);
    LoadProgress->setMaximumWidth(200);
    LoadProgress->hide();
    StatusBar->addPermanentWidget(LoadProgress);

    retranslateUi();
}

// Each item of a pop-up menu gets a copy under a menu item: same caption, shortcut, check
// mark, Tag and enabled state, and the same command.
void TFormEditBase1::CloneMenus()
{
    const auto cloneInto = [this](QMenu* from, const QString& underName) {
        QMenu* under = Menu(underName);
        if (!from || !under)
            return;
        for (QAction* item : from->actions()) {
            if (item->isSeparator()) {
                under->addSeparator();
                continue;
            }
            auto* copy = new QAction(item->text(), this);
            copy->setObjectName(item->objectName() + QStringLiteral("Copy"));
            copy->setCheckable(item->isCheckable());
            copy->setChecked(item->isChecked());
            copy->setShortcut(item->shortcut());
            copy->setProperty("Tag", item->property("Tag"));
            copy->setProperty("Caption", item->property("Caption"));
            copy->setEnabled(item->isEnabled());
            // The copy does what the item does; check marks and the enabled state follow it.
            connect(copy, &QAction::triggered, item, [item] { item->trigger(); });
            connect(item, &QAction::toggled, copy, &QAction::setChecked);
            connect(item, &QAction::enabledChanged, copy, &QAction::setEnabled);
            under->addAction(copy);
            m_actions[copy->objectName()] = copy;
        }
    };
    cloneInto(PopupMenuEditBase4, QStringLiteral("WidthFromTextMenu"));
    cloneInto(PopupMenuEditBase5, QStringLiteral("HeightFromTextMenu"));
    cloneInto(PopupMenuEditBase3, QStringLiteral("SortMenu"));
    cloneInto(PopupMenuEditBase1, QStringLiteral("ListMenu"));
}

void TFormEditBase1::retranslateUi()
{
    for (const auto& [name, action] : m_actions) {
        const QByteArray caption = action->property("Caption").toByteArray();
        if (caption.isEmpty() || action->isSeparator())
            continue;
        const QString shown = text(caption.constData());
        if (QMenu* menu = action->menu(); menu && Menu(name) == menu)
            menu->setTitle(shown);
        action->setText(shown);
        if (!qobject_cast<QMenu*>(action->parent()))
            action->setToolTip(QString(shown).remove(QLatin1Char('&')));
    }
    ScaleSelector->setToolTip(text(QT_TRANSLATE_NOOP("TFormEditBase1", "Масштаб")));
    FontSelector->setToolTip(text(QT_TRANSLATE_NOOP("TFormEditBase1", "Имя шрифта")));
    SizeSelector->setToolTip(text(QT_TRANSLATE_NOOP("TFormEditBase1", "Размер шрифта")));
    Panel3->retranslateUi();
    UpdateCaption();
}

} // namespace ql::kelmo
