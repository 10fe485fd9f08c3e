/*
 * Fetches vehicle reports with GET calls and turns an answer into a typed record or a
 * VehicleApiError. A client method builds the query, waits for the API client and hands the answer
 * to reportAnswer, which joins the report's own fromJson with the failure mapping in reportError.
 * A report's fromJson reads its totals and lets listOf read the array of rows. Counts that are
 * missing become 0, while margins stay optional so that "not sent" can be told from zero. The
 * shared API client is the one piece of state; no answer is cached here.
 */
#include "tavrolinde_mobile/src/net/vehicle_reports_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/vehicle_json_read.h"
#include "tavrolinde_mobile/src/util/datetime.h"

namespace tavro {

namespace vehicle_reports_detail {

using namespace vehicle_json;

qint64 wholeOrZero(const Json &object, std::string_view key) { return wholeNumber(object, key).value_or(0); }

// A wrong type fails the whole answer instead of taking the fallback: "conversion_rate": "0.4"
// throws, while an absent rate gives the 0.0 that both callers pass.
double realOr(const Json &object, std::string_view key, double fallback) {
  const JsonField<double> field = readNullableReal(object, key);
  if (field.isWrongType()) throwMalformed(key, "a number");
  return field.asOptional().value_or(fallback);
}

// Epoch seconds or an ISO-8601 text, in local time; anything else is absent.
std::optional<QDateTime> reportTime(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  // A number counts as seconds, so 86400 is one day after the epoch. One that cannot be read as a
  // whole number gives no time, and it does not go on to the text reader below.
  if (value && value->is_number()) {
    const std::optional<qint64> seconds = readWholeNumber(*value);
    if (!seconds) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds).toLocalTime();
  }
  return dateTime(object, key);
}

// Lets a report read nested counts without a null test: when the object is absent, the counts read
// from the shared empty object come out as 0. The result is a reference, to that static object or
// into the argument, so it must not be used after the parsed answer is gone.
const Json &objectOrEmpty(const Json &object, std::string_view key) {
  static const Json empty = Json::object();
  const Json *inner = asObject(object, key);
  return inner ? *inner : empty;
}

ApiQuery windowQuery(qint64 from, qint64 to) {
  return ApiQuery{{QStringLiteral("from"), QString::number(from)}, {QStringLiteral("to"), QString::number(to)}};
}

// As the vehicle client's mapping, except that only "not_found" is not found.
VehicleApiError reportError(const AuthApiError &error) {
  // Validation failures with a code other than "not_found" are built here, ahead of the shared
  // mapping, so that their code survives. A failure without a code is treated as having an empty
  // one and also stays a validation error.
  if (error.kind() == AuthApiErrorKind::validation) {
    const QString code = error.code().value_or(QString());
    if (code != QLatin1String("not_found")) {
      return VehicleApiError(VehicleApiErrorKind::validation, error.message(), code);
    }
  }
  return VehicleApiError::fromApiError(error);
}

// The five client methods return through here, so a change to the failure rule in reportError
// reaches them together.
template <class T>
Result<T, VehicleApiError> reportAnswer(const ApiResult &answer) {
  return readVehicleAnswer<T>(answer, T::fromJson, reportError);
}

}  // namespace vehicle_reports_detail

using namespace vehicle_reports_detail;

// Fallbacks such as the one for doc_type come from the freshly built row, so the defaults live in
// the record type alone. vehicle_unit_id and vehicle_class are read and dropped: a wrong type
// there still fails the answer.
VehicleDocExpiringRowDto VehicleDocExpiringRowDto::fromJson(const Json &object) {
  VehicleDocExpiringRowDto row;
  row.id = textOr(object, "id", {});
  row.docType = textOr(object, "doc_type", row.docType);
  row.expiresAt = wholeOrZero(object, "expires_at");
  row.daysToExpiry = wholeOrZero(object, "days_to_expiry");
  row.band = text(object, "band");
  row.vinChassis = text(object, "vin_chassis");
  row.registrationNo = text(object, "registration_no");
  row.unitStatus = textOr(object, "unit_status", row.unitStatus);
  // Read leniently, with no error for a wrong type: true and the number 1 mean listed, while
  // false, 0, 2, "1", null and a missing key do not. The type test must come first, because
  // get<bool>() throws on a value that is not a boolean.
  const Json *listed = findField(object, "listed");
  row.listed = listed && ((listed->is_boolean() && listed->get<bool>()) || (listed->is_number() && *listed == 1));
  (void)text(object, "vehicle_unit_id");
  (void)text(object, "vehicle_class");
  return row;
}

VehicleDocumentsExpiringReportDto VehicleDocumentsExpiringReportDto::fromJson(const Json &object) {
  VehicleDocumentsExpiringReportDto report;
  // The counts are the server's figures and are not derived from items, which hold a single page:
  // total can be 75 while items has 30 rows.
  const Json &counts = objectOrEmpty(object, "counts");
  report.expired = wholeOrZero(counts, "expired");
  report.within30 = wholeOrZero(counts, "within_30");
  report.within60 = wholeOrZero(counts, "within_60");
  report.total = wholeOrZero(counts, "total");
  report.items = listOf<VehicleDocExpiringRowDto>(object, "items");
  report.nextCursor = text(object, "next_cursor");
  return report;
}

VehicleDepositHeldRowDto VehicleDepositHeldRowDto::fromJson(const Json &object) {
  VehicleDepositHeldRowDto row;
  row.id = textOr(object, "id", {});
  row.vehicleUnitId = textOr(object, "vehicle_unit_id", {});
  row.buyerName = textOr(object, "buyer_name", {});
  row.buyerPhone = textOr(object, "buyer_phone", {});
  row.depositPaisa = wholeOrZero(object, "deposit_paisa");
  // Goes through reportTime because this time may arrive as seconds or as text.
  row.holdUntil = reportTime(object, "hold_until");
  return row;
}

VehicleDepositsHeldReportDto VehicleDepositsHeldReportDto::fromJson(const Json &object) {
  VehicleDepositsHeldReportDto report;
  report.totalDepositPaisa = wholeOrZero(object, "total_deposit_paisa");
  report.count = wholeOrZero(object, "count");
  report.items = listOf<VehicleDepositHeldRowDto>(object, "items");
  report.nextCursor = text(object, "next_cursor");
  return report;
}

VehicleLeadConversionAssigneeDto VehicleLeadConversionAssigneeDto::fromJson(const Json &object) {
  VehicleLeadConversionAssigneeDto row;
  row.assignedUserId = text(object, "assigned_user_id");
  row.assignedUserName = text(object, "assigned_user_name");
  row.leads = wholeOrZero(object, "leads");
  row.won = wholeOrZero(object, "won");
  row.conversionRate = realOr(object, "conversion_rate", 0.0);
  return row;
}

// The rate is taken as sent and not worked out from won and leads, so 0 leads needs no special
// case. from, to and window_days are read for their type only.
VehicleLeadConversionReportDto VehicleLeadConversionReportDto::fromJson(const Json &object) {
  VehicleLeadConversionReportDto report;
  report.leads = wholeOrZero(object, "leads");
  report.won = wholeOrZero(object, "won");
  report.conversionRate = realOr(object, "conversion_rate", 0.0);
  report.byAssignee = listOf<VehicleLeadConversionAssigneeDto>(object, "by_assignee");
  (void)wholeNumber(object, "from");
  (void)wholeNumber(object, "to");
  (void)wholeNumber(object, "window_days");
  return report;
}

VehicleStockAgingUnitDto VehicleStockAgingUnitDto::fromJson(const Json &object) {
  VehicleStockAgingUnitDto unit;
  unit.id = textOr(object, "id", {});
  unit.branchId = text(object, "branch_id");
  unit.vehicleClass = textOr(object, "vehicle_class", unit.vehicleClass);
  unit.vinChassis = text(object, "vin_chassis");
  unit.registrationNo = text(object, "registration_no");
  unit.pricePaisa = wholeOrZero(object, "price_paisa");
  unit.daysInStock = wholeOrZero(object, "days_in_stock");
  unit.bucket = textOr(object, "bucket", unit.bucket);
  return unit;
}

VehicleStockAgingReportDto VehicleStockAgingReportDto::fromJson(const Json &object) {
  VehicleStockAgingReportDto report;
  // These keys are the server's bucket labels and must match exactly: a misspelt "90+" would not
  // fail, it would leave bucketOver90 at 0.
  const Json &buckets = objectOrEmpty(object, "buckets");
  report.bucket0To30 = wholeOrZero(buckets, "0-30");
  report.bucket31To60 = wholeOrZero(buckets, "31-60");
  report.bucket61To90 = wholeOrZero(buckets, "61-90");
  report.bucketOver90 = wholeOrZero(buckets, "90+");
  report.items = listOf<VehicleStockAgingUnitDto>(object, "items");
  report.nextCursor = text(object, "next_cursor");
  return report;
}

VehicleSalesmanRollupDto VehicleSalesmanRollupDto::fromJson(const Json &object) {
  VehicleSalesmanRollupDto row;
  row.cashierUserId = text(object, "cashier_user_id");
  row.cashierName = text(object, "cashier_name");
  row.unitsSold = wholeOrZero(object, "units_sold");
  row.marginPaisa = wholeNumber(object, "margin_paisa");
  return row;
}

VehicleReportSummaryDto VehicleReportSummaryDto::fromJson(const Json &object) {
  VehicleReportSummaryDto report;
  report.windowDays = wholeOrZero(object, "window_days");
  const Json &counts = objectOrEmpty(object, "counts");
  report.available = wholeOrZero(counts, "available");
  report.booked = wholeOrZero(counts, "booked");
  report.sold = wholeOrZero(counts, "sold");
  report.listed = wholeOrZero(counts, "listed");
  report.unitsSold = wholeOrZero(object, "units_sold");
  report.bySalesman = listOf<VehicleSalesmanRollupDto>(object, "by_salesman");
  // Neither figure falls back to 0, so an absent margin stays distinct from a margin of 0; the
  // same holds for marginPaisa in the salesman rows.
  report.grossMarginPaisa = wholeNumber(object, "gross_margin_paisa");
  report.linesWithoutCost = wholeNumber(object, "lines_without_cost");
  (void)wholeNumber(object, "from");
  (void)wholeNumber(object, "to");
  return report;
}

QCoro::Task<Result<VehicleDocumentsExpiringReportDto, VehicleApiError>> VehicleReportsClient::documentsExpiring(
    std::optional<QString> cursor, std::optional<QString> docType, qint64 withinDays) {
  // The page size is fixed, and a further page is asked for by handing the last report's
  // nextCursor back as cursor.
  ApiQuery query{{QStringLiteral("within_days"), QString::number(withinDays)},
                 {QStringLiteral("limit"), QString::number(kPageSize)}};
  addQueryText(query, "doc_type", docType);
  addQueryText(query, "cursor", cursor);
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/vehicles/reports/documents-expiring"),
                                                  queryOptions(std::move(query)));
  co_return reportAnswer<VehicleDocumentsExpiringReportDto>(answer);
}

QCoro::Task<Result<VehicleDepositsHeldReportDto, VehicleApiError>> VehicleReportsClient::depositsHeld(
    qint64 limit, std::optional<QString> cursor) {
  // Unlike the other paged reports, the limit is the caller's and is sent as given, not replaced
  // by kPageSize.
  ApiQuery query{{QStringLiteral("limit"), QString::number(limit)}};
  addQueryText(query, "cursor", cursor);
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/vehicles/reports/deposits-held"), queryOptions(std::move(query)));
  co_return reportAnswer<VehicleDepositsHeldReportDto>(answer);
}

QCoro::Task<Result<VehicleLeadConversionReportDto, VehicleApiError>> VehicleReportsClient::leadConversion(qint64 from,
                                                                                                        qint64 to) {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/vehicles/reports/lead-conversion"),
                                                  queryOptions(windowQuery(from, to)));
  co_return reportAnswer<VehicleLeadConversionReportDto>(answer);
}

QCoro::Task<Result<VehicleStockAgingReportDto, VehicleApiError>> VehicleReportsClient::stockAging(
    std::optional<QString> cursor) {
  ApiQuery query{{QStringLiteral("limit"), QString::number(kPageSize)}};
  addQueryText(query, "cursor", cursor);
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/vehicles/reports/stock-aging"), queryOptions(std::move(query)));
  co_return reportAnswer<VehicleStockAgingReportDto>(answer);
}

QCoro::Task<Result<VehicleReportSummaryDto, VehicleApiError>> VehicleReportsClient::summary(qint64 from, qint64 to) {
  const ApiResult answer =
      co_await api_->getJson(QStringLiteral("/api/vehicles/reports/summary"), queryOptions(windowQuery(from, to)));
  co_return reportAnswer<VehicleReportSummaryDto>(answer);
}

const Provider<std::shared_ptr<VehicleReportsClient>> vehicleReportsClientProvider{
    QStringLiteral("vehicleReportsClientProvider"), [](Ref &ref) -> std::shared_ptr<VehicleReportsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // The client's methods dereference api_ without a test, so one is built just when there is
      // an API client; readers of this provider must expect null.
      if (!api) return nullptr;
      return std::make_shared<VehicleReportsClient>(std::move(api));
    }};

}  // namespace tavro
