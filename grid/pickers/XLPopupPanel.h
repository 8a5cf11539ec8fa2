#pragma once
// A panel whose controls are shown in a drop-down window under another control: the panel
// itself stays invisible and only holds the controls (and their layout) between drop-downs.
//
// Opening moves the controls into a new drop-down window of the panel's size; closing, for
// whatever reason (focus lost, Esc, a click elsewhere, ClosePopup), posts one close message,
// which moves the controls back, raises OnClose and frees the window. Both sides hold guarded
// pointers, so either may go first when a form is destroyed with a drop-down open.
#include "XLSheet.h"

#include <QPointer>
#include <QWidget>

namespace ql {

class TPopup;

// Where a drop-down of the given width opens under a control (screen coordinates): its top at
// the control's bottom edge; its left edge at the control's left edge (alignment 0), so that
// the right edges meet (1), or so that both are centred on each other (2).
QPoint XLPopupOrigin(const QRect& controlOnScreen, int popupWidth, int alignment);

class TXLPopupPanel : public QWidget {
    Q_OBJECT
public:
    enum TPopupAlignment { paLeft = 0, paRight = 1, paCenter = 2 };
    Q_ENUM(TPopupAlignment)

    explicit TXLPopupPanel(QWidget* parent = nullptr);
    ~TXLPopupPanel() override;

    // Shows the panel's controls in a drop-down under control; an open drop-down closes first.
    void Popup(QWidget* control, int alignment);
    // Asks the open drop-down to close (at once when it has no window any more).
    void ClosePopup();
    bool IsOpen() const { return !m_popup.isNull(); }
    TPopup* PopupWindow() const { return m_popup; }
    // The control the drop-down was opened under.
    QWidget* Control() const { return m_control; }

    // Sender the panel.
    TXLNotifyEvent OnClose;

private:
    friend class TPopup;
    QPointer<TPopup> m_popup;
    QPointer<QWidget> m_control;
};

class TPopup : public QWidget {
    Q_OBJECT
public:
    // Width of the raised frame drawn inside the window's edge.
    static constexpr int FrameWidth = 2;

    // The private message that closes the window.
    static constexpr int CloseMessage = 0x4721;

    TPopup(TXLPopupPanel* panel, QWidget* control);
    ~TPopup() override;

    TXLPopupPanel* Panel() const { return m_panel; }
    QWidget* Control() const { return m_control; }
    // Posts the close message once.
    void RequestClose();

    TXLNotifyEvent OnClose;

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A raised dialog frame; the controls keep the places they had in the panel.
    void paintEvent(QPaintEvent* event) override;

private:
    void CloseNow();
    void TakeControls();
    void ReturnControls();

    QPointer<TXLPopupPanel> m_panel;
    QPointer<QWidget> m_control;
    bool m_closePosted = false;
    bool m_closed = false;
};

} // namespace ql
