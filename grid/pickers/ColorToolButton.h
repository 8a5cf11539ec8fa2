#pragma once
// A tool bar button that shows a colour as a bar along its bottom edge and, instead of a menu,
// raises OnDropDown when its drop-down arrow is used (the tool bars open a colour drop-down
// there).
#include "XLSheet.h"

#include <QToolButton>

class QMenu;

namespace ql {

class TColorToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
public:
    explicit TColorToolButton(QWidget* parent = nullptr);

    // Its own colour (black at start), not the parent's.
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    // The bar: from 5 pixels inside the left and right edges, 5 to 2 pixels above the bottom.
    QRect ColorBar() const;
    // The arrow part of the button.
    QRect ArrowRect() const;

    // Sender the button.
    TXLNotifyEvent OnDropDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DropDown();

    TColor m_color = clBlack;
    // Only there so that the style draws the arrow part; it is never shown.
    QMenu* m_arrowMenu;
};

} // namespace ql
