/*
 * Wraps three loyalty HTTP calls and converts between their JSON and plain value structs. Each
 * client coroutine awaits one ApiClient call, hands a failure to loyaltyErrorOf and a good answer
 * to the matching fromJson. Reading never fails: a missing or odd member becomes a default, so an
 * Err comes from the exchange or from a refused customer id and not from the content of an answer.
 * Writing is stricter, since toWriteJson clamps each number before it leaves.
 */
#include "tavrolinde_mobile/src/net/loyalty_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <QUrl>

#include <algorithm>

namespace tavro {

namespace loyalty_client_detail {

// Tries the value as a number first, then as text. Blanks around the text are dropped, so " 120 "
// gives 120, while "12.5", an empty text or one too large for qint64 fails toLongLong and gives 0.
// Callers cannot tell a missing member from a real zero.
qint64 loyaltyWhole(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value) return 0;
  if (const std::optional<qint64> number = readWholeNumber(*value)) return *number;
  if (const std::optional<QString> text = readString(*value)) {
    bool ok = false;
    const qint64 parsed = text->trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
  }
  return 0;
}

// The first matching test decides the kind, and whatever matches none of them counts as a server
// error. Only the validation branch carries the code over; a validation error without one gets an
// empty string.
LoyaltyError loyaltyErrorOf(const AuthApiError &error) {
  if (error.isValidation()) return LoyaltyError{LoyaltyErrorKind::validation, error.message(), error.code().value_or(QString())};
  if (error.isUnauthorized()) return LoyaltyError{LoyaltyErrorKind::unauthorized, error.message(), {}};
  if (error.isTimeout() || error.isNetwork()) return LoyaltyError{LoyaltyErrorKind::network, error.message(), {}};
  return LoyaltyError{LoyaltyErrorKind::server, error.message(), {}};
}

}  // namespace loyalty_client_detail

using namespace loyalty_client_detail;

LoyaltyProgram LoyaltyProgram::fromJson(const Json &object) {
  LoyaltyProgram program;
  // Comparing with a filled optional makes a missing flag read as disabled, the same as an
  // explicit false.
  program.enabled = readBool(object, "enabled") == std::optional<bool>(true);
  program.earnPointsPer100 = loyaltyWhole(object, "earn_points_per_100");
  program.redeemPaisaPerPoint = loyaltyWhole(object, "redeem_paisa_per_point");
  program.minRedeemPoints = loyaltyWhole(object, "min_redeem_points");
  return program;
}

// The clamped values go into the body only; the struct keeps its own. A default-constructed
// program is therefore written as 0, 1 and 1: earning may be switched off with 0, but the redeem
// rate and the minimum start at 1.
Json LoyaltyProgram::toWriteJson() const {
  Json body = Json::object();
  body["enabled"] = enabled;
  body["earn_points_per_100"] = std::clamp<qint64>(earnPointsPer100, 0, 1000);
  body["redeem_paisa_per_point"] = std::clamp<qint64>(redeemPaisaPerPoint, 1, 100000);
  body["min_redeem_points"] = std::clamp<qint64>(minRedeemPoints, 1, 1000000);
  return body;
}

LoyaltyAccount LoyaltyAccount::fromJson(const Json &object) {
  LoyaltyAccount account;
  account.pointsBalance = loyaltyWhole(object, "points_balance");
  account.lifetimePoints = loyaltyWhole(object, "lifetime_points");
  const Json *ledger = findField(object, "ledger");
  // A ledger that is absent or not an object leaves the list empty, and the two point totals read
  // above are still returned.
  const Json *items = ledger && ledger->is_object() ? asArray(*ledger, "items") : nullptr;
  if (items) {
    for (const Json &item : *items) {
      // One entry of the wrong shape is skipped without losing the rest of the ledger.
      if (!item.is_object()) continue;
      LoyaltyLedgerEntry entry;
      entry.id = readString(item, "id").value_or(QString());
      entry.deltaPoints = loyaltyWhole(item, "delta_points");
      entry.reason = readString(item, "reason").value_or(QStringLiteral("adjust"));
      entry.createdAt = loyaltyWhole(item, "created_at");
      account.ledger.append(entry);
    }
  }
  return account;
}

QString LoyaltyError::typeName() const {
  switch (kind) {
    case LoyaltyErrorKind::validation: return QStringLiteral("LoyaltyValidationError");
    case LoyaltyErrorKind::unauthorized: return QStringLiteral("LoyaltyUnauthorizedError");
    case LoyaltyErrorKind::network: return QStringLiteral("LoyaltyNetworkError");
    // Leaves the switch for the shared return below, which also covers a value outside the
    // enumerators.
    case LoyaltyErrorKind::server: break;
  }
  return QStringLiteral("LoyaltyServerError");
}

// The id is taken by value so that it lives in the coroutine frame and does not depend on the
// caller's string.
QCoro::Task<Result<LoyaltyAccount, LoyaltyError>> LoyaltyClient::fetchAccount(QString customerId) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("50")}};
  const WorkerPath segment = WorkerPaths::segment(customerId, QStringLiteral("customer id"));
  // An id that cannot form a path segment ends here, before any request is made, and is reported
  // through the same error mapping as a failed call.
  if (segment.isErr()) co_return Err(loyaltyErrorOf(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/loyalty/accounts/") + segment.value(), std::move(options));
  if (answer.isErr()) co_return Err(loyaltyErrorOf(answer.error()));
  co_return Ok(LoyaltyAccount::fromJson(answer.value()));
}

QCoro::Task<Result<LoyaltyProgram, LoyaltyError>> LoyaltyClient::fetchProgram() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/loyalty/program"));
  if (answer.isErr()) co_return Err(loyaltyErrorOf(answer.error()));
  co_return Ok(LoyaltyProgram::fromJson(answer.value()));
}

QCoro::Task<Result<LoyaltyProgram, LoyaltyError>> LoyaltyClient::updateProgram(LoyaltyProgram program) {
  const Json body = program.toWriteJson();
  const ApiResult answer = co_await api_->putJson(QStringLiteral("/api/loyalty/program"), body);
  if (answer.isErr()) co_return Err(loyaltyErrorOf(answer.error()));
  co_return Ok(LoyaltyProgram::fromJson(answer.value()));
}

const Provider<std::shared_ptr<LoyaltyClient>> loyaltyClientProvider{
    QStringLiteral("loyaltyClientProvider"), [](Ref &ref) -> std::shared_ptr<LoyaltyClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The client's methods use api_ without testing it, so no client is built around a null
      // pointer; users of this provider must check for null instead.
      if (!api) return nullptr;
      return std::make_shared<LoyaltyClient>(std::move(api));
    }};

}  // namespace tavro
