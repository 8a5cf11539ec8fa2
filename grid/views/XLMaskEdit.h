#pragma once
#include "XLCell.h"
#include "XLEditorIntf.h"
#include "EditMask.h"

#include <QLineEdit>
#include <QWidget>

namespace ql {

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

} // namespace ql
