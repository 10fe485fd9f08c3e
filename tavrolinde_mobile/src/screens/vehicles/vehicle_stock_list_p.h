// The widget classes of vehicle_stock_list.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_stock_list.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <optional>

namespace tavro {

class VehicleStockList final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 30;
  enum class Source { none, server, local };

  explicit VehicleStockList(ProviderContainer &container, QObject *parent = nullptr);

  const QList<VehicleUnitRow> &units() const { return units_; }
  const QHash<QString, QString> &productNames() const { return productNames_; }
  const VehicleStockFilters &filters() const { return filters_; }
  bool isLoading() const { return loading_; }
  bool hasFailed() const { return failed_; }
  bool hasMore() const { return hasMore_; }
  bool isInFlight() const { return inFlight_; }
  // Where the kept cursor came from.
  Source cursorSource() const { return cursorSource_; }

  // Sets the filters at once and asks for the first page.
  void setFilters(const VehicleStockFilters &filters);
  void requestFirstPage();
  // Dropped while a load runs or on the last page.
  void requestNextPage();
  // Reads the unit again from the mirror and puts it in its place (kept as it was when it cannot be read).
  void reloadUnit(const QString &unitId);

 signals:
  void changed();

 private:
  QCoro::Task<void> runLoads(bool firstPage);
  QCoro::Task<void> loadOnce(bool firstPage);
  void applyPage(QList<VehicleUnitRow> rows, std::optional<QString> cursor, Source source, bool replace);
  void resolveProductNames();

  ProviderContainer &container_;
  QList<VehicleUnitRow> units_;
  QHash<QString, QString> productNames_;
  VehicleStockFilters filters_;
  std::optional<QString> cursor_;
  Source cursorSource_ = Source::none;
  bool hasMore_ = false;
  bool loading_ = true;
  bool inFlight_ = false;
  bool failed_ = false;
  // Raised by every first-page request; a load whose request is no longer the latest is not shown.
  quint64 firstPageGeneration_ = 0;
  bool firstPageQueued_ = false;
};

}  // namespace tavro
