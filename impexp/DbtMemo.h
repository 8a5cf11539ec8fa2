#pragma once
// The memo texts of a DBF table, kept in a ".dbt" file beside it; a memo field of a record
// holds the number of the memo's first block.
//
// The file is a row of blocks, block 0 being the header. dBase III blocks are 512 bytes and
// a memo runs to its first 0x1A byte (one the file ends inside has lost its end: damaged);
// dBase IV files give the block size in bytes 20-21 of the header and start each memo with
// FF FF 08 00 and its length (the 8 bytes included).
// Every number read from the file is checked against the file's size, so a damaged file
// gives a reason, never a read beyond it.
#include "Conversions.h"
#include "AnsiText.h"

#include <QFile>
#include <QString>
#include <optional>
#include <string_view>

namespace ql::impexp {

class DbtMemo {
public:
    // The memo file beside a DBF file: its name with ".dbt" or ".DBT"; none when missing.
    static std::optional<QString> besideTable(const QString& dbfPath);

    // dBaseIV: the DBF file's version byte marks a dBase IV table (block size from the header).
    ConversionOutcome open(const QString& path, bool dBaseIV);
    // The memo that a record's memo field refers to (ten digits with blanks, or four bytes
    // of a binary block number); blanks or block 0 are no memo.
    ConversionOutcome read(std::string_view field, AnsiString& text);

private:
    ConversionOutcome damaged(uint64_t block) const;

    QFile m_file;
    uint64_t m_size = 0;
    uint32_t m_blockSize = 512;
};

} // namespace ql::impexp
