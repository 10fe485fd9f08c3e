// One page of a generic server list (the More hub's sales, suppliers, purchase orders, ...): its request path
// with the list's search, status, supplier and date filters, and the records of the answer.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDate>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavro {

class ProviderContainer;

// What of a list's definition its requests read: the API path with its fixed query, and which filters it
// sends.
struct WorkerListSource {
  QString path;
  bool searchable = false;
  bool supplierFilter = false;
  bool dateFilter = false;
};

struct WorkerListQuery {
  int page = 1;
  QString query;
  std::optional<QString> statusValue;
  QString statusKey = QStringLiteral("status");
  std::optional<QString> supplierId;
  std::optional<QDate> from;
  std::optional<QDate> to;
};

// The request path of one page (the list's path, the page, then search, status, supplier and dates; the days
// as Dhaka's midnights, `to` the end of its day).
QString workerListUrl(const WorkerListSource &source, const WorkerListQuery &query);
// The page size: the path's "limit=" value, else 50.
int workerListLimit(const QString &path);

struct WorkerListPage {
  bool hasMore = false;
  std::vector<Json> items;
};

// Reads one page: the records under "data.items" (else "items"), objects only; more pages when the answer
// says "has_more", else when the page came full. Throws the client's AuthApiError when the request fails and
// StateError without an active workspace.
QCoro::Task<WorkerListPage> fetchWorkerListPage(ProviderContainer &container, WorkerListSource source, WorkerListQuery query);

}  // namespace tavro
