// The detail sheet opened from a row: the IP only for owners and admins while the device shows for all, the
// changes and the raw record (indented, secrets masked, shown and hidden), an entry without a diff, a diff
// that is not JSON, and a target without an id.
#include "tests/tavrolinde_mobile/screens/activity/activity_test_support.h"

#include <gtest/gtest.h>

namespace tavro::activity_test {
namespace {

// These tests feed the screen one activity entry through the rig's server, click its row and read
// the detail sheet that opens. Each test builds an entry with entryJson, whose defaults can be
// overridden field by field, and hands it to the fixture's openEntry. After that the sheet's
// widgets are looked up by object name and their texts compared. Every entry here carries this one
// time, 04:00 UTC on 9 June 2026, in seconds.
const qint64 kAt = QDateTime(QDate(2026, 6, 9), QTime(4, 0), Qt::UTC).toSecsSinceEpoch();

class ActivityDetailTest : public ::testing::Test {
 protected:
  // The route has to be in place before the screen opens, because the first load asks for it. The
  // row is found by the entry's id ("e1" gives "activity-row-e1"), so the entry must carry a
  // string id. A failed ASSERT returns from this helper only, and the calling test still runs on.
  void openEntry(ActivityRig &rig, const Json &entry) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/activity"), okData(pageJson({entry}, nullptr, false)));
    rig.openScreen();
    ASSERT_TRUE(rig.waitLoaded());
    const QString row = QStringLiteral("activity-row-") + QString::fromStdString(entry["id"].get<std::string>());
    ASSERT_TRUE(rig.shows(row));
    QTest::mouseClick(rig.visible(row), Qt::LeftButton);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("activity-detail-sheet")); }));
    rig.settle(40);
  }
  // The texts of the "What changed" entries: label and shown value.
  QStringList changes(ActivityRig &rig) {
    // A missing box gives an empty list, so a comparison in the test fails instead of a null
    // pointer being followed.
    QStringList shown;
    QWidget *box = rig.visible(QStringLiteral("activity-detail-changes"));
    if (!box) return shown;
    for (QWidget *entry : box->findChildren<QWidget *>()) {
      // findChildren goes down through all levels, so it also returns the label, value and hint
      // widgets, which share the entries' name prefix. Without the suffix checks they would be
      // taken for entries of their own.
      if (!entry->objectName().startsWith(QLatin1String("activity-detail-change-")) || entry->objectName().endsWith(QLatin1String("label")) ||
          entry->objectName().endsWith(QLatin1String("value")) || entry->objectName().endsWith(QLatin1String("hint"))) {
        continue;
      }
      shown.append(entry->findChild<QLabel *>(QStringLiteral("activity-detail-change-label"))->text() + QStringLiteral(": ") +
                   entry->findChild<QLabel *>(QStringLiteral("activity-detail-change-value"))->text());
    }
    return shown;
  }
};

TEST_F(ActivityDetailTest, TheIpShowsToOwnersAndAdminsAndTheDeviceToEveryone) {
  // One entry with both fields serves all four roles, so a difference between rounds can only come
  // from the role.
  const Json entry = entryJson("e1", "sale.voided", kAt, Json{{"ip", "203.0.113.7"}, {"device_id", "dev_pos_1"}});
  const struct {
    const char *role;
    bool ip;
  } roles[] = {{"owner", true}, {"admin", true}, {"cashier", false}, {"pharmacist", false}};
  for (const auto &role : roles) {
    // Each role gets a rig of its own, so no sheet or session carries over from the round before.
    // The role is also printed on failure, as the loop would otherwise hide which one broke.
    ActivityRig rig(RigOptions{QString::fromLatin1(role.role)});
    openEntry(rig, entry);
    EXPECT_EQ(rig.shows(QStringLiteral("activity-detail-ip")), role.ip) << role.role;
    EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-device-value")), QStringLiteral("dev_pos_1")) << role.role;
  }
}

TEST_F(ActivityDetailTest, TheSheetTellsTheEntryAndItsRawRecordWithSecretsMasked) {
  ActivityRig rig;
  // The diff holds three shapes: a from/to pair with a null start, a secret under a telling key,
  // and a plain value. They should read as "not set → Paid", as a masked text, and as they stand.
  openEntry(rig, entryJson("e2", "sale.voided", kAt,
                           Json{{"diff_json", R"({"status":{"from":null,"to":"paid"},"pin_hash":"abc123","reason":"wrong customer"})"}}));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-title")), QStringLiteral("Voided a sale"));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-sentence")), QStringLiteral("Rahim Uddin voided a sale"));
  EXPECT_TRUE(rig.textOf(QStringLiteral("activity-detail-note")).contains(QLatin1String("Mushak")));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-event-key-value")), QStringLiteral("sale.voided"));
  // No target is passed in, so this is entryJson's default: the table is told as a singular word
  // and the id is "sal_" followed by the entry's id.
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-target-value")), QStringLiteral("Sale · sal_e2"));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-who-value")), QStringLiteral("Rahim Uddin"));
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-detail-device"))) << "no device id";
  EXPECT_TRUE(rig.shows(QStringLiteral("activity-detail-changes-heading")));
  // The order is compared too. The extra parentheses keep the macro from splitting its arguments
  // at the commas inside the braces.
  EXPECT_EQ(changes(rig), (QStringList{QStringLiteral("Status: not set → Paid"), QStringLiteral("PIN hash: hidden for security"),
                                       QStringLiteral("Reason: wrong customer")}));

  // The raw record starts out hidden, and the button names what the next press will do.
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-toggle-diff")), QStringLiteral("Show"));
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-detail-diff")));
  rig.press(QStringLiteral("activity-detail-toggle-diff"));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-toggle-diff")), QStringLiteral("Hide"));
  // The keys stand in the order they were recorded; sorted by name, pin_hash would come first. The
  // mask has to hold here as well as in the list of changes, or "abc123" would show after one
  // press.
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-diff")),
            QStringLiteral("{\n  \"status\": {\n    \"from\": null,\n    \"to\": \"paid\"\n  },\n  \"pin_hash\": \"hidden for security\",\n"
                           "  \"reason\": \"wrong customer\"\n}"));
  rig.press(QStringLiteral("activity-detail-toggle-diff"));
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-detail-diff")));
  rig.press(QStringLiteral("activity-detail-close"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.shows(QStringLiteral("activity-detail-sheet")); }));
}

TEST_F(ActivityDetailTest, WithoutADiffThereIsNoPayloadAndNoChanges) {
  ActivityRig rig;
  // A JSON null replaces the default target id, while the table stays known, so the target still
  // names its kind and shows a dash for the id.
  openEntry(rig, entryJson("e3", "product.created", kAt, Json{{"target_id", nullptr}, {"target_table", "products"}}));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-no-payload")), QStringLiteral("No payload recorded"));
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-detail-changes-heading")));
  EXPECT_FALSE(rig.shows(QStringLiteral("activity-detail-toggle-diff")));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-target-value")), QStringLiteral("Product · —"));
}

TEST_F(ActivityDetailTest, ADiffThatIsNotJsonIsItsOwnDetailsAndRawRecord) {
  ActivityRig rig;
  // The text does not parse as JSON, so it cannot be split into fields. Here the table is null and
  // the id keeps its default, yet the target is a lone dash: an id without a table is not shown.
  openEntry(rig, entryJson("e4", "sale.completed", kAt, Json{{"diff_json", "refund slip #42, see drawer"}, {"target_table", nullptr}}));
  EXPECT_EQ(changes(rig), QStringList{QStringLiteral("Details: refund slip #42, see drawer")});
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-target-value")), QStringLiteral("—"));
  // The raw record gives the same text back unchanged, with no quotes or indenting added.
  rig.press(QStringLiteral("activity-detail-toggle-diff"));
  EXPECT_EQ(rig.textOf(QStringLiteral("activity-detail-diff")), QStringLiteral("refund slip #42, see drawer"));
}

}  // namespace
}  // namespace tavro::activity_test
