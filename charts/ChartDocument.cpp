/*
 * Reads chart data from the grid's cell texts and keeps the grid's storage in shape.
 * ParseChartValue and normaliseMantissa turn a cell such as "1 234,5 %" into a number, and the
 * point colour functions map between colour cells and colours. TChartGrid stores only the colour,
 * label and value columns, row by row in one flat vector of stride() cells. Column 0 is computed
 * on reading, so every stored index is the column minus one. TChartDocument::AddSeries grows the
 * series list and the grid's value columns together, which is the pairing CheckConsistency tests.
 */
#include "ChartDocument.h"

#include "XLColors.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace ql::charts {
namespace {

// Point colour numbers above this, as well as zero and negatives, name no colour, in both
// directions of the conversion.
constexpr int MaxPointColour = 0xFFFFFF;

// Strong, distinct colours that read well on the light chart background.
constexpr std::array<QRgb, 12> Palette = {
    0x4472C4,
    0xED7D31,
    0x70AD47,
    0xFFC000,
    0x5B9BD5,
    0xA5A5A5,
    0x9E480E,
    0x264478,
    0x43682B,
    0x997300,
    0x7030A0,
    0x00B0A0,
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The mantissa with its group separators dropped and the decimal separator made a point:
// with both a comma and a point present the later one is the decimal separator; a single
// comma or point is one; several of the same kind separate digit groups.
QString normaliseMantissa(const QString& mantissa)
{
    const qsizetype lastComma = mantissa.lastIndexOf(QLatin1Char(','));
    const qsizetype lastPoint = mantissa.lastIndexOf(QLatin1Char('.'));
    qsizetype decimalAt = -1;
    // "1,234.5" and "1.234,5" both give "1234.5"; "12,5" gives "12.5"; "1.234.567" has several
    // points and no decimal separator, so it gives "1234567".
    if (lastComma >= 0 && lastPoint >= 0)
        decimalAt = std::max(lastComma, lastPoint);
    else if (lastComma >= 0 && mantissa.count(QLatin1Char(',')) == 1)
        decimalAt = lastComma;
    else if (lastPoint >= 0 && mantissa.count(QLatin1Char('.')) == 1)
        decimalAt = lastPoint;
    QString out;
    for (qsizetype i = 0; i < mantissa.size(); ++i) {
        const QChar c = mantissa.at(i);
        if (i == decimalAt)
            out += QLatin1Char('.');
        else if (c != QLatin1Char(',') && c != QLatin1Char('.'))
            out += c;
    }
    return out;
}

} // namespace

QString SeriesKindName(SeriesKind kind)
{
    switch (kind) {
    case SeriesKind::Bar:
        return QCoreApplication::translate("SeriesKind", "Столбцы");
    case SeriesKind::HorizontalBar:
        return QCoreApplication::translate("SeriesKind", "Полосы");
    case SeriesKind::Line:
        return QCoreApplication::translate("SeriesKind", "Линии");
    case SeriesKind::Area:
        return QCoreApplication::translate("SeriesKind", "Области");
    case SeriesKind::Point:
        return QCoreApplication::translate("SeriesKind", "Точки");
    case SeriesKind::Pie:
        return QCoreApplication::translate("SeriesKind", "Круговая");
    case SeriesKind::Spline:
        return QCoreApplication::translate("SeriesKind", "Сглаженная линия");
    }
    return {};
}

bool IsBarKind(SeriesKind kind)
{
    return kind == SeriesKind::Bar || kind == SeriesKind::HorizontalBar;
}

QColor PaletteColour(int index)
{
    const size_t n = Palette.size();
    // A negative index takes the first colour, and indexes wrap around, so index 13 takes the same
    // colour as index 1.
    return QColor(Palette[size_t(index < 0 ? 0 : index) % n]);
}

std::optional<double> ParseChartValue(const QString& text)
{
    QString s;
    s.reserve(text.size());
    // Blanks are removed everywhere before scanning, so "1 234,5" is read as "1234,5", which gives
    // 1234.5.
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        s += c == QChar(0x2212) ? QLatin1Char('-') : c; // the typographic minus
    }
    qsizetype i = 0;
    QString number;
    // At most one leading sign is taken.
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        number += s.at(i++);
    const qsizetype mantissaStart = i;
    bool digits = false;
    // The mantissa is the longest run of digits, commas and points. A run without any digit, such
    // as "," or "-", is not a number.
    while (i < s.size() && (isDigit(s.at(i)) || s.at(i) == QLatin1Char(',') || s.at(i) == QLatin1Char('.'))) {
        digits = digits || isDigit(s.at(i));
        ++i;
    }
    if (!digits)
        return std::nullopt;
    number += normaliseMantissa(s.mid(mantissaStart, i - mantissaStart));
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
            ++j;
        const qsizetype expDigits = j;
        while (j < s.size() && isDigit(s.at(j)))
            ++j;
        // "1e" and "1e+" keep only the "1". Anything after the number is ignored, so "12%" reads
        // as 12.
        if (j > expDigits)
            number += s.mid(i, j - i);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QColor> PointColourFromText(const QString& text)
{
    bool ok = false;
    // Only a decimal integer, surrounding blanks allowed, is read: "255" names a colour, while
    // "0", "-5" or "0xFF" name none.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value <= 0 || value > MaxPointColour)
        return std::nullopt;
    return ToQColor(TColor(value));
}

QString PointColourText(const QColor& colour)
{
    // The inverse of PointColourFromText: a colour outside 1 .. MaxPointColour gives an empty
    // cell.
    const TColor value = FromQColor(colour);
    if (value <= 0 || value > MaxPointColour)
        return {};
    return QString::number(value);
}

// --- TChartGrid ---------------------------------------------------------------------

void TChartGrid::SetRowCount(int rows)
{
    // The stride does not change, so resizing the flat vector keeps the existing rows' cells in
    // place and appends empty rows at the end, or drops rows from the end.
    rows = std::max(rows, 0);
    m_cells.resize(size_t(rows) * size_t(stride()));
    m_rows = rows;
}

void TChartGrid::SetValueColumnCount(int count)
{
    count = std::max(count, 0);
    // An unchanged count returns early, which avoids copying every cell into a new vector.
    if (count == m_valueColumns)
        return;
    const int oldStride = stride();
    const int newStride = 2 + count;
    std::vector<QString> cells(size_t(m_rows) * size_t(newStride));
    // A new stride moves every column, so each row is copied. Going from 3 to 1 value columns
    // (stride 5 to 3), each row keeps its colour, label and first value.
    const int kept = std::min(oldStride, newStride);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < kept; ++c)
            cells[size_t(r) * size_t(newStride) + size_t(c)]
                = std::move(m_cells[size_t(r) * size_t(oldStride) + size_t(c)]);
    m_cells = std::move(cells);
    m_valueColumns = count;
}

void TChartGrid::Clear()
{
    m_cells.clear();
    m_rows = 0;
    m_valueColumns = 0;
}

QString TChartGrid::Cell(int col, int row) const
{
    // Anything outside the grid reads as empty, including any column of a grid with no rows.
    if (row < 0 || row >= m_rows || col < 0 || col >= ColCount())
        return {};
    if (col == NumberColumn)
        return QString::number(row);
    // With one value column (stride 3), column 3 of row 2 is stored at 2 * 3 + 2 = 8.
    return m_cells[size_t(row) * size_t(stride()) + size_t(col - 1)];
}

void TChartGrid::SetCell(int col, int row, const QString& text)
{
    // Column 0 is the computed row number, so writes to it are ignored along with those outside
    // the grid.
    if (row < 0 || row >= m_rows || col <= NumberColumn || col >= ColCount())
        return;
    m_cells[size_t(row) * size_t(stride()) + size_t(col - 1)] = text;
}

bool TChartGrid::CheckConsistency() const
{
    return m_rows >= 0 && m_valueColumns >= 0 && m_cells.size() == size_t(m_rows) * size_t(stride());
}

// --- TChartDocument -------------------------------------------------------------------

void TChartDocument::AddSeries(SeriesKind kind)
{
    // n is the new series' index: its title shows n + 1, it takes palette colour n, and its value
    // column is added last, leaving the earlier columns' cells as they were.
    const int n = int(Series.size());
    SeriesFormat format;
    format.Kind = kind;
    format.Title = QCoreApplication::translate("TChartDocument", "Ряд %1").arg(n + 1);
    format.Colour = PaletteColour(n);
    Series.push_back(format);
    Grid.SetValueColumnCount(n + 1);
}

bool TChartDocument::CheckConsistency() const
{
    return Grid.CheckConsistency() && Grid.ValueColumnCount() == int(Series.size());
}

} // namespace ql::charts
