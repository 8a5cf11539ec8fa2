#pragma once
// The script text control: a QScintilla editor set up as the script editor's memo, PHP
// highlighted (ScriptHighlighter.h).
//
//   monospace font at 13 pixels, line numbers in the gutter, auto-indent, Tab inserts two
//   blanks, PageUp/PageDown move half a page, the caret goes past the line end, the view
//   scrolls sideways up to column 1024, text is UTF-8 inside the control; dragging the vertical
//   scroll bar shows the coming top line in a hint.
//
// Bookmark 1 is one marker line with a remembered column. The editor's status (caret, selection,
// modified flag) is announced as one signal.
#include <Qsci/qsciscintilla.h>

namespace ql::ide {

class TScriptHighlighter;

class TScriptMemo : public QsciScintilla {
    Q_OBJECT
public:
    static constexpr int kFontPixels = 13;
    static constexpr int kScrollColumns = 1024;
    static constexpr int kTabBlanks = 2;

    explicit TScriptMemo(QWidget* parent = nullptr);

    TScriptHighlighter* Highlighter() const { return m_highlighter; }

    // Bookmark 1 at the caret (moved there when it is set elsewhere); the jump back to it.
    void SetBookmark();
    bool GotoBookmark();
    bool HasBookmark() const;

    // Caret line and column (1-based) and the selection's start (0-based characters from the
    // text's start).
    int CaretLine() const;
    int CaretColumn() const;
    int SelectionStart() const;

    // The scroll hint's text for a vertical slider position: "Строка N", N the 1-based line.
    QString ScrollHint(int sliderValue) const;

signals:
    void StatusChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followScriptKind();
    void scrollHalfPage(int direction, bool extend);
    void showScrollHint(int sliderValue);

    TScriptHighlighter* m_highlighter = nullptr;
    int m_bookmarkMarker = -1;
    int m_bookmarkColumn = 0;
};

} // namespace ql::ide
