#pragma once
// The string grid: a table of texts whose first columns and rows can be fixed (drawn in the
// fixed colour, never selected or edited). Fixed lines are cells of the table, not headers.
#include <QTableWidget>

namespace ql::comp {

class TStringGrid : public QTableWidget {
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int fixedCols() const { return m_fixedCols; }
    int fixedRows() const { return m_fixedRows; }
    // Raise std::runtime_error when the fixed lines would fill the grid.
    void setFixedCols(int value);
    void setFixedRows(int value);
    void setColCount(int value);
    void setRowCount(int value);
    int fixedColor() const { return m_fixedColor; }
    void setFixedColor(int color);
    int options() const { return m_options; }
    void setOptions(int bits);

    // Empty outside the grid.
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    // Moves a column (row) with its cells and size to another place and raises OnColumnMoved
    // (OnRowMoved) with both indexes.
    void moveColumn(int from, int to);
    void moveRow(int from, int to);

protected:
    // With goColMoving a fixed cell above a column drags the column to where it is let go;
    // with goRowMoving a fixed cell left of a row drags the row.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Gives every fixed cell its colour and flags, and the others theirs.
    void applyFixed();
    enum class Moving { None, Column, Row };
    Moving m_moving = Moving::None;
    int m_moveFrom = -1;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_fixedColor;
    int m_options = 0x1F;
};

void declareStringGridClasses();

} // namespace ql::comp
