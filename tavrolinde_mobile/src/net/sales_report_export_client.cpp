/*
 * Checks a report request, posts it and turns the reply into a bundle that is complete for the
 * format asked for, or into an error. generateReport runs the steps in order: it checks the days,
 * lets salesReportBody build the JSON and gives the reply to decodeSalesReportBundle, which reads
 * the summary before the files and tests last whether the needed files are there. The detail
 * helpers report trouble by an empty optional, by false or by WireFieldTypeError, and the decoder
 * makes an AuthApiError of each.
 */
#include "tavrolinde_mobile/src/net/sales_report_export_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

#include <string_view>
#include <utility>

namespace tavro {

namespace sales_report_export_detail {

AuthApiError rangeRefusal(const char *message) {
  return AuthApiError::validation(QStringLiteral("invalid_range"), QLatin1String(message));
}

AuthApiError malformed(const char *message) { return AuthApiError::server(500, std::nullopt, QLatin1String(message)); }

// Checks the shape and not the calendar: "2024-02-31" passes, "2024-2-3" does not. The fixed width
// with leading zeros is what lets generateReport compare two days as text, so this check has to
// run before that comparison.
bool isDay(const QString &text) {
  static const QRegularExpression day(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
  return day.match(text).hasMatch();
}

// A file of the answer: absent or null none; a text decoded from Base64 (empty text: an empty file).
// False when the value is no text or no valid Base64.
bool decodeFile(const Json &data, std::string_view key, std::optional<QByteArray> &out) {
  const Json *value = findField(data, key);
  // Absence is no failure here, since only the caller knows which files the format needs; `out`
  // stays none for its later check.
  if (!value || value->is_null()) return true;
  if (!value->is_string()) return false;
  // A character beyond Latin-1 turns into "?", which the alphabet refuses anyway.
  const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
      readString(*value).value_or(QString()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // The abort option makes a bad character fail the decoding. By default Qt skips such characters,
  // which would hand out a damaged file as a good one.
  if (!decoded) return false;
  // Empty text sets `out` to an empty array, which counts as present in the caller's check for
  // missing files.
  out = decoded.decoded;
  return true;
}

// None when a required member is missing or null; a member of the wrong type throws WireFieldTypeError.
std::optional<SalesReportSummary> readSummary(const Json &object) {
  // The four required members stay optional until every member has been read, so a wrong type
  // anywhere wins over a missing member. With "sales_count" absent and "vat_paisa" a text, the
  // result is the exception and not none.
  const std::optional<qint64> sales = wireWholeNumber(object, "sales_count");
  const std::optional<QString> generated = wireText(object, "generated_at");
  const std::optional<QString> from = wireText(object, "from");
  const std::optional<QString> to = wireText(object, "to");
  SalesReportSummary summary;
  // Unlike the four required members, a missing count or amount from here on is taken as 0 and
  // does not spoil the summary.
  summary.voidedCount = wireWholeNumber(object, "voided_count").value_or(0);
  summary.refundedCount = wireWholeNumber(object, "refunded_count").value_or(0);
  summary.subtotalPaisa = wireWholeNumber(object, "subtotal_paisa").value_or(0);
  summary.discountPaisa = wireWholeNumber(object, "discount_paisa").value_or(0);
  summary.vatPaisa = wireWholeNumber(object, "vat_paisa").value_or(0);
  summary.netTotalPaisa = wireWholeNumber(object, "net_total_paisa").value_or(0);
  summary.grossTotalPaisa = wireWholeNumber(object, "gross_total_paisa").value_or(0);
  // Read for their types, not kept.
  wireWholeNumber(object, "refunded_revenue_paisa");
  wireWholeNumber(object, "refunded_vat_paisa");
  wireText(object, "branch_id");
  // Only the type check of wireText can fail here; an unknown grouping parses as `none` and is
  // accepted.
  parseSalesReportGroupBy(wireText(object, "group_by"));
  if (!sales || !generated || !from || !to) return std::nullopt;
  summary.salesCount = *sales;
  summary.generatedAt = *generated;
  summary.from = *from;
  summary.to = *to;
  return summary;
}

}  // namespace sales_report_export_detail

namespace srd = sales_report_export_detail;

QString salesReportFormatWire(SalesReportFormat format) {
  switch (format) {
    case SalesReportFormat::pdf: return QStringLiteral("pdf");
    case SalesReportFormat::csv: return QStringLiteral("csv");
    case SalesReportFormat::both: return QStringLiteral("both");
  }
  // Serves only a value outside the enumerators. The switch has no default case, so a compiler can
  // warn when a new enumerator lacks its text.
  return QStringLiteral("csv");
}

QString salesReportGroupByWire(SalesReportGroupBy groupBy) {
  switch (groupBy) {
    case SalesReportGroupBy::none: return QStringLiteral("none");
    case SalesReportGroupBy::day: return QStringLiteral("day");
    case SalesReportGroupBy::branch: return QStringLiteral("branch");
    case SalesReportGroupBy::cashier: return QStringLiteral("cashier");
    case SalesReportGroupBy::paymentMethod: return QStringLiteral("payment_method");
    case SalesReportGroupBy::customer: return QStringLiteral("customer");
  }
  return QStringLiteral("none");
}

SalesReportGroupBy parseSalesReportGroupBy(const std::optional<QString> &wire) {
  if (!wire) return SalesReportGroupBy::none;
  // Comparing with salesReportGroupByWire keeps both directions on the same texts. `none` is left
  // out because it is the result anyway, but a new grouping has to be added to this list, or its
  // text would parse as `none`.
  for (const SalesReportGroupBy groupBy : {SalesReportGroupBy::day, SalesReportGroupBy::branch, SalesReportGroupBy::cashier,
                                           SalesReportGroupBy::paymentMethod, SalesReportGroupBy::customer}) {
    if (*wire == salesReportGroupByWire(groupBy)) return groupBy;
  }
  return SalesReportGroupBy::none;
}

const QStringList &salesReportAllowedColumns() {
  static const QStringList columns{
      QStringLiteral("sale_no"),        QStringLiteral("datetime"),    QStringLiteral("date"),     QStringLiteral("branch"),
      QStringLiteral("cashier"),        QStringLiteral("customer"),    QStringLiteral("status"),   QStringLiteral("payment_method"),
      QStringLiteral("fiscal_year"),    QStringLiteral("subtotal"),    QStringLiteral("discount"), QStringLiteral("vat"),
      QStringLiteral("total")};
  return columns;
}

const QStringList &salesReportDefaultColumns() {
  // salesReportBody sends this list without filtering it, so each name here has to stand in
  // salesReportAllowedColumns too.
  static const QStringList columns{QStringLiteral("sale_no"), QStringLiteral("datetime"),       QStringLiteral("branch"),
                                   QStringLiteral("cashier"), QStringLiteral("status"),         QStringLiteral("payment_method"),
                                   QStringLiteral("total")};
  return columns;
}

Json salesReportBody(const SalesReportRequest &request) {
  Json body = Json::object();
  body["from"] = jsonText(request.fromDay);
  body["to"] = jsonText(request.toDay);
  body["branch_id"] = jsonText(request.branchId);
  body["format"] = jsonText(salesReportFormatWire(request.format));
  body["group_by"] = jsonText(salesReportGroupByWire(request.groupBy));
  if (request.groupBy == SalesReportGroupBy::none) {
    QStringList columns;
    for (const QString &column : request.columns) {
      // Unknown names are dropped without an error, while order and repeats are kept: "total",
      // "profit", "branch" goes out as "total", "branch". If nothing is left, the default columns
      // are sent.
      if (salesReportAllowedColumns().contains(column)) columns.append(column);
    }
    if (columns.isEmpty()) columns = salesReportDefaultColumns();
    Json list = Json::array();
    // After the assignment above, `columns` may share its data with the static default list; the
    // const view keeps the loop from detaching and copying it.
    for (const QString &column : std::as_const(columns)) list.push_back(jsonText(column));
    body["columns"] = std::move(list);
  }
  if (request.watermark) {
    Json watermark = Json::object();
    watermark["enabled"] = true;
    const QString text = trimText(request.watermarkText);
    // With a blank text the object carries "enabled" alone.
    if (!text.isEmpty()) watermark["text"] = jsonText(text);
    body["watermark"] = std::move(watermark);
  }
  return body;
}

Result<SalesReportBundle, AuthApiError> decodeSalesReportBundle(const ApiResult &answer, SalesReportFormat format) {
  if (answer.isErr()) return Err(answer.error());
  const Json &data = answer.value();
  const Json *summaryObject = findField(data, "summary");
  if (!summaryObject || !summaryObject->is_object()) return Err(srd::malformed("Export envelope missing summary"));
  std::optional<SalesReportSummary> summary;
  try {
    summary = srd::readSummary(*summaryObject);
  } catch (const WireFieldTypeError &bad) {
    return Err(unexpectedAnswerError(bad));
  }
  if (!summary) return Err(srd::malformed("Export summary malformed"));
  SalesReportBundle bundle;
  bundle.summary = std::move(*summary);
  // Both files are decoded whatever the format, so an undecodable PDF fails even a CSV request,
  // and a valid file that was not asked for stays in the bundle.
  if (!srd::decodeFile(data, "csv_b64", bundle.csv) || !srd::decodeFile(data, "pdf_b64", bundle.pdf)) {
    return Err(srd::malformed("Export bytes base64-decode failed"));
  }
  const bool wantsCsv = format == SalesReportFormat::csv || format == SalesReportFormat::both;
  const bool wantsPdf = format == SalesReportFormat::pdf || format == SalesReportFormat::both;
  // Comes after the decoding, so a missing file and an undecodable one get different messages.
  // When `both` is asked for and neither is there, the CSV is the one named.
  if (wantsCsv && !bundle.csv) return Err(srd::malformed("Export envelope missing csv_b64"));
  if (wantsPdf && !bundle.pdf) return Err(srd::malformed("Export envelope missing pdf_b64"));
  return Ok(std::move(bundle));
}

// The request is taken by value so that the coroutine owns it: its format is still needed after
// the await, when a caller's object could be gone.
QCoro::Task<Result<SalesReportBundle, AuthApiError>> SalesReportExportClient::generateReport(SalesReportRequest request) {
  if (!srd::isDay(request.fromDay) || !srd::isDay(request.toDay)) co_return Err(srd::rangeRefusal("Dates must be YYYY-MM-DD"));
  // For this shape text order is calendar order.
  if (request.fromDay > request.toDay) co_return Err(srd::rangeRefusal("From date must not be after To date"));
  const ApiResult answer = co_await api_->postJson(QStringLiteral("/api/reports/sales-export"), salesReportBody(request));
  co_return decodeSalesReportBundle(answer, request.format);
}

const Provider<std::shared_ptr<SalesReportExportClient>> salesReportExportClientProvider{
    QStringLiteral("salesReportExportClientProvider"), [](Ref &ref) -> std::shared_ptr<SalesReportExportClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // generateReport uses its API client without a null test, so no export client may be made
      // around a null one.
      if (!api) return nullptr;
      return std::make_shared<SalesReportExportClient>(std::move(api));
    }};

}  // namespace tavro
