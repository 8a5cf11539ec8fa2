/*
 * A dialog that edits a chart document in place, through references to the document and to the
 * grid model behind its data page. Each control's handler writes its value straight into the
 * document and then calls edited(), which runs the changed callback. The load functions fill the
 * controls from the document under m_loading, so the signals raised by their setters are not
 * written back as edits. Series fields always refer to the series selected in the list, through
 * SelectedSeries. The data page edits the grid through the model, whose GridEdited signal also
 * reports a change.
 */
#include "ChartEditor.h"

#include "ChartGridModel.h"
#include "ChartTools.h"
#include "SeriesGallery.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace ql::charts {
namespace {

// Where the editor was last closed; it opens there again while the program runs.
std::optional<QPoint>& lastPosition()
{
    // Function-local static: empty until the first hide, then kept for the rest of the run.
    static std::optional<QPoint> pos;
    return pos;
}

QIcon swatch(const QColor& colour)
{
    QPixmap pm(16, 16);
    // An invalid colour shows as a transparent square, so a series without a colour still gets a
    // framed swatch.
    pm.fill(colour.isValid() ? colour : QColor(Qt::transparent));
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pm);
}

} // namespace

// The document and the model are held by reference and must outlive the dialog; the callback may
// be empty.
TChartEditor::TChartEditor(TChartDocument& doc, TChartGridModel& model, std::function<void()> changed, QWidget* parent)
    : QDialog(parent)
    , m_doc(doc)
    , m_model(model)
    , m_changed(std::move(changed))
{
    setObjectName(QStringLiteral("ChartEditor1"));
    Pages = new QTabWidget(this);
    Pages->addTab(buildSeriesPage(), QString());
    Pages->addTab(buildTitlesPage(), QString());
    Pages->addTab(buildLegendPage(), QString());
    Pages->addTab(buildDataPage(), QString());
    Pages->addTab(buildToolsPage(), QString());

    CloseButton = new QPushButton(this);
    CloseButton->setDefault(true);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addLayout(buttons);
    resize(560, 420);

    // Connecting only after the loads keeps the initial values from reaching the edit handlers.
    retranslateUi();
    loadSeriesList();
    loadChart();
    connectEdits();
}

QWidget* TChartEditor::buildSeriesPage()
{
    auto* page = new QWidget;
    SeriesList = new QListWidget(page);
    SeriesList->setObjectName(QStringLiteral("SeriesList"));
    SeriesList->setMaximumWidth(180);
    TitleLabel = new QLabel(page);
    SeriesTitleEdit = new QLineEdit(page);
    KindLabel = new QLabel(page);
    KindCombo = new QComboBox(page);
    for (int k = 0; k < SeriesKindCount; ++k)
        KindCombo->addItem(SeriesKindIcon(SeriesKind(k)), QString(), k);
    ColourButton = new QPushButton(page);
    WidthLabel = new QLabel(page);
    WidthSpin = new QSpinBox(page);
    WidthSpin->setRange(1, MaxLineWidth);
    MarksCheck = new QCheckBox(page);

    auto* form = new QFormLayout;
    form->addRow(TitleLabel, SeriesTitleEdit);
    form->addRow(KindLabel, KindCombo);
    form->addRow(QString(), ColourButton);
    form->addRow(WidthLabel, WidthSpin);
    form->addRow(QString(), MarksCheck);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(SeriesList);
    layout->addLayout(form, 1);
    return page;
}

QWidget* TChartEditor::buildTitlesPage()
{
    auto* page = new QWidget;
    ChartTitleLabel = new QLabel(page);
    ChartTitleEdit = new QLineEdit(page);
    BottomTitleLabel = new QLabel(page);
    BottomTitleEdit = new QLineEdit(page);
    LeftTitleLabel = new QLabel(page);
    LeftTitleEdit = new QLineEdit(page);
    auto* form = new QFormLayout(page);
    form->addRow(ChartTitleLabel, ChartTitleEdit);
    form->addRow(BottomTitleLabel, BottomTitleEdit);
    form->addRow(LeftTitleLabel, LeftTitleEdit);
    return page;
}

QWidget* TChartEditor::buildLegendPage()
{
    auto* page = new QWidget;
    LegendCheck = new QCheckBox(page);
    LegendPlaceLabel = new QLabel(page);
    LegendPlaceCombo = new QComboBox(page);
    for (int p = 0; p < LegendPlaceCount; ++p)
        LegendPlaceCombo->addItem(QString(), p);
    auto* form = new QFormLayout(page);
    form->addRow(QString(), LegendCheck);
    form->addRow(LegendPlaceLabel, LegendPlaceCombo);
    return page;
}

QWidget* TChartEditor::buildDataPage()
{
    auto* page = new QWidget;
    DataView = new QTableView(page);
    DataView->setObjectName(QStringLiteral("DataView"));
    // Edits typed into the table reach the document through the model, not through this dialog's
    // handlers.
    DataView->setModel(&m_model);
    DataView->verticalHeader()->hide();
    DataView->setSelectionBehavior(QAbstractItemView::SelectRows);
    PointColourButton = new QPushButton(page);
    ClearColourButton = new QPushButton(page);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PointColourButton);
    buttons->addWidget(ClearColourButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(DataView);
    layout->addLayout(buttons);
    return page;
}

QWidget* TChartEditor::buildToolsPage()
{
    auto* page = new QWidget;
    GridBandsCheck = new QCheckBox(page);
    TransposeButton = new QPushButton(page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(GridBandsCheck);
    layout->addWidget(TransposeButton, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

void TChartEditor::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("TChartEditor", "Редактор диаграммы"));
    Pages->setTabText(0, QCoreApplication::translate("TChartEditor", "Ряды"));
    Pages->setTabText(1, QCoreApplication::translate("TChartEditor", "Заголовки"));
    Pages->setTabText(2, QCoreApplication::translate("TChartEditor", "Легенда"));
    Pages->setTabText(3, QCoreApplication::translate("TChartEditor", "Данные"));
    Pages->setTabText(4, QCoreApplication::translate("TChartEditor", "Инструменты"));
    TitleLabel->setText(QCoreApplication::translate("TChartEditor", "Название:"));
    KindLabel->setText(QCoreApplication::translate("TChartEditor", "Вид:"));
    for (int i = 0; i < KindCombo->count(); ++i)
        KindCombo->setItemText(i, SeriesKindName(SeriesKind(KindCombo->itemData(i).toInt())));
    ColourButton->setText(QCoreApplication::translate("TChartEditor", "Цвет..."));
    WidthLabel->setText(QCoreApplication::translate("TChartEditor", "Толщина линии:"));
    MarksCheck->setText(QCoreApplication::translate("TChartEditor", "Показывать значения"));
    ChartTitleLabel->setText(QCoreApplication::translate("TChartEditor", "Заголовок диаграммы:"));
    BottomTitleLabel->setText(QCoreApplication::translate("TChartEditor", "Подпись нижней оси:"));
    LeftTitleLabel->setText(QCoreApplication::translate("TChartEditor", "Подпись левой оси:"));
    LegendCheck->setText(QCoreApplication::translate("TChartEditor", "Показывать легенду"));
    LegendPlaceLabel->setText(QCoreApplication::translate("TChartEditor", "Положение:"));
    LegendPlaceCombo->setItemText(int(LegendPlace::Right), QCoreApplication::translate("TChartEditor", "Справа"));
    LegendPlaceCombo->setItemText(int(LegendPlace::Left), QCoreApplication::translate("TChartEditor", "Слева"));
    LegendPlaceCombo->setItemText(int(LegendPlace::Top), QCoreApplication::translate("TChartEditor", "Сверху"));
    LegendPlaceCombo->setItemText(int(LegendPlace::Bottom), QCoreApplication::translate("TChartEditor", "Снизу"));
    PointColourButton->setText(QCoreApplication::translate("TChartEditor", "Цвет точки..."));
    ClearColourButton->setText(QCoreApplication::translate("TChartEditor", "Без цвета"));
    GridBandsCheck->setText(QCoreApplication::translate("TChartEditor", "Полосы сетки"));
    TransposeButton->setText(QCoreApplication::translate("TChartEditor", "Поменять местами ряды и точки"));
    CloseButton->setText(QCoreApplication::translate("TChartEditor", "Закрыть"));
}

void TChartEditor::connectEdits()
{
    connect(SeriesList, &QListWidget::currentRowChanged, this, [this] { loadSeries(); });
    // textEdited fires only for the user's typing, not for setText in loadSeries. A new title also
    // renames the list item and refreshes the header of the series' value column: series 1 is
    // column 4.
    connect(SeriesTitleEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        editSeries([&](SeriesFormat& s) { s.Title = text; });
        if (QListWidgetItem* item = SeriesList->currentItem())
            item->setText(text);
        const int column = TChartGrid::FirstValueColumn + SelectedSeries();
        emit m_model.headerDataChanged(Qt::Horizontal, column, column);
    });
    // activated fires only for a choice made by the user, so setting the index while loading does
    // not change the kind.
    connect(KindCombo, &QComboBox::activated, this, [this] {
        const auto kind = SeriesKind(KindCombo->currentData().toInt());
        editSeries([&](SeriesFormat& s) { s.Kind = kind; });
        if (QListWidgetItem* item = SeriesList->currentItem())
            item->setIcon(SeriesKindIcon(kind));
    });
    connect(ColourButton, &QPushButton::clicked, this, [this] {
        const int s = SelectedSeries();
        if (s < 0)
            return;
        // A cancelled dialog returns an invalid colour, and the series keeps its colour.
        const QColor colour = askColour(m_doc.Series[size_t(s)].Colour);
        if (!colour.isValid())
            return;
        editSeries([&](SeriesFormat& f) { f.Colour = colour; });
        ColourButton->setIcon(swatch(colour));
    });
    // valueChanged and toggled also fire while loadSeries sets these controls; editSeries ignores
    // them there because m_loading is set.
    connect(WidthSpin, &QSpinBox::valueChanged, this,
        [this](int width) { editSeries([&](SeriesFormat& s) { s.LineWidth = width; }); });
    connect(MarksCheck, &QCheckBox::toggled, this,
        [this](bool on) { editSeries([&](SeriesFormat& s) { s.MarksVisible = on; }); });
    // One helper connects each title edit to the document field that the member pointer names.
    const auto titleEdit = [this](QLineEdit* edit, QString TChartDocument::*field) {
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            m_doc.*field = text;
            edited();
        });
    };
    titleEdit(ChartTitleEdit, &TChartDocument::Title);
    titleEdit(BottomTitleEdit, &TChartDocument::BottomAxisTitle);
    titleEdit(LeftTitleEdit, &TChartDocument::LeftAxisTitle);
    connect(LegendCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_doc.LegendVisible = on;
        edited();
    });
    connect(LegendPlaceCombo, &QComboBox::activated, this, [this] {
        m_doc.Legend = LegendPlace(LegendPlaceCombo->currentData().toInt());
        edited();
    });
    connect(GridBandsCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_doc.GridBands = on;
        edited();
    });
    connect(TransposeButton, &QPushButton::clicked, this, [this] {
        // When the grid is transposed, the model is reloaded and the series list is rebuilt from
        // the document before the change is reported.
        if (!TransposeChartGrid(m_doc))
            return;
        m_model.Reload();
        loadSeriesList();
        edited();
    });
    connect(&m_model, &TChartGridModel::GridEdited, this, [this] { edited(); });
    connect(PointColourButton, &QPushButton::clicked, this, [this] { choosePointColour(); });
    connect(ClearColourButton, &QPushButton::clicked, this, [this] {
        // Each selected row is handed an invalid QColor.
        for (const QModelIndex& row : DataView->selectionModel()->selectedRows())
            m_model.SetPointColour(row.row(), QColor());
    });
}

void TChartEditor::loadSeriesList()
{
    // The selection keeps its index where it can. With row 3 selected and 2 series left, min(3, 1)
    // selects row 1; an empty list gives -1, which selects nothing.
    const int keep = std::max(SeriesList->currentRow(), 0);
    m_loading = true;
    SeriesList->clear();
    for (const SeriesFormat& s : m_doc.Series)
        new QListWidgetItem(SeriesKindIcon(s.Kind), s.Title, SeriesList);
    m_loading = false;
    // loadSeries is called directly because setCurrentRow signals only when the row actually
    // changes.
    SelectSeries(std::min(keep, SeriesList->count() - 1));
}

void TChartEditor::loadSeries()
{
    const int s = SelectedSeries();
    const bool any = s >= 0;
    for (QWidget* w :
        std::initializer_list<QWidget*> { SeriesTitleEdit, KindCombo, ColourButton, WidthSpin, MarksCheck })
        w->setEnabled(any);
    if (!any)
        return;
    const SeriesFormat& f = m_doc.Series[size_t(s)];
    // The flag makes editSeries ignore the setters' signals, so a loaded value is not written back
    // as an edit.
    m_loading = true;
    SeriesTitleEdit->setText(f.Title);
    KindCombo->setCurrentIndex(KindCombo->findData(int(f.Kind)));
    ColourButton->setIcon(swatch(f.Colour));
    WidthSpin->setValue(f.LineWidth);
    MarksCheck->setChecked(f.MarksVisible);
    m_loading = false;
}

void TChartEditor::loadChart()
{
    m_loading = true;
    ChartTitleEdit->setText(m_doc.Title);
    BottomTitleEdit->setText(m_doc.BottomAxisTitle);
    LeftTitleEdit->setText(m_doc.LeftAxisTitle);
    LegendCheck->setChecked(m_doc.LegendVisible);
    LegendPlaceCombo->setCurrentIndex(LegendPlaceCombo->findData(int(m_doc.Legend)));
    GridBandsCheck->setChecked(m_doc.GridBands);
    m_loading = false;
}

void TChartEditor::SelectSeries(int index)
{
    SeriesList->setCurrentRow(index);
    loadSeries();
}

int TChartEditor::SelectedSeries() const
{
    const int row = SeriesList->currentRow();
    // A list row with no matching series counts as none (-1), like no selection.
    return row >= 0 && row < int(m_doc.Series.size()) ? row : -1;
}

void TChartEditor::editSeries(const std::function<void(SeriesFormat&)>& edit)
{
    const int s = SelectedSeries();
    // Nothing is written while loading or with no series selected.
    if (m_loading || s < 0)
        return;
    edit(m_doc.Series[size_t(s)]);
    edited();
}

void TChartEditor::edited()
{
    // Suppressed while loading, and skipped when no callback was given.
    if (m_loading)
        return;
    if (m_changed)
        m_changed();
}

void TChartEditor::choosePointColour()
{
    const QModelIndexList rows = DataView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The dialog starts from the first selected row's point colour, or from white when that row
    // has none.
    const QColor colour = askColour(m_doc.Grid.PointColour(rows.first().row()).value_or(Qt::white));
    if (!colour.isValid())
        return;
    for (const QModelIndex& row : rows)
        m_model.SetPointColour(row.row(), colour);
}

QColor TChartEditor::askColour(const QColor& initial)
{
    // An installed colour prompt replaces the dialog. QColorDialog::getColor returns an invalid
    // colour when cancelled, which callers treat as no choice.
    if (m_askColour)
        return m_askColour(this, initial);
    return QColorDialog::getColor(initial, this);
}

void TChartEditor::showEvent(QShowEvent* event)
{
    // A later opening in the same run restores the position saved at the last hide.
    if (lastPosition())
        move(*lastPosition());
    QDialog::showEvent(event);
}

void TChartEditor::hideEvent(QHideEvent* event)
{
    // Every hide, however the dialog was closed, saves its position.
    lastPosition() = pos();
    QDialog::hideEvent(event);
}

} // namespace ql::charts
