/*
 * Converts the sales defaults between the site configuration's JSON and a SalesDefaults value, and
 * loads and saves them over the API client. Reading is lenient: a field that cannot be used takes
 * its own default and leaves the others as they were read. fetch and save both pass
 * fromSiteConfigJson to the shared site configuration helpers as the reader of the document.
 * salesDefaultsProvider builds on the client provider and yields the built-in defaults when there
 * is no client.
 */
#include "tavrolinde_mobile/src/net/sales_defaults_client.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace sales_defaults_detail {

const QString kOpensAt = QStringLiteral("08:00");
const QString kClosesAt = QStringLiteral("22:00");

// The fallback stands in only when readReal gives nothing. A number out of range is clamped
// instead: with fallback 5, -3 gives 0 and 140 gives 100.
double pctOr(const Json &document, std::string_view key, double fallback) {
  const std::optional<double> pct = readReal(document, key);
  return pct ? clampPct(pct) : fallback;
}

}  // namespace sales_defaults_detail

double clampPct(std::optional<double> pct) {
  // Without the finite test NaN would pass through std::min unchanged, because a comparison with
  // NaN is false, and infinity would become 100.
  if (!pct || !std::isfinite(*pct) || *pct < 0.0) return 0.0;
  return std::min(*pct, 100.0);
}

QString hourOr(const Json *value, const QString &fallback) {
  // Anchored, so the whole text has to match: "08:00:00" and "8:00" take the fallback, as does
  // "24:00".
  static const QRegularExpression hhmm(QRegularExpression::anchoredPattern(QStringLiteral("([01][0-9]|2[0-3]):[0-5][0-9]")));
  const std::optional<QString> text = value ? readString(*value) : std::nullopt;
  return text && hhmm.match(*text).hasMatch() ? *text : fallback;
}

Json pctWire(double pct) {
  const double rounded = std::round(pct);
  // Infinity equals its own rounding, so the finite test has to guard the cast, which is undefined
  // for a value outside the integer's range.
  if (rounded == pct && std::isfinite(pct)) return Json(static_cast<qint64>(rounded));
  return Json(pct);
}

// fromSiteConfigJson repeats these three percentages as its fallbacks. Change both together, or an
// empty document and a default-constructed value will differ.
SalesDefaults::SalesDefaults() : SalesDefaults(0.0, 5.0, 15.0, sales_defaults_detail::kOpensAt, sales_defaults_detail::kClosesAt) {}

// The times are stored as given. hourOr checks them only on the way through fromSiteConfigJson, so
// other callers have to pass well-formed ones.
SalesDefaults::SalesDefaults(double vatPct, double cashierMaxDiscountPct, double managerMaxDiscountPct,
                             QString opensAt, QString closesAt)
    : vatPct_(clampPct(vatPct)),
      cashierMaxDiscountPct_(clampPct(cashierMaxDiscountPct)),
      managerMaxDiscountPct_(clampPct(managerMaxDiscountPct)),
      opensAt_(std::move(opensAt)),
      closesAt_(std::move(closesAt)) {}

SalesDefaults SalesDefaults::fromSiteConfigJson(const Json &document) {
  using namespace sales_defaults_detail;
  // Without this object both times get a null value and so their defaults; with it, each time
  // falls back on its own.
  const Json *hours = asObject(document, "working_hours");
  return SalesDefaults(pctOr(document, "vat_pct", 0.0), pctOr(document, "cashier_max_discount_pct", 5.0),
                       pctOr(document, "manager_max_discount_pct", 15.0),
                       hourOr(hours ? findField(*hours, "open") : nullptr, kOpensAt),
                       hourOr(hours ? findField(*hours, "close") : nullptr, kClosesAt));
}

Json SalesDefaults::toSaveJson(bool vatAcknowledged) const {
  Json body = Json::object();
  body["vat_pct"] = pctWire(vatPct_);
  body["cashier_max_discount_pct"] = pctWire(cashierMaxDiscountPct_);
  body["manager_max_discount_pct"] = pctWire(managerMaxDiscountPct_);
  Json hours = Json::object();
  hours["open"] = utf8FromQString(opensAt_);
  hours["close"] = utf8FromQString(closesAt_);
  body["working_hours"] = std::move(hours);
  if (vatAcknowledged) body["vat_pct_ack"] = true;
  return body;
}

QCoro::Task<SiteConfigResult<SalesDefaults>> SalesDefaultsClient::fetch() {
  return fetchSiteConfigKeys(api_, &SalesDefaults::fromSiteConfigJson);
}

QCoro::Task<SiteConfigResult<SalesDefaults>> SalesDefaultsClient::save(SalesDefaults defaults, bool vatAcknowledged) {
  return saveSiteConfigKeys(api_, defaults.toSaveJson(vatAcknowledged), &SalesDefaults::fromSiteConfigJson);
}

const Provider<std::shared_ptr<SalesDefaultsClient>> salesDefaultsClientProvider{
    QStringLiteral("salesDefaultsClientProvider"), &clientOverActiveApi<SalesDefaultsClient>};

const FutureProvider<SalesDefaults> salesDefaultsProvider{
    QStringLiteral("salesDefaultsProvider"),
    [](Ref ref) -> QCoro::Task<SalesDefaults> {
      const std::shared_ptr<SalesDefaultsClient> client = ref.watch(salesDefaultsClientProvider);
      if (!client) co_return SalesDefaults{};
      co_return recordOrThrow(co_await client->fetch());
    },
    Lifetime::autoDispose};

}  // namespace tavro
