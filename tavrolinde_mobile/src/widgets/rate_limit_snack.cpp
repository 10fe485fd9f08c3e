/*
 * Turns a refusal coded "rate_limited" into a warning snack bar and leaves other refusals to the
 * caller. The wait is read defensively from the refusal's JSON details, then worded in English or
 * Bengali as seconds, minutes or a general request to slow down. Nothing is kept between calls.
 */
#include "tavrolinde_mobile/src/widgets/rate_limit_snack.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar_tone.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tavro {

namespace {

// The wait the server asked for, in whole seconds; none unless it is a number.
std::optional<qint64> rateLimitRetryAfter(const AuthApiError &refusal) {
  const std::optional<nlohmann::ordered_json> &details = refusal.details();
  if (!details || !details->is_object()) return std::nullopt;
  const auto it = details->find("retry_after_seconds");
  if (it == details->end() || !it->is_number()) return std::nullopt;
  // Integers skip the double path below, which could round large values.
  if (it->is_number_integer()) return it->get<qint64>();
  const double seconds = it->get<double>();
  if (!std::isfinite(seconds)) return std::nullopt;
  // Far beyond any wait a server means: capped so the cast cannot overflow.
  constexpr double kCap = 1e15;
  // Truncation drops the fraction toward zero, so 0.9 becomes 0 and gets the general wording,
  // while 59.9 becomes 59.
  return static_cast<qint64>(std::trunc(std::clamp(seconds, -kCap, kCap)));
}

}  // namespace

QString rateLimitSnackText(const AuthApiError &refusal, bool bengali) {
  const std::optional<qint64> seconds = rateLimitRetryAfter(refusal);
  // Zero and negative waits are treated like a missing one, so the notice never names a wait below
  // one second.
  if (!seconds || *seconds < 1) {
    return trEnBn(bengali, QStringLiteral("Too many requests — please slow down and try again shortly."),
                  QString::fromUtf8("অনেক বেশি অনুরোধ — একটু ধীরে করুন এবং কিছুক্ষণ পরে আবার চেষ্টা করুন।"));
  }
  if (*seconds < 120) {
    if (bengali) {
      return QString::fromUtf8("অনেক বেশি অনুরোধ — প্রায় %1 সেকেন্ড পরে আবার চেষ্টা করুন।").arg(toBnDigits(QString::number(*seconds)));
    }
    return QStringLiteral("Too many requests — try again in about %1s.").arg(*seconds);
  }
  // Rounding up keeps the text from promising too short a wait: 120 gives 2 minutes, 121 gives 2 +
  // 1 = 3.
  const qint64 minutes = *seconds / 60 + (*seconds % 60 != 0 ? 1 : 0);
  if (bengali) {
    return QString::fromUtf8("অনেক বেশি অনুরোধ — প্রায় %1 মিনিট পরে আবার চেষ্টা করুন।").arg(toBnDigits(QString::number(minutes)));
  }
  return QStringLiteral("Too many requests — try again in about %1 min.").arg(minutes);
}

bool maybeShowRateLimitSnack(QWidget *context, const AuthApiError &refusal) {
  if (refusal.code() != QStringLiteral("rate_limited")) return false;
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(context);
  showAppSnackBarWarningVia(messenger, ViraroziColors::of(context), rateLimitSnackText(refusal, isBengaliContext(context)),
                            kRateLimitSnackMs);
  // The name goes on after showing, because only then can the messenger's current notice be this
  // one; a null notice is skipped.
  if (QWidget *notice = messenger.currentNotice()) notice->setObjectName(QStringLiteral("rate-limited-snackbar"));
  return true;
}

}  // namespace tavro
