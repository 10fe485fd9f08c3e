/*
 * Requests one page of a server list and turns the answer into records. fetchWorkerListPage takes
 * the current API client, has workerListUrl build the request path, and picks the records out of
 * either of two answer shapes. workerListLimit reads the page size from the same source path, so
 * the guess about a further page rests on the limit that was requested. Nothing is kept between
 * calls: the page number comes in with the query.
 */
#include "tavrolinde_mobile/src/state/worker_list_page.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <memory>

namespace tavro {

namespace {

QString encodedListParameter(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// The start of a calendar day in Dhaka, in Unix seconds.
qint64 dhakaListDayStart(QDate day) {
  // The day's midnight is first taken as if it were UTC. Dhaka is ahead of UTC, so its own
  // midnight comes earlier and the offset is subtracted: a day there starts at 18:00 UTC of the
  // day before.
  return QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - kDhakaOffsetSeconds;
}

}  // namespace

QString workerListUrl(const WorkerListSource &source, const WorkerListQuery &q) {
  // A path that already has a query is continued with "&": "/x?limit=20" gives
  // "/x?limit=20&page=2", while "/x" gives "/x?page=2".
  QString url = source.path + (source.path.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) +
                QStringLiteral("page=") + QString::number(q.page);
  if (source.searchable && !q.query.isEmpty()) url += QStringLiteral("&q=") + encodedListParameter(q.query);
  // Only the value is encoded; statusKey goes in as it stands and must already fit a query string.
  // A present but empty status is still sent, unlike an empty search text.
  if (q.statusValue) url += QLatin1Char('&') + q.statusKey + QLatin1Char('=') + encodedListParameter(*q.statusValue);
  if (source.supplierFilter && q.supplierId) url += QStringLiteral("&supplier_id=") + encodedListParameter(*q.supplierId);
  if (source.dateFilter) {
    if (q.from) url += QStringLiteral("&from=") + QString::number(dhakaListDayStart(*q.from));
    // One day is added so that the last day counts in full: with `from` and `to` on the same day
    // the two values lie 86400 seconds apart.
    if (q.to) url += QStringLiteral("&to=") + QString::number(dhakaListDayStart(*q.to) + 86400);
  }
  return url;
}

int workerListLimit(const QString &path) {
  // The leading [?&] keeps a longer name such as "page_limit=10" from matching.
  static const QRegularExpression pattern(QStringLiteral("[?&]limit=(\\d+)"));
  const QRegularExpressionMatch match = pattern.match(path);
  if (!match.hasMatch()) return 50;
  bool ok = false;
  const int limit = match.captured(1).toInt(&ok);
  // Digits too large for an int fail the conversion and fall back to 50.
  return ok ? limit : 50;
}

QCoro::Task<WorkerListPage> fetchWorkerListPage(ProviderContainer &container, WorkerListSource source, WorkerListQuery query) {
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  if (!client) throw StateError("no active workspace");
  const int limit = workerListLimit(source.path);
  const ApiResult result = co_await client->getJson(workerListUrl(source, query));
  if (!result.isOk()) throw result.error();
  // answer, data and items all point into result, which must therefore outlive the loop; the
  // records are copied out.
  const Json &answer = result.value();
  WorkerListPage out;
  const Json *data = findField(answer, "data");
  const bool dataIsObject = data && data->is_object();
  const Json *items = nullptr;
  if (dataIsObject) {
    const Json *inner = findField(*data, "items");
    if (inner && inner->is_array()) items = inner;
  }
  if (!items) {
    const Json *outer = findField(answer, "items");
    if (outer && outer->is_array()) items = outer;
  }
  if (items) {
    for (const Json &item : *items) {
      if (item.is_object()) out.items.push_back(item);
    }
  }
  // The flag is looked up beside "data.items" whenever data is an object, even if the records came
  // from the outer "items".
  const Json *more = dataIsObject ? findField(*data, "has_more") : findField(answer, "has_more");
  // Without a boolean flag the count decides: at a limit of 50, 50 records promise another page
  // and 49 end the list. A list of exactly 50 thus costs one more, empty request.
  out.hasMore = more && more->is_boolean() ? more->get<bool>() : int(out.items.size()) >= limit;
  co_return out;
}

}  // namespace tavro
