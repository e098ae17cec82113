#include "cpf/cpf_pal_run.h"
#include "cpf/customer_variants.h"
#include "cpf/cpf_pal_layout.h"

#include "common/session/command_right.h"

#include "common/records/pay_group_period.h"
#include "common/sql/employee_sql.h"
#include "common/sql/sql_filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/safe_file.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace velto::cpf {

namespace {

using common::SqlFilter;

// An employee row handed to the status routine.
const char* const cpfPalMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The user's selection, the query profile, the hidden wages and the chosen
// CPF account.
SqlFilter cpfPalSelectionFilters(const CpfSubmissionContext& s)
{
    SqlFilter f;
    f.appendText(QStringLiteral(" "));
    f.append(s.filters.employeeFilter);
    f.appendText(QStringLiteral(" "));
    f.append(s.filters.queryProfileFilter);
    f.appendText(QStringLiteral(" "));
    f.append(common::HideWageFilter(s.user.hideWage, s.filters.hideWageCondition));
    f.appendText(QStringLiteral(" "));
    f.append(s.filters.cpfRefFilter);
    return f;
}

bool cpfPalMsoFundClass(const QString& kind) { return kind == QLatin1String("MSO"); }

} // namespace

QString CpfEmployerAccount(db::Database& db, const CpfEmployerSource& source, const QString& kind)
{
    const QString column = kind == QLatin1String("MSO")   ? QStringLiteral("CSOCSO_NO")
                           : kind == QLatin1String("VOL") ? QStringLiteral("OTH_ACCT_NO2")
                                                          : QStringLiteral("CFUND_NO");
    if (source.multiCompanyMode && !source.selectedCompanyCode.isEmpty())
        return db::Query::scalar(db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM PAYPARA2 WHERE CODE = :K"),
                                 {{QStringLiteral("K"), source.selectedCompanyCode}})
            .asString();
    return db::Query::scalar(db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM PAYPARA1 WHERE [YEAR] = :Y"),
                             {{QStringLiteral("Y"), source.year}})
        .asString();
}

CpfEmployerSource CpfEmployerSourceOf(const CpfSubmissionContext& context)
{
    return {context.period.editPeriod.left(4), context.company.multiCompanyMode, context.period.selectedCompanyCode};
}

QString CpfPalFileName(const QString& folder, const QString& employerAccount, const QString& layoutCode,
                       const QString& period, const QString& adviceCode)
{
    QString ending = QStringLiteral(".DTL");
    if (layoutCode == QLatin1String("CPFPALN")) {
        const int month = period.mid(4, 2).toInt();
        const QString mmm = month >= 1 && month <= 12 ? QString::fromLatin1(cpfPalMonths[month - 1]) : QString();
        ending = mmm + period.left(4) + adviceCode.left(2) + ending;
    }
    const QString account = HasCsnAccount(employerAccount) ? employerAccount.trimmed() : QString();
    return folder + account + ending;
}

QString CheckCpfPalParams(const CpfPalParams& p)
{
    const QDateTime effective(QDate(2021, 12, 31), QTime(0, 0));
    const bool newFormat = p.layoutCode == QLatin1String("CPFPALN");
    const bool before2022Period = p.period <= QLatin1String("202112");
    if (newFormat && p.now <= effective && before2022Period)
        return QStringLiteral("The new format submission is effective on/after 01/Jan/2022,Please select the existing format!");
    if (!newFormat && p.now > effective && before2022Period)
        return QStringLiteral("The new format submission is effective on/after 01/Jan/2022,Please select the new format!");
    const QString& a = p.adviceCode;
    if (a.size() != 2 || a < QLatin1String("01") || a > QLatin1String("99") || !a.at(0).isDigit() || !a.at(1).isDigit())
        return QStringLiteral("Advice Code must be within range from 01 to 99 ");
    if (p.communityChestFactor < Money() || p.communityChestFactor > Money::fromUnits(2))
        return QStringLiteral("Please enter Community Chest Factor range from zero to two ");
    return QString();
}

CpfPalSelection SelectCpfPalRows(db::Database& db, const CpfSubmissionContext& s, const CpfPalParams& params, ui::Prompt& prompt)
{
    const Variants variants = Variants::of(s.customer);
    CpfPalSelection sel;
    const QString kind = CpfPalWriterKind(params.kind);
    const bool mso = cpfPalMsoFundClass(kind);
    const SqlFilter filters = cpfPalSelectionFilters(s);

    SqlFilter fundSql = SqlFilter::constant(QStringLiteral(
        "SELECT P_DTRXAW.ALLW_DED_CODE, P_DTRXAW.PERIOD, P_DTRXAW.EMPCODE, EMPLOYEE.FUND_LEVY, EMPLOYEE.FUND_AC_NO, "
        "COUNT(P_DTRXAW.CYCLE) AS CYCLES, SUM(P_DTRXAW.AMOUNT) AS AMOUNT "
        "FROM P_DTRXAW P_DTRXAW, EMPLOYEE EMPLOYEE, EMPSERV EMPSERV "
        "WHERE P_DTRXAW.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID "
        "AND P_DTRXAW.PERIOD = :PERIOD AND P_DTRXAW.ALLW_DED_CODE IN ('CDAC', 'MOSQ', 'SINDA', 'EUCF', 'COMC')"));
    fundSql.append(filters);
    // After "Print Special Run only?" of the CPF return dialog the file
    // takes the claim run's records only.
    const bool claimRunOnly = s.period.restrictedCycle == QLatin1String("C");
    if (claimRunOnly) fundSql.appendText(QStringLiteral(" AND P_DTRXAW.CYCLE = 'C'"));
    if (mso) fundSql.appendText(QStringLiteral(" AND EMPLOYEE.FUND_CLASS IN ('T', 'A')"));
    fundSql.appendText(QStringLiteral(
        " GROUP BY P_DTRXAW.ALLW_DED_CODE, P_DTRXAW.PERIOD, P_DTRXAW.EMPCODE, EMPLOYEE.FUND_LEVY, EMPLOYEE.FUND_AC_NO "
        "ORDER BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE"));
    {
        db::Query q(db);
        fundSql.applyTo(q);
        q.bind(QStringLiteral("USERID"), s.user.userId).bind(QStringLiteral("PERIOD"), params.period);
        for (q.open(); !q.eof(); q.next())
            sel.funds.append({q.text(QStringLiteral("EMPCODE")), q.text(QStringLiteral("ALLW_DED_CODE")),
                              q.text(QStringLiteral("FUND_AC_NO")), q.money(QStringLiteral("AMOUNT"))});
    }

    QString total = QStringLiteral("SUM(P_HTRX.TOTAL_CPF)");
    if (kind == QLatin1String("VOL")) total = QStringLiteral("SUM(P_HTRX.VOLCPFER) + SUM(P_HTRX.VOLCPFEE)");
    else if (mso) total = QStringLiteral("SUM(P_HTRX.ANLV_BAL)");
    const QString employeeColumns = QStringLiteral(
        "EMPLOYEE.EMP_NO, EMPLOYEE.EMP_NAME, EMPLOYEE.FUND_AC_NO, EMPLOYEE.HIRED_DATE, EMPLOYEE.TERMINATION_DATE, "
        "EMPLOYEE.IS_SOCSO_OLD, EMPLOYEE.PR_APPROVE_DATE, EMPLOYEE.INC_DATE, EMPLOYEE.LAST_PAYMENT_DATE, "
        "EMPLOYEE.PAY_GROUP, EMPLOYEE.FUND_LEVY");
    SqlFilter empSql = SqlFilter::constant(
        QStringLiteral("SELECT ") + employeeColumns
        + QStringLiteral(", SUM(P_HTRX.FWL) AS FWL, SUM(P_HTRX.SDF) AS SDF, "
                         "SUM(P_HTRX.VOLCPFER) + SUM(P_HTRX.VOLCPFEE) AS VOLCPF, ")
        + total
        + QStringLiteral(" AS TOTAL_CPF, SUM(YTDEMPL.CPFOWWAGE) AS CPFOWWAGE, SUM(YTDEMPL.CPFAWWAGE) AS CPFAWWAGE "
                         "FROM P_HTRX P_HTRX, EMPLOYEE EMPLOYEE, EMPSERV EMPSERV, YTDEMPL YTDEMPL "
                         "WHERE P_HTRX.EMPCODE = EMPLOYEE.EMP_NO AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO "
                         "AND EMPSERV.USERID = :USERID AND P_HTRX.PERIOD = :PERIOD AND YTDEMPL.EMPCODE = P_HTRX.EMPCODE "
                         "AND YTDEMPL.PERIOD = P_HTRX.PERIOD AND YTDEMPL.CYCLE = P_HTRX.CYCLE"));
    empSql.append(filters);
    if (claimRunOnly) empSql.appendText(QStringLiteral(" AND P_HTRX.CYCLE = 'C'"));
    if (params.excludeZeroCpf || variants.leavesOutZeroCpf)
        empSql.appendText(QStringLiteral(
            " AND (P_HTRX.FWL <> 0 OR P_HTRX.SDF <> 0 OR P_HTRX.CPFEMPEE <> 0 OR P_HTRX.CPFEMPER <> 0)"));
    if (mso) {
        if (variants.msoByBalance) empSql.appendText(QStringLiteral(" AND P_HTRX.ANLV_BAL <> 0"));
        else empSql.appendText(QStringLiteral(" AND EMPLOYEE.FUND_CLASS IN ('T', 'A')"));
    }
    empSql.appendText(QStringLiteral(" GROUP BY ") + employeeColumns
                      + QStringLiteral(" ORDER BY EMPLOYEE.FUND_AC_NO, EMPLOYEE.EMP_NO"));

    // Levy classes by CLASS: the first row of the class, whatever its year.
    QHash<QString, QString> levyCategory;
    {
        db::Query q(db, QStringLiteral("SELECT [CLASS], CATEGORY FROM FW_LEVY ORDER BY [CLASS], [YEAR], RID"));
        for (q.open(); !q.eof(); q.next()) {
            const QString c = q.text(QStringLiteral("CLASS"));
            if (!levyCategory.contains(c)) levyCategory.insert(c, q.text(QStringLiteral("CATEGORY")).trimmed());
        }
    }
    db::Query misc(db, QStringLiteral("SELECT BOOLEAN10 FROM EMPMISC WHERE EMP_NO = :E"));
    const bool exclusion = variants.excludesMarkedEmployees;

    // The status letters of the whole run from one read of the periods.
    const common::PayGroupPeriods periods(db);
    db::Query q(db);
    empSql.applyTo(q);
    sel.employeeSql = q.sql();
    q.bind(QStringLiteral("USERID"), s.user.userId).bind(QStringLiteral("PERIOD"), params.period);
    for (q.open(); !q.eof(); q.next()) {
        // The columns by their place in the statement above.
        CpfPalEmployee e;
        e.empCode = q.value(0).asString();
        e.empName = q.value(1).asString();
        e.fundAcNo = q.value(2).asString();
        e.terminationDate = q.value(4).asDate();
        e.fundLevy = q.value(10).asString();
        e.fwl = q.value(11).asMoney();
        e.sdf = q.value(12).asMoney();
        e.volCpf = q.value(13).asMoney();
        e.totalCpf = q.value(14).asMoney();
        e.cpfOwWage = q.value(15).asMoney();
        e.cpfAwWage = q.value(16).asMoney();
        // The status reads the employee's dates from the row itself. The
        // file reports the status only: no pay record is written for it.
        e.status = common::CpfEmployeeStatus(periods, db, q, params.period, QString(), prompt, nullptr);
        if (exclusion) {
            misc.bind(QStringLiteral("E"), e.empCode);
            misc.open();
            e.excluded = !misc.eof() && misc.text(QStringLiteral("BOOLEAN10")) == QLatin1String("T");
            misc.close();
        }
        // The levy-class filter: unknown classes are left out with a
        // message; "NON" and "FWL" classes only with CPF.
        bool pass = true;
        if (mso) {
            pass = true;
        } else if (!levyCategory.contains(e.fundLevy)) {
            prompt.warning(QStringLiteral("Invalid Fund Levy ") + e.fundLevy + QStringLiteral(" Employee# ") + e.empCode);
            pass = false;
        } else {
            const QString cat = levyCategory.value(e.fundLevy);
            if (cat == QLatin1String("NON") || cat == QLatin1String("FWL")) pass = !e.totalCpf.isZero();
        }
        if (pass) sel.passLevyFilter.insert(e.empCode);
        sel.employees.append(e);
    }
    return sel;
}

void CheckCpfTally(db::Database& db, const QString& period, ui::Prompt& prompt, ui::Progress& progress)
{
    db::Query q(db, QStringLiteral(
        "SELECT P_HTRX.CYCLE, P_HTRX.EMPCODE, P_HTRX.CPFEMPER, P_HTRX.CPFEMPEE, YTDEMPL.EMPCODE AS YTDEMP, "
        "YTDEMPL.EMPLOYERCPF, YTDEMPL.EMPLOYEECPF FROM P_HTRX P_HTRX LEFT JOIN YTDEMPL YTDEMPL "
        "ON YTDEMPL.EMPCODE = P_HTRX.EMPCODE AND YTDEMPL.PERIOD = P_HTRX.PERIOD AND YTDEMPL.CYCLE = P_HTRX.CYCLE "
        "WHERE P_HTRX.PERIOD = :P ORDER BY P_HTRX.EMPCODE, P_HTRX.CYCLE"));
    q.bind(QStringLiteral("P"), period);
    const int rows = int(db::Query::scalar(db, QStringLiteral("SELECT COUNT(*) FROM P_HTRX WHERE PERIOD = :P"),
                                           {{QStringLiteral("P"), period}})
                             .asInt());
    progress.start(rows, QStringLiteral("Validation function in progress!"));
    for (q.open(); !q.eof(); q.next()) {
        progress.step();
        const Money er = q.money(QStringLiteral("CPFEMPER")), ee = q.money(QStringLiteral("CPFEMPEE"));
        if (er.isZero() && ee.isZero()) continue;
        QString code;
        if (q.isNull(QStringLiteral("YTDEMP"))) code = QStringLiteral("CPF100");
        else if (er != q.money(QStringLiteral("EMPLOYERCPF"))) code = QStringLiteral("CPF101");
        else if (ee != q.money(QStringLiteral("EMPLOYEECPF"))) code = QStringLiteral("CPF102");
        if (code.isEmpty()) continue;
        prompt.warning(QStringLiteral("Cycle : ") + q.text(QStringLiteral("CYCLE")) + QStringLiteral(" Employee#")
                       + q.text(QStringLiteral("EMPCODE")) + QStringLiteral(". Errcode ") + code
                       + QStringLiteral(". CPF contributions not tally!. Perform re-calculation at the modified record."));
    }
    progress.end();
}

bool StoredExcludeFwl(db::Database& db)
{
    return db::Query::scalar(db, QStringLiteral("SELECT BOOLEAN5 FROM PAYPARA")).asBool();
}

void StoreExcludeFwl(db::Database& db, bool exclude)
{
    db::Query::run(db, QStringLiteral("UPDATE PAYPARA SET BOOLEAN5 = :B"),
                   {{QStringLiteral("B"), exclude}});
}

QString CpfTerminationWarningText(const QString& supportPhone)
{
    return QStringLiteral(
               "There is an Employee's termination date not within current month\r\n"
               "Please check the record to avoid overpayment to CPF Board. \r\n"
               "Possible issues: Always check terminated staff - resignation dates \r\n"
               "a. User process resigned staff payroll on current month, update last \r\n"
               "month termination/resigned date without clear current month pay records, \r\n"
               "b. User update wrong resignation dates; e.g. staff resigned in current month, \r\n"
               "user update the termination date not in current month, \r\n")
           + QStringLiteral("*** Call Velto Software at ") + supportPhone + QStringLiteral(" for support. ");
}

CpfPalRun::CpfPalRun(db::Database& db, const CpfSubmissionContext& context, ui::Prompt& prompt, ui::Progress& progress)
    : db_(db), ctx_(context), prompt_(prompt), progress_(progress)
{
}

void CpfPalRun::showDiagnostics(const CpfPalSelection& sel)
{
    const auto amount = [](Money m) { return m.toString(2); };
    if (diagnostics_->showRows) {
        QList<QStringList> funds;
        for (const CpfPalFund& f : sel.funds) funds.append({f.code, f.empCode, f.fundAcNo, amount(f.amount)});
        diagnostics_->showRows(QStringLiteral("Fund rows"),
                               {QStringLiteral("ALLW_DED_CODE"), QStringLiteral("EMPCODE"), QStringLiteral("FUND_AC_NO"),
                                QStringLiteral("AMOUNT")},
                               funds);
        QList<QStringList> employees;
        for (const CpfPalEmployee& e : sel.employees)
            employees.append({e.empCode, e.empName, e.fundAcNo, e.fundLevy, e.status, amount(e.totalCpf), amount(e.volCpf),
                              amount(e.cpfOwWage), amount(e.cpfAwWage), amount(e.fwl), amount(e.sdf)});
        diagnostics_->showRows(QStringLiteral("Employee rows"),
                               {QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"), QStringLiteral("FUND_AC_NO"),
                                QStringLiteral("FUND_LEVY"), QStringLiteral("STATUS"), QStringLiteral("TOTAL_CPF"),
                                QStringLiteral("VOLCPF"), QStringLiteral("CPFOWWAGE"), QStringLiteral("CPFAWWAGE"),
                                QStringLiteral("FWL"), QStringLiteral("SDF")},
                               employees);
    }
    if (diagnostics_->sqlFile.isEmpty()) return;
    // A statement that could not be kept does not stop the run.
    QFile f(diagnostics_->sqlFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(sel.employeeSql.toUtf8()) < 0)
        prompt_.warning(QStringLiteral("Cannot write file ") + diagnostics_->sqlFile + QStringLiteral(" : ") + f.errorString());
}

QString CpfPalMenuKey(const QString& kind)
{
    if (kind == QLatin1String("MSO"))
        return QStringLiteral("CPFPALInternetMSO");
    if (kind == QLatin1String("VOL"))
        return QStringLiteral("CPFPALInternetVOL");
    if (kind == QLatin1String("D"))
        return QStringLiteral("CPFReturnDiskette1");
    return QStringLiteral("CPFPAL");
}

CpfPalRunResult CpfPalRun::WriteCpfSubmissionFile(const CpfPalParams& params)
{
    const Variants variants = Variants::of(ctx_.customer);
    common::RequireRight(db_, common::Actor::of(ctx_.user),
                         common::MenuRight::access(CpfPalMenuKey(params.kind)));
    CpfPalRunResult result;
    const QString stop = CheckCpfPalParams(params);
    if (!stop.isEmpty()) throw InputError(stop);
    if (params.outputPath.isEmpty()) throw InputError(QStringLiteral("No output file named."));
    const QString kind = CpfPalWriterKind(params.kind);
    const QString year = params.period.left(4);

    CpfPalWriterOptions options;
    options.params = params;
    CpfEmployerSource employer = CpfEmployerSourceOf(ctx_);
    employer.year = year;
    options.employerAccount = CpfEmployerAccount(db_, employer, kind);
    options.cpfExclusion = variants.excludesMarkedEmployees;
    const QList<CpfLayoutRow> layout = LoadCpfLayout(db_, params.layoutCode);
    // Without its rows the writer has no field to write: the Board would
    // get a file of blank lines.
    if (layout.isEmpty()) throw InputError(CpfLayoutMissingMessage(params.layoutCode));
    CpfPalWriter writer(options, layout, prompt_);

    if (kind.isEmpty() && !variants.cpfOnAllowanceItems) {
        if (diagnostics_) prompt_.info(QStringLiteral("AdsQueryHTRX before OK"));
        CheckCpfTally(db_, params.period, prompt_, progress_);
        if (diagnostics_) prompt_.info(QStringLiteral("AdsQueryHTRX OK"));
    }
    const CpfPalSelection sel = SelectCpfPalRows(db_, ctx_, params, prompt_);
    if (diagnostics_) showDiagnostics(sel);

    bool cancelled = false;
    writer.WriteCpfHeaderRecord();
    writer.WriteCpfSummaryRecords(sel.employees, sel.funds);

    QHash<QString, bool> hasFileFund;
    for (const CpfPalFund& f : sel.funds)
        if (f.code != QLatin1String("COMC")) hasFileFund.insert(f.empCode, true);

    bool terminationWarning = false;
    progress_.start(int(sel.employees.size()), QStringLiteral("CPF Return Processing..."));
    for (const CpfPalEmployee& e : sel.employees) {
        if (!progress_.step()) {
            cancelled = true;
            break;
        }
        if (!sel.passLevyFilter.contains(e.empCode)) continue;
        if (variants.cpfOnAllowanceItems && e.fundAcNo.isEmpty() && e.totalCpf.isZero()) continue;
        if (kind == QLatin1String("VOL") && e.volCpf.isZero()) continue;
        const QString termination = e.terminationDate.isValid() ? e.terminationDate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        if (e.status == QLatin1String("F")) {
            prompt_.warning(QStringLiteral("Undefined PayGroup!. Employee# ") + e.empCode);
        } else if (e.status != QLatin1String("S")) {
            writer.WriteCpfEmployeeRecord(e, sel.funds);
        } else if (!e.totalCpf.isZero()) {
            terminationWarning = true;
            writer.WriteCpfEmployeeRecord(e, sel.funds);
            prompt_.warning(QStringLiteral("Termination Date ") + termination + QStringLiteral(" Employee# ") + e.empCode
                            + QStringLiteral(" CPF Contribution not Zero!"));
        } else if (hasFileFund.value(e.empCode)) {
            terminationWarning = true;
            writer.WriteCpfEmployeeRecord(e, sel.funds);
            prompt_.warning(QStringLiteral("Error code : E100. Termination Date ") + termination + QStringLiteral(" Employee# ")
                            + e.empCode + QStringLiteral(" CPF Contribution not Zero!"));
        }
    }
    progress_.end();
    // A cancelled run would hand the Board a file without some employees
    // while its totals count them: nothing is written.
    if (cancelled) {
        result.cancelled = true;
        return result;
    }
    writer.WriteCpfTrailerRecord();

    const QFileInfo target(params.outputPath);
    QDir().mkpath(target.absolutePath());
    WriteFileSafely(params.outputPath, writer.bytes(), params.diskRoom);
    if (terminationWarning) prompt_.warning(CpfTerminationWarningText(supportPhone_));
    result.path = params.outputPath;
    return result;
}

} // namespace velto::cpf
