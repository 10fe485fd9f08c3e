// The VAT rate, the cashiers' and managers' discount limits and the working hours of the site
// configuration ("vat_pct", "cashier_max_discount_pct", "manager_max_discount_pct", "working_hours"), for
// the sales defaults settings.
#pragma once

#include "tavrolinde_mobile/src/net/site_config_exchange.h"

#include <QString>

#include <optional>

namespace tavro {

// 0 for none, NaN, the infinities and negatives; 100 above 100; anything else as it is.
double clampPct(std::optional<double> pct);
// The text when it is a time "HH:mm" (00:00 to 23:59, two digits each), else the fallback.
QString hourOr(const Json *value, const QString &fallback);
// A whole percentage as a JSON integer (5.0 goes out as 5), any other as the real (7.25).
Json pctWire(double pct);

class SalesDefaults {
 public:
  // VAT 0, cashier 5, manager 15, "08:00" to "22:00".
  SalesDefaults();
  // The percentages pass through clampPct.
  SalesDefaults(double vatPct, double cashierMaxDiscountPct, double managerMaxDiscountPct, QString opensAt,
                QString closesAt);

  double vatPct() const { return vatPct_; }
  double cashierMaxDiscountPct() const { return cashierMaxDiscountPct_; }
  double managerMaxDiscountPct() const { return managerMaxDiscountPct_; }
  const QString &opensAt() const { return opensAt_; }
  const QString &closesAt() const { return closesAt_; }

  // Percentages only when they are JSON numbers ("7.5" as a text takes the default); times only when
  // they are well-formed.
  static SalesDefaults fromSiteConfigJson(const Json &document);
  // The three percentages, "working_hours", and "vat_pct_ack": true only when `vatAcknowledged`.
  Json toSaveJson(bool vatAcknowledged) const;

  bool operator==(const SalesDefaults &) const = default;

 private:
  double vatPct_;
  double cashierMaxDiscountPct_;
  double managerMaxDiscountPct_;
  QString opensAt_;
  QString closesAt_;
};

class SalesDefaultsClient {
 public:
  explicit SalesDefaultsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SiteConfigResult<SalesDefaults>> fetch();
  // `vatAcknowledged`: the owner confirmed starting to charge VAT (sent as "vat_pct_ack").
  QCoro::Task<SiteConfigResult<SalesDefaults>> save(SalesDefaults defaults, bool vatAcknowledged);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<SalesDefaultsClient>> salesDefaultsClientProvider;
// The defaults without a client; fails with ApiErrorException when the fetch fails. Auto-disposed.
extern const FutureProvider<SalesDefaults> salesDefaultsProvider;

}  // namespace tavro
