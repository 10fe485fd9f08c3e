/*
 * Pins how one import row turns into wire JSON or a single issue, how money cells are read, and
 * which English and Bengali texts go with an issue. The first test flattens either outcome of
 * coerceImportRow to a string, so one table covers accepted and refused rows. The later tests take
 * the parts separately: importMoneyCell alone, the issue texts, a whole list of rows with its
 * indexed issues, and the pack echo. No test shares state with another, so they can run in any
 * order.
 */
#include "tavrolinde_mobile/src/state/product_import_rows.h"

#include <gtest/gtest.h>

#include <optional>

namespace tavro::product_import_rows_test {

// Starts from a row that coerces without an issue, so each case spells out just the cells it is
// about. A cell can be replaced or added but not removed; pass "" for a blank one, or build an
// ImportRow directly when the column must be absent.
ImportRow row(std::initializer_list<std::pair<const char *, const char *>> cells) {
  ImportRow result{{QStringLiteral("name"), QStringLiteral("Napa")}, {QStringLiteral("mrp_minor"), QStringLiteral("120")},
                   {QStringLiteral("selling_price_minor"), QStringLiteral("100")}};
  // insert replaces the value under an existing key, so {"mrp_minor", ""} blanks the default 120.
  // Column names must stay Latin-1, while values are decoded as UTF-8 because some hold Bengali
  // text or the ৳ sign.
  for (const auto &[column, value] : cells) result.insert(QString::fromLatin1(column), QString::fromUtf8(value));
  return result;
}

// Reduces both alternatives of the coerced result to one comparable string. The "issue " prefix
// keeps a refusal from ever matching a JSON object, which starts with a brace.
std::string wire(const ImportRow &r) {
  const ImportCoercedRow coerced = coerceImportRow(r);
  if (const auto *issue = std::get_if<ImportRowIssue>(&coerced)) return "issue " + issue->toString().toStdString();
  return std::get<Json>(coerced).dump();
}

// Compares the dumped text rather than parsed JSON, so key order counts as well as values: a Json
// type that sorted its keys would fail here.
TEST(ProductImportCoerce, WireRowsByteForByte) {
  struct Case {
    ImportRow row;
    // Either the exact JSON or "issue " plus the issue's toString, which shows the code and its
    // second field, or null when that field is empty.
    std::string json;
  };
  // Blank optional cells drop out of the JSON, but a blank name stays as "". Pack 3x10 gives
  // pack_size 30 and box, strip and piece levels; 1x10 gives 10 with no box level; 30's gives 30
  // with no hierarchy. The cap applies to the whole pack: 10000000001 × 100 = 1000000000100 is
  // refused, while 10000000000 × 100 lands exactly on 1000000000000 and passes. An unreadable
  // reorder_level is left out without refusing the row.
  const QList<Case> cases = {
      {row({}), R"({"name":"Napa","mrp_minor":120,"selling_price_minor":100})"},
      // Every key, given in another column order, comes out in the wire order.
      {ImportRow{{"rx_required", "yes"}, {"is_antibiotic", "0"}, {"reorder_level", "+5"}, {"selling_price_per_piece_minor", "3"},
                 {"mrp_minor", "900"}, {"pack_size", "3x10"}, {"ncd_class", "B"}, {"base_uom", "tablet"},
                 {"manufacturer", "Beximco"}, {"dosage_form", "Tablet"}, {"strength", "500 mg"}, {"generic_name", "Paracetamol"},
                 {"name_bn", QStringLiteral("নাপা")}, {"sku", "N-1"}, {"name", "Napa"}, {"brand", "ignored"}},
       R"({"name":"Napa","sku":"N-1","name_bn":"নাপা","generic_name":"Paracetamol","strength":"500 mg","dosage_form":"Tablet",)"
       R"("manufacturer":"Beximco","base_uom":"tablet","ncd_class":"B","pack_size":30,)"
       R"("uom_hierarchy_json":"{\"product_id\":\"\",\"base_uom\":\"piece\",\"levels\":[{\"name\":\"box\",\"contains_uom\":\"strip\",\"conversion_factor\":3},{\"name\":\"strip\",\"contains_uom\":\"piece\",\"conversion_factor\":10},{\"name\":\"piece\"}]}",)"
       R"("mrp_minor":900,"selling_price_per_piece_minor":3,"reorder_level":5,"is_antibiotic":false,"rx_required":true})"},
      {ImportRow{{"name", ""}, {"selling_price_minor", "1"}}, R"({"name":"","selling_price_minor":1})"},
      // Money cells read as the form reads amounts; one it would refuse refuses the row, naming the column.
      {row({{"mrp_minor", "120.50"}}), "issue ImportRowIssue(ImportRowIssueCode.moneyFraction, mrp_minor)"},
      {row({{"mrp_minor", "1,200"}, {"reorder_level", "৳5"}}), R"({"name":"Napa","mrp_minor":1200,"selling_price_minor":100})"},
      {row({{"mrp_minor", ""}}), R"({"name":"Napa","selling_price_minor":100})"},
      {row({{"mrp_minor", "99999999999999999999"}}), "issue ImportRowIssue(ImportRowIssueCode.moneyOverCap, mrp_minor)"},
      {row({{"selling_price_per_piece_minor", "abc"}}),
       "issue ImportRowIssue(ImportRowIssueCode.moneyUnreadable, selling_price_per_piece_minor)"},
      {row({{"selling_price_minor", "-100"}}), "issue ImportRowIssue(ImportRowIssueCode.moneyNegative, selling_price_minor)"},
      // A piece price within the cap whose pack price is above it, as the form refuses it.
      {row({{"selling_price_minor", ""}, {"pack_size", "10x10"}, {"selling_price_per_piece_minor", "10000000001"}}),
       "issue ImportRowIssue(ImportRowIssueCode.moneyOverCap, selling_price_per_piece_minor)"},
      {row({{"selling_price_minor", ""}, {"pack_size", "10x10"}, {"selling_price_per_piece_minor", "10000000000"}}),
       R"({"name":"Napa","pack_size":100,"uom_hierarchy_json":"{\"product_id\":\"\",\"base_uom\":\"piece\",\"levels\":[{\"name\":\"box\",\"contains_uom\":\"strip\",\"conversion_factor\":10},{\"name\":\"strip\",\"contains_uom\":\"piece\",\"conversion_factor\":10},{\"name\":\"piece\"}]}","mrp_minor":120,"selling_price_per_piece_minor":10000000000})"},
      {row({{"is_antibiotic", "YES"}, {"rx_required", "Y"}}),
       R"({"name":"Napa","mrp_minor":120,"selling_price_minor":100,"is_antibiotic":true,"rx_required":false})"},
      {row({{"is_antibiotic", ""}, {"rx_required", "True"}}), R"({"name":"Napa","mrp_minor":120,"selling_price_minor":100,"rx_required":true})"},
      {row({{"dosage_form", ""}, {"form", "Tablet"}}), R"({"name":"Napa","dosage_form":"Tablet","mrp_minor":120,"selling_price_minor":100})"},
      {row({{"form", "Syrup"}}), R"({"name":"Napa","dosage_form":"Syrup","mrp_minor":120,"selling_price_minor":100})"},
      {row({{"pack_size", "1x10"}}),
       R"({"name":"Napa","pack_size":10,"uom_hierarchy_json":"{\"product_id\":\"\",\"base_uom\":\"piece\",\"levels\":[{\"name\":\"strip\",\"contains_uom\":\"piece\",\"conversion_factor\":10},{\"name\":\"piece\"}]}","mrp_minor":120,"selling_price_minor":100})"},
      {row({{"pack_size", "30's"}}), R"({"name":"Napa","pack_size":30,"mrp_minor":120,"selling_price_minor":100})"},
      {row({{"pack_size", "1 Bot"}}), R"({"name":"Napa","pack_size":1,"mrp_minor":120,"selling_price_minor":100})"},
      {row({{"pack_size", "100ML"}}), R"({"name":"Napa","pack_size":1,"mrp_minor":120,"selling_price_minor":100})"},
      // The pack is checked before the prices: an unreadable pack is the row's one issue.
      {row({{"pack_size", "three boxes"}, {"selling_price_minor", ""}}),
       "issue ImportRowIssue(ImportRowIssueCode.packUnreadable, three boxes)"},
      {row({{"selling_price_per_piece_minor", "9"}}), "issue ImportRowIssue(ImportRowIssueCode.priceBoth, null)"},
      {row({{"selling_price_minor", "100.5"}}), "issue ImportRowIssue(ImportRowIssueCode.moneyFraction, selling_price_minor)"},
      {row({{"selling_price_minor", " "}}), "issue ImportRowIssue(ImportRowIssueCode.priceMissing, null)"},
  };
  for (const Case &c : cases) EXPECT_EQ(wire(c.row), c.json);
}

TEST(ProductImportCoerce, MoneyCellsReadAsTheFormReadsAmounts) {
  // A cell has three outcomes: an amount, a refusal code, or neither when it is blank. No case has
  // both set.
  struct Case {
    const char *cell;
    std::optional<qint64> paisa;
    std::optional<ImportRowIssueCode> refused;
  };
  using Code = ImportRowIssueCode;
  // The value decides, not the spelling: 110.00 and 1.1e3 are whole, so they read as 110 and 1100.
  // The sign is judged before the fraction, which is why -0.5 is moneyNegative, yet -0 reads as 0.
  // The cap of 1000000000000 is inclusive. Outer spaces are trimmed, but an inner one, as in "1
  // 000", makes the cell unreadable. An exponent too long for a 64-bit integer must still come out
  // as moneyOverCap.
  const QList<Case> cases = {
      {"110.00", 110, {}},
      {"1,100", 1100, {}},
      {"১১০০", 1100, {}},
      {"১,১০০.০০", 1100, {}},
      {"1380.0", 1380, {}},
      {"1.1e3", 1100, {}},
      {"1.38E+3", 1380, {}},
      {" 7 ", 7, {}},
      {"+5", 5, {}},
      {"0", 0, {}},
      {"-0", 0, {}},
      {"007", 7, {}},
      {"1000000000000", 1000000000000, {}},
      {"", {}, {}},
      {"1000000000001", {}, Code::moneyOverCap},
      {"1e13", {}, Code::moneyOverCap},
      {"1e+21", {}, Code::moneyOverCap},
      {"99999999999999999999", {}, Code::moneyOverCap},
      {"1e999999999999999999999", {}, Code::moneyOverCap},
      {"-5", {}, Code::moneyNegative},
      {"-0.5", {}, Code::moneyNegative},
      {"120.50", {}, Code::moneyFraction},
      {"0.5", {}, Code::moneyFraction},
      {"1.5e-7", {}, Code::moneyFraction},
      {"abc", {}, Code::moneyUnreadable},
      {"Tk 100", {}, Code::moneyUnreadable},
      {"100৳", {}, Code::moneyUnreadable},
      {"12.3.4", {}, Code::moneyUnreadable},
      {"1e", {}, Code::moneyUnreadable},
      {"1 000", {}, Code::moneyUnreadable},
      {".", {}, Code::moneyUnreadable},
  };
  for (const Case &c : cases) {
    const ImportMoneyCell read = importMoneyCell(QString::fromUtf8(c.cell));
    EXPECT_EQ(read.paisa, c.paisa) << c.cell;
    // Checked along with paisa so that a blank cell, with both empty, can't be confused with a
    // refused one.
    EXPECT_EQ(read.refused, c.refused) << c.cell;
  }
}

TEST(ProductImportCoerce, RefusedMoneyIsToldWithTheFormsOwnWords) {
  // For money codes the issue's second field carries the column and the third the cell as typed,
  // and the text quotes both.
  const auto text = [](ImportRowIssueCode code, const char *cell, bool bn) {
    return importRowIssueText({code, QStringLiteral("mrp_minor"), QString::fromUtf8(cell)}, bn);
  };
  using Code = ImportRowIssueCode;
  EXPECT_EQ(text(Code::moneyUnreadable, "abc", false), QStringLiteral("mrp_minor: “abc” — Price must be a non-negative number."));
  EXPECT_EQ(text(Code::moneyNegative, "-5", true), QStringLiteral("mrp_minor: “-5” — দাম অঋণাত্মক সংখ্যা হতে হবে।"));
  // The limit is told in taka although the cell is in paisa: 1000000000000 paisa / 100 = Tk
  // 10000000000.
  EXPECT_EQ(text(Code::moneyOverCap, "1e13", false), QStringLiteral("mrp_minor: “1e13” — Price too large (max Tk 10000000000)."));
  EXPECT_EQ(text(Code::moneyOverCap, "1e13", true), QStringLiteral("mrp_minor: “1e13” — দাম অনেক বড় (সর্বোচ্চ ৳ 10000000000)।"));
  EXPECT_EQ(text(Code::moneyFraction, "120.50", false),
            QStringLiteral("mrp_minor: “120.50” is not a whole number of paisa — money columns are in paisa (Tk 100 = 10000)"));
  EXPECT_EQ(text(Code::moneyFraction, "120.50", true),
            QStringLiteral("mrp_minor: “120.50” পূর্ণ পয়সা নয় — টাকার কলামগুলো পয়সায় (১০০ টাকা = 10000)"));
}

TEST(ProductImportCoerce, ListsKeepFileOrderAndIndexIssues) {
  // Rows 1 and 3 are refused, for an unreadable pack and a missing price; rows 0 and 2 pass.
  const ImportCoercedRows coerced =
      coerceImportRows({row({}), row({{"pack_size", "?"}}), row({{"name", "Ace"}}), row({{"selling_price_minor", ""}})});
  // ASSERT stops the test here on a wrong size, since the next line indexes rows[1].
  ASSERT_EQ(coerced.rows.size(), 2);
  // Accepted rows are packed together, so rows[1] is input row 2. Issue keys, by contrast, are
  // zero-based positions in the input list.
  EXPECT_EQ(coerced.rows[1]["name"], "Ace");
  // The parentheses keep the macro from splitting its argument at the comma inside the braces.
  EXPECT_EQ(coerced.issues.keys(), (QList<int>{1, 3}));
  // For packUnreadable the second field holds the pack cell itself, not a column name, and the
  // third stays empty.
  EXPECT_EQ(coerced.issues.value(1), (ImportRowIssue{ImportRowIssueCode::packUnreadable, QStringLiteral("?"), std::nullopt}));
}

TEST(ProductImportCoerce, PackEchoAndIssueTexts) {
  // The echo gives the total first, then the factors: 3 × 10 = 30. With a factor of 1, as in 1x10,
  // the total stands alone.
  EXPECT_EQ(importPackEcho(QStringLiteral(" 3x10 ")), QStringLiteral("30 (3×10)"));
  EXPECT_EQ(importPackEcho(QStringLiteral("30's")), QStringLiteral("30"));
  EXPECT_EQ(importPackEcho(QStringLiteral("1x10")), QStringLiteral("10"));
  EXPECT_EQ(importPackEcho(QStringLiteral("box of many")), QStringLiteral("?"));
  // A blank cell echoes as empty, distinct from the "?" of an unreadable one. QString equality
  // treats null and empty alike, so either would pass.
  EXPECT_EQ(importPackEcho(QStringLiteral("  ")), QString());

  const ImportRowIssue pack{ImportRowIssueCode::packUnreadable, QStringLiteral("3 boxes"), std::nullopt};
  EXPECT_EQ(importRowIssueText(pack, false),
            QStringLiteral("pack_size: can’t read “3 boxes” — write it as on the invoice (3x10, 30's, 1 Bot, 100ML)"));
  EXPECT_EQ(importRowIssueText(pack, true),
            QStringLiteral("pack_size: “3 boxes” পড়া গেল না — ইনভয়েসে যেভাবে আছে সেভাবে লিখুন (3x10, 30's, 1 Bot, 100ML)"));
  // Price issues concern two columns at once, so both optional fields are empty and the text names
  // the columns itself.
  EXPECT_EQ(importRowIssueText({ImportRowIssueCode::priceBoth, std::nullopt, std::nullopt}, false),
            QStringLiteral("price: this row has both selling_price_minor and selling_price_per_piece_minor — keep one"));
  EXPECT_EQ(importRowIssueText({ImportRowIssueCode::priceMissing, std::nullopt, std::nullopt}, true),
            QStringLiteral("দাম: selling_price_minor (পুরো প্যাক) বা selling_price_per_piece_minor (একটি পিস) লাগবে"));
}

}  // namespace tavro::product_import_rows_test
