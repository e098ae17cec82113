#pragma once
// The field codes of the bank templates: each field row's code gives a
// value (a company parameter, an entry, a date, a column of the payment
// row, an amount, a counter, a hash total), which is then aligned to the
// row's width and, for the delimited formats, trimmed, quoted and followed
// by its delimiter.

#include "bankfile/bank_format.h"
#include "bankfile/bank_params.h"
#include "bankfile/bank_template.h"
#include "bankfile/customer_variants.h"
#include "platform/money.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::bankfile {

class ExportErrorLog;
class PaymentSource;
struct PaymentRow;

// The values of one run that the field codes read and move.
struct BankRunState {
    qint64 lineCounter = 1;
    qint64 sequenceBase = 0;
    Money hash1, hash2;            // hash accumulators
    Money controlTotal;
    qint64 recordCount = 0;
    qint64 xmlRecordNumber = 0;
    qint64 detailCount = 0;
    int paymentLineCount = 1;
    qint64 runningNumber = 0;
    // The last instruction id HSBCXML gave in this run; -1 before the first.
    qint64 instructionNumber = -1;
    QString mizuhoHash;
    QString companyName;
    // Employees whose account cannot be written (blank, invalid or longer
    // than its field): the file is not written when any is found.
    QSet<QString> accountErrors;
};

// The company parameter row of the run (by upper-case column name) and the
// company date format of the logon.
struct CompanyParams {
    QHash<QString, QString> columns;
    QString dateFormat;   // "MM/DD/YYYY" or "DD/MM/YYYY"
    bool found = false;
    QString get(const char* c) const { return columns.value(QString::fromLatin1(c)); }
    // The named column; a name the row lacks raises the field-not-found error.
    QString column(const QString& name) const;
};
CompanyParams LoadCompanyParams(db::Database& db, const QString& year);

// A field whose value cannot go into the file as it is (it holds its
// delimiter, or a quote inside quotes).
class BankValueError : public Error {
public:
    using Error::Error;
};

class BankFieldEvaluator {
public:
    BankFieldEvaluator(db::Database& db, const BankExportParams& params, const TemplateHeader& header,
                       PaymentSource& source, BankRunState& state, const CompanyParams& company,
                       ExportErrorLog& log);

    // The finished text of the field row; row is the current payment row
    // (null where no row is current).
    QString value(const TemplateField& field, const PaymentRow* row);

    // The parts of the hash rules, open for the header rewrite and tests.
    static int DayKey(int s);
    static qint64 CharWeightSum(const QString& text, int n, bool numeric);
    static qint64 DigitSum(const QString& text);
    static qint64 CharCodeSum(const QString& text);
    static QString ElevenCharacterAccount(const QString& account);
    QString mizuhoHashTotal();

private:
    QString own(const QString& code, const TemplateField& f, const PaymentRow* r, int& w);
    QString finish(QString v, const TemplateField& f, const PaymentRow* r, int w);
    QString amountText(const TemplateField& f, const PaymentRow& r);
    QString fileTotalText(const TemplateField& f);
    QString recordCountText(const TemplateField& f);
    QString accumulatorHash(const QString& code, const TemplateField& f, int w);
    QString hashUob(int w);
    QString hashMb();
    QString hashMiz();
    QString hashDbs(int w);
    void aclRow(const PaymentRow& r);
    qint64 huobCompanyPart();
    qint64 huobRowPart(const PaymentRow& r);
    qint64 acl2Row(const PaymentRow& r);
    int dayKeyOfValueDate() const;
    QString dateEditText() const;
    QString employeeCode(const QString& code, const TemplateField& f, const PaymentRow& r, int w);
    QString nameValue(const QString& code, const TemplateField& f, const PaymentRow& r, int w);
    QString fieldColumn(const TemplateField& f, const PaymentRow& r, int w);
    QString employeeAddress(const TemplateField& f, const PaymentRow& r, int w);
    QString accountValue(const TemplateField& f, const PaymentRow& r, int w);
    QString branchAccountValue(const TemplateField& f, const PaymentRow& r, int w);
    QString companyAccount(const TemplateField& f, int w);
    QString bicOf(const QString& bankId, bool* found, QString* desc = nullptr);
    QString codeDesc(const QString& category, const QString& code, bool* found);
    void accountError(const PaymentRow& r, const QString& message);
    bool jeq30() const;
    bool has(BankFieldRule rule) const { return format_.has(rule); }

    db::Database& db_;
    const BankExportParams& p_;
    const Variants v_;             // the run's customer variants
    const TemplateHeader& header_;
    PaymentSource& src_;
    BankRunState& st_;
    const CompanyParams& co_;
    ExportErrorLog& log_;
    const QString& fmt_;
    const BankFormat& format_;     // the run's format
    // The format's finishing rules, settled once.
    int trimAlign_ = 0;     // 1 trim always, 2 trim for VALUE "ALL", 3 the HKSHB-FL comma
    int delimRule_ = 0;     // the delimiter rule of the format
    // BIC rows by bank id, read once per run: every detail line asks.
    QHash<QString, std::pair<bool, std::pair<QString, QString>>> bics_;
};

} // namespace velto::bankfile
