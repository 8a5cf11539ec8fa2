#pragma once
// The grid of an RTF table. RTF describes each row by its own cell edges (\cellx), so a
// table is a grid only after the edges of all rows are put together: every distinct
// edge is a grid line, and a cell covers the grid columns between its left and right
// edge. Horizontal merges (\clmgf, \clmrg) widen the first cell over the merged ones;
// vertical merges (\clvmgf, \clvmrg) lengthen a cell downwards over cells that cover
// the same grid columns in the following rows.
//
// Invariant (isConsistent): the cells lie inside the grid and no two of them overlap.
#include "RtfLimits.h"
#include "RtfModel.h"

#include <QString>
#include <map>
#include <vector>

namespace ql::richtext::rtf {

struct GridCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    const Cell* cell = nullptr; // content
    const CellDef* def = nullptr; // properties
    const RowDef* rowDef = nullptr; // of the row the cell starts in
};

struct TableGrid {
    int rows = 0;
    int columns = 0;
    qint64 width = 0; // twips from the leftmost edge to the rightmost
    std::vector<int> columnWidths; // twips; meaningful only for a width within int
    std::vector<GridCell> cells; // the cells that start somewhere, row by row
    const RowDef* firstRow = nullptr;
    int headerRows = 0;

    bool isConsistent() const;
};

using TableGrids = std::map<const Table*, TableGrid>;

// Lays out every table of items, nested ones too. False when a table is larger than the
// limits allow; why then says which limit.
bool layoutTables(const std::vector<Item>& items, const RtfLimits& limits, TableGrids& grids, QString& why);

TableGrid layoutTable(const Table& table);

} // namespace ql::richtext::rtf
