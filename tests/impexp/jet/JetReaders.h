#pragma once
// The independent readers that judge the Access files we write, each giving back what it
// read in one form: texts as Windows-1251 bytes, Null as nullopt.
//
// - libmdb, called directly (as the plug-in's Access import reads files);
// - the mdbtools command-line tools mdb-ver, mdb-tables, mdb-schema and mdb-export;
// - the npm package mdb-reader, run by node; installed into the build tree on first use
//   and skipped (with the reason) when node, npm or the npm registry is not there.
//
// mdbtools reads Jet 3 texts in the code page MDB_JET3_CHARSET names (CP1251 here). mdb-reader
// always decodes Jet 3 texts as Windows-1252; its characters are mapped back to their bytes,
// so letters that Windows-1252 leaves undefined (Ѓ Ќ Џ ђ ќ of Windows-1251) cannot survive it.
#include "AnsiText.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace jettest {

using Value = std::optional<ql::AnsiString>;

struct ReadTable {
    ql::AnsiString name;
    std::vector<ql::AnsiString> fields;
    std::vector<std::string> types; // as the reader names them
    std::vector<std::vector<Value>> rows;
};

struct ReadDatabase {
    std::string version; // mdb-ver's answer (command-line reader only)
    std::optional<ql::AnsiString> password; // mdb-reader only
    std::vector<ReadTable> tables;
};

// Reading either succeeds or says why in error.
struct ReadResult {
    std::optional<ReadDatabase> database;
    QString error;
};

ReadResult readWithLibmdb(const QString& file);
ReadResult readWithMdbTools(const QString& file);
ReadResult readWithMdbReader(const QString& file, const ql::AnsiString& password = {});

// Empty when mdb-reader can run; otherwise why not (the caller skips).
QString mdbReaderUnavailable();

} // namespace jettest
