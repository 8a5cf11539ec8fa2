#pragma once
// Whose stored formulas F9 may run, and whose links may change other base files, without
// asking. Formulas run as scripts with the user's rights and links of kinds 2 to 5 write into
// other files, so what came in a base from elsewhere acts only after the user said so. The
// decision belongs to the base's content, not to its name:
//
// - the content is the base's formulas and links with their places (ContentDigest); a base
//   is trusted when the settings hold its path with the digest of that content;
// - a document made in this window, or one without formulas and links, needs no trust;
// - otherwise the first F9 that meets a stored formula, or the first link write into another
//   base, asks once for the base. Yes lists the path with the digest of the content as it was
//   read (an unnamed document, such as an import, is trusted for this opening only); No holds
//   for that content until the user says Yes: F9 skips the stored formulas and links change
//   no other base, also after the document was saved;
// - another program's change of the file is other content: read again, it asks again;
// - a save lists the saved content only when the document was trusted (trusted content and
//   what the user typed since); a document still waiting for the answer, or refused, is not
//   listed, so its formulas ask again when it is opened again;
// - formulas typed, and links set with the links dialog, since the document was opened are
//   the user's own and always act. They are remembered with their texts, so a stored formula
//   or link that a row or column command moved onto their place is not taken for them.
//
// The list is section "FormulaTrust" of the settings file: keys "1", "2", ... each holding the
// digest (64 hexadecimal digits), a blank and the absolute path. An entry of an older form (the
// path alone) matches no content: such a base simply asks again.
#include "AnsiText.h"
#include "TableFunc.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <tuple>

namespace ql::kelmo {

// The form a file is listed under: its absolute, cleaned path.
QString FormulaTrustKey(const QString& fileName);
// The digest of what a base can do when trusted: every table's formulas and links (text and
// kind) with their places, as 64 hexadecimal digits.
QByteArray ContentDigest(const TArrayList& base);
// Some cell of some table of base holds a formula or a link.
bool HoldsFormulas(const TArrayList& base);
// The settings list the file with that content.
bool IsContentTrusted(const QString& fileName, const QByteArray& digest);
// Lists the file with that content, in place of what was listed for it; false when the
// settings could not be written.
bool TrustContent(const QString& fileName, const QByteArray& digest);

enum class FormulaPermission : quint8 { Run, Ask, Skip };

// Cells of the document with what the user made there since it was opened (a formula, a link).
class TOwnCells {
public:
    void Set(int table, int col, int row, const AnsiString& text) { m_cells[{ table, col, row }] = text; }
    bool Holds(int table, int col, int row, const AnsiString& text) const
    {
        const auto it = m_cells.find({ table, col, row });
        return it != m_cells.end() && it->second == text;
    }
    void Clear() { m_cells.clear(); }

private:
    std::map<std::tuple<int, int, int>, AnsiString> m_cells;
};

class TFormulaTrust {
public:
    // A document read from file (empty: made here) with that content.
    void Opened(const QString& file, const TArrayList& doc);
    // The document was written to file by this editor with that content.
    void Saved(const QString& file, const TArrayList& doc);
    // The user typed this formula into a cell of table t.
    void Typed(int table, int col, int row, const AnsiString& formula);
    bool IsTyped(int table, int col, int row, const AnsiString& formula) const;
    // The user set this link on a cell of table t with the links dialog.
    void LinkSet(int table, int col, int row, const AnsiString& link);
    bool IsOwnLink(int table, int col, int row, const AnsiString& link) const;
    // What F9 does with the stored formulas, and a link with another base, of the document.
    FormulaPermission StoredFormulas() const;
    // The user's answer to the question; with a file name Yes is also listed in the settings.
    void Answered(bool yes, const QString& fileName);

private:
    bool m_trusted = true;
    bool m_refused = false;
    // The content the document's file holds as far as this window knows: as read, or as saved.
    QByteArray m_digest;
    TOwnCells m_typed;
    TOwnCells m_links;
};

} // namespace ql::kelmo
