/*
 * Loads the list of catalogue alerts one page at a time and keeps it in the controller's state,
 * with the chosen filter held in a provider of its own. A refresh fetches page 1 and replaces the
 * list, while loadMore fetches the following page and appends it. Both go through fetchPage, and
 * both compare a generation number after their wait, so an answer that a newer refresh has
 * overtaken changes nothing. A listener on the filter provider starts the refresh when the filter
 * changes.
 */
#include "tavrolinde_mobile/src/state/catalog_alerts_list.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

QString catalogAlertsFilterName(CatalogAlertsFilter filter) {
  switch (filter) {
    case CatalogAlertsFilter::all: break;
    case CatalogAlertsFilter::mrpCorrections: return QStringLiteral("CatalogAlertsFilter.mrpCorrections");
    case CatalogAlertsFilter::recalls: return QStringLiteral("CatalogAlertsFilter.recalls");
  }
  return QStringLiteral("CatalogAlertsFilter.all");
}

std::optional<QString> catalogAlertsFilterKinds(CatalogAlertsFilter filter) {
  switch (filter) {
    case CatalogAlertsFilter::all: break;
    case CatalogAlertsFilter::mrpCorrections: return QStringLiteral("mrp_corrected");
    case CatalogAlertsFilter::recalls: return QStringLiteral("recall");
  }
  return std::nullopt;
}

// The filter is read once, before the wait, so the request carries the filter in force when the
// load began. Without a client the answer is an empty page 1 with total 0, which refresh shows as
// a loaded, empty list rather than an error.
QCoro::Task<Result<CatalogAlertsPage, QString>> CatalogAlertsController::fetchPage(qint64 page) {
  const CatalogAlertsFilter filter = ref_.read(catalogAlertsFilterProvider);
  const std::shared_ptr<CatalogAlertsClient> client = ref_.read(catalogAlertsClientProvider);
  if (!client) co_return Ok(CatalogAlertsPage{{}, 1, 0});
  const Result<CatalogAlertsPage, CatalogAlertsError> answer =
      co_await client->fetchAlerts(catalogAlertsFilterKinds(filter), int(page));
  if (answer.isErr()) co_return Err(answer.error().message());
  co_return Ok(answer.value());
}

QCoro::Task<void> CatalogAlertsController::refresh() {
  const auto alive = keepAlive();
  // Only refresh raises the generation; loadMore just remembers it, so a refresh overtakes a
  // running loadMore but never the other way round.
  const quint64 generation = ++generation_;
  CatalogAlertsState loading = state();
  loading.isLoading = true;
  loading.isLoadingMore = false;  // a further page still running is superseded
  loading.error.reset();
  setState(std::move(loading));
  const Result<CatalogAlertsPage, QString> outcome = co_await fetchPage(1);
  if (!mounted() || generation != generation_) co_return;
  if (outcome.isErr()) {
    // A failed refresh keeps the items, page and total already shown and adds only the error.
    CatalogAlertsState failed = state();
    failed.isLoading = false;
    failed.error = outcome.error();
    setState(std::move(failed));
    co_return;
  }
  const CatalogAlertsPage &page = outcome.value();
  CatalogAlertsState next;
  next.items = page.items;
  next.hasLoaded = true;
  next.page = page.page;
  next.total = page.total;
  // With 30 items of 75 there is more. An empty page ends the list whatever the total says, so
  // loadMore cannot keep asking for nothing.
  next.hasMore = !page.items.isEmpty() && page.items.size() < page.total;
  setState(std::move(next));
}

QCoro::Task<void> CatalogAlertsController::loadMore() {
  const auto alive = keepAlive();
  const CatalogAlertsState &now = state();
  if (now.isLoading || now.isLoadingMore || !now.hasMore) co_return;
  if (!now.hasLoaded) {
    co_await refresh();
    co_return;
  }
  const quint64 generation = generation_;
  const qint64 wanted = now.page + 1;
  CatalogAlertsState loading = now;
  loading.isLoadingMore = true;
  loading.error.reset();
  setState(std::move(loading));
  const Result<CatalogAlertsPage, QString> outcome = co_await fetchPage(wanted);
  if (!mounted() || generation != generation_) co_return;
  CatalogAlertsState next = state();
  next.isLoadingMore = false;
  if (outcome.isErr()) {
    next.error = outcome.error();
    setState(std::move(next));
    co_return;
  }
  const CatalogAlertsPage &page = outcome.value();
  // Counted before the append, since the new items would otherwise count twice: 30 held plus 30
  // new of 75 leaves more, 60 plus 15 does not.
  next.hasMore = !page.items.isEmpty() && next.items.size() + page.items.size() < page.total;
  next.items.append(page.items);
  next.page = page.page;
  next.total = page.total;
  setState(std::move(next));
}

const StateProvider<CatalogAlertsFilter> catalogAlertsFilterProvider{
    QStringLiteral("catalogAlertsFilterProvider"), [](Ref &) { return CatalogAlertsFilter::all; }};

const StateNotifierProvider<CatalogAlertsController> catalogAlertsControllerProvider{
    QStringLiteral("catalogAlertsControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<CatalogAlertsController>(ref);
      // Held weakly, so the listener does not keep the controller alive.
      const std::weak_ptr<CatalogAlertsController> weak = controller;
      ref.listen(catalogAlertsFilterProvider,
                 [weak](const std::optional<CatalogAlertsFilter> &previous, const CatalogAlertsFilter &next) {
                   if (previous && *previous == next) return;
                   if (const auto live = weak.lock(); live && live->mounted()) fireAndForget(live->refresh(), QStringLiteral("catalog_alerts.filter"));
                 });
      return controller;
    }};

}  // namespace tavro
