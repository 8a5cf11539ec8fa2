// Host state that lives beside the runner: base bases, the class registry and its enumeration.
#include "TableFunc.h"
#include "BaseSlots.h"
#include "Compile.h"
#include "ScriptClasses.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Indexing an untouched slot marks it touched and yields a base already in its reset state: one
// table, and 100 columns and rows in both the first table and Tables[255]; the slot starts loaded
// and unlocked.
TEST(BaseSlots, FirstUseGivesResetBase)
{
    ql::BaseSlots bases;
    EXPECT_FALSE(bases.touched(3));
    ql::TArrayList& base = bases[3];
    EXPECT_TRUE(bases.touched(3));
    EXPECT_EQ(base.TableCount, 1);
    EXPECT_EQ(base.Tables[0].ColCount, 100);
    EXPECT_EQ(base.Tables[255].RowCount, 100);
    EXPECT_EQ(bases.SlotLoaded(3), 1);
    EXPECT_EQ(bases.SlotLocked(3), 0);
}

TEST(BaseSlots, ResetLeavesNothingOfTheBaseBefore)
{
    ql::BaseSlots bases;
    ql::TArrayList& base = bases[7];
    // Every field that a reset has to clear gets a non-default value, including a cell list
    // holding a formatted cell and a text beyond the table's cell count.
    base.TableCount = 3;
    base.Password = "secret";
    base.ReadOnlyLock = 1;
    base.WithFormatting = 1;
    base.StorageMode = ql::TStorageMode::FixedLength;
    base.DefaultFieldLength = 12;
    base.HintLength = 9;
    base.Tables[1].Name = "Prices";
    base.Tables[1].ColCount = 3;
    base.Tables[1].RowCount = 4;
    base.Tables[1].CellCount = 12;
    base.Tables[1].ColWidths = { 10, 20, 30 };
    base.Tables[1].RowHeights = { 5, 6 };
    base.Tables[1].FieldLengths = { 8 };
    base.Tables[1].HasTitles = 1;
    base.Tables[1].ColTitles = { "", "A", "B", "C" };
    base.Tables[1].RowTitles = { "1", "2", "3", "4" };
    base.Lists[1] = std::make_shared<ql::TCellList>(3);
    (*base.Lists[1])[0].Text = "plain";
    (*base.Lists[1])[1].Text = "formatted";
    (*base.Lists[1])[1].Object = std::make_unique<ql::TGridObj>();
    (*base.Lists[1])[2].Text = "beyond the cell count";
    // The weak_ptr holds no ownership, so its expiry after ResetAll shows the base held the last
    // reference to the list.
    const std::weak_ptr<ql::TCellList> oldList = base.Lists[1];
    // The lock and loaded flags are set opposite to their defaults, so the checks after the reset
    // show that both return.
    bases.SlotLocked(7) = 1;
    bases.SlotLoaded(7) = 0;

    bases.ResetAll();

    EXPECT_FALSE(bases.touched(7));
    EXPECT_EQ(bases.SlotLocked(7), 0);
    EXPECT_EQ(bases.SlotLoaded(7), 1);
    EXPECT_TRUE(oldList.expired()) << "every cell is gone, also texts without attributes";
    // Indexing the slot again touches it anew and must give back only defaults.
    const ql::TArrayList& r = bases[7];
    EXPECT_EQ(r.TableCount, 1);
    EXPECT_EQ(r.Password, "");
    EXPECT_EQ(r.ReadOnlyLock, 0);
    EXPECT_EQ(r.WithFormatting, 0);
    EXPECT_EQ(r.StorageMode, ql::TStorageMode::Ordinary);
    EXPECT_EQ(r.DefaultFieldLength, 0);
    EXPECT_EQ(r.HintLength, 0);
    EXPECT_FALSE(r.Lists[1]);
    const ql::TTableObj& t = r.Tables[1];
    EXPECT_EQ(t.Name, "");
    EXPECT_EQ(t.ColCount, 100);
    EXPECT_EQ(t.RowCount, 100);
    EXPECT_EQ(t.CellCount, 0);
    EXPECT_TRUE(t.ColWidths.empty() && t.RowHeights.empty() && t.FieldLengths.empty());
    EXPECT_EQ(t.HasTitles, 0);
    EXPECT_TRUE(t.ColTitles.empty() && t.RowTitles.empty());
}

TEST(BaseSlots, ResetAllLeavesUntouchedSlotsAlone)
{
    ql::BaseSlots bases;
    bases[1].Tables[0].Name = "one";
    bases.ResetAll();
    EXPECT_FALSE(bases.touched(1));
    // Slot 9 is never indexed, only its lock flag is set, yet ResetAll still clears that flag.
    bases.SlotLocked(9) = 1;
    bases.ResetAll();
    EXPECT_EQ(bases.SlotLocked(9), 0);
    // Reading bases[1] touches slot 1 again, which gives Reset(1) a touched slot to clear.
    EXPECT_EQ(bases[1].Tables[0].Name, "");
    bases.Reset(1);
    EXPECT_FALSE(bases.touched(1));
}

TEST(ClassRegistry, HostRegistersItsClassesInOrder)
{
    // The host of this binary registered them at creation.
    const auto& names = ql::hostScriptClassNames();
    // The name list holds 67 entries, but the registry is only required to hold at least 66
    // classes.
    EXPECT_EQ(names.size(), 67u);
    ASSERT_GE(ql::RegisteredClassCount(), 66);
    // Each class comes before its ancestors not yet registered.
    const char* first[] = { "TMainMenu", "TMenu", "TComponent", "TPersistent", "TPopupMenu", "TLabel",
        "TCustomLabel", "TGraphicControl", "TControl", "TEdit", "TCustomEdit", "TWinControl" };
    // Worked order: TMainMenu brings TMenu, TComponent and TPersistent along; TPopupMenu follows
    // alone because TMenu is already present.
    for (int i = 0; i < int(std::size(first)); ++i)
        EXPECT_EQ(ql::ClassNameAt(i), first[i]) << i;
    // Found in lowercase, so class lookup ignores case.
    EXPECT_TRUE(ql::ScriptClassRegistry::instance().findClass("tlistitems"));
    EXPECT_TRUE(ql::ScriptClassRegistry::instance().findClass("TButtonControl"));
    // Past the end: the name found last.
    EXPECT_EQ(ql::ClassNameAt(5), "TLabel");
    // The earlier ClassNameAt(5) decides what these return, so moving or dropping that call
    // changes the expected name.
    EXPECT_EQ(ql::ClassNameAt(100000), "TLabel");
    EXPECT_EQ(ql::ClassNameAt(-1), "TLabel");
}

TEST(ClassRegistry, RegisteringAddsAncestorsOnce)
{
    ql::ScriptClassRegistry reg;
    reg.declareClass("TPersistent", "");
    reg.declareClass("TComponent", "TPersistent");
    reg.declareClass("TControl", "TComponent");
    reg.declareClass("TButton", "TControl");
    reg.declareClass("TTimer", "TComponent");
    reg.registerClass("TButton");
    reg.registerClass("ttimer");
    reg.registerClass("TButton");
    reg.registerClass("TUnknown");
    // Traced: "TButton" adds TButton, TControl, TComponent and TPersistent (4); "ttimer" adds only
    // TTimer (5); the second TButton adds nothing; the undeclared TUnknown is still added (6).
    ASSERT_EQ(reg.count(), 6);
    const char* expected[] = { "TButton", "TControl", "TComponent", "TPersistent", "TTimer", "TUnknown" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(reg.at(i).name, expected[i]);
    // TTimer's chain runs TComponent and then TPersistent, so it never reaches TControl.
    EXPECT_TRUE(reg.inheritsFrom("TButton", "tcomponent"));
    EXPECT_FALSE(reg.inheritsFrom("TTimer", "TControl"));
    EXPECT_EQ(reg.findClass("TCONTROL")->ancestor, "TComponent");

    // A cycle in the declarations ends the walk.
    reg.declareClass("TA", "TB");
    reg.declareClass("TB", "TA");
    reg.registerClass("TA");
    // Registering TA adds TA and then TB, and the walk stops at TA, which is already present: 6 +
    // 2 = 8.
    EXPECT_EQ(reg.count(), 8);
}

} // namespace
