#pragma once
// Forms: top-level windows that scripts create (owned by the application) and, through the same
// property table, the program's own windows. A form's main menu sits above its client area;
// Width and Height are the window's size without the window manager's frame, whose size is not
// known before the window is shown and differs between window managers.
#include <QPointer>
#include <QWidget>

class QEventLoop;
class QMenuBar;

namespace ql::comp {

class TMainMenu;

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    TMainMenu* menu() const;
    // Shows the main menu's items in a bar above the client area; none removes the bar.
    void setMenu(TMainMenu* menu);
    // Height of the menu bar (0 without a menu): where the client area begins. Controls keep
    // their client positions when it changes (the menu set, or its bar first laid out).
    int menuHeight() const;

    int modalResult() const { return m_modalResult; }
    // A non-zero result closes a form shown modally.
    void setModalResult(int value);
    // Shows the form modally and waits until it closes; the modal result.
    int showModal();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildMenuBar();
    void placeMenuBar();

    QPointer<TMainMenu> m_menu;
    QMenuBar* m_menuBar = nullptr;
    int m_menuOffset = 0; // the menu height the controls were placed below
    int m_modalResult = 0;
    QEventLoop* m_modalLoop = nullptr;
    bool m_positioned = false;
};

void declareFormClasses();

} // namespace ql::comp
