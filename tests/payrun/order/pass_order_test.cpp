// The order in which a run computes an employee is the order of its
// tables: the employee passes, with the pay record's assembly in the place
// of its pass and the statutory passes in the place of theirs within it.
// A pass moved, dropped or added shows here first.

#include "payengine/employee_passes.h"
#include "payengine/pay_item_steps.h"
#include "payengine/pay_passes.h"
#include "payengine/recurring_steps.h"
#include "payrun/editor_steps.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace velto::payrun;

namespace {

QStringList expanded(const QStringList& names, const QString& at, const QStringList& with)
{
    QStringList out;
    for (const QString& n : names) {
        if (n == at)
            out << with;
        else
            out << n;
    }
    return out;
}

QStringList runOrder()
{
    const QStringList assembly =
        expanded(PayItemSteps::AssemblyStepNames(), QStringLiteral("statutory passes"), PassNames(statutoryPasses()));
    // The second pass assembles the record again with the same steps.
    const QStringList secondPass = PayRecurringItemSteps::RecomputeStepNames();
    return expanded(expanded(PassNames(employeePasses()), QStringLiteral("pay record assembled"), assembly),
                    QStringLiteral("variable items recomputed"), secondPass);
}

} // namespace

TEST(PassOrder, AnEmployeeIsComputedInTheOrderOfTheTables)
{
    const QStringList expected{
        "fund class converted to PR",
        "off-cycle header and basic",
        "off-cycle bonus items",
        "off-cycle special items",
        "off-cycle remaining medical benefit",
        "off-cycle medical claims",
        "off-cycle formula and rate pass",
        "off-cycle computed rows reset",
        "period header and basic",
        "bonus or special computed rows reset",
        "bonus items",
        "special items",
        "remaining medical benefit",
        "service award item",
        "VIZ item",
        "advance with repayments",
        "special advance",
        "medical claims run",
        "leave encashment",
        "leave deduction",
        "recurring allowances",
        "service points",
        "leaver's leave encashment",
        "computed allowance rows reset",
        "back pay",
        "no-pay deductions",
        "overtime hours ceiling",
        "overtime, shift and rest-day pay",
        "time-clock line",
        "time-clock overtime ceiling, shift and rest day",
        "time-clock basic",
        "leave linkage and NS make-up pay",
        "NS make-up pay",
        "claims transfer",
        "daily-rated leave allocation",
        "guaranteed overtime",
        "formula and rate pass",
        "no-pay deductions again",
        "variable pay component",
        "pay days",
        "pay days of the month's working days",
        "encashed amount kept",
        "loan repayments",
        // The pay record's assembly.
        "the record's header read",
        "advances of the earlier runs taken back",
        "SRS amounts cleared",
        "CPF-on-allowance rows prepared",
        "CPF deduction item dropped",
        "nett carried forward",
        "basic and its non-variable component",
        "levy taken back for no-pay days",
        "overtime capped by category",
        "header amounts and wage snapshots",
        // Its statutory passes.
        "off-cycle levy cleared",
        "levy and PR month wage",
        "off-cycle PR month wage",
        "CPF fund class and contribution",
        "mid-month levy and SDF cleared",
        "SDF",
        "last week's levy and funds",
        "mid-month funds, SDF cleared",
        "mid-month funds and SDF",
        "funds and income tax",
        "off-cycle SDF",
        "other levies",
        "CPF shares",
        "weekly funds",
        // The rest of the assembly.
        "voluntary employer CPF",
        "CPF wage factor",
        "CPF wage of the record",
        "totals, gross and nett",
        "CPF on allowances and SRS postings",
        "working-day warning",
        "payment split and career columns",
        "CPF reference",
        "employer CPF variants",
        "negative nett made up to 0",
        "header posted",
        "year-to-date row written",
        "notices",
        "no-pay deduction codes and bank percentages",
        // After the record.
        "leave encashment after the record",
        // The second pass, when the formulas' items changed.
        "allowance amounts with formulas",
        "start values from the header's basic",
        "rate bases of an off-period run",
        "second formula and rate pass",
        "second overtime pay",
        "second no-pay rate bases and deductions",
        "record assembled again",
        "negative nett made up again",
        "bank allotment rows",
        "year-to-date check",
        "employee done",
    };
    EXPECT_EQ(runOrder(), expected);
}

TEST(PassOrder, EveryPassAndStepHasANameOfItsOwn)
{
    QSet<QString> seen;
    for (const QString& name : runOrder()) {
        EXPECT_FALSE(name.isEmpty());
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
    }
}

// The editor runs a single step by the name its key gives: every key names
// one entry of the step table, in the keys' order, and no two the same.
TEST(PassOrder, EveryEditorStepIsAnEntryOfTheStepTableByItsName)
{
    EditorStepCall call;
    const PayPassTable table = editorStepPasses(call);
    const EditorStep steps[] = {EditorStep::RecurringAndBasic, EditorStep::MedicalClaims, EditorStep::ClaimsAndLoans,
                                EditorStep::Proration,         EditorStep::LeaveEncashment, EditorStep::LeavePayRates};
    QStringList keyed;
    for (const EditorStep step : steps)
        keyed << editorStepName(step);
    EXPECT_EQ(PassNames(table), keyed);
    EXPECT_EQ(QSet<QString>(keyed.begin(), keyed.end()).size(), keyed.size());
    for (const QString& name : keyed)
        EXPECT_FALSE(name.isEmpty());
}
