/*
 * Loads the review queue by turning the answer of one request into a sorted snapshot. The provider
 * asks for a single page of 20 and hands the JSON to the list parser, which reads each object
 * through the strict text and time readers. An exception from one of those readers ends the whole
 * load, so an object with a wrong kind of value fails the page instead of dropping out of it.
 * Without an API client no request is sent, and the samples come back with the mock flag set.
 */
#include "tavrolinde_mobile/src/state/prescriptions.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"

#include <algorithm>
#include <cmath>

namespace tavro {

namespace prescriptions_state_detail {

// A text field that may be absent or null; any other kind fails the load.
std::optional<QString> strictText(const Json &object, const char *key) {
  const Json *value = findField(object, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) {
    throw PrescriptionFormatError(std::string("prescription field \"") + key + "\" is not a text");
  }
  return readString(*value);
}

// Zero and negative counts mean no time and are answered before the validity check, so only a
// positive count too large for a date-time throws.
std::optional<QDateTime> fromMillis(qint64 millis) {
  if (millis < 1) return std::nullopt;
  const QDateTime time = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
  if (!time.isValid()) throw PrescriptionFormatError("prescription time out of range: " + std::to_string(millis));
  return time;
}

struct SamplePrescription {
  const char *id;
  const char *doctor;
  const char *status;
  qint64 createdMs;
};

}  // namespace prescriptions_state_detail

namespace rxsd = prescriptions_state_detail;

// The match is exact and case-sensitive, so "Validated" is pending review. An absent text equals
// none of the literals and falls through as well.
PrescriptionStatus prescriptionStatusFromWire(const std::optional<QString> &wire) {
  if (wire == QLatin1String("validated")) return PrescriptionStatus::validated;
  if (wire == QLatin1String("dispensed")) return PrescriptionStatus::dispensed;
  if (wire == QLatin1String("expired")) return PrescriptionStatus::expired;
  if (wire == QLatin1String("voided")) return PrescriptionStatus::voided;
  return PrescriptionStatus::pendingReview;
}

std::optional<QDateTime> prescriptionTimeFromJson(const Json *value) {
  if (!value) return std::nullopt;
  if (value->is_number_integer() || value->is_number_unsigned()) {
    const std::optional<qint64> millis = readInt(*value);
    if (!millis) throw PrescriptionFormatError("prescription time out of range");
    return rxsd::fromMillis(*millis);
  }
  if (value->is_number_float()) {
    const double real = value->get<double>();
    // The bound lies just under 2^63 (about 9.22e18), so the cast below stays defined; NaN and the
    // infinities fail the first test. A fraction is cut towards zero: 0.9 becomes 0, which
    // fromMillis answers with none.
    if (!std::isfinite(real) || std::fabs(real) >= 9.2e18) throw PrescriptionFormatError("prescription time out of range");
    return rxsd::fromMillis(qint64(std::trunc(real)));
  }
  if (value->is_string()) {
    const QString text = readString(*value).value_or(QString());
    if (const std::optional<qint64> millis = parseDecimalInteger(text); millis && *millis >= 1) return rxsd::fromMillis(*millis);
    return parseDateTimeText(text);
  }
  return std::nullopt;
}

Prescription Prescription::fromJson(const Json &object) {
  Prescription prescription;
  prescription.id = rxsd::strictText(object, "id").value_or(QString());
  prescription.doctorName = rxsd::strictText(object, "doctor_name");
  // An unknown word is tolerated here, but a number in "status" throws in strictText before the
  // mapping sees it.
  prescription.status = prescriptionStatusFromWire(rxsd::strictText(object, "status"));
  prescription.createdAt =
      prescriptionTimeFromJson(findField(object, "created_at")).value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));
  // Read for their checks only: a wrong kind here fails the load as well.
  for (const char *key : {"customer_id", "validated_by_user_id", "ocr_status"}) rxsd::strictText(object, key);
  for (const char *key : {"validated_at", "dispensed_at", "updated_at"}) prescriptionTimeFromJson(findField(object, key));
  return prescription;
}

QList<Prescription> parsePrescriptionList(const Json &data) {
  QList<Prescription> list;
  if (const Json *items = asArray(data, "items")) {
    for (const Json &item : *items) {
      if (item.is_object()) list.append(Prescription::fromJson(item));
    }
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const Prescription &a, const Prescription &b) { return a.createdAt > b.createdAt; });
  return list;
}

QList<Prescription> samplePrescriptions() {
  // Kept in descending time by hand, since nothing sorts the samples afterwards.
  static constexpr rxsd::SamplePrescription kSamples[] = {
      {"rx_mock_1", "Dr. Farhana Rahman", "pending_review", 1779116200000},
      {"rx_mock_2", "Dr. Kamal Hossain", "validated", 1779015600000},
      {"rx_mock_3", "ডা. শিরিন আক্তার", "pending_review", 1778916900000},
      {"rx_mock_4", "Dr. Nasima Akter", "dispensed", 1778824800000},
      {"rx_mock_5", "Dr. Anisul Haque", "voided", 1778740200000},
  };
  QList<Prescription> list;
  for (const rxsd::SamplePrescription &sample : kSamples) {
    // Filled by position, so the arguments must follow the member order of Prescription. The
    // doctor goes through fromUtf8 because one name is in Bengali script, which Latin-1 would
    // garble.
    list.append(Prescription{QString::fromLatin1(sample.id), QString::fromUtf8(sample.doctor),
                             prescriptionStatusFromWire(QString::fromLatin1(sample.status)),
                             QDateTime::fromMSecsSinceEpoch(sample.createdMs, Qt::LocalTime)});
  }
  return list;
}

const FutureProvider<PrescriptionsSnapshot> prescriptionsProvider{
    QStringLiteral("prescriptionsProvider"),
    [](Ref ref) -> QCoro::Task<PrescriptionsSnapshot> {
      // The shared pointer held by the coroutine keeps the client alive across the wait for the
      // answer.
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) co_return PrescriptionsSnapshot{samplePrescriptions(), true};
      ApiCallOptions options;
      options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("20")}};
      const ApiResult answer = co_await api->getJson(QStringLiteral("/api/prescriptions"), std::move(options));
      // Keeps the request's own error inside the exception, so a caller can tell a failed request
      // from an answer that did not read.
      if (answer.isErr()) throw PrescriptionsLoadFailure(answer.error());
      co_return PrescriptionsSnapshot{parsePrescriptionList(answer.value()), false};
    },
    Lifetime::autoDispose};

}  // namespace tavro
