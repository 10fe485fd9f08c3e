// Checkout compliance: the cart is tested against drug-law and price-integrity rules before a sale is
// taken. Each finding names the line, the rule's legal citation (pharmacies only) and a message for the
// cashier. Every finding this evaluation makes is hard: the sale cannot go ahead until the line is fixed or
// removed; no manager can override it.
//
// Also the licence grade and narcotic class readers, the grade comparison, and the rules for printing the
// shop's statutory identifiers (BIN, TIN) and for a receipt header that claims to be a tax invoice.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace tavro {

enum class ComplianceBlockKind { expiredBatch, priceAboveMrp, looseSaleFormBlocked, perPiecePriceSuspect };
QString toString(ComplianceBlockKind kind);

enum class ComplianceWarningKind { mrpRecheck };
QString toString(ComplianceWarningKind kind);

struct ComplianceWarning {
  ComplianceWarningKind kind = ComplianceWarningKind::mrpRecheck;

  bool operator==(const ComplianceWarning &other) const = default;
};

struct ComplianceBlock {
  ComplianceBlockKind kind = ComplianceBlockKind::expiredBatch;
  // Position of the line in the cart the report was made from.
  qsizetype lineIndex = 0;
  Product product;
  // "" outside pharmacies.
  QString citation;
  QString message;
  // Yes forbids the sale; no allows it with a logged override reason.
  bool hard = true;

  bool operator==(const ComplianceBlock &other) const = default;
};

struct ComplianceReport {
  QList<ComplianceBlock> blocks;
  QList<ComplianceWarning> warnings;

  bool operator==(const ComplianceReport &other) const = default;
};

// The findings for `cart` in a shop of the given vertical ("virarozi" is a pharmacy; "supermarket",
// "gadget", "motors"), at the clock's current time. Per line, in this order:
//  1. an expired batch (not in gadget and motor shops);
//  2. the MRP cap: a sold unit whose cap cannot be worked out from the unit hierarchy; and in a pharmacy a
//     price above the printed MRP (a whole pack above the MRP, a loose piece whose price times the pieces
//     of a pack is above it, a sold unit above its per-unit cap or a line above its per-line cap);
//  3. a loose sale of a form that cannot be split;
//  4. a pack price that looks like a piece price.
// A report refers to lines by position: it is valid only for the cart it was made from.
ComplianceReport evaluateCompliance(QStringView verticalWireName, const Cart &cart,
                                    const Clock &clock = systemClock());

QList<ComplianceBlock> hardBlocks(const ComplianceReport &report);
QList<ComplianceBlock> loggedOverrides(const ComplianceReport &report);
bool hasHardBlock(const ComplianceReport &report);
bool hasLoggedOverride(const ComplianceReport &report);

// The MRP cap of one `soldUom` of the product, from its unit hierarchy: MRP × the unit's base units ÷ the
// pack's, rounded up. None when the MRP is 0 or less, the unit is blank, the product has no readable
// hierarchy, or the unit is unknown or larger than the pack.
std::optional<qint64> mrpCapForSoldUom(const Product &product, const QString &soldUom);
// The same for `quantity` units at once (one rounding for the whole line); none also for a quantity of 0 or
// less.
std::optional<qint64> mrpCapTotalForSoldUom(const Product &product, const QString &soldUom, qint64 quantity);

// "A", "B", "C" in any case; none for anything else and for no text.
std::optional<LicenseGrade> licenseGradeFromString(const std::optional<QString> &text);
std::optional<NcdClass> ncdClassFromString(const std::optional<QString> &text);

// The held grade ranks at least as high as the required one (A 3, B 2, C 1).
bool gradeMeets(LicenseGrade held, LicenseGrade required);

// A BIN or TIN is printed only when it holds a digit from 1 to 9: one of only zeros or dashes is not.
bool isPrintableStatutoryId(const std::optional<QString> &id);

// A receipt may claim to be a tax invoice when the shop confirmed its statutory identity, one of BIN and
// TIN is printable and the VAT percentage is above 0.
bool taxInvoiceClaimAllowed(const std::optional<QString> &bin, const std::optional<QString> &identityConfirmedAt,
                            const std::optional<QString> &tin, std::optional<double> vatPercentage);

struct PrintableStatutoryIds {
  std::optional<QString> bin;
  std::optional<QString> tin;

  bool operator==(const PrintableStatutoryIds &other) const = default;
};

// The BIN and the TIN as given when the claim is allowed, else neither.
PrintableStatutoryIds printableStatutoryIds(const std::optional<QString> &bin,
                                            const std::optional<QString> &identityConfirmedAt,
                                            const std::optional<QString> &tin, std::optional<double> vatPercentage);

// Whether a receipt header calls itself a tax or VAT invoice ("TAX INVOICE", "Mushak-6.3", "মূসক", …).
bool claimsTaxInvoice(const std::optional<QString> &headerText);

}  // namespace tavro
