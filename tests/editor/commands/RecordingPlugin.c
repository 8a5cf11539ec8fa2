/* An import/export plug-in for the editor's tests: one format with an empty file-dialog
 * filter, and conversions that write down what the host handed them.
 *
 * Environment:
 *   RECORDING_PLUGIN_LOG   every call appends a line: "import|kind|storageMode|source|dest" or
 *                          "export|kind|tableIndex|mb|dest|password"
 *   RECORDING_PLUGIN_BASE  a base file that an import copies to dest
 *   RECORDING_PLUGIN_COPY  where an export copies the base it was given
 *   RECORDING_PLUGIN_FAIL  when set, every conversion fails with its text as the reason
 */
#include "DravexApi.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char* failure(void)
{
    return getenv("RECORDING_PLUGIN_FAIL");
}

static int copyFile(const char* from, const char* to)
{
    FILE* in = from ? fopen(from, "rb") : NULL;
    FILE* out = in && to ? fopen(to, "wb") : NULL;
    int ok = in && out;
    char buf[4096];
    size_t n;
    while (ok && (n = fread(buf, 1, sizeof buf, in)) > 0)
        ok = fwrite(buf, 1, n, out) == n;
    if (in)
        fclose(in);
    if (out)
        ok = fclose(out) == 0 && ok;
    return ok;
}

static void record(const char* line)
{
    const char* log = getenv("RECORDING_PLUGIN_LOG");
    FILE* f = log ? fopen(log, "ab") : NULL;
    if (!f)
        return;
    fprintf(f, "%s\n", line);
    fclose(f);
}

DRAVEX_EXPORT int FormatDB(int kind, int asFilter, char* buf, int cap)
{
    const char* text = kind == -1 ? "1" : kind == 1 ? (asFilter ? "" : "Recording") : NULL;
    if (!text)
        return -1;
    if (buf && cap > 0)
        snprintf(buf, (size_t)cap, "%s", text);
    return (int)strlen(text);
}

DRAVEX_EXPORT int ImportToMb(int kind, int storageMode, const char* source, const char* dest)
{
    char line[4096];
    snprintf(line, sizeof line, "import|%d|%d|%s|%s", kind, storageMode, source ? source : "", dest ? dest : "");
    record(line);
    if (failure())
        return 0;
    return copyFile(getenv("RECORDING_PLUGIN_BASE"), dest);
}

DRAVEX_EXPORT int ExportFromMb(int kind, int tableIndex, const char* mb, const char* dest, const char* password)
{
    char line[4096];
    snprintf(line, sizeof line, "export|%d|%d|%s|%s|%s", kind, tableIndex, mb ? mb : "", dest ? dest : "",
        password ? password : "");
    record(line);
    if (failure())
        return 0;
    return copyFile(mb, getenv("RECORDING_PLUGIN_COPY"));
}

DRAVEX_EXPORT const char* DravexLastError(void)
{
    return failure() ? failure() : "";
}
