#!/usr/bin/env python3
"""Builds the golden base files of the base file tests, field by field from the file
layout, independently of the C++ writer. Run from this folder; the .mb files are kept."""
import struct

def b(v): return struct.pack('<B', v)
def i32(v): return struct.pack('<i', v)
def text(s): return i32(len(s)) + s
def marked(s): return b'n' if not s else b'r' + text(s)
MARKER = b'ZRD Read'

def header(mode=1, lengths=None, lock=0, tables=1, fmt=0, password=b''):
    h = b(mode)
    if mode == 2:
        h += b''.join(i32(x) for x in lengths)
    h += b(lock) + b(tables) + b(fmt)
    if lock:
        h += text(password)
    return h

def tail(reld=0, kind=2, item=0, prot=0):
    return b(reld) + b(kind) + i32(item) + b(prot)

def fmt_block(color=0xFFFFFF, valign=0, reserved=0, indent=0, frame=0, sides=None, wrap=0, halign=0,
              size=8, fcolor=0, name=b'Arial', style=(0, 0, 0, 0), charset=1, name_width=None):
    sides = sides or [(0, 0)] * 8
    out = i32(color) + b(valign) + i32(reserved) + i32(indent) + b(frame)
    for st, co in sides:
        out += b(st) + i32(co)
    out += b(wrap) + b(halign) + i32(size) + i32(fcolor)
    if name_width is not None:
        name = (name + b' ' * name_width)[:name_width]
    out += text(name)
    out += b''.join(b(x) for x in style) + b(charset)
    return out

def blob(texts): return b''.join(t + b'\r\n' for t in texts)

def table(cols, rows, name, cells, texts, titles=None, field_lengths=None, sizes=None, blocks=()):
    t = MARKER + i32(cols) + i32(rows)
    if titles:
        ct, rt = titles
        t += b(1) + b''.join(text(x) for x in ct) + b''.join(text(x) for x in rt)
    else:
        t += b(0)
    if field_lengths is not None:
        t += b''.join(i32(x) for x in field_lengths)
    t += text(name)
    if sizes:
        w, h = sizes
        t += b'r' + b''.join(i32(x) for x in w) + b''.join(i32(x) for x in h)
    else:
        t += b'n'
    bl = blob(texts)
    t += i32(len(cells)) + i32(len(bl)) + b''.join(cells) + bl
    for idx, data in blocks:
        t += b'r' + i32(idx) + i32(len(data)) + data
    return t + b'n'

def plain_cell(**kw):
    return marked(kw.get('formula', b'')) + marked(kw.get('format', b'')) + marked(kw.get('link', b'')) + \
        marked(kw.get('hint', b'')) + tail(kw.get('reld', 0), kw.get('kind', 2), kw.get('item', 0),
                                           kw.get('prot', 0)) + b'n'

files = {}

# Storage mode 1, no formatting, one table of 2 x 2 cells.
files['two_by_two.mb'] = header() + table(2, 2, b'Sheet', [plain_cell()] * 4, [b'a', b'b', b'c', b'd'])

# Storage mode 2: fixed widths (formula 4, format 3, link 2, hint 5, font name 6), formatting on.
L = dict(formula=4, format=3, link=2, hint=5, font=6)
def fixed(s, n): return (s + b' ' * n)[:n]
def mode2_cell(formula, fmt, link, hint, merge=b'n'):
    return fixed(formula, 4) + fixed(fmt, 3) + fixed(link, 2) + fixed(hint, 5) + tail() + b'r' + merge + \
        fmt_block(name_width=6)
def mode2_base(texts):
    return header(2, [7, 6, 3, 4, 5, 2], fmt=1) + table(
        2, 1, b'Fixed',
        [mode2_cell(b'=1+22', b'0.0', b'', b'hi'), mode2_cell(b'', b'', b'x', b'')],
        texts, field_lengths=[10, 7])
files['mode2_fixed.mb'] = mode2_base([b'abc  ', b'z'])
# The same base as the writer saves it: every text at its column's width.
files['mode2_padded.mb'] = mode2_base([fixed(b'abc  ', 10), fixed(b'z', 7)])

# Storage mode 3: cells 0 and 1 share one format, cell 2 has its own bold red one and a merge.
red_bold = fmt_block(color=0x0000FF, style=(1, 0, 0, 0), sides=[(1, 0x123456)] + [(0, 0)] * 7)
files['mode3_shared.mb'] = header(3, fmt=1) + table(
    3, 1, b'Shared',
    [marked(b'') * 4 + tail() + b'r' + b'n' + i32(-1) + fmt_block(),
     marked(b'') * 4 + tail() + b'r' + b'n' + i32(0),
     marked(b'') * 4 + tail(kind=5, item=42) + b'r' + b'r' + i32(2) + i32(0) + i32(3) + i32(2) + i32(-1) + red_bold],
    [b'one', b'two', b'three'])

# Titles: one table with two rows (titles and sizes stored), one with a single row (none stored).
files['titles.mb'] = header(tables=2) + table(
    2, 2, b'Titled', [plain_cell()] * 4, [b'1', b'2', b'3', b'4'],
    titles=([b'#', b'Col A', b'Col B'], [b'Row 1', b'Row 2']), sizes=([40, 64], [18, 20])) + table(
    2, 1, b'OneRow', [plain_cell()] * 2, [b'x', b'y'])

# Titles of tables with one row and with none: stored like those of longer tables.
files['short_titles.mb'] = header(tables=2) + table(
    2, 1, b'One', [plain_cell()] * 2, [b'x', b'y'], titles=([b'', b'A', b'B'], [b'R'])) + table(
    2, 0, b'None', [], [], titles=([b'#', b'\xc8\xec\xff', b'Code'], []))

# A picture block on cell 1 and a surplus text entry beyond the cell count.
files['data_block.mb'] = header() + table(
    2, 1, b'Pics', [plain_cell(hint=b'Tag:7'), plain_cell(formula=b'=A1', link=b'1;2')],
    [b'', b'pic', b'extra'], blocks=[(1, bytes(range(7)))])

# Hand-made: the merge part starts with the rectangle itself, without its 'r'.
files['merge_no_marker.mb'] = header(1, fmt=1) + table(
    1, 1, b'M', [marked(b'') * 4 + tail() + b'r' + i32(0) + i32(0) + i32(2) + i32(3) + fmt_block()], [b'm'])

# Edit lock with a password of 120 bytes: the reader keeps 100 and skips the rest.
files['long_edit_password.mb'] = header(lock=1, password=b'p' * 100 + b'q' * 20) + table(
    1, 1, b'L', [plain_cell()], [b'ok'])

for name, data in files.items():
    with open(name, 'wb') as f:
        f.write(data)

# Enciphered copies of two_by_two.mb under the key "secret": RC4 keyed from SHA-1 of the
# key, 128-bit (first 16 digest bytes) and 40-bit (first 5 bytes and 11 zero bytes).
import hashlib

def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for c in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(c ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)

digest = hashlib.sha1(b'secret').digest()
for bits, key in ((128, digest[:16]), (40, digest[:5] + bytes(11))):
    with open('two_by_two_secret%d.mb' % bits, 'wb') as f:
        f.write(rc4(key, files['two_by_two.mb']))
