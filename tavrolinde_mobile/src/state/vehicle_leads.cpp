/*
 * Lists leads, reads the staff they can be assigned to, and queues new leads and changes to them.
 * A server page is written to the mirror and read back from it, then filtered once more, because
 * the mirror may already hold changes the server has not seen. If the server path fails in any
 * way, the mirror answers with its own page and cursor. Creates and updates go through the
 * repository and the outbox, and faults thrown there reach the caller, unlike those in the reads.
 */
#include "tavrolinde_mobile/src/state/vehicle_leads.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"
#include "tavrolinde_mobile/src/net/users_client.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

namespace {

// Whether a lead as the mirror holds it falls under the tab's status and the assignee filter.
bool leadBelongs(const VehicleLeadRow &lead, const QString &status, const std::optional<QString> &assignee) {
  // An empty status stands for every status, so only the assignee is then compared.
  if (!status.isEmpty() && lead.status != status) return false;
  if (!assignee) return true;
  // "unassigned" is a reserved word of the filter, not a user id. With it, a lead held by "u7" is
  // out and a lead without an assignee is in; with the filter "u7" it is the other way round.
  if (*assignee == QLatin1String("unassigned")) return !lead.assignedUserId;
  // Both sides are optionals and the filter is known to be set here, so a lead without an assignee
  // never matches.
  return lead.assignedUserId == assignee;
}

}  // namespace

QCoro::Task<std::optional<VehicleListPage<VehicleLeadRow>>> readVehicleLeadsPage(ProviderContainer &container, QString status,
                                                                                 std::optional<QString> assignee,
                                                                                 std::optional<QString> serverCursor,
                                                                                 std::optional<QString> localCursor, int pageSize) {
  const std::shared_ptr<VehicleClient> client = container.read(vehicleClientProvider);
  const std::shared_ptr<VehicleLeadsRepository> mirror = container.read(vehicleLeadsRepositoryProvider);
  if (client && mirror) {
    try {
      const Result<VehiclePage<VehicleLeadDto>, VehicleApiError> answer = co_await client->listLeads(assignee, serverCursor, status);
      if (answer.isOk()) {
        // Written through whether or not the list is still shown.
        VehicleListPage<VehicleLeadRow> page;
        if (!serverCursor) {
          if (const std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider))) {
            // The unsent leads get the same status and assignee as the server request, so that a
            // lead logged here leads only the lists it belongs to.
            VehicleLeadListOptions options;
            options.status = status;
            options.assignedUserId = assignee;
            page.rows = unsentVehicleLeadCreates(*database, mirror->workspaceId(), options);
          }
        }
        mirror->upsertPageFromList(answer.value().items);
        // The result can be shorter than the server's page: of 20 leads with 3 moved elsewhere on
        // this device, 17 remain. The cursor is still the server's, so a short or even empty page
        // does not mean the list has ended.
        for (const VehicleLeadDto &lead : answer.value().items) {
          if (lead.id.isEmpty()) continue;
          std::optional<VehicleLeadRow> row = mirror->findById(lead.id);
          // A lead moved or handed over here and not yet sent has left this tab or filter, whatever the
          // server's older copy says.
          if (row && leadBelongs(*row, status, assignee)) page.rows.append(std::move(*row));
        }
        page.cursor = answer.value().nextCursor;
        page.source = VehiclePageSource::server;
        co_return page;
      }
    } catch (const std::exception &) {
      // A failing mirror or API client: the mirror is read below, as for any failed call.
    }
  }
  if (!mirror) co_return std::nullopt;
  try {
    VehicleLeadListOptions options;
    options.status = status;
    options.assignedUserId = assignee;
    options.cursor = std::move(localCursor);
    // The page size reaches only this local read; the server call above is made without it.
    // Likewise only localCursor is used here, since the server's cursor means nothing to the
    // mirror.
    const VehicleLeadPage local = mirror->listLeads(pageSize, options);
    co_return VehicleListPage<VehicleLeadRow>{local.rows, local.nextCursor, VehiclePageSource::local};
  } catch (const std::exception &) {
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QList<User>>> readVehicleLeadStaff(ProviderContainer &container) {
  const std::shared_ptr<UsersClient> users = container.read(usersClientProvider);
  if (!users) co_return std::nullopt;
  // Held as an optional so that it can be filled inside the try and used after it. The catch
  // returns, so past that point it always has a value and is read without a test.
  std::optional<Result<UsersPage, UsersError>> answer;
  try {
    answer = co_await users->listUsers(100, UserStatus::active);
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
  // A refused request and a thrown one both end as none, which keeps them apart from an empty
  // list, the answer when there are no active users.
  if (!answer->isOk()) co_return std::nullopt;
  co_return answer->value().users;
}

// None means the mirror or the outbox was absent and nothing was tried. A lead the repository
// turns down comes back as the error inside the Result, otherwise the Result holds its text.
std::optional<Result<QString, VehicleLeadError>> logVehicleLead(ProviderContainer &container, const VehicleLeadCreate &lead) {
  const std::shared_ptr<VehicleLeadsRepository> leads = container.read(vehicleLeadsRepositoryProvider);
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  if (!leads || !outbox) return std::nullopt;
  return leads->enqueueCreate(*outbox, lead);
}

// Status and assignee are passed on as given, unset ones included. True means the change was
// handed to the repository, not that the server has taken it; until then leadBelongs keeps the
// lead out of lists it has left.
bool moveVehicleLead(ProviderContainer &container, const QString &leadId, const std::optional<QString> &status,
                     const std::optional<QString> &assignee) {
  const std::shared_ptr<VehicleLeadsRepository> leads = container.read(vehicleLeadsRepositoryProvider);
  const std::shared_ptr<OutboxWriter> outbox = container.read(outboxWriterProvider);
  if (!leads || !outbox) return false;
  leads->enqueueUpdate(*outbox, leadId, status, assignee);
  return true;
}

}  // namespace tavro
