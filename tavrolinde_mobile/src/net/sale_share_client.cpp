/*
 * Fetches share links, sends receipts and statements, and keeps a local picture of the e-mail
 * quota so that a send can be refused without asking the server. Link and quota reads turn
 * failures into none, while the two sends hand the error back. In the notifier a new quota goes
 * through `take`, which starts a hold when the quota is spent and drops it when it is not; the
 * hold's timer asks the server again. The caller has to ask `refusesLocally` before a send and
 * report the outcome through `consume` or `rateLimited`.
 */
#include "tavrolinde_mobile/src/net/sale_share_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QUrl>

#include <algorithm>

namespace tavro {

namespace sale_share_detail {

std::optional<QString> nonEmptyText(const Json &data, const char *key) {
  const std::optional<QString> text = readString(data, key);
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

// Encodes "/" and other reserved characters, so an id stays one path segment: "a/b" becomes
// "a%2Fb".
QString segment(const QString &id) { return QString::fromUtf8(QUrl::toPercentEncoding(id)); }

}  // namespace sale_share_detail

using namespace sale_share_detail;

QCoro::Task<SaleShareLink> SaleShareClient::invoiceLinkAndSaleNo(QString saleId) {
  SaleShareLink link;
  try {
    const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/sales/") + segment(saleId) +
                                                    QStringLiteral("/share-link"));
    // The two fields are filled independently, so a sale number can come without a link. After a
    // failure or a throw both stay none.
    if (answer.isOk() && answer.value().is_object()) {
      link.saleNo = nonEmptyText(answer.value(), "sale_no");
      link.url = nonEmptyText(answer.value(), "url");
    }
  } catch (...) {
  }
  co_return link;
}

QCoro::Task<std::optional<QString>> SaleShareClient::invoiceLink(QString saleId) {
  const SaleShareLink link = co_await invoiceLinkAndSaleNo(std::move(saleId));
  co_return link.url;
}

// Unlike the link reads, nothing is caught here: a throw reaches the awaiting caller.
QCoro::Task<Result<std::monostate, AuthApiError>> SaleShareClient::emailReceipt(QString saleId, QString email) {
  Json body = Json::object();
  body["email"] = email.toStdString();
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/sales/") + segment(saleId) +
                                                       QStringLiteral("/email-receipt"), body);
  if (answer.isErr()) co_return Err(answer.error());
  co_return Ok(std::monostate{});
}

QCoro::Task<ApiResult> SaleShareClient::sendStatement(QString customerId, QString channel, std::optional<QString> email,
                                                      std::optional<qint64> paidMinor) {
  Json body = Json::object();
  body["channel"] = channel.toStdString();
  // Optional fields are left out of the body, not sent as null; an empty address or a paid amount
  // of 0 or less is dropped like an absent one.
  if (email && !email->isEmpty()) body["email"] = email->toStdString();
  if (paidMinor && *paidMinor > 0) body["paid_minor"] = *paidMinor;
  co_return co_await api_->postKept(QStringLiteral("/api/customers/") + segment(customerId) +
                                        QStringLiteral("/send-statement"), body);
}

QCoro::Task<std::optional<QString>> SaleShareClient::statementLink(QString customerId) {
  try {
    const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/customers/") + segment(customerId) +
                                                    QStringLiteral("/statement-link"));
    if (answer.isOk() && answer.value().is_object()) co_return nonEmptyText(answer.value(), "url");
  } catch (...) {
  }
  co_return std::nullopt;
}

std::optional<EmailQuota> SaleShareClient::parseQuota(const Json &data) {
  if (!data.is_object()) return std::nullopt;
  const std::optional<bool> enabled = readBool(data, "enabled");
  const std::optional<qint64> limit = readInt(data, "limit");
  const std::optional<qint64> remaining = readInt(data, "remaining");
  // All or nothing: a partly readable quota gives none, and `refresh` then leaves the known state
  // alone.
  if (!enabled || !limit || !remaining) return std::nullopt;
  return EmailQuota{*enabled, *limit, *remaining};
}

QCoro::Task<std::optional<EmailQuota>> SaleShareClient::emailQuota() {
  try {
    const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/email-quota"));
    if (answer.isOk()) co_return parseQuota(answer.value());
  } catch (...) {
  }
  co_return std::nullopt;
}

EmailQuotaNotifier::EmailQuotaNotifier(std::shared_ptr<SaleShareClient> client, const Clock *clock, TimerFactory *timers)
    : StateNotifier(std::nullopt), client_(std::move(client)), clock_(clock), timers_(timers) {}

QCoro::Task<void> EmailQuotaNotifier::refresh() {
  if (!client_) co_return;
  // Holds the notifier across the await, as the local copy below holds the client.
  const auto alive = keepAlive();
  const std::shared_ptr<SaleShareClient> client = client_;
  const std::optional<EmailQuota> quota = co_await client->emailQuota();
  // The notifier may have been unmounted during the await. A failed read changes neither the quota
  // nor a running hold.
  if (!mounted() || !quota) co_return;
  // `take` starts a hold only when none is set, so an expired deadline left in place would leave a
  // still spent quota without a new timer.
  if (holdUntilMicros_ && holdPassed()) holdUntilMicros_.reset();  // a read after the hold starts afresh
  take(quota);
}

void EmailQuotaNotifier::consume() {
  const std::optional<EmailQuota> quota = state();
  if (!quota) return;
  // std::clamp needs its lower bound not above the upper one, so a negative limit counts as 0.
  // With 1 of 50 left the result is 0, and `take` starts the hold.
  const qint64 upper = std::max<qint64>(0, quota->limit);
  take(quota->copyWith(std::clamp<qint64>(quota->remaining - 1, 0, upper)));
}

void EmailQuotaNotifier::rateLimited(std::optional<qint64> retryAfterSeconds) {
  // Clearing first lets the server's wait replace a longer hold, which `holdFor` would keep. The
  // new hold must stand before `take` sees 0 remaining, or `take` would start one of the default
  // length.
  holdUntilMicros_.reset();
  holdFor(retryAfterSeconds && *retryAfterSeconds > 0 ? *retryAfterSeconds : kSpentHoldSeconds);
  if (const std::optional<EmailQuota> quota = state(); quota && quota->remaining > 0) take(quota->copyWith(0));
  fireAndForget(refresh(), QStringLiteral("email_quota.refresh"));
}

bool EmailQuotaNotifier::refusesLocally() {
  const std::optional<EmailQuota> quota = state();
  // An unknown or disabled quota refuses nothing here; the server decides.
  if (!quota || !quota->enabled || quota->remaining >= 1) return false;
  if (!holdPassed()) return true;
  // Once the hold is over the send goes through on the old count, while a refresh brings the new
  // one.
  fireAndForget(refresh(), QStringLiteral("email_quota.refresh"));
  return false;
}

void EmailQuotaNotifier::take(std::optional<EmailQuota> quota) {
  const bool spent = quota && quota->enabled && quota->remaining < 1;
  if (!spent) {
    holdUntilMicros_.reset();
    holdTimer_.reset();
  } else if (!holdUntilMicros_) {
    holdFor(kSpentHoldSeconds);
  }
  setState(std::move(quota));
}

// Sets the deadline and a timer for the same moment: 60 seconds give now plus 60,000,000
// microseconds and a timer of 60,000 ms. Without a timer factory only the deadline is kept.
void EmailQuotaNotifier::holdFor(qint64 seconds) {
  if (!clock_) return;
  const qint64 until = clock_->nowMicros() + seconds * 1'000'000;
  // A hold already running that ends later stays: the server's window is never cut short here.
  if (holdUntilMicros_ && *holdUntilMicros_ >= until) return;
  holdUntilMicros_ = until;
  if (!timers_) return;
  // Weak, so a pending timer does not keep the notifier alive; the callback locks it before
  // touching any member.
  const std::weak_ptr<const StateNotifierBase> weak = keepAlive();
  holdTimer_ = timers_->createTimer(TimerKind::SingleShot, [this, weak] {
    const auto self = weak.lock();
    if (!self || !mounted()) return;
    fireAndForget(refresh(), QStringLiteral("email_quota.refresh"));
  });
  holdTimer_->start(std::chrono::milliseconds(seconds * 1000));
}

bool EmailQuotaNotifier::holdPassed() const {
  if (!clock_) return false;  // without a clock only a read ends the refusal
  // No deadline counts as passed, and so does the exact moment of the deadline.
  return !holdUntilMicros_ || clock_->nowMicros() >= *holdUntilMicros_;
}

// Gives the wait in the form `rateLimited` takes; none, also for 0 or less, makes that method use
// its default hold.
std::optional<qint64> rateLimitRetryAfterSeconds(const AuthApiError &error) {
  const std::optional<Json> &details = error.details();
  if (!details) return std::nullopt;
  const std::optional<qint64> seconds = readWholeNumber(*details, "retry_after_seconds");
  if (seconds && *seconds > 0) return seconds;
  return std::nullopt;
}

const Provider<std::shared_ptr<SaleShareClient>> saleShareClientProvider{
    QStringLiteral("saleShareClientProvider"), [](Ref &ref) -> std::shared_ptr<SaleShareClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<SaleShareClient>(std::move(api));
    }};

}  // namespace tavro
