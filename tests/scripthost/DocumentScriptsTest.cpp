// The animation, the rich edit, the print and thumbnail previews, the screen and the drop-file
// source as scripts use them.
#include "Animate.h"
#include "ObjectLookup.h"
#include "Previews.h"
#include "RichEdit.h"
#include "WaitScripts.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using hosttest::host;
using hosttest::run;

namespace {

// Two frames of one pixel, white then black, 100 ms each.
const unsigned char kTwoFrameGif[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,
    0, 0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x21, 0xF9, 4, 0, 10, 0, 0,
    0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 1, 0, 0x3B };

// Each test gets its own temporary folder for the files it writes. The folder is removed when the
// fixture is destroyed.
class DocumentScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host().engineActive()) << host().engineError();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { bridgetest::freeScriptObjects(); }
    // Writes the bytes under the given name in the test folder and returns the full path. A failed
    // open is reported, but the path is still returned.
    std::string write(const char* name, const QByteArray& bytes)
    {
        QFile f(m_dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName().toStdString();
    }
    // Gives the path for a name in the test folder without creating the file, for outputs the
    // script writes.
    std::string file(const char* name) const { return m_dir.filePath(QLatin1String(name)).toStdString(); }
    // Looks up a script object by name and casts it to the component type; the result is null if
    // the cast fails.
    template <class T> static T* object(const char* name) { return ql::FindScriptObject(name, true).as<T>(); }
    QTemporaryDir m_dir;
};

TEST_F(DocumentScripts, AnimationPlaysAMovieAndLeavesAviClosed)
{
    const std::string gif
        = write("two.gif", QByteArray(reinterpret_cast<const char*>(kTwoFrameGif), sizeof(kTwoFrameGif)));
    // The AVI file holds only a 16-byte RIFF header, and opening it must leave Open False.
    const std::string avi = write("clip.avi", QByteArray("RIFF\x24\0\0\0AVI LIST", 16));
    run("createobj('TForm', 'F1', ''); createobj('TAnimate', 'A1', 'F1');");
    auto* animate = object<ql::comp::TAnimate>("A1");
    ASSERT_TRUE(animate);
    // Start, stop and open have no handler that scripts bind; the program sees them.
    std::string seen;
    // OnOpen, OnStart and OnStop are bound on the C++ side. Each appends its name, so the order
    // and count of the events can be checked.
    for (const char* event : { "OnOpen", "OnStart", "OnStop" })
        ql::comp::setEventHandler(animate, event,
            [&seen, event](QObject*, const std::vector<ql::Variant>&) { seen += std::string(event) + ";"; });
    // Expected trace: the gif opens with 2 frames 1 pixel wide. play [3,1,1] leaves Active False,
    // while play [1,0,2] starts it. The loop then waits until play ends, and closing raises
    // onclose, which calls finish().
    const std::string out = waittest::runWithInput(
        "function closed($s) { echo 'closed ', $s, ';'; finish(); }"
        " setevent('A1', 'onclose', 'closed');"
        " setprop('A1', 'FileName', '" + avi + "'); setprop('A1', 'Open', true); e(getprop('A1', 'Open'));"
        " setprop('A1', 'FileName', '" + gif + "'); setprop('A1', 'Open', true);"
        " e(getprop('A1', 'Open'), getprop('A1', 'FrameCount'), getprop('A1', 'FrameWidth'),"
        " callfunc('A1', 'play', [3, 1, 1]), getprop('A1', 'Active'));"
        " callfunc('A1', 'play', [1, 0, 2]); e(getprop('A1', 'Active'));"
        " while (getprop('A1', 'Active') == 'True') processmessages(); setprop('A1', 'Open', false);",
        [] {});
    EXPECT_EQ(out, "'False';'True';2;1;[,3,1,1];'False';'True';closed A1;end");
    // Each event fires once, so neither the failed AVI open nor the play call that did not start
    // raised an event.
    EXPECT_EQ(seen, "OnOpen;OnStart;OnStop;");
    // After the gif is reopened and a frame is sought, setting CommonAVI leaves the animation
    // closed.
    EXPECT_EQ(run("setprop('A1', 'FileName', '" + gif + "'); setprop('A1', 'Open', true); callfunc('A1', 'seek', [2]);"
                  " setprop('A1', 'CommonAVI', 'aviCopyFile'); echo getprop('A1', 'Open');"),
        "False");
}

TEST_F(DocumentScripts, RichEditLinesKeepTheFormattingOfOtherLines)
{
    run("createobj('TForm', 'F1', ''); createobj('TRichEdit98', 'R1', 'F1');");
    auto* rich = object<ql::comp::TRichEdit98>("R1");
    ASSERT_TRUE(rich);
    // A new rich edit starts with its own name as its text.
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("R1"));
    rich->setHtml(QStringLiteral("<p><b>bold words</b></p><p>plain</p>"));
    // Lines go from (bold words, plain) to (bold words, second, plain, third) after add and
    // insert. Deleting index 2 then removes plain, so third is at 2 and plain is not found.
    const std::string out = run(bridgetest::kPrint
        + "callfunc2('R1', ['Lines'], 'add', ['third']); callfunc2('R1', ['Lines'], 'insert', [1, 'second']);"
          " callfunc2('R1', ['Lines'], 'delete', [2]);"
          " e(callfunc2('R1', ['Lines'], 'indexof', ['third']), callfunc2('R1', ['Lines'], 'indexof', ['plain']));");
    EXPECT_EQ(out, "[2,third];[-1,plain];");
    EXPECT_EQ(rich->toPlainText(), QStringLiteral("bold words\nsecond\nthird\n"));
    // Editing the lines through the script keeps the bold of the first paragraph and does not
    // spread it to the inserted line.
    EXPECT_TRUE(rich->document()->firstBlock().begin().fragment().charFormat().font().bold());
    EXPECT_FALSE(rich->document()->findBlockByNumber(1).begin().fragment().charFormat().font().bold());
}

TEST_F(DocumentScripts, RichEditMethodsFindWordsUndoAndIgnoreObjects)
{
    // In "Find the needle here", needle spans positions 9 to 15. NEEDLE is found at 9, but a
    // search limited to 12 characters misses it, and position 4 is the space, so it gives an empty
    // word at 4. After undo, canredo turns True. The object calls answer False or empty.
    const std::string out = run(bridgetest::kPrint
        + "createobj('TForm', 'F1', ''); createobj('TRichEdit98', 'R1', 'F1');"
          " callfunc2('R1', ['Lines'], 'clear', []); callfunc2('R1', ['Lines'], 'add', ['Find the needle here']);"
          " e(callfunc('R1', 'findtext', ['NEEDLE', 0, 100]), callfunc('R1', 'findtext', ['needle', 0, 12]),"
          " callfunc('R1', 'findtext', ['x', 0, -1]), callfunc('R1', 'getwordatpos', [11, 0, 0]),"
          " callfunc('R1', 'getwordatpos', [4, 0, 0]), callfunc('R1', 'canredo', []), callfunc('R1', 'undo', []),"
          " callfunc('R1', 'canredo', []), callfunc('R1', 'redoname', []), callfunc('R1', 'objectselected', []),"
          " callfunc('R1', 'insertobjectdialog', []), callfunc('R1', 'createobject', ['Paint.Picture', true]),"
          " callfunc('R1', 'selectall', []));");
    EXPECT_EQ(out, "[9,NEEDLE,0,100];[-1,needle,0,12];[-1,x,0,-1];[needle,11,9,15];[,4,4,4];[False];[];[True];[1];"
                   "[False];[];[,Paint.Picture,];[];");
    auto* rich = object<ql::comp::TRichEdit98>("R1");
    ASSERT_TRUE(rich);
    EXPECT_TRUE(rich->textCursor().hasSelection()); // selectall came from the edit family
}

TEST_F(DocumentScripts, RichEditLinksRaiseUrlClick)
{
    const std::string out = waittest::runWithInput(
        "function clicked($s, $url) { echo $s, '|', $url, ';'; finish(); }"
        " createobj('TRichEdit98', 'R1', 'F1'); setprop('R1', 'Width', 300); setprop('F1', 'Visible', true);"
        " setevent('R1', 'onurlclick', 'clicked');",
        [this] {
            auto* rich = object<ql::comp::TRichEdit98>("R1");
            ASSERT_TRUE(rich);
            // Position 5 lies inside "there", the link text after "go ", so clicking the centre of
            // the cursor rectangle there lands on the link.
            rich->setHtml(QStringLiteral("go <a href=\"http://example.org/\">there</a> now"));
            QTextCursor c(rich->document());
            c.setPosition(5);
            const QPoint at = rich->cursorRect(c).center();
            QTest::mouseClick(rich->viewport(), Qt::LeftButton, {}, at);
        });
    EXPECT_EQ(out, "R1|http://example.org/;end");
}

TEST_F(DocumentScripts, PrintPreviewDrawsPagesSavesAndLoadsThem)
{
    // The PDF output and the saved pages are both written into the test folder.
    const std::string pdf = file("pages.pdf"), pages = file("pages.qlp");
    const std::string out = run(bridgetest::kPrint
        + "createobj('TForm', 'F1', ''); createobj('TPrintPreview', 'PP', 'F1'); createobj('TThumbnailPreview', 'TP', "
          "'F1');"
          " createobj('TButton', 'Btn', 'F1'); createobj('TBitmap', 'B1', 'F1'); createobj('TImage', 'Img', 'F1');"
          " setpropasprop('TP', 'PrintPreview', 'PP', '');"
          " callfunc('PP', 'begindoc', []); callfunc('PP', 'paintwincontrol', [1000, 1000, 'Btn']);"
          " callfunc('PP', 'newpage', []); callfunc('PP', 'paintgraphic', [0, 0, 'nosuch']); callfunc('PP', 'enddoc', []);"
          " e(getprop('PP', 'TotalPages'), callfunc('PP', 'convertx', [2540, 2, 0]), callfunc('PP', 'convertxy', [72, 1, 6, 3]),"
          " callfunc('PP', 'cansaveaspdf', []), callfunc('PP', 'fetchformnames', ['Btn']), callfunc('PP', 'addnewform', ['A5', 1480, 2100]));"
          " callfunc('PP', 'saveaspdf', ['" + pdf + "']); callfunc('PP', 'savetofile', ['" + pages + "']);"
          " callfunc('PP', 'clear', []); e(getprop('PP', 'TotalPages'));"
          " callfunc('PP', 'loadfromfile', ['" + pages + "']); e(getprop('PP', 'TotalPages'), getprop('PP', 'CurrentPage'),"
          " callfunc('PP', 'beginedit', [3]), callfunc('PP', 'beginedit', [2]));"
          " callfunc('PP', 'endedit', []); setprop('PP', 'Units', 'mmLoMetric'); e(getprop('PP', 'PaperWidth'));");
    // Two pages are counted even though paintgraphic named an unknown object. After clear there
    // are 0; loading the saved file restores 2 with page 1 current. beginedit accepts page 2 but
    // not 3. With mmLoMetric units, the paper width of 2100 tenths of a millimetre is 210 mm.
    EXPECT_EQ(out,
        "2;[96,2540,2,0];[100,1,72,1,6,3];[True];[False,Btn];[False,A5,1480,2100];0;2;1;[False,3];[True,2];2100;");
    QFile written(QString::fromStdString(pdf));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(4) == "%PDF");
    auto* preview = object<ql::comp::TPrintPreview>("PP");
    ASSERT_TRUE(preview);
    // The button sits 10 mm from the paper's corner of page 1: drawn there, and nothing else.
    const QSize paper = preview->paperPixels();
    QImage first(paper, QImage::Format_RGB32);
    first.fill(Qt::white);
    {
        QPainter p(&first);
        // Page 1 is drawn onto white paper-sized pixels, so any pixel that is not white came from
        // the page's own picture.
        p.drawPicture(0, 0, preview->page(0));
    }
    EXPECT_NE(first.pixelColor(40, 40), QColor(Qt::white));
    EXPECT_EQ(first.pixelColor(10, 10), QColor(Qt::white));
    auto* thumbs = ql::FindScriptObject("TP", true).as<ql::comp::TThumbnailPreview>();
    ASSERT_TRUE(thumbs);
    auto* list = thumbs->findChild<QListWidget*>();
    ASSERT_TRUE(list);
    // The linked thumbnail view lists one entry for each of the two pages.
    EXPECT_EQ(list->count(), 2);
}

TEST_F(DocumentScripts, AThumbnailPreviewHasThePrintPreviewItShowsAsItsMember)
{
    // hasasmember is False until the print preview is linked, and afterwards True only for that
    // preview, not for another preview or an unknown name.
    EXPECT_EQ(run(bridgetest::kPrint
                  + "createobj('TForm', 'F1', ''); createobj('TPrintPreview', 'PP', 'F1');"
                    " createobj('TPrintPreview', 'P2', 'F1'); createobj('TThumbnailPreview', 'TP', 'F1');"
                    " e(callfunc('TP', 'hasasmember', ['PP']));"
                    " setpropasprop('TP', 'PrintPreview', 'PP', '');"
                    " e(callfunc('TP', 'hasasmember', ['PP']), callfunc('TP', 'hasasmember', ['P2']),"
                    "   callfunc('TP', 'hasasmember', ['nosuch']));"),
        "[False,PP];[True,PP];[False,P2];[False,nosuch];");
}

TEST_F(DocumentScripts, PrintPreviewFlowsRichTextOverPagesFromAnOffset)
{
    std::string lines;
    // Sixty lines, too many for one frame 500 units tall, so the text must flow over several
    // pages.
    for (int i = 0; i < 60; ++i)
        lines += "callfunc2('R1', ['Lines'], 'add', ['Line number " + std::to_string(i) + "']);";
    // The first call, passed 1, returns '1' in slot 0 and an offset in slot 7 below 900, which is
    // less than the whole text. The second call starts from that offset, fills more than one page
    // in slot 0, and the total is those pages plus the first.
    const std::string out = run(bridgetest::kPrint
        + "createobj('TForm', 'F1', ''); createobj('TPrintPreview', 'PP', 'F1'); createobj('TRichEdit98', 'R1', 'F1');"
          " callfunc2('R1', ['Lines'], 'clear', []);"
        + lines
        + " setprop('PP', 'Units', 'mmLoMetric'); callfunc('PP', 'begindoc', []);"
          " $one = callfunc('PP', 'paintrichtext', [100, 100, 1100, 600, 'R1', 1, 0]);"
          " callfunc('PP', 'newpage', []);"
          " $all = callfunc('PP', 'paintrichtext', [100, 100, 1100, 600, 'R1', 0, $one[7]]);"
          " callfunc('PP', 'enddoc', []);"
          " e($one[0], $one[7] > 0 && $one[7] < 900, $all[0] > 1, $all[7] > $one[7], getprop('PP', 'TotalPages') == 1 + $all[0]);");
    EXPECT_EQ(out, "'1';true;true;true;true;");
}

TEST_F(DocumentScripts, ScreensAndDropSourcesReadAndKeepTheirValues)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const std::string out = run(bridgetest::kPrint
        + "createobj('TForm', 'F1', ''); createobj('TScreens', 'S1', 'F1'); createobj('TDropFileSource', 'DS', 'F1');"
          " $fonts = getprop('S1', 'Fonts'); e(getprop('S1', 'Width'), getprop('S1', 'MonitorCount'),"
          " callfunc2('S1', ['Fonts'], 'indexof', ['no such family']), setprop('S1', 'Width', 1));"
          " setprop('DS', 'DragTypes', 'dtCopy,dtLink'); callfunc2('DS', ['Files'], 'add', ['/tmp/a.txt']);"
          " e(getprop('DS', 'DragTypes'), callfunc2('DS', ['Files'], 'indexof', ['/tmp/a.txt']));");
    // Width and MonitorCount follow the real screens. Setting Width gives NULL, and the drop
    // source keeps its DragTypes and file list.
    EXPECT_EQ(out, std::to_string(screen->geometry().width()) + ";" + std::to_string(QGuiApplication::screens().size())
            + ";[-1,no such family];NULL;'dtCopy,dtLink';[0,/tmp/a.txt];");
}

TEST_F(DocumentScripts, AWindowShowsTheRichTextThePagesAndTheirThumbnails)
{
    // The solid blue 200×120 picture is drawn on both pages, so its colour can be spotted in the
    // preview.
    QImage strip(200, 120, QImage::Format_RGB32);
    strip.fill(QColor(30, 90, 200));
    ASSERT_TRUE(strip.save(m_dir.filePath(QStringLiteral("block.png"))));
    const std::string out = run(bridgetest::kPrint + R"(
createobj('TForm', 'Doc', ''); setprop('Doc', 'Caption', 'Pages'); setprop('Doc', 'ClientWidth', 640);
setprop('Doc', 'ClientHeight', 420);
createobj('TRichEdit98', 'Text', 'Doc'); callfunc('Text', 'setbounds', [8, 8, 300, 180]);
callfunc2('Text', ['Lines'], 'clear', []);
foreach (['Quarterly report', 'Sales rose in every region.', 'See the pages on the right.'] as $l)
  callfunc2('Text', ['Lines'], 'add', [$l]);
createobj('TPrintPreview', 'Pages', 'Doc'); callfunc('Pages', 'setbounds', [320, 8, 220, 404]);
createobj('TThumbnailPreview', 'Thumbs', 'Doc'); callfunc('Thumbs', 'setbounds', [548, 8, 84, 404]);
setpropasprop('Thumbs', 'PrintPreview', 'Pages', '');
createobj('TBitmap', 'Block', 'Doc'); callfunc('Block', 'loadfromfile', [')" + file("block.png") + R"(']);
createobj('TAnimate', 'Clip', 'Doc'); callfunc('Clip', 'setbounds', [8, 200, 300, 60]);
callfunc('Pages', 'begindoc', []); callfunc('Pages', 'paintgraphic', [2000, 2000, 'Block']);
callfunc('Pages', 'paintrichtext', [2000, 8000, 19000, 20000, 'Text', 1, 0]);
callfunc('Pages', 'newpage', []); callfunc('Pages', 'paintgraphic', [5000, 5000, 'Block']);
callfunc('Pages', 'enddoc', []);
setprop('Doc', 'Visible', true);
echo getprop('Pages', 'TotalPages');
)");
    EXPECT_EQ(out, "2");
    auto* form = qobject_cast<QWidget*>(ql::FindScriptObject("Doc", true).qobject());
    ASSERT_TRUE(form);
    QApplication::processEvents();
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Somewhere in the preview the blue block of the first page shows.
    bool blue = false;
    // The loops scan the preview's bounds, 320 to 540 across and 8 to 412 down (setbounds 320, 8,
    // 220, 404), every second pixel, for a strongly blue, weakly red pixel.
    for (int y = 8; y < 412 && !blue; y += 2)
        for (int x = 320; x < 540 && !blue; x += 2)
            blue = shot.pixelColor(x, y).blue() > 150 && shot.pixelColor(x, y).red() < 90;
    EXPECT_TRUE(blue);
    // The screenshot is saved only when QL_SHOT_DIR is set.
    if (const QByteArray dir = qgetenv("QL_SHOT_DIR"); !dir.isEmpty())
        shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/script-documents.png"));
}

} // namespace
