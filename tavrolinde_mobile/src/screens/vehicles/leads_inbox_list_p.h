// The leads one tab of the leads inbox shows, for one status and one assignee, and how they are paged: pages
// of 30 from the server, each lead written through to the device's mirror and read back from it (so the
// below-floor hint comes from the mirrored units, and a lead changed here and not yet sent keeps its own
// values), or pages of the mirror itself when the server cannot be asked or fails.
//
// Paging rules, as for the bookings list:
// - One page load at a time. A first-page request (a pull-down, "Retry", the reload after an assign or a
//   move) that arrives while a load runs is kept, the latest only, and runs when that load ends; the running
//   load's page is then not shown. A next-page request during a load is dropped.
// - A cursor goes back only to the source that made it. When the next page must come from the other source,
//   the list starts again from that source's first page and replaces the rows.
// - A server's first page is led by the leads created on this device that the server has not received.
// - No lead id shows twice.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_lead_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class VehicleLeadsList final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 30;
  enum class Source { none, server, local };

  // `assignee`: none for every lead, "unassigned", or a user id.
  VehicleLeadsList(ProviderContainer &container, QString status, std::optional<QString> assignee, QObject *parent = nullptr);

  const QString &status() const { return status_; }
  const std::optional<QString> &assignee() const { return assignee_; }
  const QList<VehicleLeadRow> &rows() const { return rows_; }
  bool isFirstLoad() const { return firstLoad_; }
  // No local store to read: the first load found nothing to show.
  bool isUnavailable() const { return unavailable_; }
  bool hasMore() const { return hasMore_; }
  bool isInFlight() const { return inFlight_; }
  Source cursorSource() const { return cursorSource_; }

  void requestFirstPage();
  // Dropped while a load runs or on the last page.
  void requestNextPage();
  // Asks for the first page and completes once the loads it joins have ended.
  QCoro::Task<void> reload();

  // Applies one fetched page as a load would; for the benchmark of a page over a large mirror.
  void applyPage(QList<VehicleLeadRow> rows, std::optional<QString> cursor, Source source, bool replace);

 signals:
  void changed();
  void loadsEnded();

 private:
  QCoro::Task<void> runLoads(bool firstPage);
  QCoro::Task<void> loadOnce(bool firstPage);

  ProviderContainer &container_;
  QString status_;
  std::optional<QString> assignee_;
  QList<VehicleLeadRow> rows_;
  std::optional<QString> cursor_;
  Source cursorSource_ = Source::none;
  bool hasMore_ = false;
  bool firstLoad_ = true;
  bool inFlight_ = false;
  bool unavailable_ = false;
  quint64 firstPageGeneration_ = 0;
  bool firstPageQueued_ = false;
};

}  // namespace tavro
