/*
 * Requests the two tax exports and turns an answer into a bundle only when all of it can be read.
 * Both client methods trim their period, test its form, post it under their own member name and
 * share decodeExportBundle for the answer. That function passes the API client's errors through
 * unchanged and adds its own for content it cannot use. Callers therefore handle one error type,
 * whether the fault was in the input, the exchange or the answer.
 */
#include "tavrolinde_mobile/src/net/mushak_export_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>

namespace tavro {

namespace mushak_export_client_detail {

// Anchoring makes the pattern cover the whole text, so a valid period with anything before or
// after it is refused.
bool matchesWhole(const QString &text, const char *pattern) {
  const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(pattern)));
  return re.match(text).hasMatch();
}

AuthApiError malformed(const char *message) { return AuthApiError::server(500, std::nullopt, QLatin1String(message)); }

// Without the abort option Qt skips characters outside the alphabet and returns whatever is left,
// which would pass a damaged file as a good one. An empty text is not an error and gives an empty
// file.
std::optional<QByteArray> decodeBase64(const QString &text) {
  const QByteArray::FromBase64Result decoded =
      QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  // toLatin1 would turn a character beyond Latin-1 into "?", which the alphabet refuses anyway.
  if (!decoded) return std::nullopt;
  return decoded.decoded;
}

}  // namespace mushak_export_client_detail

namespace mecd = mushak_export_client_detail;

std::optional<ExportSummary> ExportSummary::fromJson(const Json &object) {
  const std::optional<qint64> sales = readWholeNumber(object, "sales_count");
  const std::optional<qint64> revenue = readWholeNumber(object, "total_revenue_paisa");
  const std::optional<qint64> vat = readWholeNumber(object, "total_vat_paisa");
  const std::optional<QString> generated = readString(object, "generated_at_iso");
  // The four members read above are required; the other three are passed on as optionals and stay
  // unset when absent.
  if (!sales || !revenue || !vat || !generated) return std::nullopt;
  // The values are matched to the fields by position, so the order here must follow the
  // declaration of ExportSummary. A swap among the three leading numbers would still compile.
  return ExportSummary{*sales,
                       *revenue,
                       *vat,
                       *generated,
                       readString(object, "fiscal_year"),
                       readString(object, "branch_id"),
                       readWholeNumber(object, "vat_reconciliation_paisa")};
}

// The checks run in order and the first failure decides the message: the exchange, the presence of
// the members, the summary, then the Base64 text. Decoding comes last, so an answer with a bad
// summary is refused without decoding either file.
Result<ExportBundle, AuthApiError> decodeExportBundle(const ApiResult &answer) {
  if (answer.isErr()) return Err(answer.error());
  const Json &data = answer.value();
  const std::optional<QString> csv = readString(data, "csv_b64");
  const std::optional<QString> pdf = readString(data, "pdf_b64");
  const Json *summaryObject = asObject(data, "summary");
  if (!csv || !pdf || !summaryObject || !summaryObject->is_object()) return Err(mecd::malformed("Export envelope missing fields"));
  std::optional<ExportSummary> summary = ExportSummary::fromJson(*summaryObject);
  if (!summary) return Err(mecd::malformed("Export summary malformed"));
  std::optional<QByteArray> csvBytes = mecd::decodeBase64(*csv);
  std::optional<QByteArray> pdfBytes = mecd::decodeBase64(*pdf);
  if (!csvBytes || !pdfBytes) return Err(mecd::malformed("Export bytes base64-decode failed"));
  return Ok(ExportBundle{std::move(*csvBytes), std::move(*pdfBytes), std::move(*summary)});
}

QCoro::Task<Result<ExportBundle, AuthApiError>> MushakExportClient::generateMushakExport(QString month) {
  const QString trimmed = trimText(month);
  // The month part needs two digits from 01 to 12, so 07 passes while 7 and 13 are refused. The
  // trimmed text is both tested and sent, so the server gets exactly what was checked.
  if (!mecd::matchesWhole(trimmed, "[0-9]{4}-(0[1-9]|1[0-2])")) {
    co_return Err(AuthApiError::validation(QStringLiteral("invalid_month"), QStringLiteral("Month must be YYYY-MM")));
  }
  Json body = Json::object();
  body["month"] = jsonText(trimmed);
  const ApiResult answer = co_await api_->postJson(QStringLiteral("/api/exports/mushak"), std::move(body));
  co_return decodeExportBundle(answer);
}

QCoro::Task<Result<ExportBundle, AuthApiError>> MushakExportClient::generateNbrExport(QString period) {
  const QString trimmed = trimText(period);
  // The match is case-sensitive: Q1 to Q4 pass, while q1 and Q5 are refused before a request is
  // made.
  if (!mecd::matchesWhole(trimmed, "[0-9]{4}-Q[1-4]")) {
    co_return Err(AuthApiError::validation(QStringLiteral("invalid_period"), QStringLiteral("Period must be YYYY-Q[1-4]")));
  }
  Json body = Json::object();
  body["period"] = jsonText(trimmed);
  const ApiResult answer = co_await api_->postJson(QStringLiteral("/api/exports/nbr"), std::move(body));
  co_return decodeExportBundle(answer);
}

const Provider<std::shared_ptr<MushakExportClient>> mushakExportClientProvider{
    QStringLiteral("mushakExportClientProvider"), [](Ref &ref) -> std::shared_ptr<MushakExportClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      // Both export methods use api_ without a null test, so a missing API client yields a null
      // export client that users of the provider must check for.
      if (!api) return nullptr;
      return std::make_shared<MushakExportClient>(std::move(api));
    }};

}  // namespace tavro
