/*
 * Splits a document or a table cell into RichItem records and edits the document through them.
 * itemsOf walks the children richChildren gives, turns each table into one Table item and passes
 * each paragraph to blockItems, which cuts every fragment at tabs and object replacement
 * characters. replaceItemText and copyCellContent work on document positions and each runs inside
 * one edit block, so each is a single undo step.
 */
#include "RichItems.h"

#include "RichStructure.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

namespace ql::richtext {
namespace {

void blockItems(const QTextBlock& block, std::vector<RichItem>& out)
{
    // The count before this paragraph shows afterwards whether it added any item at all.
    const size_t before = out.size();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QString text = fragment.text();
        const QTextCharFormat format = fragment.charFormat();
        qsizetype start = 0;
        // Emits the characters from start up to end as one Text item; nothing when the range is
        // empty, for example between two adjacent tabs.
        const auto textUpTo = [&](qsizetype end) {
            if (end > start) {
                RichItem item;
                item.position = fragment.position() + int(start);
                item.length = int(end - start);
                item.text = text.mid(start, end - start);
                item.charFormat = format;
                item.block = block;
                out.push_back(item);
            }
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            // Only tabs and U+FFFC split a fragment; every other character stays in the text run.
            if (c != u'\t' && c != 0xFFFC)
                continue;
            textUpTo(i);
            start = i + 1;
            // A U+FFFC without an image format yields no item and is left out of the surrounding
            // text.
            if (c == 0xFFFC && !format.isImageFormat())
                continue;
            RichItem item;
            item.kind = c == u'\t' ? RichItemKind::Tab : RichItemKind::Picture;
            item.position = fragment.position() + int(i);
            item.length = 1;
            item.charFormat = format;
            item.block = block;
            out.push_back(item);
        }
        textUpTo(text.size());
    }
    // An empty paragraph becomes one Text item of length 0 at the block's position, carrying the
    // block's character format.
    if (out.size() == before) {
        RichItem item;
        item.position = block.position();
        item.charFormat = block.charFormat();
        item.block = block;
        out.push_back(item);
    }
}

std::vector<RichItem> itemsOf(QTextFrame::iterator begin)
{
    std::vector<RichItem> items;
    for (const RichChild& child : richChildren(begin)) {
        if (child.table) {
            RichItem item;
            item.kind = RichItemKind::Table;
            item.table = child.table;
            item.position = child.table->firstPosition();
            // Spans the table from its first to its last position.
            item.length = child.table->lastPosition() - child.table->firstPosition();
            items.push_back(item);
        } else {
            blockItems(child.block, items);
        }
    }
    return items;
}

} // namespace

std::vector<RichItem> richItems(const QTextDocument& doc)
{
    return itemsOf(doc.rootFrame()->begin());
}

std::vector<RichItem> richItems(const QTextTableCell& cell)
{
    return itemsOf(cell.begin());
}

bool replaceItemText(QTextDocument& doc, const RichItem& item, const QString& text)
{
    if (item.kind != RichItemKind::Text)
        return false;
    // CR LF is tried first, so it counts as one break rather than two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = text.split(lineBreak);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    cursor.setPosition(item.position);
    cursor.setPosition(item.position + item.length, QTextCursor::KeepAnchor);
    const QTextBlockFormat blockFormat = item.block.blockFormat();
    const QTextCharFormat markFormat = item.block.charFormat();
    // The first line replaces the selection through insertText, or an empty first line just
    // removes it; each later line starts a new paragraph. Example: "a\nb" leaves "a" in place of
    // the item and "b" in a new paragraph after it.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(blockFormat, markFormat);
        if (!lines[i].isEmpty())
            cursor.insertText(lines[i], item.charFormat);
        else if (i == 0)
            cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    return true;
}

void copyCellContent(const QTextTableCell& from, const QTextTableCell& to)
{
    QTextCursor source = from.firstCursorPosition();
    // Selects the whole content of the source cell.
    source.setPosition(from.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    const QTextDocumentFragment copy = source.selection();
    // Kept so that the target's first paragraph can get the source's paragraph format back after
    // the insertion.
    const QTextBlockFormat firstFormat = from.firstCursorPosition().blockFormat();
    QTextCursor target = to.firstCursorPosition();
    target.beginEditBlock();
    // Removing the whole content leaves the target cell one empty paragraph, into which the
    // fragment goes.
    target.setPosition(to.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    target.removeSelectedText();
    target.insertFragment(copy);
    // A new cursor is needed because target now stands after the inserted content.
    QTextCursor first = to.firstCursorPosition();
    first.setBlockFormat(firstFormat);
    target.endEditBlock();
}

} // namespace ql::richtext
