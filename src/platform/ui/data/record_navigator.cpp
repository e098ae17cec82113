#include "platform/ui/data/record_navigator.h"

#include "platform/ui/data/record_controller.h"

#include <QHBoxLayout>

namespace velto::ui {

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    first_ = make("btnFirst", QStringLiteral("|<"));
    prior_ = make("btnPrior", QStringLiteral("<"));
    next_ = make("btnNext", QStringLiteral(">"));
    last_ = make("btnLast", QStringLiteral(">|"));
    new_ = make("btnNew", QStringLiteral("&New"));
    edit_ = make("btnEdit", QStringLiteral("&Edit"));
    save_ = make("btnSave", QStringLiteral("&Save"));
    cancel_ = make("btnCancel", QStringLiteral("&Cancel"));
    delete_ = make("btnDelete", QStringLiteral("&Delete"));
    for (QPushButton* b : {first_, prior_, next_, last_, new_, edit_, save_, cancel_, delete_}) lay->addWidget(b);
    lay->addStretch(1);
    connect(first_, &QPushButton::clicked, this, [this] { if (c_) c_->first(); });
    connect(prior_, &QPushButton::clicked, this, [this] { if (c_) c_->prior(); });
    connect(next_, &QPushButton::clicked, this, [this] { if (c_) c_->next(); });
    connect(last_, &QPushButton::clicked, this, [this] { if (c_) c_->last(); });
    connect(new_, &QPushButton::clicked, this, [this] { if (c_) c_->append(); });
    connect(edit_, &QPushButton::clicked, this, [this] { if (c_) c_->edit(); });
    connect(save_, &QPushButton::clicked, this, [this] { if (c_) c_->post(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { if (c_) c_->cancel(); });
    connect(delete_, &QPushButton::clicked, this, [this] { if (c_) c_->remove(deleteQuestion_); });
    updateState();
}

QPushButton* RecordNavigator::make(const char* name, const QString& text)
{
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

void RecordNavigator::setController(RecordController* c)
{
    c_ = c;
    updateState();
}

void RecordNavigator::updateState()
{
    const bool has = c_ != nullptr;
    const bool editing = has && c_->isEditing();
    const bool write = has && c_->rights().write;
    const bool del = has && c_->rights().remove;
    const bool hasRow = has && c_->currentRow() >= 0;
    new_->setVisible(write);
    edit_->setVisible(write);
    save_->setVisible(write);
    cancel_->setVisible(write);
    delete_->setVisible(del);
    first_->setEnabled(has && !c_->atFirst());
    prior_->setEnabled(has && !c_->atFirst());
    next_->setEnabled(has && !c_->atLast());
    last_->setEnabled(has && !c_->atLast());
    new_->setEnabled(write && !editing);
    edit_->setEnabled(write && !editing && hasRow);
    save_->setEnabled(write && editing);
    cancel_->setEnabled(write && editing);
    delete_->setEnabled(del && hasRow && !editing);
}

} // namespace velto::ui
