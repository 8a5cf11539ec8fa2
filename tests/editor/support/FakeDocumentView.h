#pragma once
// A view and an asker for the document session without a window (DocumentView.h): the view
// writes down what it was told to show, the asker answers from a script of answers (an
// unexpected question fails the test). Widget-free: the session's own tests use them in
// kelmocore's test binary; FakeEditorView.h builds the commands' view on the same recording.
#include "DocumentView.h"
#include "ShownTable.h"

#include "XLSheet.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

// The recording of the session's view; Base is the interface it implements (IDocumentView,
// or the commands' view that extends it).
template <typename Base> class FakeDocumentViewOf : public Base {
public:
    explicit FakeDocumentViewOf(ql::kelmo::TShownTable& table)
        : shownTable(table)
    {
    }

    bool FinishCellEdit() override
    {
        ++finishEditCalls;
        return editEnds;
    }
    bool IsReadOnly() const override { return readOnly; }
    void ShowReadOnly(bool on) override { readOnly = on; }
    void ReleaseSheet() override { ++sheetReleases; }
    void ShowTable(int table) override
    {
        shownTable.Show(table, false);
        tablesShown.push_back(table);
    }
    QString TabCaption(int table) const override { return table >= 0 && table < tabs.size() ? tabs[table] : QString(); }
    void SetTabs(const QStringList& captions, int current) override
    {
        tabs = captions;
        currentTab = current;
    }
    void SetCurrentCell(QPoint cell) override { currentCell = cell; }
    void ShowSelectionProps() override { ++selectionPropsShown; }
    void LeaveHeaderEditing() override { ++headerEditingLeft; }
    void ShowFileName() override { ++fileNameShown; }
    void ShowStorageMethod(ql::TStorageMode mode) override { storageShown = mode; }
    bool RunFileWork(const QString& progressText, const std::function<void()>& work) override
    {
        progressTexts << progressText;
        work();
        return false;
    }
    void RepaintSheet() override { ++repaints; }
    void WatchFile(bool on) override
    {
        watching = on;
        watchCalls.push_back(on);
    }
    void RememberFile(const QString& fileName) override { remembered << fileName; }

    ql::kelmo::TShownTable& shownTable;
    bool editEnds = true; // what FinishCellEdit answers
    int finishEditCalls = 0;
    bool readOnly = false;
    int sheetReleases = 0;
    std::vector<int> tablesShown;
    QStringList tabs { QStringLiteral("Таблица 1") };
    int currentTab = 0;
    QPoint currentCell;
    int selectionPropsShown = 0;
    int headerEditingLeft = 0;
    int fileNameShown = 0;
    std::optional<ql::TStorageMode> storageShown;
    QStringList progressTexts;
    int repaints = 0;
    bool watching = false;
    std::vector<bool> watchCalls;
    QStringList remembered;
};

using FakeDocumentView = FakeDocumentViewOf<ql::kelmo::IDocumentView>;

// The session's questions, answered from queues.
class FakeAsker : public ql::kelmo::IDocumentAsker {
public:
    ql::kelmo::SaveAnswer AskSave() override
    {
        ++saveQuestions;
        return next(saveAnswers, ql::kelmo::SaveAnswer::Cancel, "question about unsaved changes");
    }
    bool AskPassword(const QString& prompt, QString& typed) override
    {
        passwordPrompts << prompt;
        const std::optional<QString> answer = next(passwords, std::optional<QString>(), "password prompt");
        if (!answer)
            return false;
        typed = *answer;
        return true;
    }
    ql::kelmo::CutAnswer AskCutTexts(const QString& text) override
    {
        cutQuestions << text;
        return next(cutAnswers, ql::kelmo::CutAnswer::Cancel, "question about cut texts");
    }
    void ShowMessage(const QString& caption, const QString& text) override { messages.emplace_back(caption, text); }
    QString OpenFileName(const QString& folder) override
    {
        dialogFolders << folder;
        return next(openNames, QString(), "open dialog");
    }
    QString SaveFileName(const QString& folder, ql::kelmo::SaveFilter& filter) override
    {
        dialogFolders << folder;
        const auto [name, chosen] = next(saveNames, std::pair<QString, ql::kelmo::SaveFilter>(), "save dialog");
        filter = chosen;
        return name;
    }

    std::deque<ql::kelmo::SaveAnswer> saveAnswers;
    int saveQuestions = 0;
    std::deque<std::optional<QString>> passwords; // nullopt: Cancel
    QStringList passwordPrompts;
    std::deque<ql::kelmo::CutAnswer> cutAnswers;
    QStringList cutQuestions;
    std::vector<std::pair<QString, QString>> messages; // caption, text
    std::deque<QString> openNames;
    std::deque<std::pair<QString, ql::kelmo::SaveFilter>> saveNames; // empty name: Cancel
    QStringList dialogFolders;

private:
    template <typename T> static T next(std::deque<T>& answers, T none, const char* what)
    {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return none;
        }
        T answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};
