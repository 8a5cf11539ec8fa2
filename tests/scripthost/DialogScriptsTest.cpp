// The common dialogs as scripts use them: the modeless find and replace dialogs raise their
// events while the script waits, the modal ones copy back what the user chose and leave
// everything as it was when the user cancels.
#include "ObjectLookup.h"
#include "WaitScripts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using hosttest::host;
using hosttest::run;

namespace {

using waittest::runWithInput;
using waittest::visibleWindow;

QDialog* findWindow()
{
    // Matches any visible dialog holding a line edit named FindText, so it finds both the find and
    // the replace dialog, and returns null once neither is showing.
    return visibleWindow<QDialog>([](QDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("FindText")); });
}

void click(QWidget* window, const char* button)
{
    // A null window falls through to a null button, so the assertion below fails with the button's
    // object name as its message.
    auto* b = window ? window->findChild<QAbstractButton*>(QLatin1String(button)) : nullptr;
    // ASSERT_TRUE inside this void helper returns only from click, so the lambda calling it
    // carries on with its next step.
    ASSERT_TRUE(b) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

class DialogScripts : public ::testing::Test {
protected:
    // Each test needs a running script engine; without one the engine's error text is reported and
    // the test stops.
    void SetUp() override { ASSERT_TRUE(host().engineActive()) << host().engineError(); }
    // Freeing the script objects after each test lets the next one create objects under the same
    // names, such as FD.
    void TearDown() override { bridgetest::freeScriptObjects(); }
};

TEST_F(DialogScripts, FindDialogRaisesFindWithTheTextAndTheOptionsThenClose)
{
    // The leading "[];" shows that execute returned before any find event was raised: the dialog
    // is modeless, and the lambda drives it while the script waits for finish().
    const std::string out = runWithInput(
        "function found($s) { echo $s, '|', getprop($s, 'FindText'), '|', getprop($s, 'Options'), ';'; }"
        " function closed($s) { echo 'closed ', $s, ';'; finish(); }"
        " createobj('TFindDialog', 'FD', 'F1'); setprop('FD', 'FindText', 'abc');"
        " setevent('FD', 'onfind', 'found'); setevent('FD', 'onclose', 'closed');"
        " e(callfunc('FD', 'execute', []));",
        [] {
            QDialog* window = findWindow();
            ASSERT_TRUE(window);
            auto* edit = window->findChild<QLineEdit*>(QStringLiteral("FindText"));
            // The FindText set by the script before execute shows up in the dialog's edit.
            EXPECT_EQ(edit->text(), QStringLiteral("abc"));
            edit->setText(QStringLiteral("needle"));
            click(window, "MatchCase");
            click(window, "FindNext");
            // Clicking Up drops frDown, so the second find reports frFindNext,frMatchCase where
            // the first reported frDown,frFindNext,frMatchCase.
            click(window, "Up");
            click(window, "FindNext");
            // Cancel raises onclose, whose handler calls finish() and so ends the wait.
            click(window, "Cancel");
        });
    EXPECT_EQ(out,
        "[];FD|needle|frDown,frFindNext,frMatchCase;FD|needle|frFindNext,frMatchCase;closed FD;end");
    // Once the dialog has closed, no find window is left visible.
    EXPECT_FALSE(findWindow());
}

TEST_F(DialogScripts, ReplaceDialogRaisesReplaceAndClosesOnRequest)
{
    // The replace handler calls closedialog itself, which raises onclose, so one ReplaceAll both
    // reports the options and ends the script.
    const std::string out = runWithInput(
        "function replaced($s) { echo $s, '|', getprop($s, 'FindText'), '|', getprop($s, 'ReplaceText'), '|',"
        " getprop($s, 'Options'), ';'; callfunc($s, 'closedialog', []); }"
        " function closed($s) { echo 'closed;'; finish(); }"
        " createobj('TReplaceDialog', 'RD', 'F1'); setprop('RD', 'Options', 'frDown,frHideWholeWord');"
        " setprop('RD', 'ReplaceText', 'new');"
        " setevent('RD', 'onreplace', 'replaced'); setevent('RD', 'onclose', 'closed');"
        " callfunc('RD', 'execute', []);",
        [] {
            QDialog* window = findWindow();
            ASSERT_TRUE(window);
            // Hidden by the options: the whole-word box.
            EXPECT_FALSE(window->findChild<QAbstractButton*>(QStringLiteral("WholeWord"))->isVisibleTo(window));
            window->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(QStringLiteral("old"));
            // A screenshot is saved only when QL_SHOT_DIR is set and not empty, so normal runs
            // skip it.
            if (const QByteArray dir = qgetenv("QL_SHOT_DIR"); !dir.isEmpty())
                window->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/replace-dialog.png"));
            click(window, "ReplaceAll");
        });
    // ReplaceAll adds frReplaceAll to the two options the script set, and the handler reads the
    // find text typed in the dialog ("old").
    EXPECT_EQ(out, "RD|old|new|frDown,frHideWholeWord,frReplaceAll;closed;end");
    EXPECT_FALSE(findWindow());
}

TEST_F(DialogScripts, AFindHandlerMayFreeItsDialog)
{
    // The script deletes the dialog from inside its own onfind handler; delobj reports true.
    const std::string out = runWithInput(
        "function found($s) { echo $s, ' ', var_export(delobj($s), true), ';'; finish(); }"
        " createobj('TFindDialog', 'FD', 'F1'); setevent('FD', 'onfind', 'found'); callfunc('FD', 'execute', []);",
        [] {
            QDialog* window = findWindow();
            ASSERT_TRUE(window);
            click(window, "FindNext");
        });
    EXPECT_EQ(out, "FD true;end");
    // Pending events are processed so the freed dialog's window has gone before the check.
    QApplication::processEvents();
    EXPECT_FALSE(findWindow());
}

TEST_F(DialogScripts, FontDialogTakesTheChosenFontOnlyWhenAccepted)
{
    // Prints the font's Size and Name after execute, whether the dialog was accepted or rejected.
    const std::string script = "createobj('TFontDialog', 'FD', 'F1'); callfunc('FD', 'execute', []);"
                               " echo getprop2('FD', ['Font'], 'Size'), ';', getprop2('FD', ['Font'], 'Name');";
    // Runs the same script once per choice; object names stay the same because the objects are
    // freed at the end of each pass.
    for (const bool accept : { true, false }) {
        SCOPED_TRACE(accept);
        QString chosen;
        const std::string out = runWithInput(script,
            [accept, &chosen] {
                auto* dialog = visibleWindow<QFontDialog>();
                ASSERT_TRUE(dialog);
                QFont f = dialog->currentFont();
                // The lambda picks 19 pixels. An accepted font reads back as Size 14, which agrees
                // with 19 × 72 / 96 = 14.25 points cut to a whole number.
                f.setPixelSize(19);
                dialog->setCurrentFont(f);
                chosen = dialog->currentFont().family();
                if (accept)
                    dialog->accept();
                else
                    dialog->reject();
            },
            false);
        // When accepted, the size and family come from the dialog. When rejected, the font keeps
        // the values it had before execute: 8 and MS Sans Serif.
        EXPECT_EQ(out, accept ? "14;" + chosen.toStdString() : std::string("8;MS Sans Serif"));
        bridgetest::freeScriptObjects();
    }
}

TEST_F(DialogScripts, ColorDialogTakesTheColourAndTheCustomColours)
{
    // 65280 is 0x00FF00, so the colour is green whichever byte order is used, and the dialog must
    // show (0, 255, 0).
    const std::string out = runWithInput(
        "createobj('TColorDialog', 'CD', 'F1'); setprop('CD', 'Color', 65280);"
        " callfunc2('CD', ['CustomColors'], 'add', ['ColorA=FF0000']);"
        " callfunc('CD', 'execute', []); e(getprop('CD', 'Color'), callfunc2('CD', ['CustomColors'], 'indexof', ['ColorA=FF0000']));",
        [] {
            auto* dialog = visibleWindow<QColorDialog>();
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->currentColor(), QColor(0, 255, 0));
            // BBGGRR: FF0000 is blue.
            EXPECT_EQ(QColorDialog::customColor(0), QColor(0, 0, 255));
            // Red, taken in the same BBGGRR order, reads back as 255. The custom-colour entry is
            // still found at index 0 afterwards.
            dialog->setCurrentColor(QColor(255, 0, 0));
            dialog->accept();
        },
        false);
    EXPECT_EQ(out, "255;[0,ColorA=FF0000];");
}

TEST_F(DialogScripts, PictureDialogsListImageFormatsAndPreviewThePicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A 40×30 red PNG in a temporary folder gives the dialog one picture to select and preview.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("red.png"))));
    const std::string out = runWithInput("createobj('TOpenPictureDialog', 'PD', 'F1'); setprop('PD', 'InitialDir', '"
            + dir.path().toStdString()
            + "'); e(strpos(getprop('PD', 'Filter'), '*.png') !== false, strpos(getprop('PD', 'Filter'), '*.avi'));"
              " callfunc('PD', 'execute', []); e(basename(getprop('PD', 'FileName')));",
        [&dir] {
            auto* dialog = visibleWindow<QFileDialog>();
            ASSERT_TRUE(dialog);
            dialog->selectFile(dir.filePath(QStringLiteral("red.png")));
            // The signal is emitted by hand for the selected path, so the preview label loads that
            // picture.
            emit dialog->currentChanged(dir.filePath(QStringLiteral("red.png")));
            auto* preview = dialog->findChild<QLabel*>(QStringLiteral("PicturePreview"));
            ASSERT_TRUE(preview);
            // The preview's pixmap keeps the picture's own 40×30 size.
            EXPECT_EQ(preview->pixmap().size(), QSize(40, 30));
            QMetaObject::invokeMethod(dialog, "accept");
        },
        false);
    // The filter lists *.png but not *.avi, and the accepted FileName ends in red.png.
    EXPECT_EQ(out, "true;false;'red.png';");
}

TEST_F(DialogScripts, PrintDialogGivesBackTheRangeAndCopies)
{
    // The script sets pages 2 to 3 within the range 1 to 9 before execute, and the dialog must
    // show those values.
    const std::string out = runWithInput(
        "createobj('TPrintDialog', 'PD', 'F1'); setprop('PD', 'Options', 'poPageNums'); setprop('PD', 'MinPage', 1);"
        " setprop('PD', 'MaxPage', 9); setprop('PD', 'FromPage', 2); setprop('PD', 'ToPage', 3);"
        " setprop('PD', 'PrintRange', 'prPageNums'); callfunc('PD', 'execute', []);"
        " e(getprop('PD', 'PrintRange'), getprop('PD', 'FromPage'), getprop('PD', 'ToPage'), getprop('PD', 'Copies'),"
        " getprop('PD', 'Collate'));",
        [] {
            auto* dialog = visibleWindow<QPrintDialog>();
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->fromPage(), 2);
            EXPECT_EQ(dialog->maxPage(), 9);
            // The user's entries in the dialog's own boxes.
            auto spin = [dialog](const char* name) { return dialog->findChild<QSpinBox*>(QLatin1String(name)); };
            ASSERT_TRUE(spin("copies") && spin("from") && spin("to"));
            spin("copies")->setValue(3);
            // "to" is raised to 6 before "from" goes to 4, so the range is never inverted along
            // the way (from 4 while to is still 3).
            spin("to")->setValue(6);
            spin("from")->setValue(4);
            QMetaObject::invokeMethod(dialog, "accept");
        },
        false);
    // The accepted dialog writes back the page range 4 to 6, 3 copies and collation.
    EXPECT_EQ(out, "'prPageNums';4;6;3;'True';");
}

} // namespace
