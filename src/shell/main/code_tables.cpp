/*
 * Maps menu item names to code table categories through two fixed tables, one for maintaining
 * codes and one for listing them. The lookups scan their table from the top, match names exactly
 * and take the first hit. A maintenance hit becomes a request with category, caption, access
 * result and menu behaviour, where the payroll mapping decides the category of the two map code
 * items. The tables are built once and shared, so callers get read-only references to them.
 */
#include "shell/main/code_tables.h"

#include "common/session/menu_access.h"

namespace velto::shell {

// The item name is the key and should occur once, since a second entry of the same name would
// never be reached. Categories may repeat: GenderTitle1 and SexTitle both use "SEX".
const std::vector<CodeMaintenanceItem>& CodeMaintenanceItems()
{
    // O and K shorten the menu name and rights key that nearly all entries share. The last four
    // entries differ in one or both.
    static const char* O = "PopupMenuOthCode";
    static const char* K = "OthersCodeTable1";
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The entries can hold plain pointers because string literals live as long as the
    // program.
    static const std::vector<CodeMaintenanceItem> items = {
        {"Branch1", "Branch", "BRH", "Branch", K, O},
        {"BenefitScheme1", "Benefit Scheme", "BEN", "Benefit Scheme", K, O},
        {"Category1", "Category", "CAT", "Category", K, O},
        {"CarreerProgression1", "Career Progression", "PRO", "CAREER", K, O},
        {"MedicalCode1", "Claim Code", "MED", "Claim Code", K, O},
        {"ClassificationCode1", "Classification Code", "CLS", "Classification", K, O},
        {"Company1", "Company", "COM", "Company", K, O},
        {"CostCentre1", "Cost Centre", "CST", "Cost centre", K, O},
        {"CurrencyCode1", "Currency Code", "CUR", "Currency Code Table", K, O},
        {"CitizenshipCode1", "Citizenship Code", "CTZ", "Citizen Code", K, O},
        {"CPF2", "CPF Code", "CPF", "CPF Code", K, O, true},
        {"Department1", "Department", "DEP", "Department", K, O},
        {"DMNoCode1", "Department No", "DNO", "Department No", K, O, true},
        {"DM1", "DM ", "DM", "DM Code", K, O, true},
        {"Division1", "Division", "DIV", "Division", K, O},
        {"Diagnosis1", "Diagnosis", "DIA", "Diagnosis", K, O},
        {"Education1", "Education", "EDU", "Education", K, O},
        {"GenderTitle1", "Gender Title", "SEX", "Gender Title", K, O},
        {"mniGSTCode1", "GST Code", "GST", "GST Table", K, O},
        {"HolidayTable1", "Holiday Table", "PRV", "Holiday Table", K, O},
        {"HobbiesCode1", "Hobbies Code", "HOB", "Hobbies Table", K, O},
        {"HolidayCode1", "Holiday Code Table", "HO1", "Holiday Code Table", K, O},
        {"HospClinicCode1", "Hosp./Clinic  Code", "HOS", "Hospital/Clinic", K, O},
        {"InstitutionCode1", "Institution Code", "COU", "Institute Code", K, O},
        {"JobCode1", "Job Grade Code", "JOB", "Job", K, O},
        {"JobLevelCode1", "Job Level Code", "LVL", "Job Level Code", K, O},
        {"LeaveScheme1", "Leave Scheme ", "LSC", "Leave Scheme", K, O},
        {"Location1", "Location", "LOC", "Location", K, O},
        {"Nationality1", "Nationality", "NAT", "Nationality", K, O},
        {"Occupation1", "Occupation", "OCU", "Occupation", K, O},
        {"Occupation2", "Other Occupation", "SOU", "Spouse Occupation", K, O},
        {"ProgramCode", "Program Code", "RP", "Program Code", K, O, true},
        {"QEVManager1", "QEV Manager", "QEV", "QEV Manager", K, O},
        {"Race1", "Race", "RAC", "Race", K, O},
        {"Religion1", "Religion", "REL", "Religion", K, O},
        {"Relationship1", "Relationship", "RE", "Relationship Code", K, O},
        {"ProjectCode1", "Project Code", "PRJ", "Project Code", K, O, true},
        {"RoleCode", "Role Code", "ROL", "Role Code", K, O, true},
        {"mniReferenceNo1", "Reference No#", "REF", "Reference Table", K, O},
        {"ServiceGrade1", "Service  Grade Code", "SVS", "Service Grade Code", K, O},
        {"Section1", "Section", "SEC", "Section", K, O},
        {"SpokenLanguage1", "Spoken Language", "LNG", "Spoken Language", K, O},
        {"ClaimSubcode1", "SubClaim", "SUB", "SubClaim", K, O},
        {"Scale1", "Scale code", "SAL", "Salary Scale Table", K, O},
        {"SexTitle", "Salutation Code", "SEX", "Sex Title Table", K, O},
        {"TerminationCode1", "Termination Code", "TER", "Termination", K, O},
        {"TenureofService1", "Tenure of Service", "TEN", "Tenure of Service", K, O},
        {"mniUnitCode1", "Unit Code", "UNT", "Unit Code", K, O},
        {"WrittenLanguage1", "Written Language", "WRI", "Wriiten Language", K, O},
        {"mniRemarkCode1", "Remark Code", "MSG", "Remarks", K, O},
        {"MapCode1", "Map Code1", "", "Map Code1 Table", K, O, true},
        {"MapCode2", "Map Code2", "", "Map Code2 Table", K, O, true},
        {"LeaveCode1", "Leave Code", "LEA", "Leave", "LeaveCode1", "PopupMenuLeaveSetup"},
        {"CodeSetup1", "HR Code Setup", "HR", "HR Code Setup", K, "PopupMenuHRSetup"},
        {"IBGCodeSetup1", "Bank BIC Code Setup", "BIC", "Bank BIC Code Setup", "BankCodes1", "PopupMenuPaySetup", true},
        {"InternalOrderSetup1", "Internal Order Setup", "IOC", "Internal Order Setup", K, "PopupMenuPaySetup"},
    };
    return items;
}

// These item names are separate from the maintenance ones, while the categories are shared:
// ClaimList1 here and MedicalCode1 above both stand for "MED". A category added to one table does
// not appear in the other by itself.
const std::vector<CodeListingItem>& CodeListingItems()
{
    static const std::vector<CodeListingItem> items = {
        {"BranchList", "Branch List", "BRH"},
        {"BenefitList1", "Benefit List", "BEN"},
        {"CareerProgressionCode1", "Career Progression Code", "PRO"},
        {"CategoryList", "Category List", "CAT"},
        {"CostCentreList", "Cost Centre List", "CST"},
        {"ClassificationList", "Classification List", "CLS"},
        {"Company2", "Company list", "COM"},
        {"ClaimList1", "Claim List", "MED"},
        {"CurrencyList1", "Currency List", "CUR"},
        {"SubClaimList1", "Sub Claim List", "SUB"},
        {"DepartmentalList", "Departmental List", "DEP"},
        {"DepartmentNoList1", "Department No List", "DNO", true},
        {"DivisionList", "Division List", "DIV"},
        {"EducationList", "Education List", "EDU"},
        {"HolidayList1", "Holiday List", "PRV"},
        {"LeaveSchemeList1", "Leave Scheme List", "LSC"},
        {"JobLevel", "Job Level List", "LVL"},
        {"JobList", "Job Grade List", "JOB"},
        {"LocationList", "Location List", "LOC"},
        {"NationalityList", "Nationality List", "NAT"},
        {"OccupationList", "Occupation", "OCU"},
        {"Occupation3", "Other Occupation", "SOU"},
        {"ProjectCode2", "Project Code List", "PRJ"},
        {"RaceList", "Race List", "RAC"},
        {"ReligionList", "Religion List", "REL"},
        {"mniReferenceList1", "Reference List", "REF", true},
        {"salutation1", "Salutation List", "SEX"},
        {"ScaleList1", "Scale List", "SAL"},
        {"SectionList", "Section List", "SEC"},
        {"ServiceGradList1", "Service Grade List", "SVS"},
        {"TerminationCode", "Termination Code", "TER"},
        {"mniUnitCodeList1", "Unit Code List", "UNT"},
    };
    return items;
}

// The comparison is exact, so an empty mapping or "qh" in small letters gives false.
bool MapCodesShown(const QString& payrollMapping)
{
    return payrollMapping == QLatin1String("QH") || payrollMapping == QLatin1String("DERVO");
}

// Gives nothing for an unknown item. For LeaveCode1 the result has category "LEA", caption "Leave
// Code Maintenance", rights key "LeaveCode1" and reopenMenu false; for Branch1 it has "BRH",
// "Branch Code Maintenance", "OthersCodeTable1" and true.
std::optional<CodeMaintenanceRequest> CodeMaintenanceFor(const QString& item, db::Database& db,
                                                         const common::UserContext& user,
                                                         const QString& payrollMapping)
{
    for (const auto& c : CodeMaintenanceItems()) {
        if (item != QLatin1String(c.item))
            continue;
        CodeMaintenanceRequest r;
        r.category = QLatin1String(c.category);
        // The two map code items take their category from the payroll mapping instead of the
        // table. DERVO gives "MAP" and "DP1"; every other mapping, not just QH, gives "CA2" and
        // "CA8".
        const bool dervo = payrollMapping == QLatin1String("DERVO");
        if (item == QLatin1String("MapCode1"))
            r.category = dervo ? QStringLiteral("MAP") : QStringLiteral("CA2");
        else if (item == QLatin1String("MapCode2"))
            r.category = dervo ? QStringLiteral("DP1") : QStringLiteral("CA8");
        r.caption = QLatin1String(c.title) + QStringLiteral(" Code Maintenance");
        r.rightsKey = QLatin1String(c.rightsKey);
        // The access check does not stop the request. The caller gets one either way and finds the
        // outcome in live.
        r.live = common::CheckMenuAccess(db, user, false, QStringLiteral("Code"), r.rightsKey, QStringLiteral("W"));
        // These are the categories of the four entries that sit outside PopupMenuOthCode. The test
        // goes by category and not by menu name, so a new entry under another menu needs its
        // category here too if its menu is not to reopen.
        static const QStringList noReopen = {"BIC", "IOC", "HR", "LEA"};
        // Uses the final category, so it has to follow the map code choice above.
        r.reopenMenu = !noReopen.contains(r.category);
        return r;
    }
    return std::nullopt;
}

// Tells only whether the name is in the table. It looks at neither the user's rights nor the
// payroll mapping, so MapCode1 gives true even where MapCodesShown gives false.
bool IsCodeMaintenanceItem(const QString& item)
{
    for (const auto& c : CodeMaintenanceItems())
        if (item == QLatin1String(c.item))
            return true;
    return false;
}

// "ClaimList1" gives "MED". Names from the maintenance table, such as "MedicalCode1", are not
// found here.
QString CodeListingCategory(const QString& item)
{
    for (const auto& c : CodeListingItems())
        if (item == QLatin1String(c.item))
            return QLatin1String(c.category);
    // An empty category means the item is not a listing; no entry of the table has one, so callers
    // can test for it.
    return {};
}

} // namespace velto::shell
