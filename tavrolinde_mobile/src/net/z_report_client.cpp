/*
 * Turns the server's Z-report JSON into a ZReportSummary and maps failed calls to a ZReportError.
 * generateZReport fetches the answer and hands it to ZReportSummary::fromJson, which passes nested
 * objects and list rows on to the fromJson of their own types. The helpers in
 * z_report_client_detail settle what a missing or mistyped sub-object means. A throw while
 * decoding gives up the whole report: generateZReport catches it and answers a server error, so a
 * half-filled summary never reaches the caller. The decoders keep no state between calls apart
 * from one constant empty object.
 */
#include "tavrolinde_mobile/src/net/z_report_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/object_rows.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <string>

namespace tavro {

namespace z_report_client_detail {

const Json &emptyZObject() {
  // Static because countObject returns a reference to it; a local object would be gone by the time
  // the caller read it.
  static const Json empty = Json::object();
  return empty;
}

// A sub-object that must be an object or null; null and absent stand for an empty object.
const Json &countObject(const Json &object, std::string_view key) {
  // The result refers into the object passed in, or to the shared empty one, so the parent JSON
  // must outlive it.
  const Json *field = findField(object, key);
  // Null has to be handled before the type check, since null is not an object and would throw
  // there.
  if (!field || field->is_null()) return emptyZObject();
  if (!field->is_object()) throw ZReportDecodeError("\"" + std::string(key) + "\" is not an object");
  return *field;
}

// A sub-object decoded only when it is an object; anything else counts as missing.
const Json *objectOrNone(const Json &object, std::string_view key) {
  const Json *field = findField(object, key);
  return field && field->is_object() ? field : nullptr;
}

// Gives 0 when there is no value, so a caller cannot tell a missing number from a real zero.
// Fields that need the difference call wireWholeNumber directly and stay optional.
qint64 zNumber(const Json &object, std::string_view key) { return wireWholeNumber(object, key).value_or(0); }

// The braces fill count and then totalMinor by position. Both are qint64, so reordering the
// struct's fields would swap them without a compile error. {"count": 2, "total_minor": 50000}
// gives {2, 50000}; a missing line gives {0, 0}.
ZReportVehicleMoneyLine vehicleLine(const Json &object, std::string_view key) {
  const Json *line = objectOrNone(object, key);
  if (!line) return {};
  return {zNumber(*line, "count"), zNumber(*line, "total_minor")};
}

}  // namespace z_report_client_detail

using namespace z_report_client_detail;

ZReportPaymentRow ZReportPaymentRow::fromJson(const Json &object) {
  ZReportPaymentRow row;
  row.provider = wireText(object, "provider").value_or(QStringLiteral("unknown"));
  row.count = zNumber(object, "count");
  row.totalMinor = zNumber(object, "total_minor");
  return row;
}

ZReportProductRow ZReportProductRow::fromJson(const Json &object) {
  ZReportProductRow row;
  row.sku = wireText(object, "sku").value_or(QString());
  row.name = wireText(object, "name").value_or(QString());
  if (const std::optional<QString> label = wireText(object, "variant_label")) {
    const QString trimmed = label->trimmed();
    // "  Red " is stored as "Red", while "   " leaves the label unset, so a set label always has
    // text to show.
    if (!trimmed.isEmpty()) row.variantLabel = trimmed;
  }
  (void)wireText(object, "product_id");
  row.totalQty = zNumber(object, "total_qty");
  row.totalMinor = zNumber(object, "total_minor");
  return row;
}

ZReportCashierRow ZReportCashierRow::fromJson(const Json &object) {
  ZReportCashierRow row;
  row.cashierUserId = wireText(object, "cashier_user_id").value_or(QString());
  // Stays optional, unlike the id above, so a cashier without a name differs from one whose name
  // is empty.
  row.cashierName = wireText(object, "cashier_name");
  row.count = zNumber(object, "count");
  row.totalMinor = zNumber(object, "total_minor");
  return row;
}

ZReportNcdRow ZReportNcdRow::fromJson(const Json &object) {
  ZReportNcdRow row;
  row.ncdClass = wireText(object, "ncd_class").value_or(QString());
  row.count = zNumber(object, "count");
  row.totalQty = zNumber(object, "total_qty");
  return row;
}

ZReportShiftReconciliation ZReportShiftReconciliation::fromJson(const Json &object) {
  ZReportShiftReconciliation r;
  r.shiftCount = zNumber(object, "shift_count");
  r.totalFloatOpenedMinor = zNumber(object, "total_float_opened_minor");
  r.totalExpectedCashMinor = zNumber(object, "total_expected_cash_minor");
  r.totalCountedCashMinor = zNumber(object, "total_counted_cash_minor");
  // Taken as sent, not worked out here from the counted and expected totals.
  r.totalVarianceMinor = zNumber(object, "total_variance_minor");
  r.driftOverrideCount = zNumber(object, "drift_override_count");
  return r;
}

ZReportCashDrawer ZReportCashDrawer::fromJson(const Json &object) {
  ZReportCashDrawer d;
  d.openingFloatMinor = zNumber(object, "opening_float_minor");
  d.cashSalesMinor = zNumber(object, "cash_sales_minor");
  d.cashRefundsMinor = zNumber(object, "cash_refunds_minor");
  d.cashDuesMinor = zNumber(object, "cash_dues_minor");
  d.cashReceiptsMinor = zNumber(object, "cash_receipts_minor");
  d.cashDropMinor = zNumber(object, "cash_drop_minor");
  d.paidOutMinor = zNumber(object, "drawer_expense_minor");
  // The server's own figure; it is not recomputed from the parts above, so nothing here checks
  // that they add up to it.
  d.expectedCashMinor = zNumber(object, "expected_cash_minor");
  return d;
}

ZReportChannelBreakdown ZReportChannelBreakdown::fromJson(const Json &object) {
  const Json &counter = countObject(object, "counter");
  const Json &online = countObject(object, "online");
  // Filled by position in the struct's field order: counter count and total, then online count and
  // total.
  return {zNumber(counter, "count"), zNumber(counter, "total_minor"), zNumber(online, "count"),
          zNumber(online, "total_minor")};
}

ZReportUnbookedOrders ZReportUnbookedOrders::fromJson(const Json &object) {
  return {zNumber(object, "count"), zNumber(object, "total_minor")};
}

ZReportVehicleMoney ZReportVehicleMoney::fromJson(const Json &object) {
  ZReportVehicleMoney money;
  money.depositsTaken = vehicleLine(object, "deposits_taken");
  money.depositsRefunded = vehicleLine(object, "deposits_refunded");
  money.depositCashMinor = zNumber(object, "deposit_cash_minor");
  money.purchases = vehicleLine(object, "purchases");
  return money;
}

ZReportSummary ZReportSummary::fromJson(const Json &object) {
  ZReportSummary s;
  // These four references point into the report or at the shared empty object. With "sales" null
  // or absent, salesCount and salesTotalMinor read as 0; with "sales": 5 the decode throws.
  const Json &sales = countObject(object, "sales");
  const Json &refunds = countObject(object, "refunds");
  const Json &voids = countObject(object, "voids");
  const Json &antibiotic = countObject(object, "antibiotic_dispenses");
  s.date = wireText(object, "date").value_or(QString());
  s.branchId = wireText(object, "branch_id");
  s.timezone = wireText(object, "timezone").value_or(QStringLiteral("Asia/Dhaka"));
  s.salesCount = zNumber(sales, "count");
  s.salesTotalMinor = zNumber(sales, "total_minor");
  s.paymentBreakdown = objectRowsOf<ZReportPaymentRow>(object, "payment_breakdown");
  s.refundsCount = zNumber(refunds, "count");
  s.refundsTotalMinor = zNumber(refunds, "total_minor");
  s.voidsCount = zNumber(voids, "count");
  s.topProducts = objectRowsOf<ZReportProductRow>(object, "top_products");
  s.cashierBreakdown = objectRowsOf<ZReportCashierRow>(object, "cashier_breakdown");
  // Kept optional because 0 is itself a valid epoch second; a missing time must not read as 1970.
  s.firstSaleAt = wireWholeNumber(object, "first_sale_at");
  s.lastSaleAt = wireWholeNumber(object, "last_sale_at");
  s.ncdDispenses = objectRowsOf<ZReportNcdRow>(object, "ncd_dispenses");
  s.antibioticDispensesCount = zNumber(antibiotic, "count");
  s.antibioticDispensesWithoutRxCount = zNumber(antibiotic, "without_rx_count");
  // A sub-object that is absent or not an object is skipped, leaving the member's default. For
  // this one and unbookedDeliveredOrders that means zeros; channelBreakdown, cashDrawer and
  // vehicleMoney stay unset, so a reader can tell that the server did not send them.
  if (const Json *r = objectOrNone(object, "shift_reconciliation")) s.shiftReconciliation = ZReportShiftReconciliation::fromJson(*r);
  s.businessType = wireText(object, "business_type");
  if (const Json *c = objectOrNone(object, "channel_breakdown")) s.channelBreakdown = ZReportChannelBreakdown::fromJson(*c);
  s.drawerCashMinor = wireWholeNumber(object, "drawer_cash_minor");
  if (const Json *d = objectOrNone(object, "cash_drawer")) s.cashDrawer = ZReportCashDrawer::fromJson(*d);
  s.onlineCashMinor = zNumber(object, "online_cash_minor");
  if (const Json *u = objectOrNone(object, "unbooked_delivered_orders")) s.unbookedDeliveredOrders = ZReportUnbookedOrders::fromJson(*u);
  if (const Json *v = objectOrNone(object, "vehicle_money")) s.vehicleMoney = ZReportVehicleMoney::fromJson(*v);
  s.netRevenueMinor = wireWholeNumber(object, "net_revenue_minor");
  return s;
}

QString ZReportError::typeName() const {
  switch (kind_) {
    case ZReportErrorKind::noWorkspace: return QStringLiteral("ZReportNoWorkspaceError");
    case ZReportErrorKind::unauthorized: return QStringLiteral("ZReportUnauthorizedError");
    case ZReportErrorKind::server: return QStringLiteral("ZReportServerError");
    case ZReportErrorKind::network: return QStringLiteral("ZReportNetworkError");
  }
  // Reached only if kind_ holds none of the enumerators. With no default case in the switch,
  // compilers can warn when a new kind is left out.
  return QStringLiteral("ZReportError");
}

// The request is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once the call suspends.
QCoro::Task<Result<ZReportSummary, ZReportError>> ZReportClient::generateZReport(ZReportRequest request) {
  ApiCallOptions options;
  options.query = request.toQuery();
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/sales/z-report"), std::move(options));
  if (answer.isErr()) {
    const AuthApiError &error = answer.error();
    // Unauthorized is tested first, then server; whatever is left counts as a network error. The
    // noWorkspace kind is not produced here.
    if (error.isUnauthorized()) co_return Err(ZReportError::unauthorized(error.message()));
    if (error.isServer()) co_return Err(ZReportError::server(error.message()));
    co_return Err(ZReportError::network(error.message()));
  }
  // Catching std::exception covers ZReportDecodeError, which derives from std::runtime_error, as
  // well as other standard exceptions thrown while decoding. A report with "sales": 5 ends as the
  // server error: Malformed Z-Report payload: "sales" is not an object.
  try {
    co_return Ok(ZReportSummary::fromJson(answer.value()));
  } catch (const std::exception &fault) {
    co_return Err(ZReportError::server(QStringLiteral("Malformed Z-Report payload: ") + QString::fromUtf8(fault.what())));
  }
}

const Provider<std::shared_ptr<ZReportClient>> zReportClientProvider{
    QStringLiteral("zReportClientProvider"), [](Ref &ref) -> std::shared_ptr<ZReportClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // A null client stands for no active workspace. Callers must test for it, because
      // generateZReport uses api_ without a check.
      if (!api) return nullptr;
      return std::make_shared<ZReportClient>(std::move(api));
    }};

}  // namespace tavro
