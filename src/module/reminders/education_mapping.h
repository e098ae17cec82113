#pragma once
// The survey's education classification (Annex C of the labour market
// survey) of the employees who left through retrenchment or an early
// release for redundancy, kept with the employee's survey row (`EMPMISC2`).

#include <QDate>
#include <QList>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::module {

struct EducationMappingRow {
    QString empNo;
    QString empName;          // of the employee record; empty without one
    int status = 0;           // SURVEY_FORM_STATUS: 1 retrenched, 2 released early
    QDate terminated;
    QString educationCode;    // EDUCATION_C0DE of the employee record
    QString description;      // of its "EDU" code; empty without one
    int mapCode = 0;          // EDU_MAP_CODE
};

// The shown text of a survey status ("RETRENCHED", "RELEASED EARLY DUE TO
// REDUNDANCY"); empty for any other.
QString SurveyStatusText(int status);
// One of the codes of Annex C (01 to 04 written 1 to 4).
bool IsEducationMapCode(int code);
// The refusal of a code outside Annex C, in two lines.
QString InvalidEducationCodeMessage();

class EducationMapping {
public:
    explicit EducationMapping(db::Database& db) : db_(db) {}

    // The rows of status 1 or 2, by employee number.
    QList<EducationMappingRow> rows() const;
    // Stores the code on the employee's row; a code outside Annex C raises
    // the refusal and stores nothing.
    void setMapCode(const QString& empNo, int code);

private:
    db::Database& db_;
};

} // namespace velto::module
