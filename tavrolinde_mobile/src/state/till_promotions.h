// The promotions the till prices with. Every list the server gives is kept on the device, per workspace, with
// the time it was read; a read that fails (no network, a 5xx, no client at all) gives the kept list instead of
// none, so a till opened offline, or one whose minute re-read meets an outage, goes on pricing with what the
// server last gave. The rules keep their own validity windows: one that ends mid-shift stops applying at its
// end, since the cart prices by the clock.
#pragma once

#include "tavrolinde_mobile/src/pos/promotions.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tavro {

class AppDatabase;

// The list a workspace last read from the server, as the device keeps it.
struct KeptPromotions {
  QList<PromotionRule> rules;
  // When the server answered it (epoch milliseconds).
  qint64 readAtMs = 0;
  // The read after it failed: the till is pricing with this older list.
  bool lastReadFailed = false;
  bool operator==(const KeptPromotions &) const = default;
};

class TillPromotionsStore {
 public:
  explicit TillPromotionsStore(std::shared_ptr<AppDatabase> database);

  // The local key of a workspace's kept list: "till_promotions:" + slug.
  static QString metaKey(const QString &slug);

  // Keeps the list the server just gave, replacing the last one.
  void keep(const QString &slug, const QList<PromotionRule> &rules, qint64 readAtMs);
  // Marks the kept list as older than a read that failed (an empty one read at 0 when none is kept).
  void markReadFailed(const QString &slug);
  // None when nothing is kept or the row cannot be read.
  std::optional<KeptPromotions> read(const QString &slug) const;

 private:
  std::shared_ptr<AppDatabase> database_;
};

// The rules in force for the active workspace: the server's list when it answers (kept on the device as it
// comes), else the kept list, else none. Reloads when the client or workspace changes or on invalidation.
extern const FutureProvider<QList<PromotionRule>> activePromotionsProvider;
// Its body, for a container that puts the till's own reading back over an override of the provider.
QCoro::Task<QList<PromotionRule>> readTillPromotions(Ref ref);

// What the till's page tells of the list it prices with: none while the server's own list of this read is
// in use; else the kept list's read time, or a read time of 0 when the device has never had a list.
struct PromotionsStaleness {
  qint64 readAtMs = 0;
  bool operator==(const PromotionsStaleness &) const = default;
};
// Follows every read of activePromotionsProvider.
extern const FutureProvider<std::optional<PromotionsStaleness>> promotionsStalenessProvider;

}  // namespace tavro
