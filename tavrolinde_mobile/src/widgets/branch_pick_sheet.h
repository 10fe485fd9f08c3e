// The sheet from which a form picks one of the workspace's active branches (goods receipts, purchase
// orders, promotions). It offers only the workspace's own branches: when they cannot be read it says so and
// offers a retry, never a list of sample branches to pick from.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace tavro {

struct BranchPick {
  QString id;
  QString name;

  bool operator==(const BranchPick &) const = default;
};

// Opens the sheet on the window of `context`; empty when the user closed it without choosing. It opens in
// the language in force at `context` and follows a language switched while it is open.
QCoro::Task<std::optional<BranchPick>> showBranchPickSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
