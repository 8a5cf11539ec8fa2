#pragma once
// Tells once that a widget has painted for the first time (the start-up benchmark waits for
// the grid's first frame), then takes itself off the widget.
#include <QObject>

#include <functional>

class QWidget;

namespace ql::kelmo {

class TFirstPaintProbe : public QObject {
public:
    // Watches `widget`, as its child: `report` runs once, after the first paint event has
    // been handled; the probe then deletes itself. A widget destroyed first takes it along.
    static TFirstPaintProbe* Watch(QWidget* widget, std::function<void()> report);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFirstPaintProbe(QWidget* widget, std::function<void()> report);

    std::function<void()> m_report;
};

} // namespace ql::kelmo
