#include "FileCommands.h"

#include "FormEditBase.h"

namespace ql::kelmo {

void OpenDocument(TCommandContext& c)
{
    c.Window.OpenButtonClick();
}

void SaveDocument(TCommandContext& c)
{
    c.Window.SaveButtonClick();
}

void SaveDocumentAs(TCommandContext& c)
{
    c.Window.SaveAsButtonClick();
}

void ToggleEditLock(TCommandContext& c)
{
    c.Window.ReadOnlyDocToolClick();
}

void SetAccessPassword(TCommandContext& c)
{
    c.Window.BlockDocToolClick();
}

void UseOrdinaryStorage(TCommandContext& c)
{
    c.Window.ChooseStorageMethod(TStorageMode::Ordinary);
}

void UseFixedLengthStorage(TCommandContext& c)
{
    c.Window.ChooseStorageMethod(TStorageMode::FixedLength);
}

void UseSharedFormatStorage(TCommandContext& c)
{
    c.Window.ChooseStorageMethod(TStorageMode::SharedFormats);
}

void EditDataLengths(TCommandContext& c)
{
    c.Window.LenPoleMenuClick();
}

void ApplyHeaderOption(TCommandContext& c)
{
    c.Window.CreateHeadMenuClick();
}

} // namespace ql::kelmo
