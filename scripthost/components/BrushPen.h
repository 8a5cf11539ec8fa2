#pragma once
// Brushes and pens: the fill and the outline that shapes (and canvases) paint with, reached by
// scripts through a control's Brush and Pen properties. OnChange runs after every change.
#include "ClassInfo.h"
#include "ObjectRef.h"
#include "XLColors.h"

#include <QBrush>
#include <QPen>

#include <functional>

namespace ql::comp {

// TBrushStyle ordinals.
enum BrushStyleValue { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
// TPenStyle ordinals.
enum PenStyleValue { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

class TBrushObject : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;
    bool Assign(const ObjectRef& source) override;

    ql::TColor color() const { return m_color; }
    void setColor(ql::TColor value);
    int style() const { return m_style; }
    void setStyle(int value);
    // What Qt fills with; Qt::NoBrush for bsClear.
    QBrush toQBrush() const;

    std::function<void()> OnChange;

private:
    void changed();
    ql::TColor m_color = ql::clWhite;
    int m_style = bsSolid;
};

class TPenObject : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;
    bool Assign(const ObjectRef& source) override;

    ql::TColor color() const { return m_color; }
    void setColor(ql::TColor value);
    int mode() const { return m_mode; }
    void setMode(int value);
    int style() const { return m_style; }
    void setStyle(int value);
    int width() const { return m_width; }
    void setWidth(int value);
    // What Qt draws with; Qt::NoPen for psClear.
    QPen toQPen() const;

    std::function<void()> OnChange;

private:
    void changed();
    ql::TColor m_color = ql::clBlack;
    int m_mode = 4; // pmCopy
    int m_style = psSolid;
    int m_width = 1;
};

// Declares TBrush and TPen (reached through properties; scripts do not create them).
void declareBrushPenClasses();

} // namespace ql::comp
