/*
 * Keeps a list of trusted formula files in the editor's settings file and tracks, for one open
 * document, whether its stored formulas run, are asked about or are skipped. Files are listed as
 * absolute, cleaned paths under numbered keys of one section, and a lookup compares every key's
 * value with the wanted path. TFormulaTrust starts from Opened, which sets trust from that list;
 * Typed remembers the user's formulas while the document is untrusted, StoredFormulas turns the
 * trusted and refused flags into Run, Ask or Skip, and Answered records the user's reply, listing
 * the file on Yes.
 */
#include "FormulaTrust.h"

#include "EditorSettings.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace ql::kelmo {
namespace {

const QString kTrustSection = QStringLiteral("FormulaTrust");

} // namespace

QString FormulaTrustKey(const QString& fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

bool IsFormulaFileTrusted(const QString& fileName)
{
    // An unnamed document has no path to list, so it is never found in the list.
    if (fileName.isEmpty())
        return false;
    const QString wanted = FormulaTrustKey(fileName);
    const IniFile ini(EditorSettingsFile());
    // The keys are only slot numbers; a file is found by the path stored as the value.
    for (const QString& key : ini.readSection(kTrustSection))
        if (ini.readString(kTrustSection, key) == wanted)
            return true;
    return false;
}

bool TrustFormulaFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    // A path already listed is not written again, so the list holds no duplicates.
    if (IsFormulaFileTrusted(fileName))
        return true;
    IniFile ini(EditorSettingsFile());
    const QStringList keys = ini.readSection(kTrustSection);
    int next = 1;
    // The new key is one past the largest number in use: keys "1", "3" and "x" give max(1, 2, 4,
    // 1) = 4. A key that is not a number reads as 0, and gaps are not refilled.
    for (const QString& key : keys)
        next = std::max(next, key.toInt() + 1);
    return ini.writeString(kTrustSection, QString::number(next), FormulaTrustKey(fileName));
}

void TFormulaTrust::Opened(const QString& file)
{
    m_typed.clear();
    m_refused = false;
    // A document made in this window, with no file name, needs no trust.
    m_trusted = file.isEmpty() || IsFormulaFileTrusted(file);
}

bool HoldsFormulas(const TArrayList& base)
{
    // The loop stops at whichever is smaller, TableCount or kTableSlots.
    for (int t = 0; t < base.TableCount && t < kTableSlots; ++t) {
        const TCellListPtr& list = base.Lists[size_t(t)];
        if (!list)
            continue;
        for (const TCellEntry& entry : *list)
            if (entry.Object && !entry.Object->Formula.empty())
                return true;
    }
    return false;
}

void TFormulaTrust::Saved(const QString& file, bool holdsFormulas)
{
    if (holdsFormulas)
        TrustFormulaFile(file);
    m_trusted = true;
    m_refused = false;
}

void TFormulaTrust::Typed(int table, int col, int row, const AnsiString& formula)
{
    // Only an untrusted document needs to remember typed formulas; once it is trusted every
    // formula runs.
    if (!m_trusted)
        m_typed[{ table, col, row }] = formula;
}

bool TFormulaTrust::IsTyped(int table, int col, int row, const AnsiString& formula) const
{
    const auto it = m_typed.find({ table, col, row });
    // The text must match too, so a different formula that ends up in this cell is not taken for
    // the typed one.
    return it != m_typed.end() && it->second == formula;
}

FormulaPermission TFormulaTrust::StoredFormulas() const
{
    if (m_trusted)
        return FormulaPermission::Run;
    return m_refused ? FormulaPermission::Skip : FormulaPermission::Ask;
}

void TFormulaTrust::Answered(bool yes, const QString& fileName)
{
    if (!yes) {
        // A refusal keeps the typed formulas, so the user's own work still runs while stored
        // formulas are skipped.
        m_refused = true;
        return;
    }
    m_trusted = true;
    m_typed.clear();
    // Without a file name the trust lasts for this opening only.
    if (!fileName.isEmpty())
        TrustFormulaFile(fileName);
}

} // namespace ql::kelmo
