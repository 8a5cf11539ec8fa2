#pragma once
// Combo boxes for choosing a font: its family (TFontBox), its size (TFontSizeBox) and its style
// (TFontOutlineBox), on a common base that draws its own items and can show its list
// permanently under the edit part (the simple style). A font box linked to a size box and a
// style box keeps all three showing its font, and each of the two writes its part into it.
#include "XLPickList.h"
#include "XLSheet.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QListView;

namespace ql {

class TProPickBox : public TPickList {
    Q_OBJECT
    Q_PROPERTY(TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    // Kept for the forms that set it; it changes nothing.
    Q_PROPERTY(bool Ctl3D MEMBER m_ctl3D)
    Q_PROPERTY(int DropDownCount READ maxVisibleItems WRITE setMaxVisibleItems)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    // Drop-down with an edit part, edit part over a list that is always shown, drop-down
    // without an edit part.
    enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
    Q_ENUM(TComboBoxStyle)

    explicit TProPickBox(QWidget* parent = nullptr);

    TComboBoxStyle Style() const { return m_style; }
    void SetStyle(TComboBoxStyle value);
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    // The height of every item; follows the font until it is set.
    int ItemHeight() const;
    void SetItemHeight(int value);
    int MaxLength() const;
    void SetMaxLength(int value);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::NoFocus); }
    QString Text() const { return currentText(); }
    void SetText(const QString& value);

    // Empties the items and fills them again, as making the control's window anew does.
    void RecreateWnd();
    // The list under the edit part in the simple style; none in the other styles.
    QListView* SimpleList() const { return m_list; }
    // Shows text in the edit part and selects the item that has it (none when no item has it);
    // letter case is ignored unless match says otherwise.
    void ShowText(const QString& text, Qt::MatchFlags match = Qt::MatchFixedString);
    // How a typed text is matched to an item when Enter is pressed: without regard to case
    // unless the box's completion minds it.
    Qt::MatchFlags ChoiceMatch() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;

    // An item was chosen (in the list, with the cursor keys, or by Enter); sender the box.
    TXLNotifyEvent OnClick;

protected:
    // Fills the items; the base fills nothing.
    virtual void FillItems() { }
    // Reacts to a choice; the base raises OnClick.
    virtual void Click();
    virtual QStyledItemDelegate* CreateItemDelegate(QObject* parent);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyStyle();
    void PlaceSimpleParts();
    int EditHeight() const;
    void WatchEdit();
    void FollowTypedText(const QString& text);

    QListView* m_list = nullptr;
    TComboBoxStyle m_style = csDropDown;
    TColor m_color;
    int m_itemHeight = 0;
    bool m_sorted = false;
    bool m_ctl3D = true;
    bool m_placing = false;
};

// Draws an item with a fixed height; the font box's delegate adds the scalable-font marker.
class TProPickDelegate : public QStyledItemDelegate {
public:
    TProPickDelegate(TProPickBox* box, QObject* parent);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    TProPickBox* m_box;
};

class TFontOutlineBox;
class TFontSizeBox;

class TFontBox : public TProPickBox {
    Q_OBJECT
    Q_PROPERTY(ql::TFont* SelFont READ SelFontPtr WRITE SetSelFontPtr)
    Q_PROPERTY(bool TTOnly READ TTOnly WRITE SetTTOnly)
    Q_PROPERTY(ql::TFontOutlineBox* OutlineBox READ OutlineBox WRITE SetOutlineBox)
    Q_PROPERTY(ql::TFontSizeBox* SizeBox READ SizeBox WRITE SetSizeBox)
public:
    // Pixels between an item's left edge and its name; the marker stands in front.
    static constexpr int NameIndent = 20;

    explicit TFontBox(QWidget* parent = nullptr);
    ~TFontBox() override;

    // Every change of it shows in the box and the linked boxes, then raises OnFontChange.
    TFont& SelFont() { return m_selFont; }
    const TFont& SelFont() const { return m_selFont; }
    void SetSelFont(const TFont& font) { m_selFont.Assign(font); }
    TFont* SelFontPtr() { return &m_selFont; }
    void SetSelFontPtr(TFont* font)
    {
        if (font)
            SetSelFont(*font);
    }

    bool TTOnly() const { return m_ttOnly; }
    // Refills the items.
    void SetTTOnly(bool value);
    TFontOutlineBox* OutlineBox() const { return m_outline; }
    void SetOutlineBox(TFontOutlineBox* box);
    TFontSizeBox* SizeBox() const { return m_size; }
    void SetSizeBox(TFontSizeBox* box);

    // Sender the box.
    TXLNotifyEvent OnFontChange;

protected:
    void FillItems() override;
    void Click() override;
    QStyledItemDelegate* CreateItemDelegate(QObject* parent) override;

private:
    void SelFontChanged();

    TFont m_selFont;
    QPointer<TFontOutlineBox> m_outline;
    QPointer<TFontSizeBox> m_size;
    bool m_ttOnly = false;
};

class TFontSizeBox : public TProPickBox {
    Q_OBJECT
    Q_PROPERTY(int FontSize READ FontSize WRITE SetFontSize)
public:
    explicit TFontSizeBox(QWidget* parent = nullptr);

    int FontSize() const { return m_fontSize; }
    // Below 1 becomes 1; a change sets the linked font box's size and shows the number.
    void SetFontSize(int value);
    TFontBox* FontBox() const { return m_fontBox; }

protected:
    void FillItems() override;
    // A text that is no number changes nothing.
    void Click() override;
    // Only digits and Backspace are typed.
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TFontBox;
    QPointer<TFontBox> m_fontBox;
    int m_fontSize = 0;
};

class TFontOutlineBox : public TProPickBox {
    Q_OBJECT
    Q_PROPERTY(int FontStyles READ FontStylesBits WRITE SetFontStylesBits)
    Q_CLASSINFO("SetOf:FontStyles", "TFontStyle")
public:
    explicit TFontOutlineBox(QWidget* parent = nullptr);

    TFontStyles FontStyles() const { return m_styles; }
    // A change shows the item of its bold and italic parts and sets the linked font box's style.
    void SetFontStyles(TFontStyles value);
    int FontStylesBits() const { return m_styles.ToBits(); }
    void SetFontStylesBits(int value) { SetFontStyles(TFontStyles::FromBits(uint8_t(value & 0x0F))); }
    TFontBox* FontBox() const { return m_fontBox; }

    // The item of a style's bold and italic parts: bit 0 bold, bit 1 italic.
    static int ItemOf(TFontStyles styles);

protected:
    void FillItems() override;
    // The chosen item's bold and italic replace those of FontStyles; the rest stays.
    void Click() override;

private:
    friend class TFontBox;
    QPointer<TFontBox> m_fontBox;
    TFontStyles m_styles;
};

} // namespace ql
