/*
 * Looks up products on the server for a scanned line, by name or by id. Both lookups send one GET
 * to the product list, read the rows through the same lenient parser and accept a row only when
 * its own name key or id agrees. The name lookup tells a failed request from a search without a
 * hit, while the id lookup gives none for both. The overloads over the container read the active
 * client and pass it on.
 */
#include "tavrolinde_mobile/src/state/invoice_scan_products.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QList>
#include <QRegularExpression>

#include <exception>
#include <utility>

namespace tavro {

namespace {

constexpr int kExistingSearchLimit = 15;

// The "items" of a products answer that are objects, read as hits.
QList<OrderProductHit> adoptHitsOf(const ApiResult &answer) {
  QList<OrderProductHit> hits;
  if (!answer.isOk()) return hits;
  const Json &data = answer.value();
  const auto items = data.is_object() ? data.find("items") : data.end();
  // An answer of another shape, or without an "items" array, reads as no hits and not as a
  // failure.
  if (!data.is_object() || items == data.end() || !items->is_array()) return hits;
  for (const Json &item : *items) {
    if (item.is_object()) hits.append(OrderProductHit::fromJson(item));
  }
  return hits;
}

}  // namespace

QString invoiceScanNameKey(const QString &name) {
  // With the Unicode option a no-break space counts as white space too. "  Basmati   RICE "
  // becomes "basmati rice".
  static const QRegularExpression runs(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
  return trimText(name).toLower().replace(runs, QStringLiteral(" "));
}

QCoro::Task<InvoiceScanExistingProduct> invoiceScanFindExistingProduct(std::shared_ptr<ApiClient> client, QString name) {
  const QString trimmed = trimText(name);
  if (trimmed.isEmpty()) co_return InvoiceScanExistingProduct{};
  if (!client) co_return InvoiceScanExistingProduct{true, std::nullopt};
  ApiCallOptions options;
  options.query = {{QStringLiteral("q"), trimmed}, {QStringLiteral("limit"), QString::number(kExistingSearchLimit)}};
  // Declared outside the try so that it can be read after it; past the catch it holds an answer.
  std::optional<ApiResult> answer;
  try {
    answer = co_await client->getJson(QStringLiteral("/api/products"), std::move(options));
  } catch (const std::exception &) {
    co_return InvoiceScanExistingProduct{true, std::nullopt};
  }
  if (!answer->isOk()) co_return InvoiceScanExistingProduct{true, std::nullopt};
  // The query keeps the typed case and inner spacing; the key serves only the comparison, where
  // both names are reduced the same way.
  const QString key = invoiceScanNameKey(trimmed);
  // Only what the search ranks first is compared, whatever more an answer carries.
  const QList<OrderProductHit> hits = adoptHitsOf(*answer).mid(0, kExistingSearchLimit);
  for (const OrderProductHit &hit : hits) {
    if (invoiceScanNameKey(hit.name) == key) co_return InvoiceScanExistingProduct{false, hit};
  }
  co_return InvoiceScanExistingProduct{};
}

QCoro::Task<std::optional<OrderProductHit>> invoiceScanProductById(std::shared_ptr<ApiClient> client, QString productId) {
  if (!client) co_return std::nullopt;
  ApiCallOptions options;
  options.query = {{QStringLiteral("ids"), productId}, {QStringLiteral("limit"), QStringLiteral("1")}};
  std::optional<ApiResult> answer;
  try {
    answer = co_await client->getJson(QStringLiteral("/api/products"), std::move(options));
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
  // A refused answer needs no check of its own, since it yields an empty list and falls through to
  // none.
  for (const OrderProductHit &hit : adoptHitsOf(*answer)) {
    if (hit.id == productId) co_return hit;
  }
  co_return std::nullopt;
}

// A null client is passed on as it is, and a name that is not blank then comes back as failed.
QCoro::Task<InvoiceScanExistingProduct> invoiceScanFindExistingProduct(ProviderContainer &container, QString name) {
  co_return co_await invoiceScanFindExistingProduct(container.read(apiClientProvider), std::move(name));
}

// The container is used only to read the client, so a workspace change during the request does not
// move it to another client.
QCoro::Task<std::optional<OrderProductHit>> invoiceScanProductById(ProviderContainer &container, QString productId) {
  co_return co_await invoiceScanProductById(container.read(apiClientProvider), std::move(productId));
}

}  // namespace tavro
