#pragma once
// Print targets: the default printer without a dialog, or the printer chosen in the print
// dialog. Tests hand out a PDF printer (or a cancel) through the hook. A print job that cannot
// start raises our printer error; a job left unfinished is aborted, never reported printed.
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace forms {

enum class PrintTarget { DefaultPrinter, PrintDialog };

// The default printer; never null (a printer that cannot print fails when the job starts).
std::unique_ptr<QPrinter> defaultPrinter();
// The printer chosen in the print dialog; null when the operator cancels.
std::unique_ptr<QPrinter> choosePrinter(QWidget *parent);
// The same, with settings the dialog proposes (for example the orientation), applied to the
// printer before the dialog shows; a test hook's printer gets them as an operator who
// accepts the proposal would.
std::unique_ptr<QPrinter> choosePrinter(QWidget *parent, const std::function<void(QPrinter &)> &propose);

// Test hook: while set, no printer or dialog is asked; the handler answers (null: cancelled).
using PrinterHandler = std::function<std::unique_ptr<QPrinter>(PrintTarget)>;
void setPrinterHandler(PrinterHandler handler);
// A printer writing a PDF file, for tests and for the hook.
std::unique_ptr<QPrinter> pdfPrinter(const QString &path);

class PrintJob {
public:
    // Starts painting on the printer; raises err::PrinterError when it cannot start.
    explicit PrintJob(QPrinter &printer);
    ~PrintJob(); // aborts the job unless finish() ran
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    QPainter &painter() { return *m_painter; }
    void newPage(); // raises platform::err::PrinterError when the printer refuses
    void finish();  // ends the document; raises platform::err::PrinterError when it fails

private:
    QPrinter &m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_finished = false;
};

} // namespace forms
