#!/usr/bin/python3
"""Reads an .xls workbook with python3-xlrd (formatting_info=True) and prints what it found
as JSON: per sheet its name, size, merged areas and every cell with its value and full format;
the workbook's names and the colours of its palette.

Exit code 3 when xlrd is not installed, so that the calling test can skip visibly.
Usage: read_back.py BOOK.xls
"""
import json
import sys

try:
    import xlrd
except ImportError:
    sys.exit(3)


def cell_format(book, xf_index):
    xf = book.xf_list[xf_index]
    font = book.font_list[xf.font_index]
    b = xf.border
    return {
        "font": {
            "name": font.name,
            "height": font.height,
            "bold": bool(font.bold),
            "italic": bool(font.italic),
            "underline": font.underline_type,
            "struck_out": bool(font.struck_out),
            "colour": font.colour_index,
            "charset": font.character_set,
        },
        "format": book.format_map[xf.format_key].format_str,
        "lines": [b.left_line_style, b.top_line_style, b.right_line_style, b.bottom_line_style],
        "line_colours": [b.left_colour_index, b.top_colour_index, b.right_colour_index, b.bottom_colour_index],
        "fill": [xf.background.fill_pattern, xf.background.pattern_colour_index],
        "horz": xf.alignment.hor_align,
        "vert": xf.alignment.vert_align,
        "indent": xf.alignment.indent_level,
        "locked": bool(xf.protection.cell_locked),
    }


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        cells = []
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                entry = {"row": r, "col": c, "value": cell.value, "blank": cell.ctype == xlrd.XL_CELL_BLANK}
                entry.update(cell_format(book, cell.xf_index))
                cells.append(entry)
        sheets.append({"name": sheet.name, "rows": sheet.nrows, "cols": sheet.ncols, "cells": cells,
                       "merged": [list(m) for m in sheet.merged_cells]})
    names = [{"name": n.name, "scope": n.scope, "builtin": bool(n.builtin)} for n in book.name_obj_list]
    colours = {str(i): list(rgb) for i, rgb in book.colour_map.items() if rgb is not None}
    json.dump({"biff": book.biff_version, "sheets": sheets, "names": names, "colours": colours}, sys.stdout,
              ensure_ascii=False)


if __name__ == "__main__":
    main()
