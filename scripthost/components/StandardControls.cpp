/*
 * Implements the standard controls the script host exposes: label, edit, memo, button, check box,
 * radio button, list box, combo box and group box. Each is a thin Qt widget subclass that sets its
 * default size and turns Qt signals into script events such as OnClick, OnChange, OnSelect,
 * OnDropDown and OnCloseUp. declareStandardControlClasses registers each class with its abstract
 * ancestors, caption accessors and a ClassBuilder property table. Each property maps onto the
 * widget's Qt state, onto a stored value, or onto a stored value with an effect. The tables are
 * published in a fixed order.
 */
#include "StandardControls.h"

#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"
#include "PropAccess.h"
#include "Strings.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace ql::comp {

namespace {

// "&x" underlines x: what a label shows of its caption while ShowAccelChar is set.
QString withoutAccelerators(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An ampersand takes the next character literally. Examples: "&File" shows "File", "a&&b"
        // shows "a&b", and a trailing lone "&" is kept.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            shown += caption[i];
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

const TypeInfo& alignmentType()
{
    return enumType("TAlignment", { "taLeftJustify", "taRightJustify", "taCenter" });
}

Qt::Alignment horizontalOf(int64_t alignment)
{
    // TAlignment ordinals are 0 left, 1 right and 2 centre. Any other value falls back to left.
    return alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

int64_t alignmentOf(Qt::Alignment a)
{
    // The inverse mapping: the right bit is tested before the centre bit, and anything else reads
    // as taLeftJustify.
    return a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
}

const TypeInfo& charCaseType()
{
    return enumType("TEditCharCase", { "ecNormal", "ecUpperCase", "ecLowerCase" });
}

const TypeInfo& scrollStyleType()
{
    return enumType("TScrollStyle", { "ssNone", "ssHorizontal", "ssVertical", "ssBoth" });
}

QString withCase(const QString& text, int charCase)
{
    // 1 upper-cases the text, 2 lower-cases it, and any other value leaves it unchanged.
    return charCase == 1 ? text.toUpper() : charCase == 2 ? text.toLower() : text;
}

void raiseClick(QObject* sender)
{
    raiseEvent(sender, "OnClick");
}

// Events shared by the button and check box lists, appended after their OnClick.
const char* kStdEvents = "OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown "
                         "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag";

std::string withEvents(const char* props, const char* events)
{
    return std::string(props) + " " + events;
}

} // namespace

// ---- classes ----

TLabel::TLabel(QWidget* parent)
    : QLabel(parent)
{
    resize(65, 17);
    // Plain text, so a caption is never read as rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::setCaption(const QString& text)
{
    m_caption = text;
    updateShownText();
}

void TLabel::setShowAccelChar(bool value)
{
    m_showAccelChar = value;
    updateShownText();
}

void TLabel::setAutoSizing(bool value)
{
    m_autoSize = value;
    fitText();
}

void TLabel::updateShownText()
{
    // The widget shows the caption with accelerators resolved, while m_caption keeps the
    // ampersands so Caption reads back as it was set.
    setText(m_showAccelChar ? withoutAccelerators(m_caption) : m_caption);
    fitText();
}

void TLabel::fitText()
{
    // Measuring only happens while AutoSize is on; otherwise the label keeps its bounds.
    if (!m_autoSize)
        return;
    const QFontMetrics metrics(font());
    if (wordWrap()) {
        // With word wrap the width stays and the height follows the wrapped text, but never less
        // than one line; the 100000 is only a tall limit for the measurement.
        const QRect r = metrics.boundingRect(QRect(0, 0, std::max(1, width()), 100000), Qt::TextWordWrap, text());
        resize(width(), std::max(r.height(), metrics.height()));
    } else {
        // Without wrap, an empty caption gets width 0 but the height of a one-space line, so the
        // label keeps a line's height.
        const QSize s = metrics.size(0, text().isEmpty() ? QStringLiteral(" ") : text());
        resize(text().isEmpty() ? 0 : s.width(), s.height());
    }
    // Anchors are recorded again after the label changes its own size.
    recordAnchors(this);
}

void TLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A new font changes the measured text, so AutoSize refits.
    if (event->type() == QEvent::FontChange)
        fitText();
}

void TLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    raiseEvent(this, "OnMouseEnter");
}

void TLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    raiseEvent(this, "OnMouseLeave");
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // OnClick needs a left-button release inside the label, so pressing and dragging off cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        raiseClick(this);
}

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
    resize(121, 21);
    // textEdited fires only for user edits, so typed text is cased here while the CharCase setter
    // cases existing text itself. setText does not emit textEdited, so this does not recurse, and
    // the cursor is restored because setText moves it.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (charCase == 0)
            return;
        const QString cased = withCase(text, charCase);
        if (cased != text) {
            const int at = cursorPosition();
            setText(cased);
            setCursorPosition(at);
        }
    });
    // textChanged covers script changes and recasing too, so OnChange follows every change of
    // text.
    connect(this, &QLineEdit::textChanged, this, [this] { raiseEvent(this, "OnChange"); });
}

TMemo::TMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    resize(185, 89);
    // Scroll bars start off, matching ScrollBars=ssNone; the ScrollBars property switches them on.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { raiseEvent(this, "OnChange"); });
}

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    resize(75, 25);
    // Without auto-default the button never becomes the dialog default by itself; only the Default
    // property makes it one.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        // The modal result reaches the form before the click's handler runs.
        if (const int result = buttonModalResult(this))
            if (auto* form = qobject_cast<TForm*>(window()))
                form->setModalResult(result);
        raiseClick(this);
    });
}

TCheckBox::TCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    resize(97, 17);
    // A change of state by the user or by a script is a click.
    connect(this, &QCheckBox::stateChanged, this, [this] { raiseClick(this); });
}

TRadioButton::TRadioButton(QWidget* parent)
    : QRadioButton(parent)
{
    resize(113, 17);
    // toggled fires both ways; only the button being switched on raises OnClick, so the one turned
    // off by exclusivity raises none.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            raiseClick(this);
    });
}

TListBox::TListBox(QWidget* parent)
    : QListWidget(parent)
{
    resize(121, 97);
    // Only a mouse click on an item raises OnClick; selection moved by the keyboard does not.
    connect(this, &QListWidget::itemClicked, this, [this] { raiseClick(this); });
}

TComboBox::TComboBox(QWidget* parent)
    : QComboBox(parent)
{
    resize(145, 21);
    setMaxVisibleItems(8); // DropDownCount
    // Editable matches the initial csDropDown style, and NoInsert keeps pressing Enter from adding
    // the typed text to Items.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // No item is selected at first.
    setCurrentIndex(-1);
    // A user choice raises OnSelect, OnChange and OnClick, in that order.
    connect(this, &QComboBox::activated, this, [this] {
        raiseEvent(this, "OnSelect");
        raiseEvent(this, "OnChange");
        raiseClick(this);
    });
    connect(this, &QComboBox::editTextChanged, this, [this] { raiseEvent(this, "OnChange"); });
}

void TComboBox::showPopup()
{
    // OnDropDown runs before the list opens, so its handler can fill Items. If the handler deletes
    // the combo box, the popup is not shown.
    QPointer<TComboBox> alive(this);
    raiseEvent(this, "OnDropDown");
    if (alive)
        QComboBox::showPopup();
}

void TComboBox::hidePopup()
{
    // hidePopup may be called while nothing is shown; OnCloseUp is raised only when a visible list
    // actually closes.
    const bool shown = view() && view()->isVisible();
    QComboBox::hidePopup();
    if (shown)
        raiseEvent(this, "OnCloseUp");
}

TGroupBox::TGroupBox(QWidget* parent)
    : QGroupBox(parent)
{
    resize(185, 105);
}

int buttonModalResult(const QObject* button)
{
    // ModalResult is a stored value; 0 means no result, which the button's click handler skips.
    return int(storedValue(ObjectRef(const_cast<QObject*>(button)), "ModalResult").ord);
}

// ---- tables ----

void declareStandardControlClasses()
{
    const TypeInfo& layout = enumType("TTextLayout", { "tlTop", "tlCenter", "tlBottom" });
    const TypeInfo& leftRight = enumType("TLeftRight", { "taLeftJustify", "taRightJustify" });
    const TypeInfo& checkState = enumType("TCheckBoxState", { "cbUnchecked", "cbChecked", "cbGrayed" });
    const TypeInfo& listStyle = enumType(
        "TListBoxStyle", { "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual", "lbVirtualOwnerDraw" });
    const TypeInfo& comboStyle = enumType(
        "TComboBoxStyle", { "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable" });

    // Label.
    declareClassInfo("TCustomLabel", "TGraphicControl", Binding::QObject);
    // Registered with QLabel's meta-object, so the table also serves plain QLabels. Each accessor
    // falls back through dynamic_cast when the object is not a TLabel.
    ClassInfo& label = declareClassInfo("TLabel", "TCustomLabel", Binding::QObject, &QLabel::staticMetaObject);
    label.createComponent = [](QObject*) -> QObject* { return new TLabel; };
    // A TLabel reports its raw caption, ampersands included; any other QLabel reports its text.
    label.caption = [](QObject& o) {
        auto& l = static_cast<QLabel&>(o);
        auto* own = dynamic_cast<TLabel*>(&l);
        return own ? own->caption() : l.text();
    };
    label.setCaption = [](QObject& o, const QString& t) {
        auto& l = static_cast<QLabel&>(o);
        if (auto* own = dynamic_cast<TLabel*>(&l))
            own->setCaption(t);
        else
            l.setText(t);
    };
    {
        ClassInfo own;
        ClassBuilder<QLabel> b(own);
        // Alignment replaces only the horizontal bits and Layout only the vertical ones. Example:
        // taCenter with tlBottom gives AlignHCenter|AlignBottom.
        b.ord("Alignment", alignmentType(), [](QLabel& l) { return alignmentOf(l.alignment()); },
             [](QLabel& l, int64_t v) { l.setAlignment(horizontalOf(v) | (l.alignment() & Qt::AlignVertical_Mask)); })
            .boolean("AutoSize", [](QLabel& l) {
                    auto* own = dynamic_cast<TLabel*>(&l);
                    // Plain QLabels read AutoSize as false and ignore writes.
                    return own ? own->autoSizing() : false;
                },
                [](QLabel& l, bool v) {
                    if (auto* own = dynamic_cast<TLabel*>(&l))
                        own->setAutoSizing(v);
                })
            .text("Caption", [cls = &label](QLabel& l) { return cls->caption(l); },
                [cls = &label](QLabel& l, const QString& v) { cls->setCaption(l, v); })
            .object("FocusControl", "TWinControl", [](QLabel& l) { return ObjectRef(l.buddy()); },
                [](QLabel& l, const ObjectRef& v) { l.setBuddy(v.as<QWidget>()); })
            .boolean("ShowAccelChar", [](QLabel& l) {
                    auto* own = dynamic_cast<TLabel*>(&l);
                    // Plain QLabels read ShowAccelChar as true and ignore writes.
                    return own ? own->showAccelChar() : true;
                },
                [](QLabel& l, bool v) {
                    if (auto* own = dynamic_cast<TLabel*>(&l))
                        own->setShowAccelChar(v);
                })
            .stored("Transparent", tBoolean())
            .ord("Layout", layout,
                [](QLabel& l) {
                    const Qt::Alignment a = l.alignment();
                    // Any alignment without the centre or bottom bit reads as tlTop.
                    return int64_t(a & Qt::AlignVCenter ? 1 : a & Qt::AlignBottom ? 2 : 0);
                },
                [](QLabel& l, int64_t v) {
                    const Qt::Alignment vertical = v == 1 ? Qt::AlignVCenter : v == 2 ? Qt::AlignBottom : Qt::AlignTop;
                    l.setAlignment((l.alignment() & Qt::AlignHorizontal_Mask) | vertical);
                })
            .boolean("WordWrap", [](QLabel& l) { return l.wordWrap(); },
                [](QLabel& l, bool v) {
                    l.setWordWrap(v);
                    // Wrapped and unwrapped text measure differently, so AutoSize refits after the
                    // change.
                    if (auto* own = dynamic_cast<TLabel*>(&l))
                        own->fitText();
                });
        publishInOrder(label,
            "Align Alignment Anchors AutoSize BiDiMode Caption Color Constraints DragCursor DragKind DragMode Enabled "
            "FocusControl Font ParentBiDiMode ParentColor ParentFont ParentShowHint PopupMenu ShowAccelChar ShowHint "
            "Transparent Layout Visible WordWrap "
            "OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseMove "
            "OnMouseUp OnMouseEnter OnMouseLeave OnStartDock OnStartDrag",
            &own);
    }

    // Edit.
    declareClassInfo("TCustomEdit", "TWinControl", Binding::QObject);
    // As with the label, the table targets QLineEdit, and CharCase falls back through
    // dynamic_cast.
    ClassInfo& edit = declareClassInfo("TEdit", "TCustomEdit", Binding::QObject, &QLineEdit::staticMetaObject);
    edit.createComponent = [](QObject*) -> QObject* { return new TEdit; };
    edit.caption = [](QObject& o) { return static_cast<QLineEdit&>(o).text(); };
    edit.setCaption = [](QObject& o, const QString& t) { static_cast<QLineEdit&>(o).setText(t); };
    {
        ClassInfo own;
        ClassBuilder<QLineEdit> b(own);
        // AutoSelect defaults to true. MaxLength below maps 32767, QLineEdit's default limit, to 0
        // and back, so 0 or less reads and writes as no limit.
        b.stored("AutoSelect", tBoolean(), PropValue::ofOrd(1))
            .ord("CharCase", charCaseType(),
                [](QLineEdit& e) {
                    auto* own = dynamic_cast<TEdit*>(&e);
                    return int64_t(own ? own->charCase : 0);
                },
                [](QLineEdit& e, int64_t v) {
                    if (auto* own = dynamic_cast<TEdit*>(&e)) {
                        // The new case applies to the existing text at once, not just to later
                        // typing.
                        own->charCase = int(v);
                        e.setText(withCase(e.text(), int(v)));
                    }
                })
            .integer("MaxLength", [](QLineEdit& e) { return e.maxLength() == 32767 ? 0 : e.maxLength(); },
                [](QLineEdit& e, int v) { e.setMaxLength(v <= 0 ? 32767 : v); })
            .ord("PasswordChar", tChar(), [](QLineEdit& e) { return int64_t(e.echoMode() == QLineEdit::Password ? storedValue(ObjectRef(&e), "PasswordCharCode").ord : 0); },
                [](QLineEdit& e, int64_t v) {
                    (*storedValuesOf(ObjectRef(&e), true))["PasswordCharCode"] = PropValue::ofOrd(v);
                    // The character code is kept under PasswordCharCode, and any nonzero code
                    // switches to Password echo mode. The getter reports 0 whenever echo mode is
                    // not Password.
                    e.setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal);
                })
            .boolean("ReadOnly", [](QLineEdit& e) { return e.isReadOnly(); }, [](QLineEdit& e, bool v) { e.setReadOnly(v); })
            .text("Text", [](QLineEdit& e) { return e.text(); }, [](QLineEdit& e, const QString& v) { e.setText(v); });
        // Defaults such as AutoSize=True, Color=clWindow and TabStop=True are given inside the
        // published list.
        publishInOrder(edit,
            withEvents("Anchors AutoSelect AutoSize=True BevelEdges BevelInner BevelKind BevelOuter BiDiMode BorderStyle "
                       "CharCase Color=clWindow Constraints Ctl3D DragCursor DragKind DragMode Enabled Font "
                       "HideSelection ImeMode ImeName MaxLength OEMConvert ParentBiDiMode ParentColor=False ParentCtl3D "
                       "ParentFont ParentShowHint PasswordChar PopupMenu ReadOnly ShowHint TabOrder TabStop=True Text "
                       "Visible",
                "OnChange OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit "
                "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag")
                .c_str(),
            &own);
    }

    // Memo.
    declareClassInfo("TCustomMemo", "TCustomEdit", Binding::QObject);
    ClassInfo& memo = declareClassInfo("TMemo", "TCustomMemo", Binding::QObject, &QPlainTextEdit::staticMetaObject);
    memo.createComponent = [](QObject*) -> QObject* { return new TMemo; };
    memo.caption = [](QObject& o) { return static_cast<QPlainTextEdit&>(o).toPlainText(); };
    memo.setCaption = [](QObject& o, const QString& t) { static_cast<QPlainTextEdit&>(o).setPlainText(t); };
    {
        ClassInfo own;
        ClassBuilder<QPlainTextEdit> b(own);
        b.stored("Alignment", alignmentType())
            .object("Lines", "TStrings",
                [](QPlainTextEdit& m) {
                    // Getter and setter reach the same TMemoStrings part, named "Lines", which the
                    // lambda builds when one is needed. The setter copies into it through Assign.
                    return ObjectRef(&componentPart<TMemoStrings>(&m, "Lines", [&m] { return new TMemoStrings(&m); }));
                },
                [](QPlainTextEdit& m, const ObjectRef& v) {
                    componentPart<TMemoStrings>(&m, "Lines", [&m] { return new TMemoStrings(&m); }).Assign(v);
                })
            .stored("MaxLength", tInteger())
            .boolean("ReadOnly", [](QPlainTextEdit& m) { return m.isReadOnly(); },
                [](QPlainTextEdit& m, bool v) { m.setReadOnly(v); })
            .ord("ScrollBars", scrollStyleType(),
                [](QPlainTextEdit& m) {
                    const bool h = m.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                    const bool v = m.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                    // Bit 1 is horizontal and bit 2 is vertical: ssNone 0, ssHorizontal 1,
                    // ssVertical 2, ssBoth 3. Bars are either always on or always off, never shown
                    // as needed.
                    return int64_t((h ? 1 : 0) + (v ? 2 : 0));
                },
                [](QPlainTextEdit& m, int64_t v) {
                    m.setHorizontalScrollBarPolicy(v & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                    m.setVerticalScrollBarPolicy(v & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
                })
            .stored("WantReturns", tBoolean(), PropValue::ofOrd(1))
            .boolean("WantTabs", [](QPlainTextEdit& m) { return !m.tabChangesFocus(); },
                [](QPlainTextEdit& m, bool v) { m.setTabChangesFocus(!v); })
            .boolean("WordWrap", [](QPlainTextEdit& m) { return m.lineWrapMode() != QPlainTextEdit::NoWrap; },
                [](QPlainTextEdit& m, bool v) {
                    m.setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
                });
        publishInOrder(memo,
            withEvents("Align Alignment Anchors BevelEdges BevelInner BevelKind BevelOuter BiDiMode BorderStyle "
                       "Color=clWindow Constraints Ctl3D DragCursor DragKind DragMode Enabled Font HideSelection "
                       "ImeMode ImeName Lines MaxLength OEMConvert ParentBiDiMode ParentColor=False ParentCtl3D "
                       "ParentFont ParentShowHint PopupMenu ReadOnly ScrollBars ShowHint TabOrder TabStop=True "
                       "Visible WantReturns WantTabs WordWrap",
                "OnChange OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit "
                "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag")
                .c_str(),
            &own);
    }

    // Buttons.
    declareClassInfo("TButtonControl", "TWinControl", Binding::QObject);
    ClassInfo& button = declareClassInfo("TButton", "TButtonControl", Binding::QObject, &QPushButton::staticMetaObject);
    button.createComponent = [](QObject*) -> QObject* { return new TButton; };
    button.caption = [](QObject& o) { return static_cast<QPushButton&>(o).text(); };
    button.setCaption = [](QObject& o, const QString& t) { static_cast<QPushButton&>(o).setText(t); };
    {
        ClassInfo own;
        ClassBuilder<QPushButton> b(own);
        // ModalResult is stored here and read back by buttonModalResult on each click. Default
        // also sets the Qt default button when it is written.
        b.stored("Cancel", tBoolean())
            .text("Caption", [](QPushButton& p) { return p.text(); }, [](QPushButton& p, const QString& v) { p.setText(v); })
            .add(storedWithEffect("Default", tBoolean(), {}, [](QWidget& w, const PropValue& v) {
                // The effect receives a QWidget, so the cast guards against classes that are not
                // push buttons.
                if (auto* p = qobject_cast<QPushButton*>(&w))
                    p->setDefault(v.ord != 0);
            }))
            .stored("ModalResult", tModalResult());
        publishInOrder(button,
            (std::string("Action Align Anchors BiDiMode Cancel Caption Constraints Default DragCursor DragKind DragMode "
                         "Enabled Font ModalResult ParentBiDiMode ParentFont ParentShowHint PopupMenu ShowHint TabOrder "
                         "TabStop=True Visible OnClick ")
                + kStdEvents)
                .c_str(),
            &own);
    }

    declareClassInfo("TCustomCheckBox", "TButtonControl", Binding::QObject);
    // Shared by check box and radio button: Alignment, Caption, Checked and WordWrap.
    auto checkLike = [&](ClassBuilder<QAbstractButton>& b) {
        b.add(storedWithEffect("Alignment", leftRight, PropValue::ofOrd(1), [](QWidget& w, const PropValue& v) {
             // taRightJustify, the default 1, keeps left-to-right layout with the caption right of
             // the box. taLeftJustify flips the layout so the caption sits on the left.
             w.setLayoutDirection(v.ord == 0 ? Qt::RightToLeft : Qt::LeftToRight);
         }))
            .text("Caption", [](QAbstractButton& c) { return c.text(); }, [](QAbstractButton& c, const QString& v) { c.setText(v); })
            .boolean("Checked", [](QAbstractButton& c) { return c.isChecked(); }, [](QAbstractButton& c, bool v) { c.setChecked(v); })
            .stored("WordWrap", tBoolean());
    };
    ClassInfo& check = declareClassInfo("TCheckBox", "TCustomCheckBox", Binding::QObject, &QCheckBox::staticMetaObject);
    check.createComponent = [](QObject*) -> QObject* { return new TCheckBox; };
    check.caption = [](QObject& o) { return static_cast<QAbstractButton&>(o).text(); };
    check.setCaption = [](QObject& o, const QString& t) { static_cast<QAbstractButton&>(o).setText(t); };
    {
        ClassInfo own;
        ClassBuilder<QAbstractButton> b(own);
        checkLike(b);
        // A second builder on the same table adds the check-box-only properties after the shared
        // ones.
        ClassBuilder<QCheckBox> c(own);
        c.boolean("AllowGrayed", [](QCheckBox& x) { return x.isTristate(); }, [](QCheckBox& x, bool v) { x.setTristate(v); })
            .ord("State", checkState,
                [](QCheckBox& x) {
                    const Qt::CheckState s = x.checkState();
                    // The getter maps Qt's check states to cbUnchecked 0, cbChecked 1 and cbGrayed
                    // 2.
                    return int64_t(s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0);
                },
                [](QCheckBox& x, int64_t v) {
                    // Setting cbGrayed enables tristate first, so AllowGrayed then reads true.
                    if (v == 2)
                        x.setTristate(true);
                    x.setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
                });
        publishInOrder(check,
            (std::string("Action Alignment AllowGrayed Anchors BiDiMode Caption Checked Color Constraints Ctl3D "
                         "DragCursor DragKind DragMode Enabled Font ParentBiDiMode ParentColor ParentCtl3D ParentFont "
                         "ParentShowHint PopupMenu ShowHint State TabOrder TabStop=True Visible WordWrap OnClick ")
                + kStdEvents)
                .c_str(),
            &own);
    }
    ClassInfo& radio = declareClassInfo("TRadioButton", "TButtonControl", Binding::QObject, &QRadioButton::staticMetaObject);
    radio.createComponent = [](QObject*) -> QObject* { return new TRadioButton; };
    // Radio buttons reuse the check box caption accessors, since both work on QAbstractButton.
    radio.caption = check.caption;
    radio.setCaption = check.setCaption;
    {
        ClassInfo own;
        ClassBuilder<QAbstractButton> b(own);
        // Radio buttons take only the shared properties: no AllowGrayed and no State.
        checkLike(b);
        publishInOrder(radio,
            "Action Alignment Anchors BiDiMode Caption Checked Color Constraints Ctl3D DragCursor DragKind DragMode "
            "Enabled Font ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint "
            "TabOrder TabStop=True Visible WordWrap OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock "
            "OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock "
            "OnStartDrag",
            &own);
    }

    // List box.
    declareClassInfo("TCustomListControl", "TWinControl", Binding::QObject);
    declareClassInfo("TCustomMultiSelectListControl", "TCustomListControl", Binding::QObject);
    declareClassInfo("TCustomListBox", "TCustomMultiSelectListControl", Binding::QObject);
    ClassInfo& list = declareClassInfo("TListBox", "TCustomListBox", Binding::QObject, &QListWidget::staticMetaObject);
    list.createComponent = [](QObject*) -> QObject* { return new TListBox; };
    {
        // Shared by the Items getter and setter, so both reach the one TListBoxStrings part named
        // "Items".
        auto items = [](QListWidget& l) -> TListBoxStrings& {
            return componentPart<TListBoxStrings>(&l, "Items", [&l] { return new TListBoxStrings(&l); });
        };
        ClassInfo own;
        ClassBuilder<QListWidget> b(own);
        b.stored("Style", listStyle)
            .stored("AutoComplete", tBoolean(), PropValue::ofOrd(1))
            .stored("Columns", tInteger())
            .stored("ExtendedSelect", tBoolean(), PropValue::ofOrd(1))
            .stored("IntegralHeight", tBoolean())
            .object("Items", "TStrings", [items](QListWidget& l) { return ObjectRef(&items(l)); },
                [items](QListWidget& l, const ObjectRef& v) { items(l).Assign(v); })
            .boolean("MultiSelect", [](QListWidget& l) { return l.selectionMode() != QAbstractItemView::SingleSelection; },
                [](QListWidget& l, bool v) {
                    // ExtendedSelection is used when MultiSelect is on, and any mode other than
                    // single selection reads as MultiSelect.
                    l.setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
                })
            .stored("ScrollWidth", tInteger())
            .boolean("Sorted", [](QListWidget& l) { return l.isSortingEnabled(); },
                [](QListWidget& l, bool v) {
                    l.setSortingEnabled(v);
                    // Items already in the list are sorted at once when Sorted turns on.
                    if (v)
                        l.sortItems();
                })
            .stored("TabWidth", tInteger())
            .integer("ItemIndex", [](QListWidget& l) { return l.currentRow(); },
                [](QListWidget& l, int v) {
                    // An index out of range, such as -1 or count, clears the current row.
                    if (v < 0 || v >= l.count())
                        l.setCurrentRow(-1);
                    else
                        l.setCurrentRow(v);
                });
        publishInOrder(list,
            "Style AutoComplete Align Anchors BevelEdges BevelInner BevelKind BevelOuter BiDiMode BorderStyle "
            "Color=clWindow Columns Constraints Ctl3D DragCursor DragKind DragMode Enabled ExtendedSelect Font ImeMode "
            "ImeName IntegralHeight ItemHeight Items MultiSelect ParentBiDiMode ParentColor=False ParentCtl3D "
            "ParentFont ParentShowHint PopupMenu ScrollWidth ShowHint Sorted TabOrder TabStop=True TabWidth Visible "
            "OnClick OnContextPopup OnData:TLBGetDataEvent OnDataFind:TLBFindDataEvent "
            "OnDataObject:TLBGetDataObjectEvent OnDblClick OnDragDrop OnDragOver OnDrawItem OnEndDock OnEndDrag "
            "OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMeasureItem OnMouseDown OnMouseMove OnMouseUp OnStartDock "
            "OnStartDrag ItemIndex",
            &own);
    }

    // Combo box.
    declareClassInfo("TCustomCombo", "TCustomListControl", Binding::QObject);
    declareClassInfo("TCustomComboBox", "TCustomCombo", Binding::QObject);
    ClassInfo& combo = declareClassInfo("TComboBox", "TCustomComboBox", Binding::QObject, &QComboBox::staticMetaObject);
    combo.createComponent = [](QObject*) -> QObject* { return new TComboBox; };
    combo.caption = [](QObject& o) { return static_cast<QComboBox&>(o).currentText(); };
    // Only editable styles take a caption; setting it on a list style does nothing.
    combo.setCaption = [](QObject& o, const QString& t) {
        auto& c = static_cast<QComboBox&>(o);
        if (c.isEditable())
            c.setEditText(t);
    };
    {
        auto items = [](QComboBox& c) -> TComboBoxStrings& {
            return componentPart<TComboBoxStrings>(&c, "Items", [&c] { return new TComboBoxStrings(&c); });
        };
        ClassInfo own;
        ClassBuilder<QComboBox> b(own);
        b.stored("AutoComplete", tBoolean(), PropValue::ofOrd(1))
            .stored("AutoDropDown", tBoolean())
            .stored("AutoCloseUp", tBoolean())
            .ord("Style", comboStyle,
                [](QComboBox& c) { return storedValue(ObjectRef(&c), "ComboStyle").ord; },
                [](QComboBox& c, int64_t v) {
                    (*storedValuesOf(ObjectRef(&c), true))["ComboStyle"] = PropValue::ofOrd(v);
                    // The current text is read before editability changes and written back into
                    // the new edit field. csDropDown 0 and csSimple 1 are editable.
                    const QString text = c.currentText();
                    // csDropDown and csSimple have an edit field; the list and owner-draw styles do not.
                    c.setEditable(v == 0 || v == 1);
                    if (c.isEditable())
                        c.setEditText(text);
                })
            .ord("CharCase", charCaseType(), [](QComboBox& c) { return storedValue(ObjectRef(&c), "ComboCharCase").ord; },
                [](QComboBox& c, int64_t v) { (*storedValuesOf(ObjectRef(&c), true))["ComboCharCase"] = PropValue::ofOrd(v); })
            .integer("DropDownCount", [](QComboBox& c) { return c.maxVisibleItems(); },
                [](QComboBox& c, int v) { c.setMaxVisibleItems(std::max(1, v)); })
            .integer("ItemIndex", [](QComboBox& c) { return c.currentIndex(); },
                [](QComboBox& c, int v) { c.setCurrentIndex(v < 0 || v >= c.count() ? -1 : v); })
            .stored("MaxLength", tInteger())
            .stored("Sorted", tBoolean())
            .text("Text", [](QComboBox& c) { return c.currentText(); },
                [](QComboBox& c, const QString& v) {
                    if (c.isEditable()) {
                        // Editable styles take any text. The other styles select the first item
                        // that matches; MatchFixedString compares without regard to case, and no
                        // match clears the selection.
                        c.setEditText(v);
                    } else {
                        c.setCurrentIndex(c.findText(v, Qt::MatchFixedString));
                    }
                })
            .object("Items", "TStrings", [items](QComboBox& c) { return ObjectRef(&items(c)); },
                [items](QComboBox& c, const ObjectRef& v) { items(c).Assign(v); });
        publishInOrder(combo,
            "AutoComplete AutoDropDown AutoCloseUp BevelEdges BevelInner BevelKind BevelOuter Style Anchors BiDiMode "
            "CharCase Color=clWindow Constraints Ctl3D DragCursor DragKind DragMode DropDownCount Enabled Font ImeMode "
            "ImeName ItemHeight ItemIndex MaxLength ParentBiDiMode ParentColor=False ParentCtl3D ParentFont "
            "ParentShowHint PopupMenu ShowHint Sorted TabOrder TabStop=True Text Visible "
            "OnChange OnClick OnCloseUp OnContextPopup OnDblClick OnDragDrop OnDragOver OnDrawItem OnDropDown "
            "OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMeasureItem OnSelect OnStartDock "
            "OnStartDrag Items",
            &own);
    }

    // Group box.
    declareClassInfo("TCustomGroupBox", "TCustomControl", Binding::QObject);
    ClassInfo& group = declareClassInfo("TGroupBox", "TCustomGroupBox", Binding::QObject, &QGroupBox::staticMetaObject);
    // Group boxes can hold controls. Aligned children are laid out in contentsRect, the widget
    // less its contents margins.
    group.acceptsControls = true;
    group.createComponent = [](QObject*) -> QObject* { return new TGroupBox; };
    group.caption = [](QObject& o) { return static_cast<QGroupBox&>(o).title(); };
    group.setCaption = [](QObject& o, const QString& t) { static_cast<QGroupBox&>(o).setTitle(t); };
    group.clientRect = [](const QWidget& w) { return w.contentsRect(); };
    {
        ClassInfo own;
        ClassBuilder<QGroupBox> b(own);
        b.text("Caption", [](QGroupBox& g) { return g.title(); }, [](QGroupBox& g, const QString& v) { g.setTitle(v); });
        publishInOrder(group,
            "Align Anchors BiDiMode Caption Color Constraints Ctl3D DockSite DragCursor DragKind DragMode Enabled Font "
            "ParentBackground ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint "
            "TabOrder TabStop Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDockDrop OnDockOver OnDragOver "
            "OnEndDock OnEndDrag OnEnter OnExit OnGetSiteInfo OnMouseDown OnMouseMove OnMouseUp OnStartDock "
            "OnStartDrag OnUnDock",
            &own);
    }
}

} // namespace ql::comp
