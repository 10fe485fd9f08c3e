// The vehicle client's badge counts and the error family of its JSON reads.
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_client.h"

namespace tavro {

// Sorts the API client's failure into the kinds this client's callers tell apart, and keeps the
// message in each case. Only a validation error carries a code onward.
VehicleApiError VehicleApiError::fromApiError(const AuthApiError &error) {
  switch (error.kind()) {
    case AuthApiErrorKind::validation: {
      // A refusal without a code gets an empty one here, so code() on a validation error holds a
      // text, perhaps "", and is not nullopt.
      const QString code = error.code().value_or(QString());
      if (code == QLatin1String("not_found") || code == QLatin1String("unit_not_found") ||
          code == QLatin1String("lead_not_found") || code == QLatin1String("booking_not_found")) {
        return VehicleApiError(VehicleApiErrorKind::notFound, error.message());
      }
      return VehicleApiError(VehicleApiErrorKind::validation, error.message(), code);
    }
    case AuthApiErrorKind::server:
    case AuthApiErrorKind::timeout:
    case AuthApiErrorKind::network:
    case AuthApiErrorKind::cancelled: return VehicleApiError(VehicleApiErrorKind::transient, error.message());
    case AuthApiErrorKind::unauthorized: return VehicleApiError(VehicleApiErrorKind::unauthorized, error.message());
  }
  // Reached by a kind that has no case above.
  return VehicleApiError(VehicleApiErrorKind::unknown, error.message());
}

QString VehicleApiError::typeName() const {
  switch (kind_) {
    case VehicleApiErrorKind::validation: return QStringLiteral("VehicleValidationError");
    case VehicleApiErrorKind::notFound: return QStringLiteral("VehicleNotFoundError");
    case VehicleApiErrorKind::transient: return QStringLiteral("VehicleTransientError");
    case VehicleApiErrorKind::unauthorized: return QStringLiteral("VehicleUnauthorizedError");
    case VehicleApiErrorKind::unknown: break;
  }
  return QStringLiteral("VehicleUnknownError");
}

namespace vehicle_alert_counts_detail {

// A missing field, a text such as "5" and a number that cannot be read as a whole one all count as
// 0.
qint64 badgeCount(const Json &object, std::string_view key) {
  const Json *value = findField(object, key);
  if (!value || !value->is_number()) return 0;
  return readWholeNumber(*value).value_or(0);
}

// An absent flag is an empty optional, which differs from one holding true, so it reads as false.
bool floorFlag(const Json &object, std::string_view key) { return readBool(object, key) == std::optional<bool>(true); }

}  // namespace vehicle_alert_counts_detail

// Each field is read alone: a bad "new_leads" gives 0 there and leaves the other counts as sent.
VehicleAlertCountsDto VehicleAlertCountsDto::fromJson(const Json &object) {
  using namespace vehicle_alert_counts_detail;
  VehicleAlertCountsDto counts;
  counts.newLeads = badgeCount(object, "new_leads");
  counts.newLeadsIsFloor = floorFlag(object, "new_leads_is_floor");
  counts.pendingBookings = badgeCount(object, "pending_bookings");
  counts.pendingBookingsIsFloor = floorFlag(object, "pending_bookings_is_floor");
  counts.requestedTestDrives = badgeCount(object, "requested_test_drives");
  counts.requestedTestDrivesIsFloor = floorFlag(object, "requested_test_drives_is_floor");
  return counts;
}

// Err comes only from the request itself. Once it has succeeded the result is Ok, even for an
// object with none of the fields, which gives three zeros and false flags; a caller cannot tell
// that from a pipeline with nothing waiting.
QCoro::Task<Result<VehicleAlertCountsDto, VehicleApiError>> VehicleClient::alertCounts() {
  const ApiResult answer = co_await api_->getJson(QStringLiteral("/api/vehicles/alerts"));
  if (answer.isErr()) co_return Err(VehicleApiError::fromApiError(answer.error()));
  co_return Ok(VehicleAlertCountsDto::fromJson(answer.value()));
}

}  // namespace tavro
