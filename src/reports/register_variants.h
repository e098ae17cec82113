#pragma once
// The company and customer switches of the payroll registers, asked in one
// place and passed to the registers like their other inputs.

#include "reports/customer_variants.h"

#include <QString>

namespace velto::db {
class Database;
}

namespace velto::reports {

struct RegisterVariants {
    enum class CustomColumns { None, Vdq, Stav };
    CustomColumns customColumns = CustomColumns::None;
    QString customCode1, customCode2;   // VDQ employee/employer codes, or the AWS and bonus provision codes
    bool hideOvertimeShiftRest = false; // INTREP/INTREP "HELDRAVIN"
    bool variableComponent = false;     // PAYPARA1 MVC "1".."4" and the customer's variable component
    bool allowanceRate = false;         // the customer's allowance rate in the salary column
    bool workingDaysAlways = false;     // the customer always shows the working days
    bool summaryTexts = false;          // PAYPARA1 code2 "1": list rows by IS_GROSS with the summary texts
    bool employeeMiscInName = false;    // the customer's free fields after the employee name
    bool msoColumn = false;             // PAYPARA1 OEA_IRA "1", "2" or "3"
    QString footerMessage;              // MEMO_CAREER of the first TRNNO row
};

// Reads the company's switches of the year ("YYYY") from CUSTOM, PAYPARA1
// and TRNNO, and takes the customer's from its variants.
RegisterVariants LoadRegisterVariants(db::Database& db, const QString& year, const Variants& customer);

} // namespace velto::reports
