#include "FunctionLibraryFile.h"

#include "Folders.h"

#include <QFileInfo>

namespace ql::kelmo {

QString FunctionLibraryFileName(const QString& folder, const QString& languageSuffix)
{
    return folder + QStringLiteral("/Func") + languageSuffix + QStringLiteral(".mb");
}

QString FunctionLibraryFiles::ToRead() const
{
    if (!User.isEmpty() && QFileInfo(User).isFile())
        return User;
    if (!Shipped.isEmpty() && QFileInfo(Shipped).isFile())
        return Shipped;
    return {};
}

FunctionLibraryFiles LibraryFilesFor(const QString& languageSuffix)
{
    return { FunctionLibraryFileName(programFolder(), languageSuffix),
        FunctionLibraryFileName(userDataFolder(), languageSuffix) };
}

std::optional<BaseFileOutcome> ReadFunctionLibrary(TArrayList& library, const FunctionLibraryFiles& files)
{
    ClearBase(library);
    const QString file = files.ToRead();
    if (file.isEmpty()) {
        library.StorageMode = TStorageMode(0);
        return std::nullopt;
    }
    return LoadBaseFile(file, library, AnsiString());
}

BaseFileOutcome WriteFunctionLibrary(TArrayList& library, const FunctionLibraryFiles& files)
{
    if (files.User.isEmpty())
        return BaseFileOutcome::failed(BaseFileReason::NotFound);
    return SaveBaseFile(files.User, library, false);
}

} // namespace ql::kelmo
