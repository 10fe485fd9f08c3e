// The device's sale-number sequence and till token (pos/provisional_sale_number.h), kept in two rows of
// `sync_meta`, shared by every workspace used on the device and never reset.
#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

// The two `sync_meta` keys of the counter.
inline constexpr const char *kSaleNoSeqKey = "sale_no_seq";
inline constexpr const char *kSaleNoTillTokenKey = "sale_no_till_token";

// One drawn number: the new sequence number (1 or more) and the token to print with it.
struct SaleNoDraw {
  qint64 seq = 0;
  QString tillToken;

  bool operator==(const SaleNoDraw &) const = default;
};

// The device's sale-number sequence over the open database. Draws run on the UI thread with the database's
// synchronous calls, so two never interleave.
class SaleNoCounter {
 public:
  explicit SaleNoCounter(std::shared_ptr<AppDatabase> database);

  // The last drawn sequence number; 0 when the row is missing or does not hold a decimal integer.
  qint64 peek() const;
  // The stored till token; none when the row is missing or empty.
  std::optional<QString> peekTillToken() const;

  // Draws the next number and stores it with its token in one transaction. A sequence that starts again
  // (first use, or a lost or unreadable sequence row) always comes with a new token, so restarted numbers
  // cannot repeat earlier ones; a stored token that needs normalising is written back normalised. A failed
  // write rolls both rows back and reaches the caller. A drawn number is never given back.
  SaleNoDraw next();

 private:
  std::optional<QString> storedValue(const char *key) const;

  std::shared_ptr<AppDatabase> database_;
};

// The counter over the open database. Reading it while the database is still opening or failed to open
// throws (the container's ProviderException around StateError "SaleNoCounter read before DB ready"): no sale
// is completed in that state.
inline const Provider<std::shared_ptr<SaleNoCounter>> saleNoCounterProvider{
    QStringLiteral("saleNoCounterProvider"), [](Ref &ref) {
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) throw StateError("SaleNoCounter read before DB ready");
      return std::make_shared<SaleNoCounter>(std::move(database));
    }};

}  // namespace tavro
