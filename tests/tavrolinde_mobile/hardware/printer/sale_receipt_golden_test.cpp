// The bytes of whole sale receipts, compared with stored files byte for byte, and their paper drawn to
// build/gallery for a person to look at. A deliberate change of the layout or the font rendering is
// stored again with TAVRO_UPDATE_GOLDEN=1.
#include "tavrolinde_mobile/src/hardware/printer/canvas_raster_text.h"
#include "tavrolinde_mobile/src/hardware/printer/sale_receipt.h"
#include "tests/support/await_task.h"
#include "tests/support/escpos_decoder.h"
#include "tests/tavrolinde_mobile/pos/till_fixtures.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tavro::sale_receipt_golden_test {

using namespace till_fixtures;

QString goldenPath(const QString &name) {
  return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/golden/") + name;
}

SaleReceiptInput goldenSale(const QString &language, ReceiptWidth width) {
  SaleReceiptInput in;
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_dhanmondi");
  branch.businessName = QStringLiteral("Lazz Pharma");
  branch.bin = QStringLiteral("000123456-0101");
  branch.address = QStringLiteral("House 12, Road 7, Dhanmondi, Dhaka 1205");
  branch.footerText = QStringLiteral("Medicines once sold are not taken back without the receipt.");
  in.branch = branch;
  in.standing = {branch.bin, std::nullopt, QStringLiteral("2024-01-01T00:00:00Z"), 15.0};

  CartLine napa = makeTillLine(250, 20, QStringLiteral("P1"));
  napa.product.name = QStringLiteral("Napa Extra 500mg");
  napa.product.nameBn = QStringLiteral("নাপা এক্সট্রা ৫০০ মিগ্রা");
  napa.isLoose = true;
  napa.product.form = QStringLiteral("tablet");
  napa.batch.batchNo = QStringLiteral("NX2406");
  // A product the shop named in Bengali: a raster line even on the English receipt.
  CartLine ors = makeTillLine(600, 3, QStringLiteral("P2"));
  ors.product.name = QStringLiteral("ওরস্যালাইন-এন");
  ors.batch.batchNo = QStringLiteral("OR118");
  CartLine checkup = makeTillLine(20000, 1, QStringLiteral("SV"));
  checkup.product.name = QStringLiteral("Blood pressure check");
  checkup.product.nameBn = QStringLiteral("রক্তচাপ পরীক্ষা");
  checkup.product.stockTracked = false;
  checkup.vatRateBps = 1500;
  in.cart.lines = {napa, ors, checkup};
  in.cart.discount = FlatDiscount{Money(1000)};

  in.pharmacist = PharmacistSession{QStringLiteral("usr_7"), QStringLiteral("Nasrin Akter"), QStringLiteral("pharmacist"),
                                    LicenseGrade::a};
  in.createdAt = QDateTime(QDate(2024, 3, 5), QTime(20, 30), Qt::UTC);
  in.brandName = QStringLiteral("Virarozi");
  in.width = width;
  in.saleNo = QStringLiteral("DHK-01-FY2324-00042");
  in.payments = {Payment{PaymentKind::cash, Money(20000), Money(50000), std::nullopt},
                 Payment{PaymentKind::onAccount, Money(5300), std::nullopt, std::nullopt}};
  in.khata = KhataReceiptSnapshot{5300, -25300, QStringLiteral("2024-03-06 02:30"), QStringLiteral("Rahim Uddin"), true};
  in.saleComment = QStringLiteral("Take after meals");
  in.publicReceiptUrl = QStringLiteral("https://r.tavrolinde.example/lazz/DHK-01-FY2324-00042");
  in.languageCode = language;
  in.isPharmacy = true;
  return in;
}

QByteArray renderGolden(const SaleReceiptInput &in) {
  ScopedRasterRendererOverride canvas(std::make_shared<CanvasRasterTextRenderer>(24.0));
  return test::awaitTask(renderEscPos(buildReceipt(in)));
}

TEST(SaleReceiptGolden, BytesMatchTheStoredReceiptsAndThePaperReadsBack) {
  const bool update = qEnvironmentVariableIntValue("TAVRO_UPDATE_GOLDEN") == 1;
  for (const char *language : {"en", "bn"}) {
    for (const ReceiptWidth width : {ReceiptWidth::mm58, ReceiptWidth::mm80}) {
      const QString name = QStringLiteral("receipt-%1-%2").arg(QString::fromLatin1(language),
                                                               width == ReceiptWidth::mm58 ? QStringLiteral("58")
                                                                                           : QStringLiteral("80"));
      SCOPED_TRACE(name.toStdString());
      const SaleReceiptInput in = goldenSale(QString::fromLatin1(language), width);
      const QByteArray bytes = renderGolden(in);
      ASSERT_TRUE(bytes.startsWith(QByteArray::fromHex("1B401B7410")));
      ASSERT_TRUE(bytes.endsWith(QByteArray::fromHex("1B64041D564200")));
      EXPECT_TRUE(bytes.contains(QByteArray::fromHex("1D763000")));
      if (QStringLiteral("en") == QLatin1String(language)) {
        EXPECT_TRUE(bytes.contains("Subtotal")) << "English summary rows stay text";
      }

      QFile file(goldenPath(name + QStringLiteral(".bin")));
      if (update) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
      } else {
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << name.toStdString();
        const QByteArray golden = file.readAll();
        EXPECT_EQ(bytes.size(), golden.size());
        EXPECT_TRUE(bytes == golden) << "bytes differ from the stored receipt; a deliberate change is stored with "
                                        "TAVRO_UPDATE_GOLDEN=1";
      }

      const test::DecodedReceipt paper = test::decodeEscPos(bytes, width);
      ASSERT_TRUE(paper.ok()) << paper.error.toStdString();
      EXPECT_TRUE(paper.paper.save(test::galleryPngPath(name), "PNG", 90));
      EXPECT_EQ(paper.qrPayloads, QStringList{*in.publicReceiptUrl});
      EXPECT_EQ(test::readQrFromImage(paper.paper), *in.publicReceiptUrl);
      EXPECT_GE(paper.rasterImages, 1);
    }
  }
}

}  // namespace tavro::sale_receipt_golden_test
