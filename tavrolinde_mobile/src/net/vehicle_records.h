// The motors vertical's records as the server sends them and the sale the sell sheet records: units with their
// photos and paperwork, bookings, leads, test drives, the dealer's verification, one page of a cursor-paged
// list. Read by the vehicle client (its readers are described there) and by whoever shows them.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>

namespace tavro {

// A vehicle record with a value of the wrong JSON type in one of its keys.
class VehicleDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A dealer-private price: the server leaves the key out (rather than sending null) for roles that may not
// see it, so whether the key was there matters apart from its value.
struct VehiclePresentValue {
  bool present = false;
  std::optional<qint64> value;

  bool operator==(const VehiclePresentValue &) const = default;
};

struct VehicleUnitDto {
  QString id;
  std::optional<QString> productId;
  std::optional<QString> branchId;
  QString vehicleClass = QStringLiteral("car");
  std::optional<QString> vinChassis;
  std::optional<QString> engineNo;
  QString regStatus = QStringLiteral("brand_new");
  std::optional<QString> registrationNo;
  std::optional<qint64> yearMfg;
  std::optional<qint64> yearReg;
  qint64 mileageKm = 0;
  std::optional<QString> color;
  QString conditionGrade = QStringLiteral("new");
  std::optional<qint64> ownershipSerial;
  QString fuelConversion = QStringLiteral("none");
  std::optional<QString> auctionGrade;
  QString accidentDeclaration = QStringLiteral("none");
  std::optional<QString> accidentNote;
  qint64 pricePaisa = 0;
  bool negotiable = true;
  VehiclePresentValue floorPricePaisa;
  VehiclePresentValue acquisitionCostPaisa;
  QString status = QStringLiteral("available");
  bool listed = false;
  QString emiOverride = QStringLiteral("inherit");
  std::optional<QDateTime> featuredUntil;
  QString acquiredVia = QStringLiteral("purchase");
  std::optional<QString> sellerKycId;
  std::optional<QDateTime> createdAt;

  static VehicleUnitDto fromJson(const Json &object);
  bool operator==(const VehicleUnitDto &) const = default;
};

struct VehicleUnitMediaDto {
  QString id;
  QString r2Key;
  qint64 sortOrder = 0;
  bool isCover = false;

  static VehicleUnitMediaDto fromJson(const Json &object);
  bool operator==(const VehicleUnitMediaDto &) const = default;
};

struct VehicleUnitDocumentDto {
  QString docType;
  QString status = QStringLiteral("missing");
  std::optional<QDateTime> expiresOn;
  std::optional<QString> r2Key;

  static VehicleUnitDocumentDto fromJson(const Json &object);
  bool operator==(const VehicleUnitDocumentDto &) const = default;
};

struct VehicleUnitDetailDto {
  VehicleUnitDto unit;
  QList<VehicleUnitMediaDto> media;
  QList<VehicleUnitDocumentDto> documents;
  std::optional<QString> catalogImageUrl;

  // The unit from "unit" (every default when it is not an object), "media", "documents",
  // "catalog_image_url".
  static VehicleUnitDetailDto fromJson(const Json &object);
  bool operator==(const VehicleUnitDetailDto &) const = default;
};

struct VehicleBookingDto {
  QString id;
  QString vehicleUnitId;
  QString buyerName;
  QString buyerPhone;
  std::optional<QString> mktCustomerId;
  qint64 agreedPricePaisa = 0;
  qint64 depositPaisa = 0;
  std::optional<QString> depositPaymentId;
  std::optional<QDateTime> holdUntil;
  QString outcome = QStringLiteral("pending");
  std::optional<QString> saleId;
  std::optional<QDateTime> createdAt;

  static VehicleBookingDto fromJson(const Json &object);
  bool operator==(const VehicleBookingDto &) const = default;
};

struct VehicleLeadDto {
  QString id;
  std::optional<QString> vehicleUnitId;
  QString leadType = QStringLiteral("message");
  std::optional<qint64> offerPaisa;
  std::optional<QString> message;
  bool isBackup = false;
  std::optional<QString> mktCustomerId;
  QString name;
  QString phone;
  QString source = QStringLiteral("walk_in");
  QString status = QStringLiteral("new");
  std::optional<QString> assignedUserId;
  std::optional<QDateTime> createdAt;

  // The server's "below_floor" is read for its type only: the device works the hint out itself.
  static VehicleLeadDto fromJson(const Json &object);
  bool operator==(const VehicleLeadDto &) const = default;
};

struct TestDriveBookingDto {
  QString id;
  QString vehicleLeadId;
  QString vehicleUnitId;
  std::optional<QDateTime> scheduledAt;
  QString status = QStringLiteral("requested");
  std::optional<QString> note;
  std::optional<QDateTime> createdAt;

  static TestDriveBookingDto fromJson(const Json &object);
  bool operator==(const TestDriveBookingDto &) const = default;
};

// An uploaded photo: the server's media id and the stored object's key, both non-empty.
struct VehicleMediaUploadResultDto {
  QString id;
  QString key;

  bool operator==(const VehicleMediaUploadResultDto &) const = default;
};

// One page of a cursor-paged list: the items in server order and the cursor of the next page (none: the
// last page).
template <class T>
struct VehiclePage {
  QList<T> items;
  std::optional<QString> nextCursor;

  bool operator==(const VehiclePage &) const = default;
};

// The dealer's verification review: "none" (not submitted), "pending", "verified" or "rejected", with the
// reviewer's reason when there is one.
struct VehicleVerificationStatusDto {
  QString status;
  std::optional<QString> reason;

  bool operator==(const VehicleVerificationStatusDto &) const = default;
};

// One tender of a split payment: the method word and, except for the financed remainder, its amount.
struct VehicleSellTender {
  QString method;
  std::optional<qint64> amountPaisa;

  // {"method", "amount_paisa"}; the amount only when there is one.
  Json toJson() const;
  bool operator==(const VehicleSellTender &) const = default;
};

// What the sell sheet records. Optional texts left empty are not sent.
struct VehicleSellRequest {
  QString buyerName;
  qint64 salePricePaisa = 0;
  // Sent only when there are no tenders.
  QString paymentMethod;
  QString buyerPhone;
  QString bookingId;
  QString customerId;
  QString financingBank;
  // Sent whenever given, 0 included.
  std::optional<qint64> depositAdjustPaisa;
  QList<VehicleSellTender> tenders;

  // The sale body: "buyer_name", "buyer_phone", "sale_price_paisa", "booking_id", "tenders" or
  // "payment_method", "customer_id", "financing_bank", "deposit_adjust_paisa", in that order.
  Json toJson() const;
};

// The sale the server created: its number, empty when the answer names none.
struct VehicleSellResultDto {
  QString saleNo;

  bool operator==(const VehicleSellResultDto &) const = default;
};

}  // namespace tavro
