/*
 * Turns the data of one buyback into two printed forms: receipt lines for a given paper width and
 * an A4 PDF. Both take their rows from the same voucher, seller and nominee row builders, so a
 * field added there shows up in both, while headings, order of sections and signature lines are
 * laid out separately in each form. Wire values become labels through the tables at the top. An
 * optional field that is blank leaves no row, and a seller or nominee list without rows leaves out
 * its whole section. The clock matters only when the data carries no purchase time.
 */
#include "tavrolinde_mobile/src/hardware/pdf/buyback_voucher.h"

#include "tavrolinde_mobile/src/hardware/pdf/warranty_claim_slip.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

// Inside pdf, so that its names serve the helpers without leaking into tavro.
namespace pdf::buyback_voucher_detail {

// In this table and the ones below, wireLabel compares the first string exactly, case included,
// and takes the array's length from its type, so a new entry needs no count changed elsewhere.
const WireLabel kAccessoryLabels[] = {
    {"box", "Box", "বক্স"},           {"charger", "Charger", "চার্জার"},          {"cable", "Cable", "কেবল"},
    {"earphones", "Earphones", "ইয়ারফোন"}, {"sim_tray", "SIM tray", "সিম ট্রে"},
    {"warranty_card", "Warranty card", "ওয়ারেন্টি কার্ড"}, {"invoice", "Original invoice", "আসল ইনভয়েস"}};
const WireLabel kIdTypeLabels[] = {{"nid", "NID", "এনআইডি"},
                                   {"passport", "Passport", "পাসপোর্ট"},
                                   {"driving_license", "Driving licence", "ড্রাইভিং লাইসেন্স"},
                                   {"birth_cert", "Birth certificate", "জন্ম সনদ"}};
const WireLabel kRelationLabels[] = {{"spouse", "Spouse", "স্বামী/স্ত্রী"}, {"parent", "Parent", "পিতা/মাতা"},
                                     {"child", "Child", "সন্তান"},         {"sibling", "Sibling", "ভাই/বোন"},
                                     {"friend", "Friend", "বন্ধু"},         {"other", "Other", "অন্যান্য"}};
// The bkash and nagad entries hold the same Latin text in both languages, so a Bengali voucher
// prints those names unchanged.
const WireLabel kPayoutLabels[] = {{"cash", "Cash", "নগদ"},
                                   {"bkash", "bKash", "bKash"},
                                   {"nagad", "Nagad", "Nagad"},
                                   {"bank_transfer", "Bank transfer", "ব্যাংক ট্রান্সফার"}};
const WireLabel kConditionLabels[] = {{"brand_new", "Brand new", "একদম নতুন"},
                                      {"like_new", "Like new", "নতুনের মতো"},
                                      {"grade_a", "Grade A", "গ্রেড A"},
                                      {"grade_b", "Grade B", "গ্রেড B"},
                                      {"grade_c", "Grade C", "গ্রেড C"}};

// Stores the trimmed text. Because it accepts an optional, the results of buybackPhoneWithVerified
// and buybackIdDisclosure go straight in, and their "none" simply means no row.
void addIfPresent(QList<KeyValue> &rows, const QString &key, const std::optional<QString> &value) {
  const QString v = trimmedOrEmpty(value);
  if (!v.isEmpty()) rows.append({key, v});
}

// One wording for both forms: the receipt wraps it to the paper, the A4 page justifies it.
QString declarationText(bool bn) {
  return pdf::bilingual(bn,
             "The seller declares lawful ownership of this device and that all identity information provided is true "
             "and correct. Selling stolen property or providing false information is a punishable offence.",
             "বিক্রেতা ঘোষণা করছেন যে এই ডিভাইসের মালিকানা বৈধ এবং প্রদত্ত সকল পরিচয় তথ্য সত্য ও সঠিক। চুরি করা সম্পত্তি "
             "বিক্রি করা বা মিথ্যা তথ্য প্রদান করা একটি শাস্তিযোগ্য অপরাধ।");
}

}  // namespace pdf::buyback_voucher_detail

using namespace pdf::buyback_voucher_detail;

// The switch has no default, so a compiler that checks enum switches can point here when a status
// is added. A value not listed would come out as keyMissing.
QString toString(BuybackVoucherIdStatus status) {
  switch (status) {
    case BuybackVoucherIdStatus::ok: return QStringLiteral("BuybackVoucherIdStatus.ok");
    case BuybackVoucherIdStatus::noIdSupplied: return QStringLiteral("BuybackVoucherIdStatus.noIdSupplied");
    case BuybackVoucherIdStatus::keyMissing: break;
  }
  return QStringLiteral("BuybackVoucherIdStatus.keyMissing");
}

// The wire spelling has underscores, unlike the enumerator names that toString gives. An unknown
// word gives none, which buybackIdDisclosure treats like a status that was never stated.
std::optional<BuybackVoucherIdStatus> buybackVoucherIdStatusFromWire(const QString &wire) {
  if (wire == QLatin1String("ok")) return BuybackVoucherIdStatus::ok;
  if (wire == QLatin1String("key_missing")) return BuybackVoucherIdStatus::keyMissing;
  if (wire == QLatin1String("no_id_supplied")) return BuybackVoucherIdStatus::noIdSupplied;
  return std::nullopt;
}

// These lookups do not trim: " box" would miss its entry and be printed as it stands. The row
// builders below therefore trim a value before they ask for its label.
QString tradeInAccessoryLabel(const QString &key, bool bn) { return wireLabel(kAccessoryLabels, key, bn); }
QString tradeInIdTypeLabel(const QString &type, bool bn) { return wireLabel(kIdTypeLabels, type, bn); }
QString tradeInNomineeRelationLabel(const QString &relation, bool bn) { return wireLabel(kRelationLabels, relation, bn); }
QString tradeInPayoutLabel(const QString &method, bool bn) { return wireLabel(kPayoutLabels, method, bn); }
QString buybackConditionLabel(const QString &grade, bool bn) { return wireLabel(kConditionLabels, grade, bn); }

// Decides what the voucher says about an identity document. A number that is present wins over any
// status: type "nid" with number "123" gives "NID — 123". Without a number the status is put into
// words, and without either there is no text, so the row disappears.
std::optional<QString> buybackIdDisclosure(const std::optional<QString> &idNumber,
                                           const std::optional<BuybackVoucherIdStatus> &status,
                                           const std::optional<QString> &idType, bool bn) {
  using namespace pdf;
  const QString type = trimmedOrEmpty(idType);
  // A blank type falls back to the general word, so the text never begins with a bare dash.
  const QString label = type.isEmpty() ? pdf::bilingual(bn, "ID", "আইডি") : tradeInIdTypeLabel(type, bn);
  const QString number = trimmedOrEmpty(idNumber);
  if (!number.isEmpty()) return label + QStringLiteral(" — ") + number;
  // No status means nothing is known about the document, which differs from noIdSupplied: that one
  // prints "Not supplied".
  if (!status) return std::nullopt;
  switch (*status) {
    case BuybackVoucherIdStatus::ok:
      return label + QStringLiteral(" — ") + pdf::bilingual(bn, "Captured (protected)", "সংরক্ষিত (সুরক্ষিত)");
    case BuybackVoucherIdStatus::keyMissing:
      return label + QStringLiteral(" — ") + pdf::bilingual(bn, "Captured (key unavailable)", "সংরক্ষিত (কী অনুপলব্ধ)");
    case BuybackVoucherIdStatus::noIdSupplied: break;
  }
  return label + QStringLiteral(" — ") + pdf::bilingual(bn, "Not supplied", "দেওয়া হয়নি");
}

// The mark is attached only to a number that exists, so a verified flag with a blank phone prints
// nothing.
std::optional<QString> buybackPhoneWithVerified(const std::optional<QString> &phone, bool verified, bool bn) {
  using namespace pdf;
  const QString p = trimmedOrEmpty(phone);
  if (p.isEmpty()) return std::nullopt;
  return verified ? p + QStringLiteral(" [") + pdf::bilingual(bn, "Verified", "যাচাইকৃত") + QLatin1Char(']') : p;
}

// Used by both forms, so the amount and the method read the same on each. A blank method leaves
// the amount alone; "cash" adds " · Cash", and a method outside the table is shown by its wire
// value.
QString buybackPayoutText(const BuybackVoucherData &data, bool bn) {
  using namespace pdf;
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  QString out = Money(data.amountMinor).format(options);
  const QString method = trimmedOrEmpty(data.payoutMethod);
  if (!method.isEmpty()) out += QStringLiteral(" · ") + tradeInPayoutLabel(method, bn);
  return out;
}

// The voucher number, date and device rows are added whatever the data holds, so this list is
// never empty and its callers lay it out without a check. The other rows depend on their fields.
QList<pdf::KeyValue> buybackVoucherRows(const BuybackVoucherData &d, bool bn, const Clock &clock) {
  using namespace pdf;
  QList<KeyValue> rows;
  // The server numbers a voucher. One printed before the purchase reached it says where its number will be
  // (the record's id means nothing to the seller).
  const QString number = trimmedOrEmpty(d.voucherNo);
  rows.append({pdf::bilingual(bn, "Voucher no.", "ভাউচার নং"),
               number.isEmpty() ? pdf::bilingual(bn, "Given once sent — reprint from Buyback history",
                                                  "পাঠানোর পর আসবে — বাইব্যাক ইতিহাস থেকে পুনঃপ্রিন্ট করুন")
                                : number});
  addIfPresent(rows, pdf::bilingual(bn, "Intake no.", "ইনটেক নং"), d.intakeNo);
  // Without acquiredAt the row shows the moment the rows are built, so printing the same data
  // twice can then give two different times.
  rows.append({pdf::bilingual(bn, "Date", "তারিখ"), dhakaDateTimeText(d.acquiredAt.value_or(clock.nowUtc()))});
  QStringList device;
  // Blank parts are dropped before joining, so no separator is left hanging: a name without a
  // variant prints alone, and a dash stands in when both are blank.
  for (const QString &part : {trimText(d.deviceName), trimmedOrEmpty(d.variant)}) {
    if (!part.isEmpty()) device << part;
  }
  rows.append({pdf::bilingual(bn, "Device", "ডিভাইস"), device.isEmpty() ? QStringLiteral("—") : device.join(QStringLiteral(" · "))});
  const QString imei = trimmedOrEmpty(d.imei);
  const QString serial = trimmedOrEmpty(d.serialNo);
  // The main identifier comes first: the IMEI, or the serial number when there is no IMEI. With
  // both present the serial waits until after IMEI 2, giving the order IMEI, IMEI 2, Serial.
  if (!imei.isEmpty()) {
    rows.append({QStringLiteral("IMEI"), imei});
  } else if (!serial.isEmpty()) {
    rows.append({pdf::bilingual(bn, "Serial", "সিরিয়াল"), serial});
  }
  addIfPresent(rows, QStringLiteral("IMEI 2"), d.imei2);
  // The check on the IMEI keeps the serial from being listed twice, since without an IMEI it was
  // already added above.
  if (!imei.isEmpty() && !serial.isEmpty()) rows.append({pdf::bilingual(bn, "Serial", "সিরিয়াল"), serial});
  addIfPresent(rows, pdf::bilingual(bn, "RAM", "র্যাম"), d.ram);
  addIfPresent(rows, pdf::bilingual(bn, "Region", "রিজিয়ন"), d.region);
  const QString grade = trimmedOrEmpty(d.conditionGrade);
  if (!grade.isEmpty()) rows.append({pdf::bilingual(bn, "Condition", "অবস্থা"), buybackConditionLabel(grade, bn)});
  QStringList accessories;
  // A missing list counts as an empty one. Blank keys are skipped and the given order is kept, so
  // "box", " " and "cable" give "Box, Cable".
  for (const QString &key : d.accessories.value_or(QStringList())) {
    const QString k = trimText(key);
    if (!k.isEmpty()) accessories << tradeInAccessoryLabel(k, bn);
  }
  if (!accessories.isEmpty()) rows.append({pdf::bilingual(bn, "Accessories", "এক্সেসরিজ"), accessories.join(QStringLiteral(", "))});
  addIfPresent(rows, pdf::bilingual(bn, "Branch", "শাখা"), d.branchName);
  addIfPresent(rows, pdf::bilingual(bn, "Customer", "গ্রাহক"), d.customerName);
  return rows;
}

// Can be empty, and then both forms leave out the seller section. A status alone is enough to keep
// it: noIdSupplied without any other seller field still gives one ID row.
QList<pdf::KeyValue> buybackSellerRows(const BuybackVoucherData &d, bool bn) {
  using namespace pdf;
  QList<KeyValue> rows;
  addIfPresent(rows, pdf::bilingual(bn, "Name", "নাম"), d.sellerName);
  addIfPresent(rows, pdf::bilingual(bn, "Phone", "ফোন"), buybackPhoneWithVerified(d.sellerPhone, d.sellerPhoneVerified, bn));
  addIfPresent(rows, pdf::bilingual(bn, "Father's name", "পিতার নাম"), d.sellerFatherName);
  addIfPresent(rows, pdf::bilingual(bn, "Mother's name", "মাতার নাম"), d.sellerMotherName);
  // The birth date is an instant too and is turned into a Dhaka calendar day, so 18:00 UTC or
  // later falls on the next day.
  if (d.sellerDob) rows.append({pdf::bilingual(bn, "Date of birth", "জন্ম তারিখ"), dhakaDateText(*d.sellerDob)});
  addIfPresent(rows, pdf::bilingual(bn, "Address", "ঠিকানা"), d.sellerAddress);
  addIfPresent(rows, pdf::bilingual(bn, "Email", "ইমেইল"), d.sellerEmail);
  addIfPresent(rows, pdf::bilingual(bn, "ID", "আইডি"), buybackIdDisclosure(d.sellerIdNumber, d.sellerIdStatus, d.sellerIdType, bn));
  return rows;
}

QList<pdf::KeyValue> buybackNomineeRows(const BuybackVoucherData &d, bool bn) {
  using namespace pdf;
  QList<KeyValue> rows;
  // The name decides for the whole section: without it a relation, phone or ID that is present is
  // not printed either.
  if (trimmedOrEmpty(d.nomineeName).isEmpty()) return rows;
  addIfPresent(rows, pdf::bilingual(bn, "Name", "নাম"), d.nomineeName);
  const QString relation = trimmedOrEmpty(d.nomineeRelation);
  if (!relation.isEmpty()) rows.append({pdf::bilingual(bn, "Relation", "সম্পর্ক"), tradeInNomineeRelationLabel(relation, bn)});
  addIfPresent(rows, pdf::bilingual(bn, "Phone", "ফোন"), buybackPhoneWithVerified(d.nomineePhone, d.nomineePhoneVerified, bn));
  addIfPresent(rows, pdf::bilingual(bn, "ID", "আইডি"), buybackIdDisclosure(d.nomineeIdNumber, d.nomineeIdStatus, d.nomineeIdType, bn));
  return rows;
}

// Builds the receipt as plain lines from top to bottom. The helpers append to the same list, so
// the order of the calls is the order on paper.
ReceiptDoc buildBuybackVoucherDoc(const BuybackVoucherData &data, bool bn, const BuybackVoucherShop &shop,
                                  ReceiptWidth width, const Clock &clock) {
  using namespace pdf;
  const int n = ReceiptWidthChars::cols(width);
  const QString rule(n, QLatin1Char('-'));
  QStringList lines;
  // A heading wider than the paper (a long address) is wrapped, each piece centred.
  const auto centred = [&lines, n](const QString &text) {
    // Cleaned before it is measured, so that the width tested and centred is that of the text that
    // gets printed.
    const QString line = sanitizeForEscPos(text);
    // A text of exactly n columns still counts as fitting; only a wider one is wrapped.
    const QStringList pieces = receipt_layout::displayWidth(line) > n ? receipt_layout::wrap(line, n) : QStringList{line};
    for (const QString &piece : pieces) lines << receipt_layout::center(piece, n);
  };
  // A row that does not fit the paper puts its value under its label, wrapped to the paper's width.
  const auto pairs = [&lines, n](const QList<KeyValue> &rows) {
    for (const KeyValue &kv : rows) {
      const QString label = sanitizeForEscPos(kv.first), value = sanitizeForEscPos(kv.second);
      // Wrapping the joined text doubles as the test of fit: one piece means that label and value
      // share a line. At n = 32 "Branch: Mirpur" takes 14 columns and stays whole, while "Address:
      // " with a value of 40 characters needs 49 and is split.
      const QStringList one = receipt_layout::wrap(label + QStringLiteral(": ") + value, n);
      if (one.size() == 1) {
        lines << one;
      } else {
        // The two leading spaces are part of the text being wrapped, so they count towards n: a
        // value of 40 characters is wrapped as 42.
        lines << receipt_layout::wrap(label + QLatin1Char(':'), n) << receipt_layout::wrap(QStringLiteral("  ") + value, n);
      }
    }
  };
  const QString name = trimText(shop.shopName);
  if (!name.isEmpty()) centred(name);
  const QString address = trimmedOrEmpty(shop.address);
  if (!address.isEmpty()) centred(address);
  // The numbers stand two spaces apart here and three on the A4 voucher.
  const QString ids = statutoryLine(shop.bin, shop.tin, bn, QStringLiteral("  "));
  if (!ids.isEmpty()) centred(ids);
  lines << QString();
  centred(pdf::bilingual(bn, "BUYBACK PAYOUT VOUCHER", "বাইব্যাক পরিশোধ ভাউচার"));
  lines << rule;
  pairs(buybackVoucherRows(data, bn, clock));
  lines << rule;
  // A list of one pair, so that a long amount and method follow the same rule of fit as the other
  // rows.
  pairs({{pdf::bilingual(bn, "Amount paid out", "পরিশোধিত পরিমাণ"), buybackPayoutText(data, bn)}});
  const QList<KeyValue> seller = buybackSellerRows(data, bn);
  // The rule and heading are added only together with rows, so a heading never stands over an
  // empty section.
  if (!seller.isEmpty()) {
    lines << rule;
    centred(pdf::bilingual(bn, "SELLER (KYC)", "বিক্রেতা (কেওয়াইসি)"));
    pairs(seller);
  }
  const QList<KeyValue> nominee = buybackNomineeRows(data, bn);
  if (!nominee.isEmpty()) {
    lines << rule;
    centred(pdf::bilingual(bn, "NOMINEE", "নমিনি"));
    pairs(nominee);
  }
  // consentRecorded is looked at only within the full identity check; without that check the
  // consent line is not printed, whatever the flag says.
  if (data.fullIdentityCheck) {
    lines << rule;
    centred(pdf::bilingual(bn, "DECLARATION", "ঘোষণা"));
    lines << slipWrap(declarationText(bn), n);
    if (data.consentRecorded) lines << pdf::bilingual(bn, "Consent recorded: yes", "সম্মতি রেকর্ড করা হয়েছে: হ্যাঁ");
  }
  lines << QString();
  // The same flag picks the signature lines: seller and authoriser with the full check, the
  // customer alone without it. The A4 voucher has the authoriser's line in both cases.
  if (data.fullIdentityCheck) {
    lines << receipt_layout::wrap(pdf::bilingual(bn, "Seller signature & thumbprint: ________", "বিক্রেতার স্বাক্ষর ও টিপসই: ________"), n)
          << receipt_layout::wrap(pdf::bilingual(bn, "Authorised by: ____________", "অনুমোদনকারী: ____________"), n);
  } else {
    lines << receipt_layout::wrap(pdf::bilingual(bn, "Customer signature: ____________", "গ্রাহকের স্বাক্ষর: ____________"), n);
  }
  ReceiptDoc doc;
  doc.width = width;
  doc.lines = lines;
  return doc;
}

// Describes the A4 voucher as one column of blocks without drawing it.
pdf::PdfDocumentSpec buybackVoucherDocument(const BuybackVoucherData &data, bool bn, const BuybackVoucherShop &shop,
                                            const Clock &clock) {
  using namespace pdf;
  // The parts that are present on each voucher. In the amount row the label takes the space left
  // over while the amount keeps its own width, which pushes it to the right edge.
  QList<BlockPtr> blocks{centredShopHeader(shop.shopName, shop.address, shop.bin, shop.tin, bn), gap(12),
                         text(pdf::bilingual(bn, "BUYBACK PAYOUT VOUCHER", "বাইব্যাক পরিশোধ ভাউচার"), style(14, true, QColor(0, 0, 0), 1),
                              Align::center),
                         divider(), kvTable(buybackVoucherRows(data, bn, clock)), gap(14),
                         row({flexItem(text(pdf::bilingual(bn, "Amount paid out", "পরিশোধিত পরিমাণ"), style(13, true))), spaceItem(12),
                              contentItem(text(buybackPayoutText(data, bn), style(14, true)))},
                             VAlign::center)};
  const QList<KeyValue> seller = buybackSellerRows(data, bn);
  if (!seller.isEmpty()) blocks << sectionHeading(pdf::bilingual(bn, "SELLER (KYC)", "বিক্রেতা (কেওয়াইসি)")) << kvTable(seller);
  const QList<KeyValue> nominee = buybackNomineeRows(data, bn);
  if (!nominee.isEmpty()) blocks << sectionHeading(pdf::bilingual(bn, "NOMINEE", "নমিনি")) << kvTable(nominee);

  // Built before the evidence heading, because whether that heading is needed depends on how many
  // images could be decoded.
  QList<BlockPtr> frames;
  for (const BuybackVoucherEvidenceImage &evidence : data.evidenceImages.value_or(QList<BuybackVoucherEvidenceImage>())) {
    if (evidence.image.isEmpty()) continue;
    // Qt finds the image format from the bytes and gives a null image when it cannot decode them.
    // Such an entry loses its picture and label, and the rest of the voucher is still made.
    const QImage image = QImage::fromData(evidence.image);
    if (image.isNull()) continue;
    BoxStyle frame;
    // As wide as the picture, so a long label wraps beneath its own image and does not widen the
    // frame.
    frame.width = 150;
    frames << box(column({coverImage(image, 150, 110, 0.5, palette::rule), gap(2),
                          text(evidence.label, style(8, false, palette::secondary))}),
                  frame);
  }
  if (data.consentVideoCaptured || !frames.isEmpty()) {
    blocks << sectionHeading(pdf::bilingual(bn, "ATTACHED EVIDENCE", "সংযুক্ত প্রমাণ"));
    if (data.consentVideoCaptured) {
      const BlockPtr line = column({text(pdf::bilingual(bn, "Consent video: captured", "সম্মতি ভিডিও: ধারণকৃত"), style(9, true)), gap(6)});
      // The line is tied to what follows only when pictures do follow. Without them the next block
      // belongs to another section, and tying it would drag the two onto one page for no reason.
      blocks << (frames.isEmpty() ? line : keepWithNext(line));
    }
    // Within the 515 pt between the margins of an A4 page, three frames take 450 pt and their
    // gaps; a fourth would need more than 600 pt and goes to the next line.
    if (!frames.isEmpty()) blocks << wrapRow(frames, 10, 8);
  }
  if (data.fullIdentityCheck) {
    blocks << sectionHeading(pdf::bilingual(bn, "DECLARATION", "ঘোষণা"))
           << text(declarationText(bn), style(9, false, QColor(0, 0, 0), 0, 2), Align::justify);
    if (data.consentRecorded) {
      blocks << gap(6) << text(pdf::bilingual(bn, "Consent recorded: yes", "সম্মতি রেকর্ড করা হয়েছে: হ্যাঁ"), style(9, true));
    }
  }
  // The gap leaves room to sign by hand above the lines. It is 48 pt after a declaration and 64 pt
  // when none is printed.
  blocks << gap(data.fullIdentityCheck ? 48 : 64)
         << sigLineRow(data.fullIdentityCheck ? pdf::bilingual(bn, "Seller signature & thumbprint", "বিক্রেতার স্বাক্ষর ও টিপসই")
                                              : pdf::bilingual(bn, "Customer signature", "গ্রাহকের স্বাক্ষর"),
                       pdf::bilingual(bn, "Authorised by", "অনুমোদনকারী"));
  // The record's id goes along with the document but appears in none of the rows.
  return PdfDocumentSpec{column(blocks), PageMargins{40, 40, 40, 40}, data.recordId};
}

// Data and shop are taken by value, so the coroutine owns them. The clock is only a reference and
// must live until the body has run. There is no co_await inside, so the rendering is done in one
// go on the thread that runs it.
QCoro::Task<QByteArray> renderBuybackVoucherA4Pdf(BuybackVoucherData data, bool bengali, BuybackVoucherShop shop,
                                                  const Clock &clock) {
  co_return pdf::renderPdf(buybackVoucherDocument(data, bengali, shop, clock));
}

}  // namespace tavro
