#pragma once
// A month calendar (dates are days since 30 December 1899, as scripts write them) and a hot key
// control, which records one key with its modifiers as a shortcut number.
#include "ObjectRef.h"
#include "XLColors.h"

#include <QCalendarWidget>
#include <QKeySequenceEdit>

namespace ql::comp {

// The colours of a month calendar's parts.
class TMonthCalColors : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;
    bool Assign(const ObjectRef& source) override;

    ql::TColor backColor = ql::clWindow;
    ql::TColor textColor = ql::clWindowText;
    ql::TColor titleBackColor = ql::clActiveCaption;
    ql::TColor titleTextColor = ql::clWhite;
    ql::TColor monthBackColor = ql::clWhite;
    ql::TColor trailingTextColor = ql::clInactiveCaptionText;
    std::function<void()> OnChange;
};

class TMonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TMonthCalendar(QWidget* parent = nullptr);
    ~TMonthCalendar() override;

    TMonthCalColors& colors() { return *m_colors; }
    void applyColors();
    int firstDay() const { return m_firstDay; }
    // 0 Monday to 6 Sunday; 7 the locale's first day.
    void setFirstDay(int value);

private:
    TMonthCalColors* m_colors;
    int m_firstDay = 7;
};

// Days since 30 December 1899 and back; a day count of 0 or less has no date.
double daysOfDate(const QDate& date);
QDate dateOfDays(double days);

class THotKey : public QKeySequenceEdit {
    Q_OBJECT
public:
    explicit THotKey(QWidget* parent = nullptr);

    // The key with Shift (0x2000), Ctrl (0x4000) and Alt (0x8000); 0 for none.
    int hotKey() const { return m_hotKey; }
    void setHotKey(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void take(const QKeySequence& seq);
    void showKey(int value);
    int m_hotKey = 0;
    bool m_setting = false;
};

// The shortcut number of a Qt key combination; 0 when the key has no virtual-key code.
int shortCutOfQtKey(int qtKeyCombination);

void declareCalendarControlClasses();

} // namespace ql::comp
