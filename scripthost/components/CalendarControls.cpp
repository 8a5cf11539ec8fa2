/*
 * Provides a month calendar and a hot key edit as script controls, and registers their classes.
 * Dates pass between scripts and widgets as a number of days counted from kDayZero, converted by
 * daysOfDate and dateOfDays. The calendar's colours live in a TMonthCalColors that calls back into
 * the calendar's palette and text formats after every change. A hot key is held as a shortcut
 * number, with Shift, Ctrl and Alt in bits 0x2000, 0x4000 and 0x8000 above a key code of 1 to 255;
 * it is converted to and from Qt's key combinations through shortCutToQtKey.
 */
#include "CalendarControls.h"

#include "Component.h"
#include "Controls.h"
#include "Graphics.h"
#include "Menus.h"
#include "PropAccess.h"

#include <QKeyEvent>
#include <QTextCharFormat>

namespace ql::comp {

namespace {

// Day 0 of the day count. For example, 1900-01-01 is day 2.
const QDate kDayZero(1899, 12, 30);

} // namespace

double daysOfDate(const QDate& date)
{
    // An invalid date gives 0, which dateOfDays turns back into an invalid date.
    return date.isValid() ? double(kDayZero.daysTo(date)) : 0.0;
}

QDate dateOfDays(double days)
{
    // Zero and negative values mean no date. The fraction is cut off, so a value of 2.75 is still
    // 1900-01-01.
    return days <= 0 ? QDate() : kDayZero.addDays(qint64(days));
}

// ---- month calendar ----

const ClassInfo& TMonthCalColors::scriptClass() const
{
    // Looked up once on the first call and then cached, so TMonthCalColors must be declared before
    // any script reaches a calendar's colours.
    static const ClassInfo* cls = findClassInfo("TMonthCalColors");
    return *cls;
}

bool TMonthCalColors::Assign(const ObjectRef& source)
{
    const auto* other = source.as<TMonthCalColors>();
    // Any source of another class is refused and leaves these colours unchanged.
    if (!other)
        return false;
    backColor = other->backColor;
    textColor = other->textColor;
    titleBackColor = other->titleBackColor;
    titleTextColor = other->titleTextColor;
    monthBackColor = other->monthBackColor;
    trailingTextColor = other->trailingTextColor;
    // All six colours are copied before the one notification, so the calendar repaints once rather
    // than six times.
    if (OnChange)
        OnChange();
    return true;
}

TMonthCalendar::TMonthCalendar(QWidget* parent)
    : QCalendarWidget(parent)
    , m_colors(new TMonthCalColors)
{
    resize(191, 154);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // A new calendar starts on today's date.
    setSelectedDate(QDate::currentDate());
    // Its clicks are on days, raised from the calendar's own signal.
    setProperty("qlOwnClick", true);
    // Every later colour change goes to the widget; the call at the end of the constructor applies
    // the starting colours.
    m_colors->OnChange = [this] { applyColors(); };
    connect(this, &QCalendarWidget::clicked, this, [this] { raiseEvent(this, "OnClick"); });
    // OnGetMonthInfo receives the month (1 to 12) of the page now shown.
    connect(this, &QCalendarWidget::currentPageChanged, this,
        [this](int, int month) { raiseEvent(this, "OnGetMonthInfo", { ql::Variant::fromInt(month) }); });
    applyColors();
}

TMonthCalendar::~TMonthCalendar()
{
    delete m_colors;
}

void TMonthCalendar::applyColors()
{
    QPalette p = palette();
    // monthBackColor fills the day grid and backColor fills the rest of the widget.
    p.setColor(QPalette::Base, toQColor(m_colors->monthBackColor));
    p.setColor(QPalette::Window, toQColor(m_colors->backColor));
    p.setColor(QPalette::Text, toQColor(m_colors->textColor));
    setPalette(p);
    QTextCharFormat header;
    header.setBackground(toQColor(m_colors->titleBackColor));
    header.setForeground(toQColor(m_colors->titleTextColor));
    setHeaderTextFormat(header);
    QTextCharFormat days;
    days.setForeground(toQColor(m_colors->textColor));
    // The day-name format is set for each of the seven days in turn, from Qt::Monday (1) to
    // Qt::Sunday (7).
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        setWeekdayTextFormat(Qt::DayOfWeek(d), days);
}

void TMonthCalendar::setFirstDay(int value)
{
    m_firstDay = value;
    // TCalDayOfWeek ordinals 0 to 6 map to Qt's Monday through Sunday, which are 1 to 7.
    // dowLocaleDefault (7), or any other value, uses the locale's first day. The raw value is
    // kept, so FirstDayOfWeek reads back what the script set.
    setFirstDayOfWeek(value >= 0 && value <= 6 ? Qt::DayOfWeek(value + 1) : locale().firstDayOfWeek());
}

// ---- hot key ----

int shortCutOfQtKey(int qtKeyCombination)
{
    // Only the key is matched; the modifiers are added back as shortcut bits below.
    const int key = qtKeyCombination & ~int(Qt::KeyboardModifierMask);
    int code = 0;
    // The menus know the key of every code; the code of a key is the one whose key it is.
    for (int vk = 1; vk < 256 && !code; ++vk)
        if (shortCutToQtKey(vk) == key)
            code = vk;
    // A key that no code 1 to 255 maps to gives 0, which means no hot key.
    if (!code)
        return 0;
    // For example, if code 65 matches and Shift and Ctrl are held, the result is 65 | 0x2000 |
    // 0x4000, which is 0x6041.
    if (qtKeyCombination & Qt::SHIFT)
        code |= 0x2000;
    if (qtKeyCombination & Qt::CTRL)
        code |= 0x4000;
    if (qtKeyCombination & Qt::ALT)
        code |= 0x8000;
    return code;
}

THotKey::THotKey(QWidget* parent)
    : QKeySequenceEdit(parent)
{
    resize(121, 19);
    setHotKey(0x8000 | 'A');
    connect(this, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& seq) { take(seq); });
}

void THotKey::keyPressEvent(QKeyEvent* event)
{
    QKeySequenceEdit::keyPressEvent(event);
    // The new sequence is taken right after each press as well as on the changed signal. The
    // equality check in take stops the second of the two from raising OnChange again.
    take(keySequence());
}

void THotKey::take(const QKeySequence& seq)
{
    // m_setting skips the changes that showKey makes itself, so showing a value never counts as
    // user input.
    if (m_setting || seq.isEmpty())
        return;
    // One key with its modifiers, the first the user pressed: the recording ends with it.
    const int code = shortCutOfQtKey(seq[0].toCombined());
    // The edit is reset to show just that one key, dropping any further keys of the sequence.
    showKey(code);
    // OnChange is raised only when the number actually changes. An unmatched key sets the hot key
    // to 0.
    if (code == m_hotKey)
        return;
    m_hotKey = code;
    raiseEvent(this, "OnChange");
}

void THotKey::setHotKey(int value)
{
    // Only the key byte and the three modifier bits are kept, so 0x8000 | 'A' is stored unchanged
    // and any other bits are dropped.
    m_hotKey = value & 0xE0FF;
    showKey(m_hotKey);
}

void THotKey::showKey(int value)
{
    m_setting = true;
    // A code of 0 shows an empty edit.
    const int key = value ? shortCutToQtKey(value) : 0;
    setKeySequence(key ? QKeySequence(key) : QKeySequence());
    m_setting = false;
}

// ---- tables ----

void declareCalendarControlClasses()
{
    ClassBuilder<TMonthCalColors> colors(declareClassInfo("TMonthCalColors", "TPersistent", Binding::Persistent));
    // Uses a pointer to member so one lambda can declare each of the six colour properties.
    // Setting any one of them calls OnChange so the calendar shows it at once.
    auto colour = [&colors](const char* name, ql::TColor TMonthCalColors::*field) {
        colors.ord(name, tColor(), [field](TMonthCalColors& c) { return int64_t(c.*field); },
            [field](TMonthCalColors& c, int64_t v) {
                c.*field = ql::TColor(v);
                if (c.OnChange)
                    c.OnChange();
            });
    };
    colour("BackColor", &TMonthCalColors::backColor);
    colour("TextColor", &TMonthCalColors::textColor);
    colour("TitleBackColor", &TMonthCalColors::titleBackColor);
    colour("TitleTextColor", &TMonthCalColors::titleTextColor);
    colour("MonthBackColor", &TMonthCalColors::monthBackColor);
    colour("TrailingTextColor", &TMonthCalColors::trailingTextColor);

    const TypeInfo& dayOfWeek = enumType("TCalDayOfWeek",
        { "dowMonday", "dowTuesday", "dowWednesday", "dowThursday", "dowFriday", "dowSaturday", "dowSunday",
            "dowLocaleDefault" });
    declareClassInfo("TCommonCalendar", "TWinControl", Binding::QObject);
    ClassInfo& calendar
        = declareClassInfo("TMonthCalendar", "TCommonCalendar", Binding::QObject, &TMonthCalendar::staticMetaObject);
    calendar.createComponent = [](QObject*) -> QObject* { return new TMonthCalendar; };
    {
        ClassInfo own;
        ClassBuilder<TMonthCalendar> b(own);
        auto dateLimit = [](bool minimum) {
            return std::pair { std::function<double(TMonthCalendar&)>([minimum](TMonthCalendar& c) {
                                  // The limit reads back the number the script stored rather than
                                  // the widget's limit, so a value of 0 (no limit) reads back as
                                  // 0.
                                  return storedValue(ObjectRef(&c), minimum ? "MinDateValue" : "MaxDateValue").num;
                              }),
                std::function<void(TMonthCalendar&, double)>([minimum](TMonthCalendar& c, double v) {
                    (*storedValuesOf(ObjectRef(&c), true))[minimum ? "MinDateValue" : "MaxDateValue"] = PropValue::ofNum(v);
                    // Both the min and the max setters come from this one factory and differ only
                    // in which stored key and which widget limit they touch.
                    const QDate d = dateOfDays(v);
                    // No date: no limit.
                    if (minimum)
                        c.setMinimumDate(d.isValid() ? d : QDate(100, 1, 1));
                    else
                        c.setMaximumDate(d.isValid() ? d : QDate(9999, 12, 31));
                }) };
        };
        // The getter and setter pairs are unpacked here so each can be passed as a separate
        // argument to number.
        const auto [minGet, minSet] = dateLimit(true);
        const auto [maxGet, maxSet] = dateLimit(false);
        b.object("CalColors", "TMonthCalColors", [](TMonthCalendar& c) { return ObjectRef(&c.colors()); },
             [](TMonthCalendar& c, const ObjectRef& v) { c.colors().Assign(v); })
            .stored("MultiSelect", tBoolean())
            .number("Date", tDateTime(), [](TMonthCalendar& c) { return daysOfDate(c.selectedDate()); },
                [](TMonthCalendar& c, double v) {
                    const QDate d = dateOfDays(v);
                    // Zero or negative days are refused with an error and leave the selection
                    // unchanged.
                    if (!d.isValid())
                        throw EPropertyError("Invalid date");
                    c.setSelectedDate(d);
                    // The page is moved to the date the widget now holds, so the month shown
                    // always contains the selection.
                    c.setCurrentPage(c.selectedDate().year(), c.selectedDate().month());
                })
            // A single choice ends where it starts.
            .number("EndDate", tDateTime(), [](TMonthCalendar& c) { return daysOfDate(c.selectedDate()); })
            .ord("FirstDayOfWeek", dayOfWeek, [](TMonthCalendar& c) { return int64_t(c.firstDay()); },
                [](TMonthCalendar& c, int64_t v) { c.setFirstDay(int(v)); })
            .number("MaxDate", tDateTime(), maxGet, maxSet)
            .stored("MaxSelectRange", tInteger(), PropValue::ofOrd(31))
            .number("MinDate", tDateTime(), minGet, minSet)
            .stored("ShowToday", tBoolean(), PropValue::ofOrd(1))
            .stored("ShowTodayCircle", tBoolean(), PropValue::ofOrd(1))
            .boolean("WeekNumbers", [](TMonthCalendar& c) { return c.verticalHeaderFormat() == QCalendarWidget::ISOWeekNumbers; },
                [](TMonthCalendar& c, bool v) {
                    // Turning WeekNumbers off also clears any other vertical header, because the
                    // getter only recognises ISO week numbers.
                    c.setVerticalHeaderFormat(v ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
                });
        publishInOrder(calendar,
            "Align Anchors AutoSize BiDiMode BorderWidth CalColors Color Constraints MultiSelect Date DragCursor "
            "DragKind DragMode Enabled EndDate FirstDayOfWeek Font ImeMode ImeName MaxDate MaxSelectRange MinDate "
            "ParentBiDiMode ParentColor ParentFont ParentShowHint PopupMenu ShowHint ShowToday ShowTodayCircle "
            "TabOrder TabStop=True Visible WeekNumbers OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver "
            "OnEndDock OnEndDrag OnEnter OnExit OnGetMonthInfo:TOnGetMonthInfoEvent OnKeyDown OnKeyPress OnKeyUp "
            "OnStartDock OnStartDrag",
            &own);
    }

    const TypeInfo& invalidKey = enumType("THKInvalidKey",
        { "hcNone", "hcShift", "hcCtrl", "hcAlt", "hcShiftCtrl", "hcShiftAlt", "hcCtrlAlt", "hcShiftCtrlAlt" });
    const TypeInfo& modifier = enumType("THKModifier", { "hkShift", "hkCtrl", "hkAlt", "hkExt" });
    declareClassInfo("TCustomHotKey", "TWinControl", Binding::QObject);
    ClassInfo& hotKey = declareClassInfo("THotKey", "TCustomHotKey", Binding::QObject, &THotKey::staticMetaObject);
    hotKey.createComponent = [](QObject*) -> QObject* { return new THotKey; };
    {
        ClassInfo own;
        ClassBuilder<THotKey> b(own);
        b.ord("HotKey", tShortCut(), [](THotKey& h) { return int64_t(h.hotKey()); },
             [](THotKey& h, int64_t v) { h.setHotKey(int(v)); })
            .stored("InvalidKeys", setType("THKInvalidKeys", invalidKey), PropValue::ofOrd(3))
            // The modifiers are the hot key's: Shift, Ctrl and Alt of the shortcut number.
            .ord("Modifiers", setType("THKModifiers", modifier),
                [](THotKey& h) {
                    // The set bits are hkShift 1, hkCtrl 2, hkAlt 4 and hkExt 8. For example,
                    // 0x6041 reads as Shift and Ctrl, which is 3. hkExt is not part of the
                    // shortcut number, so it is kept as a separate stored value.
                    const int k = h.hotKey();
                    return int64_t((k & 0x2000 ? 1 : 0) | (k & 0x4000 ? 2 : 0) | (k & 0x8000 ? 4 : 0)
                        | (storedValue(ObjectRef(&h), "ExtModifier").ord ? 8 : 0));
                },
                [](THotKey& h, int64_t v) {
                    (*storedValuesOf(ObjectRef(&h), true))["ExtModifier"] = PropValue::ofOrd(v & 8 ? 1 : 0);
                    // The key byte is kept and the three modifier bits are rebuilt from the set.
                    // For example, a value of 5 on 0x6041 gives 0x41 | 0x2000 | 0x8000, which is
                    // Shift and Alt.
                    h.setHotKey((h.hotKey() & 0xFF) | (v & 1 ? 0x2000 : 0) | (v & 2 ? 0x4000 : 0) | (v & 4 ? 0x8000 : 0));
                });
        publishInOrder(hotKey,
            "Align Anchors BiDiMode Constraints Enabled Hint HotKey InvalidKeys Modifiers ParentBiDiMode "
            "ParentShowHint PopupMenu ShowHint TabOrder TabStop=True Visible OnChange OnContextPopup OnEnter OnExit "
            "OnMouseDown OnMouseMove OnMouseUp",
            &own);
    }
}

} // namespace ql::comp
