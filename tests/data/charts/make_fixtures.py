#!/usr/bin/env python3
"""Writes the chart files the viewer's tests read, straight from the file layout described
in charts/ZqdFile.h (independently of the C++ writer, whose output the tests compare with
shop_bar.zqd byte for byte). Run from this folder: python3 make_fixtures.py"""
import struct
import zlib


def text(s):
    b = s.encode("utf-8")
    return struct.pack("<I", len(b)) + b


def chart(title, bottom, left, legend_visible, legend_place, bands, series, rows):
    p = text(title) + text(bottom) + text(left)
    p += struct.pack("<BBB", legend_visible, legend_place, bands)
    p += struct.pack("<I", len(series))
    for kind, name, argb, width, marks in series:
        p += struct.pack("<B", kind) + text(name) + struct.pack("<IBB", argb, width, marks)
    p += struct.pack("<I", len(rows))
    for row in rows:
        assert len(row) == 2 + len(series)
        for cell in row:
            p += text(cell)
    head = b"ZQD\x1a" + struct.pack("<HHI", 1, 0, len(p))
    return head + p + struct.pack("<I", zlib.crc32(p) & 0xFFFFFFFF)


BAR, HBAR, LINE, AREA, POINT, PIE, SPLINE = range(7)
RED = "255"  # 0x0000FF in the editor's colour form

shop = [
    ["", "Хлеб", "10", "4"],
    [RED, "Молоко", "25,5", "6"],
    ["", "Сыр", "7", "12"],
    ["", "Чай", "14", "3"],
]

files = {
    "shop_bar.zqd": chart(
        "Продажи за неделю", "Товар", "Штук", 1, 3, 1,
        [(BAR, "Магазин 1", 0xFF4472C4, 2, 1), (BAR, "Магазин 2", 0xFFED7D31, 2, 0)],
        shop),
    "shop_pie.zqd": chart(
        "Выручка", "", "", 1, 0, 1,
        [(PIE, "Выручка", 0xFF4472C4, 2, 1)],
        [[RED, "Хлеб", "120"], ["", "Молоко", "300"], ["65280", "Сыр", "180"], ["", "Чай", "90"]]),
    "shop_line.zqd": chart(
        "Посетители", "День", "Человек", 1, 0, 1,
        [(LINE, "Утро", 0xFF4472C4, 3, 0), (LINE, "Вечер", 0xFF70AD47, 2, 1)],
        [["", "Пн", "12", "30"], ["", "Вт", "18", "26"], [RED, "Ср", "25", "35"],
         ["", "Чт", "", "31"], ["", "Пт", "30", "44"]]),
}

for name, data in files.items():
    with open(name, "wb") as f:
        f.write(data)
