#pragma once
// The per-item journal line builder of the GL line mode "T": one amount of
// a pay item of an employee completed from the chart of accounts (type,
// control, posting keys), the employee's free fields and the GL options
// (department, mappings, analysis codes), with its line texts, and merged
// into the line of its key or a new one.

#include "journal/builder_rules.h"
#include "journal/generic_poster.h"
#include "journal/reference_lines.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

namespace velto::journal {

class GlSetup;
class LineStore;
class SummaryJournal;
struct JournalOptions;

class LineBuilder {
public:
    struct Rules {
        bool trialBalance = false;
        bool deptOn = false;                  // IS_DEPT
        QString deptMapping;                  // DEPT_MAPPING
        QString costCentreMapping;            // COST_CENTRE_MAPPING
        QString companyMapping;               // COMPANY_MAPPING
        QString freeField;                    // FREEFIELD ("CHAR1")
        bool mapCostCentre = false;           // MAPCST
        bool allowanceCostCentreMapping = false; // ALLW_MAPPING_CTR
        bool foreignTextDepartment = false;   // FTFIELD names a column: a "P" line's department
        QDate payDate;                        // the period's last day
        LineBuilderVariants variants;         // the GL ID's rules
        PostingTexts texts;
    };
    static Rules RulesOf(const JournalOptions& options, bool trialBalance, const QDate& payDate,
                         const LineBuilderVariants& variants = {}, const PostingTexts& texts = {});

    LineBuilder(const Rules& rules, const GlSetup& setup, LineStore& store) : rules_(rules), setup_(setup), store_(store) {}

    // BuildJournalLine. char1Value: the pay record's column the CHAR1
    // option names (empty without the option). Gives the index of the line
    // the amount went to (-1: none).
    int post(const PosterEmployee& e, const PosterPosting& p, const std::optional<QString>& char1Value = std::nullopt);

    // What the rules kept over the run (the employees' codes for their
    // free fields).
    const BuilderRunState& state() const { return state_; }

    // PostOffsetJournalLine.
    void postOffset(const OffsetPosting& o, const QString& empCode);

    // The GL ID whose lines carry document numbers and references hands
    // every line to this poster once its posting key is known.
    void postReferencesTo(ReferenceLinePoster* poster, ReferenceSources sources)
    {
        reference_ = poster;
        referenceSources_ = std::move(sources);
    }

private:
    void postReference(const PosterEmployee& e, const PosterPosting& p, const BuilderFacts& f, const BuilderLine& l);

    Rules rules_;
    QHash<QString, int> offsetLines_;   // the offset lines by their key but the department
    BuilderRunState state_;
    ReferenceLinePoster* reference_ = nullptr;
    ReferenceSources referenceSources_;
    const GlSetup& setup_;
    LineStore& store_;
};

} // namespace velto::journal
