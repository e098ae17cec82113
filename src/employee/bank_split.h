#pragma once
// The rules of an employee's net-pay split over bank accounts (EMP_BNK, or
// the SRS accounts in OTH_EMP_BNK): the closing check of the split and the
// total that a save reports on.

#include <QList>
#include <QString>

namespace velto::employee {

struct BankSplitRow {
    QString bankId;
    QString branch;
    QString accountNo;
    double amount = 0;
    double percent = 0;
    QString bankCode;   // the employee number on the master account
    QString cycle;
};

struct SplitCheck {
    enum class Outcome { Close, StayOpen };
    Outcome outcome = Outcome::Close;
    // Messages in the order shown (none when the split is good).
    QStringList messages;
    // The position letters given to the rows walked ("A", "B", ...).
    QStringList cycles;
};

// Walks rows in the table's order. isPayBankTable: the rows are EMP_BNK's
// (an empty split keeps the window open), else the SRS accounts.
SplitCheck checkSplit(const QList<BankSplitRow>& rows, bool isPayBankTable);

// The percentages summed as four-decimal fixed point.
qint64 percentTotal4(const QList<BankSplitRow>& rows);

// The notice after a save whose split does not total 100 or 0; empty when
// the total passes.
QString splitTotalNotice(const QString& empNo, const QList<BankSplitRow>& rows);

} // namespace velto::employee
