#include "payslip/payslip_run.h"

#include "payslip/customer_variants.h"

#include "common/session/stored_settings.h"
#include "payslip/payslip_context.h"
#include "payslip/payslip_pay_date.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

namespace velto::payslip {

void CheckPayslipPayDate(const PayslipRunOptions& options, const PayslipRunSettings& settings)
{
    if (!options.oldFormat && settings.payDateVisible && !options.payDate.isValid())
        throw velto::Error(QStringLiteral("Please select the payment date!"));
}

bool CheckPayslipRange(const PayslipRunOptions& options, ui::Prompt& prompt)
{
    if (options.rangeFrom > options.rangeTo) {
        prompt.warning(QStringLiteral("Invalid Range Selection !"));
        return false;
    }
    return true;
}

QString PayslipCycleCodesFromSelection(PayslipRunKind kind, bool special, bool bonus)
{
    QString codes;
    switch (kind) {
    case PayslipRunKind::MidMonth: codes = QStringLiteral("MMMM"); break;
    case PayslipRunKind::EndMonth: codes = QStringLiteral("EEEE"); break;
    case PayslipRunKind::SpecialPeriod: codes = QStringLiteral("SSSS"); break;
    case PayslipRunKind::BonusPeriod: codes = QStringLiteral("BBBB"); break;
    case PayslipRunKind::MidAndEndMonth: codes = QStringLiteral("EMEM"); break;
    default: codes = QStringLiteral("    "); break;
    }
    if (special)
        codes[2] = u'S';
    if (bonus)
        codes[3] = u'B';
    return codes;
}

PayslipRunService::PayslipRunService(const PayslipContext& ctx, const PayslipRunSettings& settings,
                                     TextPayslipRun* textRun)
    : ctx_(ctx), settings_(settings), textRun_(textRun)
{
}

PayslipRunResult PayslipRunService::run(const PayslipRunOptions& options, ui::Prompt& prompt, ui::Progress& progress)
{
    CheckPayslipPayDate(options, settings_);
    PayslipRunResult result;
    if (!CheckPayslipRange(options, prompt))
        return result;
    // The date is offered again the next time the period's payslips run.
    if (!options.checkingMode)
        SavePayslipPayDate(ctx_.database(), ctx_.period.editPeriod, options.payDate);
    result.lines = BuildPayslipLines(ctx_, options, progress);
    if (options.checkingMode) {
        result.delivery = PayslipDelivery::CheckingReport;
        return result;
    }
    const bool reportPayslips = options.outputType == PayslipOutputType::Graphical
                                || (settings_.ePayslips && !Variants::of(ctx_.customer).bankOnlySlip);
    if (textRun_) {
        result.textFile = textRun_->runTextPayslips(options, options.controlSize(), options.pitch());
        // A payslip that does not add up must not go out unnoticed: the
        // user sees whose before anything is printed and may stop.
        const QStringList wrong = textRun_->checksumFailures();
        if (!wrong.isEmpty()
            && !prompt.confirm(QStringLiteral("The payslips of these employees do not add up to their nett wage:\n")
                               + wrong.join(QLatin1Char('\n'))
                               + QStringLiteral("\n\nPrint the payslips anyway?"))) {
            result.delivery = PayslipDelivery::None;
            return result;
        }
    }
    const bool customLibrary =
        common::GetCustomSetting(ctx_.database(), QStringLiteral("PAYSLIP"), QStringLiteral("CUSTOM_PAYSLIP"))
        == QLatin1String("YES");
    if (customLibrary || ctx_.dorvekPayslip) {
        if (!settings_.callLibrary)
            throw velto::Error(QStringLiteral("The company's own payslip library is not available in this program."));
        const QString cycles = PayslipCycleCodesFromSelection(options.runKind, options.special, options.bonus);
        const QString sort = QString::number(int(options.sort));
        if (customLibrary)
            settings_.callLibrary(QString::fromLatin1(CustomPayslipLibrary),
                                  {QStringLiteral("CUSTOMPAYSLIP"), cycles, sort, options.rangeFrom, options.rangeTo, QString()});
        else
            settings_.callLibrary(settings_.dorvekLibrary + QStringLiteral(".DLL"),
                                  {QStringLiteral("CUSTOMPAYSLIP"), cycles, sort, QString(), QString(), QString()});
        result.delivery = PayslipDelivery::CustomLibrary;
        return result;
    }
    if (reportPayslips) {
        result.delivery = PayslipDelivery::ReportPayslips;
    } else {
        if (!textRun_)
            throw velto::Error(QStringLiteral("The text payslips are not available in this program; "
                                              "choose the output type \"Graphical\"."));
        result.delivery = PayslipDelivery::Viewer;
    }
    return result;
}

} // namespace velto::payslip
