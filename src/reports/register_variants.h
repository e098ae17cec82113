#pragma once
// The company and customer switches of the payroll registers, asked in one
// place and passed to the registers like their other inputs.

#include "common/session/customer_profile.h"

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
    bool variableComponent = false;     // PAYPARA1 MVC "1".."4" and the customer TALMERID
    bool allowanceRate = false;         // CUSTOMID3 "DORLAK": the allowance rate in the salary column
    bool workingDaysAlways = false;     // CUSTOMID4 "SHOW_WKDAY"
    bool summaryTexts = false;          // PAYPARA1 code2 "1": list rows by IS_GROSS with the summary texts
    bool employeeMiscInName = false;    // customer MOXU: free fields after the employee name
    bool msoColumn = false;             // PAYPARA1 OEA_IRA "1", "2" or "3"
    QString footerMessage;              // MEMO_CAREER of the first TRNNO row
};

// Reads the switches of the year ("YYYY") from CUSTOM, PAYPARA1 and TRNNO.
RegisterVariants LoadRegisterVariants(db::Database& db, const QString& year, const common::CustomerProfile& customer);

} // namespace velto::reports
