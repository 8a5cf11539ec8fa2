#pragma once
// The window's actions by command and by name. A command's action is made once, at its first
// place; further places show it (their names are aliases that find it) or are presentations
// of their own that run the same command and keep its check mark. Items that are no command
// (sub-menus, separators, settings check marks) are only named here.
#include "CommandTable.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QObject;

namespace ql::kelmo {

class TCommandRegistry {
public:
    // Runs a command.
    using TRunner = std::function<void(TCommandId id)>;

    TCommandRegistry(QObject& owner, TRunner run);

    // The command's action, at its first place; null before it is made.
    QAction* CommandAction(TCommandId id) const;
    // The action a place of this name shows (aliases included); null when none has the name.
    QAction* Action(const QString& name) const;

    // Makes the command's action, named after its first place, and runs the command on its
    // trigger.
    QAction* MakeCommand(TCommandId id, const QString& name);
    // The same for an action made elsewhere (a sub-menu's that runs a command when clicked).
    void AdoptCommand(TCommandId id, QAction* action);
    // A place of its own for a command whose action exists: another action with this name that
    // runs the command; a check mark set on either is set on both.
    QAction* MakeOwn(TCommandId id, const QString& name);
    // A further name that finds an existing action.
    void AddAlias(const QString& name, QAction* action);
    // An item that is no command (sub-menu, separator, settings check mark) found by name.
    void AddItem(const QString& name, QAction* action);

    // Every action made or named here once, in the order made: what retranslation walks.
    const std::vector<QAction*>& Actions() const { return m_made; }
    // The own presentations of a command.
    std::vector<QAction*> OwnPresentations(TCommandId id) const;

private:
    void remember(const QString& name, QAction* action);

    QObject& m_owner;
    TRunner m_run;
    std::vector<QAction*> m_commands; // by TCommandId
    std::multimap<TCommandId, QAction*> m_own;
    std::map<QString, QAction*> m_byName;
    std::vector<QAction*> m_made;
};

} // namespace ql::kelmo
