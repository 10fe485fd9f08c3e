// The supplier picker of every purchasing form: the workspace's active suppliers, narrowed by a name
// search on the server, and a new supplier added by name alone without leaving the form. The new supplier
// is queued through the outbox, so adding works offline; its id is then the temporary client id
// ("sup_tmp_" and a UUID) under which its creation was queued. Sample rows served while the server cannot
// be reached are never offered: the list then says it could not be loaded, with a retry.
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

// Opens the sheet on the window of `context` (a centred dialog on a wide window, else a draggable sheet);
// none when it is dismissed. The language is decided once, from the locale in force at `context`.
QCoro::Task<std::optional<SupplierPick>> showSupplierPickSheet(ProviderContainer &container, QWidget *context);

}  // namespace tavro
