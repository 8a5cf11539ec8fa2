// The script editor window: the highlighter, the status bar, the script file commands and the
// question that keeps an edited script from being lost.
#include "EditorWindowTest.h"

#include "ScriptHighlighter.h"
#include "ScriptMemo.h"
#include "ScriptProject.h"
#include "TestSupport.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qlidetest {
namespace {

using namespace ql::ide;
using HS = QsciLexerHTML;

// The style of every byte of the memo's text, as one letter per byte: 'k' keyword, 'c' comment,
// 's' string, 'v' variable (also inside a string), 'n' number, 't' the <?php and ?> tags, 'o'
// an operator, '.' plain code, 'h' text outside the code of a template.
std::string styles(TScriptMemo& memo)
{
    memo.SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
    const long n = memo.SendScintilla(QsciScintilla::SCI_GETLENGTH);
    std::string out;
    for (long i = 0; i < n; ++i) {
        const char b = char(memo.SendScintilla(QsciScintilla::SCI_GETCHARAT, i));
        if (b == '\n') {
            out += '\n';
            continue;
        }
        switch (int(memo.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, i))) {
        case HS::PHPKeyword:
            out += 'k';
            break;
        case HS::PHPComment:
        case HS::PHPCommentLine:
            out += 'c';
            break;
        case HS::PHPDoubleQuotedString:
        case HS::PHPSingleQuotedString:
            out += 's';
            break;
        case HS::PHPVariable:
        case HS::PHPDoubleQuotedVariable:
            out += 'v';
            break;
        case HS::PHPNumber:
            out += 'n';
            break;
        case HS::PHPStart:
            out += 't';
            break;
        case HS::PHPOperator:
            out += 'o';
            break;
        case HS::PHPDefault:
            out += '.';
            break;
        default:
            out += 'h';
        }
    }
    return out;
}

// PHP 8 as a PHP programmer reads it, with and without an opening tag: the host runs a text
// with "<?" as a template and any other as code, and the memo colours it the same way.
TEST_F(EditorWindowTest, HighlighterStylesPhp8)
{
    auto w = makeWindow();
    TScriptMemo& memo = *w->MemoEditorCompileAndRun1;
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        { "keywords of PHP 8", "foreach ($a as $b) return null;", "kkkkkkk.ovv.kk.vvo.kkkkkk.kkkko" },
        { "keywords in any case", "FN Match ENUM readonly", "kk.kkkkk.kkkk.kkkkkkkk" },
        { "three kinds of comments", "// a\n# b\n/* c\nd */x", "cccc\nccc\ncccc\ncccc." },
        { "single quotes with an escape", "'it\\'s' 1", "sssssss.n" },
        { "double quotes with a variable and an escape", "\"a $v \\\" b\" 0x1F", "sssvvssssss.nnnn" },
        { "heredoc", "<<<EOT\nhi $x\nEOT;", "ssssss\nsssvv\nssss" },
        { "nowdoc", "<<<'EOT'\nhi $x\nEOT;", "ssssssss\nsssss\nssss" },
        // Since PHP 7.3 the closing marker may be indented and followed by more code.
        { "heredoc closed by an indented marker", "$a = <<<EOT\n  hi\n  EOT;\necho 1;",
            "vv.o.ssssss\nssss\nssssso\nkkkk.no" },
        { "nowdoc closed by an indented marker and code", "$a = <<<'X'\n  x\n  X, 2);\n$b = 1;",
            "vv.o.ssssss\nsss\nssso.noo\nvv.o.no" },
        { "marker followed by a parenthesis", "f(<<<EOT\nx\nEOT);\necho 1;", ".ossssss\ns\nsssoo\nkkkk.no" },
        { "a line that only starts with the label", "<<<EOT\nEOTX\n EOT\necho 1;", "ssssss\nssss\nssss\nkkkk.no" },
        { "two in a row", "$a = <<<A\n A\n;$b = <<<B\n  B;\necho 1;", "vv.o.ssss\nss\novv.o.ssss\nssso\nkkkk.no" },
        { "a template", "Hi <?php echo 1; ?> there", "hhhttttt.kkkk.no.tthhhhhh" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(styles(memo), c.expected);
    }

    // Typing the opening tag turns code into a template, and taking it away turns it back.
    memo.setText(QStringLiteral("echo 1;"));
    EXPECT_EQ(styles(memo), "kkkk.no");
    memo.insertAt(QStringLiteral("<?php "), 0, 0);
    EXPECT_EQ(styles(memo), "ttttt.kkkk.no");
    memo.setText(QStringLiteral("echo 1;"));
    EXPECT_EQ(styles(memo), "kkkk.no");

    // Faces: the memo's fixed-pitch font throughout, bold keywords, italic comments.
    TScriptHighlighter& h = *memo.Highlighter();
    EXPECT_EQ(h.color(HS::PHPComment), QColor(0, 0, 164));
    EXPECT_TRUE(h.font(HS::PHPCommentLine).italic());
    EXPECT_EQ(h.color(HS::PHPSingleQuotedString), QColor(0, 99, 198));
    EXPECT_TRUE(h.font(HS::PHPKeyword).bold());
    EXPECT_FALSE(h.font(HS::PHPVariable).bold());
    EXPECT_EQ(QFontInfo(h.font(HS::PHPVariable)).pixelSize(), TScriptMemo::kFontPixels);
    EXPECT_TRUE(QFontInfo(h.font(HS::PHPDefault)).fixedPitch());
    for (const char* word : { "match", "fn", "enum", "readonly", "never", "yield", "__DIR__", "Foreach" })
        EXPECT_TRUE(TScriptHighlighter::IsKeyword(word)) << word;
    EXPECT_FALSE(TScriptHighlighter::IsKeyword("matches"));
}

TEST_F(EditorWindowTest, StatusBarShowsCaretSelectionAndModified)
{
    auto w = makeWindow();
    EXPECT_EQ(w->StatusPanel0->text(), "1:1:0");
    EXPECT_EQ(w->StatusPanel1->text(), "");
    type(*w, QStringLiteral(u"ab\nй"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->StatusPanel0->text(), "2:2:4");
    EXPECT_EQ(w->StatusPanel1->text(), QStringLiteral(u"Изменён"));
    // Tab gives blanks up to the next stop, two columns apart.
    w->MemoEditorCompileAndRun1->setCursorPosition(0, 0);
    QTest::keyClick(w->MemoEditorCompileAndRun1, Qt::Key_Tab);
    w->MemoEditorCompileAndRun1->setCursorPosition(1, 1);
    QTest::keyClick(w->MemoEditorCompileAndRun1, Qt::Key_Tab);
    EXPECT_EQ(w->MemoEditorCompileAndRun1->text(), QStringLiteral(u"  ab\nй "));

    m_rec.saveNames = { path(QStringLiteral("s.php")) };
    ASSERT_TRUE(w->SaveToolEditorCompileAndRunClick());
    EXPECT_EQ(w->StatusPanel1->text(), "");
    w->MemoEditorCompileAndRun1->setSelection(0, 1, 1, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->StatusPanel0->text(), "2:2:1");
}

TEST_F(EditorWindowTest, SaveAsOfANewScriptJoinsTheProjectListInWindows1251)
{
    auto w = makeWindow();
    type(*w, QStringLiteral(u"<? echo 'Мир'; ?>"));
    const QString file = path(QStringLiteral("new.php"));
    m_rec.saveNames = { file };
    ASSERT_TRUE(w->SaveAsToolEditorCompileAndRunClick());
    EXPECT_EQ(w->ScriptFileName(), file);
    EXPECT_EQ(qltest::readFileBytes(file), "<? echo '\xCC\xE8\xF0'; ?>");
    EXPECT_EQ(w->ProjectScripts(), QStringList { file });
    ASSERT_NE(w->ListView1->topLevelItem(0), nullptr);
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0), QStringLiteral("new.php"));
    EXPECT_FALSE(w->MemoEditorCompileAndRun1->isModified());

    // Cancelling the dialog keeps the name and the modified text.
    auto w2 = makeWindow();
    type(*w2, QStringLiteral("x"));
    EXPECT_FALSE(w2->SaveAsToolEditorCompileAndRunClick());
    EXPECT_TRUE(w2->ScriptFileName().isEmpty());
    EXPECT_TRUE(w2->MemoEditorCompileAndRun1->isModified());
}

// The title bar names the script that is open; a new script is none of the project list's.
TEST_F(EditorWindowTest, TitleNamesTheOpenScriptAndNewHighlightsNothing)
{
    const QString caption = QStringLiteral("Quillane: Среда разработки");
    auto w = makeWindow();
    EXPECT_EQ(w->windowTitle(), caption);
    const QString first = writeScript(QStringLiteral("first.php"), "<?php echo 1;");
    const QString second = writeScript(QStringLiteral("second.php"), "<?php echo 2;");
    ASSERT_TRUE(w->OpenCommandLineFile(first));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("first.php \u2014 ") + caption);
    m_rec.openNames = { second };
    w->OpenToolEditorCompileAndRunClick();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("second.php \u2014 ") + caption);
    ASSERT_NE(w->ListView1->currentItem(), nullptr);
    EXPECT_EQ(w->ListView1->currentItem()->text(1), second);

    w->NewToolButton1Click();
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(w->ListView1->currentItem(), nullptr);
    EXPECT_TRUE(w->ListView1->selectedItems().isEmpty());
    EXPECT_EQ(w->ProjectScripts(), (QStringList { first, second }));

    // Saved under a name, the new script is that file.
    type(*w, QStringLiteral("x"));
    const QString third = path(QStringLiteral("third.php"));
    m_rec.saveNames = { third };
    ASSERT_TRUE(w->SaveAsToolEditorCompileAndRunClick());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("third.php \u2014 ") + caption);
}

TEST_F(EditorWindowTest, FilesKeepTheirEncodingAndNothingTurnsIntoQuestionMarks)
{
    // A UTF-8 file is saved back as UTF-8.
    const QString u = writeScript(QStringLiteral("u.php"), "echo '\xD0\x9C';");
    auto w = makeWindow();
    m_rec.openNames = { u };
    w->OpenToolEditorCompileAndRunClick();
    EXPECT_EQ(w->MemoEditorCompileAndRun1->text(), QStringLiteral(u"echo 'М';"));
    EXPECT_EQ(w->Encoding(), ScriptEncoding::Utf8);
    type(*w, QStringLiteral(u"ж"));
    ASSERT_TRUE(w->SaveToolEditorCompileAndRunClick());
    EXPECT_EQ(qltest::readFileBytes(u),
        "\xD0\xB6"
        "echo '\xD0\x9C';");

    // A Windows-1251 file that gets a character outside the code page: asked, not mangled.
    const QString c = writeScript(QStringLiteral("c.php"), "echo '\xCC';");
    auto w2 = makeWindow();
    m_rec.openNames = { c };
    w2->OpenToolEditorCompileAndRunClick();
    EXPECT_EQ(w2->Encoding(), ScriptEncoding::Windows1251);
    type(*w2, QStringLiteral(u"日"));
    m_rec.yesNoAnswer = false;
    EXPECT_FALSE(w2->SaveToolEditorCompileAndRunClick());
    EXPECT_EQ(qltest::readFileBytes(c), "echo '\xCC';");
    EXPECT_TRUE(w2->MemoEditorCompileAndRun1->isModified());
    ASSERT_EQ(m_rec.messages.size(), 1);
    EXPECT_TRUE(m_rec.messages[0].contains(QStringLiteral(u"日"))) << m_rec.messages[0].toStdString();
    m_rec.yesNoAnswer = true;
    ASSERT_TRUE(w2->SaveToolEditorCompileAndRunClick());
    EXPECT_EQ(qltest::readFileBytes(c),
        "\xE6\x97\xA5"
        "echo '\xD0\x9C';");
    EXPECT_EQ(w2->Encoding(), ScriptEncoding::Utf8);
}

TEST_F(EditorWindowTest, OpeningAMissingFileSaysSoAndKeepsTheScript)
{
    auto w = makeWindow();
    type(*w, QStringLiteral("keep"));
    w->MemoEditorCompileAndRun1->setModified(false);
    m_rec.openNames = { path(QStringLiteral("gone.php")) };
    w->OpenToolEditorCompileAndRunClick();
    EXPECT_EQ(w->MemoEditorCompileAndRun1->text(), QStringLiteral("keep"));
    EXPECT_TRUE(w->ScriptFileName().isEmpty());
    EXPECT_TRUE(w->ProjectScripts().isEmpty());
    ASSERT_EQ(m_rec.messages.size(), 1);
    EXPECT_TRUE(m_rec.messages[0].contains(QStringLiteral("gone.php")));
}

// Every command that replaces the memo asks first; Cancel keeps it, Discard drops it, Save
// writes it and goes on.
TEST_F(EditorWindowTest, NoEditedScriptIsLost)
{
    const QString other = writeScript(QStringLiteral("other.php"), "other");
    const QString project = path(QStringLiteral("p.vxr"));
    {
        ScriptProject p;
        p.Scripts = { other };
        ASSERT_TRUE(WriteProjectFile(project, p).ok());
    }
    struct Command {
        const char* name;
        std::function<void(TFormEditorRunAndCompile&, Recorded&)> run;
        // Whether the memo was replaced (for Discard and Save).
        bool replaces;
    };
    const Command commands[] = {
        { "new", [](TFormEditorRunAndCompile& w, Recorded&) { w.NewToolButton1Click(); }, true },
        { "open",
            [&](TFormEditorRunAndCompile& w, Recorded& r) {
                r.openNames = { other };
                w.OpenToolEditorCompileAndRunClick();
            },
            true },
        { "new project", [](TFormEditorRunAndCompile& w, Recorded&) { w.NewPrjMenuClick(); }, true },
        { "open project",
            [&](TFormEditorRunAndCompile& w, Recorded& r) {
                r.openNames = { project };
                w.OpenPrjMenuClick();
            },
            true },
        { "project list",
            [&](TFormEditorRunAndCompile& w, Recorded&) {
                auto* item = new QTreeWidgetItem(w.ListView1, { QStringLiteral("other.php"), other });
                w.ListView1->setCurrentItem(item);
                w.ListView1DblClick();
            },
            true },
        { "close",
            [](TFormEditorRunAndCompile& w, Recorded&) {
                w.show();
                w.close();
            },
            false },
        { "language",
            [](TFormEditorRunAndCompile& w, Recorded&) { w.RusLangMenuClick(w.Action(QStringLiteral("RusLangMenu"))); },
            false },
    };
    for (const Command& c : commands) {
        for (const SaveChoice answer : { SaveChoice::Cancel, SaveChoice::Discard, SaveChoice::Save }) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(answer)));
            const QString mine = writeScript(QStringLiteral("mine.php"), "mine");
            auto w = makeWindow();
            ASSERT_TRUE(w->OpenCommandLineFile(mine));
            type(*w, QStringLiteral("X"));
            m_rec = {};
            m_rec.saveAnswers = { answer };
            c.run(*w, m_rec);
            EXPECT_EQ(m_rec.saveQuestions, 1);
            const bool kept = answer == SaveChoice::Cancel || !c.replaces;
            EXPECT_EQ(w->MemoEditorCompileAndRun1->text() == QStringLiteral("Xmine"), kept);
            EXPECT_EQ(qltest::readFileBytes(mine), answer == SaveChoice::Save ? "Xmine" : "mine");
            if (std::string(c.name) == "close") {
                EXPECT_EQ(w->isVisible(), answer == SaveChoice::Cancel);
            }
            if (std::string(c.name) == "language") {
                EXPECT_EQ(m_rec.quits, answer == SaveChoice::Cancel ? 0 : 1);
            }
        }
    }
}

TEST_F(EditorWindowTest, EditingCommandsAndBookmark)
{
    auto w = makeWindow();
    TScriptMemo& memo = *w->MemoEditorCompileAndRun1;
    memo.setText(QStringLiteral("one\ntwo\nthree"));
    memo.setCursorPosition(1, 2);
    w->Action(QStringLiteral("PasteBookMarkMenu"))->trigger();
    memo.setCursorPosition(2, 0);
    w->Action(QStringLiteral("GotoMarkMenu"))->trigger();
    EXPECT_EQ(memo.CaretLine(), 2);
    EXPECT_EQ(memo.CaretColumn(), 3);
    // Setting it again moves it: there is one bookmark 1.
    memo.setCursorPosition(0, 1);
    w->Action(QStringLiteral("PasteBookMarkMenu"))->trigger();
    memo.setCursorPosition(2, 4);
    w->Action(QStringLiteral("GotoMarkMenu"))->trigger();
    EXPECT_EQ(memo.CaretLine(), 1);
    EXPECT_EQ(memo.CaretColumn(), 2);

    w->Action(QStringLiteral("SelAllMenu"))->trigger();
    w->Action(QStringLiteral("DelMenu"))->trigger();
    EXPECT_EQ(memo.text(), "");
    w->Action(QStringLiteral("UndoMenu"))->trigger();
    EXPECT_EQ(memo.text(), QStringLiteral("one\ntwo\nthree"));
    w->Action(QStringLiteral("RedoMenu"))->trigger();
    EXPECT_EQ(memo.text(), "");

    // PageDown and PageUp move half a page; Shift extends the selection.
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    memo.setText(lines.join(QLatin1Char('\n')));
    w->resize(600, 400);
    w->show();
    QCoreApplication::processEvents();
    const int onScreen = int(memo.SendScintilla(QsciScintilla::SCI_LINESONSCREEN));
    ASSERT_GT(onScreen, 4);
    memo.setCursorPosition(0, 0);
    QTest::keyClick(&memo, Qt::Key_PageDown);
    EXPECT_EQ(memo.CaretLine(), 1 + onScreen / 2);
    QTest::keyClick(&memo, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(memo.CaretLine(), 1 + 2 * (onScreen / 2));
    EXPECT_TRUE(memo.hasSelectedText());
    QTest::keyClick(&memo, Qt::Key_PageUp);
    EXPECT_EQ(memo.CaretLine(), 1 + onScreen / 2);

    // The context menu holds the same commands.
    for (const char* name : { "UndoMenu", "RedoMenu", "CutMenu", "CopyMenu", "PasteMenu", "DelMenu", "SelAllMenu",
             "PasteBookMarkMenu", "GotoMarkMenu" })
        EXPECT_TRUE(w->PopupMenu1->actions().contains(w->Action(QString::fromLatin1(name)))) << name;
    EXPECT_FALSE(w->Action(QStringLiteral("StopMenu"))->isVisible());
    EXPECT_TRUE(w->Action(QStringLiteral("ReportErrorsMenu"))->isChecked());
}

// The visible tool buttons as the user sees them: rows top to bottom, each left to right.
std::vector<std::vector<std::string>> toolRowsOf(TFormEditorRunAndCompile& w)
{
    std::map<int, std::map<int, std::string>> rows; // y -> x -> command
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QPoint at = bar->widgetForAction(a)->mapTo(&w, QPoint(0, 0));
            rows[at.y()][at.x()] = a->objectName().toStdString();
        }
    }
    std::vector<std::vector<std::string>> out;
    for (const auto& row : rows) {
        out.emplace_back();
        for (const auto& cell : row.second)
            out.back().push_back(cell.second);
    }
    return out;
}

// The nine buttons stand in one row in every mode: the window is wide enough for them.
TEST_F(EditorWindowTest, ToolBarIsOneRow)
{
    using Rows = std::vector<std::vector<std::string>>;
    const Rows oneRow { { "NewMenu", "OpenMenu", "SaveMenu", "SaveAsMenu", "NewPrjMenu", "OpenPrjMenu", "SavePrjMenu",
        "RunMenu", "CompileMenu" } };
    for (const int tag : { 0, 1, 2 }) {
        const Rows& expected = oneRow;
        // Tag 2 asks for the script at once and closes without one.
        m_rec.openNames = { writeScript(QStringLiteral("rows.php"), "rows") };
        auto w = makeWindow(tag);
        w->resize(800, 560);
        w->show();
        QTest::qWait(50);
        ASSERT_TRUE(w->isVisible()) << "Tag " << tag;
        EXPECT_EQ(toolRowsOf(*w), expected) << "Tag " << tag;
        // The rows stay as built: no bar can be dragged into another row.
        for (QToolBar* bar : w->findChildren<QToolBar*>())
            EXPECT_FALSE(bar->isMovable()) << "Tag " << tag << " " << bar->objectName().toStdString();
        // The hidden Stop button comes back in its row when shown.
        w->Action(QStringLiteral("StopMenu"))->setVisible(true);
        QCoreApplication::processEvents();
        const Rows shown = toolRowsOf(*w);
        ASSERT_EQ(shown.size(), 1u) << "Tag " << tag;
        EXPECT_EQ(std::vector<std::string>(shown[0].end() - 3, shown[0].end()),
            (std::vector<std::string> { "RunMenu", "StopMenu", "CompileMenu" }))
            << "Tag " << tag;
    }
}

TEST_F(EditorWindowTest, DraggingTheScrollBarHintsTheTopLine)
{
    auto w = makeWindow();
    TScriptMemo& memo = *w->MemoEditorCompileAndRun1;
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("line %1").arg(i + 1);
    memo.setText(lines.join(QLatin1Char('\n')));
    w->resize(600, 400);
    w->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = memo.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);

    bar->setSliderDown(true);
    bar->setSliderPosition(120);
    EXPECT_EQ(memo.firstVisibleLine(), 120);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), memo.ScrollHint(120));
    EXPECT_TRUE(memo.ScrollHint(120).endsWith(QStringLiteral(" 121"))) << memo.ScrollHint(120).toStdString();

    // With lines 11..30 hidden the slider counts shown lines: the hint still names the text's line.
    memo.SendScintilla(QsciScintilla::SCI_HIDELINES, 10L, 29L);
    bar->setSliderPosition(200);
    EXPECT_EQ(QToolTip::text(), memo.ScrollHint(200));
    EXPECT_TRUE(QToolTip::text().endsWith(QStringLiteral(" 221"))) << QToolTip::text().toStdString();

    // Letting go of the slider takes the hint away.
    bar->setSliderDown(false);
    for (int i = 0; i < 40 && QToolTip::isVisible(); ++i)
        QTest::qWait(50);
    EXPECT_FALSE(QToolTip::isVisible());
}

} // namespace
} // namespace qlidetest
