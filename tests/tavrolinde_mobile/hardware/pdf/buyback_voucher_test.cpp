// The buyback payout voucher: its rows, identity disclosures and payout text, and both forms (thermal,
// decoded from its printer bytes, and A4, read back from the PDF).
#include "tavrolinde_mobile/src/hardware/pdf/buyback_voucher.h"
#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/pdf_reader.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace tavro::buyback_voucher_test {

using test::awaitTask;

// Takes two sample intakes through the voucher's row builders, the thermal slip and the A4 page,
// in English and Bengali. The quick intake has no voucher number and no seller, and the full one
// extends it with identity, nominee, consent and evidence, so the difference between the two
// outputs is what those fields add. The row tests fix the exact wording, and the slip and page
// tests then check that it reaches the paper. The clock matters only where an intake has no
// acquisition time. Slips and pages of the full intake are also saved as gallery output for
// viewing.
const BuybackVoucherShop kShop{QStringLiteral("Gulshan Gadget House"), QStringLiteral("004512345-0101"), QStringLiteral("000"),
                               QStringLiteral("Police Plaza Concord, Gulshan 1, Dhaka")};

// The least an intake carries. The amount is in hundredths, so 1500000 is 15,000.00.
BuybackVoucherData quickIntake() {
  BuybackVoucherData d;
  d.recordId = QStringLiteral("48213");
  d.deviceName = QStringLiteral("iPhone 13");
  d.variant = QStringLiteral("128GB · Midnight");
  d.amountMinor = 1500000;
  d.imei = QStringLiteral("353912110045678");
  d.imei2 = QStringLiteral("353912110045686");
  d.serialNo = QStringLiteral("F2LXK9QWN72J");
  d.conditionGrade = QStringLiteral("grade_b");
  d.payoutMethod = QStringLiteral("bkash");
  // Stored in UTC and printed six hours later, as 18:40.
  d.acquiredAt = QDateTime(QDate(2025, 3, 9), QTime(12, 40), Qt::UTC);
  // The blank entry is dropped from the printed list, and stylus, which has no label of its own,
  // is printed as it stands.
  d.accessories = QStringList{QStringLiteral("box"), QStringLiteral(" "), QStringLiteral("charger"), QStringLiteral("stylus")};
  return d;
}

// A plain-coloured image encoded as PNG in memory; the buffer writes straight into the array that
// is returned.
QByteArray pngBytes(const QColor &colour, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Starts from the quick intake, so a change there reaches the tests of both.
BuybackVoucherData fullIntake() {
  BuybackVoucherData d = quickIntake();
  d.voucherNo = QStringLiteral("BB-2025-0091");
  d.intakeNo = QStringLiteral("TI-0330");
  d.branchName = QStringLiteral("Gulshan 1");
  d.sellerName = QStringLiteral("Abdullah Al Mamun");
  d.sellerPhone = QStringLiteral("01819000444");
  d.sellerPhoneVerified = true;
  d.sellerFatherName = QStringLiteral("Abdul Karim");
  // 20:00 UTC is already 02:00 on 1 July at six hours ahead, so the voucher shows 1994-07-01. The
  // late hour makes a missing conversion visible.
  d.sellerDob = QDateTime(QDate(1994, 6, 30), QTime(20, 0), Qt::UTC);
  d.sellerIdType = QStringLiteral("nid");
  d.sellerIdNumber = QStringLiteral("1994261234567");
  d.nomineeName = QStringLiteral("Sharmin Akter");
  d.nomineeRelation = QStringLiteral("spouse");
  d.nomineePhone = QStringLiteral("01911000555");
  d.nomineePhoneVerified = true;
  // The nominee has neither an ID number nor an ID type, so the ID row rests on this status alone.
  d.nomineeIdStatus = BuybackVoucherIdStatus::keyMissing;
  d.fullIdentityCheck = true;
  d.consentRecorded = true;
  d.consentVideoCaptured = true;
  // One wide and one tall picture that decode, and between them two entries that do not, so
  // skipping has to carry on to the last one.
  d.evidenceImages = QList<BuybackVoucherEvidenceImage>{
      {QStringLiteral("NID front"), pngBytes(QColor(30, 90, 200), 640, 400)},
      {QStringLiteral("Broken"), QByteArray("not an image")},
      {QStringLiteral("Empty"), QByteArray()},
      {QStringLiteral("Device photo 1"), pngBytes(QColor(20, 150, 60), 300, 600)}};
  return d;
}

// Reduces rows to their labels, so that which rows appear, and in what order, is checked apart
// from their values.
QStringList keysOf(const QList<pdf::KeyValue> &rows) {
  QStringList keys;
  for (const pdf::KeyValue &kv : rows) keys << kv.first;
  return keys;
}

// Until the server numbers the voucher its number row says where the number will be, in the voucher's
// language: never blank, never the record's id, which means nothing to the seller.
TEST(BuybackVoucherRows, WithoutItsNumberItSaysWhenItComesAndIdentifiersComeInOrder) {
  test::FakeClock clock;
  BuybackVoucherData d = quickIntake();
  QList<pdf::KeyValue> rows = buybackVoucherRows(d, false, clock);
  EXPECT_EQ(keysOf(rows), (QStringList{"Voucher no.", "Date", "Device", "IMEI", "IMEI 2", "Serial", "Condition", "Accessories"}));
  EXPECT_EQ(rows[0].second, QStringLiteral("Given once sent — reprint from Buyback history"));
  EXPECT_EQ(buybackVoucherRows(d, true, clock).first(),
            (pdf::KeyValue{QStringLiteral("ভাউচার নং"), QStringLiteral("পাঠানোর পর আসবে — বাইব্যাক ইতিহাস থেকে পুনঃপ্রিন্ট করুন")}));
  // A number of spaces only counts as no number and gives the same waiting text.
  d.voucherNo = QStringLiteral("  ");
  EXPECT_EQ(buybackVoucherRows(d, false, clock).first().second, rows[0].second);
  EXPECT_FALSE(rows[0].second.contains(d.recordId));
  EXPECT_EQ(rows[1].second, QStringLiteral("2025-03-09 18:40"));
  // Three parts from two fields: the variant already contains a dot of its own.
  EXPECT_EQ(rows[2].second, QStringLiteral("iPhone 13 · 128GB · Midnight"));
  EXPECT_EQ(rows[6].second, QStringLiteral("Grade B"));
  EXPECT_EQ(rows[7].second, QStringLiteral("Box, Charger, stylus"));
  EXPECT_EQ(buybackVoucherRows(fullIntake(), false, clock).first(), (pdf::KeyValue{QStringLiteral("Voucher no."), QStringLiteral("BB-2025-0091")}));

  // A laptop with only a serial: it takes the IMEI's place, once.
  d.imei.reset();
  d.imei2.reset();
  // With an empty name and a blank variant the row stays and shows a dash.
  d.deviceName = QString();
  d.variant = QStringLiteral("  ");
  // An unknown grade is printed as given, unlike grade_b, which becomes "Grade B".
  d.conditionGrade = QStringLiteral("refurb");
  d.acquiredAt.reset();
  // With no acquisition time the date comes from the clock: 03:00 UTC prints as 09:00.
  clock.setNow(QDateTime(QDate(2025, 4, 1), QTime(3, 0), Qt::UTC));
  rows = buybackVoucherRows(d, false, clock);
  EXPECT_EQ(keysOf(rows), (QStringList{"Voucher no.", "Date", "Device", "Serial", "Condition", "Accessories"}));
  EXPECT_EQ(rows[1].second, QStringLiteral("2025-04-01 09:00"));
  EXPECT_EQ(rows[2].second, QStringLiteral("—"));
  EXPECT_EQ(rows[4].second, QStringLiteral("refurb"));
}

TEST(BuybackVoucherRows, IdentityDisclosuresPhonesAndNominee) {
  using S = BuybackVoucherIdStatus;
  // A readable number wins and is shown in full; the status text appears only when the number is
  // blank or missing.
  EXPECT_EQ(buybackIdDisclosure(QStringLiteral("123"), S::ok, QStringLiteral("nid"), false), QStringLiteral("NID — 123"));
  EXPECT_EQ(buybackIdDisclosure(QStringLiteral(" "), S::keyMissing, QStringLiteral("nid"), false),
            QStringLiteral("NID — Captured (key unavailable)"));
  // Without a type the label falls back to the general "ID".
  EXPECT_EQ(buybackIdDisclosure(std::nullopt, S::ok, std::nullopt, false), QStringLiteral("ID — Captured (protected)"));
  EXPECT_EQ(buybackIdDisclosure(std::nullopt, S::noIdSupplied, QStringLiteral("passport"), true),
            QStringLiteral("পাসপোর্ট — দেওয়া হয়নি"));
  // Neither a number nor a status: no text at all, so the row can be left out.
  EXPECT_EQ(buybackIdDisclosure(QString(), std::nullopt, QStringLiteral("nid"), false), std::nullopt);
  EXPECT_EQ(buybackPhoneWithVerified(QStringLiteral(" 01911000555 "), true, false), QStringLiteral("01911000555 [Verified]"));
  EXPECT_EQ(buybackPhoneWithVerified(QStringLiteral("  "), true, false), std::nullopt);
  EXPECT_EQ(buybackVoucherIdStatusFromWire(QStringLiteral("key_missing")), S::keyMissing);
  EXPECT_EQ(toString(S::noIdSupplied), QStringLiteral("BuybackVoucherIdStatus.noIdSupplied"));

  BuybackVoucherData d = fullIntake();
  const QList<pdf::KeyValue> seller = buybackSellerRows(d, false);
  EXPECT_EQ(keysOf(seller), (QStringList{"Name", "Phone", "Father's name", "Date of birth", "ID"}));
  EXPECT_EQ(seller[3].second, QStringLiteral("1994-07-01"));
  EXPECT_EQ(keysOf(buybackNomineeRows(d, false)), (QStringList{"Name", "Relation", "Phone", "ID"}));
  // The name decides the whole block: relation, phone and ID are still set here, yet no row
  // remains.
  d.nomineeName = QStringLiteral("  ");
  EXPECT_TRUE(buybackNomineeRows(d, false).isEmpty());
}

TEST(BuybackVoucherRows, PayoutText) {
  BuybackVoucherData d = quickIntake();
  EXPECT_EQ(buybackPayoutText(d, false), QStringLiteral("Tk 15,000 · bKash"));
  EXPECT_TRUE(buybackPayoutText(d, true).startsWith(QStringLiteral("৳"))) << buybackPayoutText(d, true).toStdString();
  EXPECT_TRUE(buybackPayoutText(d, true).endsWith(QStringLiteral(" · bKash")));
  // A whole amount prints without decimals; 50 hundredths bring out ".50".
  d.amountMinor = 1500050;
  // A blank method also takes its separating dot away.
  d.payoutMethod = QStringLiteral(" ");
  EXPECT_EQ(buybackPayoutText(d, false), QStringLiteral("Tk 15,000.50"));
}

TEST(BuybackVoucherThermal, QuickAndFullEndingsAndTheWrappedDeclaration) {
  test::FakeClock clock;
  const ReceiptDoc quick = buildBuybackVoucherDoc(quickIntake(), false, kShop, ReceiptWidth::mm58, clock);
  EXPECT_EQ(quick.lines.last(), QStringLiteral("Customer signature: ____________"));
  EXPECT_FALSE(quick.asText().contains(QStringLiteral("DECLARATION")));
  // 34 columns on a 58 mm slip's 32: the amount goes under its label.
  const qsizetype paid = quick.lines.indexOf(QStringLiteral("Amount paid out:"));
  ASSERT_GE(paid, 0) << quick.asText().toStdString();
  // The amount moves to a line of its own, indented by two spaces.
  EXPECT_EQ(quick.lines[paid + 1], QStringLiteral("  Tk 15,000 · bKash"));
  EXPECT_FALSE(quick.asText().contains(QStringLiteral("48213")));
  // Printed before it was sent: the number row says so, wrapped to the slip.
  EXPECT_TRUE(quick.asText().simplified().contains(QStringLiteral("Voucher no.: Given once sent — reprint from Buyback history")))
      << quick.asText().toStdString();
  // The shop's "000" is not printed as a number; a dash takes its place.
  EXPECT_TRUE(quick.asText().contains(QStringLiteral("BIN: 004512345-0101  TIN: -")));

  const ReceiptDoc full = buildBuybackVoucherDoc(fullIntake(), false, kShop, ReceiptWidth::mm58, clock);
  EXPECT_EQ(full.lines.last(), QStringLiteral("Authorised by: ____________"));
  EXPECT_TRUE(full.lines.contains(QStringLiteral("Phone: 01911000555 [Verified]")));
  // Centred on 32 columns: (32 - 11) / 2, rounded down, gives the ten spaces.
  const qsizetype start = full.lines.indexOf(QStringLiteral("          DECLARATION"));
  ASSERT_GE(start, 0) << full.asText().toStdString();
  qsizetype i = start + 1;
  QStringList declaration;
  // Collects the wrapped lines up to the consent line and leaves i on it for the check further
  // down.
  for (; i < full.lines.size() && !full.lines[i].startsWith(QStringLiteral("Consent")); ++i) declaration << full.lines[i];
  // Fewer lines would mean that the text was cut short or not wrapped.
  EXPECT_GE(declaration.size(), 5);
  for (const QString &line : declaration) EXPECT_LE(line.size(), 32) << line.toStdString();
  EXPECT_TRUE(declaration.join(' ').startsWith(QStringLiteral("The seller declares lawful ownership")));
  EXPECT_EQ(full.lines[i], QStringLiteral("Consent recorded: yes"));
  for (const ReceiptDoc *doc : {&quick, &full}) {
    for (const QString &line : doc->lines) EXPECT_LE(line.size(), 32) << line.toStdString();
  }

  // Installed after the text checks, for the slips rendered to printer bytes below.
  ScopedRasterRendererOverride canvas(std::make_shared<CanvasRasterTextRenderer>(24.0));
  for (bool bn : {false, true}) {
    for (ReceiptWidth width : {ReceiptWidth::mm58, ReceiptWidth::mm80}) {
      const ReceiptDoc doc = buildBuybackVoucherDoc(fullIntake(), bn, kShop, width, clock);
      // The decoder is given the width the slip was built for.
      const test::DecodedReceipt decoded = test::decodeEscPos(awaitTask(renderEscPos(doc)), width);
      // Checked before the paper is saved, so a failed decode stops here with its error.
      ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
      // Width and language are both in the name, so the four slips do not overwrite one another.
      decoded.paper.save(test::galleryPngPath(QStringLiteral("buyback-voucher-%1-%2")
                                                  .arg(width == ReceiptWidth::mm58 ? "58mm" : "80mm", bn ? "bn" : "en")));
    }
    // The unsent form as well, whose waiting text takes the place of the number.
    const test::DecodedReceipt unsent =
        test::decodeEscPos(awaitTask(renderEscPos(buildBuybackVoucherDoc(quickIntake(), bn, kShop, ReceiptWidth::mm58, clock))), ReceiptWidth::mm58);
    ASSERT_TRUE(unsent.ok()) << unsent.error.toStdString();
    unsent.paper.save(test::galleryPngPath(QStringLiteral("buyback-voucher-unsent-58mm-%1").arg(bn ? "bn" : "en")));
  }
}

TEST(BuybackVoucherPage, FullIntakeWithEvidenceReadsBack) {
  test::FakeClock clock;
  for (bool bn : {false, true}) {
    const QByteArray bytes = awaitTask(renderBuybackVoucherA4Pdf(fullIntake(), bn, kShop, clock));
    const test::ReadPdf pdf =
        test::readPdfIntoGallery(bytes, bn ? QStringLiteral("buyback-voucher-bn") : QStringLiteral("buyback-voucher-en"));
    ASSERT_GE(pdf.pageCount(), 1);
    const QString text = pdf.allText().simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("BB-2025-0091")));
    // The expected phrases below are English, so the Bengali page is checked by its number and its
    // bold Bengali font.
    if (bn) {
      EXPECT_TRUE(pdf.fonts.contains(QStringLiteral("NotoSansBengali-Bold")));
      continue;
    }
    // One phrase or more from each block. "NID" with the number is the seller's; "ID" with the
    // missing key is the nominee's.
    for (const char *needle : {"BUYBACK PAYOUT VOUCHER", "SELLER (KYC)", "NOMINEE", "NID — 1994261234567",
                               "ID — Captured (key unavailable)", "ATTACHED EVIDENCE", "Consent video: captured", "NID front",
                               "Device photo 1", "DECLARATION", "Consent recorded: yes", "Seller signature & thumbprint",
                               "Authorised by", "Tk 15,000 · bKash", "Grade B"}) {
      EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
    }
    // Undecodable and empty images are skipped without a word.
    EXPECT_FALSE(text.contains(QStringLiteral("Broken")));
    // The caption goes together with its picture, so no label stands over an empty space.
    EXPECT_FALSE(text.contains(QStringLiteral("Empty")));
  }
}

TEST(BuybackVoucherPage, AReprintFromTheHistoryRowHasNoIdentityBlocks) {
  test::FakeClock clock;
  const test::ReadPdf pdf = test::readPdf(awaitTask(renderBuybackVoucherA4Pdf(quickIntake(), false, kShop, clock)));
  // Without the extra blocks it fits on one page; fatal, because the text of the first page is
  // read next.
  ASSERT_EQ(pdf.pageCount(), 1);
  const QString text = pdf.pageTexts[0].simplified();
  EXPECT_FALSE(text.contains(QStringLiteral("48213"))) << "the record's own id is not a voucher number";
  EXPECT_TRUE(text.contains(QStringLiteral("Customer signature")));
  // Block headings and the thumbprint line belong to the full identity check, which the quick
  // intake does not set.
  for (const char *absent : {"SELLER", "NOMINEE", "DECLARATION", "EVIDENCE", "thumbprint"}) {
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
  }
}

}  // namespace tavro::buyback_voucher_test
