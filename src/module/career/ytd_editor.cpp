/*
 * Reads and edits an employee's record for one year: a header in YTDPHTX, allowance and deduction
 * rows in YTDAW, and frequency rows in YTDDTL. LoadEmployeeYtd creates missing rows when the user
 * may write, then returns the header. Row edits go straight to the database by RID, while the
 * header lives in the caller's YtdHeader until saveHeader stores it. RecalculateYtdTotals must run
 * before that, because it fills the total columns from the header inputs and the stored allowance
 * rows. YtdWageRules holds the year's fund settings and does the sums, also for the monthly
 * totals.
 */
#include "module/career/ytd_editor.h"

#include "common/records/pay_group_period.h"
#include "module/library_employees.h"
#include "module/library_helpers.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <tuple>

namespace velto::module {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

// The day-count origin, 30 December 1899, and anything before it stand for a blank date.
bool dateSet(QDate d) { return d.isValid() && d > QDate(1899, 12, 30); }

// The fixed frequency rows every employee's year has.
struct FixedRow {
    // The category and id find the row in YTDDTL. The description matters too: when the year is
    // spread over the months it becomes the RESTDAY_TYPE key, so a changed text would start new
    // monthly rows.
    const char* category;
    int id;
    const char* description;
};
constexpr FixedRow kRestDayRows[] = {{"RD", 1, "0.5D Day"}, {"RD", 2, "1.0D Day"}, {"RD", 3, "2.0D Day"}};

YtdAllowanceCode codeOf(const db::Record& r)
{
    // The values fill the struct by position, so their order must match its fields. Both queries
    // that use this must select all eight columns.
    return {r.text(q("ALLOW_CODE")), r.text(q("DESC")),   r.text(q("IS_FUND")), r.text(q("IS_TAX")),
            r.text(q("IS_OT")),      r.text(q("IS_NPL")), r.text(q("IS_GRP")),  r.text(q("IS_NSP"))};
}

} // namespace

YtdEmployeePanels ShowEmployeeInfo(const YtdEmployee& e, const QString& logonPeriod, const QString& previousType,
                                   const QString& previousFundLevy)
{
    YtdEmployeePanels p;
    // The month of the login period with the end-of-month mark: 202403 gives "03/E".
    p.firstPeriodTo = logonPeriod.mid(4, 2) + QStringLiteral("/E");
    // The code becomes display text with a trailing blank: D5 gives "DR-5 " and HR2 gives "HR-2 ".
    // A code outside D3 to D7, HR1 to HR5, SE and SN leaves the previously shown text in place.
    const QString t = e.payType.trimmed();
    if (t == QLatin1String("SE"))
        p.type = q("1-SE ");
    else if (t == QLatin1String("SN"))
        p.type = q("2-SN ");
    else if (t.size() == 2 && t[0] == QLatin1Char('D') && t[1] >= QLatin1Char('3') && t[1] <= QLatin1Char('7'))
        p.type = QStringLiteral("DR-") + t[1] + QLatin1Char(' ');
    else if (t.size() == 3 && t.startsWith(QLatin1String("HR")) && t[2] >= QLatin1Char('1') && t[2] <= QLatin1Char('5'))
        p.type = QStringLiteral("HR-") + t[2] + QLatin1Char(' ');
    else
        p.type = previousType;
    p.payGroup = e.payGroup;
    p.paid = e.isSemiMonth == QLatin1String("T") ? q("Semi Month") : q("Monthly");
    if (e.fundLevy == QLatin1String("CLASS1"))
        p.fundLevy = q("CLASS1 ");
    else if (e.fundLevy == QLatin1String("NONE"))
        p.fundLevy = q("NONE ");
    else if (e.fundLevy == QLatin1String("PR"))
        p.fundLevy = previousFundLevy;
    else
        p.fundLevy = e.fundLevy;
    return p;
}

const QStringList& YtdHeaderInputColumns()
{
    // These amounts are entered, not derived. The list builds the SQL for YTDPHTX and also decides
    // what is spread into P_HTRX, so a column added here must exist in both tables.
    static const QStringList c{q("BASIC"), q("TOTAL_NPL"), q("OTAMT"), q("SHIFTAMT"), q("RESTAMT"), q("CPFEMPEE"),
                               q("CPFEMPER"), q("FWL"), q("SDF"), q("ANLV_CUR"), q("SICKLV_CUR")};
    return c;
}

const QStringList& YtdHeaderTotalColumns()
{
    // These are derived by RecalculateYtdTotals. They are stored with the year header but not
    // spread; each month's totals are summed afresh from its own parts.
    static const QStringList c{q("TOTAL_ALLOWANCE"), q("TOTAL_DEDUCTION"), q("GROSS_WAGE"), q("CPF_WAGE"),
                               q("NETT_WAGE"), q("TOTAL_CPF")};
    return c;
}

// ---- wage rules -------------------------------------------------------------

YtdWageRules::YtdWageRules(db::Database& db, const QString& year)
{
    // One fund setting covers all overtime, and the first row in this order supplies it; shift
    // works the same way below. A year without rows leaves the members at their defaults.
    db::Query ot(db, q("SELECT IS_FUND FROM PPARA_OT WHERE [YEAR] = :Y ORDER BY OTTYPE, OT_DESC"));
    ot.bind(q("Y"), year);
    ot.open();
    if (!ot.eof())
        overtimeFund = ot.text(q("IS_FUND"));
    db::Query sf(db, q("SELECT IS_FUND FROM PPARA_SF WHERE [YEAR] = :Y ORDER BY SHIFT_STATUS, SHIFT_DESC"));
    sf.bind(q("Y"), year);
    sf.open();
    if (!sf.eof())
        shiftFund = sf.text(q("IS_FUND"));
    db::Query para(db, q("SELECT RESTDAY_FUND FROM PAYPARA1 WHERE [YEAR] = :Y"));
    para.bind(q("Y"), year);
    para.open();
    if (!para.eof())
        restDayFund = para.text(q("RESTDAY_FUND"));
    db::Query aw(db, q("SELECT ALLOW_CODE, [DESC], IS_FUND, IS_TAX, IS_OT, IS_NPL, IS_GRP, IS_NSP FROM ALLOWNCE "
                       "WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
    aw.bind(q("Y"), year);
    for (aw.open(); !aw.eof(); aw.next()) {
        const YtdAllowanceCode c = codeOf(aw);
        // Codes are loaded for this one year, so sum() leaves out an allowance whose code the year
        // does not define.
        codes.insert(c.code, c);
    }
}

YtdWageRules::Sums YtdWageRules::sum(Money basic, Money totalNpl, Money ot, Money shift, Money restDay,
                                     const QList<std::pair<QString, Money>>& allowances) const
{
    Sums s;
    // No-pay is added, so it lowers the wage only when carried as a negative amount.
    s.ow = basic + totalNpl;
    // Fund "O" adds to ordinary wages and "A" to additional wages. Any other value counts towards
    // neither, though the amount still reaches the allowance or deduction total.
    const auto byFund = [&s](const QString& fund, Money amount) {
        if (fund == QLatin1String("O"))
            s.ow += amount;
        else if (fund == QLatin1String("A"))
            s.aw += amount;
    };
    byFund(overtimeFund, ot);
    byFund(shiftFund, shift);
    byFund(restDayFund, restDay);
    for (const auto& [code, amount] : allowances) {
        const auto it = codes.constFind(code);
        // An unknown code is skipped before any total is touched, so it changes neither gross nor
        // nett.
        if (it == codes.constEnd())
            continue;
        // Characters two to four, so that a code such as "@NPL1" is recognised by its "NPL".
        const QString mid = code.mid(1, 3);
        // The adjustment corrects the gross wage only. A "@$" allowance of 100 adds 100 to
        // allowances and takes 100 off the gross, so the gross is unchanged and the nett gains
        // 100. An "@NPL1" amount of -80 lowers both gross and nett by 80.
        if (amount > Money() && code.startsWith(QLatin1String("@$")))
            s.grossAdjustment -= amount;
        else if (amount < Money()
                 && (mid == QLatin1String("NPL") || code.startsWith(QLatin1Char('$')) || mid == QLatin1String("ABS")))
            s.grossAdjustment += amount;
        if (amount > Money())
            s.allowances += amount;
        else
            s.deductions += amount;
        // The sign is kept, so a deduction in fund "O" or "A" reduces that wage.
        byFund(it->fund, amount);
    }
    return s;
}

// ---- editor -----------------------------------------------------------------

YtdEditor::YtdEditor(db::Database& db, QString userId, int year, int month, common::SqlFilter employeeFilter,
                     bool mayWrite)
    : db_(db),
      userId_(std::move(userId)),
      period_(PeriodText(year, month)),
      year_(period_.left(4)),
      month_(month),
      filter_(std::move(employeeFilter)),
      write_(mayWrite)
{
}

// Methods that change data call this before their first statement. LoadEmployeeYtd looks at the
// flag itself instead, so that a user without the right can still read.
void YtdEditor::requireWrite() const
{
    if (!write_)
        throw InputError(q("Sorry, Access Denied!"));
}

QList<YtdEmployee> YtdEditor::employees(bool byName) const
{
    db::Query list(db_);
    BuildEmployeeQuery(list, userId_);
    // The built query is taken over as a filter so that the caller's filter can be joined to it.
    // ORDER BY has to come after that filter, and USERID is bound on the finished statement.
    common::SqlFilter sql = common::SqlFilter::constant(list.sql());
    sql.append(filter_);
    sql.appendText(byName ? q(" ORDER BY EMPLOYEE.EMP_NAME, EMPLOYEE.EMP_NO") : q(" ORDER BY EMPLOYEE.EMP_NO"));
    sql.applyTo(list);
    list.bind(q("USERID"), userId_);
    std::unique_ptr<common::PayGroupPeriods> periods;
    // Without the PGRP_TRX table the pointer stays null, and IsEmployeeInYear is called with that
    // null.
    if (db_.tableExists(q("PGRP_TRX")))
        periods = std::make_unique<common::PayGroupPeriods>(db_);
    QList<YtdEmployee> out;
    for (list.open(); !list.eof(); list.next()) {
        if (!IsEmployeeInYear(periods.get(), list, year_))
            continue;
        YtdEmployee e;
        e.empNo = list.text(q("EMP_NO"));
        e.name = list.text(q("EMP_NAME"));
        e.payType = list.text(q("PAY_TYPE"));
        e.payGroup = list.text(q("PAY_GROUP"));
        e.isSemiMonth = list.text(q("IS_SEMI_MTH"));
        e.fundLevy = list.text(q("FUND_LEVY"));
        e.hired = list.date(q("HIRED_DATE"));
        e.termination = list.date(q("TERMINATION_DATE"));
        e.lastPayment = list.date(q("LAST_PAYMENT_DATE"));
        e.dob = list.date(q("DOB"));
        e.prApproved = list.date(q("PR_APPROVE_DATE"));
        // Blank dates become null dates here, so later code can rely on isValid alone.
        for (QDate* d : {&e.hired, &e.termination, &e.lastPayment, &e.dob, &e.prApproved})
            if (!dateSet(*d))
                *d = QDate();
        out.append(e);
    }
    return out;
}

std::optional<YtdEmployee> YtdEditor::employee(const QString& empNo) const
{
    const QString wanted = empNo.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // The search runs over the same list the user sees, so an employee outside the filter or not
    // employed in the year is not found. Each call runs the whole employee query; keep the result
    // instead of asking again in a loop.
    for (const YtdEmployee& e : employees())
        if (e.empNo.compare(wanted, Qt::CaseInsensitive) == 0)
            return e;
    return std::nullopt;
}

YtdHeader YtdEditor::header(const QString& empNo) const
{
    YtdHeader h;
    h.year = year_;
    h.empCode = empNo;
    db::Query r(db_, q("SELECT * FROM YTDPHTX WHERE PERIOD = :P AND EMPCODE = :E"));
    r.bind(q("P"), year_).bind(q("E"), empNo);
    r.open();
    // With no stored row every column is set to zero, so callers get a complete header either way.
    // Nothing is inserted here.
    for (const QStringList* cols : {&YtdHeaderInputColumns(), &YtdHeaderTotalColumns()})
        for (const QString& c : *cols)
            h.set(c, r.eof() ? Money() : r.money(c));
    return h;
}

YtdHeader YtdEditor::LoadEmployeeYtd(const QString& empNo)
{
    // A user without the write right skips the whole block and sees zeros where no header exists
    // yet.
    if (write_) {
        db::Transaction t(db_);
        const db::Value found = db::Query::scalar(db_, q("SELECT RID FROM YTDPHTX WHERE PERIOD = :P AND EMPCODE = :E"),
                                                  {{q("P"), year_}, {q("E"), empNo}});
        if (found.isNull())
            db::Query::run(db_, q("INSERT INTO YTDPHTX (PERIOD, EMPCODE) VALUES (:P, :E)"), {{q("P"), year_}, {q("E"), empNo}});
        // Runs in the same transaction as the header insert, so header and detail rows are
        // committed together.
        EnsureYtdDetailRows(empNo);
        t.commit();
    }
    return header(empNo);
}

void YtdEditor::EnsureYtdDetailRows(const QString& empNo)
{
    requireWrite();
    const auto countOf = [&](const char* category) {
        return db::Query::scalar(db_, q("SELECT COUNT(*) FROM YTDDTL WHERE PERIOD = :P AND EMPCODE = :E AND CATEGORY = :C"),
                                 {{q("P"), year_}, {q("E"), empNo}, {q("C"), q(category)}})
            .asInt();
    };
    // One prepared insert serves all the missing rows, and each starts with a frequency of 0.
    db::Query add(db_, q("INSERT INTO YTDDTL (PERIOD, EMPCODE, CATEGORY, ID, FREQUENCY, [DESC]) "
                         "VALUES (:P, :E, :C, :I, 0, :D)"));
    const auto append = [&](const QString& category, qint64 id, const QString& description) {
        add.bind(q("P"), year_).bind(q("E"), empNo).bind(q("C"), category).bind(q("I"), id).bind(q("D"), description);
        add.exec();
    };
    // The pair is added only when the category is empty, so a lone remaining row is not completed.
    // The text "Absent Day-C" must stay as it is: the monthly spreading recognises the absence row
    // by it.
    if (countOf("NPL Day-C") == 0) {
        append(q("NPL Day-C"), 1, q("NPL Day-C"));
        append(q("NPL Day-C"), 2, q("Absent Day-C"));
    }
    if (countOf("NPL Hour-C") == 0)
        append(q("NPL Hour-C"), 1, q("NPL Hour-C"));

    QList<std::tuple<QString, qint64, QString>> wanted;
    db::Query ot(db_, q("SELECT OTTYPE, OT_DESC, OT_RATE, OT_STATUS FROM PPARA_OT WHERE [YEAR] = :Y ORDER BY OTTYPE, OT_DESC"));
    ot.bind(q("Y"), year_);
    // Only overtime types in use count: the rate must be set and not zero, and the status not
    // blank.
    for (ot.open(); !ot.eof(); ot.next())
        if (!ot.isNull(q("OT_RATE")) && ot.dbl(q("OT_RATE")) != 0 && !ot.text(q("OT_STATUS")).trimmed().isEmpty())
            wanted.append({q("OT"), ot.integer(q("OTTYPE")), ot.text(q("OT_DESC"))});
    db::Query sf(db_, q("SELECT SHIFT_STATUS, SHIFT_DESC, RATE FROM PPARA_SF WHERE [YEAR] = :Y ORDER BY SHIFT_STATUS, SHIFT_DESC"));
    sf.bind(q("Y"), year_);
    for (sf.open(); !sf.eof(); sf.next())
        if (!sf.isNull(q("RATE")) && sf.dbl(q("RATE")) > 0)
            wanted.append({q("SHIFT"), sf.integer(q("SHIFT_STATUS")), sf.text(q("SHIFT_DESC"))});
    for (const FixedRow& r : kRestDayRows)
        wanted.append({q(r.category), r.id, q(r.description)});

    db::Query find(db_, q("SELECT RID FROM YTDDTL WHERE PERIOD = :P AND EMPCODE = :E AND CATEGORY = :C AND ID = :I"));
    db::Query describe(db_, q("UPDATE YTDDTL SET [DESC] = :D WHERE RID = :R"));
    // Existing rows keep their frequency and only take over the current description. A row whose
    // type has left the settings is not removed. Running this again therefore adds nothing new.
    for (const auto& [category, id, description] : wanted) {
        find.bind(q("P"), year_).bind(q("E"), empNo).bind(q("C"), category).bind(q("I"), id);
        find.open();
        if (find.eof()) {
            find.close();
            append(category, id, description);
            continue;
        }
        // The RID is read before the query closes, and it must be closed before the next round
        // opens it again.
        const qint64 rid = find.integer(q("RID"));
        find.close();
        describe.bind(q("D"), description).bind(q("R"), rid);
        describe.exec();
    }
}

void YtdEditor::saveHeader(const YtdHeader& h)
{
    requireWrite();
    QStringList sets;
    QStringList cols = YtdHeaderInputColumns() + YtdHeaderTotalColumns();
    // Each column name doubles as its parameter name, as in "BASIC = :BASIC", so the same binding
    // loop serves both INSERT and UPDATE.
    for (const QString& c : cols)
        sets << c + q(" = :") + c;
    db::Transaction t(db_);
    // The key comes from the header and not from the editor, so the caller must have filled in
    // year and employee. The totals are stored as they are, without being recalculated.
    const db::Value found = db::Query::scalar(db_, q("SELECT RID FROM YTDPHTX WHERE PERIOD = :P AND EMPCODE = :E"),
                                              {{q("P"), h.year}, {q("E"), h.empCode}});
    db::Query w(db_);
    if (found.isNull())
        w.setSql(q("INSERT INTO YTDPHTX (PERIOD, EMPCODE, ") + cols.join(q(", ")) + q(") VALUES (:PERIOD, :EMPCODE, :")
                 + cols.join(q(", :")) + q(")"));
    else
        w.setSql(q("UPDATE YTDPHTX SET ") + sets.join(q(", ")) + q(" WHERE PERIOD = :PERIOD AND EMPCODE = :EMPCODE"));
    w.bind(q("PERIOD"), h.year).bind(q("EMPCODE"), h.empCode);
    for (const QString& c : cols)
        w.bind(c, h.value(c));
    w.exec();
    t.commit();
}

YtdWages YtdEditor::RecalculateYtdTotals(YtdHeader& h, const YtdEmployee& employee) const
{
    const YtdWageRules rules(db_, year_);
    QList<std::pair<QString, Money>> rows;
    // The allowances are read from the database under the header's employee number, so row edits
    // must be stored before this call to be counted. The header is changed in memory only.
    for (const YtdAllowanceRow& r : allowances(h.empCode))
        rows.append({r.code, r.amount});
    const auto v = [&h](const char* c) { return h.value(q(c)); };
    const YtdWageRules::Sums s = rules.sum(v("BASIC"), v("TOTAL_NPL"), v("OTAMT"), v("SHIFTAMT"), v("RESTAMT"), rows);
    h.set(q("TOTAL_ALLOWANCE"), s.allowances);
    h.set(q("TOTAL_DEDUCTION"), s.deductions);
    const Money gross = v("BASIC") + s.allowances + v("TOTAL_NPL") + v("OTAMT") + v("SHIFTAMT") + v("RESTAMT")
                        + s.grossAdjustment;
    h.set(q("GROSS_WAGE"), gross);
    // The gross adjustment is taken out again. With a basic of 2000, a "@$" allowance of 100 and
    // employee CPF of -400, the gross is 2000 + 100 - 100 = 2000 and the nett 2000 - 400 + 100 =
    // 1700.
    h.set(q("NETT_WAGE"), gross + v("CPFEMPEE") - s.grossAdjustment + s.deductions);
    const Money totalCpf = v("CPFEMPER") - v("CPFEMPEE");
    h.set(q("TOTAL_CPF"), totalCpf);
    // Without any CPF the wage that bears it is zero too. For other levies the column keeps the
    // value the header came with. The returned wages do not depend on this.
    if (employee.fundLevy == QLatin1String("CLASS1") || employee.fundLevy == QLatin1String("PR"))
        h.set(q("CPF_WAGE"), totalCpf.isZero() ? Money() : s.ow + s.aw);
    return {s.ow, s.aw};
}

QList<YtdAllowanceCode> YtdEditor::allowanceCodes() const
{
    db::Query aw(db_, q("SELECT ALLOW_CODE, [DESC], IS_FUND, IS_TAX, IS_OT, IS_NPL, IS_GRP, IS_NSP FROM ALLOWNCE "
                        "WHERE [YEAR] = :Y ORDER BY ALLOW_CODE"));
    aw.bind(q("Y"), year_);
    QList<YtdAllowanceCode> out;
    for (aw.open(); !aw.eof(); aw.next())
        out.append(codeOf(aw));
    return out;
}

QList<YtdAllowanceRow> YtdEditor::allowances(const QString& empNo) const
{
    // The left join keeps a row whose code the year does not define; it comes back without
    // description and fund, and sum() leaves it out.
    db::Query r(db_, q("SELECT Y.RID, Y.ALLW_DED_CODE, Y.AMOUNT, A.[DESC] AS CODE_DESC, A.IS_FUND FROM YTDAW Y "
                       "LEFT JOIN ALLOWNCE A ON A.ALLOW_CODE = Y.ALLW_DED_CODE AND A.[YEAR] = :Y "
                       "WHERE Y.PERIOD = :Y AND Y.EMPCODE = :E ORDER BY Y.ALLW_DED_CODE, Y.RID"));
    r.bind(q("Y"), year_).bind(q("E"), empNo);
    QList<YtdAllowanceRow> out;
    for (r.open(); !r.eof(); r.next())
        out.append({r.integer(q("RID")), r.text(q("ALLW_DED_CODE")), r.text(q("CODE_DESC")), r.text(q("IS_FUND")),
                    r.money(q("AMOUNT"))});
    return out;
}

QString YtdEditor::checkedCode(const QString& code) const
{
    // Codes are compared and stored trimmed and in capitals. A blank code passes without a lookup,
    // so a row can be stored before it has a code.
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return c;
    const db::Value found = db::Query::scalar(db_, q("SELECT ALLOW_CODE FROM ALLOWNCE WHERE [YEAR] = :Y AND ALLOW_CODE = :C"),
                                              {{q("Y"), year_}, {q("C"), c}});
    if (found.isNull())
        throw InputError(q("Invalid Allowance code !"));
    return c;
}

qint64 YtdEditor::addAllowance(const QString& empNo, const QString& code, Money amount)
{
    requireWrite();
    const QString c = checkedCode(code);
    db::Query w(db_, q("INSERT INTO YTDAW (PERIOD, EMPCODE, ALLW_DED_CODE, AMOUNT) VALUES (:P, :E, :C, :A)")
                         + db::Query::returningRid(db_));
    w.bind(q("P"), year_).bind(q("E"), empNo).bind(q("C"), c).bind(q("A"), amount);
    // The new row's RID is what setAllowance and removeAllowance need to find it again.
    return w.execInsert()->value();
}

void YtdEditor::setAllowance(qint64 rid, const QString& code, Money amount)
{
    requireWrite();
    // The code is checked before the update, so an invalid one leaves the stored row as it was. An
    // RID that no longer exists updates nothing.
    const QString c = checkedCode(code);
    db::Query::run(db_, q("UPDATE YTDAW SET ALLW_DED_CODE = :C, AMOUNT = :A WHERE RID = :R"),
                   {{q("C"), c}, {q("A"), amount}, {q("R"), rid}});
}

void YtdEditor::removeAllowance(qint64 rid)
{
    requireWrite();
    db::Query::run(db_, q("DELETE FROM YTDAW WHERE RID = :R"), {{q("R"), rid}});
}

QList<YtdFrequencyRow> YtdEditor::frequencies(const QString& empNo, const QString& category) const
{
    // Ordering by ID puts the "NPL Day-C" row, created with 1, before "Absent Day-C", created with
    // 2.
    db::Query r(db_, q("SELECT RID, CATEGORY, ID, [DESC], FREQUENCY FROM YTDDTL WHERE PERIOD = :P AND EMPCODE = :E "
                       "AND CATEGORY = :C ORDER BY ID"));
    r.bind(q("P"), year_).bind(q("E"), empNo).bind(q("C"), category);
    QList<YtdFrequencyRow> out;
    for (r.open(); !r.eof(); r.next())
        out.append({r.integer(q("RID")), r.text(q("CATEGORY")), r.integer(q("ID")), r.text(q("DESC")),
                    r.dbl(q("FREQUENCY"))});
    return out;
}

Money YtdAmountFromText(const QString& text)
{
    // Accepts "12", "12.", ".5" and "-3.25", and refuses "1,000", "+5" and "1.234". Blank text
    // means zero.
    static const QRegularExpression amount(QStringLiteral("^-?([0-9]{1,11}([.][0-9]{0,2})?|[.][0-9]{1,2})$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Money();
    if (!amount.match(t).hasMatch())
        throw InputError(QStringLiteral("\"%1\" is not an amount: type up to eleven digits with at most two decimals, "
                                        "a minus in front for a deduction.")
                             .arg(t));
    return Money::parseOrThrow(t);
}

double YtdFrequencyFromText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]{1,4}([.][0-9]{0,2})?|[.][0-9]{1,2})$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const bool ok = number.match(t).hasMatch() && t.toDouble() <= kYtdMaxFrequency;
    if (!ok)
        throw InputError(QStringLiteral("\"%1\" is not a frequency: type the hours or days of the year, 0 to %2, "
                                        "with at most two decimals.")
                             .arg(t)
                             .arg(kYtdMaxFrequency));
    return t.toDouble();
}

void YtdEditor::setFrequency(qint64 rid, double frequency)
{
    requireWrite();
    // The value may not have come through YtdFrequencyFromText, so the range is checked again. The
    // finite test is needed because every comparison with NaN is false and the range test alone
    // would let it through.
    if (!std::isfinite(frequency) || frequency < 0 || frequency > kYtdMaxFrequency)
        throw InputError(QStringLiteral("A frequency is the hours or days of the year, 0 to %1.").arg(kYtdMaxFrequency));
    db::Query::run(db_, q("UPDATE YTDDTL SET FREQUENCY = :F WHERE RID = :R"), {{q("F"), frequency}, {q("R"), rid}});
}

} // namespace velto::module
