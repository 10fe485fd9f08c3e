// The buyback form's rules that read only text: which device code is an IMEI, typed amounts in paisa, the
// labels of its keys, the catalogue filter that keeps real phones and computers, the device type a match
// implies, the reduced seller record of a quick buyback and the age line of a saved draft.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tavro::trade_in {

enum class FormFactor { phone, laptop };
// "_FormFactor.phone" / "_FormFactor.laptop": the chips' key suffix.
QString formFactorKey(FormFactor value);

inline const QStringList kConditionGrades{"brand_new", "like_new", "grade_a", "grade_b", "grade_c"};
inline const QStringList kPayoutMethods{"cash", "bkash", "nagad", "bank_transfer"};
inline const QStringList kAccessories{"box", "charger", "cable", "earphones", "sim_tray", "warranty_card", "invoice"};
inline const QStringList kDefaultColors{"Black", "White", "Blue", "Silver", "Gold", "Gray",
                                        "Green", "Red",   "Purple", "Pink", "Titanium"};
inline const QStringList kDefaultStorages{"64GB", "128GB", "256GB", "512GB", "1TB", "2TB"};
inline const QStringList kDefaultRams{"2GB", "3GB", "4GB", "6GB", "8GB", "12GB", "16GB", "24GB", "32GB", "48GB", "64GB", "128GB"};

// An unknown key comes back unchanged.
QString conditionLabel(const QString &key, bool bn);
QString payoutLabel(const QString &key, bool bn);
QString accessoryLabel(const QString &key, bool bn);

// Every white-space character removed.
QString withoutWhitespace(QStringView text);
// 14 to 16 ASCII digits once white space is removed.
bool looksLikeImei(QStringView text);
// 14 to 16 ASCII digits, and a 15-digit one passes its check digit.
bool isValidImei(QStringView text);

// A price or cost typed in taka, read exactly into paisa, halves away from zero: "12.345" → 1235, "1.005" →
// 101. Blank, a sign, an exponent, a grouping comma, not a number or above 10^12 paisa: none.
std::optional<qint64> paisaOrNull(QStringView text);

// One match of a device catalogue search.
struct FederatedCatalogDevice {
  QString catalogProductId;
  QString name;
  QString catalogSource;  // "gadget", "mobile" or "laptop"
  std::optional<QString> brandName;
  std::optional<QString> modelNo;
  std::optional<QString> imageUrl;
  std::optional<QString> categoryName;
  bool isAccessory = false;

  QString key() const { return catalogSource + QLatin1Char(':') + catalogProductId; }
  bool operator==(const FederatedCatalogDevice &) const = default;
};

// Real phones and computers only: no accessories, wearables, tablets or other electronics.
bool isTradeInDevice(const FederatedCatalogDevice &device);
// Laptop for the laptop catalogue or laptop words, phone for phone words, else none.
std::optional<FormFactor> inferFormFactor(const FederatedCatalogDevice &device);

// The quick buyback's seller record: none without a name and a phone; else the non-empty trimmed fields
// and "consent_given" false, in that order.
std::optional<Json> buildQuickSellerKyc(const QString &name, const QString &phone, const QString &email, const QString &address);

// "just now" under a minute (a future time too), whole minutes up to 59, then whole hours; ASCII digits.
QString relativeSavedAt(qint64 savedAtMs, qint64 nowMs, bool bn);

}  // namespace tavro::trade_in
