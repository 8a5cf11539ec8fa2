// The drop-down panel: where it opens, its controls moving into the window and back, one close
// whatever asks for it, and nothing left dangling when a window goes while a drop-down is open.
#include "TestSupport.h"
#include "XLPopupPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ql;

namespace {

TEST(XLPopupPanel, Origin)
{
    const struct {
        QRect control;
        int width;
        int alignment;
        QPoint origin;
    } cases[] = {
        // A drop-down 150 wide centred under a control 20 wide at x 300.
        { QRect(300, 40, 20, 10), 150, TXLPopupPanel::paCenter, QPoint(235, 50) },
        { QRect(300, 40, 20, 10), 150, TXLPopupPanel::paLeft, QPoint(300, 50) },
        { QRect(300, 40, 20, 10), 150, TXLPopupPanel::paRight, QPoint(170, 50) },
        // An odd difference is halved towards the left edge (truncated).
        { QRect(300, 0, 21, 5), 150, TXLPopupPanel::paCenter, QPoint(236, 5) },
        // A drop-down narrower than its control.
        { QRect(100, 0, 80, 5), 20, TXLPopupPanel::paCenter, QPoint(130, 5) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.width);
        EXPECT_EQ(XLPopupOrigin(c.control, c.width, c.alignment), c.origin);
    }
}

struct Form {
    Form()
    {
        window = new QWidget;
        window->resize(300, 200);
        anchor = new QLabel(QStringLiteral("anchor"), window);
        anchor->setGeometry(40, 30, 60, 20);
        panel = new TXLPopupPanel(window);
        panel->resize(120, 80);
        first = new QLabel(QStringLiteral("first"), panel);
        first->setGeometry(2, 2, 50, 20);
        second = new QLabel(QStringLiteral("second"), panel);
        second->setGeometry(10, 40, 50, 20);
        window->show();
    }
    ~Form() { delete window.data(); }

    QPointer<QWidget> window;
    QLabel* anchor;
    QPointer<TXLPopupPanel> panel;
    QPointer<QLabel> first;
    QPointer<QLabel> second;
};

TEST(XLPopupPanel, ControlsMoveInAndBackWithOneClose)
{
    Form form;
    EXPECT_FALSE(form.panel->isVisible());
    int closes = 0;
    form.panel->OnClose = [&](QObject* sender) {
        EXPECT_EQ(sender, form.panel.data());
        ++closes;
    };
    form.panel->Popup(form.anchor, TXLPopupPanel::paLeft);
    ASSERT_TRUE(form.panel->IsOpen());
    TPopup* popup = form.panel->PopupWindow();
    EXPECT_EQ(popup->parentWidget(), form.window.data());
    EXPECT_EQ(popup->size(), QSize(120, 80));
    EXPECT_EQ(popup->pos(), form.anchor->mapToGlobal(QPoint(0, form.anchor->height())));
    EXPECT_EQ(form.first->parentWidget(), popup);
    EXPECT_EQ(form.second->parentWidget(), popup);
    EXPECT_EQ(form.second->geometry(), QRect(10, 40, 50, 20));
    EXPECT_TRUE(form.first->isVisible());
    EXPECT_EQ(form.panel->Control(), form.anchor);

    // Two requests before the message arrives close it once.
    QPointer<TPopup> guard(popup);
    form.panel->ClosePopup();
    form.panel->ClosePopup();
    EXPECT_TRUE(form.panel->IsOpen());
    qltest::processPosted();
    EXPECT_FALSE(form.panel->IsOpen());
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(form.first->parentWidget(), form.panel.data());
    EXPECT_EQ(form.second->geometry(), QRect(10, 40, 50, 20));
    // A later close finds nothing to do.
    form.panel->ClosePopup();
    qltest::processPosted();
    EXPECT_EQ(closes, 1);

    // Hiding the window (a click elsewhere, Esc) is the same close.
    form.panel->Popup(form.anchor, TXLPopupPanel::paCenter);
    form.panel->PopupWindow()->hide();
    qltest::processPosted();
    EXPECT_FALSE(form.panel->IsOpen());
    EXPECT_EQ(closes, 2);

    // Opening again while open closes the first one before the controls move.
    form.panel->Popup(form.anchor, TXLPopupPanel::paLeft);
    form.panel->Popup(form.anchor, TXLPopupPanel::paRight);
    EXPECT_EQ(closes, 3);
    EXPECT_EQ(form.first->parentWidget(), form.panel->PopupWindow());
    form.panel->ClosePopup();
    qltest::processPosted();
    EXPECT_EQ(closes, 4);
}

TEST(XLPopupPanel, EscapeCloses)
{
    Form form;
    int closes = 0;
    form.panel->OnClose = [&](QObject*) { ++closes; };
    form.panel->Popup(form.anchor, TXLPopupPanel::paLeft);
    QTest::keyClick(form.panel->PopupWindow(), Qt::Key_Escape);
    qltest::processPosted();
    EXPECT_FALSE(form.panel->IsOpen());
    EXPECT_EQ(closes, 1);
}

TEST(XLPopupPanel, TheWindowGoesWhileTheDropDownIsOpen)
{
    // The form is destroyed with the drop-down open and its close message still queued.
    {
        Form form;
        int closes = 0;
        form.panel->OnClose = [&](QObject*) { ++closes; };
        form.panel->Popup(form.anchor, TXLPopupPanel::paLeft);
        form.panel->ClosePopup();
        delete form.window.data();
        EXPECT_TRUE(form.panel.isNull());
        EXPECT_TRUE(form.first.isNull());
        qltest::processPosted();
        EXPECT_EQ(closes, 0);
    }
    // The panel alone goes: its controls go with the drop-down that holds them.
    {
        Form form;
        form.panel->Popup(form.anchor, TXLPopupPanel::paLeft);
        QPointer<TPopup> popup = form.panel->PopupWindow();
        delete form.panel.data();
        EXPECT_TRUE(popup.isNull());
        EXPECT_TRUE(form.first.isNull());
        qltest::processPosted();
    }
    // The handler of the close frees the form that holds the panel.
    {
        Form form;
        form.panel->OnClose = [&](QObject*) { form.window->deleteLater(); };
        form.panel->Popup(form.anchor, TXLPopupPanel::paLeft);
        form.panel->ClosePopup();
        qltest::processPosted();
        qltest::processPosted();
        EXPECT_TRUE(form.window.isNull());
    }
}

} // namespace
