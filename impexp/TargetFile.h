#pragma once
// Writing a file that replaces another only once it is complete. The new file is made
// beside the target (same folder, so the rename cannot cross file systems) under a unique
// name ending in the given suffix (shapelib derives its names from the extension), the
// writer fills it, and commit() flushes it to the disk and renames it over the target,
// which keeps the old file's permissions. Until then the target is untouched; a scratch
// file that was not committed is removed.
#include "Conversions.h"

#include <QString>

namespace ql::impexp {

class TargetFile {
public:
    TargetFile(QString target, QString suffix);
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    // Reserves the scratch file (created empty).
    ConversionOutcome create();
    const QString& scratchPath() const { return m_scratch; }
    const QString& target() const { return m_target; }
    ConversionOutcome commit();

private:
    QString m_target;
    QString m_suffix;
    QString m_scratch;
    bool m_committed = false;
};

// The reason text for an errno.
QString SystemReason(int error);

} // namespace ql::impexp
