#!/usr/bin/python3
"""Writes the seeds of dbfimport_fuzz into the folder "dbf" beside this script: each a DBF
table with its memo file in the target's input form (two bytes, little-endian, giving the
table's length, the table, then the memo file).

Usage: make_dbf_seeds.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def dbf(version, language_driver, fields, records):
    """fields: (name, type, width, decimals); records: (deleted, [bytes per field])."""
    record_length = 1 + sum(f[2] for f in fields)
    header_length = 32 + 32 * len(fields) + 1
    out = struct.pack("<BBBBIHH", version, 124, 1, 1, len(records), header_length, record_length)
    out += bytes(17) + bytes([language_driver]) + bytes(2)
    for name, kind, width, decimals in fields:
        out += name.encode("ascii").ljust(11, b"\0") + kind.encode("ascii") + bytes(4)
        out += bytes([width, decimals]) + bytes(14)
    out += b"\r"
    for deleted, values in records:
        out += b"*" if deleted else b" "
        for (name, kind, width, decimals), value in zip(fields, values):
            out += value.ljust(width, b" ")[:width]
    return out + b"\x1a"


def dbase3_memo(memos):
    blocks = [bytes(512)]
    refs = []
    for text in memos:
        refs.append(len(blocks))
        data = text + b"\x1a\x1a"
        data += bytes(-len(data) % 512)
        blocks += [data[i:i + 512] for i in range(0, len(data), 512)]
    head = struct.pack("<I", len(blocks)) + bytes(508)
    return head + b"".join(blocks[1:]), refs


def dbase4_memo(memos, block_size):
    data = bytearray(block_size)
    refs = []
    for text in memos:
        refs.append(len(data) // block_size)
        memo = b"\xff\xff\x08\x00" + struct.pack("<I", len(text) + 8) + text
        memo += bytes(-len(memo) % block_size)
        data += memo
    struct.pack_into("<I", data, 0, len(data) // block_size)
    struct.pack_into("<H", data, 20, block_size)
    return bytes(data), refs


def seed(name, table, memo=b""):
    with open(os.path.join(HERE, "dbf", name), "wb") as f:
        f.write(struct.pack("<H", len(table)) + table + memo)


def ref(block):
    return str(block).rjust(10).encode("ascii")


def main():
    os.makedirs(os.path.join(HERE, "dbf"), exist_ok=True)
    fields = [("NAME", "C", 10, 0), ("AMOUNT", "N", 10, 2), ("DAY", "D", 8, 0), ("PAID", "L", 1, 0)]
    seed("values.seed", dbf(0x03, 201, fields, [
        (False, [b"Anna", b"     12.50", b"20240229", b"T"]),
        (True, [b"Boris", b"   -012,50", b"18991230", b"n"]),
        (False, ["Клара".encode("cp1251"), b"**********", b"        ", b"?"]),
    ]))
    seed("dos866.seed", dbf(0x03, 0x65, [("NAME", "C", 12, 0)], [(False, ["Привет".encode("cp866")])]))
    memo3, refs3 = dbase3_memo([b"short note", b"m" * 700 + b"\r\nend"])
    seed("memo3.seed", dbf(0x83, 201, [("ID", "N", 3, 0), ("NOTE", "M", 10, 0)], [
        (False, [b"1", ref(refs3[0])]), (False, [b"2", b""]), (False, [b"3", ref(refs3[1])]),
    ]), memo3)
    memo4, refs4 = dbase4_memo([b"first", b"x" * 100], 64)
    seed("memo4.seed", dbf(0x8B, 201, [("ID", "N", 3, 0), ("NOTE", "M", 10, 0)], [
        (False, [b"1", ref(refs4[0])]), (False, [b"2", ref(refs4[1])]),
    ]), memo4)


if __name__ == "__main__":
    main()
