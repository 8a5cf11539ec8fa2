/*
 * Hands out page numbers by growing one written-flag per page and writes each page at its own
 * offset by seeking. At the end it checks that no page handed out was left unwritten, so pages can
 * be reserved early and filled later in any order.
 */
#include "JetPageFile.h"

#include "JetFailure.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>

namespace ql::jet {

PageFile::PageFile(QIODevice& device, QString fileName)
    : m_device(device)
    , m_fileName(std::move(fileName))
{
}

uint32_t PageFile::allocate()
{
    return allocateRun(1);
}

uint32_t PageFile::allocateRun(int count)
{
    const uint32_t first = pageCount();
    // kMaxPages is 2^30 / 2048 = 524288 pages, which is the 1 GiB limit.
    if (first + uint32_t(count) > kMaxPages)
        failFileTooLarge();
    m_written.resize(m_written.size() + size_t(count), false);
    return first;
}

void PageFile::write(uint32_t page, std::string_view bytes)
{
    Q_ASSERT(page < pageCount() && !m_written[page] && bytes.size() == size_t(kPageSize));
    if (!m_device.seek(qint64(page) * kPageSize)
        || m_device.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        failWrite(m_fileName, m_device.errorString());
    // A page is marked only after a full write succeeded; a failed write throws before this line.
    m_written[page] = true;
}

void PageFile::checkComplete() const
{
    const auto missing = std::find(m_written.begin(), m_written.end(), false);
    if (missing != m_written.end())
        failWrite(m_fileName,
            QCoreApplication::translate("JetWriter", "страница %1 не записана").arg(missing - m_written.begin()));
}

} // namespace ql::jet
