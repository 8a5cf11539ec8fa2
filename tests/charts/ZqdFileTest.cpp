/*
 * Tests the chart file format: writing a document to bytes, reading bytes back into a document,
 * and refusing damaged input. shopBar rebuilds the chart stored as the golden sample, and
 * everything covers every series kind and awkward texts. ChartFileBytes, ReadChartBytes,
 * SaveChartFile and LoadChartFile are checked for exact bytes, round trips and refusals. Each
 * refusal carries a ChartFileError that ChartFileErrorText turns into a message. A refused read
 * must leave the given document untouched. As withPayload builds it, a file is a 4-byte mark, a
 * version byte and three zero bytes, a 32-bit little-endian payload length, the payload, and the
 * payload's CRC-32.
 */
#include "ZqdFile.h"

#include "ChartsSandbox.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace ql::charts;

namespace {

// Colour is taken as ARGB, so alpha is part of what the round trip has to keep.
SeriesFormat series(SeriesKind kind, const QString& title, QRgb colour, int width, bool marks)
{
    SeriesFormat s;
    s.Kind = kind;
    s.Title = title;
    s.Colour = QColor::fromRgba(colour);
    s.LineWidth = width;
    s.MarksVisible = marks;
    return s;
}

void fillRows(TChartDocument& doc, const std::vector<QStringList>& rows)
{
    // There is one value column for each series, set before the rows. Each row list fills cells
    // from ColourColumn onward: point colour, label, then the values.
    doc.Grid.SetValueColumnCount(int(doc.Series.size()));
    doc.Grid.SetRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            doc.Grid.SetCell(TChartGrid::ColourColumn + c, r, rows[size_t(r)][c]);
}

// The chart tests/data/charts/make_fixtures.py writes as shop_bar.zqd.
TChartDocument shopBar()
{
    TChartDocument doc;
    doc.Title = QStringLiteral("Продажи за неделю");
    doc.BottomAxisTitle = QStringLiteral("Товар");
    doc.LeftAxisTitle = QStringLiteral("Штук");
    doc.LegendVisible = true;
    doc.Legend = LegendPlace::Bottom;
    doc.GridBands = true;
    doc.Series = { series(SeriesKind::Bar, QStringLiteral("Магазин 1"), 0xFF4472C4, 2, true),
        series(SeriesKind::Bar, QStringLiteral("Магазин 2"), 0xFFED7D31, 2, false) };
    fillRows(doc,
        { { "", "Хлеб", "10", "4" }, { "255", "Молоко", "25,5", "6" }, { "", "Сыр", "7", "12" },
            { "", "Чай", "14", "3" } });
    return doc;
}

// Every kind, every legend place, texts that are empty, long or not Latin.
TChartDocument everything()
{
    TChartDocument doc;
    // The title has 3000 non-Latin characters, so a text length well past one byte is exercised.
    doc.Title = QString(3000, QChar(u'Ж'));
    doc.LegendVisible = false;
    doc.Legend = LegendPlace::Left;
    doc.GridBands = false;
    for (int k = 0; k < SeriesKindCount; ++k)
        doc.Series.push_back(series(SeriesKind(k), QStringLiteral("ряд ") + QString::number(k),
            qRgba(10 * k, 20, 30, 128 + k), 1 + k * 3, k % 2 == 1));
    std::vector<QStringList> rows;
    for (int r = 0; r < 40; ++r) {
        // Only every third row has a point colour. Row 0, for example, gets "1" and row 3 gets
        // "3001".
        QStringList row { r % 3 ? QString() : QString::number(r * 1000 + 1),
            QStringLiteral("метка ✓ ") + QString::number(r) };
        for (int k = 0; k < SeriesKindCount; ++k)
            row << (r == k ? QString() : QString::number(r * 0.5 - k, 'g', 10));
        rows.push_back(row);
    }
    fillRows(doc, rows);
    return doc;
}

} // namespace

TEST(ZqdFile, WritesTheDocumentedLayoutByteForByte)
{
    const std::string golden = qltest::readFileBytes(qltest::dataPath(QStringLiteral("charts/shop_bar.zqd")));
    ASSERT_FALSE(golden.empty());
    const QByteArray written = ChartFileBytes(shopBar());
    // Compared as std::string so a mismatch shows the bytes, not only a size.
    EXPECT_EQ(std::string(written.constData(), size_t(written.size())), golden);

    TChartDocument read;
    ASSERT_TRUE(ReadChartBytes(QByteArray::fromStdString(golden), read).Ok());
    // Reading the golden bytes must give back the same document that produced them, so the format
    // is checked in both directions.
    EXPECT_TRUE(read == shopBar());
}

TEST(ZqdFile, ReadsTheOtherSampleCharts)
{
    TChartDocument pie;
    ASSERT_TRUE(LoadChartFile(qltest::dataPath(QStringLiteral("charts/shop_pie.zqd")), pie).Ok());
    ASSERT_EQ(pie.Series.size(), 1u);
    EXPECT_EQ(pie.Series[0].Kind, SeriesKind::Pie);
    EXPECT_EQ(pie.Grid.RowCount(), 4);
    // Row 2 of the pie sample has a point colour of pure green.
    EXPECT_EQ(pie.Grid.PointColour(2), QColor(0, 255, 0));

    TChartDocument line;
    ASSERT_TRUE(LoadChartFile(qltest::dataPath(QStringLiteral("charts/shop_line.zqd")), line).Ok());
    ASSERT_EQ(line.Series.size(), 2u);
    EXPECT_EQ(line.Series[0].LineWidth, 3);
    EXPECT_EQ(line.Grid.Label(3), QStringLiteral("Чт"));
    EXPECT_FALSE(line.Grid.Value(0, 3));
    EXPECT_EQ(line.Grid.Value(1, 4), 44);
}

TEST(ZqdFile, SaveAndLoadKeepEverything)
{
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/all.zqd");
    const TChartDocument doc = everything();
    ASSERT_TRUE(doc.CheckConsistency());
    ASSERT_TRUE(SaveChartFile(file, doc).Ok());
    TChartDocument read;
    ASSERT_TRUE(LoadChartFile(file, read).Ok());
    EXPECT_TRUE(read == doc);

    // An empty chart too.
    ASSERT_TRUE(SaveChartFile(file, TChartDocument()).Ok());
    // read is filled with the large document first. Loading the empty chart then has to replace
    // everything, not merge into it.
    read = doc;
    ASSERT_TRUE(LoadChartFile(file, read).Ok());
    EXPECT_TRUE(read == TChartDocument());
}

// A file cut short anywhere, or with any one byte changed, is refused, and the document
// the reader was given stays as it was.
TEST(ZqdFile, RefusesEveryCutAndEveryChangedByte)
{
    const QByteArray good = ChartFileBytes(shopBar());
    const TChartDocument before = everything();
    for (qsizetype n = 0; n < good.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        TChartDocument doc = before;
        const ChartFileResult r = ReadChartBytes(good.first(n), doc);
        // Fewer than 4 bytes cannot hold the file mark, so the input is not a chart file at all.
        // Any longer cut counts as a damaged chart.
        EXPECT_EQ(r.Error, n < 4 ? ChartFileError::NotAChartFile : ChartFileError::Damaged);
        EXPECT_TRUE(doc == before);
    }
    for (qsizetype i = 0; i < good.size(); ++i) {
        SCOPED_TRACE("byte " + std::to_string(i));
        QByteArray bad = good;
        // XOR with 0x41 changes two bits of every byte in turn. Mark, version, length, payload and
        // checksum are each altered once.
        bad[i] = char(bad[i] ^ 0x41);
        TChartDocument doc = before;
        EXPECT_FALSE(ReadChartBytes(bad, doc).Ok());
        EXPECT_TRUE(doc == before);
    }
    TChartDocument doc;
    // A trailing byte after a complete file is also damage, so the length field must match the
    // real size exactly.
    EXPECT_EQ(ReadChartBytes(good + "x", doc).Error, ChartFileError::Damaged);
}

TEST(ZqdFile, NamesTheReasonForARefusal)
{
    QByteArray newer = ChartFileBytes(shopBar());
    // Byte 4 is the version byte, so one above ZqdVersion gives the "newer version" refusal and
    // its Russian message.
    newer[4] = char(ZqdVersion + 1);
    TChartDocument doc;
    const ChartFileResult r = ReadChartBytes(newer, doc);
    EXPECT_EQ(r.Error, ChartFileError::NewerVersion);
    EXPECT_EQ(ChartFileErrorText(r), QStringLiteral("файл записан более новой версией программы"));

    // The length is given explicitly because the literal holds zero bytes, which would otherwise
    // end it early.
    EXPECT_EQ(ReadChartBytes(QByteArray("MB\0\0 not a chart", 16), doc).Error, ChartFileError::NotAChartFile);

    const ChartFileResult missing = LoadChartFile(QStringLiteral("/nonexistent/chart.zqd"), doc);
    EXPECT_EQ(missing.Error, ChartFileError::CannotRead);
    EXPECT_FALSE(ChartFileErrorText(missing).isEmpty());

    const ChartFileResult unwritable = SaveChartFile(QStringLiteral("/nonexistent/folder/chart.zqd"), shopBar());
    EXPECT_EQ(unwritable.Error, ChartFileError::CannotWrite);
    EXPECT_FALSE(ChartFileErrorText(unwritable).isEmpty());
}

// A row count or a text length the remaining bytes cannot hold is refused before anything
// is allocated for it.
TEST(ZqdFile, RefusesCountsTheBytesCannotHold)
{
    const auto withPayload = [](const QByteArray& payload) {
        QByteArray file("ZQD\x1A", 4);
        const auto put32 = [&file](quint32 v) {
            for (int i = 0; i < 4; ++i)
                file.append(char(v >> (8 * i)));
        };
        file.append(char(1)).append(char(0)).append(char(0)).append(char(0));
        // The length field and the CRC-32 both match the payload. The only refusal left is the
        // payload's own content.
        put32(quint32(payload.size()));
        file.append(payload);
        put32(
            quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()), uInt(payload.size()))));
        return file;
    };
    const QByteArray header(15, '\0'); // three empty texts, legend off, right, no bands
    QByteArray hugeRows = header;
    // The row count is 0x7FFFFFFF, little-endian, with only a few bytes after it. The reader must
    // refuse it by comparing with the remaining bytes, not by trying to allocate.
    hugeRows.append(QByteArray("\0\0\0\0\xFF\xFF\xFF\x7F", 8)); // no series, 2^31 - 1 rows
    TChartDocument doc;
    EXPECT_EQ(ReadChartBytes(withPayload(hugeRows), doc).Error, ChartFileError::Damaged);

    // The first text's length field is 0xFFFFFFFF. The rest of the header follows unchanged.
    QByteArray hugeText("\xFF\xFF\xFF\xFF", 4);
    hugeText.append(header.mid(4));
    EXPECT_EQ(ReadChartBytes(withPayload(hugeText), doc).Error, ChartFileError::Damaged);

    QByteArray badKind = header;
    badKind.append(QByteArray("\1\0\0\0\7", 5)); // one series of kind 7
    // The test relies on 7 not being one of the series kinds.
    EXPECT_EQ(ReadChartBytes(withPayload(badKind), doc).Error, ChartFileError::Damaged);

    QByteArray fine = header;
    // Zero series and zero rows: the smallest payload that is accepted.
    fine.append(QByteArray(8, '\0'));
    EXPECT_TRUE(ReadChartBytes(withPayload(fine), doc).Ok());
}
