#include "platform/ui/data/detail_link.h"

#include "platform/error.h"
#include "platform/ui/data/record_controller.h"

namespace velto::ui {

DetailLink::DetailLink(RecordController& master, RecordController& detail, const QStringList& masterFields,
                       const QStringList& detailFields, QObject* parent)
    : QObject(parent), master_(master), detail_(detail), masterFields_(masterFields), detailFields_(detailFields)
{
    if (masterFields_.size() != detailFields_.size() || masterFields_.isEmpty())
        throw velto::Error(QStringLiteral("Master and detail link columns do not match"));
    connect(&master_, &RecordController::currentChanged, this, [this](int) { follow(); });
    connect(&master_, &RecordController::posted, this, [this](qint64) { follow(); });
    connect(&detail_, &RecordController::appended, this, [this] {
        for (int i = 0; i < detailFields_.size(); ++i)
            detail_.cursor().setValue(detailFields_[i], master_.cursor().value(masterFields_[i]));
    });
    follow();
}

void DetailLink::follow()
{
    if (detail_.isEditing() && !detail_.post()) detail_.cancel();
    const bool hasMaster = master_.currentRow() >= 0 && !master_.isInserting();
    if (!hasMaster) {
        detail_.model().setEmpty(true);
    } else {
        QList<db::Value> key;
        for (const QString& f : masterFields_) key << master_.cursor().value(f);
        detail_.model().pager().setEmpty(false);
        detail_.model().setRange(key, key);
    }
    detail_.reload();
    detail_.first();
}

} // namespace velto::ui
