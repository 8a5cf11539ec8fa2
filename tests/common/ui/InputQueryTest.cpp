/*
 * Exercises InputQueryEx, a modal prompt that edits a QString in place and returns whether OK was
 * chosen. The call blocks in its own event loop, so each test first queues an action with
 * whenShown and only then calls InputQueryEx. The zero-delay timer fires inside that loop, finds
 * the active modal dialog, picks out its label, line edit and two buttons, and runs the action,
 * which has to accept or reject the dialog. The tests then check the return value and the string:
 * the typed text after OK, the old value after Escape, Cancel or close, a 255-character limit on
 * input, password echo, and a layout derived from the font.
 */
#include "LangSandbox.h"
#include "About.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace ql;

namespace {

// Handles to the parts of the live dialog, filled in by whenShown before the action runs; the
// dialog owns all of them.
struct Dialog {
    QDialog* form = nullptr;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Runs the action once the input dialog is up; the action must close it.
void whenShown(std::function<void(Dialog&)> action)
{
    // A zero-delay timer runs on the next pass of whatever event loop is active, which here is the
    // modal loop InputQueryEx starts. That is why whenShown must come before the call it serves.
    QTimer::singleShot(0, qApp, [action] {
        Dialog d;
        d.form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d.form) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        // findChild returns the first match, so the dialog is expected to hold a single label and
        // a single line edit.
        d.label = d.form->findChild<QLabel*>();
        d.edit = d.form->findChild<QLineEdit*>();
        const auto buttons = d.form->findChildren<QPushButton*>();
        // A malformed dialog is rejected rather than left open, so InputQueryEx returns and the
        // run does not hang.
        if (!d.label || !d.edit || buttons.size() != 2) {
            ADD_FAILURE() << "dialog parts missing";
            d.form->reject();
            return;
        }
        // OK is told apart as the default button, not by its text or order. If neither button is
        // the default, buttons[1] is taken as OK.
        d.ok = buttons[0]->isDefault() ? buttons[0] : buttons[1];
        d.cancel = d.ok == buttons[0] ? buttons[1] : buttons[0];
        // The QPointer becomes null if the action destroys the dialog, so the check below never
        // touches a deleted object.
        QPointer<QDialog> form = d.form;
        action(d);
        if (form && form->isVisible()) {
            ADD_FAILURE() << "the action left the dialog open";
            form->reject();
        }
    });
}

void typeText(QWidget* w, const QString& text)
{
    // keyClicks refuses characters outside Latin-1.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

TEST(InputQueryEx, OkReturnsTheTypedText)
{
    QString value = "старое";
    whenShown([&](Dialog& d) {
        EXPECT_EQ(d.form->windowTitle(), "Имя таблицы");
        EXPECT_EQ(d.label->text(), "Введите новое имя таблицы:");
        EXPECT_EQ(d.ok->text(), "&Ok");
        EXPECT_EQ(d.cancel->text(), "&Отмена");
        EXPECT_EQ(d.edit->text(), "старое");
        EXPECT_EQ(d.edit->selectedText(), "старое") << "the value is selected, so typing replaces it";
        EXPECT_EQ(d.edit->echoMode(), QLineEdit::Normal);
        typeText(d.edit, "Склад 2");
        QTest::keyClick(d.edit, Qt::Key_Return);
    });
    EXPECT_TRUE(InputQueryEx("Имя таблицы", "Введите новое имя таблицы:", "&Ok", "&Отмена", value));
    EXPECT_EQ(value, "Склад 2");

    value = "100";
    whenShown([](Dialog& d) {
        // End moves the caret past the selected value, so "5" is appended: "100" becomes "1005".
        QTest::keyClick(d.edit, Qt::Key_End);
        QTest::keyClicks(d.edit, "5");
        QTest::mouseClick(d.ok, Qt::LeftButton);
    });
    EXPECT_TRUE(InputQueryEx("Ширина ячеек", "Введите ширину ячеек по умолчанию:", "&Ok", "&Отмена", value));
    EXPECT_EQ(value, "1005");
}

TEST(InputQueryEx, EscapeAndCancelLeaveTheValue)
{
    QString value = "Лист1";
    whenShown([](Dialog& d) {
        typeText(d.edit, "другое");
        QTest::keyClick(d.edit, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputQueryEx("Имя таблицы", "Имя:", "&Ok", "&Отмена", value));
    EXPECT_EQ(value, "Лист1");

    whenShown([](Dialog& d) {
        QTest::keyClicks(d.edit, "x");
        QTest::mouseClick(d.cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(InputQueryEx("Имя таблицы", "Имя:", "&Ok", "&Отмена", value));
    EXPECT_EQ(value, "Лист1");

    // Closing the window counts as Cancel, just like Escape and the Cancel button.
    whenShown([](Dialog& d) { d.form->close(); });
    EXPECT_FALSE(InputQueryEx("Имя таблицы", "Имя:", "&Ok", "&Отмена", value));
    EXPECT_EQ(value, "Лист1");
}

TEST(InputQueryEx, TextStopsAt255Characters)
{
    QString value;
    whenShown([](Dialog& d) {
        // A 300-character paste is cut to 255. The following "abc" is then refused, because the
        // edit is already full.
        QApplication::clipboard()->setText(QString(300, QChar(u'ж')));
        QTest::keyClick(d.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(d.edit->text().size(), 255);
        QTest::keyClicks(d.edit, "abc");
        QTest::keyClick(d.edit, Qt::Key_Return);
    });
    EXPECT_TRUE(InputQueryEx("c", "p", "&Ok", "&Отмена", value));
    EXPECT_EQ(value, QString(255, QChar(u'ж')));

    value.clear();
    whenShown([](Dialog& d) {
        // Typing 260 characters also stops at 255.
        QTest::keyClicks(d.edit, QString(260, QLatin1Char('q')));
        QTest::keyClick(d.edit, Qt::Key_Return);
    });
    EXPECT_TRUE(InputQueryEx("c", "p", "&Ok", "&Отмена", value));
    EXPECT_EQ(value, QString(255, QLatin1Char('q')));

    // A longer value from the caller comes back whole when only OK is pressed.
    const QString longHint(400, QLatin1Char('h'));
    value = longHint;
    // The limit applies only to what is entered in the edit; a caller's 400-character value
    // returns unchanged when OK is pressed without edits.
    whenShown([](Dialog& d) { QTest::keyClick(d.edit, Qt::Key_Return); });
    EXPECT_TRUE(InputQueryEx("Подсказка", "Введите подсказку для элемента", "&Ok", "&Отмена", value));
    EXPECT_EQ(value, longHint);
}

TEST(InputQueryEx, PasswordCharacterHidesTheText)
{
    QString value;
    whenShown([](Dialog& d) {
        EXPECT_EQ(d.edit->echoMode(), QLineEdit::Password);
        typeText(d.edit, "сезам1");
        // displayText shows one mask character per typed character, while text() keeps the real
        // value that is returned.
        EXPECT_EQ(d.edit->displayText(), "******");
        // The keypad Enter key accepts the dialog just like Return.
        QTest::keyClick(d.edit, Qt::Key_Enter);
    });
    EXPECT_TRUE(InputQueryEx(
        "Ввод пароля", "Введите пароль для доступа к базе данных:", "&Ok", "&Отмена", value, QLatin1Char('*')));
    EXPECT_EQ(value, "сезам1");

    value.clear();
    whenShown([](Dialog& d) {
        QTest::keyClicks(d.edit, "ab");
        // The mask character comes from the last argument, here '#'.
        EXPECT_EQ(d.edit->displayText(), "##");
        QTest::keyClick(d.edit, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputQueryEx("Ввод пароля", "Пароль:", "&Ok", "&Отмена", value, QLatin1Char('#')));
    EXPECT_TRUE(value.isEmpty());
}

TEST(InputQueryEx, LayoutFollowsTheFont)
{
    QString value;
    // The prompt is repeated four times so it is too long for one line and has to wrap.
    const QString longPrompt = QString("Введите пароль для доступа к базе данных, ").repeated(4);
    whenShown([&](Dialog& d) {
        const QRect label = d.label->geometry(), edit = d.edit->geometry();
        const QRect ok = d.ok->geometry(), cancel = d.cancel->geometry();
        EXPECT_EQ(label.left(), edit.left());
        // A fixed 5-pixel gap separates the prompt from the edit; the buttons sit 15 pixels lower,
        // with a 13-pixel margin below them.
        EXPECT_EQ(edit.top(), label.top() + label.height() + 5);
        EXPECT_LE(label.width(), edit.width());
        EXPECT_GT(label.height(), d.label->fontMetrics().height()) << "a long prompt wraps";
        EXPECT_EQ(ok.top(), edit.top() + edit.height() + 15);
        EXPECT_EQ(cancel.top(), ok.top());
        EXPECT_EQ(ok.size(), cancel.size());
        EXPECT_LT(ok.right(), cancel.left());
        EXPECT_EQ(d.form->height(), ok.top() + ok.height() + 13);
        EXPECT_LT(cancel.right(), d.form->width());
        EXPECT_LT(edit.right(), d.form->width());
        EXPECT_EQ(d.form->minimumSize(), d.form->maximumSize());
        // The width scales with the font: 180 quarters of the average character width.
        const int u
            = d.form->fontMetrics().horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
        EXPECT_NEAR(d.form->width(), 180 * u / 4, 1);
        // The action rejects the dialog itself, which is why the call below returns false.
        d.form->reject();
    });
    EXPECT_FALSE(InputQueryEx("c", longPrompt, "&Ok", "&Отмена", value));
}
