#pragma once
// A program folder of its own for editor tests: the tests act as the program "Kelmo" with its
// settings file in a temporary folder, every question to the user is answered from a script
// of answers (an unexpected question fails the test), and every window is gone when a test
// ends.
#include "DocumentSession.h"
#include "EditorPrompts.h"
#include "EditorSettings.h"
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "StartPage.h"

#include "Folders.h"
#include "IniFile.h"
#include "Langs.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Runs a command over the window, as a click on one of its places does; a test also reaches
// a command this way while its action is disabled, to see the command's own refusal.
inline void RunCommand(ql::kelmo::TCommandRun command, ql::kelmo::TFormEditBase1& w)
{
    ql::kelmo::TCommandContext c = w.Context();
    command(c);
}

// What the editor asked and what the test answers.
struct FakePrompts {
    std::deque<ql::kelmo::SaveAnswer> saveAnswers;
    int askSaveCount = 0;
    std::vector<std::pair<QString, QString>> messages; // caption, text
    std::deque<std::optional<QString>> passwords; // nullopt: Cancel
    int passwordPrompts = 0;
    QStringList passwordStartTexts; // what each prompt showed when it opened
    QStringList passwordPromptTexts; // the prompt text of each
    std::deque<QString> openNames;
    std::deque<std::pair<QString, ql::kelmo::SaveFilter>> saveNames; // empty name: Cancel
    int saveDialogs = 0;
    std::deque<QString> folders;
    std::optional<ql::kelmo::DataLengthTexts> dataLengths;
    std::deque<std::optional<QString>> texts; // answers of text prompts; nullopt: Cancel
    QStringList textCaptions; // the caption of each text prompt
    std::deque<bool> yesNo; // answers of Yes/No questions
    QStringList questions; // the text of each Yes/No question
    std::deque<std::optional<std::pair<QString, QString>>> tableCopies; // name and columns; nullopt: Cancel
    QStringList copyStartNames; // the name each copy dialog opened with
    QStringList openedWithDesktop;
    bool desktopOpens = true;
    QStringList started;
    bool startSucceeds = true;
    int quits = 0;
    std::deque<ql::kelmo::CutAnswer> cutAnswers;
    QStringList cutQuestions; // the text of each question about cut texts
    std::deque<bool> reloadAnswers; // true: read the changed file again
    int reloadQuestions = 0;

    ql::kelmo::EditorPrompts make()
    {
        using namespace ql::kelmo;
        EditorPrompts p;
        p.AskSave = [this](QWidget*) {
            ++askSaveCount;
            if (saveAnswers.empty()) {
                ADD_FAILURE() << "unexpected question about unsaved changes";
                return SaveAnswer::Cancel;
            }
            const SaveAnswer a = saveAnswers.front();
            saveAnswers.pop_front();
            return a;
        };
        p.AskReload = [this](QWidget*, const QString&) {
            ++reloadQuestions;
            if (reloadAnswers.empty()) {
                ADD_FAILURE() << "unexpected question about reloading";
                return false;
            }
            const bool a = reloadAnswers.front();
            reloadAnswers.pop_front();
            return a;
        };
        p.ShowMessage
            = [this](QWidget*, const QString& caption, const QString& text) { messages.emplace_back(caption, text); };
        p.AskPassword = [this](QWidget*, const QString& prompt, QString& value) {
            ++passwordPrompts;
            passwordStartTexts << value;
            passwordPromptTexts << prompt;
            if (passwords.empty()) {
                ADD_FAILURE() << "unexpected password prompt";
                return false;
            }
            const std::optional<QString> a = passwords.front();
            passwords.pop_front();
            if (!a)
                return false;
            value = *a;
            return true;
        };
        p.OpenBaseName = [this](QWidget*, const QString&) {
            if (openNames.empty()) {
                ADD_FAILURE() << "unexpected open dialog";
                return QString();
            }
            const QString name = openNames.front();
            openNames.pop_front();
            return name;
        };
        p.SaveBaseName = [this](QWidget*, const QString&, SaveFilter& filter) {
            ++saveDialogs;
            if (saveNames.empty()) {
                ADD_FAILURE() << "unexpected save dialog";
                return QString();
            }
            const auto [name, chosen] = saveNames.front();
            saveNames.pop_front();
            filter = chosen;
            return name;
        };
        p.ChooseFolder = [this](QWidget*, const QString&, const QString&) {
            if (folders.empty())
                return QString();
            const QString f = folders.front();
            folders.pop_front();
            return f;
        };
        p.EditDataLengths = [this](QWidget*, DataLengthTexts& values) {
            if (!dataLengths)
                return false;
            values = *dataLengths;
            return true;
        };
        p.AskText = [this](QWidget*, const QString& caption, const QString&, QString& value) {
            textCaptions << caption;
            if (texts.empty()) {
                ADD_FAILURE() << "unexpected text prompt " << caption.toStdString();
                return false;
            }
            const std::optional<QString> a = texts.front();
            texts.pop_front();
            if (!a)
                return false;
            value = *a;
            return true;
        };
        p.AskYesNo = [this](QWidget*, const QString&, const QString& text) {
            questions << text;
            if (yesNo.empty()) {
                ADD_FAILURE() << "unexpected question " << text.toStdString();
                return false;
            }
            const bool a = yesNo.front();
            yesNo.pop_front();
            return a;
        };
        p.AskCutTexts = [this](QWidget*, const QString& text) {
            cutQuestions << text;
            if (cutAnswers.empty()) {
                ADD_FAILURE() << "unexpected question about cut texts " << text.toStdString();
                return CutAnswer::Cancel;
            }
            const CutAnswer a = cutAnswers.front();
            cutAnswers.pop_front();
            return a;
        };
        p.AskTableCopy = [this](QWidget*, QString& name, QString& columns) {
            copyStartNames << name;
            if (tableCopies.empty()) {
                ADD_FAILURE() << "unexpected copy dialog";
                return false;
            }
            const auto a = tableCopies.front();
            tableCopies.pop_front();
            if (!a)
                return false;
            name = a->first;
            columns = a->second;
            return true;
        };
        p.OpenWithDesktop = [this](const QString& file) {
            openedWithDesktop << file;
            return desktopOpens;
        };
        p.StartProgram = [this](const QString& program) {
            started << program;
            return startSucceeds;
        };
        p.Quit = [this] { ++quits; };
        return p;
    }
};

class EditorSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ql::setProgramFolderOverride(dir.path());
        ql::SetProgramNameOverride(QStringLiteral("Kelmo"));
        ql::kelmo::ResetWindowTable();
        ql::kelmo::ProgramLanguage = 0;
        ql::kelmo::SetEditorPrompts(prompts.make());
    }

    void TearDown() override
    {
        using namespace ql::kelmo;
        for (int slot = kWindowSlots - 1; slot >= 0; --slot)
            delete EditorWindows[size_t(slot)].data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetWindowTable();
        SetEditorPrompts(EditorPrompts::Dialogs());
        ql::kelmo::SetIncludeFolder({});
        ql::SetProgramNameOverride({});
        ql::setProgramFolderOverride({});
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString iniPath() const { return path(QStringLiteral("Kelmo.ini")); }
    ql::IniFile ini() const { return ql::IniFile(iniPath()); }

    // The main window in slot 0, as start-up makes it.
    ql::kelmo::TFormEditBase1* startMain(const QString& file = {})
    {
        auto* w = new ql::kelmo::TFormEditBase1(ql::kelmo::kMainSlot, file);
        ql::kelmo::WindowHighWater = 1;
        return w;
    }

    // Lets deferred deletes run, so closed windows are gone.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir dir;
    FakePrompts prompts;
};
