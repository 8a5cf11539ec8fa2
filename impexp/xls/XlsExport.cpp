/*
 * Builds a workbook file in memory and turns every failure into an outcome: an XlsError gives its
 * own reason as a refusal, std::bad_alloc gives OutOfMemory, and any other std::exception gives a
 * refusal with its text. ExportXls writes the bytes through QSaveFile, so the target changes only
 * on commit.
 */
#include "BiffFormat.h"
#include "XlsContainer.h"
#include "XlsConvert.h"
#include "XlsTexts.h"
#include "XlsWriter.h"

#include <QFileInfo>
#include <QSaveFile>
#include <new>

namespace ql {

XlsOutcome ExportXlsBytes(const TArrayList& base, std::string& out)
{
    try {
        out = xls::writeWorkbookFile(xls::writeWorkbookStream(base));
        return XlsOutcome::done();
    } catch (const xls::XlsError& e) {
        return XlsOutcome::failed(XlsReason::Refused, 0, e.reason());
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught before std::exception, which would otherwise report it as a refusal.
        return XlsOutcome::failed(
            XlsReason::OutOfMemory, 0, XlsTexts::tr("Недостаточно памяти, чтобы записать книгу Excel."));
    } catch (const std::exception& e) {
        return XlsOutcome::failed(XlsReason::Refused, 0,
            XlsTexts::tr("Книгу Excel не удалось записать: %1").arg(QString::fromUtf8(e.what())));
    }
}

XlsOutcome ExportXls(const TArrayList& base, int /*tableIndex*/, const QString& dest)
{
    std::string bytes;
    if (XlsOutcome built = ExportXlsBytes(base, bytes); !built)
        return built;
    // The new file goes beside the target and replaces it only once it is complete.
    QSaveFile file(dest);
    const QString name = QFileInfo(dest).fileName();
    if (!file.open(QIODevice::WriteOnly))
        return XlsOutcome::failed(
            XlsReason::WriteFailed, 0, XlsTexts::tr("Не удалось записать «%1»: %2.").arg(name, file.errorString()));
    // A short write skips commit(), and QSaveFile then discards the new file, leaving the target
    // as it was.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        return XlsOutcome::failed(
            XlsReason::WriteFailed, 0, XlsTexts::tr("Не удалось записать «%1»: %2.").arg(name, file.errorString()));
    return XlsOutcome::done();
}

} // namespace ql
