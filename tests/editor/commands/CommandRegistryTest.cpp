// The command table and the window's registry: every command has one action, made at its
// first place; shared places show that very action and their names find it; own
// presentations run the command and keep its check mark. (Each place's looks are pinned by
// WindowActionsTest.)
#include "EditorSandbox.h"

#include "CommandTable.h"
#include "XLCell.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QMenu>

#include <map>
#include <set>
#include <string_view>
#include <utility>

using namespace ql;
using namespace ql::kelmo;

namespace {

struct Place {
    QString Name;
    TCommandId Command;
    TPlaceKind Kind;
    QString Caption;
    QString Shortcut;
    bool Checkable;
    bool Checked;
};

// Every place of a command, in the order the window builds them.
std::vector<Place> commandPlaces()
{
    std::vector<Place> places;
    for (const auto* table : { &MainMenuItems(), &PopupMenuItems() })
        for (const MenuItemDef& d : *table)
            if (d.Command != TCommandId::None)
                places.push_back({ QString::fromLatin1(d.Name), d.Command, d.Place, QString::fromUtf8(d.Caption),
                    QString::fromLatin1(d.Shortcut ? d.Shortcut : ""), d.Kind == ItemKind::Check, d.Checked });
    for (const ToolButtonDef& d : ToolButtons())
        if (d.Command != TCommandId::None)
            places.push_back({ QString::fromLatin1(d.Name), d.Command, d.Place, QString::fromUtf8(d.Caption), QString(),
                d.Kind == ButtonKind::Check, false });
    return places;
}

} // namespace

TEST(CommandTableTest, EveryCommandHasOneFirstPlaceAndSharedPlacesLookAlike)
{
    std::map<TCommandId, Place> first;
    for (const Place& p : commandPlaces()) {
        if (p.Kind == TPlaceKind::Command) {
            EXPECT_TRUE(first.emplace(p.Command, p).second) << "second first place " << p.Name.toStdString();
            continue;
        }
        const auto it = first.find(p.Command);
        ASSERT_NE(it, first.end()) << p.Name.toStdString() << " comes before its command's first place";
        if (p.Kind == TPlaceKind::Shared) {
            // Sharing must change nothing the place shows.
            EXPECT_EQ(p.Caption, it->second.Caption) << p.Name.toStdString();
            EXPECT_EQ(p.Shortcut, it->second.Shortcut) << p.Name.toStdString();
            EXPECT_EQ(p.Checkable, it->second.Checkable) << p.Name.toStdString();
        }
    }
    for (int id = 1; id < int(TCommandId::Count); ++id) {
        EXPECT_TRUE(first.count(TCommandId(id))) << "command " << id << " has no place";
        EXPECT_NE(CommandRun(TCommandId(id)), nullptr) << "command " << id << " does nothing";
    }
    EXPECT_EQ(CommandRun(TCommandId::None), nullptr);
}

// A command is named after what it does; the handler it was known by stays beside it, so that a
// description of the window that names the handler still leads to the command.
TEST(CommandTableTest, EveryCommandKeepsTheHandlerItWasKnownBy)
{
    for (int id = 1; id < int(TCommandId::Count); ++id) {
        const char* handler = CommandHandlerName(TCommandId(id));
        ASSERT_NE(handler, nullptr) << "command " << id;
        EXPECT_TRUE(std::string_view(handler).ends_with("Click")) << handler;
    }
    EXPECT_EQ(CommandHandlerName(TCommandId::None), nullptr);
    const std::pair<TCommandId, std::string_view> cases[] = {
        { TCommandId::InsertRow, "PasteStrokaMenuClick" },
        { TCommandId::WidenColumnTo600, "Width500MenuClick" },
        { TCommandId::ShowPreviousTable, "LostTableMeuClick" },
        { TCommandId::SaveDocument, "SaveButtonClick" },
        { TCommandId::Undo, "UndoButtonClick" },
        // Split from one handler by the clicked button's Tag: each names the handler.
        { TCommandId::ToggleItalic, "BBoldClick" },
        { TCommandId::UseFixedLengthStorage, "StandartFormatMenuClick" },
    };
    for (const auto& [id, handler] : cases)
        EXPECT_EQ(CommandHandlerName(id), handler) << handler;
}

TEST_F(EditorSandbox, EachCommandHasOneActionThatItsPlacesShareOrFollow)
{
    TFormEditBase1* w = startMain();
    const TCommandRegistry& commands = w->Commands();

    std::set<const QAction*> commandActions;
    size_t own = 0;
    for (const Place& p : commandPlaces()) {
        QAction* shown = w->Action(p.Name);
        ASSERT_NE(shown, nullptr) << p.Name.toStdString();
        QAction* command = commands.CommandAction(p.Command);
        if (p.Kind == TPlaceKind::Own) {
            EXPECT_NE(shown, command) << p.Name.toStdString();
            const std::vector<QAction*> presentations = commands.OwnPresentations(p.Command);
            EXPECT_NE(std::find(presentations.begin(), presentations.end(), shown), presentations.end());
            ++own;
        } else {
            // The first place's name and every shared place's name find the command's action.
            EXPECT_EQ(shown, command) << p.Name.toStdString();
            commandActions.insert(command);
        }
    }
    EXPECT_EQ(commandActions.size(), size_t(TCommandId::Count) - 1);

    // The actions made: one per command, one per own presentation, one per item that is no
    // command; each exactly once.
    std::set<const QAction*> made(commands.Actions().begin(), commands.Actions().end());
    EXPECT_EQ(made.size(), commands.Actions().size());
    size_t items = 0;
    for (const auto* table : { &MainMenuItems(), &PopupMenuItems() })
        for (const MenuItemDef& d : *table)
            items += d.Command == TCommandId::None ? 1 : 0;
    for (const ToolButtonDef& d : ToolButtons())
        items += d.Command == TCommandId::None && d.Kind != ButtonKind::Separator ? 1 : 0;
    EXPECT_EQ(made.size(), size_t(TCommandId::Count) - 1 + own + items);

    // A pop-up shown again under the main menu holds the pop-up's very actions, and the
    // names with "Copy" find them.
    for (const MirroredPopup& m : kMirroredPopups) {
        const QList<QAction*> popup = w->Menu(QString::fromLatin1(m.Popup))->actions();
        const QList<QAction*> under = w->Menu(QString::fromLatin1(m.Menu))->actions();
        ASSERT_EQ(popup.size(), under.size()) << m.Menu;
        for (qsizetype i = 0; i < popup.size(); ++i) {
            EXPECT_EQ(popup[i]->isSeparator(), under[i]->isSeparator());
            if (popup[i]->isSeparator())
                continue;
            EXPECT_EQ(under[i], popup[i]);
            EXPECT_EQ(w->Action(popup[i]->objectName() + QLatin1String(kMirrorSuffix)), popup[i]);
        }
    }
}

TEST_F(EditorSandbox, AnOwnPresentationRunsItsCommandAndFollowsItsCheckMark)
{
    TFormEditBase1* w = startMain();
    QAction* menu = w->Action(QStringLiteral("NewSagolMenu"));
    QAction* tool = w->Action(QStringLiteral("UnFixColTool"));
    ASSERT_NE(menu, tool);

    // Either one clicked turns header editing on and checks both; clicked again, off.
    tool->trigger();
    EXPECT_TRUE(w->HeaderEditing());
    EXPECT_TRUE(menu->isChecked());
    menu->trigger();
    EXPECT_FALSE(w->HeaderEditing());
    EXPECT_FALSE(tool->isChecked());

    // A check mark set on the command's action shows on its own presentation, and back.
    QAction* find = w->Action(QStringLiteral("FindMenu"));
    QAction* findTool = w->Action(QStringLiteral("FindButton"));
    find->setChecked(true);
    EXPECT_TRUE(findTool->isChecked());
    findTool->setChecked(false);
    EXPECT_FALSE(find->isChecked());

    // The own presentation keeps its own enabled state: the read-only window greys the tool
    // bar's Cut, not the menu's.
    w->ShowReadOnlyState(true);
    EXPECT_FALSE(w->Action(QStringLiteral("CutButton"))->isEnabled());
    EXPECT_TRUE(w->Action(QStringLiteral("CutMenu"))->isEnabled());
}

TEST_F(EditorSandbox, ACommandOfASharedHandlerDoesItsOwnMeaningWhoeverRunsIt)
{
    TFormEditBase1* w = startMain();
    w->StringGridTable->SetCurCell(QPoint(1, 1));
    w->StringGridTable->Pane(sClient)->Selection()->SetRect(TXLRect(1, 1, 2, 2));
    w->XLSheet1->FillCell(1, 1);
    const auto cell = [w] { return w->XLSheet1->GetCell(1, 1); };

    // No item was clicked: the command alone says which style, side or alignment.
    w->Action(QStringLiteral("BItalic"))->setChecked(true);
    w->RunCommand(TCommandId::ToggleItalic);
    EXPECT_TRUE(cell()->FontInForce().GetStyle().Contains(fsItalic));
    EXPECT_FALSE(cell()->FontInForce().GetStyle().Contains(fsBold));
    w->RunCommand(TCommandId::AlignRight);
    EXPECT_EQ(cell()->GetHorzAlign(), haRight);
    w->RunCommand(TCommandId::AlignMiddle);
    EXPECT_EQ(cell()->GetVertAlign(), vaCenter);
    w->Action(QStringLiteral("BBias1Border"))->setChecked(true);
    w->RunCommand(TCommandId::ToggleDiagonalUp);
    EXPECT_NE(cell()->GetLine(sBias2).Width, 0);
    EXPECT_EQ(cell()->GetLine(sBias1).Width, 0);
}
