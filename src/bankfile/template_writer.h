#pragma once
// Writes the records of a template text file: the header, the extra
// records, one detail line per payment row and the footer, each built from
// the record's field rows side by side.

#include "bankfile/bank_template.h"

#include "platform/safe_file.h"

#include <QString>
#include <memory>

namespace velto::ui {
class Progress;
class Prompt;
}
namespace velto::db {
class Database;
}

namespace velto::bankfile {

class BankFieldEvaluator;
class BankSpreadsheet;
class PaymentSource;
struct BankExportParams;
struct BankFormat;
struct BankRunState;
struct BankTemplate;
struct PaymentRow;
struct TemplateField;

// A text output in Windows-1252, written under a temporary name and put in
// place only by commit(): a run that stops, is cancelled or finds the disk
// full leaves no file.
class BankOutput {
public:
    explicit BankOutput(const QString& path, DiskRoom* room = nullptr);
    ~BankOutput();
    void write(const QString& text);
    // ASCII text such as a line end, written as it is.
    void writeAscii(QLatin1String text);
    void writeRaw(const QByteArray& bytes);
    void flush();
    void commit();
    const QString& path() const { return path_; }
    // Keeps the bytes written so that the file can be rebuilt before it is
    // put in place.
    void keepCopy() { keep_ = true; }
    const QByteArray& copy() const { return copy_; }

private:
    // Lines are gathered and written in blocks, not one system call a line.
    static constexpr qsizetype kBufferSize = 64 * 1024;
    void writeBuffer();

    QString path_;
    QByteArray buffer_;
    bool keep_ = false;
    QByteArray copy_;
    std::unique_ptr<SafeFile> file_;
};

class TemplateWriter {
public:
    TemplateWriter(db::Database& db, const BankTemplate& tmpl, BankFieldEvaluator& fields, PaymentSource& source,
                   BankRunState& state, const BankExportParams& params, ui::Progress& progress, ui::Prompt& prompt);

    // second: the file of format "HKB", which takes the records without line ends.
    // No out: the records go to the spreadsheet alone.
    void setOutputs(BankOutput* out, BankOutput* second = nullptr) { out_ = out; second_ = second; }
    void setSpreadsheet(BankSpreadsheet* sheet) { sheet_ = sheet; }

    void writeHeader();
    QString writeRecord(QChar letter);
    // The employee of the payment row being written (the last one written
    // once the details are done): the one a failure of the run names.
    const QString& currentEmployee() const { return currentEmployee_; }
    // False when the user cancelled.
    bool writeDetails();
    QString buildDetailLine(const PaymentRow& row);
    // The same into line, which keeps its room from row to row.
    void buildDetailLine(const PaymentRow& row, QString& line);
    // False when the user cancelled.
    bool writeFooter(QChar letter);

private:
    // The format's detail-line rules, settled once for the run.
    struct DetailRules {
        bool spcDelimiter = false, fieldColumns = false, quoted = false, trimShort = false, trimLong = false;
        bool trimLine = false, trimLineLong = false, amewt = false, bbl = false;
    };
    static DetailRules detailRules(const BankFormat& format);
    QString fieldValue(const TemplateField& f, const PaymentRow* row);
    // The field code's value, stopped when the text file cannot carry it.
    QString checkedValue(const TemplateField& f, const PaymentRow* row);
    void writeLine(const QString& line, bool lineEnd, bool toSecond);
    void warnTerminated(const PaymentRow& row);
    const PaymentRow* headerRow() const;

    db::Database& db_;
    const BankTemplate& t_;
    BankFieldEvaluator& fields_;
    PaymentSource& src_;
    BankRunState& st_;
    const BankExportParams& p_;
    ui::Progress& progress_;
    ui::Prompt& prompt_;
    const QString& fmt_;
    const BankFormat& format_;   // the run's format
    BankOutput* out_ = nullptr;
    BankOutput* second_ = nullptr;
    BankSpreadsheet* sheet_ = nullptr;
    bool detailsDone_ = false;
    RecordRows records_;
    DetailRules detail_;
    QVector<const TemplateField*> detailFields_;
    QString line_;
    QString currentEmployee_;
};

} // namespace velto::bankfile
