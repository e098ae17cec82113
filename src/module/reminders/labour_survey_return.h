#pragma once
// The printed labour market survey return: the figures of the user's last
// survey run laid into the shape of the Ministry's form, one report per
// section (each starts a page; sections differ in paper), and the listings
// that go with it: the run's error listing, the maintenance user's
// checking listing and Annex A, the local employees retrenched in the
// period.

#include "module/reminders/labour_survey.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace velto::module {

struct SurveyReturnInput {
    QString format = QStringLiteral("F1");
    SurveyDates dates;
    QString title;            // SurveyTitle of the period
    QString companyName;
    QString registrationNo;   // the UEN of Annex A
    OlderWorkerCounters older;
    // A run the user stopped half-way: every page of the return says so.
    bool complete = true;
    int processed = 0, selected = 0;
    QList<AnnexAEmployee> annexA;
};

// The sections of the chosen format, in printing order. Each table
// section's detail rows carry the line caption (element "caption") and
// the printed cells ("v1" to "v6").
QList<report::PreparedReport> SurveyReturnSections(const SurveyFigures& figures, const SurveyReturnInput& input);

// The mark every page of a stopped run's return carries.
QString SurveyIncompleteMark(int processed, int selected);

report::PreparedReport SurveyErrorListing(const QStringList& texts);
report::PreparedReport SurveyCheckingListing(const QList<SurveyCheckRow>& rows);

} // namespace velto::module
