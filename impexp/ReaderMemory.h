#pragma once
// How the Access reading program (DravexAccess) ends when its memory runs out: with the exit
// code the plug-in reads as "the memory limit was reached", never with an abort that the
// plug-in could only call a crash. Memory runs out in three ways there: operator new, glib's
// allocator (mdbtools allocates through it; glib ends the process on a failure, and aborts
// where even the failure's message cannot be allocated), and Qt, which throws std::bad_alloc
// itself. So an abort while the address space is at its limit (RLIMIT_AS) is that limit too.
namespace ql::impexp {

// Installs the handlers; exitCode is what the process ends with when memory runs out.
void ExitWhenOutOfMemory(int exitCode);

} // namespace ql::impexp
