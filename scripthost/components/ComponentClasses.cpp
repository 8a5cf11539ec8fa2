/*
 * Declares the class tables of the component layer, once for the process and in an order where
 * each class's ancestor is declared before it, and builds components and plain objects from a
 * class entry. declareComponentClasses calls each area's declaring function in turn, then declares
 * classes that are named but not yet creatable. constructComponent marks the new object as made
 * for a script, gives it its owner and initial values, and gives a new window its font;
 * constructObject only calls the class's maker.
 */
#include "ComponentClasses.h"

#include "AnsiText.h"
#include "Animate.h"
#include "Bitmaps.h"
#include "Canvas.h"
#include "CommonDialogs.h"
#include "Component.h"
#include "Controls.h"
#include "Dialogs.h"
#include "DropFiles.h"
#include "ExtControls.h"
#include "Forms.h"
#include "Graphics.h"
#include "GridClasses.h"
#include "ImageLists.h"
#include "ListView.h"
#include "Menus.h"
#include "MoreControls.h"
#include "PageControls.h"
#include "PictureDialogs.h"
#include "PlatformObjects.h"
#include "Previews.h"
#include "PropAccess.h"
#include "RichEdit.h"
#include "Screens.h"
#include "StatusBar.h"
#include "StandardControls.h"
#include "StringGrid.h"
#include "Strings.h"
#include "TreeView.h"

namespace ql::comp {

namespace {

void declareRootClasses()
{
    // The root of every class; it has no ancestor and no binding to a QObject.
    declareClassInfo("TPersistent", "", Binding::Persistent);
    // Components bind to any QObject, so Name reads and writes the object's objectName through
    // setComponentName, which checks and renames.
    ClassBuilder<QObject> component(declareClassInfo("TComponent", "TPersistent", Binding::QObject));
    component.text("Name", [](QObject& o) { return o.objectName(); },
                 [](QObject& o, const QString& v) { setComponentName(&o, v); })
        .integer("Tag",
            [](QObject& o) {
                // Reading Tag of an object that never had state gives 0 without creating the
                // state.
                const ComponentState* s = findComponentState(&o);
                return s ? int(s->tag) : 0;
            },
            [](QObject& o, int v) { componentState(&o).tag = v; });
}

// Classes that scripts name (the host registers them) whose implementation comes later: known
// with their ancestors, so that the registry lists those too, but not creatable yet.
void declareLaterClasses()
{
    // Listed ancestors first where one entry descends from another (TCustomRadioGroup before
    // TRadioGroup), because each entry looks its ancestor up when it is declared.
    static const std::pair<const char*, const char*> later[] = {
        { "TScrollBox", "TScrollingWinControl" },
        { "TCustomRadioGroup", "TCustomGroupBox" },
        { "TRadioGroup", "TCustomRadioGroup" },
        { "TBitBtn", "TButton" },
        { "TSpeedButton", "TGraphicControl" },
        { "TShape", "TGraphicControl" },
        { "TSplitter", "TGraphicControl" },
        { "TTrackBar", "TWinControl" },
        { "TProgressBar", "TWinControl" },
        { "TCustomUpDown", "TWinControl" },
        { "TUpDown", "TCustomUpDown" },
        { "TCustomHotKey", "TWinControl" },
        { "THotKey", "TCustomHotKey" },
        { "TCommonCalendar", "TWinControl" },
        { "TMonthCalendar", "TCommonCalendar" },
        { "TCustomTreeView", "TWinControl" },
        { "TTreeView", "TCustomTreeView" },
        { "TCustomListView", "TCustomMultiSelectListControl" },
        { "TListView", "TCustomListView" },
        { "TStatusBar", "TWinControl" },
        { "TToolWindow", "TWinControl" },
        { "TToolBar", "TToolWindow" },
        { "TToolButton", "TGraphicControl" },
        { "TPageScroller", "TWinControl" },
        { "TTreeNodes", "TPersistent" },
        { "TTreeNode", "TPersistent" },
        { "TCollection", "TPersistent" },
        { "TCollectionItem", "TPersistent" },
        { "TListColumns", "TCollection" },
        { "TListItems", "TPersistent" },
        { "TListItem", "TPersistent" },
        { "TStatusPanels", "TCollection" },
        { "TStatusPanel", "TCollectionItem" },
    };
    for (const auto& [name, ancestor] : later) {
        const ClassInfo* a = findClassInfo(ancestor);
        // Takes the ancestor's binding, so a later control class binds to QObject like its
        // ancestor; an ancestor not yet known gives Persistent.
        declareClassInfo(name, ancestor, a ? a->binding : Binding::Persistent);
    }
}

} // namespace

void declareComponentClasses()
{
    // Several areas may ask for the tables; the flag makes every call after the first return at
    // once.
    static bool declared = false;
    if (declared)
        return;
    declared = true;
    declareRootClasses();
    declareGraphicsClasses();
    declareCanvasClasses();
    declareStringsClasses();
    declareControlClasses();
    declarePlatformClasses();
    declareFormClasses();
    declareMenuClasses();
    declareStandardControlClasses();
    declareExtControlClasses();
    declareStringGridClasses();
    declarePageControlClasses();
    declareDialogClasses();
    declareGridClasses();
    declareMoreControlClasses();
    declareBitmapClasses();
    declareCanvasClasses();
    declareImageListClasses();
    declareCommonDialogClasses();
    declarePictureDialogClasses();
    declareScreensClasses();
    declareAnimateClasses();
    declareRichEditClasses();
    declareDropFileClasses();
    declareTreeViewClasses();
    declareListViewClasses();
    declareStatusBarClasses();
    declareLaterClasses();
    // The previews descend from the scroll box.
    declarePreviewClasses();
}

QObject* constructComponent(const ClassInfo& cls, QObject* owner)
{
    // A class with no component maker, or whose maker gives nothing, cannot be built and yields
    // nullptr.
    if (!cls.createComponent)
        return nullptr;
    QObject* object = cls.createComponent(owner);
    if (!object)
        return nullptr;
    ComponentState& state = componentState(object);
    // Only objects marked here may a script free later.
    state.createdByScript = true;
    // A widget's Qt parent is its parent control, set elsewhere; any other component takes its
    // owner as Qt parent.
    if (!object->isWidgetType() && owner)
        object->setParent(owner);
    // Ownership is recorded even when owner is none, in which case the component is owned by
    // nothing.
    insertComponent(owner, object);
    applyInitialValues(ObjectRef(object));
    // A window has no parent control whose font it could follow, so its own font part is made and
    // put on the widget here.
    if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
        applyControlFont(static_cast<QWidget*>(object));
    return object;
}

TPersistent* constructObject(const ClassInfo& cls)
{
    return cls.createObject ? cls.createObject() : nullptr;
}

} // namespace ql::comp
