/*
 * Flattens a frame's content into paragraphs and tables in document order. collect descends into
 * frames that are not tables, so their paragraphs appear as the parent's, and stops at tables,
 * which appear once each without their cells. richChildren then drops the one empty paragraph Qt
 * keeps before a leading table.
 */
#include "RichStructure.h"

#include <QTextTable>

namespace ql::richtext {
namespace {

void collect(QTextFrame::iterator it, std::vector<RichChild>& out)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(frame))
                out.push_back({ {}, table });
            else
                collect(frame->begin(), out);
        } else if (it.currentBlock().isValid()) {
            out.push_back({ it.currentBlock(), nullptr });
        }
    }
}

} // namespace

std::vector<RichChild> richChildren(QTextFrame::iterator begin)
{
    std::vector<RichChild> children;
    collect(begin, children);
    // A block's length counts its separator, so length 1 or less means no text; only the very
    // first child is dropped, and only when a table follows it.
    if (children.size() >= 2 && !children[0].table && children[0].block.length() <= 1 && children[1].table)
        children.erase(children.begin());
    return children;
}

} // namespace ql::richtext
