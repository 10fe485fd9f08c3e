#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_list.h"

#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>
#include <QSet>
#include <qcoro/qcorosignal.h>

#include <exception>
#include <memory>

namespace tavro {

namespace vehicle_leads_list_detail {

// The rows without those whose id came earlier (in `seen` or in the rows themselves).
QList<VehicleLeadRow> leadsWithoutRepeats(const QList<VehicleLeadRow> &rows, QSet<QString> seen = {}) {
  QList<VehicleLeadRow> kept;
  for (const VehicleLeadRow &row : rows) {
    if (seen.contains(row.id)) continue;
    seen.insert(row.id);
    kept.append(row);
  }
  return kept;
}

// Whether a lead as the mirror holds it falls under the tab's status and the assignee filter.
bool leadBelongs(const VehicleLeadRow &lead, const QString &status, const std::optional<QString> &assignee) {
  if (!status.isEmpty() && lead.status != status) return false;
  if (!assignee) return true;
  if (*assignee == QLatin1String("unassigned")) return !lead.assignedUserId;
  return lead.assignedUserId == assignee;
}

struct FetchedLeads {
  QList<VehicleLeadRow> rows;
  std::optional<QString> cursor;
  VehicleLeadsList::Source source = VehicleLeadsList::Source::none;
  bool replaces = false;
};

}  // namespace vehicle_leads_list_detail

using namespace vehicle_leads_list_detail;

VehicleLeadsList::VehicleLeadsList(ProviderContainer &container, QString status, std::optional<QString> assignee, QObject *parent)
    : QObject(parent), container_(container), status_(std::move(status)),
      assignee_(assignee && !assignee->isEmpty() ? std::move(assignee) : std::nullopt) {}

void VehicleLeadsList::requestFirstPage() {
  ++firstPageGeneration_;
  if (inFlight_) {
    firstPageQueued_ = true;
    return;
  }
  fireAndForget(runLoads(true), QStringLiteral("vehicles.leads-first-page"));
}

void VehicleLeadsList::requestNextPage() {
  if (inFlight_ || !hasMore_) return;
  fireAndForget(runLoads(false), QStringLiteral("vehicles.leads-next-page"));
}

QCoro::Task<void> VehicleLeadsList::reload() {
  requestFirstPage();
  // A load without a server to ask ends before requestFirstPage returns.
  if (inFlight_) co_await qCoro(this, &VehicleLeadsList::loadsEnded);
}

QCoro::Task<void> VehicleLeadsList::runLoads(bool firstPage) {
  const QPointer<VehicleLeadsList> self(this);
  co_await loadOnce(firstPage);
  while (self && firstPageQueued_) {
    firstPageQueued_ = false;
    co_await loadOnce(true);
  }
  if (self) emit loadsEnded();
}

QCoro::Task<void> VehicleLeadsList::loadOnce(bool firstPage) {
  const QPointer<VehicleLeadsList> self(this);
  inFlight_ = true;
  const quint64 generation = firstPageGeneration_;
  if (firstPage) firstLoad_ = rows_.isEmpty();
  emit changed();
  const QString status = status_;
  const std::optional<QString> assignee = assignee_;
  const std::shared_ptr<VehicleClient> client = container_.read(vehicleClientProvider);
  const std::shared_ptr<VehicleLeadsRepository> mirror = container_.read(vehicleLeadsRepositoryProvider);
  // A server cursor goes back to the server; after mirror pages the server is asked for its first page.
  const std::optional<QString> serverCursor = !firstPage && cursorSource_ == Source::server ? cursor_ : std::optional<QString>();
  const std::optional<QString> localCursor = !firstPage && cursorSource_ == Source::local ? cursor_ : std::optional<QString>();

  std::optional<FetchedLeads> fetched;
  if (client && mirror) {
    try {
      const Result<VehiclePage<VehicleLeadDto>, VehicleApiError> answer = co_await client->listLeads(assignee, serverCursor, status);
      if (answer.isOk()) {
        // Written through whether or not the list is still shown.
        FetchedLeads page;
        if (!serverCursor) {
          if (const std::shared_ptr<AppDatabase> database = readyAppDatabase(container_.read(appDatabaseProvider))) {
            VehicleLeadListOptions options;
            options.status = status;
            options.assignedUserId = assignee;
            page.rows = unsentVehicleLeadCreates(*database, mirror->workspaceId(), options);
          }
        }
        mirror->upsertPageFromList(answer.value().items);
        for (const VehicleLeadDto &lead : answer.value().items) {
          if (lead.id.isEmpty()) continue;
          std::optional<VehicleLeadRow> row = mirror->findById(lead.id);
          // A lead moved or handed over here and not yet sent has left this tab or filter, whatever the
          // server's older copy says.
          if (row && leadBelongs(*row, status, assignee)) page.rows.append(std::move(*row));
        }
        page.cursor = answer.value().nextCursor;
        page.source = Source::server;
        page.replaces = firstPage || !serverCursor;
        fetched = std::move(page);
      }
    } catch (const std::exception &) {
      // A failing mirror or API client: the mirror is read below, as for any failed call.
    }
  }
  if (!self) co_return;
  if (!fetched && mirror) {
    try {
      VehicleLeadListOptions options;
      options.status = status;
      options.assignedUserId = assignee;
      options.cursor = localCursor;
      const VehicleLeadPage local = mirror->listLeads(kPageSize, options);
      fetched = FetchedLeads{local.rows, local.nextCursor, Source::local, firstPage || !localCursor};
    } catch (const std::exception &) {
    }
  }
  inFlight_ = false;
  firstLoad_ = false;
  if (generation != firstPageGeneration_) {
    // A newer first page was asked for meanwhile: this page is older than what it asked for.
    emit changed();
    co_return;
  }
  if (!fetched) {
    unavailable_ = firstPage && rows_.isEmpty();
    emit changed();
    co_return;
  }
  applyPage(std::move(fetched->rows), std::move(fetched->cursor), fetched->source, fetched->replaces);
}

void VehicleLeadsList::applyPage(QList<VehicleLeadRow> rows, std::optional<QString> cursor, Source source, bool replace) {
  if (replace) {
    rows_ = leadsWithoutRepeats(rows);
  } else {
    QSet<QString> shown;
    for (const VehicleLeadRow &row : rows_) shown.insert(row.id);
    rows_ += leadsWithoutRepeats(rows, shown);
  }
  cursor_ = std::move(cursor);
  cursorSource_ = cursor_ ? source : Source::none;
  hasMore_ = cursor_.has_value();
  firstLoad_ = false;
  unavailable_ = false;
  emit changed();
}

}  // namespace tavro
