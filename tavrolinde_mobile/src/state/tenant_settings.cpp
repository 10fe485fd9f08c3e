/*
 * Reads the tenant's settings from "/api/tenants/me" and turns each change of a setting or
 * compliance mode into a PATCH to the same path. Both controllers put the changed fields into a
 * JSON object and hand it to sendPatch, which checks the attestation, then the workspace, sends
 * the request and answers with nothing for a success or with a WriteFailure. Each controller
 * converts that failure into its own error type. After a successful settings write the loaded
 * settings and the site configuration are invalidated, while a compliance write updates the
 * device's flags notifier directly.
 */
#include "tavrolinde_mobile/src/state/tenant_settings.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace tenant_settings_detail {

bool exactlyTrue(const Json &object, const char *key) { return readBool(object, key) == true; }

std::optional<QString> trimmedText(const Json &object, const char *key) {
  return nullIfBlank(readString(object, key));
}

// What a write's answer says: nothing for a success, else the failure with its kind, message and code.
struct WriteFailure {
  SettingsWriteErrorKind kind;
  QString message;
  std::optional<QString> code;
};

// Takes the refusal in two shapes: {"ok":false,"error":{"code":"x","message":"m"}} and
// {"ok":false,"error":"x","message":"m"} both give code "x" and message "m". The HTTP status is
// not known here; sendPatch checks it afterwards.
std::optional<WriteFailure> decodeAnswer(const QByteArray &body) {
  const std::optional<Json> parsedBody = parseJson(body);
  // A body that is no JSON object, such as an HTML page from a proxy, counts as offline whatever
  // the status was, because it says nothing about the write.
  if (!parsedBody || !parsedBody->is_object()) {
    return WriteFailure{SettingsWriteErrorKind::offline, QStringLiteral("Response was not JSON"), std::nullopt};
  }
  const Json &object = *parsedBody;
  // Only an exact false is a refusal. An object without "ok" passes as a success here and is left
  // to the status check in sendPatch.
  if (readBool(object, "ok") != false) return std::nullopt;
  QString code = QStringLiteral("unknown");
  std::optional<QString> message;
  if (const Json *error = asObject(object, "error")) {
    code = readString(*error, "code").value_or(code);
    message = readString(*error, "message");
  } else {
    if (const auto text = readString(object, "error")) code = *text;
    message = readString(object, "message");
  }
  // Without a message the code stands in for it, so the message is never left unset:
  // {"ok":false,"error":"x"} gives "x" for both, and a bare {"ok":false} gives "unknown" for both.
  return WriteFailure{SettingsWriteErrorKind::rejected, message.value_or(code), code};
}

const char *kMissingPin = "Manager PIN is required";

// The checks and the PATCH both controllers share; the body gets the attestation here. `missingActor` is
// the controller's own text for a missing user id.
QCoro::Task<std::optional<WriteFailure>> sendPatch(ProviderContainer &container, Json fields,
                                                   ManagerAttestation attestation, QString missingActor) {
  // The attestation is checked before anything is sent, the PIN first: with both PIN hash and user
  // id blank the caller gets invalidPin. Trimming serves only the test; the hash and the id are
  // sent as given.
  if (trimText(attestation.pinHash).isEmpty()) {
    co_return WriteFailure{SettingsWriteErrorKind::invalidPin, QString::fromLatin1(kMissingPin), std::nullopt};
  }
  if (trimText(attestation.userId).isEmpty()) {
    co_return WriteFailure{SettingsWriteErrorKind::missingActor, missingActor, std::nullopt};
  }
  // The client is read at the time of the write, so it is the one of the workspace active then.
  // The local shared pointer keeps it alive while the coroutine waits, even if the provider is
  // rebuilt meanwhile.
  const std::shared_ptr<ApiClient> client = container.read(apiClientProvider);
  if (!client) {
    co_return WriteFailure{SettingsWriteErrorKind::noWorkspace, QStringLiteral("No active workspace"), std::nullopt};
  }
  // The attestation goes beside the changed fields at the top level of the body, so no setting may
  // use these three keys. A blank reason is left out rather than sent empty.
  fields["manager_pin_hash"] = utf8FromQString(attestation.pinHash);
  fields["manager_user_id"] = utf8FromQString(attestation.userId);
  if (const std::optional<QString> reason = nullIfBlank(attestation.reason)) fields["reason"] = utf8FromQString(*reason);

  // An exception from building, sending or decoding ends as an offline failure, so callers have
  // one kind of result to handle for all of these steps.
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("PATCH");
    request.path = QStringLiteral("/api/tenants/me");
    request.headers.set("Content-Type", "application/json");
    request.body = dumpJsonBytes(fields);
    const HttpResult result = co_await client->send(std::move(request));
    if (result.isErr()) {
      const QString message = result.error().message;
      co_return WriteFailure{SettingsWriteErrorKind::offline,
                             message.isEmpty() ? QStringLiteral("Worker unreachable") : message, std::nullopt};
    }
    const HttpResponse &response = result.value();
    std::optional<WriteFailure> failure = decodeAnswer(response.body);
    // The body is judged before the status, so a 422 with "ok": false stays rejected and keeps the
    // server's code. The status decides only when the body reports no refusal: a 500 with {}
    // becomes offline.
    if (!failure && (response.status < 200 || response.status >= 300)) {
      failure = WriteFailure{SettingsWriteErrorKind::offline, QStringLiteral("Request failed"), std::nullopt};
    }
    co_return failure;
  } catch (...) {
    co_return WriteFailure{SettingsWriteErrorKind::offline,
                           QStringLiteral("Request failed: ") + describeException(std::current_exception()),
                           std::nullopt};
  }
}

// Fills the error by position, so an error type used here must declare kind, message and code in
// this order.
template <class Error>
Error toError(const WriteFailure &failure) {
  return Error{failure.kind, failure.message, failure.code};
}

QString typeNameOf(const char *family, SettingsWriteErrorKind kind) {
  // Set before the switch, so the name is complete for the rejected kind, which only breaks. The
  // switch has no default case, which lets compilers warn when a new kind is not handled.
  const char *member = "Rejected";
  switch (kind) {
    case SettingsWriteErrorKind::invalidPin:
      member = "InvalidPin";
      break;
    case SettingsWriteErrorKind::missingActor:
      member = "MissingActor";
      break;
    case SettingsWriteErrorKind::noWorkspace:
      member = "NoWorkspace";
      break;
    case SettingsWriteErrorKind::offline:
      member = "Offline";
      break;
    case SettingsWriteErrorKind::rejected:
      break;
  }
  return QString::fromLatin1(family) + QString::fromLatin1(member);
}

Json single(const char *key, Json value) {
  Json fields = Json::object();
  fields[key] = std::move(value);
  return fields;
}

// "  " becomes null and " 017 " becomes "017".
Json textOrNull(const QString &text) {
  const QString trimmed = trimText(text);
  return trimmed.isEmpty() ? Json(nullptr) : Json(utf8FromQString(trimmed));
}

}  // namespace tenant_settings_detail

TenantSettings TenantSettings::fromJson(const Json &object) {
  using tenant_settings_detail::exactlyTrue;
  using tenant_settings_detail::trimmedText;
  TenantSettings settings;
  settings.dailyDigestEnabled = exactlyTrue(object, "daily_digest_enabled");
  settings.digestMsisdn = trimmedText(object, "digest_msisdn");
  settings.marketplaceEnabled = exactlyTrue(object, "marketplace_enabled");
  settings.publicListingOptIn = exactlyTrue(object, "public_listing_opt_in");
  // The comparison is case-sensitive and comes after trimming: " A " is taken as "A", while "a" or
  // "D" leaves the grade at none.
  const std::optional<QString> grade = trimmedText(object, "license_grade");
  if (grade == QStringLiteral("A") || grade == QStringLiteral("B") || grade == QStringLiteral("C")) {
    settings.licenseGrade = grade;
  }
  // The opposite default to the other flags: a missing value is not equal to false, so loose sale
  // stays allowed.
  settings.allowLooseSale = readBool(object, "allow_loose_sale") != false;
  settings.pharmacistOnDuty = exactlyTrue(object, "pharmacist_on_duty");
  settings.financingAvailable = exactlyTrue(object, "financing_available");
  settings.financingBanksText = trimmedText(object, "financing_banks_text");
  settings.gptWritesEnabled = exactlyTrue(object, "gpt_writes_enabled");
  settings.externalAiExtractionEnabled = exactlyTrue(object, "external_ai_extraction_enabled");
  settings.gptPublicUrl = trimmedText(object, "gpt_public_url");
  settings.chatgptAppUrl = trimmedText(object, "chatgpt_app_url");
  settings.claudeConnectorUrl = trimmedText(object, "claude_connector_url");
  settings.tradeInKycStrict = exactlyTrue(object, "trade_in_kyc_strict");
  settings.contactPhone = trimmedText(object, "contact_phone");
  settings.contactWhatsapp = trimmedText(object, "contact_whatsapp");
  return settings;
}

QString TenantSettingsError::typeName() const { return tenant_settings_detail::typeNameOf("TenantSettings", kind); }
QString ComplianceModeError::typeName() const { return tenant_settings_detail::typeNameOf("ComplianceMode", kind); }

const FutureProvider<std::optional<TenantSettings>> tenantSettingsProvider{
    QStringLiteral("tenantSettingsProvider"),
    [](Ref ref) -> QCoro::Task<std::optional<TenantSettings>> {
      // Watching the client ties the loaded settings to it: when the client changes, they are
      // loaded again.
      const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
      if (!client) co_return std::nullopt;
      const ApiResult answer = co_await client->getJson(QStringLiteral("/api/tenants/me"));
      // A failed load is thrown, so that it stays distinct from the empty value, which means no
      // active workspace.
      if (answer.isErr()) throw TenantSettingsLoadException(answer.error().message());
      co_return TenantSettings::fromJson(answer.value());
    },
    Lifetime::autoDispose};

QCoro::Task<TenantSettingsResult> TenantSettingsController::patch(Json fields, ManagerAttestation attestation) {
  const std::optional<tenant_settings_detail::WriteFailure> failure = co_await tenant_settings_detail::sendPatch(
      *container_, std::move(fields), std::move(attestation), QStringLiteral("Sign in required to change these settings"));
  if (failure) co_return Err(tenant_settings_detail::toError<TenantSettingsError>(*failure));
  // Reached only after a success; a failed write leaves the loaded values as they are. The site
  // configuration is reloaded too because its load refreshes the flags kept on the device, such as
  // the strict identity check of trade-ins.
  container_->invalidate(tenantSettingsProvider);
  container_->invalidate(siteConfigProvider);
  co_return Ok(std::monostate{});
}

QCoro::Task<TenantSettingsResult> TenantSettingsController::saveDigest(QString msisdn, bool enabled,
                                                                       ManagerAttestation attestation) {
  Json fields = Json::object();
  fields["daily_digest_enabled"] = enabled;
  // A blank number goes as empty text, not as null as in setContact. Read back through fromJson,
  // both come out as none.
  fields["digest_msisdn"] = utf8FromQString(trimText(msisdn));
  return patch(std::move(fields), std::move(attestation));
}

QCoro::Task<TenantSettingsResult> TenantSettingsController::setLicenseGrade(std::optional<QString> grade,
                                                                            ManagerAttestation attestation) {
  // The grade is sent as given, so pass exactly "A", "B" or "C"; fromJson reads other text back as
  // none.
  Json value = grade ? Json(utf8FromQString(*grade)) : Json(nullptr);
  return patch(tenant_settings_detail::single("license_grade", std::move(value)), std::move(attestation));
}

// Like the other single-flag setters, this sends its own key and the attestation, not a whole
// TenantSettings, so outdated copies of other settings never travel along.
QCoro::Task<TenantSettingsResult> TenantSettingsController::setAllowLooseSale(bool value, ManagerAttestation attestation) {
  return patch(tenant_settings_detail::single("allow_loose_sale", value), std::move(attestation));
}

QCoro::Task<TenantSettingsResult> TenantSettingsController::setPharmacistOnDuty(bool value, ManagerAttestation attestation) {
  return patch(tenant_settings_detail::single("pharmacist_on_duty", value), std::move(attestation));
}

QCoro::Task<TenantSettingsResult> TenantSettingsController::setExternalAiExtractionEnabled(bool value, ManagerAttestation attestation) {
  return patch(tenant_settings_detail::single("external_ai_extraction_enabled", value), std::move(attestation));
}

QCoro::Task<TenantSettingsResult> TenantSettingsController::setPublicListingOptIn(bool value, ManagerAttestation attestation) {
  return patch(tenant_settings_detail::single("public_listing_opt_in", value), std::move(attestation));
}

QCoro::Task<TenantSettingsResult> TenantSettingsController::setMarketplaceEnabled(bool value, ManagerAttestation attestation) {
  return patch(tenant_settings_detail::single("marketplace_enabled", value), std::move(attestation));
}

// Does not touch the device's stored flag itself; that follows with the site-configuration reload
// started by patch.
QCoro::Task<TenantSettingsResult> TenantSettingsController::setTradeInKycStrict(bool value, ManagerAttestation attestation) {
  return patch(tenant_settings_detail::single("trade_in_kyc_strict", value), std::move(attestation));
}

QCoro::Task<TenantSettingsResult> TenantSettingsController::setGptWritesEnabled(bool value, ManagerAttestation attestation) {
  return patch(tenant_settings_detail::single("gpt_writes_enabled", value), std::move(attestation));
}

// Both numbers are in each request. A blank one is sent as null, not left out, so a caller
// changing one number must pass the current value of the other.
QCoro::Task<TenantSettingsResult> TenantSettingsController::setContact(QString phone, QString whatsapp,
                                                                       ManagerAttestation attestation) {
  Json fields = Json::object();
  fields["contact_phone"] = tenant_settings_detail::textOrNull(phone);
  fields["contact_whatsapp"] = tenant_settings_detail::textOrNull(whatsapp);
  return patch(std::move(fields), std::move(attestation));
}

QCoro::Task<TenantSettingsResult> TenantSettingsController::setFinancing(bool available, QString banksText,
                                                                         ManagerAttestation attestation) {
  // The bank text is sent even when financing is switched off, so the caller decides whether it is
  // kept.
  Json fields = Json::object();
  fields["financing_available"] = available;
  fields["financing_banks_text"] = utf8FromQString(trimText(banksText));
  return patch(std::move(fields), std::move(attestation));
}

// The controller keeps a plain pointer to the container and does not own it, so it must not be
// used after the container is gone.
const Provider<std::shared_ptr<TenantSettingsController>> tenantSettingsControllerProvider{
    QStringLiteral("tenantSettingsControllerProvider"),
    [](Ref &ref) { return std::make_shared<TenantSettingsController>(ref.container()); }};

// The ncd case leaves the switch and shares the final return, so each path yields a key.
QString complianceFlagWireKey(ComplianceFlag flag) {
  switch (flag) {
    case ComplianceFlag::arc:
      return QStringLiteral("arc_strict_mode");
    case ComplianceFlag::rx:
      return QStringLiteral("rx_strict_mode");
    case ComplianceFlag::ncd:
      break;
  }
  return QStringLiteral("ncd_strict_mode");
}

QCoro::Task<Result<bool, ComplianceModeError>> ComplianceModeController::setFlag(ComplianceFlag flag, bool value,
                                                                                  ManagerAttestation attestation) {
  Json fields = Json::object();
  fields[utf8FromQString(complianceFlagWireKey(flag))] = value;
  const std::optional<tenant_settings_detail::WriteFailure> failure = co_await tenant_settings_detail::sendPatch(
      *container_, std::move(fields), std::move(attestation), QStringLiteral("Sign in required to change compliance mode"));
  if (failure) co_return Err(tenant_settings_detail::toError<ComplianceModeError>(*failure));
  ComplianceFlagsNotifier &flags = container_->notifier(tenantComplianceFlagsProvider);
  // Only the changed mode gets a value; the others are passed as none and keep their state. With
  // arc already true, setting rx to true gives arc true and rx true, with ncd as before.
  const TenantComplianceFlags next =
      flags.state().copyWith(flag == ComplianceFlag::ncd ? std::optional<bool>(value) : std::nullopt,
                             flag == ComplianceFlag::arc ? std::optional<bool>(value) : std::nullopt,
                             flag == ComplianceFlag::rx ? std::optional<bool>(value) : std::nullopt);
  // The notifier takes all four flags at once, so the unchanged ones are handed back to it. This
  // is the path a site-configuration load uses too, so a restore from the store that ends later
  // does not replace the new value.
  flags.updateFromSiteConfig(next.ncdStrictMode, next.arcStrictMode, next.rxStrictMode, next.allowLooseSale);
  // Returns the requested value, not one read from the server's answer.
  co_return Ok(value);
}

const Provider<std::shared_ptr<ComplianceModeController>> complianceModeControllerProvider{
    QStringLiteral("complianceModeControllerProvider"),
    [](Ref &ref) { return std::make_shared<ComplianceModeController>(ref.container()); }};

}  // namespace tavro
