#pragma once
// A flat, owner-painted button: flat until the mouse is over it (hot), then framed and lit.
// Buttons with the same GroupIndex under one parent work as a group: one of them is Down at a
// time, and clicking the Down one lets it up again. With Tagins set, a click closes the
// button's own window after setting Tag to 10.
#include "XLImageList.h"
#include "XLSheet.h"

#include <QPointer>
#include <QWidget>

namespace ql {

class TSpeedButtons : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Tagins READ Tagins WRITE SetTagins)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int ImgIndex READ ImgIndex WRITE SetImgIndex)
    Q_PROPERTY(bool DrawTxt READ DrawTxt WRITE SetDrawTxt)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Margin READ Margin WRITE SetMargin)
    Q_PROPERTY(int Spacing READ Spacing WRITE SetSpacing)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(ql::TXLImageList* Images READ Images WRITE SetImages)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    // The button's look: up, disabled, pressed and held down.
    enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
    Q_ENUM(TButtonState)

    static constexpr int DefaultWidth = 23;
    static constexpr int DefaultHeight = 22;
    // The background of a hot or pressed button (red 183, green 209, blue 236).
    static constexpr TColor HotColor = 15520183;

    explicit TSpeedButtons(QWidget* parent = nullptr);

    bool Tagins() const { return m_tagins; }
    void SetTagins(bool value) { m_tagins = value; }
    bool AllowAllUp() const { return m_allowAllUp; }
    void SetAllowAllUp(bool value);
    int GroupIndex() const { return m_groupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return m_down; }
    // The state follows (down or up), the button repaints and its group hears of it.
    void SetDown(bool value);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& value);
    int ImgIndex() const { return m_imgIndex; }
    void SetImgIndex(int value);
    bool DrawTxt() const { return m_drawTxt; }
    void SetDrawTxt(bool value);
    bool Default() const { return m_default; }
    void SetDefault(bool value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    int Margin() const { return m_margin; }
    // Below -1 refused.
    void SetMargin(int value);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool value);
    TXLImageList* Images() const { return m_images; }
    void SetImages(TXLImageList* value);
    int Tag() const { return m_tag; }
    void SetTag(int value) { m_tag = value; }

    TButtonState State() const { return m_state; }
    bool Hot() const { return m_hot; }
    bool Pressing() const { return m_pressing; }

    // OnClick, a pause of 50 ms, then with Tagins: Tag 10 and the button's window closes.
    void Click();

    QSize sizeHint() const override { return QSize(DefaultWidth, DefaultHeight); }

    // Sender the button.
    TXLNotifyEvent OnClick;
    TXLNotifyEvent OnDblClick;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Inside: 0 <= x < width and 0 <= y <= height.
    bool Inside(QPoint point) const;
    void SetState(TButtonState state);
    // Looks up the widget under the mouse cursor and enters or leaves.
    void UpdateHot();
    void MouseEnter();
    void MouseLeave();
    // Tells the other buttons of the parent about this one's group, Down and AllowAllUp.
    void NotifyGroup();
    void ButtonPressed(int groupIndex, TSpeedButtons* sender);
    void UpdateShortcut();

    QString m_caption;
    QPointer<TXLImageList> m_images;
    TColor m_color;
    TButtonState m_state = bsUp;
    int m_groupIndex = 0;
    int m_imgIndex = -1;
    int m_margin = -1;
    int m_spacing = 4;
    int m_tag = 0;
    int m_shortcutId = 0;
    bool m_tagins = false;
    bool m_allowAllUp = false;
    bool m_down = false;
    bool m_drawTxt = false;
    bool m_default = false;
    bool m_transparent = false;
    bool m_hot = false;
    bool m_pressing = false;
};

} // namespace ql
