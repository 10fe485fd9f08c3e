// One prescription held on the server as its review reads it, with its prescribed items and the server's
// controlled-drug warnings, and the closed error family of the review's requests.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace tavro {

struct RxDetailItem {
  QString id;
  std::optional<QString> productId;
  std::optional<QString> genericText;
  std::optional<QString> dosageText;
  std::optional<QString> qtyText;
  std::optional<QString> instructions;

  static RxDetailItem fromJson(const Json &object);
  bool operator==(const RxDetailItem &) const = default;
};

// A warning the server attaches to a prescribed controlled drug or antibiotic.
struct NcdWarning {
  QString prescriptionItemId;
  std::optional<QString> productId;
  std::optional<QString> ncdClass;  // "A", "B" or another class
  bool isAntibiotic = false;
  std::optional<QString> minLicenseGrade;

  // The class is exactly "A" or "B".
  bool isNcdAB() const;
  static NcdWarning fromJson(const Json &object);
  bool operator==(const NcdWarning &) const = default;
};

struct RxDetail {
  QString id;
  std::optional<QString> customerId;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> deliveryAddress;
  std::optional<QString> doctorName;
  std::optional<QString> doctorPhone;
  std::optional<qint64> rxDate;  // epoch values are kept as the server sends them
  std::optional<QString> rxNo;
  QStringList imageR2Keys;
  QStringList imageTokens;
  std::optional<QString> ocrText;
  std::optional<QString> ocrStatus;
  QString status = QStringLiteral("pending_review");
  std::optional<QString> validatedByUserId;
  std::optional<qint64> validatedAt;
  std::optional<qint64> dispensedAt;
  std::optional<QString> notes;
  qint64 createdAt = 0;
  qint64 updatedAt = 0;
  QList<RxDetailItem> items;
  QList<NcdWarning> ncdWarnings;

  bool isPendingReview() const;
  // "validated" or "dispensed".
  bool canCreateOrder() const;
  bool hasNcdAB() const;
  bool hasAntibiotic() const;

  static RxDetail fromJson(const Json &object);
  bool operator==(const RxDetail &) const = default;
};

enum class RxErrorKind { request, server, unauthorized, network };

struct RxError {
  RxErrorKind kind = RxErrorKind::network;
  QString message;
  QString code;  // the validation code, "server_error", "unauthenticated" or "network"

  // "RxRequestError", "RxServerError", "RxUnauthorizedError", "RxNetworkError".
  QString typeName() const;
  // "RxRequestError(code: message)".
  QString toString() const;
  static RxError fromApi(const AuthApiError &error);
  bool operator==(const RxError &) const = default;
};

class RxFailure : public std::runtime_error {
 public:
  explicit RxFailure(RxError error) : std::runtime_error(error.toString().toStdString()), error_(std::move(error)) {}
  const RxError &error() const { return error_; }

 private:
  RxError error_;
};

}  // namespace tavro
