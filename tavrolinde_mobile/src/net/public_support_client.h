// Reaching the support team without an account: their published contact details and a support request
// filed from the signed-out help sheet. No sign-in and no bearer token; nothing is retried.
#pragma once

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/net/support_contact.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace tavro {

enum class PublicSupportErrorKind { rateLimited, server, network };

struct PublicSupportError {
  PublicSupportErrorKind kind = PublicSupportErrorKind::network;
  QString message;
  qint64 retryAfterSeconds = 0;  // rate-limited only

  QString typeName() const;
  bool operator==(const PublicSupportError &) const = default;
};

using PublicSupportResult = Result<void, PublicSupportError>;

class PublicSupportClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{8000};
  static constexpr qint64 kDefaultRetryAfterSeconds = 3600;

  explicit PublicSupportClient(QString origin = apiOrigin(), TimerFactory &timers = systemTimerFactory())
      : origin_(std::move(origin)), timers_(&timers) {}

  const QString &origin() const { return origin_; }

  // GET "/api/support-contact". The empty contact for any failure or an answer without a "data" object.
  QCoro::Task<SupportContact> fetchContact() const;

  // POST "/api/public/support-requests". Blank slug, e-mail and phone are left out; the rest is sent
  // trimmed except the business type and kind, sent as given. Never throws.
  QCoro::Task<PublicSupportResult> submit(QString businessType, QString contactEmail, QString contactPhone,
                                          QString kind, QString message, QString slug) const;

 private:
  QString origin_;
  TimerFactory *timers_;
};

// One client per slug (empty allowed), kept for the life of the program. Every workspace, and the visitor
// without one, is served by the one API origin (the build's setting), so the slug does not change where the
// client sends.
extern const ProviderFamily<std::shared_ptr<PublicSupportClient>, QString> publicSupportClientProvider;

}  // namespace tavro
