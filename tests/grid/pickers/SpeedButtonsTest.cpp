// Flat speed buttons: the states a press, a drag and a release lead to, groups with one button
// down, hot tracking and its look, and buttons that close their window.
#include "SpeedButtons.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ql;

namespace {

void Move(QWidget* w, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

struct Row {
    Row(int count, int group)
    {
        parent.resize(200, 40);
        for (int i = 0; i < count; ++i) {
            auto* b = new TSpeedButtons(&parent);
            b->move(i * 25, 5);
            b->SetGroupIndex(group);
            buttons.push_back(b);
        }
        parent.show();
    }
    QWidget parent;
    std::vector<TSpeedButtons*> buttons;
};

TEST(TSpeedButtons, Defaults)
{
    TSpeedButtons b;
    EXPECT_EQ(b.size(), QSize(23, 22));
    EXPECT_EQ(b.Margin(), -1);
    EXPECT_EQ(b.Spacing(), 4);
    EXPECT_FALSE(b.Transparent());
    EXPECT_EQ(b.Color(), clBtnFace);
    EXPECT_EQ(b.State(), TSpeedButtons::bsUp);
    b.SetMargin(-2);
    EXPECT_EQ(b.Margin(), -1);
    b.SetMargin(3);
    EXPECT_EQ(b.Margin(), 3);
}

TEST(TSpeedButtons, PressDragAndReleaseWithoutGroup)
{
    Row row(1, 0);
    TSpeedButtons* b = row.buttons[0];
    int clicks = 0;
    b->OnClick = [&](QObject* sender) {
        EXPECT_EQ(sender, b);
        ++clicks;
    };
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b->State(), TSpeedButtons::bsDown);
    EXPECT_TRUE(b->Pressing());
    Move(b, QPoint(40, 5), Qt::LeftButton);
    EXPECT_EQ(b->State(), TSpeedButtons::bsUp);
    // The bottom edge still counts as inside, the right edge does not.
    Move(b, QPoint(5, 22), Qt::LeftButton);
    EXPECT_EQ(b->State(), TSpeedButtons::bsDown);
    Move(b, QPoint(23, 5), Qt::LeftButton);
    EXPECT_EQ(b->State(), TSpeedButtons::bsUp);
    // Released outside: no click.
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(23, 5));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->Pressing());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->State(), TSpeedButtons::bsUp);
    EXPECT_FALSE(b->Down());
    // A disabled button takes no press.
    b->setEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->State(), TSpeedButtons::bsDisabled);
}

TEST(TSpeedButtons, GroupsKeepOneButtonDown)
{
    Row row(3, 7);
    TSpeedButtons* a = row.buttons[0];
    TSpeedButtons* b = row.buttons[1];
    TSpeedButtons* c = row.buttons[2];
    auto other = new TSpeedButtons(&row.parent);
    other->SetGroupIndex(8);
    other->SetDown(true);

    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(a->Down());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->State(), TSpeedButtons::bsUp);
    EXPECT_FALSE(c->Down());
    EXPECT_TRUE(other->Down()); // another group

    // Clicking the Down button lets it up, AllowAllUp or not.
    EXPECT_FALSE(b->AllowAllUp());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(b->Down());

    // Setting Down through the property works the same way.
    c->SetDown(true);
    a->SetDown(true);
    EXPECT_FALSE(c->Down());
    EXPECT_EQ(a->State(), TSpeedButtons::bsDown);

    // AllowAllUp spreads through the group.
    c->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp());
    EXPECT_TRUE(b->AllowAllUp());
    EXPECT_FALSE(other->AllowAllUp());

    // Pressed and dragged off while Down: held (exclusive), stays Down.
    QTest::mousePress(a, Qt::LeftButton, {}, QPoint(5, 5));
    Move(a, QPoint(60, 5), Qt::LeftButton);
    EXPECT_EQ(a->State(), TSpeedButtons::bsExclusive);
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->State(), TSpeedButtons::bsExclusive);

    // A double click reports only while Down.
    int doubles = 0;
    a->OnDblClick = [&](QObject*) { ++doubles; };
    b->OnDblClick = [&](QObject*) { ++doubles; };
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(doubles, 0);
    QTest::mouseDClick(a, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(doubles, 1);
}

TEST(TSpeedButtons, HotTrackingAndItsLook)
{
    Row row(1, 0);
    TSpeedButtons* b = row.buttons[0];
    b->SetColor(clWhite);
    const QImage flat = b->grab().toImage();
    EXPECT_EQ(flat.pixel(10, 10), ToQColor(clWhite).rgb());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(b, &enter);
    EXPECT_TRUE(b->Hot());
    const QImage hot = b->grab().toImage();
    EXPECT_EQ(hot.pixel(10, 10), ToQColor(TSpeedButtons::HotColor).rgb());
    EXPECT_EQ(QColor(hot.pixel(10, 10)), QColor(183, 209, 236));
    // The frame one pixel inside the edge.
    EXPECT_EQ(hot.pixel(1, 10), ToQColor(clActiveCaption).rgb());
    EXPECT_EQ(hot.pixel(21, 10), ToQColor(clActiveCaption).rgb());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(b, &leave);
    EXPECT_FALSE(b->Hot());
    // Disabled buttons do not light up.
    b->setEnabled(false);
    QApplication::sendEvent(b, &enter);
    EXPECT_FALSE(b->Hot());
    b->setEnabled(true);
    // Enabling works the hot state out again from where the cursor is; away from it, it is off.
    QApplication::sendEvent(b, &leave);
    EXPECT_FALSE(b->Hot());

    // Transparent: the parent shows through where the button paints nothing.
    b->SetTransparent(true);
    row.parent.setAutoFillBackground(true);
    QPalette palette = row.parent.palette();
    palette.setColor(QPalette::Window, QColor(10, 200, 10));
    row.parent.setPalette(palette);
    const QImage through = row.parent.grab(b->geometry()).toImage();
    EXPECT_EQ(through.pixel(10, 10), qRgb(10, 200, 10));

    // A held-down (exclusive) button that is not hot shows the dither of face and highlight.
    b->SetTransparent(false);
    b->SetGroupIndex(3);
    b->SetDown(true);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    Move(b, QPoint(60, 5), Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(60, 5));
    QApplication::sendEvent(b, &leave);
    ASSERT_EQ(b->State(), TSpeedButtons::bsExclusive);
    const QImage held = b->grab().toImage();
    EXPECT_NE(held.pixel(10, 10), held.pixel(11, 10));
}

TEST(TSpeedButtons, CaptionAndAccelerator)
{
    QWidget parent;
    auto* b = new TSpeedButtons(&parent);
    b->resize(60, 22);
    b->SetCaption(QStringLiteral("&Go"));
    b->SetDrawTxt(true);
    int clicks = 0;
    b->OnClick = [&](QObject*) { ++clicks; };
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&parent));
    QTest::keyClick(&parent, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
    b->setEnabled(false);
    QTest::keyClick(&parent, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(clicks, 1);
}

TEST(TSpeedButtons, TaginsClosesItsOwnWindowWhereverItSits)
{
    QDialog dialog;
    auto* frame = new QFrame(&dialog); // not directly on the form
    auto* b = new TSpeedButtons(frame);
    b->SetTagins(true);
    dialog.show();
    EXPECT_EQ(b->Tag(), 0);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(b->Tag(), 10);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TSpeedButtons, AClickHandlerMayFreeTheWindow)
{
    // The handler frees the window, and the button with it: the click touches neither after.
    auto* window = new QWidget;
    QPointer<QWidget> alive(window);
    auto* b = new TSpeedButtons(window);
    b->SetTagins(true);
    window->show();
    b->OnClick = [&](QObject*) { delete window; };
    b->Click();
    EXPECT_TRUE(alive.isNull());

    // The handler schedules the window's end: the button still closes it and sets its tag.
    auto* later = new QWidget;
    QPointer<QWidget> laterAlive(later);
    auto* c = new TSpeedButtons(later);
    c->SetTagins(true);
    later->show();
    c->OnClick = [&](QObject*) { later->deleteLater(); };
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(c->Tag(), 10);
    EXPECT_FALSE(later->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(laterAlive.isNull());
}

} // namespace
