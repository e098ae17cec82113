#include "journal/forms/pgp_setup_form.h"

#include "journal/pgp_setup.h"
#include "platform/db/table.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velto::journal {

namespace pgp_setup_form {

QString pf(const char* s) { return QString::fromLatin1(s); }
const char* const kPassPhrase = "SENDERPASSPHRASE";

} // namespace pgp_setup_form

TFormPgpSetup::TFormPgpSetup(db::Database& db, ui::Prompt& prompt, bool writable,
                             std::function<QString(const QString&)> sealSecret, QWidget* parent)
    : GlSetupForm(db, prompt, writable, QStringLiteral("TFormPgpSetup"), QStringLiteral("PGP Setup"), parent),
      table_(PgpSetupTable(db)), seal_(std::move(sealSecret))
{
    using pgp_setup_form::pf;
    GlGridSpec s;
    s.table = table_;
    // PGPSETUP has no key: its rows come in the order they were made.
    s.index = PgpTableKeepsPassPhrase(table_) ? QString() : pf("SOURCEID");
    s.columns = {TextColumn("PARAMETER", "Parameter", 30), TextColumn("PGPEXEPATH", "Program", 40),
                 TextColumn("CLIENTPUBLICKEYID", "Recipient Key", 30), TextColumn("OUTPUTTO", "Output", 40)};
    if (!PgpTableKeepsPassPhrase(table_)) {
        s.columns.prepend(CodeColumn("SOURCEID", "Export Mode", 5));
        addGrid(s);
        return;
    }
    // The typed pass phrase goes sealed into the row being written.
    s.beforeWrite = [this](db::Table& row) {
        if (EditPassPhrase && !EditPassPhrase->text().isEmpty())
            row.setValue(QLatin1String(pgp_setup_form::kPassPhrase), SealedPgpPassPhrase(EditPassPhrase->text(), seal_));
    };
    addGrid(s);

    auto* line = new QWidget(this);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(pf("Sender's Pass Phrase"), line));
    EditPassPhrase = new QLineEdit(line);
    EditPassPhrase->setObjectName(pf("EditPassPhrase"));
    EditPassPhrase->setEchoMode(QLineEdit::Password);
    EditPassPhrase->setEnabled(writable);
    h->addWidget(EditPassPhrase, 1);
    BtnPassPhrase = new QPushButton(pf("Keep &Pass Phrase"), line);
    BtnPassPhrase->setObjectName(pf("BtnPassPhrase"));
    BtnPassPhrase->setAutoDefault(false);
    BtnPassPhrase->setEnabled(writable);
    h->addWidget(BtnPassPhrase);
    LabelPassPhrase = new QLabel(line);
    LabelPassPhrase->setObjectName(pf("LabelPassPhrase"));
    h->addWidget(LabelPassPhrase);
    addBodyWidget(line);

    connect(BtnPassPhrase, &QPushButton::clicked, this, [this] { keepPassPhrase(); });
    connect(&rows(), &ui::RecordController::posted, this, [this] {
        EditPassPhrase->clear();
        showPassPhraseState();
    });
    connect(&rows(), &ui::RecordController::currentChanged, this, [this] { showPassPhraseState(); });
    showPassPhraseState();
}

void TFormPgpSetup::keepPassPhrase()
{
    if (!writable() || EditPassPhrase->text().isEmpty())
        return;
    ui::RecordController& c = rows();
    // The encryptor reads the first row: with none yet the pass phrase
    // starts it.
    if (!c.isEditing() && !(c.rowCount() == 0 ? c.append() : c.edit()))
        return;
    try {
        c.cursor().setValue(QLatin1String(pgp_setup_form::kPassPhrase), SealedPgpPassPhrase(EditPassPhrase->text(), seal_));
    } catch (const Error& e) {
        prompt().error(e.message());
        return;
    }
    c.post();
}

void TFormPgpSetup::showPassPhraseState()
{
    const ui::RecordController& c = rows();
    const bool kept = c.rowCount() > 0 && !c.cursor().value(QLatin1String(pgp_setup_form::kPassPhrase)).asString().isEmpty();
    LabelPassPhrase->setText(kept ? QStringLiteral("A pass phrase is kept.") : QStringLiteral("No pass phrase is kept."));
}

} // namespace velto::journal
