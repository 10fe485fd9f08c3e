// The values of the shared catalogues (medicines, surgical supplies and the device catalogues): their errors,
// the rows of the bulk dump, the hits of a search and a product's detail. Pages and sheets that only show or
// hand on these values include this header, not the client.
#pragma once

#include "tavrolinde_mobile/src/net/device_catalog_items.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

class CatalogError {
 public:
  static CatalogError network(QString message);
  static CatalogError server(QString message, int status, std::optional<QString> code = std::nullopt);

  bool isNetwork() const { return network_; }
  const QString &message() const { return message_; }
  // "CatalogNetworkError" or "CatalogServerError".
  QString typeName() const;
  // Server errors: the HTTP status (derived from the code for a refusal), the server's code, the wait the
  // server asks for ("rate_limited"), and the daily browse cap with its catalogue ("catalog_daily_browse_limit").
  int status() const { return status_; }
  const std::optional<QString> &code() const { return code_; }
  std::optional<qint64> retryAfterSeconds;
  std::optional<qint64> cap;
  std::optional<QString> scope;
  std::optional<QString> scopeLabel;

  bool operator==(const CatalogError &) const = default;

 private:
  CatalogError(bool network, QString message) : network_(network), message_(std::move(message)) {}

  bool network_;
  QString message_;
  int status_ = 0;
  std::optional<QString> code_;
};

template <class T>
using CatalogResult = Result<T, CatalogError>;

struct CatalogHealth {
  qint64 latestVersion = 0;
};

struct CatalogProduct {
  QString id;
  QString brandName;
  QString manufacturerId;
  QString baseUom;
  QDateTime updatedAt;
  std::optional<QString> dosageForm;
  bool prescriptionRequired = false;
  bool antibiotic = false;
  std::optional<QString> ncdClass;
  std::optional<QString> minLicenseGrade;
  std::optional<qint64> mrpMinor;
  std::optional<QString> darNo;
  QString status = QStringLiteral("active");
  std::optional<QString> defaultImageR2Key;
  std::optional<QString> genericName;
  std::optional<QString> strength;

  // None when a required key is missing; an unreadable "updated_at" is taken as `now`.
  static std::optional<CatalogProduct> fromJson(const Json &object, const QDateTime &now);
  bool operator==(const CatalogProduct &) const = default;
};

struct CatalogPage {
  QList<CatalogProduct> products;
  std::optional<QString> nextCursor;
  bool hasMore = false;
};

struct CatalogSearchItem {
  QString id;
  QString brandName;
  std::optional<QString> brandNameBn;
  std::optional<QString> genericName;
  std::optional<QString> manufacturerName;
  std::optional<QString> manufacturerCompany;
  std::optional<QString> strength;
  std::optional<QString> dosageForm;
  std::optional<QString> ncdClass;
  std::optional<QString> imageR2Key;
  std::optional<qint64> mrpMinor;
  // The picture on the catalog origin, when the hit has a storage key.
  std::optional<QString> imageUrl;

  static std::optional<CatalogSearchItem> fromJson(const Json &object, const QString &catalogOrigin);
  bool operator==(const CatalogSearchItem &) const = default;
};

struct CatalogProductDetail {
  QString id;
  QString brandName;
  std::optional<QString> brandNameBn;
  std::optional<QString> genericName;
  std::optional<QString> manufacturerName;
  std::optional<QString> manufacturerCompany;
  std::optional<QString> strength;
  std::optional<QString> dosageForm;
  std::optional<qint64> mrpMinor;
  std::optional<qint64> packSize;
  std::optional<QString> baseUom;
  std::optional<QString> ncdClass;
  bool isAntibiotic = false;
  bool rxRequired = false;
  std::optional<QString> minLicenseGrade;
  std::optional<QString> imageUrl;

  static std::optional<CatalogProductDetail> fromJson(const Json &data);
  bool operator==(const CatalogProductDetail &) const = default;
};

// The catalog origin with one trailing "/" removed, "/api/catalog/image/" and the key.
QString catalogImageUrl(const QString &catalogOrigin, const QString &key);

// A hit of the surgical catalogue (consumables, equipment, instruments, protective gear, furniture and
// laboratory supplies).
struct SurgicalCatalogSearchItem {
  QString id;
  // "consumable", "equipment", "instrument", "ppe", "furniture" or "lab_supply"; any other value "consumable".
  QString productType = QStringLiteral("consumable");
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> modelNo;
  std::optional<QString> barcode;
  std::optional<qint64> mrpMinor;
  std::optional<QString> imageR2Key;
  // On the surgical catalogue's own image origin, when the hit has a storage key.
  std::optional<QString> imageUrl;

  static std::optional<SurgicalCatalogSearchItem> fromJson(const Json &object, const QString &imageOrigin);
  bool operator==(const SurgicalCatalogSearchItem &) const = default;
};

// The image origin, "/api/catalog/image/" and the key; none for a missing or empty key.
std::optional<QString> surgicalCatalogImageUrl(const QString &imageOrigin, const std::optional<QString> &key);

}  // namespace tavro
