#pragma once
// The printed CPF return: part A, B and C pages, the hash-total summary,
// one page per community fund and the summary of the amounts due, laid out
// one section after another into one document.

#include "cpf/cpf_return.h"
#include "platform/report/report.h"

#include <QDateTime>

namespace velto::cpf {

struct CpfReturnLayoutOptions {
    QDateTime printedAt;             // invalid: now
};

// The sections in print order, each a report of its own rows.
QList<report::PreparedReport> CpfReturnSections(const CpfReturnContent& c, const CpfReturnLayoutOptions& o);
// The sections laid out into one document ("CPF RETURN").
report::Document CpfReturnDocument(const CpfReturnContent& c, const CpfReturnLayoutOptions& o);

} // namespace velto::cpf
