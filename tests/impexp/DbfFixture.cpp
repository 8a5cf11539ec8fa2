/*
 * Builds DBF inputs for the import tests and reads DBF headers back for the export tests. writeDbf
 * has shapelib create a table from field specs, raw stored values, deletion marks and a code page.
 * readDbf parses the header by hand into a DbfFile, whose value and deleted then find a record's
 * bytes by offset. dbase3Memo and dbase4Memo lay out memo files byte by byte and report each
 * memo's first block, which the tests write as references into a memo field.
 */
#include "DbfFixture.h"

#include "TestSupport.h"
#include "AnsiText.h"

#include <QFile>
#include <cstring>
#include <shapefil.h>

namespace dbftest {

bool writeDbf(const QString& path, const std::vector<FieldSpec>& fields, const std::vector<RecordSpec>& records,
    const std::string& codePage)
{
    // An empty code page passes null, so shapelib is given no code page at all, as the header's
    // contract says.
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), codePage.empty() ? nullptr : codePage.c_str());
    if (!h)
        return false;
    bool ok = true;
    for (const FieldSpec& f : fields)
        ok = ok && DBFAddNativeFieldType(h, f.name.c_str(), f.type, f.width, f.decimals) >= 0;
    for (size_t r = 0; r < records.size(); ++r) {
        for (size_t f = 0; f < fields.size(); ++f) {
            // A record with fewer values than fields gets empty values for the rest.
            const std::string& v = f < records[r].values.size() ? records[r].values[f] : std::string();
            ok = ok && DBFWriteAttributeDirectly(h, int(r), int(f), const_cast<char*>(v.c_str()));
        }
        if (records[r].deleted)
            ok = ok && DBFMarkRecordDeleted(h, int(r), 1);
    }
    DBFClose(h);
    return ok;
}

DbfFile readDbf(const QString& path)
{
    DbfFile d;
    d.bytes = qltest::readFileBytes(path);
    // A file shorter than the 32-byte fixed header fills only bytes, with zero counts and no
    // fields.
    if (d.bytes.size() < 32)
        return d;
    const auto u16 = [&](size_t at) { return int(uint8_t(d.bytes[at])) | int(uint8_t(d.bytes[at + 1])) << 8; };
    // Little-endian: the 32-bit record count is at bytes 4–7, the header length at 8 and the
    // record length at 10.
    d.records = u16(4) | u16(6) << 16;
    d.headerLength = u16(8);
    d.recordLength = u16(10);
    // There is one 32-byte descriptor per field, from offset 32 up to the 0x0D terminator or the
    // end of the bytes.
    for (size_t at = 32; at + 32 <= d.bytes.size() && d.bytes[at] != '\r'; at += 32) {
        DbfFile::Field f;
        f.name = std::string(d.bytes.c_str() + at, strnlen(d.bytes.c_str() + at, 11));
        f.type = d.bytes[at + 11];
        f.width = uint8_t(d.bytes[at + 16]);
        d.fields.push_back(f);
    }
    return d;
}

std::string DbfFile::value(int record, int field) const
{
    // Skips the header, the earlier records and the deletion-flag byte, then the widths of earlier
    // fields. For example, with header 161, record 38 and a first field 20 wide, value(2, 1)
    // starts at 161 + 76 + 1 + 20 = 258.
    size_t at = size_t(headerLength) + size_t(record) * size_t(recordLength) + 1;
    for (int f = 0; f < field; ++f)
        at += size_t(fields[size_t(f)].width);
    return bytes.substr(at, size_t(fields[size_t(field)].width));
}

bool DbfFile::deleted(int record) const
{
    // A record's first byte is its deletion flag.
    return bytes[size_t(headerLength) + size_t(record) * size_t(recordLength)] == '*';
}

std::string dbase3Memo(const std::vector<std::string>& memos, std::vector<int>& blocks)
{
    // Block 0 is the header, so the first memo lands in block 1. blocks is appended to and never
    // cleared.
    std::string file(512, '\0');
    for (const std::string& m : memos) {
        blocks.push_back(int(file.size() / 512));
        file += m + "\x1A\x1A";
        // For example, a 705-byte memo plus its two marks is 707 bytes; starting at 1024, it pads
        // the file to 2048.
        file.resize((file.size() + 511) / 512 * 512, '\0');
    }
    const uint32_t next = uint32_t(file.size() / 512);
    // The next free block is written in host byte order.
    std::memcpy(file.data(), &next, 4);
    return file;
}

std::string dbase4Memo(const std::vector<std::string>& memos, int blockSize, std::vector<int>& blocks)
{
    std::string file(size_t(blockSize), '\0');
    const uint16_t size = uint16_t(blockSize);
    std::memcpy(file.data() + 20, &size, 2);
    for (const std::string& m : memos) {
        blocks.push_back(int(file.size() / size_t(blockSize)));
        // The length counts the 8-byte prefix as well as the text.
        const uint32_t length = uint32_t(m.size() + 8);
        file += std::string("\xFF\xFF\x08\x00", 4);
        file.append(reinterpret_cast<const char*>(&length), 4);
        file += m;
        file.resize((file.size() + size_t(blockSize) - 1) / size_t(blockSize) * size_t(blockSize), '\0');
    }
    const uint32_t next = uint32_t(file.size() / size_t(blockSize));
    std::memcpy(file.data(), &next, 4);
    return file;
}

std::string cp1251(const char* utf8)
{
    return ql::toAnsi(QString::fromUtf8(utf8));
}

} // namespace dbftest
