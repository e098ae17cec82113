#include "cpf/cpf_payment_advice.h"
#include "cpf/customer_variants.h"

#include "common/session/settings_file.h"
#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "common/values/date_routines.h"
#include "platform/db/query.h"
#include "platform/ui/prompt.h"

#include <QHash>

namespace velto::cpf {

using common::SqlFilter;

namespace {

QString adviceText(const char* s) { return QString::fromLatin1(s); }

SqlFilter adviceSelectionFilters(const CpfSubmissionContext& s)
{
    SqlFilter f;
    f.appendText(adviceText(" "));
    f.append(s.filters.queryProfileFilter);
    f.appendText(adviceText(" "));
    f.append(s.filters.employeeFilter);
    f.appendText(adviceText(" "));
    f.append(common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition));
    f.appendText(adviceText(" "));
    f.append(s.filters.cpfRefFilter);
    return f;
}

// The CPF files of a special run take the claim run only ("C"): the advice
// follows the same restriction so that it matches the file it goes with.
QString adviceCycleCondition(const CpfSubmissionContext& s, const char* table)
{
    return s.period.restrictedCycle == QLatin1String("C") ? adviceText(" AND ") + adviceText(table) + adviceText(".CYCLE = 'C'")
                                                      : QString();
}

} // namespace

CpfBoardContact CpfBoardContact::from(const common::SettingsFile& settings)
{
    CpfBoardContact c;
    const auto take = [&](const char* key, QString& value) {
        const QString v = settings.value(adviceText("CPF"), adviceText(key));
        if (!v.trimmed().isEmpty())
            value = v;
    };
    take("BOARD_ADDRESS1", c.address1);
    take("BOARD_ADDRESS2", c.address2);
    take("BOARD_PHONE", c.phone);
    return c;
}

Money CpfPaymentAdviceTotals::sdlPaid() const
{
    return sdl.amount.rounded(0, Rounding::Truncate);
}

Money CpfPaymentAdviceTotals::totalDue() const
{
    return sdlPaid() + cpf.amount + fwl.amount + fwlInterest + cpfInterest + comc.amount + mosq.amount.abs()
           + cdac.amount.abs() + eucf.amount.abs() + sinda.amount.abs();
}

CpfPaymentAdviceTotals ComputeCpfPaymentAdvice(db::Database& db, const CpfSubmissionContext& s, ui::Prompt& prompt,
                                              const QString& kind, const QString& submissionMode,
                                              const std::optional<CpfPalParams>& dialog)
{
    CpfPaymentAdviceTotals t;
    t.submissionMode = submissionMode == QLatin1String("EFILE") ? adviceText("CPFPAL") : adviceText("DISKETTE");
    const QString year = s.period.editPeriod.left(4);
    const Variants variants = Variants::of(s.customer);
    t.periodTitle = adviceText(" ") + common::MonthName(s.period.editPeriod.mid(4, 2).toInt()).toUpper() + adviceText(" ") + year;

    {
        const bool byCompany = s.company.multiCompanyMode && !s.period.selectedCompanyCode.isEmpty();
        db::Query co(db, adviceText("SELECT COMPANY, CADDR1, CADDR2, CADDR3, CPOSTAL_CODE, CFUND_NO, OTH_ACCT_NO2, CSOCSO_NO FROM ")
                             + (byCompany ? adviceText("PAYPARA2 WHERE CODE = :K") : adviceText("PAYPARA1 WHERE YEAR = :K")));
        co.bind(adviceText("K"), byCompany ? s.period.selectedCompanyCode : year);
        co.open();
        if (co.eof()) {
            prompt.info(adviceText("DATABASE YEAR NOT DEFINED !"));
        } else {
            t.company = co.text(adviceText("COMPANY"));
            t.address1 = co.text(adviceText("CADDR1"));
            t.address2 = co.text(adviceText("CADDR2"));
            t.address3 = co.text(adviceText("CADDR3"));
            t.postalCode = co.text(adviceText("CPOSTAL_CODE"));
            t.reference = co.text(kind == QLatin1String("VOL")   ? adviceText("OTH_ACCT_NO2")
                                  : kind == QLatin1String("MSO") ? adviceText("CSOCSO_NO")
                                                                 : adviceText("CFUND_NO"));
        }
    }
    t.contributionTitle = kind == QLatin1String("VOL") ? adviceText("Voluntary CPF CONTRIBUTION") : adviceText("CPF CONTRIBUTION");

    Money factor;
    bool excludeFwl = false;
    if (dialog) {
        factor = dialog->communityChestFactor;
        t.cpfInterest = dialog->cpfInterest;
        t.fwlInterest = dialog->fwlInterest;
        t.fwl.amount = dialog->additionalFwl;
        excludeFwl = dialog->excludeFwl;
    }
    const bool ordinary = kind.isEmpty();
    const SqlFilter filters = adviceSelectionFilters(s);

    SqlFilter paySql = SqlFilter::constant(adviceText(
        "SELECT EMPLOYEE.FUND_LEVY, P_HTRX.PERIOD, P_HTRX.EMPCODE, SUM(P_HTRX.ANLV_BAL) AS MSO, SUM(P_HTRX.FWL) AS FWL, "
        "SUM(P_HTRX.SDF) AS SDF, SUM(P_HTRX.VOLCPFER) AS VOLCPFER, SUM(P_HTRX.VOLCPFEE) AS VOLCPFEE, "
        "SUM(P_HTRX.TOTAL_CPF) AS TOTAL_CPF, SUM(P_HTRX.CPFEMPER) AS CPFEMPER, SUM(P_HTRX.CPFEMPEE) AS CPFEMPEE "
        "FROM P_HTRX P_HTRX, EMPLOYEE EMPLOYEE, EMPSERV EMPSERV "
        "WHERE EMPLOYEE.EMP_NO = P_HTRX.EMPCODE AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND P_HTRX.PERIOD = :PERIOD "
        "AND EMPSERV.USERID = :USERID"));
    paySql.append(filters);
    if (variants.leavesOutZeroCpf)
        paySql.appendText(adviceText(" AND (P_HTRX.FWL <> 0 OR P_HTRX.SDF <> 0 OR P_HTRX.CPFEMPEE <> 0 OR P_HTRX.CPFEMPER <> 0) "));
    paySql.appendText(adviceCycleCondition(s, "P_HTRX"));
    paySql.appendText(adviceText(" GROUP BY EMPLOYEE.FUND_LEVY, P_HTRX.PERIOD, P_HTRX.EMPCODE ORDER BY P_HTRX.EMPCODE"));

    const bool exclusion = variants.excludesMarkedEmployees;
    db::Query misc(db, adviceText("SELECT BOOLEAN10 FROM EMPMISC WHERE EMP_NO = :E"));
    db::Query pay(db);
    paySql.applyTo(pay);
    pay.bind(adviceText("PERIOD"), s.period.editPeriod).bind(adviceText("USERID"), s.user.userId);
    for (pay.open(); !pay.eof(); pay.next()) {
        const Money msoAmount = pay.money(adviceText("MSO"));
        if (!msoAmount.isZero())
            t.mso.add(msoAmount);
        const Money total = pay.money(adviceText("TOTAL_CPF"));
        const Money volEr = pay.money(adviceText("VOLCPFER")), volEe = pay.money(adviceText("VOLCPFEE"));
        const Money voluntary = volEr.abs() + volEe.abs();
        if (!total.isZero()) {
            bool excluded = false;
            if (exclusion) {
                misc.bind(adviceText("E"), pay.text(adviceText("EMPCODE")));
                misc.open();
                excluded = !misc.eof() && misc.flag(adviceText("BOOLEAN10"));
                misc.close();
            }
            if (!excluded) {
                if (!ordinary) {
                    t.cpf.amount += voluntary;
                    if (!voluntary.isZero())
                        ++t.cpf.count;
                } else {
                    t.cpf.amount += total - volEr - volEe;
                    if (!(pay.money(adviceText("CPFEMPER")).abs() + pay.money(adviceText("CPFEMPEE")).abs()).isZero())
                        ++t.cpf.count;
                }
            }
        } else if (!ordinary) {
            const QString levy = pay.text(adviceText("FUND_LEVY"));
            if ((levy == QLatin1String("CLASS1") || levy == QLatin1String("PR")) && !voluntary.isZero())
                ++t.cpf.count;
        }
        if (ordinary) {
            const Money sdf = pay.money(adviceText("SDF"));
            if (!sdf.isZero())
                t.sdl.add(sdf);
            const Money fwl = pay.money(adviceText("FWL"));
            if (!fwl.isZero() && !(dialog && excludeFwl))
                t.fwl.add(fwl);
        }
    }

    if (ordinary) {
        SqlFilter fundSql = SqlFilter::constant(adviceText(
            "SELECT P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE, SUM(P_DTRXAW.AMOUNT) AS AMOUNT "
            "FROM P_DTRXAW P_DTRXAW, EMPLOYEE EMPLOYEE, EMPSERV EMPSERV "
            "WHERE EMPLOYEE.EMP_NO = P_DTRXAW.EMPCODE AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND P_DTRXAW.PERIOD = :PERIOD "
            "AND EMPSERV.USERID = :USERID AND P_DTRXAW.ALLW_DED_CODE IN ('CDAC', 'MOSQ', 'SINDA', 'EUCF', 'COMC')"));
        fundSql.append(filters);
        fundSql.appendText(adviceCycleCondition(s, "P_DTRXAW"));
        fundSql.appendText(adviceText(" GROUP BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE ORDER BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE"));
        db::Query fund(db);
        fundSql.applyTo(fund);
        fund.bind(adviceText("PERIOD"), s.period.editPeriod).bind(adviceText("USERID"), s.user.userId);
        const QHash<QString, CpfAdviceLine*> lines = {{adviceText("MOSQ"), &t.mosq}, {adviceText("CDAC"), &t.cdac},
                                                     {adviceText("SINDA"), &t.sinda}, {adviceText("EUCF"), &t.eucf}};
        for (fund.open(); !fund.eof(); fund.next()) {
            const QString code = fund.text(adviceText("ALLW_DED_CODE"));
            const Money amount = fund.money(adviceText("AMOUNT"));
            if (code == QLatin1String("COMC")) {
                if (!factor.isZero())
                    t.comc.add(amount);
            } else if (CpfAdviceLine* line = lines.value(code)) {
                line->add(amount);
            }
        }
        // Deductions are kept negative: the Community Chest line pays the
        // factor's multiple of what was deducted.
        t.comc.amount = -(t.comc.amount.mul(factor.abs().raw()).div(Money::Scale));
    }
    return t;
}

} // namespace velto::cpf
