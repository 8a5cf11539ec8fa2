// Any bytes read as a chart file (".zqd"): as a whole file when they start with its
// signature, else as the payload of a version 1 file with the right size and checksum (so
// that mutations reach the fields instead of stopping at the checksum). Besides "no crash,
// no hang, no huge allocation": a chart that reads holds together, is written, reads back
// as the same chart and is written again as the same bytes.
#include "FuzzSupport.h"
#include "ZqdFile.h"

#include <QtEndian>
#include <zlib.h>

using namespace ql::charts;
using qlfuzz::fail;

namespace {

QByteArray asFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    static constexpr char kSignature[4] = { 'Z', 'Q', 'D', 0x1A };
    if (bytes.startsWith(QByteArrayView(kSignature, 4)))
        return bytes;
    QByteArray file(kSignature, 4);
    char number[4];
    qToLittleEndian<quint16>(ZqdVersion, number);
    qToLittleEndian<quint16>(0, number + 2);
    file.append(number, 4);
    qToLittleEndian<quint32>(quint32(bytes.size()), number);
    file.append(number, 4);
    file += bytes;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size()));
    qToLittleEndian<quint32>(quint32(crc), number);
    file.append(number, 4);
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TChartDocument doc;
    const ChartFileResult read = ReadChartBytes(asFile(data, size), doc);
    if (!read.Ok()) {
        if (!(doc == TChartDocument()))
            fail("a chart file that does not read changed the chart");
        if (ChartFileErrorText(read).isEmpty())
            fail("a chart file that does not read gives no reason");
        return 0;
    }
    if (!doc.CheckConsistency())
        fail("a chart that reads does not hold together");
    const QByteArray once = ChartFileBytes(doc);
    TChartDocument back;
    if (!ReadChartBytes(once, back).Ok())
        fail("a written chart does not read");
    if (!(back == doc))
        fail("a written chart reads back as another");
    if (ChartFileBytes(back) != once)
        fail("a chart read back is written as other bytes");
    return 0;
}
