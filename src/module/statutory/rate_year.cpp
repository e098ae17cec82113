/*
 * Maps a login period to the year key of a rate table. WorkingYear picks the period ranges of the
 * table and ByRules searches them; a period in no range keeps the login year. The result depends
 * on the arguments alone, with no database or stored state behind it.
 */
#include "module/statutory/rate_year.h"

#include <initializer_list>

namespace velto::module {

namespace {

// A period range and the year it gives: a fixed year, or the login year
// moved on by `ahead`.
struct YearRule {
    qint64 from, to;
    int year;   // 0: loginYear + ahead
    int ahead;
};

int ByRules(std::initializer_list<YearRule> rules, qint64 period, int loginYear)
{
    // Both ends belong to a range and the first match wins, so ranges that overlapped would depend
    // on their order.
    for (const YearRule& r : rules)
        if (period >= r.from && period <= r.to)
            return r.year ? r.year : loginYear + r.ahead;
    return loginYear;
}

} // namespace

int WorkingYear(RateTable table, qint64 period, int loginYear)
{
    switch (table) {
    case RateTable::EmployerRateLookup:
        return ByRules({{201103, 201108, 2012, 0},
                        {201109, 201208, 2013, 0},
                        {201209, 201312, 2014, 0},
                        {201401, 201412, 2015, 0},
                        {201501, 201512, 2016, 0},
                        {201601, 201612, 2017, 0}},
                       period, loginYear);
    case RateTable::CpfFrom2016:
        return ByRules({{201601, 201612, 0, 1}}, period, loginYear);
    // Period 201105 with login year 2011 gives 2011 + 1 = 2012; 201205 gives 2013 whatever the
    // login year.
    case RateTable::Cpf2007:
        return ByRules({{201103, 201108, 0, 1},
                        {201109, 201208, 2013, 0},
                        {201209, 201312, 2014, 0},
                        {201401, 201412, 2015, 0},
                        {201501, 201512, 2016, 0}},
                       period, loginYear);
    case RateTable::ProvidentSeed:
        return ByRules({{201311, 201312, 2014, 0}}, period, loginYear);
    case RateTable::ProvidentShown:
        return ByRules({{201101, 201112, 2012, 0}, {201311, 201312, 2014, 0}}, period, loginYear);
    case RateTable::ForeignWorkerLevy:
        return ByRules({{201301, 201312, 2013, 0}, {200507, 200512, 2006, 0}, {200801, 200812, 2009, 0}}, period,
                       loginYear);
    case RateTable::SkillsLevy:
        return ByRules({{200509, 200512, 2006, 0}}, period, loginYear);
    }
    // Reached only by a value outside the cases above, which each return.
    return loginYear;
}

} // namespace velto::module
