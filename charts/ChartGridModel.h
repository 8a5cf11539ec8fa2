#pragma once
// The chart data grid as an item model, for the hidden grid of the main window and the data
// page of the chart editor. It shows the document's grid as it is, a number of a value column
// written as the chart's axes and labels write it (in the chart's locale: "50,8" in Russian),
// and writes edits into it; an edit starts from the cell's own text.
#include "ChartDocument.h"

#include <QAbstractTableModel>
#include <QLocale>

namespace ql::charts {

class TChartGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TChartGridModel(TChartDocument& doc, QObject* parent = nullptr);

    // After the document changed other than through this model.
    void Reload();
    // Sets or (with an invalid colour) clears a point's colour.
    void SetPointColour(int row, const QColor& colour);
    // The locale numbers of value columns are shown in: the chart's.
    void SetLocale(const QLocale& locale);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A cell was edited through the model.
    void GridEdited();

private:
    TChartDocument& m_doc;
    QLocale m_locale;
};

} // namespace ql::charts
