/*
 * Builds the script-visible panel, image and timer components and registers their property tables.
 * A panel reads its border, bevel and alignment settings from stored property values each time it
 * paints. Its innerRect is both where the caption is drawn and the client rect that aligned
 * children fill, so changing any of those properties repaints and realigns. An image draws its
 * TPicture, resizes itself to it when AutoSize is set, and passes load progress on as a script
 * event. A timer ticks only while it is enabled with a positive interval, and the registered
 * Enabled and Interval accessors also work on plain QTimer objects.
 */
#include "ExtControls.h"

#include "Canvas.h"
#include "Controls.h"
#include "Graphics.h"
#include "PropAccess.h"

#include <QPainter>

namespace ql::comp {

namespace {

// A bevel's width is BevelWidth only while that bevel (BevelOuter or BevelInner) is not bvNone.
// bvNone gives 0, so that bevel takes no room and draws nothing.
int bevelWidth(const QWidget& w, const char* which)
{
    const ObjectRef r(const_cast<QWidget*>(&w));
    return storedValue(r, which).ord != 0 ? int(storedValue(r, "BevelWidth").ord) : 0;
}

// Draws width nested one-pixel rings, shrinking r by one pixel on every side after each ring. A
// raised ring is light on its top and left edges and dark on its bottom and right; a lowered one
// is the reverse.
void drawBevel(QPainter& p, QRect r, int width, bool raised, const QPalette& palette)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    for (int i = 0; i < width; ++i) {
        p.setPen(raised ? light : dark);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(raised ? dark : light);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

// ---- panel ----

TPanel::TPanel(QWidget* parent)
    : QFrame(parent)
{
    resize(185, 41);
    setFrameStyle(QFrame::NoFrame);
}

void TPanel::setCaption(const QString& text)
{
    m_caption = text;
    update();
}

// The inset is 1 for a single border plus the width of each active bevel. Example: bsSingle,
// BevelOuter bvRaised, BevelInner bvNone and BevelWidth 2 give 1 + 2 + 0 = 3, so a 185x41 panel
// has a 179x35 inner rect starting at (3,3).
QRect TPanel::innerRect() const
{
    const ObjectRef r(const_cast<TPanel*>(this));
    const int border = storedValue(r, "BorderStyle").ord ? 1 : 0;
    const int bevels = bevelWidth(*this, "BevelOuter") + bevelWidth(*this, "BevelInner");
    const int inset = border + bevels;
    return rect().adjusted(inset, inset, -inset, -inset);
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const ObjectRef self(this);
    QRect r = rect();
    // A one-pixel pen paints one pixel past a rect's right and bottom edges, so the rect is shrunk
    // first to keep the frame inside the widget. The area left for the bevels then moves in by one
    // pixel.
    if (storedValue(self, "BorderStyle").ord) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    const int64_t outer = storedValue(self, "BevelOuter").ord;
    const int outerWidth = bevelWidth(*this, "BevelOuter");
    if (outerWidth) {
        // outer == 2 (bvRaised) picks the raised colours. The outer bevel's width is then taken
        // off so that the inner bevel sits inside it.
        drawBevel(p, r.adjusted(0, 0, -1, -1), outerWidth, outer == 2, palette());
        r.adjust(outerWidth, outerWidth, -outerWidth, -outerWidth);
    }
    const int64_t inner = storedValue(self, "BevelInner").ord;
    const int innerWidth = bevelWidth(*this, "BevelInner");
    if (innerWidth)
        drawBevel(p, r.adjusted(0, 0, -1, -1), innerWidth, inner == 2, palette());
    if (!m_caption.isEmpty()) {
        // Alignment 1 (taRightJustify) aligns right, 2 (taCenter) centres, and any other value
        // aligns left. The text is always centred vertically in innerRect, '&' marks a mnemonic,
        // and a disabled panel uses the disabled text colour.
        const int64_t alignment = storedValue(self, "Alignment").ord;
        const Qt::Alignment h = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(innerRect(), int(h | Qt::AlignVCenter | Qt::TextShowMnemonic), m_caption);
    }
}

// ---- image ----

TImage::TImage(QWidget* parent)
    : QWidget(parent)
    , m_picture(new TPicture)
{
    resize(105, 105);
    // Every picture change, whether from assignment, loading or canvas drawing, comes back here to
    // refit and repaint the control. Load progress reaches the script's OnProgress handler with
    // the percent as its only argument.
    m_picture->OnChange = [this] { pictureChanged(); };
    m_picture->OnProgress = [this](int percent) { raiseEvent(this, "OnProgress", { ql::Variant::fromInt(percent) }); };
}

TImage::~TImage()
{
    delete m_picture;
}

TPicture& TImage::picture()
{
    return *m_picture;
}

TCanvasObject& TImage::canvas()
{
    // A null picture first becomes a white bitmap of the control's size so drawing has a surface.
    // With a zero width or height, the canvas is returned over the still-null image.
    if (m_picture->image().isNull() && width() > 0 && height() > 0) {
        QImage blank(size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        m_picture->setImage(blank);
    }
    return m_picture->canvas();
}

void TImage::pictureChanged()
{
    // Only the size changes and the control keeps its position: a 300x200 picture makes a 105x105
    // image control 300x200.
    if (autoSizing && !m_picture->image().isNull()) {
        QRect r = controlBounds(this);
        r.setSize(m_picture->image().size());
        setControlBounds(this, r);
    }
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    const QImage& image = m_picture->image();
    if (image.isNull())
        return;
    QPainter p(this);
    QSize size = image.size();
    // The picture is scaled when Stretch is set, or when Proportional is set and the picture is
    // larger than the control in either direction, so Proportional alone never enlarges a small
    // picture. Example: a 210x105 picture in a 105x105 control with Proportional scales to 105x52,
    // and with Center it is drawn at (0,26).
    if (stretch || (proportional && (size.width() > width() || size.height() > height()))) {
        if (proportional)
            size.scale(this->size(), Qt::KeepAspectRatio);
        else
            size = this->size();
    }
    QPoint at;
    if (center)
        at = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(at, size), image);
}

// ---- timer ----

TTimer::TTimer(QObject* parent)
    : QTimer(parent)
{
    // Each timeout runs the script's OnTimer handler. update() then starts the timer at once,
    // using the default enabled flag and the 1000 ms interval.
    connect(this, &QTimer::timeout, this, [this] { raiseEvent(this, "OnTimer"); });
    update();
}

void TTimer::setEnabled(bool value)
{
    m_enabled = value;
    update();
}

void TTimer::setInterval(int value)
{
    m_interval = value;
    update();
}

// QTimer::start restarts a running timer, so a new interval while enabled begins a full new
// period. An interval of 0 stops the timer rather than firing continuously.
void TTimer::update()
{
    if (m_enabled && m_interval > 0)
        start(m_interval); // a new interval starts the count again
    else
        stop();
}

void declareExtControlClasses()
{
    // Panel.
    declareClassInfo("TCustomPanel", "TCustomControl", Binding::QObject);
    // TCustomPanel exists only as an ancestor in the script class hierarchy. TPanel accepts child
    // controls and uses innerRect as its client rect, which keeps aligned children inside the
    // border and the bevels.
    ClassInfo& panel = declareClassInfo("TPanel", "TCustomPanel", Binding::QObject, &TPanel::staticMetaObject);
    panel.acceptsControls = true;
    panel.createComponent = [](QObject*) -> QObject* { return new TPanel; };
    panel.caption = [](QObject& o) { return static_cast<TPanel&>(o).caption(); };
    panel.setCaption = [](QObject& o, const QString& t) { static_cast<TPanel&>(o).setCaption(t); };
    panel.clientRect = [](const QWidget& w) { return static_cast<const TPanel&>(w).innerRect(); };
    {
        // Border, bevel and alignment changes alter both the drawing and innerRect, so each one
        // repaints and also realigns the children.
        auto repaint = [](QWidget& w, const PropValue&) {
            w.update();
            realign(&w);
        };
        const TypeInfo& bevelCut = enumType("TBevelCut", { "bvNone", "bvLowered", "bvRaised", "bvSpace" });
        ClassInfo own;
        ClassBuilder<TPanel> b(own);
        b.add(storedWithEffect("Alignment", enumType("TAlignment", { "taLeftJustify", "taRightJustify", "taCenter" }),
             PropValue::ofOrd(2), repaint))
            .add(storedWithEffect("BevelInner", bevelCut, PropValue::ofOrd(0), repaint))
            .add(storedWithEffect("BevelOuter", bevelCut, PropValue::ofOrd(2), repaint))
            .add(storedWithEffect("BevelWidth", integerType("TBevelWidth", 1, 2147483647), PropValue::ofOrd(1), repaint))
            .add(storedWithEffect("BorderStyle", enumType("TBorderStyle", { "bsNone", "bsSingle" }), PropValue::ofOrd(0),
                repaint))
            .text("Caption", [](TPanel& p) { return p.caption(); }, [](TPanel& p, const QString& v) { p.setCaption(v); })
            .stored("FullRepaint", tBoolean(), PropValue::ofOrd(1))
            .stored("Locked", tBoolean());
        publishInOrder(panel,
            "Align Alignment Anchors AutoSize BevelInner BevelOuter BevelWidth BiDiMode BorderWidth BorderStyle Caption "
            "Color=clBtnFace Constraints Ctl3D UseDockManager DockSite DragCursor DragKind DragMode Enabled "
            "FullRepaint Font Locked ParentBiDiMode ParentBackground ParentColor=False ParentCtl3D ParentFont "
            "ParentShowHint PopupMenu ShowHint TabOrder TabStop Visible "
            "OnCanResize OnClick OnConstrainedResize OnContextPopup OnDockDrop OnDockOver OnDblClick OnDragDrop "
            "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnGetSiteInfo OnMouseDown OnMouseMove OnMouseUp OnResize "
            "OnStartDock OnStartDrag OnUnDock",
            &own);
    }

    // Image.
    ClassInfo& image = declareClassInfo("TImage", "TGraphicControl", Binding::QObject, &TImage::staticMetaObject);
    image.createComponent = [](QObject*) -> QObject* { return new TImage; };
    {
        // Makes a getter and setter pair over one bool member of TImage. The setter calls
        // pictureChanged, so AutoSize takes effect at once and a new Center, Stretch or
        // Proportional setting is repainted.
        auto flag = [](bool TImage::*field) {
            return std::pair { std::function<bool(TImage&)>([field](TImage& i) { return i.*field; }),
                std::function<void(TImage&, bool)>([field](TImage& i, bool v) {
                    i.*field = v;
                    i.pictureChanged();
                }) };
        };
        ClassInfo own;
        ClassBuilder<TImage> b(own);
        const auto [autoGet, autoSet] = flag(&TImage::autoSizing);
        const auto [centerGet, centerSet] = flag(&TImage::center);
        const auto [propGet, propSet] = flag(&TImage::proportional);
        const auto [stretchGet, stretchSet] = flag(&TImage::stretch);
        // Picture returns the image's own TPicture object. Assigning to it copies through
        // TPicture::Assign, taking a picture, a bitmap or icon, or nil to clear; the object itself
        // is never replaced.
        b.boolean("AutoSize", autoGet, autoSet)
            .boolean("Center", centerGet, centerSet)
            .stored("IncrementalDisplay", tBoolean())
            .object("Picture", "TPicture", [](TImage& i) { return ObjectRef(&i.picture()); },
                [](TImage& i, const ObjectRef& v) { i.picture().Assign(v); })
            .boolean("Proportional", propGet, propSet)
            .boolean("Stretch", stretchGet, stretchSet)
            .stored("Transparent", tBoolean());
        publishInOrder(image,
            "Align Anchors AutoSize Center Constraints DragCursor DragKind DragMode Enabled IncrementalDisplay "
            "ParentShowHint Picture PopupMenu Proportional ShowHint Stretch Transparent Visible "
            "OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseMove "
            "OnMouseUp OnProgress:TProgressEvent OnStartDock OnStartDrag",
            &own);
    }

    // Timer.
    ClassBuilder<QTimer> timer(declareClassInfo("TTimer", "TComponent", Binding::QObject, &QTimer::staticMetaObject));
    // The class is bound to QTimer's meta object, so the accessors below must also serve timers
    // that are plain QTimers. Scripts that create a timer get a TTimer.
    timer.info().createComponent = [](QObject*) -> QObject* { return new TTimer; };
    timer
        .boolean("Enabled",
            [](QTimer& t) {
                // For a TTimer, Enabled is its own flag, which stays true even while an interval
                // of 0 keeps it stopped. For any other QTimer, Enabled is whether the timer is
                // running.
                auto* own = dynamic_cast<TTimer*>(&t);
                return own ? own->enabled() : t.isActive();
            },
            [](QTimer& t, bool v) {
                if (auto* own = dynamic_cast<TTimer*>(&t))
                    own->setEnabled(v);
                else if (v)
                    t.start();
                else
                    t.stop();
            })
        .ord("Interval", tCardinal(),
            [](QTimer& t) {
                auto* own = dynamic_cast<TTimer*>(&t);
                return int64_t(own ? own->interval() : t.interval());
            },
            [](QTimer& t, int64_t v) {
                // Interval has the Cardinal type, which can exceed int, so larger values are
                // clamped: 3000000000 becomes 2147483647 ms.
                const int ms = int(std::min<int64_t>(v, 2147483647));
                if (auto* own = dynamic_cast<TTimer*>(&t))
                    own->setInterval(ms);
                else
                    t.setInterval(ms);
            })
        .event("OnTimer");
}

} // namespace ql::comp
