// The fixed-length storage method ("С фиксированной длиной данных") as a user meets it: texts
// longer than their fields are cut only after the user was asked, the window then shows what
// the file keeps, and a field's padding never reaches a cell, another storage method or a file
// of another method.
#include "EditorSandbox.h"

#include "SheetTransfer.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QFile>
#include <QTabBar>

using namespace ql;
using namespace ql::kelmo;

namespace {

AnsiString ansi(const char* utf8)
{
    return toAnsi(QString::fromUtf8(utf8));
}

const char* const kTitle = "Прайс-лист магазина";
const char* const kLongName = "Тетрадь в клетку";
const char* const kStoreItem = "Карандаш чернографитный";

// Two tables with titles, as the sample base has them: "Прайс-лист" (3 x 4) with a title
// merged over its first row, an empty cell and an "Итого" row whose first two cells are
// merged; "Склад" (2 x 1).
void writePriceList(const QString& file)
{
    TArrayList base;
    base.TableCount = 2;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    const auto put
        = [&](int t, int cols, int col, int row, const AnsiString& text, TMergeRect merge = { -1, -1, -1, -1 }) {
              auto obj = std::make_unique<TGridObj>();
              obj->CellKind = TCellKind::Memo;
              obj->MergeRect = merge;
              PutCell(base.Lists[size_t(t)], col + row * cols, text, true, true, std::move(obj));
          };
    const auto table = [&](int t, const char* name, int cols, int rows) {
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = ansi(name);
        table.ColCount = cols;
        table.RowCount = rows;
        table.CellCount = cols * rows;
        table.HasTitles = 1;
        table.ColTitles.assign(size_t(cols) + 1, AnsiString());
        table.RowTitles.assign(size_t(rows), AnsiString());
        for (int i = 0; i < cols * rows; ++i)
            put(t, cols, i % cols, i / cols, AnsiString());
    };
    table(0, "Прайс-лист", 3, 4);
    put(0, 3, 0, 0, ansi(kTitle), { 0, 0, 3, 1 });
    put(0, 3, 0, 1, ansi(kLongName));
    put(0, 3, 1, 1, "25");
    put(0, 3, 0, 2, ansi("Ручка шариковая"));
    put(0, 3, 1, 2, "18");
    put(0, 3, 2, 2, "x");
    put(0, 3, 0, 3, ansi("Итого"), { 0, 3, 2, 4 });
    put(0, 3, 2, 3, "43");
    table(1, "Склад", 2, 1);
    put(1, 2, 0, 0, ansi(kStoreItem));
    put(1, 2, 1, 0, "ok");
    ASSERT_TRUE(SaveBase(file, base, false));
}

// Every text of the table as the file holds it, row by row.
std::vector<AnsiString> fileTexts(const QString& file, int table)
{
    TArrayList base;
    EXPECT_TRUE(LoadBase(file, base, AnsiString()));
    std::vector<AnsiString> texts;
    if (base.Lists[size_t(table)])
        for (const TCellEntry& entry : *base.Lists[size_t(table)])
            texts.push_back(entry.Text);
    return texts;
}

// How many texts of the file, in any table, are longer than the field the file gives them.
int textsLongerThanTheirFields(const QString& file)
{
    TArrayList base;
    EXPECT_TRUE(LoadBase(file, base, AnsiString()));
    int longer = 0;
    for (int t = 0; t < base.TableCount; ++t) {
        const TTableObj& table = base.Tables[size_t(t)];
        if (!base.Lists[size_t(t)] || table.ColCount < 1)
            continue;
        const TCellList& list = *base.Lists[size_t(t)];
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t col = i % size_t(table.ColCount);
            const int32_t length
                = col < table.FieldLengths.size() ? table.FieldLengths[col] : base.DefaultFieldLength;
            if (TrimPadding(list[i].Text).size() > size_t(std::max(length, 0)))
                ++longer;
        }
    }
    return longer;
}

// Every text of the shown table as the window shows it, row by row (covered positions empty).
std::vector<AnsiString> shownTexts(TFormEditBase1& w)
{
    std::vector<AnsiString> texts;
    for (int r = 0; r < w.XLSheet1->RowCount(); ++r)
        for (int c = 0; c < w.XLSheet1->ColCount(); ++c) {
            if (IsCovered(*w.XLSheet1, c, r)) {
                texts.emplace_back();
                continue;
            }
            w.XLSheet1->FillCell(c, r);
            TXLCell* cell = w.XLSheet1->FindCell(c, r);
            texts.push_back(cell ? cell->GetAsString() : AnsiString());
        }
    return texts;
}

void chooseItem(TFormEditBase1& w, const char* item)
{
    QAction* action = w.Action(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

void showTable(TFormEditBase1& w, int table)
{
    w.TabSet->setCurrentIndex(table);
    ASSERT_EQ(w.Table().Index(), table);
}

// The data-length dialog with a new default field length, the other lengths as they are.
void setDefaultLength(FakePrompts& prompts, TFormEditBase1& w, int length)
{
    const TArrayList& d = w.Document().Base();
    prompts.dataLengths
        = DataLengthTexts { QString::number(length), QString::number(d.FontNameLength), QString::number(d.FormatLength),
              QString::number(d.FormulaLength), QString::number(d.HintLength), QString::number(d.LinkLength) };
    chooseItem(w, "LenPoleMenu");
}

bool endsInBlank(const AnsiString& text)
{
    return !text.empty() && text.back() == ' ';
}

} // namespace

// Each way to a fixed-length file whose fields are too short for some texts: the question names
// the cells and tables, and each answer leaves file and window in step.
TEST_F(EditorSandbox, FixedLengthAsksBeforeItCutsTextsAndShowsWhatTheFileKeeps)
{
    enum class Path { SwitchAtTen, SaveAtTen, LeaveTableAtTen };
    struct Case {
        const char* What;
        Path Way;
        CutAnswer Answer;
        const char* Question; // part of the question's text
        bool Saved; // the file was written
        bool Cut; // the file holds cut texts
    };
    const Case cases[] = {
        { "switch, cancel", Path::SwitchAtTen, CutAnswer::Cancel,
            "(ячеек: 3 в таблице «Прайс-лист», 1 в таблице «Склад»)", false, false },
        { "switch, widen", Path::SwitchAtTen, CutAnswer::Widen, "1 в таблице «Склад»", true, false },
        { "switch, cut", Path::SwitchAtTen, CutAnswer::Cut, "1 в таблице «Склад»", true, true },
        // A save counts every table it stores, the one not shown too.
        { "save, cancel", Path::SaveAtTen, CutAnswer::Cancel,
            "(ячеек: 3 в таблице «Прайс-лист», 1 в таблице «Склад»)", false, false },
        { "save, widen", Path::SaveAtTen, CutAnswer::Widen, "3 в таблице «Прайс-лист», 1 в таблице «Склад»", true,
            false },
        { "save, cut", Path::SaveAtTen, CutAnswer::Cut, "3 в таблице «Прайс-лист», 1 в таблице «Склад»", true, true },
        { "leave the table, cut", Path::LeaveTableAtTen, CutAnswer::Cut, "(ячеек: 3 в таблице «Прайс-лист»)", true,
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString file = path(QStringLiteral("price.mb"));
        writePriceList(file);
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const std::vector<AnsiString> original = fileTexts(file, 0);
        prompts.cutQuestions.clear();
        TFormEditBase1* w = startMain(file);
        const std::vector<AnsiString> shownBefore = shownTexts(*w);

        prompts.cutAnswers.push_back(c.Answer);
        if (c.Way == Path::SwitchAtTen) {
            DefLenPole = 10;
            chooseItem(*w, "StandartFormatMenu2");
        } else {
            DefLenPole = 200;
            chooseItem(*w, "StandartFormatMenu2");
            ASSERT_TRUE(prompts.cutQuestions.empty()) << "nothing is cut at 200";
            setDefaultLength(prompts, *w, 10);
        }
        if (c.Way == Path::LeaveTableAtTen) {
            showTable(*w, 1);
            // The store table 1 needs, now with its field at 10.
            prompts.cutAnswers.push_back(CutAnswer::Cut);
            showTable(*w, 0);
        }
        if (c.Way != Path::SwitchAtTen || c.Answer != CutAnswer::Cancel)
            chooseItem(*w, "SaveDocMenu");

        ASSERT_FALSE(prompts.cutQuestions.isEmpty()) << "no question";
        EXPECT_TRUE(prompts.cutQuestions[0].contains(QString::fromUtf8(c.Question)))
            << prompts.cutQuestions[0].toStdString();
        EXPECT_TRUE(prompts.cutAnswers.empty()) << "fewer questions than expected";
        EXPECT_TRUE(prompts.messages.empty());

        if (!c.Saved) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << "nothing written";
            EXPECT_EQ(shownTexts(*w), shownBefore) << "the window shows its texts as they were";
            if (c.Way == Path::SwitchAtTen) {
                EXPECT_EQ(w->Document().Base().StorageMode, TStorageMode::SharedFormats);
                EXPECT_TRUE(w->Action(QStringLiteral("StandartFormatMenu3"))->isChecked());
                EXPECT_FALSE(w->Action(QStringLiteral("StandartFormatMenu2"))->isChecked());
                EXPECT_EQ(w->XLSheet1->TitleRows(), 1);
            } else {
                EXPECT_TRUE(w->Document().IsModified()) << "the changes are still unsaved";
            }
            delete w;
            continue;
        }

        EXPECT_FALSE(w->Document().IsModified());
        const std::vector<AnsiString> saved = fileTexts(file, 0);
        EXPECT_EQ(shownTexts(*w), saved) << "the window shows what the file keeps";
        if (c.Cut) {
            EXPECT_EQ(saved[0], ansi("Прайс-лист"));
            EXPECT_EQ(saved[3], ansi("Тетрадь в"));
            EXPECT_EQ(saved[6], ansi("Ручка шари"));
            EXPECT_EQ(saved[9], ansi("Итого"));
        } else {
            EXPECT_EQ(saved, original);
            EXPECT_EQ(w->Document().Base().Tables[0].FieldLengths.at(0), int32_t(ansi(kTitle).size()));
        }
        EXPECT_EQ(textsLongerThanTheirFields(file), 0) << "each field holds its text whole or as answered";
        // The other table as its tab shows it and as the file keeps it, as the answer said.
        showTable(*w, 1);
        const std::vector<AnsiString> store = shownTexts(*w);
        EXPECT_EQ(store, fileTexts(file, 1));
        EXPECT_EQ(store.at(0), c.Cut ? ansi("Карандаш ч") : ansi(kStoreItem));
        delete w;
        settle();
    }
}

// A fixed-length file written and read back, then each way its texts go on: shown in a cell,
// saved under another method. No text carries its field's blanks.
TEST_F(EditorSandbox, FixedLengthPaddingNeverReachesACellOrAnotherMethod)
{
    enum class Then { ShowCells, Ordinary, SharedFormats, ReopenThenShared };
    struct Case {
        const char* What;
        Then Way;
    };
    const Case cases[] = {
        { "cells of both tables", Then::ShowCells },
        { "back to the ordinary method", Then::Ordinary },
        { "back to shared formats", Then::SharedFormats },
        { "reopened, then shared formats", Then::ReopenThenShared },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString file = path(QStringLiteral("price.mb"));
        writePriceList(file);
        const std::vector<AnsiString> original[2] = { fileTexts(file, 0), fileTexts(file, 1) };
        TFormEditBase1* w = startMain(file);
        // Every cell filled, as the background filler leaves them.
        w->Table().FillAll();
        DefLenPole = 40;
        chooseItem(*w, "StandartFormatMenu2");
        // Both tables stored under the fixed lengths, then the file written.
        showTable(*w, 1);
        w->Table().FillAll();
        showTable(*w, 0);
        chooseItem(*w, "SaveDocMenu");
        ASSERT_TRUE(prompts.cutQuestions.isEmpty()) << "nothing is longer than 40";
        ASSERT_FALSE(w->Document().IsModified());

        if (c.Way == Then::ShowCells) {
            for (int t : { 1, 0 }) {
                showTable(*w, t);
                EXPECT_EQ(shownTexts(*w), original[t]) << "table " << t;
            }
            delete w;
            continue;
        }
        if (c.Way == Then::ReopenThenShared) {
            ASSERT_TRUE(w->Session().Load(file));
            w->Table().FillAll();
        }
        chooseItem(*w, c.Way == Then::Ordinary ? "StandartFormatMenu1" : "StandartFormatMenu3");
        chooseItem(*w, "SaveDocMenu");
        TArrayList saved;
        ASSERT_TRUE(LoadBase(file, saved, AnsiString()));
        EXPECT_NE(saved.StorageMode, TStorageMode::FixedLength);
        for (int t : { 0, 1 }) {
            const std::vector<AnsiString> texts = fileTexts(file, t);
            EXPECT_EQ(texts, original[t]) << "table " << t;
            for (const AnsiString& text : texts)
                EXPECT_FALSE(endsInBlank(text)) << "table " << t << ": \"" << text << '"';
        }
        delete w;
        settle();
    }
}

// What a user types is kept under the methods that keep it; a fixed-length field cannot tell
// trailing blanks from its padding, so there they are dropped, and the window says so at once.
TEST_F(EditorSandbox, TrailingBlanksAreKeptWhereTheFileCanKeepThem)
{
    const QString file = path(QStringLiteral("price.mb"));
    writePriceList(file);
    TFormEditBase1* w = startMain(file);
    w->XLSheet1->FillCell(2, 2);
    w->XLSheet1->GetCell(2, 2)->SetAsString("a  ");
    chooseItem(*w, "SaveDocMenu");
    EXPECT_EQ(fileTexts(file, 0).at(8), "a  ");

    // To fixed lengths and back before anything is stored: the blanks stay.
    DefLenPole = 40;
    chooseItem(*w, "StandartFormatMenu2");
    chooseItem(*w, "StandartFormatMenu3");
    chooseItem(*w, "SaveDocMenu");
    EXPECT_EQ(fileTexts(file, 0).at(8), "a  ");
    EXPECT_EQ(shownTexts(*w).at(8), "a  ");

    // Saved with fixed lengths: the file and the window hold the text without them.
    chooseItem(*w, "StandartFormatMenu2");
    chooseItem(*w, "SaveDocMenu");
    EXPECT_TRUE(prompts.cutQuestions.isEmpty());
    EXPECT_EQ(fileTexts(file, 0).at(8), "a");
    EXPECT_EQ(shownTexts(*w).at(8), "a");
}
