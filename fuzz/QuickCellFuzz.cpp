// Arbitrary index files beside sound bases: quick reads must give what loading the whole
// base gives (or nothing where loading gives nothing), and a quick write must change the one
// cell asked for and nothing else.
//
// Input: byte 0 picks the base (its value modulo 3: 0 a two-by-two table of one-letter texts,
// 1 fixed-width texts with formats and merges in two tables, 2 shared formats with titles,
// a picture and a surplus text); bytes 1 and 2 are the column and row (signed); byte 3
// holds the table (bits 0-1: its number, 3 for one that does not exist; bit 2: by name),
// whether the cell's attributes are read (bit 3) and whether "W" is then written (bit 4).
// The rest is the index file.
//
// The files lie in the target's scratch folder (FuzzSupport.h), removed after every input.
//
// Seeds: with QL_FUZZ_WRITE_SEEDS set to a folder, the target first writes inputs with the
// sample bases' own index files there (start a corpus from them).
#include "FuzzSupport.h"
#include "QuickCell.h"
#include "TableFunc.h"

#include <QDir>
#include <QFile>
#include <array>
#include <cstdlib>
#include <string>

using namespace ql;
using qlfuzz::writeFile;

namespace {

[[noreturn]] void Fail(const char* what)
{
    qlfuzz::fail(what);
}

void addTable(TArrayList& base, int slot, const char* name, int cols, int rows)
{
    base.Tables[size_t(slot)].Name = name;
    base.Tables[size_t(slot)].ColCount = cols;
    base.Tables[size_t(slot)].RowCount = rows;
    base.Tables[size_t(slot)].CellCount = cols * rows;
    base.Lists[size_t(slot)] = std::make_shared<TCellList>();
    base.TableCount = std::max(base.TableCount, slot + 1);
}

TArrayList twoByTwo()
{
    TArrayList base;
    addTable(base, 0, "Sheet", 2, 2);
    const char* texts[] = { "a", "b", "c", "d" };
    for (int i = 0; i < 4; ++i)
        SetCellText(base.Lists[0], i % 2, i / 2, texts[i], 2);
    return base;
}

// Two tables (3 x 2 and 2 x 3) whose records differ in length: texts in the records,
// merges, formats of their own or shared.
TArrayList formatted(uint8_t mode)
{
    TArrayList base;
    base.StorageMode = TStorageMode(mode);
    base.WithFormatting = 1;
    if (mode == 2) {
        base.DefaultFieldLength = 6;
        base.FontNameLength = 8;
        base.FormatLength = 4;
        base.FormulaLength = 6;
        base.HintLength = 5;
        base.LinkLength = 7;
    }
    addTable(base, 0, "First", 3, 2);
    addTable(base, 1, "Second", 2, 3);
    for (int t = 0; t < 2; ++t) {
        const int cols = base.Tables[size_t(t)].ColCount;
        for (int i = 0; i < 6; ++i) {
            auto o = std::make_unique<TGridObj>();
            o->CellKind = TCellKind(2 + i % 3);
            o->Formula = i % 2 ? "=" + std::to_string(i * 11) : "";
            o->Hint = i % 3 == 1 ? "Tag:" + std::to_string(i + 2) : "";
            o->ItemIndex = t * 100 + i;
            o->MergeRect = i == 0 ? TMergeRect { 0, 0, 2, 1 } : TMergeRect { -1, -1, -1, -1 };
            if (mode == 3 && i >= 2) {
                o->SharedFormat = i % 2;
            } else {
                auto f = std::make_shared<TFormating>(TFormating::Default());
                f->Color = 0x10000 * (i + 1);
                o->Formating = f;
            }
            if (mode == 3 && t == 1 && i == 3)
                o->SetData("pict", 4);
            AnsiString text = t == 1 && i == 4 ? "two\nlines" : std::to_string(t) + ":" + std::to_string(i * 7);
            if (mode == 2)
                text = PadText(text, 6);
            SetCellObj(base.Lists[size_t(t)], i % cols, i / cols, std::move(o), text, cols);
        }
    }
    if (mode == 3) {
        TTableObj& t = base.Tables[0];
        t.HasTitles = 1;
        t.ColTitles = { "#", "A", "B", "C" };
        t.RowTitles = { "1", "2" };
        base.Lists[1]->push_back({ "surplus", nullptr }); // a text beyond the cells
    }
    return base;
}

struct Sample {
    std::string bytes; // the base file
    std::string index; // its own index file
    TArrayList loaded; // what loading it gives
};

std::array<Sample, 3>& samples()
{
    static std::array<Sample, 3> s = [] {
        std::array<Sample, 3> made;
        TArrayList bases[] = { twoByTwo(), formatted(2), formatted(3) };
        for (size_t k = 0; k < made.size(); ++k) {
            if (!WriteBaseBytes(bases[k], made[k].bytes, &made[k].index)
                || !ReadBaseBytes(made[k].bytes, made[k].loaded))
                Fail("a sample base does not load");
            ClearBase(bases[k]);
        }
        return made;
    }();
    return s;
}

void writeSeeds(const QString& to)
{
    const uint8_t cells[][3] = { { 0, 0, 0 }, { 1, 1, 0x08 }, { 0, 1, 0x18 }, { 2, 1, 0x1D }, { 1, 2, 0x19 } };
    int n = 0;
    for (size_t k = 0; k < samples().size(); ++k) {
        for (const auto& c : cells) {
            std::string input { char(k), char(c[0]), char(c[1]), char(c[2]) };
            input += samples()[k].index;
            QFile f(QDir(to).filePath(QStringLiteral("seed%1").arg(n++)));
            if (!f.open(QIODevice::WriteOnly) || f.write(input.data(), qint64(input.size())) != qint64(input.size()))
                Fail("cannot write a seed");
        }
    }
}

AnsiString withoutCR(AnsiString s)
{
    std::erase(s, '\r');
    return s;
}

// The text and cell loading gives for (col, row) of table t; false when there is none.
bool expected(const TArrayList& base, int t, int col, int row, AnsiString& text, const TGridObj*& obj)
{
    if (t < 0 || t >= base.TableCount || !base.Lists[size_t(t)])
        return false;
    const TCellListPtr& list = base.Lists[size_t(t)];
    // A column or row outside the table is no cell, never the cell of another row.
    const int32_t cols = std::max(base.Tables[size_t(t)].ColCount, 1);
    const int64_t i = int64_t(col) + int64_t(row) * cols;
    if (col < 0 || row < 0 || col >= cols || i >= int64_t(list->size()))
        return false;
    text = withoutCR(GetCellTextAt(list, int(i)));
    obj = GetCellObjAt(list, int(i));
    return true;
}

void compareCells(const TGridObj& read, const TGridObj& want)
{
    if (read.Formula != want.Formula || read.Format != want.Format || read.Hint != want.Hint
        || read.RelationShipDb != want.RelationShipDb || read.ItemIndex != want.ItemIndex
        || read.CellKind != want.CellKind || read.MergeRect != want.MergeRect || read.Protected != want.Protected
        || read.RelationShipD != want.RelationShipD)
        Fail("a quick read gives another cell's attributes");
    // Through the index a shared format comes back as its index; loading resolves it.
    if (read.SharedFormat >= 0) {
        if (read.SharedFormat != want.SharedFormat || read.Formating)
            Fail("a quick read gives another shared format");
    } else if (bool(read.Formating) != bool(want.Formating)
        || (read.Formating && !SameFormat(*read.Formating, *want.Formating))) {
        Fail("a quick read gives another format");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qlfuzz::scratchFolder("quickcell_fuzz");
    samples();
    if (const char* seeds = std::getenv("QL_FUZZ_WRITE_SEEDS"))
        writeSeeds(QFile::decodeName(seeds));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const Sample& sample = samples()[data[0] % 3];
    const int col = int8_t(data[1]);
    const int row = int8_t(data[2]);
    const uint8_t flags = data[3];
    const int t = flags & 3;
    const bool byName = flags & 4;
    const bool wantObj = flags & 8;
    const bool alsoWrite = flags & 16;
    const TArrayList& loaded = sample.loaded;
    const AnsiString table = byName && t < loaded.TableCount ? loaded.Tables[size_t(t)].Name : std::to_string(t);

    const QString path = qlfuzz::scratchFolder("quickcell_fuzz") + QStringLiteral("/q.mb");
    const QString indexPath = IndexFileName(path);
    const std::string_view index(reinterpret_cast<const char*>(data + 4), size - 4);
    if (!writeFile(path, sample.bytes) || !writeFile(indexPath, index))
        Fail("cannot write the files");

    AnsiString wantText;
    const TGridObj* wantObjPtr = nullptr;
    const bool exists = expected(loaded, t, col, row, wantText, wantObjPtr);
    AnsiString text;
    std::unique_ptr<TGridObj> obj;
    const bool read = QuickReadCell(path, table, "", col, row, text, obj, wantObj);
    if (read != exists || withoutCR(text) != wantText)
        Fail("a quick read differs from the loaded base");
    if (read && wantObj) {
        if (bool(obj) != bool(wantObjPtr))
            Fail("a quick read gives attributes where loading gives none, or none where it gives some");
        if (obj)
            compareCells(*obj, *wantObjPtr);
    }

    if (alsoWrite) {
        const int32_t cols = std::max(t < loaded.TableCount ? loaded.Tables[size_t(t)].ColCount : 1, 1);
        const int64_t i = int64_t(col) + int64_t(row) * cols;
        const bool inside
            = t < loaded.TableCount && col >= 0 && col < cols && row >= 0 && i < loaded.Tables[size_t(t)].CellCount;
        if (QuickWriteCell(path, table, "", col, row, "W", nullptr) != inside)
            Fail("a quick write answers otherwise than the table's shape says");
        TArrayList after;
        if (!LoadBase(path, after, ""))
            Fail("a quick write leaves a base that does not load");
        for (int k = 0; k < loaded.TableCount; ++k) {
            const TCellList& was = *loaded.Lists[size_t(k)];
            const TCellList& now = *after.Lists[size_t(k)];
            if (was.size() != now.size())
                Fail("a quick write changes a table's size");
            for (size_t e = 0; e < was.size(); ++e) {
                const bool written = inside && k == t && int64_t(e) == i;
                if (now[e].Text != (written ? AnsiString("W") : was[e].Text))
                    Fail("a quick write changes another cell");
            }
        }
        ClearBase(after);
    }
    QFile::remove(path);
    QFile::remove(indexPath);
    return 0;
}
