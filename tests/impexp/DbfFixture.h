#pragma once
// DBF files made by the tests with shapelib, and memo files written byte by byte.
#include <QString>
#include <string>
#include <vector>

namespace dbftest {

struct FieldSpec {
    std::string name;
    char type = 'C';
    int width = 10;
    int decimals = 0;
};

struct RecordSpec {
    std::vector<std::string> values; // the field's bytes as stored (shapelib pads them)
    bool deleted = false;
};

// Creates path (a ".dbf" name) with the code page given as shapelib takes it ("LDID/201",
// "CP1251" for a ".cpg" file, or empty for none); true when shapelib wrote it.
bool writeDbf(const QString& path, const std::vector<FieldSpec>& fields, const std::vector<RecordSpec>& records,
    const std::string& codePage = "LDID/201");

// A field's stored bytes in a written file: (record, field) -> bytes, by reading the header.
struct DbfFile {
    std::string bytes;
    int headerLength = 0;
    int recordLength = 0;
    int records = 0;
    struct Field {
        std::string name;
        char type = 0;
        int width = 0;
    };
    std::vector<Field> fields;
    std::string value(int record, int field) const;
    bool deleted(int record) const;
};
DbfFile readDbf(const QString& path);

// A dBase III memo file: the memos from block 1 on, each ended by 0x1A 0x1A and padded to
// 512-byte blocks. blocks[i] receives the first block of memos[i].
std::string dbase3Memo(const std::vector<std::string>& memos, std::vector<int>& blocks);
// A dBase IV memo file with the given block size; each memo starts with FF FF 08 00 and its
// length.
std::string dbase4Memo(const std::vector<std::string>& memos, int blockSize, std::vector<int>& blocks);

// Windows-1251 bytes of a UTF-8 text.
std::string cp1251(const char* utf8);

} // namespace dbftest
