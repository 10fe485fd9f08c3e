// "/home/inventory/distribution/new": drafts a distribution order, batches of one source branch (normally a
// warehouse or distribution centre) each sent to its own destination branch in its own quantity. The
// draft is created on the server and moves no stock until it is finalized from the list.
#pragma once

#include "tavrolinde_mobile/src/db/distribution_batches.h"
#include "tavrolinde_mobile/src/net/branch.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct DistributionDraftLine {
  QString batchId;
  QString productName;  // the batch id when the product has no name
  QString batchNo;
  qint64 stockQty = 0;
  std::optional<QString> destinationId;
  qint64 qty = 1;  // thousandths of `weighedUnit` for a weighed product
  std::optional<QString> weighedUnit;
  bool qtyUnreadable = false;  // the field holds a weight that cannot be read
};

// The source of this build: the pick when listed; else the first warehouse or distribution centre; else
// the current branch when listed; else the first branch; none for an empty list.
std::optional<QString> resolveDistributionSource(const QList<Branch> &active, const std::optional<QString> &pick,
                                                 const std::optional<QString> &contextBranchId);
// The first line that cannot be sent, as its message; none when every line can.
std::optional<QString> distributionLineProblem(const QList<DistributionDraftLine> &lines, const QString &source, bool bn);

}  // namespace tavro
