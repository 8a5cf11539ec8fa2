#pragma once
// The Access import's reading program and its limits. ImportAccess (Conversions.h) starts the
// program beside the plug-in's own file with the limits for the file's size; the tests name
// the program and the limits themselves.
//
// The program gets no terminal (its output and error streams go nowhere), a memory limit
// (the plug-in stops it when its resident memory passes the limit; outside AddressSanitizer
// builds it also runs under an address-space limit of its own) and a time limit (the plug-in
// stops it when the time is up; the processor-time limit it sets itself backs that). A crash,
// a limit reached or a report that says nothing is a failed import with its reason; the
// program that asked keeps running.
#include "Conversions.h"

#include <QString>
#include <cstdint>

namespace ql::impexp {

struct AccessLimits {
    int64_t memoryBytes = 0;
    int64_t milliseconds = 0;
    // 1 GiB and 16 bytes per byte of the file; 10 s and 4 s per MiB.
    static AccessLimits ForFile(int64_t fileBytes);
};

// The reading program's file name beside the module (the plug-in) this code is in.
QString AccessReaderBesideModule();
// The reading program's name.
QString AccessReaderName();

Outcome ImportAccessWith(const QString& reader, const AccessLimits& limits, const QString& source, TArrayList& base);

} // namespace ql::impexp
