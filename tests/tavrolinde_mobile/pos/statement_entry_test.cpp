/*
 * Parses short JSON objects through StatementEntry::fromJson and checks which of two rival keys
 * wins, what stands in for a missing one, and how a time becomes a UTC instant. Both tests go
 * through read, which turns a JSON text into an entry. Input that yields no entry is checked on
 * fromJson directly.
 */
#include "tavrolinde_mobile/src/pos/statement_entry.h"

#include <gtest/gtest.h>

namespace tavro::statement_entry_test {

// Dereferences both the parsed JSON and the entry without a check, so the text must be valid JSON
// that fromJson accepts.
StatementEntry read(const char *json) { return *StatementEntry::fromJson(*parseJson(std::string_view(json))); }

TEST(StatementEntryRead, TakesTheFirstKeyPresentAndDefaults) {
  // Both keys of a pair are present with different values, so each result shows which was read:
  // delta_minor -15000 beats amount_minor 1.
  const StatementEntry first = read(
      R"({"type":"settlement","kind":"sale","ref":"R-1","sale_no":"S-9","delta_minor":-15000,"amount_minor":1,
          "running_balance_minor":-45000,"balance_after_minor":2,"at":"2024-03-04T19:00:00Z","created_at":1})");
  EXPECT_EQ(first.type, QStringLiteral("settlement"));
  EXPECT_EQ(first.reference, QStringLiteral("R-1"));
  EXPECT_EQ(first.amountMinor, -15000);
  EXPECT_EQ(first.runningBalanceMinor, -45000);
  EXPECT_EQ(first.at, QDateTime(QDate(2024, 3, 4), QTime(19, 0), Qt::UTC));
  EXPECT_TRUE(first.isSettlement());

  // A null "at" counts as absent, so created_at is read: 1709578800 seconds is 19:00 UTC on 4
  // March 2024.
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
  EXPECT_EQ(read(R"({"at":"yesterday"})").at.toMSecsSinceEpoch(), 0) << "unreadable text: the epoch";
  EXPECT_FALSE(StatementEntry::fromJson(Json::array()).has_value());
}

TEST(StatementEntryRead, SecondsAndMillisecondsMeetAtOneInstantAndNoTimeIsTheEpoch) {
  const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
  EXPECT_EQ(read(R"({"at":1700000000})").at, instant);
  EXPECT_EQ(read(R"({"at":1700000000000})").at, instant);
  // The fraction of a second is dropped, not rounded up to the next second.
  EXPECT_EQ(read(R"({"created_at":1700000000.9})").at, instant);
  // 99,999,999,999 is still seconds; 100,000,000,000 is already milliseconds.
  EXPECT_EQ(read(R"({"at":99999999999})").at.toMSecsSinceEpoch(), 99'999'999'999'000);
  EXPECT_EQ(read(R"({"at":100000000000})").at.toMSecsSinceEpoch(), 100'000'000'000);
  const StatementEntry undated = read(R"({"id":"st_9","method":"bkash"})");
  EXPECT_EQ(undated.at, QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
  // QDateTime compares instants, so the equality above would also hold for a local time; the time
  // spec needs its own check.
  EXPECT_EQ(undated.at.timeSpec(), Qt::UTC);
  EXPECT_EQ(undated.id, QStringLiteral("st_9"));
  EXPECT_EQ(undated.method, QStringLiteral("bkash"));
  EXPECT_EQ(read(R"({"kind":"settlement"})").method, std::nullopt);
  EXPECT_TRUE(read(R"({"kind":"settlement"})").isSettlement());
}

}  // namespace tavro::statement_entry_test
