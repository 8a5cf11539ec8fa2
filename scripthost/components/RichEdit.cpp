/*
 * Implements the rich edit control and its line list, and registers both with the script class
 * table. The control turns Qt signals and mouse handling into script events: text changes, caret
 * or selection moves (one event per actual change), document size changes, and link hovering and
 * clicking. It keeps a guarded pointer to the clipboard data it last produced, so its destructor
 * can tell whether that data is still on the clipboard. TRichEditStrings treats each text block of
 * the edit's document as a line and edits it through text cursors, ignoring the empty block that a
 * final line break leaves.
 */
#include "RichEdit.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"
#include "PropAccess.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ql::comp {

// ---- the control ----

TRichEdit98::TRichEdit98(QWidget* parent)
    : QTextEdit(parent)
{
    // Both scroll bars start off; the ScrollBars property setter below turns each one back on as
    // needed.
    resize(185, 89);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking lets mouseMoveEvent run without a pressed button, which OnURLMove depends on.
    viewport()->setMouseTracking(true);
    // Tab moves the focus until WantTabs is set.
    setTabChangesFocus(true);
    // Fires for every change, including those made through Lines and the caption setter.
    connect(this, &QTextEdit::textChanged, this, [this] { raiseEvent(this, "OnChange"); });
    // Both signals can fire for one move; selectionMoved drops the repeat.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { selectionMoved(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] { selectionMoved(); });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this](const QSizeF& size) {
            // The requested rectangle is the document's size, rounded up, at (0,0): a layout of
            // 120.3 by 40.0 gives 0, 0, 121, 40.
            raiseEvent(this, "OnResizeRequest",
                { ql::Variant::fromInt(0), ql::Variant::fromInt(0), ql::Variant::fromInt(qCeil(size.width())),
                    ql::Variant::fromInt(qCeil(size.height())) });
        });
}

TRichEdit98::~TRichEdit98()
{
    // The QPointer turns null once the data is deleted, so the event is raised only while the
    // clipboard still holds the very object this edit created.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_copied && clipboard && clipboard->mimeData() == m_copied.data())
        raiseEvent(this, "OnSaveClipboard");
}

QMimeData* TRichEdit98::createMimeDataFromSelection() const
{
    // Qt calls this for copying and dragging; the method is const, hence the mutable pointer.
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    m_copied = data;
    return data;
}

void TRichEdit98::selectionMoved()
{
    // The caret and the selection move together; one notification for both.
    const QTextCursor c = textCursor();
    // Compares with the last reported caret and anchor; the first move after construction is
    // compared with 0 and 0.
    if (c.position() == m_lastPosition && c.anchor() == m_lastAnchor)
        return;
    m_lastPosition = c.position();
    m_lastAnchor = c.anchor();
    raiseEvent(this, "OnSelectionChange");
}

int TRichEdit98::charAtPos(QPoint at) const
{
    // The layout works in document coordinates, so the scroll offsets are added to the viewport
    // point.
    const QPoint inDocument = at + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
}

QString TRichEdit98::wordAt(int position, int& start, int& end) const
{
    const QString text = document()->toPlainText();
    start = end = position;
    // start and end are already set to position, so an empty result leaves both there; a position
    // on the space right after a word gives an empty result.
    if (position < 0 || position >= text.size() || !text[position].isLetterOrNumber())
        return {};
    // For "ab cd" and position 4, the scans give start 3, end 5 and the result "cd".
    while (start > 0 && text[start - 1].isLetterOrNumber())
        --start;
    while (end < text.size() && text[end].isLetterOrNumber())
        ++end;
    return text.mid(start, end - start);
}

int TRichEdit98::findText(const QString& text, int start, int length) const
{
    if (text.isEmpty())
        return -1;
    const QString all = document()->toPlainText();
    // The search itself runs to the end of the text; length only limits where the match may end.
    const int found = int(all.indexOf(text, std::max(0, start), Qt::CaseInsensitive));
    if (found < 0)
        return -1;
    // For "Hello world", text "world", start 0 and length 8: found is 6, 6 + 5 = 11 > 8, so the
    // result is -1.
    if (length >= 0 && found + text.size() > start + length)
        return -1;
    return found;
}

void TRichEdit98::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    const QString link = anchorAt(event->position().toPoint());
    // m_lastLink is updated on every move, so the event fires once on entering a link and again
    // only after leaving it or reaching a different one.
    if (!link.isEmpty() && link != m_lastLink)
        raiseEvent(this, "OnURLMove", { ql::Variant::fromString(link) });
    m_lastLink = link;
}

void TRichEdit98::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    // The base handling runs first; only a left-button release over a link raises OnURLClick.
    if (event->button() != Qt::LeftButton)
        return;
    const QString link = anchorAt(event->position().toPoint());
    if (!link.isEmpty())
        raiseEvent(this, "OnURLClick", { ql::Variant::fromString(link) });
}

// ---- the lines ----

const ClassInfo& TRichEditStrings::scriptClass() const
{
    // Looked up once and cached; the class must already be declared at the first call.
    static const ClassInfo* cls = findClassInfo("TRichEditStrings");
    return *cls;
}

int TRichEditStrings::Count() const
{
    const QTextDocument* doc = m_edit->document();
    if (doc->isEmpty())
        return 0;
    const int blocks = doc->blockCount();
    // A text ending in a line break has an empty last block that is not a line: "a\nb\n" has 3
    // blocks and a Count of 2.
    return doc->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

QString TRichEditStrings::Get(int index) const
{
    checkIndex(index, Count());
    // Line numbers equal block numbers, since every line is one paragraph.
    return m_edit->document()->findBlockByNumber(index).text();
}

void TRichEditStrings::Put(int index, const QString& text)
{
    checkIndex(index, Count());
    QTextCursor c(m_edit->document()->findBlockByNumber(index));
    // Selecting to the end of the block stops before the paragraph separator, so only the text is
    // replaced and the line break stays.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(text);
}

void TRichEditStrings::Insert(int index, const QString& text)
{
    const int count = Count();
    checkIndex(index, count + 1);
    QTextDocument* doc = m_edit->document();
    // Before an existing line, the text goes to the start of that block and the new block splits
    // it off: lines "a", "b" with Insert(1, "x") become "a", "x", "b".
    if (index < count) {
        QTextCursor c(doc->findBlockByNumber(index));
        c.insertText(text);
        c.insertBlock();
        return;
    }
    // After the last line: the empty paragraph that a final line break leaves takes the text.
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    // A last line without a line break gets one first; then the text and a break follow, so "a"
    // becomes "a\nx\n" with a Count of 2.
    if (!doc->isEmpty() && !doc->lastBlock().text().isEmpty())
        c.insertBlock();
    c.insertText(text);
    c.insertBlock();
}

void TRichEditStrings::Delete(int index)
{
    checkIndex(index, Count());
    QTextDocument* doc = m_edit->document();
    QTextCursor c(doc->findBlockByNumber(index));
    // Selects through the paragraph separator to the next block's start; on the last block there
    // is no next block and the cursor stays put.
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    if (c.position() == c.anchor()) // the last paragraph: take the line break before it
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

void TRichEditStrings::Clear()
{
    // Removes all text, so Count then reports 0.
    m_edit->clear();
}

// ---- class table ----

void declareRichEditClasses()
{
    // Declared only by name, base and binding; its lines come from the TStrings methods above.
    ClassInfo& strings = declareClassInfo("TRichEditStrings", "TStrings", Binding::Persistent);
    (void)strings;

    ClassInfo& rich
        = declareClassInfo("TRichEdit98", "TCustomMemo", Binding::QObject, &TRichEdit98::staticMetaObject);
    // The owner argument is not used.
    rich.createComponent = [](QObject*) -> QObject* { return new TRichEdit98; };
    rich.caption = [](QObject& o) { return static_cast<QTextEdit&>(o).toPlainText(); };
    // Setting the caption replaces the text as plain text, which drops any formatting.
    rich.setCaption = [](QObject& o, const QString& t) { static_cast<QTextEdit&>(o).setPlainText(t); };
    // own collects the properties defined here; publishInOrder receives it together with the
    // published names.
    ClassInfo own;
    ClassBuilder<TRichEdit98> b(own);
    auto lines = [](TRichEdit98& r) -> TRichEditStrings& {
        // The TRichEditStrings part is reached through componentPart under the name Lines, with a
        // factory that builds one on this edit.
        return componentPart<TRichEditStrings>(&r, "Lines", [&r] { return new TRichEditStrings(&r); });
    };
    // Alignment and MaxLength are declared with stored and have no accessor on the widget here.
    b.stored("Alignment", enumType("TAlignment", { "taLeftJustify", "taRightJustify", "taCenter" }))
        .stored("HideScrollBars", tBoolean(), PropValue::ofOrd(1))
        .object("Lines", "TStrings", [lines](TRichEdit98& r) { return ObjectRef(&lines(r)); },
            [lines](TRichEdit98& r, const ObjectRef& v) { lines(r).Assign(v); })
        .stored("MaxLength", tInteger())
        .boolean("PlainText", [](TRichEdit98& r) { return !r.acceptRichText(); },
            [](TRichEdit98& r, bool v) { r.setAcceptRichText(!v); })
        .boolean("ReadOnly", [](TRichEdit98& r) { return r.isReadOnly(); },
            [](TRichEdit98& r, bool v) { r.setReadOnly(v); })
        .ord("ScrollBars", enumType("TScrollStyle", { "ssNone", "ssHorizontal", "ssVertical", "ssBoth" }),
            [](TRichEdit98& r) {
                // Bit 1 is the horizontal bar and bit 2 the vertical one, matching the enum order;
                // any policy other than always-off counts as on.
                const bool h = r.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                const bool v = r.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                return int64_t((h ? 1 : 0) + (v ? 2 : 0));
            },
            [](TRichEdit98& r, int64_t v) {
                // ssVertical (2) turns the horizontal bar off and lets the vertical one show as
                // needed.
                r.setHorizontalScrollBarPolicy(v & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
                r.setVerticalScrollBarPolicy(v & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            })
        .stored("WantReturns", tBoolean(), PropValue::ofOrd(1))
        .boolean("WantTabs", [](TRichEdit98& r) { return !r.tabChangesFocus(); },
            [](TRichEdit98& r, bool v) { r.setTabChangesFocus(!v); })
        .boolean("WordWrap", [](TRichEdit98& r) { return r.lineWrapMode() != QTextEdit::NoWrap; },
            [](TRichEdit98& r, bool v) { r.setLineWrapMode(v ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); });
    publishInOrder(rich,
        "Align Alignment Anchors BevelEdges BevelInner BevelKind BevelOuter BiDiMode BorderStyle Color=clWindow "
        "Constraints Ctl3D DragCursor DragKind DragMode Enabled Font HideScrollBars HideSelection ImeMode ImeName Lines "
        "MaxLength OEMConvert ParentBiDiMode ParentColor=False ParentCtl3D ParentFont ParentShowHint PlainText "
        "PopupMenu ReadOnly ScrollBars ShowHint TabOrder TabStop=True Visible WantReturns WantTabs WordWrap "
        "OnChange OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit "
        "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp "
        "OnResizeRequest:TRichEditResizeEvent "
        "OnSaveClipboard:TRichEditSaveClipboard OnSelectionChange OnStartDock OnStartDrag "
        "OnURLClick:TURLClickEvent OnURLMove:TURLMoveEvent",
        &own);
}

} // namespace ql::comp
