#include "XLPrinterTarget.h"

#include <QCoreApplication>
#include <QFile>
#include <QPrinter>

namespace ql {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("TXLPrinterTarget", text);
}

} // namespace

TXLPrinterTarget::TXLPrinterTarget(QPrinter& printer)
    : m_printer(printer)
{
}

TXLPrinterTarget::~TXLPrinterTarget()
{
    // A job left open by its caller is not sent half-drawn.
    if (m_painter.isActive())
        Abort();
}

bool TXLPrinterTarget::ToFile() const
{
    return m_printer.outputFormat() == QPrinter::PdfFormat;
}

bool TXLPrinterTarget::HasPrinter() const
{
    // Without printers Qt falls back to PDF output, whose file the print dialog names later:
    // its page is already the one the pages will be printed on, so the count the dialog offers
    // is the count printed.
    if (!m_printer.isValid())
        return false;
    return ToFile() || !m_printer.printerName().isEmpty();
}

QSize TXLPrinterTarget::Resolution() const
{
    return QSize(m_printer.logicalDpiX(), m_printer.logicalDpiY());
}

QSize TXLPrinterTarget::PageSize() const
{
    return QSize(m_printer.width(), m_printer.height());
}

bool TXLPrinterTarget::Begin(const QString& title)
{
    m_error.clear();
    m_printer.setDocName(title);
    if (m_painter.begin(&m_printer))
        return true;
    if (ToFile())
        m_error = m_printer.outputFileName().isEmpty()
            ? Tr("не задан файл для печати")
            : Tr("файл «%1» не открывается для записи").arg(m_printer.outputFileName());
    else
        m_error = Tr("принтер «%1» не принимает задание").arg(m_printer.printerName());
    return false;
}

bool TXLPrinterTarget::NewPage()
{
    if (m_printer.newPage())
        return true;
    m_error = Tr("принтер не начал новую страницу");
    return false;
}

bool TXLPrinterTarget::End()
{
    if (m_painter.end())
        return true;
    m_error = ToFile() ? Tr("файл «%1» не записан").arg(m_printer.outputFileName())
                       : Tr("принтер «%1» не принял задание").arg(m_printer.printerName());
    return false;
}

void TXLPrinterTarget::Abort()
{
    const bool aborted = m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
    if (!aborted && ToFile() && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

QPainter* TXLPrinterTarget::Painter()
{
    return m_painter.isActive() ? &m_painter : nullptr;
}

} // namespace ql
