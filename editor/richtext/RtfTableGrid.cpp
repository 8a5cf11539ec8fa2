/*
 * Turns the RTF model of a table into a grid of rows and columns. layoutTable gathers the edges of
 * every row that has cells, sorts them and drops duplicates, so each distinct edge becomes a grid
 * line, and then maps each cell's left and right edge to grid columns. Horizontal merges are
 * applied while a row's cells are placed; vertical merges follow once the row is complete, using
 * per-column arrays of cell indices for the previous row and the current one. layoutTables walks
 * items recursively, checks each grid against the limits, and stores nested grids before the grid
 * of the table that holds them.
 */
#include "RtfTableGrid.h"

#include <algorithm>

namespace ql::richtext::rtf {
namespace {

constexpr int kDefaultCellWidth = 1440; // twips, for cells a row gives no \cellx

// The edges of one row: its left edge, then the right edge of every cell, rising. In 64 bits:
// the words' values and a million cells of default width go far beyond int.
std::vector<qint64> rowEdges(const Row& row)
{
    std::vector<qint64> edges;
    edges.reserve(row.cells.size() + 1);
    edges.push_back(row.def.left);
    for (size_t i = 0; i < row.cells.size(); ++i) {
        const qint64 previous = edges.back();
        // A cell past the row's \cellx words lies the default width beyond the previous edge. With
        // left 0, one \cellx2000 and three cells, the edges are 0, 2000, 3440 and 4880.
        qint64 right = i < row.def.cells.size() ? row.def.cells[i].right : previous + kDefaultCellWidth;
        // An edge that does not lie right of the previous one is moved one twip past it, for
        // example \cellx500 after an edge at 1000 becomes 1001. Edges therefore rise strictly, and
        // every cell covers at least one grid column.
        if (right <= previous)
            right = previous + 1;
        edges.push_back(right);
    }
    return edges;
}

// The properties of cells that have no \cellx definition. The object is static, so GridCell::def
// may point at it after the layout returns.
const CellDef& defaultCellDef()
{
    static const CellDef def;
    return def;
}

} // namespace

bool TableGrid::isConsistent() const
{
    if (rows < 0 || columns < 0 || int(columnWidths.size()) != columns)
        return false;
    // One flag per grid slot; a slot that a second cell claims makes the grid inconsistent.
    std::vector<char> taken(size_t(rows) * size_t(columns), 0);
    for (const GridCell& c : cells) {
        // A cell must span at least one row and one column, stay inside the grid and have all
        // three pointers set.
        if (c.row < 0 || c.column < 0 || c.rowSpan < 1 || c.columnSpan < 1 || c.row + c.rowSpan > rows
            || c.column + c.columnSpan > columns || !c.cell || !c.def || !c.rowDef)
            return false;
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            for (int k = c.column; k < c.column + c.columnSpan; ++k) {
                char& t = taken[size_t(r) * size_t(columns) + size_t(k)];
                if (t)
                    return false;
                t = 1;
            }
    }
    return true;
}

TableGrid layoutTable(const Table& table)
{
    TableGrid grid;
    std::vector<const Row*> rows;
    // Rows without cells are skipped, so grid row numbers count only the rows that have cells.
    for (const Row& row : table.rows)
        if (!row.cells.empty())
            rows.push_back(&row);
    std::vector<std::vector<qint64>> edgesOfRow;
    std::vector<qint64> edges;
    for (const Row* row : rows) {
        edgesOfRow.push_back(rowEdges(*row));
        edges.insert(edges.end(), edgesOfRow.back().begin(), edgesOfRow.back().end());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    grid.rows = int(rows.size());
    grid.columns = edges.empty() ? 0 : int(edges.size()) - 1;
    grid.width = edges.empty() ? 0 : edges.back() - edges.front();
    for (int k = 0; k < grid.columns; ++k)
        grid.columnWidths.push_back(int(edges[size_t(k + 1)] - edges[size_t(k)]));
    if (!rows.empty())
        grid.firstRow = &rows.front()->def;
    // Only leading header rows count; the first row without the header flag ends the count.
    while (grid.headerRows < grid.rows && rows[size_t(grid.headerRows)]->def.header)
        ++grid.headerRows;
    // Every row edge is one of the grid lines, so lower_bound finds its exact index.
    const auto column
        = [&edges](qint64 edge) { return int(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin()); };

    // above[k]: the cell whose bottom reaches the previous row at grid column k, when it starts there.
    std::vector<int> above(size_t(qMax(grid.columns, 0)), -1);
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = *rows[r];
        const std::vector<qint64>& rowEdge = edgesOfRow[r];
        std::vector<int> below(above.size(), -1);
        int open = -1; // the cell of this row that horizontal merges widen
        for (size_t i = 0; i < row.cells.size(); ++i) {
            const CellDef& def = i < row.def.cells.size() ? row.def.cells[i] : defaultCellDef();
            const int c0 = column(rowEdge[i]);
            const int c1 = column(rowEdge[i + 1]);
            // A merged cell that follows an open first cell adds no grid cell; it widens the first
            // cell to its own right edge, and its content is left out of the grid.
            if (def.hMerged && open >= 0) {
                GridCell& first = grid.cells[size_t(open)];
                first.columnSpan = c1 - first.column;
                continue;
            }
            GridCell cell;
            cell.row = int(r);
            cell.column = c0;
            cell.columnSpan = c1 - c0;
            cell.cell = &row.cells[i];
            cell.def = &def;
            cell.rowDef = &row.def;
            grid.cells.push_back(cell);
            // open stays set only after a \clmgf or \clmrg cell, so a chain of merged cells keeps
            // widening the same first cell. A \clmrg cell with nothing open becomes a cell of its
            // own and starts a chain.
            open = def.hMergeFirst || def.hMerged ? int(grid.cells.size()) - 1 : -1;
        }
        // Vertical merges, now that this row's cells have their widths.
        const size_t firstOfRow = [&] {
            size_t n = grid.cells.size();
            while (n > 0 && grid.cells[n - 1].row == int(r))
                --n;
            return n;
        }();
        // The row's cells are compacted in place, and cells that a vertical merge absorbs are
        // dropped. Only this row's tail moves, so the indices of earlier rows held in above stay
        // valid.
        size_t write = firstOfRow;
        for (size_t j = firstOfRow; j < grid.cells.size(); ++j) {
            GridCell cell = grid.cells[j];
            // above is indexed by a cell's first column only, so a vertical merge must line up at
            // that column.
            const int up = above[size_t(cell.column)];
            if (cell.def->vMerged && up >= 0) {
                GridCell& top = grid.cells[size_t(up)];
                // Only a cell that starts a vertical merge (\clvmgf) is lengthened.
                if (top.column == cell.column && top.columnSpan == cell.columnSpan && top.row + top.rowSpan == int(r)
                    && (top.def->vMergeFirst || top.rowSpan > 1)) {
                    ++top.rowSpan;
                    // The cell below now maps to the merged top cell, so the next row can lengthen
                    // it again.
                    below[size_t(cell.column)] = up;
                    continue;
                }
            }
            grid.cells[write] = cell;
            below[size_t(cell.column)] = int(write);
            ++write;
        }
        grid.cells.resize(write);
        // below becomes the previous row's map; columns that no cell starts in stay -1.
        above.swap(below);
    }
    return grid;
}

bool layoutTables(const std::vector<Item>& items, const RtfLimits& limits, TableGrids& grids, QString& why)
{
    for (const Item& item : items) {
        const Table* table = item.table.get();
        if (!table)
            continue;
        TableGrid grid = layoutTable(*table);
        if (grid.columns > limits.maxTableColumns) {
            why = QStringLiteral("A table of the RTF text has %1 columns; at most %2 are read.")
                      .arg(grid.columns)
                      .arg(limits.maxTableColumns);
            return false;
        }
        if (grid.width > limits.maxTableWidth) {
            why = QStringLiteral("A table of the RTF text is %1 twips wide; at most %2 are read.")
                      .arg(grid.width)
                      .arg(limits.maxTableWidth);
            return false;
        }
        // The product is taken in 64 bits so that a large row count times column count cannot wrap
        // int.
        if (qint64(grid.rows) * grid.columns > limits.maxTableCells) {
            why = QStringLiteral("A table of the RTF text has %1 rows of %2 columns; at most %3 cells are read.")
                      .arg(grid.rows)
                      .arg(grid.columns)
                      .arg(limits.maxTableCells);
            return false;
        }
        // Nested tables are checked before this table is stored. The first failure returns at
        // once, and grids keeps any grids that were laid out before it.
        for (const Row& row : table->rows)
            for (const Cell& cell : row.cells)
                if (!layoutTables(cell.items, limits, grids, why))
                    return false;
        // Grids are keyed by the table's address; emplace does not replace an entry that already
        // exists.
        grids.emplace(table, std::move(grid));
    }
    return true;
}

} // namespace ql::richtext::rtf
