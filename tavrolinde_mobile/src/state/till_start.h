// What the till reads from and keeps on the device around its screen: whether the workspace has products of
// its own to sell and its catalogue has been pulled whole, the catalogue mirror of another workspace emptied
// and the demo catalogue of earlier releases removed, and the cart the cashier left (the draft), restored
// when the till opens and written when the program goes away in the middle of a sale.
#pragma once

#include "tavrolinde_mobile/src/db/drafts_repository.h"

#include <QString>

#include <memory>
#include <optional>

namespace tavro {

class AppDatabase;
class ProviderContainer;

// The workspace's own products on the device; the shared catalogue's reference rows are never sold, so they
// do not count. 0 when the database cannot be read.
qint64 tillOwnProductCount(AppDatabase &database);

// Whether a pull of the workspace's catalogue has finished on this device (its bookkeeping names the slug and
// the time; a pull under way names only the slug). False when the database cannot be read.
bool tillCatalogPulledFor(AppDatabase &database, const QString &workspaceSlug);

// Empties the catalogue mirror when it holds another workspace's rows, so the till never sells them; whether
// it did (false for this workspace's mirror, an empty one, and on any error).
bool clearForeignTillCatalog(AppDatabase &database, const QString &workspaceSlug);

// Removes the demo catalogue that earlier releases wrote, when its removal is due (once per device); whether
// there was one, so that the counter's searches are read again. A failure is reported and gives false.
bool purgeLegacyDemoCatalog(ProviderContainer &container, const std::shared_ptr<AppDatabase> &database);

// The workspace's draft rebuilt for the till: a product that is gone comes back as a placeholder named
// "(removed)", so its line is shown as lost rather than vanishing. A draft of which nothing comes back is
// deleted once read, or every start would show the same lost goods again. A failure is reported and gives none.
std::optional<DraftSnapshot> restoreTillDraft(ProviderContainer &container, const std::shared_ptr<AppDatabase> &database,
                                              const QString &workspaceSlug);

// Writes the till's cart and tenders as the active workspace's draft now (the debounced save flushed first);
// nothing without a workspace or with an empty sale. A failure leaves the last saved draft.
void saveTillDraftNow(ProviderContainer &container);

}  // namespace tavro
