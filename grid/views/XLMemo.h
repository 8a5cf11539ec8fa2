#pragma once
#include "XLCell.h"
#include "XLEditorIntf.h"

#include <QTextEdit>

namespace ql {

// Multi-line text; list cells show one item per line.
class TXLMemo : public QTextEdit, public IXLEditor {
    Q_OBJECT
    Q_PROPERTY(XLEditorTypes::TBorderStyle BorderStyle READ BorderStyleValue WRITE SetBorderStyleValue)
    Q_PROPERTY(int Indent READ Indent WRITE SetIndent)
public:
    explicit TXLMemo(QWidget* parent = nullptr);

    int Indent() const { return m_indent; }
    void SetIndent(int value);
    THorzAlign Alignment() const { return m_alignment; }
    void SetAlignment(THorzAlign value);
    bool BorderStyle() const { return frameShape() != QFrame::NoFrame; }
    void SetBorderStyle(bool value) { setFrameShape(value ? QFrame::StyledPanel : QFrame::NoFrame); }
    XLEditorTypes::TBorderStyle BorderStyleValue() const
    {
        return BorderStyle() ? XLEditorTypes::bsSingle : XLEditorTypes::bsNone;
    }
    void SetBorderStyleValue(XLEditorTypes::TBorderStyle value) { SetBorderStyle(value == XLEditorTypes::bsSingle); }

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

} // namespace ql
