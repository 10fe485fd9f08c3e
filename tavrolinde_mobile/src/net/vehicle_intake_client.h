// The vehicle intake's server calls: the seller's phone verified by a one-time code, and the purchase intake
// (the unit and the seller's identity record) submitted in one request that creates both.
//
// The requests go on the API client's raw exchange with 20-second connect, send and receive time-outs, and
// every status below 500 is an answer whose envelope is read: a 401 included, which therefore never renews
// the sign-in (an expired sign-in is the server's code in a VehicleIntakeError). A 5xx, a time-out, a reset
// or a cancel is "network". Nothing is repeated.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_mobile/src/net/vehicle_intake_records.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <QtGlobal>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

class VehicleIntakeClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{20000};

  explicit VehicleIntakeClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // POST "/api/vehicles/intake/phone-otp/request" with {"phone"}.
  QCoro::Task<Result<VehicleOtpRequestResult, VehicleIntakeError>> requestPhoneOtp(QString phone);
  // POST "/api/vehicles/intake/phone-otp/verify" with {"phone", "code"}: the answer's "verified_at", 0 when
  // it has none.
  QCoro::Task<Result<qint64, VehicleIntakeError>> verifyPhoneOtp(QString code, QString phone);
  // POST "/api/vehicles/intake" with {"acquired_via", "unit", "kyc"}, the two objects as the caller built them.
  QCoro::Task<Result<VehicleIntakeResult, VehicleIntakeError>> submitIntake(QString acquiredVia, Json kyc, Json unit);

 private:
  // The data object of an answer whose "ok" is true, or the error the exchange ends in.
  QCoro::Task<Result<Json, VehicleIntakeError>> post(QString path, Json body);

  std::shared_ptr<ApiClient> api_;
  // Writes sent from a form whose answer never came, by what they sent.
  std::shared_ptr<PendingIntents> intents_ = std::make_shared<PendingIntents>();
};

// None without the active workspace's API client; rebuilt with it.
extern const Provider<std::shared_ptr<VehicleIntakeClient>> vehicleIntakeClientProvider;

}  // namespace tavro
