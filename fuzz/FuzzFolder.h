#pragma once
// A folder of the fuzz target's own for the files an input needs: under TMPDIR (or /tmp),
// the target's name, "_" and the process id. Made on first use, removed when the process
// ends; a folder of a process that is gone (stopped by a signal, or crashed) goes at the
// next start.
#include <QByteArray>
#include <QString>
#include <string_view>

namespace qlfuzz {

// The folder, made on the first call with the given prefix ("quickcell_fuzz").
const QString& scratchFolder(const char* prefix);

// Writes bytes to a file, replacing it; false when that fails.
bool writeFile(const QString& path, std::string_view bytes);

// Prints what failed and ends the process, so that the fuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QByteArray& detail = {});

} // namespace qlfuzz
