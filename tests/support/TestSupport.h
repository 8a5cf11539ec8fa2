#pragma once
// Small helpers shared by the test binaries.
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace qltest {

// Path of a fixture under tests/data.
QString dataPath(const QString& relative);

// Whole contents of a file as bytes; empty when it cannot be read.
std::string readFileBytes(const QString& path);

// Writes bytes to a file, replacing it; returns false on failure.
bool writeFileBytes(const QString& path, const std::string& bytes);

// Delivers the events posted so far, deferred deletions included.
void processPosted();

} // namespace qltest
