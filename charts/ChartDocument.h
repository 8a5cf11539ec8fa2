#pragma once
// What a chart is, apart from how it is drawn: its series with their look, the titles, the
// legend, the grid bands, and the data grid that feeds the series.
//
// The data grid keeps the column layout of the chart data grid the viewer has always had:
//
//   column 0    the point's number (the row index; not stored)
//   column 1    the point colour: a 0x00BBGGRR number in decimal, empty for none
//   column 2    the label
//   column 3..  one value column per series, in series order
//
// Its cells are texts, as a grid's are; the series read numbers from them (ParseChartValue).
// Invariant (CheckConsistency): the grid has exactly one value column per series.
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ql::charts {

// The kinds of series the gallery offers. The numbers are stored in chart files.
enum class SeriesKind : std::uint8_t {
    Bar = 0,
    HorizontalBar = 1,
    Line = 2,
    Area = 3,
    Point = 4,
    Pie = 5,
    Spline = 6,
};
inline constexpr int SeriesKindCount = 7;

// The kind's name as the gallery and the editor show it.
QString SeriesKindName(SeriesKind kind);

bool IsBarKind(SeriesKind kind);

struct SeriesFormat {
    SeriesKind Kind = SeriesKind::Bar;
    QString Title;
    QColor Colour;
    int LineWidth = 2; // 1 .. MaxLineWidth
    bool MarksVisible = false; // the values written at the points
    friend bool operator==(const SeriesFormat&, const SeriesFormat&) = default;
};
inline constexpr int MaxLineWidth = 20;

// The colour a new series (or a pie slice without a point colour) gets by its index.
QColor PaletteColour(int index);

// The numbers are stored in chart files.
enum class LegendPlace : std::uint8_t { Right = 0, Left = 1, Top = 2, Bottom = 3 };
inline constexpr int LegendPlaceCount = 4;

// A number in a cell text as the editor shows numbers: blanks between digit groups, a
// decimal comma or point, a sign, an exponent, and anything after the number (a currency or
// a percent sign) ignored. Empty when the text does not start with a number.
std::optional<double> ParseChartValue(const QString& text);

// The colour a point colour cell names: a 0x00BBGGRR number from 1 to 0xFFFFFF (black,
// "no colour" and system colours name none).
std::optional<QColor> PointColourFromText(const QString& text);
QString PointColourText(const QColor& colour);

class TChartGrid {
public:
    static constexpr int NumberColumn = 0;
    static constexpr int ColourColumn = 1;
    static constexpr int LabelColumn = 2;
    static constexpr int FirstValueColumn = 3;

    int RowCount() const { return m_rows; }
    int ColCount() const { return FirstValueColumn + m_valueColumns; }
    int ValueColumnCount() const { return m_valueColumns; }

    // New rows and columns are empty; those that stay keep their cells.
    void SetRowCount(int rows);
    void SetValueColumnCount(int count);
    void Clear();

    // Column 0 reads as the row number; cells outside the grid read empty and ignore writes.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    std::optional<QColor> PointColour(int row) const { return PointColourFromText(Cell(ColourColumn, row)); }
    QString Label(int row) const { return Cell(LabelColumn, row); }
    std::optional<double> Value(int series, int row) const
    {
        return ParseChartValue(Cell(FirstValueColumn + series, row));
    }

    bool CheckConsistency() const;
    friend bool operator==(const TChartGrid&, const TChartGrid&) = default;

private:
    int stride() const { return 2 + m_valueColumns; } // colour, label, values
    int m_rows = 0;
    int m_valueColumns = 0;
    std::vector<QString> m_cells; // row by row, stride() cells each
};

struct TChartDocument {
    QString Title;
    QString BottomAxisTitle;
    QString LeftAxisTitle;
    bool LegendVisible = true;
    LegendPlace Legend = LegendPlace::Right;
    bool GridBands = true;
    std::vector<SeriesFormat> Series;
    TChartGrid Grid;

    // A series of the kind with the next default title and palette colour, and its value
    // column in the grid.
    void AddSeries(SeriesKind kind);
    bool CheckConsistency() const;
    friend bool operator==(const TChartDocument&, const TChartDocument&) = default;
};

} // namespace ql::charts
