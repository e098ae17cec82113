#pragma once
// Master-detail: the detail controller shows the rows whose leading index
// columns equal the master row's link columns, follows every move of the
// master, and gives new detail rows the master's values. A pending detail
// edit is posted before the master moves on.

#include <QObject>
#include <QStringList>

namespace velto::ui {

class RecordController;

class DetailLink : public QObject {
    Q_OBJECT
public:
    // masterFields[i] feeds the detail's i-th index column (detailFields[i]).
    DetailLink(RecordController& master, RecordController& detail, const QStringList& masterFields,
               const QStringList& detailFields, QObject* parent = nullptr);
    // Shows the detail rows of the master's current row.
    void follow();

private:
    RecordController& master_;
    RecordController& detail_;
    QStringList masterFields_;
    QStringList detailFields_;
};

} // namespace velto::ui
