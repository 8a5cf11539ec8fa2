/*
 * Tests the binary sheet stream that SaveSheetData writes and LoadSheetData and TXLSheet::ReadData
 * read, covering exact bytes, round trips and the refusal of damaged input. StreamBytes builds the
 * expected little-endian bytes field by field, so each writer is checked against a layout spelled
 * out independently. Sheets first get the editor's base styles from SetEditorStyles, which
 * EditorPrefix mirrors byte for byte. Everything fills a sheet with every feature for the fixture
 * and error tests. A failed read must throw EXLGridError and leave no cells, ranges, hints or
 * layer items, while the counts, sizes and base styles stay as they were.
 */
#include "XLSheetStream.h"
#include "TestSupport.h"
#include "XLPictures.h"
#include "XLValues.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace ql;

namespace {

// Builds expected streams field by field, independently of the writer.
struct StreamBytes {
    // The accumulated bytes. Every writer below appends to them and returns *this, so fields can
    // be chained.
    QByteArray b;
    StreamBytes& u8(uint8_t v)
    {
        b.append(char(v));
        return *this;
    }
    // Values are written least significant byte first, so u16(0x1234) appends 34 12.
    StreamBytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    StreamBytes& i32(int32_t v)
    {
        const uint32_t u = uint32_t(v);
        return u8(uint8_t(u)).u8(uint8_t(u >> 8)).u8(uint8_t(u >> 16)).u8(uint8_t(u >> 24));
    }
    // Writes the low 32 bits, then the high 32 bits. For example, i64(-50001) gives the low word
    // -50001 and the high word -1.
    StreamBytes& i64(int64_t v) { return i32(int32_t(uint64_t(v))).i32(int32_t(uint64_t(v) >> 32)); }
    StreamBytes& f64(double v)
    {
        // memcpy copies the double's bit pattern, and i64 then orders it little-endian, so the
        // result does not depend on the host's byte order.
        int64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        return i64(bits);
    }
    StreamBytes& str(std::string_view s)
    {
        // A string is a 32-bit length followed by its bytes, with no terminator: str("abc") is 03
        // 00 00 00 61 62 63.
        i32(int32_t(s.size()));
        b.append(s.data(), qsizetype(s.size()));
        return *this;
    }
    StreamBytes& raw(const QByteArray& a)
    {
        b.append(a);
        return *this;
    }
    // A rectangle is left, top, right and bottom, each as an i32.
    StreamBytes& rect(int l, int t, int r, int bottom) { return i32(l).i32(t).i32(r).i32(bottom); }
    // A block around a payload: the length counts itself.
    StreamBytes& block(const StreamBytes& payload) { return i32(int32_t(payload.b.size() + 4)).raw(payload.b); }
};

// The tests expect a class number to be the sum of the bytes of the class name, so ClassId("ab")
// is 97 + 98 = 195. The tests compute it here rather than ask the writer.
int ClassId(const char* name)
{
    int sum = 0;
    for (const char* p = name; *p; ++p)
        sum += static_cast<unsigned char>(*p);
    return sum;
}

// Base styles as the database editor's sheet has them.
void SetEditorStyles(TXLCustomSheet& sheet)
{
    // Both base styles get the same font and error colour. Every other setting is chosen by
    // IsClient.
    for (TXLBaseStyle* s : { sheet.BaseClientStyle(), sheet.BaseTitleStyle() }) {
        const bool client = s->IsClient();
        s->SetCellClass(client ? &XLCellClasses::TXLCStrings : &XLCellClasses::TXLCString);
        s->SetFormat(client ? ql::AnsiString() : ql::AnsiString("0"));
        TFont* font = s->GetFont();
        font->SetName("Arial");
        font->SetCharset(1);
        font->SetStyle({});
        font->SetHeight(-13);
        font->SetColor(clWindowText);
        s->SetColor(client ? clWindow : clBtnFace);
        s->SetFrame(client ? frNone : frFlatUp);
        s->SetLayout(TXLLayout { haLeft, vaTop, 0, client ? wmWrapWords : wmEllipsis });
        s->SetErrorColor(clRed);
        s->SetLinesColor(client ? clBtnFace : clBlack);
    }
    // Clears the modified flag whatever the setters above did, so tests start from an unmodified
    // sheet.
    sheet.SetModified(false);
}

// The base style payload of SetEditorStyles, from the layout of the stream.
StreamBytes EditorStyleBlock(bool client)
{
    StreamBytes p;
    // The fields follow the writer's order. The constants are used as they stand and are compared
    // byte for byte with the writer's output.
    p.u16(0x03FF);
    p.str("Arial").i32(1).i32(0).i32(-13).i32(int32_t(0xFF000008u));
    p.i32(ClassId(client ? "TXLCStrings" : "TXLCString")).i32(0);
    // The client block carries -1 and an empty string where the title block carries a single 0.
    // That makes it four bytes longer: 103 bytes against 99, length fields included.
    if (client)
        p.i32(-1).str("");
    else
        p.i32(0);
    for (int side = 0; side < 8; ++side)
        p.i32(0);
    p.i32(client ? int32_t(0xFF000005u) : int32_t(0xFF00000Fu));
    p.i32(client ? frNone : frFlatUp);
    p.i32(0);
    p.i32(int32_t(TXLLayout { haLeft, vaTop, 0, client ? wmWrapWords : wmEllipsis }.Pack()));
    p.i32(0x0000FF).i32(client ? int32_t(0xFF00000Fu) : 0);
    // Wrapped with block, so the length field counts its own four bytes plus the payload.
    return StreamBytes().block(p);
}

// Signature, both base styles and a size flags byte of 0.
StreamBytes EditorPrefix()
{
    StreamBytes b;
    // The four signature bytes are written raw, with no length. The last one is the byte that
    // VersionByteIsNotChecked alters.
    b.b.append("XLG\x16", 4);
    // The client block comes before the title block, followed by a size flags byte of 0, matching
    // a sheet that was never given explicit sizes.
    b.raw(EditorStyleBlock(true).b).raw(EditorStyleBlock(false).b).u8(0);
    return b;
}

// A default sheet with the editor styles. The byte-exact tests start from it so that EditorPrefix
// matches what is written.
std::unique_ptr<TXLSheet> EditorSheet()
{
    auto sheet = std::make_unique<TXLSheet>();
    SetEditorStyles(*sheet);
    return sheet;
}

QByteArray Save(TXLCustomSheet& sheet)
{
    return SaveSheetData(sheet);
}

// A sheet that read a stream it could not take holds no cells and nothing else of the stream.
void ExpectNothingLoaded(TXLCustomSheet& sheet)
{
    for (TXLSector s : { sCols, sRows, sTitle, sClient }) {
        TXLSection* section = sheet.Section(s);
        EXPECT_TRUE(section->IsEmpty());
        EXPECT_TRUE(section->AllCells().empty());
        EXPECT_EQ(section->UnionCount(), 0);
        EXPECT_EQ(section->HintCount(), 0);
        // Layers are checked one by one, because a section can hold layer items without any cells.
        for (int layer = 0; layer < TXLSection::LayerCount; ++layer)
            EXPECT_TRUE(section->Layer(layer).IsEmpty());
    }
}

// Compares with a stored stream; on a difference the bytes are left in the temporary folder.
void ExpectMatchesFixture(const QByteArray& bytes, const char* name)
{
    const std::string fixture = qltest::readFileBytes(qltest::dataPath(QStringLiteral("grid/") + QLatin1String(name)));
    // Equal bytes pass silently. Only a difference writes a file.
    if (bytes == QByteArray::fromStdString(fixture))
        return;
    // The actual bytes go to name.actual in the temporary folder, where they can be compared with
    // the fixture or copied over it. The test still fails.
    const QString actual = QDir::temp().filePath(QLatin1String(name) + QStringLiteral(".actual"));
    qltest::writeFileBytes(actual, bytes.toStdString());
    ADD_FAILURE() << "the stream differs from grid/" << name << "; written: " << actual.toStdString();
}

// A grid view that counts only three notifications: InvalidateAll, SizesChanged with an empty axis
// set and skClient, and SelectionsChanged with a true flag. All other notifications are ignored.
class StreamRecorder : public IXLSheetView {
public:
    void InvalidateCells(TXLSector, const TXLRect&, bool) override { }
    void InvalidateSector(TXLSector) override { }
    void InvalidateAll() override { ++n["InvalidateAll"]; }
    void PrintLayoutChanged() override { }
    void SizesChanged(TXLAxes axes, TXLSizeKind kind) override
    {
        if (axes.IsEmpty() && kind == skClient)
            ++n["SizesChanged"];
    }
    void LineSizeChanged(TXLAxis, TXLSizeKind, int) override { }
    void SectorChanged(TXLSector, const std::optional<TXLRect>&) override { }
    void SheetDestroyed() override { }
    void StopEditing(TXLCell*) override { }
    void SelectionsChanged(bool flag) override
    {
        if (flag)
            ++n["SelectionsChanged"];
    }
    // Counts keyed by method name. They are read with operator[], so a notification that was never
    // sent reads 0.
    std::map<std::string, int> n;
};

// A 1x1 bitmap file, 24 bits per pixel, one red pixel.
QByteArray TinyBitmap()
{
    // The BMP file header: the magic, a file size of 58 = 14 + 40 + 4, a reserved field, and a
    // pixel data offset of 54 = 14 + 40.
    StreamBytes b;
    b.u8('B').u8('M').i32(58).i32(0).i32(54);
    // The info header: size 40, 1 x 1 pixels, one plane, 24 bits, no compression, 4 bytes of image
    // data, then the resolution and palette fields.
    b.i32(40).i32(1).i32(1).u16(1).u16(24).i32(0).i32(4).i32(2835).i32(2835).i32(0).i32(0);
    // The one pixel, stored as blue, green, red, then one padding byte that rounds the row up to
    // four bytes.
    b.u8(0).u8(0).u8(0xFF).u8(0);
    return b.b;
}

// A sheet with something of everything: sizes, merged ranges, every layer, hints, a style,
// fonts, formats, editors and every value class.
struct Everything {
    // Declared before sheet, so the sheet is destroyed first, while the styler it points to still
    // exists.
    TXLStyler styler;
    std::unique_ptr<TXLSheet> sheet;

    Everything()
    {
        // Two styles are created. The round trip checks that a cell based on Styles(1) reads bold,
        // so Styles(1) is used as the bold one.
        auto* plain = new TXLStyle(&styler);
        plain->SetAlias("plain");
        auto* bold = new TXLStyle(&styler);
        bold->SetAlias("bold");
        bold->GetFont()->SetStyle({ fsBold });
        sheet = MakeSheet(&styler);
    }

    // Builds the sheet's shape without any content. A second sheet with the same shape and styler
    // can then read the first sheet's stream.
    static std::unique_ptr<TXLSheet> MakeSheet(TXLStyler* styler)
    {
        auto s = std::make_unique<TXLSheet>();
        s->SetStyler(styler);
        SetEditorStyles(*s);
        s->SetColCount(6);
        s->SetRowCount(5);
        // Negative indices address title lines, so -1 and -2 are the two title columns or rows.
        s->SetTitleCols(2);
        s->SetTitleRows(2);
        return s;
    }

    void Fill()
    {
        TXLSheet& s = *sheet;
        // Sizes are set on client and title lines. Column 0 keeps its default, which the round
        // trip reads as 60.
        s.SetSize(1, axCols, 80);
        s.SetSize(4, axRows, 30);
        s.SetSize(-1, axCols, 40);
        s.SetSize(-2, axRows, 22);

        s.SetCellClass(0, 0, &XLCellClasses::TXLCString);
        s.GetCell(0, 0)->SetAsString("text");
        s.GetCell(0, 0)->SetHint("Tag:5");
        s.GetCell(0, 0)->SetBasedOn(styler.Styles(1));
        // The merged range takes cell (0, 0), with its hint and style, as its cell, so FindCell(1,
        // 1) later returns that cell.
        s.Section(sClient)->Merge(TXLRect(0, 0, 2, 2));

        s.SetCellClass(2, 0, &XLCellClasses::TXLCStrings);
        auto* list = static_cast<TXLCStrings*>(s.GetCell(2, 0));
        list->SetAsString("one\r\ntwo");
        list->SetAsInteger(1);
        s.SetCellClass(3, 0, &XLCellClasses::TXLCUrl);
        s.GetCell(3, 0)->SetAsString("https://example.org/");
        s.SetCellClass(4, 0, &XLCellClasses::TXLCInteger);
        s.GetCell(4, 0)->SetAsInteger(-42);
        s.GetCell(4, 0)->SetFormat("#,##0");
        s.SetCellClass(5, 0, &XLCellClasses::TXLCDouble);
        s.GetCell(5, 0)->SetAsDouble(3.25);
        s.GetCell(5, 0)->SetFormat("0.000 custom");
        s.SetCellClass(0, 3, &XLCellClasses::TXLCCurrency);
        // Currency is set from its raw integer, which the stream writes as 64 bits.
        s.GetCell(0, 3)->SetAsCurrency(ql::Currency::fromRaw(123456));
        s.SetCellClass(1, 3, &XLCellClasses::TXLCDateTime);
        s.GetCell(1, 3)->SetAsDateTime(45000.5);
        s.GetCell(1, 3)->SetEditor(2);
        s.SetCellClass(2, 3, &XLCellClasses::TXLCBoolean);
        s.GetCell(2, 3)->SetAsBoolean(true);
        s.SetCellClass(3, 3, &XLCellClasses::TXLCPicture);
        static_cast<TXLCPicture*>(s.GetCell(3, 3))->Picture().SetGraphic("TBitmap", TinyBitmap());
        // A second picture cell is left empty, so the fixture holds both the present and the
        // absent picture forms.
        s.SetCellClass(4, 3, &XLCellClasses::TXLCPicture);
        // A cell with only a font of its own, outside any merged range.
        TXLCell* fonted = s.GetCell(5, 4);
        fonted->GetFont()->SetName("Courier New");
        fonted->GetFont()->SetHeight(-16);
        fonted->GetFont()->SetStyle({ fsItalic, fsUnderline });

        // Layers: lines, bias lines, colour, frame, cell styles, layout.
        TXLCell* framed = s.GetCell(2, 2);
        framed->SetLine(sLeft, XLLine(clBlue, 2));
        framed->SetLine(sTop, XLLine(clRed, 1));
        framed->SetLine(sBias1, XLLine(clGreen, 1));
        framed->SetLine(sBias2, XLLine(clBlack, 3));
        framed->SetColor(clYellow);
        framed->SetFrame(frDeepDown);
        framed->SetStyles({ csReadOnly, csNotify });
        framed->SetLayout(TXLLayout { haRight, vaCenter, 3, wmEllipsis });

        // Titles: a cell, a merged range and a coloured row-title cell.
        s.GetCell(-1, -1)->SetAsString("corner");
        s.GetCell(0, -2)->SetAsString("A");
        // A merged range in the column-title section. The round trip expects exactly one union
        // there.
        s.Section(sCols)->Merge(TXLRect(1, 0, 3, 1));
        s.GetCell(-2, 1)->SetColor(clAqua);
        s.GetCell(-1, 4)->SetHint("row hint");
        // The filled sheet starts unmodified, like the sheet EditorSheet returns.
        s.SetModified(false);
    }
};

} // namespace

TEST(XLSheetStream, ExampleStreamIsWrittenExactlyAndReadBack)
{
    auto sheet = EditorSheet();
    const QByteArray written = Save(*sheet);
    // Four zero section flag words follow the prefix, because the default sheet has all four
    // sections but nothing in them.
    const StreamBytes expected = StreamBytes(EditorPrefix()).i32(0).i32(0).i32(0).i32(0);
    // 4 signature bytes + 103 for the client style block + 99 for the title style block + 1 size
    // flags byte + 16 for four flag words = 223.
    ASSERT_EQ(written.size(), 4 + 103 + 99 + 1 + 16);
    // Comparing hex with spaces shows which byte differs when the test fails.
    EXPECT_EQ(written.toHex(' '), expected.b.toHex(' '));
    // The block lengths count themselves: the client block starts at offset 4 and the title block
    // at 4 + 103 = 107.
    EXPECT_EQ(qFromLittleEndian<int32_t>(written.constData() + 4), 103);
    EXPECT_EQ(qFromLittleEndian<int32_t>(written.constData() + 107), 99);
    ExpectMatchesFixture(written, "example.xld");

    TXLSheet back;
    // A plain sheet gets its base styles back from the stream alone, and writing it again gives
    // the same bytes.
    LoadSheetData(back, written);
    EXPECT_EQ(back.BaseClientStyle()->GetCellClass(), &XLCellClasses::TXLCStrings);
    EXPECT_EQ(back.BaseTitleStyle()->GetCellClass(), &XLCellClasses::TXLCString);
    EXPECT_EQ(back.BaseTitleStyle()->GetFormat(), "0");
    EXPECT_EQ(back.BaseClientStyle()->GetFont()->GetHeight(), -13);
    EXPECT_EQ(back.BaseTitleStyle()->GetFrame(), frFlatUp);
    EXPECT_EQ(back.BaseClientStyle()->GetWrapMode(), wmWrapWords);
    EXPECT_EQ(back.BaseClientStyle()->GetLinesColor(), clBtnFace);
    EXPECT_EQ(Save(back), written);
}

TEST(XLSheetStream, EveryValueClassWritesItsPayloadAfterTheCellPayload)
{
    // Each case sets a value on cell (1, 2), gives the bytes its class writes after the property
    // word, and checks the value after reading.
    struct Case {
        const char* name;
        TXLCellClass cellClass;
        std::function<void(TXLCell*)> set;
        StreamBytes value;
        std::function<void(TXLCell*)> check;
    };
    // A picture writes 1, then the class name with a one-byte length (7 for TBitmap), the data's
    // 32-bit size and the data. An empty picture writes a single 0.
    const QByteArray bmp = TinyBitmap();
    const Case cases[] = {
        { "TXLCString", &XLCellClasses::TXLCString, [](TXLCell* c) { c->SetAsString("abc"); }, StreamBytes().str("abc"),
            [](TXLCell* c) { EXPECT_EQ(c->GetAsString(), "abc"); } },
        { "TXLCUrl", &XLCellClasses::TXLCUrl, [](TXLCell* c) { c->SetAsString("mailto:a@b"); },
            StreamBytes().str("mailto:a@b"), [](TXLCell* c) { EXPECT_EQ(c->GetAsString(), "mailto:a@b"); } },
        { "TXLCStrings", &XLCellClasses::TXLCStrings,
            [](TXLCell* c) {
                c->SetAsString("x\r\ny");
                c->SetAsInteger(1);
            },
            StreamBytes().str("").i32(1).str("x\r\ny\r\n"),
            [](TXLCell* c) {
                // The written text gains a CR LF after the last item, so "x\r\ny" is stored as
                // "x\r\ny\r\n" and still reads back as two items.
                EXPECT_EQ(c->GetAsInteger(), 1);
                EXPECT_EQ(static_cast<TXLCStrings*>(c)->Items().Count(), 2);
            } },
        { "TXLCInteger", &XLCellClasses::TXLCInteger, [](TXLCell* c) { c->SetAsInteger(-7); }, StreamBytes().i32(-7),
            [](TXLCell* c) { EXPECT_EQ(c->GetAsInteger(), -7); } },
        { "TXLCDouble", &XLCellClasses::TXLCDouble, [](TXLCell* c) { c->SetAsDouble(-0.125); }, StreamBytes().f64(-0.125),
            [](TXLCell* c) { EXPECT_EQ(c->GetAsDouble(), -0.125); } },
        { "TXLCDateTime", &XLCellClasses::TXLCDateTime, [](TXLCell* c) { c->SetAsDateTime(36526.75); },
            StreamBytes().f64(36526.75), [](TXLCell* c) { EXPECT_EQ(c->GetAsDateTime(), 36526.75); } },
        { "TXLCCurrency", &XLCellClasses::TXLCCurrency,
            [](TXLCell* c) { c->SetAsCurrency(ql::Currency::fromRaw(-50001)); }, StreamBytes().i64(-50001),
            [](TXLCell* c) { EXPECT_EQ(c->GetAsCurrency().raw, -50001); } },
        { "TXLCBoolean", &XLCellClasses::TXLCBoolean, [](TXLCell* c) { c->SetAsBoolean(true); }, StreamBytes().i32(1),
            [](TXLCell* c) { EXPECT_TRUE(c->GetAsBoolean()); } },
        { "TXLCPicture empty", &XLCellClasses::TXLCPicture, [](TXLCell*) {}, StreamBytes().u8(0),
            [](TXLCell* c) { EXPECT_TRUE(static_cast<TXLCPicture*>(c)->Picture().IsEmpty()); } },
        { "TXLCPicture bitmap", &XLCellClasses::TXLCPicture,
            [&](TXLCell* c) { static_cast<TXLCPicture*>(c)->Picture().SetGraphic("TBitmap", bmp); },
            StreamBytes().u8(1).u8(7).raw("TBitmap").i32(int32_t(bmp.size())).raw(bmp),
            [&](TXLCell* c) {
                // The bytes come back unchanged and decode to a picture 1 pixel wide.
                EXPECT_EQ(static_cast<TXLCPicture*>(c)->Picture().Data(), bmp);
                EXPECT_EQ(static_cast<TXLCPicture*>(c)->Picture().Width(), 1);
            } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto sheet = EditorSheet();
        sheet->SetCellClass(1, 2, k.cellClass);
        k.set(sheet->GetCell(1, 2));
        // Only the prValue bit may be set. The property word is then the value flag alone, and the
        // block holds nothing but the value.
        const int32_t props = sheet->GetCell(1, 2)->GetProps().ToBits();
        EXPECT_EQ(props & ~(1 << prValue), 0);
        const QByteArray written = Save(*sheet);

        StreamBytes expected = EditorPrefix();
        // Three empty title sections come first. Then the client section writes flag 2 (cells),
        // row 2, column 1 and the class number.
        expected.i32(0).i32(0).i32(0);
        expected.i32(2).i32(2).i32(1).i32(ClassId(k.cellClass->Name));
        // The cell block is the 16-bit property word followed by the class's value.
        expected.block(StreamBytes().u16(uint16_t(props)).raw(k.value.b));
        // The first -1 ends the row's cells; the second ends the list of rows.
        expected.i32(-1).i32(-1);
        EXPECT_EQ(written.toHex(' '), expected.b.toHex(' '));

        // A fresh sheet must recreate the cell with the same class and, when written again, give
        // the same bytes.
        auto back = EditorSheet();
        LoadSheetData(*back, written);
        TXLCell* cell = back->FindCell(1, 2);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCellClass(), k.cellClass);
        k.check(cell);
        EXPECT_EQ(Save(*back), written);
    }
}

TEST(XLSheetStream, EverythingRoundTripsAndMatchesTheStoredFixture)
{
    Everything a;
    a.Fill();
    const QByteArray first = Save(*a.sheet);
    // Two writes of one sheet must agree, or comparing against a fixture would prove nothing.
    EXPECT_EQ(Save(*a.sheet), first) << "two writes of one sheet differ";
    ExpectMatchesFixture(first, "everything.xld");

    // A second sheet with the same shape and styler reads the stream and must write exactly the
    // same bytes.
    auto b = Everything::MakeSheet(&a.styler);
    LoadSheetData(*b, first);
    b->Loaded();
    EXPECT_EQ(Save(*b), first);

    TXLSheet& s = *b;
    EXPECT_EQ(s.GetSize(1, axCols), 80);
    EXPECT_EQ(s.GetSize(4, axRows), 30);
    EXPECT_EQ(s.GetSize(-1, axCols), 40);
    EXPECT_EQ(s.GetSize(-2, axRows), 22);
    // Column 0 was never sized, so it reads the default of 60.
    EXPECT_EQ(s.GetSize(0, axCols), 60);
    // (1, 1) lies inside the merged range, and FindCell returns the range's cell at (0, 0).
    TXLCell* origin = s.FindCell(1, 1);
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetAsString(), "text");
    EXPECT_EQ(origin->GetRect(), TXLRect(0, 0, 2, 2));
    EXPECT_EQ(origin->GetHint(), "Tag:5");
    // The style number came back as the styler's style 1. The cell set no font of its own, so the
    // bold comes through that style.
    EXPECT_EQ(s.Section(sClient)->CellStyle(origin), a.styler.Styles(1));
    EXPECT_TRUE(origin->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_EQ(s.FindCell(2, 0)->GetAsString(), "one\r\ntwo");
    EXPECT_EQ(s.FindCell(4, 0)->GetFormat(), "#,##0");
    EXPECT_EQ(s.FindCell(5, 0)->GetFormat(), "0.000 custom");
    EXPECT_EQ(s.FindCell(1, 3)->GetEditor(), 2);
    EXPECT_EQ(s.FindCell(5, 4)->GetFont()->GetName(), "Courier New");
    TXLCell* framed = s.GetCell(2, 2);
    EXPECT_EQ(framed->GetLine(sLeft), XLLine(clBlue, 2));
    EXPECT_EQ(framed->GetLine(sBias2), XLLine(clBlack, 3));
    EXPECT_EQ(framed->GetColor(), clYellow);
    EXPECT_EQ(framed->GetFrame(), frDeepDown);
    EXPECT_EQ(framed->GetLayout(), (TXLLayout { haRight, vaCenter, 3, wmEllipsis }));
    EXPECT_TRUE(framed->GetStyles().Contains(csNotify));
    // Positions without an item of their own read clNone and paint their section's base
    // colour, which the stream carries.
    EXPECT_EQ(s.GetCell(3, 2)->GetColor(), clNone);
    EXPECT_EQ(s.GetCell(-2, 1)->GetColor(), clAqua);
    EXPECT_EQ(s.GetCell(-1, 1)->GetColor(), clNone);
    EXPECT_EQ(s.BaseClientStyle()->GetColor(), a.sheet->BaseClientStyle()->GetColor());
    EXPECT_EQ(s.BaseTitleStyle()->GetColor(), a.sheet->BaseTitleStyle()->GetColor());
    // The two base colours differ, so reading the wrong base style for a section would show up
    // here.
    EXPECT_NE(s.BaseTitleStyle()->GetColor(), s.BaseClientStyle()->GetColor());
    EXPECT_EQ(s.Section(sCols)->UnionCount(), 1);
    EXPECT_EQ(s.FindCell(0, -2)->GetAsString(), "A");
    EXPECT_EQ(s.GetCell(-1, 4)->GetHint(), "row hint");
    // Loading leaves the sheet unmodified.
    EXPECT_FALSE(s.Modified());

    // The styler's own stream travels beside the sheet's.
    QBuffer styles;
    // The styler writes a stream of its own. A new styler reads it and resolves the same style
    // numbers.
    styles.open(QIODevice::ReadWrite);
    a.styler.WriteStyles(styles);
    // Rewinds so that ReadStyles starts at the beginning of what was written.
    styles.seek(0);
    TXLStyler styler2;
    styler2.ReadStyles(styles);
    auto c = Everything::MakeSheet(&styler2);
    LoadSheetData(*c, first);
    c->Loaded();
    // The cell's style resolves against the sheet's own styler, not against the one it was written
    // with.
    EXPECT_EQ(c->Section(sClient)->CellStyle(c->FindCell(0, 0)), styler2.Styles(1));
    // Styles travel as numbers, so the sheet's bytes are identical with either styler.
    EXPECT_EQ(Save(*c), first);
}

TEST(XLSheetStream, SectionsFollowTheCounts)
{
    auto sheet = EditorSheet();
    // With no client columns, only the row-title and corner sections are written, one flag word
    // each.
    sheet->SetColCount(0);
    // Only sRows and sTitle: two section flag words.
    EXPECT_EQ(Save(*sheet), StreamBytes(EditorPrefix()).i32(0).i32(0).b);

    // With no title lines, only the client section's flag word remains.
    sheet->SetColCount(3);
    sheet->SetTitleRows(0);
    sheet->SetTitleCols(0);
    EXPECT_EQ(Save(*sheet), StreamBytes(EditorPrefix()).i32(0).b);
}

TEST(XLSheetStream, RowObjectsWithoutCellsWriteOnlyTheEndMark)
{
    auto sheet = EditorSheet();
    sheet->GetCell(1, 1)->SetAsString("x");
    // Freeing the cell leaves its row object behind. The client section is still flagged with
    // cells (2), but no row is written, only the end mark -1.
    TXLCell::Free(sheet->FindCell(1, 1));
    EXPECT_EQ(Save(*sheet), StreamBytes(EditorPrefix()).i32(0).i32(0).i32(0).i32(2).i32(-1).b);
    auto back = EditorSheet();
    LoadSheetData(*back, Save(*sheet));
    // The reader creates no cell from a row list that ends at once.
    EXPECT_TRUE(back->Section(sClient)->AllCells().empty());
}

TEST(XLSheetStream, StyleNumbersWithoutStylerAreDropped)
{
    Everything a;
    a.Fill();
    const QByteArray data = Save(*a.sheet);
    // The same stream is read by a sheet without a styler. The style number cannot be resolved, so
    // it is dropped together with its prBasedOn flag, and the cell is not bold.
    auto b = Everything::MakeSheet(nullptr);
    LoadSheetData(*b, data);
    b->Loaded();
    TXLCell* origin = b->FindCell(0, 0);
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(b->Section(sClient)->CellStyle(origin), nullptr);
    EXPECT_FALSE(origin->GetProps().Contains(prBasedOn));
    EXPECT_FALSE(origin->GetFont()->GetStyle().Contains(fsBold));
}

TEST(XLSheetStream, VersionByteIsNotChecked)
{
    Everything a;
    a.Fill();
    QByteArray data = Save(*a.sheet);
    // Byte 3 is the last of the four signature bytes. Changing it must not stop the read.
    data[3] = char(0x15);
    auto b = Everything::MakeSheet(&a.styler);
    LoadSheetData(*b, data);
    EXPECT_EQ(b->FindCell(2, 0)->GetAsString(), "one\r\ntwo");
}

TEST(XLSheetStream, ReadingNotifiesTheGridsButDoesNotModify)
{
    Everything a;
    a.Fill();
    const QByteArray data = Save(*a.sheet);
    auto b = Everything::MakeSheet(&a.styler);
    StreamRecorder grid;
    b->AddGrid(&grid);
    int modified = 0;
    // Counts OnModified calls; the load must raise none.
    b->OnModified = [&](QObject*) { ++modified; };
    // Set before loading, so the test shows that the load clears the flag rather than merely
    // leaving it false.
    b->SetModified(true);
    LoadSheetData(*b, data);
    EXPECT_EQ(modified, 0);
    EXPECT_FALSE(b->Modified());
    // After the load, no update bracket is left open and the loading flag is down.
    EXPECT_EQ(b->UpdateCount(), 0);
    EXPECT_FALSE(b->Loading());
    EXPECT_GE(grid.n["SizesChanged"], 1);
    EXPECT_GE(grid.n["SelectionsChanged"], 1);
    EXPECT_GE(grid.n["InvalidateAll"], 1);
    // grid is destroyed before b, so it is detached first.
    b->RemoveGrid(&grid);
}

TEST(XLSheetStream, WrongSignatureEmptiesTheSheetAndKeepsItsProperties)
{
    Everything a;
    a.Fill();
    QByteArray data = Save(*a.sheet);
    // A wrong first byte must be refused before anything is consumed, so the buffer stays at
    // position 0.
    data[0] = 'Y';
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    try {
        // ReadData is called directly on a device so that both its error and the device position
        // can be checked.
        a.sheet->ReadData(buffer);
        FAIL() << "no error";
    } catch (const EXLGridError& e) {
        EXPECT_STREQ(e.what(), "Unknown XLGrid Stream format!");
    }
    EXPECT_EQ(buffer.pos(), 0);
    // The cells are gone, while the counts, sizes and base styles set before the read keep their
    // values.
    ExpectNothingLoaded(*a.sheet);
    EXPECT_EQ(a.sheet->ColCount(), 6);
    EXPECT_EQ(a.sheet->TitleRows(), 2);
    EXPECT_EQ(a.sheet->GetSize(1, axCols), 80);
    EXPECT_EQ(a.sheet->BaseTitleStyle()->GetFrame(), frFlatUp);
}

TEST(XLSheetStream, DamageInsideABlockSkipsOnlyThatBlock)
{
    auto sheet = EditorSheet();
    const QByteArray empty = Save(*sheet);
    const QByteArray prefix = EditorPrefix().b;
    ASSERT_EQ(empty.left(prefix.size()), prefix);
    const int str = ClassId("TXLCString");
    StreamBytes d(EditorPrefix());
    // Three empty title sections and client flags 2 (cells). The next i32 is row 0.
    d.i32(0).i32(0).i32(0).i32(2);
    d.i32(0);
    // A format number beyond the class's list: the rest of the block (its value) is skipped.
    d.i32(0).i32(str).block(StreamBytes().u16(1 << prControl).i32(0).i32(500).str("lost"));
    // A class number that no class has: the cell is skipped.
    d.i32(1).i32(12345).block(StreamBytes().u16(0).str("skipped"));
    // A hint whose length reaches beyond the block and the stream.
    d.i32(2).i32(str).block(StreamBytes().u16(1 << prHint).i32(0x7FFFFFF0));
    // An undamaged cell after the damaged ones must still be read whole.
    d.i32(3).i32(str).block(StreamBytes().u16(0).str("kept"));
    d.i32(-1).i32(-1);
    LoadSheetData(*sheet, d.b);
    ASSERT_NE(sheet->FindCell(0, 0), nullptr);
    // Cell 0 exists but has no text: the damage dropped the rest of its block.
    EXPECT_EQ(sheet->FindCell(0, 0)->GetAsString(), "");
    // Cell 1 is not created at all.
    EXPECT_EQ(sheet->FindCell(1, 0), nullptr);
    ASSERT_NE(sheet->FindCell(2, 0), nullptr);
    // Cell 2 exists, but without the hint.
    EXPECT_EQ(sheet->FindCell(2, 0)->GetHint(), "");
    ASSERT_NE(sheet->FindCell(3, 0), nullptr);
    EXPECT_EQ(sheet->FindCell(3, 0)->GetAsString(), "kept");
}

TEST(XLSheetStream, TrailingEmptyItemIsDroppedBeforeWriting)
{
    struct Case {
        std::vector<ql::AnsiString> items;
        ql::AnsiString stored;
        int countAfter;
    };
    // Writing drops one trailing empty item and ends every item with CR LF. {"a", ""} becomes
    // "a\r\n" and keeps 1 item. {"a", "", ""} loses only one empty item and becomes "a\r\n\r\n".
    const Case cases[] = {
        { { "a", "" }, "a\r\n", 1 },
        { { "a", "", "" }, "a\r\n\r\n", 2 },
        { { "a", "b" }, "a\r\nb\r\n", 2 },
        { { "" }, "", 0 },
        { {}, "", 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        auto sheet = EditorSheet();
        sheet->SetCellClass(0, 0, &XLCellClasses::TXLCStrings);
        auto* cell = static_cast<TXLCStrings*>(sheet->GetCell(0, 0));
        TXLStringList list;
        list.Items = k.items;
        cell->SetAsObject(&list);
        const QByteArray written = Save(*sheet);
        // The stream ends with an i32 0, the stored text, and the two -1 end marks for the row and
        // for the rows.
        EXPECT_TRUE(written.endsWith(StreamBytes().i32(0).str(k.stored).i32(-1).i32(-1).b));
        // Dropping the trailing item also changes the cell's own list, not just the written bytes.
        EXPECT_EQ(cell->Items().Count(), k.countAfter);
    }
}

TEST(XLSheetStream, EveryTruncationFailsCleanly)
{
    Everything a;
    a.Fill();
    const QByteArray data = Save(*a.sheet);
    auto b = Everything::MakeSheet(&a.styler);
    // The stream of the empty, shaped sheet; every failed read must return the sheet to it.
    const QByteArray before = Save(*b);
    // Every prefix of the stream, from empty to one byte short, must throw.
    for (qsizetype n = 0; n < data.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(LoadSheetData(*b, data.left(n)), EXLGridError);
        ExpectNothingLoaded(*b);
        EXPECT_EQ(Save(*b), before);
        EXPECT_EQ(b->UpdateCount(), 0);
        EXPECT_FALSE(b->Loading());
    }
    // After all the failed reads, a full read still gives back the original bytes, so nothing from
    // the failed reads lingers.
    LoadSheetData(*b, data);
    EXPECT_EQ(Save(*b), data);
}

TEST(XLSheetStream, HostileCountsAreRefusedBeforeAnythingIsBuilt)
{
    const int str = ClassId("TXLCString");
    // A minimal cell block: property word 0 and the string "c".
    const StreamBytes cell = StreamBytes().block(StreamBytes().u16(0).str("c"));
    // Client section only: title sections are written first with flags 0.
    const auto client = [](const StreamBytes& section) { return StreamBytes(EditorPrefix()).i32(0).i32(0).i32(0).raw(section.b); };
    // A layer of many sub-lists, each reaching the last page a list can have.
    StreamBytes farLists = StreamBytes().i32(4 << 4).i32(1200);
    for (int i = 0; i < 1200; ++i) {
        // Each sub-list holds its index, a byte and an i32 of 0, one page numbered 65535, and then
        // 16 items of 1.
        farLists.i32(i).u8(0).i32(0).i32(1).i32(65535);
        for (int k = 0; k < 16; ++k)
            farLists.i32(1);
    }
    StreamBytes farCells = StreamBytes().i32(2);
    // 1200 rows, each with one cell at column 1048575 and its own end mark.
    for (int row = 0; row < 1200; ++row)
        farCells.i32(row).i32(1048575).i32(str).raw(cell.b).i32(-1);
    farCells.i32(-1);

    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        { "short signature", "XL" },
        { "size flags beyond the four lists", StreamBytes(EditorPrefix()).b.left(EditorPrefix().b.size() - 1) + char(0x30) },
        { "size list page count",
            StreamBytes(EditorPrefix()).b.left(EditorPrefix().b.size() - 1) + StreamBytes().u8(1).u8(0).i32(5).i32(0x7FFFFFFF).b },
        { "base style block length 2", StreamBytes().raw("XLG\x16").i32(2).b },
        { "base style block beyond the stream", StreamBytes().raw("XLG\x16").i32(0x7FFFFFFF).b },
        { "section flags", client(StreamBytes().i32(0x400)).b },
        { "merged range count", client(StreamBytes().i32(1).i32(0x7FFFFFFF)).b },
        { "merged range beyond the counts", client(StreamBytes().i32(1).i32(1).rect(0, 0, 7, 2)).b },
        { "merged range of negative position", client(StreamBytes().i32(1).i32(1).rect(-1, 0, 2, 2)).b },
        { "merged range turned over", client(StreamBytes().i32(1).i32(1).rect(3, 3, 1, 1)).b },
        { "negative row", client(StreamBytes().i32(2).i32(-5)).b },
        { "rows descending", client(StreamBytes().i32(2).i32(3).i32(-1).i32(1).i32(-1).i32(-1)).b },
        { "column repeated", client(StreamBytes().i32(2).i32(0).i32(1).i32(str).raw(cell.b).i32(1)).b },
        { "column beyond any list", client(StreamBytes().i32(2).i32(0).i32(0x7FFFFFF0)).b },
        { "cell block length 0", client(StreamBytes().i32(2).i32(0).i32(0).i32(str).i32(0)).b },
        { "skipped block length beyond the stream", client(StreamBytes().i32(2).i32(0).i32(0).i32(1).i32(1000)).b },
        { "no end of cells", client(StreamBytes().i32(2).i32(0).i32(0).i32(str).raw(cell.b)).b },
        { "layer count", client(StreamBytes().i32(4).i32(0x7FFFFFFF)).b },
        { "layer index repeated",
            client(StreamBytes().i32(4).i32(2).i32(0).u8(0).i32(0).i32(0).i32(0).u8(0).i32(0).i32(0)).b },
        { "layer list page count", client(StreamBytes().i32(4).i32(1).i32(0).u8(0).i32(0).i32(70000)).b },
        { "layer list page number", client(StreamBytes().i32(4).i32(1).i32(0).u8(0).i32(0).i32(1).i32(-3)).b },
        { "sub-lists claiming gigabytes", client(farLists).b },
        { "far cells claiming gigabytes", client(farCells).b },
    };
    // Each sheet first loads the full stream, so a failed read has content to clear.
    Everything a;
    a.Fill();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto b = Everything::MakeSheet(&a.styler);
        LoadSheetData(*b, Save(*a.sheet));
        const int cols = b->ColCount();
        // Each case must throw, clear every cell, and keep the column count, sizes and base styles
        // from the earlier load.
        EXPECT_THROW(LoadSheetData(*b, k.data), EXLGridError);
        ExpectNothingLoaded(*b);
        EXPECT_EQ(b->ColCount(), cols);
        EXPECT_EQ(b->GetSize(1, axCols), 80);
        EXPECT_EQ(b->BaseClientStyle()->GetCellClass(), &XLCellClasses::TXLCStrings);
    }
}

TEST(XLSheetStream, OverlappingRangesKeepTheLastAndCellsInsideAreSkipped)
{
    const int str = ClassId("TXLCString");
    StreamBytes d(EditorPrefix());
    d.i32(0).i32(0).i32(0);
    // Flags 1 | 2 announce merged ranges and cells, followed by two ranges that overlap.
    d.i32(1 | 2).i32(2).rect(0, 0, 2, 2).rect(1, 1, 3, 3);
    // Row 1: the cell at column 1 is the origin of the later range.
    d.i32(1).i32(1).i32(str).block(StreamBytes().u16(0).str("origin"));
    // Column 2 of row 1 lies inside that range, so it is skipped.
    d.i32(2).i32(str).block(StreamBytes().u16(0).str("inside")).i32(-1).i32(-1);
    auto sheet = EditorSheet();
    LoadSheetData(*sheet, d.b);
    TXLSection* client = sheet->Section(sClient);
    ASSERT_EQ(client->UnionCount(), 1);
    // Only the later range survives.
    EXPECT_EQ(client->Union(0)->Rect(), TXLRect(1, 1, 3, 3));
    ASSERT_EQ(client->AllCells().size(), 1u);
    // The surviving range owns the one cell that was read.
    EXPECT_EQ(client->Union(0)->Cell(), client->AllCells()[0]);
    // FindCell inside the range returns the origin's text.
    EXPECT_EQ(sheet->FindCell(2, 2)->GetAsString(), "origin");
}

TEST(XLSheetStream, EachLayerIsWrittenAsANestedList)
{
    struct Case {
        int layer;
        int32_t value;
        // Outer and inner index of the item, and what the list keeps.
        int outer;
        int inner;
        int32_t raw;
    };
    // The packed values come from the model, so the test checks only where they land.
    const int32_t line = int32_t(XLLine(clBlue, 2).Pack());
    const int32_t layout = int32_t(TXLLayout { haRight, vaCenter, 3, wmEllipsis }.Pack());
    // Layers 0 and 1 keep the value as given; layers 2 to 7 store the value + 1. For example,
    // {csReadOnly, csNotify} is 0x0C and is stored as 0x0D.
    const Case cases[] = {
        { 0, line, 1, 2, line },
        { 1, line, 2, 1, line },
        { 2, line, 2, 1, line + 1 },
        { 3, line, 2, 1, line + 1 },
        { 4, clYellow, 2, 1, clYellow + 1 },
        { 5, frDeepDown, 2, 1, frDeepDown + 1 },
        { 6, TXLCellStyles { csReadOnly, csNotify }.ToBits(), 2, 1, 0x0C + 1 },
        { 7, layout, 2, 1, layout + 1 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.layer);
        auto sheet = EditorSheet();
        TXLSection* client = sheet->Section(sClient);
        // Layers below 2 take the outer and inner index directly through PutLines. The others take
        // a one-cell rectangle, which puts the item at outer 2, inner 1.
        if (k.layer < 2)
            client->PutLines(k.layer, k.outer, k.outer, k.inner, k.inner, k.value);
        else
            client->SetLayerItems(k.layer, TXLRect(1, 2, 2, 3), k.value);
        StreamBytes expected = EditorPrefix();
        // 4 << layer flags the one layer that is present, for example 0x20 for layer 3.
        expected.i32(0).i32(0).i32(0).i32(4 << k.layer);
        // One sub-list at the outer index, a byte and an i32 of 0, and one page numbered 0.
        expected.i32(1).i32(k.outer).u8(0).i32(0).i32(1).i32(0);
        // A page holds 16 items, and only the item at the inner index is set.
        for (int i = 0; i < 16; ++i)
            expected.i32(i == k.inner ? k.raw : 0);
        const QByteArray written = Save(*sheet);
        EXPECT_EQ(written.toHex(' '), expected.b.toHex(' '));

        auto back = EditorSheet();
        LoadSheetData(*back, written);
        EXPECT_EQ(Save(*back), written);
        if (k.layer >= 2) {
            EXPECT_EQ(back->Section(sClient)->GetLayerItem(k.layer, 1, 2), k.value);
            // Beside it, the base style's item.
            EXPECT_EQ(back->Section(sClient)->GetLayerItem(k.layer, 0, 2),
                back->BaseClientStyle()->GetItem(TXLSection::ItemOfLayer(k.layer)));
        }
    }
}

TEST(XLSheetStream, LayersWhoseItemsWentBackAreNotWritten)
{
    // A written layer must read back as it was written: lists without items are not stored,
    // so a layer holding only such lists is not flagged either.
    auto sheet = EditorSheet();
    TXLSection* client = sheet->Section(sClient);
    client->PutLines(0, 1, 1, 2, 2, int32_t(XLLine(clBlue, 1).Pack()));
    // A line that is set and then reset to 0 leaves no item behind.
    client->PutLines(0, 1, 1, 2, 2, 0);
    client->SetLayerItems(4, TXLRect(1, 2, 2, 3), clYellow);
    // A colour set back to the base colour also counts as no item.
    client->SetLayerItems(4, TXLRect(1, 2, 2, 3), sheet->BaseClientStyle()->GetColor());
    // The layers still hold their lists, yet nothing is flagged in the stream.
    ASSERT_FALSE(client->Layer(0).IsEmpty());
    ASSERT_FALSE(client->Layer(4).IsEmpty());
    EXPECT_EQ(Save(*sheet), StreamBytes(EditorPrefix()).i32(0).i32(0).i32(0).i32(0).b);
}
