// The invite's words at a given instant, the e-mail delivery copy of each status in both languages, who may
// resend, and the profile's invitation card built from them.
#include "tavrolinde_mobile/src/screens/users/invite/invite_copy.h"
#include "tavrolinde_mobile/src/screens/users/invite/invite_status_p.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tests/support/screen_rig.h"
#include "tests/support/wrapped_row.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using namespace std::chrono_literals;

// The labels that count time take the present instant as an argument, so the tests hand them this
// fixed one and the results do not depend on the machine's clock. Expiries and most send times
// below are offsets from it.
const QDateTime kNow(QDate(2026, 6, 1), QTime(6, 0), Qt::UTC);

// A negative offset gives an invite whose expiry has passed while its status still says pending.
// That mix is what the copy has to sort out: the status comes from the server, the passing of time
// from the expiry compared with kNow.
InviteState pendingUntil(std::chrono::milliseconds fromNow, InviteStatus status = InviteStatus::pending) {
  InviteState invite;
  invite.status = status;
  invite.expiresAt = kNow.addMSecs(fromNow.count());
  return invite;
}

TEST(InviteCopyTest, TheValidityReadsInWholeUnitsCutDownAndExpiresAtItsInstant) {
  struct Case {
    std::chrono::milliseconds fromNow;
    const char *badge;
    const char *validity;
    const char *validityBn;
  };
  // Units are cut down, not rounded: 47h is one day and 23 hours and reads 1d, 59min 59s reads
  // 59m, and 90 minutes past reads 1h. Below a minute there is no number at all. The badge and the
  // validity part ways at 0ms, where the badge has already turned to expired while the validity
  // still uses its remaining form.
  const Case cases[] = {
      {-30s, "Invite expired", "Expired under a minute ago", "এক মিনিটের কম আগে মেয়াদ শেষ হয়েছে"},
      {-90min, "Invite expired", "Expired 1h ago", "১ ঘণ্টা আগে মেয়াদ শেষ হয়েছে"},
      {-26h, "Invite expired", "Expired 1d ago", "১ দিন আগে মেয়াদ শেষ হয়েছে"},
      {47h, "Invited — awaiting setup", "1d left to set up", "সেটআপের জন্য ১ দিন বাকি"},
      {30min, "Invited — awaiting setup", "30m left to set up", "সেটআপের জন্য ৩০ মিনিট বাকি"},
      {23h + 59min, "Invited — awaiting setup", "23h left to set up", "সেটআপের জন্য ২৩ ঘণ্টা বাকি"},
      {59min + 59s, "Invited — awaiting setup", "59m left to set up", "সেটআপের জন্য ৫৯ মিনিট বাকি"},
      // The very instant of the expiry is already past it, with nothing left to count.
      {0ms, "Invite expired", "under a minute left to set up", "সেটআপের জন্য এক মিনিটের কম বাকি"},
  };
  for (const Case &c : cases) {
    const InviteState invite = pendingUntil(c.fromNow);
    SCOPED_TRACE(c.validity);
    // The expected texts hold an em dash and Bengali letters, so they are read as UTF-8; a Latin-1
    // conversion would garble them and fail each comparison that has them.
    EXPECT_EQ(inviteBadgeLabel(invite, kNow, false), QString::fromUtf8(c.badge));
    EXPECT_EQ(inviteValidityLabel(invite, kNow, false), QString::fromUtf8(c.validity));
    EXPECT_EQ(inviteValidityLabel(invite, kNow, true), QString::fromUtf8(c.validityBn));
  }
}

TEST(InviteCopyTest, TheServersOwnStatusDecidesTheHeadlineAndAnAcceptedInviteSaysNothing) {
  // The server says expired while the expiry is still five hours ahead. The headline follows the
  // status, but the validity looks at the expiry alone and still counts 5h, so the two labels must
  // not be assumed to agree.
  const InviteState serverExpired = pendingUntil(5h, InviteStatus::expired);
  EXPECT_EQ(inviteStateHeadline(serverExpired, kNow, false), QStringLiteral("The setup link expired before it was used"));
  EXPECT_EQ(inviteValidityLabel(serverExpired, kNow, false), QStringLiteral("5h left to set up"));
  EXPECT_EQ(inviteStateHeadline(pendingUntil(5h), kNow, true), QStringLiteral("আমন্ত্রিত — পাসওয়ার্ড ঠিক করার অপেক্ষায়"));

  // An accepted invite gives nullopt, not an empty string, from all three labels, even with its
  // expiry in the future. Callers can therefore leave the line out instead of showing a blank one.
  const InviteState accepted = pendingUntil(5h, InviteStatus::accepted);
  EXPECT_EQ(inviteStateHeadline(accepted, kNow, false), std::nullopt);
  EXPECT_EQ(inviteBadgeLabel(accepted, kNow, false), std::nullopt);
  EXPECT_EQ(inviteValidityLabel(accepted, kNow, false), std::nullopt);
  // Without an expiry there is nothing to count, so the validity is absent. The badge still
  // appears and stays on awaiting setup: a missing expiry must not be taken for one that has
  // passed.
  InviteState noExpiry;
  noExpiry.status = InviteStatus::pending;
  EXPECT_EQ(inviteValidityLabel(noExpiry, kNow, false), std::nullopt);
  EXPECT_EQ(inviteBadgeLabel(noExpiry, kNow, false), QStringLiteral("Invited — awaiting setup"));
}

TEST(InviteCopyTest, NumbersCountsAndWaitsInEachLanguage) {
  // English groups by thousands. Bengali keeps the last three digits together and then goes by
  // twos, in Bengali digits, so 1234567 becomes 12,34,567 written in that script.
  EXPECT_EQ(inviteNumber(1234567, false), QStringLiteral("1,234,567"));
  EXPECT_EQ(inviteNumber(1234567, true), QStringLiteral("১২,৩৪,৫৬৭"));
  InviteState invite;
  // A fresh invite has no resend label, rather than one that says it was resent zero times.
  EXPECT_EQ(inviteResendCountLabel(invite, false), std::nullopt);
  invite.resendCount = 2;
  EXPECT_EQ(inviteResendCountLabel(invite, false), QStringLiteral("Resent 2×"));
  EXPECT_EQ(inviteResendCountLabel(invite, true), QStringLiteral("২ বার আবার পাঠানো হয়েছে"));
  EXPECT_EQ(inviteRateLimitLabel(3600, false), QStringLiteral("Wait 1h before resending again."));
  EXPECT_EQ(inviteRateLimitLabel(3600, true), QStringLiteral("আবার পাঠানোর আগে ১ ঘণ্টা অপেক্ষা করুন।"));
  // A missing wait and a wait of zero seconds are treated alike: both get the vague wording, so
  // nobody is told to wait for no time at all.
  for (const std::optional<qint64> none : {std::optional<qint64>(), std::optional<qint64>(0)}) {
    EXPECT_EQ(inviteRateLimitLabel(none, false), QStringLiteral("Wait a while before resending again."));
    EXPECT_EQ(inviteRateLimitLabel(none, true), QStringLiteral("আবার পাঠানোর আগে কিছুক্ষণ অপেক্ষা করুন।"));
  }
  // Dhaka is six hours ahead of UTC, so 20:05 on 31 May is 02:05 on 1 June there. The instant is
  // chosen so that the two calendar days differ.
  invite.lastSentAt = QDateTime(QDate(2026, 5, 31), QTime(20, 5), Qt::UTC);
  // The expected text is built with the app's own formatter, so this line checks the prefix and
  // which instant is used. A wrong time zone in the formatter would pass here, and the next line
  // catches it by spelling out the day.
  EXPECT_EQ(inviteLastSentLabel(invite, false), QStringLiteral("Last sent ") + formatDhakaDateTime(*invite.lastSentAt, QLocale(QLocale::English)));
  EXPECT_TRUE(inviteLastSentLabel(invite, false)->contains(QStringLiteral("Jun 1, 2026"))) << "the Dhaka day, six hours on";
}

TEST(InviteCopyTest, EachEmailStatusHasItsTitleInBothLanguages) {
  struct Case {
    std::optional<InviteEmailStatus> status;
    bool tracking;
    const char *en;
    const char *bn;
  };
  // The sent status is listed twice because tracking changes its meaning: without tracking the
  // copy names the address, with it the copy says delivery is still unconfirmed. The last row has
  // no status at all, which is worded differently from notSent, where it is known that no e-mail
  // went out.
  const Case cases[] = {
      {InviteEmailStatus::queued, false, "Email queued", "ইমেইল সারিতে আছে"},
      {InviteEmailStatus::sent, false, "Emailed to rina@shop.bd", "rina@shop.bd-এ ইমেইল করা হয়েছে"},
      {InviteEmailStatus::sent, true, "Email sent — delivery not confirmed", "ইমেইল পাঠানো হয়েছে — পৌঁছেছে কিনা নিশ্চিত নয়"},
      {InviteEmailStatus::delivered, false, "Delivered to the inbox", "ইনবক্সে পৌঁছেছে"},
      {InviteEmailStatus::bounced, false, "Bounced — the address rejected it", "ফেরত এসেছে — ঠিকানাটি গ্রহণ করেনি"},
      {InviteEmailStatus::complained, false, "Marked as spam", "স্প্যাম হিসেবে চিহ্নিত"},
      {InviteEmailStatus::failed, false, "Sending failed", "পাঠানো যায়নি"},
      {InviteEmailStatus::suppressed, false, "Address is blocked", "ঠিকানাটি ব্লক করা"},
      {InviteEmailStatus::notSent, false, "No email was sent", "কোনো ইমেইল পাঠানো হয়নি"},
      {std::nullopt, false, "No delivery record", "ডেলিভারির কোনো রেকর্ড নেই"},
  };
  // A set drops duplicates, so its size equals the number of cases only if no two of them share an
  // English next step. The two sent rows must differ as well.
  QSet<QString> nextSteps;
  for (const Case &c : cases) {
    InviteState invite;
    invite.emailStatus = c.status;
    invite.deliveryTracking = c.tracking;
    SCOPED_TRACE(c.en);
    const InviteEmailCopy en = inviteEmailCopy(invite, QStringLiteral("rina@shop.bd"), false);
    const InviteEmailCopy bn = inviteEmailCopy(invite, QStringLiteral("rina@shop.bd"), true);
    EXPECT_EQ(en.title, QString::fromUtf8(c.en));
    EXPECT_EQ(bn.title, QString::fromUtf8(c.bn));
    EXPECT_FALSE(en.nextStep.isEmpty());
    // A Bengali next step equal to the English one would mean that the translation is missing and
    // the English text shows through.
    EXPECT_NE(bn.nextStep, en.nextStep);
    nextSteps.insert(en.nextStep);
  }
  EXPECT_EQ(nextSteps.size(), qsizetype(std::size(cases))) << "every status has its own next step";

  // The cases above carry no send time, which is why their sent title ends at the address. Once
  // lastSentAt is set, the same title gains a dot and the Dhaka time.
  InviteState sent;
  sent.emailStatus = InviteEmailStatus::sent;
  sent.lastSentAt = QDateTime(QDate(2026, 5, 31), QTime(20, 5), Qt::UTC);
  const QString when = formatDhakaDateTime(*sent.lastSentAt, QLocale(QLocale::English));
  EXPECT_EQ(inviteEmailCopy(sent, QStringLiteral("rina@shop.bd"), false).title, QStringLiteral("Emailed to rina@shop.bd · ") + when);
}

TEST(InviteCopyTest, OnlyAnOwnerOrAdminWhoManagesStaffMayResendForAnActiveAccount) {
  // The result is wrapped in an optional so that the row with nobody signed in can use nullopt in
  // the same field. Permissions are empty unless given, and the owner rows rely on that: an owner
  // may resend without staff.manage being listed.
  const auto signedIn = [](const char *id, const char *role, QStringList permissions = {}) {
    AuthUser user;
    user.id = QString::fromLatin1(id);
    user.role = QString::fromLatin1(role);
    user.permissions = permissions;
    return std::optional<AuthUser>(user);
  };
  const auto account = [](const char *id, UserRole role, UserStatus status = UserStatus::active) {
    User user;
    user.id = QString::fromLatin1(id);
    user.role = role;
    user.status = status;
    return user;
  };
  const QStringList manage{QStringLiteral("staff.manage")};
  struct Case {
    const char *what;
    std::optional<AuthUser> who;
    User target;
    bool may;
  };
  // An admin needs both the role and the permission, which is why the cashier holding staff.manage
  // and the admin lacking it are both refused. An admin may not act on another admin, but usr_a on
  // usr_a is their own invite and passes. The account must also be active: the last two rows
  // refuse even an owner.
  const Case cases[] = {
      {"nobody signed in", std::nullopt, account("usr_c", UserRole::cashier), false},
      {"a cashier, even with the permission", signedIn("usr_k", "cashier", manage), account("usr_c", UserRole::cashier), false},
      {"an admin without staff.manage", signedIn("usr_a", "admin"), account("usr_c", UserRole::cashier), false},
      {"an admin on a pending cashier", signedIn("usr_a", "admin", manage), account("usr_c", UserRole::cashier), true},
      {"an admin on another admin", signedIn("usr_a", "admin", manage), account("usr_b", UserRole::admin), false},
      {"an admin on their own invite", signedIn("usr_a", "admin", manage), account("usr_a", UserRole::admin), true},
      {"an owner on an admin", signedIn("usr_o", "owner"), account("usr_b", UserRole::admin), true},
      {"an owner on a suspended account", signedIn("usr_o", "owner"), account("usr_c", UserRole::cashier, UserStatus::suspended), false},
      {"an owner on an archived account", signedIn("usr_o", "owner"), account("usr_c", UserRole::cashier, UserStatus::archived), false},
  };
  for (const Case &c : cases) EXPECT_EQ(canResendInvite(c.who, c.target), c.may) << c.what;
}

// --- The profile's card --------------------------------------------------------------------------------

User invitedRina(InviteState invite) {
  // Only the fields the card's words need are filled in. The right to resend is passed to the card
  // as a separate flag, so no role or permission has to be set up here.
  User user;
  user.id = QStringLiteral("usr_rina");
  user.email = QStringLiteral("rina@shop.bd");
  user.name = QStringLiteral("Rina");
  user.invite = invite;
  return user;
}

// A label that does not exist gives a marker instead of an empty string, so a test can tell one
// that was never built from one with no text. Hidden labels are found too, so this says nothing
// about visibility.
QString labelText(QWidget *root, const char *name) {
  auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<none>");
}

TEST(InviteDeliveryCardTest, OnANarrowCardTheValidityWrapsUnderTheBadgeWhole) {
  // Whether the row fits depends on the width of its text, so the fonts are registered before any
  // widget is built and measured.
  registerBundledFonts();
  test::ScreenRig rig;
  auto *pill = rig.show([&](QWidget *parent) { return new InviteStatusPill(pendingUntil(20h), kNow, parent); }, {220, 120}, true);
  QWidget *badge = pill->findChild<QWidget *>(QStringLiteral("invite-pill-pending"));
  QWidget *validity = pill->findChild<QWidget *>(QStringLiteral("invite-pill-validity"));
  ASSERT_TRUE(badge && validity);
  const test::RowLayout row = test::rowLayoutOf({badge, validity}, 8, rig.window());
  // This is the test's own precondition. If badge and validity fitted side by side in 220 pixels,
  // a pill that cannot wrap would pass too, so the test stops here instead of passing for nothing.
  ASSERT_TRUE(row.overfull) << "the card has room for one line: it proves nothing";
  EXPECT_TRUE(row.cut.isEmpty()) << row.cut.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(row.rows, 2);
}

TEST(InviteDeliveryCardTest, ItNamesTheDeliveryTheReasonAndTheResendsAndTurnsToAlarm) {
  registerBundledFonts();
  test::ScreenRig rig;
  InviteState sent = pendingUntil(20h);
  sent.emailStatus = InviteEmailStatus::sent;
  sent.lastSentAt = kNow.addSecs(-4 * 3600);
  sent.resendCount = 2;
  // The flag after kNow withholds the resend, and the empty braces stand for the callback that is
  // then not needed. The check for a null button below shows that the action is left out of the
  // card, not merely disabled.
  auto *card = rig.show([&](QWidget *parent) { return new InviteDeliveryCard(invitedRina(sent), kNow, false, {}, parent); });
  EXPECT_TRUE(labelText(card, "invite-email-status-title").startsWith(QStringLiteral("Emailed to rina@shop.bd · ")));
  EXPECT_EQ(labelText(card, "invite-email-meta"), QStringLiteral("Resent 2×")) << "the time is in the title already";
  EXPECT_EQ(labelText(card, "invite-email-reason"), QStringLiteral("<none>"));
  EXPECT_EQ(labelText(card, "invite-state-pending"), QStringLiteral("Invited — waiting for them to set a password"));
  EXPECT_EQ(labelText(card, "invite-validity"), QStringLiteral("20h left to set up"));
  EXPECT_FALSE(card->inAlarm());
  EXPECT_EQ(card->findChild<QPushButton *>(QStringLiteral("invite-action-resend")), nullptr) << "not offered";

  InviteState bounced = pendingUntil(20h);
  bounced.emailStatus = InviteEmailStatus::bounced;
  // The reason is text from outside the app and here contains markup. It has to appear letter for
  // letter, so the label is also checked for the plain text format; with automatic detection Qt
  // could render the tags instead of showing them.
  bounced.emailReason = QStringLiteral("550 <b>mailbox</b> unavailable");
  bounced.lastSentAt = kNow.addSecs(-600);
  int resends = 0;
  // The callback holds a reference to the counter, which must outlive the card. One click has to
  // raise it from 0 to exactly 1.
  card = rig.show([&](QWidget *parent) { return new InviteDeliveryCard(invitedRina(bounced), kNow, true, [&] { ++resends; }, parent); });
  EXPECT_TRUE(card->inAlarm()) << "a bounced e-mail is the owner's to mend while the invite still runs";
  EXPECT_EQ(labelText(card, "invite-email-reason"), QStringLiteral("Server reason: 550 <b>mailbox</b> unavailable"));
  EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("invite-email-reason"))->textFormat(), Qt::PlainText);
  // A bounced title carries no time, unlike the sent one above, so the send time moves to the meta
  // line. Together the two cases make sure it is shown once, in one place or the other.
  EXPECT_TRUE(labelText(card, "invite-email-meta").startsWith(QStringLiteral("Last sent ")));
  rig.click(QStringLiteral("invite-action-resend"));
  EXPECT_EQ(resends, 1);

  InviteState accepted = pendingUntil(20h, InviteStatus::accepted);
  // Resending is allowed here, yet the accepted status wins: the card hides itself and does not
  // even build the delivery title.
  card = rig.show([&](QWidget *parent) { return new InviteDeliveryCard(invitedRina(accepted), kNow, true, {}, parent); });
  EXPECT_TRUE(card->isHidden());
  EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("invite-email-status-title")), nullptr);
}

}  // namespace
}  // namespace tavro
