#pragma once
// A shown grid over a sheet with every kind of cell, driven by a seeded random sequence of input
// events and API calls; after every step the grid's invariants are checked.
#include "XLGrids.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>

namespace ql::gridmonkey {

class Monkey {
public:
    explicit Monkey(uint32_t seed);
    ~Monkey();

    // Runs steps; false (with Failure() set) at the first broken invariant.
    bool Run(int steps);
    const std::string& Failure() const { return m_failure; }
    // The last steps made, oldest first.
    std::string Trail() const;
    // Every step is printed to stderr as it is made.
    bool Trace = false;
    // Input also goes to the editor's control while it is hidden (as a program could send it).
    bool HiddenInput = false;
    // The current cell and selection of every pane (not only the active one) stay in bounds.
    bool StrictPanes = true;

    TXLGrid* Grid() const { return m_grid.get(); }
    TXLSheet* Sheet() const { return m_sheet.get(); }

private:
    void BuildSheet();
    void Step();
    bool Check(const std::string& step);
    void Note(std::string text);

    int Rand(int lo, int hi); // inclusive
    bool Chance(int percent) { return Rand(0, 99) < percent; }
    Qt::KeyboardModifiers RandomMods();
    QWidget* KeyTarget();
    QWidget* MouseTarget(QPoint& point);

    void SendKey();
    void SendText();
    void SendInputMethod();
    void SendMouse();
    void SendWheel();
    void SendContextMenu();
    void ApiCall();
    void SheetChange();

    std::mt19937 m_rng;
    std::unique_ptr<TXLSheet> m_sheet;
    std::unique_ptr<TXLGrid> m_grid;
    bool m_attached = true;
    Qt::MouseButtons m_held;
    QPointer<QWidget> m_heldTarget;
    bool m_released = false;
    std::deque<std::string> m_trail;
    std::string m_step;
    std::string m_failure;
    int m_index = 0;
};

} // namespace ql::gridmonkey
