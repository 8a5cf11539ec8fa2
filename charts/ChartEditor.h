#pragma once
// The chart editor: the series' titles, kinds, colours, line widths and values shown at the
// points; the chart's and the axes' titles; the legend; the data grid with the point
// colours; and the tools (grid bands, swapping series and points). Every change goes into
// the document at once and the owner is told, so the chart behind follows while the editor
// is open. Series are neither added nor deleted here: the gallery chose them.
#include "ChartDocument.h"
#include "CrtLang.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace ql::charts {

class TChartGridModel;

class TChartEditor : public QDialog, public TLanguageForm {
    Q_OBJECT
public:
    using ColourPrompt = std::function<QColor(QWidget* parent, const QColor& initial)>;

    TChartEditor(TChartDocument& doc, TChartGridModel& model, std::function<void()> changed, QWidget* parent = nullptr);

    void SetColourPrompt(ColourPrompt prompt) { m_askColour = std::move(prompt); }
    void retranslateUi() override;

    // Shows the series' settings of that series.
    void SelectSeries(int index);
    int SelectedSeries() const;

    QTabWidget* Pages;
    // Series
    QListWidget* SeriesList;
    QLabel* TitleLabel;
    QLineEdit* SeriesTitleEdit;
    QLabel* KindLabel;
    QComboBox* KindCombo;
    QPushButton* ColourButton;
    QLabel* WidthLabel;
    QSpinBox* WidthSpin;
    QCheckBox* MarksCheck;
    // Titles
    QLabel* ChartTitleLabel;
    QLineEdit* ChartTitleEdit;
    QLabel* BottomTitleLabel;
    QLineEdit* BottomTitleEdit;
    QLabel* LeftTitleLabel;
    QLineEdit* LeftTitleEdit;
    // Legend
    QCheckBox* LegendCheck;
    QLabel* LegendPlaceLabel;
    QComboBox* LegendPlaceCombo;
    // Data
    QTableView* DataView;
    QPushButton* PointColourButton;
    QPushButton* ClearColourButton;
    // Tools
    QCheckBox* GridBandsCheck;
    QPushButton* TransposeButton;

    QPushButton* CloseButton;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildSeriesPage();
    QWidget* buildTitlesPage();
    QWidget* buildLegendPage();
    QWidget* buildDataPage();
    QWidget* buildToolsPage();
    void connectEdits();
    void loadSeriesList();
    void loadSeries();
    void loadChart();
    // Runs an edit of the series shown, then tells the owner.
    void editSeries(const std::function<void(SeriesFormat&)>& edit);
    void edited();
    void choosePointColour();
    QColor askColour(const QColor& initial);

    TChartDocument& m_doc;
    TChartGridModel& m_model;
    std::function<void()> m_changed;
    ColourPrompt m_askColour;
    bool m_loading = false;
};

} // namespace ql::charts
