#pragma once
// Indexed property paths: setordprop and getordprop reach an item that a control holds (a list
// view's item or column, a tree node, a menu item, a status panel, a page, a grid cell, a line of
// a list of texts) through a short path of element texts such as items[3] or cells[2,5], then
// read or write a property of it, or call a method of it through the dispatcher.
//
// The path's forms are fixed per exact class; indexes are read from fixed character positions
// of their element. Every index is checked against what the control holds: one outside raises
// EIndexedPathError before anything changes, so the script receives null.
#include "ObjectRef.h"
#include "ScriptValue.h"
#include "Variant.h"

#include <QTreeWidgetItem>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ql {

class TFormCompileAndRun;

class EIndexedPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a path reached. Items that exist only as positions in their control (tree nodes, list
// items, columns, sub-item lists) come as an object made for this one call, kept alive here.
struct IndexedTarget {
    comp::ObjectRef object;
    std::shared_ptr<comp::TPersistent> keep;
    // A form completed inside the resolution: nothing more to do, and nothing went wrong.
    bool completed = false;
    explicit operator bool() const { return bool(object); }
};

// The number of an element: the text from character `from` (1-based) up to the character before
// the element's first "]", read as a decimal integer; 0 when missing or unreadable.
int PathIndex(const std::string& element, int from);
// The column and row of a cells[c,r] element.
std::pair<int, int> PathCell(const std::string& element);

// Interprets Path (at least three elements, padded with empty texts) for Object. UnderProp is
// lowercased. Forms completed here (list view item properties, a tree node's text, string grid
// cells, grid cell classes) give no target and leave their read in Value. Line is set for targets that are lists
// of texts.
IndexedTarget ResolveIndexedProp(const comp::ObjectRef& Object, const std::vector<std::string>& Path,
    const std::string& UnderProp, bool Write, int& Line, ql::Variant& Value);

// The list item properties of paths: selected, imageindex, stateindex, focused, caption. Any
// other name writes and reads nothing.
void SetListItemProp(QTreeWidgetItem& Item, const std::string& Name, const QString& Text);
void GetListItemProp(QTreeWidgetItem& Item, const std::string& Name, ql::Variant& Value);

ScriptValue setordpropFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue getordpropFunction(TFormCompileAndRun& host, ScriptCall& call);

} // namespace ql
