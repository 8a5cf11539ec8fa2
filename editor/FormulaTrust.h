#pragma once
// Whose stored formulas F9 may run without asking. Formulas run as scripts with the user's
// rights, so those that came in a base from elsewhere are run only after the user said so:
//
// - a document made in this window, or read from a file that the settings list as trusted,
//   runs its formulas without a question;
// - a base this editor saved with formulas in it is trusted from then on (listed at the save;
//   one saved without any is not, so formulas added to it elsewhere still ask);
// - otherwise the first F9 that meets a stored formula asks once. Yes lists the file (an
//   unnamed document, such as an import, is trusted for this opening only); No skips the
//   stored formulas for this opening, without asking again;
// - formulas typed since the document was opened are the user's own and always run. A typed
//   formula is remembered with its text, so a stored formula that a row or column command
//   moved onto its position is not taken for it.
//
// The list is section "FormulaTrust" of the settings file: keys "1", "2", ... holding absolute
// file paths.
#include "AnsiText.h"
#include "TableFunc.h"

#include <QString>

#include <map>
#include <tuple>

namespace ql::kelmo {

// The form a file is listed under: its absolute, cleaned path.
QString FormulaTrustKey(const QString& fileName);
bool IsFormulaFileTrusted(const QString& fileName);
// Lists the file; false when the settings could not be written.
bool TrustFormulaFile(const QString& fileName);
// Some cell of some table of base holds a formula.
bool HoldsFormulas(const TArrayList& base);

enum class FormulaPermission : quint8 { Run, Ask, Skip };

class TFormulaTrust {
public:
    // A document read from file (empty: made here).
    void Opened(const QString& file);
    // The document was written to file by this editor; listed when it holds formulas.
    void Saved(const QString& file, bool holdsFormulas);
    // The user typed this formula into a cell of table t.
    void Typed(int table, int col, int row, const AnsiString& formula);
    bool IsTyped(int table, int col, int row, const AnsiString& formula) const;
    // What F9 does with the stored formulas of the document.
    FormulaPermission StoredFormulas() const;
    // The user's answer to the question; with a file name Yes is also listed in the settings.
    void Answered(bool yes, const QString& fileName);

private:
    bool m_trusted = true;
    bool m_refused = false;
    std::map<std::tuple<int, int, int>, AnsiString> m_typed;
};

} // namespace ql::kelmo
