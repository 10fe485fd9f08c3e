#include "tavrolinde_mobile/src/net/vehicle_bulk_import_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/raw_answer.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

namespace tavro {

namespace vehicle_bulk_import_detail {

// How a column's cell goes into the import row.
enum class CellRule {
  always,       // the text, empty when missing
  acquiredVia,  // the text, "existing_stock" when empty
  text,         // the text when not empty
  integer,      // the trimmed text as a whole number, when it is one
  negotiable,   // a yes or a no when the trimmed text is not empty
};

// The import row's keys in their order, each with its rule.
constexpr struct {
  const char *key;
  CellRule rule;
} kColumns[] = {
    {"branch_id", CellRule::always},
    {"vehicle_class", CellRule::always},
    {"vin_chassis", CellRule::always},
    {"reg_status", CellRule::always},
    {"condition_grade", CellRule::always},
    {"acquired_via", CellRule::acquiredVia},
    {"product_id", CellRule::text},
    {"make", CellRule::text},
    {"model", CellRule::text},
    {"trim", CellRule::text},
    {"registration_no", CellRule::text},
    {"engine_no", CellRule::text},
    {"color", CellRule::text},
    {"fuel_conversion", CellRule::text},
    {"emi_override", CellRule::text},
    {"year_mfg", CellRule::integer},
    {"price_paisa", CellRule::integer},
    {"year_reg", CellRule::integer},
    {"mileage_km", CellRule::integer},
    {"floor_price_paisa", CellRule::integer},
    {"acquisition_cost_paisa", CellRule::integer},
    {"negotiable", CellRule::negotiable},
};
constexpr std::size_t kColumnCount = std::size(kColumns);

// The columns' cell keys, made once and sorted as the row's map sorts its keys, with each column's place in
// kColumns: one walk along both finds every cell, where a lookup per column would search the map 22 times.
struct CellKey {
  QString text;
  std::size_t column;
};

const std::vector<CellKey> &sortedCellKeys() {
  static const std::vector<CellKey> keys = [] {
    std::vector<CellKey> sorted;
    for (std::size_t i = 0; i < kColumnCount; ++i) sorted.push_back({QString::fromLatin1(kColumns[i].key), i});
    std::sort(sorted.begin(), sorted.end(), [](const CellKey &a, const CellKey &b) { return a.text < b.text; });
    return sorted;
  }();
  return keys;
}

// Each column's cell, by its place in kColumns; empty when the column is missing or the cell null.
std::array<QStringView, kColumnCount> cellsOf(const VehicleBulkImportCells &row) {
  std::array<QStringView, kColumnCount> cells{};
  const std::vector<CellKey> &keys = sortedCellKeys();
  auto key = keys.cbegin();
  for (auto cell = row.cbegin(); cell != row.cend(); ++cell) {
    int order = -1;
    while (key != keys.cend() && (order = QStringView(key->text).compare(cell.key())) < 0) ++key;
    if (key == keys.cend()) break;
    if (order > 0) continue;  // a column the import does not know
    if (cell.value()) cells[key->column] = *cell.value();
    ++key;
  }
  return cells;
}

// The cell without its surrounding white space; a copy is made only when there is some to take off.
QStringView trimmedCell(QStringView cell, QString &trimmed) {
  const auto trims = [](QChar c) { return c.unicode() == 0xFEFF || isUnicodeWhiteSpace(c.unicode()); };
  if (cell.isEmpty() || (!trims(cell.front()) && !trims(cell.back()))) return cell;
  trimmed = trimText(cell);
  return trimmed;
}

// A cell as a JSON string. Cells are nearly always ASCII, which is its own UTF-8 and holds no unpaired
// surrogate: those are narrowed straight into the string; any other goes the general way.
Json cellText(QStringView cell) {
  std::string utf8(static_cast<std::size_t>(cell.size()), '\0');
  for (qsizetype i = 0; i < cell.size(); ++i) {
    const char16_t unit = cell[i].unicode();
    if (unit >= 0x80) return jsonText(cell.toString());
    utf8[static_cast<std::size_t>(i)] = static_cast<char>(unit);
  }
  return Json(std::move(utf8));
}

// An optional sign and ASCII digits within qint64, read off the cell in place.
std::optional<qint64> wholeNumberOf(QStringView cell) {
  const qsizetype from = (cell.startsWith(u'-') || cell.startsWith(u'+')) ? 1 : 0;
  if (!isAllAsciiDigits(cell.mid(from))) return std::nullopt;
  bool ok = false;
  const qint64 value = cell.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

// `cell` in lower case is `word` (ASCII, lower case), without making the lowered copy. Outside ASCII only
// U+0130 and U+212A lower to ASCII letters ("i" and "k"), which none of the words holds: any other unit differs.
bool isWord(QStringView cell, QLatin1StringView word) {
  if (cell.size() != word.size()) return false;
  for (qsizetype i = 0; i < cell.size(); ++i) {
    char16_t unit = cell[i].unicode();
    if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit - u'A' + u'a');
    if (unit != char16_t(word[i].unicode())) return false;
  }
  return true;
}

VehicleBulkImportError transientError(QString message) {
  return VehicleBulkImportError(VehicleBulkImportErrorKind::transient, std::move(message));
}

VehicleBulkImportError unknownError(QString message) {
  return VehicleBulkImportError(VehicleBulkImportErrorKind::unknown, std::move(message));
}

VehicleBulkImportError failureOf(const HttpFailure &failure) {
  switch (failure.kind) {
    case HttpFailureKind::cancelled: return transientError(QStringLiteral("Request cancelled"));
    case HttpFailureKind::timeout: return transientError(QStringLiteral("Request timed out"));
    default: break;
  }
  return transientError(failure.message.isEmpty() ? QStringLiteral("Network error") : failure.message);
}

// An answer outside 200–299, by its status and body.
VehicleBulkImportError refusalOf(const HttpResponse &response) {
  const std::optional<Json> body = jsonObjectBody(response);
  if (!body) return transientError(QStringLiteral("Server error (HTTP %1)").arg(response.status));
  const QString code = readString(*body, "error").value_or(QStringLiteral("unknown"));
  const QString message = readString(*body, "message").value_or(code);
  if (response.status == 401) return VehicleBulkImportError(VehicleBulkImportErrorKind::unauthorized, message);
  if (response.status < 500) return VehicleBulkImportError(VehicleBulkImportErrorKind::validation, message, code);
  return transientError(message);
}

VehicleBulkImportRowResult rowResultOf(const Json &object) {
  VehicleBulkImportRowResult row;
  row.index = readWholeNumber(object, "index").value_or(-1);
  row.ok = readBool(object, "ok") == true;
  row.id = readString(object, "id");
  row.duplicate = readBool(object, "duplicate") == true;
  row.error = readString(object, "error");
  row.message = readString(object, "message");
  return row;
}

Result<VehicleBulkImportSuccess, VehicleBulkImportError> readImportResult(const HttpResult &result) {
  if (result.isErr()) return Err(failureOf(result.error()));
  const HttpResponse &response = result.value();
  if (!isSuccessStatus(response.status)) return Err(refusalOf(response));
  const std::optional<Json> body = jsonObjectBody(response);
  const Json *data = body ? asObject(*body, "data") : nullptr;
  if (!body || readBool(*body, "ok") != true || !data) {
    return Err(unknownError(QStringLiteral("Unexpected response from server")));
  }
  VehicleBulkImportSuccess success;
  if (const Json *results = asArray(*data, "results")) {
    for (const Json &element : *results) {
      if (element.is_object()) success.results.append(rowResultOf(element));
    }
  }
  success.created = readWholeNumber(*data, "created").value_or(0);
  success.duplicates = readWholeNumber(*data, "duplicates").value_or(0);
  success.failed = readWholeNumber(*data, "failed").value_or(0);
  return Ok(std::move(success));
}

// The bytes a JSON string holds as they are: printable ASCII but for `"` and `\`.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x80; ++byte) plain[static_cast<std::size_t>(byte)] = byte != '"' && byte != '\\';
  return plain;
}();

// Writes JSON as dumpJsonBytes writes it (compact, UTF-8 as it is), into one buffer that grows as needed:
// objects, arrays, texts of ASCII, whole numbers, booleans and null here; anything else (a fraction, a text
// past ASCII, which the dump checks and mends) is the dump's own work.
class CompactJsonWriter {
 public:
  void write(const Json &value) {
    switch (value.type()) {
      case Json::value_t::object: {
        put('{');
        bool first = true;
        for (const auto &[key, field] : value.get_ref<const Json::object_t &>()) {
          if (!first) put(',');
          first = false;
          if (!writeAsciiString(key)) put(dumpJsonBytes(Json(key)));
          put(':');
          write(field);
        }
        put('}');
        return;
      }
      case Json::value_t::array: {
        put('[');
        bool first = true;
        for (const Json &element : value.get_ref<const Json::array_t &>()) {
          if (!first) put(',');
          first = false;
          write(element);
        }
        put(']');
        return;
      }
      case Json::value_t::string:
        if (writeAsciiString(value.get_ref<const Json::string_t &>())) return;
        break;
      case Json::value_t::number_integer: writeNumber(value.get<Json::number_integer_t>()); return;
      case Json::value_t::number_unsigned: writeNumber(value.get<Json::number_unsigned_t>()); return;
      case Json::value_t::boolean: put(value.get<bool>() ? QByteArrayView("true") : QByteArrayView("false")); return;
      case Json::value_t::null: put(QByteArrayView("null")); return;
      default: break;
    }
    put(dumpJsonBytes(value));
  }

  void put(char c) { *room(1) = c; ++used_; }
  void put(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    std::memcpy(room(bytes.size()), bytes.data(), static_cast<std::size_t>(bytes.size()));
    used_ += bytes.size();
  }
  qsizetype size() const { return used_; }
  void reserve(qsizetype bytes) {
    if (bytes > buffer_.size()) buffer_.resize(bytes);
  }
  QByteArray take() {
    buffer_.resize(used_);
    used_ = 0;
    return std::move(buffer_);
  }

 private:
  // Room for `bytes` more at the end of what is written.
  char *room(qsizetype bytes) {
    if (used_ + bytes > buffer_.size()) buffer_.resize(std::max<qsizetype>(2 * buffer_.size(), used_ + bytes + 256));
    return buffer_.data() + used_;
  }

  // `text` quoted, with `"`, `\` and the control characters escaped; false, with nothing written, for a text
  // with any byte past ASCII.
  bool writeAsciiString(const std::string &text) {
    constexpr char kHex[] = "0123456789abcdef";
    char *const start = room(2 + 6 * static_cast<qsizetype>(text.size()));
    char *at = start;
    *at++ = '"';
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (kPlainBytes[byte]) {
        *at++ = c;
        continue;
      }
      if (byte >= 0x80) return false;
      *at++ = '\\';
      switch (byte) {
        case '"': *at++ = '"'; break;
        case '\\': *at++ = '\\'; break;
        case '\b': *at++ = 'b'; break;
        case '\t': *at++ = 't'; break;
        case '\n': *at++ = 'n'; break;
        case '\f': *at++ = 'f'; break;
        case '\r': *at++ = 'r'; break;
        default:
          *at++ = 'u';
          *at++ = '0';
          *at++ = '0';
          *at++ = kHex[byte >> 4];
          *at++ = kHex[byte & 0xF];
      }
    }
    *at++ = '"';
    used_ += at - start;
    return true;
  }

  template <class Number>
  void writeNumber(Number number) {
    char *const start = room(24);
    used_ += std::to_chars(start, start + 24, number).ptr - start;
  }

  QByteArray buffer_;
  qsizetype used_ = 0;
};

}  // namespace vehicle_bulk_import_detail

using namespace vehicle_bulk_import_detail;

Json coerceVehicleBulkImportRow(const VehicleBulkImportCells &row) {
  const std::array<QStringView, kColumnCount> cells = cellsOf(row);
  Json out(Json::value_t::object);
  // Every key is put once, in order: appended straight, without the ordered object's search for the key.
  Json::object_t &fields = out.get_ref<Json::object_t &>();
  fields.reserve(kColumnCount);
  QString trimmed;
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    const char *key = kColumns[i].key;
    const QStringView cell = cells[i];
    switch (kColumns[i].rule) {
      case CellRule::always: fields.emplace_back(key, cellText(cell)); break;
      case CellRule::acquiredVia:
        fields.emplace_back(key, cell.isEmpty() ? Json("existing_stock") : cellText(cell));
        break;
      case CellRule::text:
        if (!cell.isEmpty()) fields.emplace_back(key, cellText(cell));
        break;
      case CellRule::integer:
        if (const std::optional<qint64> value = wholeNumberOf(trimmedCell(cell, trimmed))) fields.emplace_back(key, *value);
        break;
      case CellRule::negotiable: {
        const QStringView word = trimmedCell(cell, trimmed);
        if (word.isEmpty()) break;
        fields.emplace_back(key, isWord(word, QLatin1StringView("true")) || isWord(word, QLatin1StringView("1")) ||
                                     isWord(word, QLatin1StringView("yes")));
        break;
      }
    }
  }
  return out;
}

QString VehicleBulkImportError::typeName() const {
  switch (kind_) {
    case VehicleBulkImportErrorKind::validation: return QStringLiteral("VehicleBulkImportValidationError");
    case VehicleBulkImportErrorKind::unauthorized: return QStringLiteral("VehicleBulkImportUnauthorizedError");
    case VehicleBulkImportErrorKind::transient: return QStringLiteral("VehicleBulkImportTransientError");
    case VehicleBulkImportErrorKind::unknown: break;
  }
  return QStringLiteral("VehicleBulkImportUnknownError");
}

std::chrono::milliseconds VehicleBulkImportClient::timeoutFor(qsizetype rowCount) {
  return std::chrono::milliseconds(std::min<qint64>(30000 + 200 * qint64(rowCount), 120000));
}

QByteArray VehicleBulkImportClient::requestBody(const QList<Json> &rows) {
  // The same bytes as {"rows": [...]} dumped whole, written row by row where each stands: copying every row
  // into one document first cost about a third of the time of a large sheet, and the dump's own writing (a
  // serializer, a text and its copy for every row) most of what was left.
  CompactJsonWriter body;
  body.put(QByteArrayView("{\"rows\":["));
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (i > 0) body.put(',');
    body.write(rows.at(i));
    // Rows of one sheet are much alike: room for all of them at once.
    if (i == 0) body.reserve(body.size() * rows.size() + rows.size() + 16);
  }
  body.put(QByteArrayView("]}"));
  return body.take();
}

QCoro::Task<Result<VehicleBulkImportSuccess, VehicleBulkImportError>> VehicleBulkImportClient::submit(
    QList<Json> rows, std::shared_ptr<HttpCancelToken> cancel) {
  const std::shared_ptr<ApiClient> api = api_;
  std::optional<QString> unexpected;
  try {
    ApiRequest request;
    request.method = QByteArrayLiteral("POST");
    request.path = QStringLiteral("/api/vehicles/bulk-import");
    request.headers.add("Content-Type", "application/json");
    request.body = requestBody(rows);
    request.sendTimeout = timeoutFor(rows.size());
    request.receiveTimeout = timeoutFor(rows.size());
    request.cancel = std::move(cancel);
    // The same sheet imported again after a lost or given-up answer is the same import.
    const std::shared_ptr<PendingIntents> intents = intents_;
    const QByteArray content = PendingIntents::contentOf(request);
    const HttpResult result = co_await api->sendBooking(std::move(request), intents->keyFor(content));
    intents->settle(content, PendingIntents::answered(result));
    co_return readImportResult(result);
  } catch (const std::exception &error) {
    unexpected = QString::fromUtf8(error.what());
  } catch (...) {
    unexpected = QStringLiteral("unknown error");
  }
  co_return Err(unknownError(QStringLiteral("Unexpected error: ") + *unexpected));
}

const Provider<std::shared_ptr<VehicleBulkImportClient>> vehicleBulkImportClientProvider{
    QStringLiteral("vehicleBulkImportClientProvider"), [](Ref &ref) -> std::shared_ptr<VehicleBulkImportClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<VehicleBulkImportClient>(std::move(api));
    }};

}  // namespace tavro
