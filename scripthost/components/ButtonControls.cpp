/*
 * Defines bitmap buttons, speed buttons and radio groups, and registers their script classes with
 * their properties. A bitmap or speed button gets its glyph from buttonGlyph, a TBitmap made on
 * first use, and each change to that glyph goes through showGlyph to set the button's icon. A
 * speed button takes part in a group made of the sibling speed buttons under the same parent that
 * share its non-zero GroupIndex. A radio group owns a TNotifyingStringList, and each edit to that
 * list rebuilds and re-lays out one radio button per line.
 */
#include "ButtonControls.h"

#include "Bitmaps.h"
#include "Component.h"
#include "Controls.h"
#include "Forms.h"
#include "PropAccess.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>

namespace ql::comp {

namespace {

// One row of kKinds: the caption set for a kind, its ModalResult, the boolean property to switch
// on, and the standard Qt icon it shows when the button has no glyph.
struct KindInfo {
    const char* caption;
    int modalResult;
    const char* flag; // "Default", "Cancel" or nullptr
    QStyle::StandardPixmap icon;
};

// The captions and results of the standard kinds, by TBitBtnKind ordinal (bkCustom first).
const KindInfo kKinds[] = {
    { "", 0, nullptr, QStyle::SP_CustomBase },
    { "OK", 1, "Default", QStyle::SP_DialogOkButton },
    { "Cancel", 2, "Cancel", QStyle::SP_DialogCancelButton },
    { "&Help", 0, nullptr, QStyle::SP_DialogHelpButton },
    { "&Yes", 6, "Default", QStyle::SP_DialogYesButton },
    { "&No", 7, "Cancel", QStyle::SP_DialogNoButton },
    { "&Close", 0, nullptr, QStyle::SP_DialogCloseButton },
    { "Abort", 3, nullptr, QStyle::SP_BrowserStop },
    { "&Retry", 4, nullptr, QStyle::SP_BrowserReload },
    { "&Ignore", 5, nullptr, QStyle::SP_DialogDiscardButton },
    { "&All", 8, nullptr, QStyle::SP_DialogApplyButton },
};

} // namespace

TBitmap& buttonGlyph(QWidget* button)
{
    // Made once per button, then kept as the component's "Glyph" part. Both bitmap and speed
    // buttons use it, so their Glyph properties behave the same way.
    return componentPart<TBitmap>(button, "Glyph", [button] {
        auto* glyph = new TBitmap;
        // Each change to the bitmap's content re-shows it at once, so assigning a Glyph from a
        // script updates the icon.
        glyph->OnChange = [button, glyph] { showGlyph(button, glyph->image()); };
        return glyph;
    });
}

void showGlyph(QWidget* button, const QImage& image)
{
    auto* b = qobject_cast<QAbstractButton*>(button);
    // Only buttons can show an icon, so any other widget is ignored.
    if (!b)
        return;
    if (image.isNull()) {
        // Without a glyph of its own a bitmap button shows its kind's.
        auto* bit = qobject_cast<TBitBtn*>(button);
        const int kind = bit ? bit->kind() : TBitBtn::bkCustom;
        // A TBitBtn with a standard kind falls back to that kind's Qt icon. A custom kind, or a
        // plain speed button, gets no icon at all.
        b->setIcon(kind > TBitBtn::bkCustom && kind <= TBitBtn::bkAll
                ? b->style()->standardIcon(kKinds[kind].icon, nullptr, b)
                : QIcon());
        return;
    }
    // The first of NumGlyphs frames side by side; the bottom-left pixel's colour is transparent.
    const int frames = std::max<int64_t>(1, storedValue(ObjectRef(button), "NumGlyphs").ord);
    const QImage first = image.copy(0, 0, std::max(1, image.width() / frames), image.height());
    constexpr int32_t kBottomLeftPixel = 0x20000000; // clDefault: the colour of that pixel
    // An image that already has an alpha channel is shown as it is. Without one, the colour of its
    // bottom-left pixel is made transparent.
    const QImage shown = first.hasAlphaChannel() ? first : imageWithoutColor(first, kBottomLeftPixel);
    // The icon size is set to the frame's own size so Qt does not scale the glyph.
    b->setIconSize(shown.size());
    b->setIcon(QIcon(QPixmap::fromImage(shown)));
}

// ---- bitmap button ----

TBitBtn::TBitBtn(QWidget* parent)
    : TButton(parent)
{
    // A close button closes its form instead of clicking; the others click as plain buttons.
    disconnect(this, &QPushButton::clicked, this, nullptr);
    // Replaces the click handling connected earlier with one that also knows about the kind and
    // the modal result.
    connect(this, &QPushButton::clicked, this, [this] {
        auto* form = qobject_cast<TForm*>(window());
        // A bkClose button on a TForm only closes the form and raises no OnClick.
        if (m_kind == bkClose && form) {
            form->close();
            return;
        }
        // A non-zero ModalResult is passed to the form before OnClick runs, so the script's
        // handler can see it or override it.
        if (const int result = buttonModalResult(this))
            if (form)
                form->setModalResult(result);
        raiseEvent(this, "OnClick");
    });
}

void TBitBtn::setKind(int value)
{
    // The kind is stored even when it is out of range. Only kinds 1 through bkAll change anything
    // else.
    m_kind = value;
    if (value <= bkCustom || value > bkAll)
        return;
    const KindInfo& k = kKinds[value];
    setText(QString::fromLatin1(k.caption));
    const ComponentState* state = findComponentState(this);
    const auto glyph = state ? state->parts.find("Glyph") : decltype(state->parts.end()) {};
    // The kind's icon is used only when the button has no glyph part yet or its glyph is empty, so
    // a glyph set by the script survives a change of kind.
    if (!state || glyph == state->parts.end() || static_cast<const TBitmap&>(*glyph->second).empty())
        setIcon(style()->standardIcon(k.icon, nullptr, this));
    const ObjectRef self(this);
    // ModalResult and the flag go through SetPropValue, so they take the same path as a script
    // assignment. The flag is only ever set to true; changing the kind never clears a Default or
    // Cancel set earlier.
    SetPropValue(self, "ModalResult", ql::Variant::fromInt(k.modalResult));
    if (k.flag)
        SetPropValue(self, k.flag, ql::Variant::fromBool(true));
}

void TBitBtn::applyLayout()
{
    // Qt puts a push button's icon before its text; blGlyphRight turns the order round.
    setLayoutDirection(layout == 1 ? Qt::RightToLeft : Qt::LeftToRight);
}

// ---- speed button ----

TSpeedButton::TSpeedButton(QWidget* parent)
    : QToolButton(parent)
{
    // A fresh speed button is 23 by 22 pixels. It never takes focus, and it shows its text beside
    // its icon until Layout says otherwise.
    resize(23, 22);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(this, &QToolButton::clicked, this, [this] { raiseEvent(this, "OnClick"); });
}

std::vector<TSpeedButton*> TSpeedButton::groupMates() const
{
    std::vector<TSpeedButton*> mates;
    QWidget* parent = parentControl(this);
    // GroupIndex 0 means the button belongs to no group. It then has no mates, even if other
    // buttons also have 0.
    if (!parent || m_groupIndex == 0)
        return mates;
    // Only direct children of the same parent count, and the button itself is left out.
    for (QObject* child : parent->children())
        if (auto* b = qobject_cast<TSpeedButton*>(child); b && b != this && b->m_groupIndex == m_groupIndex)
            mates.push_back(b);
    return mates;
}

void TSpeedButton::setGroupIndex(int value)
{
    m_groupIndex = value;
    // Only a grouped button can be checked. Moving a button to group 0 also puts it up.
    setCheckable(value != 0);
    if (value == 0)
        setChecked(false);
    else if (isChecked())
        setDownState(true); // the others of the new group go up
}

void TSpeedButton::setAllowAllUp(bool value)
{
    m_allowAllUp = value;
    // The setting is copied to every mate so the whole group shares one value. A button that joins
    // the group later keeps its own value until this is set again.
    for (TSpeedButton* b : groupMates())
        b->m_allowAllUp = value;
}

void TSpeedButton::setDownState(bool value)
{
    // An ungrouped button is always treated as a request to go up.
    if (m_groupIndex == 0)
        value = false;
    // Asking a button that is already up to go up does nothing.
    if (value == isChecked() && !value)
        return;
    // Without AllowAllUp a down button cannot be put up directly, whether by a click or by a
    // script setting Down to false. It only goes up when a mate goes down.
    if (!value && !m_allowAllUp)
        return;
    setChecked(value);
    // Going down, or staying down, always pushes every mate up.
    if (value)
        for (TSpeedButton* b : groupMates())
            b->setChecked(false);
}

void TSpeedButton::nextCheckState()
{
    // Qt calls this on each click of a checkable button. Routing it through setDownState applies
    // the group rules instead of a plain toggle.
    setDownState(!isChecked());
}

// ---- radio group ----

void TNotifyingStringList::Put(int index, const QString& text)
{
    // Each change is made first and then reported, so OnChange always sees the list in its new
    // state.
    TStringList::Put(index, text);
    changed();
}

void TNotifyingStringList::Insert(int index, const QString& text)
{
    TStringList::Insert(index, text);
    changed();
}

void TNotifyingStringList::Delete(int index)
{
    TStringList::Delete(index);
    changed();
}

void TNotifyingStringList::Clear()
{
    TStringList::Clear();
    changed();
}

int TNotifyingStringList::Add(const QString& text)
{
    const int index = TStringList::Add(text);
    changed();
    return index;
}

void TNotifyingStringList::Exchange(int a, int b)
{
    TStringList::Exchange(a, b);
    changed();
}

void TNotifyingStringList::changed()
{
    // A list with no OnChange set changes silently.
    if (OnChange)
        OnChange();
}

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , m_items(new TNotifyingStringList)
{
    // A new radio group is 185 by 105 pixels and starts with no items and no choice.
    resize(185, 105);
    // Its click is a new choice, raised by the buttons, not a click on the frame.
    setProperty("qlOwnClick", true);
    // Each edit to the items rebuilds the buttons, so adding three lines one by one rebuilds three
    // times.
    m_items->OnChange = [this] { rebuild(); };
}

TRadioGroup::~TRadioGroup()
{
    // OnChange is cleared before the list is deleted, so nothing the list does while being
    // destroyed can call rebuild on this group.
    m_items->OnChange = nullptr;
    delete m_items;
}

QRadioButton* TRadioGroup::button(int index) const
{
    // Returns null for a negative index or one past the last button.
    return index >= 0 && size_t(index) < m_buttons.size() ? m_buttons[size_t(index)] : nullptr;
}

void TRadioGroup::setItemIndex(int value)
{
    // An index below -1 becomes -1 and one past the end becomes the last. For example, 10 with 3
    // items gives 2, and any value with no items gives -1.
    value = std::clamp(value, -1, int(m_buttons.size()) - 1);
    if (value == m_itemIndex)
        return;
    m_itemIndex = value;
    // m_updating keeps the buttons' toggled handlers from raising their own OnClick while this
    // method checks them. That way the change raises exactly one OnClick, below.
    m_updating = true;
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(int(i) == value);
    m_updating = false;
    if (value >= 0)
        raiseEvent(this, "OnClick");
}

void TRadioGroup::setColumns(int value)
{
    // Out-of-range values are clamped rather than rejected: 0 becomes 1 and 20 becomes 16.
    m_columns = std::clamp(value, 1, 16);
    arrange();
}

void TRadioGroup::rebuild()
{
    const int count = m_items->Count();
    // Extra buttons are deleted from the end, so the buttons that remain keep their indexes and
    // connections.
    while (int(m_buttons.size()) > count) {
        delete m_buttons.back();
        m_buttons.pop_back();
    }
    while (int(m_buttons.size()) < count) {
        auto* b = new QRadioButton(this);
        const int index = int(m_buttons.size());
        // Each button captures its own index. A user's choice updates m_itemIndex and raises
        // OnClick, but only when the button turns on, is not already the choice, and the change is
        // not one of this group's own updates.
        connect(b, &QRadioButton::toggled, this, [this, index](bool on) {
            if (on && !m_updating && index != m_itemIndex) {
                m_itemIndex = index;
                raiseEvent(this, "OnClick");
            }
        });
        b->show();
        m_buttons.push_back(b);
    }
    // Every text is refreshed, because an edit in the middle of the list shifts the lines below
    // it.
    for (int i = 0; i < count; ++i)
        m_buttons[size_t(i)]->setText(m_items->Get(i));
    // A choice past the new end moves to the last item, or to -1 when the list is empty.
    if (m_itemIndex >= count)
        m_itemIndex = count - 1;
    m_updating = true;
    for (int i = 0; i < count; ++i)
        m_buttons[size_t(i)]->setChecked(i == m_itemIndex);
    m_updating = false;
    arrange();
}

void TRadioGroup::arrange()
{
    // Returning here also keeps perColumn from being 0 below, which would divide by zero.
    if (m_buttons.empty())
        return;
    // Columns side by side below the caption; each button gets an equal share of the height.
    const int count = int(m_buttons.size());
    // perColumn rounds up. For example, 5 buttons in 2 columns gives 3 rows per column, and
    // buttons 3 and 4 go in the second column.
    const int perColumn = (count + m_columns - 1) / m_columns;
    const int textHeight = QFontMetrics(font()).height();
    const int buttonWidth = (width() - 10) / m_columns;
    const int free = height() - textHeight - 5;
    const int buttonHeight = std::max(1, free / perColumn);
    // The pixels left over after dividing the height between the rows are split above and below.
    // For example, with a height of 105, a text height of 16 and 3 rows, free is 84, each button
    // is 28 pixels high, and the top is 17.
    const int topMargin = textHeight + 1 + (free % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        m_buttons[size_t(i)]->setGeometry((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
            buttonWidth, buttonHeight);
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // The layout depends on the group's width and height, so it is redone after each resize.
    arrange();
}

void TRadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    // A font change alters the caption height that the layout is measured from.
    if (event->type() == QEvent::FontChange)
        arrange();
}

// ---- tables ----

void declareButtonControlClasses()
{
    const TypeInfo& buttonLayout
        = enumType("TButtonLayout", { "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom" });
    const TypeInfo& numGlyphs = integerType("TNumGlyphs", 1, 4);
    // Both button classes read the same per-button glyph. Assigning to Glyph copies the source
    // into that bitmap through Assign rather than replacing it.
    auto glyphOf = [](QWidget& w) { return ObjectRef(&buttonGlyph(&w)); };
    auto setGlyph = [](QWidget& w, const ObjectRef& v) { buttonGlyph(&w).Assign(v); };

    // Bitmap button.
    ClassInfo& bitBtn = declareClassInfo("TBitBtn", "TButton", Binding::QObject, &TBitBtn::staticMetaObject);
    bitBtn.createComponent = [](QObject*) -> QObject* { return new TBitBtn; };
    {
        const TypeInfo& kind = enumType("TBitBtnKind",
            { "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry", "bkIgnore",
                "bkAll" });
        const TypeInfo& buttonStyle = enumType("TButtonStyle", { "bsAutoDetect", "bsWin31", "bsNew" });
        ClassInfo own;
        ClassBuilder<TBitBtn> b(own);
        b.object("Glyph", "TBitmap", [glyphOf](TBitBtn& x) { return glyphOf(x); },
             [setGlyph](TBitBtn& x, const ObjectRef& v) { setGlyph(x, v); })
            .ord("Kind", kind, [](TBitBtn& x) { return int64_t(x.kind()); }, [](TBitBtn& x, int64_t v) { x.setKind(int(v)); })
            .ord("Layout", buttonLayout, [](TBitBtn& x) { return int64_t(x.layout); },
                [](TBitBtn& x, int64_t v) {
                    // The field is stored first because applyLayout reads it.
                    x.layout = int(v);
                    x.applyLayout();
                })
            .stored("Margin", tInteger(), PropValue::ofOrd(-1))
            .stored("NumGlyphs", numGlyphs, PropValue::ofOrd(1))
            .stored("Style", buttonStyle)
            .stored("Spacing", tInteger(), PropValue::ofOrd(4));
        publishInOrder(bitBtn,
            "Action Align Anchors BiDiMode Cancel Caption Constraints Default Enabled Font Glyph Kind Layout Margin "
            "ModalResult NumGlyphs ParentBiDiMode ParentFont ParentShowHint PopupMenu ShowHint Style Spacing TabOrder "
            "TabStop=True Visible OnClick OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit "
            "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag",
            &own);
    }

    // Speed button.
    ClassInfo& speed
        = declareClassInfo("TSpeedButton", "TGraphicControl", Binding::QObject, &TSpeedButton::staticMetaObject);
    speed.createComponent = [](QObject*) -> QObject* { return new TSpeedButton; };
    {
        ClassInfo own;
        ClassBuilder<TSpeedButton> b(own);
        b.boolean("AllowAllUp", [](TSpeedButton& s) { return s.allowAllUp(); },
             [](TSpeedButton& s, bool v) { s.setAllowAllUp(v); })
            .integer("GroupIndex", [](TSpeedButton& s) { return s.groupIndex(); },
                [](TSpeedButton& s, int v) { s.setGroupIndex(v); })
            .boolean("Down", [](TSpeedButton& s) { return s.down(); }, [](TSpeedButton& s, bool v) { s.setDownState(v); })
            .text("Caption", [](TSpeedButton& s) { return s.text(); }, [](TSpeedButton& s, const QString& v) { s.setText(v); })
            .boolean("Flat", [](TSpeedButton& s) { return s.autoRaise(); }, [](TSpeedButton& s, bool v) { s.setAutoRaise(v); })
            .object("Glyph", "TBitmap", [glyphOf](TSpeedButton& x) { return glyphOf(x); },
                [setGlyph](TSpeedButton& x, const ObjectRef& v) { setGlyph(x, v); })
            .add(storedWithEffect("Layout", buttonLayout, {}, [](QWidget& w, const PropValue& v) {
                // Indexed by TButtonLayout ordinal: left and right put the text beside the icon,
                // and top and bottom put it under. The ordinal is clamped so any stored value
                // picks a valid style.
                static const Qt::ToolButtonStyle styles[] = { Qt::ToolButtonTextBesideIcon, Qt::ToolButtonTextBesideIcon,
                    Qt::ToolButtonTextUnderIcon, Qt::ToolButtonTextUnderIcon };
                if (auto* t = qobject_cast<QToolButton*>(&w)) {
                    t->setToolButtonStyle(styles[std::clamp<int64_t>(v.ord, 0, 3)]);
                    // As for a bitmap button, only blGlyphRight reverses the order.
                    t->setLayoutDirection(v.ord == 1 ? Qt::RightToLeft : Qt::LeftToRight);
                }
            }))
            .stored("Margin", tInteger(), PropValue::ofOrd(-1))
            .stored("NumGlyphs", numGlyphs, PropValue::ofOrd(1))
            .stored("Spacing", tInteger(), PropValue::ofOrd(4))
            .stored("Transparent", tBoolean(), PropValue::ofOrd(1));
        publishInOrder(speed,
            "Action Align AllowAllUp Anchors BiDiMode Constraints GroupIndex Down Caption Enabled Flat Font Glyph "
            "Layout Margin NumGlyphs ParentFont ParentShowHint ParentBiDiMode PopupMenu ShowHint Spacing Transparent "
            "Visible OnClick OnDblClick OnMouseDown OnMouseMove OnMouseUp",
            &own);
    }

    // Radio group.
    declareClassInfo("TCustomRadioGroup", "TCustomGroupBox", Binding::QObject);
    ClassInfo& radio = declareClassInfo("TRadioGroup", "TCustomRadioGroup", Binding::QObject, &TRadioGroup::staticMetaObject);
    radio.createComponent = [](QObject*) -> QObject* { return new TRadioGroup; };
    // A radio group cannot take other controls; the only children it holds are its own buttons.
    radio.acceptsControls = false; // its buttons are its own
    // A radio group's caption is its group box title.
    radio.caption = [](QObject& o) { return static_cast<QGroupBox&>(o).title(); };
    radio.setCaption = [](QObject& o, const QString& t) { static_cast<QGroupBox&>(o).setTitle(t); };
    {
        ClassInfo own;
        ClassBuilder<TRadioGroup> b(own);
        b.text("Caption", [](TRadioGroup& g) { return g.title(); }, [](TRadioGroup& g, const QString& v) { g.setTitle(v); })
            .integer("Columns", [](TRadioGroup& g) { return g.columns(); }, [](TRadioGroup& g, int v) { g.setColumns(v); })
            .integer("ItemIndex", [](TRadioGroup& g) { return g.itemIndex(); },
                [](TRadioGroup& g, int v) { g.setItemIndex(v); })
            .object("Items", "TStrings", [](TRadioGroup& g) { return ObjectRef(&g.items()); },
                [](TRadioGroup& g, const ObjectRef& v) { g.items().Assign(v); });
        publishInOrder(radio,
            "Align Anchors BiDiMode Caption Color Columns Ctl3D DragCursor DragKind DragMode Enabled Font ItemIndex "
            "Items Constraints ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint "
            "TabOrder TabStop Visible OnClick OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter "
            "OnExit OnStartDock OnStartDrag",
            &own);
    }
}

} // namespace ql::comp
