#pragma once
// Statutory CPF limits by period: the monthly ordinary-wage ceiling, the
// yearly ceilings and the old percentage cap, and the helpers that cap an
// ordinary wage with them. The figures are data of the law, kept here as a
// table because every period since 1999 must still compute as it did.

#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto::statutory {

// What the 2011 yearly ceiling needs to know about the employee: a leaver
// whose last payment fell before September 2011 kept the old ceiling.
struct CpfLimitEmployee {
    QDate terminationDate;
    QDate lastPaymentDate;
};

// The limit named by key for the period "YYYYMM": "OWLIMIT", "OWLIMITGOV",
// "OW", "OWAW" or "PERCENT" (a percentage as a plain amount, 30 meaning
// 30 %). Keys are exact text; any other raises "Invalid Parameter : <key>".
// A period that is not six digits yields 0.
Money GetCpfLimit(const QString& period, const QString& key, const CpfLimitEmployee& employee = {});

// The amount, or the period's OWLIMIT when the amount is above it.
Money CapOrdinaryWage(const QString& period, Money amount);

// For each month after `month` to December 2023, a + b capped at that
// month's ceiling, added up; 0 from month 12 on.
Money ProjectCappedOw2023(int month, Money a, Money b);

} // namespace velto::statutory
