// The value classes on a real sheet: identifiers and lists of the class manager, typed access,
// display texts under Russian and neutral settings, the stream payloads, reactions, class
// changes and best fit.
#include "ClassName.h"
#include "XLValues.h"
#include "XLPictures.h"
#include "XLSheet.h"
#include "FormatSettings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace ql;

namespace {

namespace C = XLCellClasses;

// A sheet whose cells are the grid's own value classes.
std::unique_ptr<TXLSheet> RealSheet(int cols = 6, int rows = 6, int titleCols = 1, int titleRows = 1)
{
    // Defaults give a 6 x 6 sheet with one title column and one title row. The title part is
    // addressed with negative indices, as the best-fit test does with row -1.
    auto sheet = std::make_unique<TXLSheet>();
    sheet->SetColCount(cols);
    sheet->SetRowCount(rows);
    sheet->SetTitleCols(titleCols);
    sheet->SetTitleRows(titleRows);
    return sheet;
}

TXLCell* Make(TXLSheet& sheet, int col, int row, TXLCellClass cellClass)
{
    // The pointer is fetched from the sheet after the class is set. A later class change at the
    // same place gives a new cell, which is why the class-change test looks it up again with
    // FindCell.
    sheet.SetCellClass(col, row, cellClass);
    TXLCell* cell = sheet.GetCell(col, row);
    // EXPECT rather than ASSERT, so a wrong class is recorded but the helper still returns the
    // cell to the caller.
    EXPECT_EQ(cell->GetCellClass(), cellClass);
    return cell;
}

QString Shown(TXLCell* cell)
{
    // GetText gives the display text as code-page bytes. Converting it lets every case compare
    // with Unicode literals, Cyrillic ones included.
    return ql::fromAnsi(cell->GetText());
}

ql::AnsiString A(const char16_t* text)
{
    // Turns a UTF-16 literal into code-page text for setters and formats that take AnsiString,
    // such as the Cyrillic boolean words.
    return ql::toAnsi(text);
}

QByteArray Encoded(const QImage& image, const char* format)
{
    // The image is written into memory in the named Qt format, so tests can hand real encoded
    // bytes to the picture classes without files.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format name is streamed into the failure message, so a missing image plugin shows which
    // format could not be written.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

QImage Filled(int w, int h, QColor color)
{
    // RGB32 has no alpha, and one fill colour makes every inner pixel the same, so pixel probes
    // may pick any point inside.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A 1 x 1 GIF of one red pixel (Qt writes no GIF).
const QByteArray RedGif = QByteArray::fromHex("4749463839610100010080000"
                                              "0ff000000000021f90400000000002c00000000010001000002024401003b");

// A placeable metafile of 1 x 0.5 inch: the header, the standard header and the end record.
QByteArray PlaceableMetafile()
{
    QByteArray d;
    // Each word goes out low byte first (little-endian), as the metafile header expects.
    auto word = [&](uint16_t v) {
        d.append(char(v & 0xFF));
        d.append(char(v >> 8));
    };
    word(0xCDD7);
    word(0x9AC6);
    word(0); // handle
    word(0); // left
    word(0); // top
    // Bounds of 1440 x 720 at 1440 units per inch give 1 x 0.5 inch. The picture tests expect this
    // to come out as 96 x 48 pixels.
    word(1440); // right
    word(720); // bottom
    word(1440); // units per inch
    word(0);
    word(0); // reserved
    word(0); // checksum (not checked)
    word(1); // memory metafile
    // The standard header is 9 words long. With the 3-word end record that makes the 12 words
    // written as the size just below.
    word(9); // header words
    word(0x0300);
    word(12); // size in words, low
    word(0);
    word(0); // objects
    // The largest record is the 3-word end record, the only record after the header.
    word(3); // largest record, low
    word(0);
    word(0);
    word(3); // end record: 3 words, function 0
    word(0);
    word(0);
    return d;
}

} // namespace

TEST(XLManager, IdentifiersOrderAndListsOfTheValueClasses)
{
    // XLManager returns one shared manager. The RegisterEditors call below works on that same
    // instance, so it must leave the lists as other tests expect them.
    TXLManager& m = XLManager();
    // One row per registered class, in the manager's order: its stream ID, how many predefined
    // formats it has and how many editors.
    const struct {
        TXLCellClass cellClass;
        int id;
        int formats;
        int editors;
    } classes[] = {
        { &C::TXLCString, 946, 12, 3 },
        { &C::TXLCStrings, 1061, 12, 3 },
        { &C::TXLCInteger, 1033, 12, 1 },
        { &C::TXLCDouble, 918, 12, 1 },
        { &C::TXLCCurrency, 1158, 7, 1 },
        { &C::TXLCDateTime, 1096, 10, 3 },
        { &C::TXLCBoolean, 1019, 1, 0 },
        { &C::TXLCPicture, 1047, 0, 0 },
        { &C::TXLCUrl, 622, 0, 0 },
    };
    // Exactly nine classes, so the loop index is both the manager's index and the row of the
    // table.
    ASSERT_EQ(m.GetCellClassCount(), 9);
    auto sheet = RealSheet();
    for (int i = 0; i < 9; ++i) {
        const auto& c = classes[i];
        SCOPED_TRACE(c.cellClass->Name);
        EXPECT_EQ(m.GetCellClass(i), c.cellClass);
        EXPECT_EQ(TXLManager::ClassID(c.cellClass), c.id);
        EXPECT_EQ(m.FindClassByID(c.id), c.cellClass);
        EXPECT_EQ(int(m.GetFormats(c.cellClass)->size()), c.formats);
        EXPECT_EQ(m.GetEditorCount(c.cellClass), c.editors);
        // A real sheet makes cells of every class, and the objects know their class by name.
        TXLCell* cell = Make(*sheet, i % 5, i / 5, c.cellClass);
        EXPECT_STREQ(ClassName(cell->metaObject()), c.cellClass->Name);
        EXPECT_TRUE(c.cellClass->InheritsFrom(&C::TXLCell));
    }
    EXPECT_EQ(m.FindClassByID(0), nullptr);
    // TXLCNumber has an ID but is not among the registered classes, so looking it up by that ID
    // finds nothing.
    EXPECT_EQ(m.FindClassByID(TXLManager::ClassID(&C::TXLCNumber)), nullptr);
    // A null class maps to 0, the same ID that finds no class above.
    EXPECT_EQ(TXLManager::ClassID(nullptr), 0);

    // Editors in their order; registering one twice keeps one entry.
    using namespace XLEditorClasses;
    EXPECT_EQ(m.GetEditorClass(&C::TXLCStrings, 0), &TXLMemo);
    EXPECT_EQ(m.GetEditorClass(&C::TXLCStrings, 2), &TXLComboBox);
    EXPECT_EQ(m.GetEditorClass(&C::TXLCDateTime, 2), &TXLTimeEdit);
    // TXLCDouble has a single editor, so index 1 is past the end and gives nullptr rather than
    // failing.
    EXPECT_EQ(m.GetEditorClass(&C::TXLCDouble, 1), nullptr);
    EXPECT_EQ(m.IndexOfEditor(&C::TXLCString, &TXLMaskEdit), 2);
    // IndexOfEditor answers -1 for an editor the class does not list.
    EXPECT_EQ(m.IndexOfEditor(&C::TXLCBoolean, &TXLMemo), -1);
    // TXLMemo is already one of TXLCString's three editors, so the count below stays 3.
    m.RegisterEditors({ &C::TXLCString }, { &TXLMemo });
    EXPECT_EQ(m.GetEditorCount(&C::TXLCString), 3);

    // The currency letter is the Cyrillic er, byte 240 of the code page.
    EXPECT_EQ((*m.GetFormats(&C::TXLCCurrency))[0], ql::AnsiString("#,##0\xF0"));
    EXPECT_EQ((*m.GetFormats(&C::TXLCBoolean))[0], A(u"Истина;Ложь"));
    // Index 9 is the last of the ten date-time formats: date and time without seconds.
    EXPECT_EQ((*m.GetFormats(&C::TXLCDateTime))[9], "DD.MM.YYYY h:nn");
}

TEST(XLValues, DisplayTextsUnderRussianAndNeutralSettings)
{
    // A non-breaking space is the Russian group separator in the expected texts, e.g. "1 234,50".
    const QString nb(QChar(0x00A0));
    // Each helper returns a closure that writes one typed value. That lets a single table row pair
    // a class, a format and the kind of write it needs.
    const auto text = [](const char* t) { return [t](TXLCell* c) { c->SetAsString(t); }; };
    const auto integer = [](int v) { return [v](TXLCell* c) { c->SetAsInteger(v); }; };
    const auto real = [](double v) { return [v](TXLCell* c) { c->SetAsDouble(v); }; };
    const auto money = [](double v) { return [v](TXLCell* c) { c->SetAsCurrency(*ql::Currency::fromDouble(v)); }; };
    const auto date = [](double v) { return [v](TXLCell* c) { c->SetAsDateTime(v); }; };
    const auto boolean = [](bool v) { return [v](TXLCell* c) { c->SetAsBoolean(v); }; };
    // Each case gives a class, a format, a write and the display expected under each settings.
    // Text cells show a text that reads as a number by the format ("007" shows "7"). A text that
    // does not read as a number takes a numeric format as an edit mask ("abc" gives "a,bc .  ").
    // Anything after "|" in a format is dropped: "0|spin" shows 2.4 as "2". Booleans keep the bar:
    // "yes|spin;no" shows "yes|spin".
    const struct {
        const char* name;
        TXLCellClass cellClass;
        QString format;
        std::function<void(TXLCell*)> set;
        QString russian;
        QString neutral;
    } cases[] = {
        { "text number grouped", &C::TXLCString, "#,##0.00", text("1234.5"), "1" + nb + "234,50", "1,234.50" },
        { "text point decimals", &C::TXLCString, "0.00", text("1.5"), "1,50", "1.50" },
        { "text comma is no number in neutral", &C::TXLCString, "", text("1,5"), "1,5", "1,5" },
        { "text leading zeros", &C::TXLCString, "", text("007"), "7", "7" },
        { "text as edit mask", &C::TXLCString, "#,##0.00", text("abc"), "a,bc .  ", "a,bc .  " },
        { "text without format", &C::TXLCString, "", text("abc"), "abc", "abc" },
        { "text option ignored", &C::TXLCString, "0|spin", text("2.4"), "2", "2" },
        { "hyperlink number", &C::TXLCUrl, "#,##0", text("1234.5"), "1" + nb + "235", "1,235" },
        { "hyperlink address", &C::TXLCUrl, "", text("http://example.org/a.b"), "http://example.org/a.b",
            "http://example.org/a.b" },
        { "integer negative section", &C::TXLCInteger, "0;(0)", integer(-5), "(5)", "(5)" },
        { "integer percent", &C::TXLCInteger, "0.##%", integer(12), "1200%", "1200%" },
        { "integer grouped", &C::TXLCInteger, "#,##0", integer(1234567), "1" + nb + "234" + nb + "567", "1,234,567" },
        { "integer general", &C::TXLCInteger, "", integer(-42), "-42", "-42" },
        { "real negative percent", &C::TXLCDouble, "0%;(0%)", real(-0.5), "(50%)", "(50%)" },
        { "real percent decimals", &C::TXLCDouble, "0.00%", real(0.256), "25,60%", "25.60%" },
        { "real negative section without percent", &C::TXLCDouble, "0%;0", real(-0.5), "1", "1" },
        { "real quoted semicolon before percent", &C::TXLCDouble, "\"a;b\"0%", real(0.5), "a;b50%", "a;b50%" },
        { "real general", &C::TXLCDouble, "", real(1.5), "1,5", "1.5" },
        { "real zero", &C::TXLCDouble, "0.00|spin", real(0), "0,00", "0.00" },
        { "currency roubles", &C::TXLCCurrency, QString::fromUtf16(u"#,##0р"), money(1234.5),
            "1" + nb + QString::fromUtf16(u"235р"), QString::fromUtf16(u"1,235р") },
        { "currency general", &C::TXLCCurrency, "", money(12.25), "12,25", "12.25" },
        { "date", &C::TXLCDateTime, "DD.MM.YYYY", date(45000.5), "15.03.2023", "15.03.2023" },
        { "date short year", &C::TXLCDateTime, "DD.MM.YY", date(45000.5), "15.03.23", "15.03.23" },
        { "time am pm", &C::TXLCDateTime, "h:nn AM/PM", date(45000.75), "6:00 PM", "6:00 PM" },
        { "time with points", &C::TXLCDateTime, "HH.MM.SS", date(45000.5 + 1.0 / 24 / 60), "12.01.00", "12.01.00" },
        { "date and time", &C::TXLCDateTime, "DD.MM.YYYY h:nn", date(45000.25), "15.03.2023 6:00", "15.03.2023 6:00" },
        { "date without format", &C::TXLCDateTime, "", date(45000.5), "15.03.2023 12:00:00", "03/15/2023 12:00:00" },
        { "boolean true", &C::TXLCBoolean, QString::fromUtf16(u"Истина;Ложь"), boolean(true),
            QString::fromUtf16(u"Истина"), QString::fromUtf16(u"Истина") },
        { "boolean false", &C::TXLCBoolean, QString::fromUtf16(u"Истина;Ложь"), boolean(false),
            QString::fromUtf16(u"Ложь"), QString::fromUtf16(u"Ложь") },
        { "boolean option is no mask", &C::TXLCBoolean, "yes|spin;no", boolean(true), "yes|spin", "yes|spin" },
        { "boolean without format", &C::TXLCBoolean, "", boolean(true), "", "" },
        { "list lines", &C::TXLCStrings, "", text("a\r\nb"), "a\r\nb", "a\r\nb" },
        { "list number", &C::TXLCStrings, "0.0", text("3.25"), "3,3", "3.3" },
        { "picture", &C::TXLCPicture, "0", [](TXLCell*) {}, "", "" },
    };
    // Every case runs once under Russian and once under neutral settings. The settings object
    // stays in force for one pass of the loop body.
    for (bool russian : { true, false }) {
        ql::ScopedFormatSettings settings(russian ? ql::FormatSettings::russian() : ql::FormatSettings::neutral());
        // There are 34 cases, each in its own column of row 0, so a fresh 40-column sheet per pass
        // is enough.
        auto sheet = RealSheet(40, 2);
        int col = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (russian ? " (russian)" : " (neutral)"));
            TXLCell* cell = Make(*sheet, col++, 0, c.cellClass);
            // The format is set before the value. The display is rebuilt on either change, as the
            // next test checks, so the order only fixes which rebuild is checked.
            cell->SetFormat(ql::toAnsi(c.format));
            c.set(cell);
            // The number cases round by the format: 1234.5 under "#,##0" is "1,235". The negative
            // section of "0%;0" shows -0.5 without sign or percent scaling, so 0.5 rounds to "1".
            // Date 45000.5 is 15.03.2023 at noon and .75 is 6 PM; in "HH.MM.SS", MM after hours
            // reads as minutes.
            EXPECT_EQ(Shown(cell), russian ? c.russian : c.neutral);
        }
    }
}

// A text cell under a date format (as the Excel import keeps workbooks' date formats) shows
// its date as the format gives it; before, the format was taken for an edit mask and its
// letters came before the date ("dd.mm.yyyy01.09.2024"). Edit masks stay edit masks.
TEST(XLValues, TextsUnderADateFormatShowTheirDate)
{
    // A null expectation skips that settings pass. "2.3.2024" is a date only in Russian notation,
    // and the "!99/99/0000" mask is checked only under Russian settings.
    const struct {
        const char* format;
        const char* text;
        const char16_t* russian;
        const char16_t* neutral;
    } cases[] = {
        { "dd.mm.yyyy", "01.09.2024", u"01.09.2024", u"01.09.2024" },
        { "DD.MM.YYYY", "01.09.2024", u"01.09.2024", u"01.09.2024" },
        { "d-mmm-yy", "01.09.2024", u"1-сен-24", u"1-Sep-24" },
        { "yyyy-mm-dd", "01.09.2024", u"2024-09-01", u"2024-09-01" },
        { "m/d/yy", "01.09.2024", u"9.1.24", u"9/1/24" },
        { "dd/mm/yyyy hh:nn", "01.09.2024 13:30:00", u"01.09.2024 13:30", u"01/09/2024 13:30" },
        { "h:nn AM/PM", "13:30:00", u"1:30 PM", u"1:30 PM" },
        { "hh:nn", "13:30:00", u"13:30", u"13:30" },
        // A date in the system's notation reads too.
        { "yyyy", "2.3.2024", u"2024", nullptr },
        // A text that is no date stays as it is.
        { "dd.mm.yyyy", "no date", u"no date", u"no date" },
        // Edit masks: their places take the text.
        { "!99/99/0000;1;_", "01.02.2003", u"01.02.2003", nullptr },
        { "000-000;0;_", "123456", u"123-456", u"123-456" },
    };
    for (bool russian : { true, false }) {
        ql::ScopedFormatSettings settings(russian ? ql::FormatSettings::russian() : ql::FormatSettings::neutral());
        auto sheet = RealSheet(40, 2);
        int col = 0;
        for (const auto& c : cases) {
            const char16_t* expected = russian ? c.russian : c.neutral;
            if (!expected)
                continue;
            SCOPED_TRACE(std::string(c.format) + " " + c.text + (russian ? " (russian)" : " (neutral)"));
            // Each case is checked on both a list cell and a plain text cell, two columns per
            // case, at most 24 of the 40.
            for (TXLCellClass cellClass : { &C::TXLCStrings, &C::TXLCString }) {
                TXLCell* cell = Make(*sheet, col++, 0, cellClass);
                cell->SetFormat(c.format);
                cell->SetAsString(c.text);
                // The month name and separators follow the settings. "d-mmm-yy" gives "1-сен-24"
                // or "1-Sep-24", and under Russian settings "m/d/yy" gives "9.1.24", with the
                // slash replaced by the date separator.
                EXPECT_EQ(Shown(cell), QString::fromUtf16(expected));
            }
        }
    }
}

TEST(XLValues, TextIsRebuiltWhenValueOrFormatChanges)
{
    // Neutral settings, so the expected texts use a decimal point.
    ql::ScopedFormatSettings settings(ql::FormatSettings::neutral());
    auto sheet = RealSheet();
    TXLCell* cell = Make(*sheet, 0, 0, &C::TXLCDouble);
    cell->SetAsDouble(2.5);
    EXPECT_EQ(Shown(cell), "2.5");
    // Setting only the format rebuilds the display of the value already held.
    cell->SetFormat("0.00");
    EXPECT_EQ(Shown(cell), "2.50");
    // The new value is shown under the format kept from before: 3 becomes "3.00".
    cell->SetAsDouble(3);
    EXPECT_EQ(Shown(cell), "3.00");

    // A text that is its own display shares the stored bytes.
    auto* text = static_cast<TXLCString*>(Make(*sheet, 1, 0, &C::TXLCString));
    text->SetAsString("plain");
    EXPECT_EQ(text->GetText(), "plain");
}

TEST(XLValues, TypedAccessAndValueConversions)
{
    // Russian settings, so texts read and written by the cells use a decimal comma.
    ql::ScopedFormatSettings settings(ql::FormatSettings::russian());
    auto sheet = RealSheet(10, 10);
    int changes = 0;
    // Counts every cell-changed notification from the sheet. Later checks reset it to see whether
    // a single write notified.
    sheet->OnCellChanged = [&](QObject*, TXLCell*, int, int) { ++changes; };

    TXLCell* s = Make(*sheet, 0, 0, &C::TXLCString);
    s->SetAsString("123");
    // A text cell gives 0 as an integer even when its text reads as a number, while the double
    // reading gives 123.
    EXPECT_EQ(s->GetAsInteger(), 0);
    EXPECT_DOUBLE_EQ(s->GetAsDouble(), 123);
    // Writing an integer into a text cell stores its text "5". Reading it back as an integer still
    // gives 0.
    s->SetAsInteger(5);
    EXPECT_EQ(s->GetAsString(), "5");
    EXPECT_EQ(s->GetAsInteger(), 0);
    // A double written through the variant is stored as its Russian text, "1,5".
    s->SetValue(ql::Variant::fromDouble(1.5));
    EXPECT_EQ(s->GetAsString(), "1,5");
    s->SetAsString("word");
    // A text that is no number raises ConversionError when read as a double. A text cell has no
    // object to hand out.
    EXPECT_THROW(s->GetAsDouble(), ql::ConversionError);
    EXPECT_EQ(s->GetAsObject(), nullptr);

    // Integers take only values whose text is an integer.
    TXLCell* i = Make(*sheet, 1, 0, &C::TXLCInteger);
    i->SetAsInteger(3);
    // "12a" is no integer text, so the write is ignored and 3 stays.
    i->SetValue(ql::Variant::fromString("12a"));
    EXPECT_EQ(i->GetAsInteger(), 3);
    i->SetValue(ql::Variant::fromDouble(7.0));
    EXPECT_EQ(i->GetAsInteger(), 7);
    // 7.5 does not read as an integer, so the cell keeps 7 rather than truncating.
    i->SetValue(ql::Variant::fromDouble(7.5));
    EXPECT_EQ(i->GetAsInteger(), 7);
    // A leading space is accepted: " 42" reads as 42.
    i->SetAsString(" 42");
    EXPECT_EQ(i->GetAsInteger(), 42);
    // The text of a boolean is no integer, so true is refused, and the stored type stays Integer.
    i->SetValue(ql::Variant::fromBool(true));
    EXPECT_EQ(i->GetAsInteger(), 42);
    EXPECT_EQ(i->GetValue().type(), ql::VariantType::Integer);
    EXPECT_DOUBLE_EQ(i->GetAsDouble(), 42);

    // Reals take only texts of the system's notation.
    TXLCell* d = Make(*sheet, 2, 0, &C::TXLCDouble);
    d->SetAsDouble(5.0);
    // A real cell answers 0 when read as an integer.
    EXPECT_EQ(d->GetAsInteger(), 0);
    d->SetValue(ql::Variant::fromString("2,25"));
    EXPECT_DOUBLE_EQ(d->GetAsDouble(), 2.25);
    // Only the system's notation is accepted. Under Russian settings "2.5" is refused and 2.25
    // stays, as does the value after the date variant below.
    d->SetValue(ql::Variant::fromString("2.5"));
    EXPECT_DOUBLE_EQ(d->GetAsDouble(), 2.25);
    d->SetValue(ql::Variant::fromDate(45000.5));
    EXPECT_DOUBLE_EQ(d->GetAsDouble(), 2.25);
    d->SetAsDouble(0.1 + 0.2);
    // Exact equality, not DOUBLE_EQ: the cell hands back the very double it was given.
    EXPECT_EQ(d->GetAsDouble(), 0.1 + 0.2);

    // Currency raises for what is no amount.
    TXLCell* m = Make(*sheet, 3, 0, &C::TXLCCurrency);
    m->SetValue(ql::Variant::fromString("10,12345"));
    // Currency keeps four decimals as a count of ten-thousandths: "10,12345" becomes raw 101234.
    EXPECT_EQ(m->GetAsCurrency().raw, 101234);
    // Unlike the integer and real cells, currency raises for a text that is no amount, and the
    // earlier amount stays.
    EXPECT_THROW(m->SetValue(ql::Variant::fromString("abc")), ql::ConversionError);
    EXPECT_EQ(m->GetAsCurrency().raw, 101234);
    EXPECT_EQ(m->GetValue().type(), ql::VariantType::Currency);

    // Date-time reads texts as date and time, date or time; other values as day numbers.
    TXLCell* t = Make(*sheet, 4, 0, &C::TXLCDateTime);
    t->SetValue(ql::Variant::fromString("15.03.2023"));
    // Dates are day numbers: 15.03.2023 is 45000, adding 18:00 gives 45000.75, and a time alone
    // gives the fraction 0.25.
    EXPECT_DOUBLE_EQ(t->GetAsDateTime(), 45000);
    t->SetValue(ql::Variant::fromString("15.03.2023 18:00"));
    EXPECT_DOUBLE_EQ(t->GetAsDateTime(), 45000.75);
    t->SetValue(ql::Variant::fromString("6:00"));
    EXPECT_DOUBLE_EQ(t->GetAsDateTime(), 0.25);
    t->SetValue(ql::Variant::fromString("no date"));
    // A text that is no date is ignored without raising, so 0.25 stays.
    EXPECT_DOUBLE_EQ(t->GetAsDateTime(), 0.25);
    t->SetValue(ql::Variant::fromInt(2));
    EXPECT_DOUBLE_EQ(t->GetAsDateTime(), 2);
    EXPECT_DOUBLE_EQ(t->GetAsDouble(), 2);

    // Booleans read "True", "False" and numbers, anything else is false.
    TXLCell* b = Make(*sheet, 5, 0, &C::TXLCBoolean);
    // Text matching is not case-sensitive ("TRUE" is true). A number is true when non-zero, so "2"
    // and 0.5 are true. "yes" and an empty variant are false.
    const struct {
        ql::Variant value;
        bool result;
    } booleans[] = {
        { ql::Variant::fromString("TRUE"), true },
        { ql::Variant::fromString("false"), false },
        { ql::Variant::fromString("2"), true },
        { ql::Variant::fromString("0"), false },
        { ql::Variant::fromDouble(0.5), true },
        { ql::Variant::fromString("yes"), false },
        { ql::Variant::fromBool(true), true },
        { ql::Variant(), false },
    };
    for (const auto& c : booleans) {
        b->SetValue(c.value);
        EXPECT_EQ(b->GetAsBoolean(), c.result) << c.value.toString().toStdString();
    }
    // A boolean cell answers 0 when read as an integer.
    EXPECT_EQ(b->GetAsInteger(), 0);

    // A picture holds no value: writing one only notifies.
    TXLCell* p = Make(*sheet, 6, 0, &C::TXLCPicture);
    EXPECT_TRUE(p->GetValue().isEmpty());
    changes = 0;
    // The picture cell stores nothing from the variant, yet the sheet is notified once.
    p->SetValue(ql::Variant::fromInt(1));
    EXPECT_EQ(changes, 1);

    // Setters of a class's own value notify only on a change.
    const std::function<void()> sameValue[] = {
        [&] { s->SetAsString("word"); },
        [&] { i->SetAsInteger(42); },
        [&] { d->SetAsDouble(0.1 + 0.2); },
        [&] { m->SetAsCurrency(ql::Currency::fromRaw(101234)); },
        [&] { t->SetAsDateTime(2); },
        [&] { b->SetAsBoolean(false); },
    };
    for (const auto& set : sameValue) {
        changes = 0;
        set();
        EXPECT_EQ(changes, 0);
    }
    changes = 0;
    // A different value does notify, exactly once.
    i->SetAsInteger(43);
    EXPECT_EQ(changes, 1);
}

// An integer cell's text is the text of its value as the variant gives it, under any settings.
TEST(XLValues, IntegerTextIsTheTextOfItsValue)
{
    for (const ql::FormatSettings& fs : { ql::FormatSettings::russian(), ql::FormatSettings::neutral() }) {
        ql::ScopedFormatSettings settings(fs);
        auto sheet = RealSheet(2, 2);
        TXLCell* cell = Make(*sheet, 0, 0, &C::TXLCInteger);
        // INT32_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in
        // an int.
        for (int32_t value : { 0, 7, -1, 1000000, -2147483647 - 1, 2147483647 }) {
            SCOPED_TRACE(value);
            cell->SetAsInteger(value);
            EXPECT_EQ(cell->GetAsString(), ql::toAnsi(cell->GetValue().toString()));
            // The text has no group separators and no settings-dependent signs, so it matches
            // std::to_string under both settings.
            EXPECT_EQ(cell->GetAsString(), std::to_string(value));
        }
    }
}

TEST(XLValues, ListCellsKeepItemsAndIndex)
{
    auto sheet = RealSheet();
    auto* cell = static_cast<TXLCStrings*>(Make(*sheet, 0, 0, &C::TXLCStrings));
    // A new list cell has no items, so its text is empty.
    EXPECT_EQ(cell->GetAsString(), "");
    cell->SetAsString("a\r\nb");
    EXPECT_EQ(cell->Items().Items, (std::vector<ql::AnsiString> { "a", "b" }));
    EXPECT_EQ(cell->GetAsString(), "a\r\nb");
    EXPECT_EQ(cell->GetText(), "a\r\nb");
    // Setting the text leaves the index at its start value 0.
    EXPECT_EQ(cell->GetAsInteger(), 0);
    EXPECT_EQ(cell->GetValue().toString(), "a\r\nb");

    // LF and CR alone also end lines; a last line break adds no item.
    cell->SetAsString("x\ny\rz\r\n");
    EXPECT_EQ(cell->Items().Items, (std::vector<ql::AnsiString> { "x", "y", "z" }));
    EXPECT_EQ(cell->GetAsString(), "x\r\ny\r\nz");

    // The index decides whether anything shows.
    for (int index : { -1, 3, 7 }) {
        cell->SetAsInteger(index);
        EXPECT_EQ(cell->GetText(), "") << index;
        EXPECT_EQ(cell->GetAsInteger(), index);
    }
    cell->SetAsInteger(2);
    // An index in range shows all the lines, not only the chosen item.
    EXPECT_EQ(cell->GetText(), "x\r\ny\r\nz");

    // One empty item: AsString falls back to the whole text, the display is empty.
    cell->SetAsString("\r\n");
    // "\r\n" yields one empty item: the line break ends it and adds no second item.
    EXPECT_EQ(cell->Items().Count(), 1);
    EXPECT_EQ(cell->GetAsString(), "\r\n");
    cell->SetAsInteger(0);
    EXPECT_EQ(cell->GetText(), "");

    // AsObject hands out the list; assigning one copies it and always notifies.
    auto* list = dynamic_cast<TXLStringList*>(cell->GetAsObject());
    ASSERT_NE(list, nullptr);
    TXLStringList other;
    other.Items = { "p", "q" };
    int changes = 0;
    sheet->OnCellChanged = [&](QObject*, TXLCell*, int, int) { ++changes; };
    cell->SetAsObject(&other);
    // The second assignment of the same list notifies again, giving two changes.
    cell->SetAsObject(&other);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(cell->GetAsString(), "p\r\nq");
    // Clearing the source afterwards leaves the cell's two items, which shows the list was copied.
    other.Items.clear();
    EXPECT_EQ(cell->Items().Count(), 2);

    // Assigning the value group between two list cells copies the list too.
    auto* copy = static_cast<TXLCStrings*>(Make(*sheet, 1, 0, &C::TXLCStrings));
    copy->AssignGroup(cell, prValue, 0);
    EXPECT_EQ(copy->Items().Items, cell->Items().Items);
}

// A list cell keeps its items as one text until its list is asked for. A cell read only
// through its text and one whose list was asked for first must read, show and store alike.
TEST(XLValues, ListCellsReadAlikeWithAndWithoutTheirList)
{
    // Texts with lone CR and LF, empty lines, trailing breaks, one bare break and a number text,
    // each combined with the indices 0, 1 and 3.
    const char* texts[] = { "", "a", "a\r\nb", "x\ny\rz\r\n", "\r\n", "\n\n", "a\r\n\r\n", "\r\rb\n", "12.5" };
    const auto stored = [](TXLCell* cell) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        cell->WriteData(buffer);
        return bytes;
    };
    // Nine texts times three indices make 27 rows: the lazy cell in column 0 and the eager one in
    // column 1.
    auto sheet = RealSheet(2, int(std::size(texts)) * 3);
    int row = 0;
    for (const char* text : texts)
        for (int index : { 0, 1, 3 }) {
            SCOPED_TRACE(testing::Message() << '"' << text << "\" index " << index);
            auto* lazy = static_cast<TXLCStrings*>(Make(*sheet, 0, row, &C::TXLCStrings));
            auto* eager = static_cast<TXLCStrings*>(Make(*sheet, 1, row, &C::TXLCStrings));
            ++row;
            // The eager cell's list is asked for before any value is written. The lazy one is left
            // with its text alone.
            eager->Items();
            for (TXLCell* cell : { static_cast<TXLCell*>(lazy), static_cast<TXLCell*>(eager) }) {
                cell->SetAsString(text);
                cell->SetAsInteger(index);
            }
            EXPECT_EQ(lazy->GetAsString(), eager->GetAsString());
            EXPECT_EQ(lazy->GetText(), eager->GetText());
            EXPECT_EQ(lazy->GetValue().toString(), eager->GetValue().toString());
            // Setting the same text again is no change for either.
            int changes = 0;
            sheet->OnCellChanged = [&](QObject*, TXLCell*, int, int) { ++changes; };
            lazy->SetAsString(lazy->GetAsString());
            eager->SetAsString(eager->GetAsString());
            // The handler captures the loop's local counter by reference, so it is cleared before
            // the counter goes out of scope.
            sheet->OnCellChanged = nullptr;
            EXPECT_EQ(changes, 0);
            // Storing drops a trailing empty item from both, so the bytes and the lists agree.
            EXPECT_EQ(stored(lazy), stored(eager));
            EXPECT_EQ(lazy->GetAsString(), eager->GetAsString());
            EXPECT_EQ(lazy->Items().Items, eager->Items().Items);
            // Once asked for, the list is the value: changing it in place changes the text.
            lazy->Items().Items.push_back("added");
            EXPECT_EQ(lazy->GetAsString(), ql::AnsiString(eager->Items().Text()) + "added");
        }
}

TEST(XLValues, StreamPayloadsRoundTrip)
{
    auto source = RealSheet(12, 3);
    auto target = RealSheet(12, 3);
    // Index i is both the column of the cell and the row of classes[i].
    TXLCell* cells[9] = {};
    const TXLCellClass classes[] = { &C::TXLCString, &C::TXLCStrings, &C::TXLCInteger, &C::TXLCDouble, &C::TXLCCurrency,
        &C::TXLCDateTime, &C::TXLCBoolean, &C::TXLCPicture, &C::TXLCUrl };
    for (int i = 0; i < 9; ++i)
        cells[i] = Make(*source, i, 0, classes[i]);
    cells[0]->SetAsString(A(u"Привет"));
    auto* list = static_cast<TXLCStrings*>(cells[1]);
    // A trailing empty item is added on purpose; writing drops it, as checked after the loop.
    list->Items().Items = { "one", "two", "" };
    list->SetAsInteger(1);
    cells[2]->SetAsInteger(-123456);
    cells[3]->SetAsDouble(-0.1);
    // A raw amount beyond 32 bits, so the 64-bit payload is tested.
    cells[4]->SetAsCurrency(ql::Currency::fromRaw(-98765432109LL));
    cells[5]->SetAsDateTime(45000.123456789);
    cells[6]->SetAsBoolean(true);
    const QByteArray png = Encoded(Filled(3, 2, Qt::blue), "PNG");
    static_cast<TXLCPicture*>(cells[7])->Picture().SetGraphic("TPNGObject", png);
    cells[8]->SetAsString("mailto:someone@example.org");
    cells[8]->SetHint("Tag:7");

    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(classes[i]->Name);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        // The block is written, then read back from the start into a fresh cell of the same class
        // on the target sheet.
        cells[i]->WriteBlock(buffer);
        const QByteArray written = buffer.data();
        buffer.seek(0);
        TXLCell* copy = Make(*target, i, 0, classes[i]);
        ASSERT_TRUE(copy->ReadBlock(buffer));
        // The reader must consume exactly the written block, no more and no less.
        EXPECT_EQ(buffer.pos(), written.size());
        EXPECT_EQ(copy->GetAsString(), cells[i]->GetAsString());
        EXPECT_EQ(copy->GetText(), cells[i]->GetText());
        // Written again, the copy gives the same bytes.
        QBuffer again;
        again.open(QIODevice::ReadWrite);
        copy->WriteBlock(again);
        // Writing the copy must give the very same bytes, so a read-write cycle loses nothing.
        EXPECT_EQ(again.data(), written);
    }
    EXPECT_EQ(target->FindCell(2, 0)->GetAsInteger(), -123456);
    // Exact comparisons: the double and the date fraction come back bit for bit.
    EXPECT_EQ(target->FindCell(3, 0)->GetAsDouble(), -0.1);
    EXPECT_EQ(target->FindCell(4, 0)->GetAsCurrency().raw, -98765432109LL);
    EXPECT_EQ(target->FindCell(5, 0)->GetAsDateTime(), 45000.123456789);
    EXPECT_TRUE(target->FindCell(6, 0)->GetAsBoolean());
    EXPECT_EQ(target->FindCell(8, 0)->GetHint(), "Tag:7");
    // The trailing empty item was dropped before writing; the index stays.
    EXPECT_EQ(list->Items().Count(), 2);
    EXPECT_EQ(target->FindCell(1, 0)->GetAsInteger(), 1);
    EXPECT_EQ(target->FindCell(1, 0)->GetAsString(), "one\r\ntwo");
    auto* picture = static_cast<TXLCPicture*>(target->FindCell(7, 0));
    EXPECT_EQ(picture->Picture().Data(), png);
    EXPECT_EQ(picture->Picture().Size(), QSize(3, 2));

    // The value bytes follow the cell payload (2 bytes of Props here): a boolean as an int32
    // whose low byte counts, currency as its 64-bit count of ten-thousandths.
    QBuffer raw;
    raw.open(QIODevice::ReadWrite);
    cells[4]->WriteData(raw);
    // Two bytes of Props, then eight bytes of amount.
    ASSERT_EQ(raw.size(), 2 + 8);
    qint64 amount = 0;
    memcpy(&amount, raw.data().constData() + 2, 8);
    EXPECT_EQ(amount, -98765432109LL);
    QBuffer flag;
    // Two zero bytes of Props, then an int32 whose low byte 2 is non-zero, so the value is true.
    flag.setData(QByteArray("\x00\x00\x02\x01\x00\x00", 6));
    flag.open(QIODevice::ReadOnly);
    TXLCell* b = Make(*target, 10, 0, &C::TXLCBoolean);
    b->ReadData(flag);
    EXPECT_TRUE(b->GetAsBoolean());
    // QBuffer::setData has no effect while the buffer is open, so it is closed first.
    flag.close();
    // Here the int32's low byte is 0 and only its second byte is set, so the value reads as false.
    flag.setData(QByteArray("\x00\x00\x00\x01\x00\x00", 6));
    flag.open(QIODevice::ReadOnly);
    b->ReadData(flag);
    EXPECT_FALSE(b->GetAsBoolean());
}

TEST(XLPicture, GraphicsDecodeAndTheirBytesSurvive)
{
    // Real encodings from Qt's writers for each kind the picture knows, plus the fixed GIF and the
    // hand-made metafile.
    const QByteArray bmp = Encoded(Filled(4, 3, Qt::red), "BMP");
    const QByteArray jpeg = Encoded(Filled(8, 8, Qt::green), "JPEG");
    const QByteArray png = Encoded(Filled(5, 7, Qt::blue), "PNG");
    const QByteArray ico = Encoded(Filled(16, 16, Qt::yellow), "ICO");
    const QByteArray wmf = PlaceableMetafile();
    // Class name, bytes, expected kind, size and whether Qt decodes it. "tpngimage" is another,
    // lower-case name for the PNG kind. The metafile has a size but no image. Bytes that do not
    // decode get a 32 x 32 size.
    const struct {
        const char* className;
        QByteArray data;
        TXLPicture::Kind kind;
        QSize size;
        bool decoded;
    } cases[] = {
        { "TBitmap", bmp, TXLPicture::Kind::Bitmap, { 4, 3 }, true },
        { "TJPEGImage", jpeg, TXLPicture::Kind::Jpeg, { 8, 8 }, true },
        { "TPNGObject", png, TXLPicture::Kind::Png, { 5, 7 }, true },
        { "tpngimage", png, TXLPicture::Kind::Png, { 5, 7 }, true },
        { "TGIFImage", RedGif, TXLPicture::Kind::Gif, { 1, 1 }, true },
        { "TIcon", ico, TXLPicture::Kind::Icon, { 16, 16 }, true },
        { "TMetafile", wmf, TXLPicture::Kind::Metafile, { 96, 48 }, false },
        // Bytes that do not decode are kept too.
        { "TBitmap", QByteArray("BM not really"), TXLPicture::Kind::Bitmap, { 32, 32 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // Kind detection goes by the bytes alone. Undecodable bytes fall back to Bitmap, while a
        // metafile is recognised even though it is not decoded.
        EXPECT_EQ(TXLPicture::DetectKind(c.data),
            c.decoded || c.kind == TXLPicture::Kind::Metafile ? c.kind : TXLPicture::Kind::Bitmap);
        TXLPicture picture;
        int changes = 0;
        picture.OnChange = [&] { ++changes; };
        picture.SetGraphic(c.className, c.data);
        // Each SetGraphic fires OnChange exactly once.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(picture.GetKind(), c.kind);
        EXPECT_EQ(picture.Size(), c.size);
        EXPECT_EQ(!picture.Image().isNull(), c.decoded);
        EXPECT_EQ(picture.Data(), c.data);

        // Through the stored form and back: the same bytes under the first name of the kind.
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        picture.WriteData(buffer);
        // The stored form starts with the length of the class name, one byte.
        EXPECT_EQ(uint8_t(buffer.data()[0]), picture.GraphicClassName().size());
        buffer.seek(0);
        TXLPicture copy;
        copy.ReadData(buffer);
        // The copy is read back under the stored class name and must give the same bytes, kind and
        // size.
        EXPECT_EQ(copy.Data(), c.data);
        EXPECT_EQ(copy.GetKind(), c.kind);
        EXPECT_EQ(copy.Size(), c.size);
    }
    TXLPicture gif;
    gif.SetGraphic("TGIFImage", RedGif);
    // The GIF is actually decoded, not only sized: its single pixel is red.
    EXPECT_EQ(QColor(gif.Image().pixel(0, 0)), QColor(Qt::red));

    // Unknown classes are refused; empty bytes leave no graphic.
    TXLPicture picture;
    // An unknown class name throws EXLGridError and leaves the picture empty.
    EXPECT_THROW(picture.SetGraphic("TWebPImage", png), EXLGridError);
    EXPECT_TRUE(picture.IsEmpty());
    // Empty bytes under a known class also leave the picture empty, with no class name.
    picture.SetGraphic("TBitmap", QByteArray());
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.GraphicClassName(), "");
}

TEST(XLPicture, AHugeAnnouncedSizeIsNotDecoded)
{
    // 6000 x 6000 pixels of one bit each: a small file, but more than a picture may take once
    // decoded. Its bytes and size stay; it draws as a placeholder.
    QImage mono(6000, 6000, QImage::Format_Mono);
    mono.fill(0);
    const QByteArray huge = Encoded(mono, "PNG");
    // The source image is released at once, so the test does not keep its pixels around.
    mono = QImage();
    ASSERT_LT(huge.size(), 1024 * 1024);
    // The limit is read before loading, so the check after the load can show it was restored.
    const int saved = QImageReader::allocationLimit();
    TXLPicture picture;
    picture.SetGraphic("TPNGObject", huge);
    EXPECT_TRUE(picture.Image().isNull());
    EXPECT_FALSE(picture.IsEmpty());
    EXPECT_EQ(picture.Data(), huge);
    // The size comes from the header even though the pixels were not decoded.
    EXPECT_EQ(picture.Size(), QSize(6000, 6000));
    EXPECT_EQ(QImageReader::allocationLimit(), saved);

    // A PNG whose header was damaged keeps its bytes as well.
    QByteArray damaged = Encoded(Filled(2, 2, Qt::black), "PNG");
    // Byte 18 lies inside the width field of the PNG header chunk, so the width and the chunk's
    // checksum no longer agree.
    damaged[18] = char(0x7F);
    picture.SetGraphic("TPNGObject", damaged);
    EXPECT_TRUE(picture.Image().isNull());
    EXPECT_EQ(picture.Data(), damaged);
}

TEST(XLPicture, FilesAreLoadedByContent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray gifBytes = RedGif;
    // GIF bytes under a .png name: the load must go by content and yield the Gif kind.
    const QString gif = dir.filePath("picture.png");
    {
        QFile f(gif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gifBytes);
    }
    // Text under a .bmp name, which must be refused.
    const QString text = dir.filePath("text.bmp");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello");
    }
    TXLPicture picture;
    EXPECT_TRUE(picture.LoadFromFile(gif));
    EXPECT_EQ(picture.GetKind(), TXLPicture::Kind::Gif);
    EXPECT_FALSE(picture.LoadFromFile(text));
    EXPECT_FALSE(picture.LoadFromFile(dir.filePath("missing.png")));
    // Failed loads leave the previously loaded GIF in place.
    EXPECT_EQ(picture.GetKind(), TXLPicture::Kind::Gif);
}

TEST(XLPicture, CellStreamKeepsAMetafileAndRefusesUnknownClasses)
{
    auto sheet = RealSheet();
    auto* cell = static_cast<TXLCPicture*>(Make(*sheet, 0, 0, &C::TXLCPicture));
    const QByteArray wmf = PlaceableMetafile();
    cell->Picture().SetGraphic("TMetafile", wmf);

    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    cell->WriteBlock(buffer);
    const QByteArray written = buffer.data();
    // Block length, Props, the filer's byte, the class name, the data count and the bytes.
    ASSERT_EQ(written.size(), 4 + 2 + 1 + 1 + 9 + 4 + wmf.size());
    // The filer's byte is 1 when a graphic follows. An empty picture writes 0, as checked below.
    EXPECT_EQ(written[6], 1);
    // The class name goes out with its length in front, 9, then its nine letters.
    EXPECT_EQ(written.mid(7, 10), QByteArray("\x09TMetafile"));
    EXPECT_EQ(written.right(wmf.size()), wmf);

    buffer.seek(0);
    auto* copy = static_cast<TXLCPicture*>(Make(*sheet, 1, 0, &C::TXLCPicture));
    int changes = 0;
    sheet->OnCellChanged = [&](QObject*, TXLCell*, int, int) { ++changes; };
    ASSERT_TRUE(copy->ReadBlock(buffer));
    // Reading a picture block into the cell notifies nothing.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(copy->Picture().Data(), wmf);

    // An empty picture writes only the filer's 0.
    auto* empty = static_cast<TXLCPicture*>(Make(*sheet, 2, 0, &C::TXLCPicture));
    QBuffer none;
    none.open(QIODevice::ReadWrite);
    empty->WriteData(none);
    // Two zero bytes of Props, then the filer's 0.
    EXPECT_EQ(none.data(), QByteArray("\x00\x00\x00", 3));

    // A class that is not registered fails the payload; reading goes on after the block.
    QByteArray unknown = written;
    // Nine bytes from offset 8 are replaced by another nine-letter name, so every length stays
    // valid and only the name is unknown. The appended "tail" shows where reading stops.
    unknown.replace(8, 9, "TXMetfile");
    unknown.append("tail");
    QBuffer bad(&unknown);
    bad.open(QIODevice::ReadOnly);
    EXPECT_FALSE(copy->ReadBlock(bad));
    EXPECT_EQ(bad.read(4), QByteArray("tail"));

    // A data count beyond the block fails it as well.
    QByteArray truncated = written.left(written.size() - 3);
    // The length field is set to the shorter buffer's size, which fits in one byte. The data count
    // inside still announces every metafile byte, so it runs past the block.
    truncated[0] = char(truncated.size());
    QBuffer shortBuffer(&truncated);
    shortBuffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(copy->ReadBlock(shortBuffer));
}

TEST(XLPicture, DrawingPlacesAndFitsThePicture)
{
    auto sheet = RealSheet();
    auto* cell = static_cast<TXLCPicture*>(Make(*sheet, 0, 0, &C::TXLCPicture));
    const QRect cellRect(10, 20, 100, 50);
    TXLDrawInfo info;
    QRect r = cellRect;
    cell->Draw(info, r);
    // An empty picture draws nothing and leaves the rectangle unchanged.
    EXPECT_EQ(r, cellRect); // nothing to draw
    cell->Picture().SetGraphic("TBitmap", Encoded(Filled(40, 20, Qt::red), "BMP"));

    // A 40 x 20 picture in a 100 x 50 cell at (10, 20). Right and bottom give x = 10 + 100 - 40 =
    // 70 and y = 20 + 50 - 20 = 50, and centring gives (40, 35). Clip mode applies the scale.
    // Ellipsis and word wrap fit the picture to the cell whatever the scale, and its 2:1 ratio
    // fills 100 x 50.
    const struct {
        TWrapMode wrap;
        THorzAlign horz;
        TVertAlign vert;
        int scale;
        QRect expected;
    } cases[] = {
        { wmClip, haLeft, vaTop, 100, QRect(10, 20, 40, 20) },
        { wmClip, haRight, vaBottom, 100, QRect(70, 50, 40, 20) },
        { wmClip, haCenter, vaCenter, 100, QRect(40, 35, 40, 20) },
        { wmClip, haLeft, vaTop, 200, QRect(10, 20, 80, 40) },
        { wmClip, haCenter, vaCenter, 50, QRect(50, 40, 20, 10) },
        { wmEllipsis, haLeft, vaTop, 100, QRect(10, 20, 100, 50) },
        { wmWrapWords, haRight, vaBottom, 300, cellRect },
    };
    for (const auto& c : cases) {
        info.Layout.WrapMode = c.wrap;
        info.Layout.HorzAlign = c.horz;
        info.Layout.VertAlign = c.vert;
        info.Scale = c.scale;
        EXPECT_EQ(cell->PictureRect(info, cellRect), c.expected) << int(c.wrap) << " " << c.scale;
    }
    // Fitting keeps the proportions: 40 x 20 into 100 x 30 gives 60 x 30, centred.
    info.Layout = TXLLayout { haCenter, vaCenter, 0, wmEllipsis };
    EXPECT_EQ(cell->PictureRect(info, QRect(0, 0, 100, 30)), QRect(20, 0, 60, 30));
    // 40 x 20 into 30 x 100: 30 x 15, the other side rounded.
    EXPECT_EQ(cell->PictureRect(info, QRect(0, 0, 30, 100)), QRect(0, 42, 30, 15));

    // Drawn stretched into the placed rectangle.
    QImage canvas(120, 80, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        info.Canvas = &p;
        info.Layout = TXLLayout { haRight, vaBottom, 0, wmClip };
        info.Scale = 100;
        r = cellRect;
        cell->Draw(info, r);
    }
    // Draw gives back the placed rectangle.
    EXPECT_EQ(r, QRect(70, 50, 40, 20));
    // Probes inside the picture are red, and probes just left of x 70 and just above y 50 are
    // still white.
    EXPECT_EQ(QColor(canvas.pixel(75, 55)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(105, 65)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(65, 55)), QColor(Qt::white));
    EXPECT_EQ(QColor(canvas.pixel(75, 45)), QColor(Qt::white));

    // Icons keep their natural size whatever the wrap mode.
    cell->Picture().SetGraphic("TIcon", Encoded(Filled(16, 16, Qt::yellow), "ICO"));
    info.Layout = TXLLayout { haLeft, vaTop, 0, wmWrapWords };
    // The icon stays 16 x 16 at the top left, where word wrap would fit any other kind.
    EXPECT_EQ(cell->PictureRect(info, cellRect), QRect(10, 20, 16, 16));

    // A metafile draws a placeholder of its announced size.
    cell->Picture().SetGraphic("TMetafile", PlaceableMetafile());
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        info.Canvas = &p;
        info.Layout = TXLLayout { haLeft, vaTop, 0, wmEllipsis };
        r = QRect(0, 0, 100, 80);
        cell->Draw(info, r);
    }
    // The 96 x 48 metafile is fitted to width 100, giving height 50, at the top left.
    EXPECT_EQ(r, QRect(0, 0, 100, 50));
    // A frame with both diagonals.
    const auto marked = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (QColor(canvas.pixel(x, y + dy)) != QColor(Qt::white))
                return true;
        }
        return false;
    };
    // The left and right edges, the centre where the diagonals cross, a point on each diagonal (x
    // 20 gives y 10 and about 40), and an unmarked point inside.
    EXPECT_TRUE(marked(0, 10));
    EXPECT_TRUE(marked(99, 30));
    EXPECT_TRUE(marked(50, 25));
    EXPECT_TRUE(marked(20, 10));
    EXPECT_TRUE(marked(20, 39));
    EXPECT_FALSE(marked(50, 10));
}

TEST(XLPicture, TextExtentIsThePictureWhenClipped)
{
    auto sheet = RealSheet();
    auto* cell = static_cast<TXLCPicture*>(Make(*sheet, 0, 0, &C::TXLCPicture));
    QImage image(1, 1, QImage::Format_ARGB32);
    QPainter canvas(&image);
    // An empty picture measures 0 x 0.
    EXPECT_EQ(cell->GetTextExtent(canvas), QSize(0, 0));
    cell->Picture().SetGraphic("TPNGObject", Encoded(Filled(30, 12, Qt::red), "PNG"));
    cell->SetWrapMode(wmClip);
    cell->SetIndent(5);
    // In clip mode the extent is the picture plus the indent: 30 + 5 wide, 12 high.
    EXPECT_EQ(cell->GetTextExtent(canvas), QSize(35, 12));
    cell->SetWrapMode(wmEllipsis);
    // Outside clip mode the picture gives no extent.
    EXPECT_EQ(cell->GetTextExtent(canvas), QSize(0, 0));

    // Assigning a picture copies it; the cell notifies through the picture.
    auto* other = static_cast<TXLCPicture*>(Make(*sheet, 1, 0, &C::TXLCPicture));
    int changes = 0;
    // The bool adds 1 only for notifications about the other cell.
    sheet->OnCellChanged = [&](QObject*, TXLCell* c, int, int) { changes += c == other; };
    // The picture is copied into the other cell and notifies once, through the picture.
    other->SetAsObject(cell->GetAsObject());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(other->Picture().Data(), cell->Picture().Data());
    // A null object empties the picture and notifies a second time.
    other->SetAsObject(nullptr);
    EXPECT_TRUE(other->Picture().IsEmpty());
    EXPECT_EQ(changes, 2);
}

TEST(XLValues, BooleanCellsToggleAndDrawACheckBox)
{
    auto sheet = RealSheet();
    TXLCell* cell = Make(*sheet, 0, 0, &C::TXLCBoolean);
    // Double click toggles the value from false to true.
    cell->DblClick();
    EXPECT_TRUE(cell->GetAsBoolean());
    char16_t key = u' ';
    // Space toggles too and is consumed, set to 0. Any other key is left alone and changes
    // nothing.
    cell->KeyPress(key);
    EXPECT_FALSE(cell->GetAsBoolean());
    EXPECT_EQ(key, 0);
    key = u'x';
    cell->KeyPress(key);
    EXPECT_EQ(key, u'x');
    EXPECT_FALSE(cell->GetAsBoolean());

    // The box side scales with the percentage: 13 at 100, 26 at 200.
    EXPECT_EQ(TXLCBoolean::CheckBoxSide(100), 13);
    EXPECT_EQ(TXLCBoolean::CheckBoxSide(200), 26);
    const auto draw = [&](bool value, THorzAlign h, TVertAlign v, int scale, QImage& canvas) {
        cell->SetAsBoolean(value);
        canvas = QImage(60, 40, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        TXLDrawInfo info;
        info.Canvas = &p;
        info.Layout.HorzAlign = h;
        info.Layout.VertAlign = v;
        info.Scale = scale;
        QRect r(0, 0, 60, 40);
        cell->Draw(info, r);
        return r;
    };
    // Counts dark pixels inside the frame, with a two-pixel margin, so the frame itself does not
    // count.
    const auto darkInside = [](const QImage& canvas, const QRect& r) {
        int dark = 0;
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            for (int x = r.left() + 2; x < r.right() - 1; ++x)
                dark += qGray(canvas.pixel(x, y)) < 128;
        return dark;
    };
    QImage canvas;
    // Centred, 13 x 13 in 60 x 40: x = (60 - 13) / 2 = 23 and y = (40 - 13) / 2 = 13, both rounded
    // down.
    EXPECT_EQ(draw(true, haCenter, vaCenter, 100, canvas), QRect(23, 13, 13, 13));
    EXPECT_NE(QColor(canvas.pixel(23, 13)), QColor(Qt::white)); // the frame
    EXPECT_GT(darkInside(canvas, QRect(23, 13, 13, 13)), 5); // the mark
    EXPECT_EQ(QColor(canvas.pixel(22, 13)), QColor(Qt::white));
    // Right and bottom at 200%: 60 - 26 = 34 and 40 - 26 = 14. A false box has no mark inside.
    EXPECT_EQ(draw(false, haRight, vaBottom, 200, canvas), QRect(34, 14, 26, 26));
    EXPECT_EQ(darkInside(canvas, QRect(34, 14, 26, 26)), 0);

    // With a format the text is drawn instead.
    cell->SetFormat(A(u"Да;Нет"));
    // The previous draw left the value false, so the second word shows.
    EXPECT_EQ(Shown(cell), QString::fromUtf16(u"Нет"));
    const QRect r = draw(true, haLeft, vaTop, 100, canvas);
    // With a format the text is drawn at the left, starting at x 2 rather than where a box would
    // go.
    EXPECT_EQ(r.left(), 2);
    EXPECT_EQ(Shown(cell), QString::fromUtf16(u"Да"));
}

TEST(XLValues, PlacementAlignsAndCentresRoundingDown)
{
    const QRect cell(10, 10, 21, 11);
    // Cell of 21 x 11 at (10, 10). Right and bottom give 10 + 21 - 4 = 27 and 10 + 11 - 4 = 17.
    // Centring gives 10 + 17 / 2 = 18 and 10 + 7 / 2 = 13.
    EXPECT_EQ(XLPlaceRect(cell, { 4, 4 }, haLeft, vaTop), QRect(10, 10, 4, 4));
    EXPECT_EQ(XLPlaceRect(cell, { 4, 4 }, haRight, vaBottom), QRect(27, 17, 4, 4));
    EXPECT_EQ(XLPlaceRect(cell, { 4, 4 }, haCenter, vaCenter), QRect(18, 13, 4, 4));
    // Larger than the cell: centring divides a negative space toward zero.
    EXPECT_EQ(XLPlaceRect(cell, { 26, 16 }, haCenter, vaCenter), QRect(8, 8, 26, 16));
}

TEST(XLValues, HyperlinksOpenWebAndMailAtOnceAndAskForAnythingElse)
{
    const struct {
        const char* text;
        bool safe;
    } links[] = {
        { "http://example.org/page", true },
        { "HTTPS://Example.org", true },
        { "  https://example.org/a b  ", true },
        { "mailto:someone@example.org", true },
        { "http:nohost", false },
        { "mailto:", false },
        { "file:///etc/passwd", false },
        { "/usr/bin/xterm", false },
        { "C:\\Windows\\notepad.exe", false },
        { "javascript:alert(1)", false },
        { "www.example.org", false },
        { "smb://server/share", false },
    };
    for (const auto& l : links)
        EXPECT_EQ(TXLCUrl::IsSafeLink(l.text), l.safe) << l.text;
    // A plain path becomes a local-file URL, spaces kept.
    EXPECT_EQ(TXLCUrl::LinkUrl("/tmp/x y").toLocalFile(), "/tmp/x y");

    TXLUrlActions& actions = TXLCUrl::Actions();
    // The actions are shared by every URL cell, so they are saved here and restored at the end.
    const TXLUrlActions saved = actions;
    QStringList asked;
    QList<QUrl> opened;
    bool answer = false;
    actions.Confirm = [&](const QString& target) {
        asked << target;
        return answer;
    };
    actions.Open = [&](const QUrl& url) {
        opened << url;
        return true;
    };

    auto sheet = RealSheet();
    TXLCell* cell = Make(*sheet, 0, 0, &C::TXLCUrl);
    // A new URL cell has no font property of its own yet.
    EXPECT_FALSE(cell->GetProps().Contains(prFont));
    cell->SetAsString("https://example.org/");
    cell->DblClick();
    // A web link opens during the double click without asking.
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl("https://example.org/"));
    // Both colour changes went through the font: it is the cell's own, blue at the end.
    EXPECT_TRUE(cell->GetProps().Contains(prFont));
    EXPECT_EQ(cell->GetFont()->GetColor(), clBlue);

    // Any other target waits for the user, after the double click has been handled.
    cell->SetAsString("/usr/bin/xterm");
    cell->DblClick();
    // The question for any other target is queued and asked only once events are processed.
    EXPECT_TRUE(asked.isEmpty());
    QCoreApplication::processEvents();
    ASSERT_EQ(asked, QStringList { "/usr/bin/xterm" });
    // The answer was no, so nothing more was opened.
    EXPECT_EQ(opened.size(), 1);
    answer = true;
    cell->DblClick();
    // The cell may be gone by the time the question is asked.
    TXLCell::Free(cell);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 2);
    ASSERT_EQ(opened.size(), 2);
    // The local path is opened as a file URL.
    EXPECT_EQ(opened[1], QUrl::fromLocalFile("/usr/bin/xterm"));

    // A blank target opens nothing and returns false.
    EXPECT_FALSE(TXLCUrl::OpenLink("   "));
    actions = saved;
}

TEST(XLSheetValues, ChangingTheClassKeepsFormulaLinkHintLayoutAndValue)
{
    ql::ScopedFormatSettings settings(ql::FormatSettings::russian());
    auto sheet = RealSheet();
    TXLCell* cell = Make(*sheet, 1, 1, &C::TXLCStrings);
    cell->SetAsString("42");
    cell->SetFormula("=A1+1");
    cell->SetRelationShipD(4);
    cell->SetRelationShipDb("1;2;3");
    cell->SetHint("Tag:12");
    cell->SetHorzAlign(haRight);
    cell->GetFont()->SetColor(clRed);

    // Each step converts the value held by the step before. 42 is read as day 42, shown as
    // 10.02.1900. That date text is no boolean, so it gives false, shown as "False" even under
    // Russian settings. A picture has no text.
    const struct {
        TXLCellClass cellClass;
        const char* text;
    } steps[] = {
        { &C::TXLCInteger, "42" },
        { &C::TXLCDouble, "42" },
        { &C::TXLCCurrency, "42" },
        { &C::TXLCDateTime, "10.02.1900" },
        { &C::TXLCString, "10.02.1900" },
        { &C::TXLCUrl, "10.02.1900" },
        { &C::TXLCBoolean, "False" },
        { &C::TXLCStrings, "False" },
        { &C::TXLCPicture, "" },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.cellClass->Name);
        sheet->SetCellClass(1, 1, s.cellClass);
        TXLCell* changed = sheet->FindCell(1, 1);
        ASSERT_EQ(changed->GetCellClass(), s.cellClass);
        EXPECT_EQ(changed->GetAsString(), s.text);
        // Formula, links, hint, alignment and the red font all survive every class change, and the
        // cell stays filled.
        EXPECT_TRUE(changed->Filled());
        EXPECT_EQ(changed->GetFormula(), "=A1+1");
        EXPECT_EQ(changed->GetRelationShipD(), 4);
        EXPECT_EQ(changed->GetRelationShipDb(), "1;2;3");
        EXPECT_EQ(changed->GetHint(), "Tag:12");
        EXPECT_EQ(changed->GetHorzAlign(), haRight);
        EXPECT_EQ(changed->GetFont()->GetColor(), clRed);
    }
    // After nine class changes the client section still holds one hint.
    EXPECT_EQ(sheet->Section(sClient)->HintCount(), 1);

    // A value the new class refuses leaves its empty value; the rest is kept.
    TXLCell* word = Make(*sheet, 2, 2, &C::TXLCString);
    word->SetAsString("abc");
    word->SetHint("note");
    sheet->SetCellClass(2, 2, &C::TXLCCurrency);
    // Currency refuses "abc", so the new cell has a zero amount but keeps the hint.
    EXPECT_EQ(sheet->FindCell(2, 2)->GetAsCurrency().raw, 0);
    EXPECT_EQ(sheet->FindCell(2, 2)->GetHint(), "note");

    // A class that cannot make cells costs nothing.
    TXLCellClassInfo orphan { "TXLOrphan", &C::TXLCell };
    EXPECT_THROW(sheet->SetCellClass(2, 2, &orphan), EXLGridError);
    ASSERT_NE(sheet->FindCell(2, 2), nullptr);
    EXPECT_EQ(sheet->FindCell(2, 2)->GetCellClass(), &C::TXLCCurrency);
    EXPECT_EQ(sheet->FindCell(2, 2)->GetHint(), "note");
}

TEST(XLSheetValues, BestFitMeasuresWithTheArialCompatibleFont)
{
    auto sheet = RealSheet(4, 4, 1, 1);
    // Clip mode in both base styles, so texts are measured as single lines.
    sheet->BaseClientStyle()->SetWrapMode(wmClip);
    sheet->BaseTitleStyle()->SetWrapMode(wmClip);
    const QFont arial = sheet->BaseClientStyle()->GetFont()->ToQFont();
    ASSERT_EQ(ql::toAnsi(arial.family()), sheet->BaseClientStyle()->GetFont()->GetName());
    // The install script provides a font with Arial's metrics under another name.
    QFont liberation(QStringLiteral("Liberation Sans"));
    liberation.setPixelSize(arial.pixelSize());
    // The compatible font must really be installed, not replaced by a fallback.
    ASSERT_EQ(QFontInfo(liberation).family(), QStringLiteral("Liberation Sans"));
    QImage image(1, 1, QImage::Format_ARGB32);
    QPainter probe(&image);
    const auto width = [&](const QFont& font, const QString& text) {
        probe.setFont(font);
        return QFontMetrics(probe.font()).horizontalAdvance(text);
    };
    const auto height = [&](const QFont& font) {
        probe.setFont(font);
        return QFontMetrics(probe.font()).height();
    };
    const QString longText = QString::fromUtf16(u"Съешь же ещё этих мягких булок");
    // Equal advances for a long Cyrillic text show the two fonts' metrics agree.
    ASSERT_EQ(width(arial, longText), width(liberation, longText));

    // A column with no cells keeps the default width.
    EXPECT_EQ(sheet->BestFit(1, axCols), sheet->ColDefWidth());
    Make(*sheet, 1, 0, &C::TXLCString)->SetAsString(ql::toAnsi(longText));
    Make(*sheet, 1, 2, &C::TXLCInteger)->SetAsInteger(7);
    // The widest cell plus 4 pixels of padding. The integer 7 is narrower and does not count.
    EXPECT_EQ(sheet->BestFit(1, axCols), width(liberation, longText) + 4);

    // A cell with a larger font of its own measures with it.
    TXLCell* big = Make(*sheet, 1, 3, &C::TXLCString);
    big->SetAsString("Wide");
    // A negative height is a pixel size: -30 matches setPixelSize(30).
    big->GetFont()->SetHeight(-30);
    QFont bigFont = liberation;
    bigFont.setPixelSize(30);
    const int bigWidth = width(bigFont, "Wide") + 4;
    ASSERT_GT(bigWidth, width(liberation, longText) + 4 - 200);
    // Best fit takes the widest cell of the column, whichever of the two that is.
    EXPECT_EQ(sheet->BestFit(1, axCols), std::max(bigWidth, width(liberation, longText) + 4));

    // The title part measures with the title style's font; indent counts.
    sheet->BaseTitleStyle()->GetFont()->SetHeight(-40);
    QFont titleFont = liberation;
    titleFont.setPixelSize(40);
    // Row -1 is the title row, measured with the title style's 40-pixel font.
    TXLCell* title = Make(*sheet, 2, -1, &C::TXLCString);
    title->SetAsString("Title");
    title->SetIndent(6);
    // Title text width plus 4 padding plus the indent of 6.
    EXPECT_EQ(sheet->BestFit(2, axCols), width(titleFont, "Title") + 4 + 6);

    // A cell merged over two columns does not count; its column falls back to the default.
    TXLCell* merged = Make(*sheet, 3, 1, &C::TXLCString);
    merged->SetAsString(ql::toAnsi(longText));
    // Column 3 plus a width of 2 reaches past the 4-column sheet. The width is set again once the
    // sheet has 5 columns.
    merged->SetWidth(2);
    sheet->SetCount(axCols, 5);
    merged->SetWidth(2);
    EXPECT_EQ(sheet->BestFit(3, axCols), sheet->ColDefWidth());

    // Rows: the tallest cell; two lines are two text heights and a quarter.
    const int th = height(liberation);
    TXLCell* lines = Make(*sheet, 0, 2, &C::TXLCStrings);
    lines->SetAsString("one\r\ntwo");
    // Two lines take two text heights and a quarter, rounded down by integer division; with th 16
    // that is 32 + 4 = 36.
    EXPECT_EQ(sheet->BestFit(2, axRows), 2 * th + th * 25 / 100);
    // A picture counts by its size when clipped.
    auto* picture = static_cast<TXLCPicture*>(Make(*sheet, 2, 2, &C::TXLCPicture));
    picture->Picture().SetGraphic("TPNGObject", Encoded(Filled(10, 90, Qt::red), "PNG"));
    // In clip mode the 90-pixel picture is taller than the two lines.
    EXPECT_EQ(sheet->BestFit(2, axRows), 90);
    // A size of -1 gives the row its best fit, 90 here.
    sheet->SetSize(2, axRows, -1);
    EXPECT_EQ(sheet->GetSize(2, axRows), 90);
    // An empty row keeps the default; measuring creates no cell.
    EXPECT_EQ(sheet->BestFit(1, axRows), sheet->RowDefHeight());
    // Measuring the empty row created no cell there.
    EXPECT_EQ(sheet->FindCell(0, 1), nullptr);
}
