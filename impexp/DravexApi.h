/* The import/export plug-in interface: what a library in the programs' "ImpExp" folder
 * exports and what the host calls. Plain C, so that host and plug-in share no C++
 * runtime state: every text crosses as a copy, and neither side frees what the other
 * allocated.
 *
 * Format numbers (kind): 1 Access database, 2 Excel workbook, 3 DBF table.
 *
 * Texts: paths are UTF-8; captions, filters and reasons are UTF-8; base contents (and the
 * base's password) stay Windows-1251 bytes, as the base files keep them. A null pointer
 * and an empty text are the same.
 *
 * Results are real: a conversion answers 1 when the target file is complete, 0 when it
 * failed; then DravexLastError() says why, in the user's language, ready to be shown.
 * After a complete import it says what the user should know about the result (letters
 * that Windows-1251 lacks, values that have no text), or is empty.
 * No exception leaves the library. The host calls one entry point at a time.
 */
#ifndef DRAVEX_API_H
#define DRAVEX_API_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(DRAVEX_BUILDING_PLUGIN)
#define DRAVEX_EXPORT __attribute__((visibility("default")))
#else
#define DRAVEX_EXPORT
#endif

enum { DRAVEX_KIND_ACCESS = 1, DRAVEX_KIND_EXCEL = 2, DRAVEX_KIND_DBF = 3 };

/* Kind -1: the number of formats the library offers, in decimal ("3"). Kind 1..n: the
 * format's menu caption, or with asFilter non-zero its file-dialog filter (a description,
 * "|" and a file mask; the host takes the last four characters as the default extension).
 * Writes the text like snprintf (at most cap - 1 bytes and a terminating zero; nothing
 * when cap is 0 or buf null) and answers its whole length in bytes, so a caller whose
 * buffer was too small asks again. Any other kind: answers -1 and leaves buf alone. */
DRAVEX_EXPORT int FormatDB(int kind, int asFilter, char* buf, int cap);

/* Reads the foreign file source and writes a new base file dest (no password, no index).
 * storageMode is the host's storage mode for new documents; only the Excel conversion
 * uses it. Nothing is written to dest unless the whole base is ready. */
DRAVEX_EXPORT int ImportToMb(int kind, int storageMode, const char* source, const char* dest);

/* Reads the base file mb with password (Windows-1251; empty: not enciphered) and writes
 * the foreign file dest: Access and Excel get every table of the base, DBF only the table
 * tableIndex (from 0). The base is read before dest is touched; the new file is written
 * beside dest and renamed over it, so a failure leaves an existing dest as it was. */
DRAVEX_EXPORT int ExportFromMb(int kind, int tableIndex, const char* mb, const char* dest, const char* password);

/* Why the last call on this thread failed (UTF-8); after a success, what the user should
 * know about its result, or empty. Valid until the next call into the library from the same
 * thread. */
DRAVEX_EXPORT const char* DravexLastError(void);

/* The entry points as the host resolves them by name. */
typedef int (*DravexFormatDBFn)(int kind, int asFilter, char* buf, int cap);
typedef int (*DravexImportToMbFn)(int kind, int storageMode, const char* source, const char* dest);
typedef int (*DravexExportFromMbFn)(int kind, int tableIndex, const char* mb, const char* dest, const char* password);
typedef const char* (*DravexLastErrorFn)(void);

#ifdef __cplusplus
}
#endif

#endif /* DRAVEX_API_H */
