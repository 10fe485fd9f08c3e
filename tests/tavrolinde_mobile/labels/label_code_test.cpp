/*
 * Pins the text form of label codes, "pos1|tag|payload", in both directions, together with the
 * EAN-13 check digit and the two character checks for barcodes. Parsing never refuses: text that
 * does not fit the form comes back trimmed as a raw code. Encoding does refuse, by throwing
 * std::invalid_argument, when a code lacks what its kind needs. The round trip between the two
 * holds only within limits, and separate tests record where it breaks. Most tests are tables, so a
 * new case is usually one more row.
 */
#include "tavrolinde_mobile/src/labels/label_code.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavro {

// Declared ahead because PrintTo needs it, while its body uses labelU8, which comes later.
std::string labelCodeDescription(const LabelCode &code);
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LabelCode, outside the unnamed one. Without it a failed comparison would print the object as raw
// bytes.
void PrintTo(const LabelCode &code, std::ostream *os) { *os << labelCodeDescription(code); }

namespace {

// Quotes a text that is present, so an empty one prints as "" and cannot be mistaken for a missing
// one, which prints as none.
std::string labelU8(const std::optional<QString> &text) {
  return text ? "\"" + text->toStdString() + "\"" : std::string("none");
}

}  // namespace

std::string labelCodeDescription(const LabelCode &code) {
  return toString(code.kind).toStdString() + " value=" + labelU8(code.value) +
         " product=" + labelU8(code.productId) + " batch=" + labelU8(code.batchId);
}

namespace {

// The rows follow a text through the parser: outer white space, prefix, tag, then payload. For
// "pos1|b|prd_1:bat:2" the tag is b and the payload "prd_1:bat:2"; the first colon splits it into
// product "prd_1" and batch "bat:2". A failure at any step gives back the whole trimmed text as
// raw, not just the part that failed. The row with U+FEFF matters because QString::trimmed alone
// would leave that character in place and the prefix would not match.
TEST(LabelCodeParse, EveryShapeOfInput) {
  struct Case {
    QString input;
    LabelCode expected;
  };
  const std::vector<Case> cases = {
      // Not a payload at all.
      {QStringLiteral("8901234567890"), LabelCode::raw(QStringLiteral("8901234567890"))},
      {QString(), LabelCode::raw(QString())},
      {QStringLiteral("POS1|p|x"), LabelCode::raw(QStringLiteral("POS1|p|x"))},
      // Prefix without a second bar.
      {QStringLiteral("pos1|"), LabelCode::raw(QStringLiteral("pos1|"))},
      {QStringLiteral("pos1|p"), LabelCode::raw(QStringLiteral("pos1|p"))},
      // A tag that is not exactly p, u or b.
      {QStringLiteral("pos1||x"), LabelCode::raw(QStringLiteral("pos1||x"))},
      {QStringLiteral("pos1|P|x"), LabelCode::raw(QStringLiteral("pos1|P|x"))},
      {QStringLiteral("pos1|pp|x"), LabelCode::raw(QStringLiteral("pos1|pp|x"))},
      {QStringLiteral("pos1|x|abc"), LabelCode::raw(QStringLiteral("pos1|x|abc"))},
      // Nothing after the tag.
      {QStringLiteral("pos1|p|"), LabelCode::raw(QStringLiteral("pos1|p|"))},
      {QStringLiteral("pos1|u|"), LabelCode::raw(QStringLiteral("pos1|u|"))},
      {QStringLiteral("pos1|b|"), LabelCode::raw(QStringLiteral("pos1|b|"))},
      // Products and units keep every inner character.
      {QStringLiteral("pos1|p|prd_1"), LabelCode::product(QStringLiteral("prd_1"))},
      {QStringLiteral("pos1|p|a|b"), LabelCode::product(QStringLiteral("a|b"))},
      {QStringLiteral("pos1|p|a:b"), LabelCode::product(QStringLiteral("a:b"))},
      {QStringLiteral("pos1|u|SN 123"), LabelCode::unit(QStringLiteral("SN 123"))},
      {QStringLiteral("pos1|u|356938035643809"), LabelCode::unit(QStringLiteral("356938035643809"))},
      // Batches split at the first colon and need both sides.
      {QStringLiteral("pos1|b|prd_1"), LabelCode::raw(QStringLiteral("pos1|b|prd_1"))},
      {QStringLiteral("pos1|b|:bat_2"), LabelCode::raw(QStringLiteral("pos1|b|:bat_2"))},
      {QStringLiteral("pos1|b|prd_1:"), LabelCode::raw(QStringLiteral("pos1|b|prd_1:"))},
      {QStringLiteral("pos1|b|prod:batch"), LabelCode::batch(QStringLiteral("prod"), QStringLiteral("batch"))},
      {QStringLiteral("pos1|b|prd_1:bat_2"), LabelCode::batch(QStringLiteral("prd_1"), QStringLiteral("bat_2"))},
      {QStringLiteral("pos1|b|prd_1:bat:2"), LabelCode::batch(QStringLiteral("prd_1"), QStringLiteral("bat:2"))},
      // Outer white space goes, inner stays.
      {QStringLiteral("  pos1|p|prd_1"), LabelCode::product(QStringLiteral("prd_1"))},
      {QStringLiteral("\tpos1|p|prd_1\n"), LabelCode::product(QStringLiteral("prd_1"))},
      {QStringLiteral("\r\npos1|p|prd_1  "), LabelCode::product(QStringLiteral("prd_1"))},
      {QStringLiteral("\uFEFFpos1|b|prd:batch\u00A0"), LabelCode::batch(QStringLiteral("prd"), QStringLiteral("batch"))},
      {QStringLiteral(" pos1|u| A B "), LabelCode::unit(QStringLiteral(" A B"))},  // only the outer ends
      {QStringLiteral("  scanned 123  "), LabelCode::raw(QStringLiteral("scanned 123"))},
  };
  for (const Case &c : cases) {
    const LabelCode got = parseLabelCode(c.input);
    EXPECT_EQ(got, c.expected) << "input \"" << c.input.toStdString() << "\" gave " << labelCodeDescription(got);
  }
}

// A batch fills productId and batchId and leaves value empty. A product keeps its id in value, not
// in productId, so code that wants the product of any label has to look at the kind first.
TEST(LabelCodeParse, FieldsOfEachKindAreExclusive) {
  const LabelCode batch = parseLabelCode(u"pos1|b|prd:batch");
  EXPECT_FALSE(batch.value.has_value());
  ASSERT_TRUE(batch.productId && batch.batchId);
  const LabelCode product = parseLabelCode(u"pos1|p|prd");
  EXPECT_FALSE(product.productId.has_value());
  EXPECT_FALSE(product.batchId.has_value());
  // The tag says batch but there is no colon, so the result is raw and no half-read product id may
  // remain in it.
  const LabelCode raw = parseLabelCode(u"pos1|b|nocolon");
  EXPECT_FALSE(raw.productId.has_value());
  EXPECT_FALSE(raw.batchId.has_value());
}

// These rows survive the round trip because none has white space at its end and no batch has a
// colon in its product id. Bars and colons inside a unit or a batch id do no harm.
TEST(LabelCodeEncode, WritesThePayloadAndReadsItBack) {
  struct Case {
    LabelCode code;
    QString payload;
  };
  const std::vector<Case> cases = {
      {LabelCode::product(QStringLiteral("prd_1")), QStringLiteral("pos1|p|prd_1")},
      {LabelCode::unit(QStringLiteral("SN 123")), QStringLiteral("pos1|u|SN 123")},
      {LabelCode::unit(QStringLiteral("a|b:c")), QStringLiteral("pos1|u|a|b:c")},
      {LabelCode::batch(QStringLiteral("prod"), QStringLiteral("batch")), QStringLiteral("pos1|b|prod:batch")},
      {LabelCode::batch(QStringLiteral("prd_1"), QStringLiteral("bat:2")), QStringLiteral("pos1|b|prd_1:bat:2")},
      {LabelCode::product(QStringLiteral("প্রোডাক্ট")), QStringLiteral("pos1|p|প্রোডাক্ট")},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(encodeLabelCode(c.code), c.payload);
    EXPECT_EQ(parseLabelCode(encodeLabelCode(c.code)), c.code) << c.payload.toStdString();
  }
}

// The encoder writes the value as it is, but the parser trims the whole text, whose end is the end
// of the value. "pos1|u|SN1 " therefore reads back as "SN1". A leading space would stay, since it
// stands behind the second bar.
TEST(LabelCodeEncode, FieldsAreNotTrimmedSoOuterSpaceDoesNotSurviveTheRoundTrip) {
  const LabelCode spaced = LabelCode::unit(QStringLiteral("SN1 "));
  EXPECT_EQ(encodeLabelCode(spaced), QStringLiteral("pos1|u|SN1 "));
  EXPECT_EQ(parseLabelCode(encodeLabelCode(spaced)), LabelCode::unit(QStringLiteral("SN1")));
}

// Nothing is escaped. Product "a:b" with batch "c" is written as "a:b:c" and read as product "a"
// with batch "b:c": a valid code for another product, with no error raised.
TEST(LabelCodeEncode, BatchProductIdWithColonSplitsAtTheFirstColon) {
  const LabelCode code = LabelCode::batch(QStringLiteral("a:b"), QStringLiteral("c"));
  EXPECT_EQ(encodeLabelCode(code), QStringLiteral("pos1|b|a:b:c"));
  const LabelCode back = parseLabelCode(encodeLabelCode(code));
  EXPECT_NE(back, code);
  EXPECT_EQ(back, LabelCode::batch(QStringLiteral("a"), QStringLiteral("b:c")));
}

// An empty text counts as missing, so it gets the same message as an absent field.
TEST(LabelCodeEncode, RefusesWhatCannotBeWritten) {
  struct Case {
    LabelCode code;
    const char *message;
  };
  // The rows in braces fill the fields in the order kind, value, productId, batchId. They build
  // incomplete codes that the named constructors cannot make.
  const std::vector<Case> cases = {
      {LabelCode::raw(QStringLiteral("x")), "encodeLabelCode: cannot encode a raw code"},
      {LabelCode{LabelCodeKind::batch, std::nullopt, QStringLiteral("p"), std::nullopt},
       "encodeLabelCode: batch requires productId and batchId"},
      {LabelCode::batch(QString(), QStringLiteral("b")), "encodeLabelCode: batch requires productId and batchId"},
      {LabelCode::batch(QStringLiteral("p"), QString()), "encodeLabelCode: batch requires productId and batchId"},
      {LabelCode{LabelCodeKind::product, std::nullopt, std::nullopt, std::nullopt},
       "encodeLabelCode: LabelCodeKind.product requires a value"},
      {LabelCode::product(QString()), "encodeLabelCode: LabelCodeKind.product requires a value"},
      {LabelCode::unit(QString()), "encodeLabelCode: LabelCodeKind.unit requires a value"},
  };
  for (const Case &c : cases) {
    try {
      (void)encodeLabelCode(c.code);
      // Not fatal, so the remaining rows are still tried after one fails to throw.
      ADD_FAILURE() << "no error for " << labelCodeDescription(c.code);
    } catch (const std::invalid_argument &e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(LabelCodeEan13, ValidOnlyWithTheRightCheckDigit) {
  // 400638133393 has the check digit 1.
  EXPECT_TRUE(isValidEan13(u"4006381333931"));
  EXPECT_TRUE(isValidEan13(u"  4006381333931\t"));
  // The twelve digits admit a single check digit, so each of the other nine must be refused.
  for (int d = 0; d <= 9; ++d) {
    if (d == 1) continue;
    EXPECT_FALSE(isValidEan13(QStringLiteral("400638133393") + QString::number(d))) << d;
  }
  EXPECT_TRUE(isValidEan13(u"2000042012342"));
  // A sum of zero needs the check digit 0, so a row of zeros is valid by the arithmetic alone.
  EXPECT_TRUE(isValidEan13(u"0000000000000"));
  EXPECT_FALSE(isValidEan13(u"400638133393"));    // twelve digits
  EXPECT_FALSE(isValidEan13(u"40063813339310"));  // fourteen
  EXPECT_FALSE(isValidEan13(u"400638133393১"));   // a Bengali digit
  EXPECT_FALSE(isValidEan13(u"4006381 333931"));
  EXPECT_FALSE(isValidEan13(u""));
}

// Digits are weighted 1 and 3 in turn from the left, and the check digit lifts the sum to a
// multiple of ten. For 400638133393 the weight 1 digits add up to 20 and the weight 3 digits to
// 23, so 20 + 69 = 89 and the digit is 1.
TEST(LabelCodeEan13, CheckDigitOfTwelveDigits) {
  EXPECT_EQ(ean13CheckDigit(u"400638133393"), 1);
  // Guards the case where the sum is already a multiple of ten: the answer is 0, not 10.
  EXPECT_EQ(ean13CheckDigit(u"000000000000"), 0);
  EXPECT_EQ(ean13CheckDigit(u"590123412345"), 7);
  EXPECT_EQ(ean13CheckDigit(u"200004201234"), 2);
  // Stricter than isValidEan13, which trims: a space at either end is an error here. Digits of
  // other scripts are refused as well, though Unicode counts them as digits.
  for (const QString &bad : {QStringLiteral("40063813339"), QStringLiteral(" 400638133393"),
                            QStringLiteral("400638133393 "), QStringLiteral("40063813339a"),
                            QStringLiteral("4006381333931"), QStringLiteral("৪০০৬৩৮১৩৩৩৯৩"), QString()}) {
    try {
      (void)ean13CheckDigit(bad);
      ADD_FAILURE() << "no error for \"" << bad.toStdString() << "\"";
    } catch (const std::invalid_argument &e) {
      EXPECT_STREQ(e.what(), "ean13CheckDigit: need exactly 12 digits");
    }
  }
}

TEST(LabelCodePatterns, BarcodeShapeAndCode128Safety) {
  struct Case {
    QString text;
    bool barcode;
    bool code128;
  };
  // The two checks are independent. The storable shape limits length (3 characters are too few, 33
  // too many) and refuses spaces and underscores. The Code 128 check takes printable ASCII from
  // space to tilde at any length shown here. Both refuse an empty text.
  const std::vector<Case> cases = {
      {QStringLiteral("P000042"), true, true},
      {QStringLiteral("AB-12"), true, true},
      {QStringLiteral("4006381333931"), true, true},
      {QStringLiteral("ABC"), false, true},
      {QString(32, u'9'), true, true},
      {QString(33, u'9'), false, true},
      {QStringLiteral("AB 12"), false, true},
      {QStringLiteral("AB_12"), false, true},
      {QStringLiteral("ABCD\n"), false, false},  // a final line break is not let through by `$`
      {QStringLiteral("a\tb"), false, false},
      {QStringLiteral("পণ্য"), false, false},
      {QStringLiteral("~ !Az09"), false, true},
      {QString(), false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isStorableBarcodeShape(c.text), c.barcode) << c.text.toStdString();
    EXPECT_EQ(isCode128Safe(c.text), c.code128) << c.text.toStdString();
  }
  // The same address twice means the pattern is built once and shared, not compiled for each call.
  EXPECT_EQ(&barcodeRe(), &barcodeRe());
}

}  // namespace
}  // namespace tavro
