#pragma once
#include "XLMaskEdit.h"

#include <QWidget>

class QScrollBar;
class QToolButton;

namespace ql {

// The small up-down control beside the number editor: a pair of arrow buttons that step the value.
class TXLUpDown : public QWidget {
public:
    explicit TXLUpDown(QWidget* parent = nullptr);
    int Position() const { return m_position; }
    // Kept within -32768 .. 32767.
    void SetPosition(int value);
    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }
    // +1 for the up arrow, -1 for the down arrow.
    std::function<void(int)> OnStep;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_position = 0;
};

class TXLNumEdit : public TXLMaskEdit {
public:
    // May change the text before it is read as a number.
    using TOnSaveCell = std::function<void(TXLNumEdit* sender, QString& text)>;

    explicit TXLNumEdit(QWidget* parent = nullptr);

    // The characters a number may hold: digits and "+", then "-" when minus is allowed, then
    // unless decimals are excluded the locale's decimal separator and "Ee". A typed grouping
    // character goes in too (IsValidChar), to be refused when it groups nothing.
    static QString AllowedChars(bool minus, bool noDecimals);
    virtual bool IsValidChar(QChar key) const;

    // The text read as a number (see ParseText); throws EXLGridError for a text that is no
    // number or, when MinValue < MaxValue, a value out of range.
    double Value();
    // Clamped to the range (when MinValue < MaxValue), rounded half to even when integer only.
    void SetValue(double value);
    const QString& Format() const { return m_format; }
    // "number format|options": the placeholders of the number part's first section (its text
    // and "%" left out; a percent format gets two more decimals), the option "S" (as in
    // "spin") turns the spinner on.
    void SetFormat(const QString& text);
    double MinValue() const { return m_minValue; }
    void SetMinValue(double value);
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double value);
    bool Spinner() const { return m_spinner != nullptr; }
    void SetSpinner(bool value);
    double Increment() const { return m_increment; }
    void SetIncrement(double value) { m_increment = value; }
    bool IntegerOnly() const { return m_integerOnly; }
    TOnSaveCell OnSaveCell;

    TXLUpDown* UpDown() const { return m_upDown; }
    QScrollBar* SpinBar() const { return m_spinner; }

    double ParseText();

    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;

protected:
    void UpdateMargins() override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowValue();
    void Step(double delta);
    void SpinMoved(int position);
    void PlaceControls();

    TXLUpDown* m_upDown;
    double m_value = 0;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_busy = false;
    QString m_format;
    bool m_integerOnly = false;
    double m_increment = 1;
    QScrollBar* m_spinner = nullptr;
};

} // namespace ql
