// What a window shows of its document without the user doing anything more: the tool bars
// follow the opened base and the interface language, the status bar follows saving, and a
// further window opens beside the others rather than on top of them.
#include "EditorSandbox.h"
#include "FormatCommands.h"
#include "WindowCommands.h"

#include "ColorToolButton.h"
#include "EditorIcons.h"
#include "TableFunc.h"
#include "WindowPlacement.h"
#include "XLColorBox.h"
#include "XLGrids.h"
#include "XLView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTranslator>

#include <set>
#include <utility>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Colours are stored as 0x00BBGGRR.
constexpr int32_t kNavy = 0x800000;
constexpr int32_t kPaleYellow = 0xCCFFFF;

std::unique_ptr<TGridObj> cellObject(const char* font, int32_t size, uint8_t style, int32_t background)
{
    auto obj = std::make_unique<TGridObj>();
    obj->CellKind = TCellKind::Memo;
    obj->MergeRect = { -1, -1, -1, -1 };
    auto f = std::make_shared<TFormating>(TFormating::Default());
    f->Color = background;
    f->Fonts.Name = font;
    f->Fonts.Size = size;
    f->Fonts.Style = style;
    obj->Formating = f;
    return obj;
}

// As the sample base begins: a title merged over the first row in a font of its own, bold,
// on navy; plain cells below, the second row's first cell pale yellow.
void writeTitledBase(const QString& file)
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    TTableObj& t = base.Tables[0];
    t.Name = "T";
    t.ColCount = 3;
    t.RowCount = 3;
    t.CellCount = 9;
    t.HasTitles = 1;
    t.ColTitles.assign(4, AnsiString());
    t.RowTitles.assign(3, AnsiString());
    TCellListPtr& list = base.Lists[0];
    for (int i = 0; i < 9; ++i)
        PutCell(list, i, "", true, true, cellObject("DejaVu Sans", 10, 0, 0xFFFFFF));
    auto title = cellObject("DejaVu Serif", 14, 1, kNavy);
    title->MergeRect = { 0, 0, 3, 1 };
    PutCell(list, 0, "Title", true, true, std::move(title));
    PutCell(list, 3, "a", true, true, cellObject("DejaVu Sans", 10, 0, kPaleYellow));
    ASSERT_TRUE(SaveBase(file, base, false));
}

bool isDown(TFormEditBase1& w, const char* name)
{
    return w.Action(QString::fromLatin1(name))->isChecked();
}

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(20, 20)).toImage();
}

} // namespace

TEST_F(EditorSandbox, TheFormattingBarShowsTheFirstCellOfAnOpenedBase)
{
    const QString file = path(QStringLiteral("titled.mb"));
    writeTitledBase(file);
    // Opened at start and through the open dialog into a window that showed another base: no
    // cursor move between.
    TFormEditBase1* w = startMain(file);
    ASSERT_EQ(w->Document().FileName(), file);
    EXPECT_EQ(w->FontSelector->currentText(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(w->SizeSelector->currentText(), QStringLiteral("14"));
    EXPECT_TRUE(isDown(*w, "BBold"));
    EXPECT_EQ(w->BCellColor->Color(), kNavy);
    // The current cell's frame goes round the whole merged title.
    EXPECT_EQ(w->StringGridTable->Pane(sClient)->SelectionRect(), TXLRect(0, 0, 3, 1));

    const QString plain = path(QStringLiteral("plain.mb"));
    {
        TArrayList base;
        base.TableCount = 1;
        base.WithFormatting = 1;
        base.Tables[0].Name = "P";
        base.Tables[0].ColCount = 2;
        base.Tables[0].RowCount = 2;
        base.Tables[0].CellCount = 4;
        for (int i = 0; i < 4; ++i)
            PutCell(base.Lists[0], i, "", true, true, cellObject("DejaVu Sans", 9, 2, 0xFFFFFF));
        ASSERT_TRUE(SaveBase(plain, base, false));
    }
    prompts.openNames = { plain };
    w->Action(QStringLiteral("OpenDocMenu"))->trigger();
    ASSERT_EQ(w->Document().FileName(), plain);
    EXPECT_EQ(w->FontSelector->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(w->SizeSelector->currentText(), QStringLiteral("9"));
    EXPECT_FALSE(isDown(*w, "BBold"));
    EXPECT_TRUE(isDown(*w, "BItalic"));
    EXPECT_EQ(w->BCellColor->Color(), 0xFFFFFF);
}

TEST_F(EditorSandbox, TheStatusBarTellsOfChangesUntilTheyAreSaved)
{
    const QString file = path(QStringLiteral("titled.mb"));
    writeTitledBase(file);
    TFormEditBase1* w = startMain(file);
    const QLabel* mark = w->StatusPanels[0];
    EXPECT_EQ(mark->text(), QString());
    // A change shows at once, and saving takes the mark away, the cursor staying where it is.
    w->XLSheet1->FillCell(1, 1);
    w->XLSheet1->GetCell(1, 1)->SetAsString("changed");
    EXPECT_EQ(mark->text(), QString::fromUtf8("Изменён"));
    const QPoint cursor(w->StringGridTable->GetCurCol(), w->StringGridTable->GetCurRow());
    w->Action(QStringLiteral("SaveDocMenu"))->trigger();
    ASSERT_FALSE(w->Document().IsModified());
    EXPECT_EQ(mark->text(), QString());
    EXPECT_EQ(QPoint(w->StringGridTable->GetCurCol(), w->StringGridTable->GetCurRow()), cursor);
}

TEST_F(EditorSandbox, BoldItalicAndUnderlineButtonsFollowTheInterfaceLanguage)
{
    const QImage russianBold = iconImage(ToolIcon(QStringLiteral("BBold")));
    const QImage russianItalic = iconImage(ToolIcon(QStringLiteral("BItalic")));
    const QImage russianUnderline = iconImage(ToolIcon(QStringLiteral("BUnderline")));
    QTranslator english;
    ASSERT_TRUE(english.load(QCoreApplication::applicationDirPath() + QStringLiteral("/KelmoLook.Eng.qm")));
    QCoreApplication::installTranslator(&english);
    const auto removeTranslator = qScopeGuard([&] { QCoreApplication::removeTranslator(&english); });

    // The letters of the English words, not those of the Russian ones.
    EXPECT_EQ(QCoreApplication::translate("EditorIcons", "Ж", "bold button"), QStringLiteral("B"));
    EXPECT_EQ(QCoreApplication::translate("EditorIcons", "К", "italic button"), QStringLiteral("I"));
    EXPECT_EQ(QCoreApplication::translate("EditorIcons", "Ч", "underline button"), QStringLiteral("U"));
    TFormEditBase1* w = startMain();
    for (const auto& [name, russian] : { std::pair { "BBold", russianBold }, std::pair { "BItalic", russianItalic },
             std::pair { "BUnderline", russianUnderline } }) {
        SCOPED_TRACE(name);
        const QImage shown = iconImage(w->Action(QString::fromLatin1(name))->icon());
        EXPECT_EQ(shown, iconImage(ToolIcon(QString::fromLatin1(name))));
        EXPECT_NE(shown, russian);
    }
}

TEST_F(EditorSandbox, FurtherWindowsOpenStepByStepBesideTheOthers)
{
    // Every window reads this place; small enough for a few steps on any screen.
    {
        ql::IniFile settings = ini();
        for (const auto& [key, value] : { std::pair { "Left", 20 }, std::pair { "Top", 10 },
                 std::pair { "Width", 300 }, std::pair { "Height", 200 }, std::pair { "State", 0 } })
            settings.writeInteger(QStringLiteral("MainWinPos"), QString::fromLatin1(key), value);
    }
    TFormEditBase1* main = startMain();
    ASSERT_EQ(main->pos(), QPoint(20, 10));
    main->show();
    TCommandContext c = main->Context();
    for (int i = 0; i < 3; ++i)
        NewDocMenuClick(c);
    std::vector<QPoint> places;
    for (int slot = 0; slot <= 3; ++slot) {
        ASSERT_NE(EditorWindows[size_t(slot)].data(), nullptr);
        places.push_back(EditorWindows[size_t(slot)]->pos());
    }
    // Each one a step down and to the right of the one before.
    const QPoint step = places[1] - places[0];
    EXPECT_GT(step.x(), 0);
    EXPECT_GT(step.y(), 0);
    for (size_t i = 2; i < places.size(); ++i)
        EXPECT_EQ(places[i] - places[i - 1], step) << i;

    // A window closed leaves its place free for the next.
    EditorWindows[2]->close();
    settle();
    NewDocMenuClick(c);
    ASSERT_NE(EditorWindows[2].data(), nullptr);
    EXPECT_EQ(EditorWindows[2]->pos(), places[2]);
}

TEST(CascadedTopLeft, StepsPastTakenPlacesAndStartsAgainInsideTheWorkArea)
{
    const QRect area(0, 0, 1000, 700);
    const QRect placed(100, 100, 600, 400);
    struct Case {
        const char* what;
        std::vector<QPoint> taken;
        QRect placed;
        QPoint expected;
    } cases[] = {
        { "nothing there", {}, placed, QPoint(100, 100) },
        { "the saved place taken", { QPoint(100, 100) }, placed, QPoint(120, 120) },
        { "a gap in the cascade", { QPoint(100, 100), QPoint(140, 140) }, placed, QPoint(120, 120) },
        { "the next step reaches past the bottom",
            { QPoint(100, 100), QPoint(120, 120), QPoint(140, 140), QPoint(160, 160), QPoint(180, 180),
                QPoint(200, 200), QPoint(220, 220), QPoint(240, 240), QPoint(260, 260), QPoint(280, 280),
                QPoint(300, 300) },
            placed, QPoint(0, 0) },
        { "larger than the work area", { QPoint(0, 0) }, QRect(0, 0, 1200, 800), QPoint(0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CascadedTopLeft(c.placed, c.taken, area, 20), c.expected);
    }
}

TEST_F(EditorSandbox, TheCellColourButtonShowsTheColourChosenForTheCell)
{
    const QString file = path(QStringLiteral("titled.mb"));
    writeTitledBase(file);
    TFormEditBase1* w = startMain(file);
    w->resize(900, 500);
    w->show();
    w->StringGridTable->SetCurCell(QPoint(1, 1));
    w->Action(QStringLiteral("BCellColor"))->trigger();
    constexpr TColor red = 0x0000FF;
    w->Colors->SetActiveColor(red);
    TCommandContext context = w->Context();
    ColorsClick(context);
    EXPECT_EQ(w->XLSheet1->GetCell(1, 1)->GetColor(), red);
    // Away to a cell of another colour and back: the button follows the cell.
    w->StringGridTable->SetCurCell(QPoint(0, 1));
    EXPECT_EQ(w->BCellColor->Color(), kPaleYellow);
    w->StringGridTable->SetCurCell(QPoint(1, 1));
    ASSERT_EQ(w->BCellColor->Color(), red);
    // And the bar under the button's picture is painted in it.
    const QImage button = w->BCellColor->grab().toImage();
    const QRect bar = w->BCellColor->ColorBar();
    const qreal ratio = button.devicePixelRatio();
    EXPECT_EQ(button.pixelColor(int(bar.center().x() * ratio), int(bar.center().y() * ratio)), QColor(255, 0, 0));
}
