#pragma once
// A shown, active grid over the fixture's sheet that records every OnEditModeChanged and
// OnEditError, with the keyboard helpers of the editing tests.
#include "XLDrawShim.h"
#include "XLEdit.h"
#include "XLGrids.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ql::edittest {

class EditFixture : public testing::Test {
protected:
    // Call from SetUp once the sheet is made.
    void ShowGrid(int width, int height)
    {
        grid = std::make_unique<TXLGrid>();
        grid->resize(width, height);
        grid->SetSheet(sheet.get());
        // The handlers also run while the grid is destroyed, when the unique pointer is empty.
        TXLGrid* g = grid.get();
        grid->OnEditModeChanged = [this, g](QObject* sender) {
            if (!events.empty())
                events += ' ';
            events += sender == g ? 'G' : sender ? '?' : 'N';
            events += char('0' + int(g->GetEditMode()));
        };
        grid->OnEditError = [this, g](QObject* sender, const QString& message) {
            EXPECT_EQ(sender, g);
            errors.push_back(message);
        };
        grid->show();
        QApplication::setActiveWindow(grid.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->ActivePane()->setFocus();
    }
    void TearDown() override
    {
        grid.reset();
        sheet.reset();
    }

    TXLEdit* Host() const { return grid->EditHost(); }
    TXLView* Client() const { return grid->Pane(sClient); }
    // Where the keyboard goes: the editor while one is open, else the active pane.
    QWidget* Target() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : grid->ActivePane();
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(Target(), Qt::Key(key), mods); }
    // One character at a time: the first may open the editor, which takes the others.
    void Type(const char* text)
    {
        for (QChar ch : QString::fromUtf8(text))
            QTest::keyClicks(Target(), QString(ch));
    }
    std::string TakeEvents()
    {
        std::string e = events;
        events.clear();
        return e;
    }

    std::unique_ptr<TXLSheet> sheet;
    std::unique_ptr<TXLGrid> grid;
    // Each OnEditModeChanged: G (the grid) or N (no sender), then the edit mode at that moment.
    std::string events;
    QStringList errors;
};

// A 6x10 sheet of 80x20 cells without title lines, filled through the grid's own value classes.
class ValueClassFixture : public EditFixture {
protected:
    void SetUp() override
    {
        sheet = std::make_unique<TXLSheet>();
        sheet->SetColDefWidth(80);
        sheet->SetRowDefHeight(20);
        sheet->SetColCount(6);
        sheet->SetRowCount(10);
        ShowGrid(500, 300);
    }
    // The middle of a cell of a pane, in the pane's coordinates.
    static QPoint CellCenter(TXLView* pane, QPoint cell)
    {
        return XLToQRect(pane->CellsToDevice(TXLRect(cell.x(), cell.y(), cell.x() + 1, cell.y() + 1), 0)).center();
    }
    QPoint CellCenter(int col, int row) const { return CellCenter(Client(), QPoint(col, row)); }
    TXLCell* Put(int col, int row, TXLCellClass cellClass, const ql::Variant& value, int editor = 0)
    {
        sheet->SetCellClass(col, row, cellClass);
        TXLCell* cell = sheet->GetCell(col, row);
        cell->SetValue(value);
        cell->SetEditor(editor);
        return cell;
    }
};

} // namespace ql::edittest
