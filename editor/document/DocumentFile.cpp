/*
 * Reads a base file into a fresh record: first before any prompt, then, while the outcome still
 * asks for a password, with what the asker returns, at most kPasswordTries times. Each attempt
 * runs through the caller's runner on a new record.
 */
#include "DocumentFile.h"

#include "AnsiText.h"
#include "BaseOpen.h"

namespace ql::kelmo {
namespace {

// A new record with the lengths of `current`, which a base of another storage mode does not carry.
std::unique_ptr<TArrayList> freshDocument(const TArrayList& current)
{
    auto doc = std::make_unique<TArrayList>();
    doc->DefaultFieldLength = current.DefaultFieldLength;
    doc->FontNameLength = current.FontNameLength;
    doc->FormatLength = current.FormatLength;
    doc->FormulaLength = current.FormulaLength;
    doc->HintLength = current.HintLength;
    doc->LinkLength = current.LinkLength;
    return doc;
}

} // namespace

TDocumentRead ReadDocumentFile(
    const QString& file, const TArrayList& lengthsFrom, const TPasswordAsker& ask, const TFileWork& run)
{
    TDocumentRead result;
    std::unique_ptr<TArrayList> doc = freshDocument(lengthsFrom);
    run([&] { result.Outcome = OpenBase(file, *doc, AnsiString()); });
    QString typed;
    while (AsksForPassword(result.Outcome) && result.Tries < kPasswordTries) {
        if (!ask(result.Tries++, typed)) {
            result.Cancelled = true;
            return result;
        }
        // A new record per attempt, so nothing a failed read left behind carries into the next.
        doc = freshDocument(lengthsFrom);
        const AnsiString password = toAnsi(typed);
        run([&] { result.Outcome = OpenBase(file, *doc, password); });
    }
    // Base stays null on failure; after five wrong passwords Tries is 5 and EndedAtPrompt() holds.
    if (result.Outcome)
        result.Base = std::move(doc);
    return result;
}

} // namespace ql::kelmo
