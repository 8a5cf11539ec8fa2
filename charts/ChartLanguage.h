#pragma once
// The viewer's interface language is the editor's: "Lang" of section "Setup" in the
// editor's settings file "Kelmo.ini" beside the viewer (0 when the key is missing), or, as
// the editor does without that file, the guess from the keyboard layouts and the locale.
// Only 1, English, changes anything. The viewer carries its English pack inside itself, so no
// language file has to lie beside it.
namespace ql::charts {

// Set at start by StartCharts.
inline int ChartLanguage = 0;

int ReadChartLanguage();

// For 1, makes the built-in English pack the source of texts; true when it did.
bool ApplyChartLanguage(int language);

} // namespace ql::charts
