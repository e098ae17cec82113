#include "employee/forms/identity_number_field.h"

#include "common/records/pay_helpers.h"
#include "employee/forms/employee_page.h"
#include "employee/identity_check.h"
#include "platform/ui/prompt.h"

#include <QLineEdit>

namespace velto::employee {

bool IdentityNumberLeft(EmployeePageHost& host, QLineEdit* edit, bool overwriteCheckLetter)
{
    auto text = [&host](const char* column) {
        return host.employeeValue(QLatin1String(column)).asString().trimmed();
    };
    auto set = [&host, &text](const char* column, const QString& value) {
        if (text(column) != value)
            host.setEmployeeValue(QLatin1String(column), value);
    };
    const QString typed = edit->text().trimmed().toUpper();
    if (overwriteCheckLetter && typed.startsWith(QLatin1Char('T'))) {
        set("FUND_AC_NO", typed.left(8) + QLatin1Char('.') + common::CodeLetterToDigit(typed.right(1)));
        set("INCOME_TAX_AC_NO", typed);
        return true;
    }
    const QString nationality = text("NATIONAL_CODE");
    const QString fundClass = text("FUND_LEVY");
    const IdentityNumberCheck check = CheckIdentityNumber(typed, IsForeignIdentity(typed, nationality, fundClass));
    if (!check.accepted()) {
        for (const QString& m : check.messages)
            host.prompt().error(m);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    if (check.number.isEmpty())
        return true;
    // The number is valid: the derivation finds nothing more to say.
    const TaxReferences r = fillTaxReferenceFromIc(check.number, nationality, fundClass,
                                                   {text("NEW_IC"), text("FUND_AC_NO"), text("INCOME_TAX_AC_NO")},
                                                   host.prompt());
    set("NEW_IC", r.newIc);
    set("FUND_AC_NO", r.fundAcNo);
    set("INCOME_TAX_AC_NO", r.incomeTaxAcNo);
    return true;
}

} // namespace velto::employee
