#include "journal/journals/claim_journals.h"

#include "journal/gl_setup.h"
#include "journal/journals/journal_frame.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QLocale>

#include <vector>

namespace velto::journal {

namespace {

QString cl(const char* s) { return QString::fromLatin1(s); }

// The claim accounts of a claim or sub-claim code.
struct ClaimAccounts {
    QString drGl, crGl, drKey, crKey;
};

QHash<QString, ClaimAccounts> readClaimAccounts(db::Database& db)
{
    QHash<QString, ClaimAccounts> out;
    db::Query q(db, cl("SELECT ALLOW_CODE, DR_GL, CR_GL, DR_KEY, CR_KEY FROM GLHEADER_CLM ORDER BY ALLOW_CODE"));
    for (q.open(); !q.eof(); q.next())
        out.insert(q.value(0).asString(), {q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                                           q.value(4).asString()});
    return out;
}

// The EMPMISC fields the claim journals read, by employee.
QHash<QString, QHash<QString, QString>> readEmployeeMisc(db::Database& db, const QStringList& fields)
{
    QHash<QString, QHash<QString, QString>> out;
    db::Query q(db, cl("SELECT EMP_NO, ") + fields.join(cl(", ")) + cl(" FROM EMPMISC"));
    for (q.open(); !q.eof(); q.next()) {
        QHash<QString, QString>& row = out[q.value(0).asString()];
        for (int i = 0; i < fields.size(); ++i)
            row.insert(fields[i], q.value(i + 1).asString());
    }
    return out;
}

QHash<QString, QString> readEmployeeNames(db::Database& db)
{
    QHash<QString, QString> out;
    db::Query q(db, cl("SELECT EMP_NO, EMP_NAME FROM EMPLOYEE"));
    for (q.open(); !q.eof(); q.next())
        out.insert(q.value(0).asString(), q.value(1).asString());
    return out;
}

// One claim row of a selection, by its column names.
using ClaimRow = QHash<QString, db::Value>;

// The common selection: the user's employees' approved claims of the
// period and the chosen pay runs, or of the given condition in its place,
// in employee, claim code and cost-centre order.
std::vector<ClaimRow> selectClaims(const JournalRunContext& ctx, const QString& select, const QStringList& columns,
                                   const common::SqlFilter& periodCondition, const QList<std::pair<QString, db::Value>>& binds,
                                   const QString& tail)
{
    common::SqlFilter where = common::SqlFilter::constant(cl(" FROM MEDICAL, EMPLOYEE, EMPSERV WHERE ("));
    where.append(periodCondition);
    where.appendText(cl(") AND MEDICAL.CLAIM_APPROVED = :APPROVED AND MEDICAL.EMPCODE = EMPLOYEE.EMP_NO "
                        "AND EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID"));
    where.append(EmployeeConditions(ctx));
    db::Query q(*ctx.db, select + where.sql + QLatin1Char(' ') + tail);
    q.bind(cl("APPROVED"), true).bind(cl("USERID"), ctx.userId());
    for (const auto& [name, value] : binds)
        q.bind(name, value);
    where.bindTo(q);
    std::vector<ClaimRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        ClaimRow r;
        for (const QString& c : columns)
            r.insert(c, q.value(c));
        rows.push_back(std::move(r));
    }
    return rows;
}

// The period's claims and those of the chosen pay runs (the period bound
// by periodBinds, the cycles by the condition itself).
common::SqlFilter periodAndCycles(const JournalRunContext& ctx)
{
    common::SqlFilter f = common::SqlFilter::constant(cl("MEDICAL.PERIOD_TO_TRANSFER = :PERIOD"));
    f.append(CycleFilter(cl("MEDICAL.CYCLE"), ctx.cycles));
    return f;
}

// The period's claims, or those of the condition beside them.
common::SqlFilter periodAndCyclesOr(const JournalRunContext& ctx, const QString& other)
{
    common::SqlFilter f = common::SqlFilter::constant(cl("("));
    f.append(periodAndCycles(ctx));
    f.appendText(cl(") OR (") + other + cl(")"));
    return f;
}

QList<std::pair<QString, db::Value>> periodBinds(const JournalRunContext& ctx)
{
    return {{cl("PERIOD"), ctx.period}};
}

// A claim not yet in any period.
const char* kUntransferred = "(MEDICAL.PERIOD_TO_TRANSFER IS NULL OR MEDICAL.PERIOD_TO_TRANSFER = '')";

// Transferred claims take the run "E": a preview shows those it would move
// only when the chosen runs include it.
bool transferredClaimsShown(const JournalRunContext& ctx)
{
    return ctx.cycles.isEmpty() || ctx.cycles.contains(cl("E"));
}

QString claimDescription(const GlSetup& setup, const QString& subCode, const QString& code, const QString& remark)
{
    if (!remark.isEmpty())
        return remark;
    if (!subCode.isEmpty() && setup.hasCode(cl("SUB"), subCode))
        return setup.codeField(cl("SUB"), subCode, cl("DESC"));
    if (setup.hasCode(cl("MED"), code))
        return setup.codeField(cl("MED"), code, cl("DESC"));
    return QString();
}

// The code table rows the claim journals read, without the year's pay set-up.
GlSetup claimSetup(db::Database& db, int year)
{
    return GlSetup(db, year);
}

void finishSide(JournalLine& l)
{
    if (l.side() == QLatin1String("D"))
        l.debit = l.amount;
    else
        l.credit = l.amount;
}

QDate claimMonthEnd(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

} // namespace

QString ClaimTaxCode(const QString& gstType)
{
    if (gstType == QLatin1String("5%"))
        return cl("P5");
    if (gstType == QLatin1String("7%"))
        return cl("P7");
    if (gstType == QLatin1String("NO"))
        return cl("PX");
    if (gstType == QLatin1String("ZERO"))
        return cl("P0");
    return cl("B0");
}

QString ClaimPostingKey(const QString& glType, const QString& side)
{
    const bool debit = side == QLatin1String("D");
    if (glType == QLatin1String("V"))
        return debit ? cl("25") : cl("31");
    if (glType == QLatin1String("F"))
        return debit ? cl("70") : cl("75");
    return debit ? cl("40") : cl("50");
}

// --- project claims -------------------------------------------------------

JournalResult PostProjectClaimJournal(const JournalRunContext& ctx, ui::Prompt& prompt)
{
    db::Database& db = *ctx.db;
    LineStore store;
    return RunKeepingLines(ctx, store, [&] {
        const GlSetup setup = claimSetup(db, ctx.year);
        const QHash<QString, ClaimAccounts> accounts = readClaimAccounts(db);
        const auto misc = readEmployeeMisc(db, {cl("CHAR1"), cl("CHAR2")});
        const QStringList cols{cl("PRJ_CODE"), cl("TRANS_NO"), cl("SUBCODE"), cl("EXRATE"), cl("FAMOUNT"), cl("CURR_CODE"),
                               cl("MEDICAL_DATE"), cl("LOCAL_AMOUNT"), cl("REMARK"), cl("COST_CENTRE"), cl("EMPCODE"),
                               cl("MEDICAL_CODE"), cl("AMOUNT"), cl("GST_AMOUNT")};
        // A claim already passed to the ledger is never posted again.
        const std::vector<ClaimRow> claims = selectClaims(
            ctx,
            cl("SELECT MEDICAL.PRJ_CODE AS PRJ_CODE, MEDICAL.TRANS_NO AS TRANS_NO, MEDICAL.SUBCODE AS SUBCODE, "
               "MEDICAL.EXG_RATE AS EXRATE, MEDICAL.CURRENCY1 AS FAMOUNT, MEDICAL.STRING1 AS CURR_CODE, "
               "MEDICAL.MEDICAL_DATE AS MEDICAL_DATE, MEDICAL.EMPLOYER_AMOUNT AS LOCAL_AMOUNT, MEDICAL.REMARK AS REMARK, "
               "MEDICAL.COST_CENTRE AS COST_CENTRE, MEDICAL.EMPCODE AS EMPCODE, MEDICAL.MEDICAL_CODE AS MEDICAL_CODE, "
               "MEDICAL.CLAIM_AMOUNT AS AMOUNT, MEDICAL.GST_AMOUNT AS GST_AMOUNT, MEDICAL.RID AS CLAIM_RID"),
            cols + QStringList{cl("CLAIM_RID")},
            periodAndCycles(ctx).appendText(cl(" AND (MEDICAL.GL_INTERFACE IS NULL OR MEDICAL.GL_INTERFACE <> 'Y')")),
            periodBinds(ctx), cl("ORDER BY MEDICAL.EMPCODE, MEDICAL.MEDICAL_CODE, MEDICAL.COST_CENTRE, MEDICAL.RID"));

        // The US dollar rate of the period, read when the first claim needs it.
        std::optional<double> usdRate;
        auto rate = [&](const QString& currency) {
            if (!usdRate) {
                db::Query r(db, cl("SELECT EX_RATE FROM EXRATE WHERE CURR = 'USD' AND PERIOD = :P ORDER BY RID"));
                r.bind(cl("P"), ctx.period);
                r.open();
                if (r.eof())
                    throw Error(cl("ERR 9000 EXRATE table. Unable to locate currency code : ") + currency + cl(" cPeriod ")
                                + ctx.period + cl(" INDEX CURR;PERIOD"));
                usdRate = r.value(0).asDouble();
            }
            if (!(*usdRate > 0))
                throw Error(cl("ERR 9001. [USD] Zero rate found!"));
            return *usdRate;
        };

        QHash<QString, int> creditOf;   // TRANS_NO -> the credit line
        QList<qint64> posted;
        int counter = 10000;
        for (const ClaimRow& c : claims) {
            const QString code = c.value(cl("MEDICAL_CODE")).asString(), sub = c.value(cl("SUBCODE")).asString();
            const auto acc = accounts.constFind(sub);
            if (acc == accounts.cend()) {
                prompt.warning(code + cl(" CODE is undefined in the GL setup!"));
                continue;
            }
            const QString emp = c.value(cl("EMPCODE")).asString();
            const QString desc = claimDescription(setup, sub, code, c.value(cl("REMARK")).asString());
            const auto m = misc.constFind(emp);
            const QString lineEmp = m != misc.cend() && !m->value(cl("CHAR1")).isEmpty() ? m->value(cl("CHAR1")) : emp;
            QString currency = c.value(cl("CURR_CODE")).asString().trimmed();
            if (currency.isEmpty())
                currency = cl("SGD");
            const Money local = c.value(cl("LOCAL_AMOUNT")).asMoney();
            Money foreign = c.value(cl("FAMOUNT")).asMoney(), converted;
            double exRate = 1;
            if (m != misc.cend() && m->value(cl("CHAR2")) == QLatin1String("THB")) {
                currency = cl("THB");
                foreign = converted = local.rounded(2);
            } else {
                exRate = rate(currency);
                converted = local.div(exRate, 2);
            }
            const QString transNo = lineEmp + QLatin1Char('-') + c.value(cl("TRANS_NO")).asString();
            const QDate claimDate = c.value(cl("MEDICAL_DATE")).asDate();

            // The debit: a line of its own for every claim.
            counter += 100;
            JournalLine d;
            d.key.side = cl("D");
            d.key.account = acc->drGl;
            const QString cc = c.value(cl("COST_CENTRE")).asString();
            if (setup.hasCode(cl("SEC"), cc)) {
                d.key.costCentre = setup.codeField(cl("SEC"), cc, cl("MAPCODE"));
                if (d.key.costCentre.isEmpty())
                    store.log(cl("CST : ") + cc + cl(" Blank Section Code [Map Code]!"));
            } else if (!cc.trimmed().isEmpty()) {
                d.key.costCentre = cc;
            } else {
                store.log(cl("Undefined COST Center ") + cc + cl(" on Code Table [SEC]!"));
            }
            const QString project = c.value(cl("PRJ_CODE")).asString();
            if (setup.hasCode(cl("JOB"), project))
                d.key.department = setup.codeField(cl("JOB"), project, cl("MAPCODE"));
            else if (project.trimmed().isEmpty())
                store.log(cl("Undefined JOB CODE ") + project + cl(" on Code Table [JOB]!"));
            d.key.char1 = currency;
            d.empCode = lineEmp;
            d.transNo = transNo;
            d.journalLineNo = counter;
            d.description = desc;
            d.claimDate = claimDate;
            d.exRate = exRate;
            d.gstType = c.value(cl("GST_AMOUNT")).asMoney() != Money() ? cl("GST7") : cl("NOGST");
            d.glType = cl("G/L Account");
            d.amount = d.debit = local;
            d.foreignAmount = foreign;
            d.convertAmount = converted;
            store.append(d);

            // The credit of the transaction holds its claims' negated total
            // (the signed figures the accounting package reads) and their
            // total on its side, so that the journal's sides agree.
            counter += 100;
            auto at = creditOf.find(transNo);
            if (at == creditOf.end()) {
                JournalLine k;
                k.key.side = cl("C");
                k.key.account = acc->crGl;
                k.key.char1 = currency;
                k.key.char2 = cl("GIRO");
                k.empCode = lineEmp;
                k.transNo = transNo;
                k.claimDate = claimDate;
                k.exRate = exRate;
                k.glType = cl("Bank");
                at = creditOf.insert(transNo, store.append(k));
            }
            JournalLine& k = store.lines()[size_t(at.value())];
            k.journalLineNo = counter;
            k.amount -= local;
            k.foreignAmount -= foreign;
            k.convertAmount -= converted;
            k.credit += local;
            posted << c.value(cl("CLAIM_RID")).asInt();
        }
        if (ctx.choices.startedByPreview)
            return FinishJournal(ctx, store);
        // The export passes the posted claims to the ledger with its lines.
        return FinishJournal(ctx, store, [&] {
            db::Query mark(db, cl("UPDATE MEDICAL SET GL_INTERFACE = 'Y' WHERE RID = :RID"));
            for (qint64 rid : posted) {
                mark.bind(cl("RID"), rid);
                mark.exec();
            }
        });
    });
}

// --- WBS claims ------------------------------------------------------------

JournalResult PostWbsClaimJournal(const JournalRunContext& ctx, ui::Prompt&)
{
    db::Database& db = *ctx.db;
    LineStore store;
    return RunKeepingLines(ctx, store, [&] {
        const GlSetup setup = claimSetup(db, ctx.year);
        const QHash<QString, ClaimAccounts> accounts = readClaimAccounts(db);
        const QHash<QString, QString> names = readEmployeeNames(db);
        const QStringList cols{cl("WBS"), cl("REMARK"), cl("SUBCODE"), cl("GSTRATE"), cl("COST_CENTRE"), cl("EMPCODE"),
                               cl("MEDICAL_CODE"), cl("AMOUNT"), cl("GST_AMOUNT")};
        const std::vector<ClaimRow> claims = selectClaims(
            ctx,
            cl("SELECT MEDICAL.AC_CODE AS WBS, MEDICAL.REMARK AS REMARK, MEDICAL.SUBCODE AS SUBCODE, "
               "MEDICAL.GSTRATE AS GSTRATE, MEDICAL.COST_CENTRE AS COST_CENTRE, MEDICAL.EMPCODE AS EMPCODE, "
               "MEDICAL.MEDICAL_CODE AS MEDICAL_CODE, MEDICAL.CLAIM_AMOUNT AS AMOUNT, MEDICAL.GST_AMOUNT AS GST_AMOUNT"),
            cols, periodAndCycles(ctx), periodBinds(ctx),
            cl("ORDER BY MEDICAL.EMPCODE, MEDICAL.MEDICAL_CODE, MEDICAL.COST_CENTRE, MEDICAL.RID"));

        QHash<QString, int> lineOf;   // side, cost centre, account, employee
        int counter = 0;
        auto post = [&](const QString& kind, const QString& key, const QString& glCode, const QString& emp,
                        QString cc, const QString& desc, Money amount, QString wbs, const ClaimRow& c) {
            if (glCode.isEmpty())
                return;
            const QString side = key == QLatin1String("40") ? cl("D") : cl("C");
            if (const GlAccount* a = setup.account(glCode); a && a->glType == QLatin1String("B")) {
                wbs.clear();
                cc.clear();
            }
            ++counter;
            // A claim with a WBS element or a remark keeps its own line;
            // the credit account lines ("50") always add up.
            const bool vendorCredit = key == QLatin1String("50");
            const bool mergeable = vendorCredit || (wbs.isEmpty() && c.value(cl("REMARK")).asString().isEmpty());
            const QString id = side + QChar(0x1f) + cc + QChar(0x1f) + glCode + QChar(0x1f) + emp;
            const auto found = mergeable ? lineOf.constFind(id) : lineOf.cend();
            int n = found == lineOf.cend() ? -1 : found.value();
            if (n < 0) {
                JournalLine l;
                l.key.side = side;
                l.key.account = glCode;
                l.key.costCentre = cc;
                l.key.char1 = names.value(emp);
                l.empCode = emp;
                l.description = desc;
                l.journalLineNo = counter;
                n = store.append(l);
                if (mergeable)
                    lineOf.insert(id, n);
            }
            JournalLine& l = store.lines()[size_t(n)];
            l.postingKey = key;
            l.amount += amount;
            if (!vendorCredit) {
                l.costCentreDescription = wbs;
                if (kind == QLatin1String("P"))
                    l.taxCode = c.value(cl("GSTRATE")).asString();
                l.journalLineNo = counter;
            }
            finishSide(l);
        };

        for (const ClaimRow& c : claims) {
            const QString code = c.value(cl("MEDICAL_CODE")).asString();
            const auto acc = accounts.constFind(code);
            if (acc == accounts.cend())
                throw Error(code + cl(" CODE is undefined in the GL setup!"));
            if (setup.hasCode(cl("MED"), code) && setup.codeField(cl("MED"), code, cl("MAPCODE")) != QLatin1String("CLAIM"))
                continue;
            const QString emp = c.value(cl("EMPCODE")).asString(), cc = c.value(cl("COST_CENTRE")).asString();
            const QString desc = claimDescription(setup, c.value(cl("SUBCODE")).asString(), code, c.value(cl("REMARK")).asString());
            const QString wbs = c.value(cl("WBS")).asString();
            const Money amount = c.value(cl("AMOUNT")).asMoney(), gst = c.value(cl("GST_AMOUNT")).asMoney();
            post(cl("P"), acc->drKey, acc->drGl, emp, cc, desc, amount - gst, wbs, c);
            // The GST of the claim is the tax account's, so that the net
            // debit and the whole claim's credit agree.
            if (gst != Money()) {
                if (ctx.options.gstCode.isEmpty())
                    store.log(cl("Employee# ") + emp + cl(" Claim ") + code
                              + cl(": no GST account (GL parameter GSTCODE) for its GST ") + gst.toString(2));
                else
                    post(cl("P"), cl("40"), ctx.options.gstCode, emp, cc, desc, gst, wbs, c);
            }
            post(cl("BANK"), acc->crKey, acc->crGl, emp, cc, desc, amount, wbs, c);
        }
        return FinishJournal(ctx, store);
    });
}

// --- transferred claims ----------------------------------------------------

JournalResult PostTransferredClaimJournal(const JournalRunContext& ctx, ui::Prompt& prompt)
{
    db::Database& db = *ctx.db;
    LineStore store;
    return RunKeepingLines(ctx, store, [&] {
        const GlSetup setup = claimSetup(db, ctx.year);
        const QHash<QString, ClaimAccounts> accounts = readClaimAccounts(db);
        const QHash<QString, QString> names = readEmployeeNames(db);

        db::Query cut(db, cl("SELECT END_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'FINANCE' AND PERIOD = :P ORDER BY RID"));
        cut.bind(cl("P"), ctx.period);
        cut.open();
        if (cut.eof())
            throw Error(cl("PAY GROUP : FINANCE undefined!"));
        const QDate cutOff = cut.value(0).asDate();
        cut.close();

        const QString transferCondition =
            cl("MEDICAL.ALLW_DED_CODE = :TRITEM AND MEDICAL.APPROVED_DATE IS NOT NULL AND MEDICAL.APPROVED_DATE <= :CUTOFF AND ")
            + cl(kUntransferred);
        QList<std::pair<QString, db::Value>> binds = periodBinds(ctx);
        binds.append({cl("TRITEM"), cl("$CLMGIRO")});
        binds.append({cl("CUTOFF"), cutOff});
        // A preview takes the claims the transfer would move as moved.
        const common::SqlFilter condition = ctx.choices.startedByPreview && transferredClaimsShown(ctx)
            ? periodAndCyclesOr(ctx, transferCondition)
            : periodAndCycles(ctx);

        const QStringList cols{cl("EMP_COST_CENTRE"), cl("REMARK"), cl("SUBCODE"), cl("GSTRATE"), cl("COST_CENTRE"),
                               cl("EMPCODE"), cl("MEDICAL_CODE"), cl("STRING10"), cl("AMOUNT"), cl("GST_AMOUNT")};
        const QString select =
            cl("SELECT EMPLOYEE.COST_CENTRE_CODE AS EMP_COST_CENTRE, MEDICAL.NOTE AS REMARK, MEDICAL.SUBCODE AS SUBCODE, "
               "MEDICAL.GSTRATE AS GSTRATE, MEDICAL.COST_CENTRE AS COST_CENTRE, MEDICAL.EMPCODE AS EMPCODE, "
               "MEDICAL.MEDICAL_CODE AS MEDICAL_CODE, MEDICAL.STRING10 AS STRING10, MEDICAL.EMPLOYER_AMOUNT AS AMOUNT, "
               "MEDICAL.GST_AMOUNT AS GST_AMOUNT");
        const QString order = cl("ORDER BY MEDICAL.EMPCODE, MEDICAL.MEDICAL_CODE, MEDICAL.COST_CENTRE, MEDICAL.RID");

        QHash<QString, int> lineOf;
        int counter = 0;
        QString taxCode, profitCentre;   // of the last account found
        const QString monthText = QLocale::c().toString(ctx.periodEnd, cl("MMM yy")).toUpper();
        auto post = [&](const QString& key, const QString& glCode, const QString& emp, QString cc, const QString& desc,
                        Money amount, Money gst, const ClaimRow& c) {
            if (glCode.isEmpty()) {
                prompt.warning(cl("GLCODE is blank!. Employee# ") + emp + cl(" DESC ") + desc + cl(" CTR ") + cc);
                return;
            }
            QString char1, char2;
            if (setup.hasCode(cl("CST"), cc)) {
                char2 = setup.codeField(cl("CST"), cc, cl("N1CLAIM"));
                char1 = setup.codeField(cl("CST"), cc, cl("MAPCODE"));
            }
            const bool debitKey = key == QLatin1String("40") || key == QLatin1String("41") || key == QLatin1String("42");
            const QString side = debitKey ? cl("D") : cl("C");
            if (const GlAccount* a = setup.account(glCode)) {
                taxCode = a->taxCode;
                profitCentre = a->profitCentre;
                cc = a->glType == QLatin1String("B") ? QString() : cl("C") + cc;
            } else {
                // The tax code and profit centre stay those of the last
                // account found, as the accounting package expects.
                store.log(cl("Unable to locate GLCODE : ") + glCode);
            }
            const bool vendor = key == QLatin1String("31");
            if (vendor)
                cc.clear(), char1.clear(), char2.clear();
            const QString id = (vendor ? cl("C") : side) + QChar(0x1f) + cc + QChar(0x1f) + glCode + QChar(0x1f) + char1
                               + QChar(0x1f) + char2 + QChar(0x1f) + emp;
            // A debit line (keys "40" to "42") is never merged.
            const auto found = debitKey ? lineOf.cend() : lineOf.constFind(id);
            int n = found == lineOf.cend() ? -1 : found.value();
            if (n < 0) {
                JournalLine l;
                l.key.side = vendor ? cl("C") : side;
                l.key.char1 = char1;
                l.key.char2 = char2;
                l.key.account = glCode;
                l.key.costCentre = cc;
                l.empCode = emp;
                l.costCentreDescription = names.value(emp);
                if (vendor) {
                    ++counter;
                    l.taxCode = taxCode;
                    l.profitCentre = profitCentre;
                    l.description = names.value(emp) + cl(" - CLAIMS -") + monthText;
                } else {
                    l.description = desc;
                }
                l.journalLineNo = counter;
                n = store.append(l);
                if (!debitKey)
                    lineOf.insert(id, n);
            }
            JournalLine& l = store.lines()[size_t(n)];
            l.postingKey = key;
            l.amount += amount;
            l.gst += gst;
            if (vendor) {
                finishSide(l);
                return;
            }
            l.taxCode = gst != Money() ? c.value(cl("STRING10")).asString() : taxCode;
            l.profitCentre = profitCentre;
            l.journalLineNo = counter;
            // A debit carries its GST on its side.
            if (l.side() == QLatin1String("D"))
                l.debit = l.amount + l.gst;
            else
                l.credit = l.amount + l.gst;
        };

        auto postAll = [&] {
            const std::vector<ClaimRow> claims = selectClaims(ctx, select, cols, condition, binds, order);
            for (const ClaimRow& c : claims) {
                const QString code = c.value(cl("MEDICAL_CODE")).asString();
                const auto acc = accounts.constFind(c.value(cl("SUBCODE")).asString());
                if (acc == accounts.cend())
                    throw Error(code + cl(" CODE is undefined in the GL setup!"));
                const QString note = c.value(cl("REMARK")).asString();
                const QString desc = !note.isEmpty() ? note
                    : setup.hasCode(cl("MED"), code) ? setup.codeField(cl("MED"), code, cl("DESC")) : QString();
                QString cc = c.value(cl("COST_CENTRE")).asString();
                if (cc.isEmpty())
                    cc = c.value(cl("EMP_COST_CENTRE")).asString();
                const QString emp = c.value(cl("EMPCODE")).asString();
                const Money amount = c.value(cl("AMOUNT")).asMoney(), gst = c.value(cl("GST_AMOUNT")).asMoney();
                post(acc->crKey, acc->crGl, emp, cc, desc, amount, Money(), c);
                post(acc->drKey, acc->drGl, emp, cc, desc, amount - gst, gst, c);
            }
        };

        if (ctx.choices.startedByPreview) {
            postAll();
            return FinishJournal(ctx, store);
        }
        // The export moves the claims into the period and writes its lines
        // in one transaction: a failed export moves nothing.
        db::Transaction t(db);
        db::Query move(db, cl("UPDATE MEDICAL SET PERIOD_TO_TRANSFER = :PERIOD, CYCLE = 'E' WHERE ALLW_DED_CODE = :TRITEM "
                              "AND APPROVED_DATE IS NOT NULL AND APPROVED_DATE <= :CUTOFF AND CLAIM_APPROVED = :APPROVED AND ")
                              + QString(cl(kUntransferred)).replace(cl("MEDICAL."), QString()));
        move.bind(cl("PERIOD"), ctx.period).bind(cl("TRITEM"), cl("$CLMGIRO")).bind(cl("CUTOFF"), cutOff)
            .bind(cl("APPROVED"), true);
        move.exec();
        postAll();
        JournalResult r = FinishJournal(ctx, store);
        t.commit();
        return r;
    });
}

// --- approved claims -------------------------------------------------------

JournalResult PostApprovedClaimsJournal(const JournalRunContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
{
    db::Database& db = *ctx.db;
    LineStore store;
    return RunKeepingLines(ctx, store, [&] {
        const GlSetup setup = claimSetup(db, ctx.year);
        const QHash<QString, ClaimAccounts> accounts = readClaimAccounts(db);
        const QHash<QString, QString> names = readEmployeeNames(db);
        const auto misc = readEmployeeMisc(db, {cl("CHAR14"), cl("CHAR15")});
        QHash<QString, QString> empCostCentre;
        {
            db::Query q(db, cl("SELECT EMP_NO, COST_CENTRE_CODE FROM EMPLOYEE"));
            for (q.open(); !q.eof(); q.next())
                empCostCentre.insert(q.value(0).asString(), q.value(1).asString());
        }

        QDate cutOff = claimMonthEnd(ctx.year, ctx.month);
        {
            db::Query q(db, cl("SELECT END_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'EAPP' AND PERIOD = :P ORDER BY RID"));
            q.bind(cl("P"), ctx.period);
            q.open();
            if (!q.eof())
                cutOff = q.value(0).asDate();
        }
        const QDate first(ctx.year, ctx.month, 1), today = QDate::currentDate();

        // The claims that are due: approved up to the cut-off, or up to today
        // for an employee with a termination date; employees who left
        // before the month are not taken.
        const QString due =
            cl("MEDICAL.APPROVED_DATE IS NOT NULL AND ") + cl(kUntransferred)
            + cl(" AND ((EMPLOYEE.TERMINATION_DATE IS NULL AND MEDICAL.APPROVED_DATE <= :CUTOFF) OR "
                 "(EMPLOYEE.TERMINATION_DATE >= :FIRST AND MEDICAL.APPROVED_DATE <= :TODAY))");
        QList<std::pair<QString, db::Value>> binds = periodBinds(ctx);
        binds.append({cl("CUTOFF"), cutOff});
        binds.append({cl("FIRST"), first});
        binds.append({cl("TODAY"), today});

        if (!ctx.choices.startedByPreview) {
            // Only an export moves the due claims into the period, each
            // employee's in the transaction of the journal's lines.
            db.begin();
        }
        bool committed = false;
        struct Rollback {
            db::Database& db;
            const bool& committed;
            bool active;
            ~Rollback() { if (active && !committed) db.rollback(); }
        } rollback{db, committed, !ctx.choices.startedByPreview};

        bool stopped = false;
        if (!ctx.choices.startedByPreview) {
            const common::SqlFilter cond = EmployeeConditions(ctx);
            db::Query emps(db, cl("SELECT EMPLOYEE.EMP_NO, EMPLOYEE.TERMINATION_DATE FROM EMPLOYEE, EMPSERV "
                                  "WHERE EMPLOYEE.EMP_NO = EMPSERV.EMP_NO AND EMPSERV.USERID = :USERID "
                                  "AND (EMPLOYEE.TERMINATION_DATE IS NULL OR EMPLOYEE.TERMINATION_DATE >= :FIRST)")
                                   + cond.sql + cl(" ORDER BY EMPLOYEE.EMP_NO"));
            emps.bind(cl("USERID"), ctx.userId()).bind(cl("FIRST"), first);
            cond.bindTo(emps);
            std::vector<std::pair<QString, bool>> list;
            for (emps.open(); !emps.eof(); emps.next())
                list.push_back({emps.value(0).asString(), !emps.value(1).isNull()});
            db::Query move(db, cl("UPDATE MEDICAL SET PERIOD_TO_TRANSFER = :PERIOD, CYCLE = 'E' WHERE CLAIM_APPROVED = :APPROVED "
                                  "AND APPROVED_DATE IS NOT NULL AND APPROVED_DATE <= :DATE AND "
                                  "(PERIOD_TO_TRANSFER IS NULL OR PERIOD_TO_TRANSFER = '') AND EMPCODE = :EMPCODE"));
            ui::ProgressScope scope(progress, int(list.size()), cl("Update Claim Transaction in progresss!"));
            for (const auto& [emp, terminated] : list) {
                if (!progress.step()) {
                    stopped = true;
                    break;
                }
                move.bind(cl("PERIOD"), ctx.period).bind(cl("APPROVED"), true)
                    .bind(cl("DATE"), terminated ? today : cutOff).bind(cl("EMPCODE"), emp);
                move.exec();
            }
        }

        const common::SqlFilter condition = ctx.choices.startedByPreview && transferredClaimsShown(ctx)
            ? periodAndCyclesOr(ctx, due)
            : periodAndCycles(ctx);
        const QStringList cols{cl("EMPCODE"), cl("MEDICAL_CODE"), cl("COST_CENTRE"), cl("GST_TYPE"), cl("EEAMT"),
                               cl("ERAMT"), cl("GST_AMOUNT")};
        const std::vector<ClaimRow> rows = stopped ? std::vector<ClaimRow>() : selectClaims(
            ctx,
            cl("SELECT MEDICAL.EMPCODE AS EMPCODE, MEDICAL.MEDICAL_CODE AS MEDICAL_CODE, MEDICAL.COST_CENTRE AS COST_CENTRE, "
               "MEDICAL.STRING2 AS GST_TYPE, SUM(MEDICAL.EMPLOYEE_AMOUNT) AS EEAMT, SUM(MEDICAL.EMPLOYER_AMOUNT) AS ERAMT, "
               "SUM(MEDICAL.GST_AMOUNT) AS GST_AMOUNT"),
            cols, condition, binds,
            cl("GROUP BY MEDICAL.EMPCODE, MEDICAL.MEDICAL_CODE, MEDICAL.COST_CENTRE, MEDICAL.STRING2 "
               "ORDER BY MEDICAL.EMPCODE, MEDICAL.MEDICAL_CODE, MEDICAL.COST_CENTRE, MEDICAL.STRING2"));

        QHash<QString, int> lineOf;
        auto postLine = [&](const QString& emp, QString side, const QString& gstType, const QString& cc,
                            const QString& account, Money amount, const QString& claimDesc) {
            const GlAccount* a = setup.account(account);
            if (!a)
                store.log(cl("Unable to locate GLcode :") + account);
            if (side == QLatin1String("D") && amount < Money()) {
                side = cl("C");
                amount = amount.abs();
            }
            QString char1;
            if (side != QLatin1String("C")) {
                char1 = misc.value(emp).value(cl("CHAR14"));
                if (char1.isEmpty())
                    store.log(cl("ERR1001 I/O code is blank. Employee#") + emp);
            }
            const QString glType = a ? a->glType : QString();
            const QString key = ClaimPostingKey(glType, side);
            const QString tax = glType == QLatin1String("V") ? QString() : ClaimTaxCode(gstType);
            const QString id = side + QChar(0x1f) + cc + QChar(0x1f) + account + QChar(0x1f) + char1 + QChar(0x1f) + tax
                               + QChar(0x1f) + emp;
            auto at = lineOf.find(id);
            if (at == lineOf.end()) {
                JournalLine l;
                l.key.side = side;
                l.key.account = account;
                l.key.costCentre = cc;
                l.key.char1 = char1;
                l.key.glLine = tax;
                l.location = tax;
                // The posting key also goes where the package's layouts read it.
                l.postingKey = l.amountText = key;
                l.empCode = emp;
                l.description = side != QLatin1String("D") ? names.value(emp) : (a ? a->desc : QString());
                l.detail = claimDesc;
                at = lineOf.insert(id, store.append(l));
            }
            JournalLine& l = store.lines()[size_t(at.value())];
            l.amount += amount;
            finishSide(l);
        };

        ui::ProgressScope scope(progress, int(rows.size()), cl("Update Claim Transaction in progresss!"));
        for (const ClaimRow& c : rows) {
            if (!progress.step())
                break;
            const QString emp = c.value(cl("EMPCODE")).asString(), code = c.value(cl("MEDICAL_CODE")).asString();
            if (!misc.contains(emp))
                prompt.warning(cl("Unable to locate EMPMISC Employee# ") + emp);
            const QString claimDesc = setup.hasCode(cl("MED"), code) ? setup.codeField(cl("MED"), code, cl("DESC")) : code;
            const Money amount = c.value(cl("ERAMT")).asMoney();
            QString cc = c.value(cl("COST_CENTRE")).asString();
            if (cc.isEmpty())
                cc = empCostCentre.value(emp);
            const auto acc = accounts.constFind(code);
            if (acc == accounts.cend())
                continue;
            if (acc->drGl.isEmpty())
                store.log(cl("ERR1002 ") + code + cl(" Claim code is undefined. Employee#") + emp);
            postLine(emp, cl("D"), c.value(cl("GST_TYPE")).asString(), cc, acc->drGl, amount, claimDesc);
            const QString vendor = misc.value(emp).value(cl("CHAR15"));
            if (vendor.isEmpty())
                store.log(cl("ERR1001 Vendor code is blank. Employee#") + emp);
            postLine(emp, cl("C"), QString(), QString(), vendor, amount, claimDesc);
        }
        JournalResult r = FinishJournal(ctx, store);
        if (!ctx.choices.startedByPreview) {
            db.commit();
            committed = true;
        }
        return r;
    });
}

// --- the check of the employer's share -------------------------------------

QStringList CheckClaimEmployerAmounts(const JournalRunContext& ctx)
{
    QStringList out;
    if (!ctx.options.postMedicalClaims)
        return out;
    db::Database& db = *ctx.db;
    QHash<QString, Money> claims;
    {
        const common::SqlFilter cyc = CycleFilter(cl("MEDICAL.CYCLE"), ctx.cycles);
        db::Query q(db, cl("SELECT MEDICAL.EMPCODE, MEDICAL.ALLW_DED_CODE, SUM(MEDICAL.EMPLOYER_AMOUNT) FROM MEDICAL "
                           "WHERE MEDICAL.PERIOD_TO_TRANSFER = :PERIOD AND MEDICAL.CLAIM_APPROVED = :APPROVED")
                            + cyc.sql + cl(" GROUP BY MEDICAL.EMPCODE, MEDICAL.ALLW_DED_CODE"));
        q.bind(cl("PERIOD"), ctx.period).bind(cl("APPROVED"), true);
        cyc.bindTo(q);
        for (q.open(); !q.eof(); q.next())
            claims.insert(q.value(0).asString() + QChar(0x1f) + q.value(1).asString(), q.value(2).asMoney());
    }
    const common::SqlFilter cond = CycleFilter(cl("P_DTRXAW.CYCLE"), ctx.cycles, EmployeeConditions(ctx));
    db::Query q(db, cl("SELECT P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE, SUM(P_DTRXAW.AMOUNT) FROM P_DTRXAW, EMPLOYEE, EMPSERV "
                       "WHERE P_DTRXAW.PERIOD = :PERIOD AND P_DTRXAW.EMPCODE = EMPLOYEE.EMP_NO "
                       "AND EMPSERV.EMP_NO = EMPLOYEE.EMP_NO AND EMPSERV.USERID = :USERID")
                        + cond.sql
                        + cl(" GROUP BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE "
                             "ORDER BY P_DTRXAW.EMPCODE, P_DTRXAW.ALLW_DED_CODE"));
    q.bind(cl("PERIOD"), ctx.period).bind(cl("USERID"), ctx.userId());
    cond.bindTo(q);
    for (q.open(); !q.eof(); q.next()) {
        const QString emp = q.value(0).asString(), item = q.value(1).asString();
        const auto c = claims.constFind(emp + QChar(0x1f) + item);
        if (c != claims.cend() && c.value() != q.value(2).asMoney())
            out << cl("Employee# ") + emp + cl(" Code# ") + item + cl(" Employer Amount is not tally with Modified pay!");
    }
    return out;
}

} // namespace velto::journal
