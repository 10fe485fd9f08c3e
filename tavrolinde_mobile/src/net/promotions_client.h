// The promotions in force now, for the counter ("/api/promotions/active"). A failed read answers none, never
// an empty list: the till then goes on with the list it kept. Only an answer whose keys hold the wrong JSON
// types is an error.
//
// And the back office's management of promotions ("/api/promotions"): listing, creating, changing and
// ending them, and the product and category look-ups of the scope picker. Its failures are thrown as
// PromotionsApiException inside its tasks, for the promotions screens (or the list provider) to catch.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/pos/promotions.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

// A promotion entry with a key of the wrong JSON type.
class PromotionTypeError : public std::runtime_error {
 public:
  explicit PromotionTypeError(const PosJsonError &error);
};

class PromotionsClient {
 public:
  explicit PromotionsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}
  // The rules of "promotions"; entries that are not objects are skipped. A request failure gives none, and
  // so does an entry with a wrongly typed key (reported to the error log).
  QCoro::Task<std::optional<QList<PromotionRule>>> fetchActive();
  // The rules of an answer's data, as fetchActive reads them.
  static QList<PromotionRule> parse(const Json &data);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<PromotionsClient>> promotionsClientProvider;

// A failure of the promotions management, with the message the screens show after "Failed: ".
class PromotionsApiException : public std::runtime_error {
 public:
  explicit PromotionsApiException(const QString &message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

// A promotion as the back office shows it; the wire texts are kept as they came.
struct PromotionAdmin {
  QString id;
  QString name;
  QString scopeType = QStringLiteral("all");
  std::optional<QString> scopeValue;
  std::optional<QString> scopeDisplayName;
  QString discountType = QStringLiteral("percent");
  // Basis points for "percent", paisa off each unit for "fixed".
  qint64 discountValue = 0;
  // Epoch milliseconds, both ends included.
  qint64 startsAt = 0;
  qint64 endsAt = 0;
  std::optional<QString> branchId;
  QString status = QStringLiteral("active");
  qint64 priority = 0;

  // The keys read as the counter reads its rules: texts or null, numbers cut to whole numbers; a key of
  // another JSON type is an error.
  static Result<PromotionAdmin, PosJsonError> fromJson(const Json &object);

  bool operator==(const PromotionAdmin &) const = default;
};

// A product offered by the scope picker; both texts are non-empty.
struct PromotionProductHit {
  QString id;
  QString name;

  bool operator==(const PromotionProductHit &) const = default;
};

class PromotionsManagementClient {
 public:
  explicit PromotionsManagementClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // At most 200, filtered by status when `status` is a non-empty text. Throws PromotionsApiException
  // with the API client's message, or when an entry holds a key of the wrong type.
  QCoro::Task<QList<PromotionAdmin>> list(std::optional<QString> status);
  // The body is the caller's (the promotion without "id"). Throws PromotionsApiException.
  QCoro::Task<void> create(Json body);
  // PATCH of one promotion (pausing and reactivating send {"status": …}). Throws PromotionsApiException
  // with the server's message, else "PATCH failed: " and what went wrong; an id that cannot stand as one
  // path segment is refused before anything is sent.
  QCoro::Task<void> update(QString promotionId, Json body);
  // DELETE of one promotion: it ends. Fails as update does, with "DELETE failed: ".
  QCoro::Task<void> end(QString promotionId);
  // Up to 20 products for the trimmed query; nothing is sent for a blank one. Empty on any failure.
  QCoro::Task<QList<PromotionProductHit>> searchProducts(QString query);
  // The therapeutic classes, then the brands, trimmed, repeats kept. Empty on any failure.
  QCoro::Task<QStringList> categoryFacets();

  static QList<PromotionAdmin> parseList(const Json &data);
  static QList<PromotionProductHit> parseProductHits(const Json &data);
  static QStringList parseFacets(const Json &data);
  // How a reply body of a PATCH or DELETE is judged. A body whose "ok" is false throws with its message
  // (that of "error", its code, the "error" text or the body's "message", else "failed"). Otherwise a JSON
  // object, or any body when there is no fallback, is a success; anything else throws the fallback.
  static void throwIfNotOk(const Json *body, const std::optional<QString> &fallback);

 private:
  QCoro::Task<void> change(QByteArray method, QString promotionId, std::optional<Json> body);

  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<PromotionsManagementClient>> promotionsManagementClientProvider;
// Bumped by the promotions screen after each change and on a manual refresh, to reload the list.
extern const StateProvider<int> promotionsRefreshProvider;
// Keyed by the status filter; empty without a client; fails with PromotionsApiException. Auto-disposed.
extern const FutureProviderFamily<QList<PromotionAdmin>, std::optional<QString>> promotionsListProvider;
// Empty without a client. Auto-disposed.
extern const FutureProvider<QStringList> promotionCategoryFacetsProvider;

}  // namespace tavro
