/*
 * Draws a status bar as either one strip of simple text or a row of panels, and declares the
 * script classes for bars and panels. The bar owns its panels through unique pointers, and a panel
 * change or a bar setter only calls update(). paintEvent then lays the panels out left to right by
 * their widths, stretching the last one to the bar's right edge. Owner-drawn panels go to the
 * OnDrawPanel handler, with a canvas bound to the bar's painter. One application-wide event
 * filter, started when AutoHint is set true, copies the long part of a control's hint into the
 * auto-hinting bars of that control's window.
 */
#include "StatusBar.h"

#include "Canvas.h"
#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

namespace ql::comp {

// ---- panels ----

const ClassInfo& TStatusPanel::scriptClass() const
{
    return *findClassInfo("TStatusPanel");
}

// Copies the five drawing fields only from another TStatusPanel; any other source returns false
// and leaves this panel unchanged.
bool TStatusPanel::Assign(const ObjectRef& source)
{
    const auto* other = source.as<TStatusPanel>();
    if (!other)
        return false;
    alignment = other->alignment;
    bevel = other->bevel;
    style = other->style;
    text = other->text;
    width = other->width;
    changed();
    return true;
}

void TStatusPanel::changed()
{
    // A panel never paints itself: it asks its bar to repaint, which redraws every panel.
    m_bar->update();
}

const ClassInfo& TStatusPanels::scriptClass() const
{
    return *findClassInfo("TStatusPanels");
}

// ---- the bar ----

TStatusBar::TStatusBar(QWidget* parent)
    : QWidget(parent)
    , m_panelList(this)
{
    resize(185, 19);
}

TStatusBar::~TStatusBar() = default;

TStatusPanel* TStatusBar::panel(int index) const
{
    // Out-of-range indices, negative ones included, give nullptr instead of reading past the
    // vector.
    return index >= 0 && index < panelCount() ? m_panels[size_t(index)].get() : nullptr;
}

int TStatusBar::insertPanel(int index)
{
    // Clamping means -5 inserts at the front and any index past the count appends, so the returned
    // index is where the panel really went.
    index = std::clamp(index, 0, panelCount());
    m_panels.insert(m_panels.begin() + index, std::make_unique<TStatusPanel>(this));
    update();
    return index;
}

void TStatusBar::setSimplePanel(bool value)
{
    m_simplePanel = value;
    update();
}

void TStatusBar::setSimpleText(const QString& text)
{
    m_simpleText = text;
    update();
}

QRect TStatusBar::panelRect(int index) const
{
    // The left edge is the sum of the earlier widths, with negative widths counted as 0. For
    // widths 50, 80, 40 on a 200-pixel bar, panel 1 runs from (50,2) to (127,h-1), a 3-pixel gap
    // before the next panel. The last panel starts at 130 and stretches to x 197, whatever its own
    // width. The index must be in range.
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += std::max(0, m_panels[size_t(i)]->width);
    const int right = index == panelCount() - 1 ? width() : left + std::max(0, m_panels[size_t(index)]->width);
    return QRect(QPoint(left, 2), QPoint(std::max(left, right - 3), height() - 1));
}

void TStatusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Repaints on every resize because the last panel's extent depends on the bar's width.
    update();
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ql::ToQColor(controlColor(this)));
    const QFontMetrics fm(font());
    // Simple mode hides the panels but keeps them, so turning it off shows them again.
    if (m_simplePanel) {
        p.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, m_simpleText);
        return;
    }
    for (int i = 0; i < panelCount(); ++i) {
        const TStatusPanel& panel = *m_panels[size_t(i)];
        const QRect r = panelRect(i);
        // Bevel 1 (pbLowered) draws sunken and 2 (pbRaised) draws raised, following the enum order
        // declared below.
        if (panel.bevel != 0)
            qDrawShadePanel(&p, r, palette(), panel.bevel == 1, 1);
        // An owner-drawn panel is the handler's to draw on the bar's canvas.
        if (panel.style == 1) {
            // The script handler can destroy the bar; the guard notices this after the call and
            // stops painting on the dead widget.
            const QPointer<TStatusBar> alive(this);
            const CanvasPaintScope scope(this, &p, false);
            // The rectangle goes out as left, top, right+1, bottom+1, because QRect's right and
            // bottom are inclusive and the handler gets exclusive edges.
            raiseEvent(this, "OnDrawPanel",
                { ql::Variant::fromInt(i), ql::Variant::fromInt(r.left()), ql::Variant::fromInt(r.top()),
                    ql::Variant::fromInt(r.right() + 1), ql::Variant::fromInt(r.bottom() + 1) });
            if (!alive)
                return;
            continue;
        }
        // Values 1 and 2 follow the TAlignment order (taRightJustify, taCenter); anything else
        // aligns left.
        const Qt::Alignment align = panel.alignment == 1 ? Qt::AlignRight
            : panel.alignment == 2                       ? Qt::AlignHCenter
                                                         : Qt::AlignLeft;
        // Text is inset 3 pixels on each side and elided to fit the remaining width.
        p.drawText(r.adjusted(3, 0, -3, 0), align | Qt::AlignVCenter, fm.elidedText(panel.text, Qt::ElideRight, r.width() - 6));
    }
}

namespace {

// The application's hint: the long part (after "|") of the hint of the control under the mouse.
// Status bars with AutoHint on that control's form show it (in the simple text, or in their
// first panel) and raise OnHint whenever it changes.
class HintFollower : public QObject {
public:
    static void start()
    {
        // QPointer lets start() create a new follower if the old one was deleted; being parented
        // to qApp ties its life to the application.
        static QPointer<HintFollower> follower;
        if (!follower && qApp) {
            follower = new HintFollower;
            follower->setParent(qApp);
            qApp->installEventFilter(follower);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Never consumes an event: it only reacts to widgets being entered and always passes the
        // event on.
        if (event->type() != QEvent::Enter || !watched->isWidgetType())
            return false;
        QWidget* control = static_cast<QWidget*>(watched);
        // Walks up to the nearest widget with component state, so entering a child of a control
        // uses that control's hint.
        while (control && !findComponentState(control))
            control = control->parentWidget();
        if (!control)
            return false;
        const QString hint = longHint(findComponentState(control)->hint);
        // An unchanged hint raises nothing, so moving between controls with the same hint fires no
        // OnHint.
        if (hint == m_hint)
            return false;
        m_hint = hint;
        // Holds the bars in QPointers because an OnHint handler may delete one; deleted bars are
        // skipped in the loop below.
        std::vector<QPointer<TStatusBar>> bars;
        for (TStatusBar* bar : control->window()->findChildren<TStatusBar*>())
            if (storedValue(ObjectRef(static_cast<QObject*>(bar)), "AutoHint").ord != 0)
                bars.emplace_back(bar);
        for (const QPointer<TStatusBar>& bar : bars) {
            if (!bar)
                continue;
            // A bar in simple mode, or one with no panels, shows the hint as its simple text;
            // otherwise its first panel's text is replaced.
            if (bar->simplePanel() || bar->panelCount() == 0)
                bar->setSimpleText(hint);
            else {
                bar->panel(0)->text = hint;
                bar->panel(0)->changed();
            }
            raiseEvent(bar, "OnHint");
        }
        return false;
    }

private:
    static QString longHint(const QString& hint)
    {
        // "Save|Saves the file" yields "Saves the file"; a hint without "|" is used whole.
        const int bar = hint.indexOf(QLatin1Char('|'));
        return bar < 0 ? hint : hint.mid(bar + 1);
    }

    QString m_hint;
};

} // namespace

void declareStatusBarClasses()
{
    declareClassInfo("TCollection", "TPersistent", Binding::Persistent);
    declareClassInfo("TCollectionItem", "TPersistent", Binding::Persistent);
    declareClassInfo("TStatusPanels", "TCollection", Binding::Persistent);
    {
        using P = TStatusPanel;
        const TypeInfo& bidi = enumType("TBiDiMode",
            { "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly" });
        // Each panel setter stores the value and calls changed(), so a script assignment repaints
        // the owning bar.
        ClassBuilder<P> b(declareClassInfo("TStatusPanel", "TCollectionItem", Binding::Persistent));
        b.ord("Alignment", enumType("TAlignment", { "taLeftJustify", "taRightJustify", "taCenter" }),
             [](P& p) { return int64_t(p.alignment); },
             [](P& p, int64_t v) {
                 p.alignment = int(v);
                 p.changed();
             })
            .ord("Bevel", enumType("TStatusPanelBevel", { "pbNone", "pbLowered", "pbRaised" }),
                [](P& p) { return int64_t(p.bevel); },
                [](P& p, int64_t v) {
                    p.bevel = int(v);
                    p.changed();
                })
            .stored("BiDiMode", bidi)
            .stored("ParentBiDiMode", tBoolean(), PropValue::ofOrd(1))
            .ord("Style", enumType("TStatusPanelStyle", { "psText", "psOwnerDraw" }), [](P& p) { return int64_t(p.style); },
                [](P& p, int64_t v) {
                    p.style = int(v);
                    p.changed();
                })
            .text("Text", [](P& p) { return p.text; },
                [](P& p, const QString& v) {
                    p.text = v;
                    p.changed();
                })
            .integer("Width", [](P& p) { return p.width; },
                [](P& p, int v) {
                    p.width = v;
                    p.changed();
                });
    }

    ClassInfo& bar = declareClassInfo("TStatusBar", "TWinControl", Binding::QObject, &TStatusBar::staticMetaObject);
    bar.createComponent = [](QObject*) -> QObject* { return new TStatusBar; };
    // New status bars start aligned to the bottom of their parent.
    bar.initialValues.emplace_back("Align", ql::Variant::fromInt(alBottom));
    using S = TStatusBar;
    // own gathers the bar-specific properties; publishInOrder merges them with the inherited ones
    // in the listed order.
    ClassInfo own;
    ClassBuilder<S> b(own);
    // Setting AutoHint to false never stops the shared follower, which instead rereads AutoHint on
    // each hint change and skips those bars.
    b.add(storedWithEffect("AutoHint", tBoolean(), {}, [](QWidget&, const PropValue& v) {
         if (v.ord)
             HintFollower::start();
     }))
        .object("Panels", "TStatusPanels", [](S& s) { return ObjectRef(&s.panels()); })
        .boolean("SimplePanel", [](S& s) { return s.simplePanel(); }, [](S& s, bool v) { s.setSimplePanel(v); })
        .text("SimpleText", [](S& s) { return s.simpleText(); }, [](S& s, const QString& v) { s.setSimpleText(v); })
        .stored("SizeGrip", tBoolean(), PropValue::ofOrd(1))
        .stored("UseSystemFont", tBoolean(), PropValue::ofOrd(1));
    publishInOrder(bar,
        "Action Align Anchors AutoHint BiDiMode BorderWidth Color=clBtnFace DragCursor DragKind DragMode Enabled "
        "Font Constraints Panels ParentColor=False ParentFont ParentShowHint PopupMenu ShowHint SimplePanel "
        "SimpleText SizeGrip UseSystemFont Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver "
        "OnDrawPanel:TDrawPanelEvent OnEndDock OnEndDrag OnHint OnMouseDown OnMouseMove OnMouseUp OnResize "
        "OnStartDock OnStartDrag",
        &own);
}

} // namespace ql::comp
