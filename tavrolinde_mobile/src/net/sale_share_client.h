// Sharing a sale's documents through the server: the public link and number of a sale's invoice, a receipt
// sent by e-mail, a customer's due statement by e-mail or SMS and the public link of a customer's
// statement. Invoice e-mails are limited per shop by an hourly budget, which EmailQuotaNotifier holds for
// the screens and counts down locally after each sent e-mail.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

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
class EmailQuotaNotifier final : public StateNotifier<std::optional<EmailQuota>> {
 public:
  // emailQuotaProvider starts the first refresh.
  explicit EmailQuotaNotifier(std::shared_ptr<SaleShareClient> client);
  // Reads the quota again; a read that gives nothing leaves the state as it is.
  QCoro::Task<void> refresh();
  // One e-mail fewer, held between 0 and the limit; nothing without a quota.
  void consume();

 private:
  std::shared_ptr<SaleShareClient> client_;
};

// None without an API client.
extern const Provider<std::shared_ptr<SaleShareClient>> saleShareClientProvider;

}  // namespace tavro
