#pragma once
// Point colours that Qt Charts cannot draw by itself: it colours bars per bar set and the
// points of an area per series only. This layer lies over the series of a chart and paints,
// at the places the chart gives them now (so it follows zooming, scrolling and resizing), a
// bar of the point's colour over every coloured bar and a dot of the point's colour on every
// coloured point of an area. Pie slices and the points of lines take their colours natively.
#include <QColor>
#include <QGraphicsObject>
#include <QPointF>

#include <vector>

class QAbstractBarSeries;
class QAbstractSeries;
class QChart;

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

    // Lies over the chart's series, below its legend.
    explicit TPointColourLayer(QChart* chart);

    // The marks refer to series of the chart; they are dropped before the series go.
    void SetMarks(std::vector<BarMark> bars, std::vector<DotMark> dots);
    const std::vector<BarMark>& BarMarks() const { return m_bars; }
    const std::vector<DotMark>& DotMarks() const { return m_dots; }

    // Where the mark's bar (dot centre) lies now, in the chart's coordinates.
    QRectF BarRect(const BarMark& mark) const;
    QPointF DotCentre(const DotMark& mark) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private slots:
    void repaintMarks() { update(); }

private:
    void followAxes();

    QChart* m_chart;
    QRectF m_plotArea;
    std::vector<BarMark> m_bars;
    std::vector<DotMark> m_dots;
};

} // namespace ql::charts
