#include "tavrolinde_mobile/src/pos/statement_entry.h"

#include <gtest/gtest.h>

namespace tavro::statement_entry_test {

StatementEntry read(const char *json) { return *StatementEntry::fromJson(*parseJson(std::string_view(json))); }

TEST(StatementEntryRead, TakesTheFirstKeyPresentAndDefaults) {
  const StatementEntry first = read(
      R"({"type":"settlement","kind":"sale","ref":"R-1","sale_no":"S-9","delta_minor":-15000,"amount_minor":1,
          "running_balance_minor":-45000,"balance_after_minor":2,"at":"2024-03-04T19:00:00Z","created_at":1})");
  EXPECT_EQ(first.type, QStringLiteral("settlement"));
  EXPECT_EQ(first.reference, QStringLiteral("R-1"));
  EXPECT_EQ(first.amountMinor, -15000);
  EXPECT_EQ(first.runningBalanceMinor, -45000);
  EXPECT_EQ(first.at, QDateTime(QDate(2024, 3, 4), QTime(19, 0), Qt::UTC));
  EXPECT_TRUE(first.isSettlement());

  const StatementEntry fallback =
      read(R"({"kind":"refund_credit","settlement_no":"ST-3","amount_minor":500,"balance_after_minor":-100,
               "at":null,"created_at":1709578800})");
  EXPECT_EQ(fallback.type, QStringLiteral("refund_credit"));
  EXPECT_EQ(fallback.reference, QStringLiteral("ST-3"));
  EXPECT_EQ(fallback.amountMinor, 500);
  EXPECT_EQ(fallback.runningBalanceMinor, -100);
  EXPECT_EQ(fallback.at, QDateTime(QDate(2024, 3, 4), QTime(19, 0), Qt::UTC));
  EXPECT_TRUE(fallback.isSettlement());

  const StatementEntry bare = read(R"({"created_at":1709578800000})");
  EXPECT_EQ(bare.type, QStringLiteral("sale"));
  EXPECT_TRUE(bare.reference.isEmpty());
  EXPECT_FALSE(bare.isSettlement());
  EXPECT_EQ(bare.at, QDateTime(QDate(2024, 3, 4), QTime(19, 0), Qt::UTC)) << "milliseconds above 10^12";
  EXPECT_FALSE(read(R"({"at":"yesterday"})").at.isValid());
  EXPECT_FALSE(StatementEntry::fromJson(Json::array()).has_value());
}

}  // namespace tavro::statement_entry_test
