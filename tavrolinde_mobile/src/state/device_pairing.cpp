/*
 * Turns a pairing code into stored device credentials in separate steps that the caller runs in
 * order. parsePairPayload reads the code's JSON and gives either a payload or a single error.
 * registerDevice posts the token and folds transport errors, server statuses and the answer's
 * envelope into one PairRegisterOutcome. The PairSuccess in it goes to persistDeviceCredentials,
 * and markDevicePaired follows once that has finished. No step here calls the next one, so a
 * caller that drops one leaves the pairing half done.
 */
#include "tavrolinde_mobile/src/state/device_pairing.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

#include <cmath>
#include <exception>

namespace tavro {

const QString kPairTokenPattern =
    QStringLiteral("^PAIR-[A-F0-9]{4}-[A-F0-9]{4}-[A-F0-9]{4}-[A-F0-9]{4}$");

bool isValidPairToken(const QString &text) {
  // Compiled once, on the first call. Only the copy being matched is trimmed, so a token with
  // blanks around it passes, and a caller that goes on to use the text has to trim it as well.
  static const QRegularExpression pattern = wholeTextRegex(kPairTokenPattern);
  return pattern.match(trimText(text)).hasMatch();
}

const QStringList &pairDeviceKinds() {
  // parsePairPayload refuses a kind that is not in this list, compared exactly, so a new kind has
  // to be added here before its codes can be read.
  static const QStringList kinds{QStringLiteral("desktop_pos"),       QStringLiteral("mobile_owner"),
                                 QStringLiteral("mobile_pos"),        QStringLiteral("mobile_pharmacist"),
                                 QStringLiteral("web_pos"),           QStringLiteral("tablet_pos")};
  return kinds;
}

QString PairPayload::toString() const {
  const auto orNull = [](const std::optional<QString> &value) { return value ? *value : QStringLiteral("null"); };
  // Nine characters are "PAIR-" and the first group of four; the other three groups of a
  // well-formed token stay hidden.
  const QString masked = token.isEmpty() ? QStringLiteral("<empty>") : token.left(9) + QChar(0x2026);
  // The arg() that takes several texts fills all places in one pass, so a "%4" inside a slug is
  // not mistaken for a place marker.
  return QStringLiteral("PairPayload(v: %1, slug: %2, kind: %3, branchId: %4, token: %5)")
      .arg(QString::number(v), orNull(slug), kind, orNull(branchId), masked);
}

namespace {

// Kept apart because parsePairPayload answers them differently: missing becomes missingFields,
// other becomes unsupportedVersion, and one lets the reading go on.
enum class PairVersionRead { missing, one, other };

// A whole number as is, a fraction truncated toward zero, anything else read as integer text. A number
// too large for an integer is a version we do not know, not a missing one.
PairVersionRead pairReadVersion(const Json *value) {
  // Unsigned has to be asked first: an unsigned number also counts as an integer in the test
  // below, and one beyond the signed 64-bit range would change its value when read as
  // std::int64_t.
  if (value && value->is_number_unsigned()) {
    return value->get<std::uint64_t>() == 1 ? PairVersionRead::one : PairVersionRead::other;
  }
  if (value && value->is_number_integer()) {
    return value->get<std::int64_t>() == 1 ? PairVersionRead::one : PairVersionRead::other;
  }
  if (value && value->is_number_float()) {
    const double number = value->get<double>();
    if (!std::isfinite(number)) return PairVersionRead::other;
    // 1.9 is cut to 1 and accepted, while 0.9 gives 0 and 2.5 gives 2, both of them other.
    return std::trunc(number) == 1.0 ? PairVersionRead::one : PairVersionRead::other;
  }
  if (!value || !value->is_string()) return PairVersionRead::missing;
  const QString text = trimText(qStringFromUtf8(value->get_ref<const std::string &>()));
  static const QRegularExpression integerText = wholeTextRegex(QStringLiteral("[+-]?[0-9]+"));
  if (!integerText.match(text).hasMatch()) return PairVersionRead::missing;
  bool fits = false;
  // A sign and leading zeros are allowed, so the text "+01" reads as 1. The text "1.0" has already
  // been answered as missing, although the number 1.0 is accepted above.
  const qlonglong number = text.toLongLong(&fits);
  if (!fits) return PairVersionRead::other;
  return number == 1 ? PairVersionRead::one : PairVersionRead::other;
}

// A non-blank text, trimmed; else none.
std::optional<QString> pairOptionalText(const Json &object, std::string_view key) {
  const std::optional<QString> text = readString(object, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Sets the failure alone and leaves success empty, which keeps the rule that an outcome holds
// exactly one of the two.
PairRegisterOutcome pairFailed(PairRegisterErrorKind kind, QString message) {
  PairRegisterOutcome outcome;
  outcome.failure = PairFailure{kind, std::move(message)};
  return outcome;
}

// Gets every answer with a status below 500. The envelope's "ok" decides between success and
// refusal, not the status, so a 4xx with an error envelope is read here for its code.
PairRegisterOutcome pairReadAnswer(const HttpResponse &response, const PairRegisterRequest &request) {
  const std::optional<Json> parsed = parseJson(response.body);
  if (!parsed || !parsed->is_object()) {
    return pairFailed(PairRegisterErrorKind::unknown, QStringLiteral("Response was not JSON"));
  }
  const Json &envelope = *parsed;
  if (readBool(envelope, "ok") == std::optional<bool>(true)) {
    const Json *data = asObject(envelope, "data");
    if (!data) return pairFailed(PairRegisterErrorKind::unknown, QStringLiteral("Success envelope missing data"));
    const std::optional<QString> token = readString(*data, "token");
    const Json *device = asObject(*data, "device");
    // Token and device id are both demanded because persistDeviceCredentials stores them as a
    // pair; an empty text is refused like an absent one.
    if (!token || token->isEmpty() || !device) {
      return pairFailed(PairRegisterErrorKind::unknown, QStringLiteral("Success envelope missing token/device"));
    }
    const std::optional<QString> id = readString(*device, "id");
    if (!id || id->isEmpty()) return pairFailed(PairRegisterErrorKind::unknown, QStringLiteral("Device row missing id"));
    PairSuccess success;
    success.deviceToken = *token;
    success.deviceId = *id;
    // A name, kind or branch that is not text counts as absent.
    success.deviceName = readString(*device, "name").value_or(request.deviceName);
    success.kind = readString(*device, "kind").value_or(request.kind);
    // Name and kind fall back on what the request asked for, but the branch does not: it stays
    // none unless the server names one.
    success.branchId = readString(*device, "branch_id");
    success.workspaceSlug = pairOptionalText(*data, "slug");
    // The slug inside "data" wins. A blank one there counts as absent, and then the one beside
    // "data" is tried.
    if (!success.workspaceSlug) success.workspaceSlug = pairOptionalText(envelope, "slug");
    PairRegisterOutcome outcome;
    outcome.success = std::move(success);
    return outcome;
  }
  QString code = QStringLiteral("unknown");
  std::optional<QString> message = readString(envelope, "message");
  // A plain text in "error" is itself the code, while an object carries a code and a message. The
  // envelope's own message goes before the object's, and with neither the code stands in: an
  // "error" of "pair_token_used" alone gives tokenUsed with the message "pair_token_used".
  if (const std::optional<QString> text = readString(envelope, "error")) {
    code = *text;
  } else if (const Json *error = asObject(envelope, "error")) {
    code = readString(*error, "code").value_or(QStringLiteral("unknown"));
    if (!message) message = readString(*error, "message");
  }
  return pairFailed(DevicePairingService::mapCode(code), message.value_or(code));
}

}  // namespace

// The first check that fails decides the error. The version is judged before the fields, so a code
// of another version is reported as unsupported even when its fields are missing or named
// differently.
PairParseResult parsePairPayload(const QString &raw) {
  const QString trimmed = trimText(raw);
  if (trimmed.isEmpty()) return PairParseFailure{PairPayloadError::notJson};
  const std::optional<Json> parsed = parseJson(trimmed);
  if (!parsed || !parsed->is_object()) return PairParseFailure{PairPayloadError::notJson};
  const Json &object = *parsed;
  switch (pairReadVersion(findField(object, "v"))) {
    case PairVersionRead::missing:
      return PairParseFailure{PairPayloadError::missingFields};
    case PairVersionRead::other:
      return PairParseFailure{PairPayloadError::unsupportedVersion};
    case PairVersionRead::one:
      break;
  }
  const std::optional<QString> token = readString(object, "t");
  const std::optional<QString> kind = readString(object, "k");
  if (!token || token->isEmpty() || !kind || kind->isEmpty()) return PairParseFailure{PairPayloadError::missingFields};
  if (!pairDeviceKinds().contains(*kind)) return PairParseFailure{PairPayloadError::unknownKind};
  if (!isValidPairToken(*token)) return PairParseFailure{PairPayloadError::tokenMalformed};
  // The payload's v keeps its default of 1, the only version that gets this far.
  PairPayload payload;
  // isValidPairToken trims only for its own match, so the token is trimmed again before it is kept
  // and later sent.
  payload.token = trimText(*token);
  payload.kind = *kind;
  payload.url = pairOptionalText(object, "u");
  payload.slug = pairOptionalText(object, "s");
  payload.branchId = pairOptionalText(object, "b");
  return PairParseOk{std::move(payload)};
}

PairRegisterErrorKind DevicePairingService::mapCode(const QString &code) {
  // The codes are matched exactly and an unlisted one gives unknown. The two codes for
  // serverUnavailable count only in answers below 500, since registerDevice settles higher
  // statuses without reading the body.
  static const QMap<QString, PairRegisterErrorKind> kinds{
      {QStringLiteral("pair_token_invalid"), PairRegisterErrorKind::tokenInvalid},
      {QStringLiteral("pair_token_used"), PairRegisterErrorKind::tokenUsed},
      {QStringLiteral("pair_token_expired"), PairRegisterErrorKind::tokenExpired},
      {QStringLiteral("pair_token_kind_mismatch"), PairRegisterErrorKind::kindMismatch},
      {QStringLiteral("pair_token_branch_invalid"), PairRegisterErrorKind::branchInvalid},
      {QStringLiteral("tenant_suspended"), PairRegisterErrorKind::tenantSuspended},
      {QStringLiteral("db_unavailable"), PairRegisterErrorKind::serverUnavailable},
      {QStringLiteral("server_misconfigured"), PairRegisterErrorKind::serverUnavailable},
  };
  return kinds.value(code, PairRegisterErrorKind::unknown);
}

QCoro::Task<PairRegisterOutcome> DevicePairingService::registerDevice(PairRegisterRequest request) {
  try {
    // Held by the coroutine so that the client lives until its answer has arrived.
    const std::shared_ptr<HttpTransport> client = factory_(request.baseUrl);
    Json body = Json::object();
    body["device_token"] = utf8FromQString(request.token);
    body["fingerprint"] = utf8FromQString(request.fingerprint);
    body["device_name"] = utf8FromQString(request.deviceName);
    body["kind"] = utf8FromQString(request.kind);
    // Optional fields are left out of the body rather than sent as null or empty text.
    if (request.branchId) body["branch_id"] = utf8FromQString(*request.branchId);
    if (!request.osFamily.isEmpty() && request.osFamily != QLatin1String("unknown")) {
      body["os"] = utf8FromQString(request.osFamily);
    }
    if (request.appVersion && !request.appVersion->isEmpty() && *request.appVersion != QLatin1String("unknown")) {
      body["app_version"] = utf8FromQString(*request.appVersion);
    }
    HttpRequest http;
    http.method = QByteArrayLiteral("POST");
    http.url = resolveApiUrl(request.baseUrl, QStringLiteral("/api/devices/register"));
    http.headers.add(QByteArrayLiteral("Accept"), QByteArrayLiteral("application/json"));
    http.headers.add(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    http.body = dumpJsonBytes(body);
    http.resendable = false;  // a pairing token is spent once; never sent twice behind our back
    const HttpResult result = co_await client->send(std::move(http));
    if (result.isErr()) {
      const QString message = result.error().message;
      co_return pairFailed(PairRegisterErrorKind::network, message.isEmpty() ? QStringLiteral("Network error") : message);
    }
    const HttpResponse &response = result.value();
    // The status alone settles these, whatever the body holds: 503 gives serverUnavailable with
    // "Server error 503".
    if (response.status >= 500) {
      co_return pairFailed(PairRegisterErrorKind::serverUnavailable,
                           QStringLiteral("Server error ") + QString::number(response.status));
    }
    // The request was taken by value and is still whole here, after the wait; its name and kind
    // serve as fallbacks.
    co_return pairReadAnswer(response, request);
  } catch (const std::exception &error) {
    // Covers the whole attempt, including building the body and reading the answer, so a fault
    // there is reported as a network failure too.
    co_return pairFailed(PairRegisterErrorKind::network, QStringLiteral("Unexpected: ") + QString::fromUtf8(error.what()));
  }
}

const Provider<std::shared_ptr<DevicePairingService>> devicePairingServiceProvider{
    QStringLiteral("devicePairingServiceProvider"), [](Ref &ref) {
      TimerFactory *timers = ref.watch(timerFactoryProvider);
      // Each registration gets a client of its own. The base URL goes unused here because
      // registerDevice has already resolved it into the request's URL.
      return std::make_shared<DevicePairingService>(
          [timers](const QString &) { return std::make_shared<HttpTransport>(*timers); });
    }};

QCoro::Task<void> persistDeviceCredentials(std::shared_ptr<SecureStore> store, QString slug, PairSuccess success) {
  // These steps are not one transaction: if a write throws, what was stored before it stays. The
  // old binding status goes last, so it is forgotten only after both credentials have been
  // written.
  co_await store->write(deviceJwtStorageKey(slug), success.deviceToken);
  co_await store->write(deviceIdStorageKey(slug), success.deviceId);
  co_await store->remove(deviceBindingStatusStorageKey(slug));
}

void markDevicePaired(ProviderContainer &container, const QString &slug) { container.read(syncStarterProvider)->markDeviceBound(container, slug); }

}  // namespace tavro
