/*
 * Builds the library dialog around a reference to the process's function library, and every button
 * edits that library in place. The list widget and m_rowEntries grow together only through
 * appendRow, so row i shows entry m_rowEntries[i], and both the selection handler and the change
 * button translate the current row through that vector. The fields convert between Qt strings and
 * the library's ANSI strings. OK writes the library to the language's user file and then reloads
 * it. Cancel only closes the dialog, so in-memory edits stay.
 */
#include "ScriptForm.h"

#include "EditorPrompts.h"
#include "EditorWindows.h"
#include "DocumentSession.h"
#include "FormEditBase.h"
#include "FunctionLibrary.h"
#include "FunctionLibraryFile.h"
#include "ObjectNames.h"

#include "Langs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ql::kelmo {
namespace {

// Buttons never become default on focus; OkButton alone is made default, so Enter outside the memo
// presses OK.
QPushButton* namedButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TScriptForm::TScriptForm(QWidget* parent)
    : QDialog(parent)
    , m_library(FunctionLibrary())
{
    setObjectName(QLatin1String(names::FunctionLibraryDialog));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setMinimumWidth(180);
    GroupBox1 = new QGroupBox(this);
    Label1 = new QLabel(GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(GroupBox1);
    Memo1 = new QPlainTextEdit(GroupBox1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // No wrapping, so the script's lines show as they are stored.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumSize(360, 220);
    Label2->setBuddy(Memo1);
    AddBtnCheckBox = new QCheckBox(GroupBox1);
    AddBtnCheckBox->setObjectName(QStringLiteral("AddBtnCheckBox"));
    AddButton = namedButton(GroupBox1, "AddButton");
    ReNameButton = namedButton(GroupBox1, "ReNameButton");
    SinhButton = namedButton(this, "SinhButton");
    OkButton = namedButton(this, "OkButton");
    OkButton->setDefault(true);
    CancelButton = namedButton(this, "CancelButton");

    // Name and script span all three columns; the check box column stretches, which keeps the two
    // buttons at the right.
    auto* group = new QGridLayout(GroupBox1);
    group->addWidget(Label1, 0, 0, 1, 3);
    group->addWidget(Edit1, 1, 0, 1, 3);
    group->addWidget(Label2, 2, 0, 1, 3);
    group->addWidget(Memo1, 3, 0, 1, 3);
    group->addWidget(AddBtnCheckBox, 4, 0);
    group->addWidget(AddButton, 4, 1);
    group->addWidget(ReNameButton, 4, 2);
    group->setColumnStretch(0, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(ListBox1);
    top->addWidget(GroupBox1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SinhButton);
    bottom->addStretch(1);
    bottom->addWidget(OkButton);
    bottom->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // A fixed border: the dialog keeps the size its contents ask for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each listed entry index goes through appendRow, so rows and m_rowEntries start out aligned.
    for (const int entry : ListedLibraryEntries(m_library))
        appendRow(entry);

    // Row -1 means nothing is current, and then the fields are left as they are.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            ListBox1Click();
    });
    connect(AddButton, &QPushButton::clicked, this, &TScriptForm::AddButtonClick);
    connect(ReNameButton, &QPushButton::clicked, this, &TScriptForm::ReNameButtonClick);
    connect(SinhButton, &QPushButton::clicked, this, &TScriptForm::SinhButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TScriptForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TScriptForm::CancelButtonClick);
    // The widgets have no texts until this call sets them all.
    retranslateUi();
}

void TScriptForm::retranslateUi()
{
    setWindowTitle(tr("Создание функции/скрипта"));
    GroupBox1->setTitle(tr("Создать"));
    Label1->setText(tr("Название:"));
    Label2->setText(tr("Функция:"));
    AddBtnCheckBox->setText(tr("Добавить в меню"));
    AddButton->setText(tr("&Добавить"));
    ReNameButton->setText(tr("Изменить"));
    SinhButton->setText(tr("Синхронизировать"));
    OkButton->setText(tr("&Ok"));
    CancelButton->setText(tr("&Отмена"));
}

LibraryEntry TScriptForm::typedEntry() const
{
    return { toAnsi(Edit1->text()), toAnsi(Memo1->toPlainText()), AddBtnCheckBox->isChecked() };
}

void TScriptForm::showEntry(const LibraryEntry& entry)
{
    Edit1->setText(fromAnsi(entry.Name));
    // The library keeps line breaks as CR LF; the memo wants LF alone.
    QString script = fromAnsi(entry.Script);
    // For example "a\r\nb" becomes "a\nb".
    script.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(script);
    AddBtnCheckBox->setChecked(entry.InMenu);
}

void TScriptForm::appendRow(int entry)
{
    ListBox1->addItem(fromAnsi(LibraryEntryAt(m_library, entry).Name));
    // Every new row must be added here so that the vector stays one-to-one with the list.
    m_rowEntries.push_back(entry);
}

void TScriptForm::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    // Rejects both "no selection" and a row the vector does not cover.
    if (row < 0 || size_t(row) >= m_rowEntries.size())
        return;
    showEntry(LibraryEntryAt(m_library, m_rowEntries[size_t(row)]));
}

void TScriptForm::AddButtonClick()
{
    // AddLibraryEntry returns the new entry's index, which becomes the new last row; the fields
    // are then reset from a default-constructed entry.
    appendRow(AddLibraryEntry(m_library, typedEntry()));
    showEntry({});
}

void TScriptForm::ReNameButtonClick()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || size_t(row) >= m_rowEntries.size())
        return;
    const LibraryEntry entry = typedEntry();
    ChangeLibraryEntry(m_library, m_rowEntries[size_t(row)], entry);
    // The entry index of the row does not change, so only the row's text is updated from the typed
    // name.
    ListBox1->item(row)->setText(fromAnsi(entry.Name));
}

void TScriptForm::SinhButtonClick()
{
    TFormEditBase1* main = MainWindow();
    // Starts in the session's dialog folder when there is a main window, otherwise in an empty
    // folder.
    const QString file = Prompts().OpenBaseName(this, main ? main->Session().DialogFolder() : QString());
    if (file.isEmpty())
        return;
    TArrayList source;
    const BaseFileOutcome read = LoadBaseFile(file, source, AnsiString());
    // A failed read is reported and the library is left untouched.
    if (!read) {
        Prompts().ShowMessage(this, windowTitle(), BaseFileMessage(read, file));
        return;
    }
    // SyncLibraryFrom returns the indices of the entries it appended, in order; each one gets a
    // row.
    const std::vector<int> added = SyncLibraryFrom(m_library, source);
    for (const int entry : added)
        appendRow(entry);
    // The fields are cleared only when something was added.
    if (!added.empty())
        showEntry({});
}

void TScriptForm::OkButtonClick()
{
    // The file set follows the program language; its User file is the one written over and named
    // on failure.
    const FunctionLibraryFiles files = LibraryFilesFor(LanguageSuffix(ProgramLanguage));
    const BaseFileOutcome written = WriteFunctionLibrary(m_library, files);
    if (!written) {
        Prompts().ShowMessage(this, windowTitle(),
            tr("Библиотека функций не сохранена.") + QLatin1Char('\n') + BaseFileMessage(written, files.User));
        // Returning here keeps the dialog open, and the edited library stays in memory.
        return;
    }
    // The reload runs after the write has succeeded, so what is loaded is what was just written.
    TFormEditBase1::LoadFunctionLibrary();
    accept();
}

void TScriptForm::CancelButtonClick()
{
    // Only closes the dialog; changes already made through m_library are not undone.
    reject();
}

} // namespace ql::kelmo
