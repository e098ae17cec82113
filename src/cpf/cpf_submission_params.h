#pragma once
// What a CPF Board submission run is asked for: filled by the parameter
// dialogs, read by the file writers. A test builds it directly.

#include "platform/money.h"

#include <QDate>
#include <QString>

namespace velto {
struct DiskRoom;
}

namespace velto::cpf {

struct CpfSubmissionParams {
    // "" ordinary, "MSO", "VOL"; the diskette variant "D" is ordinary for
    // the writers.
    QString kind;
    // The month submitted, "YYYYMM".
    QString period;
    // The day the file is made; its date line carries it.
    QDate today;
    // Late-payment interest on CPF and on foreign worker levy, and an extra
    // levy amount that may be negative.
    Money cpfInterest;
    Money fwlInterest;
    Money additionalFwl;
    // 0 leaves the Community Chest out, 1 takes it in.
    Money communityChestFactor = Money::fromUnits(1);
    // Two digits that tell the Board which advice of the month this is.
    QString adviceCode;
    // The levy is paid separately: no levy amount in the file.
    bool excludeFwl = false;
    // The EDI file's creation-date qualifier: "137" a day, "335" a month.
    QString dateIdentifier = QStringLiteral("137");
    // Where the finished file goes; it is written beside it under a
    // temporary name and renamed once complete.
    QString outputPath;
    // Tests only: the room left on the disk that takes the file (null: the real disk's).
    DiskRoom* diskRoom = nullptr;
};

} // namespace velto::cpf
