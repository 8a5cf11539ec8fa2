// The probe that tells of a widget's first paint: once, after the paint, and then gone.
#include "FirstPaintProbe.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace ql::kelmo;

namespace {

// Delivers a paint event for the whole widget at once, through the widget's event handling,
// without showing the widget on screen.
void paint(QWidget& widget)
{
    QPaintEvent event(widget.rect());
    QApplication::sendEvent(&widget, &event);
}

TEST(FirstPaintProbe, ReportsTheFirstPaintOnceAfterItAndRemovesItself)
{
    QWidget widget;
    widget.resize(40, 30);
    int reports = 0;
    // The QPointer becomes null as soon as the probe object is destroyed.
    QPointer<TFirstPaintProbe> probe = TFirstPaintProbe::Watch(&widget, [&] { ++reports; });

    QApplication::processEvents();
    EXPECT_EQ(reports, 0) << "nothing painted yet";
    paint(widget);
    // The report is not made inside the paint handler. It waits until events are processed.
    EXPECT_EQ(reports, 0) << "reported after the paint, not during it";
    // A second paint before the report is delivered must not lead to a second report.
    paint(widget);
    QApplication::processEvents();
    EXPECT_EQ(reports, 1);
    // The probe deletes itself through deferred deletion, which processEvents alone does not carry
    // out here, so deferred deletes are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(probe.isNull()) << "the probe removes itself";

    paint(widget);
    QApplication::processEvents();
    EXPECT_EQ(reports, 1);
}

TEST(FirstPaintProbe, AWidgetGoneBeforeTheReportTakesTheProbeAlong)
{
    auto widget = std::make_unique<QWidget>();
    int reports = 0;
    QPointer<TFirstPaintProbe> probe = TFirstPaintProbe::Watch(widget.get(), [&] { ++reports; });
    paint(*widget);
    // Destroying the widget destroys the probe along with it, so the report waiting after the
    // paint is never delivered.
    widget.reset();
    EXPECT_TRUE(probe.isNull());
    QApplication::processEvents();
    EXPECT_EQ(reports, 0);
}

} // namespace
