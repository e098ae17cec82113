#pragma once
// The payslip run behind "Preview" and "Print" of the payslip form: it
// checks the entries, rebuilds the line table, writes the text payslips
// (normal mode) and says how the payslips are delivered; the form then
// shows or prints them.

#include "payslip/payslip_lines.h"
#include "payslip/payslip_options.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace velto::ui {
class Progress;
class Prompt;
}

namespace velto::payslip {

enum class PayslipDelivery {
    None,             // nothing to deliver (range refused)
    Viewer,           // the text file in the Report Viewer (dot-matrix output types)
    ReportPayslips,   // the report payslips ("Graphical", e-payslips)
    CheckingReport,   // checking mode: the checking report
    CustomLibrary,    // handed to the company's own payslip library
};

struct PayslipRunResult {
    PayslipLineBuild lines;
    PayslipDelivery delivery = PayslipDelivery::None;
    QString textFile;     // the text payslip file, when one was written
};

// What the run needs besides the options.
struct PayslipRunSettings {
    bool payDateVisible = true;   // the pay date is asked (hidden for the offshore-split customer)
    bool ePayslips = false;       // e-payslips in use
    // "Generate E. Payslip Document?" starts ticked (the program's choice;
    // the second customer code's own format ticks it always).
    bool ePayslipDocumentTicked = true;
    // The company's own payslip library named by the settings file
    // (CUSTOM_PROGRAM6, without extension) for the payslip variant "DORVEK".
    QString dorvekLibrary;
    // Loads a library of the program's folder by file name and calls its
    // payslip entry with the six texts (form code, cycle codes, sort value,
    // from and to range, an empty text). Without it the company's own
    // payslip libraries cannot be used and the run says so.
    std::function<void(const QString& library, const QStringList& texts)> callLibrary;
};

// The library that takes over the printed payslips when the company keeps
// its payslip lines for it (PAYSLIP/CUSTOM_PAYSLIP "YES").
inline constexpr const char* CustomPayslipLibrary = "QUELBRANT.DLL";

// Four cycle letters for a payslip library: "MMMM" mid-month, "EEEE" end of
// month, "SSSS" special, "BBBB" bonus, "EMEM" mid and end of month, four
// blanks for the other run kinds; the third letter becomes "S" with
// "Special " and the fourth "B" with "Bonus ".
QString PayslipCycleCodesFromSelection(PayslipRunKind kind, bool special, bool bonus);

// Raises velto::Error "Please select the payment date!" before anything
// is changed when the pay date is asked and empty.
void CheckPayslipPayDate(const PayslipRunOptions& options, const PayslipRunSettings& settings);
// False, after showing "Invalid Range Selection !", when from is after to.
bool CheckPayslipRange(const PayslipRunOptions& options, ui::Prompt& prompt);

class PayslipRunService {
public:
    // textRun: the text payslip engine; without one the text payslips are
    // not written and the run refuses the dot-matrix outputs.
    PayslipRunService(const PayslipContext& ctx, const PayslipRunSettings& settings, TextPayslipRun* textRun);

    PayslipRunResult run(const PayslipRunOptions& options, ui::Prompt& prompt, ui::Progress& progress);

private:
    const PayslipContext& ctx_;
    PayslipRunSettings settings_;
    TextPayslipRun* textRun_;
};

} // namespace velto::payslip
