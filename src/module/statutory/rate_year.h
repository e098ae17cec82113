#pragma once
// The year whose rows a statutory table editor (and the library's employer
// rate lookup) works on: the tables' YEAR key is a rate generation that ran
// ahead of the calendar year in the years the rates changed mid-year.

#include <QString>

namespace velto::module {

enum class RateTable {
    EmployerRateLookup, // the library's employer CPF rate of an employee
    CpfFrom2016,        // CPFNEW2, the editor of periods from 201601
    Cpf2007,            // CPFNEW / CPFNEW2, the editor of periods 200707 to 201512
    ProvidentSeed,      // CPF: the year the provident-scheme rows are made for
    ProvidentShown,     // CPF: the year those rows are shown for
    ForeignWorkerLevy,  // FW_LEVY
    SkillsLevy,         // PAYPARA1's SDF settings of the fund editor
};

// The working year of the table for the login period (YYYYMM) and year.
int WorkingYear(RateTable table, qint64 period, int loginYear);

} // namespace velto::module
