/*
 * Wraps Qt's font, colour and print dialogs and a hand-built find and replace window as script
 * components whose fields the class tables at the end expose as properties. Each modal Execute
 * raises OnShow, seeds a Qt dialog from the fields, runs it through runModal, and copies the
 * result back into the fields only on acceptance before raising OnClose. A QPointer taken before
 * the modal run lets Execute return false without touching members if a handler freed the
 * component meanwhile. The find window is instead built once, kept open, and reports through
 * OnFind, OnReplace and OnClose as its buttons are used.
 */
#include "CommonDialogs.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Graphics.h"
#include "ModalLoops.h"
#include "Strings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ql::comp {

namespace {

// Tests one bit of an options set by its position; for bits = 4 and bit = 2, (4 >> 2) & 1 gives
// true.
bool hasBit(int bits, int bit)
{
    return (bits >> bit) & 1;
}

// Sets or clears one bit and leaves the others as they are; withBit(5, 0, false) gives 4, and
// withBit(4, 1, true) gives 6.
int withBit(int bits, int bit, bool on)
{
    return on ? bits | (1 << bit) : bits & ~(1 << bit);
}

// Runs a dialog modally in a loop that an ending script can leave; true when accepted.
bool runModal(QDialog& dialog)
{
    // The scope is handed a callback that rejects the dialog, so leaving the loop that way makes
    // exec return Rejected and this function return false.
    const ModalScope scope([&dialog] { dialog.reject(); });
    return dialog.exec() == QDialog::Accepted;
}

// Packs red into the low byte, green into the next and blue into the third, dropping alpha;
// QColor(0x12, 0x34, 0x56) gives 0x563412.
int32_t toTColor(const QColor& c)
{
    return int32_t(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// Each value is a bit position in options, so this order must match the TFontDialogOption names in
// declareCommonDialogClasses; fdEffects is 2, and the constructor's default 1 << fdEffects is 4.
enum FontDialogOption { fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel,
    fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
    fdScalableOnly, fdApplyButton };

// Bit positions in TPrintDialog::options, in the same order as the TPrintDialogOption names
// declared below.
enum PrintDialogOption { poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile };

// The letter at index i names custom colour slot i, both when reading "ColorX=" lines and when
// writing them back.
constexpr const char* kColorLetters = "ABCDEFGHIJKLMNOP";

} // namespace

// ---- font ----

TFontDialog::TFontDialog(QObject* parent)
    : QObject(parent)
    , options(1 << fdEffects)
    , m_font(new TFontObject)
{
}

// The font object is allocated in the constructor and owned only by this dialog.
TFontDialog::~TFontDialog()
{
    delete m_font;
}

TFontObject& TFontDialog::font()
{
    return *m_font;
}

bool TFontDialog::Execute(QWidget* owner)
{
    raiseEvent(this, "OnShow");
    // The dialog opens on the current font, so a script that set Font beforehand sees it
    // preselected.
    QFontDialog dialog(m_font->value().ToQFont(), owner);
    // Qt's own widget dialog is used, so the option flags apply and the button box searched for
    // below is a child that findChild can reach.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (hasBit(options, fdFixedPitchOnly))
        dialog.setOption(QFontDialog::MonospacedFonts);
    // fdTrueTypeOnly has no Qt counterpart of its own and is mapped to scalable fonts, like
    // fdScalableOnly.
    if (hasBit(options, fdScalableOnly) || hasBit(options, fdTrueTypeOnly))
        dialog.setOption(QFontDialog::ScalableFonts);
    // If no button box is found, no Apply button is added and OnApply can never be raised.
    if (hasBit(options, fdApplyButton)) {
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            QPushButton* apply = buttons->addButton(QDialogButtonBox::Apply);
            // Apply copies the font shown at that moment into Font and raises OnApply while the
            // dialog stays open; the final choice is still copied again on OK.
            connect(apply, &QPushButton::clicked, this, [this, &dialog] {
                m_font->value().AssignQFont(dialog.currentFont());
                raiseEvent(this, "OnApply");
            });
        }
    }
    // Taken before the modal run, since the event loop inside it can run script handlers that free
    // this component.
    const QPointer<TFontDialog> alive(this);
    const bool chosen = runModal(dialog);
    // A handler that ran meanwhile may have freed this dialog.
    if (!alive)
        return false;
    // A cancelled dialog leaves Font exactly as it was before Execute.
    if (chosen) {
        m_font->value().AssignQFont(dialog.selectedFont());
        if (hasBit(options, fdLimitSize)) {
            // Both bounds are checked against the size as selected, and 0 means no bound; with
            // MinFontSize 8 and MaxFontSize 72, a choice of 6 becomes 8 and a choice of 96 becomes
            // 72.
            const int size = m_font->value().GetSize();
            if (minFontSize > 0 && size < minFontSize)
                m_font->value().SetSize(minFontSize);
            if (maxFontSize > 0 && size > maxFontSize)
                m_font->value().SetSize(maxFontSize);
        }
    }
    // OnClose is raised whether the user accepted or cancelled, after any copy-back, so the
    // handler sees the new values.
    raiseEvent(this, "OnClose");
    return chosen;
}

// ---- colour ----

TColorDialog::TColorDialog(QObject* parent)
    : QObject(parent)
    , m_customColors(new TStringList)
{
}

TColorDialog::~TColorDialog()
{
    delete m_customColors;
}

TStringList& TColorDialog::customColors()
{
    return *m_customColors;
}

bool TColorDialog::Execute(QWidget* owner)
{
    raiseEvent(this, "OnShow");
    // The custom colours in: "ColorX=BBGGRR", X from A to P; other lines are left alone.
    for (int i = 0; i < m_customColors->Count(); ++i) {
        const QString line = m_customColors->Get(i);
        // A usable line needs at least seven characters, "Color", a letter at index 5 and '=' at
        // index 6; the prefix matches in any case.
        if (line.size() < 7 || !line.startsWith(QLatin1String("Color"), Qt::CaseInsensitive) || line[6] != u'=')
            continue;
        // The letter is upper-cased before lookup, so "colorc=..." gives slot 2, while a letter
        // beyond P gives -1 and the line is skipped.
        const int slot = int(QByteArray(kColorLetters).indexOf(char(line[5].toUpper().toLatin1())));
        bool ok = false;
        // For "ColorC=0000FF" the hex after '=' parses to 0xFF and fills slot 2; an empty or
        // non-hex tail leaves ok false and the line is ignored.
        const uint bgr = line.mid(7).toUInt(&ok, 16);
        if (slot >= 0 && ok)
            QColorDialog::setCustomColor(slot, ql::ToQColor(ql::TColor(bgr & 0xFFFFFF)));
    }
    QColorDialog dialog(ql::ToQColor(ql::TColor(color)), owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const QPointer<TColorDialog> alive(this);
    const bool chosen = runModal(dialog);
    if (!alive)
        return false;
    if (chosen) {
        // Stored in BGR order, matching the "BBGGRR" text of the custom colour lines.
        color = toTColor(dialog.selectedColor());
        // On acceptance the list is rebuilt from scratch, so any lines that were not colour
        // entries are dropped and exactly one line per slot remains.
        m_customColors->Clear();
        // Capped at 16 because kColorLetters has only sixteen letters to name slots with.
        for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i)
            m_customColors->Add(QStringLiteral("Color%1=").arg(QLatin1Char(kColorLetters[i]))
                + QStringLiteral("%1").arg(uint(toTColor(QColorDialog::customColor(i))), 6, 16, QLatin1Char('0')).toUpper());
    }
    raiseEvent(this, "OnClose");
    return chosen;
}

// ---- print ----

bool TPrintDialog::Execute(QWidget* owner)
{
    raiseEvent(this, "OnShow");
    // A local printer carries the settings into the dialog and is read back after acceptance;
    // nothing about it outlives this call.
    QPrinter printer;
    QPrintDialog dialog(&printer, owner);
    // Page size and collation are always offered; the other Qt options depend on the script's
    // option bits.
    QAbstractPrintDialog::PrintDialogOptions qtOptions = QAbstractPrintDialog::PrintShowPageSize
        | QAbstractPrintDialog::PrintCollateCopies;
    // poDisablePrintToFile wins over poPrintToFile when both are set.
    if (hasBit(options, poPrintToFile) && !hasBit(options, poDisablePrintToFile))
        qtOptions |= QAbstractPrintDialog::PrintToFile;
    if (hasBit(options, poPageNums))
        qtOptions |= QAbstractPrintDialog::PrintPageRange;
    if (hasBit(options, poSelection))
        qtOptions |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(qtOptions);
    // MinPage and MaxPage of 0 leave Qt's defaults; a range is set only when it starts above 0 and
    // is not reversed.
    if (minPage > 0 && maxPage >= minPage)
        dialog.setMinMax(minPage, maxPage);
    if (fromPage > 0 && toPage >= fromPage)
        printer.setFromTo(fromPage, toPage);
    // Copies defaults to 0, which is shown to the user as one copy.
    printer.setCopyCount(std::max(1, copies));
    printer.setCollateCopies(collate);
    // Indexed by TPrintRange order (all pages, selection, page numbers); the clamp turns an
    // out-of-range value such as 5 into 2 (PageRange) and -1 into 0 (AllPages).
    static const QPrinter::PrintRange ranges[] = { QPrinter::AllPages, QPrinter::Selection, QPrinter::PageRange };
    printer.setPrintRange(ranges[std::clamp(printRange, 0, 2)]);
    const QPointer<TPrintDialog> alive(this);
    const bool chosen = runModal(dialog);
    if (!alive)
        return false;
    if (chosen) {
        copies = printer.copyCount();
        collate = printer.collateCopies();
        fromPage = printer.fromPage();
        toPage = printer.toPage();
        // The inverse of the table above; any other Qt range, such as the current page, reads back
        // as 0, all pages.
        printRange = printer.printRange() == QPrinter::Selection ? 1 : printer.printRange() == QPrinter::PageRange ? 2 : 0;
        // True only when the user gave an output file name in the dialog.
        printToFile = !printer.outputFileName().isEmpty();
    }
    raiseEvent(this, "OnClose");
    return chosen;
}

// ---- find and replace ----

TFindDialog::TFindDialog(QObject* parent)
    : QObject(parent)
{
}

TFindDialog::~TFindDialog()
{
    // A handler of the window's own button may free the dialog: the window goes once the
    // button's signal is over.
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
}

bool TFindDialog::Execute(QWidget* owner)
{
    // m_window is a QPointer that becomes null once a closed window has been deleted, so a later
    // Execute builds a fresh window from the current FindText and Options.
    if (!m_window)
        build(owner);
    // If either coordinate was set, both are applied and the unset one becomes 0; Left 100 with
    // Top -1 moves the window to (100, 0).
    if (left >= 0 || top >= 0)
        m_window->move(std::max(0, left), std::max(0, top));
    raiseEvent(this, "OnShow");
    // Execute does not wait for the user; results arrive later through the button handlers.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void TFindDialog::CloseDialog()
{
    // Rejecting emits finished, which raises OnClose and schedules the window's deletion (see
    // build).
    if (m_window)
        m_window->reject();
}

// Called by each action button before its event: copies the typed text and check states into the
// fields, sets the button's own action bit and clears the other action bits.
void TFindDialog::takeInput(int set, int cleared)
{
    if (!m_window)
        return;
    // Fields are found by the object names build gives them; a missing field reads as empty text
    // and a missing button as unchecked.
    auto text = [this](const char* name) {
        auto* edit = m_window->findChild<QLineEdit*>(QLatin1String(name));
        return edit ? edit->text() : QString();
    };
    auto checked = [this](const char* name) {
        auto* box = m_window->findChild<QAbstractButton*>(QLatin1String(name));
        return box && box->isChecked();
    };
    findText = text("FindText");
    // Only the replace dialog has a replacement field to read.
    if (replacing())
        m_replaceText = text("ReplaceText");
    // With Options frDown | frReplace (513), Find Next passes set = 2 and cleared = 1536, leaving
    // 3; the check states then overwrite the case, whole-word and direction bits.
    int bits = (options | set) & ~cleared;
    bits = withBit(bits, frMatchCase, checked("MatchCase"));
    bits = withBit(bits, frWholeWord, checked("WholeWord"));
    // Down is taken as Up being unchecked; in the replace dialog the direction group is hidden,
    // but the Up button keeps the state build gave it, so frDown stays as it was.
    bits = withBit(bits, frDown, !checked("Up"));
    options = bits;
}

void TFindDialog::build(QWidget* owner)
{
    // A window of its own: the window that was active when it opened may go first.
    auto* window = new QDialog;
    // Places the window's corner 200 to the left of and 80 above the owner's centre; a Left or Top
    // set on the component then overrides this in Execute.
    if (owner)
        window->move(owner->frameGeometry().center() - QPoint(200, 80));
    window->setWindowTitle(replacing() ? QStringLiteral("Replace") : QStringLiteral("Find"));
    window->setModal(false);
    auto* grid = new QGridLayout;
    auto* findEdit = new QLineEdit(findText);
    // This object name is the key takeInput and the FindText property use to reach the field.
    findEdit->setObjectName(QStringLiteral("FindText"));
    // A label with its field: its accelerator letter moves the focus there.
    auto labelled = [grid](const QString& caption, QLineEdit* edit, int row) {
        auto* label = new QLabel(caption);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    labelled(QStringLiteral("Fi&nd what:"), findEdit, 0);
    if (replacing()) {
        auto* replaceEdit = new QLineEdit(m_replaceText);
        replaceEdit->setObjectName(QStringLiteral("ReplaceText"));
        labelled(QStringLiteral("Re&place with:"), replaceEdit, 1);
    }
    // Each option: hidden or disabled as the options say, checked as they say.
    auto option = [this](QAbstractButton* b, const char* name, bool on, int hide, int disable) {
        b->setObjectName(QLatin1String(name));
        b->setChecked(on);
        b->setVisible(!hasBit(options, hide));
        b->setEnabled(!hasBit(options, disable));
    };
    auto* wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"));
    option(wholeWord, "WholeWord", hasBit(options, frWholeWord), frHideWholeWord, frDisableWholeWord);
    auto* matchCase = new QCheckBox(QStringLiteral("Match &case"));
    option(matchCase, "MatchCase", hasBit(options, frMatchCase), frHideMatchCase, frDisableMatchCase);
    auto* direction = new QGroupBox(QStringLiteral("Direction"));
    auto* up = new QRadioButton(QStringLiteral("&Up"));
    auto* down = new QRadioButton(QStringLiteral("&Down"));
    // Both radio buttons reflect frDown, so exactly one starts checked; they sit in the same group
    // box and are mutually exclusive.
    option(up, "Up", !hasBit(options, frDown), frHideUpDown, frDisableUpDown);
    option(down, "Down", hasBit(options, frDown), frHideUpDown, frDisableUpDown);
    // The replace dialog never shows the direction group, whatever the options say.
    direction->setVisible(!replacing() && !hasBit(options, frHideUpDown));
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->addWidget(up);
    directionRow->addWidget(down);
    auto* checks = new QVBoxLayout;
    checks->addWidget(wholeWord);
    checks->addWidget(matchCase);
    grid->addLayout(checks, 2, 0);
    grid->addWidget(direction, 2, 1);

    auto* buttons = new QVBoxLayout;
    auto button = [&buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        // No button becomes default on focus, so Enter always means Find Next, which is set as the
        // only default below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* findNext = button("FindNext", QStringLiteral("&Find Next"));
    findNext->setDefault(true);
    connect(findNext, &QPushButton::clicked, this, [this] {
        // Each action sets its own bit and clears the other two, so a handler can tell which
        // button raised the event.
        takeInput(1 << frFindNext, (1 << frReplace) | (1 << frReplaceAll));
        raiseEvent(this, "OnFind");
    });
    if (replacing()) {
        connect(button("Replace", QStringLiteral("&Replace")), &QPushButton::clicked, this, [this] {
            takeInput(1 << frReplace, (1 << frFindNext) | (1 << frReplaceAll));
            raiseEvent(this, "OnReplace");
        });
        connect(button("ReplaceAll", QStringLiteral("Replace &All")), &QPushButton::clicked, this, [this] {
            takeInput(1 << frReplaceAll, (1 << frFindNext) | (1 << frReplace));
            // Replace All raises the same OnReplace as Replace; only frReplaceAll among the
            // options tells them apart.
            raiseEvent(this, "OnReplace");
        });
    }
    connect(button("Cancel", QStringLiteral("Cancel")), &QPushButton::clicked, window, &QDialog::reject);
    buttons->addStretch();

    auto* top = new QHBoxLayout(window);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    // Closed by its button, by the window system or by CloseDialog: OnClose, and the window goes.
    connect(window, &QDialog::finished, this, [this, window] {
        window->deleteLater();
        raiseEvent(this, "OnClose");
    });
    m_window = window;
}

// ---- class tables ----

void declareCommonDialogClasses()
{
    // The name at index i is bit i of Options, so this list must keep the order of
    // FontDialogOption above.
    const TypeInfo& fontOption = enumType("TFontDialogOption",
        { "fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly", "fdForceFontExist", "fdNoFaceSel",
            "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp",
            "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton" });
    ClassBuilder<TFontDialog> font(
        declareClassInfo("TFontDialog", "TCommonDialog", Binding::QObject, &TFontDialog::staticMetaObject));
    // The parent argument is ignored; the component is created with no parent.
    font.info().createComponent = [](QObject*) -> QObject* { return new TFontDialog; };
    // Setting Font assigns into the owned font object rather than replacing it, so references to
    // the old object stay valid.
    font.object("Font", "TFont", [](TFontDialog& d) { return ObjectRef(&d.font()); },
            [](TFontDialog& d, const ObjectRef& v) { d.font().Assign(v); })
        .ord("Device", enumType("TFontDialogDevice", { "fdScreen", "fdPrinter", "fdBoth" }),
            [](TFontDialog& d) { return int64_t(d.device); }, [](TFontDialog& d, int64_t v) { d.device = int(v); })
        .integer("MinFontSize", [](TFontDialog& d) { return d.minFontSize; },
            [](TFontDialog& d, int v) { d.minFontSize = v; })
        .integer("MaxFontSize", [](TFontDialog& d) { return d.maxFontSize; },
            [](TFontDialog& d, int v) { d.maxFontSize = v; })
        .ord("Options", setType("TFontDialogOptions", fontOption), [](TFontDialog& d) { return int64_t(d.options); },
            [](TFontDialog& d, int64_t v) { d.options = int(v); })
        .event("OnApply", eventType("TFDApplyEvent"));

    const TypeInfo& colorOption
        = enumType("TColorDialogOption", { "cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor" });
    ClassBuilder<TColorDialog> color(
        declareClassInfo("TColorDialog", "TCommonDialog", Binding::QObject, &TColorDialog::staticMetaObject));
    color.info().createComponent = [](QObject*) -> QObject* { return new TColorDialog; };
    color.ord("Color", tColor(), [](TColorDialog& d) { return int64_t(d.color); },
             [](TColorDialog& d, int64_t v) { d.color = int32_t(v); })
        .object("CustomColors", "TStrings", [](TColorDialog& d) { return ObjectRef(&d.customColors()); },
            [](TColorDialog& d, const ObjectRef& v) { d.customColors().Assign(v); })
        .ord("Options", setType("TColorDialogOptions", colorOption), [](TColorDialog& d) { return int64_t(d.options); },
            [](TColorDialog& d, int64_t v) { d.options = int(v); });

    const TypeInfo& printOption = enumType("TPrintDialogOption",
        { "poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp", "poDisablePrintToFile" });
    ClassBuilder<TPrintDialog> print(
        declareClassInfo("TPrintDialog", "TCommonDialog", Binding::QObject, &TPrintDialog::staticMetaObject));
    print.info().createComponent = [](QObject*) -> QObject* { return new TPrintDialog; };
    // Binds a pointer to an int member into a getter and setter pair; it is reused for Copies,
    // which is not a page number.
    auto pageField = [&print](const char* name, int TPrintDialog::*field) {
        print.integer(name, [field](TPrintDialog& d) { return d.*field; },
            [field](TPrintDialog& d, int v) { d.*field = v; });
    };
    print.boolean("Collate", [](TPrintDialog& d) { return d.collate; }, [](TPrintDialog& d, bool v) { d.collate = v; });
    pageField("Copies", &TPrintDialog::copies);
    pageField("FromPage", &TPrintDialog::fromPage);
    pageField("MinPage", &TPrintDialog::minPage);
    pageField("MaxPage", &TPrintDialog::maxPage);
    print.ord("Options", setType("TPrintDialogOptions", printOption), [](TPrintDialog& d) { return int64_t(d.options); },
             [](TPrintDialog& d, int64_t v) { d.options = int(v); })
        .ord("PrintRange", enumType("TPrintRange", { "prAllPages", "prSelection", "prPageNums" }),
            [](TPrintDialog& d) { return int64_t(d.printRange); },
            [](TPrintDialog& d, int64_t v) { d.printRange = int(v); })
        .boolean("PrintToFile", [](TPrintDialog& d) { return d.printToFile; },
            [](TPrintDialog& d, bool v) { d.printToFile = v; });
    pageField("ToPage", &TPrintDialog::toPage);

    // Must keep the order of FindOption in the header, since bit i of Options is name i.
    const TypeInfo& findOption = enumType("TFindOption",
        { "frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord", "frHideUpDown", "frMatchCase",
            "frDisableMatchCase", "frDisableUpDown", "frDisableWholeWord", "frReplace", "frReplaceAll", "frWholeWord",
            "frShowHelp" });
    ClassBuilder<TFindDialog> find(
        declareClassInfo("TFindDialog", "TCommonDialog", Binding::QObject, &TFindDialog::staticMetaObject));
    find.info().createComponent = [](QObject*) -> QObject* { return new TFindDialog; };
    // While the window is open, its place and its text are the window's.
    find.text("FindText",
            [](TFindDialog& d) {
                auto* edit = d.window() ? d.window()->findChild<QLineEdit*>(QStringLiteral("FindText")) : nullptr;
                // The typed text is returned while the window is open, since findText is updated
                // only when an action button calls takeInput.
                return edit ? edit->text() : d.findText;
            },
            [](TFindDialog& d, const QString& v) {
                d.findText = v;
                if (auto* edit = d.window() ? d.window()->findChild<QLineEdit*>(QStringLiteral("FindText")) : nullptr)
                    edit->setText(v);
            })
        .integer("Left", [](TFindDialog& d) { return d.window() ? d.window()->x() : d.left; },
            [](TFindDialog& d, int v) {
                d.left = v;
                if (d.window())
                    d.window()->move(v, d.window()->y());
            })
        .ord("Options", setType("TFindOptions", findOption), [](TFindDialog& d) { return int64_t(d.options); },
            [](TFindDialog& d, int64_t v) { d.options = int(v); })
        .integer("Top", [](TFindDialog& d) { return d.window() ? d.window()->y() : d.top; },
            [](TFindDialog& d, int v) {
                d.top = v;
                if (d.window())
                    d.window()->move(d.window()->x(), v);
            })
        .event("OnFind");

    ClassBuilder<TReplaceDialog> replace(
        declareClassInfo("TReplaceDialog", "TFindDialog", Binding::QObject, &TReplaceDialog::staticMetaObject));
    replace.info().createComponent = [](QObject*) -> QObject* { return new TReplaceDialog; };
    replace
        .text("ReplaceText",
            [](TReplaceDialog& d) {
                auto* edit = d.window() ? d.window()->findChild<QLineEdit*>(QStringLiteral("ReplaceText")) : nullptr;
                // As with FindText, the live field wins while the window is open, and the stored
                // text otherwise.
                return edit ? edit->text() : d.replaceText();
            },
            [](TReplaceDialog& d, const QString& v) {
                d.setReplaceText(v);
                if (auto* edit = d.window() ? d.window()->findChild<QLineEdit*>(QStringLiteral("ReplaceText")) : nullptr)
                    edit->setText(v);
            })
        .event("OnReplace");
}

} // namespace ql::comp
