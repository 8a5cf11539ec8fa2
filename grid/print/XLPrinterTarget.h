#pragma once
// The print target of a QPrinter: a printer of the system, or a PDF file when the printer's
// output format is PDF. The printer stays the caller's: its page, resolution and output are set
// there (by a print dialog, or by hand for a file).
#include "XLPrintTarget.h"

#include <QPainter>

class QPrinter;

namespace ql {

class TXLPrinterTarget : public IXLPrintTarget {
public:
    explicit TXLPrinterTarget(QPrinter& printer);
    ~TXLPrinterTarget() override;
    TXLPrinterTarget(const TXLPrinterTarget&) = delete;
    TXLPrinterTarget& operator=(const TXLPrinterTarget&) = delete;

    // A PDF printer counts as a printer (its page is known before its file is named); a
    // system printer once one is chosen.
    bool HasPrinter() const override;
    QSize Resolution() const override;
    // The printable area; the painter starts at its top-left corner.
    QSize PageSize() const override;

    bool Begin(const QString& title) override;
    bool NewPage() override;
    bool End() override;
    // Qt cannot abort every job: a PDF file is then removed; a job for a system printer whose
    // engine refuses to abort (CUPS) goes out with the pages drawn so far.
    void Abort() override;
    QPainter* Painter() override;
    QString ErrorText() const override { return m_error; }

private:
    bool ToFile() const;

    QPrinter& m_printer;
    QPainter m_painter;
    QString m_error;
};

} // namespace ql
