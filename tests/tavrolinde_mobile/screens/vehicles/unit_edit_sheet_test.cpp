// The unit edit sheet over a real mirror: what Save hands to the outbox for each kind of change (and what it
// must never send: emptied fields, unreadable or untouched amounts, hidden private prices), the featured
// period, and Save without a store or with a failing write.
#include "tests/tavrolinde_mobile/screens/vehicles/unit_detail_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/unit_edit_sheet_p.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tavro::vehicles_test {
namespace unit_edit_sheet_test {

const QString kUnit = QStringLiteral("veh_1");

// Shared by a test and the coroutine that waits on the sheet. While done is false the sheet has
// not answered, so a test can tell an open sheet from one that closed with saved false.
struct EditAnswer {
  bool done = false;
  std::optional<bool> saved;
};

// The parameters are taken by value because the coroutine outlives the call that starts it: unit
// moves on into the sheet and the shared answer stays alive until the end. The host and container
// are plain pointers, so the rig must keep them alive for as long as the sheet is open. done is
// set last, so once it is true saved already holds the result.
QCoro::Task<void> runEditSheet(QWidget *host, ProviderContainer *container, VehicleUnitRow unit, std::shared_ptr<EditAnswer> answer) {
  answer->saved = co_await showVehicleUnitEditSheet(host, *container, std::move(unit));
  answer->done = true;
}

// Drives one edit from start to finish: storeUnit puts a row in the mirror, openEdit shows the
// sheet for it, the inherited type, retype and click helpers change fields, save waits for the
// answer, and sentFields reads what was queued.
class EditRig : public UnitDetailRig {
 public:
  explicit EditRig(VehicleRigOptions options = offlineOwner()) : UnitDetailRig(std::move(options)) {}
  // Drops the API client and leaves the role at the options' default. Tests change further fields
  // on the returned copy before building the rig.
  static VehicleRigOptions offlineOwner() {
    VehicleRigOptions options;
    options.withoutApiClient = true;
    return options;
  }
  // Starts the sheet without awaiting it, then runs until the Save button is visible. The result
  // of that wait is not passed on, so a test that depends on the sheet being open has to look for
  // it. The returned answer is filled in later by the coroutine.
  std::shared_ptr<EditAnswer> openEdit(const VehicleUnitRow &unit, bool bengali = false, Brightness brightness = Brightness::light) {
    QWidget *page = host(bengali, brightness);
    auto answer = std::make_shared<EditAnswer>();
    fireAndForget(runEditSheet(page, container.get(), unit, answer), QStringLiteral("test.edit-sheet"));
    settleUntil([this] { return visible(QStringLiteral("vehicle-unit-edit-save")) != nullptr; });
    return answer;
  }
  // Returns true once the sheet has answered, whether or not something was saved. It suits saves
  // that close the sheet; tests where the sheet must stay open click Save and call settle instead,
  // since done would not arrive.
  bool save(const std::shared_ptr<EditAnswer> &answer) {
    click(QStringLiteral("vehicle-unit-edit-save"));
    return settleUntil([&] { return answer->done; });
  }
  // The fields of the one queued update; null when nothing was queued.
  Json sentFields() {
    const auto rows = queued();
    if (rows.isEmpty()) return Json();
    // The ASSERT macros return without a value and cannot be used in a function that returns one.
    // A wrong count or kind is therefore recorded as a failure, and the first row's fields are
    // still handed back.
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].first, QStringLiteral("vehicle_unit.update"));
    return rows[0].second["fields"];
  }
  qint64 nowSecs() const { return clock.nowUtc().toSecsSinceEpoch(); }
};

TEST(VehicleUnitEditSheet, SaveSendsOnlyWhatChangedAndNeverAnEmptiedUnreadableOrUntouchedValue) {
  // The same instant the rig's clock is expected to show. The 14 day case compares exact seconds,
  // so a different start time in the rig would break it.
  const qint64 now = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC).toSecsSinceEpoch();
  // Five days after now is 19 December 2026, 06:00 UTC, a feature still running; one day before
  // now is 13 December, already over.
  const std::string featuredLater = QDateTime::fromSecsSinceEpoch(now + 5 * 86400, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
  const std::string featuredEnded = QDateTime::fromSecsSinceEpoch(now - 86400, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
  struct Case {
    const char *name;
    Json unit;
    std::function<void(EditRig &)> act;
    // A null here differs from an object holding a null: {"featured_until": null} is an update
    // that ends the feature, and saved is then expected to be true.
    Json fields;  // null: nothing queued and the sheet answers false
  };
  const Case cases[] = {
      {"nothing changed", Json{{"color", "Red"}, {"year_reg", 2018}, {"floor_price_paisa", 100000000}}, [](EditRig &) {}, Json()},
      {"listed, feature ended: colour, negotiable and 14 days",
       Json{{"listed", true}, {"featured_until", featuredEnded}, {"negotiable", false}},
       [](EditRig &rig) {
         rig.type(QStringLiteral("vehicle-unit-edit-color"), QStringLiteral("Silver"));
         rig.click(QStringLiteral("vehicle-unit-edit-negotiable"));
         // The period counts from now and not from the old end date: now + 14 * 86400 seconds is
         // 28 December 2026, 06:00 UTC. It is sent as whole seconds, although the stored value is
         // an ISO text.
         rig.click(QStringLiteral("vehicle-unit-edit-feature-14d"));
       },
       Json{{"color", "Silver"}, {"negotiable", true}, {"featured_until", now + 14 * 86400}}},
      {"featured: remove feature", Json{{"listed", true}, {"featured_until", featuredLater}},
       [](EditRig &rig) { rig.click(QStringLiteral("vehicle-unit-edit-feature-clear")); }, Json{{"featured_until", nullptr}}},
      {"not featured: 7 days then remove", Json{{"listed", true}},
       [](EditRig &rig) {
         rig.click(QStringLiteral("vehicle-unit-edit-feature-7d"));
         // Removing a period that was only picked in the sheet leads back to the opening state, so
         // there is no change to send. In the case above the feature was stored, and the same
         // button sends a null.
         rig.click(QStringLiteral("vehicle-unit-edit-feature-clear"));
       },
       Json()},
      {"VIN, colour, year and floor emptied", Json{{"color", "Red"}, {"year_reg", 2018}, {"floor_price_paisa", 100000000}},
       [](EditRig &rig) {
         for (const char *field : {"vehicle-unit-edit-vin", "vehicle-unit-edit-color", "vehicle-unit-edit-year-reg", "vehicle-unit-edit-floor-price"}) {
           // An emptied field counts as no change and not as a request to erase the stored value,
           // so the year 2018 and the floor price stay as they were.
           rig.visible<QLineEdit>(QString::fromLatin1(field))->clear();
         }
       },
       Json()},
      {"a note told over two lines", Json{{"accident_note", "Dent"}},
       [](EditRig &rig) {
         auto *note = rig.visible<QPlainTextEdit>(QStringLiteral("vehicle-unit-edit-accident-note"));
         // Inside a lambda this returns from the lambda alone; the loop below still goes on to
         // press Save for the case.
         ASSERT_TRUE(note);
         note->clear();
         note->setFocus();
         QTest::keyClicks(note, QStringLiteral("Front bumper"));
         // Return has to add a line to the note and must not submit the sheet.
         QTest::keyClick(note, Qt::Key_Return);
         // The trailing space is typed on purpose: the expected note ends at "repainted", so outer
         // blanks are trimmed while the inner line break is kept.
         QTest::keyClicks(note, QStringLiteral("repainted "));
       },
       Json{{"accident_note", "Front bumper\nrepainted"}}},
      {"note emptied", Json{{"accident_note", "Dent"}},
       [](EditRig &rig) { rig.visible<QPlainTextEdit>(QStringLiteral("vehicle-unit-edit-accident-note"))->clear(); }, Json()},
      {"unreadable price beside a colour", Json{{"color", "Red"}},
       [](EditRig &rig) {
         // "12a" cannot be read as an amount. The price is left out, yet the colour beside it is
         // still saved.
         rig.retype(QStringLiteral("vehicle-unit-edit-price"), QStringLiteral("12a"));
         rig.retype(QStringLiteral("vehicle-unit-edit-color"), QStringLiteral("Blue"));
       },
       Json{{"color", "Blue"}}},
      {"untouched price with paisa", Json{{"price_paisa", 12345650}},
       [](EditRig &rig) { rig.type(QStringLiteral("vehicle-unit-edit-color"), QStringLiteral("Green")); }, Json{{"color", "Green"}}},
      {"price typed back to the opening text", Json{{"price_paisa", 12345650}},
       [](EditRig &rig) {
         rig.retype(QStringLiteral("vehicle-unit-edit-price"), QStringLiteral("1"));
         // 12345650 paisa is 123456.50, which the field opens as the rounded 123457. Reading that
         // text back would give 12345700 and lose the real amount, so text equal to the opening
         // text must count as untouched, even after other text was typed in between.
         rig.retype(QStringLiteral("vehicle-unit-edit-price"), QStringLiteral("123457"));
       },
       Json()},
      {"a changed price", Json::object(), [](EditRig &rig) { rig.retype(QStringLiteral("vehicle-unit-edit-price"), QStringLiteral("1,300,000.50")); },
       Json{{"price_paisa", 130000050}}},
      {"year typed where none was", Json::object(), [](EditRig &rig) { rig.type(QStringLiteral("vehicle-unit-edit-year-reg"), QStringLiteral("2019")); },
       Json{{"year_reg", 2019}}},
      {"the stored year typed again", Json{{"year_reg", 2018}},
       [](EditRig &rig) { rig.retype(QStringLiteral("vehicle-unit-edit-year-reg"), QStringLiteral("2018")); }, Json()},
      {"dropdowns in the payload's order", Json::object(),
       [](EditRig &rig) {
         const auto choose = [&rig](const char *key, const char *value) {
           auto *box = rig.visible<QComboBox>(QString::fromLatin1(key));
           // The entry is looked up by its stored value and not by its label, so the choice does
           // not depend on the language. An unknown value gives index -1, which leaves the box
           // with no selection.
           box->setCurrentIndex(box->findData(QString::fromLatin1(value)));
         };
         choose("vehicle-unit-edit-emi", "off");
         choose("vehicle-unit-edit-reg-status", "registered");
         choose("vehicle-unit-edit-fuel", "cng");
         rig.type(QStringLiteral("vehicle-unit-edit-mileage"), QStringLiteral("5"));
       },
       Json{{"reg_status", "registered"}, {"mileage_km", 5}, {"fuel_conversion", "cng"}, {"emi_override", "off"}}},
  };
  for (const Case &c : cases) {
    // A fresh rig for each case keeps the queue free of updates from earlier cases, which
    // sentFields relies on when it expects a single row.
    EditRig rig;
    const VehicleUnitRow unit = rig.storeUnit(kUnit, c.unit);
    const auto answer = rig.openEdit(unit);
    ASSERT_TRUE(rig.visible(QStringLiteral("vehicle-unit-edit-save"))) << c.name;
    c.act(rig);
    ASSERT_TRUE(rig.save(answer)) << c.name;
    // Expected fields of null mean the sheet closes with false; an expected object means true.
    EXPECT_EQ(answer->saved, std::optional<bool>(!c.fields.is_null())) << c.name;
    EXPECT_EQ(rig.sentFields(), c.fields) << c.name;
  }
}

TEST(VehicleUnitEditSheet, TheSavedChangeIsTheLocalRowAtOnce) {
  EditRig rig;
  const VehicleUnitRow unit = rig.storeUnit(kUnit, Json{{"listed", true}});
  const auto answer = rig.openEdit(unit);
  rig.type(QStringLiteral("vehicle-unit-edit-color"), QStringLiteral("Silver"));
  rig.click(QStringLiteral("vehicle-unit-edit-feature-30d"));
  ASSERT_TRUE(rig.save(answer));
  // Read straight after the save and with no API client in the rig, so the new values can only
  // come from the local write.
  const VehicleUnitRow stored = *rig.units()->findById(kUnit);
  EXPECT_EQ(stored.color, QStringLiteral("Silver"));
  // 14 December 2026, 06:00 UTC plus 30 days is 13 January 2027 at the same time.
  EXPECT_EQ(stored.featuredUntil, QDateTime(QDate(2027, 1, 13), QTime(6, 0), Qt::UTC));
}

TEST(VehicleUnitEditSheet, WhoSeesThePrivatePricesDecidesWhatCanBeSent) {
  struct Case {
    const char *role;
    bool floor;
    bool acquisition;
  };
  // The owner sees both private prices, the pharmacist the floor price alone, and the cashier
  // neither.
  for (const Case &c : {Case{"owner", true, true}, Case{"pharmacist", true, false}, Case{"cashier", false, false}}) {
    VehicleRigOptions options = EditRig::offlineOwner();
    options.role = QString::fromLatin1(c.role);
    EditRig rig(options);
    const VehicleUnitRow unit = rig.storeUnit(kUnit, Json{{"floor_price_paisa", 100000000}, {"acquisition_cost_paisa", 90000000}});
    const auto answer = rig.openEdit(unit);
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-unit-edit-floor-price")) != nullptr, c.floor) << c.role;
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-unit-edit-acquisition-cost")) != nullptr, c.acquisition) << c.role;
    if (c.floor) rig.retype(QStringLiteral("vehicle-unit-edit-floor-price"), QStringLiteral("950000"));
    if (c.acquisition) rig.retype(QStringLiteral("vehicle-unit-edit-acquisition-cost"), QStringLiteral("800000"));
    // The colour gives every role something to save, so the cashier's update also exists and can
    // be checked for leaked price fields.
    rig.type(QStringLiteral("vehicle-unit-edit-color"), QStringLiteral("Grey"));
    ASSERT_TRUE(rig.save(answer)) << c.role;
    Json expected{{"color", "Grey"}};
    // The typed 950000 becomes 95000000 paisa. The comparison covers the whole object, so a hidden
    // price that slipped into the update would fail it.
    if (c.floor) expected["floor_price_paisa"] = 95000000;
    if (c.acquisition) expected["acquisition_cost_paisa"] = 80000000;
    EXPECT_EQ(rig.sentFields(), expected) << c.role;
  }
}

TEST(VehicleUnitEditSheet, AnUnlistedUnitCannotBeFeaturedButAnActiveFeatureCanStillEnd) {
  EditRig rig;
  // Six days after the rig's date of 14 December, so the feature is still active although the unit
  // is not listed.
  const std::string later = QDateTime(QDate(2026, 12, 20), QTime(0, 0), Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
  const VehicleUnitRow unit = rig.storeUnit(kUnit, Json{{"listed", false}, {"featured_until", later}});
  const auto answer = rig.openEdit(unit);
  for (const char *days : {"7", "14", "30"}) {
    EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("vehicle-unit-edit-feature-%1d").arg(QString::fromLatin1(days)))->isEnabled()) << days;
  }
  EXPECT_EQ(rig.labelText(QStringLiteral("vehicle-unit-edit-feature-status")), QStringLiteral("List this unit before featuring it."));
  ASSERT_TRUE(rig.visible(QStringLiteral("vehicle-unit-edit-feature-clear")));
  rig.click(QStringLiteral("vehicle-unit-edit-feature-clear"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-unit-edit-feature-clear")));
  ASSERT_TRUE(rig.save(answer));
  // The extra parentheses are needed because the preprocessor does not treat braces as grouping
  // and would split the macro's arguments at the comma.
  EXPECT_EQ(rig.sentFields(), (Json{{"featured_until", nullptr}}));
}

// In Bengali the featured periods count their days in Bengali digits, as every number in Bengali does.
TEST(VehicleUnitEditSheet, BengaliPeriodsCountInBengaliDigits) {
  EditRig rig;
  const VehicleUnitRow unit = rig.storeUnit(kUnit, Json{{"listed", true}});
  // The answer is not kept, as this test never saves; the coroutine holds its own share of it.
  rig.openEdit(unit, true);
  const struct {
    const char *days;
    const char *text;
  } cases[] = {{"7", "৭ দিন"}, {"14", "১৪ দিন"}, {"30", "৩০ দিন"}};
  for (const auto &c : cases) {
    auto *button = rig.visible<QPushButton>(QStringLiteral("vehicle-unit-edit-feature-%1d").arg(QString::fromLatin1(c.days)));
    ASSERT_NE(button, nullptr) << c.days;
    EXPECT_EQ(button->text(), QString::fromUtf8(c.text));
  }
}

TEST(VehicleUnitEditSheet, TheWheelOverADropDownScrollsTheSheetInsteadOfChangingIt) {
  EditRig rig;
  const VehicleUnitRow unit = rig.storeUnit(kUnit);
  const auto answer = rig.openEdit(unit);
  auto *fuel = rig.visible<QComboBox>(QStringLiteral("vehicle-unit-edit-fuel"));
  ASSERT_TRUE(fuel);
  const QPointF at(fuel->width() / 2.0, fuel->height() / 2.0);
  for (int turn = 0; turn < 3; ++turn) {
    // An angle delta of -120 is one notch downwards. A plain QComboBox usually moves to the next
    // entry on such a turn, which would silently change the unit while the user scrolls past.
    QWheelEvent wheel(at, fuel->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(fuel, &wheel);
  }
  // "none" is what the box shows for a unit with no stored fuel conversion. Were it changed by the
  // wheel, the save below would queue an update and answer true.
  EXPECT_EQ(fuel->currentData().toString(), QStringLiteral("none"));
  ASSERT_TRUE(rig.save(answer));
  EXPECT_EQ(answer->saved, std::optional<bool>(false));
}

TEST(VehicleUnitEditSheet, WithoutAStoreSavingEndsAndTheSheetStaysOpen) {
  VehicleRigOptions options = EditRig::offlineOwner();
  options.unitsRepository = false;
  EditRig rig(options);
  // With no repository to store through, the row is built by hand and carries just its id.
  VehicleUnitRow unit;
  unit.id = kUnit;
  const auto answer = rig.openEdit(unit);
  rig.type(QStringLiteral("vehicle-unit-edit-color"), QStringLiteral("Grey"));
  rig.click(QStringLiteral("vehicle-unit-edit-save"));
  rig.settle();
  EXPECT_FALSE(answer->done);
  auto *sheet = rig.visible<VehicleUnitEditSheet>(QStringLiteral("vehicle-unit-edit-sheet"));
  ASSERT_TRUE(sheet);
  // The saving state must end even though nothing could be written; otherwise Save would stay
  // disabled and the user could not try again.
  EXPECT_FALSE(sheet->isSaving());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-unit-edit-save"))->isEnabled());
}

TEST(VehicleUnitEditSheet, AFailingWriteShowsItsErrorQueuesNothingAndKeepsTheSheet) {
  EditRig rig;
  const VehicleUnitRow unit = rig.storeUnit(kUnit);
  // Created after storeUnit, so the row itself is in place. From here SQLite aborts each UPDATE on
  // the table, which makes the sheet's own write fail.
  rig.database->connection().execute(
      QStringLiteral("CREATE TRIGGER refuse_unit_update BEFORE UPDATE ON vehicle_units BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
  const auto answer = rig.openEdit(unit);
  rig.type(QStringLiteral("vehicle-unit-edit-color"), QStringLiteral("Grey"));
  rig.click(QStringLiteral("vehicle-unit-edit-save"));
  rig.settle();
  EXPECT_FALSE(answer->done);
  EXPECT_FALSE(rig.labelText(QStringLiteral("vehicle-unit-edit-error")).isEmpty());
  // The local row and the queued update go together: when the row cannot be written, nothing may
  // be left in the queue to be sent later.
  EXPECT_TRUE(rig.queued().isEmpty());
  EXPECT_EQ(rig.units()->findById(kUnit)->color, std::nullopt);
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("vehicle-unit-edit-save"))->isEnabled());
}

TEST(VehicleUnitEditSheet, ThePageRedrawsFromTheMirrorAfterASaveAndAReloadDoesNotUndoIt) {
  // Uses the base rig with its API client, because this test needs the page, its requests and a
  // server copy that disagrees with the mirror.
  UnitDetailRig rig;
  rig.serveDetail(kUnit, Json{{"color", "Red"}});
  rig.open(kUnit);
  ASSERT_TRUE(rig.idle());
  rig.click(QStringLiteral("vehicle-unit-detail-edit"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-unit-edit-save")) != nullptr; }));
  rig.retype(QStringLiteral("vehicle-unit-edit-color"), QStringLiteral("Midnight blue"));
  rig.click(QStringLiteral("vehicle-unit-edit-save"));
  // The page opened this sheet itself, so there is no EditAnswer to wait on; the Save button
  // disappearing marks the end of the save.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-unit-edit-save")) == nullptr; }));
  const auto colourShown = [&rig] {
    QStringList values;
    for (QLabel *label : rig.visibleNamed<QLabel>(QStringLiteral("vehicle-unit-spec-value"))) values.append(label->text());
    return values.contains(QStringLiteral("Midnight blue"));
  };
  EXPECT_TRUE(colourShown());
  // Still the one request from opening the page, so the new colour was drawn from the mirror and
  // not fetched again.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit)), 1);
  // The server's copy still says red until the queued edit reaches it.
  rig.click(QStringLiteral("vehicle-unit-detail-refresh"));
  ASSERT_TRUE(rig.idle());
  // The second request proves the refresh really asked the server. Its answer still says "Red",
  // and the colour saved locally must win over it.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("GET"), UnitDetailRig::detailPath(kUnit)), 2);
  EXPECT_TRUE(colourShown());
}

}  // namespace unit_edit_sheet_test
}  // namespace tavro::vehicles_test
