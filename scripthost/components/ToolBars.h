#pragma once
// Tool bars: a row of tool buttons (and other controls) that the bar places itself, left to
// right from its indent, wrapping to a new row where the bar is too narrow (Wrapable) or after a
// button marked Wrap. Buttons take the bar's button size; separators and dividers keep their
// width; other controls keep their size.
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <vector>

namespace ql::comp {

class TToolButton;

class TToolBar : public QWidget {
    Q_OBJECT
public:
    explicit TToolBar(QWidget* parent = nullptr);

    int buttonWidth = 23;
    int buttonHeight = 22;
    int indent = 0;
    bool wrapable = true;
    bool flat = false;
    bool list = false;
    bool showCaptions = false;
    int edgeBorders = 2; // ebTop
    QPointer<QObject> images, hotImages, disabledImages, menu;

    // The controls of the bar in their order on it.
    std::vector<QWidget*> controls();
    void arrange();
    // Turns the order of the controls round (and, with allLevels, that of the controls they hold).
    void flipChildren(bool allLevels);
    // Shows the button's drop-down menu (or its menu item's items) below it; false when it has
    // none.
    bool trackMenu(TToolButton* button);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect placeArea() const;
    void showImage(TToolButton* button) const;
    std::vector<QPointer<QWidget>> m_order;
    bool m_arranging = false;
};

class TToolButton : public QToolButton {
    Q_OBJECT
public:
    enum Style { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

    explicit TToolButton(QWidget* parent = nullptr);

    int buttonStyle() const { return m_style; }
    void setButtonStyle(int value);
    bool grouped = false;
    bool allowAllUp = false;
    bool wrapAfter = false;
    bool marked = false;
    bool indeterminate = false;
    QPointer<QObject> dropdownMenu, menuItem;
    // Down as the user's click leaves it: check buttons toggle, grouped ones let their group up.
    void setDownState(bool value);
    TToolBar* toolBar() const;

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The grouped check buttons next to this one on its bar.
    std::vector<TToolButton*> group();
    int m_style = tbsButton;
};

void declareToolBarClasses();

} // namespace ql::comp
