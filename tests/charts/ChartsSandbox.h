#pragma once
// A program folder of its own for the viewer's tests: the exchange folder and the editor's
// settings file lie in a temporary folder, prompts are answered by the test, and the
// built-in texts, Qt's own, the language and the application title are back when a test ends.
#include "TestSupport.h"
#include "ChartDocument.h"
#include "ChartLanguage.h"
#include "ChartsPrompts.h"
#include "About.h"
#include "CrtLang.h"
#include "KelmoLang.h"
#include "TableFunc.h"
#include "XLColors.h"
#include "Folders.h"
#include "IniFile.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// One cell of a selection the editor hands over: its text and its background.
struct ExchangeCell {
    QString Text;
    ql::TColor Background = ql::clNone;
};
using ExchangeRows = std::vector<std::vector<ExchangeCell>>;

// What the editor writes for a chart: table 0 the cells row by row, table 1 the document path.
inline bool WriteExchangeBase(const QString& fileName, const ExchangeRows& rows, const QString& documentPath)
{
    ql::TArrayList base;
    ql::InitBase(base);
    base.StorageMode = ql::TStorageMode::Ordinary;
    base.WithFormatting = 1;
    const int cols = rows.empty() ? 0 : int(rows.front().size());
    int n = 0;
    for (const auto& row : rows)
        for (const ExchangeCell& cell : row) {
            auto obj = std::make_unique<ql::TGridObj>();
            auto format = std::make_shared<ql::TFormating>(ql::TFormating::Default());
            format->Color = cell.Background;
            obj->Formating = format;
            ql::PutCell(base.Lists[0], n++, ql::toAnsi(cell.Text), true, true, std::move(obj));
        }
    base.Tables[0].ColCount = cols;
    base.Tables[0].RowCount = int(rows.size());
    base.Tables[0].CellCount = n;
    ql::PutCell(base.Lists[1], 0, ql::toAnsi(documentPath), true, true, nullptr);
    base.Tables[1].CellCount = 1;
    base.TableCount = 2;
    const bool saved = ql::SaveBase(fileName, base, false);
    ql::ClearBase(base);
    return saved;
}

// The 3-column, 4-row selection of the checks: labels, then two series.
inline ExchangeRows ShopRows()
{
    return {
        { { "Хлеб" }, { "10" }, { "4" } },
        { { "Молоко" }, { "25,5" }, { "6" } },
        { { "Сыр" }, { "7" }, { "12" } },
        { { "Чай" }, { "14" }, { "3" } },
    };
}

// What the prompts were asked and what they answer.
struct PromptLog {
    std::optional<ql::charts::SeriesKind> GalleryAnswer;
    int GalleryShown = 0;
    QString OpenAnswer;
    QString SaveAnswer;
    int SaveAsked = 0;
    struct Message {
        bool Owned;
        QString Caption;
        QString Text;
    };
    std::vector<Message> Messages;

    ql::charts::ChartsPrompts Prompts()
    {
        ql::charts::ChartsPrompts p;
        p.ChooseSeries = [this](QWidget*) {
            ++GalleryShown;
            return GalleryAnswer;
        };
        p.OpenChartName = [this](QWidget*, const QString&) { return OpenAnswer; };
        p.SaveChartName = [this](QWidget*, const QString&) {
            ++SaveAsked;
            return SaveAnswer;
        };
        p.ShowMessage = [this](QWidget* parent, const QString& caption, const QString& text) {
            Messages.push_back({ parent != nullptr, caption, text });
        };
        return p;
    }
};

class ChartsSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedTitle = ql::ApplicationTitle();
        ql::setProgramFolderOverride(dir.path());
        // The editor's settings say Russian unless a test says otherwise: without them the viewer
        // would guess from the machine.
        setEditorLanguage(0);
    }

    void TearDown() override
    {
        ql::FreeLanguageResources();
        ql::SetQtLanguage(1);
        ql::charts::ChartLanguage = 0;
        ql::AboutLanguage = 0;
        ql::setProgramFolderOverride({});
        ql::SetApplicationTitle(savedTitle);
    }

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString exchangePath(const QString& name = QStringLiteral("tmp.mb")) const
    {
        return ql::exchangeFolder() + QLatin1Char('/') + name;
    }
    void setEditorLanguage(int language)
    {
        ql::IniFile ini(path(QStringLiteral("Kelmo.ini")));
        ASSERT_TRUE(ini.writeInteger(QStringLiteral("Setup"), QStringLiteral("Lang"), language));
    }

    QTemporaryDir dir;
    QString savedTitle;
    PromptLog prompts;
};
