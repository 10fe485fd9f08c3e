// The lead sheet over a real mirror: what it opens with, the offer field that shows only for offers, the
// checks and the offer amount as typed, booked units (refused or a backup lead), the outbox row with only
// the keys given, the unit list, and a failing local write that keeps every value.
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_pipeline_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/vehicle_lead_create_sheet_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace vehicle_lead_create_sheet_test {

// What the test and the coroutine below share. The flag done turns true after the awaited sheet
// has returned, so while it is false the sheet hasn't given its answer, and logged is still empty
// for that reason alone.
struct LeadAnswer {
  bool done = false;
  std::optional<bool> logged;
};

// The answer is taken by value, so the coroutine frame holds its own share and can still write to
// it if the sheet ends late. The host and the container are plain pointers and have to outlive the
// sheet.
QCoro::Task<void> runLeadSheet(QWidget *host, ProviderContainer *container, std::shared_ptr<LeadAnswer> answer) {
  answer->logged = co_await showVehicleLeadCreateSheet(host, *container);
  answer->done = true;
}

class LeadSheetRig : public PipelineRig {
 public:
  // Starts the sheet without waiting for its answer, then settles until the submit button is
  // visible. Every call makes a new answer, so a result from an earlier sheet can't be taken for
  // this one's. A failed ASSERT here returns from open() alone; the calling test runs on.
  void open() {
    QWidget *on = host();
    answer = std::make_shared<LeadAnswer>();
    fireAndForget(runLeadSheet(on, container.get(), answer), QStringLiteral("test.lead-sheet"));
    ASSERT_TRUE(settleUntil([this] { return visible(QStringLiteral("vehicle-lead-create-submit")) != nullptr; }));
  }
  // Picks an entry by its stored data and not by its text, so the tests don't depend on the
  // language of the labels.
  void choose(const char *key, const QString &value) {
    auto *box = visible<QComboBox>(QString::fromLatin1(key));
    ASSERT_TRUE(box) << key;
    // findData() gives -1 for a value the box doesn't hold, and setting -1 clears the choice. A
    // misspelt value therefore shows up as an empty choice, not as a failure at this line.
    box->setCurrentIndex(box->findData(value));
    settle();
  }
  // The type goes first because the offer field is visible for offers alone. For other types the
  // offer argument is ignored, so a table of cases can pass the same amount for every type.
  void fill(const QString &name, const QString &phone, const char *type, const QString &offer = {}) {
    choose("vehicle-lead-create-type", QString::fromLatin1(type));
    retype(QStringLiteral("vehicle-lead-create-name"), name);
    retype(QStringLiteral("vehicle-lead-create-phone"), phone);
    if (QString::fromLatin1(type) == QLatin1String("offer")) retype(QStringLiteral("vehicle-lead-create-offer"), offer);
  }
  // Settles after the click but doesn't wait for the sheet to close, as a refused lead leaves it
  // open. Tests that expect success wait for answer->done themselves.
  void submit() {
    click(QStringLiteral("vehicle-lead-create-submit"));
    settle();
  }
  QString error() const { return labelText(QStringLiteral("vehicle-lead-create-error")); }
  // The newest queued lead, or nothing when no lead was queued. queuedOf() lists the oldest first,
  // hence the last row.
  std::optional<Json> created() {
    const QList<Json> rows = queuedOf("vehicle_lead.create");
    if (rows.isEmpty()) return std::nullopt;
    return rows.constLast();
  }

  std::shared_ptr<LeadAnswer> answer;
};

TEST(VehicleLeadSheet, ItOpensAtAMessageFromAWalkInAndTheOfferFieldShowsOnlyForOffers) {
  LeadSheetRig rig;
  rig.open();
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("vehicle-lead-create-type"))->currentData().toString(), QStringLiteral("message"));
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("vehicle-lead-create-type"))->count(), 4);
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("vehicle-lead-create-source"))->count(), 2);
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("vehicle-lead-create-source"))->currentData().toString(), QStringLiteral("walk_in"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-create-offer")));
  rig.choose("vehicle-lead-create-type", QStringLiteral("offer"));
  rig.type(QStringLiteral("vehicle-lead-create-offer"), QStringLiteral("950000"));
  // Switching away and back proves that the offer field is hidden and not emptied: the 950000
  // typed before is still there when the type is an offer again.
  rig.choose("vehicle-lead-create-type", QStringLiteral("call_reveal"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-create-offer")));
  rig.choose("vehicle-lead-create-type", QStringLiteral("offer"));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-lead-create-offer")), QStringLiteral("950000"));
}

// Amounts are typed in whole units and queued in paisa, a hundred to the unit: "1,250,000" becomes
// 125000000, with its commas accepted. "0.005" is half a paisa and is queued as 1, so it passes
// where a plain "0" is refused.
TEST(VehicleLeadSheet, TheChecksAndTheOfferAmountAsTyped) {
  const struct {
    // A null error marks a row that must be accepted.
    const char *name, *phone, *type, *offer, *error;
    // Read for accepted rows alone, so a row with a null error must give an amount here.
    std::optional<qint64> paisa;
  } cases[] = {
      {"  ", "017", "message", "", "Name and phone are required", std::nullopt},
      {"Karim", " ", "message", "", "Name and phone are required", std::nullopt},
      {"Karim", "017", "offer", "0", "Enter a valid offer amount", std::nullopt},
      {"Karim", "017", "offer", "-5", "Enter a valid offer amount", std::nullopt},
      {"Karim", "017", "offer", "abc", "Enter a valid offer amount", std::nullopt},
      {"Karim", "017", "offer", "", "Enter a valid offer amount", std::nullopt},
      {"Karim", "017", "offer", "0.005", nullptr, 1},
      {"Karim", "017", "offer", "1,250,000", nullptr, 125000000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.name + "' '" + c.phone + "' '" + c.offer + "'");
    // A rig for each row, so that values typed into one sheet, or a sheet left open by a refusal,
    // don't reach the next row.
    LeadSheetRig rig;
    rig.open();
    rig.fill(QString::fromUtf8(c.name), QString::fromUtf8(c.phone), c.type, QString::fromUtf8(c.offer));
    rig.submit();
    // A refusal has three signs: the message, an answer that is still pending because the sheet
    // stays open, and an empty outbox.
    if (c.error) {
      EXPECT_EQ(rig.error(), QString::fromUtf8(c.error));
      EXPECT_FALSE(rig.answer->done);
      EXPECT_TRUE(rig.queued().isEmpty());
      continue;
    }
    ASSERT_TRUE(rig.settleUntil([&] { return rig.answer->done; }));
    EXPECT_EQ(rig.answer->logged, std::optional<bool>(true));
    ASSERT_TRUE(rig.created());
    // The fallback of -1 is no expected amount, so a payload without the key fails this comparison
    // with a readable value instead of throwing.
    EXPECT_EQ(rig.created()->at("fields").value("offer_paisa", qint64(-1)), *c.paisa);
  }
}

TEST(VehicleLeadSheet, TheQueuedLeadCarriesOnlyTheKeysGivenTrimmed) {
  LeadSheetRig rig;
  // The unit is in the mirror but is never chosen in this first half, so a unit key in the payload
  // below would mean that the sheet had picked one by itself.
  rig.storeUnit(QStringLiteral("veh_1"));
  rig.open();
  rig.fill(QStringLiteral("  Nusrat Jahan "), QStringLiteral(" 01911000333 "), "message");
  rig.choose("vehicle-lead-create-source", QStringLiteral("phone"));
  rig.submit();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.answer->done; }));
  std::optional<Json> payload = rig.created();
  ASSERT_TRUE(payload);
  const QString id = QString::fromStdString(payload->value("vehicle_lead_id", ""));
  // The id is "vld_" and 32 lower-case hex digits, and it is already in the queued row before any
  // server has answered. A payload without an id gives an empty string, which fails the match.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^vld_[0-9a-f]{32}$")).match(id).hasMatch()) << id.toStdString();
  // Comparing the whole dump catches extra keys as well as wrong values: with no unit, offer or
  // message given, those keys have to be absent, not null or empty.
  EXPECT_EQ(payload->at("fields").dump(), (Json{{"lead_type", "message"}, {"name", "Nusrat Jahan"}, {"phone", "01911000333"}, {"source", "phone"}}).dump());
  // The same id finds the lead in the mirror, which shows that the local row and the queued row
  // belong together.
  const VehicleLeadRow stored = *rig.leads()->findById(id);
  EXPECT_EQ(stored.status, QStringLiteral("new"));
  EXPECT_EQ(stored.assignedUserId, std::nullopt);

  // With a unit, an offer and a note: every key.
  LeadSheetRig full;
  full.storeUnit(QStringLiteral("veh_1"));
  full.open();
  // The offer of 1200000 is expected as 120000000 paisa below, and the source is left at its
  // opening value, walk_in.
  full.fill(QStringLiteral("Karim"), QStringLiteral("017"), "offer", QStringLiteral("1200000"));
  full.choose("vehicle-lead-create-unit", QStringLiteral("veh_1"));
  full.retype(QStringLiteral("vehicle-lead-create-message"), QStringLiteral("  Cash this week "));
  full.submit();
  ASSERT_TRUE(full.settleUntil([&] { return full.answer->done; }));
  payload = full.created();
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->at("fields").dump(), (Json{{"vehicle_unit_id", "veh_1"}, {"lead_type", "offer"}, {"offer_paisa", 120000000},
                                                {"message", "Cash this week"}, {"name", "Karim"}, {"phone", "017"}, {"source", "walk_in"}})
                                               .dump());
}

TEST(VehicleLeadSheet, ABookedUnitRefusesOffersAndDrivesAndKeepsOtherLeadsAsBackups) {
  const struct {
    const char *type;
    bool refused;
  } cases[] = {{"offer", true}, {"test_drive", true}, {"message", false}, {"call_reveal", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type);
    LeadSheetRig rig;
    rig.storeUnit(QStringLiteral("veh_booked"), Json{{"status", "booked"}});
    rig.open();
    // The amount matters to the offer row alone; fill() drops it for the other three types.
    rig.fill(QStringLiteral("Karim"), QStringLiteral("017"), c.type, QStringLiteral("1000"));
    rig.choose("vehicle-lead-create-unit", QStringLiteral("veh_booked"));
    rig.submit();
    if (c.refused) {
      EXPECT_EQ(rig.error(), QStringLiteral("That unit is booked — this lead type is paused for it"));
      EXPECT_FALSE(rig.answer->done);
      EXPECT_TRUE(rig.queued().isEmpty());
      // The button must be usable again after the refusal, so that another unit or type can be
      // chosen in the same sheet.
      EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-lead-create-submit"))->isEnabled());
      continue;
    }
    ASSERT_TRUE(rig.settleUntil([&] { return rig.answer->done; }));
    EXPECT_EQ(rig.answer->logged, std::optional<bool>(true));
    const QString id = QString::fromStdString(rig.created()->value("vehicle_lead_id", ""));
    // The backup mark is read from the mirror row, not from the queued payload.
    EXPECT_TRUE(rig.leads()->findById(id)->isBackup);
  }
  // Without a unit an offer is never refused.
  LeadSheetRig rig;
  // The booked unit is in the list here but isn't chosen. The refusal and the backup mark depend
  // on the chosen unit, not on what the mirror holds.
  rig.storeUnit(QStringLiteral("veh_booked"), Json{{"status", "booked"}});
  rig.open();
  rig.fill(QStringLiteral("Karim"), QStringLiteral("017"), "offer", QStringLiteral("1000"));
  rig.submit();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.answer->done; }));
  EXPECT_FALSE(rig.leads()->findById(QString::fromStdString(rig.created()->value("vehicle_lead_id", "")))->isBackup);
}

TEST(VehicleLeadSheet, TheUnitListIsTheNewestHundredOfAnyStatus) {
  LeadSheetRig rig;
  // One unit more than the list takes. The second argument of serverUnit() grows from 1 to 101,
  // and the checks below expect veh_000 first and veh_099 last, so veh_100 is the one left out.
  for (int i = 0; i < 101; ++i) {
    // The statuses go round as sold, booked, available. The first unit, veh_000, is sold, so a
    // list that left out sold units would already fail at its first entry.
    const char *status = i % 3 == 0 ? "sold" : (i % 3 == 1 ? "booked" : "available");
    rig.units()->upsert(VehicleUnitDto::fromJson(serverUnit(QStringLiteral("veh_%1").arg(i, 3, 10, QLatin1Char('0')), i + 1, Json{{"status", status}})));
  }
  rig.open();
  auto *units = rig.visible<QComboBox>(QStringLiteral("vehicle-lead-create-unit"));
  ASSERT_EQ(units->count(), 100);
  // No unit is chosen at the start, which keeps the unit optional: a lead sent as it stands names
  // none.
  EXPECT_EQ(units->currentIndex(), -1);
  EXPECT_EQ(units->itemData(0).toString(), QStringLiteral("veh_000"));
  EXPECT_EQ(units->itemText(0), QStringLiteral("VIN-veh_000"));
  EXPECT_EQ(units->itemData(99).toString(), QStringLiteral("veh_099"));
}

TEST(VehicleLeadSheet, AFailingLocalWriteKeepsTheValuesAndQueuesNothing) {
  LeadSheetRig rig;
  // The trigger makes SQLite itself abort the insert, so the failure comes up through the real
  // write path and not from a stub.
  rig.database->connection().execute(
      QStringLiteral("CREATE TRIGGER refuse_lead BEFORE INSERT ON vehicle_leads BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  rig.open();
  rig.fill(QStringLiteral("Karim"), QStringLiteral("017"), "offer", QStringLiteral("1000"));
  rig.submit();
  // Checks just that some message is shown, as its wording isn't fixed by this test.
  EXPECT_FALSE(rig.error().isEmpty());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-lead-create-submit"))->isEnabled());
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-lead-create-offer")), QStringLiteral("1000"));
  EXPECT_EQ(rig.text(QStringLiteral("vehicle-lead-create-name")), QStringLiteral("Karim"));
  EXPECT_FALSE(rig.answer->done);
  // The lead row was refused, so no outbox row may remain that would send a lead the mirror
  // doesn't have.
  EXPECT_TRUE(rig.queued().isEmpty());
}

}  // namespace vehicle_lead_create_sheet_test
}  // namespace tavro::vehicles_test
