/*
 * Checks each cart line against the sale rules and gathers every breach in a report, and decides
 * when tax ids and tax invoice wording may be used. evaluateCompliance runs four independent
 * checks per line, each returning a finding or none, and turns findings into blocks; hardBlocks,
 * loggedOverrides and their yes/no forms only filter that report. The price check gets its limits
 * from mrpCapForSoldUom and mrpCapTotalForSoldUom, which read the product's unit hierarchy.
 * Nothing is kept between calls except constants, one of them a compiled pattern.
 */
#include "tavrolinde_mobile/src/pos/compliance.h"

#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <QRegularExpression>

namespace tavro {

namespace compliance_detail {

const QString kAboveCapTail = QStringLiteral(") is prohibited. No manager override.");

// A check's result before it is tied to a line: evaluateCompliance adds the line index and
// product, and drops the citation outside a pharmacy.
struct LineFinding {
  ComplianceBlockKind kind;
  QString pharmacyCitation;
  QString message;
};

QString citationFor(bool pharmacy, const QString &pharmacyCitation) { return pharmacy ? pharmacyCitation : QString(); }

QString formattedCap(qint64 capMinor) { return Money(capMinor).format(); }

// The pack unit and hierarchy a sold unit's cap is measured against; none without a readable hierarchy.
struct PackOfHierarchy {
  UomHierarchy hierarchy;
  QString packUom;
};

std::optional<PackOfHierarchy> packOf(const Product &product) {
  std::optional<UomHierarchy> hierarchy = parseUomHierarchy(product.uomHierarchyJson);
  if (!hierarchy) return std::nullopt;
  std::optional<QString> pack = packUomOf(*hierarchy);
  if (!pack) return std::nullopt;
  return PackOfHierarchy{std::move(*hierarchy), std::move(*pack)};
}

std::optional<LineFinding> expiredBatchFinding(const CartLine &line, QStringView vertical, const QDateTime &now) {
  if (vertical == u"gadget" || vertical == u"motors") return std::nullopt;
  // isExpiredAt also lets through batches marked no-expiry and those without a valid date, so the
  // message below has a real day to print.
  if (!isExpiredAt(line.batch, now)) return std::nullopt;
  return LineFinding{ComplianceBlockKind::expiredBatch, QStringLiteral("DGDA — Drug Control Ordinance 1982"),
                     QStringLiteral("Batch ") + line.batch.batchNo + QStringLiteral(" expired on ") +
                         dhakaExpiryDayKey(line.batch.expiryDate) + QStringLiteral(". Sale prohibited.")};
}

LineFinding aboveCapFinding(const QString &opening, qint64 capMinor) {
  return LineFinding{ComplianceBlockKind::priceAboveMrp, QStringLiteral("DGDA — Drug Control Ordinance § printed MRP cap"),
                     opening + formattedCap(capMinor) + kAboveCapTail};
}

// A sold unit whose cap cannot be worked out, in every vertical; and in a pharmacy a price above the
// printed MRP. Selling above the MRP is forbidden to pharmacies, so that is a hard block like the rest.
std::optional<LineFinding> mrpCapFinding(const CartLine &line, bool pharmacy) {
  const Product &product = line.product;
  const qint64 mrp = product.mrpMinor.minor();
  // Without a positive MRP there is no cap, and the line passes even if its unit hierarchy cannot
  // be read.
  if (mrp <= 0) return std::nullopt;

  // Each path in this branch returns, so a line with a sold unit never reaches the pack comparison
  // further down, which knows only whole packs and loose pieces.
  if (line.soldUom) {
    const std::optional<qint64> unitCap = mrpCapForSoldUom(product, *line.soldUom);
    if (!unitCap) {
      return LineFinding{ComplianceBlockKind::priceAboveMrp,
                         QStringLiteral("DGDA — Drug Control Ordinance § printed MRP cap"),
                         QStringLiteral("Cannot verify ") +
                             (pharmacy ? QStringLiteral("MRP cap") : QStringLiteral("list-price cap")) +
                             QStringLiteral(": the unit-of-measure hierarchy for this line is missing or invalid. "
                                            "Sale prohibited.")};
    }
    // This exit has to come after the missing-cap test, which applies to every vertical and to
    // weighed lines; moved up, it would let those lines pass.
    if (!pharmacy || line.qtyMilli) return std::nullopt;
    if (line.unitPrice.minor() > *unitCap) {
      return aboveCapFinding(QStringLiteral("Selling above the per-unit MRP cap ("), *unitCap);
    }
    // The line total need not be unit price × quantity, since an override can replace it, so it is
    // held against its own cap. When that cap cannot be worked out, the unit price test alone
    // decides.
    const std::optional<qint64> lineCap = mrpCapTotalForSoldUom(product, *line.soldUom, line.qty);
    if (lineCap && line.lineTotal().minor() > *lineCap) {
      return aboveCapFinding(QStringLiteral("Selling above the per-line MRP cap ("), *lineCap);
    }
    return std::nullopt;
  }

  // A weighed line is priced per kilogram or litre, not per pack: the pack's MRP says nothing about it.
  if (!pharmacy || line.qtyMilli) return std::nullopt;
  const qint64 price = line.unitPrice.minor();
  // A loose price is compared as a whole pack: with an MRP of 1000 and a factor of 10, a piece at
  // 101 makes 1010 and is blocked, while 100 makes exactly 1000 and passes. The product is formed
  // in 128 bits because price × factor can exceed 64 bits.
  __int128 packEquivalent = price;
  if (line.isLoose) {
    packEquivalent *= sellablePackFactor(product.uom, product.form, product.packSize, product.uomHierarchyJson);
  }
  if (packEquivalent > mrp) return aboveCapFinding(QStringLiteral("Selling above MRP ("), mrp);
  return std::nullopt;
}

std::optional<LineFinding> looseFormFinding(const CartLine &line) {
  if (!line.isLoose || line.soldUom) return std::nullopt;
  const LooseSemantics semantics = looseSemanticsForForm(line.product.form);
  const QString citation = QStringLiteral("DGDA — dosage form cannot be sold loose");
  if (semantics == LooseSemantics::indivisible) {
    return LineFinding{ComplianceBlockKind::looseSaleFormBlocked, citation,
                       QStringLiteral("This product is sold whole — it can't be split into loose units. Sell it as a "
                                      "whole pack. (এই পণ্যটি সম্পূর্ণ অবস্থায় বিক্রি হয় — খুচরা এককে ভাঙা যায় না।)")};
  }
  // Forms with any other semantics pass here whatever their pack size; a pack of 1 or less matters
  // only for forms counted in units or not known.
  if ((semantics == LooseSemantics::unit || semantics == LooseSemantics::unknown) && line.product.packSize <= 1) {
    return LineFinding{ComplianceBlockKind::looseSaleFormBlocked, citation,
                       QStringLiteral("Single-unit pack — nothing to split. Sell it as a whole pack. "
                                      "(একক প্যাক — ভাঙার কিছু নেই।)")};
  }
  return std::nullopt;
}

std::optional<LineFinding> perPiecePriceFinding(const CartLine &line) {
  if (!packPriceSuspect(line.product)) return std::nullopt;
  return LineFinding{ComplianceBlockKind::perPiecePriceSuspect,
                     QStringLiteral("Pack price integrity — per-piece price on a pack row"),
                     QStringLiteral("The selling price looks per-piece but the pack holds ") +
                         QString::number(line.product.packSize) +
                         QStringLiteral(" — fix the pack price in Inventory before selling. (বিক্রয়মূল্য প্রতি-পিস "
                                        "মনে হচ্ছে — বিক্রির আগে ইনভেন্টরিতে প্যাকের দাম ঠিক করুন।)")};
}

// The ranks run opposite to the letters so that a higher number means a stronger grade, which
// gradeMeets compares with >=. The 0 after the switch ranks a value outside the enum below every
// real grade.
int gradeRank(LicenseGrade grade) {
  switch (grade) {
    case LicenseGrade::a:
      return 3;
    case LicenseGrade::b:
      return 2;
    case LicenseGrade::c:
      return 1;
  }
  return 0;
}

// "A", "B" or "C" after upper-casing: 0, 1, 2; -1 otherwise.
int gradeLetterIndex(const std::optional<QString> &text) {
  // No trimming takes place: "b" gives 1, but " b" gives -1.
  if (!text) return -1;
  const QString upper = text->toUpper();
  if (upper == u"A") return 0;
  if (upper == u"B") return 1;
  if (upper == u"C") return 2;
  return -1;
}

// The static is built on the first call and reused. The alternatives are tried anywhere in the
// text, and the whitespace between the two words of a phrase is optional, so "TAXINVOICE 2"
// matches as well as "Tax Invoice".
const QRegularExpression &taxInvoiceClaimRe() {
  static const QRegularExpression re = [] {
    const QString ws = QString::fromLatin1(kUnicodeWhiteSpaceClass) + u'*';
    return QRegularExpression(QStringLiteral("tax") + ws + QStringLiteral("invoice|vat") + ws +
                                  QStringLiteral("invoice|mushak|মূসক|ভ্যাট") + ws + QStringLiteral("চালান"),
                              QRegularExpression::CaseInsensitiveOption);
  }();
  return re;
}

}  // namespace compliance_detail

QString toString(ComplianceBlockKind kind) {
  switch (kind) {
    case ComplianceBlockKind::expiredBatch:
      return QStringLiteral("ComplianceBlockKind.expiredBatch");
    case ComplianceBlockKind::priceAboveMrp:
      return QStringLiteral("ComplianceBlockKind.priceAboveMrp");
    case ComplianceBlockKind::looseSaleFormBlocked:
      return QStringLiteral("ComplianceBlockKind.looseSaleFormBlocked");
    case ComplianceBlockKind::perPiecePriceSuspect:
      return QStringLiteral("ComplianceBlockKind.perPiecePriceSuspect");
  }
  return QString();
}

QString toString(ComplianceWarningKind) { return QStringLiteral("ComplianceWarningKind.mrpRecheck"); }

ComplianceReport evaluateCompliance(QStringView verticalWireName, const Cart &cart, const Clock &clock) {
  using namespace compliance_detail;
  const bool pharmacy = verticalWireName == u"virarozi";
  const QDateTime now = clock.nowUtc();
  ComplianceReport report;
  for (qsizetype i = 0; i < cart.lines.size(); ++i) {
    const CartLine &line = cart.lines[i];
    // All four checks run for each line, so one line can yield several blocks: an expired batch
    // priced above the MRP in a pharmacy gives two, in the order listed here.
    const std::optional<LineFinding> findings[] = {
        expiredBatchFinding(line, verticalWireName, now),
        mrpCapFinding(line, pharmacy),
        looseFormFinding(line),
        perPiecePriceFinding(line),
    };
    for (const std::optional<LineFinding> &finding : findings) {
      if (!finding) continue;
      // The index is the position in cart.lines and holds only while the cart keeps its order. The
      // final true marks the block as hard, so loggedOverrides finds nothing in a report made
      // here.
      report.blocks.append(ComplianceBlock{finding->kind, i, line.product,
                                           citationFor(pharmacy, finding->pharmacyCitation), finding->message, true});
    }
  }
  return report;
}

QList<ComplianceBlock> hardBlocks(const ComplianceReport &report) {
  QList<ComplianceBlock> hard;
  for (const ComplianceBlock &block : report.blocks) {
    if (block.hard) hard.append(block);
  }
  return hard;
}

QList<ComplianceBlock> loggedOverrides(const ComplianceReport &report) {
  QList<ComplianceBlock> soft;
  for (const ComplianceBlock &block : report.blocks) {
    if (!block.hard) soft.append(block);
  }
  return soft;
}

bool hasHardBlock(const ComplianceReport &report) {
  for (const ComplianceBlock &block : report.blocks) {
    if (block.hard) return true;
  }
  return false;
}

bool hasLoggedOverride(const ComplianceReport &report) {
  for (const ComplianceBlock &block : report.blocks) {
    if (!block.hard) return true;
  }
  return false;
}

// Blank units are refused before the hierarchy is parsed; none means that the cap is unknown,
// which mrpCapFinding turns into a block rather than a pass.
std::optional<qint64> mrpCapForSoldUom(const Product &product, const QString &soldUom) {
  const qint64 mrp = product.mrpMinor.minor();
  if (mrp <= 0 || trimText(soldUom).isEmpty()) return std::nullopt;
  const auto pack = compliance_detail::packOf(product);
  if (!pack) return std::nullopt;
  return mrpCapForUom(pack->hierarchy, mrp, pack->packUom, soldUom);
}

std::optional<qint64> mrpCapTotalForSoldUom(const Product &product, const QString &soldUom, qint64 quantity) {
  const qint64 mrp = product.mrpMinor.minor();
  if (mrp <= 0 || trimText(soldUom).isEmpty()) return std::nullopt;
  const auto pack = compliance_detail::packOf(product);
  if (!pack) return std::nullopt;
  return mrpCapTotalForUom(pack->hierarchy, mrp, pack->packUom, soldUom, quantity);
}

std::optional<LicenseGrade> licenseGradeFromString(const std::optional<QString> &text) {
  switch (compliance_detail::gradeLetterIndex(text)) {
    case 0:
      return LicenseGrade::a;
    case 1:
      return LicenseGrade::b;
    case 2:
      return LicenseGrade::c;
    default:
      return std::nullopt;
  }
}

std::optional<NcdClass> ncdClassFromString(const std::optional<QString> &text) {
  switch (compliance_detail::gradeLetterIndex(text)) {
    case 0:
      return NcdClass::a;
    case 1:
      return NcdClass::b;
    case 2:
      return NcdClass::c;
    default:
      return std::nullopt;
  }
}

// Holding b (2) satisfies a need for c (1) or b, but not for a (3).
bool gradeMeets(LicenseGrade held, LicenseGrade required) {
  return compliance_detail::gradeRank(held) >= compliance_detail::gradeRank(required);
}

bool isPrintableStatutoryId(const std::optional<QString> &id) {
  if (!id || trimText(*id).isEmpty()) return false;
  // One digit from 1 to 9 is enough: "0012" passes, while "000-000" and "N/A" do not.
  for (QChar c : *id) {
    if (c.unicode() >= u'1' && c.unicode() <= u'9') return true;
  }
  return false;
}

bool taxInvoiceClaimAllowed(const std::optional<QString> &bin, const std::optional<QString> &identityConfirmedAt,
                            const std::optional<QString> &tin, std::optional<double> vatPercentage) {
  // All three conditions must hold: a non-blank confirmation, at least one usable id, and a VAT
  // percentage above 0. The confirmation is tested only for being non-blank and is not parsed as a
  // date.
  if (!identityConfirmedAt || trimText(*identityConfirmedAt).isEmpty()) return false;
  if (!isPrintableStatutoryId(bin) && !isPrintableStatutoryId(tin)) return false;
  return vatPercentage && *vatPercentage > 0;  // NaN compares false
}

PrintableStatutoryIds printableStatutoryIds(const std::optional<QString> &bin,
                                            const std::optional<QString> &identityConfirmedAt,
                                            const std::optional<QString> &tin, std::optional<double> vatPercentage) {
  // Withholds both ids together: if the claim is refused, the result is default-built even when
  // the ids themselves would pass isPrintableStatutoryId.
  if (!taxInvoiceClaimAllowed(bin, identityConfirmedAt, tin, vatPercentage)) return {};
  return PrintableStatutoryIds{bin, tin};
}

bool claimsTaxInvoice(const std::optional<QString> &headerText) {
  if (!headerText) return false;
  const QString t = trimText(*headerText);
  return !t.isEmpty() && compliance_detail::taxInvoiceClaimRe().match(t).hasMatch();
}

}  // namespace tavro
