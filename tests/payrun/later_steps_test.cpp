#include "payrun/later_steps.h"

#include "pay_company.h"
#include "support/db_fixture.h"

#include "payrun/run_setup.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace velto;
using namespace velto::payrun;

namespace {

class LaterStepsTest : public test::DbTest {};

// The steps not built yet must not pretend: they write no row and change
// no amount of the computation.
TEST_P(LaterStepsTest, StepsNotBuiltYetWriteNothing)
{
    test::PayCompany co(db(), 2026);
    co.addStandardEmployees(4);
    const RunSetup setup = loadRunSetup(db(), QStringLiteral("202604"), QStringLiteral("E"));
    PayComputation pc(db(), setup);
    pc.EmpCode = QStringLiteral("E1");
    pc.Period = QStringLiteral("202604");
    pc.RunCode = QStringLiteral("E");
    pc.RunBasic = Money::fromUnits(3000);
    pc.OvertimeAmount = Money::fromUnits(12);

    const QStringList tables = {"P_HTRX", "P_DTRXAW", "P_DTRXOT", "P_DTRXSF", "P_DTRXRD", "P_DTRXND", "P_DTRXNH", "P_DTRXAS",
                                "P_DTRXLV", "YTDEMPL", "EMPLOYEE", "ERRORLOG", "BONUS", "P_HIST1"};
    auto counts = [&] {
        QList<qint64> n;
        for (const QString& t : tables)
            n << db::Query::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM ") + t).asInt();
        return n;
    };
    const QList<qint64> before = counts();

    LaterSteps later;
    later.PostServiceAwardItem(pc);
    later.PostVizItem(pc);
    later.PostAdvanceWithRepayments(pc);
    later.PostSpecialAdvance(pc, Money::fromUnits(500), QStringLiteral("ADV"));
    later.TransferMedicalClaims(pc);
    later.ComputeLeaveEncashment(pc, QStringLiteral("1"));
    later.PostServicePointAllowance(pc);
    later.ComputeBackPay(pc);
    later.ComputeNplDayDeductions(pc);
    later.ComputeNplHourDeductions(pc);
    later.ComputeAbsentDeductions(pc);
    later.ApplyTimeClockLine(pc);
    later.LeaveAndNplDeductions(pc, 1);
    later.ApplyLeaveNoPayDeductions(pc);
    later.ComputeNsMakeUpPay(pc);
    later.PostCustomLeaveIncentive(pc, QString());
    later.ProcessCustomerSpecialRunItems(pc);
    later.ApplyGuaranteedOt(pc);
    later.BonusAmountByServicePeriod(pc, QStringLiteral("BONUSTRIAL"));
    later.ComputeGroupRate(pc);
    later.VoluntaryCpfRun(pc, {QStringLiteral("E1")});

    EXPECT_EQ(counts(), before);
    EXPECT_EQ(pc.RunBasic, Money::fromUnits(3000));
    EXPECT_EQ(pc.OvertimeAmount, Money::fromUnits(12));
    EXPECT_EQ(pc.LogCount, Money());
}

VELTO_DB_TEST_SUITE(LaterStepsTest);

} // namespace
