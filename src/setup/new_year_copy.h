#pragma once
// The year roll-over of the company set-up: this year's (the login year's)
// company parameters, rate tables, allowance codes, pay groups and periods
// copied into the next year. Rows already there are overwritten field by
// field, missing ones added; nothing of the next year is deleted. Each run
// is one transaction: a failing row stops it with its message and nothing
// of that run stays written.

#include <QDate>
#include <QString>

namespace velto::db {
class Database;
}

namespace velto::ui {
class Progress;
}

namespace velto::setup {

// Month and day kept, one year on; 28 February becomes 29 February when
// the next year is a leap year and 29 February becomes 28 February.
QDate MoveDateOneYear(QDate date);

// PAYPARA1, PPARA_OT, PPARA_SF, PPARA_RD, PPARA_DR and ALLOWNCE.
void InitialiseNewYearParameters(db::Database& db, const QString& loginYear, ui::Progress* progress = nullptr);

// PGRP_HDR and PGRP_TRX (dates moved one year on, the "WEEKLY" group's week
// rows kept apart by their week number), then every next-year pay group's
// day calendar and working-day counts.
void InitialiseNewYearPeriods(db::Database& db, const QString& loginYear, ui::Progress* progress = nullptr);

} // namespace velto::setup
