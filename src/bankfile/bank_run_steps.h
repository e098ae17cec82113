#pragma once
// The steps of a bank export that live outside the template text writer:
// the payroll check, the XML and MT100-style writers, the spreadsheet
// output, the tools run on finished files, the listings and the audit line.
// The export run calls them through this interface; the program registers
// the implementation, and a run without one leaves those steps out.

#include "platform/money.h"

#include <QString>
#include <QStringList>

namespace velto::bankfile {

struct BankExportParams;
struct BankFormat;

class BankSpreadsheet {
public:
    virtual ~BankSpreadsheet() = default;
    virtual void open(const BankFormat& format, const QString& fileName) = 0;
    virtual void writeCell(const QString& value) = 0;
    virtual void newRow() = 0;
    virtual void save() = 0;
};

class BankRunSteps {
public:
    virtual ~BankRunSteps() = default;
    // sortOverride: 0 hidden sort box, 1 by code or default, 2 by name.
    virtual void payrollCheck(const BankExportParams& params, int sortOverride) = 0;
    virtual void audit(const QString& operation) = 0;
    // XML kinds: "PACS008", "PAIN001", "TEMPLATE". Each returns the file
    // written, empty when none was (the run then counts nothing).
    virtual QString writeXml(const BankExportParams& params, const QString& kind) = 0;
    virtual QString writeMt100(const BankExportParams& params) = 0;
    // The spreadsheet of the formats that write one (null: none available).
    virtual BankSpreadsheet* spreadsheet() = 0;
    // UTF-8 conversion, encryption, hash, bank tools after a written file.
    virtual void afterFile(const BankExportParams& params, const QStringList& files) = 0;
    // The run's record count, control total (currency units), hash total
    // and MIZUHOG3 hash text, given before the listing that prints them.
    virtual void runValues(qint64 recordCount, Money controlTotal, Money hashTotal, const QString& mizuhoHash)
    {
        Q_UNUSED(recordCount);
        Q_UNUSED(controlTotal);
        Q_UNUSED(hashTotal);
        Q_UNUSED(mizuhoHash);
    }
    virtual void showAndList(const BankExportParams& params, const QStringList& files) = 0;
    virtual void printErrorLog(const QStringList& messages) = 0;
};

} // namespace velto::bankfile
