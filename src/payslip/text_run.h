#pragma once
// The text payslip run: one framed text payslip per selected employee of
// the period and cycles, into "payslip.txt" in the user's work folder; in
// e-payslip mode each payslip's text is also stored as a TPAYSLIP row; a
// payslip whose printed amounts do not add up to the nett wage is logged
// in the user's error log, which is printed at the end.
//
// It reads the PAYSLIP lines the line-table builder wrote for the user, so
// the builder runs first.

#include "common/session/customer_profile.h"
#include "common/sql/sql_filter.h"
#include "payslip/payslip_options.h"
#include "payslip/text_payslip.h"
#include "payslip/text_summary.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velto::db {
class Database;
}
namespace velto::ui {
class Progress;
class Prompt;
}
namespace velto::bankfile {
class ErrorLogPrinter;
}

namespace velto {
struct DiskRoom;
}

namespace velto::payslip {

struct TextPayslipRunParams {
    TextSlipChoices choices;
    SlipTextLabels labels;            // the company's label texts
    common::CustomerProfile customer;
    QString userId;
    QString period;                  // "YYYYMM"
    QString sessionCycle;            // the logon cycle
    QString companyName;
    QString workFolder;              // the user's work folder: the file goes here
    QString programFolder;           // where an e-payslip maker program may sit
    bool settingsFilePayslip = false;    // settings file [SETTING] PAYSLIP = "PAYSLIP"
    // Hide-wage, query-profile and employee-selection conditions, as
    // " AND (...)" fragments over EMPLOYEE and EMPSERV.
    common::SqlFilter employeeFilter;
    // Opens a sealed employee password for the password footer; without
    // it the footer prints no password.
    std::function<QString(const QString& sealed)> openPassword;
    // Leave years follow each scheme's group (the session's anniversary
    // leave mode): the leave figures find the scheme's own leave year.
    bool anniversaryLeave = false;
    // Separator toggle as the line-table builder left it.
    bool separatorToggle = true;
    int marginLines = 0;             // the margin dialog's line value
    // Tests only: the room left on the disk that takes the file (null: the real disk's).
    DiskRoom* diskRoom = nullptr;
};

struct TextPayslipRunResult {
    QString filePath;
    int payslips = 0;
    int errorRows = 0;
    bool cancelled = false;
    QStringList messages;            // messages shown during the run
    // "EMPNO (printed x, nett y)" of each payslip whose printed amounts do
    // not add up to the nett wage.
    QStringList checksumFailures;
};

// The cycles the run selects: the pay-period choice's ("E" and "M" for Mid
// && End Month) plus the ticked boxes; empty for "All Run" (every cycle).
QStringList SlipCycleSet(const TextSlipChoices& c);
// Number of detail lines of one payslip for the choices and customer.
int SlipDetailCapacity(const TextSlipChoices& c, const Variants& flags, const QString& location);

// The e-payslip cycle code of a pay-period choice.
QString EPayslipCycleCode(SlipPayPeriod p);

// Separator lines after each payslip: the run-wide counters.
struct SlipGapState {
    int counter = 0;
    bool toggle = true;
    int perPage = 0;
};
int PayslipGapLineCount(const TextSlipChoices& c, const Variants& flags, SlipGapState& g,
                        int marginLines);

// The choices of a run: the form's options, the company's stored payslip
// options (`PAYPARA`, and `PAYPARA1` of the period's year) and the label
// texts that replace the defaults.
TextSlipChoices TextSlipChoicesFrom(db::Database& db, const PayslipRunOptions& options, const QString& periodYear,
                                    int controlSize, int pitch, SlipTextLabels* labels = nullptr);

TextPayslipRunResult RunTextPayslips(db::Database& db, const TextPayslipRunParams& params, ui::Progress& progress,
                                     ui::Prompt& prompt, bankfile::ErrorLogPrinter* errorPrinter = nullptr);

// The text payslip engine as the payslip run calls it.
class TextPayslipEngine : public TextPayslipRun {
public:
    // params: everything but the choices, which each run takes from its
    // options.
    TextPayslipEngine(db::Database& db, TextPayslipRunParams params, ui::Progress& progress, ui::Prompt& prompt,
                      bankfile::ErrorLogPrinter* errorPrinter = nullptr);
    QString runTextPayslips(const PayslipRunOptions& options, int controlSize, int pitch) override;
    QStringList checksumFailures() const override { return last_.checksumFailures; }
    const TextPayslipRunResult& lastResult() const { return last_; }

private:
    db::Database& db_;
    TextPayslipRunParams params_;
    ui::Progress& progress_;
    ui::Prompt& prompt_;
    bankfile::ErrorLogPrinter* errorPrinter_;
    TextPayslipRunResult last_;
};

} // namespace velto::payslip
