#pragma once
// Buttons beyond the plain one: bitmap buttons (a button with a glyph and a kind that gives its
// caption and modal result), speed buttons (flat, unfocused, down within a group) and radio
// groups (a group box that shows one radio button per line of its items).
#include "StandardControls.h"
#include "Strings.h"

#include <QGroupBox>
#include <QToolButton>

#include <functional>
#include <vector>

class QRadioButton;

namespace ql::comp {

class TBitBtn : public TButton {
    Q_OBJECT
public:
    enum Kind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

    explicit TBitBtn(QWidget* parent = nullptr);
    int kind() const { return m_kind; }
    // A kind other than bkCustom gives its caption, modal result, glyph and Default or Cancel.
    void setKind(int value);
    int layout = 0; // TButtonLayout
    void applyLayout();

private:
    int m_kind = bkCustom;
};

class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int value);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool value);
    bool down() const { return isChecked(); }
    // Only a grouped button stays down; putting one down lets the others of its group up, and
    // the last one down of a group without AllowAllUp stays down.
    void setDownState(bool value);

protected:
    void nextCheckState() override;

private:
    std::vector<TSpeedButton*> groupMates() const;
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
};

// A list of texts that tells its owner of every change.
class TNotifyingStringList : public TStringList {
public:
    void Put(int index, const QString& text) override;
    void Insert(int index, const QString& text) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const QString& text) override;
    void Exchange(int a, int b) override;
    std::function<void()> OnChange;

private:
    void changed();
};

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);
    ~TRadioGroup() override;

    TNotifyingStringList& items() { return *m_items; }
    int itemIndex() const { return m_itemIndex; }
    // -1 for none; beyond the items, the last. A change checks the button and is a click.
    void setItemIndex(int value);
    int columns() const { return m_columns; }
    void setColumns(int value);
    QRadioButton* button(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void arrange();
    TNotifyingStringList* m_items;
    std::vector<QRadioButton*> m_buttons;
    int m_itemIndex = -1;
    int m_columns = 1;
    bool m_updating = false;
};

class TBitmap;

// The glyph of a bitmap or speed button, made on first use; what it holds is what the button
// shows.
TBitmap& buttonGlyph(QWidget* button);
void showGlyph(QWidget* button, const QImage& image);

void declareButtonControlClasses();

} // namespace ql::comp
