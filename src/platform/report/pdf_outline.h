#pragma once
// The bookmarks of a saved report: one node per group the report's outline
// element opens, with a node for each of the group's pages beneath, so that
// a reader jumps to a department of a long register. Qt's PDF writer makes
// no outline; the saved file is rewritten with one.

#include "platform/report/report.h"

#include <QList>
#include <QString>

namespace velto::report {

struct OutlineNode {
    QString title;
    QList<int> pages;   // zero-based, in order
};

// The nodes of a laid-out document: each printed text of its outline
// element opens a node on that page (a text repeated at the top of a
// continued page does not); the pages up to the next node's belong to it.
// Pages before the first node belong to none.
QList<OutlineNode> OutlineOf(const Document& doc);

// Rewrites the PDF at path with the nodes as its bookmarks, shown when the
// file opens. Throws ReportError when the file cannot be read or written.
void AddPdfOutline(const QString& path, const QList<OutlineNode>& nodes);

} // namespace velto::report
