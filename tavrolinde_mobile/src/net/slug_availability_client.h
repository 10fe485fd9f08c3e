// Whether a workspace address (slug) is still free while a visitor creates a workspace, and which
// alternatives the server suggests. No sign-in; every failure is simply no answer.
#pragma once

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

struct SlugAvailability {
  QString hostname;  // empty when the server does not say
  bool available = false;
  std::optional<QString> reason;
  QStringList suggestions;  // the texts only, in order

  bool operator==(const SlugAvailability &) const = default;
};

class SlugAvailabilityClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{5000};

  explicit SlugAvailabilityClient(QString origin = apiOrigin(), TimerFactory &timers = systemTimerFactory())
      : origin_(std::move(origin)), timers_(&timers) {}

  // GET "/api/signup/check-slug" with the slug trimmed and in lower case, and "business_type" when not
  // empty. None without a request for a slug that is blank or that the slug rule refuses; none for any
  // failure or an answer that is not a well-formed availability. Never throws.
  QCoro::Task<std::optional<SlugAvailability>> check(QString slug, QString businessType) const;

 private:
  QString origin_;
  TimerFactory *timers_;
};

// One client for the whole program; it needs no workspace.
extern const Provider<std::shared_ptr<SlugAvailabilityClient>> slugAvailabilityClientProvider;

}  // namespace tavro
