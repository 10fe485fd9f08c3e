#include "tavrolinde_mobile/src/pos/scan_decode.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace {

const QString kScanGs = QString(QChar(kGs1GroupSeparator));

std::string scanU8(const QString &text) {
  QString shown = text;
  shown.replace(kScanGs, QStringLiteral("<GS>"));
  return shown.toStdString();
}

TEST(ScanDecodeKeys, Gs1AndPlainCodes) {
  struct Case {
    QString raw;
    QStringList keys;
  };
  const QString elementString = QStringLiteral("]d20109501101020917") + kScanGs + QStringLiteral("17261231");
  const std::vector<Case> cases = {
      // Element string with an AIM identifier and a group separator: the whole code without the separator,
      // then the GTIN and its EAN-13 form.
      {elementString, {"]d2010950110102091717261231", "09501101020917", "9501101020917"}},
      // GS1-128 with the separator in front of a second 01 field only.
      {QStringLiteral("]C11712310") + kScanGs + QStringLiteral("0109501101020917"),
       {"]C117123100109501101020917", "09501101020917", "9501101020917"}},
      // A GTIN that does not begin with 0 has no 13-digit form.
      {QStringLiteral("]Q30119501101020910"), {"]Q30119501101020910", "19501101020910"}},
      // Digital Links.
      {QStringLiteral("https://id.example.com/01/09501101020917/21/ABC?linkType=pip"),
       {"https://id.example.com/01/09501101020917/21/ABC?linkType=pip", "09501101020917", "9501101020917"}},
      {QStringLiteral("https://id.example.com/01/12345678"), {"https://id.example.com/01/12345678", "12345678"}},
      {QStringLiteral("https://id.example.com/01/12345678#top"),
       {"https://id.example.com/01/12345678#top", "12345678"}},
      {QStringLiteral("https://id.example.com/01/1234567/"), {"https://id.example.com/01/1234567/"}},
      {QStringLiteral("https://id.example.com/01/12345678a"), {"https://id.example.com/01/12345678a"}},
      {QStringLiteral("https://id.example.com/01/095011010209171/"), {"https://id.example.com/01/095011010209171/"}},
      // Human-readable form.
      {QStringLiteral("(01)09501101020917(17)261231"),
       {"(01)09501101020917(17)261231", "09501101020917", "9501101020917"}},
      // No AIM identifier and no separator: no GTIN, and a plain GTIN is only itself.
      {QStringLiteral("0109501101020917"), {"0109501101020917"}},
      {QStringLiteral("09501101020917"), {"09501101020917"}},
      // The AIM test looks at the untrimmed text.
      {QStringLiteral(" ]d20109501101020917"), {"]d20109501101020917"}},
      {QStringLiteral(" ]d20109501101020917") + kScanGs,
       {"]d20109501101020917", "09501101020917", "9501101020917"}},
      // An AIM identifier needs a letter and a digit.
      {QStringLiteral("]dd0109501101020917"), {"]dd0109501101020917"}},
      // A GTIN inside an element string without a separator in front is not found.
      {QStringLiteral("]d21726123101") + QStringLiteral("09501101020917"), {"]d2172612310109501101020917"}},
      // Bengali digits are not digits.
      {QStringLiteral("(01)০9501101020917"), {"(01)০9501101020917"}},
      // Plain codes, trimmed.
      {QStringLiteral("  8901234567890\r\n"), {"8901234567890"}},
      {QStringLiteral("SN-123 456"), {"SN-123 456"}},
      // Only control characters: nothing.
      {QStringLiteral("\u0001\u0002\u001D\u007F"), {}},
      {QString(), {}},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(scanLookupKeys(c.raw), c.keys) << scanU8(c.raw);
    const DecodedScan decoded = decodeScan(c.raw);
    EXPECT_EQ(decoded.lookupKeys, c.keys) << scanU8(c.raw);
    EXPECT_FALSE(decoded.productId);
    EXPECT_FALSE(decoded.batchId);
  }
}

TEST(ScanDecodeKeys, ExtractGtinAnswersTheDigitsOrNone) {
  EXPECT_EQ(extractGtin(QStringLiteral("]d20109501101020917") + kScanGs + QStringLiteral("17261231")),
            QStringLiteral("09501101020917"));
  EXPECT_EQ(extractGtin(u"x/01/12345678"), QStringLiteral("12345678"));
  // The Digital Link is tried before the "(01)" form.
  EXPECT_EQ(extractGtin(u"(01)11111111111111/01/22222222"), QStringLiteral("22222222"));
  EXPECT_EQ(extractGtin(u"x/01/12345678\n"), QStringLiteral("12345678"));  // trimmed before matching
  EXPECT_FALSE(extractGtin(u"x/01/12345678\nabc"));
  EXPECT_FALSE(extractGtin(u"12345678"));
  EXPECT_FALSE(extractGtin(QStringLiteral("]d2")));
}

TEST(ScanDecodeSanitize, ControlCharactersAndBrokenUtf16) {
  struct Case {
    QString raw;
    QString expected;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("\u0002890\u0000123\u007F\u0003"), QStringLiteral("890123")},
      {QStringLiteral(" \t ABC \r\n"), QStringLiteral("ABC")},
      {QString(QChar(0xD800)) + QStringLiteral("12"), QStringLiteral("\uFFFD12")},
      {QStringLiteral("12") + QString(QChar(0xDC00)), QStringLiteral("12\uFFFD")},
      {QStringLiteral("a\U0001F600b"), QStringLiteral("a\U0001F600b")},
      // A control character between the halves of a pair: removing it joins them again.
      {QString(QChar(0xD83D)) + QStringLiteral("\u0001") + QString(QChar(0xDE00)), QStringLiteral("\U0001F600")},
      {QStringLiteral("\u0085x\u0085"), QStringLiteral("x")},  // NEL is white space, not a C0 control
  };
  for (const Case &c : cases) EXPECT_EQ(sanitizeScannedCode(c.raw), c.expected) << scanU8(c.raw);
}

TEST(ScanDecodeLabels, BatchProductAndUnitLabels) {
  const DecodedScan batch = decodeScan(u"pos1|b|P1:B7");
  EXPECT_EQ(batch.productId, QStringLiteral("P1"));
  EXPECT_EQ(batch.batchId, QStringLiteral("B7"));
  EXPECT_TRUE(batch.lookupKeys.isEmpty());

  const DecodedScan spaced = decodeScan(u"  pos1|b|prod:batch\r\n");
  EXPECT_EQ(spaced.productId, QStringLiteral("prod"));
  EXPECT_EQ(spaced.batchId, QStringLiteral("batch"));

  // A product label names its product by id, and its value is a lookup key too; a unit label is looked up
  // by its IMEI or serial.
  EXPECT_EQ(decodeScan(u"pos1|p|prd_1").lookupKeys, QStringList{QStringLiteral("prd_1")});
  EXPECT_EQ(decodeScan(u"pos1|p|prd_000004").labelProductId, QStringLiteral("prd_000004"));
  EXPECT_FALSE(decodeScan(u"pos1|u|356938035643809").labelProductId);
  EXPECT_FALSE(decodeScan(u"pos1|b|P1:B7").labelProductId);
  EXPECT_FALSE(decodeScan(u"prd_000004").labelProductId) << "a bare id is a code like any other";
  EXPECT_EQ(decodeScan(u"pos1|u|356938035643809").lookupKeys, QStringList{QStringLiteral("356938035643809")});
  EXPECT_EQ(decodeScan(u"pos1|p|(01)09501101020917").lookupKeys,
            (QStringList{"(01)09501101020917", "09501101020917", "9501101020917"}));

  // Malformed labels are raw codes looked up as the whole text.
  EXPECT_EQ(decodeScan(u"pos1|b|P1B7").lookupKeys, QStringList{QStringLiteral("pos1|b|P1B7")});
  EXPECT_EQ(decodeScan(u"pos1|x|P1").lookupKeys, QStringList{QStringLiteral("pos1|x|P1")});
  EXPECT_FALSE(decodeScan(u"pos1|b|P1B7").productId);
}

TEST(ScanDecodeLabels, BatchIdsFromBrokenUtf16AreMadeWellFormed) {
  const QString raw = QStringLiteral("pos1|b|P") + QChar(0xD800) + QStringLiteral(":B") + QChar(0xDC01);
  const DecodedScan decoded = decodeScan(raw);
  EXPECT_EQ(decoded.productId, QStringLiteral("P\uFFFD"));
  EXPECT_EQ(decoded.batchId, QStringLiteral("B\uFFFD"));
}

TEST(ScanDecodeStorable, FirstKeyOfBarcodeShape) {
  struct Case {
    QString raw;
    std::optional<QString> expected;
  };
  const std::vector<Case> cases = {
      // The AIM bracket fails the shape, so the GTIN is stored.
      {QStringLiteral("]d20109501101020917") + kScanGs + QStringLiteral("17261231"), QStringLiteral("09501101020917")},
      {QStringLiteral("AB-12"), QStringLiteral("AB-12")},
      {QStringLiteral("  8901234567890 "), QStringLiteral("8901234567890")},
      {QStringLiteral("AB"), std::nullopt},
      {QString(40, u'A'), std::nullopt},
      {QStringLiteral("https://id.example.com/01/09501101020917/21/ABC"), QStringLiteral("09501101020917")},
      {QStringLiteral("pos1|p|prd1"), std::nullopt},
      {QStringLiteral("\u0001\u0002"), std::nullopt},
  };
  for (const Case &c : cases) EXPECT_EQ(storableScanCode(c.raw), c.expected) << scanU8(c.raw);
}

TEST(ScanDecodeLooksLikeScan, ScanOrSearchTerm) {
  struct Case {
    QString raw;
    bool fastEntry;
    bool expected;
  };
  const std::vector<Case> cases = {
      {QStringLiteral("1234567"), false, false},
      {QStringLiteral("12345678"), false, true},
      {QStringLiteral("abcd"), true, true},
      {QStringLiteral("abc"), true, false},
      {QStringLiteral("abcd"), false, false},
      {QStringLiteral("pos1|anything"), false, true},
      {QStringLiteral("  pos1|p|x"), false, true},
      {QStringLiteral("(01)09501101020917"), false, true},
      {QStringLiteral("napa extra"), false, false},
      {QStringLiteral("১২৩৪৫৬৭৮৯"), false, false},  // Bengali digits are a search term
      {QStringLiteral("\u0001\u0002\u0003\u0004\u0005"), true, false},
      {QStringLiteral("\u0002ab\u0003"), true, false},  // two characters once the controls are gone
  };
  for (const Case &c : cases) {
    EXPECT_EQ(looksLikeScannedCode(c.raw, c.fastEntry), c.expected) << scanU8(c.raw) << " fast=" << c.fastEntry;
  }
}

}  // namespace
}  // namespace tavro
