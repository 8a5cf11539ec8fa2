#include "PointColourLayer.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QPainter>
#include <QValueAxis>

namespace ql::charts {
namespace {

// Above the series (Qt Charts puts them at 4), below the legend (5).
constexpr qreal LayerZ = 4.5;
constexpr qreal DotRadius = 5.0;

} // namespace

TPointColourLayer::TPointColourLayer(QChart* chart)
    : QGraphicsObject(chart)
    , m_chart(chart)
{
    setZValue(LayerZ);
    setFlag(ItemHasNoContents, false);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF& area) {
        prepareGeometryChange();
        m_plotArea = area;
        update();
    });
    m_plotArea = chart->plotArea();
}

void TPointColourLayer::SetMarks(std::vector<BarMark> bars, std::vector<DotMark> dots)
{
    m_bars = std::move(bars);
    m_dots = std::move(dots);
    followAxes();
    update();
}

void TPointColourLayer::followAxes()
{
    for (QAbstractAxis* axis : m_chart->axes()) {
        if (auto* values = qobject_cast<QValueAxis*>(axis))
            connect(values, &QValueAxis::rangeChanged, this, &TPointColourLayer::repaintMarks, Qt::UniqueConnection);
        else if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
            connect(categories, &QBarCategoryAxis::rangeChanged, this, &TPointColourLayer::repaintMarks,
                Qt::UniqueConnection);
    }
}

// The bar's corners as Qt Charts lays a set's bars side by side inside a category.
QRectF TPointColourLayer::BarRect(const BarMark& mark) const
{
    QAbstractBarSeries* series = mark.Series;
    if (!series || mark.Set < 0 || mark.Set >= series->count())
        return {};
    const QBarSet* set = series->barSets().at(mark.Set);
    if (mark.Category < 0 || mark.Category >= set->count())
        return {};
    const qreal setCount = series->count();
    const qreal width = series->barWidth();
    const qreal value = set->at(mark.Category);
    const qreal from = mark.Category - width / 2 + mark.Set / setCount * width;
    const qreal to = mark.Category - width / 2 + (mark.Set + 1) / setCount * width;
    QPointF a, b;
    if (series->type() == QAbstractSeries::SeriesTypeHorizontalBar) {
        a = m_chart->mapToPosition(QPointF(0, from), series);
        b = m_chart->mapToPosition(QPointF(value, to), series);
    } else {
        a = m_chart->mapToPosition(QPointF(from, value), series);
        b = m_chart->mapToPosition(QPointF(to, 0), series);
    }
    return QRectF(a, b).normalized();
}

QPointF TPointColourLayer::DotCentre(const DotMark& mark) const
{
    return mark.Series ? m_chart->mapToPosition(mark.Value, mark.Series) : QPointF();
}

QRectF TPointColourLayer::boundingRect() const
{
    return m_plotArea.adjusted(-DotRadius - 1, -DotRadius - 1, DotRadius + 1, DotRadius + 1);
}

void TPointColourLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_bars.empty() && m_dots.empty())
        return;
    painter->save();
    painter->setClipRect(m_plotArea);
    for (const BarMark& mark : m_bars) {
        const QRectF rect = BarRect(mark);
        if (rect.isEmpty())
            continue;
        const QBarSet* set = mark.Series->barSets().at(mark.Set);
        painter->setPen(set->pen());
        painter->setBrush(mark.Colour);
        painter->drawRect(rect);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    for (const DotMark& mark : m_dots) {
        painter->setPen(QPen(mark.Colour.darker(160), 1));
        painter->setBrush(mark.Colour);
        painter->drawEllipse(DotCentre(mark), DotRadius, DotRadius);
    }
    painter->restore();
}

} // namespace ql::charts
