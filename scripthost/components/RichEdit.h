#pragma once
// The rich edit: a Qt text editor with the memo's properties, its lines as a list of texts that
// keeps the formatting of the lines it does not touch, links that raise OnURLClick and OnURLMove,
// and the selection and size notifications of the platform's rich edit. Embedded objects (OLE)
// have nothing here: their methods do nothing.
#include "Strings.h"

#include <QPointer>
#include <QTextEdit>

namespace ql::comp {

class TRichEdit98 : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEdit98(QWidget* parent = nullptr);

    // The character position at a client point, -1 outside the text.
    int charAtPos(QPoint at) const;
    // The word around a character position with its start and end (end exclusive); empty when
    // the position is not in a word.
    QString wordAt(int position, int& start, int& end) const;
    // The first occurrence of text in [start, start + length) (length -1: to the end), letter
    // case ignored; -1 when absent.
    int findText(const QString& text, int start, int length) const;

    // Freed while the clipboard still holds what it copied there: OnSaveClipboard.
    ~TRichEdit98() override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    void selectionMoved();
    int m_lastPosition = 0, m_lastAnchor = 0;
    QString m_lastLink;
    mutable QPointer<QMimeData> m_copied; // what this edit last put on the clipboard
};

// The lines of a rich edit: one paragraph each; a text that ends with a line break has no empty
// line after it.
class TRichEditStrings final : public TStrings {
public:
    explicit TRichEditStrings(QTextEdit* edit)
        : m_edit(edit)
    {
    }
    const ClassInfo& scriptClass() const override;
    int Count() const override;
    QString Get(int index) const override;
    void Put(int index, const QString& text) override;
    void Insert(int index, const QString& text) override;
    void Delete(int index) override;
    void Clear() override;

private:
    QTextEdit* m_edit;
};

// Declares TRichEditStrings and TRichEdit98.
void declareRichEditClasses();

} // namespace ql::comp
