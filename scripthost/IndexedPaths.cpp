/*
 * Resolves the indexed property paths that setordprop and getordprop take, such as a list view's
 * items.item[n] or a grid's sheet.cells[c,r], to something the call can act on. ResolveIndexedProp
 * lowercases the first three path elements and tries the forms by class name, then the text-list
 * forms by ancestor class. Each form returns a target object, or does the read or write itself and
 * returns a completed target, or names a line of a list of texts. The two script functions then
 * write or read that line, a published property, or a method named by the property.
 */
#include "IndexedPaths.h"

#include "AnsiText.h"
#include "ClassInfo.h"
#include "Compile.h"
#include "GridClasses.h"
#include "ListView.h"
#include "Menus.h"
#include "MethodDispatch.h"
#include "NumberFormat.h"
#include "ObjectBridge.h"
#include "PageControls.h"
#include "PropAccess.h"
#include "StatusBar.h"
#include "StringGrid.h"
#include "Strings.h"
#include "TreeView.h"
#include "XLGrids.h"
#include "XLManager.h"
#include "XLSheet.h"

#include <memory>
#include <set>

namespace ql {

namespace {

using comp::ObjectRef;

// The platform's Copy: count characters from the 1-based position from; nothing past the end.
std::string copyText(const std::string& s, int from, int count)
{
    // A start before 1 counts from 1, and substr cuts a count that runs past the end. So ("abc",
    // 0, 2) gives "ab" and ("abc", 5, 1) gives "".
    from = std::max(from, 1);
    if (count <= 0 || from > int(s.size()))
        return {};
    return s.substr(size_t(from - 1), size_t(count));
}

// The 1-based position of c in s; 0 when absent.
int positionOf(const std::string& s, char c)
{
    const size_t at = s.find(c);
    return at == std::string::npos ? 0 : int(at) + 1;
}

int readIndex(const std::string& text)
{
    // Text that isn't an integer, the empty text included, reads as index 0.
    return strToIntDef(fromAnsi(text), 0);
}

bool startsWith(const std::string& element, std::string_view name)
{
    // An element shorter than the prefix never matches.
    return element.compare(0, name.size(), name) == 0;
}

[[noreturn]] void outOfRange(const char* what)
{
    throw EIndexedPathError(std::string(what) + " index out of bounds");
}

void checkRange(int index, int count, const char* what)
{
    if (index < 0 || index >= count)
        outOfRange(what);
}

// ---- the forms by class ----

struct Request {
    // Every member of the request is a reference into ResolveIndexedProp's call, so no request may
    // outlive that call.
    const ObjectRef& object;
    const std::string& p0;
    const std::string& p1;
    const std::string& p2;
    const std::string& underProp;
    bool write;
    // Set for the forms that end in a list of texts or a list item's sub-items.
    int& line;
    // The value to write, or where a completed read leaves its result.
    ql::Variant& value;
};

QTreeWidgetItem& listViewItem(comp::TListView& view, int index)
{
    QTreeWidgetItem* item = view.itemAtIndex(index);
    // A null item means the index is outside the view's items.
    if (!item)
        outOfRange("List item");
    return *item;
}

IndexedTarget completedForm()
{
    IndexedTarget t;
    t.completed = true;
    return t;
}

template <class T> IndexedTarget kept(std::shared_ptr<T> object)
{
    IndexedTarget t;
    // The wrapper is made here, so keep owns it while object refers to it only as a TPersistent.
    t.object = ObjectRef(static_cast<comp::TPersistent*>(object.get()));
    t.keep = std::move(object);
    return t;
}

// Rows 1 and 2: a column, or an item's property completed here.
std::optional<IndexedTarget> listViewForms(const Request& r, comp::TListView& view)
{
    if (r.p0 == "columns" && startsWith(r.p1, "items")) {
        // In "items[2]" the '[' is the sixth character, so the index is read from position 7.
        const int n = PathIndex(r.p1, 7);
        checkRange(n, view.columnTotal(), "Column");
        return kept(std::make_shared<comp::TListColumn>(&view, n));
    }
    if (startsWith(r.p0, "items") && startsWith(r.p1, "item") && !startsWith(r.p2, "subitems")) {
        // In "item[3]" the '[' is the fifth character, so the index is read from position 6.
        QTreeWidgetItem& item = listViewItem(view, PathIndex(r.p1, 6));
        // Any other name is a method of the item (editcaption, makevisible...): the item is the
        // target, which publishes nothing, so the dispatcher calls it.
        static const std::set<std::string> properties = { "selected", "imageindex", "stateindex", "focused", "caption" };
        // Only these five names are read or written here, through SetListItemProp and
        // GetListItemProp.
        if (!properties.count(ansiLowerCase(r.underProp)))
            return kept(std::make_shared<comp::TListItem>(&view, view.idOf(&item)));
        if (r.write)
            SetListItemProp(item, r.underProp, r.value.toString());
        else
            GetListItemProp(item, r.underProp, r.value);
        return completedForm();
    }
    return std::nullopt;
}

// Rows 6 and 7: a cell of the grid's sheet, filled before anything touches it.
IndexedTarget gridCellForm(const Request& r, ql::TXLGrid& grid)
{
    ql::TXLCustomSheet* sheet = grid.Sheet();
    if (!sheet)
        throw EIndexedPathError("The grid has no sheet");
    const auto [col, row] = PathCell(r.p1);
    // Negative indexes are allowed, down to minus the sheet's count of title columns or title
    // rows.
    if (col < -sheet->TitleCols() || col >= sheet->ColCount())
        outOfRange("Column");
    if (row < -sheet->TitleRows() || row >= sheet->RowCount())
        outOfRange("Row");
    sheet->FillCell(col, row);
    if (r.underProp == "cellclass") {
        const std::string wanted = ansiLowerCase(toAnsi(r.value.toString()));
        const ql::TXLManager& manager = ql::XLManager();
        for (int i = 0; i < manager.GetCellClassCount(); ++i) {
            const ql::TXLCellClass cls = manager.GetCellClass(i);
            const std::string name = cls && cls->Name ? cls->Name : "";
            // The first four characters of each class name are skipped before comparing. A name of
            // four characters or fewer therefore never matches.
            if (name.size() > 4 && ansiLowerCase(name.substr(4)) == wanted) {
                sheet->SetCellClass(col, row, cls);
                return completedForm();
            }
        }
        // An unknown class only warns. The completed target keeps the script functions from trying
        // anything more.
        WarnScript("there is no cell class '" + toAnsi(r.value.toString()) + "'");
        return completedForm();
    }
    IndexedTarget t;
    // Any property other than cellclass goes to the filled cell itself.
    t.object = comp::gridObjectRef(sheet->GetCell(col, row));
    return t;
}

// Row 10: a cell of a string grid, completed here.
void stringGridForm(const Request& r, comp::TStringGrid& grid)
{
    // Here the cell is in the first element, as in "cells[c,r]".
    const auto [col, row] = PathCell(r.p0);
    checkRange(col, grid.columnCount(), "Column");
    checkRange(row, grid.rowCount(), "Row");
    if (r.write)
        grid.setCell(col, row, r.value.toString());
    else
        r.value = ql::Variant::fromString(grid.cell(col, row));
}

// Rows 12 to 14: the list of texts a control holds under that property.
IndexedTarget linesOf(const Request& r, const char* property, int line)
{
    const ObjectRef list = comp::GetObjectProp(r.object, property);
    auto* strings = list.as<comp::TStrings>();
    // An empty target makes the script functions warn that the path reached nothing.
    if (!strings)
        return {};
    r.line = line;
    IndexedTarget t;
    t.object = list;
    return t;
}

} // namespace

int PathIndex(const std::string& element, int from)
{
    // The index runs from `from` up to the first ']'. For ("pages[4]", 7) the ']' is at 8, so one
    // character, "4", is read. With no ']' the count is negative and the index reads as 0.
    return readIndex(copyText(element, from, positionOf(element, ']') - from));
}

std::pair<int, int> PathCell(const std::string& element)
{
    const int comma = positionOf(element, ',');
    const int close = positionOf(element, ']');
    // In "cells[2,3]" the comma is at 8 and the ']' at 10, so column "2" comes from position 7 and
    // row "3" from position 9.
    return { readIndex(copyText(element, 7, comma - 7)), readIndex(copyText(element, comma + 1, close - comma - 1)) };
}

IndexedTarget ResolveIndexedProp(const ObjectRef& Object, const std::vector<std::string>& Path,
    const std::string& UnderProp, bool Write, int& Line, ql::Variant& Value)
{
    const comp::ClassInfo* cls = Object.classInfo();
    if (!cls)
        return {};
    // Missing path elements read as empty strings, which match no prefix.
    auto element = [&Path](size_t i) { return i < Path.size() ? ansiLowerCase(Path[i]) : std::string(); };
    const std::string p0 = element(0), p1 = element(1), p2 = element(2);
    const Request r { Object, p0, p1, p2, UnderProp, Write, Line, Value };
    const std::string className = ansiLowerCase(cls->name);

    // listViewForms gives nothing for a sub-items path, which then reaches the sub-items form
    // below.
    if (className == "tlistview")
        if (auto t = listViewForms(r, *Object.as<comp::TListView>()))
            return *t;
    if (className == "ttreeview" && startsWith(p0, "items") && startsWith(p1, "item")) {
        auto& view = *Object.as<comp::TTreeView>();
        QTreeWidgetItem* node = view.nodeAt(PathIndex(p1, 6));
        if (!node)
            outOfRange("Tree node");
        // A node's text, which it has no published property for, is completed here, as a list
        // view item's caption is.
        if (UnderProp == "text") {
            if (Write)
                node->setText(0, Value.toString());
            else
                Value = ql::Variant::fromString(node->text(0));
            return completedForm();
        }
        return kept(std::make_shared<comp::TTreeNode>(&view, view.idOf(node)));
    }
    if ((className == "tmainmenu" || className == "tpopupmenu") && startsWith(p0, "items")) {
        comp::TMenuItem* root = Object.as<comp::TMenu>()->items();
        // The bare element "items" gives the menu's root item; "items[n]" gives a child of that
        // root.
        if (p0 == "items")
            return { ObjectRef(root), nullptr };
        const int n = PathIndex(p0, 7);
        checkRange(n, root->count(), "Menu item");
        return { ObjectRef(root->item(n)), nullptr };
    }
    if (className == "txlgrid" && p0 == "sheet" && startsWith(p1, "cells"))
        return gridCellForm(r, *Object.as<ql::TXLGrid>());
    if (className == "tstatusbar" && startsWith(p0, "panels")) {
        auto& bar = *Object.as<comp::TStatusBar>();
        // In "panels[n]" the '[' is the seventh character, so the index starts at position 8.
        const int n = PathIndex(p0, 8);
        checkRange(n, bar.panelCount(), "Panel");
        return { ObjectRef(static_cast<comp::TPersistent*>(bar.panel(n))), nullptr };
    }
    if (className == "tpagecontrol" && startsWith(p0, "pages")) {
        auto& pages = *Object.as<comp::TPageControl>();
        const int n = PathIndex(p0, 7);
        checkRange(n, pages.pageCount(), "Page");
        return { ObjectRef(pages.page(n)), nullptr };
    }
    if (className == "tstringgrid" && startsWith(p0, "cells")) {
        stringGridForm(r, *Object.as<comp::TStringGrid>());
        return completedForm();
    }

    // Line stays -1 unless a form below sets it. A list of texts reached without a line index then
    // fails the bounds check in the script functions.
    Line = -1;
    if (className == "tlistview" && startsWith(p0, "items") && startsWith(p1, "item") && startsWith(p2, "subitems")) {
        auto& view = *Object.as<comp::TListView>();
        QTreeWidgetItem& item = listViewItem(view, PathIndex(p1, 6));
        auto subItems = std::make_shared<comp::TListSubItems>(&view, view.idOf(&item));
        // In "subitems[k]" the '[' is the ninth character, hence position 10.
        Line = PathIndex(p2, 10);
        return kept(std::move(subItems));
    }
    if (cls->inheritsFrom("TCustomMemo") && startsWith(p0, "lines"))
        return linesOf(r, "Lines", PathIndex(p0, 7));
    if (cls->inheritsFrom("TCustomListBox") && startsWith(p0, "items"))
        return linesOf(r, "Items", PathIndex(p0, 7));
    // A radio group's items are the captions of its buttons, as a list box's are its lines.
    if (cls->inheritsFrom("TCustomRadioGroup") && startsWith(p0, "items"))
        return linesOf(r, "Items", PathIndex(p0, 7));
    // In "tabs[n]" the '[' is the fifth character, hence position 6.
    if (cls->inheritsFrom("TTabSet") && startsWith(p0, "tabs"))
        return linesOf(r, "Tabs", PathIndex(p0, 6));
    return {};
}

void SetListItemProp(QTreeWidgetItem& Item, const std::string& Name, const QString& Text)
{
    const std::string name = ansiLowerCase(Name);
    auto* view = dynamic_cast<comp::TListView*>(Item.treeWidget());
    if (name == "selected")
        Item.setSelected(strToBool(Text).value_or(false));
    else if (name == "imageindex" && view)
        view->setImageIndex(&Item, strToIntDef(Text, 0));
    else if (name == "stateindex" && view)
        view->setStateIndex(&Item, strToIntDef(Text, 0));
    else if (name == "focused" && view) {
        // NoUpdate moves the current item without changing the selection. Clearing only happens
        // when this item is the current one.
        if (strToBool(Text).value_or(false))
            view->setCurrentItem(&Item, 0, QItemSelectionModel::NoUpdate);
        else if (view->currentItem() == &Item)
            view->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    } else if (name == "caption") {
        // A list view sets the caption through its own method; any other tree widget gets the text
        // of column 0.
        if (view)
            view->setCaption(&Item, Text);
        else
            Item.setText(0, Text);
    } else {
        // An unknown name only warns; the call itself does not fail.
        WarnScript("a list item has no property '" + Name + "'");
    }
}

void GetListItemProp(QTreeWidgetItem& Item, const std::string& Name, ql::Variant& Value)
{
    const std::string name = ansiLowerCase(Name);
    auto* view = dynamic_cast<comp::TListView*>(Item.treeWidget());
    if (name == "selected")
        Value = ql::Variant::fromBool(Item.isSelected());
    else if (name == "imageindex" && view)
        Value = ql::Variant::fromInt(view->imageIndex(&Item));
    else if (name == "stateindex" && view)
        Value = ql::Variant::fromInt(view->stateIndex(&Item));
    else if (name == "focused" && view)
        Value = ql::Variant::fromBool(view->currentItem() == &Item);
    else if (name == "caption")
        Value = ql::Variant::fromString(Item.text(0));
    else
        WarnScript("a list item has no property '" + Name + "'");
}

// ---- the script functions ----

namespace {

std::vector<std::string> pathArgument(ScriptCall& call)
{
    std::vector<std::string> path;
    // Paths shorter than three elements are padded with empty ones, so the first three elements
    // always exist.
    if (!ArrayToStringList(call.value("property"), path))
        throw EIndexedPathError("The property path is no array");
    if (path.size() < 3)
        path.resize(3);
    return path;
}

ScriptValue dispatchOnTarget(const ObjectRef& target, const std::string& method, const std::string& param)
{
    // Argument 0 is left empty because method arguments are read from index 1, so param becomes
    // the method's only argument.
    std::vector<ScriptValue> args { ScriptValue(), ScriptValue::text(param) };
    const comp::ClassInfo* cls = target.classInfo();
    return DispatchMethod(target, cls ? cls->name : std::string(), method, args);
}

// The list of texts a path reached, when the line itself is meant (no property named); the line
// must be one the list has.
comp::TStrings* stringsTarget(const IndexedTarget& target, const std::string& underProp, int line)
{
    // This path is taken only when no property is named and the target's class is a list of texts.
    if (!underProp.empty() || !IsStringsClass(target.object.classInfo()))
        return nullptr;
    auto* list = target.object.as<comp::TStrings>();
    // A line outside the list, -1 included, throws rather than reading or writing.
    if (list && (line < 0 || line >= list->Count()))
        throw EIndexedPathError("Line index out of bounds");
    return list;
}

// Why a path reached nothing, when no form took it.
void warnUnreached(const IndexedTarget& target, const ObjectRef& object)
{
    // A completed target counts as reached even though it holds no object.
    if (target || target.completed)
        return;
    const comp::ClassInfo* cls = object.classInfo();
    WarnScript("the path reaches nothing in a " + (cls ? cls->name : std::string("object")));
}

} // namespace

ScriptValue setordpropFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef object = FindNamedObject(call.text("comp"), true);
    // A name that finds no component answers false before the path is read.
    if (!object)
        return ScriptValue::boolean(false);
    const std::vector<std::string> path = pathArgument(call);
    const std::string underProp = call.text("underprop");
    const std::string param = call.text("Param");
    int line = 0;
    // The value starts as the parameter's text, which the completing forms write.
    ql::Variant value = ql::Variant::fromString(fromAnsi(param));
    const IndexedTarget target = ResolveIndexedProp(object, path, ansiLowerCase(underProp), true, line, value);
    warnUnreached(target, object);
    if (!target)
        return ScriptValue::boolean(false);
    // The order is fixed: the text line first, then a published property, then a method of that
    // name.
    if (comp::TStrings* list = stringsTarget(target, underProp, line)) {
        list->Put(line, fromAnsi(param));
        return ScriptValue::boolean(true);
    }
    if (const comp::PropInfo* prop = comp::findPropInfo(target.object, underProp)) {
        // A property of class type takes the object that the parameter names, not the text itself.
        if (prop->type->kind == comp::TypeKind::Class)
            comp::SetObjectProp(target.object, underProp, FindScriptObject(param, true));
        else
            comp::SetPropValue(target.object, underProp, ql::Variant::fromString(fromAnsi(param)));
        return ScriptValue::boolean(true);
    }
    // When no property has that name, the name is called as a method with the parameter, and its
    // result is returned.
    return dispatchOnTarget(target.object, underProp, param);
}

ScriptValue getordpropFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const ObjectRef object = FindNamedObject(call.text("comp"), true);
    if (!object)
        return ScriptValue::boolean(false);
    const std::vector<std::string> path = pathArgument(call);
    const std::string underProp = call.text("underprop");
    int line = 0;
    ql::Variant value = ql::Variant::fromString(QString());
    const IndexedTarget target = ResolveIndexedProp(object, path, ansiLowerCase(underProp), false, line, value);
    // Only a nonempty result from a completing form is returned here. An empty one falls through,
    // and since a completed target holds no object it ends as false.
    if (!value.isEmpty() && !value.toString().isEmpty())
        return variantToScript(value);
    warnUnreached(target, object);
    if (!target)
        return ScriptValue::boolean(false);
    if (comp::TStrings* list = stringsTarget(target, underProp, line))
        return ScriptValue::text(toAnsi(list->Get(line)));
    // Without a matching property the name is called as a method with an empty parameter.
    if (comp::findPropInfo(target.object, underProp))
        return variantToScript(comp::GetPropValue(target.object, underProp));
    return dispatchOnTarget(target.object, underProp, std::string());
}

} // namespace ql
