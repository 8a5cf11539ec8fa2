/*
 * Exposes the document's grid to Qt views, reading every cell from it and writing edits back into
 * it. Colours are read from the colour column; value-column numbers are formatted in the locale
 * set by SetLocale. Each change made through setData or SetPointColour emits dataChanged for the
 * cell and then GridEdited. Changes made elsewhere reach the views only through Reload or
 * SetLocale, which reset the whole model.
 */
#include "ChartGridModel.h"

#include <QCoreApplication>

namespace ql::charts {

TChartGridModel::TChartGridModel(TChartDocument& doc, QObject* parent)
    : QAbstractTableModel(parent)
    , m_doc(doc)
{
}

void TChartGridModel::Reload()
{
    // An empty reset makes every view fetch row and column counts and all cells again from the
    // document.
    beginResetModel();
    endResetModel();
}

void TChartGridModel::SetPointColour(int row, const QColor& colour)
{
    if (row < 0 || row >= m_doc.Grid.RowCount())
        return;
    // An invalid colour writes empty text, which leaves the point without a colour.
    m_doc.Grid.SetCell(TChartGrid::ColourColumn, row, colour.isValid() ? PointColourText(colour) : QString());
    const QModelIndex cell = index(row, TChartGrid::ColourColumn);
    emit dataChanged(cell, cell);
    emit GridEdited();
}

void TChartGridModel::SetLocale(const QLocale& locale)
{
    // Changing the locale changes the text of every value cell, so the whole model is reset.
    beginResetModel();
    m_locale = locale;
    endResetModel();
}

int TChartGridModel::rowCount(const QModelIndex& parent) const
{
    // The grid is flat: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : m_doc.Grid.RowCount();
}

int TChartGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_doc.Grid.ColCount();
}

QVariant TChartGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column();
    const int row = index.row();
    // The colour column displays no text; its colour is shown as the cell background, and its text
    // appears only as the tooltip and as the starting text of an edit.
    if (col == TChartGrid::ColourColumn) {
        const auto colour = m_doc.Grid.PointColour(row);
        if (role == Qt::BackgroundRole && colour)
            return *colour;
        if (role == Qt::ToolTipRole || role == Qt::EditRole)
            return m_doc.Grid.Cell(col, row);
        return {};
    }
    // A value cell that parses as a number is displayed in the locale's form, for example 50.8 as
    // "50,8" in Russian. A cell that does not parse shows its raw text.
    if (role == Qt::DisplayRole && col >= TChartGrid::FirstValueColumn) {
        if (const auto value = m_doc.Grid.Value(col - TChartGrid::FirstValueColumn, row))
            return m_locale.toString(*value, 'g', QLocale::FloatingPointShortest);
    }
    // EditRole always returns the raw cell text, so an edit starts from what is stored rather than
    // from the formatted number.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_doc.Grid.Cell(col, row);
    return {};
}

bool TChartGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checking flags here keeps edits to columns that are not editable from reaching the document,
    // even when a caller skips the view.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    m_doc.Grid.SetCell(index.column(), index.row(), value.toString());
    emit dataChanged(index, index);
    emit GridEdited();
    return true;
}

QVariant TChartGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case TChartGrid::NumberColumn:
        return QCoreApplication::translate("TChartGridModel", "№");
    case TChartGrid::ColourColumn:
        return QCoreApplication::translate("TChartGridModel", "Цвет");
    case TChartGrid::LabelColumn:
        return QCoreApplication::translate("TChartGridModel", "Метка");
    default:
        break;
    }
    // A value column takes its series' title; a column with no series gets no header.
    const int series = section - TChartGrid::FirstValueColumn;
    if (series >= 0 && series < int(m_doc.Series.size()))
        return m_doc.Series[size_t(series)].Title;
    return {};
}

Qt::ItemFlags TChartGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only columns from LabelColumn onward can be edited.
    if (index.column() >= TChartGrid::LabelColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace ql::charts
