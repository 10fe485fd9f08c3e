// The till's small shared values: the pharmacist on duty, the count of outbox rows not yet sent, the search
// box with its filters and results, the serialized-unit search, the stale-stock warnings of the last held
// cart restore, the validated-prescription flag, the compliance report of the cart and the attached
// customer. All live as long as the container; the derived ones are recomputed when what they read changes.
#pragma once

#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tavro {

class OutboxWriter;

// A held line whose batch now holds less than the line needs.
struct StaleStockWarning {
  QString batchId;
  QString productName;
  // Base units.
  qint64 needed = 0;
  qint64 available = 0;
  bool operator==(const StaleStockWarning &) const = default;
};

// What a restore could not put back as it was: held lines left out of the cart (their batch is gone), and
// serialized units on restored lines that are no longer in stock. Shown beside the stale-stock warnings.
struct RestoreShortfall {
  struct DroppedLine {
    QString productName;
    std::optional<QString> batchNo;
    qint64 qty = 0;
    bool operator==(const DroppedLine &) const = default;
  };
  QList<DroppedLine> droppedLines;
  QStringList unitsNotInStock;
  // The flat cart discount the held cart gave up; 0 for none.
  qint64 droppedCartDiscountMinor = 0;
  // The lines came from the crash-recovery draft, not from a held cart.
  bool fromDraft = false;
  bool isEmpty() const { return droppedLines.isEmpty() && unitsNotInStock.isEmpty() && droppedCartDiscountMinor <= 0; }
  bool operator==(const RestoreShortfall &) const = default;
};

// The customer attached to the sale at the till, as the attach sheet found or created it.
struct PosAttachedCustomer {
  QString id;
  // The customer's name in the language active when attached (the phone when the name is empty).
  QString displayName;
  QString phone{};
  std::optional<QString> email{};
  // Negative: the customer owes the shop.
  qint64 onAccountBalanceMinor = 0;
  // The credit limit; 0 means no credit.
  qint64 onAccountLimitMinor = 0;
  // The balance came live from the server (not from the device's cache).
  bool fresh = false;
  // What the device's unsent sales charge on the account that the balance does not hold yet: the credit
  // limit counts it.
  qint64 queuedOnAccountMinor = 0;
  // Suspended on the shop's books (or by a suspend this device queued): no new sale goes on the account,
  // though the customer may still pay by any other tender.
  bool suspended = false;
  bool operator==(const PosAttachedCustomer &) const = default;
};

// Writes the pharmacist on duty.
class PosState {
 public:
  explicit PosState(ProviderContainer &container) : container_(container) {}
  // False, and nothing changed, unless the grade reads A, B or C in any case.
  bool setPharmacist(const QString &displayName, const QString &grade, const QString &role, const QString &userId);
  void clearPharmacist();

 private:
  ProviderContainer &container_;
};
extern const Provider<std::shared_ptr<PosState>> posStateProvider;

// The active workspace's records with a row still waiting to go (a sale with its lines and tenders is one);
// 0 without a workspace.
class OutboxCounterNotifier : public StateNotifier<qint64> {
 public:
  OutboxCounterNotifier(std::shared_ptr<OutboxWriter> writer, std::optional<QString> workspaceId);
  void refresh();

 private:
  qint64 count() const;
  std::shared_ptr<OutboxWriter> writer_;
  std::optional<QString> workspaceId_;
};
// Rebuilt (and counted again) after a drain report, an outbox writer change and a workspace change.
extern const StateNotifierProvider<OutboxCounterNotifier> outboxCounterProvider;

inline const StateProvider<QString> productSearchTermProvider{QStringLiteral("productSearchTermProvider"),
                                                              [](Ref &) { return QString(); }};
inline const StateProvider<bool> posInStockOnlyProvider{QStringLiteral("posInStockOnlyProvider"),
                                                        [](Ref &) { return false; }};
inline const StateProvider<std::optional<QString>> posCategoryFilterProvider{
    QStringLiteral("posCategoryFilterProvider"), [](Ref &) -> std::optional<QString> { return std::nullopt; }};

// The text search (40 at most) with the products of matching serialized units in front.
extern const Provider<QList<Product>> rawProductSearchResultsProvider;
// The raw results under the category filter and the in-stock switch.
extern const Provider<QList<Product>> productSearchResultsProvider;
extern const Provider<QSet<QString>> productSearchInStockProvider;
extern const Provider<QStringList> productSearchCategoriesProvider;

// In-stock units whose IMEI or serial contains an identifier-shaped search term; 20 at most.
extern const Provider<QList<ProductUnit>> posUnitSearchProvider;
extern const Provider<bool> posUnitSearchTruncatedProvider;
// The number of units found when two or more, else 0.
extern const Provider<qint64> posUnitSearchAmbiguityProvider;

inline const StateProvider<QList<StaleStockWarning>> posStaleStockWarningsProvider{
    QStringLiteral("posStaleStockWarningsProvider"), [](Ref &) { return QList<StaleStockWarning>{}; }};
inline const StateProvider<RestoreShortfall> posRestoreShortfallProvider{QStringLiteral("posRestoreShortfallProvider"),
                                                                         [](Ref &) { return RestoreShortfall{}; }};
inline const StateProvider<bool> hasValidatedRxProvider{QStringLiteral("hasValidatedRxProvider"),
                                                        [](Ref &) { return false; }};
inline const StateProvider<std::optional<PosAttachedCustomer>> posAttachedCustomerProvider{
    QStringLiteral("posAttachedCustomerProvider"), [](Ref &) -> std::optional<PosAttachedCustomer> { return std::nullopt; }};

// The cart's compliance report; evaluated again when the cart, the vertical, the pharmacist on duty or the
// branch changes.
extern const Provider<ComplianceReport> complianceGuardProvider;

}  // namespace tavro
