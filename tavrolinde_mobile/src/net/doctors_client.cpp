#include "tavrolinde_mobile/src/net/doctors_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/products_client_detail.h"
#include "tavrolinde_mobile/src/net/unexpected_answer.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <tuple>
#include <utility>

namespace tavro {

namespace doctors_client_detail {

// An "archived_at" that holds a time: a non-zero number (seconds, or milliseconds from 10^11 on; either way
// a time), or an ISO-8601 text that parses.
bool holdsArchiveTime(const Json *value) {
  if (!value) return false;
  if (value->is_number()) return readWholeNumber(*value).value_or(0) != 0;
  if (const std::optional<QString> text = readString(*value)) return parseDateTimeText(*text).has_value();
  return false;
}

// The text trimmed, none when blank.
std::optional<QString> trimmedOrNone(const std::optional<QString> &text) {
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

Json jsonText(const std::optional<QString> &text) { return text ? Json(utf8FromQString(*text)) : Json(nullptr); }

DoctorsError errorOf(DoctorsErrorKind kind, QString message, QString code = {}, int status = 0) {
  return DoctorsError{kind, std::move(message), std::move(code), status};
}

DoctorsError fromCode(const QString &code, QString message) {
  if (code == QLatin1String("not_found")) return errorOf(DoctorsErrorKind::notFound, std::move(message), code);
  if (code == QLatin1String("phone_taken")) return errorOf(DoctorsErrorKind::phoneTaken, std::move(message), code);
  return errorOf(DoctorsErrorKind::validation, std::move(message), code);
}

DoctorsError mapAuthError(const AuthApiError &error) {
  if (error.isUnauthorized()) return errorOf(DoctorsErrorKind::unauthorized, error.message());
  if (error.isValidation()) return fromCode(error.code().value_or(QString()), error.message());
  if (error.isServer()) return errorOf(DoctorsErrorKind::server, error.message(), error.code().value_or(QString()), error.status());
  return errorOf(DoctorsErrorKind::network, error.message());
}

// The doctor of an answer: its "doctor" object, else its "data" object, else the answer itself.
const Json &unwrapDoctor(const Json &body) {
  if (const Json *doctor = asObject(body, "doctor")) return *doctor;
  if (const Json *data = asObject(body, "data")) return *data;
  return body;
}

// The objects of "items" (absent reads as empty; anything else in the list is skipped).
template <class T>
QList<T> itemsOf(const Json &body) {
  QList<T> items;
  const Json *list = findField(body, "items");
  if (!list || list->is_null()) return items;
  if (!list->is_array()) throw WireFieldTypeError("\"items\" is " + std::string(list->type_name()) + ", not a list");
  for (const Json &item : *list) {
    if (item.is_object()) items.append(T::fromJson(item));
  }
  return items;
}

// A PATCH the client reads itself. An error status with a JSON object is a refusal whatever its "ok" says:
// reading it as the saved doctor would report a refused change as done.
DoctorsResult<Doctor> readPatchAnswer(const HttpResult &result) {
  if (result.isErr()) {
    return Err(errorOf(DoctorsErrorKind::network,
                       QStringLiteral("PATCH failed: ") + products_client_detail::failureText(result.error())));
  }
  const HttpResponse &response = result.value();
  const std::optional<Json> body = decodeResponseJson(response);
  if (!body || !body->is_object()) {
    return Err(errorOf(DoctorsErrorKind::server, QStringLiteral("Response was not JSON"), {}, 500));
  }
  if (!products_client_detail::isSuccess(response.status) || readBool(*body, "ok") == false) {
    const BodyRefusal refusal = readBodyRefusal(*body);
    return Err(fromCode(refusal.code, refusal.message.value_or(refusal.code)));
  }
  const Json *data = asObject(*body, "data");
  const Json &object = unwrapDoctor(data ? *data : *body);
  const Result<Doctor, AuthApiError> doctor = readAnswer([&object] { return Doctor::fromJson(object); });
  if (doctor.isErr()) return Err(mapAuthError(doctor.error()));
  return Ok(doctor.value());
}

}  // namespace doctors_client_detail

namespace dcd = doctors_client_detail;

Doctor Doctor::fromJson(const Json &object) {
  Doctor doctor;
  doctor.id = wireText(object, "id").value_or(QString());
  doctor.name = wireText(object, "name").value_or(QString());
  doctor.phone = wireText(object, "phone");
  doctor.bmdcRegNo = wireText(object, "bmdc_reg_no");
  doctor.specialty = wireText(object, "specialty");
  doctor.chamber = wireText(object, "chamber");
  doctor.notes = wireText(object, "notes");
  const std::optional<QString> status = wireText(object, "status");
  doctor.isArchived = status == QStringLiteral("archived") || dcd::holdsArchiveTime(findField(object, "archived_at"));
  doctor.bmdcDuplicate = wireBool(object, "bmdc_duplicate").value_or(false);
  return doctor;
}

Json DoctorInput::toCreateJson() const {
  Json body = Json::object();
  body["name"] = utf8FromQString(trimText(name));
  const std::pair<const char *, const std::optional<QString> *> fields[] = {
      {"phone", &phone}, {"bmdc_reg_no", &bmdcRegNo}, {"specialty", &specialty}, {"chamber", &chamber}, {"notes", &notes}};
  for (const auto &[key, value] : fields) {
    if (const std::optional<QString> trimmed = dcd::trimmedOrNone(*value)) body[key] = utf8FromQString(*trimmed);
  }
  return body;
}

Json DoctorInput::toPatchJson(const std::optional<Doctor> &existing) const {
  Json body = Json::object();
  const QString trimmedName = trimText(name);
  if (!existing || existing->name != trimmedName) body["name"] = utf8FromQString(trimmedName);
  const auto stored = [&](std::optional<QString> Doctor::*field) {
    return existing ? ((*existing).*field).value_or(QString()) : QString();
  };
  const std::tuple<const char *, const std::optional<QString> *, std::optional<QString> Doctor::*> fields[] = {
      {"phone", &phone, &Doctor::phone},
      {"bmdc_reg_no", &bmdcRegNo, &Doctor::bmdcRegNo},
      {"specialty", &specialty, &Doctor::specialty},
      {"chamber", &chamber, &Doctor::chamber},
      {"notes", &notes, &Doctor::notes}};
  for (const auto &[key, value, member] : fields) {
    const std::optional<QString> next = dcd::trimmedOrNone(*value);
    if (!existing || stored(member) != next.value_or(QString())) body[key] = dcd::jsonText(next);
  }
  return body;
}

QString doctorStatusWireName(DoctorStatusFilter filter) {
  switch (filter) {
    case DoctorStatusFilter::archived: return QStringLiteral("archived");
    case DoctorStatusFilter::all: return QStringLiteral("all");
    case DoctorStatusFilter::active: break;
  }
  return QStringLiteral("active");
}

DoctorSalesRow DoctorSalesRow::fromJson(const Json &object) {
  DoctorSalesRow row;
  row.doctorId = wireText(object, "doctor_id").value_or(QString());
  row.doctorName = wireText(object, "doctor_name").value_or(QString());
  row.specialty = wireText(object, "specialty");
  row.saleCount = wireWholeNumber(object, "sale_count").value_or(0);
  row.revenuePaisa = wireWholeNumber(object, "revenue_paisa").value_or(0);
  // Sent with each row and not kept; still held to their kinds.
  wireText(object, "bmdc_reg_no");
  wireText(object, "status");
  return row;
}

QString DoctorsError::typeName() const {
  switch (kind) {
    case DoctorsErrorKind::unauthorized: return QStringLiteral("DoctorsUnauthorizedError");
    case DoctorsErrorKind::notFound: return QStringLiteral("DoctorsNotFoundError");
    case DoctorsErrorKind::phoneTaken: return QStringLiteral("DoctorsPhoneTakenError");
    case DoctorsErrorKind::validation: return QStringLiteral("DoctorsValidationError");
    case DoctorsErrorKind::server: return QStringLiteral("DoctorsServerError");
    case DoctorsErrorKind::network: break;
  }
  return QStringLiteral("DoctorsNetworkError");
}

QCoro::Task<DoctorsResult<DoctorsPage>> DoctorsClient::listDoctors(QString search, DoctorStatusFilter filter) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("status"), doctorStatusWireName(filter)},
                   {QStringLiteral("page"), QStringLiteral("1")},
                   {QStringLiteral("limit"), QStringLiteral("50")}};
  const QString q = trimText(search);
  if (!q.isEmpty()) options.query.append({QStringLiteral("q"), q});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/doctors"), std::move(options));
  if (answer.isErr()) co_return Err(dcd::mapAuthError(answer.error()));
  const Json &data = answer.value();
  const Result<QList<Doctor>, AuthApiError> doctors = readAnswer([&data] { return dcd::itemsOf<Doctor>(data); });
  if (doctors.isErr()) co_return Err(dcd::mapAuthError(doctors.error()));
  co_return Ok(DoctorsPage{doctors.value()});
}

QCoro::Task<DoctorsResult<Doctor>> DoctorsClient::getDoctor(QString id) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("doctor id"));
  if (segment.isErr()) co_return Err(dcd::mapAuthError(segment.error()));
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/doctors/") + segment.value());
  if (answer.isErr()) co_return Err(dcd::mapAuthError(answer.error()));
  const Json &object = dcd::unwrapDoctor(answer.value());
  const Result<Doctor, AuthApiError> doctor = readAnswer([&object] { return Doctor::fromJson(object); });
  if (doctor.isErr()) co_return Err(dcd::mapAuthError(doctor.error()));
  co_return Ok(doctor.value());
}

QCoro::Task<DoctorsResult<Doctor>> DoctorsClient::createDoctor(DoctorInput input) {
  const ApiResult answer = co_await api_->postKept(QStringLiteral("/api/doctors"),
                                                   input.toCreateJson());
  if (answer.isErr()) co_return Err(dcd::mapAuthError(answer.error()));
  const Json &object = dcd::unwrapDoctor(answer.value());
  const Result<Doctor, AuthApiError> doctor = readAnswer([&object] { return Doctor::fromJson(object); });
  if (doctor.isErr()) co_return Err(dcd::mapAuthError(doctor.error()));
  co_return Ok(doctor.value());
}

QCoro::Task<DoctorsResult<Doctor>> DoctorsClient::updateDoctor(QString id, DoctorInput input,
                                                               std::optional<Doctor> existing) {
  return patch(std::move(id), input.toPatchJson(existing));
}

QCoro::Task<DoctorsResult<Doctor>> DoctorsClient::setArchived(QString id, bool archived) {
  Json body = Json::object();
  body["status"] = archived ? "archived" : "active";
  return patch(std::move(id), std::move(body));
}

QCoro::Task<DoctorsResult<Doctor>> DoctorsClient::patch(QString id, Json body) {
  const WorkerPath segment = WorkerPaths::segment(id, QStringLiteral("doctor id"));
  if (segment.isErr()) co_return Err(dcd::mapAuthError(segment.error()));
  ApiRequest request =
      products_client_detail::jsonRequest("PATCH", QStringLiteral("/api/doctors/") + segment.value(), body);
  const HttpResult result = co_await api_->send(std::move(request));
  co_return dcd::readPatchAnswer(result);
}

QCoro::Task<DoctorsResult<QList<DoctorSalesRow>>> DoctorsClient::salesReport(std::optional<QString> branchId,
                                                                             std::optional<qint64> from,
                                                                             std::optional<qint64> to) {
  ApiCallOptions options;
  options.query = {{QStringLiteral("limit"), QStringLiteral("100")}};
  if (from) options.query.append({QStringLiteral("from"), QString::number(*from)});
  if (to) options.query.append({QStringLiteral("to"), QString::number(*to)});
  if (branchId && !branchId->isEmpty()) options.query.append({QStringLiteral("branch_id"), *branchId});
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/doctors/sales-report"), std::move(options));
  if (answer.isErr()) co_return Err(dcd::mapAuthError(answer.error()));
  const Json &data = answer.value();
  const Result<QList<DoctorSalesRow>, AuthApiError> rows = readAnswer([&data] { return dcd::itemsOf<DoctorSalesRow>(data); });
  if (rows.isErr()) co_return Err(dcd::mapAuthError(rows.error()));
  co_return Ok(rows.value());
}

const Provider<std::shared_ptr<DoctorsClient>> doctorsClientProvider{
    QStringLiteral("doctorsClientProvider"), [](Ref &ref) -> std::shared_ptr<DoctorsClient> {
      std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) return nullptr;
      return std::make_shared<DoctorsClient>(std::move(api));
    }};

}  // namespace tavro
