/*
 * Exports a rich text document as plain text and as HTML. toPlainText walks the root frame's
 * paragraphs and tables. Paragraphs become lines ending in CRLF, and tables become rows of
 * tab-separated cells. Cell contents recurse through cellText and nestedTableText, which use '\n'
 * and spaces instead. toHtml works on a clone and gives each picture character a base64 data URL
 * built from pictureBytes, so the HTML carries its pictures inline.
 */
#include "RichCompanions.h"

#include "RichFormats.h"
#include "RichStructure.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <memory>

namespace ql::richtext {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// A paragraph's text without pictures; a line break inside it becomes lineBreak.
QString blockText(const QTextBlock& block, const QString& lineBreak)
{
    QString text = block.text();
    // U+FFFC is the character Qt puts where an image sits, and U+2028 is its in-paragraph line
    // break.
    text.remove(QChar(0xFFFC));
    text.replace(QChar(0x2028), lineBreak);
    return text;
}

// Declared ahead because cellText and nestedTableText call each other for tables inside cells.
QString cellText(const QTextTableCell& cell);

QString nestedTableText(const QTextTable& table)
{
    QStringList rows;
    for (int r = 0; r < table.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // cellAt returns a merged cell at every position it covers. Only its top-left position
            // gives text, so a cell spanning columns 0-1 yields "text" and "", and the columns
            // after it keep their places.
            cells << (cell.row() == r && cell.column() == c ? cellText(cell) : QString());
        }
        // Spaces rather than tabs, so a nested table adds no columns to the outer table's row.
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('\n'));
}

QString cellText(const QTextTableCell& cell)
{
    QStringList parts;
    for (const RichChild& child : richChildren(cell.begin()))
        parts << (child.table ? nestedTableText(*child.table) : blockText(child.block, QStringLiteral("\n")));
    return parts.join(QLatin1Char('\n'));
}

void appendTable(QString& out, const QTextTable& table)
{
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            if (c > 0)
                out += QLatin1Char('\t');
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() == r && cell.column() == c)
                out += cellText(cell); // a cell covered by a merge stays empty
        }
        // The last row also ends with CRLF, so the next paragraph starts on its own line.
        out += kLineEnd;
    }
}

} // namespace

QString toPlainText(const QTextDocument& doc)
{
    QString out;
    const std::vector<RichChild> children = richChildren(doc.rootFrame()->begin());
    for (size_t i = 0; i < children.size(); ++i) {
        const RichChild& child = children[i];
        if (child.table) {
            appendTable(out, *child.table);
            continue;
        }
        const QString line = blockText(child.block, kLineEnd);
        if (i + 1 == children.size() && line.isEmpty())
            break; // the paragraph Qt keeps after everything
        out += line + kLineEnd;
    }
    return out;
}

QString toHtml(const QTextDocument& doc)
{
    // A clone, so the caller's document keeps its picture names.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    struct Picture {
        int position;
        QTextImageFormat format;
    };
    std::vector<Picture> pictures;
    // All positions are gathered before any format changes. Setting a format does not change the
    // text length, so these positions stay valid.
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            // Adjacent pictures with the same format form one fragment with one character each. A
            // fragment of length 2 at p gives entries p and p+1.
            for (int i = 0; i < f.length(); ++i)
                pictures.push_back({ f.position() + i, f.charFormat().toImageFormat() });
        }
    for (Picture& p : pictures) {
        const QByteArray bytes = pictureBytes(doc, p.format);
        // A picture without bytes keeps its original name.
        if (bytes.isEmpty())
            continue;
        const char* type = pictureKind(bytes) == PictureKind::Jpeg ? "image/jpeg" : "image/png";
        p.format.setName(
            QStringLiteral("data:%1;base64,%2").arg(QLatin1StringView(type), QString::fromLatin1(bytes.toBase64())));
        QTextCursor cursor(copy.get());
        cursor.setPosition(p.position);
        // Selects just the one picture character, so only its format changes.
        cursor.setPosition(p.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(p.format);
    }
    return copy->toHtml();
}

} // namespace ql::richtext
