#include "tavrolinde_mobile/src/hardware/printer/qr_code.h"
#include "tests/support/escpos_decoder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tavro::qr_code_test {

QImage imageOf(const QrModules &modules, int scale = 4) {
  const int quiet = 4;
  const int side = (modules.size + 2 * quiet) * scale;
  QImage image(side, side, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      if (modules.isDark(x / scale - quiet, y / scale - quiet)) image.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  return image;
}

TEST(QrCodeModules, EncodesTextThatReadsBack) {
  for (const QString &text : {QStringLiteral("https://r.example/lazz/DHK-01-FY2324-00042"),
                              QStringLiteral("RECEIPT lazz S-1 é"), QStringLiteral("বাকি ৳৫০০")}) {
    const std::optional<QrModules> modules = qrModules(text);
    ASSERT_TRUE(modules.has_value()) << text.toStdString();
    EXPECT_GE(modules->size, 21);
    EXPECT_EQ((modules->size - 17) % 4, 0) << "a QR version's side";
    EXPECT_EQ(modules->dark.size(), modules->size * modules->size);
    EXPECT_EQ(test::readQrFromImage(imageOf(*modules)), text);
  }
}

TEST(QrCodeModules, NothingForEmptyOrOversizedText) {
  EXPECT_FALSE(qrModules(QString()).has_value());
  EXPECT_FALSE(qrModules(QString(8000, QLatin1Char('x'))).has_value());
}

}  // namespace tavro::qr_code_test
