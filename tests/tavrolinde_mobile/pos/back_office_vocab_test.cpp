/*
 * Checks the wording and column choices of the back office as pure functions, with no server or
 * stored state. Stock movements and receipt purposes are first read from JSON by fromJson, which
 * skips values of the wrong type, and the results are then turned into labels, routes and one-line
 * summaries. The register tests cover which columns a business vertical gets and how a day's cash
 * movement is summed.
 */
#include <gtest/gtest.h>

#include "tavrolinde_mobile/src/pos/cash_receipt_vocab.h"
#include "tavrolinde_mobile/src/pos/movement_reasons.h"
#include "tavrolinde_mobile/src/pos/register_columns.h"

namespace tavro::back_office_vocab_test {

// The parse result is dereferenced without a check, so the text passed in must be valid JSON.
StockMovementReason reasonOf(const char *json) { return StockMovementReason::fromJson(*parseJson(std::string_view(json))); }

TEST(MovementReasons, Labels) {
  struct Case {
    const char *json;
    bool bengali;
    const char *label;
  };
  // The code and its sub-reason are joined by a dash. A code without a Bengali label is made
  // readable from its own text, "bulk_import" giving "Bulk import", while "__" has no words in it
  // and is shown as it stands. A sub-reason without a code, or a code that is not text, gives an
  // empty label.
  const Case cases[] = {
      {R"({"reason_code":"write_off","reason_sub":"expired"})", false, "Write-off — Expired"},
      {R"({"reason_code":"write_off","reason_sub":"expired"})", true, "রাইট-অফ — মেয়াদোত্তীর্ণ"},
      {R"({"reason_code":"adjust","reason_sub":"count_fix"})", false, "Manual adjustment — Count fix"},
      {R"({"reason_code":"bulk_import"})", true, "Bulk import"},
      {R"({"reason_code":"__"})", false, "__"},
      {R"({"reason_sub":"expired"})", false, ""},
      {R"({"reason_code":7})", false, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(movementReasonDisplay(c.bengali, reasonOf(c.json)).reasonLabel, QString::fromUtf8(c.label)) << c.json;
  }
}

TEST(MovementReasons, ReferenceNoteAndSummary) {
  MovementReasonDisplay labelled =
      movementReasonDisplay(false, reasonOf(R"({"reason_code":"sale","reason_ref":"sal_1","reason_ref_label":"INV-7"})"));
  // The readable label wins over the raw reference "sal_1".
  EXPECT_EQ(labelled.reference, QStringLiteral("INV-7"));
  EXPECT_EQ(movementReasonDisplay(false, reasonOf(R"({"reason_ref":"   "})")).reference, QStringLiteral("—"));

  MovementReasonDisplay old = movementReasonDisplay(false, reasonOf(R"({"reason":"  counted twice "})"));
  EXPECT_EQ(old.note, QStringLiteral("counted twice"));
  // The empty label and the placeholder dash for the reference are left out of the summary, so
  // only the note remains.
  EXPECT_EQ(old.oneLine(), "counted twice");
  // The free-text reason becomes the note only when there is no reason_code key; here the key is
  // present, though empty, so "x" is ignored.
  EXPECT_FALSE(movementReasonDisplay(false, reasonOf(R"({"reason_code":"","reason":"x"})")).note);
  EXPECT_EQ(movementReasonDisplay(false, reasonOf("{}")).oneLine(), "—");
  EXPECT_EQ(movementReasonDisplay(false, reasonOf(R"({"reason_code":"sale","reason_ref_label":"INV-7","reason_note":"n"})"))
                .oneLine(),
            "Sale  ·  INV-7  ·  n");
}

TEST(MovementReasons, SourceDocuments) {
  // The reference is encoded as one segment, so its slash and space cannot alter the route.
  EXPECT_EQ(movementRefRoute(reasonOf(R"({"reason_ref":"grn/1 a","reason_ref_kind":"grn"})")),
            QStringLiteral("/home/purchasing/receipts/grn%2F1%20a"));
  EXPECT_EQ(movementRefRoute(reasonOf(R"({"reason_ref":"ord_1","reason_ref_kind":"order"})")),
            QStringLiteral("/home/orders/ord_1"));
  // A route needs both a kind that has a page and a reference; each of these two lacks one of
  // them.
  EXPECT_FALSE(movementRefRoute(reasonOf(R"({"reason_ref":"x","reason_ref_kind":"shift"})")));
  EXPECT_FALSE(movementRefRoute(reasonOf(R"({"reason_ref_kind":"grn"})")));
  EXPECT_EQ(movementRefOpenLabel(true, QStringLiteral("supplier_return")), "সরবরাহকারী ফেরত দেখুন");
  EXPECT_EQ(movementRefOpenLabel(false, std::nullopt), "View document");
}

TEST(CashReceiptVocab, MethodsAndPurposes) {
  // The two method lists differ: "other" can pay an expense but cannot receive cash.
  EXPECT_TRUE(isExpensePaidFromMethod(QStringLiteral("other")));
  EXPECT_FALSE(isCashReceiptMethod(QStringLiteral("other")));
  EXPECT_TRUE(isCashReceiptMethod(QStringLiteral("bank")));
  EXPECT_EQ(cashReceiptMethodLabel(QStringLiteral("nagad"), true), "নগদ (Nagad)");
  EXPECT_EQ(cashReceiptMethodLabel(QStringLiteral("cheque"), true), "Cheque");
  EXPECT_EQ(builtinCashReceiptPurposeLabel(QString(), false), "");
  EXPECT_EQ(builtinCashReceiptPurposeLabel(QStringLiteral("supplier_cash_back"), false), "Supplier cash back");
  // The prefix alone is not an id; at least one character must follow it.
  EXPECT_FALSE(isCustomCashReceiptPurposeId(QStringLiteral("csrp_")));
  EXPECT_TRUE(isCustomCashReceiptPurposeId(QStringLiteral("csrp_x")));

  const CashReceiptPurposes read = CashReceiptPurposes::fromJson(*parseJson(std::string_view(
      R"({"builtin":["owner_capital",4],"custom":[{"name":"No id"},{"id":"csrp_1"},7]})")));
  EXPECT_EQ(read.builtin, QStringList{QStringLiteral("owner_capital")});
  // An entry without an id is dropped, while one without a name is kept with an empty name.
  EXPECT_EQ(read.custom, (QList<CashReceiptPurposes::Custom>{{QStringLiteral("csrp_1"), QString()}}));
  EXPECT_EQ(CashReceiptPurposes::fromJson(*parseJson(std::string_view(R"({"builtin":"x"})"))), CashReceiptPurposes{});
}

TEST(RegisterColumns, ByVertical) {
  // Without a vertical the daily register has 16 columns, and motors gets that same list.
  EXPECT_EQ(dailyRegisterColumnsFor(std::nullopt).size(), 16);
  EXPECT_EQ(dailyRegisterColumnsFor(BusinessVertical::motors), dailyRegisterColumnsFor(std::nullopt));
  struct Case {
    BusinessVertical vertical;
    qsizetype count;
    bool warranty, category, packSize;
  };
  const Case cases[] = {{BusinessVertical::virarozi, 11, false, false, true},
                        {BusinessVertical::supermarket, 12, false, true, true},
                        {BusinessVertical::gadget, 12, true, true, false},
                        {BusinessVertical::motors, 11, true, false, false}};
  // The count is checked beside the three flags, so a column added or lost elsewhere in the list
  // fails too.
  for (const Case &c : cases) {
    const QStringList columns = bulkPriceColumnsFor(c.vertical);
    EXPECT_EQ(columns.size(), c.count);
    EXPECT_EQ(columns.contains(QStringLiteral("warranty_days")), c.warranty);
    EXPECT_EQ(columns.contains(QStringLiteral("category")), c.category);
    EXPECT_EQ(columns.contains(QStringLiteral("pack_size")), c.packSize);
  }
  EXPECT_EQ(bulkPriceColumnsFor(BusinessVertical::gadget).first(), "name");
  EXPECT_EQ(bulkPriceColumnsFor(BusinessVertical::gadget).last(), "warranty_days");
  const QHash<QString, qint64> row{{QStringLiteral("sales_collected_minor"), 5000},
                                   {QStringLiteral("due_collected_minor"), 1000},
                                   {QStringLiteral("other_receipts_minor"), 0},
                                   {QStringLiteral("supplier_paid_minor"), 2000},
                                   {QStringLiteral("expenses_minor"), 500},
                                   {QStringLiteral("refunds_minor"), 900}};
  // Receipts are 5000 + 1000 + 0 = 6000 and payments 2000 + 500 = 2500, which leaves 3500. The 900
  // of refunds is not subtracted; with it the result would be 2600.
  EXPECT_EQ(dailyRegisterCashMovement(row), 3500);
  // Missing amounts count as zero, so an empty row needs no special handling by the caller.
  EXPECT_EQ(dailyRegisterCashMovement({}), 0);
}

}  // namespace tavro::back_office_vocab_test
