/*
 * Copies the session's contexts, settings and customer variants into a new ModuleContext, so later
 * changes to the context do not reach the session.
 */
#include "shell/modules/forms/module_session.h"

#include "common/session/session.h"

namespace velto::shell {

ModuleContext ModuleContextOf(const common::Session& s)
{
    ModuleContext c;
    c.user = s.userContext();
    c.period = s.periodContext();
    c.filters = s.filterContext();
    c.company = s.companyContext();
    c.variants = Variants::of(s.customer);
    ModuleSettings& m = c.settings;
    m.printerIndex = s.PrinterIndex;
    m.connectPath = s.ConnectPath;
    m.glFormVariant2 = s.GlFormVariant2;
    m.claimLinkEnabled = s.ClaimLinkEnabled;
    // The numbering shifts by one: CustomProgram1 lands in slot 0 and CustomProgram7 in slot 6.
    const QString* programs[7] = {&s.CustomProgram1, &s.CustomProgram2, &s.CustomProgram3, &s.CustomProgram4,
                                  &s.CustomProgram5, &s.CustomProgram6, &s.CustomProgram7};
    for (int i = 0; i < 7; ++i)
        m.customProgram[i] = *programs[i];
    m.bankListParameter = s.BankListParameter;
    return c;
}

} // namespace velto::shell
