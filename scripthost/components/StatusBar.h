#pragma once
// Status bars: a strip of text panels along the bottom of a form, or one simple text across the
// whole strip. Panels belong to their bar and live as long as it does.
#include "ObjectRef.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace ql::comp {

class TStatusBar;

class TStatusPanel : public TPersistent {
public:
    explicit TStatusPanel(TStatusBar* bar)
        : m_bar(bar)
    {
    }
    const ClassInfo& scriptClass() const override;
    bool Assign(const ObjectRef& source) override;
    TStatusBar& bar() const { return *m_bar; }

    int alignment = 0; // TAlignment ordinal
    int bevel = 1; // pbLowered
    int style = 0; // psText
    QString text;
    int width = 50;
    // Repaints the bar after a change.
    void changed();

private:
    TStatusBar* m_bar;
};

class TStatusPanels : public TPersistent {
public:
    explicit TStatusPanels(TStatusBar* bar)
        : m_bar(bar)
    {
    }
    const ClassInfo& scriptClass() const override;
    TStatusBar& bar() const { return *m_bar; }

private:
    TStatusBar* m_bar;
};

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);
    ~TStatusBar() override;

    int panelCount() const { return int(m_panels.size()); }
    // nullptr outside 0..count-1.
    TStatusPanel* panel(int index) const;
    // A new panel at index (clamped); its index.
    int insertPanel(int index);
    TStatusPanels& panels() { return m_panelList; }

    bool simplePanel() const { return m_simplePanel; }
    void setSimplePanel(bool value);
    QString simpleText() const { return m_simpleText; }
    void setSimpleText(const QString& text);
    // The panel's rectangle: panels stand side by side at their widths, the last one takes the
    // rest of the strip.
    QRect panelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<std::unique_ptr<TStatusPanel>> m_panels;
    TStatusPanels m_panelList;
    bool m_simplePanel = false;
    QString m_simpleText;
};

void declareStatusBarClasses();

} // namespace ql::comp
