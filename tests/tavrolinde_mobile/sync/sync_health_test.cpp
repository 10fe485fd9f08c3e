// Reject error texts, rejection events and the sync health state; unit identity conflicts read back from a
// rejection's details.
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_mobile/src/state/unit_identity_conflict.h"
#include "tests/support/event_loop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Separates the reason key from the JSON details in an encoded reject error. 0x1F is ASCII's unit
// separator, a control character that JSON text has to escape, so it can't turn up raw inside the
// details.
const QChar kUs(0x1F);

TEST(RejectedRecords, RejectErrorTextsReadBackTheirReasonAndDetails) {
  EXPECT_EQ(encodeOutboxRejectError(QStringLiteral("already_voided")), QStringLiteral("rejected:already_voided"));
  // An empty object encodes exactly like no details at all: the text ends at the key, with no
  // separator after it.
  EXPECT_EQ(encodeOutboxRejectError(QStringLiteral("already_voided"), Json::object()),
            QStringLiteral("rejected:already_voided"));
  const QString withDetails = encodeOutboxRejectError(QStringLiteral("unit_already_in_stock"), Json{{"conflict", {{"a", 1}}}});
  EXPECT_EQ(withDetails, QStringLiteral("rejected:unit_already_in_stock") + kUs + QStringLiteral(R"({"conflict":{"a":1}})"));
  // Surrounding spaces are trimmed before the "rejected:" prefix is taken off, and the key ends at
  // the separator, so the JSON never becomes part of it.
  EXPECT_EQ(outboxRejectKey(QStringLiteral("  ") + withDetails), QStringLiteral("unit_already_in_stock"));
  EXPECT_EQ(outboxRejectDetails(withDetails), std::optional<Json>(Json{{"conflict", {{"a", 1}}}}));
  // Text without the prefix is a key in itself and comes back whole, only trimmed: " http_503 "
  // gives "http_503".
  EXPECT_EQ(outboxRejectKey(QStringLiteral("sale_in_progress")), QStringLiteral("sale_in_progress"));
  EXPECT_EQ(outboxRejectKey(QStringLiteral(" http_503 ")), QStringLiteral("http_503"));
  // Four ways to have no usable details: no separator, only blanks after it, JSON that doesn't
  // parse, and valid JSON that is an array instead of an object. Each must read as nullopt and not
  // throw.
  for (const QString &text : {QStringLiteral("rejected:x"), QStringLiteral("rejected:x") + kUs + QStringLiteral("  "),
                              QStringLiteral("rejected:x") + kUs + QStringLiteral("{not json"),
                              QStringLiteral("rejected:x") + kUs + QStringLiteral("[1,2]")}) {
    EXPECT_EQ(outboxRejectDetails(text), std::nullopt) << text.toStdString();
  }
}

TEST(RejectedRecords, EventsArriveLaterAndTheLastOneShowsUntilDismissed) {
  ProviderContainer container;
  EXPECT_EQ(container.read(lastRejectionProvider), std::nullopt);
  const auto controller = container.read(rejectedEventsControllerProvider);
  controller->add(RejectedRecord{QStringLiteral("sales"), QStringLiteral("forbidden"), std::nullopt});
  EXPECT_EQ(container.read(lastRejectionProvider), std::nullopt) << "never inside add()";
  // The event loop delivers the record, so the loop has to run before the provider shows it.
  ASSERT_TRUE(test::processEventsUntil([&] { return container.read(lastRejectionProvider).has_value(); }));
  EXPECT_EQ(container.read(lastRejectionProvider)->reason, QStringLiteral("forbidden"));
  // Dismissing also matters for the second wait below: with the first record still showing,
  // has_value() would hold at once and the wait would prove nothing about the second.
  dismissLastRejection(container);
  EXPECT_EQ(container.read(lastRejectionProvider), std::nullopt);
  controller->add(RejectedRecord{QStringLiteral("payments"), QStringLiteral("bad"), QStringLiteral("m")});
  ASSERT_TRUE(test::processEventsUntil([&] { return container.read(lastRejectionProvider).has_value(); }));
  EXPECT_EQ(container.read(lastRejectionProvider)->kind, QStringLiteral("payments"));
}

TEST(SyncHealth, BannerShowsForRefusedCredentialsEvenWithTheDatabaseClosed) {
  ProviderContainer container;
  // No workspace and no open database: nothing counts as failed.
  EXPECT_EQ(container.read(failedOutboxCountProvider), 0);
  auto subscription = container.listen(syncHealthBannerVisibleProvider, [](const auto &, const bool &) {});
  EXPECT_FALSE(container.read(syncHealthBannerVisibleProvider));
  // The flag is enough by itself, since the failed count is 0 here.
  container.set(syncAuthBrokenProvider, true);
  EXPECT_TRUE(container.read(syncHealthBannerVisibleProvider));
}

TEST(UnitIdentityConflicts, DetailsThatDoNotNameAUnitGiveNoConflict) {
  // Each entry breaks a different condition: no conflict at all, a field name that isn't accepted
  // ("vin"), a unit id that is blank once trimmed, and a conflict that is a string where an object
  // is needed.
  const Json bad[] = {Json::object(),
                      Json{{"conflict", {{"field", "vin"}, {"value", "X"}, {"unit_id", "u"}}}},
                      Json{{"conflict", {{"field", "imei"}, {"value", "35"}, {"unit_id", "  "}}}},
                      Json{{"conflict", "imei"}}};
  for (const Json &details : bad) EXPECT_EQ(UnitIdentityConflict::fromDetails(details), std::nullopt) << details.dump();
  EXPECT_EQ(UnitIdentityConflict::fromDetails(std::nullopt), std::nullopt);
}

TEST(UnitIdentityConflicts, CopyNamesTheClashInBothLanguages) {
  // The padded value checks trimming: the conflict holds the bare digits, and the headline prints
  // those.
  const Json details{{"conflict",
                      {{"field", "imei"}, {"value", " 356938035643809 "}, {"unit_id", "pu_1"}, {"product_name", "Galaxy A15"},
                       {"status", "rma_out"}, {"received_at", 1700000000}}}};
  const auto conflict = UnitIdentityConflict::fromDetails(details);
  ASSERT_TRUE(conflict);
  EXPECT_EQ(conflict->value, QStringLiteral("356938035643809"));
  EXPECT_EQ(conflict->toJson()["received_at"], 1700000000);
  // A key the details lacked is left out of the JSON, not written as null.
  EXPECT_FALSE(conflict->toJson().contains("product_id"));
  const UnitConflictCopy english = formatUnitIdentityConflict(*conflict, BusinessVertical::gadget, false);
  // 1700000000 is 14 Nov 2023, 22:13:20 UTC, yet the copy says 15 Nov: the day is taken in a zone
  // ahead of UTC, not from the UTC date.
  EXPECT_EQ(english.headline, QStringLiteral("IMEI 356938035643809 is already recorded on Galaxy A15 and is out at the "
                                             "service centre, received 15 Nov."));
  const UnitConflictCopy bengali = formatUnitIdentityConflict(*conflict, BusinessVertical::gadget, true);
  // Only the wording and the month name change with the language; the IMEI, the product name and
  // the digits of the day stay as they are.
  EXPECT_EQ(bengali.headline, QStringLiteral("আইএমইআই 356938035643809 ইতিমধ্যে Galaxy A15-এ নথিভুক্ত এবং সার্ভিস সেন্টারে "
                                             "পাঠানো আছে, 15 নভে তারিখে গৃহীত।"));

  // Filled by hand with just field, value and unit id. The headline then has no product or date
  // clause and reads "already in stock".
  UnitIdentityConflict serial;
  serial.field = UnitIdentityField::serial;
  serial.value = QStringLiteral("MA3");
  serial.unitId = QStringLiteral("v1");
  // The vertical picks the label for a serial, here "Chassis/VIN", which the detail text repeats
  // in lower case.
  const UnitConflictCopy motors = formatUnitIdentityConflict(serial, BusinessVertical::motors, false);
  EXPECT_EQ(motors.headline, QStringLiteral("Chassis/VIN MA3 is already in stock."));
  EXPECT_EQ(motors.detail, QStringLiteral("If this is a different device, check the chassis/vin on the box. If it is the "
                                          "same one, it is already received — nothing to do."));
  // Days below ten keep their leading zero, and September is shortened to four letters.
  EXPECT_EQ(formatUnitConflictDate(QDateTime(QDate(2024, 9, 3), QTime(1, 0), Qt::UTC), false),
            std::optional<QString>(QStringLiteral("03 Sept")));
  EXPECT_EQ(formatUnitConflictDate(std::nullopt, false), std::nullopt);
}

}  // namespace
}  // namespace tavro
