#pragma once
// The merged rich-text letters printed through Qt: one text document
// holding every letter, each beginning on a new page, printed on the
// user's printer or shown in the print preview.

#include "reports/mailmerge/mail_merge.h"

#include <QList>
#include <QString>
#include <memory>

class QPageSize;
class QPrintPreviewDialog;
class QPrinter;
class QTextDocument;
class QWidget;

namespace velto::reports::mailmerge {

// The letters in employee order; every letter after the first starts a
// page.
std::unique_ptr<QTextDocument> LetterDocument(const QList<MergedLetter>& letters);

// Prints on the printer of that name (empty: the default printer); raises
// velto::Error when the printer is not there.
void PrintLetters(QTextDocument& letters, const QString& printerName);

// The paper of the user's printer: Letter when that is its paper, else A4
// (also when the printer is not there).
QPageSize LetterPaper(const QString& printerName);

// The preview window on the paper of the user's printer, maximised, zoomed
// to the page width; the caller shows it.
std::unique_ptr<QPrintPreviewDialog> MakeLetterPreview(QTextDocument& letters, const QString& printerName, QWidget* parent);

} // namespace velto::reports::mailmerge
