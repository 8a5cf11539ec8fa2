#pragma once
// The Access import's reading program and its limits. ImportAccess (Conversions.h) starts the
// program beside the plug-in's own file with the limits for the file's size; the tests name
// the program and the limits themselves.
//
// The program gets no terminal (its output and error streams go nowhere), a memory limit
// (the plug-in stops it when its resident memory passes the limit; outside AddressSanitizer
// builds it also runs under an address-space limit of its own) and a limit of processor time
// (mdbtools' loops keep it busy; the plug-in stops it when its time is used, and the limit it
// sets itself backs that), so that a slow or busy machine makes no sound file fail; a limit
// of time on the clock, far above, stops one that waits on something that never comes. A
// crash, a limit reached or a report that says nothing is a failed import with its reason;
// the program that asked keeps running.
#include "Conversions.h"

#include <QString>
#include <cstdint>

namespace ql::impexp {

struct AccessLimits {
    int64_t memoryBytes = 0;
    int64_t processorMilliseconds = 0;
    int64_t wallMilliseconds = 0;
    // 1 GiB and 16 bytes per byte of the file; 10 s of processor time and 4 s per MiB; on the
    // clock a minute and ten times the processor time.
    static AccessLimits ForFile(int64_t fileBytes);
};

// The reading program's file name beside the module (the plug-in) this code is in.
QString AccessReaderBesideModule();
// The reading program's name.
QString AccessReaderName();

ConversionOutcome ImportAccessWith(
    const QString& reader, const AccessLimits& limits, const QString& source, TArrayList& base);

} // namespace ql::impexp
