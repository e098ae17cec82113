// The payslip dialog's e-payslip document box as each program opens it:
// ticked in the main program, unticked in the strict one, ticked in both
// for the second customer code's own payslip format.

#include "editions/strict/strict_edition.h"
#include "payslip/forms/TRptParamPaySlip.h"
#include "payslip/slip_fixture.h"
#include "platform/ui/progress.h"
#include "platform/ui/scripted_prompt.h"

#include <QCheckBox>
#include <gtest/gtest.h>

using namespace velto;
using namespace velto::test;

namespace {

class PayslipDialogStart : public SlipDbTest {
protected:
    bool ticked(const editions::Edition& edition)
    {
        payslip::PayslipFormContext fc{context(), prompt};
        fc.settings.ePayslipDocumentTicked = edition.ePayslipDocumentTickedAtShow();
        fc.makeProgress = [](QWidget*) { return std::make_unique<ui::CountingProgress>(); };
        payslip::TRptParamPaySlip form(fc);
        form.show();
        auto* box = form.findChild<QCheckBox*>(QStringLiteral("chkEPayslip"));
        EXPECT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Generate E. Payslip Document?"));
        return box && box->isChecked();
    }
    ui::ScriptedPrompt prompt;
};

TEST_P(PayslipDialogStart, EachProgramsStartOfTheEPayslipDocumentBox)
{
    EXPECT_TRUE(ticked(editions::MainEdition()));
    EXPECT_FALSE(ticked(editions::StrictEdition()));
    customer = common::CustomerProfile({.customId2 = QStringLiteral("PAYSLIP_FMT2")});
    EXPECT_TRUE(ticked(editions::MainEdition()));
    EXPECT_TRUE(ticked(editions::StrictEdition()));
}

VELTO_DB_TEST_SUITE(PayslipDialogStart);

} // namespace
