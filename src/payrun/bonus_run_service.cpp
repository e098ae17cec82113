#include "payrun/bonus_run_service.h"

#include "common/audit/audit.h"
#include "common/values/format.h"
#include "payrun/pay_run_clear.h"
#include "payengine/customer_variants.h"
#include "payrun/pay_run_start.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/logon/period_lock.h"

#include <QHash>

namespace velto::payrun {

namespace {

QString bonusListText(const QStringList& texts, int value)
{
    return value >= 1 && value <= texts.size() ? texts.at(value - 1) : QString();
}

// The descriptions of one CODE category, by code.
QHash<QString, QString> bonusCodeDescriptions(db::Database& db, const QString& category)
{
    QHash<QString, QString> out;
    db::Query q(db, QStringLiteral("SELECT CODE, [DESC] FROM CODE WHERE CATEGORY=:C"));
    q.bind(QStringLiteral("C"), category);
    for (q.open(); !q.eof(); q.next())
        out.insert(q.text(QStringLiteral("CODE")).trimmed(), q.text(QStringLiteral("DESC")).trimmed());
    return out;
}

} // namespace

QString BonusBasisText(int v)
{
    static const QStringList texts = {"New Base Salary",
                                      "Base Salary",
                                      "New Base Salary (Last year)",
                                      "Fixed Amount",
                                      "New Base Salary+(NWC)",
                                      "Base Salary + (NWC) ",
                                      "New Base Salary + (NWC) Last Year",
                                      "New Base Salary+ (Svs pt)",
                                      "Base Salary + (Svs pt) ",
                                      "New Base Salary + (Svs pt) Last Year",
                                      "New Base Salary + (MVC)",
                                      "Base Salary + (MVC)",
                                      "Average Paid Salary",
                                      "Weekly Salary",
                                      "Average Basic Monthly Salary (BMS)"};
    return bonusListText(texts, v);
}

QString BonusMethodText(int v)
{
    return bonusListText({"By Calendar ", "By Pay Period", "By Calendar - Periodical"}, v);
}

QString BonusCalcText(int v)
{
    return bonusListText({"Service Month", "Calendar Days", "Working Days", "None", "Working Days[Formula]"}, v);
}

QString BonusAddOnText(int v) { return bonusListText({"NPVP", "ServicePoint", "NOT APPLICABLE"}, v); }

QString BonusCutOffText(int v)
{
    switch (v) {
    case 90: return QStringLiteral("<=15TH = 1 or > 15TH = 0.5");
    case 99: return QStringLiteral("First Working Days or Last Working Days");
    case 100: return QStringLiteral("Prorate Newly Hired Date & Resigned");
    case 50: return QStringLiteral(">15TH = 0 or <= 15TH = 1  (Newly Hired)");
    default: return QString::number(v);
    }
}

QString BonusOrderText(int p)
{
    static const QStringList texts = {"COMPANY+DEPARTMENT+NAME", "COMPANY+DEPARTMENT+EMPLOYEE#", "DEPARTMENT+NAME",
                                      "DEPARTMENT+EMPLOYEE#",    "EMPLOYEE#",                    "NAME",
                                      "COSTCTR+EMPLOYEE#",       "APPR GRADE+NAME",              "SECTION+NAME",
                                      "DEPARTMENT+COSTCTR+NAME"};
    return p >= 0 && p < texts.size() ? texts.at(p) : QString();
}

QString BonusRunCode(int bonusPeriod)
{
    if (bonusPeriod == 3)
        return QStringLiteral("B");
    if (bonusPeriod == 1)
        return QStringLiteral("M");
    return QStringLiteral("E");
}

QString BonusMapField(const QString& groupBy)
{
    if (groupBy == QLatin1String("CAT"))
        return QStringLiteral("CATEGORY_CODE");
    if (groupBy == QLatin1String("OVL"))
        return QStringLiteral("GRADE");
    if (groupBy == QLatin1String("JOB"))
        return QStringLiteral("JOB_GRADE_CODE");
    if (groupBy == QLatin1String("CLS"))
        return QStringLiteral("CLASSIFICATION_CODE");
    throw InputError(QStringLiteral("Invalid Code!"));
}

BonusRunChoices ReadBonusChoices(db::Database& db, const QString& period)
{
    BonusRunChoices c;
    const int y = period.left(4).toInt();
    const int m = period.mid(4, 2).toInt();
    c.year = c.year2 = y;
    c.month = c.month2 = m;
    db::Query q(db, QStringLiteral("SELECT * FROM BOTABLE ORDER BY RID"));
    q.open();
    if (q.eof())
        return c;
    const auto text = [&](const char* col) { return q.text(QLatin1String(col)).trimmed(); };
    const auto number = [&](const char* col) { return int(q.integer(QLatin1String(col))); };
    c.code = text("CODE");
    // The form shows the login period's window each time it opens.
    c.factor = q.money(QStringLiteral("FACTOR"));
    c.bonusPayment = number("BONUS_PAYMENT");
    c.bonusAmount = q.money(QStringLiteral("BONUS_AMT"));
    c.npup = 3;
    c.bonusPeriod = number("BONUS_PERIOD");
    c.bonusCalcMth = number("BONUS_CALC_MTH");
    c.cldrPrdMth = number("CLDR_PRD_MTH");
    c.varBonus1 = text("VARBONUS1");
    c.varBonus2 = text("VARBONUS2");
    const QDate hired = q.date(QStringLiteral("HIRED_BEFORE"));
    const QDate term = q.date(QStringLiteral("TERMINATE_AFTER"));
    // The zero date stands for an unticked exclusion.
    if (hired.isValid() && hired != QDate(1899, 12, 30))
        c.hiredBefore = hired;
    if (term.isValid() && term != QDate(1899, 12, 30))
        c.terminateAfter = term;
    c.rounding = number("ROUNDING");
    if (c.rounding == 0)
        c.rounding = 1;
    c.unionTable = text("UNIONTABLE") == QLatin1String("T");
    c.unionCode = text("UNIONCODE");
    return c;
}

void SaveBonusParameters(db::Database& db, const BonusRunChoices& c)
{
    const db::Value rid = db::Query::scalar(db, QStringLiteral("SELECT MIN(RID) FROM BOTABLE"));
    if (rid.isNull())
        db::Query::run(db, QStringLiteral("INSERT INTO BOTABLE (CODE) VALUES (:C)"), {{QStringLiteral("C"), c.code}});
    const db::Value row = db::Query::scalar(db, QStringLiteral("SELECT MIN(RID) FROM BOTABLE"));
    const QDate zero(1899, 12, 30);
    db::Query u(db, QStringLiteral(
        "UPDATE BOTABLE SET CODE=:CODE, [YEAR]=:YEAR, [MONTH]=:MONTH, YEAR2=:YEAR2, MONTH2=:MONTH2, FACTOR=:FACTOR, "
        "BONUS_PAYMENT=:BP, BONUS_AMT=:BA, NPUP=:NPUP, BONUS_PERIOD=:PER, BONUS_CALC_MTH=:CALC, CLDR_PRD_MTH=:CLDR, "
        "VARBONUS1=:V1, VARBONUS2=:V2, HIRED_BEFORE=:HB, TERMINATE_AFTER=:TA, ROUNDING=:RND, UNIONTABLE=:UT, "
        "UNIONCODE=:UC WHERE RID=:RID"));
    u.bind(QStringLiteral("CODE"), c.code.trimmed().left(8))
        .bind(QStringLiteral("YEAR"), c.year)
        .bind(QStringLiteral("MONTH"), c.month)
        .bind(QStringLiteral("YEAR2"), c.year2)
        .bind(QStringLiteral("MONTH2"), c.month2)
        .bind(QStringLiteral("FACTOR"), c.factor)
        .bind(QStringLiteral("BP"), c.bonusPayment)
        .bind(QStringLiteral("BA"), c.bonusAmount)
        .bind(QStringLiteral("NPUP"), c.npup)
        .bind(QStringLiteral("PER"), c.bonusPeriod)
        .bind(QStringLiteral("CALC"), c.bonusCalcMth)
        .bind(QStringLiteral("CLDR"), c.cldrPrdMth)
        .bind(QStringLiteral("V1"), c.varBonus1.left(8))
        .bind(QStringLiteral("V2"), c.varBonus2.left(8))
        .bind(QStringLiteral("HB"), c.hiredBefore.value_or(zero))
        .bind(QStringLiteral("TA"), c.terminateAfter.value_or(zero))
        .bind(QStringLiteral("RND"), c.rounding)
        .bind(QStringLiteral("UT"), c.unionTable ? QStringLiteral("T") : QStringLiteral("F"))
        .bind(QStringLiteral("UC"), c.unionCode.left(8))
        .bind(QStringLiteral("RID"), row);
    u.exec();
}

PayRunOptions BonusRunOptionsFor(const RunLogon& s, const BonusRunChoices& c, bool trial)
{
    PayRunOptions o = BaseRunOptions(s, BonusRunCode(c.bonusPeriod),
                                     trial ? QStringLiteral("BONUSTRIAL") : QStringLiteral("BONUS"),
                                     QStringLiteral(" - [Bonus Run]"));
    BonusDefinition& d = o.bonus.definition;
    d.code = c.code.trimmed();
    d.year = c.year;
    d.month = c.month;
    d.year2 = c.year2;
    d.month2 = c.month2;
    d.factor = c.factor;
    d.bonusPayment = c.bonusPayment;
    d.bonusAmount = c.bonusAmount;
    d.rounding = c.rounding;
    if (c.hiredBefore)
        d.hiredBefore = *c.hiredBefore;
    if (c.terminateAfter)
        d.terminateAfter = *c.terminateAfter;
    d.unionTable = c.unionTable;
    d.unionCode = c.unionCode;
    d.varBonus1 = c.varBonus1;
    d.varBonus2 = c.varBonus2;
    BonusRunOptions& b = o.bonus;
    b.periodMode = BonusMethodText(c.cldrPrdMth);
    b.calcMethod = BonusCalcText(c.bonusCalcMth);
    b.addOn = BonusAddOnText(c.npup);
    b.cutOff = c.cutOff;
    b.payPeriod = c.payGroupPeriod;
    b.payEffectiveDate = c.payEffectiveDate;
    b.mapField = BonusMapField(c.groupBy);
    b.orderIndex = c.reportOrder;
    b.excludeUnconfirmed = c.excludeUnconfirmed;
    b.excludeNpl = c.excludeNpl;
    b.excludeSick = c.excludeSick;
    b.excludeAnnual = c.excludeAnnual;
    b.excludeAbsent = c.excludeAbsent;
    b.excludeHosp = c.excludeHosp;
    b.excludeNplDays = c.excludeNplDays;
    b.excludeSickDays = c.excludeSickDays;
    b.excludeAnnualDays = c.excludeAnnualDays;
    b.excludeAbsentDays = c.excludeAbsentDays;
    b.excludeHospDays = c.excludeHospDays;
    return o;
}

PayRunResult RunBonus(RunStart& r, const BonusRunChoices& c, bool trial)
{
    const RunLogon& s = r.logon;
    db::Database& db = s.db;
    if (c.bonusPeriod < 1 || c.bonusPeriod > 3)
        throw InputError(QStringLiteral("Invalid blank processed cycle!"));
    SaveBonusParameters(db, c);
    if (!IsAllowanceCodeOfYear(db, s.period.periodYear, c.code))
        throw InputError(QStringLiteral("Sorry,Invalid Code selected !"));
    common::AppendAuditDet(s.audit().TableAuditHD, s.user, s.period, QStringLiteral("Initialize Bonus Log in"), QString());
    if (c.bonusPeriod == 3)
        MarkRunCycle(db, s.period.editPeriod, QStringLiteral("B"), c.contributeFunds, QStringLiteral("C"));
    if (!HasYearParameters(s.yearParameters(), s.period.periodYear))
        r.prompt.info(QStringLiteral("Database Year not defined ! "));
    PayRunOptions o = BonusRunOptionsFor(s, c, trial);
    o.employeeCodes = SelectFormEmployees(s);
    shell::LockPriorPeriod(s.db, s.yearParameters(), s.audit, s.user, s.period);
    return runPayroll(db, s.run, o, r.steps, r.prompt, r.progress, r.window);
}

QString ClearBonus(RunStart& r, const BonusRunChoices& c)
{
    const RunLogon& s = r.logon;
    db::Database& db = s.db;
    if (!IsAllowanceCodeOfYear(db, s.period.periodYear, c.code))
        throw InputError(QStringLiteral("Sorry,Invalid Code selected !"));
    common::AppendAuditDet(s.audit().TableAuditHD, s.user, s.period,
                           QStringLiteral("Clear Bonus Record Allowance code : ") + c.code.trimmed()
                               + QStringLiteral(" Log in"),
                           QString());
    if (!HasYearParameters(s.yearParameters(), s.period.periodYear))
        r.prompt.info(QStringLiteral("Database Year not defined ! "));
    const QStringList employees = SelectFormEmployees(s);
    LineCollector lines;
    RunWindow& window = r.window ? *r.window : lines;
    if (c.bonusPeriod == 3) {
        PayRunClearing(r.prompt).ClearRun(s, s.period.editPeriod, QStringLiteral("B"), employees, window);
        if (HasEndMonthCycle(db, s.period.editPeriod))
            return QStringLiteral("Please double check the CPF contribution is correct as you have cleared the Bonus Runs!");
        return QString();
    }
    PayRunOptions o = BaseRunOptions(s, BonusRunCode(c.bonusPeriod), QString(), QString());
    o.employeeCodes = employees;
    ClearAllowanceCodeAndRecalculate(db, s.run, o, r.steps, r.prompt, c.code.trimmed(), window);
    return QString();
}

report::PreparedReport BonusReport(const RunLogon& s, const BonusRunChoices& c)
{
    using report::Align;
    using report::ElementKind;
    db::Database& db = s.db;
    const int order = c.reportOrder;

    static const char* const sorts[] = {"COMPANY, DEPARTMENT, NAME", "COMPANY, DEPARTMENT, EMPCODE",
                                        "DEPARTMENT, NAME",          "DEPARTMENT, EMPCODE",
                                        "NAME",                      "EMPCODE",
                                        "COSTCENTRE, EMPCODE",       "COSTCENTRE, EMPCODE",
                                        "COSTCENTRE, EMPCODE",       "DEPARTMENT, COSTCENTRE, NAME"};
    const QString sort = QLatin1String(sorts[order >= 0 && order <= 9 ? order : 0]);
    db::Query q(db, QStringLiteral("SELECT EMPCODE, NAME, PAYTYPE, WAGE, FACTOR, HIRE_DATE, TERM_DATE, MTH_DAY, PAYDAY, "
                                   "BONUS, VAR_BONUS1, VAR_BONUS2, CPFER, COMPANY, DEPARTMENT, COSTCENTRE FROM BONUS "
                                   "WHERE USERID=:U ORDER BY ")
                        + sort + QStringLiteral(", RID"));
    q.bind(QStringLiteral("U"), s.user.userId.left(8));

    report::Report rep;
    rep.name = QStringLiteral("Bonus Report");
    rep.caption = QStringLiteral("Bonus Report");
    rep.page.paper = report::Paper::A4;
    rep.page.orientation = report::Orientation::Landscape;
    rep.previewZoom = 0.85;
    rep.formatter = RunReportValue;
    const double width = rep.page.sizeMm().width() - rep.page.marginLeft - rep.page.marginRight;
    const QString money = QStringLiteral("#,##0.00");

    QString window;
    if (c.cldrPrdMth == 1)
        window = QStringLiteral("1/") + QString::number(c.year) + QStringLiteral(" To ") + QString::number(c.month)
                 + QStringLiteral("/") + QString::number(c.year);
    else if (c.cldrPrdMth == 3)
        window = QString::number(c.month) + QStringLiteral("/") + QString::number(c.year) + QStringLiteral(" To ")
                 + QString::number(c.month2) + QStringLiteral("/") + QString::number(c.year2);
    else
        window = c.payGroupPeriod;

    report::Band& head = rep.pageHeader;
    head.height = 44;
    report::Element& company = head.text(s.period.companyName, QRectF(0, 0, width, 6), Align::Centre);
    company.font.bold = true;
    company.font.points = 11;
    company.name = QStringLiteral("company");
    const QList<QPair<QString, QString>> lines = {
        {QStringLiteral("Bonus Run for"), window},
        {QStringLiteral("Pay Bonus Based on "), BonusBasisText(c.bonusPayment)},
        {QStringLiteral("Bonus Payment Method"), BonusMethodText(c.cldrPrdMth)},
        {QStringLiteral("Query : "), c.queryName},
        {QStringLiteral("Bonus Factor"), common::formatMoney(QStringLiteral("0.00##"), c.factor)},
        {QStringLiteral("Bonus Code "), c.code.trimmed()},
        {QStringLiteral("Cut-Off Day"), BonusCutOffText(c.cutOff)}};
    double y = 7;
    for (const auto& [label, value] : lines) {
        head.text(label, QRectF(0, y, 45, 4));
        head.text(value, QRectF(46, y, 120, 4)).name = label.trimmed();
        y += 4;
    }
    head.text(QStringLiteral("USERID : ") + s.user.userId, QRectF(width - 70, 7, 70, 4), Align::Right).name =
        QStringLiteral("user");
    head.add(ElementKind::PrintDate, QRectF(width - 70, 11, 70, 4)).align = Align::Right;
    report::Element& page = head.add(ElementKind::PageNumber, QRectF(width - 70, 15, 70, 4));
    page.align = Align::Right;

    struct Column {
        const char* title1;
        const char* title2;
        const char* field;
        double w;
        bool amount;
    };
    QString vb1a = QStringLiteral("Variable"), vb1b = QStringLiteral("Bonus1");
    if (Variants::of(s.run.customer).fixedQuantumBonusTitles) {
        vb1a = QStringLiteral("Fixed");
        vb1b = QStringLiteral("Quantum");
    }
    const QList<Column> cols = {{"Employee#", "", "EMPCODE", 20, false},  {"Name", "", "NAME", 45, false},
                                {"Type", "", "PAYTYPE", 10, false},       {"Base Wage", "", "WAGE", 20, true},
                                {"Factor", "", "FACTOR", 12, true},       {"Hired Date", "", "HIRE_DATE", 20, false},
                                {"Term Date", "", "TERM_DATE", 20, false}, {"Service", "Mth/Days", "MTH_DAY", 14, true},
                                {"Working", "Hours/Days", "PAYDAY", 16, true}, {"Bonus Amt", "", "BONUS", 22, true},
                                {"", "", "VAR_BONUS1", 20, true},          {"Variable", "Bonus2", "VAR_BONUS2", 20, true},
                                {"Employer CPF", "", "CPFER", 22, true}};
    double x = 0;
    QHash<QString, QPair<double, double>> at;
    for (const Column& col : cols) {
        const QString field = QLatin1String(col.field);
        const bool vb1 = field == QLatin1String("VAR_BONUS1");
        const Align a = col.amount ? Align::Right : Align::Left;
        head.text(vb1 ? vb1a : QString::fromLatin1(col.title1), QRectF(x, 36, col.w, 4), a);
        head.text(vb1 ? vb1b : QString::fromLatin1(col.title2), QRectF(x, 40, col.w, 4), a);
        report::Element& e = rep.detail.field(field, QRectF(x, 0, col.w, 4.5), a,
                                              col.amount && field != QLatin1String("FACTOR") ? money : QString());
        e.name = field;
        at.insert(field, {x, col.w});
        x += col.w + 1;
    }
    rep.detail.height = 4.5;

    const auto totals = [&](report::Band& band, const QString& caption, int scope, const QString& prefix) {
        band.height = 6;
        band.text(caption, QRectF(0, 0.5, 60, 4.5)).name = prefix + QStringLiteral("caption");
        for (const char* f : {"BONUS", "VAR_BONUS1", "VAR_BONUS2", "CPFER"}) {
            const QString field = QLatin1String(f);
            report::Element& e = band.add(ElementKind::Sum, QRectF(at[field].first, 0.5, at[field].second, 4.5));
            e.field = field;
            e.format = QStringLiteral("0.00");
            e.align = Align::Right;
            e.scope = scope;
            e.name = prefix + field;
        }
    };
    const auto addGroup = [&](const QString& field, const QString& category, const QString& footer,
                              const QString& prefix) {
        const QHash<QString, QString> names = bonusCodeDescriptions(db, category);
        report::Group g;
        g.field = field;
        g.header.height = 5;
        report::Element& h = g.header.add(ElementKind::Computed, QRectF(0, 0.5, 120, 4.5));
        h.compute = [names, field](const report::Row& row) {
            const QString code = row.value(field).asString().trimmed();
            return code + QStringLiteral(" ") + names.value(code);
        };
        h.font.bold = true;
        h.name = prefix + QStringLiteral("header");
        totals(g.footer, footer, report::Element::kOwnGroup, prefix);
        rep.groups.append(g);
    };
    if (order == 0 || order == 1) {
        addGroup(QStringLiteral("COMPANY"), QStringLiteral("COM"), QStringLiteral("Company Total"), QStringLiteral("company_"));
        addGroup(QStringLiteral("DEPARTMENT"), QStringLiteral("DEP"), QStringLiteral("Department total"), QStringLiteral("department_"));
    } else if (order == 2 || order == 3) {
        addGroup(QStringLiteral("DEPARTMENT"), QStringLiteral("DEP"), QStringLiteral("Department total"), QStringLiteral("department_"));
    } else if (order == 6) {
        addGroup(QStringLiteral("COSTCENTRE"), QStringLiteral("CST"), QStringLiteral("CostCtr Total"), QStringLiteral("costcentre_"));
    } else if (order == 7) {
        addGroup(QStringLiteral("COSTCENTRE"), QStringLiteral("OVL"), QStringLiteral("Appr Grade Total"), QStringLiteral("costcentre_"));
    } else if (order == 8) {
        addGroup(QStringLiteral("COSTCENTRE"), QStringLiteral("SEC"), QStringLiteral("Section Total"), QStringLiteral("costcentre_"));
    } else if (order == 9) {
        addGroup(QStringLiteral("DEPARTMENT"), QStringLiteral("DEP"), QStringLiteral("Department"), QStringLiteral("department_"));
        addGroup(QStringLiteral("COSTCENTRE"), QStringLiteral("CST"), QStringLiteral("Cost Centre Total"), QStringLiteral("costcentre_"));
    }

    report::Band& sum = rep.summary;
    sum.height = 18;
    sum.text(QStringLiteral("Total Employees processed : "), QRectF(0, 1, 50, 4.5));
    report::Element& count = sum.add(ElementKind::Count, QRectF(51, 1, 20, 4.5));
    count.scope = -1;
    count.name = QStringLiteral("count");
    report::Band totalBand;
    totals(totalBand, QStringLiteral("Total Bonus"), -1, QStringLiteral("total_"));
    for (report::Element e : totalBand.elements) {
        e.rect.translate(0, 6);
        sum.elements.append(e);
    }
    sum.text(QStringLiteral("Total Cost"), QRectF(0, 12, 50, 4.5));
    // Every bonus paid plus the employer's CPF on it.
    report::Element& cost = sum.add(ElementKind::Text, QRectF(at["CPFER"].first - 20, 12, at["CPFER"].second + 20, 4.5));
    cost.align = Align::Right;
    cost.name = QStringLiteral("total_cost");

    report::PreparedReport prepared(rep, {});
    prepared.addRows(q);
    Money all;
    const int n = prepared.fields.size();
    for (const auto& row : prepared.rows)
        for (int i = 0; i < n; ++i)
            if (QStringList{"BONUS", "VAR_BONUS1", "VAR_BONUS2", "CPFER"}.contains(prepared.fields.at(i).toUpper()))
                all += row.at(i).isNull() ? Money() : row.at(i).asMoney();
    for (report::Element& e : prepared.report.summary.elements)
        if (e.name == QLatin1String("total_cost"))
            e.text = common::formatMoney(QStringLiteral("#,##0.00"), all);
    return prepared;
}

QList<BonusFactorRow> ReadBonusFactorRows(db::Database& db, const QString& userId, const QString& type)
{
    QList<BonusFactorRow> out;
    db::Query q(db, QStringLiteral("SELECT CATEGORY, EMP_NO, EMP_NAME, FACTOR, FIXAMOUNT, VAR_AMT1, VAR_AMT2, HOURLY "
                                   "FROM BONUSTRX WHERE USERID=:U AND TYPE=:T ORDER BY CATEGORY, EMP_NO, RID"));
    q.bind(QStringLiteral("U"), userId.left(8)).bind(QStringLiteral("T"), type);
    for (q.open(); !q.eof(); q.next())
        out.append({q.text(QStringLiteral("CATEGORY")), q.text(QStringLiteral("EMP_NO")), q.text(QStringLiteral("EMP_NAME")),
                    q.money(QStringLiteral("FACTOR")), q.money(QStringLiteral("FIXAMOUNT")),
                    q.money(QStringLiteral("VAR_AMT1")), q.money(QStringLiteral("VAR_AMT2")),
                    q.money(QStringLiteral("HOURLY"))});
    return out;
}

int GenerateGroupFactorRows(db::Database& db, const QString& userId, const QString& groupBy)
{
    QStringList codes;
    db::Query c(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY=:C ORDER BY CODE"));
    c.bind(QStringLiteral("C"), groupBy);
    for (c.open(); !c.eof(); c.next())
        codes << c.text(QStringLiteral("CODE")).trimmed();
    db::Query find(db, QStringLiteral("SELECT COUNT(*) AS N FROM BONUSTRX WHERE USERID=:U AND TYPE='1' AND CATEGORY=:C "
                                      "AND EMP_NO=''"));
    db::Query add(db, QStringLiteral("INSERT INTO BONUSTRX (USERID, TYPE, CATEGORY, EMP_NO) VALUES (:U, '1', :C, '')"));
    int added = 0;
    db::Transaction t(db);
    for (const QString& code : codes) {
        find.bind(QStringLiteral("U"), userId.left(8)).bind(QStringLiteral("C"), code.left(8));
        find.open();
        const bool exists = find.integer(QStringLiteral("N")) > 0;
        find.close();
        if (exists)
            continue;
        add.bind(QStringLiteral("U"), userId.left(8)).bind(QStringLiteral("C"), code.left(8));
        add.exec();
        ++added;
    }
    t.commit();
    return added;
}

int GenerateEmployeeFactorRows(db::Database& db, const QString& userId, const QString& type, const QStringList& employees,
                               bool retrieveStandingFactor)
{
    db::Query emp(db, QStringLiteral("SELECT EMP_NAME, BONUS_FACTOR FROM EMPLOYEE WHERE EMP_NO=:E"));
    db::Query find(db, QStringLiteral("SELECT RID FROM BONUSTRX WHERE USERID=:U AND TYPE=:T AND CATEGORY='' AND EMP_NO=:E"));
    db::Query add(db, QStringLiteral("INSERT INTO BONUSTRX (USERID, TYPE, CATEGORY, EMP_NO, EMP_NAME) VALUES (:U, :T, '', :E, :N)"));
    db::Query factor(db, QStringLiteral("UPDATE BONUSTRX SET FACTOR=:F WHERE USERID=:U AND TYPE=:T AND CATEGORY='' AND EMP_NO=:E"));
    const bool takeFactor = type == QLatin1String("3") || retrieveStandingFactor;
    int added = 0;
    db::Transaction t(db);
    for (const QString& e : employees) {
        emp.bind(QStringLiteral("E"), e);
        emp.open();
        if (emp.eof()) {
            emp.close();
            continue;
        }
        const QString name = emp.text(QStringLiteral("EMP_NAME"));
        const Money standing = emp.money(QStringLiteral("BONUS_FACTOR"));
        emp.close();
        find.bind(QStringLiteral("U"), userId.left(8)).bind(QStringLiteral("T"), type).bind(QStringLiteral("E"), e);
        find.open();
        const bool exists = !find.eof();
        find.close();
        if (!exists) {
            add.bind(QStringLiteral("U"), userId.left(8)).bind(QStringLiteral("T"), type).bind(QStringLiteral("E"), e)
                .bind(QStringLiteral("N"), name.left(40));
            add.exec();
            ++added;
        }
        if (takeFactor) {
            factor.bind(QStringLiteral("F"), standing).bind(QStringLiteral("U"), userId.left(8))
                .bind(QStringLiteral("T"), type).bind(QStringLiteral("E"), e);
            factor.exec();
        }
    }
    t.commit();
    return added;
}

void ClearBonusFactorRows(db::Database& db, const QString& userId, const QString& type)
{
    db::Query::run(db, QStringLiteral("DELETE FROM BONUSTRX WHERE USERID=:U AND TYPE=:T"),
                   {{QStringLiteral("U"), userId.left(8)}, {QStringLiteral("T"), type}});
}

void SaveBonusFactorRow(db::Database& db, const QString& userId, const QString& type, const BonusFactorRow& row,
                        bool updateStandingFactor)
{
    if (!row.factor.isZero() && !row.fixAmount.isZero())
        throw InputError(QStringLiteral("Either Bonus factor or Fixed amount are not zero!"));
    db::Query u(db, QStringLiteral("UPDATE BONUSTRX SET FACTOR=:F, FIXAMOUNT=:X, VAR_AMT1=:V1, VAR_AMT2=:V2, HOURLY=:H "
                                   "WHERE USERID=:U AND TYPE=:T AND CATEGORY=:C AND EMP_NO=:E"));
    u.bind(QStringLiteral("F"), row.factor)
        .bind(QStringLiteral("X"), row.fixAmount)
        .bind(QStringLiteral("V1"), row.var1)
        .bind(QStringLiteral("V2"), row.var2)
        .bind(QStringLiteral("H"), row.hourly)
        .bind(QStringLiteral("U"), userId.left(8))
        .bind(QStringLiteral("T"), type)
        .bind(QStringLiteral("C"), row.category)
        .bind(QStringLiteral("E"), row.empNo);
    db::Transaction t(db);
    u.exec();
    if (!row.empNo.isEmpty() && (type == QLatin1String("3") || (type == QLatin1String("2") && updateStandingFactor)))
        db::Query::run(db, QStringLiteral("UPDATE EMPLOYEE SET BONUS_FACTOR=:F WHERE EMP_NO=:E"),
                       {{QStringLiteral("F"), row.factor}, {QStringLiteral("E"), row.empNo}});
    t.commit();
}

void EmptyBonusRows(db::Database& db, const QString& userId)
{
    db::Query::run(db, QStringLiteral("DELETE FROM BONUS WHERE USERID=:U"), {{QStringLiteral("U"), userId.left(8)}});
}

} // namespace velto::payrun
