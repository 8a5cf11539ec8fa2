// The generic handlers: which event each dispatches, how many arguments it passes and for which
// classes, and the texts it writes for one firing.
#include "AnsiText.h"
#include "EventBridge.h"

#include <QObject>

#include <sstream>

namespace ql {

namespace {

// Short aliases keep each table row on one line; S rows get the sender's name as their first text,
// N rows do not.
constexpr auto S = ArgumentForm::WithSender;
constexpr auto N = ArgumentForm::WithoutSender;

// Classes that publish events of a shared name with other arguments.
constexpr const char* kListView = "tlistview";
// Like kListView, each list holds blank-separated lowercase class names that classListed matches
// word by word; tmainmenu and tpopupmenu share one row this way.
constexpr const char* kMenus = "tmainmenu tpopupmenu";
constexpr const char* kMenuItem = "tmenuitem";
constexpr const char* kSplitter = "tsplitter";
constexpr const char* kTabSet = "ttabset";
constexpr const char* kListBox = "tlistbox";

// Splits the list on whitespace and compares whole words, so a class whose name is only a prefix
// of a listed one, such as tmenu against tmenuitem, is not taken. An empty list matches nothing,
// which is why GenericHandlerFor tests for emptiness itself.
bool classListed(const char* classes, const std::string& lowerClass)
{
    std::istringstream words(classes);
    std::string word;
    while (words >> word)
        if (word == lowerClass)
            return true;
    return false;
}

// Turns one event argument into the text the script receives: Empty gives "", both integer sizes
// go through toInt64 in decimal (-3 gives "-3"), and a Boolean gives "1" or "0".
std::string argumentText(const ql::Variant& v)
{
    switch (v.type()) {
    case VariantType::Empty:
        return {};
    case VariantType::String:
        return toAnsi(v.toString());
    case VariantType::Integer:
    case VariantType::Int64:
        return std::to_string(v.toInt64());
    case VariantType::Boolean:
        return v.toBool() ? "1" : "0";
    // Every other kind of variant is written by its own toString conversion.
    default:
        return toAnsi(v.toString());
    }
}

} // namespace

const std::vector<GenericHandler>& GenericHandlers()
{
    // Built once, on the first call, and never changed, so the pointers GenericHandlerFor returns
    // stay valid for the program's life; BindScriptEvent keeps one inside each hooked callback.
    // For events of a shared name, a row with a class list wins for its classes wherever it
    // stands, and the first row with an empty list serves every other class. For example, onchange
    // goes to FormChange for menus, ListView1Change for a list view and FormChange2 for anything
    // else.
    static const std::vector<GenericHandler> table = {
        // The sender's name only.
        { "FormActivate", "onactivate", 0, S, "" },
        { "FormClick", "onclick", 0, S, "" },
        { "FormClose", "onclose", 0, S, "" },
        { "FormCloseQuery", "onclosequery", 0, S, "" },
        { "FormConstrainedResize", "onconstrainedresize", 0, S, "" },
        { "FormContextPopup", "oncontextpopup", 0, S, "" },
        { "FormCreate", "oncreate", 0, S, "" },
        { "FormDblClick", "ondblclick", 0, S, "" },
        { "FormDeactivate", "ondeactivate", 0, S, "" },
        { "FormDestroy", "ondestroy", 0, S, "" },
        { "FormHide", "onhide", 0, S, "" },
        { "FormPaint", "onpaint", 0, S, "" },
        { "FormResize", "onresize", 0, S, "" },
        { "FormShow", "onshow", 0, S, "" },
        { "FormMouseEnter", "onmouseenter", 0, S, "" },
        { "FormMouseLeave", "onmouseleave", 0, S, "" },
        { "FormChange", "onchange", 0, S, kMenus },
        { "FormChange2", "onchange", 0, S, "" },
        { "FormEnter", "onenter", 0, S, "" },
        { "FormExit", "onexit", 0, S, "" },
        { "FormScroll", "onscroll", 0, S, "" },
        { "FormTopLeftChanged", "ontopleftchanged", 0, S, "" },
        { "FormMoved", "onmoved", 0, S, "" },
        { "FormChanging", "onchanging", 0, S, "" },
        { "FormSelectionChange", "onselectionchange", 0, S, "" },
        { "FormSaveClipboard", "onsaveclipboard", 0, S, "" },
        { "FormTimer", "ontimer", 0, S, "" },
        { "FormFolderChange", "onfolderchange", 0, S, "" },
        { "FormTypeChange", "ontypechange", 0, S, "" },
        { "FormCanClose", "oncanclose", 0, S, "" },
        { "FormApply", "onapply", 0, S, "" },
        { "FormFind", "onfind", 0, S, "" },
        { "FormReplace", "onreplace", 0, S, "" },
        { "FormAfterDrop", "onafterdrop", 0, S, "" },
        { "FormFeedback", "onfeedback", 0, S, "" },
        { "FormMeasureItem", "onmeasureitem", 0, S, kMenuItem },
        { "FormHint", "onhint", 0, S, "" },
        { "ComboBoxSelect", "onselect", 0, S, "" },
        { "ListView1ColumnDragged", "oncolumndragged", 0, S, "" },
        // Two numbers.
        { "FormCanResize", "oncanresize", 2, S, "" },
        { "Splitter1CanResize", "oncanresize", 1, S, kSplitter },
        { "ComboBoxMeasureItem", "onmeasureitem", 2, S, "" },
        { "FormColumnMoved", "oncolumnmoved", 2, S, "" },
        { "FormRowMoved", "onrowmoved", 2, S, "" },
        { "FormSelectCell", "onselectcell", 2, S, "" },
        { "FormKeyDown", "onkeydown", 2, S, "" },
        { "FormKeyUp", "onkeyup", 2, S, "" },
        { "FormLoadProgress", "onloadprogress", 2, S, "" },
        { "FormSaveProgress", "onsaveprogress", 2, S, "" },
        { "FormProtectChange", "onprotectchange", 2, S, "" },
        { "ListView1DataHint", "ondatahint", 2, S, "" },
        { "ListView1DataStateChange", "ondatastatechange", 2, S, "" },
        // Positions; some name another object first instead of the sender.
        { "FormEndDrag", "onenddrag", 2, S, "" },
        { "FormDragDrop", "ondragdrop", 3, N, "" },
        { "FormEndDock", "onenddock", 3, N, "" },
        { "FormDragOver", "ondragover", 4, N, "" },
        { "FormDockDrop", "ondockdrop", 3, N, "" },
        { "FormDockOver", "ondockover", 4, N, "" },
        { "FormGetSiteInfo", "ongetsiteinfo", 3, N, "" },
        { "FormMouseDown", "onmousedown", 4, S, "" },
        { "FormMouseUp", "onmouseup", 4, S, "" },
        { "FormMouseMove", "onmousemove", 3, S, "" },
        { "FormMouseWheel", "onmousewheel", 4, S, "" },
        { "FormMouseWheelDown", "onmousewheeldown", 3, S, "" },
        { "FormMouseWheelUp", "onmousewheelup", 3, S, "" },
        // A rectangle.
        { "FormCustomDraw", "oncustomdraw", 4, S, "" },
        { "FormAdvancedCustomDraw", "onadvancedcustomdraw", 4, S, "" },
        { "ListView1CustomDraw", "oncustomdraw", 4, S, kListView },
        { "ListView1AdvancedCustomDraw", "onadvancedcustomdraw", 4, S, kListView },
        { "FormResizeRequest", "onresizerequest", 4, S, "" },
        { "FormDrawItem", "ondrawitem", 4, S, kMenuItem },
        { "FormAdvancedDrawItem", "onadvanceddrawitem", 4, S, "" },
        // An index and a rectangle.
        { "ComboBoxDrawItem", "ondrawitem", 5, S, "" },
        { "ListView1DrawItem", "ondrawitem", 5, S, kListView },
        { "FormDrawTab", "ondrawtab", 5, S, "" },
        { "FormDrawPanel", "ondrawpanel", 5, S, "" },
        { "FormDrawCell", "ondrawcell", 6, S, "" },
        // Tree nodes by absolute index.
        { "FormAddition", "onaddition", 1, S, "" },
        { "FormAdvancedCustomDrawItem", "onadvancedcustomdrawitem", 1, S, "" },
        { "FormCollapsed", "oncollapsed", 1, S, "" },
        { "FormCollapsing", "oncollapsing", 1, S, "" },
        { "FormCustomDrawItem", "oncustomdrawitem", 1, S, "" },
        { "FormDeletion", "ondeletion", 1, S, "" },
        { "FormEditing", "onediting", 1, S, "" },
        { "FormExpanded", "onexpanded", 1, S, "" },
        { "FormExpanding", "onexpanding", 1, S, "" },
        { "FormEdited", "onedited", 2, S, "" },
        { "FormGetSelectedIndex", "ongetselectedindex", 1, S, "" },
        // List items by index.
        { "ListView1Change", "onchange", 1, S, kListView },
        { "ListView1Changing", "onchanging", 1, S, kListView },
        { "ListView1Data", "ondata", 1, S, "" },
        { "ListView1Deletion", "ondeletion", 1, S, kListView },
        { "ListView1Edited", "onedited", 1, S, kListView },
        { "ListView1Editing", "onediting", 1, S, kListView },
        { "ListView1GetImageIndex", "ongetimageindex", 1, S, kListView },
        { "ListView1InfoTip", "oninfotip", 1, S, "" },
        { "ListView1Insert", "oninsert", 1, S, "" },
        { "ListView1SelectItem", "onselectitem", 1, S, "" },
        { "ListView1AdvancedCustomDrawItem", "onadvancedcustomdrawitem", 1, S, kListView },
        { "ListView1CustomDrawItem", "oncustomdrawitem", 1, S, kListView },
        { "ListView1AdvancedCustomDrawSubItem", "onadvancedcustomdrawsubitem", 2, S, "" },
        { "ListView1CustomDrawSubItem", "oncustomdrawsubitem", 2, S, "" },
        { "ListView1GetSubItemImage", "ongetsubitemimage", 2, S, "" },
        { "ListView1ColumnClick", "oncolumnclick", 1, S, "" },
        { "ListView1ColumnRightClick", "oncolumnrightclick", 1, S, "" },
        { "ListView1DataFind", "ondatafind", 2, S, "" },
        // One value.
        { "FormKeyPress", "onkeypress", 1, S, "" },
        { "FormURLClick", "onurlclick", 1, S, "" },
        { "FormURLMove", "onurlmove", 1, S, "" },
        { "FormGetEditMask", "ongeteditmask", 3, S, "" },
        { "FormGetEditText", "ongetedittext", 3, S, "" },
        { "FormSetEditText", "onsetedittext", 3, S, "" },
        { "FormProgress", "onprogress", 1, S, "" },
        { "FormGetImageIndex", "ongetimageindex", 1, S, "" },
        { "FormChangingEx", "onchangingex", 1, S, "" },
        { "FormGetMonthInfo", "ongetmonthinfo", 1, S, "" },
        { "FormDrop", "ondrop", 1, S, "" },
        { "FormPaste", "onpaste", 1, S, "" },
        { "FormGetData", "ongetdata", 1, S, "" },
        { "FormSetData", "onsetdata", 1, S, "" },
        { "FormUnDock", "onundock", 2, N, "" },
        // No drag object exists yet when these fire: its place is empty.
        { "FormStartDock", "onstartdock", 1, S, "" },
        { "FormStartDrag", "onstartdrag", 1, S, "" },
        // Without a sender.
        { "FormHelp", "onhelp", 2, N, "" },
        { "FormShortCut", "onshortcut", 1, N, "" },
        { "FormIncludeItem", "onincludeitem", 1, N, "" },
        // Events of a class whose arguments differ from those of the handler its name has
        // above, written in the manner of the families.
        { "TabSet1DrawTab", "ondrawtab", 6, S, kTabSet }, // tab index, rectangle, selected 1 or 0
        { "ListBox1DataFind", "ondatafind", 1, S, kListBox }, // the text sought
        // Events that no handler above dispatches.
        { "FormPopup", "onpopup", 0, S, "" },
        { "ComboBoxCloseUp", "oncloseup", 0, S, "" },
        { "ComboBoxDropDown", "ondropdown", 0, S, "" },
        { "FormOpen", "onopen", 0, S, "" },
        { "FormStart", "onstart", 0, S, "" },
        { "FormStop", "onstop", 0, S, "" },
        { "FormBeginDoc", "onbegindoc", 0, S, "" },
        { "FormEndDoc", "onenddoc", 0, S, "" },
        { "FormNewPage", "onnewpage", 0, S, "" },
        { "ListBox1DataObject", "ondataobject", 1, S, "" }, // item index
        { "TabSet1MeasureTab", "onmeasuretab", 2, S, "" }, // tab index, tab width
        { "FormCompare", "oncompare", 3, S, "" }, // the two nodes' or items' indexes, the sort's data
        { "FormCreateNodeClass", "oncreatenodeclass", 1, S, "" }, // the node class
        // The button's name, then its rectangle.
        { "ToolBar1CustomDrawButton", "oncustomdrawbutton", 5, S, "" },
        { "ToolBar1AdvancedCustomDrawButton", "onadvancedcustomdrawbutton", 5, S, "" },
    };
    return table;
}

// Scans the whole table: a row listing the class is returned at once, while the first row for the
// event with an empty list is only held, and returned if no listed row is found. Trace: TSplitter
// with OnCanResize holds FormCanResize (two numbers), then reaches Splitter1CanResize, which lists
// tsplitter, and returns it (one number); a TPanel ends with FormCanResize.
const GenericHandler* GenericHandlerFor(const std::string& ClassName, const std::string& Event)
{
    const std::string cls = ansiLowerCase(ClassName), event = ansiLowerCase(Event);
    const GenericHandler* fallback = nullptr;
    for (const GenericHandler& h : GenericHandlers()) {
        if (event != h.event)
            continue;
        // An empty class list stands for every class not listed elsewhere; should two empty rows
        // share an event, only the earlier one can ever be returned.
        if (*h.classes == '\0') {
            if (!fallback)
                fallback = &h;
        } else if (classListed(h.classes, cls)) {
            return &h;
        }
    }
    return fallback;
}

// Matches exact pairs only. A class derived from one listed here is not matched, and the same
// event of another class is left alone: a form's OnDockDrop passes while a print preview's is
// refused.
bool EventNotPublished(const std::string& ClassName, const std::string& Event)
{
    static const std::pair<const char*, const char*> unbuilt[] = {
        { "tform", "oncreate" },
        { "trichedit98", "onprotectchange" },
        { "tprintpreview", "ondockdrop" },
        { "tprintpreview", "ondockover" },
        { "tprintpreview", "ongetsiteinfo" },
        { "tprintpreview", "onundock" },
        { "tdropfilesource", "onpaste" },
        { "tdropfilesource", "onsetdata" },
    };
    // Both names are lowercased because the table holds lowercase text, so the script's spelling
    // of class and event does not matter.
    const std::string cls = ansiLowerCase(ClassName), event = ansiLowerCase(Event);
    for (const auto& [c, e] : unbuilt)
        if (cls == c && event == e)
            return true;
    return false;
}

// Builds the texts in handler order: with a sender, its object name comes first, then exactly
// argumentCount texts. Arguments beyond the count are dropped and missing ones become empty;
// FormDragOver (four, no sender) fired with three arguments gives those three texts and a fourth
// empty one.
std::vector<std::string> EventArgumentTexts(
    const GenericHandler& Handler, const QObject* Sender, const std::vector<ql::Variant>& Args)
{
    std::vector<std::string> texts;
    // One slot more than the count makes room for the sender's name.
    texts.reserve(size_t(Handler.argumentCount) + 1);
    if (Handler.form == ArgumentForm::WithSender)
        texts.push_back(Sender ? toAnsi(Sender->objectName()) : std::string());
    for (size_t i = 0; i < size_t(Handler.argumentCount); ++i)
        texts.push_back(i < Args.size() ? argumentText(Args[i]) : std::string());
    return texts;
}

} // namespace ql
