/*
 * Fetches the server's version limits, compares them with the running version and publishes the
 * outcome through providers. versionPolicyProvider asks the client for the policy, which travels
 * through fetchPolicyFrom and readPolicyBody, and statusFor turns the limits into a status by way
 * of compareSemver. Failures travel as VersionPolicyErr values and end as upToDate. The controller
 * holds the repeating timer and invalidates the policy provider on each tick, until it is
 * disposed.
 */
#include "tavrolinde_mobile/src/net/version_policy.h"

#include <QCoreApplication>
#include <QList>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <exception>

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/user_agent.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

namespace version_policy_detail {

// Gives the numbers to compare, at least one: "2.14.0-rc.1+build.7" is cut at the dash to "2.14.0"
// and yields 2, 14, 0, while "1.x.3" yields 1, 0, 3. An empty text yields a single 0, which is how
// an ignored limit ends up blocking nothing. A piece too large for qint64 also counts as 0.
QList<qint64> semverParts(const QString &version) {
  if (version.isEmpty()) return {0};
  QString rest = version.trimmed();
  if (const qsizetype dash = rest.indexOf(QLatin1Char('-')); dash >= 0) rest.truncate(dash);
  if (const qsizetype plus = rest.indexOf(QLatin1Char('+')); plus >= 0) rest.truncate(plus);
  QList<qint64> parts;
  for (const QString &piece : rest.split(QLatin1Char('.'))) {
    bool ok = false;
    const qint64 number = piece.trimmed().toLongLong(&ok);
    parts.append(ok ? number : 0);
  }
  return parts;
}

// A version as releases are numbered ("2.14.0", "2.14.0-rc.1+build.7"); the server's text is shown on the
// update pages, so anything else is not taken for one.
bool isVersionText(const QString &text) {
  // The whole text must match: one to four numbers, then up to two suffixes. "2.14" passes;
  // "v2.14" and "1.2.3.4.5" do not. Nine digits a piece keep the numbers far inside qint64.
  static const QRegularExpression pattern(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}(\\.[0-9]{1,9}){0,3}([-+][0-9A-Za-z.-]{1,32}){0,2}")));
  return pattern.match(text).hasMatch();
}

VersionPolicyResult readPolicyBody(const QByteArray &body) {
  const std::optional<Json> json = parseJson(body);
  if (!json || !json->is_object()) return VersionPolicyErr{QStringLiteral("Response was not JSON")};
  // A missing "ok", or one that is not true, takes the refusal path at the end.
  if (readBool(*json, "ok") == true) {
    const Json *data = findField(*json, "data");
    if (!data || !data->is_object()) return VersionPolicyErr{QStringLiteral("Envelope missing data")};
    const std::optional<QString> minimum = readString(*data, "min_supported_version");
    const std::optional<QString> recommended = readString(*data, "recommended_version");
    const std::optional<QString> hardBlock = readString(*data, "hard_block_below");
    // A missing field fails the whole answer, whereas a field that is present but not a version is
    // blanked below and the other two still count.
    if (!minimum || !recommended || !hardBlock) {
      return VersionPolicyErr{QStringLiteral("Envelope missing version fields")};
    }
    // A field that is not a version is ignored: it recommends nothing and blocks nothing.
    const auto versionOrNone = [](const QString &text) { return isVersionText(text) ? text : QString(); };
    return VersionPolicyOk{versionOrNone(*minimum), versionOrNone(*recommended), versionOrNone(*hardBlock)};
  }
  // A refusal; a "message" that is not a text is outside the contract and reads as none.
  return VersionPolicyErr{readString(*json, "message").value_or(QStringLiteral("Worker rejected the request"))};
}

QCoro::Task<VersionPolicyResult> fetchPolicyFrom(QString baseUrl, TimerFactory *timers) {
  try {
    HttpTransport transport(*timers, tavrolindeUserAgent().toUtf8());
    HttpRequest request;
    // The leading slash makes the path start at the root of the host, whatever path the base URL
    // has.
    request.url = QUrl(baseUrl).resolved(QUrl(QStringLiteral("/api/version-policy")));
    request.headers.set(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    request.timeouts.connect = VersionPolicyClient::kTimeout;
    request.timeouts.send = VersionPolicyClient::kTimeout;
    request.timeouts.receive = VersionPolicyClient::kTimeout;
    request.maxBodyBytes = HttpBodyCaps::kSmallAnswer;
    const HttpResult result = co_await transport.send(std::move(request));
    if (result.isErr()) {
      const QString message = result.error().message;
      co_return VersionPolicyErr{message.isEmpty() ? QStringLiteral("Network error") : message};
    }
    const HttpResponse &response = result.value();
    // Checked before the body is read, so a server error is reported by its status. A 4xx goes on
    // to readPolicyBody, which can pick up the refusal's message.
    if (response.status >= 500) {
      co_return VersionPolicyErr{QStringLiteral("Server error (status %1)").arg(response.status)};
    }
    co_return readPolicyBody(response.body);
  } catch (const std::exception &error) {
    co_return VersionPolicyErr{QStringLiteral("Unexpected: ") + QString::fromUtf8(error.what())};
  } catch (...) {
    co_return VersionPolicyErr{QStringLiteral("Unexpected: unknown error")};
  }
}

}  // namespace version_policy_detail

VersionPolicyStatus VersionPolicy::statusFor(const QString &currentVersion, const QString &hardBlockBelow,
                                             const QString &recommendedVersion) {
  // The block is tested first because a version below both limits must be blocked. With block
  // 2.4.0 and recommendation 2.6.0, version 2.3.9 must update, 2.4.0 gets the recommendation and
  // 2.6.0 is up to date.
  if (compareSemver(currentVersion, hardBlockBelow) < 0) return VersionPolicyStatus::mustUpdate;
  if (compareSemver(currentVersion, recommendedVersion) < 0) return VersionPolicyStatus::recommendUpdate;
  return VersionPolicyStatus::upToDate;
}

qint64 compareSemver(const QString &a, const QString &b) {
  const QList<qint64> left = version_policy_detail::semverParts(a);
  const QList<qint64> right = version_policy_detail::semverParts(b);
  const qsizetype length = std::max(left.size(), right.size());
  for (qsizetype i = 0; i < length; ++i) {
    const qint64 x = left.value(i, 0);
    const qint64 y = right.value(i, 0);
    // The first piece that differs decides, compared as a number: 1.10 against 1.9 gives 10 - 9 =
    // 1, so 1.10 is newer. Callers may rely on the sign, not on the size.
    if (x != y) return x - y;
  }
  return 0;
}

VersionPolicyClient::VersionPolicyClient(QString baseUrl, TimerFactory &timers)
    : baseUrl_(std::move(baseUrl)), timers_(&timers) {}

QCoro::Task<VersionPolicyResult> VersionPolicyClient::fetchPolicy() const {
  // The fetch takes copies: it may outlive the client.
  return version_policy_detail::fetchPolicyFrom(baseUrl_, timers_);
}

VersionPolicyController::VersionPolicyController(Ref ref, TimerFactory &timers) : ref_(std::move(ref)) {
  ref_.read(versionPolicyProvider);
  // The callback holds a bare this, so the timer must not outlive the controller; the destructor
  // sees to that through dispose().
  timer_ = timers.createTimer(TimerKind::Repeating, [this] { refresh(); });
  timer_->start(kRefreshInterval);
}

VersionPolicyController::~VersionPolicyController() { dispose(); }

void VersionPolicyController::refresh() {
  // Covers a call after dispose() and one after the ref has been unmounted.
  if (!timer_ || !ref_.mounted()) return;
  ref_.invalidate(versionPolicyProvider);
}

// May run twice, from the provider's disposal and again from the destructor; the second call finds
// no timer and does nothing.
void VersionPolicyController::dispose() {
  if (timer_) timer_->stop();
  timer_.reset();
}

const FutureProvider<QString> currentAppVersionProvider{
    QStringLiteral("currentAppVersionProvider"), [](Ref) -> QCoro::Task<QString> {
      const QString version = QCoreApplication::applicationVersion().trimmed();
      co_return version.isEmpty() ? QStringLiteral("0.0.0") : version;
    }};

const Provider<std::shared_ptr<VersionPolicyClient>> versionPolicyClientProvider{
    QStringLiteral("versionPolicyClientProvider"), [](Ref &ref) {
      return std::make_shared<VersionPolicyClient>(ref.watch(defaultApiOriginProvider),
                                                   *ref.watch(timerFactoryProvider));
    }};

const FutureProvider<VersionPolicy> versionPolicyProvider{
    QStringLiteral("versionPolicyProvider"), [](Ref ref) -> QCoro::Task<VersionPolicy> {
      const std::shared_ptr<VersionPolicyClient> client = ref.watch(versionPolicyClientProvider);
      const QString current = co_await ref.future(currentAppVersionProvider);
      const VersionPolicyResult result = co_await client->fetchPolicy();
      // With an empty recommendation, block 2.4.0 and current 2.3.1, the status is mustUpdate and
      // the target shown is 2.4.0.
      if (const auto *ok = std::get_if<VersionPolicyOk>(&result)) {
        // With no usable recommendation, the version the block asks for is the one to update to.
        const QString target = ok->recommendedVersion.isEmpty() ? ok->hardBlockBelow : ok->recommendedVersion;
        co_return VersionPolicy{current, target, VersionPolicy::statusFor(current, ok->hardBlockBelow, ok->recommendedVersion)};
      }
      co_return VersionPolicy{current, current, VersionPolicyStatus::upToDate};
    }};

const Provider<std::shared_ptr<VersionPolicyController>> versionPolicyControllerProvider{
    QStringLiteral("versionPolicyControllerProvider"), [](Ref &ref) {
      auto controller = std::make_shared<VersionPolicyController>(ref, *ref.read(timerFactoryProvider));
      // The callback holds a weak pointer so that it does not itself keep the controller alive; if
      // the controller is already gone, nothing is left to stop.
      ref.onDispose([weak = std::weak_ptr<VersionPolicyController>(controller)] {
        if (const auto live = weak.lock()) live->dispose();
      });
      return controller;
    }};

}  // namespace tavro
