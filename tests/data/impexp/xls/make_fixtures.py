#!/usr/bin/python3
"""Writes the .xls fixtures of the Excel conversion tests into this folder.

formats.xls and palette.xls come from Debian's python3-xlwt (BIFF8). biff5.xls is an
Excel 5 workbook (byte strings in code page 1251) whose records and compound-file
container are laid out by hand below, since no Debian tool writes that version.
Each file is read back with python3-xlrd before the script ends, as a check of the
fixture itself.

Run:  /usr/bin/python3 tests/data/impexp/xls/make_fixtures.py
"""
import os
import struct

import xlrd
import xlwt

HERE = os.path.dirname(os.path.abspath(__file__))


def style(font=None, borders=None, pattern=None, num_format=None, align=None):
    s = xlwt.XFStyle()
    if font is not None:
        s.font = font
    if borders is not None:
        s.borders = borders
    if pattern is not None:
        s.pattern = pattern
    if num_format is not None:
        s.num_format_str = num_format
    if align is not None:
        s.alignment = align
    return s


def borders(left=0, right=0, top=0, bottom=0, colour=0x40):
    b = xlwt.Borders()
    b.left, b.right, b.top, b.bottom = left, right, top, bottom
    b.left_colour = b.right_colour = b.top_colour = b.bottom_colour = colour
    return b


def alignment(horz=xlwt.Alignment.HORZ_GENERAL, vert=xlwt.Alignment.VERT_BOTTOM, indent=0):
    a = xlwt.Alignment()
    a.horz, a.vert, a.inde = horz, vert, indent
    return a


def solid(colour, pattern=xlwt.Pattern.SOLID_PATTERN):
    p = xlwt.Pattern()
    p.pattern = pattern
    p.pattern_fore_colour = colour
    return p


def formats_workbook():
    """Three sheets; the first holds one cell per case the tests check."""
    wb = xlwt.Workbook()
    ws = wb.add_sheet("Formats")

    bold_red = xlwt.Font()
    bold_red.name, bold_red.bold, bold_red.colour_index, bold_red.height = "Arial", True, 0x0A, 200
    ws.write(0, 0, "Bold red", style(font=bold_red, borders=borders(left=xlwt.Borders.THIN, colour=0x0C)))
    ws.write(0, 1, "Double", style(borders=borders(bottom=xlwt.Borders.DOUBLE, colour=0x0C)))
    ws.write(0, 2, "Thick", style(borders=borders(top=xlwt.Borders.THICK)))
    ws.write(0, 3, "Medium", style(borders=borders(right=xlwt.Borders.MEDIUM, left=xlwt.Borders.DASHED)))

    ws.write(1, 0, "Silver", style(pattern=solid(0x16)))
    ws.write(1, 1, "Half grey", style(pattern=solid(0x0A, pattern=2)))
    ws.write(1, 2, 3.5, style(num_format="0.00"))
    ws.write(1, 3, 1234567, style(num_format="#,##0"))
    ws.write(1, 4, -1.25e-7)

    ws.write_merge(2, 3, 0, 1, "Merged")
    ws.write(2, 2, "Centre", style(align=alignment(xlwt.Alignment.HORZ_CENTER, xlwt.Alignment.VERT_CENTER)))
    ws.write(2, 3, "Right", style(align=alignment(xlwt.Alignment.HORZ_RIGHT, xlwt.Alignment.VERT_BOTTOM)))
    ws.write(2, 4, "Indent", style(align=alignment(xlwt.Alignment.HORZ_LEFT, xlwt.Alignment.VERT_TOP, 2)))

    fancy = xlwt.Font()
    fancy.name, fancy.italic, fancy.underline, fancy.struck_out = "Times New Roman", True, True, True
    fancy.height, fancy.charset = 280, 204
    ws.write(4, 0, "Fancy", style(font=fancy))
    ws.write(4, 1, "Привет, мир")
    ws.write(4, 2, "line1\nline2")
    ws.write(4, 3, True)
    ws.write(4, 4, "", style(pattern=solid(0x0D)))

    ws.col(0).width = 5000
    ws.col(2).width = 3000

    second = wb.add_sheet("Второй")
    second.write_merge(0, 1, 0, 1, "A1:B2")
    plain = style(font=bold_red)
    other = style(pattern=solid(0x0D))
    second.write(2, 0, "x", plain)
    second.write(3, 0, "y", plain)
    second.write(2, 1, "z", other)
    second.write(3, 1, "w", plain)

    wb.add_sheet("Empty")
    return wb


def palette_workbook():
    """A workbook with palette entries of its own: index 10 is no longer red."""
    wb = xlwt.Workbook()
    wb.set_colour_RGB(0x0A, 0x12, 0x34, 0x56)
    wb.set_colour_RGB(0x21, 251, 228, 228)
    ws = wb.add_sheet("Palette")
    font = xlwt.Font()
    font.colour_index = 0x0A
    ws.write(0, 0, "own red", style(font=font, pattern=solid(0x21)))
    return wb


# --- Excel 5 by hand ---------------------------------------------------------------


def rec(rid, payload):
    return struct.pack("<HH", rid, len(payload)) + payload


def biff5_font(name, height=200, weight=400, colour=0x7FFF, options=0, charset=204):
    raw = name.encode("cp1251")
    return rec(0x0031, struct.pack("<HHHHHBBBB", height, options, colour, weight, 0, 0, 0, charset, 0)
               + bytes([len(raw)]) + raw)


def biff5_xf(font, fmt, style_xf, horz=0, vert=2, fill=0, fore=64, back=65,
             top=0, left=0, right=0, bottom=0, top_c=64, left_c=64, right_c=64, bottom_c=64):
    prot = 0x0001 | (0xFFF4 if style_xf else 0)
    align = horz | (vert << 4)
    used = 0 if style_xf else 0xFC
    area = fore | (back << 7) | (fill << 16) | (bottom << 22) | (bottom_c << 25)
    lines = top | (left << 3) | (right << 6) | (top_c << 9) | (left_c << 16) | (right_c << 23)
    return rec(0x00E0, struct.pack("<HHHBBII", font, fmt, prot, align, used, area, lines))


def biff5_text(rid, row, col, xf, text):
    raw = text.encode("cp1251")
    return rec(rid, struct.pack("<HHHH", row, col, xf, len(raw)) + raw)


def biff5_book():
    bof_globals = rec(0x0809, struct.pack("<HHHH", 0x0500, 0x0005, 0x0DBB, 0x07CC))
    head = [bof_globals, rec(0x0042, struct.pack("<H", 1251))]
    head += [biff5_font("Arial")] * 4
    head.append(biff5_font("Courier New", height=240, weight=700, colour=0x0C))  # index 5
    head.append(rec(0x041E, struct.pack("<HB", 164, 5) + b"0.000"))
    head += [biff5_xf(0, 0, True)] * 15
    head.append(biff5_xf(0, 0, False))                                          # 15
    head.append(biff5_xf(5, 164, False, horz=3, vert=1, fill=1, fore=0x16,
                         top=6, bottom=2, left=1, right=5, left_c=0x0A))       # 16
    head.append(rec(0x0293, struct.pack("<HBB", 0x8000, 0, 0xFF)))
    name = "Лист1".encode("cp1251")

    sheet = [rec(0x0809, struct.pack("<HHHH", 0x0500, 0x0010, 0x0DBB, 0x07CC)),
             rec(0x0200, struct.pack("<HHHHH", 0, 3, 0, 4, 0)),
             biff5_text(0x0204, 0, 0, 16, "Привет"),
             rec(0x0203, struct.pack("<HHHd", 0, 1, 15, 2.5)),
             rec(0x027E, struct.pack("<HHHI", 0, 2, 15, (12345 << 2) | 2)),
             # A formula whose cached result is a text, given by the STRING record after it.
             rec(0x0006, struct.pack("<HHH", 1, 0, 15) + b"\x00\x00\x00\x00\x00\x00\xff\xff"
                 + struct.pack("<HI", 0, 0) + struct.pack("<H", 3) + b"\x1e\x01\x00"),
             rec(0x0207, struct.pack("<H", 5) + "Итого".encode("cp1251")),
             rec(0x0205, struct.pack("<HHHBB", 1, 1, 15, 0x07, 1)),
             rec(0x00BE, struct.pack("<HHHHH", 2, 1, 16, 16, 2)),
             rec(0x000A, b"")]
    sheet_bytes = b"".join(sheet)

    def globals_bytes(sheet_pos):
        bound = rec(0x0085, struct.pack("<IBB", sheet_pos, 0, 0) + bytes([len(name)]) + name)
        return b"".join(head) + bound + rec(0x000A, b"")

    pos = len(globals_bytes(0))
    return globals_bytes(pos) + sheet_bytes


def compound_file(stream_name, data):
    """A version-3 compound file of 512-byte sectors holding one stream in the root.
    Sector 0 is the allocation table, sector 1 the directory, the stream follows; the
    stream is padded to 4096 bytes so that it lies in ordinary sectors."""
    data = data + b"\0" * max(0, 4096 - len(data))
    n = (len(data) + 511) // 512
    assert 2 + n <= 128
    END, FREE, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
    header = b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, END, 0, END, 0)
    header += struct.pack("<I", 0) + struct.pack("<I", FREE) * 108
    assert len(header) == 512
    fat = [FATSECT, END] + [2 + i + 1 for i in range(n - 1)] + [END]
    fat += [FREE] * (128 - len(fat))

    def entry(name, kind, child, start, size):
        raw = (name + "\0").encode("utf-16-le")
        return (raw + b"\0" * (64 - len(raw)) + struct.pack("<HBB", len(raw), kind, 1)
                + struct.pack("<III", NOSTREAM, NOSTREAM, child) + b"\0" * 16 + b"\0" * 4
                + b"\0" * 16 + struct.pack("<III", start, size, 0))

    directory = entry("Root Entry", 5, 1, END, 0) + entry(stream_name, 2, NOSTREAM, 2, len(data))
    directory += (b"\0" * 64 + struct.pack("<HBB", 0, 0, 0) + struct.pack("<III", NOSTREAM, NOSTREAM, NOSTREAM)
                  + b"\0" * 48) * 2
    body = struct.pack("<128I", *fat) + directory + data + b"\0" * (n * 512 - len(data))
    return header + body


def check(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    print(os.path.basename(path), "biff", book.biff_version, "sheets", book.sheet_names())


def main():
    targets = {
        "formats.xls": lambda p: formats_workbook().save(p),
        "palette.xls": lambda p: palette_workbook().save(p),
        "biff5.xls": lambda p: open(p, "wb").write(compound_file("Book", biff5_book())),
    }
    for name, make in targets.items():
        path = os.path.join(HERE, name)
        make(path)
        check(path)


if __name__ == "__main__":
    main()
