#pragma once
// Native libraries for scripts: loadlib, calllib, freelib, createstruc and retstruc, and the host
// state behind them. Only what the host made is accepted back from a script: a library number
// that loadlib gave and freelib did not take back, a structure address that createstruc gave.
#include "NativeCall.h"
#include "ScriptValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ql {

class TFormCompileAndRun;

// Prefix of a structure's reference text, followed directly by its address in decimal.
inline constexpr std::string_view kStructPrefix = "typedef struct";

// Lives as long as the host: libraries stay loaded across runs (and are never unloaded by the
// host on its own), structures are freed with the host.
class NativeLibraries {
public:
    NativeLibraries() = default;
    NativeLibraries(const NativeLibraries&) = delete;
    NativeLibraries& operator=(const NativeLibraries&) = delete;

    // Loads by name (see resolveLibraryPath); the new number, or 0 when loading failed (the
    // loader's reason in `why`). Either becomes the current library.
    int64_t load(const std::string& name, std::string* why = nullptr);
    // Unloads library `number`, or the current library for a number below 2; the current number
    // stays. False when that library is not loaded (never loaded, or freed already).
    bool unload(int64_t number);
    // A number of 2 or more names a library and becomes current when it is loaded; below 2 the
    // current library is used. The loader's handle, or nullptr when the number is none of ours.
    void* select(int64_t number);
    int64_t current() const { return m_current; }

    // Keeps the structure until the host goes; its address.
    uintptr_t keep(std::unique_ptr<NativeStructure> structure);
    // The structure made at that address, or nullptr.
    NativeStructure* structureAt(uintptr_t address) const;

private:
    int64_t m_current = 0;
    int64_t m_nextNumber = 2; // numbers are never given twice: a freed one stays dead
    std::map<int64_t, void*> m_loaded;
    std::map<uintptr_t, std::unique_ptr<NativeStructure>> m_structures;
};

// The file a library name stands for: a name with "/" as it is; a bare name in the program's
// folder when it is there, else the bare name for the system's search. Never the working folder.
std::string resolveLibraryPath(const std::string& name);

ScriptValue loadlibFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue calllibFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue freelibFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue createstrucFunction(TFormCompileAndRun& host, ScriptCall& call);
ScriptValue retstrucFunction(TFormCompileAndRun& host, ScriptCall& call);

} // namespace ql
