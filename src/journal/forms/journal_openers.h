#pragma once
// The module library's GL form codes: each opener makes its journal form
// from the command's context (the user's right on the GL set-up, view-only
// mode, the option texts, the GL ID), hands it to `show` and lets it go
// when `show` returns. Their signature is the library's form opener's.

#include <functional>

class QDialog;

namespace velto::module {
struct ModuleContext;
}

namespace velto::journal {

using ShowJournalForm = std::function<void(QDialog&)>;

// The menu item whose write right the GL set-up forms need.
inline constexpr const char* kGlSetupRight = "GeneralLedger1";

void OpenJournalDialog(module::ModuleContext& ctx, const ShowJournalForm& show);      // "GLREPORT"
void OpenGlAccounts(module::ModuleContext& ctx, const ShowJournalForm& show);         // "FORMGLTABLE"
void OpenGlLines(module::ModuleContext& ctx, const ShowJournalForm& show);            // "FORMLINE"
void OpenGlLineAccounts(module::ModuleContext& ctx, const ShowJournalForm& show);     // "FORMGL", "FORMGL2", "FORMGL3"
void OpenGlItemCostCentres(module::ModuleContext& ctx, const ShowJournalForm& show);  // "GLTYPE"
void OpenGlPayItemAccounts(module::ModuleContext& ctx, const ShowJournalForm& show);  // "GLPAYITEM"
void OpenGlSupplementary(module::ModuleContext& ctx, const ShowJournalForm& show);    // "GLSUPP"
void OpenCostCentreCodes(module::ModuleContext& ctx, const ShowJournalForm& show);    // "GLCOST", "GLCOST2"
void OpenExchangeRates(module::ModuleContext& ctx, const ShowJournalForm& show);      // "EXRATE"

} // namespace velto::journal
