// The tenders the counter accepts and whether a sale needs an open shift: the "features" object and
// "require_shift" of the site configuration, for the counter options settings.
#pragma once

#include "tavrolinde_mobile/src/net/site_config_exchange.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tavro {

struct CounterOptions {
  bool cash = true;
  bool bkash = false;
  bool nagad = false;
  bool card = false;
  bool onAccount = true;
  bool requireShift = false;
  // The other boolean entries of "features", in their order, so that a save sends them back unchanged.
  QList<std::pair<QString, bool>> otherFeatures;

  struct Changes {
    std::optional<bool> bkash = std::nullopt;
    std::optional<bool> card = std::nullopt;
    std::optional<bool> cash = std::nullopt;
    std::optional<bool> nagad = std::nullopt;
    std::optional<bool> onAccount = std::nullopt;
    std::optional<bool> requireShift = std::nullopt;
  };
  // The given flags replaced; the rest, the other flags included, carried over.
  CounterOptions copyWith(const Changes &changes) const;

  // Cash and on account are accepted unless exactly false; bKash, Nagad, card and the shift only when
  // exactly true. Other entries of "features" are kept when they are booleans.
  static CounterOptions fromSiteConfigJson(const Json &document);
  // {"features": {the other flags, then "cash", "bkash", "nagad", "card", "on_account"},
  //  "require_shift": …}: the whole "features" object travels on every save.
  Json toSaveJson() const;

  bool operator==(const CounterOptions &) const = default;
};

class CounterOptionsClient {
 public:
  explicit CounterOptionsClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<SiteConfigResult<CounterOptions>> fetch();
  // The options as the server stored them.
  QCoro::Task<SiteConfigResult<CounterOptions>> save(CounterOptions options);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<CounterOptionsClient>> counterOptionsClientProvider;
// The defaults without a client; fails with ApiErrorException when the fetch fails. Auto-disposed.
extern const FutureProvider<CounterOptions> counterOptionsProvider;

}  // namespace tavro
