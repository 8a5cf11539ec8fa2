#include "ScriptMemo.h"

#include "ScriptHighlighter.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace ql::ide {
namespace {

QFont memoFont()
{
    QFont f(QStringLiteral("Courier New"));
    // Where that family is missing, the system's fixed-pitch font.
    if (!QFontInfo(f).fixedPitch())
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::TypeWriter);
    // Scintilla takes point sizes only: the pixel size in points of the screen.
    const qreal dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96.0;
    f.setPointSizeF(TScriptMemo::kFontPixels * 72.0 / dpi);
    return f;
}

} // namespace

TScriptMemo::TScriptMemo(QWidget* parent)
    : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("MemoEditorCompileAndRun1"));
    setUtf8(true);
    const QFont font = memoFont();
    setFont(font);
    m_highlighter = new TScriptHighlighter(this);
    m_highlighter->ApplyFont(font);
    setLexer(m_highlighter);

    setMarginType(0, NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginsFont(font);
    setMarginWidth(0, QStringLiteral("00000"));
    setMarginWidth(1, 14);
    m_bookmarkMarker = markerDefine(QsciScintilla::Circle, 1);
    setMarginMarkerMask(1, 1 << m_bookmarkMarker);

    setAutoIndent(true);
    setIndentationsUseTabs(false);
    setTabWidth(kTabBlanks);
    setIndentationWidth(kTabBlanks);
    // The caret may stand past the end of a line, as in a fixed-width text screen.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_RECTANGULARSELECTION | SCVS_USERACCESSIBLE);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 0L);
    SendScintilla(SCI_SETSCROLLWIDTH, long(QFontMetrics(font).horizontalAdvance(QLatin1Char('m')) * kScrollColumns));
    SendScintilla(SCI_SETCARETLINEVISIBLE, 0L);

    // While the scroll bar is dragged, a hint names the line that will stand at the top.
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &TScriptMemo::showScrollHint);
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [] { QToolTip::hideText(); });

    connect(this, &QsciScintilla::cursorPositionChanged, this, &TScriptMemo::StatusChange);
    connect(this, &QsciScintilla::selectionChanged, this, &TScriptMemo::StatusChange);
    connect(this, &QsciScintilla::modificationChanged, this, &TScriptMemo::StatusChange);
    // The caret has moved only once the edit is through: announced after it.
    connect(this, &QsciScintilla::textChanged, this, &TScriptMemo::StatusChange, Qt::QueuedConnection);
    connect(this, &QsciScintilla::textChanged, this, &TScriptMemo::followScriptKind);
}

void TScriptMemo::followScriptKind()
{
    // The host runs a text with "<?" anywhere as a template, any other as code: styled alike.
    const bool isTemplate = text().contains(QLatin1String("<?"));
    if (isTemplate == m_highlighter->IsTemplate())
        return;
    m_highlighter->SetTemplate(isTemplate);
    setLexer(m_highlighter);
}

void TScriptMemo::SetBookmark()
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    markerDeleteAll(m_bookmarkMarker);
    markerAdd(line, m_bookmarkMarker);
    m_bookmarkColumn = index;
}

bool TScriptMemo::HasBookmark() const
{
    return const_cast<TScriptMemo*>(this)->markerFindNext(0, 1 << m_bookmarkMarker) >= 0;
}

bool TScriptMemo::GotoBookmark()
{
    const int line = markerFindNext(0, 1 << m_bookmarkMarker);
    if (line < 0)
        return false;
    setCursorPosition(line, std::min(m_bookmarkColumn, lineLength(line)));
    ensureLineVisible(line);
    return true;
}

int TScriptMemo::CaretLine() const
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    return line + 1;
}

int TScriptMemo::CaretColumn() const
{
    // In characters, virtual space past the line end included.
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long past = SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, SendScintilla(SCI_GETMAINSELECTION));
    return int(SendScintilla(SCI_GETCOLUMN, pos) + past) + 1;
}

int TScriptMemo::SelectionStart() const
{
    const long start = SendScintilla(SCI_GETSELECTIONSTART);
    return int(SendScintilla(SCI_COUNTCHARACTERS, 0L, start));
}

QString TScriptMemo::ScrollHint(int sliderValue) const
{
    // The slider counts displayed lines; folded or wrapped text makes them differ from lines.
    const long line = SendScintilla(SCI_DOCLINEFROMVISIBLE, long(std::max(0, sliderValue)));
    return QCoreApplication::translate("TScriptMemo", "Строка %1").arg(line + 1);
}

void TScriptMemo::showScrollHint(int sliderValue)
{
    // Beside the slider, at the pointer's height: the pointer is on the slider while it is dragged.
    const QScrollBar* bar = verticalScrollBar();
    const QPoint at(bar->mapToGlobal(QPoint(0, 0)).x(), QCursor::pos().y());
    QToolTip::showText(at, ScrollHint(sliderValue), verticalScrollBar());
}

void TScriptMemo::scrollHalfPage(int direction, bool extend)
{
    const int half = std::max(1, int(SendScintilla(SCI_LINESONSCREEN)) / 2);
    for (int i = 0; i < half; ++i)
        SendScintilla(
            direction < 0 ? (extend ? SCI_LINEUPEXTEND : SCI_LINEUP) : (extend ? SCI_LINEDOWNEXTEND : SCI_LINEDOWN));
}

void TScriptMemo::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        const bool extend = event->modifiers() & Qt::ShiftModifier;
        scrollHalfPage(event->key() == Qt::Key_PageUp ? -1 : 1, extend);
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

} // namespace ql::ide
