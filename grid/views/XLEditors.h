#pragma once
// The editor controls that the editing host lays over a cell while it is edited in place: a
// masked single-line edit, a number editor with spinner, a memo, a text editor with the texts
// of its column to pick from, a fixed choice for list cells, and date and time pickers. Each
// loads the cell's value, stores it back and follows the cell's alignment (IXLEditor).
//
// A store that cannot write the editor's value into the cell throws EXLGridError with a one-line
// message and leaves the cell as it was; the host keeps the editor open and shows the message.
// The editor interface's cast needs the complete QWidget first.
#include <QWidget>

#include "XLCell.h"
#include "XLEditorIntf.h"
#include "XLPickList.h"
#include "DateTimeFormat.h"
#include "EditMask.h"
#include "Variant.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTextEdit>
#include <functional>

class QScrollBar;
class QToolButton;

namespace ql {

// Binds the make function of each in-place editor descriptor (XLEditorClasses) to its control.
// Safe to call more than once.
void BindXLEditors();

// Writes value into the cell through its value class. When the class would not take it (a text
// that is no number for a number cell, no date for a date cell...), throws EXLGridError naming
// typed and leaves the cell unchanged.
void XLStoreCellValue(TXLCell* cell, const ql::Variant& value, const QString& typed);

// Masked single-line edit. The mask is the cell's Format, read by the suite's edit-mask engine.
class TXLMaskEdit : public QLineEdit, public IXLEditor {
public:
    explicit TXLMaskEdit(QWidget* parent = nullptr);
    ~TXLMaskEdit() override;

    int Indent() const { return m_indent; }
    void SetIndent(int value);
    THorzAlign Alignment() const { return m_alignment; }
    void SetAlignment(THorzAlign value);
    bool BorderStyle() const { return hasFrame(); }
    void SetBorderStyle(bool value) { setFrame(value); }

    const ql::EditMask& Mask() const { return m_mask; }
    void SetEditMask(const QString& mask);
    // The value: the edit text less blanks (and literals unless the mask saves them).
    QString Text() const;
    // Shows a value, placed in the mask's positions.
    void SetText(const QString& value);

    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;
    void EditorLayout(const TXLLayout& layout) override;

protected:
    // Applies indent and alignment as the edit's margins.
    virtual void UpdateMargins();
    void ApplyMargins(int extraRight);
    void FitHeight();
    // Removes the selection after the platform selected the text on focus.
    void PostCancelSelection();
    // The text shown after the last load; storing it unchanged leaves the cell's value exact.
    QString m_loadedText;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class CaretKeys;
    friend class CaretKeys;
    // Left and Right inside a masked text move the caret and go no further.
    bool TakeCaretKey(QKeyEvent* event);
    void KeepCaretKeysFirst();
    void TypeMasked(const QString& chars);
    void BlankMasked(bool backwards);
    qsizetype NextInputPosition(qsizetype from) const;
    QString BlankedSelection(qsizetype& caret) const;

    int m_indent = 0;
    THorzAlign m_alignment = haLeft;
    ql::EditMask m_mask;
    CaretKeys* m_caretKeys;
    bool m_fitting = false;
};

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

// Multi-line text; list cells show one item per line.
class TXLMemo : public QTextEdit, public IXLEditor {
public:
    explicit TXLMemo(QWidget* parent = nullptr);

    int Indent() const { return m_indent; }
    void SetIndent(int value);
    THorzAlign Alignment() const { return m_alignment; }
    void SetAlignment(THorzAlign value);
    bool BorderStyle() const { return frameShape() != QFrame::NoFrame; }
    void SetBorderStyle(bool value) { setFrameShape(value ? QFrame::StyledPanel : QFrame::NoFrame); }

    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;
    void EditorLayout(const TXLLayout& layout) override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateMargins();
    void FitHeight();

    int m_indent = 0;
    THorzAlign m_alignment = haLeft;
    bool m_fitting = false;
    QString m_loadedText;
};

// Text with a list to pick from: the texts of the cell's column, or a list cell's items. Only
// the edit part of the inner list shows; Alt+Down drops the list down.
class TXLPickEdit : public QWidget, public IXLEditor {
public:
    explicit TXLPickEdit(QWidget* parent = nullptr);

    TPickList* List() const { return m_list; }
    QStringList Items() const;
    void SetItems(const QStringList& items);
    // The list's index, or else the item whose text is the editor's text (letter case ignored).
    int ItemIndex() const;
    void SetItemIndex(int value);
    QString Text() const { return m_list->currentText(); }
    void SetText(const QString& value);
    int MaxLength() const;
    void SetMaxLength(int value);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);

    virtual int GetEditHeight() const;

    // What the list offers for a cell that is no list cell: the first line of each readable cell
    // of its column from the top down to the cell, sorted, duplicates in any letter case left
    // out, at most 50.
    static QStringList ColumnTexts(TXLCell* cell);

    void EditorAttach(QWidget*& inputControl) override;
    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;
    void EditorLayout(const TXLLayout& layout) override;

protected:
    TXLPickEdit(QWidget* parent, bool dropDownList);
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void PlaceList();
    QString m_loadedText;

private:
    TPickList* m_list;
    bool m_sorted = false;
};

// A fixed choice from a list cell's items; no free text.
class TXLComboBox : public TXLPickEdit {
public:
    explicit TXLComboBox(QWidget* parent = nullptr);
    void EditorLoad(TXLCell* cell) override;
    void EditorStore(TXLCell* cell) override;
};

// Base of the date and time editors: a date-time picker without calendar, stepped by keys.
class TXLDateTimePicker : public QWidget, public IXLEditor {
public:
    QDateTimeEdit* Picker() const { return m_picker; }
    // The value to store: the picker's part over the loaded value.
    virtual ql::DateTime DateTime() const = 0;

    void EditorAttach(QWidget*& inputControl) override;
    void EditorStore(TXLCell* cell) override;

protected:
    explicit TXLDateTimePicker(QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The loaded value and what the picker showed of it.
    void LoadValue(TXLCell* cell);
    ql::DateTime m_loaded = 0;
    QDateTime m_shown;

private:
    void PlacePicker();
    QDateTimeEdit* m_picker;
};

class TXLDateEdit : public TXLDateTimePicker {
public:
    explicit TXLDateEdit(QWidget* parent = nullptr);
    ql::DateTime DateTime() const override;
    void EditorLoad(TXLCell* cell) override;
};

class TXLTimeEdit : public TXLDateTimePicker {
public:
    explicit TXLTimeEdit(QWidget* parent = nullptr);
    ql::DateTime DateTime() const override;
    void EditorLoad(TXLCell* cell) override;
};

// A date-time format of the suite's letters as a Qt display format (for the pickers).
QString XLQtDisplayFormat(const QString& format, const ql::FormatSettings& fs = ql::formatSettings());

} // namespace ql
