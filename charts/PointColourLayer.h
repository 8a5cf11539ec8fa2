#pragma once
// What Qt Charts cannot draw by itself. It colours bars per bar set and the points of an area
// per series only; it writes the value of a line's point at the point, where the marker covers
// it; and it names no pie. This layer lies over the series of a chart and paints, at the places
// the chart gives them now (so it follows zooming, scrolling and resizing), a bar of the point's
// colour over every coloured bar, a dot of the point's colour on every coloured point of an
// area, a value over its marker, and each pie's series title under the pie when pies stand side
// by side. Pie slices and the points of lines take their colours natively.
#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QPointF>
#include <QString>

#include <vector>

class QAbstractBarSeries;
class QAbstractSeries;
class QChart;
class QPieSeries;

namespace ql::charts {

class TPointColourLayer : public QGraphicsObject {
    Q_OBJECT
public:
    struct BarMark {
        QAbstractBarSeries* Series = nullptr;
        int Set = 0;
        int Category = 0;
        QColor Colour;
    };
    struct DotMark {
        QAbstractSeries* Series = nullptr;
        QPointF Value;
        QColor Colour;
    };
    // A point's value written over its marker.
    struct ValueLabel {
        QAbstractSeries* Series = nullptr;
        QPointF Value;
        QString Text;
        qreal MarkerSize = 0;
    };
    // A pie's series title, under the pie.
    struct PieCaption {
        QPieSeries* Series = nullptr;
        QString Text;
    };

    // Lies over the chart's series, below its legend.
    explicit TPointColourLayer(QChart* chart);

    // The marks refer to series of the chart; they are dropped before the series go.
    void SetMarks(std::vector<BarMark> bars, std::vector<DotMark> dots, std::vector<ValueLabel> labels = {},
        std::vector<PieCaption> captions = {});
    const std::vector<BarMark>& BarMarks() const { return m_bars; }
    const std::vector<DotMark>& DotMarks() const { return m_dots; }
    const std::vector<ValueLabel>& ValueLabels() const { return m_labels; }
    const std::vector<PieCaption>& PieCaptions() const { return m_captions; }

    // Where the mark's bar (dot centre, label's text, caption's text) lies now, in the chart's
    // coordinates.
    QRectF BarRect(const BarMark& mark) const;
    QPointF DotCentre(const DotMark& mark) const;
    QRectF LabelRect(const ValueLabel& label) const;
    QRectF CaptionRect(const PieCaption& caption) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private slots:
    void repaintMarks() { update(); }

private:
    void followAxes();
    QFont labelFont() const;
    QFont captionFont() const;

    QChart* m_chart;
    QRectF m_plotArea;
    std::vector<BarMark> m_bars;
    std::vector<DotMark> m_dots;
    std::vector<ValueLabel> m_labels;
    std::vector<PieCaption> m_captions;
};

} // namespace ql::charts
