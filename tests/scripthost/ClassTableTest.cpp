// Every class that scripts can name: the registry lists each class the host registers, createobj
// makes every one that can exist on its own, every published property reads without a fault,
// and the classes the catalogue describes show its properties in its order with its defaults.
#include "BridgeScripts.h"
#include "ClassInfo.h"
#include "HostTest.h"
#include "ScriptClasses.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using hosttest::host;
using hosttest::run;

namespace {

// idx() gives a property's place in retprop's list, -1 when the object has none of that name.
const std::string kClassPrelude = bridgetest::kPrint + R"(
function idx($o, $p) { $n = retprop($o, -1); for ($i = 0; $i < $n; $i++) if (strcasecmp(retprop($o, $i), $p) == 0) return $i; return -1; }
createobj('TForm', 'F1', '');
)";

// Fixture for every test here: each test needs a running script engine, and objects that scripts
// make are let go after each test.
class ClassTable : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test before its body runs, and the message carries the engine's
    // own error text.
    void SetUp() override { ASSERT_TRUE(host().engineActive()) << host().engineError(); }
    // Lets go of the script objects once the test ends. The loops below also call it between runs,
    // so names such as F1, X1, TB and G start afresh in each script.
    void TearDown() override { bridgetest::freeScriptObjects(); }
};

// Classes that exist only inside another object, and the abstract list of texts: createobj
// refuses them.
const std::set<std::string> kOnlyInside = { "TStrings", "TTreeNodes", "TTreeNode", "TListColumns", "TListItems",
    "TListItem", "TStatusPanels", "TStatusPanel", "TControlScrollBar" };

// Asks the script side for the registry, since retobj(-1) gives the count and retobj(i) the i-th
// class name.
TEST_F(ClassTable, TheRegistryListsEveryHostClassAndItsAncestorsOnce)
{
    // Each name is echoed with a trailing space, so the output is one whitespace-separated list of
    // names in registry order.
    const std::string out = run(kClassPrelude + "$n = retobj(-1); for ($i = 0; $i < $n; $i++) echo retobj($i), ' ';");
    std::vector<std::string> listed;
    // Splitting on whitespace works because class names contain no spaces.
    std::istringstream words(out);
    for (std::string w; words >> w;)
        listed.push_back(w);
    // A set as large as the list proves that no name appears twice; any repeat makes the set
    // smaller and fails the next check.
    const std::set<std::string> unique(listed.begin(), listed.end());
    EXPECT_EQ(unique.size(), listed.size()) << out;
    // Every name the host reports must be in the registry. TMenuItem is checked by name as well.
    for (const std::string& name : ql::hostScriptClassNames())
        EXPECT_TRUE(unique.count(name)) << name;
    EXPECT_TRUE(unique.count("TMenuItem"));
    // Ancestors follow the classes that brought them.
    ASSERT_GE(listed.size(), 4u);
    // The registry starts with TMainMenu and then its ancestors in turn, so the first class's
    // ancestors come right after it.
    EXPECT_EQ(listed[0], "TMainMenu");
    EXPECT_EQ(listed[1], "TMenu");
    EXPECT_EQ(listed[2], "TComponent");
    EXPECT_EQ(listed[3], "TPersistent");
}

// Every registered class by name: made, every published property read, each writable one
// written back with what it read and read again unchanged, freed. Classes that cannot be made
// are listed, so that the test says which.
TEST_F(ClassTable, EveryHostClassIsMadeReadWrittenBackAndFreed)
{
    // hostScriptClassNames may give a name more than once, and `seen` tests each class only once.
    std::set<std::string> seen;
    std::vector<std::string> notMade;
    for (const std::string& name : ql::hostScriptClassNames()) {
        // insert reports false in `second` when the name is already in the set.
        if (!seen.insert(name).second)
            continue;
        // Adds the class name to every failure raised in this pass of the loop.
        SCOPED_TRACE(name);
        // A property that takes back what it gave must give it again; one that takes nothing
        // (read-only, objects, events) refuses, and the script gets null. A writable property
        // of a plain value must take its own value.
        std::string writable = "[";
        // Builds a PHP array literal of the properties that must accept their own value. These are
        // the ones with a setter and a known type that is neither a class nor a method. For
        // example, set properties Tag and Width give "['Tag' => 1, 'Width' => 1, ]", where PHP
        // accepts the trailing comma. A class with no ClassInfo gives "[]", so no refusal is
        // reported for it.
        if (const ql::comp::ClassInfo* info = ql::comp::findClassInfo(name))
            for (const ql::comp::PropInfo& p : info->props)
                if (p.set && p.type && p.type->kind != ql::comp::TypeKind::Class && p.type->kind != ql::comp::TypeKind::Method)
                    writable += "'" + p.name + "' => 1, ";
        writable += "]";
        // For each property, the script reads it and sets it back. A refused set is noted only if
        // the property is in $w, and an accepted set is noted if a second read differs. Any note
        // puts "changed ..." before the results, so the comparison below fails and shows the list.
        // e prints each argument followed by ';'. The three results are: the count is
        // non-negative, delobj succeeded, and Name can no longer be read after the free.
        const std::string out = run(kClassPrelude + "$w = " + writable + "; $ok = createobj('" + name
            + "', 'X1', 'F1'); if ($ok) { $n = retprop('X1', -1); $changed = [];"
              " for ($i = 0; $i < $n; $i++) { $p = retprop('X1', $i); $v = getprop('X1', $p); $set = setprop('X1', $p, $v);"
              "   if ($set !== true && isset($w[$p])) $changed[] = $p . ' refused';"
              "   if ($set === true && getprop('X1', $p) !== $v) $changed[] = $p; }"
              " if ($changed) echo 'changed ', implode(',', $changed), ';';"
              " e($n >= 0, delobj('X1'), getprop('X1', 'Name')); } else e(false);");
        // Classes that live only inside another object must be refused by createobj, which leaves
        // just the else branch's "false;".
        if (kOnlyInside.count(name)) {
            EXPECT_EQ(out, "false;");
            continue;
        }
        // Any other class that cannot be made is gathered rather than failed at once, so the final
        // check names all of them together.
        if (out == "false;")
            notMade.push_back(name);
        else
            EXPECT_EQ(out, "true;true;false;");
        // Frees X1 and the prelude's F1 before the next class runs the prelude again.
        bridgetest::freeScriptObjects();
    }
    EXPECT_TRUE(notMade.empty()) << ::testing::PrintToString(notMade) << " cannot be made";
}

// One class of the catalogue: its published properties in the catalogue's order with their
// defaults as var_export prints them ("obj": an object's identity, a number above 0; ">0": a
// number above 0; "~text": a text that begins so), and one property written back unchanged.
struct CatalogueRow {
    // Class name given to createobj, which also names the test through the generator below.
    const char* cls;
    // Property names with their expected var_export text, in the order their places in retprop's
    // list must rise.
    std::vector<std::pair<const char*, const char*>> props;
    // Property that is read, set back with that value and read again unchanged.
    const char* writable;
    // The parent: the form, or a tool bar TB made on it first.
    const char* parent = "F1";
};

// Makes gtest print a row as its class name alone instead of the bytes of the struct.
void PrintTo(const CatalogueRow& r, std::ostream* os)
{
    *os << r.cls;
}

// Uses ClassTable's SetUp and TearDown, with a CatalogueRow as the parameter.
class Catalogue : public ClassTable, public ::testing::WithParamInterface<CatalogueRow> { };

TEST_P(Catalogue, GivesItsPropertiesInOrderWithTheirDefaults)
{
    // One script does all the work: it makes the object, prints each property's place and value,
    // then writes one property back and frees the object.
    const CatalogueRow& row = GetParam();
    // The tool bar TB is made in every run so that rows whose parent is "TB", such as TToolButton,
    // have it ready. The first e prints createobj's result.
    std::string script = kClassPrelude + "createobj('TToolBar', 'TB', 'F1'); e(createobj('" + row.cls + "', 'X1', '"
        + row.parent + "'));";
    for (const auto& [prop, expected] : row.props) {
        const std::string p = prop;
        const std::string want = expected;
        std::string read = "getprop('X1', '" + p + "')";
        // For a marker, the script replaces a matching value with the marker text itself, so
        // var_export prints it quoted. For example, a Width of 185 against ">0" prints "'>0'". A
        // value that does not match prints as it is, and the failure shows it.
        if (want == "obj" || want == ">0")
            read = "(is_int(" + read + ") && " + read + " > 0 ? '" + want + "' : " + read + ")";
        else if (want[0] == '~')
            read = "(strpos(" + read + ", '" + want.substr(1) + "') === 0 ? '" + want + "' : " + read + ")";
        // Each property adds "place:" and then its value with a ';' after it.
        script += "echo idx('X1', '" + p + "'), ':'; e(" + read + ");";
    }
    const std::string w = row.writable;
    // Adds three results: setprop's answer, whether the second read is identical, and delobj's
    // answer.
    script += "$v = getprop('X1', '" + w + "'); e(setprop('X1', '" + w + "', $v), getprop('X1', '" + w
        + "') === $v, delobj('X1'));";
    const std::string out = run(script);

    // The expected text, with the places read from the output: they must rise in the
    // catalogue's order.
    std::istringstream parts(out);
    std::string first;
    // The first field, up to ';', is the result of createobj.
    std::getline(parts, first, ';');
    EXPECT_EQ(first, "true");
    // Starting at -1 means the first place must be at least 0. A property the object lacks gives
    // idx -1, which fails the order check.
    int last = -1;
    for (const auto& [prop, expected] : row.props) {
        std::string place, value;
        // Each property's part of the output reads as "place:value;", taken in two getline calls.
        std::getline(parts, place, ':');
        std::getline(parts, value, ';');
        const std::string e = expected;
        const bool marker = e == "obj" || e == ">0" || e[0] == '~';
        // Markers come back quoted because the script echoed them as strings. Plain expectations
        // are already written as var_export prints them.
        const std::string want = marker ? "'" + e + "'" : e;
        EXPECT_EQ(value, want) << prop << " in " << out;
        // atoi gives 0 for text that is not a number, which only passes the order check if no
        // earlier place was read.
        const int at = std::atoi(place.c_str());
        EXPECT_GT(at, last) << prop << " out of order in " << out;
        last = at;
    }
    // The rest of the line must be just the write-back results; any extra output before them
    // breaks the match.
    std::string rest;
    std::getline(parts, rest);
    EXPECT_EQ(rest, "true;true;true;") << out;
}

// The generator names each test after its class, so a class may appear only once in each
// instantiation.
INSTANTIATE_TEST_SUITE_P(Classes, Catalogue,
    ::testing::Values(
        CatalogueRow { "TImageList",
            { { "Name", "'X1'" }, { "Tag", "0" }, { "AllocBy", "4" }, { "BlendColor", "536870911" },
                { "BkColor", "536870911" }, { "DrawingStyle", "'dsNormal'" }, { "Height", "16" },
                { "ImageType", "'itImage'" }, { "Masked", "'True'" }, { "ShareImages", "'False'" }, { "Width", "16" },
                { "OnChange", "''" } },
            "Width" },
        CatalogueRow { "TFontDialog",
            { { "Name", "'X1'" }, { "Ctl3D", "'True'" }, { "HelpContext", "0" }, { "OnClose", "''" },
                { "OnShow", "''" }, { "Font", "obj" }, { "Device", "'fdScreen'" }, { "MinFontSize", "0" },
                { "MaxFontSize", "0" }, { "Options", "'fdEffects'" }, { "OnApply", "''" } },
            "Options" },
        CatalogueRow { "TColorDialog",
            { { "Ctl3D", "'True'" }, { "Color", "0" }, { "CustomColors", "obj" }, { "Options", "''" } }, "Color" },
        CatalogueRow { "TPrintDialog",
            { { "Ctl3D", "'True'" }, { "Collate", "'False'" }, { "Copies", "0" }, { "FromPage", "0" },
                { "MinPage", "0" }, { "MaxPage", "0" }, { "Options", "''" }, { "PrintRange", "'prAllPages'" },
                { "PrintToFile", "'False'" }, { "ToPage", "0" } },
            "Copies" },
        CatalogueRow { "TFindDialog",
            { { "Ctl3D", "'True'" }, { "FindText", "''" }, { "Left", "-1" }, { "Options", "'frDown'" },
                { "Top", "-1" }, { "OnFind", "''" } },
            "FindText" },
        CatalogueRow { "TReplaceDialog",
            { { "FindText", "''" }, { "Left", "-1" }, { "Options", "'frDown'" }, { "Top", "-1" }, { "OnFind", "''" },
                { "ReplaceText", "''" }, { "OnReplace", "''" } },
            "ReplaceText" },
        CatalogueRow { "TOpenPictureDialog",
            { { "DefaultExt", "''" }, { "FileName", "''" }, { "Filter", "~All (" }, { "FilterIndex", "1" },
                { "Options", "'ofHideReadOnly,ofEnableSizing'" }, { "Title", "''" }, { "OnCanClose", "''" } },
            "Filter" },
        CatalogueRow { "TSavePictureDialog",
            { { "FileName", "''" }, { "Filter", "~All (" }, { "FilterIndex", "1" } }, "FileName" },
        CatalogueRow { "TScreens",
            { { "Name", "'X1'" }, { "Tag", "0" }, { "Cursor", "0" }, { "DesktopHeight", ">0" },
                { "DesktopWidth", ">0" }, { "Fonts", "obj" }, { "Height", ">0" }, { "MonitorCount", ">0" },
                { "PixelsPerInch", ">0" }, { "Width", ">0" }, { "WorkAreaHeight", ">0" }, { "WorkAreaWidth", ">0" } },
            "Cursor" },
        CatalogueRow { "TAnimate",
            { { "Left", "0" }, { "Width", "100" }, { "Height", "80" }, { "Align", "'alNone'" },
                { "Active", "'False'" }, { "Center", "'True'" }, { "CommonAVI", "'aviNone'" }, { "FileName", "''" },
                { "FrameCount", "0" }, { "FrameHeight", "0" }, { "FrameWidth", "0" }, { "Open", "'False'" },
                { "Repetitions", "0" }, { "StartFrame", "1" }, { "StopFrame", "0" }, { "Timers", "'False'" },
                { "Transparent", "'True'" }, { "Visible", "'True'" }, { "OnClose", "''" }, { "OnOpen", "''" },
                { "OnStart", "''" }, { "OnStop", "''" } },
            "Repetitions" },
        CatalogueRow { "TRichEdit98",
            { { "Width", "185" }, { "Height", "89" }, { "Align", "'alNone'" }, { "Color", "-16777211" },
                { "HideScrollBars", "'True'" }, { "Lines", "obj" }, { "MaxLength", "0" }, { "PlainText", "'False'" },
                { "ReadOnly", "'False'" }, { "ScrollBars", "'ssNone'" }, { "TabStop", "'True'" },
                { "WantReturns", "'True'" }, { "WantTabs", "'False'" }, { "WordWrap", "'True'" },
                { "OnChange", "''" }, { "OnSelectionChange", "''" }, { "OnURLClick", "''" } },
            "WordWrap" },
        CatalogueRow { "TPrintPreview",
            { { "Name", "'X1'" }, { "Width", ">0" }, { "CurrentPage", "0" }, { "Orientation", "'poPortrait'" },
                { "PaperHeight", "29700" }, { "PaperWidth", "21000" }, { "PrintJobTitle", "''" },
                { "TotalPages", "0" }, { "Units", "'mmHiMetric'" }, { "ZoomState", "'zsZoomToFit'" },
                { "OnChange", "''" } },
            "Units" },
        CatalogueRow { "TThumbnailPreview", { { "Width", ">0" }, { "PrintPreview", "0" }, { "Zoom", "10" } }, "Zoom" },
        CatalogueRow { "TCanvas",
            { { "Brush", "obj" }, { "CopyMode", "13369376" }, { "Font", "obj" }, { "Pen", "obj" }, { "OnChange", "''" },
                { "OnChanging", "''" } },
            "CopyMode" },
        CatalogueRow { "TDropFileSource",
            { { "Name", "'X1'" }, { "Tag", "0" }, { "DragTypes", "'dtCopy'" }, { "Files", "obj" },
                { "OnAfterDrop", "''" }, { "OnDrop", "''" } },
            "DragTypes" }),
    [](const ::testing::TestParamInfo<CatalogueRow>& info) { return std::string(info.param.cls); });

// The visual controls of the other half of the set, with the catalogue's defaults. Where the
// catalogue's order is unsure (alphabetical), these controls keep the platform's declaration
// order (an up-down's Associate before ArrowKeys, a calendar's MultiSelect first); a splitter's
// height is its neighbour's once it is aligned.
INSTANTIATE_TEST_SUITE_P(Controls, Catalogue,
    ::testing::Values(
        CatalogueRow { "TScrollBox",
            { { "Width", "185" }, { "Height", "41" }, { "AutoScroll", "'True'" }, { "BorderStyle", "'bsSingle'" } },
            "AutoScroll" },
        CatalogueRow { "TRadioGroup",
            { { "Width", "185" }, { "Height", "105" }, { "Caption", "'X1'" }, { "Columns", "1" }, { "ItemIndex", "-1" },
                { "Items", "obj" }, { "OnClick", "''" } },
            "Columns" },
        CatalogueRow { "TBitBtn",
            { { "Width", "75" }, { "Height", "25" }, { "Caption", "'X1'" }, { "Glyph", "obj" }, { "Kind", "'bkCustom'" },
                { "Layout", "'blGlyphLeft'" }, { "Margin", "-1" }, { "NumGlyphs", "1" }, { "Style", "'bsAutoDetect'" },
                { "Spacing", "4" } },
            "Kind" },
        CatalogueRow { "TSpeedButton",
            { { "Width", "23" }, { "Height", "22" }, { "AllowAllUp", "'False'" }, { "GroupIndex", "0" },
                { "Down", "'False'" }, { "Flat", "'False'" }, { "Glyph", "obj" }, { "Layout", "'blGlyphLeft'" },
                { "Margin", "-1" }, { "NumGlyphs", "1" }, { "Spacing", "4" }, { "Transparent", "'True'" } },
            "Flat" },
        CatalogueRow { "TShape",
            { { "Width", "65" }, { "Height", "65" }, { "Brush", "obj" }, { "Pen", "obj" }, { "Shape", "'stRectangle'" } },
            "Shape" },
        CatalogueRow { "TSplitter",
            { { "Width", "3" }, { "Cursor", "-14" }, { "Align", "'alLeft'" },
                { "AutoSnap", "'True'" }, { "Beveled", "'False'" }, { "MinSize", "30" }, { "ResizeStyle", "'rsPattern'" } },
            "MinSize" },
        CatalogueRow { "TTrackBar",
            { { "Width", "150" }, { "Height", "45" }, { "Frequency", "1" }, { "LineSize", "1" }, { "Max", "10" },
                { "Min", "0" }, { "Orientation", "'trHorizontal'" }, { "PageSize", "2" }, { "Position", "0" },
                { "SelEnd", "0" }, { "SelStart", "0" }, { "SliderVisible", "'True'" }, { "ThumbLength", "20" },
                { "TickMarks", "'tmBottomRight'" }, { "TickStyle", "'tsAuto'" }, { "OnChange", "''" } },
            "Position" },
        CatalogueRow { "TProgressBar",
            { { "Width", "150" }, { "Height", "16" }, { "Max", "100" }, { "Min", "0" }, { "Orientation", "'pbHorizontal'" },
                { "Position", "0" }, { "Smooth", "'False'" }, { "Step", "10" } },
            "Position" },
        CatalogueRow { "TUpDown",
            { { "AlignButton", "'udRight'" }, { "Associate", "0" }, { "ArrowKeys", "'True'" }, { "Min", "0" },
                { "Max", "100" }, { "Increment", "1" }, { "Orientation", "'udVertical'" }, { "Position", "0" },
                { "Thousands", "'True'" }, { "Wrap", "'False'" } },
            "Position" },
        CatalogueRow { "TMonthCalendar",
            { { "MultiSelect", "'False'" }, { "FirstDayOfWeek", "'dowLocaleDefault'" }, { "MaxDate", "0.0" },
                { "MaxSelectRange", "31" }, { "MinDate", "0.0" }, { "ShowToday", "'True'" },
                { "ShowTodayCircle", "'True'" }, { "WeekNumbers", "'False'" } },
            "WeekNumbers" },
        CatalogueRow { "TToolBar",
            { { "Align", "'alTop'" }, { "ButtonHeight", "22" }, { "ButtonWidth", "23" }, { "EdgeBorders", "'ebTop'" },
                { "EdgeInner", "'esRaised'" }, { "EdgeOuter", "'esLowered'" }, { "Flat", "'False'" }, { "Indent", "0" },
                { "List", "'False'" }, { "Menu", "0" }, { "ShowCaptions", "'False'" }, { "Wrapable", "'True'" } },
            "Flat" },
        CatalogueRow { "TToolButton",
            { { "Width", "23" }, { "Height", "22" }, { "DropdownMenu", "0" }, { "Grouped", "'False'" },
                { "ImageIndex", "-1" }, { "Indeterminate", "'False'" }, { "Marked", "'False'" }, { "MenuItem", "0" },
                { "Wrap", "'False'" }, { "Style", "'tbsButton'" } },
            "Grouped", "TB" },
        CatalogueRow { "THotKey",
            { { "Width", "121" }, { "Height", "19" }, { "HotKey", "32833" }, { "InvalidKeys", "'hcNone,hcShift'" },
                { "Modifiers", "'hkAlt'" } },
            "HotKey" },
        CatalogueRow { "TPageScroller",
            { { "AutoScroll", "'False'" }, { "ButtonSize", "12" }, { "Control", "0" }, { "Margin", "0" },
                { "Orientation", "'soHorizontal'" }, { "Position", "0" } },
            "ButtonSize" }),
    [](const ::testing::TestParamInfo<CatalogueRow>& info) { return std::string(info.param.cls); });

// The platform's events that cannot fire here are not published: the class's property list
// leaves them out and setevent refuses them, while the class's other events still bind.
TEST_F(ClassTable, EventsThatCannotFireAreNotPublished)
{
    // Each row pairs an event that must be unpublished with another event of the same class that
    // must still bind.
    struct Unbuilt {
        const char* cls;
        const char* event;
        const char* other;
    };
    // The TPrintPreview and TDropFileSource rows each use one bindable event for all their
    // unpublished ones.
    const Unbuilt rows[] = {
        { "TForm", "OnCreate", "OnShow" },
        { "TRichEdit98", "OnProtectChange", "OnChange" },
        { "TPrintPreview", "OnDockDrop", "OnChange" },
        { "TPrintPreview", "OnDockOver", "OnChange" },
        { "TPrintPreview", "OnGetSiteInfo", "OnChange" },
        { "TPrintPreview", "OnUnDock", "OnChange" },
        { "TDropFileSource", "OnPaste", "OnDrop" },
        { "TDropFileSource", "OnSetData", "OnDrop" },
    };
    for (const Unbuilt& row : rows) {
        SCOPED_TRACE(std::string(row.cls) + "." + row.event);
        // A form is made with no parent; every other class is made on the prelude's form F1.
        const std::string make = std::string(row.cls) == "TForm" ? "createobj('TForm', 'X1', '');"
                                                                 : std::string("createobj('") + row.cls + "', 'X1', 'F1');";
        // The expected "-1;false;true;true;" means: the event is absent from the property list,
        // setevent refuses it, the other event is listed and the other event binds.
        EXPECT_EQ(run(kClassPrelude + make + "e(idx('X1', '" + row.event + "'), setevent('X1', '" + row.event
                      + "', 'f'), idx('X1', '" + row.other + "') >= 0, setevent('X1', '" + row.other + "', 'f'));"),
            "-1;false;true;true;");
        // Frees X1 and F1 before the next row runs the prelude again.
        bridgetest::freeScriptObjects();
    }
    // An object of another class, which never had the event, binds it as before: nothing fires.
    EXPECT_EQ(run(kClassPrelude + "createobj('TButton', 'B1', 'F1'); e(setevent('B1', 'OnCreate', 'f'));"), "true;");
}

TEST_F(ClassTable, PicturesBitmapsAndIconsPublishNothing)
{
    // Each class is made under the same name G, and retprop(-1) must count 0 properties. delobj
    // frees G so that the next pass can use the name again.
    EXPECT_EQ(run(kClassPrelude
                  + "foreach (['TPicture', 'TBitmap', 'TIcon'] as $c) { createobj($c, 'G', 'F1'); e(retprop('G', -1));"
                    " delobj('G'); }"),
        "0;0;0;");
}

} // namespace
