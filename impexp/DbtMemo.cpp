/*
 * Reads memo texts out of a DBT file. besideTable finds the file next to a DBF table, open records
 * the file's size and block size, and read turns a record's memo field into a byte offset and
 * copies the memo out. At that offset, read uses the dBase IV length header when one is there and
 * otherwise scans for the end mark. open must come before read, and each failure comes back as a
 * ConversionOutcome that names the block.
 */
#include "DbtMemo.h"

#include "Texts.h"

#include <QFileInfo>
#include <cstring>

namespace ql::impexp {
namespace {

constexpr char kEndOfMemo = 0x1A;
constexpr size_t kChunk = 4096;

uint32_t le32(const char* p)
{
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v; // the files are little-endian, as is every machine this runs on
}

// Returns nullopt for a field that is neither four bytes nor digits with blanks; an empty or
// all-blank field gives 0, which read takes as no memo.
std::optional<uint64_t> blockNumber(std::string_view field)
{
    if (field.size() == 4) // a binary number
        return le32(field.data());
    uint64_t n = 0;
    bool digits = false;
    for (const char c : field) {
        if (c == ' ' || c == '\0')
            continue;
        // Stopping once n exceeds 2^40 keeps n * 10 + 9 from overflowing, and later keeps block
        // times any 16-bit block size within 64 bits.
        if (c < '0' || c > '9' || n > (uint64_t(1) << 40))
            return std::nullopt;
        n = n * 10 + uint64_t(c - '0');
        digits = true;
    }
    return digits ? n : 0;
}

} // namespace

std::optional<QString> DbtMemo::besideTable(const QString& dbfPath)
{
    const QFileInfo info(dbfPath);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    // The spellings are tried in this order, since file names can differ by case.
    for (const char* ext : { ".dbt", ".DBT", ".Dbt" }) {
        const QString path = stem + QLatin1String(ext);
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

ConversionOutcome DbtMemo::open(const QString& path, bool dBaseIV)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return ConversionOutcome::failed(ConversionReason::Failed, 0,
            Dravex::tr("Не удалось открыть файл примечаний «%1»: %2").arg(path, m_file.errorString()));
    m_size = uint64_t(m_file.size());
    // Reset on every open, so a dBase III file opened after a dBase IV one does not keep that
    // file's block size; an unreadable header or a size below 64 also leaves 512.
    m_blockSize = 512;
    if (dBaseIV) {
        char header[22] = {};
        if (m_file.read(header, sizeof header) == qint64(sizeof header)) {
            uint16_t size = 0;
            std::memcpy(&size, header + 20, 2);
            if (size >= 64)
                m_blockSize = size;
        }
    }
    return ConversionOutcome::done();
}

ConversionOutcome DbtMemo::damaged(uint64_t block) const
{
    return ConversionOutcome::failed(ConversionReason::Failed, 0,
        Dravex::tr("Файл примечаний «%1» повреждён (блок %2)")
            .arg(m_file.fileName(), QString::number(qulonglong(block))));
}

ConversionOutcome DbtMemo::read(std::string_view field, AnsiString& text)
{
    text.clear();
    const std::optional<uint64_t> block = blockNumber(field);
    if (!block)
        return ConversionOutcome::failed(ConversionReason::Failed, 0,
            Dravex::tr("Неверная ссылка на примечание: «%1»")
                .arg(QString::fromLatin1(field.data(), qsizetype(field.size())).trimmed()));
    if (*block == 0)
        return ConversionOutcome::done();
    // Block 3 with 512-byte blocks starts at byte 1536.
    const uint64_t start = *block * m_blockSize;
    if (start >= m_size || !m_file.seek(qint64(start)))
        return damaged(*block);
    char head[8] = {};
    const qint64 got = m_file.read(head, sizeof head);
    // Fewer than 8 bytes read, or a head without this mark, sends the memo to the dBase III path
    // below.
    if (got == 8 && uint8_t(head[0]) == 0xFF && uint8_t(head[1]) == 0xFF && head[2] == 0x08 && head[3] == 0) {
        const uint32_t length = le32(head + 4);
        // length counts the 8 header bytes, so a length of 20 gives 12 bytes of text; got == 8
        // means start + 8 fits in the file, and written as a subtraction no sum can overflow.
        if (length < 8 || length - 8 > m_size - start - 8)
            return damaged(*block);
        text.resize(length - 8);
        if (m_file.read(text.data(), qint64(text.size())) != qint64(text.size()))
            return damaged(*block);
        return ConversionOutcome::done();
    }
    // dBase III: up to the end mark.
    if (!m_file.seek(qint64(start)))
        return damaged(*block);
    char chunk[kChunk];
    for (;;) {
        const qint64 n = m_file.read(chunk, sizeof chunk);
        if (n < 0)
            return damaged(*block);
        const void* end = std::memchr(chunk, kEndOfMemo, size_t(n));
        if (end) {
            text.append(chunk, size_t(static_cast<const char*>(end) - chunk));
            return ConversionOutcome::done();
        }
        text.append(chunk, size_t(n));
        // A memo the file ends inside has lost its end.
        if (n < qint64(sizeof chunk))
            return damaged(*block);
    }
}

} // namespace ql::impexp
