#include "payslip/payslip_check.h"
#include "payslip/payslip_context.h"
#include "payslip/payslip_run.h"
#include "payslip/text_run.h"

#include "common/values/format.h"
#include "payslip/text_layout.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>

namespace velto::payslip {

namespace {

const char* const kCheckSums[][2] = {
    {"Y.CPFAWWAGE", "CPFAWWAGE"}, {"Y.CPFOWWAGE", "CPFOWWAGE"}, {"H.PAYDAY", "PAYDAY"}, {"H.BASIC", "BASIC"},
    {"H.TOTAL_NPL", "TOTAL_NPL"}, {"H.CPFEMPEE", "CPFEMPEE"}, {"H.ANLV_BAL", "MSO"}, {"H.CPFEMPER", "CPFEMPER"},
    {"H.FWL", "FWL"}, {"H.SDF", "SDF"}, {"H.GROSS_WAGE", "GROSS_WAGE"}, {"H.CPF_WAGE", "CPF_WAGE"},
    {"H.NETT_WAGE", "NETT_WAGE"}, {"H.OTAMT", "OTAMT"}, {"H.SHIFTAMT", "SHIFTAMT"}, {"H.RESTAMT", "RESTAMT"},
    {"H.TOTAL_ALLOWANCE", "TOTAL_ALLOWANCE"}, {"H.TOTAL_DEDUCTION", "TOTAL_DEDUCTION"}};

QString checkRangeColumn(int sort)
{
    switch (sort) {
    case 0:
    case 4: return QStringLiteral("H.EMPCODE");
    case 1: return QStringLiteral("E.EMP_NAME");
    case 2:
    case 6:
    case 8:
    case 9: return QStringLiteral("S.DEPARTMENT");
    case 3: return QStringLiteral("S.COST_CENTRE");
    case 5: return QStringLiteral("S.CATEGORY");
    case 7: return QStringLiteral("S.COMPANY");
    case 10: return QStringLiteral("E.DIVISION_CODE");
    case 11: return QStringLiteral("S.SECTION");
    default: return QString();
    }
}

QString checkOrderBy(int sort)
{
    switch (sort) {
    case 0: return QStringLiteral(" ORDER BY H.EMPCODE");
    case 1: return QStringLiteral(" ORDER BY E.EMP_NAME");
    case 2: return QStringLiteral(" ORDER BY S.DEPARTMENT, E.EMP_NAME");
    case 3: return QStringLiteral(" ORDER BY S.COST_CENTRE, E.EMP_NAME");
    case 4: return QStringLiteral(" ORDER BY E.SUPERVISOR_CODE, E.EMP_NAME");
    case 5: return QStringLiteral(" ORDER BY S.CATEGORY, E.EMP_NAME");
    case 6: return QStringLiteral(" ORDER BY S.DEPARTMENT, S.CATEGORY, E.EMP_NAME");
    case 7: return QStringLiteral(" ORDER BY S.COMPANY, S.DEPARTMENT, E.EMP_NAME");
    case 8: return QStringLiteral(" ORDER BY S.DEPARTMENT, S.SECTION, E.BRANCH_CODE, E.EMP_NO");
    case 9: return QStringLiteral(" ORDER BY S.DEPARTMENT, H.EMPCODE");
    // The division and section sorts set no order of their own: by code.
    default: return QStringLiteral(" ORDER BY H.EMPCODE");
    }
}

std::optional<Money> checkOpt(const db::Record& r, const QString& c, bool zeroIsNone)
{
    if (r.isNull(c))
        return std::nullopt;
    const Money v = r.money(c);
    if (zeroIsNone && v.isZero())
        return std::nullopt;
    return v;
}

bool checkNonCpfExcluded(const QString& line)
{
    if (line.startsWith(u'B') || line.startsWith(u'C') || line.startsWith(u'D'))
        return true;
    for (const char* c : {"F99", "J99", "A99", "G99", "I00"})
        if (line == QLatin1String(c))
            return true;
    return false;
}

QString checkAmount(const std::optional<Money>& m)
{
    return m ? slipAmount(*m) : QString();
}

} // namespace

QString PeriodCycleTitle(const QString& period, const QString& cycle)
{
    static const char* const months[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                         "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    const int m = period.mid(4, 2).toInt();
    QString t = QStringLiteral(" ") + (m >= 1 && m <= 12 ? QString::fromLatin1(months[m - 1]) : QString()) + u' ' + period.left(4);
    if (cycle.isEmpty())
        return t;
    QString name = cycle;
    if (cycle == QLatin1String("E"))
        name = QStringLiteral("End");
    else if (cycle == QLatin1String("M"))
        name = QStringLiteral("Mid");
    else if (cycle == QLatin1String("B"))
        name = QStringLiteral("Bonus");
    else if (cycle == QLatin1String("S"))
        name = QStringLiteral("Special");
    else if (cycle == QLatin1String("F"))
        name = QStringLiteral("Full");
    return t + QStringLiteral(" /") + name.left(4);
}

QStringList CheckingCycles(const TextSlipChoices& c)
{
    QStringList out;
    if (c.payPeriod != SlipPayPeriod::AllRun) {
        TextSlipChoices plain = c;
        plain.bonus = plain.special = plain.firstClaim = plain.secondClaim = false;
        for (bool& w : plain.weeks)
            w = false;
        TextSlipChoices run = plain;
        out = [&]() {
            switch (run.payPeriod) {
            case SlipPayPeriod::MidMonth: return QStringList{QStringLiteral("M")};
            case SlipPayPeriod::EndMonth: return QStringList{QStringLiteral("E")};
            case SlipPayPeriod::SpecialPeriod: return QStringList{QStringLiteral("S")};
            case SlipPayPeriod::BonusPeriod: return QStringList{QStringLiteral("B")};
            case SlipPayPeriod::MidAndEndMonth: return QStringList{QStringLiteral("E"), QStringLiteral("M")};
            case SlipPayPeriod::FirstClaim: return QStringList{QStringLiteral("C")};
            case SlipPayPeriod::SecondClaim: return QStringList{QStringLiteral("D")};
            default: return QStringList{QString::number(int(run.payPeriod) - int(SlipPayPeriod::Week1) + 1)};
            }
        }();
    }
    auto add = [&](bool on, const char* code) {
        if (on && !out.contains(QLatin1String(code)))
            out << QString::fromLatin1(code);
    };
    add(c.bonus, "B");
    add(c.special, "S");
    add(c.firstClaim, "C");
    add(c.secondClaim, "D");
    return out;
}

QList<PayslipCheckEmployee> LoadPayslipChecking(db::Database& db, const PayslipCheckParams& p)
{
    const db::Dialect& d = db.dialect();
    const QStringList cycles = CheckingCycles(p.choices);
    QList<PayslipCheckEmployee> out;
    if (cycles.isEmpty())
        return out;
    QStringList cols{QStringLiteral("S.DEPARTMENT AS DEPARTMENT_CODE"), QStringLiteral("S.SECTION AS SECTION_CODE"),
                     QStringLiteral("S.USERID"), QStringLiteral("S.COST_CENTRE AS COST_CENTRE_CODE"),
                     QStringLiteral("S.CATEGORY AS CATEGORY_CODE"), QStringLiteral("S.COMPANY AS COMPANY_CODE"),
                     QStringLiteral("S.OCCUPATION AS OCCUPATION_CODE"), QStringLiteral("E.BRANCH_CODE"),
                     QStringLiteral("E.SUPERVISOR_CODE"), QStringLiteral("E.EMP_NAME"), QStringLiteral("E.EMP_NO"),
                     QStringLiteral("E.DIVISION_CODE"), QStringLiteral("H.EMPCODE")};
    const QString groupBy = QStringLiteral(" GROUP BY S.DEPARTMENT, S.SECTION, S.USERID, S.COST_CENTRE, S.CATEGORY, S.COMPANY,"
                                           " S.OCCUPATION, E.BRANCH_CODE, E.SUPERVISOR_CODE, E.EMP_NAME, E.EMP_NO,"
                                           " E.DIVISION_CODE, H.EMPCODE");
    for (const auto& s : kCheckSums)
        cols << d.moneySum(QLatin1String(s[0])) + QStringLiteral(" AS ") + QLatin1String(s[1]);
    QStringList names;
    for (int i = 0; i < cycles.size(); ++i)
        names << QStringLiteral(":CY%1").arg(i + 1);
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "))
                + QStringLiteral(" FROM P_HTRX H JOIN YTDEMPL Y ON Y.EMPCODE = H.EMPCODE AND Y.PERIOD = H.PERIOD"
                                 " AND Y.CYCLE = H.CYCLE JOIN EMPLOYEE E ON E.EMP_NO = H.EMPCODE"
                                 " JOIN EMPSERV S ON S.EMP_NO = E.EMP_NO AND S.USERID = :USERID"
                                 " WHERE H.PERIOD = :PERIOD AND H.CYCLE IN (")
                + names.join(QStringLiteral(", ")) + u')';
    const QString range = checkRangeColumn(p.choices.sortChoice);
    if (!range.isEmpty() && !p.choices.fromEmployee.isEmpty())
        sql += QStringLiteral(" AND ") + range + QStringLiteral(" >= :RANGE_FROM");
    if (!range.isEmpty() && !p.choices.toEmployee.isEmpty())
        sql += QStringLiteral(" AND ") + range + QStringLiteral(" <= :RANGE_TO");
    if (p.choices.excludeNonPositive)
        sql += QStringLiteral(" AND H.NETT_WAGE > 0");
    else
        sql += QStringLiteral(" AND (H.NETT_WAGE <> 0 OR H.TOTAL_CPF <> 0 OR H.TOTAL_DEDUCTION <> 0 OR H.GROSS_WAGE <> 0"
                              " OR H.TOTAL_NPL <> 0)");
    sql += QStringLiteral(" ") + p.employeeFilter.sql + groupBy + checkOrderBy(p.choices.sortChoice);

    db::Query q(db, sql);
    q.bind(QStringLiteral("USERID"), p.userId);
    q.bind(QStringLiteral("PERIOD"), p.period);
    for (int i = 0; i < cycles.size(); ++i)
        q.bind(QStringLiteral("CY%1").arg(i + 1), cycles[i]);
    if (!range.isEmpty() && !p.choices.fromEmployee.isEmpty())
        q.bind(QStringLiteral("RANGE_FROM"), p.choices.fromEmployee);
    if (!range.isEmpty() && !p.choices.toEmployee.isEmpty())
        q.bind(QStringLiteral("RANGE_TO"), p.choices.toEmployee);
    p.employeeFilter.bindTo(q);

    // The user's lines, read once and handed out by employee.
    QHash<QString, QList<PayslipCheckLine>> lines;
    db::Query lq(db, QStringLiteral("SELECT EMP_NO, PRTLINE, TYPE1, DESC1, HOURS, DAYS, RATE1, AMT1, TYPE2, DESC2, AMT2"
                                    " FROM PAYSLIP WHERE USERID = :USERID ORDER BY USERID, PERIOD, CYCLE, EMP_NO, ID"));
    lq.bind(QStringLiteral("USERID"), p.userId);
    for (lq.open(); !lq.eof(); lq.next()) {
        PayslipCheckLine l;
        l.prtLine = lq.text(QStringLiteral("PRTLINE"));
        l.type1 = lq.text(QStringLiteral("TYPE1"));
        l.desc1 = lq.text(QStringLiteral("DESC1"));
        l.rate1 = lq.text(QStringLiteral("RATE1")).trimmed();
        l.type2 = lq.text(QStringLiteral("TYPE2"));
        l.desc2 = lq.text(QStringLiteral("DESC2"));
        l.hours = checkOpt(lq, QStringLiteral("HOURS"), true);
        l.days = checkOpt(lq, QStringLiteral("DAYS"), true);
        l.amt1 = checkOpt(lq, QStringLiteral("AMT1"), false);
        l.amt2 = checkOpt(lq, QStringLiteral("AMT2"), false);
        lines[lq.text(QStringLiteral("EMP_NO"))].append(l);
    }

    for (q.open(); !q.eof(); q.next()) {
        PayslipCheckEmployee e;
        e.empNo = q.text(QStringLiteral("EMP_NO"));
        e.name = q.text(QStringLiteral("EMP_NAME"));
        e.departmentCode = q.text(QStringLiteral("DEPARTMENT_CODE"));
        e.sectionCode = q.text(QStringLiteral("SECTION_CODE"));
        e.costCentreCode = q.text(QStringLiteral("COST_CENTRE_CODE"));
        e.categoryCode = q.text(QStringLiteral("CATEGORY_CODE"));
        e.companyCode = q.text(QStringLiteral("COMPANY_CODE"));
        e.occupationCode = q.text(QStringLiteral("OCCUPATION_CODE"));
        e.branchCode = q.text(QStringLiteral("BRANCH_CODE"));
        e.supervisorCode = q.text(QStringLiteral("SUPERVISOR_CODE"));
        e.payDay = q.money(QStringLiteral("PAYDAY"));
        e.cpfAwWage = q.money(QStringLiteral("CPFAWWAGE"));
        e.cpfOwWage = q.money(QStringLiteral("CPFOWWAGE"));
        e.basic = q.money(QStringLiteral("BASIC"));
        e.totalNpl = q.money(QStringLiteral("TOTAL_NPL"));
        e.cpfEmployee = q.money(QStringLiteral("CPFEMPEE"));
        e.mso = q.money(QStringLiteral("MSO"));
        e.cpfEmployer = q.money(QStringLiteral("CPFEMPER"));
        e.fwl = q.money(QStringLiteral("FWL"));
        e.sdf = q.money(QStringLiteral("SDF"));
        e.grossWage = q.money(QStringLiteral("GROSS_WAGE"));
        e.cpfWage = q.money(QStringLiteral("CPF_WAGE"));
        e.nettWage = q.money(QStringLiteral("NETT_WAGE"));
        e.otAmount = q.money(QStringLiteral("OTAMT"));
        e.shiftAmount = q.money(QStringLiteral("SHIFTAMT"));
        e.restAmount = q.money(QStringLiteral("RESTAMT"));
        e.totalAllowance = q.money(QStringLiteral("TOTAL_ALLOWANCE"));
        e.totalDeduction = q.money(QStringLiteral("TOTAL_DEDUCTION"));
        e.lines = lines.value(q.text(QStringLiteral("EMPCODE")));
        for (const PayslipCheckLine& l : e.lines) {
            if (l.type1 == QLatin1String("N") && !checkNonCpfExcluded(l.prtLine))
                e.nonCpfWage += l.amt1.value_or(Money());
            if (l.type2 != QLatin1String("X"))
                e.linesDeduction += l.amt2.value_or(Money()).abs();
        }
        out << e;
    }
    return out;
}

report::PreparedReport PayslipCheckingReport(db::Database& db, const PayslipCheckParams& p)
{
    using report::Align;
    using report::ElementKind;
    report::Report r;
    r.name = QStringLiteral("Payslip Checking Report");
    r.caption = QStringLiteral("Payslip Checking Report");
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = r.page.marginBottom = 6.35;
    r.previewZoom = 0.85;
    r.printedAt = p.printedAt;

    const QStringList fields{QStringLiteral("EMP_NO"), QStringLiteral("EMP_NAME"), QStringLiteral("DEPT"),
                             QStringLiteral("ORG"), QStringLiteral("SUPERVISOR"), QStringLiteral("HOURS"),
                             QStringLiteral("DAYS"), QStringLiteral("DESC1"), QStringLiteral("RATE"),
                             QStringLiteral("AMOUNT"), QStringLiteral("RATE_AMOUNT"), QStringLiteral("TYPE1"),
                             QStringLiteral("DESC2"), QStringLiteral("AMT2"), QStringLiteral("TYPE2"),
                             QStringLiteral("HAS_LINE"), QStringLiteral("TOTAL_ALLOWANCE"), QStringLiteral("GROSS_WAGE"),
                             QStringLiteral("NETT_WAGE"), QStringLiteral("CPFOWWAGE"), QStringLiteral("CPFAWWAGE"),
                             QStringLiteral("CPF_WAGE"), QStringLiteral("NON_CPF"), QStringLiteral("TOTAL_DED"),
                             QStringLiteral("CPFEMPER"), QStringLiteral("SDF"), QStringLiteral("FWL"), QStringLiteral("MSO")};
    report::PreparedReport prepared(r, fields);

    // Page header.
    report::Band& ph = prepared.report.pageHeader;
    ph.height = 24;
    ph.text(p.companyName, QRectF(0, 0, 140, 5)).font.bold = true;
    auto& title = ph.text(QStringLiteral("PAYSLIP TRANSACTION CHECKING REPORT  : ") + PeriodCycleTitle(p.period, p.sessionCycle),
                          QRectF(0, 5, 140, 5));
    title.name = QStringLiteral("title");
    ph.add(ElementKind::PageNumber, QRectF(170, 0, 25, 5)).align = Align::Right;
    ph.add(ElementKind::PrintDate, QRectF(150, 5, 45, 5)).align = Align::Right;
    ph.text(QStringLiteral("USERID : ") + p.userId, QRectF(0, 10, 60, 5));
    QString query = QStringLiteral("Query : ") + p.queryCode
                  + (p.queryDescription.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" ( ") + p.queryDescription + QStringLiteral(" ) "))
                  + QStringLiteral(" plus ( Emp :") + p.choices.fromEmployee + QStringLiteral(" To Emp :") + p.choices.toEmployee
                  + QStringLiteral(" )");
    if (p.hideWage == QLatin1String("T") || p.hideWage == QLatin1String("Q"))
        query += QStringLiteral("(Exclude Hide Wage Employee)");
    ph.text(query, QRectF(0, 15, 195, 5)).name = QStringLiteral("query");

    // One group per employee.
    report::Group g;
    g.field = QStringLiteral("EMP_NO");
    g.newPage = p.choices.newPagePerEmployee;
    g.keepTogether = true;
    g.header.text(QStringLiteral("Department"), QRectF(0, 0, 25, 5));
    g.header.field(QStringLiteral("DEPT"), QRectF(25, 0, 80, 5)).name = QStringLiteral("department");
    g.header.text(QStringLiteral("Employee No"), QRectF(110, 0, 25, 5));
    g.header.field(QStringLiteral("EMP_NO"), QRectF(135, 0, 60, 5)).name = QStringLiteral("empNo");
    const QString orgCaption = p.choices.sortChoice == 8 ? QStringLiteral("Section")
                             : p.choices.sortChoice == 5 ? QStringLiteral("Category")
                             : p.choices.sortChoice == 7 ? QStringLiteral("Company")
                                                         : QStringLiteral("Cost Centre");
    g.header.text(orgCaption, QRectF(0, 5, 25, 5));
    g.header.field(QStringLiteral("ORG"), QRectF(25, 5, 80, 5));
    g.header.text(QStringLiteral("Supervisor"), QRectF(110, 5, 25, 5));
    g.header.field(QStringLiteral("SUPERVISOR"), QRectF(135, 5, 60, 5));
    g.header.field(QStringLiteral("EMP_NAME"), QRectF(0, 10, 120, 5)).name = QStringLiteral("name");
    g.header.text(QStringLiteral("EARNINGS"), QRectF(0, 16, 40, 5)).font.bold = true;
    g.header.text(QStringLiteral("DEDUCTIONS"), QRectF(130, 16, 40, 5)).font.bold = true;
    g.header.text(QStringLiteral("Hours "), QRectF(20, 21, 15, 5));
    g.header.text(QStringLiteral("Days"), QRectF(35, 21, 15, 5));
    g.header.text(QStringLiteral("Description"), QRectF(50, 21, 40, 5));
    g.header.text(QStringLiteral("Rate"), QRectF(90, 21, 10, 5));
    g.header.text(QStringLiteral("Amount"), QRectF(105, 21, 15, 5));
    g.header.text(QStringLiteral("Description"), QRectF(130, 21, 40, 5));
    g.header.text(QStringLiteral("Amount"), QRectF(175, 21, 16, 5));
    g.header.height = 27;

    report::Band& dt = prepared.report.detail;
    dt.height = 5;
    dt.printIf = [](const report::Row& row) { return row.value(QStringLiteral("HAS_LINE")).asBool(); };
    dt.field(QStringLiteral("HOURS"), QRectF(20, 0, 15, 5), Align::Right);
    dt.field(QStringLiteral("DAYS"), QRectF(35, 0, 15, 5), Align::Right);
    dt.field(QStringLiteral("DESC1"), QRectF(50, 0, 40, 5));
    dt.field(QStringLiteral("RATE"), QRectF(90, 0, 15, 5), Align::Right);
    dt.field(QStringLiteral("AMOUNT"), QRectF(100, 0, 20, 5), Align::Right).name = QStringLiteral("amount");
    dt.field(QStringLiteral("RATE_AMOUNT"), QRectF(100, 0, 20, 5), Align::Right).name = QStringLiteral("rateAmount");
    dt.field(QStringLiteral("TYPE1"), QRectF(121, 0, 4, 5));
    dt.field(QStringLiteral("DESC2"), QRectF(130, 0, 45, 5));
    dt.field(QStringLiteral("AMT2"), QRectF(175, 0, 16, 5), Align::Right).name = QStringLiteral("deduction");
    dt.field(QStringLiteral("TYPE2"), QRectF(192, 0, 4, 5));

    const struct { const char* caption; const char* field; const char* name; } totals[] = {
        {"Total Allowance", "TOTAL_ALLOWANCE", "totalAllowance"}, {"Gross Wages", "GROSS_WAGE", "grossWages"},
        {"Nett Wages", "NETT_WAGE", "nettWages"}, {"Ordinary CPF Wage", "CPFOWWAGE", "ordinaryWage"},
        {"Additional CPF Wage", "CPFAWWAGE", "additionalWage"}, {"Total CPF Wage ( O + A )", "CPF_WAGE", "cpfWage"},
        {"Non-CPF Wage", "NON_CPF", "nonCpfWage"}, {"Total Deduction", "TOTAL_DED", "totalDeduction"},
        {"Employer CPF", "CPFEMPER", "employerCpf"}, {"SDF", "SDF", "sdf"}, {"FWL", "FWL", "fwl"}, {"MSO", "MSO", "mso"}};
    double y = 2;
    int i = 0;
    for (const auto& t : totals) {
        const double x = (i % 2) ? 100 : 0;
        g.footer.text(QString::fromLatin1(t.caption), QRectF(x, y, 50, 5));
        g.footer.field(QString::fromLatin1(t.field), QRectF(x + 50, y, 40, 5), Align::Right).name = QString::fromLatin1(t.name);
        if (i % 2)
            y += 5;
        ++i;
    }
    if (p.choices.printApproval) {
        g.footer.text(QStringLiteral("Prepared by : _____________________________"), QRectF(0, y + 3, 95, 5));
        g.footer.text(QStringLiteral("Approved by : _____________________________"), QRectF(100, y + 3, 95, 5));
        y += 8;
    }
    g.footer.height = y + 3;
    prepared.report.groups << g;

    db::Query codeQ(db, QStringLiteral("SELECT [DESC] FROM CODE WHERE CATEGORY = :CATEGORY AND CODE = :CODE"));
    auto withDesc = [&](const QString& kind, const QString& code) {
        codeQ.bind(QStringLiteral("CATEGORY"), kind);
        codeQ.bind(QStringLiteral("CODE"), code);
        codeQ.open();
        const QString d = codeQ.eof() ? QString() : codeQ.text(QStringLiteral("DESC"));
        codeQ.close();
        return d.isEmpty() ? code : code + QStringLiteral(" (") + d + QStringLiteral(" )");
    };
    auto grouped = [](Money m) { return common::formatMoney(QStringLiteral("#,##0.00"), m); };
    for (const PayslipCheckEmployee& e : LoadPayslipChecking(db, p)) {
        QString org;
        if (p.choices.sortChoice == 8)
            org = withDesc(QStringLiteral("SEC"), e.sectionCode);
        else if (p.choices.sortChoice == 5)
            org = withDesc(QStringLiteral("CAT"), e.categoryCode);
        else if (p.choices.sortChoice == 7)
            org = withDesc(QStringLiteral("COM"), e.companyCode);
        else
            org = withDesc(QStringLiteral("CST"), e.costCentreCode);
        const QList<db::Value> empValues{e.empNo, e.name, withDesc(QStringLiteral("DEP"), e.departmentCode), org,
                                         e.supervisorCode};
        const QList<db::Value> sums{grouped(e.totalAllowance), grouped(e.grossWage), grouped(e.nettWage),
                                    grouped(e.cpfOwWage) + QStringLiteral(" O"), grouped(e.cpfAwWage) + QStringLiteral(" A"),
                                    grouped(e.cpfWage), common::formatMoney(QStringLiteral("#,##0.00;(#,##0.00)"), e.nonCpfWage)
                                        + QStringLiteral(" N"),
                                    slipAmount(e.linesDeduction), grouped(e.cpfEmployer), grouped(e.sdf), grouped(e.fwl),
                                    grouped(e.mso)};
        auto addRow = [&](const QList<db::Value>& lineValues) { prepared.add(empValues + lineValues + sums); };
        if (e.lines.isEmpty())
            addRow({QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                    QString(), false});
        for (const PayslipCheckLine& l : e.lines) {
            const bool f = l.prtLine.startsWith(u'F'), j = l.prtLine.startsWith(u'J');
            const bool bare = !l.hours && !l.days && l.rate1.isEmpty();
            QString hours = f ? (l.rate1.isEmpty() ? QString() : checkAmount(l.hours)) : checkAmount(l.hours);
            QString amount;
            const QString a1 = checkAmount(l.amt1);
            if (f)
                amount = l.rate1.isEmpty() ? a1 : QString();
            else if (j)
                amount = a1;
            else
                amount = bare ? a1 : QString();
            if (amount == QLatin1String("0.00"))
                amount.clear();
            QString rateAmount;
            if (!j && !(f && l.rate1.isEmpty()) && !bare)
                rateAmount = a1;
            const std::optional<Money> rate = Money::parse(l.rate1);
            addRow({hours, checkAmount(l.days), l.desc1, rate ? slipAmount(*rate) : l.rate1, amount, rateAmount, l.type1,
                    l.desc2, checkAmount(l.amt2), l.type2, true});
        }
    }
    return prepared;
}

PayslipCheckParams PayslipCheckParamsOf(const PayslipContext& ctx, const PayslipRunOptions& options)
{
    PayslipCheckParams p;
    p.choices = TextSlipChoicesFrom(ctx.database(), options, ctx.period.periodYear, options.controlSize(), options.pitch());
    p.userId = ctx.user.userId;
    p.period = ctx.period.editPeriod;
    p.sessionCycle = ctx.period.editCycle;
    p.companyName = ctx.period.companyName;
    p.hideWage = ctx.user.hideWage;
    p.queryCode = ctx.filters.queryCode;
    p.queryDescription = ctx.filters.queryTitle;
    // The same employees as the text payslips of the run.
    p.employeeFilter = ctx.filters.hideWageCondition + ctx.filters.queryProfileFilter + ctx.filters.employeeFilter;
    p.printedAt = QDateTime::currentDateTime();
    return p;
}

} // namespace velto::payslip
