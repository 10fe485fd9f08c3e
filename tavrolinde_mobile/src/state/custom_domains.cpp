#include "tavrolinde_mobile/src/state/custom_domains.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace custom_domains_detail {

const char *kHostnamesPath = "/api/tenants/me/hostnames";

std::optional<QString> trimmedWireText(const Json &object, const char *key) {
  const std::optional<QString> text = wireText(object, key);
  return text ? std::optional<QString>(trimText(*text)) : std::nullopt;
}

std::optional<DomainTxtRecord> txtRecordOf(const Json &object, const char *key) {
  const Json *record = asObject(object, key);
  if (!record || !record->is_object()) return std::nullopt;
  return DomainTxtRecord{trimmedWireText(*record, "name"), trimmedWireText(*record, "value")};
}

// Non-empty trimmed text; anything else none.
std::optional<QString> filledText(const Json &object, const char *key) {
  const std::optional<QString> text = readString(object, key);
  if (!text) return std::nullopt;
  const QString trimmed = trimText(*text);
  return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

CustomDomainsError errorOf(CustomDomainsErrorKind kind, QString message) { return CustomDomainsError{kind, std::move(message)}; }

CustomDomainsError offline(const QString &message) { return errorOf(CustomDomainsErrorKind::offline, message); }

// The answer's body object on success (none when the body is no JSON object), or the error it stands for.
using Exchange = Result<std::optional<Json>, CustomDomainsError>;

QCoro::Task<Exchange> exchange(ProviderContainerHandle handle, ApiRequest request) {
  ProviderContainer *container = handle.get();
  const std::shared_ptr<ApiClient> client = container ? container->read(apiClientProvider) : nullptr;
  if (!client) co_return Err(errorOf(CustomDomainsErrorKind::noWorkspace, QStringLiteral("No active workspace")));
  try {
    const HttpResult result = co_await client->send(std::move(request));
    if (result.isErr()) {
      const QString message = result.error().message;
      co_return Err(offline(message.isEmpty() ? QStringLiteral("Worker unreachable") : message));
    }
    const HttpResponse &response = result.value();
    std::optional<Json> body = jsonObjectBody(response);
    if (isSuccessStatus(response.status)) {
      if (body && readBool(*body, "ok") == false) co_return Err(customDomainsErrorFromBody(*body));
      co_return Ok(std::move(body));
    }
    // A failed status with an object body is a refusal whatever its "ok" says.
    if (body) co_return Err(customDomainsErrorFromBody(*body));
    co_return Err(offline(rawFailureText(result)));
  } catch (...) {
    co_return Err(offline(QStringLiteral("Request failed: ") + describeException(std::current_exception())));
  }
}

// "/api/tenants/me/hostnames/<host>" and what follows; a hostname that cannot stand as one segment (empty,
// "." or "..") is refused as invalid before anything is sent.
Result<QString, CustomDomainsError> hostnamePath(const QString &hostname, const char *suffix) {
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(hostname, QStringLiteral("hostname"));
  if (segment.isErr()) return Err(errorOf(CustomDomainsErrorKind::invalid, segment.error().message()));
  return Ok(QLatin1String(kHostnamesPath) + QLatin1Char('/') + segment.value() + QLatin1String(suffix));
}

void reloadList(const ProviderContainerHandle &handle) {
  if (ProviderContainer *container = handle.get()) container->invalidate(customDomainsProvider);
}

QCoro::Task<QList<CustomHostname>> loadHostnames(Ref ref) {
  const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
  QList<CustomHostname> hostnames;
  if (!client) co_return hostnames;
  const ApiResult answer = co_await client->getJson(QString::fromLatin1(kHostnamesPath));
  if (answer.isErr()) throw CustomDomainsLoadException(answer.error().message());
  const Json *items = asArray(answer.value(), "items");
  if (!items || !items->is_array()) co_return hostnames;
  for (const Json &element : *items) {
    if (!element.is_object()) continue;
    CustomHostname hostname = CustomHostname::fromJson(element);
    if (!hostname.hostname.isEmpty()) hostnames.push_back(std::move(hostname));
  }
  co_return hostnames;
}

}  // namespace custom_domains_detail

namespace cdd = custom_domains_detail;

DomainSslStatus domainSslStatusFromJson(const Json &object) {
  const std::optional<QString> status = readString(object, "ssl_status");
  if (status == QLatin1String("active")) return DomainSslStatus::active;
  if (status == QLatin1String("failed")) return DomainSslStatus::failed;
  if (status == QLatin1String("displaced")) return DomainSslStatus::displaced;
  return DomainSslStatus::pendingValidation;
}

CustomHostname CustomHostname::fromJson(const Json &object) {
  CustomHostname h;
  h.hostname = cdd::trimmedWireText(object, "hostname").value_or(QString());
  h.sslStatus = domainSslStatusFromJson(object);
  h.cfHostnameId = cdd::trimmedWireText(object, "cf_hostname_id");
  h.cnameTarget = cdd::trimmedWireText(object, "cname_target");
  h.expiresAt = readWholeNumber(object, "expires_at");
  h.ownershipTxt = cdd::txtRecordOf(object, "ownership_txt");
  h.claimTxt = cdd::txtRecordOf(object, "claim_txt");
  return h;
}

bool countsTowardDomainLimit(const CustomHostname &hostname) {
  if (hostname.sslStatus == DomainSslStatus::displaced) return false;
  return !(hostname.sslStatus == DomainSslStatus::failed && !hostname.cfHostnameId);
}

DomainValidation DomainValidation::fromJson(const Json &value) {
  DomainValidation validation;
  if (!value.is_object()) return validation;
  if (const Json *ownership = asObject(value, "ownership_verification"); ownership && ownership->is_object()) {
    const std::optional<QString> name = cdd::filledText(*ownership, "name");
    const std::optional<QString> recordValue = cdd::filledText(*ownership, "value");
    if (name && recordValue) validation.ownershipVerification = DomainOwnershipVerification{*name, *recordValue};
  }
  if (const Json *records = asArray(value, "ssl_validation_records"); records && records->is_array()) {
    for (const Json &element : *records) {
      if (!element.is_object()) continue;
      DomainValidationRecord record{cdd::filledText(element, "txt_name"), cdd::filledText(element, "txt_value"),
                                    cdd::filledText(element, "http_url"), cdd::filledText(element, "http_body")};
      if ((record.txtName && record.txtValue) || (record.httpUrl && record.httpBody)) {
        validation.sslValidationRecords.push_back(std::move(record));
      }
    }
  }
  validation.stubMode = readBool(value, "stub_mode") == true;
  return validation;
}

CustomDomainVerifyResult CustomDomainVerifyResult::fromJson(const Json &body) {
  CustomDomainVerifyResult result;
  if (!body.is_object()) return result;
  const Json &data = rawAnswerData(body);
  result.sslStatus = domainSslStatusFromJson(data);
  result.proofPending = readBool(data, "proof_pending") == true;
  result.displacedClaims = readInt(data, "displaced_claims").value_or(0);
  if (const Json *validation = findField(data, "validation")) result.validation = DomainValidation::fromJson(*validation);
  return result;
}

QString CustomDomainsError::typeName() const {
  switch (kind) {
    case CustomDomainsErrorKind::limitReached: return QStringLiteral("CustomDomainsLimitReached");
    case CustomDomainsErrorKind::taken: return QStringLiteral("CustomDomainsTaken");
    case CustomDomainsErrorKind::invalid: return QStringLiteral("CustomDomainsInvalid");
    case CustomDomainsErrorKind::saasNotEnabled: return QStringLiteral("CustomDomainsSaasNotEnabled");
    case CustomDomainsErrorKind::cfTransient: return QStringLiteral("CustomDomainsCfTransient");
    case CustomDomainsErrorKind::registeredElsewhere: return QStringLiteral("CustomDomainsRegisteredElsewhere");
    case CustomDomainsErrorKind::verifiedElsewhere: return QStringLiteral("CustomDomainsVerifiedElsewhere");
    case CustomDomainsErrorKind::dnsProofRequired: return QStringLiteral("CustomDomainsDnsProofRequired");
    case CustomDomainsErrorKind::wildcardDns: return QStringLiteral("CustomDomainsWildcardDns");
    case CustomDomainsErrorKind::dnsUnreachable: return QStringLiteral("CustomDomainsDnsUnreachable");
    case CustomDomainsErrorKind::rateLimited: return QStringLiteral("CustomDomainsRateLimited");
    case CustomDomainsErrorKind::removeUnconfirmed: return QStringLiteral("CustomDomainsRemoveUnconfirmed");
    case CustomDomainsErrorKind::notFound: return QStringLiteral("CustomDomainsNotFound");
    case CustomDomainsErrorKind::offline: return QStringLiteral("CustomDomainsOffline");
    case CustomDomainsErrorKind::noWorkspace: return QStringLiteral("CustomDomainsNoWorkspace");
    case CustomDomainsErrorKind::rejected: break;
  }
  return QStringLiteral("CustomDomainsRejected");
}

CustomDomainsError customDomainsErrorFromBody(const Json &body) {
  using Kind = CustomDomainsErrorKind;
  QString code = QStringLiteral("unknown");
  std::optional<QString> message;
  static const Json kNoDetails = Json::object();
  const Json *details = &kNoDetails;
  const Json *error = findField(body, "error");
  if (error && error->is_object()) {
    code = readString(*error, "code").value_or(code);
    message = readString(*error, "message");
    // Only the details inside the error object count; a top-level "details" is not read.
    if (const Json *inner = asObject(*error, "details"); inner && inner->is_object()) details = inner;
  } else if (error && error->is_string()) {
    code = readString(*error).value_or(code);
  }
  if (!message) message = readString(body, "message");
  const QString text = message.value_or(code);

  const auto is = [&code](const char *wire) { return code == QLatin1String(wire); };
  if (is("domain_limit_reached")) {
    CustomDomainsError limit = cdd::errorOf(Kind::limitReached, QStringLiteral("Custom domain limit reached"));
    limit.maximum = kCustomDomainsMaximum;
    return limit;
  }
  if (is("hostname_taken")) return cdd::errorOf(Kind::taken, text);
  if (is("invalid_hostname")) return cdd::errorOf(Kind::invalid, text);
  if (is("saas_not_enabled")) return cdd::errorOf(Kind::saasNotEnabled, text);
  if (is("cf_api_timeout") || is("cf_api_error")) {
    CustomDomainsError transient = cdd::errorOf(Kind::cfTransient, text);
    transient.code = code;
    return transient;
  }
  if (is("hostname_registered_elsewhere") || is("hostname_verification_required")) {
    return cdd::errorOf(Kind::registeredElsewhere, text);
  }
  if (is("hostname_verified_elsewhere")) {
    CustomDomainsError elsewhere = cdd::errorOf(Kind::verifiedElsewhere, text);
    const std::optional<QString> blockedBy = readString(*details, "blocked_by");
    if (blockedBy && !blockedBy->isEmpty()) elsewhere.blockedBy = blockedBy;
    return elsewhere;
  }
  if (is("hostname_dns_proof_required")) {
    CustomDomainsError proof = cdd::errorOf(Kind::dnsProofRequired, text);
    if (const Json *claim = asObject(*details, "claim_txt"); claim && claim->is_object()) {
      const std::optional<QString> name = readString(*claim, "name");
      const std::optional<QString> value = readString(*claim, "value");
      if (name && !name->isEmpty() && value && !value->isEmpty()) proof.claimTxt = DomainTxtRecord{name, value};
    }
    proof.sslActive = readString(*details, "ssl_status") == QLatin1String("active");
    return proof;
  }
  if (is("hostname_wildcard_dns")) return cdd::errorOf(Kind::wildcardDns, text);
  if (is("dns_unreachable")) return cdd::errorOf(Kind::dnsUnreachable, text);
  if (is("rate_limited")) {
    CustomDomainsError limited = cdd::errorOf(Kind::rateLimited, text);
    limited.retryAfterSeconds = readWholeNumber(*details, "retry_after_seconds").value_or(20);
    return limited;
  }
  if (is("cf_delete_failed")) return cdd::errorOf(Kind::removeUnconfirmed, text);
  if (is("hostname_not_found") || is("not_found")) return cdd::errorOf(Kind::notFound, text);
  CustomDomainsError rejected = cdd::errorOf(Kind::rejected, text);
  rejected.code = code;
  return rejected;
}

const FutureProvider<QList<CustomHostname>> customDomainsProvider{
    QStringLiteral("customDomainsProvider"), [](Ref ref) { return cdd::loadHostnames(std::move(ref)); },
    Lifetime::autoDispose};

QCoro::Task<CustomDomainsResult<void>> CustomDomainsController::add(QString hostname) {
  Json body = Json::object();
  body["hostname"] = jsonText(hostname);
  ApiRequest request;
  request.method = QByteArrayLiteral("POST");
  request.path = QString::fromLatin1(cdd::kHostnamesPath);
  request.headers.set("Content-Type", "application/json");
  request.body = dumpJsonBytes(body);
  const cdd::Exchange answer = co_await cdd::exchange(container_, std::move(request));
  if (answer.isErr()) co_return Err(answer.error());
  cdd::reloadList(container_);
  co_return Ok();
}

QCoro::Task<CustomDomainsResult<CustomDomainVerifyResult>> CustomDomainsController::verify(QString hostname) {
  const Result<QString, CustomDomainsError> path = cdd::hostnamePath(hostname, "/verify");
  if (!container_.get() || !container_.get()->read(apiClientProvider)) {
    co_return Err(cdd::errorOf(CustomDomainsErrorKind::noWorkspace, QStringLiteral("No active workspace")));
  }
  if (path.isErr()) co_return Err(path.error());
  ApiRequest request;
  request.method = QByteArrayLiteral("POST");
  request.path = path.value();
  const cdd::Exchange answer = co_await cdd::exchange(container_, std::move(request));
  if (answer.isErr()) co_return Err(answer.error());
  // The list reloads before the result is read, so it does even when the answer has no body.
  cdd::reloadList(container_);
  co_return Ok(CustomDomainVerifyResult::fromJson(answer.value().value_or(Json())));
}

QCoro::Task<CustomDomainsResult<void>> CustomDomainsController::remove(QString hostname) {
  const Result<QString, CustomDomainsError> path = cdd::hostnamePath(hostname, "");
  if (!container_.get() || !container_.get()->read(apiClientProvider)) {
    co_return Err(cdd::errorOf(CustomDomainsErrorKind::noWorkspace, QStringLiteral("No active workspace")));
  }
  if (path.isErr()) co_return Err(path.error());
  ApiRequest request;
  request.method = QByteArrayLiteral("DELETE");
  request.path = path.value();
  const cdd::Exchange answer = co_await cdd::exchange(container_, std::move(request));
  if (answer.isErr()) co_return Err(answer.error());
  cdd::reloadList(container_);
  co_return Ok();
}

const Provider<std::shared_ptr<CustomDomainsController>> customDomainsControllerProvider{
    QStringLiteral("customDomainsControllerProvider"),
    [](Ref &ref) { return std::make_shared<CustomDomainsController>(ref.container().handle()); }};

}  // namespace tavro
