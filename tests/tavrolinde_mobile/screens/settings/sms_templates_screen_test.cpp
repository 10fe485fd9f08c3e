// The SMS templates page in the real window over a loopback server: who may open it, the list's failures
// and what each vertical sees, the live previews and part counts as a shop types, the token buttons, and
// saving one card or two at once while the list reloads under them.
#include "tests/tavrolinde_mobile/screens/settings/sms_pages_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/sms_templates_screen_p.h"
#include "tavrolinde_mobile/src/state/sms_templates.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/focus_keeping_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

// Its own namespace: the settings pages' tests share helper names (as, role) that a unity batch would join.
namespace tavro::settings_test::sms_templates_test {
namespace {

using test::LoopbackHttpGate;

// Widget keys are made of the template's key and a part name, as in sms-tpl-due_reminder-save.
// These three belong to the card that most tests work on.
const QString kDueBn = QStringLiteral("sms-tpl-due_reminder-body-bn");
const QString kDueEn = QStringLiteral("sms-tpl-due_reminder-body-en");
const QString kDueSave = QStringLiteral("sms-tpl-due_reminder-save");

// A std::nullopt user means nobody is signed in. The default vertical is the one that also shows
// the rx_ready card, so tests that count cards rely on it.
SettingsSetup as(std::optional<SettingsUser> user, BusinessVertical vertical = BusinessVertical::virarozi, bool bengali = false) {
  SettingsSetup setup;
  setup.user = std::move(user);
  setup.vertical = vertical;
  setup.bengali = bengali;
  return setup;
}

// Changes the role alone and leaves the user's other fields at their defaults.
SettingsUser role(const char *name) {
  SettingsUser user;
  user.role = QString::fromLatin1(name);
  return user;
}

TEST(SmsTemplatesPage, OnlyAnOwnerOrAdminGetsInAndNothingIsLoadedForOthers) {
  // The checks are shared by the refused role and the signed-out page. A failed ASSERT in here
  // leaves just this lambda, and the test around it runs on.
  const auto expectRefused = [](SmsPagesFixture &f) {
    auto *gate = f.shown<EmptyState>(QStringLiteral("sms-tpl-not-allowed"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->setup().title, QStringLiteral("Not allowed"));
    EXPECT_EQ(gate->setup().message, QStringLiteral("Only an owner or admin can change SMS templates."));
    EXPECT_EQ(f.shown(QStringLiteral("sms-tpl-body")), nullptr);
    // This wait is meant to run out. It gives a load that starts late the time to reach the
    // server, which a single look at the count would miss.
    EXPECT_FALSE(f.settleUntil([&] { return f.count("GET", "/api/notification-templates") > 0; }, 100)) << "a refused role loaded";
    EXPECT_EQ(f.count("GET", "/api/notification-templates"), 0);
  };
  {
    SmsPagesFixture f(as(role("cashier")));
    f.openPage("/home/settings/sms-templates", QStringLiteral("sms-tpl-not-allowed"));
    expectRefused(f);
  }
  {
    // Nobody signed in: the page on its own, as the shell would show it.
    SmsPagesFixture f(as(std::nullopt));
    // The page is built directly on the fixture's container instead of through the router, so what
    // is tested is the page's own check of the user.
    auto *page = new SmsTemplatesScreen(f.container, nullptr, &f.window);
    page->resize(800, 600);
    page->show();
    f.settle(60);
    expectRefused(f);
    // Deleted by hand while the fixture is alive, so the page is gone before the container it was
    // built on.
    delete page;
  }
  // Both roles must see all three cards in the order in which smsThree lists them.
  for (const char *allowed : {"owner", "admin"}) {
    SmsPagesFixture f(as(role(allowed)));
    f.openTemplates();
    EXPECT_EQ(f.shownNames(QStringLiteral("sms-tpl-card-")), (QStringList{QStringLiteral("due_reminder"), QStringLiteral("order_ready"), QStringLiteral("rx_ready")}))
        << allowed;
  }
}

TEST(SmsTemplatesPage, AFailedLoadOrNoWorkspaceShowsCouldNotLoadWithRetry) {
  SmsPagesFixture f;
  // The queued answer serves one request. The next GET falls back to the list routed by the
  // fixture, which is what makes the Retry below succeed.
  f.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/notification-templates"), LoopbackHttpResponse::json(500, Json{{"ok", false}}));
  f.openPage("/home/settings/sms-templates", QStringLiteral("sms-tpl-error"));
  auto *failed = f.shown<EmptyState>(QStringLiteral("sms-tpl-error"));
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load"));
  EXPECT_EQ(failed->setup().message, QStringLiteral("Loading SMS templates needs an internet connection."));
  f.click("sms-tpl-retry");
  ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-tpl-card-due_reminder")) != nullptr; }));
  // One failed load and one Retry make two requests; a third would mean that the page had also
  // retried by itself.
  EXPECT_EQ(f.count("GET", "/api/notification-templates"), 2);

  SettingsSetup offline;
  // Without a client there is no server to ask, and the page must show the same error with its
  // Retry instead of staying on a loading view.
  offline.client = false;
  SmsPagesFixture none(offline);
  none.openPage("/home/settings/sms-templates", QStringLiteral("sms-tpl-error"));
  EXPECT_NE(none.shown(QStringLiteral("sms-tpl-retry")), nullptr);
}

TEST(SmsTemplatesPage, CardsKeepTheServersOrderWithTitlesAndBadges) {
  SmsPagesFixture f;
  // The list is put in an order of its own and holds a key the app has no title for. birthday_wish
  // must still get a card, titled with the bare key.
  f.serveTemplates(Json::array({smsTemplateJson("order_ready", {{"customized", true}}), smsTemplateJson("birthday_wish", {{"wired", false}}),
                                smsTemplateJson("due_reminder")}));
  f.openPage("/home/settings/sms-templates", QStringLiteral("sms-tpl-card-order_ready"));
  EXPECT_EQ(f.shownNames(QStringLiteral("sms-tpl-card-")),
            (QStringList{QStringLiteral("order_ready"), QStringLiteral("birthday_wish"), QStringLiteral("due_reminder")}));
  struct Case {
    const char *key;
    const char *title;
    bool notActive;
    bool customised;
  } cases[] = {{"order_ready", "Order ready", false, true}, {"birthday_wish", "birthday_wish", true, false}, {"due_reminder", "Due reminder", false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    const QString prefix = QStringLiteral("sms-tpl-") + QString::fromLatin1(c.key);
    QWidget *card = f.shown(QStringLiteral("sms-tpl-card-") + QString::fromLatin1(c.key));
    ASSERT_NE(card, nullptr);
    QStringList texts;
    // The title is looked for among all the labels inside this card, so the same words on another
    // card cannot satisfy the check.
    for (QLabel *label : card->findChildren<QLabel *>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QString::fromLatin1(c.title)));
    // Comparing presence with the expected flag also catches a badge that shows where it should
    // not: due_reminder must have neither of the two.
    EXPECT_EQ(f.shown(prefix + QStringLiteral("-badge-not-active")) != nullptr, c.notActive);
    EXPECT_EQ(f.shown(prefix + QStringLiteral("-badge-customised")) != nullptr, c.customised);
  }
}

// The server sends the same three templates each time, so differences in cards, chip and sample
// name come from the page. With the gadget vertical rx_ready drops out, and the virarozi_name
// token reads as a store instead of a pharmacy.
TEST(SmsTemplatesPage, EachVerticalSeesItsOwnCardsChipsAndSampleNames) {
  struct Case {
    BusinessVertical vertical;
    bool bengali;
    QStringList cards;
    const char *chip;
    const char *sample;
  } cases[] = {
      {BusinessVertical::gadget, false, {QStringLiteral("due_reminder"), QStringLiteral("order_ready")}, "Store name", "Shapla Store"},
      {BusinessVertical::gadget, true, {QStringLiteral("due_reminder"), QStringLiteral("order_ready")}, "দোকানের নাম", "Shapla Store"},
      {BusinessVertical::virarozi, false, {QStringLiteral("due_reminder"), QStringLiteral("order_ready"), QStringLiteral("rx_ready")}, "Pharmacy name", "Shapla Pharmacy"},
      {BusinessVertical::virarozi, true, {QStringLiteral("due_reminder"), QStringLiteral("order_ready"), QStringLiteral("rx_ready")}, "ফার্মেসির নাম", "Shapla Pharmacy"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.chip));
    SmsPagesFixture f(as(SettingsUser{}, c.vertical, c.bengali));
    f.openTemplates();
    EXPECT_EQ(f.shownNames(QStringLiteral("sms-tpl-card-")), c.cards);
    // The chips belong to the editors, which are hidden while the switch is off.
    f.turnOn("due_reminder");
    auto *chip = f.shown<QPushButton>(QStringLiteral("sms-tpl-due_reminder-chip-bn-virarozi_name"));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text(), QString::fromUtf8(c.chip));
    // No wording of the shop's own is set, so the preview fills the default text. The English
    // preview keeps the English sample name even when the app runs in Bengali.
    EXPECT_TRUE(f.text(QStringLiteral("sms-tpl-due_reminder-preview-en-text")).contains(QString::fromLatin1(c.sample)));
  }
  // Outside a pharmacy a list of only the prescription message is an empty list.
  SmsPagesFixture only(as(SettingsUser{}, BusinessVertical::supermarket));
  // The server's list is not empty here. Its single template is left out for this vertical, so the
  // empty state has to go by the cards that remain and not by the length of the answer.
  only.serveTemplates(Json::array({smsTemplateJson("rx_ready")}));
  only.openPage("/home/settings/sms-templates", QStringLiteral("sms-tpl-empty"));
  auto *empty = only.shown<EmptyState>(QStringLiteral("sms-tpl-empty"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->setup().title, QStringLiteral("No templates"));
}

TEST(SmsTemplatesPage, PreviewsFollowTheSwitchAndOnlyTheTemplatesTokens) {
  SmsPagesFixture f;
  // order_no is deliberately not among this template's placeholders, though body_en uses it. That
  // is the token which must stay unfilled below.
  f.serveTemplates(Json::array({smsTemplateJson("due_reminder", {{"body_en", "Pay {{due_amount}} for {{order_no}} now"}, {"body_bn", "বাকি {{due_amount}}"}})}));
  f.openTemplates();
  const QString readyEn = QStringLiteral("Dear Rahima, Tk 450 is due at Shapla Pharmacy.");
  // Off: the ready-made wording, whatever the fields hold.
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-due_reminder-preview-en-text")), readyEn);
  // The same sample amount appears as 450 in the English preview and as ৪৫০ here, with the names
  // in Bengali too.
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-due_reminder-preview-bn-text")), QStringLiteral("প্রিয় রহিমা, শাপলা ফার্মেসি-এ ৳৪৫০ বাকি।"));
  EXPECT_EQ(f.shown(kDueEn), nullptr);
  f.turnOn("due_reminder");
  // On: the shop's own wording; a token this template does not take keeps its braces.
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-due_reminder-preview-en-text")), QStringLiteral("Pay 450 for {{order_no}} now"));
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-due_reminder-preview-bn-text")), QStringLiteral("বাকি ৪৫০"));
  // Blank is not a wording: the ready-made one shows, while the count and the reset button still do.
  f.pasteInto(kDueEn, QStringLiteral("   "));
  // The count takes the text as typed, so three spaces are 3 characters, even though the preview
  // treats them as no wording at all.
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-due_reminder-count-en")), QStringLiteral("3 characters · sends as 1 SMS"));
  EXPECT_NE(f.shown(QStringLiteral("sms-tpl-due_reminder-reset-en")), nullptr);
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-due_reminder-preview-en-text")), readyEn);
  // The Bengali preview writes the order number in Bengali digits.
  f.pasteInto(kDueBn, QStringLiteral("{{order_no}}"));
  // The new list allows order_no and is loaded while the pasted text is still unsaved. The preview
  // can turn into ১০২৪ only if the card takes the new placeholders and keeps the edit.
  f.serveTemplates(Json::array({smsTemplateJson("due_reminder", {{"placeholders", Json::array({"order_no"})}})}));
  f.container.invalidate(smsTemplatesProvider);
  ASSERT_TRUE(f.settleUntil([&] { return f.text(QStringLiteral("sms-tpl-due_reminder-preview-bn-text")) == QStringLiteral("১০২৪"); }));
  // Switched off again, the editors hide but keep their text.
  f.click("sms-tpl-due_reminder-enabled-switch");
  EXPECT_EQ(f.shown(kDueBn), nullptr);
  f.turnOn("due_reminder");
  // The braces are back because the editor holds the raw text; the filled-in number exists in the
  // preview alone.
  EXPECT_EQ(f.text(kDueBn), QStringLiteral("{{order_no}}"));
}

TEST(SmsTemplatesPage, ALanguageSwitchedWhileEditingKeepsTheWordingAndTheSwitch) {
  // Puts the locale back even when an ASSERT leaves the test early, so later tests do not run in
  // Bengali. Declared before the fixture, it is destroyed after it, when the page no longer
  // listens.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  SmsPagesFixture f;
  f.serveTemplates(Json::array({smsTemplateJson("due_reminder")}));
  f.openTemplates();
  f.turnOn("due_reminder");
  f.pasteInto(kDueEn, QStringLiteral("Please clear {{due_amount}} this week."));
  ASSERT_TRUE(f.enabled(kDueSave));
  setAppLocale(localeOf(AppLanguage::bn));
  // The button is looked up afresh on each try, as the language change may replace widgets. Its
  // Bengali text is the sign that the card has been told anew, and the checks below would mean
  // little before that.
  ASSERT_TRUE(f.settleUntil([&] {
    auto *reset = f.shown<QPushButton>(QStringLiteral("sms-tpl-due_reminder-reset-en"));
    return reset && reset->text() == QStringLiteral("স্ট্যান্ডার্ড লেখায় ফিরে যান");
  }));
  // The card is told in Bengali with the wording typed, the switch left on and the edit still unsaved.
  EXPECT_EQ(f.text(kDueEn), QStringLiteral("Please clear {{due_amount}} this week."));
  auto *onOff = f.shown<QCheckBox>(QStringLiteral("sms-tpl-due_reminder-enabled-switch"));
  ASSERT_NE(onOff, nullptr);
  EXPECT_TRUE(onOff->isChecked());
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-due_reminder-preview-en-text")), QStringLiteral("Please clear 450 this week."));
  EXPECT_TRUE(f.text(QStringLiteral("sms-tpl-due_reminder-switch-note")).startsWith(QStringLiteral("চালু")));
  // The edit must still count as unsaved: a card that took its current text as the saved one
  // during the change would turn Save off here.
  EXPECT_TRUE(f.enabled(kDueSave));
}

// The cases sit on both sides of the SMS limits. Plain text fits 160 characters in one message, so
// 161 takes two. A single Bengali letter moves the whole text to 16-bit coding with 70 in one
// message and 67 in each part of a longer one: 71 takes two, and 135 takes three because 2 × 67 is
// 134.
TEST(SmsTemplatesPage, TheCountLineFollowsTheTextAsTyped) {
  const QString bengaliLetter = QStringLiteral("ক");
  // {{due_amount}} has 14 characters but counts as 18. In the GSM alphabet each brace takes two
  // places, so the four braces make 8 and the 10 characters between them make 10.
  struct Case {
    QString text;
    const char *en;
    const char *bn;
    bool reset;
  } cases[] = {
      {QString(), "Empty — the ready-made wording will be sent.", "খালি — তৈরি লেখাটিই পাঠানো হবে।", false},
      {QString(160, QLatin1Char('a')), "160 characters · sends as 1 SMS", "160 অক্ষর · 1টি এসএমএস হিসেবে যাবে", true},
      {QString(161, QLatin1Char('a')), "161 characters · sends as 2 SMS", "161 অক্ষর · 2টি এসএমএস হিসেবে যাবে", true},
      {QStringLiteral("{{due_amount}}"), "18 characters · sends as 1 SMS", "18 অক্ষর · 1টি এসএমএস হিসেবে যাবে", true},
      {bengaliLetter + QString(69, QLatin1Char('a')), "70 characters · sends as 1 SMS", "70 অক্ষর · 1টি এসএমএস হিসেবে যাবে", true},
      {bengaliLetter + QString(70, QLatin1Char('a')), "71 characters · sends as 2 SMS", "71 অক্ষর · 2টি এসএমএস হিসেবে যাবে", true},
      {bengaliLetter + QString(134, QLatin1Char('a')), "135 characters · sends as 3 SMS", "135 অক্ষর · 3টি এসএমএস হিসেবে যাবে", true},
  };
  for (bool bengali : {false, true}) {
    SmsPagesFixture f(as(SettingsUser{}, BusinessVertical::virarozi, bengali));
    f.openTemplates();
    f.turnOn("due_reminder");
    for (const Case &c : cases) {
      SCOPED_TRACE(c.en);
      // Each paste replaces the text of the case before, so one page serves the whole table and
      // the count has to go down as well as up.
      f.pasteInto(kDueEn, c.text);
      EXPECT_EQ(f.text(QStringLiteral("sms-tpl-due_reminder-count-en")), QString::fromUtf8(bengali ? c.bn : c.en));
      // The reset button follows whether the field holds anything: it is missing for the empty
      // case and present for the others.
      EXPECT_EQ(f.shown(QStringLiteral("sms-tpl-due_reminder-reset-en")) != nullptr, c.reset);
    }
  }
}

TEST(SmsTemplatesPage, TheEditorsRefuseThe481stCharacterTypedOrPasted) {
  SmsPagesFixture f;
  f.openTemplates();
  f.turnOn("due_reminder");
  f.pasteInto(kDueBn, QString(500, QChar(0x0995)));
  // A paste that is too long is cut to what fits, not turned away: of 500 letters the first 480
  // stay.
  EXPECT_EQ(f.text(kDueBn).size(), 480);
  f.typeInto(kDueBn, QStringLiteral("খ"));
  f.typeInto(kDueBn, QStringLiteral("x"));
  // Both keys must be refused, the Bengali letter and the plain one, since typeInto sends them in
  // different ways. Comparing the whole text also shows that nothing already there was pushed out.
  EXPECT_EQ(f.text(kDueBn), QString(480, QChar(0x0995)));
  // With room for one, only one goes in.
  QTest::keyClick(f.editor(kDueBn), Qt::Key_Backspace);
  f.typeInto(kDueBn, QStringLiteral("yz"));
  // The Backspace left 479 letters, so y makes 480 and z finds the field full.
  EXPECT_EQ(f.text(kDueBn), QString(479, QChar(0x0995)) + QLatin1Char('y'));
}

TEST(SmsTemplatesPage, AChipPutsItsTokenAtTheCursorInOneChange) {
  SmsPagesFixture f;
  f.serveTemplates(Json::array({smsTemplateJson("due_reminder", {{"body_en", "Pay now"}})}));
  f.openTemplates();
  f.turnOn("due_reminder");
  const QString chip = QStringLiteral("sms-tpl-due_reminder-chip-en-due_amount");
  QPlainTextEdit *field = f.editor(kDueEn);
  // Counts the signals so that removing a selection and inserting the token as two separate edits
  // would show up as more than one change.
  QSignalSpy changes(field, &QPlainTextEdit::textChanged);
  // No cursor placed yet: appended.
  f.click(chip);
  EXPECT_EQ(f.text(kDueEn), QStringLiteral("Pay now{{due_amount}}"));
  EXPECT_EQ(changes.count(), 1);
  // "Pay now" has 7 characters and the token 14, so the cursor ends at 21, ready for typing to go
  // on after the braces.
  EXPECT_EQ(field->textCursor().position(), f.text(kDueEn).size());
  // A cursor inside: inserted there, the cursor after the closing braces.
  QTextCursor cursor = field->textCursor();
  // Position 4 lies between "Pay " and "now". Only the editor's own cursor counts for the chip, so
  // the changed copy has to be set back on the field.
  cursor.setPosition(4);
  field->setTextCursor(cursor);
  f.click(chip);
  EXPECT_EQ(f.text(kDueEn), QStringLiteral("Pay {{due_amount}}now{{due_amount}}"));
  EXPECT_EQ(field->textCursor().position(), 4 + 14);
  // A selection: replaced.
  cursor.setPosition(0);
  // Keeping the anchor at 0 while moving to 3 selects "Pay", so the space after it survives in the
  // expected text.
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  field->setTextCursor(cursor);
  f.click(chip);
  EXPECT_EQ(f.text(kDueEn), QStringLiteral("{{due_amount}} {{due_amount}}now{{due_amount}}"));
  // The token went in at 0 and is 14 characters long, so the cursor stands at 14. No selection may
  // remain, or the next key typed would wipe the token out.
  EXPECT_EQ(field->textCursor().position(), 14);
  EXPECT_FALSE(field->textCursor().hasSelection());
}

TEST(SmsTemplatesPage, SavingSendsTheTextsAsTypedAndLocksTheCardMeanwhile) {
  SmsPagesFixture f;
  const auto gate = LoopbackHttpGate::create();
  // The gate holds the answer back, which keeps the card in its saving state for as long as the
  // checks below need.
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"), okData(Json::object()).heldBy(gate));
  f.openTemplates();
  EXPECT_FALSE(f.enabled(kDueSave));
  f.turnOn("due_reminder");
  // Turning the switch on is a change by itself, so Save comes on before a word is typed.
  EXPECT_TRUE(f.enabled(kDueSave));
  f.typeInto(kDueEn, QStringLiteral("  Hello {{customer_name}} "));
  f.click(kDueSave);
  // Waits until the request has reached the server, so that the locked controls are checked while
  // a save is under way and not before it has begun.
  ASSERT_TRUE(f.settleUntil([&] { return f.count("PATCH", "/api/notification-templates/due_reminder") == 1; }));
  for (const char *key : {"sms-tpl-due_reminder-body-en", "sms-tpl-due_reminder-chip-en-due_amount", "sms-tpl-due_reminder-reset-en",
                          "sms-tpl-due_reminder-enabled-switch", "sms-tpl-due_reminder-save"}) {
    EXPECT_FALSE(f.enabled(QString::fromLatin1(key))) << key;
  }
  f.click(kDueSave);  // a second press while saving sends nothing
  gate->release();
  ASSERT_TRUE(f.settleUntil([&] { return f.snack() == QStringLiteral("SMS template saved."); }));
  // Counted after the answer is in, so a second request that had merely waited for the first to
  // end would be seen too.
  EXPECT_EQ(f.count("PATCH", "/api/notification-templates/due_reminder"), 1);
  // All three fields go out each time. The spaces around the English text are kept, and the
  // Bengali text nobody touched is sent as an empty string.
  EXPECT_EQ(f.lastBody("PATCH", "/api/notification-templates/due_reminder"),
            (Json{{"body_en", "  Hello {{customer_name}} "}, {"body_bn", ""}, {"enabled", true}}));
  EXPECT_FALSE(f.enabled(kDueSave));
  // The list served here still says customized is false, so the badge can only come from the save
  // itself.
  EXPECT_NE(f.shown(QStringLiteral("sms-tpl-due_reminder-badge-customised")), nullptr);
  EXPECT_TRUE(f.enabled(kDueEn));
}

// Save pressed from the keyboard on a card scrolled into view, its answer slow to come: the card locks while it
// saves, yet the page stays where it was and the focus is on a control the person can see above the Save (never
// on the next card's field below); a refused save leaves the card dirty and its Save on, with the focus back on
// it, and a saved card keeps its Save off and the focus where it was handed. The toolkit's own way, for the
// contrast, runs the page down to the next card.
TEST(SmsTemplatesPage, PressingSaveKeepsThePageWhereItIsAndTheFocusInView) {
  // `keeper` false runs the save with the focus keeping switched off, and `saved` tells whether
  // the card should end clean with its Save disabled.
  struct Case {
    const char *what;
    bool keeper;
    LoopbackHttpResponse answer;
    bool saved;
  };
  const Case cases[] = {
      {"saved", true, okData(Json::object()), true},
      {"refused", true, smsRefusal(422, "body_too_long"), false},
      {"the toolkit's own way", false, okData(Json::object()), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Held in an optional so that it lasts for one round of the loop. It is created before the
    // fixture and destroyed after it, so the page spends its whole life under one setting.
    std::optional<FocusKeeperOff> off;
    if (!c.keeper) off.emplace();
    SmsPagesFixture f;
    const auto gate = LoopbackHttpGate::create();
    // The table's answer is const and has no gate, so a copy of it is put behind this round's
    // gate.
    f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"),
                   LoopbackHttpResponse(c.answer).heldBy(gate));
    f.openTemplates();
    f.turnOn("due_reminder");
    // The next card needs its editors open: they give the focus an enabled field below the Save to
    // jump to, which is the case being tested.
    f.turnOn("order_ready");
    f.typeInto(kDueEn, QStringLiteral("Hello {{customer_name}}"));
    auto *save = f.shown<QPushButton>(kDueSave);
    ASSERT_NE(save, nullptr);
    QScrollArea *scroll = nullptr;
    // Climbs from the button to the nearest scroll area around it, so the test depends on no key
    // for that area.
    for (QWidget *w = save->parentWidget(); w && !scroll; w = w->parentWidget()) scroll = qobject_cast<QScrollArea *>(w);
    ASSERT_NE(scroll, nullptr);
    // The Save at the foot of the view, the next card below it out of sight.
    ASSERT_TRUE(f.settleUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    const int saveFoot = save->mapTo(scroll->widget(), QPoint(0, save->height())).y();
    // Scrolls until the Save's lower edge is 4 pixels above the bottom of the view. With a foot at
    // 1000 and a view 700 high the value is 304, and the view shows 304 to 1004.
    scroll->verticalScrollBar()->setValue(saveFoot - scroll->viewport()->height() + 4);
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
    f.window.activateWindow();
    // A widget reports hasFocus() only in the active window, so the window must be active before
    // the focus is set and checked.
    ASSERT_TRUE(f.settleUntil([&] { return QApplication::activeWindow() == &f.window; }));
    save->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(f.settleUntil([&] { return save->hasFocus(); }));
    // Read after the focus has settled, since taking the focus may scroll the page too. From here
    // on the position must not change.
    const int place = scroll->verticalScrollBar()->value();
    QTest::keyClick(save, Qt::Key_Space);
    ASSERT_TRUE(f.settleUntil([&] { return f.count("PATCH", "/api/notification-templates/due_reminder") == 1; }));
    // Disabling the focused button is what makes Qt look for another widget to hold the focus, so
    // without this state the rest of the round would prove nothing.
    ASSERT_FALSE(save->isEnabled());
    if (!c.keeper) {
      // The size and direction of the jump depend on the layout, so any movement at all will do,
      // and the distance is recorded with the test's results.
      const int jump = scroll->verticalScrollBar()->value() - place;
      EXPECT_GT(std::abs(jump), 0) << "the toolkit's way was expected to jump";
      RecordProperty("jump_px", jump);
      // The held answer is let go and its notice awaited before the round ends, so the fixture is
      // not taken down in the middle of a save.
      gate->release();
      ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
      continue;
    }
    EXPECT_EQ(scroll->verticalScrollBar()->value(), place) << "the page jumped";
    QWidget *const handed = f.window.focusWidget();
    ASSERT_NE(handed, nullptr);
    // The visible region is empty when a widget is scrolled wholly out of the view, even though
    // isVisible() would still be true for it.
    EXPECT_FALSE(handed->visibleRegion().isEmpty()) << handed->objectName().toStdString() << " holds the focus out of view";
    EXPECT_TRUE(handed->isEnabled()) << handed->objectName().toStdString();
    // Above the Save on the page (or the page itself, or the header over it), never a control of the card below.
    if (scroll->widget()->isAncestorOf(handed)) {
      // Both tops are measured in the scrolled page's own coordinates, so the comparison does not
      // depend on where the page stands.
      EXPECT_LT(handed->mapTo(scroll->widget(), QPoint()).y(), save->mapTo(scroll->widget(), QPoint()).y())
          << handed->objectName().toStdString();
    }
    gate->release();
    ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), place);
    EXPECT_EQ(save->isEnabled(), !c.saved);
    // After a refusal the Save is on again and gets the focus back, ready for another try. After a
    // success it stays off, so the focus remains with the widget that took it over.
    EXPECT_EQ(f.window.focusWidget(), c.saved ? handed : static_cast<QWidget *>(save));
  }
}

TEST(SmsTemplatesPage, EditingBackToTheSavedValuesMakesTheCardCleanAgain) {
  SmsPagesFixture f;
  // The saved text ends in a space on purpose, to show that the comparison with what is typed does
  // not trim.
  f.serveTemplates(Json::array({smsTemplateJson("due_reminder", {{"body_en", "Hi "}, {"enabled", true}})}));
  f.openTemplates();
  EXPECT_FALSE(f.enabled(kDueSave));
  f.editor(kDueEn)->setFocus();
  // Moves the cursor to the end of the text, so that x lands after the space and the two
  // Backspaces take off x and then the space.
  QTest::keyClick(f.editor(kDueEn), Qt::Key_End, Qt::ControlModifier);
  f.typeInto(kDueEn, QStringLiteral("x"));
  EXPECT_EQ(f.text(kDueEn), QStringLiteral("Hi x"));
  EXPECT_TRUE(f.enabled(kDueSave));
  QTest::keyClick(f.editor(kDueEn), Qt::Key_Backspace);
  f.settle();
  // The text is "Hi " once more, equal to the saved one. Being clean is judged by comparing
  // values, not by whether a key was ever pressed.
  EXPECT_FALSE(f.enabled(kDueSave));
  // The trailing space counts: without it the text is another.
  QTest::keyClick(f.editor(kDueEn), Qt::Key_Backspace);
  f.settle();
  EXPECT_TRUE(f.enabled(kDueSave));
  // Restores the space and with it the saved text, so the switch is the one thing that differs in
  // the steps below.
  f.typeInto(kDueEn, QStringLiteral(" "));
  f.click("sms-tpl-due_reminder-enabled-switch");
  EXPECT_TRUE(f.enabled(kDueSave));
  f.click("sms-tpl-due_reminder-enabled-switch");
  // Off and on again brings the switch back to its saved state, and with the text also as saved
  // there is nothing left to send.
  EXPECT_FALSE(f.enabled(kDueSave));
}

TEST(SmsTemplatesPage, AFailedSaveKeepsTheTextAndSaveEnabled) {
  struct Case {
    LoopbackHttpResponse answer;
    // A status of 200 does not make a success: `ok` false is a refusal, told in general words when
    // the body has no message. When the server gives a message, that text is shown as it is.
    const char *expected;
  } cases[] = {{LoopbackHttpResponse::json(200, Json{{"ok", false}}), "Request rejected"},
               {LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "body_too_long"}, {"message", "Too long for one SMS pack"}}}}),
                "Too long for one SMS pack"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expected);
    SmsPagesFixture f;
    f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"), c.answer);
    f.openTemplates();
    f.turnOn("due_reminder");
    f.typeInto(kDueBn, QStringLiteral("নতুন বার্তা"));
    EXPECT_EQ(f.clickAndWaitForSnack(kDueSave), QString::fromLatin1(c.expected));
    EXPECT_EQ(f.text(kDueBn), QStringLiteral("নতুন বার্তা"));
    EXPECT_TRUE(f.enabled(kDueSave));
    // The badge must not run ahead of the server: a wording that was refused is still only in the
    // editor.
    EXPECT_EQ(f.shown(QStringLiteral("sms-tpl-due_reminder-badge-customised")), nullptr);
  }
  // No answer at all: the transport's own text.
  SmsPagesFixture f;
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"), LoopbackHttpResponse::connectionReset());
  f.openTemplates();
  f.turnOn("due_reminder");
  const QString told = f.clickAndWaitForSnack(kDueSave);
  // The wording of a broken connection is not fixed here. It is enough that something is told and
  // that it is not the success notice.
  EXPECT_FALSE(told.isEmpty());
  EXPECT_NE(told, QStringLiteral("SMS template saved."));
  EXPECT_TRUE(f.enabled(kDueSave));
}

TEST(SmsTemplatesPage, TwoCardsSaveAtOnceAndEveryCardKeepsItsTextThroughTheReload) {
  SmsPagesFixture f;
  const auto gate = LoopbackHttpGate::create();
  // Both saves wait at the same gate, so they are certain to be under way together and are
  // answered by one release.
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"), okData(Json::object()).heldBy(gate));
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/order_ready"), okData(Json::object()).heldBy(gate));
  f.openTemplates();
  f.turnOn("due_reminder");
  f.turnOn("order_ready");
  f.turnOn("rx_ready");
  f.typeInto(kDueEn, QStringLiteral("Due now"));
  f.typeInto(QStringLiteral("sms-tpl-order_ready-body-en"), QStringLiteral("Come and collect"));
  f.typeInto(QStringLiteral("sms-tpl-rx_ready-body-en"), QStringLiteral("Unsaved rx text"));
  // Kept to compare after the reload. The same pointer then means that the card was updated in
  // place and not built anew, which would cost the person the cursor and the text.
  QWidget *card = f.shown(QStringLiteral("sms-tpl-card-due_reminder"));
  f.click(kDueSave);
  f.click("sms-tpl-order_ready-save");
  ASSERT_TRUE(f.settleUntil([&] {
    return f.count("PATCH", "/api/notification-templates/due_reminder") == 1 && f.count("PATCH", "/api/notification-templates/order_ready") == 1;
  }));
  EXPECT_FALSE(f.enabled(kDueSave));
  // A save locks its own card and no other: rx_ready, edited but not saved, stays usable.
  EXPECT_TRUE(f.enabled(QStringLiteral("sms-tpl-rx_ready-save")));
  // Read before the gate opens, because the reload follows the saves and could otherwise already
  // be part of the count.
  const int loads = f.count("GET", "/api/notification-templates");
  gate->release();
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", "/api/notification-templates") > loads; }));
  // The count above rises when the request arrives, not when its answer is used. Without this wait
  // the checks could pass on a page the reload had not reached yet.
  EXPECT_TRUE(f.settleUntil([&] { return !f.container.read(smsTemplatesProvider).isLoading(); })) << "the reload's answer is in";
  EXPECT_EQ(f.shown(QStringLiteral("sms-tpl-card-due_reminder")), card);
  // The reloaded list still carries the old values, with no body texts and enabled false, so the
  // texts below stand only if the cards put what they hold before what the server sends.
  EXPECT_EQ(f.text(kDueEn), QStringLiteral("Due now"));
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-order_ready-body-en")), QStringLiteral("Come and collect"));
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-rx_ready-body-en")), QStringLiteral("Unsaved rx text"));
  EXPECT_FALSE(f.enabled(kDueSave));
  EXPECT_FALSE(f.enabled(QStringLiteral("sms-tpl-order_ready-save")));
  // The unsaved card is still dirty after the reload, while the two saved ones are clean though
  // the list does not show their new texts.
  EXPECT_TRUE(f.enabled(QStringLiteral("sms-tpl-rx_ready-save")));
}

TEST(SmsTemplatesPage, AFailedReloadKeepsTheCardsAndWhatTheyHoldAndSaysSoOnceWithARetry) {
  SmsPagesFixture f;
  f.openTemplates();
  f.turnOn("due_reminder");
  f.turnOn("order_ready");
  f.typeInto(kDueEn, QStringLiteral("Due now"));
  f.typeInto(QStringLiteral("sms-tpl-order_ready-body-en"), QStringLiteral("Typed, not saved"));
  QWidget *card = f.shown(QStringLiteral("sms-tpl-card-order_ready"));
  const int loads = f.count("GET", "/api/notification-templates");
  // The save goes through; the list's reload after it, and the first Retry, find the server failing.
  f.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/notification-templates"),
                   QList<LoopbackHttpResponse>{LoopbackHttpResponse::json(500, Json{{"ok", false}}), LoopbackHttpResponse::json(500, Json{{"ok", false}})});
  EXPECT_EQ(f.clickAndWaitForSnack(kDueSave), QStringLiteral("SMS template saved."));
  ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-tpl-reload-failed")) != nullptr; }));
  // One save brings one reload. The second queued failure must still be waiting for the Retry.
  EXPECT_EQ(f.count("GET", "/api/notification-templates"), loads + 1);
  // Run after the failed reload and again after the failed Retry, so a second failure may neither
  // clear the cards nor add another strip.
  const auto heldAsTyped = [&] {
    EXPECT_EQ(f.shown(QStringLiteral("sms-tpl-error")), nullptr) << "the cards gave way to Could not load";
    EXPECT_EQ(f.shown(QStringLiteral("sms-tpl-card-order_ready")), card);
    EXPECT_EQ(f.text(kDueEn), QStringLiteral("Due now"));
    EXPECT_EQ(f.text(QStringLiteral("sms-tpl-order_ready-body-en")), QStringLiteral("Typed, not saved"));
    EXPECT_FALSE(f.enabled(kDueSave)) << "the saved card stays clean";
    EXPECT_TRUE(f.enabled(QStringLiteral("sms-tpl-order_ready-save"))) << "the unsaved one can still be saved";
    // shownNames gives what follows the prefix in each key it finds, so the strip's own key leaves
    // an empty string. Counting the empty strings counts the strips.
    EXPECT_EQ(f.shownNames(QStringLiteral("sms-tpl-reload-failed")).count(QString()), 1) << "the failure is said once";
  };
  heldAsTyped();
  f.click("sms-tpl-reload-retry");
  // The request is awaited first and the end of loading second. Asking only for the end of loading
  // could be answered by the state from before the Retry.
  ASSERT_TRUE(f.settleUntil([&] { return f.count("GET", "/api/notification-templates") == loads + 2; }));
  ASSERT_TRUE(f.settleUntil([&] { return !f.container.read(smsTemplatesProvider).isLoading(); }));
  heldAsTyped();
  f.click("sms-tpl-reload-retry");
  // Both queued failures are used up, so this Retry gets the routed list and the strip goes away.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-tpl-reload-failed")) == nullptr; }));
  EXPECT_EQ(f.text(QStringLiteral("sms-tpl-order_ready-body-en")), QStringLiteral("Typed, not saved"));
  // Two failures and a good reload later it is still the same widget with the unsaved text in it.
  EXPECT_EQ(f.shown(QStringLiteral("sms-tpl-card-order_ready")), card);
}

TEST(SmsTemplatesPage, LeavingDuringASaveShowsNothing) {
  SmsPagesFixture f;
  const auto gate = LoopbackHttpGate::create();
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"), okData(Json::object()).heldBy(gate));
  f.openTemplates();
  f.turnOn("due_reminder");
  f.click(kDueSave);
  // The request has to be at the server before the page closes, so that its answer really comes
  // back to a page that is gone.
  ASSERT_TRUE(f.settleUntil([&] { return f.count("PATCH", "/api/notification-templates/due_reminder") == 1; }));
  f.router().pop();
  // Carries out deletions queued with deleteLater at once, so the page does not linger until the
  // answer arrives and hide a callback that uses it too late.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  f.settle(60);
  gate->release();
  // Released only after the page is closed, the answer now has time to do harm. The wait is
  // expected to run out with no notice shown.
  EXPECT_FALSE(f.settleUntil([&] { return !f.snack().isEmpty(); }, 200)) << "the closed page told a snack";
  EXPECT_TRUE(f.snack().isEmpty());
}

}  // namespace
}  // namespace tavro::settings_test::sms_templates_test
