/*
 * Turns calls on the shift endpoints into typed results: a ShiftsClient method builds a query or
 * JSON body, awaits the ApiClient, maps a failure through ShiftError::fromApiError and decodes a
 * success with the fromJson functions. The decoders share textKey and numberKey, which separate an
 * absent key (a default or none) from one of the wrong type (an exception). Nothing here catches
 * that exception, so it leaves through the awaited task instead of becoming a ShiftError. No
 * result is kept between calls: ids, cursors and intent keys are the caller's to hold.
 */
#include "tavrolinde_mobile/src/net/shifts_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"

#include <string>

namespace tavro {

namespace shifts_client_detail {

// Builds the text of the exception from the key, so a bad "opened_at" reads: shift answer:
// "opened_at" is not a number.
[[noreturn]] void throwWrongType(std::string_view key, const char *wanted) {
  throw ShiftDecodeError("shift answer: \"" + std::string(key) + "\" is not " + wanted);
}

// A text key: text, or none for null and absent; anything else is a fault of the answer.
std::optional<QString> textKey(const Json &object, std::string_view key) {
  // The wrong-type test must come before the conversion to an optional; otherwise a malformed key
  // could pass for an absent one and pick up the caller's value_or default.
  const JsonField<QString> field = readNullableString(object, key);
  if (field.isWrongType()) throwWrongType(key, "a text");
  return field.asOptional();
}

// A number key truncated toward zero; none for null and absent.
std::optional<qint64> numberKey(const Json &object, std::string_view key) {
  const JsonField<qint64> field = readNullableWholeNumber(object, key);
  if (field.isWrongType()) throwWrongType(key, "a number");
  return field.asOptional();
}

ApiCallOptions withQuery(ApiQuery query) {
  ApiCallOptions options;
  options.query = std::move(query);
  return options;
}

}  // namespace shifts_client_detail

using namespace shifts_client_detail;

// Absent keys do not fail the decode: an empty object gives an open shift with empty ids, opened
// at 0 with a float of 0. The closing time and closing count stay optional, so a drawer counted at
// 0 differs from one not yet counted.
Shift Shift::fromJson(const Json &object) {
  Shift shift;
  shift.id = textKey(object, "id").value_or(QString());
  shift.branchId = textKey(object, "branch_id").value_or(QString());
  shift.openedAt = numberKey(object, "opened_at").value_or(0);
  shift.closedAt = numberKey(object, "closed_at");
  shift.openingFloatMinor = numberKey(object, "opening_float_minor").value_or(0);
  shift.closingCountedMinor = numberKey(object, "closing_counted_minor");
  shift.status = textKey(object, "status").value_or(QStringLiteral("open"));
  // Read for their type only.
  (void)textKey(object, "opened_by_user_id");
  (void)textKey(object, "closed_by_user_id");
  return shift;
}

ShiftCloseResult ShiftCloseResult::fromJson(const Json &object) {
  // The reply carries the closed shift's own keys too; they must decode even though none is kept.
  (void)Shift::fromJson(object);
  ShiftCloseResult result;
  result.openingFloatMinor = numberKey(object, "opening_float_minor").value_or(0);
  result.cashSalesMinor = numberKey(object, "cash_sales_minor").value_or(0);
  // Held back as an optional because the fallback needs the parts that are read below.
  const std::optional<qint64> expected = numberKey(object, "expected_cash_minor");
  result.countedCashMinor = numberKey(object, "counted_cash_minor");
  result.varianceMinor = numberKey(object, "variance_minor");
  result.cashRefundMinor = numberKey(object, "cash_refunds_minor").value_or(0);
  // Two wire keys feed one field, and a missing one counts as 0: dues of 3000 without receipts
  // give 3000.
  result.cashInMinor = numberKey(object, "cash_dues_minor").value_or(0) + numberKey(object, "cash_receipts_minor").value_or(0);
  result.cashDropMinor = numberKey(object, "cash_drop_minor").value_or(0);
  result.drawerExpenseMinor = numberKey(object, "drawer_expense_minor").value_or(0);
  // Must follow the assignment of every part, since value_or evaluates expectedFromParts() even
  // when the server sent a figure, and a part still at its initial 0 would skew the fallback.
  result.expectedCashMinor = expected.value_or(result.expectedFromParts());
  (void)numberKey(object, "unattributed_drawer_expense_minor");
  (void)textKey(object, "outflow_attribution");
  return result;
}

// Amounts are in minor units. With float 5000, sales 20000, refunds 1000, cash in 3000, drops
// 10000 and expenses 500 the result is 16500.
qint64 ShiftCloseResult::expectedFromParts() const {
  return openingFloatMinor + cashSalesMinor - cashRefundMinor + cashInMinor - cashDropMinor - drawerExpenseMinor;
}

ShiftError ShiftError::noClient() { return ShiftError(ShiftErrorKind::noClient, QStringLiteral("No active workspace")); }

ShiftError ShiftError::sessionExpired() {
  return rejected(QStringLiteral("Session expired"), QStringLiteral("unauthenticated"));
}

// Only validation failures are told apart by their code; the three known codes get kinds of their
// own and the rest become rejected, with an empty code when the server gave none.
ShiftError ShiftError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation: {
      const QString code = error.code().value_or(QString());
      if (code == QLatin1String("shift_already_open")) return alreadyOpen(error.message());
      if (code == QLatin1String("shift_already_closed")) return alreadyClosed(error.message());
      if (code == QLatin1String("cash_drift_unattested")) {
        std::optional<qint64> drift;
        if (error.details() && error.details()->is_object()) {
          const auto found = error.details()->find("variance_minor");
          // Stricter than numberKey: a fractional or textual variance is ignored, not truncated or
          // thrown, so the refusal still reaches the caller as an unattested drift without an
          // amount.
          if (found != error.details()->end() && found->is_number_integer()) drift = found->get<qint64>();
        }
        return closeDriftUnattested(error.message(), drift);
      }
      return rejected(error.message(), code);
    }
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled:
      return offline(error.message());
    case AuthApiErrorKind::unauthorized:
      // The API client's own message is dropped here in favour of the fixed session-expired text
      // and code.
      return sessionExpired();
  }
  return offline(error.message());
}

// The switch has no default, so a kind added to the enum without a case here would yield the
// family name "ShiftError".
QString ShiftError::typeName() const {
  switch (kind_) {
    case ShiftErrorKind::rejected: return QStringLiteral("ShiftRejected");
    case ShiftErrorKind::closeDriftUnattested: return QStringLiteral("ShiftCloseDriftUnattested");
    case ShiftErrorKind::alreadyClosed: return QStringLiteral("ShiftAlreadyClosed");
    case ShiftErrorKind::alreadyOpen: return QStringLiteral("ShiftAlreadyOpen");
    case ShiftErrorKind::offline: return QStringLiteral("ShiftOffline");
    case ShiftErrorKind::noClient: return QStringLiteral("ShiftNoClient");
  }
  return QStringLiteral("ShiftError");
}

QCoro::Task<ShiftResult<std::optional<Shift>>> ShiftsClient::current(QString branchId) {
  ApiCallOptions options = withQuery({{QStringLiteral("branch_id"), branchId}});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/shifts/current"), std::move(options));
  if (answer.isErr()) co_return Err(ShiftError::fromApiError(answer.error()));
  const Json *shift = asObject(answer.value(), "shift");
  // A successful answer without a shift object means that no shift is open at the branch, which is
  // a result and not an error.
  if (!shift || !shift->is_object()) co_return Ok(std::optional<Shift>());
  co_return Ok(std::optional<Shift>(Shift::fromJson(*shift)));
}

QCoro::Task<ShiftResult<Shift>> ShiftsClient::open(QString branchId, std::optional<qint64> openingFloatMinor,
                                                   std::optional<qint64> openedAtDeviceEpochSec) {
  Json body = Json::object();
  body["branch_id"] = utf8FromQString(branchId);
  // A float of 0 is left out, and Shift::fromJson reads an absent float back as 0.
  if (openingFloatMinor && *openingFloatMinor > 0) body["opening_float_minor"] = *openingFloatMinor;
  if (openedAtDeviceEpochSec && *openedAtDeviceEpochSec > 0) body["opened_at_device"] = *openedAtDeviceEpochSec;
  // A fresh intent key is made on each call, so two calls to open are two separate intents; unlike
  // close, the caller cannot pass a key to join them.
  const ApiResult answer = co_await api_->postBooking(QStringLiteral("/api/shifts/open"), std::move(body),
                                                      IntentKey::fresh());
  if (answer.isErr()) co_return Err(ShiftError::fromApiError(answer.error()));
  // The shift's keys sit at the top level of this answer, whereas current() finds them under
  // "shift".
  co_return Ok(Shift::fromJson(answer.value()));
}

QCoro::Task<ShiftResult<ShiftCloseResult>> ShiftsClient::close(QString shiftId, qint64 countedCashMinor,
                                                               std::optional<QString> managerPinHash,
                                                               std::optional<QString> managerUserId,
                                                               std::optional<QString> reason,
                                                               std::optional<IntentKey> intent) {
  // The id travels as one encoded path segment: an id holding "/" or "?" must not reach another route.
  const WorkerPath path = WorkerPaths::shiftClose(shiftId);
  // An id that cannot form a path ends the call before anything is sent, through the same error
  // mapping as a failed request.
  if (path.isErr()) co_return Err(ShiftError::fromApiError(path.error()));
  Json body = Json::object();
  // Sent even when 0, because an empty drawer is a valid count; the optional fields below are
  // dropped when empty instead.
  body["closing_counted_minor"] = countedCashMinor;
  if (managerPinHash && !managerPinHash->isEmpty()) body["manager_pin_hash"] = utf8FromQString(*managerPinHash);
  if (managerUserId && !managerUserId->isEmpty()) body["manager_user_id"] = utf8FromQString(*managerUserId);
  if (reason && !reason->isEmpty()) body["reason"] = utf8FromQString(*reason);
  const ApiResult answer =
      co_await api_->postBooking(path.value(), std::move(body), intent.value_or(IntentKey::fresh()), oneAttempt());
  if (answer.isErr()) co_return Err(ShiftError::fromApiError(answer.error()));
  co_return Ok(ShiftCloseResult::fromJson(answer.value()));
}

QCoro::Task<ShiftResult<ShiftHistoryPage>> ShiftsClient::history(std::optional<QString> cursor) {
  ApiQuery query{{QStringLiteral("limit"), QStringLiteral("25")}};
  if (cursor && !cursor->isEmpty()) query.append({QStringLiteral("cursor"), *cursor});
  ApiCallOptions options = withQuery(std::move(query));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/shifts"), std::move(options));
  if (answer.isErr()) co_return Err(ShiftError::fromApiError(answer.error()));
  ShiftHistoryPage page;
  if (const Json *items = asArray(answer.value(), "items"); items && items->is_array()) {
    for (const Json &item : *items) {
      // Elements that are not objects are skipped, and a missing list leaves an empty page, but an
      // object with a wrongly typed key still throws and loses the whole page.
      if (item.is_object()) page.items.append(Shift::fromJson(item));
    }
  }
  page.nextCursor = textKey(answer.value(), "next_cursor");
  // An empty cursor is turned into none, so a caller can decide whether to load more by testing
  // for presence alone.
  if (page.nextCursor && page.nextCursor->isEmpty()) page.nextCursor.reset();
  co_return Ok(std::move(page));
}

const Provider<std::shared_ptr<ShiftsClient>> shiftsClientProvider{
    QStringLiteral("shiftsClientProvider"), [](Ref &ref) -> std::shared_ptr<ShiftsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The client's methods use their ApiClient without a null test, so none is built on a null
      // one; users of this provider must check for null.
      if (!api) return nullptr;
      return std::make_shared<ShiftsClient>(std::move(api));
    }};

}  // namespace tavro
