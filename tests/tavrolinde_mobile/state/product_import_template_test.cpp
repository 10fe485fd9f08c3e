// The product import template: both layouts written to a real file and read back as bytes.
#include "tavrolinde_mobile/src/state/product_import_template.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace product_import_template_test {

// Hands back an empty array when either open fails, which the caller's ASSERT_FALSE on isEmpty
// turns into a failure. The file is opened without the Text flag, so Qt translates no line ends
// and a stray carriage return would survive the trip. The folder goes away with the function.
QByteArray writtenAndReadBack(const QByteArray &bytes) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("products-template.csv"));
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write(bytes);
  out.close();
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) return {};
  return in.readAll();
}

TEST(ProductImportTemplateTest, BothLayoutsAreLineFedUtf8WithoutAMark) {
  struct Case {
    bool nonPharmacy;
    // Counts line feeds, so the header row is included.
    int lines;
    int columns;
  };
  for (const Case &c : {Case{false, 4, 15}, Case{true, 3, 9}}) {
    SCOPED_TRACE(c.nonPharmacy ? "general" : "pharmacy");
    const QByteArray bytes = writtenAndReadBack(productImportTemplateCsvBytes(c.nonPharmacy));
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes.at(0), 'n') << "no byte-order mark";
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_FALSE(bytes.contains('"')) << "no sample cell needs quoting";
    EXPECT_TRUE(bytes.endsWith('\n'));
    EXPECT_EQ(bytes.count('\n'), c.lines);
    // The final line feed is cut first; split would otherwise add an empty last element, which
    // counts as one column and fails the check.
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    // Counting commas gives the columns because the check above found no quoted cell that could
    // hide one.
    for (const QByteArray &line : lines) EXPECT_EQ(line.count(',') + 1, c.columns) << line.toStdString();
    EXPECT_EQ(QString::fromUtf8(bytes), productImportTemplateCsv(c.nonPharmacy));
  }
  const QByteArray general = productImportTemplateCsvBytes(true);
  EXPECT_EQ(general.left(general.indexOf('\n')),
            QByteArray("name,name_bn,sku,manufacturer,pack_size,base_uom,mrp_minor,selling_price_per_piece_minor,"
                       "reorder_level"));
  const QByteArray pharmacy = productImportTemplateCsvBytes(false);
  EXPECT_TRUE(pharmacy.contains(QStringLiteral("প্যারাসেট ৫০০").toUtf8())) << "Bengali cells in UTF-8";
  EXPECT_TRUE(pharmacy.contains("Paracetamol,500 mg,Tablet"));
  EXPECT_TRUE(pharmacy.contains(",3x10,unit,120,110,20,,false,false\n"));
  // Each Bengali letter takes three bytes in UTF-8 but one QChar, so equal sizes would mean the
  // text was lost on the way.
  EXPECT_GT(pharmacy.size(), QString::fromUtf8(pharmacy).size()) << "multi-byte characters";
}

TEST(ProductImportTemplateTest, CellsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    const char *cell;
    const char *written;
  };
  // A comma, a quote or a line feed brings quotes, and an inner quote is doubled. A lone carriage
  // return and an empty cell stay as they are.
  const Case cases[] = {
      {"Paracetamol, 500 mg", "\"Paracetamol, 500 mg\""},
      {"14\" strip", "\"14\"\" strip\""},
      {"two\nlines", "\"two\nlines\""},
      {"carriage\rreturn", "carriage\rreturn"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(importTemplateCsvEscape(QString::fromLatin1(c.cell)), QString::fromLatin1(c.written)) << c.cell;
  }
}

}  // namespace product_import_template_test
}  // namespace tavro
