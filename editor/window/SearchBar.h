#pragma once
// The editor window's search bar (Panel2, hidden at start): the search text, in replace mode
// the replacement text, "in all tables" and the button that runs the search. Enter in either
// text or on the check box runs the button's command.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ql::kelmo {

// The two modes exclude each other; Hidden is neither.
enum class TSearchMode { Hidden, Find, Replace };

class TSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit TSearchBar(QWidget* parent);

    // Shows the bar laid out for the mode (hides it for Hidden), the search text selected and
    // focused.
    void ShowMode(TSearchMode mode);
    TSearchMode Mode() const { return m_mode; }

    QLabel* LabelEditBase1 = nullptr;
    QLineEdit* EditEditBase2 = nullptr; // search text
    QLabel* LabelEditBase2 = nullptr; // "На:"
    QLineEdit* EditEditBase3 = nullptr; // replacement text
    QCheckBox* CheckBoxEditBase1 = nullptr; // in all tables
    QPushButton* FindButton1 = nullptr;

    // The button's command (also run by Enter).
    std::function<void()> OnSearch;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSearch();
    TSearchMode m_mode = TSearchMode::Hidden;
};

} // namespace ql::kelmo
