/*
 * Maps command ids and place names to QActions owned by one QObject. Each command gets one main
 * action wired to the runner, optional further actions that mirror its check mark and run the same
 * id, and any number of aliases. Every name is registered once, and every action is listed once in
 * the order it was made.
 */
#include "CommandRegistry.h"

#include <QAction>

#include <algorithm>

namespace ql::kelmo {

// One slot per id below Count, all null until that command's action is made or adopted.
TCommandRegistry::TCommandRegistry(QObject& owner, TRunner run)
    : m_owner(owner)
    , m_run(std::move(run))
    , m_commands(size_t(TCommandId::Count), nullptr)
{
}

QAction* TCommandRegistry::CommandAction(TCommandId id) const
{
    // None and ids at or past Count give null instead of indexing past the vector.
    return id == TCommandId::None || id >= TCommandId::Count ? nullptr : m_commands[size_t(id)];
}

QAction* TCommandRegistry::Action(const QString& name) const
{
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

QAction* TCommandRegistry::MakeCommand(TCommandId id, const QString& name)
{
    auto* action = new QAction(&m_owner);
    action->setObjectName(name);
    AdoptCommand(id, action);
    return action;
}

void TCommandRegistry::AdoptCommand(TCommandId id, QAction* action)
{
    // Each id gets one main action: adopting None or an id that already has one trips the assert.
    Q_ASSERT(id != TCommandId::None && !CommandAction(id));
    // The id is fixed at connect time. m_owner is the connection's context, so the connection ends
    // when the owner goes.
    QObject::connect(action, &QAction::triggered, &m_owner, [this, id] { m_run(id); });
    m_commands[size_t(id)] = action;
    remember(action->objectName(), action);
}

QAction* TCommandRegistry::MakeOwn(TCommandId id, const QString& name)
{
    QAction* command = CommandAction(id);
    Q_ASSERT(command);
    auto* own = new QAction(&m_owner);
    own->setObjectName(name);
    own->setCheckable(command->isCheckable());
    own->setChecked(command->isChecked());
    // A click toggles the clicked one first; the other follows before the command runs.
    QObject::connect(own, &QAction::toggled, command, &QAction::setChecked);
    // setChecked emits toggled only when the state really changes, so the two links stop after one
    // round instead of looping.
    QObject::connect(command, &QAction::toggled, own, &QAction::setChecked);
    QObject::connect(own, &QAction::triggered, &m_owner, [this, id] { m_run(id); });
    m_own.emplace(id, own);
    remember(name, own);
    return own;
}

void TCommandRegistry::AddAlias(const QString& name, QAction* action)
{
    Q_ASSERT(action && !m_byName.count(name));
    // An alias only adds a name; the action is not appended to m_made again, so retranslation
    // still walks it once.
    m_byName[name] = action;
}

void TCommandRegistry::AddItem(const QString& name, QAction* action)
{
    remember(name, action);
}

std::vector<QAction*> TCommandRegistry::OwnPresentations(TCommandId id) const
{
    std::vector<QAction*> own;
    const auto [from, to] = m_own.equal_range(id);
    for (auto it = from; it != to; ++it)
        own.push_back(it->second);
    return own;
}

void TCommandRegistry::remember(const QString& name, QAction* action)
{
    Q_ASSERT(!m_byName.count(name));
    m_byName[name] = action;
    // An action reached under several names stays in the list once, at the position where it was
    // first remembered.
    if (std::find(m_made.begin(), m_made.end(), action) == m_made.end())
        m_made.push_back(action);
}

} // namespace ql::kelmo
