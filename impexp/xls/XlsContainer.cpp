/*
 * Checks a compound file's header and sector chains against the file's size by hand, then lets
 * libgsf open the file and copies out the workbook stream; for export it builds a compound file
 * with one "Workbook" stream. checkCompoundFile rebuilds the list of allocation-table sectors,
 * follows the directory chain under a fixed bound, and for each workbook-named stream in ordinary
 * sectors counts the sectors its size needs. readWorkbookStream runs that check before handing the
 * bytes to libgsf. libgsf objects are held in GPtr, which drops their reference when its scope
 * ends, and libgsf's log output is silenced once per process.
 */
#include "XlsContainer.h"

#include "BiffFormat.h"
#include "XlsTexts.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace ql::xls {

namespace {

// Marks the end of a sector chain in the allocation table.
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
// Directory entries a workbook may have; real ones have a few dozen.
constexpr uint64_t kMaxDirectoryEntries = 4096;

[[noreturn]] void containerDamaged(const QString& what)
{
    throw XlsError(XlsTexts::tr("Контейнер книги Excel повреждён: %1.").arg(what));
}

// Null is skipped so that an empty GPtr, left by a failed libgsf call, can still be destroyed.
struct GObjectUnref {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <typename T> using GPtr = std::unique_ptr<T, GObjectUnref>;

// libgsf reports damaged containers on the log as well; the caller gets the reason from us.
void quietContainerLogs()
{
    static std::once_flag once;
    // call_once installs the handlers a single time, however many threads read workbooks; every
    // level except G_LOG_LEVEL_ERROR goes to a handler that drops the message.
    std::call_once(once, [] {
        for (const char* domain : { "libgsf:msole", "libgsf" })
            g_log_set_handler(
                domain, GLogLevelFlags(G_LOG_LEVEL_MASK & ~G_LOG_LEVEL_ERROR),
                [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

// There is no bounds check here: each caller has already made sure that offset + 4 lies within the
// file.
uint32_t at32(std::string_view file, uint64_t offset)
{
    return le32(file.data() + offset);
}

// Whether the directory entry at offset is named "Workbook" or "Book", in any case.
bool isWorkbookName(std::string_view file, uint64_t entry)
{
    // Offset 64 of a 128-byte entry holds the name's length in bytes with the terminator included,
    // so a name has at most 32 UTF-16 units.
    const uint16_t bytes = le16(file.data() + entry + 64);
    if (bytes < 2 || bytes > 64 || bytes % 2)
        return false;
    QString name;
    // The last unit is the terminator and is left out, so a length of 10 gives the 4 characters of
    // "Book".
    for (uint16_t i = 0; i + 2 < bytes; i += 2)
        name.append(QChar(le16(file.data() + entry + i)));
    return name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0;
}

} // namespace

void checkCompoundFile(std::string_view file)
{
    static constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // A file shorter than 512 bytes, or one without the compound-file signature in its first 8
    // bytes, is treated as not a workbook at all rather than as a damaged one.
    if (file.size() < 512 || file.substr(0, 8) != std::string_view(kSignature, 8))
        throw XlsError(XlsTexts::tr("Файл не является книгой Excel."));
    const uint16_t sectorShift = le16(file.data() + 30);
    // Only shifts 9 and 12 are accepted, that is, 512-byte and 4096-byte sectors.
    if (sectorShift != 9 && sectorShift != 12)
        containerDamaged(XlsTexts::tr("неизвестный размер сектора"));
    const uint64_t sectorSize = uint64_t(1) << sectorShift;
    // With 4096-byte sectors the header fills a whole sector, and sector 0 starts right after it.
    const uint64_t headerSize = std::max<uint64_t>(512, sectorSize);
    if (file.size() < headerSize)
        containerDamaged(XlsTexts::tr("он обрывается внутри своего заголовка"));
    // A partial last sector is counted: a 1536-byte file with 512-byte sectors holds (1024 + 511)
    // / 512 = 2.
    const uint64_t sectors = (file.size() - headerSize + sectorSize - 1) / sectorSize;
    const uint64_t perSector = sectorSize / 4;

    const uint32_t fatSectors = at32(file, 44);
    // Each allocation sector maps perSector sectors, so 1000 sectors at 128 entries per sector
    // allow at most 1000 / 128 + 2 = 9.
    if (fatSectors > sectors / perSector + 2)
        containerDamaged(XlsTexts::tr("его таблица размещения больше файла"));

    // The allocation table's own sectors: 109 in the header, the rest in a chain of sectors.
    std::vector<uint32_t> fat;
    fat.reserve(fatSectors);
    for (uint32_t i = 0; i < 109 && fat.size() < fatSectors; ++i)
        fat.push_back(at32(file, 76 + 4 * i));
    uint32_t next = at32(file, 68);
    const uint32_t difatSectors = at32(file, 72);
    for (uint32_t k = 0; k < difatSectors && fat.size() < fatSectors; ++k) {
        if (next >= sectors)
            containerDamaged(XlsTexts::tr("его таблица размещения лежит за пределами файла"));
        const uint64_t base = headerSize + uint64_t(next) * sectorSize;
        if (base + sectorSize > file.size())
            containerDamaged(XlsTexts::tr("он обрезан"));
        // The last slot of each sector in this chain is not a table sector but the number of the
        // next link, which is read below.
        for (uint64_t i = 0; i + 1 < perSector && fat.size() < fatSectors; ++i)
            fat.push_back(at32(file, base + 4 * i));
        next = at32(file, base + 4 * (perSector - 1));
    }
    if (fat.size() < fatSectors)
        containerDamaged(XlsTexts::tr("его таблица размещения неполна"));
    // Every allocation sector must lie inside the file before any chain is followed through it.
    for (uint32_t s : fat)
        if (s >= sectors)
            containerDamaged(XlsTexts::tr("его таблица размещения лежит за пределами файла"));

    // A sector's successor sits in allocation sector fat[sector / perSector] at slot sector %
    // perSector: with 128 slots, sector 300 is slot 44 of fat[2].
    auto nextSector = [&](uint32_t sector) -> uint32_t {
        const uint64_t fatIndex = sector / perSector;
        if (fatIndex >= fat.size())
            containerDamaged(XlsTexts::tr("цепочка секторов выходит за таблицу размещения"));
        const uint64_t offset = headerSize + uint64_t(fat[fatIndex]) * sectorSize + 4 * (sector % perSector);
        if (offset + 4 > file.size())
            containerDamaged(XlsTexts::tr("он обрезан"));
        return at32(file, offset);
    };

    // The directory's chain must end within the entries a workbook can have.
    const uint64_t maxDirectorySectors = kMaxDirectoryEntries * 128 / sectorSize;
    std::vector<uint32_t> directory;
    // The directory chain starts at the sector named at offset 48; nextSector throws for a link
    // beyond the table.
    for (uint32_t sector = at32(file, 48); sector != kEndOfChain; sector = nextSector(sector)) {
        if (sector >= sectors)
            containerDamaged(XlsTexts::tr("его каталог лежит за пределами файла"));
        // Without this bound a loop would never reach kEndOfChain; the bound is 1024 sectors at
        // 512 bytes and 128 sectors at 4096.
        if (directory.size() >= maxDirectorySectors)
            containerDamaged(XlsTexts::tr("его каталог слишком велик или зациклен"));
        directory.push_back(sector);
    }
    if (directory.empty())
        containerDamaged(XlsTexts::tr("в нём нет каталога"));

    // A workbook stream in ordinary sectors must have as many of them as its size needs.
    const uint32_t miniCutoff = at32(file, 56);
    for (uint32_t dirSector : directory) {
        const uint64_t base = headerSize + uint64_t(dirSector) * sectorSize;
        for (uint64_t e = 0; e < sectorSize / 128; ++e) {
            const uint64_t entry = base + e * 128;
            // Only stream entries (type 2 at offset 66) that are named as a workbook are checked;
            // all other entries are passed over.
            if (entry + 128 > file.size() || uint8_t(file[entry + 66]) != 2 || !isWorkbookName(file, entry))
                continue;
            const uint32_t size = at32(file, entry + 120);
            // Streams smaller than the cutoff at offset 56 live in the mini stream rather than in
            // these chains, so they are not checked here.
            if (size < miniCutoff)
                continue;
            // This is the sector count the size needs, rounded up: 10000 bytes at 512-byte sectors
            // need 20.
            const uint64_t needed = (uint64_t(size) + sectorSize - 1) / sectorSize;
            if (needed > sectors)
                containerDamaged(XlsTexts::tr("поток книги больше файла"));
            uint64_t have = 0;
            // The walk stops at the chain's end or once enough sectors are counted, so it never
            // runs longer than the stream needs.
            for (uint32_t s = at32(file, entry + 116); s != kEndOfChain && have < needed; s = nextSector(s)) {
                if (s >= sectors)
                    containerDamaged(XlsTexts::tr("поток книги лежит за пределами файла"));
                ++have;
            }
            if (have < needed)
                containerDamaged(XlsTexts::tr("поток книги обрезан или его секторы зациклены"));
        }
    }
}

WorkbookStream readWorkbookStream(std::string_view file)
{
    checkCompoundFile(file);
    quietContainerLogs();

    GPtr<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()), gsf_off_t(file.size()), FALSE));
    if (!input)
        throw XlsError(XlsTexts::tr("Недостаточно памяти, чтобы прочитать книгу Excel."));
    GError* error = nullptr;
    GPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
    if (!ole) {
        // libgsf's error message, if there is one, becomes the reason, and the GError is freed
        // before the throw.
        const QString detail = error ? QString::fromUtf8(error->message) : QString();
        if (error)
            g_error_free(error);
        containerDamaged(detail.isEmpty() ? XlsTexts::tr("его не удаётся открыть") : detail);
    }

    // "Workbook" holds BIFF8, "Book" the Excel 5/7 form; names compare without case.
    int found = -1;
    bool biff8 = false;
    const int children = gsf_infile_num_children(ole.get());
    for (int i = 0; i < children; ++i) {
        const char* name = gsf_infile_name_by_index(ole.get(), i);
        if (!name)
            continue;
        const QString n = QString::fromUtf8(name);
        // A "Workbook" entry ends the search at once, while a "Book" entry is only remembered (the
        // first one found), so a later "Workbook" still wins.
        if (n.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0) {
            found = i;
            biff8 = true;
            break;
        }
        if (found < 0 && n.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found < 0)
        throw XlsError(XlsTexts::tr("В файле нет книги Excel."));

    GPtr<GsfInput> stream(gsf_infile_child_by_index(ole.get(), found));
    if (!stream)
        containerDamaged(XlsTexts::tr("поток книги не открывается: его секторы обрезаны или зациклены"));
    const gsf_off_t size = gsf_input_size(stream.get());
    // A stream larger than the whole file is refused before its buffer is allocated.
    if (size < 0 || uint64_t(size) > file.size())
        containerDamaged(XlsTexts::tr("поток книги больше файла"));

    WorkbookStream out;
    out.biff8Name = biff8;
    out.bytes.resize(size_t(size));
    size_t done = 0;
    while (done < out.bytes.size()) {
        // The stream is read in pieces of at most 64 KiB; a failed read is reported as a truncated
        // or looping stream.
        const size_t chunk = std::min<size_t>(out.bytes.size() - done, 1 << 16);
        if (!gsf_input_read(stream.get(), chunk, reinterpret_cast<guint8*>(out.bytes.data() + done)))
            containerDamaged(XlsTexts::tr("поток книги обрезан или его секторы зациклены"));
        done += chunk;
    }
    return out;
}

// The texts name their class in full: lupdate loses track of it in this function.
std::string writeWorkbookFile(std::string_view workbook)
{
    GPtr<GsfOutput> sink(gsf_output_memory_new());
    GPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
    if (!sink || !ole)
        throw XlsError(ql::XlsTexts::tr("Недостаточно памяти, чтобы записать книгу Excel."));
    {
        // The child is written and closed, and its reference is dropped at the end of this block,
        // before the container itself is closed.
        GPtr<GsfOutput> stream(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
        if (!stream
            || !gsf_output_write(stream.get(), workbook.size(), reinterpret_cast<const guint8*>(workbook.data()))
            || !gsf_output_close(stream.get()))
            throw XlsError(ql::XlsTexts::tr("Книгу Excel не удалось собрать."));
    }
    // Closing the container completes it in the memory sink; only after that are its bytes read.
    if (!gsf_output_close(GSF_OUTPUT(ole.get())))
        throw XlsError(ql::XlsTexts::tr("Книгу Excel не удалось собрать."));
    const gsf_off_t size = gsf_output_size(sink.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (!bytes || size <= 0)
        throw XlsError(ql::XlsTexts::tr("Книгу Excel не удалось собрать."));
    // The bytes are copied out before sink releases its buffer on return.
    return std::string(reinterpret_cast<const char*>(bytes), size_t(size));
}

} // namespace ql::xls
