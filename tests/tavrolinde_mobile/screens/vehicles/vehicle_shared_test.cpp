// The motors vertical's labels, expected papers, listing hint, role rules and error texts, and the panel its
// list pages show in place of their rows.
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/vehicle_shared_panels.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_tone_badge_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/bookings_screen_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card_p.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/screen_rig.h"

#include <QFontMetrics>
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tavro::vehicles_test {
namespace vehicle_shared_test {

// Drives plain helper functions through tables of cases, then builds real widgets and reads their
// state or their pixels. The label, paper, role and error tests each loop over a local list and
// name the row with SCOPED_TRACE, so a failure tells which case broke. The panel test makes a
// panel for each list state from one shared setup and counts the retries that reach its callback.
// The badge test renders every badge in a fresh rig per theme and measures it with badgeLuminance
// and badgeContrast. The tests share no state, so they can run in any order.
TEST(VehicleShared, LabelsFallBackAsEachTableSays) {
  struct Case {
    const char *name;
    // Holding the label functions as std::function lets one table cover them all, since they share
    // a shape: a code, and a flag that is false for the English text and true for the Bengali one.
    std::function<QString(const QString &, bool)> label;
    const char *code;
    QString en, bn;
  };
  // The fallback belongs to each function, not to a common rule. An unknown unit status or paper
  // comes back as its own code in both languages ("scrapped" stays "scrapped"), while the other
  // functions land on a fixed label: "fax" reads "Walk-in" and "upi" reads "Cash". "Sold" shows
  // that codes match by exact case: a match would have given a Bengali word in the last column.
  const QList<Case> cases = {
      {"a known unit status", vehicleUnitStatusLabel, "booked", QStringLiteral("Booked"), QStringLiteral("বুকড")},
      {"an unknown unit status is itself", vehicleUnitStatusLabel, "scrapped", QStringLiteral("scrapped"), QStringLiteral("scrapped")},
      {"a unit status differing in case is unknown", vehicleUnitStatusLabel, "Sold", QStringLiteral("Sold"), QStringLiteral("Sold")},
      {"lost", vehicleLeadStatusLabel, "lost", QStringLiteral("Lost"), QStringLiteral("হারানো")},
      {"an unknown lead status reads lost", vehicleLeadStatusLabel, "x", QStringLiteral("Lost"), QStringLiteral("হারানো")},
      {"an unknown source is a walk-in", vehicleLeadSourceLabel, "fax", QStringLiteral("Walk-in"), QStringLiteral("ওয়াক-ইন")},
      {"an unknown lead type is a test drive", vehicleLeadTypeLabel, "", QStringLiteral("Test drive"), QStringLiteral("টেস্ট ড্রাইভ")},
      {"a no-show", vehicleTestDriveStatusLabel, "no_show", QStringLiteral("No-show"), QStringLiteral("আসেনি")},
      {"an unknown outcome is released", vehicleBookingOutcomeLabel, "void", QStringLiteral("Released"), QStringLiteral("ছাড়া হয়েছে")},
      {"an unknown paper is itself", vehicleDocTypeLabel, "bluebook", QStringLiteral("bluebook"), QStringLiteral("bluebook")},
      {"an unknown grade is a project", vehicleConditionGradeLabel, "mint", QStringLiteral("Project"), QStringLiteral("প্রজেক্ট")},
      {"bKash reads the same in Bengali", vehiclePaymentMethodLabel, "bkash", QStringLiteral("bKash"), QStringLiteral("bKash")},
      {"an unknown method is cash", vehiclePaymentMethodLabel, "upi", QStringLiteral("Cash"), QStringLiteral("নগদ")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.label(QString::fromLatin1(c.code), false), c.en);
    EXPECT_EQ(c.label(QString::fromLatin1(c.code), true), c.bn);
  }
}

TEST(VehicleShared, ExpectedPapersFollowRegistrationAndAuctionGrade) {
  // QStringList equality compares position by position, so this list fixes the order of the papers
  // as well as their presence.
  const QStringList five = {QStringLiteral("registration"), QStringLiteral("tax_token"), QStringLiteral("fitness"),
                            QStringLiteral("insurance"), QStringLiteral("transfer_papers")};
  // The two papers that a grade adds. They do not depend on the registration status, which is why
  // the brand-new and unregistered rows below expect this list alone.
  const QStringList auction = {QStringLiteral("auction_sheet"), QStringLiteral("import_doc")};
  struct Case {
    const char *regStatus;
    // An absent grade and one made of blanks both mean "no grade", so the "registered" row with
    // two spaces expects the same five papers as the row with nullopt.
    std::optional<QString> grade;
    QStringList expected;
  };
  // The two rules add up independently. "registered" with "4.5" gives the five papers followed by
  // the two auction papers, seven in that order; "brand_new" with no grade meets neither rule and
  // gives an empty list.
  const QList<Case> cases = {
      {"registered", std::nullopt, five},
      {"registered", QStringLiteral("  "), five},
      {"registered", QStringLiteral("4.5"), five + auction},
      {"recon_unregistered", QStringLiteral("4"), auction},
      {"brand_new", std::nullopt, {}},
      {"brand_new", QStringLiteral("R"), auction},
  };
  for (const Case &c : cases) {
    // The word "none" serves the trace only; the function under test still receives the empty
    // optional.
    SCOPED_TRACE(std::string(c.regStatus) + " / " + c.grade.value_or(QStringLiteral("none")).toStdString());
    EXPECT_EQ(expectedVehicleDocTypes(QString::fromLatin1(c.regStatus), c.grade), c.expected);
  }
}

TEST(VehicleShared, ListingHintNamesWhatIsMissing) {
  // The first flag picks the language, the second says the cover photo is missing and the third
  // that photos are. The sentence names them the other way round, photos before cover, so the
  // flags are easy to swap by mistake. With both set, as here, a swap would not show.
  EXPECT_EQ(vehicleListingGateHint(false, true, true), QStringLiteral("Needed before listing on Zephorn: at least 3 photos and a cover photo."));
  EXPECT_EQ(vehicleListingGateHint(true, true, true),
            QStringLiteral("Zephorn-এ তালিকাভুক্ত করার আগে প্রয়োজন: কমপক্ষে ৩টি ছবি ও একটি কভার ছবি।"));
  // These last two calls set one flag each and so pin which is which: (true, false) must name the
  // cover photo alone, and (false, true) the three photos alone.
  EXPECT_EQ(vehicleListingGateHint(false, true, false), QStringLiteral("Needed before listing on Zephorn: a cover photo."));
  EXPECT_EQ(vehicleListingGateHint(false, false, true), QStringLiteral("Needed before listing on Zephorn: at least 3 photos."));
}

TEST(VehicleShared, RoleRulesGoByTheExactRoleKey) {
  struct Case {
    std::optional<QString> role;
    // Expected answers in the order they are checked below: seeing the acquisition cost, seeing
    // the floor price, reassigning a lead.
    bool acquisition, floor, reassign;
  };
  // The rights are nested in this table: a role that sees the acquisition cost also sees the floor
  // price, and one that sees the floor price may also reassign leads. "pharmacist" has the last
  // two and "supervisor" only the last. "Owner" with a capital gets nothing, like an absent role,
  // so a key that matches no rule is denied.
  const QList<Case> cases = {
      {QStringLiteral("owner"), true, true, true},      {QStringLiteral("admin"), true, true, true},
      {QStringLiteral("regional_manager"), true, true, true}, {QStringLiteral("pharmacist"), false, true, true},
      {QStringLiteral("supervisor"), false, false, true}, {QStringLiteral("cashier"), false, false, false},
      {QStringLiteral("viewer"), false, false, false},  {QStringLiteral("Owner"), false, false, false},
      {std::nullopt, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.role.value_or(QStringLiteral("absent")).toStdString());
    EXPECT_EQ(vehicleCanSeeAcquisitionCost(c.role), c.acquisition);
    EXPECT_EQ(vehicleCanSeeFloorPrice(c.role), c.floor);
    EXPECT_EQ(vehicleCanReassignLead(c.role), c.reassign);
  }
}

TEST(VehicleShared, ErrorTextsNeverShowTheServersMessage) {
  using K = VehicleApiErrorKind;
  struct Case {
    VehicleApiError error;
    QString en;
    QString bn;
  };
  // The kind is looked at first, and what refines it depends on the kind. For K::unknown the exact
  // message "offline" selects the offline text, and "Offline" already falls to the general one.
  // For K::validation the third argument, a code, selects the text: "unit_not_found" shares the
  // wording of K::notFound, while an unlisted code or none at all gives "The request failed". The
  // "DROP TABLE" row proves that the message itself does not reach the user.
  const QList<Case> cases = {
      {VehicleApiError(K::unknown, QStringLiteral("offline")), QStringLiteral("Offline — try again once you have a connection."),
       QStringLiteral("অফলাইন — সংযোগ ফিরে এলে আবার চেষ্টা করুন।")},
      {VehicleApiError(K::unknown, QStringLiteral("Offline")), QStringLiteral("Something went wrong. Please try again."),
       QStringLiteral("একটি সমস্যা হয়েছে। আবার চেষ্টা করুন।")},
      {VehicleApiError(K::transient, QStringLiteral("timeout")), QStringLiteral("Connection problem. Please try again."),
       QStringLiteral("সংযোগ সমস্যা হয়েছে। আবার চেষ্টা করুন।")},
      {VehicleApiError(K::notFound, QStringLiteral("gone")), QStringLiteral("Vehicle not found."), QStringLiteral("যানবাহনটি খুঁজে পাওয়া যায়নি।")},
      {VehicleApiError(K::unauthorized, QStringLiteral("x")), QStringLiteral("Session expired. Please sign in again."),
       QStringLiteral("সেশন শেষ হয়েছে। আবার লগইন করুন।")},
      {VehicleApiError(K::validation, QStringLiteral("x"), QStringLiteral("unit_not_found")), QStringLiteral("Vehicle not found."),
       QStringLiteral("যানবাহনটি খুঁজে পাওয়া যায়নি।")},
      {VehicleApiError(K::validation, QStringLiteral("x"), QStringLiteral("tender_mismatch")),
       QStringLiteral("The tender amounts do not add up to the balance — check the down payment."),
       QStringLiteral("টেন্ডারের অঙ্কগুলো ব্যালেন্সের সাথে মিলছে না — ডাউন পেমেন্ট যাচাই করুন।")},
      {VehicleApiError(K::validation, QStringLiteral("x"), QStringLiteral("on_account_requires_manager")),
       QStringLiteral("Recording an on-account financed leg needs a manager+ operator."),
       QStringLiteral("অন-অ্যাকাউন্ট ফাইন্যান্সড অংশ লিখতে ম্যানেজার+ অপারেটর প্রয়োজন।")},
      {VehicleApiError(K::validation, QStringLiteral("DROP TABLE"), QStringLiteral("weird")),
       QStringLiteral("The request failed. Please try again."), QStringLiteral("অনুরোধটি ব্যর্থ হয়েছে। আবার চেষ্টা করুন।")},
      {VehicleApiError(K::validation, QStringLiteral("no code")), QStringLiteral("The request failed. Please try again."),
       QStringLiteral("অনুরোধটি ব্যর্থ হয়েছে। আবার চেষ্টা করুন।")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.error.typeName().toStdString() + " " + c.error.message().toStdString());
    EXPECT_EQ(vehicleErrorMessage(c.error, false), c.en);
    EXPECT_EQ(vehicleErrorMessage(c.error, true), c.bn);
  }
}

TEST(VehicleShared, ListPanelFollowsTheListsStateUnderItsPagesKey) {
  // The flags are loading, failed and empty, and the earlier one wins. With all three set the list
  // is loading; drop the first and it has failed; drop the second and it is empty. Rows are shown
  // only when none is set, so a reload hides an earlier failure.
  EXPECT_EQ(listStateOf(true, true, true), ListState::loading);
  EXPECT_EQ(listStateOf(false, true, true), ListState::failed);
  EXPECT_EQ(listStateOf(false, false, true), ListState::empty);
  EXPECT_EQ(listStateOf(false, false, false), ListState::rows);

  QWidget page;
  int retries = 0;
  ListStatePanelSetup setup;
  // The key is a prefix: the panel's object name adds the state to it ("vehicle-things-failed")
  // and the retry button's adds "-retry". Code that finds these widgets by name depends on both
  // suffixes.
  setup.key = QStringLiteral("vehicle-things");
  // Bengali changes only the texts the panel supplies itself. The failed title below is therefore
  // Bengali, while failedMessage and emptyTitle appear exactly as the caller wrote them.
  setup.bn = true;
  setup.failedMessage = QStringLiteral("Check the line");
  // Counts by reference, so the total at the end covers the clicks on all the panels built from
  // this setup.
  setup.retry = [&] { ++retries; };
  setup.emptyIcon = QStringLiteral("inbox");
  setup.emptyTitle = QStringLiteral("Nothing here");
  struct Case {
    ListState state;
    const char *key;
    QString title;  // of the panel's notice; empty for the spinner alone
    std::optional<QString> message;
  } cases[] = {{ListState::loading, "vehicle-things-loading", QString(), std::nullopt},
               {ListState::failed, "vehicle-things-failed", QStringLiteral("লোড করা যায়নি"), QStringLiteral("Check the line")},
               {ListState::empty, "vehicle-things-empty", QStringLiteral("Nothing here"), std::nullopt}};
  for (const Case &c : cases) {
    QWidget *panel = listStatePanel(c.state, setup, &page);
    // An assertion, not an expectation, because the lines after it dereference the panel.
    ASSERT_NE(panel, nullptr) << c.key;
    EXPECT_EQ(panel->objectName(), QString::fromLatin1(c.key));
    // The loading panel has no EmptyState, so the pointer is null there and the comparison below
    // uses an empty title instead.
    auto *notice = panel->findChild<EmptyState *>();
    EXPECT_EQ(notice ? notice->setup().title : QString(), c.title) << c.key;
    if (notice) { EXPECT_EQ(notice->setup().message, c.message) << c.key; }
    auto *retry = panel->findChild<QPushButton *>(QStringLiteral("vehicle-things-retry"));
    // Retrying makes sense after a failure only, so the button must be absent from the loading and
    // empty panels, not merely hidden.
    EXPECT_EQ(retry != nullptr, c.state == ListState::failed) << c.key;
    if (retry) retry->click();
  }
  // Three panels were built and just the failed one has the button, so a single click got through
  // to the callback.
  EXPECT_EQ(retries, 1);
  // A list with rows needs no panel, and null tells the page to show the rows themselves. Callers
  // have to check for it before using the result.
  EXPECT_EQ(listStatePanel(ListState::rows, setup, &page), nullptr);
}

// WCAG relative luminance and contrast, read from rendered pixels.
double badgeLuminance(const QColor &c) {
  // Undoes the sRGB curve for one channel given as 0 to 1: a straight line for the darkest values
  // and a power above them. Both ends are kept, 0 giving 0 and 1 giving 1.
  const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  // The three weights add up to 1, so black has luminance 0 and white 1.
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
// Takes the colours in either order, as the lighter always goes on top. Equal colours give 1, the
// lowest possible result; black and white give 1.05 / 0.05 = 21, the highest.
double badgeContrast(const QColor &a, const QColor &b) {
  const double la = badgeLuminance(a), lb = badgeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A badge's text stands out of its ground by 4.5:1 in both themes, read from its render: the tone badge and a
// booking's outcome on their tint, and the outlined badge (a unit's status, a paper's state) on the page, where
// the plain info and danger colours of the dark theme could hardly be read ("BACKUP", "Booked", "Pending").
TEST(VehicleShared, BadgeTextsReadAtFourAndAHalfToOneInBothThemes) {
  struct Badge {
    std::string name;
    // Badges are kept as recipes because each one is built anew under the page of every rig, once
    // per theme.
    std::function<QWidget *(QWidget *)> make;
  };
  std::vector<Badge> badges;
  for (const ColorToken tone : {ColorToken::info, ColorToken::danger, ColorToken::warning, ColorToken::success}) {
    const std::string which = std::to_string(int(tone));
    // The tone is captured by value: the lambda runs after this loop has ended, when a reference
    // to the loop variable would dangle.
    badges.push_back({"tone " + which, [tone](QWidget *page) -> QWidget * {
                        return vehicleToneBadge(QStringLiteral("BACKUP"), tone, QStringLiteral("badge"), page);
                      }});
    badges.push_back({"outlined " + which, [tone](QWidget *page) -> QWidget * { return new VehicleBadge(QStringLiteral("BACKUP"), tone, false, page); }});
  }
  for (const char *outcome : {"pending", "completed", "released"}) {
    badges.push_back({std::string("booking ") + outcome, [outcome](QWidget *page) -> QWidget * {
                        return new VehicleBookingBadge(QString::fromLatin1(outcome), false, page);
                      }});
  }
  for (const Badge &made : badges) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      SCOPED_TRACE(made.name + (brightness == Brightness::dark ? " dark" : " light"));
      test::ScreenRig rig;
      QAbstractButton *asButton = nullptr;
      // Filled in by the builder that show() runs, and read after it to take the picture.
      QWidget *badge = nullptr;
      rig.show([&](QWidget *parent) {
        // The badge sits on a panel painted in the surface colour, since an outlined badge is read
        // against the page behind it.
        auto *page = new TonePanel(ColorToken::surface, std::nullopt, 0, parent);
        badge = made.make(page);
        badge->move(20, 20);
        // Large letters have strokes wide enough to hold pixels of the full text colour. In small
        // ones, antialiasing would blend most pixels with the ground and the measured contrast
        // would come out too low.
        badge->setFont([&] { QFont f = badge->font(); f.setPixelSize(36); return f; }());
        asButton = qobject_cast<QAbstractButton *>(badge);
        // A badge is either a button or a label, and the static_cast relies on that. A badge of
        // another kind added to the list would need its own way to give its text.
        const QString text = asButton ? asButton->text() : static_cast<QLabel *>(badge)->text();
        // No layout sizes the badge, so it is fitted by hand after the font change, with 24 pixels
        // to spare across and 12 down.
        badge->resize(QFontMetrics(badge->font()).horizontalAdvance(text) + 24, QFontMetrics(badge->font()).height() + 12);
        return page;
      }, {500, 200}, false, brightness);
      // Taken from the page, so the badge's tint lies over the surface it sits on.
      const QImage shot = badge->parentWidget()->grab(badge->geometry()).toImage();
      // One pixel stands for the ground: the middle column, just inside the top edge, clear of the
      // border and above the letters.
      const QColor ground = shot.pixelColor(shot.width() / 2, 3);
      // Starts at the contrast of two equal colours, so a badge whose text cannot be told from its
      // ground stays near 1 and fails.
      double best = 1;
      // Three pixels are left out on each side so that a border is not mistaken for text. The
      // highest contrast among the rest is taken as that of the letters.
      for (int y = 3; y < shot.height() - 3; ++y) {
        for (int x = 3; x < shot.width() - 3; ++x) best = std::max(best, badgeContrast(shot.pixelColor(x, y), ground));
      }
      EXPECT_GE(best, 4.5) << "ground " << ground.name().toStdString();
    }
  }
}

}  // namespace vehicle_shared_test
}  // namespace tavro::vehicles_test
