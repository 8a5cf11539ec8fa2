// What scripts reach by name: the published properties and events of the grid, of a cell and of
// each editor control, read and written through the meta-object system only.
#include "GridTestFixture.h"
#include "XLComboBox.h"
#include "XLDateEdit.h"
#include "XLMaskEdit.h"
#include "XLMemo.h"
#include "XLNumEdit.h"
#include "XLPickEdit.h"
#include "XLTimeEdit.h"
#include "XLValues.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaProperty>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace ql;
using namespace ql::sheettest;

namespace {

// The property by name, or a failure naming what is missing.
QMetaProperty Published(const QMetaObject* mo, const char* name)
{
    // QMetaObject::indexOfProperty gives -1 for an unknown name; the non-fatal EXPECT lets the
    // test go on, and the default QMetaProperty returned then reads as neither readable nor
    // writable, so callers report the missing name again.
    const int index = mo->indexOfProperty(name);
    EXPECT_GE(index, 0) << mo->className() << " publishes no " << name;
    return index >= 0 ? mo->property(index) : QMetaProperty();
}

// Every name is published, readable and, unless listed read-only, writable.
void ExpectPublished(const QMetaObject* mo, std::initializer_list<const char*> names)
{
    // Each name gets both checks, so the list handed in should hold only properties that can be
    // written as well as read.
    for (const char* name : names) {
        const QMetaProperty p = Published(mo, name);
        EXPECT_TRUE(p.isReadable()) << mo->className() << "." << name;
        EXPECT_TRUE(p.isWritable()) << mo->className() << "." << name;
    }
}

// An event property names its event type and holds the handler: a handler written by name is
// the one the object raises.
template <typename Event, typename Raise>
void ExpectEvent(QObject* object, const char* name, const char* type, Raise raise)
{
    // Tags every failure below with the event's property name, since one test checks several
    // events through this helper.
    SCOPED_TRACE(name);
    const QMetaObject* mo = object->metaObject();
    // The event's type lives in class info under the key "Event:" plus the property name, for
    // example "Event:OnResize", and its value is compared with the expected type name.
    const int info = mo->indexOfClassInfo((QByteArray("Event:") + name).constData());
    ASSERT_GE(info, 0);
    EXPECT_STREQ(mo->classInfo(info).value(), type);
    // An empty handler must test false, so the property starts with no handler attached.
    EXPECT_FALSE(object->property(name).template value<Event>()) << "no handler at first";
    int calls = 0;
    int fromObject = 0;
    // The trailing variadic parameters let one lambda fit event types that pass more than the
    // sender; fromObject counts only the calls whose sender is the object itself.
    const Event handler = [&](QObject* s, auto&&...) {
        ++calls;
        fromObject += s == object;
    };
    ASSERT_TRUE(object->setProperty(name, QVariant::fromValue(handler)));
    EXPECT_TRUE(object->property(name).template value<Event>());
    // The raise callback may fire the event more than once, so the check below asks for at least
    // one call from the object, not exactly one.
    raise();
    EXPECT_GE(fromObject, 1) << "raised with the object as Sender";
    // Taken back by name: raised no more.
    ASSERT_TRUE(object->setProperty(name, QVariant::fromValue(Event())));
    // Counts from the first raise are discarded, so a zero here means the cleared handler was not
    // called at all.
    calls = 0;
    raise();
    EXPECT_EQ(calls, 0);
}

// The grid and sheet used below come from GridFixture.
class PublishedTest : public GridFixture { };

TEST_F(PublishedTest, GridPropertiesReadAndWriteByName)
{
    const QMetaObject* mo = grid->metaObject();
    EXPECT_STREQ(mo->className(), "ql::TXLGrid");
    ExpectPublished(mo,
        { "Sheet", "Scale", "Options", "Scrolls", "OnColDblClick", "OnRowDblClick", "OnCellClick", "OnCellDblClick",
            "OnSelChanged", "OnCurChanged", "OnSheetChanged", "OnEditModeChanged", "OnScaleChanged", "HorzLink",
            "VertLink", "EnterDir", "Selection", "Color", "Ctl3D", "ShowHint", "OnClick", "OnDblClick", "OnEnter",
            "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnDragDrop", "OnDragOver", "OnResize" });

    EXPECT_EQ(grid->property("Sheet").value<TXLCustomSheet*>(), sheet.get());
    EXPECT_EQ(grid->property("Scale").toInt(), 100);
    // Scale starts at 100, and a write of 600 through the property must reach the getter
    // unchanged.
    ASSERT_TRUE(grid->setProperty("Scale", 600));
    EXPECT_EQ(grid->Scale(), 600);

    // Sets as bits, their members named by the enumeration the class info gives.
    EXPECT_EQ(grid->property("Options").toInt(), DefaultXLOptions.ToBits());
    // Sets travel as plain ints from ToBits, and the "SetOf:Options" class info tells scripts
    // which enumeration names the bits.
    const int setOf = mo->indexOfClassInfo("SetOf:Options");
    ASSERT_GE(setOf, 0);
    EXPECT_STREQ(mo->classInfo(setOf).value(), "TXLOption");
    ASSERT_TRUE(grid->setProperty("Options", TXLOptions { oReadOnly, oWrapKeys }.ToBits()));
    EXPECT_EQ(grid->Options(), (TXLOptions { oReadOnly, oWrapKeys }));
    EXPECT_EQ(grid->property("Scrolls").toInt(), (TXLScrolls { sbHorizontal, sbVertical }.ToBits()));
    ASSERT_TRUE(grid->setProperty("Scrolls", TXLScrolls { sbVertical }.ToBits()));
    EXPECT_EQ(grid->Scrolls(), TXLScrolls { sbVertical });

    // The direction by its member's name, as scripts write it.
    EXPECT_EQ(grid->property("EnterDir").value<TXLDirection>(), dAuto);
    // A string holding the member's name is converted to the enumeration value by the meta-object
    // system.
    ASSERT_TRUE(grid->setProperty("EnterDir", QStringLiteral("dRight")));
    EXPECT_EQ(grid->EnterDir, dRight);

    // Linking one grid's HorzLink also sets the other grid's HorzLink back to it, while VertLink
    // stays unset.
    TXLGrid other;
    ASSERT_TRUE(grid->setProperty("HorzLink", QVariant::fromValue<TXLCustomGrid*>(&other)));
    EXPECT_EQ(grid->HorzLink(), &other);
    EXPECT_EQ(other.property("HorzLink").value<TXLCustomGrid*>(), grid.get());
    EXPECT_EQ(grid->property("VertLink").value<TXLCustomGrid*>(), nullptr);

    // The selection of the active pane, and a range written to it.
    grid->SetCurCell(QPoint(2, 3));
    // After the current cell moves to (2, 3), the selection is the single cell there.
    auto* selection = grid->property("Selection").value<TXLProRange*>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetRect(), TXLRect::Cell(QPoint(2, 3)));

    ASSERT_TRUE(grid->setProperty("Ctl3D", false));
    EXPECT_FALSE(grid->Ctl3D());
    ASSERT_TRUE(grid->setProperty("ShowHint", true));
    EXPECT_TRUE(grid->ShowHint());

    // Without a sheet the panes show the grid's colour; a write shows at once.
    ASSERT_TRUE(grid->setProperty("Sheet", QVariant::fromValue<TXLCustomSheet*>(nullptr)));
    EXPECT_EQ(grid->Sheet(), nullptr);
    // Once the grid has no sheet, the Selection property reads as a null range.
    EXPECT_EQ(grid->property("Selection").value<TXLProRange*>(), nullptr);
    // The colour goes in as an int and must already show on the client pane when read back, with
    // no repaint in between.
    ASSERT_TRUE(grid->setProperty("Color", int(clYellow)));
    EXPECT_EQ(grid->Pane(sClient)->Color, clYellow);
    EXPECT_EQ(grid->property("Color").toInt(), int(clYellow));
}

TEST_F(PublishedTest, GridEventsAreTheHandlersWrittenByName)
{
    // Resizing and editing need the grid's window.
    grid->show();
    // Resizing and edit mode depend on the window being shown, so the test waits until it is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    ExpectEvent<TXLNotifyEvent>(
        grid.get(), "OnScaleChanged", "TNotifyEvent", [&] { grid->SetScale(grid->Scale() + 10); });
    // Moving one step along y changes the current cell, which must raise OnCurChanged.
    ExpectEvent<TXLNotifyEvent>(
        grid.get(), "OnCurChanged", "TNotifyEvent", [&] { grid->SetCurCell(grid->GetCurCell() + QPoint(0, 1)); });
    ExpectEvent<TXLNotifyEvent>(
        grid.get(), "OnResize", "TNotifyEvent", [&] { grid->resize(grid->width() + 10, grid->height()); });
    // A text cell of the registered classes, which has an editor.
    sheet->SetCellClass(grid->GetCurCol(), grid->GetCurRow(), &XLCellClasses::TXLCString);
    // Turning editing on and then off again leaves the grid as it was, so later events start from
    // the same state.
    ExpectEvent<TXLNotifyEvent>(grid.get(), "OnEditModeChanged", "TNotifyEvent", [&] {
        grid->SetEditMode(TXLEditMode::Editing);
        grid->SetEditMode(TXLEditMode::None);
    });

    // The focus coming into the grid from another control of its window, and leaving for one.
    QWidget window;
    window.resize(500, 400);
    auto* field = new QLineEdit(&window);
    grid->setParent(&window);
    grid->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The field holds the focus before each raise, so grid->setFocus is a real entry into the
    // grid.
    field->setFocus();
    QApplication::processEvents();
    // Both events use the same round trip, into the grid and back out to the field, and focus ends
    // on the field each time.
    ExpectEvent<TXLNotifyEvent>(grid.get(), "OnEnter", "TNotifyEvent", [&] {
        grid->setFocus();
        QApplication::processEvents();
        field->setFocus();
        QApplication::processEvents();
    });
    ExpectEvent<TXLNotifyEvent>(grid.get(), "OnExit", "TNotifyEvent", [&] {
        grid->setFocus();
        QApplication::processEvents();
        field->setFocus();
        QApplication::processEvents();
    });
    // The editor is part of the grid: going into it raises neither.
    int enter = 0;
    int exit = 0;
    // Assigned directly to the members rather than through the properties, counting every entry
    // and exit from here on.
    grid->OnEnter = [&](QObject*) { ++enter; };
    grid->OnExit = [&](QObject*) { ++exit; };
    grid->setFocus();
    QApplication::processEvents();
    // Editing moves the focus into the editor inside the grid; the counts show one entry from the
    // setFocus above and no exit.
    grid->SetEditMode(TXLEditMode::Editing);
    QApplication::processEvents();
    EXPECT_EQ(enter, 1);
    EXPECT_EQ(exit, 0);
    EXPECT_TRUE(grid->FocusInside());
    // Taken out of the window before the window is destroyed, since a QWidget deletes its children
    // and the fixture still holds the grid.
    grid->setParent(nullptr);
}

TEST(PublishedCell, CellPropertiesReadAndWriteByName)
{
    TXLSheet sheet;
    sheet.SetColCount(4);
    sheet.SetRowCount(4);
    // A standalone 4 by 4 sheet with a currency cell at (1, 1); no fixture is needed.
    sheet.SetCellClass(1, 1, &XLCellClasses::TXLCCurrency);
    TXLCell* money = sheet.GetCell(1, 1);
    const QMetaObject* mo = money->metaObject();
    for (const char* name : { "RelationShipD", "RelationShipDb", "Hint", "AsInteger", "AsDouble", "AsString",
             "AsBoolean", "AsDateTime", "AsCurrency", "AsObject", "Value", "Text", "Width", "Height" })
        EXPECT_TRUE(Published(mo, name).isReadable()) << name;
    // All the names above are readable, and Text is the only one checked to reject writes.
    EXPECT_FALSE(Published(mo, "Text").isWritable());

    // Exact to the ten-thousandth both ways.
    ASSERT_TRUE(WriteXLProperty(money, "AsCurrency", QVariant::fromValue(Currency::fromRaw(123456789))));
    EXPECT_EQ(money->GetAsCurrency(), Currency::fromRaw(123456789));
    EXPECT_EQ(ReadXLProperty(money, "AsCurrency").value<Currency>(), Currency::fromRaw(123456789));
    // Read as a Variant, the value keeps its currency type rather than turning into a double.
    const Variant value = ReadXLProperty(money, "Value").value<Variant>();
    EXPECT_EQ(value.type(), VariantType::Currency);
    EXPECT_EQ(value.toCurrency(), Currency::fromRaw(123456789));
    // An integer Variant written to a currency cell reads back as the double 7.0.
    ASSERT_TRUE(WriteXLProperty(money, "Value", QVariant::fromValue(Variant::fromInt(7))));
    EXPECT_DOUBLE_EQ(money->GetAsDouble(), 7.0);
    EXPECT_EQ(ReadXLProperty(money, "AsObject").value<TXLValueObject*>(), nullptr);

    // A list cell gives its item list as its object.
    sheet.SetCellClass(2, 2, &XLCellClasses::TXLCStrings);
    // The static_cast is valid only because this cell's class was set to TXLCStrings just above.
    auto* list = static_cast<TXLCStrings*>(sheet.GetCell(2, 2));
    EXPECT_EQ(ReadXLProperty(list, "AsObject").value<TXLValueObject*>(), &list->Items());
}

TEST(PublishedEditors, EditorPropertiesReadAndWriteByName)
{
    TXLMaskEdit mask;
    EXPECT_STREQ(mask.metaObject()->className(), "ql::TXLMaskEdit");
    ExpectPublished(mask.metaObject(), { "Indent", "Alignment", "BorderStyle" });
    // Defaults are left justified and no border.
    EXPECT_EQ(mask.property("Alignment").value<XLEditorTypes::TAlignment>(), XLEditorTypes::taLeftJustify);
    EXPECT_EQ(mask.property("BorderStyle").value<XLEditorTypes::TBorderStyle>(), XLEditorTypes::bsNone);
    // The script name taRightJustify arrives as the editor's own alignment value haRight.
    ASSERT_TRUE(mask.setProperty("Alignment", QStringLiteral("taRightJustify")));
    EXPECT_EQ(mask.Alignment(), haRight);
    ASSERT_TRUE(mask.setProperty("BorderStyle", QStringLiteral("bsSingle")));
    EXPECT_TRUE(mask.BorderStyle());
    ASSERT_TRUE(mask.setProperty("Indent", 6));
    EXPECT_EQ(mask.Indent(), 6);

    TXLNumEdit number;
    ExpectPublished(number.metaObject(),
        { "Indent", "Alignment", "BorderStyle", "OnSaveCell", "Value", "Format", "MaxValue", "MinValue", "Spinner",
            "Increment" });
    // Writing only the format also changes Spinner and Increment, as the next two reads check.
    ASSERT_TRUE(number.setProperty("Format", QStringLiteral("0.00|S")));
    EXPECT_TRUE(number.property("Spinner").toBool());
    EXPECT_DOUBLE_EQ(number.property("Increment").toDouble(), 0.01);
    ASSERT_TRUE(number.setProperty("MinValue", 0.0));
    ASSERT_TRUE(number.setProperty("MaxValue", 10.0));
    // MinValue and MaxValue are written before Value, so 12 is clamped to the maximum of 10 and
    // the maximum itself stays 10.
    ASSERT_TRUE(number.setProperty("Value", 12.0));
    EXPECT_DOUBLE_EQ(number.property("Value").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(number.property("MaxValue").toDouble(), 10.0);
    bool asked = false;
    const TXLNumEdit::TOnSaveCell save = [&](TXLNumEdit*, QString&) { asked = true; };
    ASSERT_TRUE(number.setProperty("OnSaveCell", QVariant::fromValue(save)));
    ASSERT_TRUE(number.OnSaveCell);
    EXPECT_TRUE(number.property("OnSaveCell").value<TXLNumEdit::TOnSaveCell>());
    QString text = QStringLiteral("1");
    // The handler is called by hand, which shows that the stored handler is the one written by
    // name, with the text passed by reference.
    number.OnSaveCell(&number, text);
    EXPECT_TRUE(asked);

    TXLMemo memo;
    ExpectPublished(memo.metaObject(), { "BorderStyle", "Indent" });
    ASSERT_TRUE(memo.setProperty("Indent", 4));
    EXPECT_EQ(memo.Indent(), 4);
    EXPECT_EQ(memo.property("BorderStyle").value<XLEditorTypes::TBorderStyle>(), XLEditorTypes::bsNone);

    TXLPickEdit pick;
    ExpectPublished(
        pick.metaObject(), { "Items", "ItemIndex", "Text", "MaxLength", "Sorted", "OnChange", "OnDropDown" });
    ASSERT_TRUE(pick.setProperty("Items", QStringList { "one", "two", "three" }));
    EXPECT_EQ(pick.property("Items").toStringList(), (QStringList { "one", "two", "three" }));
    // ItemIndex and Text stay in step both ways: index 1 gives "two", and the text "three" gives
    // index 2.
    ASSERT_TRUE(pick.setProperty("ItemIndex", 1));
    EXPECT_EQ(pick.property("Text").toString(), "two");
    ASSERT_TRUE(pick.setProperty("Text", QStringLiteral("three")));
    EXPECT_EQ(pick.property("ItemIndex").toInt(), 2);
    ASSERT_TRUE(pick.setProperty("MaxLength", 5));
    EXPECT_EQ(pick.property("MaxLength").toInt(), 5);
    // Sorting reorders the stored items alphabetically, so "three" now comes before "two".
    ASSERT_TRUE(pick.setProperty("Sorted", true));
    EXPECT_EQ(pick.property("Items").toStringList(), (QStringList { "one", "three", "two" }));
    // Each raise flips the text between "one" and "two", so every raise is a real change of text.
    ExpectEvent<TXLNotifyEvent>(&pick, "OnChange", "TNotifyEvent",
        [&] { pick.SetText(pick.Text() == "one" ? QStringLiteral("two") : QStringLiteral("one")); });
    ExpectEvent<TXLNotifyEvent>(&pick, "OnDropDown", "TNotifyEvent", [&] {
        // Opening and then closing the list's popup must raise OnDropDown.
        pick.List()->showPopup();
        pick.List()->hidePopup();
    });

    // The others publish nothing beyond their bases, under their own class names.
    TXLComboBox combo;
    TXLDateEdit date;
    TXLTimeEdit time;
    EXPECT_STREQ(combo.metaObject()->className(), "ql::TXLComboBox");
    // TXLComboBox still publishes OnDropDown, which the meta-object finds under its own class.
    EXPECT_GE(combo.metaObject()->indexOfProperty("OnDropDown"), 0);
    EXPECT_STREQ(date.metaObject()->className(), "ql::TXLDateEdit");
    EXPECT_STREQ(time.metaObject()->className(), "ql::TXLTimeEdit");
    // The date editor's base class must be ql::TXLDateTimePicker.
    EXPECT_STREQ(date.metaObject()->superClass()->className(), "ql::TXLDateTimePicker");
}

} // namespace
