/*
 * Collects, for one employee at a time, the extra figures that the payslip's summary block prints:
 * loan, GIRO, top-up, claims, bonus, leave and report-code sums. The constructor reads what holds
 * for the whole run, such as claim codes, the claim date range and the report-code groups. After
 * that read() clears the employee's extras and fills just the sections the summary variants switch
 * on, some inline and some through the private readers. The sections share one Impl, which holds
 * the run's set-up, the leave ledger and a cache of named queries that are bound again for each
 * employee. The caller must have the employee, the bank list and any mid-month record in the state
 * before read(), since the sections take their keys and amounts from there.
 */
#include "payslip/text_section_data.h"

#include "common/records/medical_entitlement.h"
#include "common/session/stored_settings.h"
#include "common/values/date_routines.h"
#include "common/values/rounding.h"
#include "payslip/payslip_data.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "statutory/cpf_cap_source.h"

#include <QDateTime>
#include <functional>
#include <map>

namespace velto::payslip {

namespace {

// Opens the query, takes the first row's money column, closes it.
Money sectionSum(db::Query& q, const QString& column = QStringLiteral("TOTAL"))
{
    // The parameters must be bound before the call, because the query is opened as it stands.
    q.open();
    // A result without rows counts as a default Money, so callers need no test of their own for an
    // employee without records.
    const Money v = q.eof() ? Money() : q.money(column);
    // Most callers pass a cached query that is bound and opened again later, so it must not stay
    // open here.
    q.close();
    return v;
}

// The start date handed to the leave ledger: a valid change date takes the place of the hire date.
// The medical entitlement does not use this and starts from hiredDate itself.
QDate sectionEffectiveHire(const SlipEmployee& e)
{
    return e.changeDate.isValid() ? e.changeDate : e.hiredDate;
}

} // namespace

// The state behind the reader, kept for the whole run. The database is held by reference and must
// outlive the reader; the set-up and the variants are copies.
struct SlipSectionReader::Impl {
    Impl(db::Database& db, ui::Prompt& prompt, const SlipSectionSetup& setup, const SlipSummaryVariants& v,
         const Variants& flags, const common::CustomerProfile& cu)
        : db(db), setup(setup), variants(v), esppItemPrefix(flags.esppItemPrefix),
          leave(db, prompt, setup.period, setup.anniversaryLeave, common::LeaveLookupCustomer::of(cu))
    {
    }

    // Returns the query stored under the name and calls sql() only the first time that name is
    // asked for. Later calls ignore their sql argument, so the text under one name must not depend
    // on the employee: whatever changes between calls has to be a bound parameter, or part of the
    // name as in readReportCodeSums.
    db::Query& query(const QString& name, const std::function<QString()>& sql)
    {
        std::unique_ptr<db::Query>& q = queries[name];
        if (!q)
            q = std::make_unique<db::Query>(db, sql());
        // The object sits behind a unique_ptr, so this reference stays good while further queries
        // are added; readTopUp holds three at once.
        return *q;
    }
    // The first period of the run's year: "202407" gives "202401".
    QString yearStart() const { return setup.period.left(4) + QStringLiteral("01"); }

    // The employee's yearly entitlement of a claim code under the benefit
    // scheme, prorated by the company's rule, unless EMPCLAIM overrides it.
    Money medicalEntitlement(const SlipEmployee& e, const QString& code)
    {
        // Only gathers the inputs from three tables; the proration and the choice between the
        // scheme's amount and the employee's own are left to ProratedMedicalEntitlement.
        common::MedicalEntitlementInput in;
        in.period = setup.period;
        in.prorateCode = prorateMedical;
        in.service.start = e.hiredDate;
        in.service.termination = e.terminationDate;
        db::Query& scheme = query(QStringLiteral("medsch"), [] {
            return QStringLiteral("SELECT TRNNO FROM MEDSCH WHERE SCHEME_CODE = :S AND CLAIM_CODE = :C"
                                  " ORDER BY SUBCLAIM, CLAIMTYPE, RID");
        });
        // The scheme may have several rows for one claim code; the first in SUBCLAIM, CLAIMTYPE,
        // RID order decides which bands apply.
        scheme.bind(QStringLiteral("S"), e.benefitScheme).bind(QStringLiteral("C"), code);
        scheme.open();
        in.schemeFound = !scheme.eof();
        // The 0 is a mere filler: the bands are read only when a scheme row was found.
        const qint64 trnNo = in.schemeFound ? scheme.integer(QStringLiteral("TRNNO")) : 0;
        scheme.close();
        if (in.schemeFound) {
            db::Query& bands = query(QStringLiteral("medtbl"), [] {
                return QStringLiteral("SELECT [FROM], [TO], MAX_CLAIM FROM MEDTBL WHERE TRNNO = :T ORDER BY ID, RID");
            });
            bands.bind(QStringLiteral("T"), trnNo);
            // The bands go in by ID and RID, not by their FROM value, so the stored row order is
            // what the calculation sees.
            for (bands.open(); !bands.eof(); bands.next())
                in.bands << common::MedicalBand{bands.money(QStringLiteral("FROM")), bands.money(QStringLiteral("TO")),
                                                bands.money(QStringLiteral("MAX_CLAIM"))};
            bands.close();
        }
        db::Query& own = query(QStringLiteral("empclaim"), [] {
            return QStringLiteral("SELECT ENTITLE FROM EMPCLAIM WHERE EMPCODE = :E AND [YEAR] = :Y AND MEDICAL_CODE = :C");
        });
        own.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("Y"), setup.period.left(4));
        own.bind(QStringLiteral("C"), code);
        own.open();
        // Set only when EMPCLAIM has a row for this employee, year and code; otherwise the field
        // keeps its initial value and the scheme's figures stand.
        if (!own.eof())
            in.entitlementRow = own.money(QStringLiteral("ENTITLE"));
        own.close();
        return common::ProratedMedicalEntitlement(in);
    }

    db::Database& db;
    SlipSectionSetup setup;
    SlipSummaryVariants variants;
    QString esppItemPrefix;
    common::LeaveLedgerFigures leave;
    // Filled on first use by query(), so a section that is switched off never prepares its
    // statements.
    std::map<QString, std::unique_ptr<db::Query>> queries;

    // Claim set-up.
    QString claimCodes[3], payCodes[3];
    // When true, claims taken are summed from the pay items in P_DTRXAW by period instead of from
    // the MEDICAL records by date.
    bool claimsFromPayItems = false;
    // Both dates are included in the range. They are set only when the claim section is on.
    QDate claimFrom, claimTo;
    QString prorateMedical;

    // Report-code groups: the allowance codes of transport, commission, bonus.
    QStringList reportCodes[3];
    // Employer CPF cap by period. It does not depend on the employee, so each period is looked up
    // once and then reused for the rest of the run.
    QHash<QString, Money> cpfCaps;
};

// Builds the cycle filter with one placeholder per cycle: column CYCLE with the cycles E and M
// gives " AND CYCLE IN (:CY1, :CY2)". A query built with it needs SlipBindCycles with the same
// list before it is opened.
QString SlipCycleCondition(const QString& column, const QStringList& cycles)
{
    // An empty list means every cycle, so no condition is added; an IN with empty brackets would
    // not be valid SQL in general.
    if (cycles.isEmpty())
        return QString();
    QStringList names;
    for (int i = 0; i < cycles.size(); ++i)
        names << QStringLiteral(":CY%1").arg(i + 1);
    return QStringLiteral(" AND ") + column + QStringLiteral(" IN (") + names.join(QStringLiteral(", ")) + u')';
}

// Numbers the names from 1, exactly as SlipCycleCondition does. For an empty list it binds
// nothing, which fits the missing condition.
void SlipBindCycles(db::Query& q, const QStringList& cycles)
{
    for (int i = 0; i < cycles.size(); ++i)
        q.bind(QStringLiteral("CY%1").arg(i + 1), cycles[i]);
}

// Throws when the claim section is on and the year's first period is missing from the CLAIM pay
// group, so such a run stops here, before the first employee is read.
SlipSectionReader::SlipSectionReader(db::Database& db, ui::Prompt& prompt, const SlipSectionSetup& setup,
                                     const SlipSummaryVariants& variants, const Variants& flags,
                                     const common::CustomerProfile& customer)
    : d_(std::make_unique<Impl>(db, prompt, setup, variants, flags, customer))
{
    Impl& d = *d_;
    const QString module = QStringLiteral("PAYSLIP");
    // CLAIMk and PAYCODEk belong together by position: the first names the entitlement, the
    // second, if set, the code under which the taken amount is summed.
    for (int k = 0; k < 3; ++k) {
        d.claimCodes[k] = common::GetCustomSetting(db, module, QStringLiteral("CLAIM%1").arg(k + 1));
        d.payCodes[k] = common::GetCustomSetting(db, module, QStringLiteral("PAYCODE%1").arg(k + 1));
    }
    // The first pay code alone decides for all three claim lines; the customer flag switches to
    // pay items even without one.
    d.claimsFromPayItems = !d.payCodes[0].isEmpty() || flags.payCodeClaimLine;
    if (variants.claimSection) {
        // The claim range opens with the start date of the year's first CLAIM period, whatever the
        // run's own month is.
        const QString first = d.yearStart();
        db::Query q(db, QStringLiteral("SELECT START_DATE, END_DATE FROM PGRP_TRX WHERE PAY_GROUP = 'CLAIM'"
                                       " AND PERIOD = :PERIOD ORDER BY RID"));
        q.bind(QStringLiteral("PERIOD"), first);
        q.open();
        if (q.eof())
            throw Error(QStringLiteral("CLAIM Pay-group Unable to locate Pay Period!"));
        d.claimFrom = q.date(QStringLiteral("START_DATE"));
        q.close();
        // The same statement serves again for the run's period, this time for the end date; it was
        // closed above so that it can be bound anew.
        q.bind(QStringLiteral("PERIOD"), setup.period);
        q.open();
        const int y = setup.period.left(4).toInt(), m = setup.period.mid(4, 2).toInt();
        // Without a row or a valid end date the range ends on the last day of the calendar month:
        // for "202402", 1 February plus one month less one day is 29 February 2024.
        d.claimTo = !q.eof() && q.date(QStringLiteral("END_DATE")).isValid()
                        ? q.date(QStringLiteral("END_DATE"))
                        : QDate(y, m, 1).addMonths(1).addDays(-1);
        q.close();
        d.prorateMedical = db::Query::scalar(db, QStringLiteral("SELECT PRORATE_MEDICAL FROM PAYPARA1 WHERE YEAR = :Y"),
                                             {{QStringLiteral("Y"), setup.period.left(4)}})
                               .asString();
    }
    if (variants.zjk) {
        // The order is fixed: index 0 is transport, 1 commission, 2 bonus. readReportCodeSums
        // treats index 0 differently and derives the result slots from it.
        const char* const programs[3] = {"TRANSPORTID", "COMMISSIONID", "BONUSID"};
        for (int k = 0; k < 3; ++k) {
            const QString rpt = db::Query::scalar(db, QStringLiteral("SELECT PARAMETER_VALUE FROM CUSTOM WHERE MODULE = 'PAYROLL'"
                                                                     " AND PROGRAM = :P ORDER BY RID"),
                                                  {{QStringLiteral("P"), QString::fromLatin1(programs[k])}})
                                    .asString();
            // A group without a report code keeps an empty list, which readReportCodeSums skips.
            if (rpt.isEmpty())
                continue;
            db::Query q(db, QStringLiteral("SELECT ALLOW_CODE FROM ALLOWNCE WHERE RPTCODE = :R ORDER BY ALLOW_CODE"));
            q.bind(QStringLiteral("R"), rpt);
            for (q.open(); !q.eof(); q.next())
                d.reportCodes[k] << q.text(QStringLiteral("ALLOW_CODE"));
        }
    }
}

// Defined here because the unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
SlipSectionReader::~SlipSectionReader() = default;

// Gives the caller a function that looks up leave balances for this one employee. The employee's
// values are copied into it, so the employee record may change afterwards, but it keeps a plain
// pointer to the Impl and must not be called once the reader is gone.
SlipLeaveFigure SlipSectionReader::leaveFigure(const SlipEmployee& e)
{
    Impl* d = d_.get();
    return [d, code = e.empCode, scheme = e.leaveScheme, date = sectionEffectiveHire(e)](const QString& leave,
                                                                                          const QString& mode) {
        return d->leave.balance(code, scheme, date, leave, mode);
    };
}

// Sums the approved employer amounts between two dates, both included.
Money SlipSectionReader::claimTakenByDates(const QString& empCode, const QString& code, QDate from, QDate to)
{
    Impl& d = *d_;
    // In pay-item mode the two dates are not used: the sum runs over the periods from January to
    // the run's period. The code passed in must then be a pay item code.
    if (d.claimsFromPayItems)
        return claimTakenByPeriods(empCode, code, d.yearStart(), d.setup.period);
    db::Query& q = d.query(QStringLiteral("claimDates"), [&] {
        return QStringLiteral("SELECT ") + d.db.dialect().moneySum(QStringLiteral("EMPLOYER_AMOUNT"))
             + QStringLiteral(" AS TOTAL FROM MEDICAL WHERE EMPCODE = :E AND MEDICAL_CODE = :C AND MEDICAL_DATE >= :D1"
                              " AND MEDICAL_DATE <= :D2 AND CLAIM_APPROVED = :YES");
    });
    q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("C"), code);
    q.bind(QStringLiteral("D1"), from).bind(QStringLiteral("D2"), to).bind(QStringLiteral("YES"), true);
    return sectionSum(q);
}

// Sums a pay item over a range of periods, both ends included and over all cycles. Periods are
// "YYYYMM" texts, so comparing them as text keeps date order; equal ends give a single month.
Money SlipSectionReader::claimTakenByPeriods(const QString& empCode, const QString& code, const QString& first,
                                             const QString& last)
{
    Impl& d = *d_;
    db::Query& q = d.query(QStringLiteral("claimPeriods"), [&] {
        return QStringLiteral("SELECT ") + d.db.dialect().moneySum(QStringLiteral("AMOUNT"))
             + QStringLiteral(" AS TOTAL FROM P_DTRXAW WHERE EMPCODE = :E AND ALLW_DED_CODE = :C AND PERIOD >= :P1"
                              " AND PERIOD <= :P2");
    });
    q.bind(QStringLiteral("E"), empCode).bind(QStringLiteral("C"), code);
    q.bind(QStringLiteral("P1"), first).bind(QStringLiteral("P2"), last);
    return sectionSum(q);
}

void SlipSectionReader::read(TextSlipState& s, QStringList& warnings)
{
    Impl& d = *d_;
    const SlipSummaryVariants& v = d.variants;
    const SlipEmployee& e = s.emp;
    SlipSummaryExtras& x = s.extras;
    // Starts from blank extras, so a section that is off or finds no rows cannot show the previous
    // employee's figures. The readers below rely on this, as some of them add to the fields.
    x = SlipSummaryExtras{};
    const db::Dialect& dl = d.db.dialect();
    const QString& period = d.setup.period;

    if (v.leave == SlipLeaveSlots::Loan)
        readLoan(s);

    // The GIRO figures are read only when the payslip has exactly one bank entry.
    if (v.leave == SlipLeaveSlots::Vostrakel && s.banks.size() == 1)
        readGiro(s, warnings);

    if (v.leave == SlipLeaveSlots::Quardelinth)
        readTopUp(s);

    if (v.leave == SlipLeaveSlots::Tolvex) {
        db::Query& q = d.query(QStringLiteral("wb"), [] {
            return QStringLiteral("SELECT COL_VAL1 FROM P_HIST4 WHERE USERID = :U AND EMP_CODE = :E ORDER BY RID");
        });
        q.bind(QStringLiteral("U"), d.setup.userId).bind(QStringLiteral("E"), e.empCode);
        // Not a total: this takes COL_VAL1 of the first row by RID that the user's P_HIST4 rows
        // hold for the employee.
        x.wbSalary = sectionSum(q, QStringLiteral("COL_VAL1"));
    }

    if (v.second == SlipSecondSlots::Davuvevi) {
        db::Query& q = d.query(QStringLiteral("payDay"), [] {
            return QStringLiteral("SELECT PAYDAY FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE = 'E'");
        });
        q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P"), period);
        x.daysWorked = sectionSum(q, QStringLiteral("PAYDAY"));
        // The query covers cycle E only, so a combined run adds the mid-month record's days: 11
        // days from cycle E and 10 from the mid record give 21.
        if (s.choices.payPeriod == SlipPayPeriod::MidAndEndMonth && s.mid)
            x.daysWorked += s.mid->payDay;
    }

    if (v.second == SlipSecondSlots::Espp) {
        db::Query& q = d.query(QStringLiteral("espp"), [&] {
            return QStringLiteral("SELECT ") + dl.moneySum(QStringLiteral("AMOUNT"))
                 + QStringLiteral(" AS TOTAL FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2"
                                  " AND SUBSTR(ALLW_DED_CODE, 1, 4) = :CODE");
        });
        const QString& prefix = d.esppItemPrefix;
        // One statement gives both figures. With the run's period at both ends it sums the month;
        // bound again from yearStart() it sums the year to date, for "202407" the periods "202401"
        // to "202407".
        q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P1"), period).bind(QStringLiteral("P2"), period);
        q.bind(QStringLiteral("CODE"), prefix);
        x.esppCurrent = sectionSum(q);
        q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P1"), d.yearStart()).bind(QStringLiteral("P2"), period);
        q.bind(QStringLiteral("CODE"), prefix);
        x.esppYtd = sectionSum(q);
    }

    if (v.zjk)
        readReportCodeSums(s);

    if (v.claimSection) {
        for (int k = 0; k < 3; ++k) {
            SlipClaimLine line;
            const QString& code = d.claimCodes[k];
            line.description = code.isEmpty() ? QString() : s.describe(QStringLiteral("MED"), code);
            // Only the third line can be left empty. The first two are filled even without a code,
            // then with a blank description.
            line.empty = k == 2 && code.isEmpty();
            if (!line.empty) {
                // The entitlement goes by the claim code, while the taken amount goes by the pay
                // code of the same position if there is one.
                line.entitled = d.medicalEntitlement(e, code);
                line.taken = claimTakenByDates(e.empCode, d.payCodes[k].isEmpty() ? code : d.payCodes[k], d.claimFrom,
                                               d.claimTo);
            }
            // Added even when empty, so the list has three entries and an entry's position matches
            // its claim number.
            x.claims << line;
        }
    }

    if (v.second == SlipSecondSlots::Keldinoth) {
        // This variant uses the first pay code and goes straight to the pay items, without the
        // date range or the claimsFromPayItems switch.
        const QString& code = d.payCodes[0];
        x.payCodeClaimDescription = s.describe(QStringLiteral("MED"), code);
        x.payCodeClaimYear = claimTakenByPeriods(e.empCode, code, d.yearStart(), period);
        x.payCodeClaimMonth = claimTakenByPeriods(e.empCode, code, period, period);
    }

    const QDate hire = sectionEffectiveHire(e);
    if (v.leaveSection) {
        db::Query& q = d.query(QStringLiteral("bonus"), [&] {
            return QStringLiteral("SELECT ") + dl.moneySum(QStringLiteral("AMOUNT"))
                 + QStringLiteral(" AS TOTAL FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD >= :P1 AND PERIOD <= :P2"
                                  " AND SUBSTR(ALLW_DED_CODE, 1, 4) = 'BONU'");
        });
        // Month first, then year to date, through the same statement, as with the ESPP sums.
        q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P1"), period).bind(QStringLiteral("P2"), period);
        x.bonusCurrent = sectionSum(q);
        q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P1"), d.yearStart()).bind(QStringLiteral("P2"), period);
        x.bonusYtd = sectionSum(q);
        const QString annu = QStringLiteral("ANNU");
        // The mode text selects the figure: BF and AVAIL go through entitlement(), while T, Y and
        // Z go through balance() for entitled, taken and remaining days.
        x.annualLeave.broughtForward = d.leave.entitlement(e.empCode, e.leaveScheme, hire, annu, QStringLiteral("BF"));
        x.annualLeave.adjustment = d.leave.entitlement(e.empCode, e.leaveScheme, hire, annu, QStringLiteral("AVAIL"));
        x.annualLeave.entitled = d.leave.balance(e.empCode, e.leaveScheme, hire, annu, QStringLiteral("T"));
        x.annualLeave.taken = d.leave.balance(e.empCode, e.leaveScheme, hire, annu, QStringLiteral("Y"));
        x.annualLeave.balance = d.leave.balance(e.empCode, e.leaveScheme, hire, annu, QStringLiteral("Z"));
    }

    if (v.plombSection)
        readPlombLeave(s, hire);
}


// The loan's deduction, addition and balances of the period.
void SlipSectionReader::readLoan(TextSlipState& s)
{
    Impl& d = *d_;
    const db::Dialect& dl = d.db.dialect();
    const SlipEmployee& e = s.emp;
    SlipSummaryExtras& x = s.extras;
    const QString& period = d.setup.period;
    // The principal counts as an addition only on the row of the first instalment: a loan of 1200
    // adds 1200 in that period and 0 in the next, when the instalment number is 2. An employee's
    // loans are summed together.
    db::Query& q = d.query(QStringLiteral("loan"), [&] {
        return QStringLiteral("SELECT ") + dl.moneySum(QStringLiteral("TOTAL_MONTHLY_PAY")) + QStringLiteral(" AS PAID, ")
             + dl.moneySum(QStringLiteral("CASE WHEN NO_OF_INSTALLMENT = 1 THEN TOTAL_PRINCIPAL_AMT ELSE 0 END"))
             + QStringLiteral(" AS ADDED, ") + dl.moneySum(QStringLiteral("BALANCE"))
             + QStringLiteral(" AS BALANCE FROM LOANS_RED WHERE EMP_NO = :E AND PERIOD = :P");
    });
    q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P"), period);
    q.open();
    if (!q.eof()) {
        x.loanDeduction = q.money(QStringLiteral("PAID"));
        x.loanAddition = q.money(QStringLiteral("ADDED"));
        x.loanCarriedForward = q.money(QStringLiteral("BALANCE"));
    }
    q.close();
    // The same statement bound to the previous period: its closing balance is what this period
    // brings forward.
    q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P"), common::PrevPeriod(period));
    x.loanBroughtForward = sectionSum(q, QStringLiteral("BALANCE"));
}

// The employee's GIRO account and the nett of the period's other runs.
void SlipSectionReader::readGiro(TextSlipState& s, QStringList& warnings)
{
    Impl& d = *d_;
    const db::Dialect& dl = d.db.dialect();
    const SlipEmployee& e = s.emp;
    SlipSummaryExtras& x = s.extras;
    const QString& period = d.setup.period;
    SlipGiroCheque g;
    db::Query& q = d.query(QStringLiteral("giro"), [] {
        return QStringLiteral("SELECT BANK_ID, BANK_AC_NO, PARTICULARS FROM EMPLOYEE WHERE EMP_NO = :E");
    });
    q.bind(QStringLiteral("E"), e.empCode);
    q.open();
    g.employeeFound = !q.eof();
    // A missing employee row only adds a warning; the nett amounts below are still filled and the
    // run goes on.
    if (g.employeeFound) {
        g.bankId = q.text(QStringLiteral("BANK_ID"));
        g.accountNo = q.text(QStringLiteral("BANK_AC_NO"));
        g.particulars = q.text(QStringLiteral("PARTICULARS"));
    } else {
        warnings << QStringLiteral("Unable to locate Employee : ") + e.empCode;
    }
    q.close();
    // Zero when the payslip has no mid-month record. The query below leaves out cycle M, so the
    // mid-month wage is not counted twice.
    g.midNett = s.mid ? s.mid->nettWage : Money();
    db::Query& o = d.query(QStringLiteral("otherNett"), [&] {
        return QStringLiteral("SELECT ") + dl.moneySum(QStringLiteral("NETT_WAGE"))
             + QStringLiteral(" AS TOTAL FROM P_HTRX WHERE EMPCODE = :E AND PERIOD = :P AND CYCLE <> 'M'");
    });
    o.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P"), period);
    g.otherNett = sectionSum(o);
    x.giro = g;
}

// The provident top-up of the period and of the year.
void SlipSectionReader::readTopUp(TextSlipState& s)
{
    Impl& d = *d_;
    const db::Dialect& dl = d.db.dialect();
    const SlipEmployee& e = s.emp;
    SlipSummaryExtras& x = s.extras;
    const QString& period = d.setup.period;
    // Both history queries begin at period 201109, so ytdA and ytdB accumulate from there up to
    // the run's period. Rows are grouped by period because the top-up is worked out period by
    // period against that period's own cap.
    db::Query& q = d.query(QStringLiteral("topUp"), [&] {
        return QStringLiteral("SELECT H.PERIOD, ") + dl.moneySum(QStringLiteral("H.BASIC")) + QStringLiteral(" AS BASIC, ")
             + dl.moneySum(QStringLiteral("H.CPFEMPER"))
             + QStringLiteral(" AS CPFEMPER FROM P_HTRX H WHERE H.EMPCODE = :E AND H.PERIOD >= '201109'"
                              " AND H.PERIOD <= :P GROUP BY H.PERIOD ORDER BY H.PERIOD");
    });
    db::Query& a = d.query(QStringLiteral("topUpItems"), [&] {
        return QStringLiteral("SELECT PERIOD, ") + dl.moneySum(QStringLiteral("AMOUNT"))
             + QStringLiteral(" AS TOTAL FROM P_DTRXAW WHERE EMPCODE = :E AND PERIOD >= '201109' AND PERIOD <= :P"
                              " AND ALLW_DED_CODE IN ('BACK', 'NPL', '$NPL', '&NPL') GROUP BY PERIOD");
    });
    a.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P"), period);
    // The items are read into a table first so that each wage period can pick up its own total; a
    // period without such items adds zero.
    QHash<QString, Money> items;
    for (a.open(); !a.eof(); a.next())
        items.insert(a.text(QStringLiteral("PERIOD")), a.money(QStringLiteral("TOTAL")));
    a.close();
    q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P"), period);
    for (q.open(); !q.eof(); q.next()) {
        const QString p = q.text(QStringLiteral("PERIOD"));
        // Looks the cap up only when no earlier employee needed this period.
        auto cap = d.cpfCaps.find(p);
        if (cap == d.cpfCaps.end())
            cap = d.cpfCaps.insert(p, statutory::EmployerCpfCapOfPeriod(d.db, p));
        // The back pay and no-pay items are added with their stored sign: a basic of 3000 with
        // items of -200 enters as 2800.
        const SlipTopUp part = ProvidentTopUpOfPeriod(q.money(QStringLiteral("BASIC")) + items.value(p),
                                                      q.money(QStringLiteral("CPFEMPER")), *cap);
        x.topUp.ytdA += part.currentA;
        x.topUp.ytdB += part.currentB;
        // The current figures come from the run's own period; with no wage row for it they stay at
        // zero from the reset in read().
        if (p == period) {
            x.topUp.currentA = part.currentA;
            x.topUp.currentB = part.currentB;
        }
    }
    q.close();
    db::Query& m = d.query(QStringLiteral("topUpMisc"), [] {
        return QStringLiteral("SELECT NUMERIC1, NUMERIC2, NUMERIC3, NUMERIC4 FROM EMPMISC WHERE EMP_NO = :E");
    });
    m.bind(QStringLiteral("E"), e.empCode);
    m.open();
    // The amounts kept by hand in EMPMISC go on top of the calculated ones, 1 and 2 to the current
    // pair, 3 and 4 to the accumulated pair. Hence the += and the place after the loop.
    if (!m.eof()) {
        x.topUp.currentA += m.money(QStringLiteral("NUMERIC1"));
        x.topUp.currentB += m.money(QStringLiteral("NUMERIC2"));
        x.topUp.ytdA += m.money(QStringLiteral("NUMERIC3"));
        x.topUp.ytdB += m.money(QStringLiteral("NUMERIC4"));
    }
    m.close();
}

// The three report codes' sums of the period and of the year.
void SlipSectionReader::readReportCodeSums(TextSlipState& s)
{
    Impl& d = *d_;
    const db::Dialect& dl = d.db.dialect();
    const SlipEmployee& e = s.emp;
    SlipSummaryExtras& x = s.extras;
    const QString& period = d.setup.period;
    for (int k = 0; k < 3; ++k) {
        const QStringList& codes = d.reportCodes[k];
        // Skipping leaves both slots of the group at their reset value and avoids an IN list
        // without placeholders.
        if (codes.isEmpty())
            continue;
        QStringList names;
        for (int i = 0; i < codes.size(); ++i)
            names << QStringLiteral(":A%1").arg(i);
        // Transport counts every selected cycle of the period; commission
        // and bonus the session cycle's; the year-to-date sums the session
        // cycle's periods of the year.
        for (int ytd = 0; ytd < 2; ++ytd) {
            // The group and the ytd flag are part of the name because the text differs with them.
            // The code and cycle lists do not change after construction, so the cached text stays
            // right for every employee.
            db::Query& q = d.query(QStringLiteral("zjk%1%2").arg(k).arg(ytd), [&] {
                QString sql = QStringLiteral("SELECT ") + dl.moneySum(QStringLiteral("AMOUNT"))
                            + QStringLiteral(" AS TOTAL FROM P_DTRXAW WHERE EMPCODE = :E AND ALLW_DED_CODE IN (")
                            + names.join(QStringLiteral(", ")) + u')'
                            + SlipCycleCondition(QStringLiteral("CYCLE"), d.setup.cycles);
                if (ytd)
                    sql += QStringLiteral(" AND PERIOD >= :P1 AND PERIOD <= :P AND CYCLE = :SC");
                else if (k == 0)
                    sql += QStringLiteral(" AND PERIOD = :P");
                else
                    sql += QStringLiteral(" AND PERIOD = :P AND CYCLE = :SC");
                return sql;
            });
            q.bind(QStringLiteral("E"), e.empCode).bind(QStringLiteral("P"), period);
            for (int i = 0; i < codes.size(); ++i)
                q.bind(QStringLiteral("A%1").arg(i), codes[i]);
            SlipBindCycles(q, d.setup.cycles);
            // These two conditions repeat those used when the text was built, so that P1 and SC
            // are bound only where the statement contains them.
            if (ytd)
                q.bind(QStringLiteral("P1"), d.yearStart());
            if (ytd || k > 0)
                q.bind(QStringLiteral("SC"), d.setup.sessionCycle);
            // Each group takes two neighbouring slots, month then year: transport 0 and 1,
            // commission 2 and 3, bonus 4 and 5.
            x.reportCodeSums[k * 2 + ytd] = sectionSum(q);
        }
    }
}

// The leave days of the month and year and the balances.
void SlipSectionReader::readPlombLeave(TextSlipState& s, const QDate& hire)
{
    Impl& d = *d_;
    const SlipEmployee& e = s.emp;
    SlipSummaryExtras& x = s.extras;
    const QString& period = d.setup.period;
    SlipPlombLeave& p = x.plomb;
    // For leave without a balance: counts the days taken through LeaveDaysTaken, with C for the
    // month and Y for the year.
    auto days = [&](const char* code, Money& month, Money& year) {
        month = LeaveDaysTaken(d.db, e.empCode, QString::fromLatin1(code), period, QStringLiteral("C"));
        year = LeaveDaysTaken(d.db, e.empCode, QString::fromLatin1(code), period, QStringLiteral("Y"));
    };
    // For leave that also prints a balance: all three figures come from the leave ledger, which
    // needs the scheme and the start date as well.
    auto ledger = [&](const char* code, Money& month, Money& year, Money& balance) {
        const QString c = QString::fromLatin1(code);
        month = d.leave.balance(e.empCode, e.leaveScheme, hire, c, QStringLiteral("C"));
        year = d.leave.balance(e.empCode, e.leaveScheme, hire, c, QStringLiteral("Y"));
        balance = d.leave.balance(e.empCode, e.leaveScheme, hire, c, QStringLiteral("Z"));
    };
    days("NPL", p.nplMonth, p.nplYear);
    ledger("SICK", p.sickMonth, p.sickYear, p.sickBalance);
    ledger("ANNU", p.annualMonth, p.annualYear, p.annualBalance);
    days("EXTRA", p.extraMonth, p.extraYear);
    days("PAIDLV", p.otherMonth, p.otherYear);
    days("FORFEIT", p.forfeitMonth, p.forfeitYear);
    days("LIEU", p.lieuMonth, p.lieuYear);
    // The lieu balance is asked for with the current date and time, not the run's period, unlike
    // the month and year figures above it.
    p.lieuBalance = LieuLeaveDays(d.db, e.empCode, QStringLiteral("BALANCE"), QDateTime::currentDateTime());
}

} // namespace velto::payslip
