#pragma once
// The library dialog "Создание функции/скрипта": the user function library's entries listed by
// name, a new entry added or the selected one changed, entries taken over from another base,
// and OK writing the library (the user's copy) and rebuilding every window's application
// commands. The dialog edits the library in memory: after Cancel the changes it made stay there
// (and serve formulas) until the library is read again.
//
// The list shows only entries with a name, so a row is not an entry index: RowEntries() maps
// each row to the entry it shows, and "Изменить" changes that entry.
#include "CrtLang.h"
#include "FunctionLibraryEntries.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ql::kelmo {

class TScriptForm : public QDialog, public TLanguageForm {
    Q_OBJECT
public:
    // Lists the entries of the process's FunctionLibrary(), which the dialog edits.
    explicit TScriptForm(QWidget* parent = nullptr);

    void retranslateUi() override;

    // Shows the entry of the selected row in the fields.
    void ListBox1Click();
    // Appends the fields as a new entry (an empty name too) and empties them.
    void AddButtonClick();
    // Overwrites the entry of the selected row with the fields; nothing without a selection.
    void ReNameButtonClick();
    // Adds the entries of a chosen base whose names the library lacks (letter case aside).
    void SinhButtonClick();
    // Writes the library over the user's copy and reloads it; a failed write is reported and
    // the dialog stays open, nothing lost.
    void OkButtonClick();
    void CancelButtonClick();

    const std::vector<int>& RowEntries() const { return m_rowEntries; }

    QListWidget* ListBox1;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* Edit1; // name
    QLabel* Label2;
    QPlainTextEdit* Memo1; // script
    QCheckBox* AddBtnCheckBox;
    QPushButton* AddButton;
    QPushButton* ReNameButton;
    QPushButton* SinhButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    LibraryEntry typedEntry() const;
    void showEntry(const LibraryEntry& entry);
    void appendRow(int entry);

    TArrayList& m_library;
    std::vector<int> m_rowEntries;
};

} // namespace ql::kelmo
