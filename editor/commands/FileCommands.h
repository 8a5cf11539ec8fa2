#pragma once
// The document's file: open, save, the edit lock and password, the storage method.
// Each command runs over a context (CommandContext.h), as a click on one of its places runs it.
#include "CommandContext.h"

namespace ql::kelmo {

void OpenDocument(TCommandContext& c);
// Save and Save as: true when the document was written (false also when the window is
// read-only or the open edit did not end); callers go on only once it is saved.
bool SaveDocument(TCommandContext& c);
bool SaveDocumentAs(TCommandContext& c);
void ToggleEditLock(TCommandContext& c);
void SetAccessPassword(TCommandContext& c);
void UseOrdinaryStorage(TCommandContext& c);
void UseFixedLengthStorage(TCommandContext& c);
void UseSharedFormatStorage(TCommandContext& c);
void EditDataLengths(TCommandContext& c);
void ApplyHeaderOption(TCommandContext& c);

} // namespace ql::kelmo
