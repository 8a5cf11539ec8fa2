/*
 * Keeps two case-insensitive lists in one process-wide registry: declared classes with their
 * ancestors, and the registered classes that scripts see. declareClass records a class or replaces
 * its ancestor. registerClass walks the ancestor chain from a name and appends each class not yet
 * registered, so declarations must come first or the ancestors are missed. All lookups scan
 * linearly with ansiSameText.
 */
#include "ScriptClasses.h"

#include "AnsiText.h"

namespace ql {

ScriptClassRegistry& ScriptClassRegistry::instance()
{
    static ScriptClassRegistry registry;
    return registry;
}

void ScriptClassRegistry::declareClass(std::string name, std::string ancestor)
{
    // A repeated declaration, in any letter case, only replaces the ancestor and keeps the first
    // spelling of the name.
    for (auto& c : m_declared) {
        if (ansiSameText(c.name, name)) {
            c.ancestor = std::move(ancestor);
            return;
        }
    }
    m_declared.push_back({ std::move(name), std::move(ancestor) });
}

const ScriptClassInfo* ScriptClassRegistry::declaredClass(std::string_view name) const
{
    for (const auto& c : m_declared)
        if (ansiSameText(c.name, name))
            return &c;
    return nullptr;
}

void ScriptClassRegistry::registerClass(std::string_view name)
{
    std::string next(name);
    // Bounded walk: a cycle in the declarations must not hang start-up.
    for (size_t steps = 0; !next.empty() && steps <= m_declared.size(); ++steps) {
        // An undeclared name gets an empty ancestor, so the walk registers it and then stops.
        const ScriptClassInfo* declared = declaredClass(next);
        ScriptClassInfo info = declared ? *declared : ScriptClassInfo { next, {} };
        // The check keeps each class in the list once. For example, registering B and then C, both
        // with ancestor A, gives the order B, A, C.
        if (!findClass(info.name))
            m_registered.push_back(info);
        next = info.ancestor;
    }
}

const ScriptClassInfo* ScriptClassRegistry::findClass(std::string_view name) const
{
    for (const auto& c : m_registered)
        if (ansiSameText(c.name, name))
            return &c;
    return nullptr;
}

bool ScriptClassRegistry::inheritsFrom(std::string_view cls, std::string_view ancestor) const
{
    std::string next(cls);
    // With three declared classes the walk takes at most four steps: every declared class plus one
    // undeclared name at the end.
    for (size_t steps = 0; !next.empty() && steps <= m_declared.size(); ++steps) {
        // The name is compared before it is looked up, so an undeclared class still inherits from
        // itself.
        if (ansiSameText(next, ancestor))
            return true;
        const ScriptClassInfo* declared = declaredClass(next);
        // Only declarations are followed here, so whether a class is registered makes no
        // difference.
        if (!declared)
            return false;
        next = declared->ancestor;
    }
    return false;
}

void ScriptClassRegistry::clearRegistered()
{
    m_registered.clear();
}

const std::vector<std::string>& hostScriptClassNames()
{
    // The list is built once, on the first call, and every caller gets a reference to that same
    // vector.
    static const std::vector<std::string> names = {
        "TMainMenu",
        "TPopupMenu",
        "TLabel",
        "TEdit",
        "TMemo",
        "TButton",
        "TCheckBox",
        "TRadioButton",
        "TListBox",
        "TComboBox",
        "TScrollBox",
        "TGroupBox",
        "TPanel",
        "TRadioGroup",
        "TBitBtn",
        "TSpeedButton",
        "TStringGrid",
        "TImage",
        "TShape",
        "TSplitter",
        "TPageControl",
        "TImageList",
        "TTrackBar",
        "TProgressBar",
        "TUpDown",
        "THotKey",
        "TAnimate",
        "TMonthCalendar",
        "TTreeView",
        "TListView",
        "TStatusBar",
        "TToolBar",
        "TToolButton",
        "TRichEdit98",
        "TTimer",
        "TPrintPreview",
        "TThumbnailPreview",
        "TPageScroller",
        "TFont",
        "TStrings",
        "TStringList",
        "TPicture",
        "TCanvas",
        "TTreeNodes",
        "TTreeNode",
        "TListColumns",
        "TListItems",
        "TListItems",
        "TListItem",
        "TStatusPanels",
        "TStatusPanel",
        "TBitmap",
        "TIcon",
        "TOpenDialog",
        "TSaveDialog",
        "TOpenPictureDialog",
        "TSavePictureDialog",
        "TFontDialog",
        "TColorDialog",
        "TPrintDialog",
        "TFindDialog",
        "TReplaceDialog",
        "TDropFileSource",
        "TTabSheet",
        "TTabSet",
        "TControlScrollBar",
        "TScreens",
    };
    return names;
}

} // namespace ql
