#!/usr/bin/env bash
# Makes the LibreOffice fixtures of the rich-text tests (run by hand; needs the Debian
# packages libreoffice-writer, libreoffice-calc and python3-uno, which the build does not):
#   writer_template.rtf      Writer's RTF of writer_template.fodt: a report template with
#                            a header, a footer, page settings, placeholders (one of them
#                            in two runs that differ only in language and revision marks)
#                            and a table with shading and per-side borders.
#   calc_range_clipboard.rtf Calc's clipboard RTF of the range A1:B3 of calc_range.fods
#                            (2 columns x 3 rows, A1:A2 merged, colours and borders);
#                            LibreOffice 7.4 writes neither the colours nor the borders
#                            there, and marks the merge over two rows as \clmgf.
#   calc_range_in_writer.rtf The same range as Calc's clipboard HTML, opened by Writer and
#                            saved as RTF: what the range becomes pasted into Writer.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"

soffice --headless --convert-to rtf --outdir "$work" writer_template.fodt
cp "$work/writer_template.rtf" writer_template.rtf

soffice --headless --invisible --norestore "--accept=pipe,name=qlfixtures;urp;" &
/usr/bin/python3 calc_copy.py "$PWD/calc_range.fods" A1:B3 calc_range_clipboard.rtf text/rtf
wait
soffice --headless --invisible --norestore "--accept=pipe,name=qlfixtures;urp;" &
/usr/bin/python3 calc_copy.py "$PWD/calc_range.fods" A1:B3 "$work/calc_range.html" text/html
wait
soffice --headless --infilter="HTML (StarWriter)" --convert-to rtf --outdir "$work" "$work/calc_range.html"
cp "$work/calc_range.rtf" calc_range_in_writer.rtf
