/*
 * Hands out printers and runs a print job on one. The default and dialog functions ask the handler
 * in slot() first and turn to a real printer only while it is empty. A PrintJob begins painting in
 * its constructor and has to reach finish(); otherwise its destructor aborts the job.
 */
#include "forms/Print.h"

#include "platform/RuntimeError.h"

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace forms {

namespace {
PrinterHandler &slot()
{
    static PrinterHandler h;
    return h;
}
} // namespace

void setPrinterHandler(PrinterHandler handler)
{
    slot() = std::move(handler);
}

std::unique_ptr<QPrinter> defaultPrinter()
{
    if (slot())
        return slot()(PrintTarget::DefaultPrinter);
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

std::unique_ptr<QPrinter> choosePrinter(QWidget *parent)
{
    return choosePrinter(parent, {});
}

std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const std::function<void(QPrinter &)> &propose)
{
    if (slot()) {
        auto printer = slot()(PrintTarget::PrintDialog);
        // A null printer stands for a cancel, so there is nothing to apply the proposal to.
        if (printer && propose)
            propose(*printer);
        return printer;
    }
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (propose)
        propose(*printer);
    // The dialog works on the printer through a raw pointer; declared after it, the dialog is
    // destroyed first.
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return printer;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

PrintJob::PrintJob(QPrinter &printer) : m_printer(printer), m_painter(std::make_unique<QPainter>())
{
    // When this raises, the object was never constructed and the destructor does not run.
    if (!m_painter->begin(&printer))
        platform::raise(platform::err::PrinterError);
}

PrintJob::~PrintJob()
{
    if (m_finished)
        return;
    // Qt's PDF engines cannot abort: ending the painter writes out what was painted. A file
    // written so is removed again, so that no part of an unfinished document is left.
    const bool aborted = m_printer.abort();
    if (m_painter->isActive())
        m_painter->end();
    if (!aborted && m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

void PrintJob::newPage()
{
    if (!m_printer.newPage())
        platform::raise(platform::err::PrinterError);
}

void PrintJob::finish()
{
    // Set before the checks, so a failure raised here does not make the destructor abort the job
    // or remove the file.
    m_finished = true;
    if (!m_painter->end() || m_printer.printerState() == QPrinter::Error)
        platform::raise(platform::err::PrinterError);
}

} // namespace forms
