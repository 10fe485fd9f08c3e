// How the vehicle records are read from server JSON: defaults, presence of the dealer-private prices,
// lenient date-times and lists, and what makes a record malformed.
#include "tavrolinde_mobile/src/net/vehicle_client.h"

#include <gtest/gtest.h>

namespace tavro {
namespace vehicle_client_test {

TEST(VehicleRecordsTest, ADetailWithoutItsUnitReadsEveryDefault) {
  // The media list holds three entries, an object, 7 and "x", and just the object comes through,
  // so a stray entry costs itself and not the whole list. The text "none" where a list of
  // documents belongs is likewise read as an empty list.
  const VehicleUnitDetailDto detail = VehicleUnitDetailDto::fromJson(
      Json{{"media", Json::array({Json{{"id", "med_1"}, {"is_cover", true}}, 7, "x"})}, {"documents", "none"}});
  EXPECT_EQ(detail.unit, VehicleUnitDto{});
  EXPECT_EQ(detail.unit.vehicleClass, QStringLiteral("car"));
  EXPECT_EQ(detail.unit.acquiredVia, QStringLiteral("purchase"));
  EXPECT_TRUE(detail.unit.negotiable);
  // The entry had just an id and is_cover, so the middle fields show the defaults, an empty text
  // and 0.
  EXPECT_EQ(detail.media, (QList<VehicleUnitMediaDto>{{QStringLiteral("med_1"), QString(), 0, true}}));
  EXPECT_TRUE(detail.documents.isEmpty());
  EXPECT_FALSE(detail.catalogImageUrl);
}

TEST(VehicleRecordsTest, DealerPricesTellAMissingKeyFromNull) {
  struct Case {
    const char *name;
    Json unit;
    // First whether the key was in the JSON, then its value. Null and a missing key both give no
    // value, so the flag is what tells them apart.
    VehiclePresentValue floor;
  };
  const QList<Case> cases = {
      {"left out", Json::object(), {false, std::nullopt}},
      {"null", Json{{"floor_price_paisa", nullptr}}, {true, std::nullopt}},
      {"a value", Json{{"floor_price_paisa", 150000}}, {true, 150000}},
      {"a real, truncated", Json{{"floor_price_paisa", 150000.9}}, {true, 150000}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VehicleUnitDto::fromJson(c.unit).floorPricePaisa, c.floor);
  }
}

TEST(VehicleRecordsTest, DateTimesAreLenientAndOtherTypesAreStrict) {
  // The offer is cut toward zero, so -90000.7 gives -90000; rounding down would give -90001.
  const VehicleLeadDto lead = VehicleLeadDto::fromJson(
      Json{{"id", "vld_1"}, {"offer_paisa", -90000.7}, {"created_at", 1735689600}, {"below_floor", true}});
  EXPECT_EQ(lead.offerPaisa, -90000);
  EXPECT_FALSE(lead.createdAt) << "a numeric date-time is absent";
  EXPECT_EQ(lead.leadType, QStringLiteral("message"));
  EXPECT_EQ(lead.source, QStringLiteral("walk_in"));
  EXPECT_EQ(lead.status, QStringLiteral("new"));

  const TestDriveBookingDto drive =
      TestDriveBookingDto::fromJson(Json{{"scheduled_at", "2025-03-08T15:30:00"}, {"created_at", "soon"}});
  EXPECT_EQ(drive.scheduledAt, QDateTime(QDate(2025, 3, 8), QTime(15, 30), Qt::LocalTime)) << "no offset: local time";
  EXPECT_FALSE(drive.createdAt);
  EXPECT_EQ(VehicleBookingDto::fromJson(Json::object()).outcome, QStringLiteral("pending"));

  // A present value of the wrong type throws, while a missing key takes its default. Numeric text
  // such as "100" is not converted.
  const QList<std::pair<const char *, Json>> malformed = {
      {"text as a number", Json{{"id", 5}}},
      {"a number as text", Json{{"price_paisa", "100"}}},
      {"a flag as text", Json{{"negotiable", "true"}}},
      {"a dealer price as text", Json{{"acquisition_cost_paisa", "1"}}},
  };
  for (const auto &[name, unit] : malformed) {
    EXPECT_THROW(VehicleUnitDto::fromJson(unit), VehicleDecodeError) << name;
  }
  EXPECT_THROW(VehicleLeadDto::fromJson(Json{{"below_floor", "yes"}}), VehicleDecodeError);
  // A documents value that is no list is forgiven, but a bad field inside a document object fails
  // the whole detail.
  EXPECT_THROW(VehicleUnitDetailDto::fromJson(Json{{"documents", Json::array({Json{{"status", 1}}})}}),
               VehicleDecodeError);
}

}  // namespace vehicle_client_test
}  // namespace tavro
