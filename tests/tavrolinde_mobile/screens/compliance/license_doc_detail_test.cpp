// One licence document's page driven as a pharmacist would: its heading, chip and rows, its scan as a
// picture or a tile, the failures, and its deletion under the manager PIN.
#include "tests/tavrolinde_mobile/screens/compliance/license_docs_test_support.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/live_language_check.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::license_docs_test {
namespace {

// Drives one licence document's page in a window against a loopback HTTP server. Each test sets
// the server's answers before opening the page, then waits for a named widget before it reads or
// presses, because answers arrive through the event loop. A routed answer serves repeated requests
// to its path, while enqueued answers are used up in order, which lets a refusal be followed by a
// success. Both delete tests go through answerPin for the PIN dialog. The language test opens each
// state in three windows and compares the texts they show.
const QString kDocPath = QStringLiteral("/api/license-docs/d1");

// Two documents cover the optional parts from both sides. The first has an issue day and a note of
// blanks but no title or expiry; the second has a title and nine days left but no note.
TEST(LicenseDocDetail, TheHeadingChipAndRowsFollowTheDocument) {
  LicenseDocsRig rig;
  // The title is empty, so the heading has to fall back to the type's label, the same "Trade
  // license" that the type row shows. The missing expiry takes away the chip, but its row stays
  // and shows a dash.
  Json plain = doc("d1", "trade_license", "", std::nullopt);
  plain["note"] = "   ";
  // Midnight of 1 July in Dhaka is still 18:00 on 30 June in UTC, so a page that formatted the
  // time in UTC would show Jun 30 instead of Jul 1.
  plain["issued_at"] = dhakaMidnight(QDate(2025, 7, 1));
  rig.server.route(QStringLiteral("GET"), kDocPath, okData(plain));
  rig.openDetail(QStringLiteral("d1"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-detail-heading")));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-detail-heading")), QStringLiteral("Trade license"));
  EXPECT_EQ(rig.visible(QStringLiteral("license-days-left-chip")), nullptr) << "no expiry, no chip";
  EXPECT_EQ(rig.textOf(QStringLiteral("license-detail-expires")), QStringLiteral("—"));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-detail-issued")), QStringLiteral("Jul 1, 2025")) << "the picked Dhaka day";
  EXPECT_EQ(rig.textOf(QStringLiteral("license-detail-type")), QStringLiteral("Trade license"));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-detail-number")), QStringLiteral("DL-DHK-2019-04512"));
  EXPECT_EQ(rig.textOf(QStringLiteral("license-detail-note")), QStringLiteral("   ")) << "a note of blanks still shows";
  EXPECT_NE(rig.visible(QStringLiteral("license-file-none")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("license-detail-edit")), nullptr);
  rig.press(QStringLiteral("license-detail-edit"));
  rig.settle();
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance/licenses/d1/edit"));

  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/d2"), okData(doc("d2", "drug_license", "Main branch drug license", 9)));
  // Leaves the edit page that the press above opened, so the second document is not opened on top
  // of it.
  rig.router->pop();
  // The last argument opens the page in Bengali, so the chip has to use Bengali digits as well as
  // Bengali words: 9 becomes ৯.
  rig.openDetail(QStringLiteral("d2"), true, {760, 900}, true);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-days-left-chip")));
  EXPECT_EQ(rig.visible<DaysLeftChip>(QStringLiteral("license-days-left-chip"))->text(), QStringLiteral("৯ দিন বাকি"));
  EXPECT_EQ(rig.visible(QStringLiteral("license-detail-note")), nullptr) << "no note, no row";
}

// The edit button must wait for a document that has really loaded. The test looks for it during
// the load, after each failure and again after a successful retry.
TEST(LicenseDocDetail, LoadingAndFailuresShowNoEditButton) {
  LicenseDocsRig rig;
  // The gate holds the answer back, so the loading state lasts until release() and can be checked
  // without racing the server.
  auto gate = test::LoopbackHttpGate::create();
  rig.server.enqueue(QStringLiteral("GET"), kDocPath, okData(doc("d1", "tin", "TIN", std::nullopt)).heldBy(gate));
  rig.openDetail(QStringLiteral("d1"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-detail-loading")));
  EXPECT_EQ(rig.visible(QStringLiteral("license-detail-edit")), nullptr) << "while it loads";
  gate->release();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-detail-edit")));

  // A 404 has a message of its own, while a 500 falls to the general connection text. The server's
  // own words, "No such document", are not what the page shows.
  const struct {
    LoopbackHttpResponse answer;
    const char *message;
  } failures[] = {{refusal(404, "not_found", "No such document"), "Document not found"},
                  {refusal(500, "boom"), "Check your connection."}};
  int round = 0;
  for (const auto &failure : failures) {
    // A document of its own each round: the one before is still held by its page.
    const QString id = QStringLiteral("gone%1").arg(++round);
    // The failure is enqueued for the first read alone; the good answer is routed only after the
    // error has been checked, so that Retry is what meets it.
    rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/license-docs/") + id, failure.answer);
    rig.openDetail(id);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("license-detail-error"))) << failure.message;
    auto *failed = rig.visible<EmptyState>(QStringLiteral("license-detail-error"));
    EXPECT_EQ(failed->setup().title, QStringLiteral("Couldn't load document"));
    EXPECT_EQ(failed->setup().message, QString::fromLatin1(failure.message));
    EXPECT_EQ(rig.visible(QStringLiteral("license-detail-edit")), nullptr) << failure.message;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/") + id,
                     okData(doc(id.toLatin1().constData(), "bin", "BIN", std::nullopt)));
    rig.press(QStringLiteral("license-detail-retry"));
    EXPECT_TRUE(rig.waitFor(QStringLiteral("license-detail-edit"))) << "Retry loads again";
  }
}

// A scan is a separate request that the user starts. What appears depends on whether the bytes
// decode as a picture, not on the declared type alone: an image type with undecodable or empty
// content ends as the same tile as a PDF, and a refused request ends as an error.
TEST(LicenseDocDetail, TheScanIsFetchedOnlyWhenAskedAndShownByWhatItIs) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    const char *shows;
  } cases[] = {
      {"a PNG", LoopbackHttpResponse::text(200, pngBytes(), "image/png"), "license-file-image"},
      {"a PDF", LoopbackHttpResponse::text(200, "%PDF-1.4\n%%EOF", "application/pdf"), "license-file-pdf"},
      {"an image that does not decode", LoopbackHttpResponse::text(200, "not a picture", "image/jpeg"), "license-file-pdf"},
      {"an empty image", LoopbackHttpResponse::text(200, "", "image/png"), "license-file-pdf"},
      {"no file", LoopbackHttpResponse::text(404, "gone"), "license-file-error"},
  };
  for (const auto &c : cases) {
    LicenseDocsRig rig;
    // The final true marks the document as having a scan. Without it the page shows its "no file"
    // state and offers nothing to load.
    rig.server.route(QStringLiteral("GET"), kDocPath, okData(doc("d1", "drug_license", "Main", 40, true)));
    rig.server.route(QStringLiteral("GET"), kDocPath + QStringLiteral("/file"), c.answer);
    rig.openDetail(QStringLiteral("d1"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("license-file-load"))) << c.name;
    // This count has to be read before the press below. Afterwards one request is expected, and a
    // scan fetched along with the page could no longer be told from one that was asked for.
    EXPECT_EQ(rig.requestsTo("GET", kDocPath + QStringLiteral("/file")), 0) << c.name << ": not with the page";
    rig.press(QStringLiteral("license-file-load"));
    ASSERT_TRUE(rig.waitFor(QString::fromLatin1(c.shows))) << c.name;
    EXPECT_EQ(rig.requestsTo("GET", kDocPath + QStringLiteral("/file")), 1) << c.name;
    if (QString::fromLatin1(c.shows) == QLatin1String("license-file-error")) {
      EXPECT_EQ(rig.textOf(QStringLiteral("license-file-error-text")), QStringLiteral("Couldn't load the scan."));
    }
    // The load button goes away in every case, the failed one included, so the same button cannot
    // start a second request.
    EXPECT_EQ(rig.visible(QStringLiteral("license-file-load")), nullptr) << c.name << ": fetched once";
  }
}

// Types the PIN into the open dialog and submits it, or cancels it.
void answerPin(LicenseDocsRig &rig, const std::optional<QString> &pin) {
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-delete-pin")));
  auto *field = rig.visible<QLineEdit>(QStringLiteral("license-delete-pin"));
  EXPECT_TRUE(field->hasFocus()) << "the PIN field is focused at once";
  ManagerPinDialogContent *dialog = nullptr;
  // The dialog's content is found by its C++ type among all descendants of the window, since its
  // buttons are reached through accessors rather than by object name. The PIN field has been seen
  // by now, so the content already exists.
  for (QWidget *widget : rig.window()->findChildren<QWidget *>()) {
    if (auto *content = dynamic_cast<ManagerPinDialogContent *>(widget)) dialog = content;
  }
  ASSERT_NE(dialog, nullptr);
  if (!pin) {
    dialog->cancelButton()->click();
  } else {
    QTest::keyClicks(field, *pin);
    EXPECT_EQ(dialog->submitButton()->objectName(), QStringLiteral("license-delete-submit"));
    dialog->submitButton()->click();
  }
  // Waits for the dialog to go, so that the caller's next press meets the page and a second call
  // cannot pick up the field of the first dialog.
  rig.waitGone(QStringLiteral("license-delete-pin"));
}

// Three attempts on one page: cancelled, refused for a wrong PIN, and accepted. The cache bump
// counter tells them apart, as it stays at 0 until the server has accepted a delete and is 1
// afterwards.
TEST(LicenseDocDetail, DeletingSendsOnlyThePinsHashAndLeavesOnSuccess) {
  LicenseDocsRig rig;
  rig.server.route(QStringLiteral("GET"), kDocPath, okData(doc("d1", "drug_license", "Main", 40)));
  // The two answers are taken in order. If the cancelled attempt sent a request, it would use up
  // the refusal and the wrong PIN would then be met with success.
  rig.server.enqueue(QStringLiteral("DELETE"), kDocPath, refusal(403, "pin_invalid", "The manager PIN is not right"));
  rig.server.enqueue(QStringLiteral("DELETE"), kDocPath, okData(Json{{"deleted", true}}));
  rig.openDetail(QStringLiteral("d1"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-detail-delete")));

  rig.press(QStringLiteral("license-detail-delete"));
  answerPin(rig, std::nullopt);
  // The wait is expected to run out. Reading the count straight after the cancel would miss a
  // request sent a moment later by the event loop.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requestsTo("DELETE", kDocPath) > 0; }, 60)) << "a cancelled dialog sends nothing";
  EXPECT_EQ(rig.requestsTo("DELETE", kDocPath), 0) << "a cancelled dialog sends nothing";

  rig.press(QStringLiteral("license-detail-delete"));
  answerPin(rig, QStringLiteral("9999"));
  // The text belongs to the app and is chosen for this refusal; the server's own sentence, "The
  // manager PIN is not right", differs on purpose here so the two cannot be confused.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Wrong manager PIN"); }));
  QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
  ASSERT_NE(notice, nullptr);
  // The notice carries its own colour set as a child object. Its foreground is compared with the
  // window's danger colour, so the check follows the theme rather than a fixed value.
  auto *toned = notice->findChild<ViraroziColors *>();
  ASSERT_NE(toned, nullptr) << "the refusal has colours of its own";
  EXPECT_EQ(toned->get(ColorToken::fg), ViraroziColors::of(rig.window()).get(ColorToken::danger))
      << "the refusal is painted in the danger colour";
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/compliance/licenses/d1")) << "the page stays";
  EXPECT_EQ(rig.container->read(licenseDocsCacheBumpProvider), 0);

  rig.press(QStringLiteral("license-detail-delete"));
  answerPin(rig, QStringLiteral("1234"));
  // A successful delete returns to the page below, which is /home/compliance in this rig. The
  // location is waited for because the move follows the server's answer.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/compliance"); }));
  const QList<LoopbackHttpRequest> deletes = rig.server.requestsTo(QStringLiteral("DELETE"), kDocPath);
  // Exactly two requests for three attempts: the cancelled one is missing, and neither of the
  // others was sent twice.
  ASSERT_EQ(deletes.size(), 2);
  const Json body = deletes.back().bodyJson();
  // The hashed text is the manager's user id, a colon and the PIN, here "usr_1:1234". The id
  // therefore has to travel in the body as well, and a change to the order or the separator gives
  // a different hash.
  EXPECT_EQ(body.value("manager_pin_hash", std::string()), sha256Hex(QStringLiteral("usr_1:1234")).toStdString());
  EXPECT_EQ(body.value("manager_user_id", std::string()), "usr_1");
  // The closing quote is part of the search, so it finds a JSON string that ends in the PIN and
  // not the digits 1234 turning up inside the hexadecimal hash.
  EXPECT_FALSE(deletes.back().body.contains("1234\"")) << "never the PIN itself";
  EXPECT_EQ(rig.snackText(), QStringLiteral("Document deleted"));
  EXPECT_EQ(rig.container->read(licenseDocsCacheBumpProvider), 1);
}

TEST(LicenseDocDetail, ADeleteFromAPageOpenedByItsAddressLandsOnTheList) {
  LicenseDocsRig rig;
  rig.server.route(QStringLiteral("GET"), kDocPath, okData(doc("d1", "bin", "BIN", std::nullopt)));
  // The answer is the bare text OK rather than a JSON body, and a 200 of that kind still has to
  // count as a successful delete.
  rig.server.route(QStringLiteral("DELETE"), kDocPath, LoopbackHttpResponse::text(200, "OK"));
  // The false opens the page with nothing beneath it, as from a direct address. There is nothing
  // to go back to, so after the delete the page has to name its destination, the licence list.
  rig.openDetail(QStringLiteral("d1"), false);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("license-detail-delete")));
  // The precondition of the whole test: with a page to pop to, the delete would take the other way
  // out and the fallback would go untested.
  ASSERT_FALSE(rig.router->canPop());
  rig.press(QStringLiteral("license-detail-delete"));
  answerPin(rig, QStringLiteral("1234"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/compliance/licenses"); }));
}

// A language switched while the licence documents or one document are open: the list with a type chosen and its
// warning band, a document with no scan, with its PDF scan fetched, with a scan that failed, and a document that
// failed to load. No English text is left where the page has a Bengali one, the chosen type and the fetched scan
// stay, and nothing is asked of the server again.
TEST(LicenseDocsLanguage, ALanguageSwitchTurnsTheOpenPageBengali) {
  // The app locale outlives the test, so the destructor puts the former one back even when a check
  // leaves the test early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // In each row, list picks the list page over the detail page, file marks the document as having
  // a scan, scan is the answer to its request, fails refuses the document itself, and shown names
  // the widget that proves the state was reached.
  const struct {
    const char *state;
    bool list;
    bool file;
    std::optional<LoopbackHttpResponse> scan;
    bool fails;
    const char *shown;
  } cases[] = {{"list", true, false, std::nullopt, false, "license-row-d2"},
               {"no scan", false, false, std::nullopt, false, "license-file-none"},
               {"PDF scan fetched", false, true, LoopbackHttpResponse::text(200, "%PDF-1.4\n%%EOF", "application/pdf"), false, "license-file-pdf"},
               {"scan failed", false, true, LoopbackHttpResponse::text(404, "gone"), false, "license-file-error"},
               {"document failed", false, false, std::nullopt, true, "license-detail-error"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Brings a fresh rig to the state of the case and returns the texts on it. It uses EXPECT
    // throughout because an ASSERT cannot return from a lambda that yields a value.
    const auto opened = [&](LicenseDocsRig &rig, bool bengali) {
      if (c.list) {
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"),
                         items(Json::array({doc("d1", "drug_license", "Main", 40), doc("d2", "trade_license", nullptr, -3)})));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/expiring"),
                         items(Json::array({doc("d2", "trade_license", nullptr, -3)})));
        rig.openList({760, 820}, bengali);
        EXPECT_TRUE(rig.waitFor(QString::fromLatin1(c.shown)));
        // Choosing a type puts state on the page that a rebuild could lose. Row d2 is a trade
        // licence, so it survives the filter and the wait below still finds it.
        rig.press(QStringLiteral("license-filter-trade_license"));
      } else {
        rig.server.route(QStringLiteral("GET"), kDocPath,
                         c.fails ? refusal(500, "server_error") : okData(doc("d1", "drug_license", "Main", 40, c.file)));
        if (c.scan) rig.server.route(QStringLiteral("GET"), kDocPath + QStringLiteral("/file"), *c.scan);
        rig.openDetail(QStringLiteral("d1"), true, {760, 900}, bengali);
        if (c.scan) {
          EXPECT_TRUE(rig.waitFor(QStringLiteral("license-file-load")));
          rig.press(QStringLiteral("license-file-load"));
        }
      }
      EXPECT_TRUE(rig.waitFor(QString::fromLatin1(c.shown)));
      QSet<QString> texts = test::settledTextsIn(rig.window());
      // Texts held by widgets and texts drawn by painting are gathered separately, and the union
      // covers labels that have no text widget of their own.
      texts.unite(test::paintedTextsIn(rig.window()));
      return texts;
    };
    // Three windows are needed: one opened in English and one opened in Bengali as references, and
    // a third opened in English that is switched while it is open.
    LicenseDocsRig english;
    const QSet<QString> englishTexts = opened(english, false);
    LicenseDocsRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    LicenseDocsRig rig;
    opened(rig, false);
    // Counted after the page has settled and before the switch, so a difference later can come
    // only from requests made since.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    QSet<QString> switched = test::settledTextsIn(rig.window());
    switched.unite(test::paintedTextsIn(rig.window()));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(switched, bengaliTexts) << "the page reads as it does opened in Bengali";
    // A control on the helper itself: given the English texts as if they were the switched page,
    // it has to report some. Otherwise the empty result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    EXPECT_NE(rig.visible(QString::fromLatin1(c.shown)), nullptr) << "what it showed, it shows";
    if (c.list) {
      EXPECT_EQ(rig.container->read(licenseDocsFilterProvider), std::optional<LicenseDocType>(LicenseDocType::tradeLicense));
    }
    // The next case opens its English reference first, so the language is put back here; the
    // destructor above acts only when the whole test ends.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::license_docs_test
