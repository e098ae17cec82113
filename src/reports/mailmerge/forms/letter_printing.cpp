/*
 * Joins merged letters into one QTextDocument and puts that document on paper or into a preview.
 * LetterDocument makes the document; PrintLetters and MakeLetterPreview take it by reference and
 * leave its ownership with the caller. An empty printer name and "Default" both stand for the
 * system's default printer throughout.
 */
#include "reports/mailmerge/forms/letter_printing.h"

#include "platform/error.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace velto::reports::mailmerge {

std::unique_ptr<QTextDocument> LetterDocument(const QList<MergedLetter>& letters)
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    for (qsizetype i = 0; i < letters.size(); ++i) {
        // The new block keeps this letter's first paragraph from running into the last one of the
        // letter before. The start position is noted before the insert, because the insert moves
        // the cursor to the letter's end.
        if (i > 0) cursor.insertBlock();
        const int start = cursor.position();
        QTextDocument one;
        one.setHtml(letters[i].html);
        cursor.insertFragment(QTextDocumentFragment(&one));
        if (i > 0) {
            // The fragment brings its own first block format: the break
            // goes on after it.
            QTextCursor first(doc->findBlock(start));
            QTextBlockFormat f = first.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            first.setBlockFormat(f);
        }
    }
    return doc;
}

// The name has to match an installed printer exactly, capitals included. Both checks come before
// printing, so a missing printer raises an error and no job is started.
void PrintLetters(QTextDocument& letters, const QString& printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty() && printerName != QLatin1String("Default")) {
        if (!QPrinterInfo::availablePrinterNames().contains(printerName))
            throw velto::Error(QStringLiteral("Printer not found: %1").arg(printerName));
        printer.setPrinterName(printerName);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw velto::Error(QStringLiteral("No printer installed"));
    }
    printer.setDocName(QStringLiteral("Mail Merge"));
    letters.print(&printer);
}

QPageSize LetterPaper(const QString& printerName)
{
    const QPrinterInfo info = printerName.isEmpty() || printerName == QLatin1String("Default")
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(printerName);
    // Only the two sizes come out: a printer set to Legal gives A4, just as an unknown one does.
    const bool letter = !info.isNull() && info.defaultPageSize().id() == QPageSize::Letter;
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

// The name chooses the paper alone, so a printer that is missing does not raise an error here. The
// paint handler holds a reference to the document, which must therefore outlive the dialog.
std::unique_ptr<QPrintPreviewDialog> MakeLetterPreview(QTextDocument& letters, const QString& printerName, QWidget* parent)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(LetterPaper(printerName));
    auto dlg = std::make_unique<QPrintPreviewDialog>(printer.get(), parent);
    // The printer lives as long as the dialog does.
    QObject::connect(dlg.get(), &QObject::destroyed, [printer]() {});
    dlg->setWindowTitle(QStringLiteral("Mail Merge"));
    dlg->setWindowState(dlg->windowState() | Qt::WindowMaximized);
    QObject::connect(dlg.get(), &QPrintPreviewDialog::paintRequested, dlg.get(), [&letters](QPrinter* p) { letters.print(p); });
    if (auto* w = dlg->findChild<QPrintPreviewWidget*>()) w->setZoomMode(QPrintPreviewWidget::FitToWidth);
    return dlg;
}

} // namespace velto::reports::mailmerge
