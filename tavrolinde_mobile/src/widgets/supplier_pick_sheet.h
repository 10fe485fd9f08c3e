// The supplier picker: the control kit's selection picker over the server's suppliers.
#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;

struct SupplierPick {
  QString id;
  QString name;
  bool operator==(const SupplierPick &) const = default;
};

// Loads the active suppliers ("/api/suppliers?limit=200&status=active") and opens the picker over them;
// the pick, or none when the sheet is dismissed or the suppliers cannot be loaded.
QCoro::Task<std::optional<SupplierPick>> showSupplierPickSheet(ProviderContainer &container, QWidget *context);

}  // namespace tavro
