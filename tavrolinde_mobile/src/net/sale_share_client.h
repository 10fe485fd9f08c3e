// Sharing a sale's documents through the server: the public link and number of a sale's invoice, a receipt
// sent by e-mail, a customer's due statement by e-mail or SMS and the public link of a customer's
// statement. Invoice e-mails are limited per shop by an hourly budget, which EmailQuotaNotifier holds for
// the screens and counts down locally after each sent e-mail.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// The shop's hourly budget of invoice e-mails.
struct EmailQuota {
  bool enabled = false;
  qint64 limit = 0;
  qint64 remaining = 0;
  EmailQuota copyWith(qint64 remainingNow) const { return EmailQuota{enabled, limit, remainingNow}; }
  bool operator==(const EmailQuota &) const = default;
};

// What the share link of a sale tells: each part only when it is a text that is not empty.
struct SaleShareLink {
  std::optional<QString> saleNo;
  std::optional<QString> url;
  bool operator==(const SaleShareLink &) const = default;
};

class SaleShareClient {
 public:
  explicit SaleShareClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}
  virtual ~SaleShareClient() = default;

  // GET "/api/sales/<id>/share-link"; both parts none on any failure.
  QCoro::Task<SaleShareLink> invoiceLinkAndSaleNo(QString saleId);
  QCoro::Task<std::optional<QString>> invoiceLink(QString saleId);
  // POST "/api/sales/<id>/email-receipt" {"email"}; the client's error unchanged.
  QCoro::Task<Result<std::monostate, AuthApiError>> emailReceipt(QString saleId, QString email);
  // POST "/api/customers/<id>/send-statement": "channel", then "email" when not empty, then "paid_minor"
  // when above 0. Ok carries the reply's data.
  QCoro::Task<ApiResult> sendStatement(QString customerId, QString channel, std::optional<QString> email = std::nullopt,
                                       std::optional<qint64> paidMinor = std::nullopt);
  // The "url" of GET "/api/customers/<id>/statement-link"; none otherwise.
  QCoro::Task<std::optional<QString>> statementLink(QString customerId);
  // GET "/api/email-quota": a boolean "enabled" and integer "limit" and "remaining", else none.
  QCoro::Task<std::optional<EmailQuota>> emailQuota();

  // The quota of a reply's data, as emailQuota reads it.
  static std::optional<EmailQuota> parseQuota(const Json &data);

 private:
  std::shared_ptr<ApiClient> api_;
};

// Holds the last quota the server gave, or none (always none without a client).
//
// A spent budget is refused on the device only for a while: the server's budget is a rolling hour, so the
// refusal holds until the window the server named in its "rate_limited" answer, else until an hour after the
// budget was seen spent. Then the quota is read again (on the timer, and at the next press), and a send goes
// to the server, which has the last word.
class EmailQuotaNotifier final : public StateNotifier<std::optional<EmailQuota>> {
 public:
  static constexpr qint64 kSpentHoldSeconds = 3600;

  // emailQuotaProvider starts the first refresh. Without a clock the refusal holds until a read says
  // otherwise; without timers the quota is read again only at a press after the hold.
  explicit EmailQuotaNotifier(std::shared_ptr<SaleShareClient> client, const Clock *clock = nullptr,
                              TimerFactory *timers = nullptr);
  // Reads the quota again; a read that gives nothing leaves the state as it is.
  QCoro::Task<void> refresh();
  // One e-mail fewer, held between 0 and the limit; nothing without a quota.
  void consume();
  // The server refused an e-mail as over the budget: the budget counts as spent until `retryAfterSeconds`
  // from now (an hour when the answer named no window), and the quota is read again.
  void rateLimited(std::optional<qint64> retryAfterSeconds);
  // Whether an invoice e-mail is refused here without asking the server: the quota applies, nothing is left
  // and the hold has not passed. Once it has passed this is false and a new read starts.
  bool refusesLocally();
  // When the current refusal ends (microseconds on the clock), or none.
  std::optional<qint64> holdUntilMicros() const { return holdUntilMicros_; }

 private:
  void take(std::optional<EmailQuota> quota);
  void holdFor(qint64 seconds);
  bool holdPassed() const;

  std::shared_ptr<SaleShareClient> client_;
  const Clock *clock_;
  TimerFactory *timers_;
  std::unique_ptr<Timer> holdTimer_;
  std::optional<qint64> holdUntilMicros_;
};

// The window a "rate_limited" refusal names: its details' "retry_after_seconds" (where the API client also
// puts a Retry-After header) when it is a number above 0, else none.
std::optional<qint64> rateLimitRetryAfterSeconds(const AuthApiError &error);

// None without an API client.
extern const Provider<std::shared_ptr<SaleShareClient>> saleShareClientProvider;

}  // namespace tavro
