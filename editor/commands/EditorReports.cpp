// The report command: a rich-text template filled with values of the document's stored
// tables and written beside the document.
//
// 1. The template is chosen; the document is saved, so the stored tables are what the user
//    sees (an unnamed document is named by the save dialog; without a name nothing follows).
// 2. The template is read by our RTF reader into a hidden document and filled there; the
//    template file itself is never written.
// 3. The report is named by the first filled line (or the document's name), made into a file
//    name of the document's folder, and written by our RTF writer with the template's
//    prologue; an existing report is replaced only when the user agrees.
#include "FileCommands.h"
#include "DocumentSession.h"
#include "FormEditBase.h"
#include "OutputCommands.h"
#include "OutputPrompts.h"
#include "ReportFill.h"
#include "ReportName.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "XLCell.h"
#include "XLSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStatusBar>
#include <QTabBar>
#include <QTextDocument>

namespace ql::kelmo {
namespace {

constexpr int kReportMessageMs = 15000;

bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

void CreateReportClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (!w.FinishCellEdit())
        return;
    const QString templateFile = OutputDialogs().OpenTemplateName(&w, w.Session().DialogFolder());
    if (templateFile.isEmpty())
        return;
    SaveDocument(c);
    if (c.Document.FileName().isEmpty())
        return;

    const QString caption = QCoreApplication::translate("OutputCommands", "Отчёт");
    QFile in(templateFile);
    if (!in.open(QIODevice::ReadOnly)) {
        Prompts().ShowMessage(&w, caption,
            QCoreApplication::translate("OutputCommands", "Шаблон «%1» не открывается: %2")
                .arg(templateFile, in.errorString()));
        return;
    }
    const QByteArray rtf = in.readAll();
    in.close();

    const WaitCursor wait;
    QTextDocument report;
    const richtext::RtfReadResult read = richtext::readRtf(rtf, report);
    if (!read.ok()) {
        const NormalCursor normal;
        Prompts().ShowMessage(&w, caption,
            QCoreApplication::translate("OutputCommands", "Шаблон «%1» не прочитан: %2")
                .arg(templateFile, read.status.Detail));
        return;
    }

    ReportData data;
    data.Base = &c.Document.Base();
    for (int t = 0; t < w.TabSet->count(); ++t)
        data.TableNames.push_back(toAnsi(w.TabSet->tabText(t)));
    data.TitleText = [&w](int col, int row) {
        TXLCell* cell = w.XLSheet1->FindCell(col, row);
        return cell ? fromAnsi(cell->GetAsString()) : QString();
    };
    ReportFiller filler(report, data);
    filler.FillDocument();

    const QFileInfo document(c.Document.FileName());
    const QString name = filler.FirstLine().isEmpty() ? document.completeBaseName() : filler.FirstLine();
    const ReportTarget target = ReportFilePath(document.absolutePath(), name);
    const NormalCursor normal;
    if (target.Problem != ReportNameProblem::None) {
        Prompts().ShowMessage(&w, caption,
            QCoreApplication::translate(
                "OutputCommands", "Из строки «%1» не получается имя файла отчёта. Отчёт не записан.")
                .arg(name.left(200)));
        return;
    }
    if (sameFile(target.Path, templateFile)) {
        Prompts().ShowMessage(&w, caption,
            QCoreApplication::translate(
                "OutputCommands", "Отчёт получил бы имя шаблона «%1»; шаблон не заменяется. Отчёт не записан.")
                .arg(target.Path));
        return;
    }
    if (QFileInfo::exists(target.Path) && !OutputDialogs().ReplaceReport(&w, target.Path))
        return;

    richtext::RtfWriteOptions options;
    options.prologue = &read.prologue;
    QSaveFile out(target.Path);
    if (!out.open(QIODevice::WriteOnly) || out.write(richtext::writeRtf(report, options)) < 0 || !out.commit()) {
        Prompts().ShowMessage(&w, caption,
            QCoreApplication::translate("OutputCommands", "Отчёт «%1» не записан: %2")
                .arg(target.Path, out.errorString()));
        return;
    }
    // The file's name comes from the data, so the user is told where it went.
    w.StatusBar->showMessage(
        QCoreApplication::translate("OutputCommands", "Отчёт записан: %1").arg(QDir::toNativeSeparators(target.Path)),
        kReportMessageMs);
}

} // namespace ql::kelmo
