#pragma once
// What a layout-driven CPF submission run is asked for: filled by its
// parameter dialog, read by the run and the record writers. A test builds
// it directly.

#include "platform/money.h"

#include <QDateTime>
#include <QString>

namespace velto {
struct DiskRoom;
}

namespace velto::cpf {

struct CpfPalParams {
    // "" ordinary, "VOL" voluntary, "MSO"; the diskette command's "D" is
    // ordinary for the writers (see CpfPalWriterKind).
    QString kind;
    // "CPFPAL" (the format before 2022) or "CPFPALN".
    QString layoutCode = QStringLiteral("CPFPAL");
    // The month submitted, "YYYYMM".
    QString period;
    // Two digits "01" to "99": which advice of the month this is.
    QString adviceCode = QStringLiteral("01");
    // Late-payment interest on CPF and on the foreign worker levy, and an
    // extra levy amount that may be negative (each at 2 decimals).
    Money cpfInterest;
    Money fwlInterest;
    Money additionalFwl;
    // 0 to 2: how much of the Community Chest deductions is paid over.
    Money communityChestFactor = Money::fromUnits(1);
    // The levy is paid separately: no levy amount in the file.
    bool excludeFwl = false;
    // Only pay records that carry some CPF, levy or SDF.
    bool excludeZeroCpf = false;
    // The clock of the header's date and time fields.
    QDateTime now;
    // Where the finished file goes; it is written beside it under a
    // temporary name and renamed once complete.
    QString outputPath;
    // Tests only: the room left on the disk that takes the file (null: the real disk's).
    DiskRoom* diskRoom = nullptr;
};

// The kind the writers work with: the diskette command's "D" is ordinary.
inline QString CpfPalWriterKind(const QString& kind)
{
    return kind == QLatin1String("D") ? QString() : kind;
}

} // namespace velto::cpf
