#pragma once
// Merging one employee's values into a letter. A merge field stands in the
// letter as its name between angle brackets ("<FIELD4>"), matched whole and
// without regard to case, so "<FIELD2>" never matches inside "<FIELD20>"
// and "<field4>" is filled like "<FIELD4>". A name that is not a merge field
// stays as written.
//
// Letters are HTML (the rich-text editor's files), plain text, or Word
// documents (.docx, whose document, header and footer parts are merged). In
// the markup a placeholder may be split over several pieces of text: Word
// breaks a typed "<FIELD4>" into runs of its own when the spelling checker
// or an edit touched part of it, and a rich-text editor does the same with a
// format change inside it. Within one paragraph the pieces' text is read as
// one, and the value is written into the piece where the placeholder
// begins, in that piece's format; the rest of the placeholder is taken out
// of the pieces after it.

#include "reports/udr/definitions.h"
#include "platform/db/value.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace velto::reports::mailmerge {

// One employee's value text by merge-field name (upper case). Every merge
// field of the report has an entry; a field without a value is empty.
using MergeValues = QHash<QString, QString>;

// One merge field: its name in upper case and the report column's type.
struct MergeField {
    QString name;      // "FIELD4"
    QString type1;     // "A", "N", "D", "M", "L"
};

// The merge fields of a report: each column's work-column name in upper
// case, in column order; "FIELD1" (the sort column) is skipped and the
// list ends at the column named "COL1".
QList<MergeField> MergeFieldsOf(const QList<udr::ReportColumn>& columns);

// The text of a work-table value in a letter: a number column "#,##0.00"
// (1234.5 is "1,234.50", 7 is "7.00"), a date "dd/mm/yyyy", any other
// column its text unchanged. A null value is empty.
QString MergeValueText(const QString& type1, const db::Value& value);

// A letter read once and merged for each employee: where its placeholders
// are is found once, so that a letter costs the copy of its text with the
// values put in.
enum class LetterEncoding { None, Html, Word };
class CompiledLetter {
public:
    // fieldNames: the merge fields (any case); another name stays as written.
    CompiledLetter(LetterEncoding encoding, QString source, const QStringList& fieldNames);
    QString merge(const MergeValues& values) const;
    // The number of changes a merge makes (0: the text stays as it is).
    qsizetype holes() const { return qsizetype(holes_.size()); }

private:
    struct Hole {
        qsizetype begin, end;
        QString field;      // the value of this field, encoded
        QString literal;    // or this text (no field)
    };
    LetterEncoding encoding_;
    QString source_;
    std::vector<Hole> holes_;
};

// A rich-text letter: HTML merged as HTML, plain text merged and written as
// HTML (escaped, its lines kept).
class RichTextLetter {
public:
    RichTextLetter(const QString& letter, const QStringList& fieldNames);
    QString merge(const MergeValues& values) const;

private:
    bool html_;
    CompiledLetter letter_;
};

// A Word template read once; write() makes one employee's .docx. A template
// that is not a Word document raises InputError.
class WordLetter {
public:
    WordLetter(const QString& templatePath, const QStringList& fieldNames);
    // The template copied to outPath (replaced when it exists) with its
    // document, header and footer parts merged; velto::Error when the file
    // cannot be written.
    void write(const QString& outPath, const MergeValues& values) const;

private:
    QString templatePath_;
    std::vector<std::pair<QString, CompiledLetter>> parts_;
};

// The placeholders of a plain text replaced by the values.
QString MergePlainText(const QString& text, const MergeValues& values);

// An HTML letter merged: placeholders in the body's text (written there as
// "&lt;FIELD4&gt;"); the values are escaped, a line break in a value
// becomes "<br />".
QString MergeHtmlText(const QString& html, const MergeValues& values);

// A WordprocessingML part (word/document.xml) merged: placeholders in the
// text of each paragraph; the values are escaped, a line break in a value
// becomes a break of its run, a character XML does not allow is dropped.
QByteArray MergeWordXml(const QByteArray& xml, const MergeValues& values);

// Whether the letter's text is HTML rather than plain text.
bool IsHtmlLetter(const QString& text);
// The letter of one employee as HTML: an HTML letter merged, a plain-text
// letter merged and written as HTML (escaped, its lines kept).
QString MergeLetterHtml(const QString& letter, const MergeValues& values);

// Writes the .docx letter of one employee: the template copied to outPath
// (replaced when it exists) with its document, header and footer parts
// merged. A template that is not a Word document raises InputError; a file
// that cannot be written raises velto::Error.
void WriteDocxLetter(const QString& templatePath, const QString& outPath, const MergeValues& values);

} // namespace velto::reports::mailmerge
