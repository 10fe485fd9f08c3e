// The devices screen driven as an owner would, against a loopback server: the list and its states, the
// actions per status, renaming, revoking with the manager PIN, and minting a pairing token whose QR code is
// read back from the widget's pixels.
#include "tavrolinde_mobile/src/screens/device/devices_screen_p.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/device/mint_token_sheet.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/screens/device/device_labels.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_mobile/src/widgets/pair_qr_view.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/support/escpos_decoder.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"
#include "tests/support/find_named.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::test::api_client_support {
namespace devices_screen_test {

using Response = LoopbackHttpResponse;
using controls_test::ModalWindow;

// The tests reach for these rows by id. d3 and d4 share a status and differ in
// has_pending_fingerprint, d2 has an empty name, only d1 names an os, and d5 has a kind and a
// status that no other row uses. Changing a row changes what the tile, action and revoke tests
// expect.
const char *kDevices = R"({"ok":true,"data":{"devices":[
  {"id":"d1","name":"Front till","kind":"desktop_pos","status":"active","os":"windows"},
  {"id":"d2","name":"","kind":"mobile_owner","status":"revoked"},
  {"id":"d3","name":"Back office","kind":"tablet_pos","status":"repair_pending","has_pending_fingerprint":true},
  {"id":"d4","name":"Phone","kind":"mobile_pos","status":"repair_pending"},
  {"id":"d5","name":"Odd","kind":"kiosk","status":"paused"}]}})";

// Each test signs in first, sets the server's answers, then opens the screen and works it through
// object names. What the page did is judged from the widgets on show and from the requests the
// server counted.
class DevicesScreenTest : public ApiClientFixture {
 protected:
  // The base SetUp() runs first, since the server and makeClient() used below come from outside
  // this class.
  void SetUp() override {
    ApiClientFixture::SetUp();
    // A new container for each test, so no signed-in user or loaded list carries over. The
    // override points everything that reads apiClientProvider at the loopback client.
    container = std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(apiClientProvider, makeClient())});
    // A standing answer for the mint sheet's branch list. A test that needs another first answer
    // enqueues it, because queued answers are served before the route.
    server.route("GET", "/api/branches",
                 Response::json(200, R"({"ok":true,"data":{"items":[{"id":"br_main","name":"Dhanmondi main"},)"
                                     R"({"id":"br_2","name":"Uttara"}]}})"));
  }
  // Lets reloads still in flight land while the server and the fake timers exist.
  void TearDown() override { processEventsUntil([] { return false; }, 150); }
  // Puts the signed-in state straight into the auth notifier, with no login request, so request
  // counts start at zero. The user id is the same for every role, and the revoke test builds its
  // expected hash from it.
  void signIn(const char *role) {
    AuthUser user{QStringLiteral("u-owner-1"), QStringLiteral("rahima@shop.example"), QStringLiteral("Rahima")};
    user.role = QString::fromLatin1(role);
    user.hasPin = true;
    Workspace workspace;
    workspace.slug = QStringLiteral("shop");
    workspace.workerUrl = server.origin();
    container->notifier(authNotifierProvider).setAuthState(Authenticated{workspace, user, false});
  }
  // The screen is created inside the fixture's window, where find() looks and which owns it, so no
  // test deletes it.
  DevicesScreen *openScreen() {
    auto *screen = new DevicesScreen(*container, window.window());
    screen->resize(1000, 700);
    screen->show();
    return screen;
  }
  // Searches the whole window, so it sees sheets and dialogs as well as the page. Null means there
  // is no such widget, which the tests also use to prove absence. Look a widget up again after a
  // sheet is reopened or its content is rebuilt, since the old pointer may be gone.
  template <class W>
  W *find(const QString &name) {
    return test::findNamed<W>(window.window(), name);
  }
  // Waits for the widget to exist, not to be visible. For widgets that are present but hidden,
  // such as the mint sheet's error line, the tests poll isVisibleTo() instead.
  bool waitFor(const QString &name) {
    return processEventsUntil([&] { return find<QWidget>(name) != nullptr; });
  }
  // Settles after the click so that callers can look up at once whatever it opened. A failed
  // ASSERT here leaves only this helper, and the test itself goes on.
  void click(const QString &name) {
    auto *button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    button->click();
    ModalWindow::settle();
  }
  // A tile is pressed with a real mouse click at its centre rather than through click(), which
  // looks only for buttons.
  void tapTile(const char *id) {
    QWidget *tile = find<QWidget>(QStringLiteral("device-tile-") + QString::fromLatin1(id));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton);
    ModalWindow::settle();
  }
  // Gives the text of the first label in the current snack bar, or an empty string when none is
  // up, so it can be polled until the wanted text appears.
  QString notice() {
    QWidget *current = AppSnackBarMessenger::of(window.window()).currentNotice();
    if (!current) return {};
    const QLabel *label = current->findChild<QLabel *>();
    return label ? label->text() : QString();
  }
  // Counts list requests as the server saw them. Tests compare it before and after an action to
  // prove that a reload did or did not happen.
  int listReads() { return server.requestCount("GET", "/api/devices"); }

  ModalWindow window{1200, 800};
  std::unique_ptr<ProviderContainer> container;
};

// The refusal follows from the role alone: the request count takes no path here, so even a list
// read whose answer was thrown away would fail the test.
TEST_F(DevicesScreenTest, StaffWhoAreNotAdminsSeeOnlyThatTheyCannotManageDevices) {
  signIn("cashier");
  openScreen();
  ASSERT_TRUE(processEventsUntil([&] { return find<QWidget>(QStringLiteral("devices-denied")) != nullptr; }));
  EXPECT_EQ(find<QWidget>(QStringLiteral("devices-add")), nullptr);
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DevicesScreenTest, TilesAndTheActionsEachStatusOffers) {
  signIn("owner");
  server.route("GET", "/api/devices", Response::json(200, kDevices));
  openScreen();
  // d5 is the last device in the answer, so its tile stands for the whole list being there.
  ASSERT_TRUE(waitFor(QStringLiteral("device-tile-d5")));
  // The name label has the same object name in every tile, so the tile is found first and the
  // label inside it.
  const auto nameOf = [&](const char *id) {
    return find<QWidget>(QStringLiteral("device-tile-") + QString::fromLatin1(id))
        ->findChild<QLabel *>(QStringLiteral("device-tile-name"))
        ->text();
  };
  EXPECT_EQ(nameOf("d2"), QStringLiteral("Unnamed device"));
  // From d1's row: the kind desktop_pos is worded "Desktop POS", the os is printed as sent, and
  // with no last-seen value in the row the tile says "Never seen".
  EXPECT_EQ(find<QWidget>(QStringLiteral("device-tile-d1"))->findChild<QLabel *>(QStringLiteral("device-tile-meta"))->text(),
            QStringLiteral("Desktop POS · windows · Never seen"));
  // A kind without a wording of its own is shown raw, and a missing os becomes a dash.
  EXPECT_EQ(find<QWidget>(QStringLiteral("device-tile-d5"))->findChild<QLabel *>(QStringLiteral("device-tile-meta"))->text(),
            QStringLiteral("kiosk · — · Never seen"));

  // What one device's sheet must hold: the rows listed in entries and no others from the full list
  // below, and whether an explaining note stands there.
  struct Case {
    const char *id;
    QStringList entries;
    bool note;
  };
  // A revoked device (d2) gets only a note. With a repair pending, d3 can be approved because a
  // fingerprint is waiting, while d4 has none and gets a note instead. The unfamiliar status of d5
  // leaves renaming, with no note.
  const std::vector<Case> cases{
      {"d1", {QStringLiteral("device-rename"), QStringLiteral("device-revoke")}, false},
      {"d2", {}, true},
      {"d3", {QStringLiteral("device-rename"), QStringLiteral("device-repair-approve")}, false},
      {"d4", {QStringLiteral("device-rename")}, true},
      {"d5", {QStringLiteral("device-rename")}, false},
  };
  // Both presence and absence are checked against this list, so a new action has to be added here
  // or an unwanted row for it would go unnoticed.
  const QStringList all{QStringLiteral("device-rename"), QStringLiteral("device-revoke"), QStringLiteral("device-repair-approve")};
  for (const Case &c : cases) {
    tapTile(c.id);
    ASSERT_NE(window.overlay(), nullptr) << c.id;
    for (const QString &entry : all) {
      // Comparing two booleans fails in both directions: for a missing row and for one that should
      // not be offered.
      EXPECT_EQ(find<QWidget>(entry) != nullptr, c.entries.contains(entry)) << c.id << " " << entry.toStdString();
    }
    EXPECT_EQ(find<QWidget>(QStringLiteral("device-actions-note")) != nullptr, c.note) << c.id;
    // Each entry is a title over a lighter second line, never one bold block of both.
    for (const QString &entry : c.entries) {
      auto *row = find<PickSheetRow>(entry);
      ASSERT_NE(row, nullptr) << c.id << " " << entry.toStdString();
      EXPECT_FALSE(row->title().contains(QLatin1Char('\n'))) << entry.toStdString();
      ASSERT_TRUE(row->subtitle().has_value()) << entry.toStdString();
      EXPECT_LT(row->subtitleFont().weight(), QFont::DemiBold) << entry.toStdString();
      EXPECT_LT(QFontMetricsF(row->subtitleFont()).height(), QFontMetricsF(row->titleFont()).height()) << entry.toStdString();
    }
    // The tile words d2's empty name as "Unnamed device", but the sheet's title keeps the name as
    // stored.
    if (QString(c.id) == QLatin1String("d2")) {
      EXPECT_TRUE(find<QLabel>(QStringLiteral("device-actions-title"))->text().isEmpty()) << "the raw, empty name";
    }
    // The sheet has to be gone before the next tile is tapped, or the lookups of the next round
    // would find this device's rows.
    QTest::keyClick(window.overlay(), Qt::Key_Escape);
    ModalWindow::settle();
  }
}

// While the list loads a ring turns in the middle of the page, with no text; it gives way to the tiles.
TEST_F(DevicesScreenTest, ARingTurnsWhileTheListLoads) {
  signIn("owner");
  // The gate holds the answer until release(), so the loading state lasts as long as the checks
  // need and does not depend on timing.
  const auto gate = LoopbackHttpGate::create();
  server.enqueue("GET", "/api/devices", Response::json(200, kDevices).heldBy(gate));
  DevicesScreen *screen = openScreen();
  ASSERT_TRUE(waitFor(QStringLiteral("devices-loading")));
  QWidget *loading = find<QWidget>(QStringLiteral("devices-loading"));
  auto *ring = loading->findChild<ButtonSpinner *>();
  ASSERT_NE(ring, nullptr) << "a progress ring, not a line of text";
  EXPECT_TRUE(loading->findChildren<QLabel *>().isEmpty());
  ASSERT_TRUE(processEventsUntil([&] { return ring->isVisibleTo(screen); }));
  // The ring's centre is mapped into the screen's coordinates before comparing. At a width of 1000
  // the screen's centre is x = 499, so 495 to 503 passes.
  EXPECT_NEAR(ring->mapTo(screen, ring->rect().center()).x(), screen->rect().center().x(), 4);
  gate->release();
  ASSERT_TRUE(waitFor(QStringLiteral("device-tile-d1")));
  // Checked as soon as the first tile exists, so the ring and the tiles may not stand together.
  EXPECT_EQ(find<QWidget>(QStringLiteral("devices-loading")), nullptr);
}

// Each kind has its own picture: a desktop terminal a desktop computer, a tablet a tablet.
TEST(DeviceKindIcon, EachKindHasItsPicture) {
  // The last pair is the fallback: "kiosk" is not a kind with its own picture, so it gets the
  // phone.
  const std::vector<std::pair<const char *, const char *>> cases{
      {"desktop_pos", "pc-display"}, {"web_pos", "globe"},      {"mobile_pos", "phone"}, {"mobile_pharmacist", "phone"},
      {"mobile_owner", "phone"},     {"tablet_pos", "tablet"}, {"kiosk", "phone"}};
  for (const auto &[kind, icon] : cases) {
    EXPECT_EQ(managedDeviceKindIcon(QString::fromLatin1(kind)), QString::fromLatin1(icon)) << kind;
    // The right name is not enough, since an icon missing from the resources would still pass the
    // check above. A pixmap that is not null shows that the picture loads.
    EXPECT_FALSE(themedPixmap(QString::fromLatin1(icon), ColorToken::accent, 24).isNull()) << icon << " is bundled";
  }
}

// A language switched while the page is open: no English text is left where the page has a Bengali one, for
// the devices of an owner and the refusal a cashier sees, and nothing is asked of the server again.
TEST_F(DevicesScreenTest, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The locale is shared by the whole process. Restoring it in a destructor also covers an ASSERT
  // that leaves the test early, so Bengali cannot leak into the tests after this one.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  server.route("GET", "/api/devices", Response::json(200, kDevices));
  for (const char *role : {"owner", "cashier"}) {
    SCOPED_TRACE(role);
    signIn(role);
    // The widget that shows the page has finished: the last tile for the owner, the refusal for
    // the cashier.
    const QString shown = QString::fromLatin1(role) == QLatin1String("owner") ? QStringLiteral("device-tile-d5") : QStringLiteral("devices-denied");
    // The first window is the one switched while open. The second gives the texts a page has when
    // it is Bengali from the start, as the measure for the first.
    ModalWindow english(1200, 800);
    ModalWindow bengali(1200, 800, Brightness::light, true);
    // Takes its window as an argument because find() searches only the fixture's own. It uses
    // EXPECT because ASSERT cannot be used in a lambda that returns a value.
    const auto opened = [&](ModalWindow &host) {
      auto *screen = new DevicesScreen(*container, host.window());
      screen->resize(1000, 700);
      screen->show();
      EXPECT_TRUE(processEventsUntil([&] { return test::findNamed<QWidget>(host.window(), shown) != nullptr; }));
      return test::settledTextsIn(host.window());
    };
    const QSet<QString> englishTexts = opened(english);
    const QSet<QString> bengaliTexts = opened(bengali);
    // Read after both pages have loaded, so their own list requests are already in the count.
    const int asked = server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(english.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Proves that the comparison can fail: given the texts from before the switch as if they were
    // the result, it must report English ones. Without this, a helper that finds nothing would let
    // the check above pass.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    // The page must still show its content after the switch, not fall back to loading.
    EXPECT_NE(test::findNamed<QWidget>(english.window(), shown), nullptr);
    EXPECT_EQ(server.requestCount(), asked) << "nothing is asked again";
    // The next role's first window has to open in English, and the restore object acts only at the
    // end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST_F(DevicesScreenTest, ListFailureShowsRetryWhichReloads) {
  signIn("admin");
  // The queued failure answers the first read and the route below answers the retry with an empty
  // list.
  server.enqueue("GET", "/api/devices", Response::json(400, R"({"ok":false,"error":{"code":"bad","message":"Devices are resting"}})"));
  server.route("GET", "/api/devices", Response::json(200, R"({"ok":true,"data":{"devices":[]}})"));
  openScreen();
  ASSERT_TRUE(waitFor(QStringLiteral("devices-list-retry")));
  EXPECT_TRUE(find<QWidget>(QStringLiteral("devices-error"))->findChildren<QLabel *>().size() > 0);
  // The panel's labels are searched for the server's message, wherever in the panel it stands.
  bool saysWhy = false;
  for (QLabel *label : find<QWidget>(QStringLiteral("devices-error"))->findChildren<QLabel *>()) {
    saysWhy = saysWhy || label->text() == QStringLiteral("Devices are resting");
  }
  EXPECT_TRUE(saysWhy);
  click(QStringLiteral("devices-list-retry"));
  ASSERT_TRUE(waitFor(QStringLiteral("devices-empty")));
  // Two reads are the failed one and the one the button asked for. A third would mean the page had
  // also retried by itself.
  EXPECT_EQ(listReads(), 2);
}

TEST_F(DevicesScreenTest, RevokeSendsTheHashOfIdAndPinAndWordsRefusals) {
  signIn("owner");
  server.route("GET", "/api/devices", Response::json(200, kDevices));
  openScreen();
  ASSERT_TRUE(waitFor(QStringLiteral("device-tile-d1")));
  struct Case {
    Response answer;
    QString notice;
  };
  // The refusals come in both shapes the client must read, an error object with a code and a bare
  // error string. The notices are the app's own wording for the code, so the messages "x" and "no"
  // must not be shown.
  const std::vector<Case> cases{
      {Response::json(403, R"({"ok":false,"error":{"code":"pin_invalid_format","message":"x"}})"), QStringLiteral("Manager PIN is wrong")},
      {Response::json(403, R"({"ok":false,"error":"pin_not_set"})"), QStringLiteral("Operator PIN not set — enroll in settings first")},
      {Response::json(403, R"({"ok":false,"error":"forbidden","message":"no"})"), QStringLiteral("You are not allowed to do this")},
      {Response::json(200, R"({"ok":true,"data":{"revoked":true}})"), QStringLiteral("Device revoked")},
  };
  // The hash is the hex SHA-256 of the user id, a colon and the PIN. The id is the one signIn()
  // sets, and the digits are those typed below.
  const QByteArray expectedHash =
      QCryptographicHash::hash(QByteArray("u-owner-1:482913"), QCryptographicHash::Sha256).toHex();
  int round = 0;
  for (const Case &c : cases) {
    server.enqueue("POST", "/api/devices/d1/revoke", c.answer);
    const int readsBefore = listReads();
    tapTile("d1");
    click(QStringLiteral("device-revoke"));
    auto *pin = find<QLineEdit>(QStringLiteral("manager-pin-field"));
    ASSERT_NE(pin, nullptr);
    QTest::keyClicks(pin, "482913");
    // Only the first round gives a reason, typed with spaces around it, and expects it trimmed to
    // "stolen". The other rounds leave the field empty and expect no reason key at all.
    if (round == 0) QTest::keyClicks(find<QLineEdit>(QStringLiteral("manager-pin-reason")), "  stolen ");
    click(QStringLiteral("manager-pin-submit"));
    // The four notices all differ, so one left over from the round before cannot satisfy this
    // wait.
    ASSERT_TRUE(processEventsUntil([&] { return notice() == c.notice; })) << c.notice.toStdString() << " / " << notice().toStdString();
    // Requests pile up over the rounds, so this round's is the last.
    const LoopbackHttpRequest sent = server.requestsTo("POST", "/api/devices/d1/revoke").last();
    Json expected{{"manager_pin_hash", expectedHash.toStdString()}, {"manager_user_id", "u-owner-1"}};
    if (round == 0) expected["reason"] = "stolen";
    // The whole body is compared, so an additional field, such as the PIN in clear, would fail.
    EXPECT_EQ(sent.bodyJson(), expected);
    const bool succeeded = c.notice == QStringLiteral("Device revoked");
    // A successful revoke must bring exactly one more list read, which may take a while to arrive.
    // A refusal must bring none, and for it the check below gives the verdict.
    ASSERT_TRUE(processEventsUntil([&] { return listReads() == readsBefore + (succeeded ? 1 : 0); }, succeeded ? 5000 : 100) ||
                !succeeded);
    EXPECT_EQ(listReads(), readsBefore + (succeeded ? 1 : 0));
    ++round;
  }
}

TEST_F(DevicesScreenTest, RenameDialogSavesOnlyARealChangeAndShowsTheServersRefusal) {
  signIn("owner");
  server.route("GET", "/api/devices", Response::json(200, kDevices));
  // The first save is refused and the second succeeds, in the order queued.
  server.enqueue("PATCH", "/api/devices/d1", Response::json(404, R"({"ok":false,"error":{"code":"not_found","message":"No such device here"}})"));
  server.enqueue("PATCH", "/api/devices/d1", Response::json(200, R"({"ok":true,"data":{"name":"Front desk"}})"));
  openScreen();
  ASSERT_TRUE(waitFor(QStringLiteral("device-tile-d1")));
  tapTile("d1");
  click(QStringLiteral("device-rename"));
  auto *input = find<QLineEdit>(QStringLiteral("device-rename-input"));
  auto *save = find<QPushButton>(QStringLiteral("device-rename-save"));
  ASSERT_NE(input, nullptr);
  // The whole name is selected when the dialog opens, so typing replaces it.
  EXPECT_EQ(input->selectedText(), QStringLiteral("Front till"));
  // The same name, the same name once trimmed, and only blanks: none of them is a change worth
  // sending.
  for (const char *same : {"Front till", "  Front till  ", "   "}) {
    input->setText(QString::fromLatin1(same));
    EXPECT_FALSE(save->isEnabled()) << same;
  }
  // Fills the field to its limit first, so that the single typed key meets it.
  input->setText(QString(128, QLatin1Char('x')));
  QTest::keyClick(input, 'y');
  EXPECT_EQ(input->text().size(), 128) << "no 129th character";
  input->clear();
  QTest::keyClicks(input, "  Front desk  ");
  ASSERT_TRUE(save->isEnabled());
  // This save goes through the Return key and the later one through the button, so both ways are
  // covered.
  QTest::keyClick(input, Qt::Key_Return);
  ModalWindow::settle();
  // Unlike the revoke refusals above, this one is shown in the server's own words.
  ASSERT_TRUE(processEventsUntil([&] { return notice() == QStringLiteral("No such device here"); }));
  EXPECT_EQ(server.requestsTo("PATCH", "/api/devices/d1")[0].bodyJson(), Json({{"name", "Front desk"}}));

  // The refused save left the device named "Front till", so "Front desk" still counts as a change
  // and Save is enabled again.
  const int readsBefore = listReads();
  tapTile("d1");
  click(QStringLiteral("device-rename"));
  find<QLineEdit>(QStringLiteral("device-rename-input"))->setText(QStringLiteral("Front desk"));
  click(QStringLiteral("device-rename-save"));
  ASSERT_TRUE(processEventsUntil([&] { return notice() == QStringLiteral("Device renamed") && listReads() == readsBefore + 1; }));
}

TEST_F(DevicesScreenTest, MintSheetGeneratesForTheFirstBranchAndShowsAReadableQr) {
  signIn("owner");
  server.route("GET", "/api/devices", Response::json(200, R"({"ok":true,"data":{"devices":[]}})"));
  // Builds a successful answer in which only the token and its lifetime in seconds vary. Branch,
  // kind, slug and base URL stay fixed, and the expected QR payload below repeats them.
  const auto minted = [](const char *token, int seconds) {
    return Response::json(200, Json{{"ok", true},
                                    {"data", {{"token", token}, {"branch_id", "br_main"}, {"kind", "desktop_pos"},
                                              {"slug", "shop"}, {"base_url", "https://api.shop.example"},
                                              {"expires_in_seconds", seconds}}}});
  };
  // The delay keeps the first request running while the button is pressed again. If that second
  // press got through, it would use up the refusal queued next and the count below would be 2.
  server.enqueue("POST", "/api/devices/pair-token", minted("PAIR-AAAA-BBBB-CCCC-0001", 900).withDelay(150));
  server.enqueue("POST", "/api/devices/pair-token", Response::json(403, R"({"ok":false,"error":"forbidden"})"));
  server.enqueue("POST", "/api/devices/pair-token", minted("PAIR-AAAA-BBBB-CCCC-0002", 630));
  openScreen();
  ASSERT_TRUE(waitFor(QStringLiteral("devices-add")));
  click(QStringLiteral("devices-add"));
  auto *branch = find<QComboBox>(QStringLiteral("device-mint-branch"));
  auto *kind = find<QComboBox>(QStringLiteral("device-mint-kind"));
  auto *generate = find<QPushButton>(QStringLiteral("device-mint-generate"));
  ASSERT_TRUE(branch && kind && generate);
  // Nothing is chosen by hand: the first branch of the SetUp() route is preselected once the list
  // has loaded.
  ASSERT_TRUE(processEventsUntil([&] { return branch->currentText() == QStringLiteral("Dhanmondi main"); }));
  EXPECT_EQ(kind->currentData().toString(), QStringLiteral("desktop_pos"));
  EXPECT_EQ(kind->count(), 5) << "the tablet kind is not offered";
  EXPECT_EQ(generate->text(), QStringLiteral("Generate"));

  generate->click();
  generate->click();  // a second press while the first runs does nothing
  // Looks the label up on every call, because it does not exist before the first token and may be
  // rebuilt for the next. It is empty until then.
  const auto tokenText = [&] {
    auto *label = find<QLabel>(QStringLiteral("device-minted-token"));
    return label ? label->text() : QString();
  };
  ASSERT_TRUE(processEventsUntil([&] { return !tokenText().isEmpty(); }));
  EXPECT_EQ(server.requestCount("POST", "/api/devices/pair-token"), 1);
  // The sheet asks for 15 minutes, and the answer's 900 seconds give the same 15 in the expiry
  // line.
  EXPECT_EQ(server.requestsTo("POST", "/api/devices/pair-token")[0].bodyJson(),
            Json({{"branch_id", "br_main"}, {"kind", "desktop_pos"}, {"expires_in_minutes", 15}}));
  EXPECT_EQ(tokenText(), QStringLiteral("PAIR-AAAA-BBBB-CCCC-0001"));
  EXPECT_EQ(find<QLabel>(QStringLiteral("device-minted-expiry"))->text(), QStringLiteral("This token expires in 15 minutes."));
  // With a token on show the branch and kind are locked, so the form goes on naming what the token
  // was minted for.
  EXPECT_FALSE(branch->isEnabled());
  EXPECT_FALSE(kind->isEnabled());
  EXPECT_EQ(generate->text(), QStringLiteral("Regenerate"));

  auto *qr = find<PairQrView>(QStringLiteral("device-pair-qr"));
  ASSERT_NE(qr, nullptr);
  // The same values as the first minted answer. As qrPayload() builds the expected text too, this
  // checks that the drawn code carries the payload, not how the payload is laid out.
  PairTokenResult expected{QStringLiteral("PAIR-AAAA-BBBB-CCCC-0001"), QStringLiteral("br_main"), QStringLiteral("desktop_pos"),
                           QStringLiteral("shop"), QStringLiteral("https://api.shop.example"), 900};
  EXPECT_EQ(readQrFromImage(qr->grab().toImage()), expected.qrPayload());

  click(QStringLiteral("device-token-copy"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("PAIR-AAAA-BBBB-CCCC-0001"));
  EXPECT_EQ(notice(), QStringLiteral("Token copied"));

  generate->click();  // refused: the old token stays
  // The error label is there from the start and only hidden, so the wait is for visibility, not
  // existence.
  ASSERT_TRUE(processEventsUntil([&] { return find<QLabel>(QStringLiteral("device-mint-error"))->isVisibleTo(window.window()); }));
  EXPECT_EQ(find<QLabel>(QStringLiteral("device-mint-error"))->text(), QStringLiteral("Not allowed to generate a token"));
  EXPECT_EQ(tokenText(), QStringLiteral("PAIR-AAAA-BBBB-CCCC-0001"));

  generate->click();
  ASSERT_TRUE(processEventsUntil([&] { return tokenText() == QStringLiteral("PAIR-AAAA-BBBB-CCCC-0002"); }));
  EXPECT_FALSE(find<QLabel>(QStringLiteral("device-mint-error"))->isVisibleTo(window.window()));
  // 630 seconds are 10.5 minutes, which round up to 11.
  EXPECT_EQ(find<QLabel>(QStringLiteral("device-minted-expiry"))->text(), QStringLiteral("This token expires in 11 minutes."));
  expected.token = QStringLiteral("PAIR-AAAA-BBBB-CCCC-0002");
  expected.expiresInSeconds = 630;
  EXPECT_EQ(readQrFromImage(find<PairQrView>(QStringLiteral("device-pair-qr"))->grab().toImage()), expected.qrPayload());
  // A new token replaces the old code. Two codes side by side would leave it open which one to
  // scan.
  EXPECT_EQ(window.window()->findChildren<QWidget *>(QStringLiteral("device-pair-qr")).size(), 1);
}

// The branch list's three states in the sheet: a ring in the middle while it loads (no text), the danger line
// in place of the form when it fails (nothing to generate for), and the form once it is there.
TEST_F(DevicesScreenTest, MintSheetShowsARingWhileTheBranchesLoadAndSaysWhenTheyFail) {
  signIn("owner");
  server.route("GET", "/api/devices", Response::json(200, R"({"ok":true,"data":{"devices":[]}})"));
  const auto gate = LoopbackHttpGate::create();
  // Queued, so it is served ahead of the SetUp() route, and held so that the loading state can be
  // examined.
  server.enqueue("GET", "/api/branches",
                 Response::json(200, R"({"ok":true,"data":{"items":[{"id":"br_main","name":"Dhanmondi main"}]}})").heldBy(gate));
  openScreen();
  ASSERT_TRUE(waitFor(QStringLiteral("devices-add")));
  click(QStringLiteral("devices-add"));
  // All of these widgets exist from the moment the sheet opens. The three states differ only in
  // which of them is visible and whether Generate is enabled.
  auto *ring = find<QWidget>(QStringLiteral("device-mint-branches-loading"));
  auto *state = find<QLabel>(QStringLiteral("device-mint-branch-state"));
  auto *branch = find<QComboBox>(QStringLiteral("device-mint-branch"));
  auto *generate = find<QPushButton>(QStringLiteral("device-mint-generate"));
  ASSERT_TRUE(ring && state && branch && generate);
  ASSERT_TRUE(processEventsUntil([&] { return ring->isVisibleTo(window.window()); }));
  EXPECT_FALSE(state->isVisibleTo(window.window())) << "no text while it loads";
  EXPECT_FALSE(branch->isVisibleTo(window.window()));
  EXPECT_FALSE(generate->isEnabled());
  // geometry() is relative to the parent, so the ring's centre is compared with the centre of the
  // parent's own rectangle.
  QWidget *column = ring->parentWidget();
  EXPECT_NEAR(ring->geometry().center().x(), column->rect().center().x(), 2) << "the ring stands in the middle";
  gate->release();
  ASSERT_TRUE(processEventsUntil([&] { return branch->isVisibleTo(window.window()); }));
  EXPECT_FALSE(ring->isVisibleTo(window.window()));
  EXPECT_EQ(branch->currentText(), QStringLiteral("Dhanmondi main"));
  EXPECT_TRUE(generate->isEnabled());
  click(QStringLiteral("device-mint-close"));

  // Replaces the answer set in SetUp() for every later branch request.
  server.route("GET", "/api/branches", Response::json(500, R"({"ok":false,"error":{"code":"server_error","message":"down"}})"));
  // The container still holds the branches loaded above. Without this, the reopened sheet could
  // show them and never meet the failure.
  container->invalidate(branchesListProvider(BranchesQuery{}));
  click(QStringLiteral("devices-add"));
  // The reopened sheet is a new one, so its widgets are looked up again instead of using the
  // pointers from the first.
  state = find<QLabel>(QStringLiteral("device-mint-branch-state"));
  ASSERT_NE(state, nullptr);
  ASSERT_TRUE(processEventsUntil([&] { return state->isVisibleTo(window.window()); }));
  EXPECT_EQ(state->text(), QStringLiteral("Could not load branches"));
  EXPECT_FALSE(find<QWidget>(QStringLiteral("device-mint-branches-loading"))->isVisibleTo(window.window()));
  EXPECT_FALSE(find<QComboBox>(QStringLiteral("device-mint-branch"))->isVisibleTo(window.window()));
  EXPECT_FALSE(find<QPushButton>(QStringLiteral("device-mint-generate"))->isEnabled()) << "no branch can be chosen";
}

// With no workspace there is no devices client: the sheet still offers the sample branches, and Generate
// sends nothing and says why.
TEST_F(DevicesScreenTest, MintSheetWithoutAWorkspaceSendsNothing) {
  // A container of its own whose client is null stands for having no workspace. The sheet is
  // opened directly because the page is not needed. It works with this local container, so it is
  // closed before the test ends.
  ProviderContainer signedOut(std::vector<Override>{overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  fireAndForget(showMintTokenSheet(window.window(), signedOut), QStringLiteral("mint-sheet-test"));
  ModalWindow::settle();
  auto *generate = find<QPushButton>(QStringLiteral("device-mint-generate"));
  ASSERT_NE(generate, nullptr);
  // Generate becomes enabled only once there is a branch to choose, which shows that the sample
  // branches have arrived.
  ASSERT_TRUE(processEventsUntil([&] { return generate->isEnabled(); }));
  generate->click();
  auto *error = find<QLabel>(QStringLiteral("device-mint-error"));
  ASSERT_TRUE(processEventsUntil([&] { return error->isVisibleTo(window.window()); }));
  EXPECT_EQ(error->text(), QStringLiteral("No active workspace."));
  EXPECT_EQ(server.requestCount("POST", "/api/devices/pair-token"), 0);
  EXPECT_TRUE(generate->isEnabled()) << "not left busy";
  click(QStringLiteral("device-mint-close"));
}

// A language switched while the mint sheet or the rename dialog is open: their texts turn to it, and what was
// chosen, minted or typed stays.
TEST_F(DevicesScreenTest, OpenSheetsFollowALanguageSwitchKeepingWhatWasChosenAndTyped) {
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  signIn("owner");
  server.route("GET", "/api/devices", Response::json(200, kDevices));
  // One success and then one refusal, so the sheet holds a token and an error together when the
  // language changes.
  server.enqueue("POST", "/api/devices/pair-token",
                 Response::json(200, Json{{"ok", true},
                                          {"data", {{"token", "PAIR-AAAA-BBBB-CCCC-0001"}, {"branch_id", "br_main"},
                                                    {"kind", "web_pos"}, {"slug", "shop"}, {"base_url", "https://api.shop.example"},
                                                    {"expires_in_seconds", 900}}}}));
  server.enqueue("POST", "/api/devices/pair-token", Response::json(403, R"({"ok":false,"error":"forbidden"})"));
  openScreen();
  ASSERT_TRUE(waitFor(QStringLiteral("devices-add")));
  click(QStringLiteral("devices-add"));
  auto *kind = find<QComboBox>(QStringLiteral("device-mint-kind"));
  auto *generate = find<QPushButton>(QStringLiteral("device-mint-generate"));
  ASSERT_TRUE(kind && generate);
  ASSERT_TRUE(processEventsUntil([&] { return find<QComboBox>(QStringLiteral("device-mint-branch"))->count() > 0; }));
  const int web = kind->findData(QStringLiteral("web_pos"));
  ASSERT_GE(web, 0);
  // Setting the index in code does not emit activated(), which Qt keeps for a choice made by the
  // user. It is emitted by hand so that the sheet hears of the choice as it would from a tap.
  kind->setCurrentIndex(web);
  emit kind->activated(web);
  generate->click();
  ASSERT_TRUE(processEventsUntil([&] { return find<QLabel>(QStringLiteral("device-minted-token")) != nullptr; }));
  generate->click();
  auto *error = find<QLabel>(QStringLiteral("device-mint-error"));
  ASSERT_TRUE(processEventsUntil([&] { return !error->text().isEmpty(); }));

  // The texts are read straight after the switch, without running the event loop, so the sheet has
  // to reword itself within this call. The error must be worded anew as well, not kept as the
  // English text.
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_EQ(error->text(), QStringLiteral("টোকেন তৈরির অনুমতি নেই"));
  EXPECT_EQ(kind->currentData().toString(), QStringLiteral("web_pos"));
  EXPECT_EQ(kind->currentText(), QStringLiteral("ওয়েব POS"));
  EXPECT_EQ(generate->text(), QStringLiteral("নতুন টোকেন"));
  EXPECT_EQ(find<QLabel>(QStringLiteral("device-minted-token"))->text(), QStringLiteral("PAIR-AAAA-BBBB-CCCC-0001"));
  // The sentence changes but the minutes keep their Latin digits.
  EXPECT_EQ(find<QLabel>(QStringLiteral("device-minted-expiry"))->text(), QStringLiteral("এই টোকেনটি 15 মিনিটে মেয়াদোত্তীর্ণ হবে।"));
  EXPECT_EQ(window.window()->findChildren<QWidget *>(QStringLiteral("device-pair-qr")).size(), 1);
  click(QStringLiteral("device-mint-close"));
  ModalWindow::settle();
  // Back to English, so that the rename dialog also opens in one language and is switched while
  // open.
  setAppLocale(localeOf(AppLanguage::en));

  tapTile("d1");
  click(QStringLiteral("device-rename"));
  auto *input = find<QLineEdit>(QStringLiteral("device-rename-input"));
  ASSERT_NE(input, nullptr);
  input->setText(QStringLiteral("Front desk"));
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_EQ(input->text(), QStringLiteral("Front desk"));
  EXPECT_EQ(input->placeholderText(), QStringLiteral("যেমন কাউন্টার ১"));
  auto *save = find<QPushButton>(QStringLiteral("device-rename-save"));
  EXPECT_EQ(save->text(), QStringLiteral("সেভ"));
  // Save stays enabled because the typed "Front desk" still differs from "Front till". A dialog
  // that reset its field on the switch would disable it.
  EXPECT_TRUE(save->isEnabled());
  EXPECT_EQ(find<QPushButton>(QStringLiteral("device-rename-cancel"))->text(), QStringLiteral("বাতিল"));
}

// 630 seconds are exactly 10.5 minutes and give 11, where rounding half to even would give 10. One
// second less is about 10.48 and gives 10, so the boundary is tested from both sides.
TEST(PairTokenLifetimeTest, MinutesRoundHalfAwayFromZero) {
  EXPECT_EQ(pairTokenLifetimeMinutes(900), 15);
  EXPECT_EQ(pairTokenLifetimeMinutes(630), 11);
  EXPECT_EQ(pairTokenLifetimeMinutes(629), 10);
  EXPECT_EQ(pairTokenLifetimeMinutes(0), 0);
}

}  // namespace devices_screen_test
}  // namespace tavro::test::api_client_support
