#include "XLMemo.h"

#include "XLEditorSupport.h"
#include "XLSheet.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace ql {

using namespace xleditors;

TXLMemo::TXLMemo(QWidget* parent)
    : QTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
    connect(this, &QTextEdit::textChanged, this, [this] { FitHeight(); });
    UpdateMargins();
}

void TXLMemo::SetIndent(int value)
{
    if (value == m_indent)
        return;
    m_indent = value;
    UpdateMargins();
}

void TXLMemo::SetAlignment(THorzAlign value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    UpdateMargins();
}

void TXLMemo::UpdateMargins()
{
    const TXLMargins m = XLMarginsByAlignment(m_indent, 0, m_alignment);
    setViewportMargins(m.Left, 0, m.Right, 0);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(XLQtAlignment(m_alignment));
    document()->setDefaultTextOption(option);
}

void TXLMemo::FitHeight()
{
    if (m_fitting)
        return;
    m_fitting = true;
    // "." makes a trailing empty line count.
    resize(width(), XLFittedHeight(this, toPlainText() + u'.', m_indent, m_alignment));
    m_fitting = false;
}

void TXLMemo::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateMargins();
        FitHeight();
    }
}

void TXLMemo::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // Another width wraps the text into another number of lines.
    if (event->size().width() != event->oldSize().width())
        FitHeight();
}

void TXLMemo::keyPressEvent(QKeyEvent* event)
{
    // The memo shows all its lines, so a page is the whole text. Qt's own page step measures the
    // viewport of a fitted, scroll-less edit and can leave the cursor beyond the document's end.
    const int key = event->key();
    if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        && !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        QTextCursor c = textCursor();
        c.movePosition(key == Qt::Key_PageUp ? QTextCursor::Start : QTextCursor::End,
            event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(c);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TXLMemo::EditorLoad(TXLCell* cell)
{
    if (auto* list = dynamic_cast<TXLStringList*>(cell->GetAsObject()))
        setPlainText(ItemsOf(*list).join(u'\n'));
    else
        setPlainText(ToControlBreaks(ValueText(cell)));
    m_loadedText = document()->toRawText();
    // The caret after the text, as a line editor leaves it: F2 goes on writing at the end.
    moveCursor(QTextCursor::End);
    UpdateMargins();
    FitHeight();
    QMetaObject::invokeMethod(
        this,
        [this] {
            QTextCursor cursor = textCursor();
            cursor.clearSelection();
            setTextCursor(cursor);
        },
        Qt::QueuedConnection);
}

void TXLMemo::EditorStore(TXLCell* cell)
{
    // The raw text keeps no-break spaces, which the plain text turns into blanks.
    QString text = document()->toRawText();
    // Stored back unchanged, a text with bare line feeds would get CR LF breaks.
    if (text == m_loadedText)
        return;
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text = ToCellBreaks(text);
    XLStoreCellValue(cell, ql::Variant::fromString(text), text);
}

void TXLMemo::EditorLayout(const TXLLayout& layout)
{
    SetIndent(layout.Indent);
    SetAlignment(layout.HorzAlign);
}

} // namespace ql
