#include "newyear/tables.h"

#include "platform/db/schema.h"

namespace velto::newyear {

void registerTables()
{
    auto& cat = db::Catalogue::instance();
    if (cat.find(QStringLiteral("CPFNEW2")))
        return;

    // The roll-over's steps done for a new year, each marked in the
    // transaction that wrote it; a second attempt goes on after them.
    cat.add(db::TableDef(QStringLiteral("NEWYEAR_STEP"),
        {{"YEAR", 'C', 4},
         {"STEP", 'C', 16},
         {"STEP_ROWS", 'I'},
         {"USERID", 'C', 8},
         {"DONE_AT", 'Y'}},
        {db::IndexDef("PRIMARY", "YEAR;STEP", true)}));

    // CPF contribution rates by rate year, category and age band. Rates of
    // wage groups 1 to 4 are fractions, those of group 5 percentages; a
    // reader takes any rate above 1 as a percentage.
    const QList<db::ColumnDef> rateColumns{{"YEAR", 'C', 4},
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
         {"EMP_E%1", '$'}};
    cat.add(db::TableDef(QStringLiteral("CPFNEW2"), rateColumns,
        {db::IndexDef("PRIMARY", "YEAR;CPF_CAT;CPF_AGE_TYPE;AGE_FROM", true)}));

    // The rates of July 2007 to August 2010: the same layout.
    cat.add(db::TableDef(QStringLiteral("CPFNEW"), rateColumns,
        {db::IndexDef("PRIMARY", "YEAR;CPF_CAT;CPF_AGE_TYPE;AGE_FROM", true)}));

    // The oldest rates (periods up to June 2007) and the provident-scheme
    // rows: four salary bands, rates in percent; band 3 adds fractions of
    // the wage above its amounts, band 4 has maxima.
    cat.add(db::TableDef(QStringLiteral("CPF"),
        {{"YEAR", 'C', 4},
         {"CPF_CAT", 'C', 8},
         {"CPF_AGE_TYPE", 'C', 2},
         {"AGE_CODE", 'C', 1},
         {"AGE_FROM", 'Z'},
         {"AGE_TO", 'Z'},
         {"SALARY_FROM1", '$'},
         {"SALARY_TO1", '$'},
         {"EMP_R%1", 'Z'},
         {"EMP_E%1", 'Z'},
         {"SALARY_FROM2", '$'},
         {"SALARY_TO2", '$'},
         {"EMP_R%2", 'Z'},
         {"EMP_E%2", 'Z'},
         {"SALARY_FROM3", '$'},
         {"SALARY_TO3", '$'},
         {"EMP_R%3", 'Z'},
         {"EMP_E%3", 'Z'},
         {"FRACTOR1_3", 'S'},
         {"FRACTOR2_3", 'S'},
         {"FRACTOR1A_3", 'S'},
         {"FRACTOR2A_3", 'S'},
         {"WAGE1_3", 'C', 8},
         {"WAGE2_3", 'C', 8},
         {"AMT1_3", '$'},
         {"AMT2_3", '$'},
         {"SALARY_FROM4", '$'},
         {"SALARY_TO4", '$'},
         {"EMP_R%4", 'Z'},
         {"EMP_E%4", 'Z'},
         {"WAGE_CODE1_4", 'C', 8},
         {"WAGE_CODE2_4", 'C', 8},
         {"MAX_CPF1_4", '$'},
         {"MAX_CPF2_4", '$'},
         {"OTH_WAGE_CODE1_4", 'C', 8},
         {"OTH_WAGE_CODE2_4", 'C', 8},
         {"OTH_EMP_R%4", 'Z'},
         {"OTH_EMP_E%4", 'Z'}},
        {db::IndexDef("PRIMARY", "YEAR;CPF_CAT;CPF_AGE_TYPE", true)}));
}

} // namespace velto::newyear
