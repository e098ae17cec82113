#pragma once
// The survey's classifications kept on the company's codes (`CODE`): the
// occupation ("OCU"), termination reason ("TER"), tenure ("TEN"), pay group
// ("GR#") and education ("EDU") rows, and the lists of values the survey
// dialog offers for their survey columns.

#include <QList>
#include <QString>
#include <utility>

namespace velto::db {
class Database;
}

namespace velto::module {

struct SurveyCodeRow {
    QString code, description;
    QString apyMsg, n1Claim, n2Claim, n3Claim;
};

// A shown text and the value stored for it.
using SurveyChoice = std::pair<QString, QString>;

// The survey columns of a category's tab: the field and its caption, and
// the choices (none for free text; "T" alone for a tick).
struct SurveyMappingColumn {
    QString field;     // APY_MSG, N1CLAIM, N2CLAIM or N3CLAIM
    QString caption;
    QList<SurveyChoice> choices;
    bool tick = false;
};
QList<SurveyMappingColumn> SurveyMappingColumns(const QString& category);

// The category's rows by code.
QList<SurveyCodeRow> SurveyCodeRows(db::Database& db, const QString& category);
// Stores one survey column of a code row; only the survey's four columns.
void SetSurveyCodeField(db::Database& db, const QString& category, const QString& code, const QString& field,
                        const QString& value);
// Adds a "GR#" row (code and description the pay group) for each pay group
// of the year's `PGRP_HDR` rows that has none; returns how many.
int AddMissingPayGroupCodes(db::Database& db, int year);

} // namespace velto::module
