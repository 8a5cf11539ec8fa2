/*
 * Implements a page control that keeps a QTabBar in step with its TTabSheet children, a bare tab
 * set, and the script class entries for all three. Sheets join through ChildAdded and leave
 * through ChildRemoved. Each join, leave, caption or tab-visibility change goes through
 * pagesChanged, which rebuilds every tab from m_pages and then reselects an active page.
 * setActivePage hides the other pages and moves the tab bar under m_syncing, so the bar's signal
 * doesn't echo back as a user switch. layoutPages and the event filter keep pages on pageRect,
 * with m_placing marking their own moves.
 */
#include "PageControls.h"

#include "Controls.h"
#include "ImageLists.h"
#include "PropAccess.h"
#include "Strings.h"
#include "ViewItems.h"

#include <QChildEvent>

#include <algorithm>

namespace ql::comp {

// ---- page control ----

TPageControl::TPageControl(QWidget* parent)
    : QWidget(parent)
    , m_tabs(new QTabBar(this))
{
    resize(289, 193);
    m_tabs->setDrawBase(true);
    // The filter lets each paint of the tab bar refresh the tab icons first (see eventFilter).
    m_tabs->installEventFilter(this);
    // currentChanged also fires when this code rebuilds or selects tabs, and it gives -1 when the
    // bar empties; m_syncing marks the rebuilds and selections, so only a user's choice raises the
    // events.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (m_syncing || tab < 0)
            return;
        // A switch by the user: ask, then change.
        raiseEvent(this, "OnChanging");
        // Each tab stores its sheet as tab data, so the sheet is found by pointer rather than by
        // position; positions differ from m_pages whenever a page's tab is hidden.
        for (const auto& p : m_pages)
            if (p && m_tabs->tabData(tab).value<QObject*>() == p.data()) {
                setActivePage(p.data());
                break;
            }
        raiseEvent(this, "OnChange");
    });
}

// m_pages can hold null pointers for sheets already destroyed, so those are not counted; page()
// and indexOf() skip them the same way.
int TPageControl::pageCount() const
{
    return int(std::count_if(m_pages.begin(), m_pages.end(), [](const auto& p) { return !p.isNull(); }));
}

// The index counts live pages only, hidden tabs included; an index out of range gives nullptr.
TTabSheet* TPageControl::page(int index) const
{
    int n = 0;
    for (const auto& p : m_pages) {
        if (!p)
            continue;
        if (n++ == index)
            return p.data();
    }
    return nullptr;
}

// Calls page() for each index, so the cost grows with the square of the page count; gives -1 when
// the sheet isn't among the pages.
int TPageControl::indexOf(const TTabSheet* page) const
{
    for (int i = 0; i < pageCount(); ++i)
        if (this->page(i) == page)
            return i;
    return -1;
}

// Removes the sheet and any dead entries, then reinserts the sheet with the index clamped to
// 0..count of the rest; e.g. moving a sheet to index 9 with three other pages puts it last, at 3.
void TPageControl::movePage(TTabSheet* page, int index)
{
    std::erase_if(m_pages, [page](const auto& p) { return p.isNull() || p == page; });
    index = std::clamp(index, 0, int(m_pages.size()));
    m_pages.insert(m_pages.begin() + index, page);
    // pagesChanged rebuilds the tabs in the new order and reselects the active page.
    pagesChanged();
}

// nullptr is accepted and leaves no page shown; a sheet belonging to another control is ignored.
void TPageControl::setActivePage(TTabSheet* page)
{
    if (page && page->pageControl() != this)
        return;
    m_active = page;
    // Inactive pages are hidden, which is what makes them read Visible false.
    for (const auto& p : m_pages)
        if (p && p != page)
            p->hide();
    if (page) {
        page->show();
        page->raise();
    }
    // Guarded so the tab bar's currentChanged raises no OnChanging or OnChange for this switch
    // made in code; a page without a visible tab gives -1, which clears the bar's selection.
    m_syncing = true;
    m_tabs->setCurrentIndex(tabIndex());
    m_syncing = false;
    // Re-places the tab bar and every page, since a newly shown page may not have the page rect
    // yet.
    layoutPages();
}

// Counts only live pages with visible tabs; e.g. with pages A, B (tab hidden) and C, and C active,
// the result is 1, matching the tab bar's own index.
int TPageControl::tabIndex() const
{
    int visible = 0;
    for (const auto& p : m_pages) {
        if (!p || !p->tabVisible())
            continue;
        if (p == m_active)
            return visible;
        ++visible;
    }
    return -1;
}

// The inverse of tabIndex: index 1 with A, hidden B and C selects C; a negative or too large index
// deselects every page.
void TPageControl::setTabIndex(int index)
{
    int visible = 0;
    for (const auto& p : m_pages) {
        if (!p || !p->tabVisible())
            continue;
        if (visible++ == index) {
            setActivePage(p.data());
            return;
        }
    }
    setActivePage(nullptr);
}

// Values follow TTabPosition (top, bottom, left, right); the clamp keeps the index into the shape
// table in range.
void TPageControl::setTabPosition(int value)
{
    m_tabPosition = value;
    static const QTabBar::Shape shapes[] = { QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest,
        QTabBar::RoundedEast };
    m_tabs->setShape(shapes[std::clamp(value, 0, 3)]);
    layoutPages();
}

// The whole client rect less the tab bar's size hint on the tab side; e.g. a 289×193 control with
// a 24-pixel-high bar on top gives the pages the rect at y 24, 289×169.
QRect TPageControl::pageRect() const
{
    const QSize hint = m_tabs->sizeHint();
    QRect r = rect();
    switch (m_tabPosition) {
    case 1:
        return r.adjusted(0, 0, 0, -hint.height());
    case 2:
        return r.adjusted(hint.width(), 0, 0, 0);
    case 3:
        return r.adjusted(0, 0, -hint.width(), 0);
    default:
        return r.adjusted(0, hint.height(), 0, 0);
    }
}

// Any caption or tab-visibility change rebuilds every tab.
void TPageControl::pageChanged(TTabSheet*)
{
    pagesChanged();
}

void TPageControl::pagesChanged()
{
    // Dead entries are dropped first, so the loops below can dereference every pointer without a
    // check.
    std::erase_if(m_pages, [](const auto& p) { return p.isNull(); });
    // Removing and adding tabs emits currentChanged, and m_syncing stops those signals from
    // raising events; clearing m_tabImages makes updateTabImages set each icon again, since the
    // new tabs have none.
    m_syncing = true;
    m_tabImages.clear();
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (const auto& p : m_pages) {
        if (!p->tabVisible())
            continue;
        const int tab = m_tabs->addTab(p->caption());
        m_tabs->setTabData(tab, QVariant::fromValue<QObject*>(p.data()));
    }
    m_syncing = false;
    // If the active page is gone or its tab is now hidden, the first page with a visible tab takes
    // over; when every tab is hidden, no page does.
    if (!m_active || !m_active->tabVisible()) {
        TTabSheet* first = nullptr;
        for (const auto& p : m_pages)
            if (p->tabVisible()) {
                first = p.data();
                break;
            }
        setActivePage(first);
    } else {
        // Still called for an unchanged page, so the tab bar's new current index and the page
        // geometry catch up with the rebuilt tabs.
        setActivePage(m_active.data());
    }
}

// The tab bar takes its size hint across the side chosen by m_tabPosition and spans the full width
// or height; pageRect cuts off the same strip.
void TPageControl::layoutPages()
{
    const QSize hint = m_tabs->sizeHint();
    switch (m_tabPosition) {
    case 1:
        m_tabs->setGeometry(0, height() - hint.height(), width(), hint.height());
        break;
    case 2:
        m_tabs->setGeometry(0, 0, hint.width(), height());
        break;
    case 3:
        m_tabs->setGeometry(width() - hint.width(), 0, hint.width(), height());
        break;
    default:
        m_tabs->setGeometry(0, 0, width(), hint.height());
        break;
    }
    // m_placing tells the event filter these moves are its own, so it doesn't reposition the pages
    // again.
    m_placing = true;
    const QRect r = pageRect();
    for (const auto& p : m_pages)
        if (p)
            p->setGeometry(r);
    m_placing = false;
}

// Pages are tracked from child events, so making a sheet with this control as parent, or
// reparenting one here, is enough to add a page.
bool TPageControl::event(QEvent* event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (event->type() == QEvent::ChildAdded) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(child)) {
                // A sheet already in the list is not added twice; a new one is appended as the
                // last page and filtered for move and resize events.
                if (std::none_of(m_pages.begin(), m_pages.end(), [sheet](const auto& p) { return p == sheet; })) {
                    m_pages.emplace_back(sheet);
                    sheet->installEventFilter(this);
                    pagesChanged();
                }
            }
        } else {
            // The child may be half destroyed: compare it, never call it.
            const auto before = m_pages.size();
            std::erase_if(m_pages, [child](const auto& p) { return p.isNull() || p.data() == child; });
            // Only a removal that changed the list rebuilds the tabs.
            if (m_pages.size() != before)
                pagesChanged();
        }
    }
    // The event is always passed on, so QWidget's own child handling still runs.
    return QWidget::event(event);
}

// Runs on every paint of the tab bar, so it sets a tab's icon only when the image list or image
// index that tab shows has changed.
void TPageControl::updateTabImages()
{
    TImageList* images = controlImageList(this, "Images");
    // Fits the cache to one entry per tab; new entries hold nullptr and -1, the pair that means no
    // image.
    m_tabImages.resize(size_t(m_tabs->count()), { nullptr, -1 });
    // A handler may free this control, so the guarded pointer is checked after each event.
    const QPointer<TPageControl> self(this);
    for (int tab = 0; tab < m_tabs->count(); ++tab) {
        if (images) {
            // The handler gets the tab's index and may change the image list or the number of
            // tabs, so both are read again afterwards.
            raiseEvent(this, "OnGetImageIndex", { ql::Variant::fromInt(tab) });
            if (!self)
                return;
            // If a handler removed tabs, the loop ends early.
            if (tab >= m_tabs->count())
                break;
            images = controlImageList(this, "Images");
        }
        const auto* sheet = qobject_cast<TTabSheet*>(m_tabs->tabData(tab).value<QObject*>());
        // The index comes from the sheet's stored ImageIndex property; without a list or a sheet
        // it is -1.
        const int index = sheet && images ? int(storedValue(ObjectRef(const_cast<TTabSheet*>(sheet)), "ImageIndex").ord) : -1;
        const std::pair<const void*, int> shown { images, index };
        // An unchanged pair skips setTabIcon, so repeated paints don't keep setting the same icon.
        if (size_t(tab) < m_tabImages.size() && m_tabImages[size_t(tab)] == shown)
            continue;
        // Resized again because an event handler may have added tabs since the first resize.
        m_tabImages.resize(size_t(m_tabs->count()), { nullptr, -1 });
        m_tabImages[size_t(tab)] = shown;
        m_tabs->setTabIcon(tab, imageListIcon(images, index));
    }
}

bool TPageControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabs && event->type() == QEvent::Paint)
        updateTabImages();
    // Pages follow the page control, whatever a script sets on them.
    if (!m_placing && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        auto* sheet = dynamic_cast<TTabSheet*>(watched);
        // A page whose geometry was changed from outside is put back on pageRect; other widgets,
        // and sheets moved to another parent, are left alone.
        if (sheet && sheet->parentWidget() == this && sheet->geometry() != pageRect()) {
            m_placing = true;
            sheet->setGeometry(pageRect());
            m_placing = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size moves the tab bar and gives every page the new page rect.
    layoutPages();
}

// ---- tab sheet ----

TTabSheet::TTabSheet(QWidget* parent)
    : QWidget(parent)
{
}

// Null when the sheet's parent is not a page control.
TPageControl* TTabSheet::pageControl() const
{
    return qobject_cast<TPageControl*>(parentWidget());
}

void TTabSheet::setCaption(const QString& text)
{
    m_caption = text;
    // Without a page control the caption is only kept; when the sheet joins a control later,
    // pagesChanged shows it.
    if (TPageControl* pc = pageControl())
        pc->pageChanged(this);
}

void TTabSheet::setTabVisible(bool value)
{
    m_tabVisible = value;
    if (TPageControl* pc = pageControl())
        pc->pageChanged(this);
}

// ---- tab set ----

TTabSet::TTabSet(QWidget* parent)
    : QTabBar(parent)
{
    resize(185, 21);
    setDrawBase(false);
    // tabBarClicked fires on every click and currentChanged only when the selected tab changes, so
    // a click on the current tab raises only OnClick.
    connect(this, &QTabBar::tabBarClicked, this, [this] { raiseEvent(this, "OnClick"); });
    connect(this, &QTabBar::currentChanged, this, [this] { raiseEvent(this, "OnChange"); });
}

// The handlers are only asked: the size returned is always Qt's own, whatever OnMeasureTab does.
QSize TTabSet::tabSizeHint(int index) const
{
    const QSize size = QTabBar::tabSizeHint(index);
    auto* self = const_cast<TTabSet*>(this);
    if (storedValue(ObjectRef(static_cast<QObject*>(self)), "Style").ord == 1) // tsOwnerDraw
        raiseEvent(self, "OnMeasureTab", { ql::Variant::fromInt(index), ql::Variant::fromInt(size.width()) });
    return size;
}

// Registers TPageControl under TCustomTabControl, TTabSheet and TTabSet; properties the widgets
// don't implement are only stored.
void declarePageControlClasses()
{
    // The enum order matches the shapes table in setTabPosition and the cases in pageRect and
    // layoutPages.
    const TypeInfo& tabPosition = enumType("TTabPosition", { "tpTop", "tpBottom", "tpLeft", "tpRight" });

    declareClassInfo("TCustomTabControl", "TWinControl", Binding::QObject);
    ClassInfo& pc = declareClassInfo("TPageControl", "TCustomTabControl", Binding::QObject, &TPageControl::staticMetaObject);
    pc.acceptsControls = true;
    // Only tab sheets are accepted as direct children of a page control.
    pc.acceptedChildren = { "TTabSheet" };
    pc.createComponent = [](QObject*) -> QObject* { return new TPageControl; };
    pc.clientRect = [](const QWidget& w) { return static_cast<const TPageControl&>(w).pageRect(); };
    {
        // Properties are built into own, then published in the order of the list below.
        ClassInfo own;
        ClassBuilder<TPageControl> b(own);
        // Writing ActivePage goes through setActivePage, so a sheet of another page control is
        // ignored.
        b.object("ActivePage", "TTabSheet", [](TPageControl& p) { return ObjectRef(p.activePage()); },
             [](TPageControl& p, const ObjectRef& v) { p.setActivePage(v.as<TTabSheet>()); })
            .stored("HotTrack", tBoolean())
            .stored("Images", classType("TCustomImageList"))
            .stored("MultiLine", tBoolean())
            .stored("OwnerDraw", tBoolean())
            .stored("RaggedRight", tBoolean())
            .stored("ScrollOpposite", tBoolean())
            .stored("Style", enumType("TTabStyle", { "tsTabs", "tsButtons", "tsFlatButtons" }))
            .stored("TabHeight", integerType("Smallint", -32768, 32767))
            .integer("TabIndex", [](TPageControl& p) { return p.tabIndex(); }, [](TPageControl& p, int v) { p.setTabIndex(v); })
            .ord("TabPosition", tabPosition, [](TPageControl& p) { return int64_t(p.tabPosition()); },
                [](TPageControl& p, int64_t v) { p.setTabPosition(int(v)); })
            .stored("TabWidth", integerType("Smallint", -32768, 32767));
        publishInOrder(pc,
            "ActivePage Align Anchors BiDiMode Constraints DockSite DragCursor DragKind DragMode Enabled Font HotTrack "
            "Images MultiLine OwnerDraw ParentBiDiMode ParentFont ParentShowHint PopupMenu RaggedRight ScrollOpposite "
            "ShowHint Style TabHeight TabIndex TabOrder TabPosition TabStop=True TabWidth Visible "
            "OnChange OnChanging:TTabChangingEvent OnContextPopup OnDockDrop OnDockOver OnDragDrop OnDragOver "
            "OnDrawTab:TDrawTabEvent OnEndDock OnEndDrag OnEnter OnExit OnGetImageIndex:TTabGetImageEvent "
            "OnGetSiteInfo OnMouseDown OnMouseMove OnMouseUp OnResize OnStartDock OnStartDrag OnUnDock",
            &own);
    }

    ClassInfo& sheet = declareClassInfo("TTabSheet", "TWinControl", Binding::QObject, &TTabSheet::staticMetaObject);
    sheet.acceptsControls = true;
    sheet.createComponent = [](QObject*) -> QObject* { return new TTabSheet; };
    sheet.caption = [](QObject& o) { return static_cast<TTabSheet&>(o).caption(); };
    sheet.setCaption = [](QObject& o, const QString& t) { static_cast<TTabSheet&>(o).setCaption(t); };
    {
        ClassInfo own;
        ClassBuilder<TTabSheet> b(own);
        // Writing Caption goes through setCaption, which rebuilds the tabs of the owning control.
        b.text("Caption", [](TTabSheet& s) { return s.caption(); }, [](TTabSheet& s, const QString& v) { s.setCaption(v); })
            .stored("Highlighted", tBoolean())
            .stored("ImageIndex", tInteger())
            .object("PageControl", "TPageControl", [](TTabSheet& s) { return ObjectRef(s.pageControl()); },
                [](TTabSheet& s, const ObjectRef& v) { setParentControl(&s, v.as<TPageControl>()); })
            .integer("PageIndex",
                [](TTabSheet& s) {
                    // -1 for a sheet outside a page control; otherwise its place among the live
                    // pages, hidden tabs included.
                    TPageControl* pc = s.pageControl();
                    return pc ? pc->indexOf(&s) : -1;
                },
                [](TTabSheet& s, int v) {
                    // A sheet without a page control ignores writes to PageIndex.
                    if (TPageControl* pc = s.pageControl())
                        pc->movePage(&s, v);
                })
            .boolean("TabVisible", [](TTabSheet& s) { return s.tabVisible(); }, [](TTabSheet& s, bool v) { s.setTabVisible(v); });
        publishInOrder(sheet,
            "BorderWidth Caption DragMode Enabled Font Height Highlighted ImageIndex Left Constraints PageControl "
            "PageIndex ParentFont ParentShowHint PopupMenu ShowHint TabVisible Top Visible Width "
            "OnContextPopup OnDragDrop OnDragOver OnEndDrag OnEnter OnExit OnHide OnMouseDown OnMouseMove OnMouseUp "
            "OnResize OnShow OnStartDrag",
            &own);
    }

    // TTabSet is bound to QTabBar's meta-object, and its builder works on QTabBar.
    ClassInfo& tabSet = declareClassInfo("TTabSet", "TCustomControl", Binding::QObject, &QTabBar::staticMetaObject);
    tabSet.createComponent = [](QObject*) -> QObject* { return new TTabSet; };
    {
        // The Tabs string list is made on first use and kept as a component part of the tab bar.
        auto tabs = [](QTabBar& t) -> TTabSetStrings& {
            return componentPart<TTabSetStrings>(&t, "Tabs", [&t] { return new TTabSetStrings(&t); });
        };
        ClassInfo own;
        ClassBuilder<QTabBar> b(own);
        b.stored("AutoScroll", tBoolean(), PropValue::ofOrd(1))
            .stored("BackgroundColor", tColor(), PropValue::ofOrd(ql::clBtnFace))
            .stored("DitherBackground", tBoolean(), PropValue::ofOrd(1))
            .stored("EndMargin", tInteger(), PropValue::ofOrd(5))
            .stored("SelectedColor", tColor(), PropValue::ofOrd(ql::clBtnFace))
            .stored("SoftTop", tBoolean())
            .stored("StartMargin", tInteger(), PropValue::ofOrd(5))
            // A new style measures the tabs again (an owner-drawn one asks its handlers).
            .add(storedWithEffect("Style", enumType("TTabSetStyle", { "tsStandard", "tsOwnerDraw" }), {},
                [](QWidget& w, const PropValue&) {
                    // Setting the icon size to its own value makes the tab bar lay out its tabs
                    // again, so tabSizeHint runs for each tab.
                    auto& tabs = static_cast<QTabBar&>(w);
                    tabs.setIconSize(tabs.iconSize());
                }))
            .stored("TabHeight", tInteger(), PropValue::ofOrd(20))
            .integer("TabIndex", [](QTabBar& t) { return t.currentIndex(); },
                [](QTabBar& t, int v) { t.setCurrentIndex(v < 0 || v >= t.count() ? -1 : v); })
            .object("Tabs", "TStrings", [tabs](QTabBar& t) { return ObjectRef(&tabs(t)); },
                [tabs](QTabBar& t, const ObjectRef& v) { tabs(t).Assign(v); })
            .stored("UnselectedColor", tColor(), PropValue::ofOrd(ql::clWindow));
        publishInOrder(tabSet,
            "Align Anchors AutoScroll BackgroundColor Constraints DitherBackground DragCursor DragKind DragMode Enabled "
            "EndMargin Font ParentShowHint PopupMenu ShowHint SoftTop StartMargin SelectedColor Style TabHeight Tabs "
            "TabIndex UnselectedColor Visible OnChange:TTabChangeEvent OnClick OnDragDrop OnDragOver "
            "OnDrawTab:TDrawTabEvent OnEndDock OnEndDrag OnEnter OnExit OnMeasureTab:TMeasureTabEvent OnMouseDown "
            "OnMouseMove OnMouseUp OnStartDock OnStartDrag",
            &own);
    }
}

} // namespace ql::comp
