/*
 * A single-line cell editor that, when the cell's format gives an edit mask, writes typed, pasted,
 * cut and deleted characters into the mask's fixed positions instead of letting the line edit
 * insert freely. Key presses first pass the CaretKeys filter, which lets Left and Right move the
 * caret inside the text. keyPressEvent and inputMethodEvent then send text to TypeMasked and
 * deletions to BlankMasked, both starting from BlankedSelection. EditorLoad sets the mask, then
 * the text, and remembers the shown text; EditorStore writes back only when that text changed.
 */
#include "XLMaskEdit.h"

#include "XLEditorSupport.h"
#include "XLSheet.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

namespace ql {

using namespace xleditors;

// Sits first among the edit's event filters, before the host's key handling.
class TXLMaskEdit::CaretKeys : public QObject {
public:
    explicit CaretKeys(TXLMaskEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
    }
    // Consumes a key only when it is a press on this edit and TakeCaretKey handled it; every other
    // event goes on to later filters and the edit.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return watched == m_edit && event->type() == QEvent::KeyPress
            && m_edit->TakeCaretKey(static_cast<QKeyEvent*>(event));
    }

private:
    TXLMaskEdit* m_edit;
};

TXLMaskEdit::TXLMaskEdit(QWidget* parent)
    : QLineEdit(parent)
    , m_caretKeys(new CaretKeys(this))
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    installEventFilter(m_caretKeys);
    connect(this, &QLineEdit::textChanged, this, [this] { FitHeight(); });
    UpdateMargins();
}

TXLMaskEdit::~TXLMaskEdit() = default;

void TXLMaskEdit::SetIndent(int value)
{
    if (value == m_indent)
        return;
    m_indent = value;
    UpdateMargins();
}

void TXLMaskEdit::SetAlignment(THorzAlign value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    setAlignment(XLQtAlignment(value) | Qt::AlignVCenter);
    UpdateMargins();
}

void TXLMaskEdit::UpdateMargins()
{
    ApplyMargins(0);
}

void TXLMaskEdit::ApplyMargins(int extraRight)
{
    const TXLMargins m = XLMarginsByAlignment(m_indent, extraRight, m_alignment);
    setTextMargins(m.Left, 0, m.Right, 0);
}

void TXLMaskEdit::FitHeight()
{
    // m_fitting keeps a resize that leads back here from nesting a second fit.
    if (m_fitting)
        return;
    m_fitting = true;
    // A single-line edit shows one line however long the text is.
    int height = XLEditHeight(font());
    // The font's edit height is capped by the parent's content height, never below 1: a 20-pixel
    // edit height in a parent 14 pixels high gives 14.
    if (const QWidget* parent = parentWidget())
        height = std::min(height, std::max(parent->contentsRect().height(), 1));
    resize(width(), height);
    m_fitting = false;
}

void TXLMaskEdit::PostCancelSelection()
{
    // Queued, so the deselect runs from the event loop after the calls now under way have
    // finished.
    QMetaObject::invokeMethod(
        this, [this] { deselect(); }, Qt::QueuedConnection);
}

void TXLMaskEdit::SetEditMask(const QString& mask)
{
    if (mask == m_mask.text())
        return;
    // The value is read through the old mask and shown again through the new one, so it survives
    // the change.
    const QString value = Text();
    m_mask = ql::EditMask(mask);
    SetText(value);
}

QString TXLMaskEdit::Text() const
{
    // Without a mask the shown text is the value; with one, the value is taken out of the edit
    // text.
    return m_mask.isEmpty() ? text() : m_mask.valueFromEditText(text());
}

void TXLMaskEdit::SetText(const QString& value)
{
    setText(m_mask.isEmpty() ? value : EditTextOf(m_mask, value));
}

void TXLMaskEdit::KeepCaretKeysFirst()
{
    // Installing again puts the filter in front of any installed since.
    installEventFilter(m_caretKeys);
}

bool TXLMaskEdit::TakeCaretKey(QKeyEvent* event)
{
    // Taken only with a mask, for Left or Right with no modifier but Shift or keypad, at most one
    // selected character, and the caret not already at the end it moves toward. At either end, or
    // with a wider selection, the key passes on to the later filters.
    if (m_mask.isEmpty() || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right))
        return false;
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    if (selectedText().size() > 1)
        return false;
    const bool inside = event->key() == Qt::Key_Left ? cursorPosition() > 0 : cursorPosition() < text().size();
    if (!inside)
        return false;
    QLineEdit::keyPressEvent(event);
    return true;
}

bool TXLMaskEdit::event(QEvent* event)
{
    // Delete edits the text; a menu never takes it as its shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Delete (the keypad flag allowed) is claimed.
        if (key->key() == Qt::Key_Delete && !(key->modifiers() & ~Qt::KeypadModifier)) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

qsizetype TXLMaskEdit::NextInputPosition(qsizetype from) const
{
    const auto& positions = m_mask.positions();
    // Answers the first non-literal position at or after from, a negative from counting as 0, or
    // -1 when none is left. With positions "99-99", from 2 gives 3.
    for (qsizetype i = std::max<qsizetype>(from, 0); i < qsizetype(positions.size()); ++i) {
        if (positions[size_t(i)].charClass != ql::EditMask::CharClass::Literal)
            return i;
    }
    return -1;
}

QString TXLMaskEdit::BlankedSelection(qsizetype& caret) const
{
    const auto& positions = m_mask.positions();
    QString t = text();
    // The text is padded with blanks up to the mask's length so that every position can be
    // indexed.
    if (t.size() < qsizetype(positions.size()))
        t += QString(qsizetype(positions.size()) - t.size(), m_mask.blank());
    caret = cursorPosition();
    if (!hasSelectedText())
        return t;
    // With a selection the caret goes to its start and only its non-literal positions are blanked;
    // literals stay.
    caret = selectionStart();
    const qsizetype end = std::min<qsizetype>(caret + selectedText().size(), qsizetype(positions.size()));
    for (qsizetype i = caret; i < end; ++i) {
        if (positions[size_t(i)].charClass != ql::EditMask::CharClass::Literal)
            t[i] = m_mask.blank();
    }
    return t;
}

void TXLMaskEdit::TypeMasked(const QString& chars)
{
    const auto& positions = m_mask.positions();
    const qsizetype n = qsizetype(positions.size());
    qsizetype caret = 0;
    QString t = BlankedSelection(caret);
    bool accepted = false;
    // With mask "99-99", caret 0 and "1234" typed: 1 goes to 0, 2 goes to 1, the caret skips the
    // literal to 3, then 3 and 4 fill 3 and 4, and the caret ends at 5. The first rejected
    // character, or running out of positions, drops the rest.
    for (const QChar c : chars) {
        // A literal typed at its own place only moves on.
        if (caret < n && positions[size_t(caret)].charClass == ql::EditMask::CharClass::Literal
            && positions[size_t(caret)].literal == c) {
            ++caret;
            accepted = true;
            continue;
        }
        const qsizetype p = NextInputPosition(caret);
        if (p < 0 || !m_mask.accepts(p, c))
            break;
        t[p] = m_mask.convertCase(p, c);
        caret = p + 1;
        while (caret < n && positions[size_t(caret)].charClass == ql::EditMask::CharClass::Literal)
            ++caret;
        accepted = true;
    }
    // When no character was accepted, the text, the selection and the caret all stay as they were.
    if (!accepted)
        return;
    if (t != text())
        setText(t);
    setCursorPosition(int(caret));
}

void TXLMaskEdit::BlankMasked(bool backwards)
{
    qsizetype caret = 0;
    QString t = BlankedSelection(caret);
    // With a selection, both directions only blank it. Without one, backwards blanks the nearest
    // input position before the caret and moves there; forwards blanks the next one at or after it
    // and leaves the caret.
    if (!hasSelectedText()) {
        const auto& positions = m_mask.positions();
        qsizetype p = -1;
        if (backwards) {
            // Text put in past the mask (a paste by menu, an input method) leaves the caret
            // behind the last position.
            p = std::min(caret, qsizetype(positions.size())) - 1;
            while (p >= 0 && positions[size_t(p)].charClass == ql::EditMask::CharClass::Literal)
                --p;
            if (p >= 0)
                caret = p;
        } else {
            p = NextInputPosition(caret);
        }
        if (p < 0 || p >= t.size())
            return;
        t[p] = m_mask.blank();
    }
    if (t != text())
        setText(t);
    setCursorPosition(int(caret));
}

void TXLMaskEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_mask.isEmpty() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Paste goes through TypeMasked, so clipboard text fills positions and never lengthens the
    // text.
    if (event->matches(QKeySequence::Paste)) {
        TypeMasked(QGuiApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        copy();
        if (hasSelectedText())
            BlankMasked(false);
        return;
    }
    // Backspace allows Shift; Delete must have no modifier.
    if (event->key() == Qt::Key_Backspace && !(mods & ~Qt::ShiftModifier)) {
        BlankMasked(true);
        return;
    }
    if (event->key() == Qt::Key_Delete && !mods) {
        BlankMasked(false);
        return;
    }
    const QString typed = event->text();
    // Printable text without Ctrl, Alt or Meta is typed into the mask; other keys, such as caret
    // moves and shortcuts, go to the line edit.
    if (!typed.isEmpty() && typed.at(0).isPrint()
        && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        TypeMasked(typed);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TXLMaskEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_mask.isEmpty() || isReadOnly() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Committed text goes into the mask's positions as typed keys do; the edit itself would
    // insert it and push the text past the mask.
    TypeMasked(event->commitString());
    // The line edit still gets the preedit text and attributes, in a new event without the commit
    // string.
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&rest);
}

void TXLMaskEdit::focusInEvent(QFocusEvent* event)
{
    // Installing the filter again puts it back in front of filters installed since the last load.
    KeepCaretKeysFirst();
    QLineEdit::focusInEvent(event);
}

void TXLMaskEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateMargins();
        FitHeight();
    }
}

void TXLMaskEdit::EditorLoad(TXLCell* cell)
{
    // The mask is set before the text so that SetText formats the value through it. m_loadedText
    // is what EditorStore compares against.
    SetEditMask(ql::fromAnsi(cell->GetFormat()));
    SetText(ql::fromAnsi(cell->GetText()));
    m_loadedText = text();
    FitHeight();
    if (m_mask.isEmpty())
        PostCancelSelection();
    KeepCaretKeysFirst();
}

void TXLMaskEdit::EditorStore(TXLCell* cell)
{
    // The display text stored back unchanged would round or reformat the value.
    if (text() == m_loadedText)
        return;
    const QString value = Text();
    // The value without the mask's literals is stored, both as a variant and as text.
    XLStoreCellValue(cell, ql::Variant::fromString(value), value);
}

void TXLMaskEdit::EditorLayout(const TXLLayout& layout)
{
    SetIndent(layout.Indent);
    SetAlignment(layout.HorzAlign);
}

} // namespace ql
