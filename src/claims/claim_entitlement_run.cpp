/*
 * Works out the yearly claim entitlement of one employee or of all selected employees and stores
 * it in MEDENT. The run first loads codes, scheme bands and overrides into memory, then reads the
 * whole employee list, and only then starts writing. For each employee it loads claims and MEDENT
 * rows into shared members and sends each claim code down one of three routes: flexible benefit,
 * birthday year or standard. The routes read those members, so the employee must be set and loaded
 * before them. Each employee has a transaction of his own, so one failure does not stop the
 * others.
 */
#include "claims/claim_entitlement_run.h"
#include "claims/customer_variants.h"

#include "claims/claim_rules.h"
#include "claims/claim_service.h"
#include "common/records/medical_entitlement.h"
#include "common/sql/employee_sql.h"
#include "common/sql/general_routines.h"
#include "common/values/rounding.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"
#include "platform/ui/progress.h"
#include "platform/ui/prompt.h"

#include <QFileInfo>
#include <QSet>

#include <map>
#include <memory>
#include <optional>

namespace velto::claims {

namespace {

// satNum and urgentDy matter only for rounding: when either is 1, prorate() rounds the amount to a
// whole one under setting "T".
struct EntClaimCode {
    QString code;
    QString mapCode;
    int satNum = 0;
    int urgentDy = 0;
};

// The list may be empty when the TRNNO has no bands. The row still counts as cover, which differs
// from having no scheme row at all.
struct EntSchemeRow {
    QList<ClaimBand> bands;
};

// A MEDENT row as held in memory. rid tells post() how to store it: 0 is not stored yet, a
// positive value is the stored RID, and -1 was inserted during this employee's step.
struct EntRow {
    qint64 rid = 0;
    Money bf, current, balance;
    bool adjusted = false;
};

// Counts calendar months and ignores the day: 31 March to 1 April gives 1. Callers that want both
// end months included add 1, so January to April becomes 4.
int entMonths(QDate a, QDate b)
{
    return (12 * b.year() + b.month()) - (12 * a.year() + a.month());
}

// The separator keeps different parts from running together: "A" with "BC" and "AB" with "C" give
// different keys. A key of two parts equals one with a blank third part, which is how rows without
// a sub-claim are found.
QString entKey(const QString& a, const QString& b, const QString& c = QString())
{
    return a + QChar(0x1f) + b + QChar(0x1f) + c;
}

bool entReadsTrue(const QString& v)
{
    const QString t = v.trimmed().toUpper();
    return t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("Y") || t == QLatin1String("YES")
           || t == QLatin1String("1");
}

} // namespace

struct ClaimEntitlementRun::Impl {
    Impl(const ClaimContext& c, ui::Prompt& p, ui::Progress& g)
        : ctx(c)
        , variants(Variants::of(c.customer))
        , prompt(p)
        , progress(g)
        , db(c.database())
    {
    }

    // A copy, so later changes to the caller's context do not reach a run. The prompt, the
    // progress display and the database are references and must outlive this object.
    const ClaimContext ctx;
    const Variants variants;
    ui::Prompt& prompt;
    ui::Progress& progress;
    db::Database& db;

    int year = 0;
    QString y, nextY;
    QList<EntClaimCode> codes;
    QStringList flexibleSubClaims;
    // (scheme, claim code, sub-claim) -> the first row; (scheme, claim
    // code, "*") -> the first row of the pair whatever its sub-claim.
    QHash<QString, EntSchemeRow> schemes;
    QSet<QString> prorationOn;               // (code, scheme) of ADDSETTING key 5 reading true
    QHash<QString, Money> manual;            // (employee, code) of EMPCLAIM for the year
    bool hasSubClaim = true;

    // Built once in readSetup() and bound again for each employee or row, so readSetup() must come
    // before loadEmployee() and post().
    std::unique_ptr<db::Query> claimsQuery, rowsQuery, insertRow, updateRow;

    // Per employee.
    ClaimEmployee e;
    QList<ClaimYtdRow> claims;
    std::map<QString, EntRow> rows;   // (year, code, sub); node-based, so references stay valid
    // Counts the writes to MEDENT, not distinct rows: a row posted twice counts twice. run() sets
    // it back to 0 for each employee.
    int written = 0;

    void readSetup()
    {
        const QString period = ctx.period.editPeriod;
        year = period.left(4).toInt();
        y = QString::number(year);
        nextY = QString::number(year + 1);
        // Must be known before the MEDENT statements are built below, since their columns and
        // parameters depend on it.
        hasSubClaim = db.columnExists(QStringLiteral("MEDENT"), QStringLiteral("SUBCLAIM"));

        db::Query c(db, QStringLiteral("SELECT CODE, MAPCODE, SATNUM, URGENTDY FROM CODE WHERE CATEGORY = 'MED' ORDER BY CODE"));
        for (c.open(); !c.eof(); c.next())
            codes.append({c.text(QStringLiteral("CODE")), c.text(QStringLiteral("MAPCODE")),
                          int(c.integer(QStringLiteral("SATNUM"))), int(c.integer(QStringLiteral("URGENTDY")))});
        db::Query s(db, QStringLiteral("SELECT CODE FROM CODE WHERE CATEGORY = 'SUB' AND MAPCODE = 'FLEXI' ORDER BY CODE"));
        for (s.open(); !s.eof(); s.next())
            flexibleSubClaims.append(s.text(QStringLiteral("CODE")));

        // The bands are grouped by TRNNO first because the scheme rows below copy them. Their ID
        // order decides which band firstBandLimit() takes.
        QHash<qint64, QList<ClaimBand>> bands;
        db::Query b(db, QStringLiteral("SELECT TRNNO, [FROM], [TO], MAX_CLAIM FROM MEDTBL ORDER BY TRNNO, ID"));
        for (b.open(); !b.eof(); b.next())
            bands[b.integer(QStringLiteral("TRNNO"))].append(
                {b.dbl(QStringLiteral("FROM")), b.dbl(QStringLiteral("TO")), b.money(QStringLiteral("MAX_CLAIM"))});
        // The sort order decides which row counts as first. For rows that differ only in CLAIMTYPE
        // the lowest is kept, and the "*" entry takes the first sub-claim of the pair.
        db::Query m(db, QStringLiteral("SELECT SCHEME_CODE, CLAIM_CODE, SUBCLAIM, TRNNO FROM MEDSCH "
                                       "ORDER BY SCHEME_CODE, CLAIM_CODE, SUBCLAIM, CLAIMTYPE"));
        for (m.open(); !m.eof(); m.next()) {
            const QString scheme = m.text(QStringLiteral("SCHEME_CODE")), code = m.text(QStringLiteral("CLAIM_CODE"));
            const EntSchemeRow row{bands.value(m.integer(QStringLiteral("TRNNO")))};
            const QString exact = entKey(scheme, code, m.text(QStringLiteral("SUBCLAIM")));
            if (!schemes.contains(exact))
                schemes.insert(exact, row);
            const QString any = entKey(scheme, code, QStringLiteral("*"));
            if (!schemes.contains(any))
                schemes.insert(any, row);
        }
        // These keys are (code, scheme), while the scheme table uses (scheme, code). A lookup has
        // to keep to the order of its own table.
        db::Query a(db, QStringLiteral("SELECT CODE, BENEFIT_SCHEME, SETTINGVALUE FROM ADDSETTING WHERE SETTINGKEY = 5"));
        for (a.open(); !a.eof(); a.next())
            if (entReadsTrue(a.text(QStringLiteral("SETTINGVALUE"))))
                prorationOn.insert(entKey(a.text(QStringLiteral("CODE")), a.text(QStringLiteral("BENEFIT_SCHEME"))));
        // With several entries for one employee and code, the one with the lowest RID is used.
        db::Query x(db, QStringLiteral("SELECT EMPCODE, MEDICAL_CODE, ENTITLE FROM EMPCLAIM WHERE [YEAR] = :Y ORDER BY RID"));
        x.bind(QStringLiteral("Y"), y);
        for (x.open(); !x.eof(); x.next()) {
            const QString k = entKey(x.text(QStringLiteral("EMPCODE")), x.text(QStringLiteral("MEDICAL_CODE")));
            if (!manual.contains(k))
                manual.insert(k, x.money(QStringLiteral("ENTITLE")));
        }

        claimsQuery = std::make_unique<db::Query>(db, QStringLiteral(
            "SELECT RID, CLAIM_APPROVED, EMPLOYER_AMOUNT, MEDICAL_CODE, MEDICAL_DATE, DATE_SERIALNUM FROM MEDICAL "
            "WHERE EMPCODE = :E AND MEDICAL_DATE >= :F AND MEDICAL_DATE <= :T"));
        const QString sub = hasSubClaim ? QStringLiteral("SUBCLAIM") : QStringLiteral("'' AS SUBCLAIM");
        rowsQuery = std::make_unique<db::Query>(db, QStringLiteral(
            "SELECT RID, [YEAR], CLAIM_CODE, %1, BF, [CURRENT], BALANCE, ADJUSTED FROM MEDENT "
            "WHERE EMP_NO = :E AND ([YEAR] = :Y OR [YEAR] = :N) ORDER BY [YEAR], CLAIM_CODE, SUBCLAIM, RID").arg(sub));
        // The :S parameter exists only in the first form, so post() binds it under the same
        // hasSubClaim test.
        insertRow = std::make_unique<db::Query>(db, hasSubClaim
            ? QStringLiteral("INSERT INTO MEDENT (EMP_NO, [YEAR], CLAIM_CODE, SUBCLAIM, BF, [CURRENT], BALANCE, ADJUSTED) "
                             "VALUES (:E, :Y, :C, :S, :BF, :CUR, :BAL, :ADJ)")
            : QStringLiteral("INSERT INTO MEDENT (EMP_NO, [YEAR], CLAIM_CODE, BF, [CURRENT], BALANCE, ADJUSTED) "
                             "VALUES (:E, :Y, :C, :BF, :CUR, :BAL, :ADJ)"));
        // ADJUSTED is left out on purpose of keeping the stored flag: recalculating a row does not
        // clear a manual adjustment.
        updateRow = std::make_unique<db::Query>(db, QStringLiteral(
            "UPDATE MEDENT SET BF = :BF, [CURRENT] = :CUR, BALANCE = :BAL WHERE RID = :RID"));
    }

    // Looks up the current employee's scheme for exactly this sub-claim; "*" is the entry for
    // whichever came first. Null means not covered. The pointer leads into the hash, so it holds
    // only while schemes is left unchanged, as it is after readSetup().
    const EntSchemeRow* scheme(const QString& code, const QString& sub) const
    {
        auto it = schemes.constFind(entKey(e.benefitScheme, code, sub));
        return it == schemes.constEnd() ? nullptr : &*it;
    }
    const EntSchemeRow* schemeAny(const QString& code) const { return scheme(code, QStringLiteral("*")); }

    Money firstBandLimit(const QString& code) const
    {
        const EntSchemeRow* s = schemeAny(code);
        return s && !s->bands.isEmpty() ? s->bands.first().maxClaim : Money();
    }
    Money bandLimit(const QString& code, double service) const
    {
        const EntSchemeRow* s = schemeAny(code);
        return s ? BandLimit(s->bands, service) : Money();
    }
    // An empty result and an amount of zero differ: a stored zero is a real override and sets the
    // entitlement to nothing.
    std::optional<Money> manualFor(const QString& code) const
    {
        auto it = manual.constFind(entKey(e.empNo, code));
        if (it == manual.constEnd())
            return std::nullopt;
        return *it;
    }

    double serviceYears(const QString& mode, bool prorate) const
    {
        return ClaimServiceYears(ctx, e, mode, prorate, ctx.cutOffDay, ctx.leaveYearEnd);
    }

    // Adds up over the calendar year, not over ctx.year, even though loadEmployee() fetches claims
    // from the year before to the year after.
    Money approved(const QString& code) const
    {
        return ClaimService::SumApprovedEmployerAmounts(claims, e.empNo, code, QDate(year, 1, 1), QDate(year, 12, 31));
    }

    // The proration of a band amount by PRORATE_MEDICAL (or the
    // confirmation rule of that customer).
    Money prorate(Money limit, double fraction, const EntClaimCode& code) const
    {
        // This rule replaces the proration altogether: a valid confirmation date gives the full
        // amount, a missing one gives zero, and the fraction is not used.
        if (variants.entitledOnlyOnceConfirmed)
            return e.confirmOn.isValid() ? limit : Money();
        // "T" and "C" prorate and may round to a whole amount; "S" and "D" prorate only. With 1000
        // and a fraction of 0.75 each gives 750. A fraction of 1 or more never raises the limit,
        // yet "C" still rounds it. Other values leave the limit unchanged.
        const QString& pm = ctx.settings.prorateMedical;
        if (pm == QLatin1String("T") || pm == QLatin1String("C")) {
            if (fraction < 1)
                limit = limit.mul(fraction, 2);
            if (pm == QLatin1String("C") || code.satNum == 1 || code.urgentDy == 1)
                limit = WholeRounded(limit);
        } else if ((pm == QLatin1String("S") || pm == QLatin1String("D")) && fraction < 1) {
            limit = limit.mul(fraction, 2);
        }
        return limit;
    }

    // Only looks, so a caller can tell a missing row from an empty one. rowOrNew() instead adds a
    // zero row with rid 0, which post() will insert.
    EntRow* row(const QString& yr, const QString& code, const QString& sub = QString())
    {
        auto it = rows.find(entKey(yr, code, sub));
        return it == rows.end() ? nullptr : &it->second;
    }
    EntRow& rowOrNew(const QString& yr, const QString& code, const QString& sub = QString())
    {
        return rows[entKey(yr, code, sub)];
    }
    // Stores the row by its rid: insert for 0, update by RID when positive, update by key for -1.
    // The last case arises when one employee's step posts a new row twice, as when the main code
    // and the flexible code both write the same row of next year.
    void post(const QString& yr, const QString& code, const QString& sub, EntRow& r)
    {
        if (r.rid == 0) {
            db::Query& q = *insertRow;
            q.bind(QStringLiteral("E"), e.empNo).bind(QStringLiteral("Y"), yr).bind(QStringLiteral("C"), code);
            if (hasSubClaim)
                q.bind(QStringLiteral("S"), sub);
            q.bind(QStringLiteral("BF"), r.bf).bind(QStringLiteral("CUR"), r.current).bind(QStringLiteral("BAL"), r.balance);
            q.bind(QStringLiteral("ADJ"), r.adjusted);
            q.exec();
            r.rid = -1;   // stored; its RID is not needed again in this run
        } else {
            db::Query& q = *updateRow;
            q.bind(QStringLiteral("BF"), r.bf).bind(QStringLiteral("CUR"), r.current).bind(QStringLiteral("BAL"), r.balance);
            if (r.rid > 0) {
                q.bind(QStringLiteral("RID"), r.rid);
                q.exec();
            } else {
                updateNew(yr, code, sub, r);
            }
        }
        ++written;
    }
    // A row created earlier in this employee's step is found again by key.
    void updateNew(const QString& yr, const QString& code, const QString& sub, const EntRow& r)
    {
        QString sql = QStringLiteral("UPDATE MEDENT SET BF = :BF, [CURRENT] = :CUR, BALANCE = :BAL "
                                     "WHERE EMP_NO = :E AND [YEAR] = :Y AND CLAIM_CODE = :C");
        if (hasSubClaim)
            sql += QStringLiteral(" AND SUBCLAIM = :S");
        db::Query q(db, sql);
        q.bind(QStringLiteral("BF"), r.bf).bind(QStringLiteral("CUR"), r.current).bind(QStringLiteral("BAL"), r.balance);
        q.bind(QStringLiteral("E"), e.empNo).bind(QStringLiteral("Y"), yr).bind(QStringLiteral("C"), code);
        if (hasSubClaim)
            q.bind(QStringLiteral("S"), sub);
        q.exec();
    }

    // Uses e, so run() must set the employee first. Clearing rows ends the life of all row
    // references from the employee before.
    void loadEmployee()
    {
        claims.clear();
        db::Query& c = *claimsQuery;
        c.bind(QStringLiteral("E"), e.empNo).bind(QStringLiteral("F"), QDate(year - 1, 1, 1)).bind(QStringLiteral("T"), QDate(year + 1, 12, 31));
        for (c.open(); !c.eof(); c.next())
            claims.append({c.boolean(QStringLiteral("CLAIM_APPROVED")), c.money(QStringLiteral("EMPLOYER_AMOUNT")),
                           c.text(QStringLiteral("MEDICAL_CODE")), c.date(QStringLiteral("MEDICAL_DATE")),
                           c.integer(QStringLiteral("DATE_SERIALNUM")), c.integer(QStringLiteral("RID"))});
        c.close();
        rows.clear();
        db::Query& r = *rowsQuery;
        r.bind(QStringLiteral("E"), e.empNo).bind(QStringLiteral("Y"), y).bind(QStringLiteral("N"), nextY);
        for (r.open(); !r.eof(); r.next()) {
            const QString k = entKey(r.text(QStringLiteral("YEAR")), r.text(QStringLiteral("CLAIM_CODE")),
                                     r.text(QStringLiteral("SUBCLAIM")));
            // For duplicate rows the query order puts the lowest RID first; that one is kept and
            // updated, and the others stay as they are in the table.
            if (rows.count(k))
                continue;
            rows.emplace(k, EntRow{r.integer(QStringLiteral("RID")), r.money(QStringLiteral("BF")), r.money(QStringLiteral("CURRENT")),
                            r.money(QStringLiteral("BALANCE")), r.boolean(QStringLiteral("ADJUSTED"))});
        }
        r.close();
    }

    // Finds the band by service, prorates it, applies a manual amount, and takes approved claims
    // off the balance. Next year's row comes last because it may read the balance just worked out
    // here.
    void standard(const EntClaimCode& code, bool allEmployees)
    {
        const QString& pm = ctx.settings.prorateMedical;
        const bool byDays = pm == QLatin1String("C") || pm == QLatin1String("D");
        // The band is chosen by the unprorated service; the fraction of the year is a separate
        // call further down. "C" and "D" count both in days.
        const double service = serviceYears(byDays ? QStringLiteral("DAY") : QString(), false);
        Money limit = bandLimit(code.code, service);
        double fraction;
        // For this code the unpaid leave setting forces counting by days, whatever PRORATE_MEDICAL
        // says.
        if (ctx.settings.unpaidLeaveProration() && code.code == QLatin1String("FLEXI")) {
            fraction = serviceYears(QStringLiteral("DAY"), true)
                       + common::NoPayLeaveDays(db, ctx.settings.prorateEnt, e.empNo, QDate(year, 12, 31), QDate(year, 1, 1))
                                 .toDouble()
                             / 365.0;
        } else {
            fraction = serviceYears(byDays ? QStringLiteral("DAY") : QStringLiteral("MTH"), true);
        }
        // Proration here needs the ADDSETTING switch for this code and scheme. The same switch
        // therefore also governs the confirmation rule inside prorate().
        if (prorationOn.contains(entKey(code.code, e.benefitScheme)))
            limit = prorate(limit, fraction, code);
        Money current = limit;
        // Taken after the proration, so a manual amount is used in full and not reduced for part
        // of a year.
        if (const auto m = manualFor(code.code))
            current = limit = *m;
        const Money paid = approved(code.code);

        // Without cover no row is created, but an existing one loses its entitlement, adjusted or
        // not. With 50 brought forward and 80 paid the balance becomes -30. Returning here also
        // leaves next year alone.
        if (!schemeAny(code.code)) {
            if (EntRow* r = row(y, code.code)) {
                r->current = Money();
                r->balance = r->bf + r->current - paid;
                post(y, code.code, QString(), *r);
            }
            return;
        }
        EntRow& r = rowOrNew(y, code.code);
        // An adjusted row keeps its own entitlement, but its balance is still recalculated: 500
        // current plus 100 brought forward less 180 paid gives 420.
        if (!r.adjusted)
            r.current = current;
        r.balance = r.current + r.bf - paid;
        post(y, code.code, QString(), r);
        if (ctx.diagnostics.balanceNotice && ctx.isMaintenanceUser())
            prompt.info(QStringLiteral("EMPLOYEE:") + e.empNo + QStringLiteral(" YEAR : ") + y
                        + QStringLiteral(" MEDICAL CODE : ") + code.code + QStringLiteral(" BALANCE : ") + r.balance.toString(2));

        // The service band rule needs a run over all employees. For a single employee next year is
        // written only if the customer also has the flexible rule.
        if (variants.nextYearByServiceBand && allEmployees)
            nextYearKzv(code, service);
        else if (variants.nextYearFlexible)
            nextYearFlexi(code, service);
    }

    // Prepares next year's rows. The main code starts afresh with its first band, and what is left
    // of it this year goes to the flexible code's row; other codes get their own row with nothing
    // brought forward.
    void nextYearKzv(const EntClaimCode& code, double service)
    {
        Money carry;
        const QString& main = variants.nextYearMainCode;
        QString flexible;
        // FLEX1 goes before FLEX2, and each is taken only if the employee's scheme covers it. If
        // neither fits, the main code is handled like any other code.
        if (!ctx.settings.flex1.isEmpty() && schemeAny(ctx.settings.flex1))
            flexible = ctx.settings.flex1;
        else if (!ctx.settings.flex2.isEmpty() && schemeAny(ctx.settings.flex2))
            flexible = ctx.settings.flex2;
        const EntRow* thisYear = row(y, code.code);
        if (code.code == main && !flexible.isEmpty()) {
            const Money paid = approved(code.code);
            Money yearAmount = firstBandLimit(code.code);
            if (thisYear && thisYear->adjusted) {
                yearAmount = thisYear->current;
            } else if (e.hired.isValid() && e.hired.year() == year) {
                // Both the hire date and 31 December count. Hired on 1 July 2023 gives 184 days,
                // so a first band of 1000 becomes about 504.
                const qint64 days = e.hired.daysTo(QDate(year, 12, 31)) + 1;
                yearAmount = yearAmount.mul(double(days) / (QDate::isLeapYear(year) ? 366.0 : 365.0), 2);
                if (ctx.settings.prorateMedical == QLatin1String("C"))
                    yearAmount = WholeRounded(yearAmount);
            }
            EntRow& mainRow = rowOrNew(nextY, code.code);
            mainRow.bf = Money();
            mainRow.current = firstBandLimit(code.code);
            mainRow.balance = mainRow.current + mainRow.bf;
            post(nextY, code.code, QString(), mainRow);
            carry = yearAmount - paid;
        } else {
            flexible = code.code;
        }
        if (carry <= Money())
            carry = Money();
        // Placed after the floor at zero, so an adjusted row passes on its balance as it is, even
        // a negative one. That balance already includes the amount brought forward and the claims
        // paid.
        if (code.code == main && thisYear && thisYear->adjusted)
            carry = thisYear->balance;
        EntRow& next = rowOrNew(nextY, flexible);
        next.bf = carry;
        next.current = bandLimit(flexible, service + 1);
        next.balance = next.current + next.bf;
        post(nextY, flexible, QString(), next);
    }

    // Only the main code brings anything forward, and at most 20 percent of its first band. With a
    // first band of 500, a balance of 300 carries 100 and a balance of 60 carries 60. A negative
    // balance passes both limits and is carried whole.
    void nextYearFlexi(const EntClaimCode& code, double service)
    {
        const int share = code.code == variants.nextYearMainCode ? 20 : 100;
        const Money first = firstBandLimit(code.code);
        Money carry;
        if (share == 20) {
            const EntRow* r = row(y, code.code);
            const Money balance = r ? r->balance : Money();
            if (balance == Money())
                carry = Money();
            else if (balance > first && first != Money())
                carry = first;
            else
                carry = balance;
        }
        const Money cap = first.mul(share / 100.0, 2);
        if (cap < carry)
            carry = cap;
        EntRow& next = rowOrNew(nextY, code.code);
        next.bf = carry;
        next.current = bandLimit(code.code, service + 1);
        next.balance = next.current + next.bf;
        post(nextY, code.code, QString(), next);
    }

    // Needs a scheme row for exactly this sub-claim and does not fall back to "*"; without one the
    // result is zero even if a manual amount exists. Flexible benefit customers skip the
    // proration. A manual amount replaces whatever was worked out.
    Money proratedScheme(const EntClaimCode& code, const QString& sub, double service, double fraction) const
    {
        const EntSchemeRow* s = scheme(code.code, sub);
        if (!s)
            return Money();
        Money limit = BandLimit(s->bands, service);
        if (!variants.flexibleBenefits)
            limit = prorate(limit, fraction, code);
        if (const auto m = manualFor(code.code))
            limit = *m;
        return limit;
    }

    // Saves the result of the flexible and birthday routes. Unlike standard(), the balance is the
    // entitlement plus the amount brought forward, with no claims taken off.
    void store(const QString& code, const QString& sub, Money entitlement)
    {
        // Without the column the loaded rows have a blank sub-claim, so the key must be blank too
        // or the stored row would not be found.
        const QString s = hasSubClaim ? sub : QString();
        EntRow& r = rowOrNew(y, code, s);
        if (!r.adjusted)
            r.current = entitlement;
        r.balance = r.current + r.bf;
        post(y, code, s, r);
    }

    void flexibleBenefit(const EntClaimCode& code)
    {
        // The blank entry is the code itself; the flexible sub-claims follow. Each one gets a row,
        // with zero where the scheme has none.
        QStringList subs{QString()};
        subs += flexibleSubClaims;
        for (const QString& sub : subs) {
            double service = 12, fraction = 12;
            // Someone hired this year is placed by months worked, the hire month included: October
            // gives 3 months and a service of 0.25. Everyone else is looked up with a flat 12.
            if (e.hired.isValid() && e.hired.year() == year) {
                const int n = entMonths(e.hired, QDate(year, 12, 31)) + 1;
                service = common::RoundDec(2, n / 12.0);
                fraction = n / 12.0;
            }
            store(code.code, sub, common::RoundDec(2, proratedScheme(code, sub, service, fraction)));
        }
    }

    // Splits the year at the birth month and looks up the bands by age instead of service. Each
    // part is prorated by its own months and the two are added.
    void birthdayYear(const EntClaimCode& code)
    {
        // A date after the 15th counts from the first of the next month: 16 March becomes 1 April,
        // while 15 March stays.
        auto monthStartAfter15 = [](QDate d) {
            return d.day() > 15 ? QDate(d.year(), d.month(), 1).addMonths(1) : d;
        };
        const QDate jan1(year, 1, 1), dec31(year, 12, 31);
        const QDate birthStart = e.dob.isValid() ? monthStartAfter15(e.dob) : jan1;
        QDate start = e.hired.isValid() ? monthStartAfter15(e.hired) : jan1;
        if (start < jan1)
            start = jan1;
        // Stays invalid when there is no termination date. Leaving before the 15th drops that
        // month, so 10 June ends on 31 May; a date after the year is cut to 31 December.
        QDate endOfService;
        if (e.termination.isValid()) {
            if (e.termination > dec31)
                endOfService = dec31;
            else if (e.termination.day() < 15)
                endOfService = QDate(e.termination.year(), e.termination.month(), 1).addDays(-1);
            else
                endOfService = e.termination;
        }
        // The last day of the month before the birth month, in the year.
        const QDate birthdayEnd = QDate(year, birthStart.month(), 1).addDays(-1);
        Money entitlement;
        // Service ends before the birth month begins, so a single age and a single fraction cover
        // the whole year.
        if (endOfService.isValid() && endOfService <= birthdayEnd) {
            const double age = common::RoundDec(2, (entMonths(birthStart, endOfService) + 1) / 12.0);
            const double fraction = (entMonths(start, endOfService) + 1) / 12.0;
            entitlement = common::RoundDec(2, proratedScheme(code, QString(), age, fraction));
        } else {
            double age = common::RoundDec(2, (entMonths(birthStart, birthdayEnd) + 1) / 12.0);
            const int n = entMonths(start, birthdayEnd) + 1;
            const QDate yearEnd = endOfService.isValid() && endOfService < dec31 ? endOfService : dec31;
            Money partOne, partTwo;
            // Born 10 May 1990, employed all of 2024: the age up to April is 34.00 and n is 4, so
            // the first part is 4/12 at age 34. The second runs from May to December, 8/12 at age
            // 35.
            if (n > 0) {
                partOne = proratedScheme(code, QString(), age, n / 12.0);
                age = int(age) + 1;
                partTwo = proratedScheme(code, QString(), age, entMonths(birthdayEnd, yearEnd) / 12.0);
            } else {
                // No month of employment lies before the birth month, as with a January birthday
                // or a later hire. The age moves just past the completed year, from 34.00 to
                // 34.01, and one part covers the rest.
                age += 0.01;
                partTwo = proratedScheme(code, QString(), age, (entMonths(start, yearEnd) + 1) / 12.0);
            }
            entitlement = common::RoundDec(2, partOne + partTwo);
        }
        store(code.code, QString(), entitlement);
    }

    void employeeStep(bool allEmployees)
    {
        loadEmployee();
        for (const EntClaimCode& code : codes) {
            // Tested first, so a flexible code keeps its own calculation even if the customer also
            // uses the birthday year.
            if (variants.flexibleBenefits && code.mapCode == QLatin1String("FLEXI"))
                flexibleBenefit(code);
            else if (variants.birthdayYear)
                birthdayYear(code);
            else
                standard(code, allEmployees);
        }
    }
};

ClaimEntitlementRun::ClaimEntitlementRun(const ClaimContext& ctx, ui::Prompt& prompt, ui::Progress& progress)
    : d_(new Impl(ctx, prompt, progress))
{
}

ClaimEntitlementRun::~ClaimEntitlementRun()
{
    delete d_;
}

// An error while reading the setup leaves this method and ends the run. Errors in the employee
// query are shown and give an empty result; errors in one employee's step are collected in the
// result.
ClaimEntitlementResult ClaimEntitlementRun::run(const ClaimYearOptions& options)
{
    Impl& d = *d_;
    ClaimEntitlementResult result;
    d.readSetup();

    QList<ClaimEmployee> list;
    QString employeeSql;
    try {
        const auto sc = common::EmployeeSqlContext::of(d.ctx.user.userId, d.ctx.period.periodYear, d.ctx.customer);
        common::SqlFilter f = common::BuildEmployeeSql(sc, d.variants.originalHireDate);
        if (!options.empNo.isEmpty()) {
            f.sql += QStringLiteral(" and EMPLOYEE.EMP_NO=");
            f.sql += f.addParam(options.empNo);
            f.sql += QLatin1Char(' ');
        }
        // The filter's conditions have to be added before the ORDER BY text, which must end the
        // statement.
        f += d.ctx.filter.queryProfileFilter;
        f.appendText(QStringLiteral(" order by employee.emp_no"));
        db::Query q(d.db);
        f.applyTo(q);
        // Saved before the query is opened, so the text is at hand for the copy if opening fails.
        employeeSql = q.sql();
        const QString field = d.ctx.serviceStartField();
        for (q.open(); !q.eof(); q.next()) {
            ClaimEmployee e;
            e.empNo = q.text(QStringLiteral("EMP_NO"));
            e.benefitScheme = q.text(QStringLiteral("BENEFIT_SCHEME"));
            e.hired = q.date(QStringLiteral("HIRED_DATE"));
            e.confirmOn = q.date(QStringLiteral("CONFIRM_ON_DATE"));
            e.termination = q.date(QStringLiteral("TERMINATION_DATE"));
            e.dob = q.date(QStringLiteral("DOB"));
            e.serviceStart = field == QLatin1String("CONFIRM_ON_DATE") ? e.confirmOn : e.hired;
            list.append(e);
        }
    } catch (const Error& ex) {
        d.prompt.error(ex.message());
        // Drops employees already read, so a query that breaks off halfway does not lead to a
        // partial run.
        list.clear();
        if (!d.ctx.diagnostics.failedEmployeeQueryCopy.isEmpty() && !employeeSql.isEmpty())
            try {
                common::EnsurePrivateFolder(QFileInfo(d.ctx.diagnostics.failedEmployeeQueryCopy).absolutePath());
                common::WritePrivateFile(d.ctx.diagnostics.failedEmployeeQueryCopy, employeeSql.toUtf8());
            } catch (const Error& copy) {
                d.prompt.error(copy.message());
            }
    }

    const bool all = options.empNo.isEmpty();
    if (all)
        d.progress.start(int(list.size()), QStringLiteral("Process Claim Entitlement in progress!"));
    const QDate yearEnd(d.ctx.period.periodYear.toInt(), 12, 31);
    for (const ClaimEmployee& e : list) {
        if (all)
            d.progress.step();
        // Not yet employed in the year: skipped without being counted. The progress step comes
        // first, so the display still reaches its total.
        if (e.hired.isValid() && e.hired > yearEnd)
            continue;
        d.e = e;
        d.written = 0;
        try {
            // The commit follows all of the employee's codes, and the counters follow the commit,
            // so a failed employee adds only an error line to the result.
            db::Transaction t(d.db);
            d.employeeStep(all);
            t.commit();
            result.rowsWritten += d.written;
            ++result.employees;
        } catch (const Error& ex) {
            result.errors.append(e.empNo + QStringLiteral(" : ") + ex.message());
        }
    }
    if (all)
        d.progress.end();
    return result;
}

} // namespace velto::claims
