/*
 * Declares a borderless multi-line cell editor that has no scroll bars and grows its height to fit
 * its wrapped text, turning indent and alignment into viewport margins and text alignment.
 */
#pragma once
#include "XLCell.h"
#include "XLEditorIntf.h"

#include <QTextEdit>

namespace ql {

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
    // Set while FitHeight resizes, so the resize that this causes does not start another fit.
    bool m_fitting = false;
    // Raw text taken right after EditorLoad; EditorStore writes nothing while the text still
    // matches it.
    QString m_loadedText;
};

} // namespace ql
