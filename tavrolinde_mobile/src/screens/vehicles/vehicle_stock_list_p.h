// The widget classes of vehicle_stock_list.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_stock_list.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_paged_list_p.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>
#include <optional>

namespace tavro {

class VehicleStockList final : public VehiclePagedList {
  Q_OBJECT

 public:
  explicit VehicleStockList(ProviderContainer &container, QObject *parent = nullptr);

  const QList<VehicleUnitRow> &units() const { return units_; }
  const QHash<QString, QString> &productNames() const { return productNames_; }
  const VehicleStockFilters &filters() const { return filters_; }
  bool isLoading() const { return loading_; }
  bool hasFailed() const { return failed_; }

  // Sets the filters at once and asks for the first page.
  void setFilters(const VehicleStockFilters &filters);
  // Reads the unit again from the mirror and puts it in its place (kept as it was when it cannot be read).
  void reloadUnit(const QString &unitId);

 private:
  QCoro::Task<void> loadOnce(bool firstPage) override;
  void applyPage(QList<VehicleUnitRow> rows, std::optional<QString> cursor, Source source, bool replace);
  void resolveProductNames();

  ProviderContainer &container_;
  QList<VehicleUnitRow> units_;
  QHash<QString, QString> productNames_;
  VehicleStockFilters filters_;
  bool loading_ = true;
  bool failed_ = false;
};

}  // namespace tavro
