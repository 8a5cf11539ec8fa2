#pragma once
// A colour field of the cell format dialog: it shows its colour and holds a small button; a
// click on either asks for the colour drop-down.
#include "XLSheet.h"

#include <QFrame>

class QToolButton;

namespace ql {

class TXLColorPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
public:
    explicit TXLColorPanel(QWidget* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    // The drop-down opens under it.
    QToolButton* Button() const { return m_button; }

    QSize sizeHint() const override;

    // Sender the panel or its button.
    TXLNotifyEvent OnPopup;
    // Sender the panel: the focus left it.
    TXLNotifyEvent OnExit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QToolButton* m_button;
    TColor m_color = clBlack;
};

} // namespace ql
