#pragma once
// Bounds on what one RTF text may ask of the reader. RTF comes from the clipboard and
// from files of unknown origin; every quantity that could make the reader allocate or
// loop out of proportion to its input is capped here.
#include <QtGlobal>

namespace ql::richtext {

struct RtfLimits {
    int maxGroupDepth = 256; // nested { } groups
    int maxControlWordLetters = 32; // the letters of one control word (RTF's own limit)
    int maxParameterDigits = 10; // the digits of one numeric parameter
    qsizetype maxPictureBytes = qsizetype(32) << 20; // decoded bytes of one picture; a larger one is left out
    qint64 maxPicturePixels = qint64(64) << 20; // width x height of one picture; a larger one is left out
    int maxTableColumns = 1000; // grid columns of one table
    qint64 maxTableCells = 1000000; // rows x grid columns of one table
    qint64 maxTableWidth = 100000000; // twips from a table's leftmost cell edge to its rightmost (1.7 km)
    int maxTableNesting = 16; // tables inside table cells
};

} // namespace ql::richtext
