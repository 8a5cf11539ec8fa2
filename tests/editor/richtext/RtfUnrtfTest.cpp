// unrtf (Debian package unrtf) as a reader that is not ours: what we write must read
// there too. Its text output shows the texts, cell by cell; its HTML output the Unicode
// characters (the text output prints only the low byte of a \uN).
#include "RichFormats.h"
#include "RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace ql::richtext;

namespace {

QString unrtf(const QByteArray& rtf, const char* mode)
{
    const QString program = QStandardPaths::findExecutable("unrtf");
    if (program.isEmpty())
        return QStringLiteral("unrtf is not installed (scripts/install-deps.sh installs it)");
    QTemporaryDir dir;
    const QString file = dir.filePath("doc.rtf");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size())
        return QStringLiteral("cannot write ") + file;
    out.close();
    QProcess p;
    // unrtf writes the pictures it meets into its working folder.
    p.setWorkingDirectory(dir.path());
    p.start(program, { mode, file });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("unrtf failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray sample()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies(QStringList { "Arial" });
    c.insertText("Report of {2024} \\ stock", f);
    c.insertBlock();
    c.insertText(QString::fromUtf8("Остатки на складе"), f);
    c.insertBlock();
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    c.insertImage(addPicture(doc, image));
    c.insertBlock();
    QTextTable* t = c.insertTable(2, 3, QTextTableFormat());
    t->mergeCells(0, 0, 2, 1);
    const char* texts[] = { "merged", "north", "south", nullptr, "east", "west" };
    for (int i = 0; i < 6; ++i) {
        if (!texts[i])
            continue;
        QTextTableCell cell = t->cellAt(i / 3, i % 3);
        CellProps p;
        p.hint = QStringLiteral("hint-%1").arg(i);
        p.border(CellSide::Bottom) = { 1, Qt::red, QTextFrameFormat::BorderStyle_Solid };
        setCellProps(cell, p);
        cell.firstCursorPosition().insertText(texts[i], f);
    }
    c.setPosition(t->lastPosition() + 1);
    c.insertText("The end", f);
    return writeRtf(doc);
}

TEST(RtfUnrtf, ReadsOurTextAndTableInOrder)
{
    const QString text = unrtf(sample(), "--text");
    const QString body = text.mid(text.indexOf("-----------------"));
    ASSERT_FALSE(body.isEmpty()) << text.toStdString();
    qsizetype at = 0;
    for (const char* part : { "Report of {2024} \\ stock", "merged", "north", "south", "east", "west", "The end" }) {
        const qsizetype found = body.indexOf(QLatin1StringView(part), at);
        EXPECT_GE(found, at) << part << " in\n" << body.toStdString();
        at = qMax(at, found);
    }
    // A row per line: the cells of one row on one line, the next row on the next.
    const QStringList lines = body.split('\n');
    const auto lineOf = [&](const char* part) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(QLatin1StringView(part)))
                return i;
        return qsizetype(-1);
    };
    EXPECT_EQ(lineOf("north"), lineOf("merged"));
    EXPECT_EQ(lineOf("south"), lineOf("merged"));
    EXPECT_EQ(lineOf("east"), lineOf("west"));
    EXPECT_GT(lineOf("east"), lineOf("merged"));
    // Our hints and the picture's bytes are no text to another reader.
    EXPECT_FALSE(body.contains("hint-")) << body.toStdString();
    EXPECT_FALSE(body.contains("89504e47"));
}

TEST(RtfUnrtf, ReadsOurUnicode)
{
    const QString html = unrtf(sample(), "--html");
    // "Остатки" as the code points unrtf writes as character references.
    EXPECT_TRUE(html.contains("&#1054;&#1089;&#1090;&#1072;&#1090;&#1082;&#1080;")) << html.toStdString();
}

} // namespace
