// The font list and the font, size and style boxes: building the list, linking the boxes, and
// what choosing or typing in each of them does to the font.
#include "FontBoxes.h"
#include "FontList.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace ql;

namespace {

using Face = TXLFontFace;
using Kind = TXLFontFace::Kind;

TEST(XLFontList, BuiltSortedUniqueWithFaceBits)
{
    const std::map<QString, std::vector<Face>> faces = {
        { "Zeta", { { Kind::Scalable, 400, false }, { Kind::Scalable, 700, false } } },
        { "alpha", { { Kind::Scalable, 400, true }, { Kind::Scalable, 600, true } } },
        { "Alpha", { { Kind::Scalable, 400, false } } },
        { "Fixed", { { Kind::Raster, 400, false }, { Kind::Scalable, 700, false } } },
        // A scalable face, then one of another kind that ends the enumeration.
        { "Mixed", { { Kind::Scalable, 500, false }, { Kind::Other, 700, true }, { Kind::Scalable, 700, true } } },
        { "Default", { { Kind::Scalable, 400, false } } },
        { "Empty", {} },
        { "Twice", { { Kind::Scalable, 700, true } } },
    };
    // A family that two foundries make comes once, under its plain name.
    const QStringList families { "Zeta", "alpha", "Fixed", "Alpha", "Mixed", "Default", "Empty", "Twice [urw]",
        "Twice [UKWN]" };
    const std::vector<TXLFontEntry> list
        = XLBuildFontList(families, [&](const QString& family) { return faces.at(family); });
    const std::vector<std::pair<QString, uint32_t>> expected = {
        { "alpha", ffTrueType | ffItalic | ffBoldItalic }, // the first of the names equal but for case
        { "Empty", 0 },
        { "Fixed", ffAllFaces }, // raster: every face, no mark
        { "Mixed", ffTrueType | ffRegular }, // weight 500 is not bold
        { "Twice", ffTrueType | ffBoldItalic },
        { "Zeta", ffTrueType | ffRegular | ffBold },
    };
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(list[i].Name, expected[i].first);
        EXPECT_EQ(list[i].Flags, expected[i].second);
    }
}

TEST(XLFontList, TheScreenList)
{
    const std::vector<TXLFontEntry>& list = XLFontList();
    ASSERT_FALSE(list.empty());
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1].Name.compare(list[i].Name, Qt::CaseInsensitive), 0) << list[i].Name.toStdString();
    for (const TXLFontEntry& entry : list)
        EXPECT_EQ(entry.Name, XLPlainFamily(entry.Name)) << entry.Name.toStdString();
    EXPECT_FALSE(XLTrueTypeMarker().isNull());
    EXPECT_TRUE(XLTrueTypeMarker().hasAlphaChannel());
}

struct LinkedBoxes {
    LinkedBoxes()
    {
        window.resize(400, 200);
        font = new TFontBox(&window);
        outline = new TFontOutlineBox(&window);
        size = new TFontSizeBox(&window);
        for (TProPickBox* box : std::initializer_list<TProPickBox*> { font, outline, size })
            box->SetStyle(TProPickBox::csSimple);
        font->setGeometry(0, 0, 180, 160);
        outline->setGeometry(190, 0, 130, 160);
        size->setGeometry(330, 0, 60, 160);
        font->SetOutlineBox(outline);
        font->SetSizeBox(size);
        window.show();
    }
    // Clicks an item in a box's permanent list.
    static void Choose(TProPickBox* box, const QString& text)
    {
        const int row = box->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        QListView* list = box->SimpleList();
        ASSERT_NE(list, nullptr);
        const QModelIndex index = list->model()->index(row, box->modelColumn());
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    QWidget window;
    TFontBox* font;
    TFontOutlineBox* outline;
    TFontSizeBox* size;
};

TEST(TFontBoxes, LinkedBoxesShowAndSetTheFont)
{
    LinkedBoxes boxes;
    EXPECT_EQ(boxes.outline->FontBox(), boxes.font);
    EXPECT_EQ(boxes.size->FontBox(), boxes.font);
    int fontChanges = 0;
    boxes.font->OnFontChange = [&](QObject*) { ++fontChanges; };

    // A font assigned shows in all three boxes.
    TFont font;
    font.SetNameText(boxes.font->itemText(0));
    font.SetSize(14);
    font.SetStyle({ fsBold, fsUnderline });
    boxes.font->SetSelFont(font);
    EXPECT_EQ(fontChanges, 1);
    EXPECT_EQ(boxes.font->currentText(), boxes.font->itemText(0));
    EXPECT_EQ(boxes.size->FontSize(), 14);
    EXPECT_EQ(boxes.size->currentText(), QStringLiteral("14"));
    EXPECT_EQ(boxes.outline->currentText(), QStringLiteral("Полужирный"));
    EXPECT_EQ(boxes.outline->FontStyles(), TFontStyles({ fsBold, fsUnderline }));

    // Bold italic from the style box keeps the underline.
    LinkedBoxes::Choose(boxes.outline, QStringLiteral("Полужирный наклонный"));
    EXPECT_EQ(boxes.font->SelFont().GetStyle(), TFontStyles({ fsBold, fsItalic, fsUnderline }));
    LinkedBoxes::Choose(boxes.outline, QStringLiteral("Обычное"));
    EXPECT_EQ(boxes.font->SelFont().GetStyle(), TFontStyles({ fsUnderline }));

    // A size from the list.
    LinkedBoxes::Choose(boxes.size, QStringLiteral("28"));
    EXPECT_EQ(boxes.font->SelFont().GetSize(), 28);
    // A family from the list.
    if (boxes.font->count() > 1) {
        const QString other = boxes.font->itemText(boxes.font->count() - 1);
        LinkedBoxes::Choose(boxes.font, other);
        EXPECT_EQ(boxes.font->SelFont().NameText(), other);
        EXPECT_EQ(boxes.font->SelFont().GetSize(), 28);
    }
    EXPECT_GE(fontChanges, 4);
}

TEST(TFontBoxes, SizeBoxTakesNumbersOnly)
{
    LinkedBoxes boxes;
    boxes.size->SetFontSize(0);
    EXPECT_EQ(boxes.size->FontSize(), 1);
    EXPECT_EQ(boxes.size->currentText(), QStringLiteral("1"));
    EXPECT_EQ(boxes.font->SelFont().GetSize(), 1);

    boxes.size->SetFontSize(12);
    // Letters are dropped as they are typed; digits and Backspace go in.
    boxes.size->lineEdit()->clear();
    QTest::keyClicks(boxes.size, QStringLiteral("1x3"));
    EXPECT_EQ(boxes.size->currentText(), QStringLiteral("13"));
    QTest::keyClick(boxes.size, Qt::Key_Backspace);
    QTest::keyClick(boxes.size, Qt::Key_5);
    EXPECT_EQ(boxes.size->currentText(), QStringLiteral("15"));
    // Enter takes a size that is not in the list.
    QTest::keyClick(boxes.size, Qt::Key_Return);
    EXPECT_EQ(boxes.size->FontSize(), 15);
    EXPECT_EQ(boxes.font->SelFont().GetSize(), 15);

    // A text that is no number (pasted, say) changes nothing.
    boxes.size->lineEdit()->setText(QStringLiteral("big"));
    QTest::keyClick(boxes.size, Qt::Key_Return);
    EXPECT_EQ(boxes.size->FontSize(), 15);
    EXPECT_EQ(boxes.font->SelFont().GetSize(), 15);
    boxes.size->lineEdit()->clear();
    QTest::keyClick(boxes.size, Qt::Key_Return);
    EXPECT_EQ(boxes.size->FontSize(), 15);
}

TEST(TFontBoxes, LinksFollowReplacementAndRemoval)
{
    LinkedBoxes boxes;
    auto* second = new TFontBox(&boxes.window);
    // The size box moves to the second font box; the first lets go of it.
    second->SetSizeBox(boxes.size);
    EXPECT_EQ(boxes.size->FontBox(), second);
    EXPECT_EQ(boxes.font->SizeBox(), nullptr);
    boxes.size->SetFontSize(20);
    EXPECT_EQ(second->SelFont().GetSize(), 20);
    EXPECT_NE(boxes.font->SelFont().GetSize(), 20);

    // A linked box that goes leaves no link behind.
    delete boxes.outline;
    EXPECT_EQ(boxes.font->OutlineBox(), nullptr);
    TFont font;
    font.SetStyle({ fsItalic });
    boxes.font->SetSelFont(font);
    delete second;
    EXPECT_EQ(boxes.size->FontBox(), nullptr);
    boxes.size->SetFontSize(30);
    EXPECT_EQ(boxes.size->FontSize(), 30);
}

TEST(TFontBoxes, TrueTypeOnlyAndTheMarker)
{
    // A list of the screen's fonts: raster families go with TTOnly.
    TFontBox box;
    const int all = box.count();
    int scalable = 0;
    for (const TXLFontEntry& e : XLFontList())
        scalable += (e.Flags & ffTrueType) ? 1 : 0;
    EXPECT_EQ(all, int(XLFontList().size()));
    box.SetTTOnly(true);
    EXPECT_EQ(box.count(), scalable);
    for (int i = 0; i < box.count(); ++i)
        EXPECT_TRUE(box.itemData(i, Qt::UserRole).toUInt() & ffTrueType);

    // The marker stands at the item's left edge, the name 20 pixels in.
    box.SetStyle(TProPickBox::csSimple);
    box.resize(200, 200);
    box.show();
    ASSERT_GT(box.count(), 0);
    QListView* list = box.SimpleList();
    const QRect item = list->visualRect(list->model()->index(0, 0));
    const QImage image = list->viewport()->grab(item).toImage();
    bool markerSeen = false;
    for (int y = 0; y < image.height(); ++y)
        markerSeen = markerSeen || image.pixelColor(8, y) == QColor(0, 0, 0);
    EXPECT_TRUE(markerSeen);
}

TEST(TFontBoxes, SimpleStyleListFollowsTyping)
{
    TFontSizeBox box;
    box.SetStyle(TProPickBox::csSimple);
    box.resize(60, 200);
    box.show();
    QListView* list = box.SimpleList();
    ASSERT_NE(list, nullptr);
    EXPECT_LT(box.lineEdit()->geometry().bottom(), list->geometry().top());
    EXPECT_EQ(list->geometry().bottom(), box.height() - 1);
    box.lineEdit()->clear();
    QTest::keyClicks(&box, QStringLiteral("4"));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("48"));
    // The style goes back: the list goes with it.
    box.SetStyle(TProPickBox::csDropDown);
    EXPECT_EQ(box.SimpleList(), nullptr);
}

} // namespace
