#pragma once
// The script editor window under test: the user's answers and dialogs replaced by recorded ones,
// the settings file and program folder in a temporary folder.
#include "ScriptEditorPrompts.h"
#include "ScriptEditorWindow.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace qlidetest {

struct Recorded {
    std::deque<ql::ide::SaveChoice> saveAnswers; // one per question; Cancel when none is left
    std::deque<QString> openNames;
    std::deque<QString> saveNames;
    bool yesNoAnswer = false;
    int saveQuestions = 0;
    QStringList messages; // "caption|text"
    QStringList started; // "program|arg1|arg2..."
    bool startSucceeds = true;
    int quits = 0;
};

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString writeScript(const QString& name, const std::string& bytes);
    std::unique_ptr<ql::ide::TFormEditorRunAndCompile> makeWindow(int tag = 0);
    void type(ql::ide::TFormEditorRunAndCompile& w, const QString& text);
    // The number of a process that has ended, as a program that a run ended leaves behind.
    static qint64 endedProcessId();

    QTemporaryDir m_dir;
    Recorded m_rec;
};

} // namespace qlidetest
