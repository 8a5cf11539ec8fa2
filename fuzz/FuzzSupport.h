#pragma once
// What the fuzz targets share: a folder of the target's own for the files an input needs,
// and the way a target reports a finding.
#include <QByteArray>
#include <QString>
#include <string_view>

namespace qlfuzz {

// The folder, under TMPDIR (or /tmp): the prefix ("quickcell_fuzz"), "_" and the process id.
// Made on the first call, removed when the process ends; a folder of a process that is gone
// (stopped by a signal, or crashed) goes at the next start.
const QString& scratchFolder(const char* prefix);

// Writes bytes to a file, replacing it; false when that fails.
bool writeFile(const QString& path, std::string_view bytes);

// Prints what failed and ends the process, so that the fuzzer keeps the input.
[[noreturn]] void fail(const char* what, const QByteArray& detail = {});

} // namespace qlfuzz
