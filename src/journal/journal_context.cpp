#include "journal/journal_context.h"
#include "journal/writers/TParamSQL.h"

#include "common/sql/employee_sql.h"
#include "platform/db/query.h"

#include <QHash>

namespace velto::journal {

namespace {

class OptionRows {
public:
    OptionRows(db::Database& db, const QString& code)
    {
        db::Query q(db, QStringLiteral("SELECT [KEY], PARAMETER FROM GLPARA WHERE CODE = :CODE"));
        q.bind(QStringLiteral("CODE"), code);
        for (q.open(); !q.eof(); q.next())
            rows_.insert(q.value(0).asString(), q.value(1).asString());
    }
    bool has(const char* key) const { return rows_.contains(QLatin1String(key)); }
    QString text(const char* key) const { return rows_.value(QLatin1String(key)); }
    bool flag(const char* key, bool absent = false, const char* on = "YES") const
    {
        const auto it = rows_.constFind(QLatin1String(key));
        return it == rows_.cend() ? absent : it.value() == QLatin1String(on);
    }
    Money money(const char* key) const
    {
        return Money::parse(text(key)).value_or(Money());
    }

private:
    QHash<QString, QString> rows_;
};

} // namespace

JournalOptions ReadJournalOptions(db::Database& db, const QString& glId)
{
    const OptionRows o(db, glId);
    JournalOptions r;
    r.costCentreHistory = o.flag("CTR");
    r.casual = o.flag("CASUAL");
    r.jobCost = o.flag("JOBCOST");
    r.bankChargeOn = o.flag("ISBANKCH");
    if (r.bankChargeOn)
        r.bankCharge = o.money("BANKCHG");
    r.shiftOtDetail = o.flag("SHIFT_OT_TRX");
    r.multiCurrency = o.flag("MCURRENCY");
    r.groupByDr = o.flag("GROUPBY");
    r.groupByCr = o.flag("GROUPBY_CR");
    r.costCentreProfit = o.flag("IS_CTR_PFT");
    r.checkCostCentre = o.flag("CHECKCTR", true);
    r.ioField = o.text("IOField");
    if (r.ioField.isEmpty())
        r.ioField = o.text("IOFIELD");
    r.profitCentreField = o.text("PROFIT_CENTER");
    r.drFields = {o.text("FIELD1"), o.text("FIELD2"), o.text("FIELD3")};
    r.crFields = {o.text("FIELD1_CR"), o.text("FIELD2_CR"), o.text("FIELD3_CR")};
    if (r.drFields[1] == QLatin1String("JOB")) {
        r.drFields[0] = QStringLiteral("JOB_GRADE_CODE");
        r.drFields[1].clear();
        r.mapByCode = QStringLiteral("CODE");
        r.mapCategory = QStringLiteral("JOB");
    }
    r.awsDateOption = o.text("AWSDATE");
    r.payDateOption = o.text("PDATE");
    r.assignmentOn = o.flag("ASSIGNMENT");
    r.costCentreSplit = o.text("CTRSPLIT");
    r.freeFieldOption = o.text("FREEFIELD");
    r.costReport = o.has("CSTREP");
    r.lineDescOption = o.text("LINEDESC");
    r.codeFormat = o.text("CODEFORMAT");
    r.bsCodeFormat = o.text("BS_CODEFORMAT");
    r.sdfOption = o.text("IS_SDF");
    r.deptOn = o.flag("IS_DEPT");
    r.deptFromPayRecord = o.text("IS_DEPT_HTRX");
    r.char1On = o.flag("IS_CHAR1", false, "Y");
    r.char2On = o.flag("IS_CHAR2", false, "Y");
    r.allowanceCostCentreMapping = o.flag("ALLW_MAPPING_CTR");
    r.deptMapping = o.text("DEPT_MAPPING");
    r.companyMapping = o.text("COMPANY_MAPPING");
    r.companyMapping2 = o.text("COMPANY_MAPPING_CH2");
    r.costCentreMapping = o.text("COST_CENTRE_MAPPING");
    r.bankTransferCharge = o.money("BANKTRX");
    r.gstOn = o.flag("IS_GST");
    r.subClaimOn = o.flag("IS_SUBCLAIM");
    r.foreignTextField = o.text("FTFIELD");
    r.claimOn = o.flag("IS_CLAIM");
    r.fundOption = o.text("FUND");
    r.projectOption = o.text("PROJECT");
    r.debitOption = o.text("DEBIT");
    r.mapCostCentreOn = o.flag("MAPCST");
    r.char1Option = o.text("CHAR1");
    r.postMedicalClaims = o.flag("MEDICAL");
    r.allowanceDetail = o.flag("ALWDTL");
    r.includeAbsence = o.flag("INCLUDER");
    r.costCentreDirect = o.flag("COSTCTR");
    r.cpfDistribution = o.flag("CPFDIST");
    r.detail = o.text("DETAIL");
    r.glLineMode = o.text("GLLINE");
    r.categoryOption = o.text("CATEGORY");
    r.gstCode = o.text("GSTCODE");
    r.hasSdfRow = o.has("SDF");
    r.hasNsdfRow = o.has("NSDF");
    r.hasFwlOptRow = o.has("FWLOPT");
    return r;
}

QString CpfRateTableForPeriod(const QString& period)
{
    const int p = period.toInt();
    if (p >= 201009)
        return QStringLiteral("CPFNEW2");
    if (p > 200706)
        return QStringLiteral("CPFNEW");
    return QStringLiteral("CPF");
}

QStringList BuildCycleFilter(const JournalDialogChoices& c)
{
    QStringList cycles;
    switch (c.selectPeriod) {
    case kMidMonth: cycles << QStringLiteral("M"); break;
    case kBonusRun: cycles << QStringLiteral("B"); break;
    case kSpecialRun: cycles << QStringLiteral("S"); break;
    case kEndMonth: cycles << QStringLiteral("E"); break;
    case kMidAndEndMonth: cycles << QStringLiteral("M") << QStringLiteral("E"); break;
    default: break;
    }
    if (c.specialRun)
        cycles << QStringLiteral("S");
    if (c.bonusRun)
        cycles << QStringLiteral("B");
    for (int w = 0; w < 5; ++w)
        if (c.weeks[size_t(w)])
            cycles << QString::number(w + 1);
    if (cycles.isEmpty())
        cycles = QStringList{"E", "M", "S", "B", "C", "D", "1", "2", "3", "4", "5"};
    return cycles;
}

common::SqlFilter CycleFilter(const QString& column, const QStringList& cycles, const common::SqlFilter& more)
{
    common::SqlFilter f;
    if (!cycles.isEmpty()) {
        TParamSQL list;
        for (const QString& cycle : cycles)
            list.Add(QStringLiteral("CYCLE"), cycle);
        f = list.InClause(column);
    }
    if (!more.isEmpty()) {
        f.appendText(QStringLiteral(" "));
        f.append(more);
    }
    return f;
}

JournalRunContext MakeJournalRunContext(db::Database& db, const JournalDialogChoices& choices,
                                        const common::UserContext& user)
{
    JournalRunContext ctx;
    ctx.db = &db;
    ctx.choices = choices;
    ctx.user = user;
    ctx.glId = choices.glId;
    ctx.period = choices.period;
    ctx.year = choices.period.left(4).toInt();
    ctx.month = choices.period.mid(4, 2).toInt();
    if (ctx.year > 0 && ctx.month >= 1 && ctx.month <= 12) {
        const QDate first(ctx.year, ctx.month, 1);
        ctx.periodEnd = first.addDays(first.daysInMonth() - 1);
    }
    db::Query id(db, QStringLiteral("SELECT PARAMETER FROM GLPARA WHERE CODE = :CODE AND [KEY] = 'ID'"));
    id.bind(QStringLiteral("CODE"), choices.glId);
    id.open();
    ctx.glIdFound = !id.eof();
    if (ctx.glIdFound)
        ctx.formatId = id.value(0).asString();
    ctx.options = ReadJournalOptions(db, choices.glId);
    ctx.cycles = BuildCycleFilter(choices);
    ctx.variants = Variants::of(ctx.glId, ctx.formatId);
    ctx.hideWageFilter = common::HideWageFilter(user.hideWage, choices.hideWageCondition);
    return ctx;
}

} // namespace velto::journal
