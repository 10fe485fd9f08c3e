/*
 * Reads one status and one assignee's leads a page at a time and keeps them in `rows_`. `loadOnce`
 * notes a generation, reads, and passes the page to `applyPage` if `endLoad` still finds that
 * generation current. `changed()` marks the start and the end of a load, so a view that redraws on
 * it follows both.
 */
#include "tavrolinde_mobile/src/screens/vehicles/leads_inbox_list_p.h"

#include "tavrolinde_mobile/src/state/vehicle_leads.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>

#include <exception>
#include <memory>

namespace tavro {

VehicleLeadsList::VehicleLeadsList(ProviderContainer &container, QString status, std::optional<QString> assignee, QObject *parent)
    : VehiclePagedList(QStringLiteral("vehicles.leads"), parent), container_(container), status_(std::move(status)),
      assignee_(assignee && !assignee->isEmpty() ? std::move(assignee) : std::nullopt) {}

QCoro::Task<void> VehicleLeadsList::loadOnce(bool firstPage) {
  const QPointer<VehicleLeadsList> self(this);
  const quint64 generation = beginLoad();
  if (firstPage) firstLoad_ = rows_.isEmpty();
  emit changed();
  const QString status = status_;
  const std::optional<QString> assignee = assignee_;
  const Cursors asked = cursorsFor(firstPage);
  const std::optional<VehicleListPage<VehicleLeadRow>> read =
      co_await readVehicleLeadsPage(container_, status, assignee, asked.server, asked.local, kPageSize);
  // The list may have been deleted during the read, so no member is touched before this check.
  if (!self) co_return;
  std::optional<Fetched<VehicleLeadRow>> page = fetched(read, firstPage, asked);
  const bool current = endLoad(generation);
  firstLoad_ = false;
  if (!current) {
    // A newer first page was asked for meanwhile: this page is older than what it asked for.
    emit changed();
    co_return;
  }
  if (!page) {
    // A failed later page, or a failed refresh over rows already held, leaves those rows on show.
    unavailable_ = firstPage && rows_.isEmpty();
    emit changed();
    co_return;
  }
  applyPage(std::move(page->rows), std::move(page->cursor), page->source, page->replaces);
}

void VehicleLeadsList::applyPage(QList<VehicleLeadRow> rows, std::optional<QString> cursor, Source source, bool replace) {
  mergePage(rows_, rows, replace);
  keepCursor(std::move(cursor), source);
  firstLoad_ = false;
  unavailable_ = false;
  emit changed();
}

}  // namespace tavro
