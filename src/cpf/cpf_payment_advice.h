#pragma once
// The CPF payment advice of the login period: the employer's cover sheet
// for the month's payment to the CPF Board, the period's pay records
// summed line by line (contribution, levies, community funds, interest)
// with the number of employees of each line.

#include "cpf/cpf_context.h"
#include "cpf/cpf_pal_params.h"
#include "platform/money.h"

#include <QString>
#include <optional>

namespace velto::db {
class Database;
}
namespace velto::common {
class SettingsFile;
}
namespace velto::ui {
class Prompt;
}

namespace velto::cpf {

// One line of the advice: its amount and how many employees it counts.
struct CpfAdviceLine {
    Money amount;
    int count = 0;
    void add(Money m)
    {
        amount += m;
        ++count;
    }
};

// The CPF Board's address and hotline at the head of the advice. The Board
// moves and renumbers from time to time, so they are settings ([CPF]
// BOARD_ADDRESS1, BOARD_ADDRESS2, BOARD_PHONE); the defaults are the
// Board's office and call centre as published.
struct CpfBoardContact {
    QString address1 = QStringLiteral("238B Thomson Road, #08-00 Tower B Novena Square, ");
    QString address2 = QStringLiteral("Singapore 307685");
    QString phone = QStringLiteral("1800-227-1188");
    // The settings' values, each default kept where the setting is empty.
    static CpfBoardContact from(const common::SettingsFile& settings);
};

struct CpfPaymentAdviceTotals {
    // Heading.
    QString reference;                 // the employer account of the kind
    QString contributionTitle;         // the CPF line's title
    QString submissionMode;            // "CPFPAL" or "DISKETTE"
    QString periodTitle;               // " MARCH 2026"
    QString company, address1, address2, address3, postalCode;
    // Lines.
    CpfAdviceLine cpf, fwl, sdl, comc, mosq, sinda, cdac, eucf, mso;
    Money cpfInterest, fwlInterest;

    // The levy is paid in whole dollars.
    Money sdlPaid() const;
    // What the employer pays: the contribution, levies, interest and funds
    // (the Medisave line is paid with the contribution and stays out).
    Money totalDue() const;
};

// The advice of the session's period for the kind ("", "VOL", "MSO") and
// submission mode ("EFILE" prints "CPFPAL"; others "DISKETTE"). dialog: the
// values of the CPF submission dialog when one is open (factor, interests,
// additional levy, "Exclude FWL Payment").
CpfPaymentAdviceTotals ComputeCpfPaymentAdvice(db::Database& db, const CpfSubmissionContext& context, ui::Prompt& prompt,
                                              const QString& kind, const QString& submissionMode,
                                              const std::optional<CpfPalParams>& dialog);

} // namespace velto::cpf
