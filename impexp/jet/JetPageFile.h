#pragma once
// The file being written, page by page.
//
// Invariants: pages are numbered in the order they are handed out; every page handed out
// is written exactly once, in any order; the file is complete when the two counts agree
// (checkComplete), so no page of zeros left by a forgotten write reaches a reader.
#include "JetFormat.h"

#include <QString>
#include <string_view>
#include <vector>

class QIODevice;

namespace ql::jet {

class PageFile {
public:
    // device: open for writing and seekable; fileName only names it in messages.
    PageFile(QIODevice& device, QString fileName);

    // A new page number; fails when the database would outgrow a Jet 3 file.
    uint32_t allocate();
    // count consecutive page numbers, the first returned.
    uint32_t allocateRun(int count);
    void write(uint32_t page, std::string_view bytes);

    uint32_t pageCount() const { return uint32_t(m_written.size()); }
    // Fails when a page handed out was never written.
    void checkComplete() const;

private:
    QIODevice& m_device;
    QString m_fileName;
    std::vector<bool> m_written;
};

} // namespace ql::jet
