#pragma once
// Putting a new base file (and its index) in place of the old ones, the way QSaveFile does:
// write beside the target under a name no one else uses, flush, rename over the target.
//
// Names of our own making, beside the target, with one random token T per save:
//   <base>.T.ktmp     the new base being written
//   <index>.T.ktmp    the new index being written
//   <index>.T.kold    the old index, moved aside while the base is renamed into place
// Each scratch file is created with O_EXCL | O_NOFOLLOW (a planted file or link at the name
// makes the save fail, never write elsewhere) and stays locked (flock) by its writer, so a
// save of the same base in another process or thread never takes it for a leftover. Files
// of these names that nobody holds are what an interrupted save left; the next save of the
// same base removes them. Removing leftovers and creating scratch files, and later the
// renames, take a lock on the folder, so that a fresh scratch file is never taken for a
// leftover and two saves of one base put their base and index in place one after the other.
//
// Every system call that can fail on the way passes a fault hook first, so that tests can
// make any step fail with any errno without planting anything on the disk.
#include "BaseOutcome.h"

#include <QString>
#include <functional>
#include <string_view>

namespace ql {

enum class BaseFileStep {
    Create, // a scratch file is created (path: the scratch file)
    Write, // its bytes are written (path: the scratch file)
    Sync, // it is flushed to the disk (path: the scratch file)
    ReadBack, // it is read back and compared with what was written (path: the scratch file)
    Rename, // a file is renamed (path: the new name: the target, the index, or the aside name)
};

// Called before each step: 0 lets it run; an errno value makes it fail with that error.
using BaseFileFaultHook = std::function<int(BaseFileStep step, const QString& path)>;

// Installs the hook for every later save in the process (tests only); an empty one removes it.
void SetBaseFileFaultHook(BaseFileFaultHook hook);

// What the index of a save is to become.
enum class IndexAction {
    Keep, // no index is involved (a file that is no base, or CryptFile's copy)
    Write, // the new index replaces the old one
    Remove, // the old index is removed
};

// Replaces target by bytes and, per action, the index at indexName by index. Each scratch
// file is read back before anything is renamed: one that does not hold exactly its bytes
// fails the save with NotReadBack. On any failure
// before the base is renamed, the old base and the old index are left as they were. The
// index is moved aside before the base is renamed, so that it never describes another base.
// Leftovers of interrupted saves of this target are removed first.
BaseFileOutcome ReplaceBaseFiles(const QString& target, std::string_view bytes, IndexAction action,
    const QString& indexName = {}, std::string_view index = {});

} // namespace ql
