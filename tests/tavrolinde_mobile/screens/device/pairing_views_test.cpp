// The pairing views on their own, typed into as a cashier would: the kind vocabulary, the token field's
// upper-casing and status line, the workspace identity card, and a language switched while they show.
#include "tavrolinde_mobile/src/screens/device/pairing/device_kinds.h"
#include "tavrolinde_mobile/src/screens/device/pairing/device_type_selector_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_info_panel_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_method_selector_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_success_view_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_token_field_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card_p.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QVariantAnimation>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

// Drives each pairing widget alone on a TokenPage and reads back its texts, states and callbacks,
// with no server and no full screen. The widgets report a tap or a change through the callback
// they are given, and the test plays the host that decides whether to call setSelected(). Reduced
// motion is shared by the whole process, so the test that turns it on turns it off again. This
// first test covers the plain lookup functions whose labels and kind names the later ones rely on.
TEST(DeviceKindsTest, LabelsPlatformsAndDefaults) {
  ASSERT_EQ(deviceKindInfos().size(), 6);
  EXPECT_EQ(deviceKindInfos().first().kind, QStringLiteral("desktop_pos"));
  EXPECT_EQ(deviceKindLabel(QStringLiteral("tablet_pos"), true), QStringLiteral("ট্যাবলেট POS"));
  EXPECT_EQ(deviceKindLabel(QStringLiteral("mobile_owner"), true), QStringLiteral("মোবাইল ওনার"));
  // An unknown kind is returned as it came, in either language, so a kind the table lacks still
  // shows something.
  EXPECT_EQ(deviceKindLabel(QStringLiteral("kiosk"), true), QStringLiteral("kiosk"));
  // Looking up an unknown kind gives an entry with an empty description rather than a failure.
  EXPECT_TRUE(deviceKindInfo(QStringLiteral("kiosk")).descriptionEn.isEmpty());
  EXPECT_EQ(platformLabel(QStringLiteral("windows"), true), QStringLiteral("Windows"));
  EXPECT_EQ(platformLabel(QStringLiteral("ios"), true), QStringLiteral("iPad"));
  // An empty platform falls back to a general wording.
  EXPECT_EQ(platformLabel(QString(), false), QStringLiteral("This device"));
  // The flag decides between two kinds on Android: true gives tablet_pos, false mobile_owner.
  // Windows stays desktop_pos even with true.
  EXPECT_EQ(defaultDeviceKindFor(QStringLiteral("android"), true), QStringLiteral("tablet_pos"));
  EXPECT_EQ(defaultDeviceKindFor(QStringLiteral("android"), false), QStringLiteral("mobile_owner"));
  EXPECT_EQ(defaultDeviceKindFor(QStringLiteral("web"), false), QStringLiteral("web_pos"));
  EXPECT_EQ(defaultDeviceKindFor(QStringLiteral("windows"), true), QStringLiteral("desktop_pos"));
}

// Follows one token from empty through incomplete to valid by real key events, then checks the
// format rule directly and the clear button last.
TEST(PairingTokenFieldTest, TypedTextStandsUpperCaseAndTheStatusFollowsItsForm) {
  TokenPage tokens;
  int changes = 0;
  int submits = 0;
  // The page is the parent and owns the field, so it is not deleted here.
  auto *field = new PairingTokenField(false, [&] { ++changes; }, [&] { ++submits; }, tokens.page());
  tokens.page()->show();
  EXPECT_EQ(field->status(), TokenFormatStatus::empty);
  // isVisibleTo() asks whether the button would show within the page, so the answer does not
  // depend on the window itself being on screen.
  EXPECT_FALSE(field->clearButton()->isVisibleTo(tokens.page())) << "no clear button while empty";
  QTest::keyClicks(field->input(), "pair-ab12-cd34");
  EXPECT_EQ(field->text(), QStringLiteral("PAIR-AB12-CD34"));
  EXPECT_EQ(field->statusLine()->text(), QStringLiteral("Keep typing — PAIR-XXXX-XXXX-XXXX-XXXX."));
  EXPECT_TRUE(field->clearButton()->isVisibleTo(tokens.page()));
  // The cursor stays where the letter went in.
  field->input()->setCursorPosition(5);
  // Position 5 lies just after "PAIR-", so the new letter lands at index 5 and the cursor belongs
  // at 6. QLineEdit::setText() moves the cursor to the end, here 15, so upper-casing the text must
  // put the cursor back.
  QTest::keyClick(field->input(), 'x');
  EXPECT_EQ(field->text(), QStringLiteral("PAIR-XAB12-CD34"));
  EXPECT_EQ(field->input()->cursorPosition(), 6);
  // Removes the extra X, giving PAIR-AB12-CD34 again; end(false) then moves to the end without
  // selecting, so the next keys append instead of replacing.
  QTest::keyClick(field->input(), Qt::Key_Backspace);
  field->input()->end(false);
  QTest::keyClicks(field->input(), "-ef56-7890");
  EXPECT_EQ(field->status(), TokenFormatStatus::valid);
  // Valid speaks of the form alone; whether the token is accepted is settled when pairing.
  EXPECT_EQ(field->statusLine()->text(), QStringLiteral("Token format looks right — pair to verify."));
  // Return in the field submits, and does so once.
  QTest::keyClick(field->input(), Qt::Key_Return);
  EXPECT_EQ(submits, 1);
  EXPECT_GT(changes, 0);

  // Each case departs from the accepted PAIR-AB12-CD34-EF56-7890 in one way: a G in place of the
  // final 0, a group too many, a missing hyphen. Blanks around a token are ignored, so blanks
  // alone count as empty.
  const std::vector<std::pair<const char *, TokenFormatStatus>> cases{
      {"PAIR-AB12-CD34-EF56-789G", TokenFormatStatus::incomplete},
      {"PAIR-AB12-CD34-EF56-7890-0000", TokenFormatStatus::incomplete},
      {"PAIR-AB12CD34-EF56-7890", TokenFormatStatus::incomplete},
      {"    ", TokenFormatStatus::empty},
      {" PAIR-AB12-CD34-EF56-7890 ", TokenFormatStatus::valid},
  };
  for (const auto &[text, status] : cases) EXPECT_EQ(tokenFormatStatusOf(QString::fromLatin1(text)), status) << text;

  // The clear button empties the text itself, not just the status line.
  field->clearButton()->click();
  EXPECT_TRUE(field->text().isEmpty());
  field->setText(QStringLiteral("PAIR-1"));
  // The field holds "PAIR-1" at this point, so being disabled is the one reason left for the
  // button to hide.
  field->setFieldEnabled(false);
  EXPECT_FALSE(field->clearButton()->isVisibleTo(tokens.page())) << "no clear button while disabled";
}

// Goes through what the card can be given, from nothing to a full workspace, and checks what it
// falls back to.
TEST(WorkspaceIdentityCardTest, TitleAvatarAndBadges) {
  TokenPage tokens;
  // A slug of blanks counts as none, so the avatar is "?" and neither a subtitle nor a role badge
  // is made. The card is a local with a parent: it is declared after the page's holder, so it is
  // destroyed first and detaches itself before the page deletes its children.
  const WorkspaceIdentityCard none(std::nullopt, std::nullopt, QStringLiteral("  "), false, tokens.page());
  EXPECT_EQ(none.avatar()->text(), QStringLiteral("?"));
  EXPECT_EQ(none.title()->text(), QStringLiteral("No workspace selected yet"));
  EXPECT_EQ(none.subtitle(), nullptr);
  EXPECT_EQ(none.roleBadge(), nullptr);

  // With no workspace the typed slug stands in for it: " corner-shop " is trimmed to
  // "corner-shop", used as both title and subtitle, and its first letter gives the avatar "C".
  const WorkspaceIdentityCard typed(std::nullopt, QStringLiteral("supervisor"), QStringLiteral(" corner-shop "), false,
                                    tokens.page());
  EXPECT_EQ(typed.avatar()->text(), QStringLiteral("C"));
  EXPECT_EQ(typed.title()->text(), QStringLiteral("corner-shop"));
  EXPECT_EQ(typed.subtitle()->text(), QStringLiteral("corner-shop"));
  EXPECT_EQ(typed.roleBadge()->text(), QStringLiteral("Signed in as Supervisor"));

  Workspace workspace;
  workspace.slug = QStringLiteral("rahim-pharmacy");
  workspace.name = QStringLiteral("রহিম ফার্মেসি");
  // A workspace supplies both lines, its name as title and its slug as subtitle, so the empty
  // typed slug has no effect.
  const WorkspaceIdentityCard active(workspace, QStringLiteral("owner"), QString(), true, tokens.page());
  EXPECT_EQ(active.title()->text(), QStringLiteral("রহিম ফার্মেসি"));
  EXPECT_EQ(active.subtitle()->text(), QStringLiteral("rahim-pharmacy"));
  EXPECT_EQ(active.roleBadge()->text(), QStringLiteral("সাইন-ইন: মালিক"));
}

// Uses a name and a slug both too long for a 340 pixel card, so both lines have to be cut.
TEST(WorkspaceIdentityCardTest, ALongNameEndsInAnEllipsisInsteadOfWideningTheCard) {
  TokenPage tokens;
  tokens.page()->resize(340, 200);
  Workspace workspace;
  workspace.slug = QStringLiteral("rahim-pharmacy-and-general-store-dhanmondi-branch-twenty-seven");
  workspace.name = QStringLiteral("রহিম ফার্মেসি ও জেনারেল স্টোর, ধানমন্ডি সাতাশ নম্বর রোডের শাখা");
  auto *card = new WorkspaceIdentityCard(workspace, QStringLiteral("pharmacist"), QString(), false, tokens.page());
  // heightForWidth() returns -1 for a widget whose height does not depend on its width, and then
  // the size hint is used. No layout manages the card, so its size is set by hand.
  card->resize(340, card->heightForWidth(340) > 0 ? card->heightForWidth(340) : card->sizeHint().height());
  tokens.page()->show();
  // Lets the card lay itself out, as the shown lines depend on the final width.
  QCoreApplication::processEvents();
  // If the full text counted towards the minimum width, a layout would widen the card past the
  // screen instead of cutting the line.
  EXPECT_LE(card->minimumSizeHint().width(), 340) << "the card fits a phone's width";
  for (const LineCappedLabel *line : {card->title(), card->subtitle()}) {
    const QStringList shown = line->shownLines();
    // An assertion, because first() below needs a line to read.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("…"))) << shown.first().toStdString();
    // Ending in an ellipsis is not enough; the shortened line must also fit the label's real
    // width.
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown.first()), line->width());
  }
  EXPECT_EQ(card->title()->text(), workspace.name) << "the whole name is kept";
  // Both badges stay whole, the role's on a line of its own when the row is too narrow.
  EXPECT_EQ(card->roleBadge()->width(), card->roleBadge()->sizeHint().width());
}

// Separates what a tap does, which is to report, from what setSelected() does, which is to move
// the choice.
TEST(PairingMethodSelectorTest, EveryTapReportsItsMethodAndTheHighlightSlidesToTheChosenOne) {
  TokenPage tokens;
  std::vector<PairMethod> taps;
  // The callback only records taps and does not select, which is what lets the test see that the
  // selector leaves the choice alone.
  auto *selector = new PairingMethodSelector(PairMethod::qr, [&](PairMethod m) { taps.push_back(m); }, false, tokens.page());
  selector->resize(400, 48);
  tokens.page()->show();
  EXPECT_EQ(selector->segment(PairMethod::qr)->text().trimmed(), QStringLiteral("Scan QR"));
  EXPECT_EQ(selector->segment(PairMethod::manual)->text().trimmed(), QStringLiteral("Enter token"));
  // QR is already chosen, and its tap is reported all the same.
  QTest::mouseClick(selector->segment(PairMethod::qr), Qt::LeftButton);
  QTest::mouseClick(selector->segment(PairMethod::manual), Qt::LeftButton);
  EXPECT_EQ(taps, (std::vector<PairMethod>{PairMethod::qr, PairMethod::manual}));
  EXPECT_EQ(selector->selected(), PairMethod::qr) << "the host chooses";
  // A checkable button on its own would uncheck itself when clicked again, so the segment has to
  // hold its checked state.
  EXPECT_TRUE(selector->segment(PairMethod::qr)->isChecked()) << "tapping the chosen segment keeps it chosen";

  // The checked state changes at once, while the highlight travels from 0.0 at QR to 1.0 at the
  // token segment.
  selector->setSelected(PairMethod::manual);
  EXPECT_TRUE(selector->segment(PairMethod::manual)->isChecked());
  EXPECT_FALSE(selector->segment(PairMethod::qr)->isChecked());
  // Read straight after the call, before the event loop has run, so the slide cannot have ended
  // yet.
  EXPECT_LT(selector->highlightPosition(), 1.0) << "it slides there over 180 ms rather than jumping";
  // Exact comparison works because the animation finishes on its end value.
  EXPECT_TRUE(test::processEventsUntil([&] { return selector->highlightPosition() == 1.0; }));

  AccessibilityFlags::instance().setReducedMotion(true);
  selector->setSelected(PairMethod::qr);
  EXPECT_EQ(selector->highlightPosition(), 0.0) << "at once under reduced motion";
  // Later tests expect to catch an animation in progress, which reduced motion would prevent. The
  // check above is an EXPECT, so this line is reached even when it fails.
  AccessibilityFlags::instance().setReducedMotion(false);
}

// The first half covers a free selector, the second a locked one, where a token has already fixed
// the kind.
TEST(DeviceTypeSelectorTest, CardsInOrderTapsReportTheKindAndALockedSelectorIgnoresThem) {
  TokenPage tokens;
  QStringList chosen;
  auto *selector = new DeviceTypeSelector(QStringLiteral("desktop_pos"), [&](const QString &k) { chosen << k; }, true, false,
                                          false, tokens.page());
  selector->resize(420, 700);
  tokens.page()->show();
  QStringList order;
  // Object names are built from the kind, so they give the order without depending on the
  // language.
  for (const PairKindCard *card : selector->cards()) order << card->objectName();
  // The tests pick cards by these positions: 0 is desktop_pos, 2 is mobile_pos, 4 is web_pos and 5
  // is tablet_pos.
  EXPECT_EQ(order, (QStringList{QStringLiteral("pair-kind-desktop_pos"), QStringLiteral("pair-kind-mobile_owner"),
                                QStringLiteral("pair-kind-mobile_pos"), QStringLiteral("pair-kind-mobile_pharmacist"),
                                QStringLiteral("pair-kind-web_pos"), QStringLiteral("pair-kind-tablet_pos")}));
  EXPECT_TRUE(selector->cards().first()->isChecked());
  // A screen reader hears the label and the description joined into one text.
  EXPECT_EQ(selector->cards().first()->accessibleName(),
            QStringLiteral("Desktop POS. Counter Mac or Windows PC for sales and inventory."));
  // Card 4 is web_pos, and the callback receives the bare kind without the "pair-kind-" prefix.
  QTest::mouseClick(selector->cards().at(4), Qt::LeftButton);
  EXPECT_EQ(chosen, QStringList{QStringLiteral("web_pos")});
  EXPECT_TRUE(selector->cards().first()->isChecked()) << "the host marks the choice";
  // The choice moves here, when the host answers, and the earlier card is unchecked along with it.
  selector->setSelected(QStringLiteral("web_pos"));
  EXPECT_TRUE(selector->cards().at(4)->isChecked());
  EXPECT_FALSE(selector->cards().first()->isChecked());
  selector->setSelectorEnabled(false);
  QTest::mouseClick(selector->cards().at(1), Qt::LeftButton);
  // Still the one entry from the web_pos tap; the click on card 1 added nothing.
  EXPECT_EQ(chosen.size(), 1) << "a disabled selector ignores taps";

  // Locked, even when the host passes enabled: one dimmed card that does not react, and the note.
  QStringList lockedTaps;
  // The three flags are enabled, Bengali and locked, in that order, so this selector is both
  // enabled and locked.
  auto *locked = new DeviceTypeSelector(QStringLiteral("tablet_pos"), [&](const QString &k) { lockedTaps << k; }, true, true,
                                        true, tokens.page());
  locked->resize(420, 240);
  // A child added to a page that is already shown stays hidden until it is shown itself.
  locked->show();
  // Locking leaves just the chosen kind's card; the others are not listed at all.
  ASSERT_EQ(locked->cards().size(), 1);
  PairKindCard *card = locked->cards().first();
  EXPECT_EQ(card->objectName(), QStringLiteral("pair-kind-tablet_pos"));
  EXPECT_TRUE(card->isChecked());
  EXPECT_FALSE(card->isTappable());
  EXPECT_NE(card->graphicsEffect(), nullptr) << "drawn dimmed";
  QTest::mouseClick(card, Qt::LeftButton);
  // Space presses a focused button, so the keyboard must be ignored as well as the mouse.
  QTest::keyClick(card, Qt::Key_Space);
  EXPECT_TRUE(lockedTaps.isEmpty());
  EXPECT_NE(locked->findChild<QWidget *>(QStringLiteral("pair-kind-lock")), nullptr);
  EXPECT_EQ(locked->findChild<QLabel *>(QStringLiteral("pair-kind-locked-note"))->text(),
            QStringLiteral("এই টোকেনটি ডিভাইসের ধরন নির্ধারণ করে দিয়েছে, তাই এটি পরিবর্তন করা যাবে না।"));
}

// Builds the view once with everything known and once with the branch and the workspace name left
// out.
TEST(PairingSuccessViewTest, WordsTheDeviceAndWorkspaceAndShowsOnlyTheRowsItKnows) {
  TokenPage tokens;
  // The last field, the workspace slug, is absent here; the name to show is passed to the view
  // separately.
  PairSuccess success{QStringLiteral("jwt"), QStringLiteral("dev_42"), QStringLiteral("Front till"),
                      QStringLiteral("tablet_pos"), QStringLiteral("br_9"), std::nullopt};
  // Gathers the labels in child order, so the list alternates between a row's heading and its
  // value.
  const auto rowsOf = [](const PairingSuccessView &view) {
    QStringList texts;
    for (const QLabel *label : view.findChild<QWidget *>(QStringLiteral("pair-success-rows"))->findChildren<QLabel *>()) {
      texts << label->text();
    }
    return texts;
  };
  int continued = 0;
  int again = 0;
  const PairingSuccessView named(success, QStringLiteral("Rahim Pharmacy"), QStringLiteral("Windows"), false,
                                 [&] { ++continued; }, [&] { ++again; }, tokens.page());
  EXPECT_EQ(named.findChild<QLabel *>(QStringLiteral("pair-success-line"))->text(),
            QStringLiteral("Front till is now connected to Rahim Pharmacy."));
  // Five rows give ten texts, and comparing the whole list also pins the order of the rows.
  EXPECT_EQ(rowsOf(named), (QStringList{QStringLiteral("Type"), QStringLiteral("Tablet POS"), QStringLiteral("Platform"),
                                        QStringLiteral("Windows"), QStringLiteral("Workspace"), QStringLiteral("Rahim Pharmacy"),
                                        QStringLiteral("Branch"), QStringLiteral("br_9"), QStringLiteral("Device ID"),
                                        QStringLiteral("dev_42")}));
  // Each button has its own callback, and the counts of one each show that the two are not
  // crossed.
  named.findChild<QPushButton *>(QStringLiteral("pair-success-continue"))->click();
  named.findChild<QPushButton *>(QStringLiteral("pair-success-another"))->click();
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(named.checkAnimation()->duration(), 420);
  // Checked before the event loop runs, while the check mark is still growing; the wait that
  // follows sees it reach full size.
  EXPECT_LT(named.checkScale(), 1.0) << "the check scales in";
  EXPECT_TRUE(test::processEventsUntil([&] { return named.checkScale() == 1.0; }));

  // With no branch and no workspace name, those two rows are left out instead of being shown
  // empty, so ten texts become six. The sentence speaks of "your workspace" in Bengali instead of
  // a name.
  success.branchId.reset();
  const PairingSuccessView unnamed(success, std::nullopt, QStringLiteral("Windows"), true, {}, {}, tokens.page());
  EXPECT_EQ(unnamed.findChild<QLabel *>(QStringLiteral("pair-success-line"))->text(),
            QStringLiteral("“Front till” এখন আপনার ওয়ার্কস্পেস-এর সাথে যুক্ত।"));
  EXPECT_EQ(rowsOf(unnamed), (QStringList{QStringLiteral("ধরন"), QStringLiteral("ট্যাবলেট POS"), QStringLiteral("প্ল্যাটফর্ম"),
                                          QStringLiteral("Windows"), QStringLiteral("ডিভাইস আইডি"), QStringLiteral("dev_42")}));
}

// The panel passes the role and slug on to its card, which trims the blanks just as it does on its
// own.
TEST(PairingInformationPanelTest, ItsIdentityCardNamesTheTypedSlug) {
  TokenPage tokens;
  const PairingInformationPanel panel(std::nullopt, QStringLiteral("cashier"), QStringLiteral(" corner-shop "), false,
                                      tokens.page());
  EXPECT_EQ(panel.identityCard()->title()->text(), QStringLiteral("corner-shop"));
  EXPECT_EQ(panel.identityCard()->roleBadge()->text(), QStringLiteral("Signed in as Cashier"));
}

// Fills the widgets in English, switches to Bengali and back, and checks that the words change
// while the widgets and their contents remain.
TEST(PairingViewsLanguageTest, ASwitchRetellsTheViewsInPlaceKeepingTheTypedTokenAndTheChosenKind) {
  TokenPage tokens;
  auto *column = new QVBoxLayout(tokens.page());
  auto *token = new PairingTokenField(false, {}, {}, tokens.page());
  QString chosen = QStringLiteral("desktop_pos");
  DeviceTypeSelector *kinds = nullptr;
  // Here the callback acts as a real host: it stores the kind and marks it in the selector. The
  // pointer is declared beforehand because the lambda refers to it, and it is set by the time a
  // tap can call it.
  kinds = new DeviceTypeSelector(chosen, [&](const QString &k) { kinds->setSelected(chosen = k); }, true, false, false,
                                 tokens.page());
  Workspace workspace;
  workspace.slug = QStringLiteral("rahim-pharmacy");
  workspace.name = QStringLiteral("Rahim Pharmacy");
  auto *identity = new WorkspaceIdentityCard(workspace, QStringLiteral("owner"), QString(), false, tokens.page());
  // The layout lets a change of text width lead to new sizes, as it would on a screen.
  column->addWidget(token);
  column->addWidget(kinds);
  column->addWidget(identity);
  tokens.page()->resize(460, 900);
  tokens.page()->show();
  // A widget holds keyboard focus only in an active window, and focus is one of the things the
  // switch must keep.
  tokens.page()->activateWindow();
  QTest::mouseClick(kinds->findChild<PairKindCard *>(QStringLiteral("pair-kind-tablet_pos")), Qt::LeftButton);
  token->input()->setFocus();
  QTest::keyClicks(token->input(), "pair-ab12-cd");
  // The text is 12 characters long, so 6 is neither end, and a cursor reset to the start or the
  // end would be noticed.
  token->input()->setCursorPosition(6);
  ASSERT_TRUE(test::processEventsUntil([&] { return token->input()->hasFocus(); }));
  // The pointers are kept so that the widgets can be compared by identity after the switch; equal
  // texts alone would not show that they were kept.
  QLineEdit *input = token->input();
  const QList<PairKindCard *> cards = kinds->cards();

  const int englishBadge = identity->roleBadge()->width();
  tokens.setBengali(true);
  // The badges are placed anew for their Bengali widths rather than keeping the English ones.
  ASSERT_NE(identity->roleBadge()->sizeHint().width(), englishBadge);
  // Placing the badges anew may need a pass of the event loop, hence the wait.
  EXPECT_TRUE(test::processEventsUntil([&] { return identity->roleBadge()->width() == identity->roleBadge()->sizeHint().width(); }));
  // The same widgets, told again: nothing was made anew, so nothing typed or chosen was dropped.
  EXPECT_EQ(token->input(), input);
  EXPECT_EQ(input->text(), QStringLiteral("PAIR-AB12-CD"));
  EXPECT_EQ(input->cursorPosition(), 6);
  EXPECT_TRUE(input->hasFocus());
  EXPECT_EQ(token->status(), TokenFormatStatus::incomplete);
  EXPECT_EQ(token->statusLine()->text(), QStringLiteral("টাইপ করতে থাকুন — PAIR-XXXX-XXXX-XXXX-XXXX।"));
  EXPECT_EQ(token->clearButton()->toolTip(), QStringLiteral("মুছুন"));
  EXPECT_EQ(input->accessibleName(), QStringLiteral("পেয়ারিং টোকেন"));
  // Compares the pointers one by one, so a rebuilt card would fail even with the same text.
  EXPECT_EQ(kinds->cards(), cards);
  EXPECT_EQ(kinds->selected(), QStringLiteral("tablet_pos"));
  // One card is checked and the other five are not.
  for (const PairKindCard *card : cards) {
    EXPECT_EQ(card->isChecked(), card->objectName() == QStringLiteral("pair-kind-tablet_pos")) << card->objectName().toStdString();
  }
  const PairKindCard *tablet = cards.last();
  EXPECT_EQ(tablet->text(), QStringLiteral("ট্যাবলেট POS"));
  EXPECT_EQ(tablet->accessibleName(), QStringLiteral("ট্যাবলেট POS. আইপ্যাড বা অ্যান্ড্রয়েড ট্যাবলেটে POS ও ইনভেন্টরি।"));
  QStringList kindTexts;
  // Looks at each label inside the selector, so an English one left behind anywhere would turn up
  // here.
  for (const QLabel *label : kinds->findChildren<QLabel *>()) kindTexts << label->text();
  EXPECT_TRUE(kindTexts.contains(QStringLiteral("ডিভাইস ধরন")));
  EXPECT_FALSE(kindTexts.contains(QStringLiteral("Tablet POS")));
  EXPECT_EQ(identity->title()->text(), QStringLiteral("Rahim Pharmacy")) << "the workspace's own name stays";
  EXPECT_EQ(identity->roleBadge()->text(), QStringLiteral("সাইন-ইন: মালিক"));
  // The badges share a parent, so their rectangles use the same coordinates and can be tested for
  // overlap.
  for (const QLabel *badge : identity->roleBadge()->parentWidget()->findChildren<QLabel *>()) {
    if (badge != identity->roleBadge()) {
      EXPECT_FALSE(badge->geometry().intersects(identity->roleBadge()->geometry())) << badge->text().toStdString();
    }
  }

  // A tap after the switch still reaches the host, and the way back tells the English again.
  QTest::mouseClick(cards.at(2), Qt::LeftButton);
  EXPECT_EQ(chosen, QStringLiteral("mobile_pos"));
  tokens.setBengali(false);
  EXPECT_EQ(token->statusLine()->text(), QStringLiteral("Keep typing — PAIR-XXXX-XXXX-XXXX-XXXX."));
  EXPECT_EQ(cards.at(2)->text(), QStringLiteral("Mobile POS"));
  EXPECT_TRUE(cards.at(2)->isChecked());
  // The token has come through both switches unchanged.
  EXPECT_EQ(input->text(), QStringLiteral("PAIR-AB12-CD"));
}

}  // namespace
}  // namespace tavro
