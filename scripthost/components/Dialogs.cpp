/*
 * Backs the open and save dialog components. Execute builds a non-native QFileDialog from the
 * component's fields and runs it modally inside a ModalScope. When the user accepts with a
 * selection, it writes the chosen paths back into fileName, the files list and filterIndex.
 * Options bits are tested by their ordinal in OpenOption, which follows the order of the
 * TOpenOption names registered in declareDialogClasses, so a set that scripts store through
 * Options reads directly as these bits. TSaveDialog differs only through saving(), which switches
 * the accept and file modes.
 */
#include "Dialogs.h"

#include "ClassInfo.h"
#include "Component.h"
#include "IncludeItemFilter.h"
#include "ModalLoops.h"
#include "Strings.h"

#include <QFileDialog>
#include <QFileInfo>

namespace ql::comp {

namespace {

// Ordinals must stay in the order of the TOpenOption name list in declareDialogClasses: has()
// shifts by the ordinal, so reordering either list would make an Options bit test the wrong
// option.
enum OpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden
};

// Tests bit o of a set value; with the default options 524292 (bits 2 and 19), has(options,
// ofAllowMultiSelect) computes (524292 >> 6) & 1 = 8192 & 1 = 0.
bool has(int bits, OpenOption o)
{
    return (bits >> o) & 1;
}

} // namespace

// Starts with ofHideReadOnly and ofEnableSizing set, 4 | 524288 = 524292; the files list is owned
// here and freed by the destructor.
TOpenDialog::TOpenDialog(QObject* parent)
    : QObject(parent)
    , options((1 << ofHideReadOnly) | (1 << ofEnableSizing))
    , m_files(new TStringList)
{
}

TOpenDialog::~TOpenDialog()
{
    delete m_files;
}

TStringList& TOpenDialog::files()
{
    return *m_files;
}

QStringList TOpenDialog::nameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts[i + 1];
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(parts[i], masks.simplified());
    }
    return result;
}

// Raises OnShow before the dialog exists and OnClose whether or not a file was chosen; only
// acceptance with a non-empty selection changes fileName, the files list and filterIndex.
bool TOpenDialog::Execute(QWidget* owner)
{
    raiseEvent(this, "OnShow");
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts any name; opening takes several existing files with ofAllowMultiSelect,
    // otherwise one file that must exist only when ofFileMustExist is set.
    if (saving())
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (has(options, ofAllowMultiSelect))
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(has(options, ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Qt prompts before overwriting by default, so the prompt is turned off whenever
    // ofOverwritePrompt is clear.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !has(options, ofOverwritePrompt));
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex is 1-based: 2 selects the second filter, 0 or below maps to the first, and
        // an index past the end falls back to the first through value()'s default.
        dialog.selectNameFilter(filters.value(std::max(0, filterIndex - 1), filters.first()));
    }
    if (!defaultExt.isEmpty())
        dialog.setDefaultSuffix(defaultExt);
    // An explicit InitialDir wins; otherwise the current file's folder is used only when it
    // exists, and its name part is preselected either way.
    const QFileInfo current(fileName);
    if (!initialDir.isEmpty())
        dialog.setDirectory(initialDir);
    else if (!fileName.isEmpty() && current.dir().exists())
        dialog.setDirectory(current.absolutePath());
    if (!fileName.isEmpty())
        dialog.selectFile(current.fileName());
    // What the user does in the dialog, for the events scripts bind.
    connect(&dialog, &QFileDialog::directoryEntered, this, [this] { raiseEvent(this, "OnFolderChange"); });
    connect(&dialog, &QFileDialog::currentChanged, this, [this] { raiseEvent(this, "OnSelectionChange"); });
    connect(&dialog, &QFileDialog::filterSelected, this, [this] { raiseEvent(this, "OnTypeChange"); });
    connect(&dialog, &QFileDialog::filesSelected, this, [this] { raiseEvent(this, "OnCanClose"); });
    prepareDialog(dialog);
    // OnIncludeItem filtering is installed only when ofEnableIncludeNotify is set.
    if (has(options, ofEnableIncludeNotify))
        notifyIncludedItems(dialog, this);
    int answer = QDialog::Rejected;
    {
        // The scope is handed a callback that rejects this dialog; the inner block ends the scope
        // as soon as exec returns, before any result is read.
        const ModalScope scope([&dialog] { dialog.reject(); });
        answer = dialog.exec();
    }
    // Acceptance with nothing selected counts as a cancel and leaves fileName as it was.
    const bool chosen = answer == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (chosen) {
        const QStringList selected = dialog.selectedFiles();
        fileName = selected.first();
        m_files->Clear();
        for (const QString& f : selected)
            m_files->Add(f);
        // Converts back to 1-based: a filter text not found in the list gives indexOf -1, so
        // FilterIndex becomes 0.
        filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    }
    raiseEvent(this, "OnClose");
    return chosen;
}

// Registers TCommonDialog, TOpenDialog and TSaveDialog; Options is a set over TOpenOption that
// reads and writes the options field directly as its bit value.
void declareDialogClasses()
{
    ClassBuilder<QObject> common(declareClassInfo("TCommonDialog", "TComponent", Binding::QObject));
    // Ctl3D starts as true (ordinal 1); HelpContext spans the full signed 32-bit range.
    common.stored("Ctl3D", tBoolean(), PropValue::ofOrd(1))
        .stored("HelpContext", integerType("THelpContext", -2147483647 - 1, 2147483647))
        .event("OnClose")
        .event("OnShow");

    const TypeInfo& openOption = enumType("TOpenOption",
        { "ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
            "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
            "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
            "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing", "ofDontAddToRecent",
            "ofForceShowHidden" });
    ClassBuilder<TOpenDialog> open(
        declareClassInfo("TOpenDialog", "TCommonDialog", Binding::QObject, &TOpenDialog::staticMetaObject));
    open.info().createComponent = [](QObject*) -> QObject* { return new TOpenDialog; };
    open.text("DefaultExt", [](TOpenDialog& d) { return d.defaultExt; }, [](TOpenDialog& d, const QString& v) { d.defaultExt = v; })
        .text("FileName", [](TOpenDialog& d) { return d.fileName; }, [](TOpenDialog& d, const QString& v) { d.fileName = v; })
        .text("Filter", [](TOpenDialog& d) { return d.filter; }, [](TOpenDialog& d, const QString& v) { d.filter = v; })
        .integer("FilterIndex", [](TOpenDialog& d) { return d.filterIndex; }, [](TOpenDialog& d, int v) { d.filterIndex = v; })
        .text("InitialDir", [](TOpenDialog& d) { return d.initialDir; }, [](TOpenDialog& d, const QString& v) { d.initialDir = v; })
        .ord("Options", setType("TOpenOptions", openOption), [](TOpenDialog& d) { return int64_t(d.options); },
            [](TOpenDialog& d, int64_t v) { d.options = int(v); })
        .stored("OptionsEx", setType("TOpenOptionsEx", enumType("TOpenOptionEx", { "ofExNoPlacesBar" })))
        .text("Title", [](TOpenDialog& d) { return d.title; }, [](TOpenDialog& d, const QString& v) { d.title = v; })
        .event("OnCanClose", eventType("TCloseQueryEvent"))
        .event("OnFolderChange")
        .event("OnSelectionChange")
        .event("OnTypeChange")
        .event("OnIncludeItem", eventType("TIncludeItemEvent"));

    // TSaveDialog inherits all of TOpenDialog's properties; its factory creates the subclass, so
    // saving() is true for it.
    ClassInfo& save = declareClassInfo("TSaveDialog", "TOpenDialog", Binding::QObject, &TSaveDialog::staticMetaObject);
    save.createComponent = [](QObject*) -> QObject* { return new TSaveDialog; };
}

} // namespace ql::comp
