// The medical entitlement by service band and proration, the no-pay leave
// days of the claim forms, and the payslip's leave lookups.

#include "leave/leave_lookups.h"
#include "common/session/customer_profile.h"
#include "common/records/medical_entitlement.h"

#include "payengine/tables.h"
#include "platform/db/query.h"
#include "support/db_fixture.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::common;

namespace {

// What the lookups take of a company whose customer code is the one given.
LeaveLookupCustomer customerCoded(const char* code)
{
    CustomerProfile c({.customerId = QString::fromLatin1(code)});
    return LeaveLookupCustomer::of(c);
}

QList<MedicalBand> bands()
{
    // 0-2 years: 300.00; 2-5 years: 500.00; from 5: 800.00.
    return {{Money::fromUnits(0), Money::parseOrThrow(u"1.9999"), Money::fromUnits(300)},
            {Money::fromUnits(2), Money::parseOrThrow(u"4.9999"), Money::fromUnits(500)},
            {Money::fromUnits(5), Money::fromUnits(99), Money::fromUnits(800)}};
}

} // namespace

TEST(MedicalEntitlement, BandAndProrationByCode)
{
    struct Case {
        const char* name;
        const char* code;
        QDate hired;
        QDate termination;
        bool oneYearLess;
        qint64 expectedCents;
    };
    // Period June 2024.
    const Case cases[] = {
        {"whole year, band 2-5", "T", QDate(2020, 3, 10), {}, false, 50000},
        {"one year less drops a band", "T", QDate(2022, 3, 10), {}, true, 30000},
        {"T: joined 1 July, half of 300 to 4 decimals", "T", QDate(2024, 7, 1), {}, false, 15000},
        // Joined 2 July 2024: the band service counts 2..5 months (0 years, band 300); 183 days of 366.
        {"D: days of a leap year, half to the cent", "D", QDate(2024, 7, 2), {}, false, 15000},
        // 1 April: 9 months of 12 = 0.75 of 300.
        {"S: three quarters", "S", QDate(2024, 4, 1), {}, false, 22500},
        // C by days: 10 January to 31 December 2024 = 357 days / 366 = 0.97541 of 300 = 292.62 -> 293.
        {"C: whole units, half up", "C", QDate(2024, 1, 10), {}, false, 29300},
        {"other code: no proration", "N", QDate(2024, 7, 1), {}, false, 30000},
        // Terminated 30 June 2024, cut-off none: 6 months of the year.
        {"leaver prorated by months", "S", QDate(2015, 1, 1), QDate(2024, 6, 30), false, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MedicalEntitlementInput in;
        in.period = "202406";
        in.prorateCode = c.code;
        in.service.start = c.hired;
        in.service.termination = c.termination;
        in.schemeFound = true;
        in.bands = bands();
        in.oneYearLess = c.oneYearLess;
        EXPECT_EQ(ProratedMedicalEntitlement(in), Money::fromCents(c.expectedCents));
    }
}

TEST(MedicalEntitlement, RowsOfTheEntitlementTablesOverride)
{
    MedicalEntitlementInput in;
    in.period = "202406";
    in.prorateCode = "T";
    in.service.start = QDate(2020, 3, 10);
    in.bands = bands();
    EXPECT_EQ(ProratedMedicalEntitlement(in), Money());   // no scheme row
    in.schemeFound = true;
    in.entitlementRow = Money::fromCents(123456);
    EXPECT_EQ(ProratedMedicalEntitlement(in), Money::fromCents(123456));
    in.currentAndBroughtForward = Money::fromCents(70025);
    EXPECT_EQ(ProratedMedicalEntitlement(in), Money::fromCents(70025));
}

namespace {

class MemoryLedger : public LeaveLedger {
public:
    QHash<QString, MonthRow> rows;   // "K|emp|code|MM"
    QHash<QString, Money> yearly;    // "emp|K|code|COLUMN"
    QStringList asked;

    static QString key(const QString& k, const QString& e, const QString& c, const QString& m)
    {
        return k + "|" + e + "|" + c + "|" + m;
    }
    std::optional<MonthRow> month(const QString& k, const QString& e, const QString& c, const QString& m) override
    {
        asked << key(k, e, c, m);
        auto it = rows.constFind(key(k, e, c, m));
        return it == rows.constEnd() ? std::nullopt : std::optional<MonthRow>(*it);
    }
    std::optional<MonthRow> monthBefore(const QString& k, const QString& e, const QString& c, const QString& m) override
    {
        for (int i = m.toInt() - 1; i >= 1; --i) {
            auto it = rows.constFind(key(k, e, c, QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))));
            if (it != rows.constEnd())
                return *it;
        }
        return std::nullopt;
    }
    std::optional<Money> entitlement(const QString& e, const QString& k, const QString& c, const QString& col) override
    {
        auto it = yearly.constFind(e + "|" + k + "|" + c + "|" + col);
        return it == yearly.constEnd() ? std::nullopt : std::optional<Money>(*it);
    }
};

LeaveLedger::MonthRow row(qint64 entitle, qint64 take, qint64 total, qint64 balance)
{
    // Figures in hundredths of a day.
    return {Money::fromCents(entitle), Money::fromCents(take), Money::fromCents(total), Money::fromCents(balance)};
}

} // namespace

TEST(LeaveLookups, LedgerFiguresByMode)
{
    MemoryLedger ledger;
    ledger.rows[MemoryLedger::key("2024", "E1", "ANNU", "01")] = row(1400, 100, 1400, 1300);
    ledger.rows[MemoryLedger::key("2024", "E1", "ANNU", "03")] = row(1400, 350, 1450, 1100);
    ledger.rows[MemoryLedger::key("2024", "E1", "ANNU", "12")] = row(1400, 900, 1400, 500);
    const LeaveYearSetup setup{"2024", QDate(2024, 1, 1), ""};
    struct Case {
        const char* mode;
        const char* period;
        qint64 expected;
    };
    const Case cases[] = {
        {"T", "202403", 1450}, {"E", "202403", 1400}, {"X", "202403", 350}, {"Y", "202403", 900},
        {"Z", "202403", 1100}, {"B", "202403", 500},   {"C", "202403", 250}, {"C", "202401", 100},
        {"Q", "202403", 0},    {"T", "202402", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.period);
        EXPECT_EQ(ProratedLeaveBalance(ledger, setup, c.period, "E1", "ANNU", QDate(), c.mode, {}),
                  Money::fromCents(c.expected));
    }
    // One customer always reads month 12, and the current month becomes the
    // entitlement.
    EXPECT_EQ(ProratedLeaveBalance(ledger, setup, "202403", "E1", "ANNU", QDate(), "C", customerCoded("PESTIV")),
              Money::fromCents(1400));
    EXPECT_EQ(ProratedLeaveBalance(ledger, setup, "202403", "E1", "ANNU", QDate(), "X", customerCoded("PESTIV")),
              Money::fromCents(900));
}

TEST(LeaveLookups, ProrationByTheEmployeesDatePlacesTheLeaveYear)
{
    MemoryLedger ledger;
    ledger.rows[MemoryLedger::key("2023", "E1", "ANNU", "12")] = row(1400, 700, 1400, 700);
    ledger.yearly["E1|2023|ANNU|BF"] = Money::fromCents(325);
    ledger.yearly["E1|2023|ANNU|AVAIL"] = Money::fromCents(1200);
    const LeaveYearSetup setup{"2024", QDate(2024, 1, 1), "A"};
    // Hired in April: March 2024 is the twelfth month of the leave year 2023.
    EXPECT_EQ(ProratedLeaveBalance(ledger, setup, "202403", "E1", "ANNU", QDate(2015, 4, 20), "X", {}),
              Money::fromCents(700));
    EXPECT_EQ(ledger.asked.last(), "2023|E1|ANNU|12");
    EXPECT_EQ(ProratedLeaveEntitlement(ledger, setup, "202403", "E1", "ANNU", QDate(2015, 4, 20), "BF", {}),
              Money::fromCents(325));
    EXPECT_EQ(ProratedLeaveEntitlement(ledger, setup, "202403", "E1", "ANNU", QDate(2015, 4, 20), "CF", {}), Money());
    // One customer's figures are an eighth brought to a half: 12.00 -> 1.50,
    // 3.25 -> 0.41 which drops to 0.
    EXPECT_EQ(ProratedLeaveEntitlement(ledger, setup, "202403", "E1", "ANNU", QDate(2015, 4, 20), "AVAIL", customerCoded("NURVEX")),
              Money::parseOrThrow(u"1.50"));
    EXPECT_EQ(ProratedLeaveEntitlement(ledger, setup, "202403", "E1", "ANNU", QDate(2015, 4, 20), "BF", customerCoded("NURVEX")), Money());
}

namespace {

class LeaveTakenTest : public velto::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        payengine::registerTables();
        createTables({"P_HTRX"});
    }
    void pay(const char* period, const char* cycle, const char* emp, double annual, double sick)
    {
        db::Query::run(db(), "INSERT INTO P_HTRX (PERIOD, CYCLE, EMPCODE, ANLV_CUR, SICKLV_CUR) VALUES (:P, :C, :E, :A, :S)",
                       {{"P", period}, {"C", cycle}, {"E", emp}, {"A", annual}, {"S", sick}});
    }
};

class MapRecord : public db::Record {
public:
    QHash<QString, db::Value> values;
    db::Value value(const QString& c) const override { return values.value(c.toUpper()); }
};

} // namespace

TEST_P(LeaveTakenTest, MonthsOfTheYearOverEveryCycle)
{
    pay("202312", "E", "E1", 5, 0);
    pay("202401", "E", "E1", 1, 0.5);
    pay("202402", "M", "E1", 0.5, 0);
    pay("202402", "E", "E1", 2, 1);
    pay("202403", "E", "E1", 1.5, 0);
    pay("202404", "E", "E1", 4, 0);
    pay("202403", "E", "E2", 9, 9);
    EXPECT_EQ(SumMonthlyLeaveTaken(db(), "E1", "ANLV_CUR", "202403", "Y", {}), Money::parseOrThrow(u"5.00"));
    EXPECT_EQ(SumMonthlyLeaveTaken(db(), "E1", "ANLV_CUR", "202402", "C", {}), Money::parseOrThrow(u"2.50"));
    EXPECT_EQ(SumMonthlyLeaveTaken(db(), "E1", "ANLV_CUR", "202406", "C", {}), Money());

    MapRecord payslip;
    payslip.values["ANNL_LVE_ENTITLE"] = 14.0;
    payslip.values["SICK_LVE_ENTITLE"] = 14.0;
    EXPECT_EQ(LeaveBalanceForPayslip(db(), "E1", "ANLV_CUR", "202403", payslip, "B", {}), Money::parseOrThrow(u"9.00"));
    EXPECT_EQ(LeaveBalanceForPayslip(db(), "E1", "SICKLV_CUR", "202403", payslip, "B", {}),
              Money::parseOrThrow(u"12.50"));
    EXPECT_EQ(LeaveBalanceForPayslip(db(), "E1", "ANLV_CUR", "202403", payslip, "C", {}), Money::parseOrThrow(u"1.50"));
    EXPECT_EQ(LeaveBalanceForPayslip(db(), "E1", "ANLV_CUR", "202403", payslip, "T", {}), Money());
    // Only a pay-record column may be named.
    EXPECT_THROW(SumMonthlyLeaveTaken(db(), "E1", "ANLV_CUR) FROM P_HTRX; --", "202403", "Y", {}), velto::Error);
}

TEST_P(LeaveTakenTest, NoPayLeaveDaysPerApplication)
{
    // The leave subsystem owns the leave transactions; the columns read here
    // are enough for the count.
    db().execScript(QStringLiteral("CREATE TABLE LEAV_TRX (ID INTEGER, LEAVE_CODE VARCHAR(8), EMPCODE VARCHAR(12), %1 DATE)")
                        .arg(db().dialect().quote("DATE")));
    auto day = [&](int id, const char* code, const char* emp, QDate d) {
        db::Query::run(db(), "INSERT INTO LEAV_TRX (ID, LEAVE_CODE, EMPCODE, [DATE]) VALUES (:I, :C, :E, :D)",
                       {{"I", id}, {"C", code}, {"E", emp}, {"D", d}});
    };
    day(1, "NPL", "E1", QDate(2024, 6, 3));
    day(1, "NPL", "E1", QDate(2024, 6, 5));
    day(2, "NPL", "E1", QDate(2024, 6, 10));
    day(3, "ANNU", "E1", QDate(2024, 6, 11));
    day(4, "NPL", "E2", QDate(2024, 6, 12));
    day(5, "NPL", "E1", QDate(2024, 8, 1));
    EXPECT_EQ(NoPayLeaveDays(db(), "YES", "E1", QDate(2024, 6, 30), QDate(2024, 6, 1)), Money::fromUnits(-4));
    EXPECT_EQ(NoPayLeaveDays(db(), "NO", "E1", QDate(2024, 6, 30), QDate(2024, 6, 1)), Money());
    EXPECT_EQ(NoPayLeaveDays(db(), "YES", "E3", QDate(2024, 6, 30), QDate(2024, 6, 1)), Money());
}

VELTO_DB_TEST_SUITE(LeaveTakenTest);
