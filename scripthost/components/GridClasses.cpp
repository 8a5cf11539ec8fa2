/*
 * Registers how scripts see the grid's classes: each property is a pair of lambdas that reads or
 * writes through the grid's own accessors, and a table with no setter makes its property
 * read-only. declareGridClasses builds the font and property-set gadgets first, then the styler
 * and sheet, then the grid control, declaring every parent class before the classes that name it.
 * gridObjectRef and gridFontRef turn raw grid pointers into the ObjectRefs that object-valued
 * properties return. The sheet's Background is exposed as a TPicture part, refreshed from the
 * sheet on each access and written back through its OnChange.
 */
#include "GridClasses.h"

#include "AnsiText.h"
#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"
#include "Graphics.h"
#include "PropAccess.h"
#include "XLCell.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"
#include "XLStyles.h"

#include <QMetaEnum>

namespace ql::comp {

namespace {

// An enumeration of the grid, named and ordered as its Qt declaration.
template <class E> const TypeInfo& gridEnum()
{
    // The function-local static runs the lambda once per enumeration E, so the TypeInfo is built
    // from the Qt meta-enum on first use and the same reference is returned afterwards; keys are
    // collected in the meta-enum's index order.
    static const TypeInfo& type = []() -> const TypeInfo& {
        const QMetaEnum e = QMetaEnum::fromType<E>();
        std::vector<std::string> names;
        for (int i = 0; i < e.keyCount(); ++i)
            names.emplace_back(e.key(i));
        return enumType(e.name(), names);
    }();
    return type;
}

// Dereferences the lookup without a check, so every name passed here must already be declared; the
// callers below only pass names that declareGridClasses declares.
const ClassInfo& cls(const char* name)
{
    return *findClassInfo(name);
}

// The sheet's background as a picture: reading takes the sheet's image, a change goes back.
TPicture& backgroundPart(TXLCustomSheet& sheet)
{
    // The factory lambda builds the picture whose OnChange pushes its image back into the sheet
    // with SetBackground.
    TPicture& picture = componentPart<TPicture>(&sheet, "Background", [&sheet] {
        auto* p = new TPicture;
        p->OnChange = [&sheet, p] { sheet.SetBackground(p->image()); };
        return p;
    });
    // The picture is refreshed from the sheet on every access, and only when the images differ.
    // OnChange is detached while setImage runs, so that this refresh is not sent back to the
    // sheet, and it is reattached afterwards.
    if (picture.image() != sheet.Background()) {
        auto onChange = std::move(picture.OnChange);
        picture.setImage(sheet.Background());
        picture.OnChange = std::move(onChange);
    }
    return picture;
}

// The cast to QObject* picks the QObject form of ObjectRef, which the QObject-bound sheet classes
// use, unlike the gadgets, which pass void* with an explicit ClassInfo.
ObjectRef sheetRef(TXLCustomSheet* sheet)
{
    return ObjectRef(static_cast<QObject*>(sheet));
}

} // namespace

ObjectRef gridObjectRef(ql::TXLPersistent* object)
{
    // A null object gives an empty reference.
    if (!object)
        return {};
    // The tests run from the most derived of the declared classes, so a selection, declared under
    // TXLProRange, is matched before the range test. An object that matches none of them is
    // described as TXLPersistent.
    const char* name = "TXLPersistent";
    if (dynamic_cast<TXLCell*>(object))
        name = "TXLCell";
    else if (dynamic_cast<TXLSelection*>(object))
        name = "TXLSelection";
    else if (dynamic_cast<TXLProRange*>(object))
        name = "TXLProRange";
    else if (dynamic_cast<TXLBaseStyle*>(object))
        name = "TXLBaseStyle";
    else if (dynamic_cast<TXLStyle*>(object))
        name = "TXLStyle";
    // The gadget form: a bare address paired with the class info chosen above.
    return ObjectRef(static_cast<void*>(object), cls(name));
}

// A null font gives an empty reference; otherwise the font is described as TXLFont.
ObjectRef gridFontRef(ql::TFont* font)
{
    return font ? ObjectRef(static_cast<void*>(font), cls("TXLFont")) : ObjectRef();
}

void declareGridClasses()
{
    // Fonts of property sets.
    {
        // Fonts of cells and styles are gadgets addressed by pointer. Style is a set whose ordinal
        // is the font's style bits.
        ClassBuilder<ql::TFont> f(declareClassInfo("TXLFont", "TPersistent", Binding::Gadget));
        // Ordinal properties carry int64_t, and the setters narrow it: a Charset of 300 is stored
        // as uint8_t 44.
        f.ord("Charset", tByte(), [](ql::TFont& x) { return int64_t(x.GetCharset()); },
             [](ql::TFont& x, int64_t v) { x.SetCharset(uint8_t(v)); })
            .ord("Color", tColor(), [](ql::TFont& x) { return int64_t(x.GetColor()); },
                [](ql::TFont& x, int64_t v) { x.SetColor(ql::TColor(v)); })
            .integer("Height", [](ql::TFont& x) { return x.GetHeight(); }, [](ql::TFont& x, int v) { x.SetHeight(v); })
            .text("Name", [](ql::TFont& x) { return x.NameText(); }, [](ql::TFont& x, const QString& v) { x.SetNameText(v); })
            .integer("Size", [](ql::TFont& x) { return x.GetSize(); }, [](ql::TFont& x, int v) { x.SetSize(v); })
            .ord("Style", setType("TFontStyles", gridEnum<ql::TFontStyle>()),
                [](ql::TFont& x) { return int64_t(x.StyleBits()); }, [](ql::TFont& x, int64_t v) { x.SetStyleBits(int(v)); });
    }

    // Property sets: what cells, ranges and styles share.
    {
        using P = ql::TXLPersistent;
        // The properties shared by cells, ranges and styles, bound on the common base P, so every
        // subclass inherits them.
        ClassBuilder<P> p(declareClassInfo("TXLPersistent", "TPersistent", Binding::Gadget));
        // Most properties have a getter and a setter; EditorCount has only a getter, so scripts
        // can read it but not assign it.
        p.ord("Frame", gridEnum<ql::TXLFrame>(), [](P& x) { return int64_t(x.GetFrame()); },
             [](P& x, int64_t v) { x.SetFrame(ql::TXLFrame(v)); })
            .ord("HorzAlign", gridEnum<ql::THorzAlign>(), [](P& x) { return int64_t(x.GetHorzAlign()); },
                [](P& x, int64_t v) { x.SetHorzAlign(ql::THorzAlign(v)); })
            .ord("VertAlign", gridEnum<ql::TVertAlign>(), [](P& x) { return int64_t(x.GetVertAlign()); },
                [](P& x, int64_t v) { x.SetVertAlign(ql::TVertAlign(v)); })
            .integer("Indent", [](P& x) { return x.GetIndent(); }, [](P& x, int v) { x.SetIndentValue(v); })
            .ord("WrapMode", gridEnum<ql::TWrapMode>(), [](P& x) { return int64_t(x.GetWrapMode()); },
                [](P& x, int64_t v) { x.SetWrapMode(ql::TWrapMode(v)); })
            .ord("Sides", setType("TXLSides", gridEnum<ql::TXLSide>()), [](P& x) { return int64_t(x.SidesBits()); },
                [](P& x, int64_t v) { x.SetSidesBits(int(v)); })
            .object("Font", "TXLFont", [](P& x) { return gridFontRef(x.GetFont()); },
                [](P& x, const ObjectRef& v) {
                    // When as<ql::TFont>() yields null, the assignment does nothing and the
                    // current font stays.
                    if (auto* f = v.as<ql::TFont>())
                        x.SetFont(f);
                })
            .ord("Color", tColor(), [](P& x) { return int64_t(x.GetColor()); }, [](P& x, int64_t v) { x.SetColor(int(v)); })
            .ord("Styles", setType("TXLCellStyles", gridEnum<ql::TXLCellStyle>()),
                [](P& x) { return int64_t(x.StylesBits()); }, [](P& x, int64_t v) { x.SetStylesBits(int(v)); })
            .text("Format", [](P& x) { return x.FormatText(); }, [](P& x, const QString& v) { x.SetFormatText(v); })
            .text("Formula", [](P& x) { return x.FormulaText(); }, [](P& x, const QString& v) { x.SetFormulaText(v); })
            .integer("RelationShipD", [](P& x) { return x.GetRelationShipD(); }, [](P& x, int v) { x.SetRelationShipD(v); })
            .text("RelationShipDb", [](P& x) { return x.RelationShipDbText(); },
                [](P& x, const QString& v) { x.SetRelationShipDbText(v); })
            .ord("Props", setType("TXLProps", gridEnum<ql::TXLProp>()), [](P& x) { return int64_t(x.PropsBits()); },
                [](P& x, int64_t v) { x.SetPropsBits(int(v)); })
            .integer("Editor", [](P& x) { return x.GetEditor(); }, [](P& x, int v) { x.SetEditor(v); })
            .integer("EditorCount", [](P& x) { return x.GetEditorCount(); });

        // TXLValue adds no properties; it only places TXLProCell under TXLPersistent in the script
        // hierarchy.
        declareClassInfo("TXLValue", "TXLPersistent", Binding::Gadget);
        // The builder is typed on the base P, so each accessor below downcasts with a reference
        // dynamic_cast, which throws std::bad_cast if the object is not a TXLProCell.
        ClassBuilder<P> pro(declareClassInfo("TXLProCell", "TXLValue", Binding::Gadget));
        auto proCell = [](P& x) -> ql::TXLProCell& { return dynamic_cast<ql::TXLProCell&>(x); };
        pro.integer("Width", [proCell](P& x) { return proCell(x).GetWidth(); },
               [proCell](P& x, int v) { proCell(x).SetWidth(v); })
            .integer("Height", [proCell](P& x) { return proCell(x).GetHeight(); },
                [proCell](P& x, int v) { proCell(x).SetHeight(v); });

        // TXLCell declares RelationShipD and RelationShipDb again, with the same base accessors as
        // TXLPersistent; its other properties downcast through c.
        ClassBuilder<P> cell(declareClassInfo("TXLCell", "TXLProCell", Binding::Gadget));
        auto c = [](P& x) -> ql::TXLCell& { return dynamic_cast<ql::TXLCell&>(x); };
        cell.integer("RelationShipD", [](P& x) { return x.GetRelationShipD(); }, [](P& x, int v) { x.SetRelationShipD(v); })
            .text("RelationShipDb", [](P& x) { return x.RelationShipDbText(); },
                [](P& x, const QString& v) { x.SetRelationShipDbText(v); })
            .text("Hint", [c](P& x) { return c(x).HintText(); }, [c](P& x, const QString& v) { c(x).SetHintText(v); })
            .integer("AsInteger", [c](P& x) { return c(x).GetAsInteger(); }, [c](P& x, int v) { c(x).SetAsInteger(v); })
            .number("AsDouble", tFloat(), [c](P& x) { return c(x).GetAsDouble(); }, [c](P& x, double v) { c(x).SetAsDouble(v); })
            .text("AsString", [c](P& x) { return c(x).AsStringText(); }, [c](P& x, const QString& v) { c(x).SetAsStringText(v); })
            .boolean("AsBoolean", [c](P& x) { return c(x).GetAsBoolean(); }, [c](P& x, bool v) { c(x).SetAsBoolean(v); })
            .number("AsDateTime", tDateTime(), [c](P& x) { return double(c(x).GetAsDateTime()); },
                [c](P& x, double v) { c(x).SetAsDateTime(ql::DateTime(v)); })
            .number("AsCurrency", tFloat(),
                [c](P& x) { return c(x).GetAsCurrency().toDouble(); },
                [c](P& x, double v) {
                    // When Currency::fromDouble yields nothing, the cell is left unchanged and the
                    // assignment fails with EPropertyError instead. AsObject below always reads as
                    // an empty reference, and Text is read-only.
                    if (const auto money = ql::Currency::fromDouble(v))
                        c(x).SetAsCurrency(*money);
                    else
                        throw EPropertyError("Invalid floating point operation");
                })
            .object("AsObject", "TPersistent", [](P&) { return ObjectRef(); })
            .variant("Value", [c](P& x) { return c(x).GetValue(); }, [c](P& x, const ql::Variant& v) { c(x).SetValue(v); })
            .text("Text", [c](P& x) { return c(x).TextText(); });

        // The range's bounds Lb, Tb, Rb and Bb are read-only and read through a downcast to
        // TXLProRange.
        ClassBuilder<P> range(declareClassInfo("TXLProRange", "TXLProCell", Binding::Gadget));
        auto r = [](P& x) -> ql::TXLProRange& { return dynamic_cast<ql::TXLProRange&>(x); };
        range.integer("Lb", [r](P& x) { return r(x).GetLb(); })
            .integer("Tb", [r](P& x) { return r(x).GetTb(); })
            .integer("Rb", [r](P& x) { return r(x).GetRb(); })
            .integer("Bb", [r](P& x) { return r(x).GetBb(); });
        // TXLSelection adds no properties; gridObjectRef still tags selections with this class.
        declareClassInfo("TXLSelection", "TXLProRange", Binding::Gadget);

        // TXLProStyle is only an intermediate parent for the two style classes.
        declareClassInfo("TXLProStyle", "TXLPersistent", Binding::Gadget);
        // ErrorColor and LinesColor exist only on base styles; the setters narrow the int64_t
        // ordinal to int.
        ClassBuilder<P> base(declareClassInfo("TXLBaseStyle", "TXLProStyle", Binding::Gadget));
        auto b = [](P& x) -> ql::TXLBaseStyle& { return dynamic_cast<ql::TXLBaseStyle&>(x); };
        base.ord("ErrorColor", tColor(), [b](P& x) { return int64_t(b(x).GetErrorColor()); },
                [b](P& x, int64_t v) { b(x).SetErrorColor(int(v)); })
            .ord("LinesColor", tColor(), [b](P& x) { return int64_t(b(x).GetLinesColor()); },
                [b](P& x, int64_t v) { b(x).SetLinesColor(int(v)); });
        // Alias exists only on TXLStyle, reached through a downcast to that class.
        ClassBuilder<P> style(declareClassInfo("TXLStyle", "TXLProStyle", Binding::Gadget));
        auto s = [](P& x) -> ql::TXLStyle& { return dynamic_cast<ql::TXLStyle&>(x); };
        style.text("Alias", [s](P& x) { return s(x).AliasText(); }, [s](P& x, const QString& v) { s(x).SetAliasText(v); });
    }

    // The styler and the sheet.
    {
        // The styler is QObject-bound with its meta-object and declares only the two events.
        ClassBuilder<ql::TXLStyler> styler(
            declareClassInfo("TXLStyler", "TComponent", Binding::QObject, &ql::TXLStyler::staticMetaObject));
        styler.event("OnModified").event("OnChange");

        using S = ql::TXLCustomSheet;
        // The sheet is bound as a QObject class through its meta-object.
        ClassBuilder<S> sheet(
            declareClassInfo("TXLCustomSheet", "TComponent", Binding::QObject, &ql::TXLCustomSheet::staticMetaObject));
        // Binds a plain int field of the sheet through a pointer to member, so all four print
        // margins share one getter and setter shape. It captures the builder by reference and is
        // used only inside this block.
        auto margin = [&sheet](const char* name, int S::*field) {
            sheet.integer(name, [field](S& x) { return x.*field; }, [field](S& x, int v) { x.*field = v; });
        };
        // Title goes through the sheet's text accessors; the four margins below go through the
        // margin helper.
        sheet.text("Title", [](S& x) { return x.TitleText(); }, [](S& x, const QString& v) { x.SetTitleText(v); });
        margin("PrintLeftMargin", &S::PrintLeftMargin);
        margin("PrintTopMargin", &S::PrintTopMargin);
        margin("PrintRightMargin", &S::PrintRightMargin);
        margin("PrintBottomMargin", &S::PrintBottomMargin);
        // Assigning Styler takes effect only when the sheet is a TXLSheet; on any other
        // TXLCustomSheet it is ignored. Background reads return the synced picture, and writes
        // Assign into that picture, whose OnChange carries the image to the sheet. BaseClientStyle
        // and BaseTitleStyle are read-only.
        sheet.boolean("PrintGridLines", [](S& x) { return x.PrintGridLines; }, [](S& x, bool v) { x.PrintGridLines = v; })
            .object("Styler", "TXLStyler", [](S& x) { return ObjectRef(static_cast<QObject*>(x.Styler())); },
                [](S& x, const ObjectRef& v) {
                    if (auto* sh = dynamic_cast<ql::TXLSheet*>(&x))
                        sh->SetStyler(v.as<ql::TXLStyler>());
                })
            .integer("ColCount", [](S& x) { return x.ColCount(); }, [](S& x, int v) { x.SetColCount(v); })
            .integer("ColDefWidth", [](S& x) { return x.ColDefWidth(); }, [](S& x, int v) { x.SetColDefWidth(v); })
            .integer("ColMaxWidth", [](S& x) { return x.ColMaxWidth(); }, [](S& x, int v) { x.SetColMaxWidth(v); })
            .integer("RowCount", [](S& x) { return x.RowCount(); }, [](S& x, int v) { x.SetRowCount(v); })
            .integer("RowDefHeight", [](S& x) { return x.RowDefHeight(); }, [](S& x, int v) { x.SetRowDefHeight(v); })
            .integer("RowMaxHeight", [](S& x) { return x.RowMaxHeight(); }, [](S& x, int v) { x.SetRowMaxHeight(v); })
            .integer("TitleCols", [](S& x) { return x.TitleCols(); }, [](S& x, int v) { x.SetTitleCols(v); })
            .integer("TitleRows", [](S& x) { return x.TitleRows(); }, [](S& x, int v) { x.SetTitleRows(v); })
            .object("Background", "TPicture", [](S& x) { return ObjectRef(&backgroundPart(x)); },
                [](S& x, const ObjectRef& v) { backgroundPart(x).Assign(v); })
            .boolean("ReadOnly", [](S& x) { return x.ReadOnly; }, [](S& x, bool v) { x.ReadOnly = v; })
            .object("BaseClientStyle", "TXLBaseStyle", [](S& x) { return gridObjectRef(x.BaseClientStyle()); })
            .object("BaseTitleStyle", "TXLBaseStyle", [](S& x) { return gridObjectRef(x.BaseTitleStyle()); })
            .event("OnSizing", eventType("TXLSizingEvent"))
            .event("OnModified")
            .event("OnCellClick", eventType("TXLGridEvent"))
            .event("OnCellDblClick", eventType("TXLGridEvent"))
            .event("OnStylerChanged")
            .event("OnGetCellHint", eventType("TXLCellTextEvent"))
            .event("OnCellChanged", eventType("TXLCellChangedEvent"));
        // TXLSheet adds no properties of its own beyond its meta-object.
        declareClassInfo("TXLSheet", "TXLCustomSheet", Binding::QObject, &ql::TXLSheet::staticMetaObject);
    }

    // The grid control.
    {
        using G = ql::TXLCustomGrid;
        // TCustomPanel is declared here as the grid's parent in the script hierarchy.
        declareClassInfo("TCustomPanel", "TCustomControl", Binding::QObject);
        declareClassInfo("TXLCustomGrid", "TCustomPanel", Binding::QObject, &ql::TXLCustomGrid::staticMetaObject);
        // TXLGrid gets no properties from a builder directly; it receives them from publishInOrder
        // below.
        ClassInfo& grid = declareClassInfo("TXLGrid", "TXLCustomGrid", Binding::QObject, &ql::TXLGrid::staticMetaObject);
        // The grid's own property definitions are collected in this local ClassInfo rather than in
        // grid, and handed to publishInOrder together with it.
        ClassInfo own;
        ClassBuilder<G> g(own);
        // Scale is limited to the range from G::MinScale to G::ScaleFieldMax. The Options and
        // Scrolls setters narrow the bits to uint16_t and uint8_t before FromBits.
        g.object("Sheet", "TXLCustomSheet", [](G& x) { return sheetRef(x.Sheet()); },
             [](G& x, const ObjectRef& v) { x.SetSheet(v.as<ql::TXLCustomSheet>()); })
            .ord("Scale", integerType("TXLScale", G::MinScale, G::ScaleFieldMax), [](G& x) { return int64_t(x.Scale()); },
                [](G& x, int64_t v) { x.SetScale(int(v)); })
            .ord("Options", setType("TXLOptions", gridEnum<ql::TXLOption>()),
                [](G& x) { return int64_t(x.Options().ToBits()); },
                [](G& x, int64_t v) { x.SetOptions(ql::TXLOptions::FromBits(uint16_t(v))); })
            .ord("Scrolls", setType("TXLScrolls", gridEnum<ql::TXLScroll>()),
                [](G& x) { return int64_t(x.Scrolls().ToBits()); },
                [](G& x, int64_t v) { x.SetScrolls(ql::TXLScrolls::FromBits(uint8_t(v))); })
            .object("HorzLink", "TXLCustomGrid", [](G& x) { return ObjectRef(static_cast<QObject*>(x.HorzLink())); },
                [](G& x, const ObjectRef& v) { x.SetHorzLink(v.as<G>()); })
            .object("VertLink", "TXLCustomGrid", [](G& x) { return ObjectRef(static_cast<QObject*>(x.VertLink())); },
                [](G& x, const ObjectRef& v) { x.SetVertLink(v.as<G>()); })
            .ord("EnterDir", gridEnum<ql::TXLDirection>(), [](G& x) { return int64_t(x.EnterDir); },
                [](G& x, int64_t v) { x.EnterDir = ql::TXLDirection(v); })
            .object("Selection", "TXLProRange", [](G& x) { return gridObjectRef(x.GetSelection()); })
            .ord("Color", tColor(), [](G& x) { return int64_t(x.Color); },
                [](G& x, int64_t v) {
                    // update() schedules a repaint, so a new colour appears without any other
                    // change to the grid.
                    x.Color = ql::TColor(v);
                    x.update();
                })
            .stored("Alignment", enumType("TAlignment", { "taLeftJustify", "taRightJustify", "taCenter" }),
                PropValue::ofOrd(2))
            .stored("Caption", tString());
        // The names are published in the order of the string. An entry written as Name:Type, such
        // as OnCellClick:TXLGridEvent, gives an event with that event type, and own supplies the
        // definitions collected above. Alignment is kept only as a stored value, defaulting to
        // ordinal 2, which is taCenter in its list.
        publishInOrder(grid,
            "Sheet Scale Options Scrolls OnColDblClick:TXLGridEvent OnRowDblClick:TXLGridEvent "
            "OnCellClick:TXLGridEvent OnCellDblClick:TXLGridEvent OnSelChanged:TSelNotifyEvent OnCurChanged "
            "OnSheetChanged OnEditModeChanged OnScaleChanged HorzLink VertLink EnterDir Selection "
            "Align BevelInner BevelOuter BevelWidth BorderWidth BorderStyle Color Ctl3D DockSite DragCursor DragKind "
            "DragMode OnDockDrop OnDockOver OnDragDrop OnDragOver OnEndDock OnEndDrag OnGetSiteInfo OnStartDock "
            "OnUnDock Enabled Font ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint TabOrder "
            "TabStop Visible OnClick OnDblClick OnEnter OnExit OnMouseDown OnMouseMove OnMouseUp OnResize "
            "OnStartDrag Alignment Anchors AutoSize BiDiMode Caption Constraints ImeMode ImeName OnCanResize "
            "OnConstrainedResize",
            &own);
    }
}

} // namespace ql::comp
