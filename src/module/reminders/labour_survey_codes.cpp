/*
 * Ties the company's code rows to the survey. A fixed table says which columns of a category can
 * be mapped and which values they may store, and three database functions read, change and add the
 * rows. The field names in the table are the ones SetSurveyCodeField accepts, so a column picked
 * from SurveyMappingColumns can be written straight back. Nothing is kept in memory between calls.
 * New pay groups show up among the "GR#" rows of SurveyCodeRows only after AddMissingPayGroupCodes
 * has run.
 */
#include "module/reminders/labour_survey_codes.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/error.h"

namespace velto::module {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }

// Each pair is the shown text first and the stored value second; the list keeps the order written
// in the table.
QList<SurveyChoice> choices(std::initializer_list<std::pair<const char*, const char*>> list)
{
    QList<SurveyChoice> out;
    for (const auto& [text, value] : list)
        out.append({L(text), L(value)});
    return out;
}
} // namespace

QList<SurveyMappingColumn> SurveyMappingColumns(const QString& category)
{
    if (category == QLatin1String("OCU"))
        return {{L("APY_MSG"), L("Classification"),
                 choices({{"MANAGERS & PROFESSIONALS", "COL_VAL1"},
                          {"ASSOCIATE PROFESSIONALS & TECHNICIANS", "COL_VAL2"},
                          {"CLERICAL, SALES & SERVICE WORKERS", "COL_VAL3"},
                          {"PRODUCTION & TRANSPORT OPERATORS, TRADESMEN, CLEANERS & LABOURERS", "COL_VAL4"}})},
                {L("N2CLAIM"), L("Type"), choices({{"Senior Mgmt", "M"}, {"Junior Mgmt", "J"}, {"R&F", "R"}})},
                {L("N3CLAIM"), L("Occupation Group"),
                 choices({{"Legislators,Senior Officials and Managers", "1"},
                          {"Professionals", "2"},
                          {"Associate Professionals and Techicians", "3"},
                          {"Clerical Support Workers", "4"},
                          {"Service and Sales Workers", "5"},
                          {"Agricultural and Fishery Workers", "6"},
                          {"Craftmen and Related Trades Workers", "7"},
                          {"Plant and Machine Operation", "8"},
                          {"Cleaners,Labourers and Related workers", "9"},
                          {"Armed Force and Foreign Diplomatic Personnel", "10"}})}};
    // C1 to C8 run in the order of the leaving reasons (i) to (viii), which the F1 return prints
    // from sections PART1_c1 to PART1_c8.
    if (category == QLatin1String("TER"))
        return {{L("APY_MSG"), L("Classification"),
                 choices({{"i. Resignation", "C1"},
                          {"ii. Expiry of Contracts", "C2"},
                          {"iii. Retirements", "C3"},
                          {"iv. Retrenchment", "C4"},
                          {"v. Early release of contract worker", "C5"},
                          {"vi. Dismissal", "C6"},
                          {"vii. Transfer", "C7"},
                          {"viii. Others", "C8"},
                          {"f. Laid-off", "C9"},
                          {"g. Short Work-week", "C10"}})},
                {L("N1CLAIM"), L("Redundancy?"), {}, true}};
    if (category == QLatin1String("TEN"))
        return {{L("APY_MSG"), L("Classification"),
                 choices({{"Full-time Employee", "COL_VAL1"}, {"Part-time Employee", "COL_VAL3"}})}};
    // The values 1 to 7 are the codes under which the F1 return looks up its work-week patterns:
    // "5 days" is 2 and belongs to line (b).
    if (category == QLatin1String("GR#"))
        return {{L("APY_MSG"), L("Classification"),
                 choices({{"Less than 5 days", "1"},
                          {"5 days", "2"},
                          {"5  1/2 days (alternate,once in three week etc)", "3"},
                          {"5  1/2 days", "4"},
                          {"6  days (altenate, once in three week etc)", "5"},
                          {"6 days", "6"},
                          {"Other", "7"}})}};
    if (category == QLatin1String("EDU"))
        return {{L("APY_MSG"), L("Classification(Please input Code)"), {}},
                {L("N1CLAIM"), L("Education Mapping"),
                 choices({{"Below Secondary", "COL_VAL1"},
                          {"Secondary", "COL_VAL2"},
                          {"Post Secondary(Non-Tertiary)", "COL_VAL3"},
                          {"Diploma & Professional Qualification", "COL_VAL4"},
                          {"Degree and Above", "COL_VAL5"}})}};
    // A category without survey columns gives an empty list, not an error.
    return {};
}

QList<SurveyCodeRow> SurveyCodeRows(db::Database& db, const QString& category)
{
    // DESC is a reserved word in SQL and needs the brackets. RID settles the order of rows that
    // share a code.
    db::Query q(db, L("SELECT CODE, [DESC], APY_MSG, N1CLAIM, N2CLAIM, N3CLAIM FROM CODE WHERE CATEGORY = :C "
                      "ORDER BY CODE, RID"));
    q.bind(L("C"), category);
    QList<SurveyCodeRow> out;
    // The columns fill SurveyCodeRow by position, so the SELECT list and the struct must keep the
    // same order.
    for (q.open(); !q.eof(); q.next())
        out.append({q.value(0).asString(), q.value(1).asString(), q.value(2).asString(), q.value(3).asString(),
                    q.value(4).asString(), q.value(5).asString()});
    return out;
}

void SetSurveyCodeField(db::Database& db, const QString& category, const QString& code, const QString& field,
                        const QString& value)
{
    // A column name cannot be bound as a parameter, so it goes into the statement as text and this
    // list limits what it can be.
    static const QStringList fields{L("APY_MSG"), L("N1CLAIM"), L("N2CLAIM"), L("N3CLAIM")};
    if (!fields.contains(field))
        throw InputError(L("Unknown survey column ") + field);
    // The field is one of the four names above, never outside text.
    db::Query::run(db, L("UPDATE CODE SET ") + field + L(" = :V WHERE CATEGORY = :C AND CODE = :K"),
                   {{L("V"), value}, {L("C"), category}, {L("K"), code}});
}

int AddMissingPayGroupCodes(db::Database& db, int year)
{
    // The existence test ignores the year, so a group that already has its code row is not added
    // again for a new year. DISTINCT keeps a group with several header rows from being inserted
    // twice.
    db::Query q(db, L("SELECT DISTINCT H.PAY_GROUP FROM PGRP_HDR H WHERE H.[YEAR] = :Y AND NOT EXISTS "
                      "(SELECT 1 FROM CODE C WHERE C.CATEGORY = 'GR#' AND C.CODE = H.PAY_GROUP) ORDER BY H.PAY_GROUP"));
    q.bind(L("Y"), year);
    QStringList groups;
    for (q.open(); !q.eof(); q.next())
        groups << q.value(0).asString();
    q.close();
    if (groups.isEmpty())
        return 0;
    // The inserts share one transaction, committed after the last one, so a failure part-way never
    // commits just some of the groups.
    db::Transaction tx(db);
    db::Query ins(db, L("INSERT INTO CODE (CATEGORY, CODE, [DESC]) VALUES ('GR#', :K, :K)"));
    for (const QString& g : groups)
        ins.bind(L("K"), g).exec();
    tx.commit();
    return int(groups.size());
}

} // namespace velto::module
