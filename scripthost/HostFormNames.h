#pragma once
// The object names of the programs' own forms. Scripts never reach into these: the script
// host stops its search of the object tree at them. The editor names its windows with the
// same constants. Names compare without regard to the case of A to Z.
namespace ql::host {

inline constexpr char EditorMainForm[] = "FormEditBase1";
// An extra editor window: the prefix, then its slot number.
inline constexpr char EditorExtraFormPrefix[] = "FormEditBases1";
inline constexpr char HyperlinkForm[] = "FormHyperlinkPaste";
inline constexpr char ScriptEditorForm[] = "FormEditorRunAndCompile";
inline constexpr char CompileAndRunForm[] = "FormCompileAndRun";
inline constexpr char AboutForm[] = "AboutBox";

} // namespace ql::host
