// The value types the counter works with: its view of a product, a stock batch and a serialized unit, the
// branch printed on receipts, the cart with its lines, the tenders of a sale, the instalment plan and the
// cart-level discount. They are immutable values: an update is a copy (`copyWith`), never a change in
// place. Money amounts are Money in taka; amounts held as plain integers are paisa.
//
// The inventory screens have their own Product and Batch (in `inventory::`); these are the counter's.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <variant>

namespace tavro {

// Drug-licence grade of a branch or the lowest grade allowed to sell a product; A is the highest. The
// parsers and the grade comparison live with the compliance rules.
enum class LicenseGrade { a, b, c };
// Narcotic class of a product.
enum class NcdClass { a, b, c };

// Every enum of the counter's rules renders as its type name, a point and the value name.
QString toString(LicenseGrade grade);
QString toString(NcdClass ncdClass);

// The counter's product, one row of the local catalog. Fields follow the catalog columns in order.
struct Product {
  QString id;
  QString sku;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> genericName;
  std::optional<QString> strength;
  // Dosage form text; drives the loose-sale rules.
  std::optional<QString> form;
  std::optional<QString> manufacturer;
  // Also the promotion category when there is no therapeutic class.
  std::optional<QString> brand;
  // Maximum retail price of one pack; 0 means none.
  Money mrpMinor;
  // Selling price of one pack.
  Money sellingPriceMinor;
  // Pieces in one pack.
  qint64 packSize = 0;
  // Base unit of measure: the unit stock is counted in.
  QString uom;
  std::optional<QString> uomHierarchyJson;
  // The product's own loose-sale switch; none lets the shop setting decide.
  std::optional<bool> allowLooseSale;
  std::optional<NcdClass> ncdClass;
  bool isAntibiotic = false;
  bool rxRequired = false;
  std::optional<LicenseGrade> minLicenseGrade;
  std::optional<QString> imageUrl;
  // The gallery pictures (column image_urls_json).
  QStringList imageUrls;
  std::optional<QString> storageLocation;
  std::optional<QString> barcode;
  // "tenant" (set by the shop) or "catalog".
  QString mrpSource = QStringLiteral("tenant");
  std::optional<qint64> warrantyDays;
  // "active", "archived" or "draft".
  QString status = QStringLiteral("active");
  // Shown on the online storefront.
  bool listed = true;
  // "each", "weight" or "volume".
  QString soldBy = QStringLiteral("each");
  // Price of one kilogram or litre of a weighed product, paisa.
  std::optional<qint64> pricePerUomMinor;
  // "kg", "g", "L" or "ml" for weighed products.
  std::optional<QString> weightUom;
  // "drug", "surgical" or "supershop"; none behaves as "drug".
  std::optional<QString> catalogSource;
  // The promotion category.
  std::optional<QString> therapeuticClass;
  // A "was" price shown struck through.
  std::optional<Money> compareAtPriceMinor;
  std::optional<QString> variantGroupId;
  std::optional<QString> variantLabel;
  // "pooled" (counted by batch) or "serialized" (one record per unit).
  QString inventoryMode = QStringLiteral("pooled");
  // False for a service: sold, never stocked.
  bool stockTracked = true;
  std::optional<qint64> serviceVatRateBps;

  // The name when it is not blank (as stored), else the trimmed generic name, else the trimmed SKU, else
  // the id.
  QString displayLabel() const;
  bool isSerialized() const;
  bool isWeightSold() const;
  bool hasVariantGroup() const;
  // The gallery when it has pictures, else the single picture, else nothing.
  QStringList galleryImages() const;

  bool operator==(const Product &other) const = default;
};

// The counter's stock batch.
struct Batch {
  QString id;
  QString productId;
  // Printed batch number.
  QString batchNo;
  // Expiry day as an instant (UTC); a batch without expiry carries a far date and the no-expiry flag.
  QDateTime expiryDate;
  // Stock in base units.
  qint64 stockQty = 0;
  // Purchase cost of one base unit; 0 means not recorded, never free of cost.
  qint64 costMinor = 0;
  bool isRecalled = false;
  bool isSample = false;
  bool isColdChain = false;
  bool isNoExpiry = false;

  // Stock value at cost; none when the cost is not recorded.
  std::optional<qint64> lotValueMinor() const;
  // Margin per base unit at a price; none without a cost or a price.
  std::optional<qint64> marginMinorAt(qint64 priceMinor) const;
  // Margin as a percentage of the price with one decimal (33.3), halves away from zero.
  std::optional<double> marginPctAt(qint64 priceMinor) const;

  bool operator==(const Batch &other) const = default;
};

// Why the cart refuses to put a serialized unit on a line.
enum class UnitLineRefusal { none, notSellable, alreadyInCart, alreadyOnThisLine, cartFull, lineOutOfRange, inTransit, otherBranch };
QString toString(UnitLineRefusal refusal);

// One serialized unit: a phone, a laptop or an instrument with its own serial number or IMEI.
struct ProductUnit {
  QString id;
  QString productId;
  // Only "in_stock" units are sellable.
  QString status = QStringLiteral("in_stock");
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  // A dual-SIM phone's second IMEI.
  std::optional<QString> imei2;
  std::optional<qint64> sellingPriceMinor;
  std::optional<qint64> costMinor;
  std::optional<QString> conditionGrade;
  std::optional<qint64> batteryHealthPct;
  std::optional<QString> color;
  std::optional<QString> storage;
  std::optional<QString> attrsJson;
  std::optional<QString> cosmeticNotes;
  std::optional<QString> variantLabel;
  std::optional<QString> photosR2KeysJson;
  std::optional<qint64> warrantyDays;
  std::optional<QString> imageUrl;
  std::optional<QDateTime> receivedAt;
  std::optional<QDateTime> soldAt;
  // Held back, as while the unit travels on a sent transfer.
  bool isDraft = false;
  // A second-hand unit.
  bool isUsed = false;
  // The branch that holds the unit; none when not recorded (a unit taken in on this device).
  std::optional<QString> branchId;

  std::optional<Money> sellingPrice() const;
  bool isSellable() const;
  // Why a till selling at `tillBranchId` (none outside a real branch) may not sell the unit: held back on a
  // transfer, kept at another branch, or no longer in stock; none when it may.
  UnitLineRefusal saleRefusalAt(const std::optional<QString> &tillBranchId) const;
  // The trimmed variant label, else colour and storage joined with " / ", else the id.
  QString displayLabel() const;

  bool operator==(const ProductUnit &other) const = default;
};

// Whether a search term typed at the counter looks like a serial number or IMEI.
bool isIdentifierShapedTerm(QStringView term);


// The branch the counter sells for, as printed on receipts.
struct BranchContext {
  QString branchId;
  QString businessName;
  // VAT business identification number.
  QString bin;
  // Tax identification number.
  QString tin;
  QString address;
  LicenseGrade licenseGrade = LicenseGrade::c;
  std::optional<QString> headerTitle;
  std::optional<QString> footerText;
  std::optional<QString> branchName;

  bool operator==(const BranchContext &other) const = default;
};

// The branch id of the development database's placeholder branch.
inline constexpr const char *kPlaceholderBranchId = "brn_local_dev";

// True for a present context whose branch id is neither empty nor the placeholder.
bool isRealBranch(const std::optional<BranchContext> &context);

// The cart-level discount: a flat amount, or none.
struct NoDiscount {
  bool operator==(const NoDiscount &) const = default;
};
struct FlatDiscount {
  Money amount;
  bool operator==(const FlatDiscount &) const = default;
};
using Discount = std::variant<NoDiscount, FlatDiscount>;

// One line of the cart.
struct CartLine;

// A price typed below the line's own: it gives money away as a discount does, so it keeps who typed it, the
// price it replaced and, when it took more than the cashier may give, the manager who approved it with the
// hash of their PIN (JSON price_override; the new price is the line's own unit price).
struct LinePriceOverride {
  qint64 fromMinor = 0;
  QString byUserId;
  std::optional<QString> managerUserId;
  std::optional<QString> managerPinHash;
  bool operator==(const LinePriceOverride &) const = default;
};

// The named arguments of CartLine::copyWith. A field left empty carries the line's value over.
struct CartLineChanges {
  std::optional<qint64> qty = std::nullopt;
  std::optional<Money> unitPrice = std::nullopt;
  std::optional<bool> isLoose = std::nullopt;
  std::optional<QString> soldUom = std::nullopt;
  std::optional<QString> overrideReason = std::nullopt;
  std::optional<qint64> qtyMilli = std::nullopt;
  std::optional<qint64> promoDiscountMinor = std::nullopt;
  std::optional<QString> promoName = std::nullopt;
  std::optional<qint64> lineDiscountPaisa = std::nullopt;
  std::optional<QString> serialNo = std::nullopt;
  std::optional<QString> imei = std::nullopt;
  // With this set the serial number and the IMEI become exactly the values given (left out means none).
  bool clearSerialImei = false;
  std::optional<QList<qint64>> stockLotsBase = std::nullopt;
  std::optional<qint64> warrantyDaysOverride = std::nullopt;
  // With this set the warranty override becomes none.
  bool clearWarrantyOverride = false;
  // A price change sets the record of the price given away, or none at or above the line's own price.
  std::optional<std::optional<LinePriceOverride>> priceOverride = std::nullopt;
};

struct CartLine {
  Product product;
  // The batch the line is booked against; a synthetic batch for service lines and serialized units.
  Batch batch;
  // Base-unit stock of each eligible batch of the product, taken when the line was added.
  std::optional<QList<qint64>> stockLotsBase;
  // Number of sold units; 1 for a weighed line.
  qint64 qty = 1;
  // Price of one sold unit; for a weighed line the amount of the whole line.
  Money unitPrice;
  // Sold as loose pieces (base units) instead of whole packs.
  bool isLoose = false;
  // The sold unit picked from the product's unit hierarchy (a strip of a box).
  std::optional<QString> soldUom;
  // Reason recorded for a compliance override.
  std::optional<QString> overrideReason;
  // The line's own VAT rate, basis points (JSON vat_rate_bps).
  std::optional<qint64> vatRateBps;
  // A fixed line total; only on lines rebuilt from a stored sale.
  std::optional<qint64> lineTotalOverrideMinor;
  // Weighed quantity in thousandths of the price unit (kilogram or litre); only on weighed lines.
  std::optional<qint64> qtyMilli;
  // Rate of a weighed line: price of one kilogram or litre.
  std::optional<qint64> pricePerUomMinor;
  // Unit of a weighed line: "kg", "g", "L" or "ml".
  std::optional<QString> uom;
  // Discount of the promotion last applied; 0 for none.
  qint64 promoDiscountMinor = 0;
  std::optional<QString> promoName;
  // The cashier's discount on this line (JSON line_discount_minor).
  qint64 lineDiscountPaisa = 0;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  // The serialized unit sold on this line (JSON unit_id).
  std::optional<QString> unitId;
  // Warranty days set on this line (JSON warranty_days).
  std::optional<qint64> warrantyDaysOverride;
  // The lots the stored sale took this line from when it took from more than one, each with the base units
  // it gave in `stockQty`; empty while the line is in the till (the lots are chosen as the sale is stored).
  QList<Batch> drawnLots;
  // Set while the unit price is one typed below the line's own.
  std::optional<LinePriceOverride> priceOverride;

  bool isServiceLine() const;
  bool isSerializedLine() const;

  // The line's amounts (cart_totals.cpp): unit price × quantity unless the line has a fixed total; the
  // cashier's line discount as given, at most the line total; and the total less that discount. The
  // promotion discount is not subtracted here.
  Money lineTotal() const;
  Money lineDiscountApplied() const;
  Money lineNet() const;

  // The line's JSON form (pos_json.cpp).
  Json toJson() const;

  // A new line with the given parts replaced. Product, batch, VAT rate, weighed rate, weighed unit and
  // unit id always carry over; the line-total override never does.
  CartLine copyWith(const CartLineChanges &changes) const;

  bool operator==(const CartLine &other) const = default;
};

struct Cart {
  QList<CartLine> lines;
  Discount discount = NoDiscount{};
  std::optional<QString> customerId;
  // VAT rate for lines without their own; 0 in every cart the counter builds.
  qint64 defaultVatRateBps = 0;

  // Named arguments of copyWith; the default VAT rate always carries over.
  struct Changes {
    std::optional<QList<CartLine>> lines = std::nullopt;
    std::optional<Discount> discount = std::nullopt;
    std::optional<QString> customerId = std::nullopt;
  };
  Cart copyWith(const Changes &changes) const;
  qsizetype lineCount() const { return lines.size(); }

  // The cart's amounts (cart_totals.cpp), recomputed on every read. The line discounts, the flat discount
  // and the promotions are all taken from the same undiscounted subtotal; VAT is added on top of the
  // taxable amount and scaled down by all discounts in proportion.
  Money subtotal() const;
  Money lineDiscountTotal() const;
  // The flat cart discount actually given: at most the subtotal less the line discounts.
  Money discountAmount() const;
  // The promotions, each capped at its line total.
  Money promoDiscount() const;
  // The flat and the line discounts (promotions are not part of it).
  Money totalDiscount() const;
  Money taxableAmount() const;
  Money vat() const;
  Money total() const;

  bool operator==(const Cart &other) const = default;
};

enum class PaymentKind { cash, bkash, nagad, card, bank, onAccount };
QString toString(PaymentKind kind);

// One tender of a sale.
struct Payment {
  PaymentKind kind = PaymentKind::cash;
  Money amount;
  // The cash handed over.
  std::optional<Money> tendered{};
  std::optional<QString> txnRef{};

  // For a cash tender with a tendered amount, the change (cart_totals.cpp); otherwise none.
  std::optional<Money> changeDue() const;
  // The tender's JSON form (pos_json.cpp).
  Json toJson() const;

  bool operator==(const Payment &other) const = default;
};

// An instalment plan chosen at payment.
struct EmiPlan {
  // One of the tenors the shop offers; never 0.
  qint64 months = 1;
  // JSON down_payment_paisa; 0 for none.
  qint64 downPaymentPaisa = 0;

  // The monthly instalment of a sale total: the financed rest divided by the months, rounded up.
  qint64 monthlyMinor(qint64 totalMinor) const;
  // The plan's JSON form (pos_json.cpp).
  Json toJson() const;

  bool operator==(const EmiPlan &other) const = default;
};

}  // namespace tavro
