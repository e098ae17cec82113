#include "newyear/tables.h"

#include "platform/db/schema.h"

namespace velto::newyear {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("CPFNEW2")))
        return;

    // CPF contribution rates by rate year, category and age band. Rates of
    // wage groups 1 to 4 are fractions, those of group 5 percentages; a
    // reader takes any rate above 1 as a percentage.
    cat.add(db::TableDef(QStringLiteral("CPFNEW2"),
        {{"YEAR", 'C', 4},
         {"CPF_CAT", 'C', 8},
         {"CPF_AGE_TYPE", 'C', 2},
         {"AGE_CODE", 'C', 1},
         {"DESC", 'C', 50},
         {"AGE_FROM", 'Z'},
         {"AGE_TO", 'Z'},
         {"SALARY_FROM1", '$'},
         {"SALARY_TO1", '$'},
         {"SALARY_FROM2", '$'},
         {"SALARY_TO2", '$'},
         {"SALARY_FROM3", '$'},
         {"SALARY_TO3", '$'},
         {"SALARY_FROM4", '$'},
         {"SALARY_TO4", '$'},
         {"SALARY_FROM5", '$'},
         {"SALARY_TO5", '$'},
         {"S5_AW_EE", '$'},
         {"S5_AW_ER", '$'},
         {"S1_ER%", '$'},
         {"S1_MINUS_EE", '$'},
         {"S1_MINUS_ER", '$'},
         {"S1_ADD_EE", '$'},
         {"S1_ADD_ER", '$'},
         {"S2_ER%", '$'},
         {"S2_MINUS_EE", '$'},
         {"S2_MINUS_ER", '$'},
         {"S2_ADD_EE", '$'},
         {"S2_ADD_ER", '$'},
         {"S1_EE%", '$'},
         {"S2_EE%", '$'},
         {"S3_EE%", '$'},
         {"S4_EE%", '$'},
         {"S3_ER%", '$'},
         {"S5_EE_OW", '$'},
         {"S5_ER_OW", '$'},
         {"S4_ER%", '$'},
         {"S3_MINUS_EE", '$'},
         {"S4_MINUS_EE", '$'},
         {"S3_MINUS_ER", '$'},
         {"S4_MINUS_ER", '$'},
         {"S3_ADD_EE", '$'},
         {"S4_ADD_EE", '$'},
         {"S3_ADD_ER", '$'},
         {"S4_ADD_ER", '$'},
         {"S5_MAXWAGE_EE", '$'},
         {"S5_MAXWAGE_ER", '$'},
         {"EMP_R%1", '$'},
         {"EMP_E%1", '$'}},
        {db::IndexDef("PRIMARY", "YEAR;CPF_CAT;CPF_AGE_TYPE;AGE_FROM", true)}));
}

} // namespace velto::newyear
