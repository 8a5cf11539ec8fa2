#include "DocumentFile.h"

#include "AnsiText.h"
#include "SystemKeys.h"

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

BaseFileOutcome readInto(const QString& file, TArrayList& doc, const AnsiString& password, const TFileWork& run)
{
    BaseFileOutcome outcome;
    run([&] { outcome = LoadBaseFile(file, doc, password); });
    return outcome;
}

} // namespace

TDocumentRead ReadDocumentFile(
    const QString& file, const TArrayList& lengthsFrom, const TPasswordAsker& ask, const TFileWork& run)
{
    TDocumentRead result;
    std::unique_ptr<TArrayList> doc = freshDocument(lengthsFrom);
    const BaseFileOutcome probe = ProbeBaseFile(file);
    if (probe.What != BaseFileReason::PasswordNeeded) {
        result.Outcome = probe ? readInto(file, *doc, AnsiString(), run) : probe;
        if (result.Outcome) {
            doc->Password.clear();
            result.Base = std::move(doc);
        }
        return result;
    }
    // A base under the edit lock opens with the system key phrase; its Password is then the
    // edit password from its header.
    result.Outcome = readInto(file, *doc, systemKeyPhrase(), run);
    QString typed;
    while (result.Outcome.What == BaseFileReason::WrongPassword && result.Tries < kPasswordTries) {
        if (!ask(result.Tries++, typed)) {
            result.Cancelled = true;
            return result;
        }
        doc = freshDocument(lengthsFrom);
        result.Outcome = readInto(file, *doc, toAnsi(typed), run);
        if (result.Outcome)
            doc->Password = toAnsi(typed);
    }
    if (result.Outcome)
        result.Base = std::move(doc);
    return result;
}

} // namespace ql::kelmo
