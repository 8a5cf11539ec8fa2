/*
 * Supplies three test editors, a single-line edit, a multi-line edit and a frame with an inner
 * line, each built by a factory that counts creations in one shared log. Every load counts and
 * copies the cell's string into the control. Every store counts and passes the control's text to
 * one helper. That helper parses a number for the sheet tests' number class and writes a string
 * for any other class. RegisterTestEditors binds the three class infos to the text class and only
 * the line editor to the number class.
 */
#include "XLEditTestEditors.h"

using namespace ql;

namespace ql::edittest {

namespace {

// Each call counts one creation before building the widget, so tests can see when the host made an
// editor.
template <typename T> QWidget* Make(QWidget* parent)
{
    ++Log().created;
    return new T(parent);
}

// The store count goes up before parsing, so a refused store still counts.
void StoreText(TXLCell* cell, const QString& text)
{
    ++Log().stores;
    // Only the number class is parsed: surrounding blanks are trimmed, and " 2.5 " becomes 2.5.
    if (cell->GetCellClass() == &sheettest::NumberClass) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        // The throw comes before any setter runs, so a refused text leaves the cell's value as it
        // was.
        if (!ok)
            throw EXLGridError(ql::toAnsi(QStringLiteral("\"%1\" is no number").arg(text)));
        cell->SetAsDouble(value);
        return;
    }
    cell->SetAsString(ql::toAnsi(text));
}

} // namespace

TXLEditorClassInfo LineEditorClass { "TestLineEditor", &Make<LineEditor> };
TXLEditorClassInfo MemoEditorClass { "TestMemoEditor", &Make<MemoEditor> };
TXLEditorClassInfo InnerEditorClass { "TestInnerEditor", &Make<InnerEditor> };

void RegisterTestEditors()
{
    XLManager().RegisterEditors({ &sheettest::TextClass }, { &LineEditorClass, &MemoEditorClass, &InnerEditorClass });
    XLManager().RegisterEditors({ &sheettest::NumberClass }, { &LineEditorClass });
}

EditorLog& Log()
{
    // A function-local static, so one log lasts for the whole test run and is never reset here.
    static EditorLog log;
    return log;
}

LineEditor::LineEditor(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    resize(60, 16);
}

void LineEditor::EditorLoad(TXLCell* cell)
{
    ++Log().loads;
    setText(ql::fromAnsi(cell->GetAsString()));
}

void LineEditor::EditorStore(TXLCell* cell)
{
    StoreText(cell, text());
}

void LineEditor::EditorLayout(const TXLLayout& layout)
{
    Log().layout = layout;
    // haRight maps to right alignment, haCenter to centred, and any other value to left.
    setAlignment(layout.HorzAlign == haRight ? Qt::AlignRight
            : layout.HorzAlign == haCenter   ? Qt::AlignHCenter
                                             : Qt::AlignLeft);
}

MemoEditor::MemoEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    resize(60, 40);
}

void MemoEditor::EditorLoad(TXLCell* cell)
{
    ++Log().loads;
    setPlainText(ql::fromAnsi(cell->GetAsString()));
}

void MemoEditor::EditorStore(TXLCell* cell)
{
    StoreText(cell, toPlainText());
}

InnerEditor::InnerEditor(QWidget* parent)
    : QWidget(parent)
    , m_line(new QLineEdit(this))
{
    resize(60, 18);
    // The inner line fills the whole frame, and EditorAttach hands it to the host as the input
    // control.
    m_line->setGeometry(0, 0, 60, 18);
}

void InnerEditor::EditorLoad(TXLCell* cell)
{
    ++Log().loads;
    m_line->setText(ql::fromAnsi(cell->GetAsString()));
}

void InnerEditor::EditorStore(TXLCell* cell)
{
    StoreText(cell, m_line->text());
}

} // namespace ql::edittest
