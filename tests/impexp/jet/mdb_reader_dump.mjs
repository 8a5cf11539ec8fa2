// Prints what the npm package mdb-reader reads from an Access file, as JSON:
// { password, tables: [{ name, fields, types, rows }] }. Jet 3 texts come out of mdb-reader
// decoded as Windows-1252; every text is given back as the hex of those bytes, so that the
// caller compares the bytes the file holds. A character Windows-1252 lacks is an error.
//
// node mdb_reader_dump.mjs <folder mdb-reader is installed in> <file> [password]
import { createRequire } from "module";
import { readFileSync } from "fs";
import { join } from "path";
import { pathToFileURL } from "url";

const [moduleDir, file, password] = process.argv.slice(2);
const require = createRequire(join(moduleDir, "package.json"));
const { default: MDBReader } = await import(pathToFileURL(require.resolve("mdb-reader")).href);

// Windows-1252 0x80..0x9F (0 where the code page defines nothing); the rest is Latin-1.
const high = [
    0x20ac, 0, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017d, 0,
    0, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0, 0x017e, 0x0178,
];
const toByte = new Map();
for (let b = 0; b < 256; ++b) {
    const code = b >= 0x80 && b < 0xa0 ? high[b - 0x80] : b;
    if (code !== 0) toByte.set(String.fromCharCode(code), b);
}
toByte.set("\0", 0);

function hex(text) {
    const bytes = [];
    for (const ch of text) {
        const b = toByte.get(ch);
        if (b === undefined) throw new Error(`character U+${ch.codePointAt(0).toString(16)} is not Windows-1252`);
        bytes.push(b);
    }
    return Buffer.from(bytes).toString("hex");
}

const reader = new MDBReader(readFileSync(file), password ? { password } : {});
const stored = reader.getPassword();
const out = { password: stored === null ? null : hex(stored), tables: [] };
for (const name of reader.getTableNames()) {
    const table = reader.getTable(name);
    const columns = table.getColumns();
    const rows = table.getData().map((record) => columns.map((c) => (record[c.name] === null ? null : hex(String(record[c.name])))));
    if (rows.length !== table.rowCount) throw new Error(`${name}: ${rows.length} records read, ${table.rowCount} counted`);
    out.tables.push({ name: hex(name), fields: columns.map((c) => hex(c.name)), types: columns.map((c) => c.type), rows });
}
process.stdout.write(JSON.stringify(out));
