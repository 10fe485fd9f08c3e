// Renders the staff pages in English and Bengali, light and dark, to PNG files under <build>/gallery: the
// list in each of its states, the invite and edit forms, the profile of an active (in alarm), a suspended and
// an archived account, the new PIN, and the resend flow's confirmation, result sheets and refusals.
#include "tests/tavrolinde_mobile/screens/users/staff_screens_test_support.h"

#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/state/users_actions.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"

#include <gtest/gtest.h>

namespace tavro::staff_screens_test {
namespace {

// Brings a staff page into one state after another and has the rig save a picture of each, in each
// look that forEachLook goes through. The users come from galleryStaff and profileUser, whose
// dates are set against the rig's fixed clock, so that an invitation is always pending or expired
// in the same way. Server routes are set before the page opens, and a picture is taken only after
// a named widget proves that the state was reached. Nearly every picture has a StaffRig of its
// own; the list without a match reuses the empty list. An ASSERT inside a look ends that look
// alone, and the others still run.
Json galleryStaff() {
  // A very long name with brackets and a long address show how a card deals with text that may not
  // fit on its line.
  Json owner = staffJson("usr_g1", "মোহাম্মদ আব্দুর রহমান তালুকদার ভূঁইয়া (মালিক, ধানমন্ডি শাখা)", "rahman.talukder.bhuiyan@shanti-pharmacy.com.bd", "owner");
  Json lead = staffJson("usr_g2", "শিরিন সুলতানা", "shirin@shop.bd", "supervisor");
  // Points at the role that StaffRig serves under /api/roles, a custom one based on supervisor.
  lead["role_id"] = "role_lead";
  Json pending = staffJson("usr_g3", "Rina Das", "rina@shop.bd", "cashier");
  pending["invite_status"] = "pending";
  // The rig's clock stands at 2026-06-01 06:00 UTC, so this invitation still has 22 hours to run.
  pending["invite_expires_at"] = "2026-06-02T04:00:00Z";
  // No name at all: the card has only the address to show for this person.
  Json expired = staffJson("usr_g4", "", "kamal.hossain@shop.bd", "pharmacist");
  expired["invite_status"] = "pending";
  // Two days before the rig's clock, so this pending invitation has expired.
  expired["invite_expires_at"] = "2026-05-30T06:00:00Z";
  return Json::array({owner, lead, pending, expired, staffJson("usr_g5", "Vikram Barua", "v@shop.bd", "viewer"),
                      staffJson("usr_g6", "Anika Islam", "anika@shop.bd", "admin")});
}

// The same person for each picture, with only the account status changing. Every optional field is
// filled, so the profile shows all the rows it has for them.
Json profileUser(const char *status) {
  Json user = staffJson("usr_p", "ফারজানা আক্তার চৌধুরী", "farzana.akter@shanti-pharmacy.com.bd", "pharmacist", status);
  user["pharmacist_grade"] = "B";
  user["pharmacist_reg_no"] = "BPC-2024-001234";
  user["branch_id"] = "brn_dhanmondi_27";
  user["phone"] = "+8801711000101";
  user["has_password"] = true;
  user["has_totp"] = true;
  user["last_login_at"] = "2026-05-31T09:15:00Z";
  user["invite_status"] = "pending";
  // A day before the rig's clock: the invitation is still marked pending, yet its time has run
  // out.
  user["invite_expires_at"] = "2026-05-31T06:00:00Z";
  // A bounced e-mail with the mail server's long reason is what puts the profile in alarm.
  user["invite_email_status"] = "bounced";
  user["invite_email_reason"] = "550 5.1.1 The email account that you tried to reach does not exist";
  user["invite_last_sent_at"] = "2026-05-30T06:00:00Z";
  user["invite_resend_count"] = 2;
  return user;
}

using Each = std::function<void(bool bn, Brightness brightness)>;

// Calls `each` four times: English light, English dark, Bengali light, Bengali dark. The callback
// must build its own rig each time, since language and brightness are given when a page is opened.
void forEachLook(const Each &each) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) each(bn, brightness);
  }
}

TEST(StaffGallery, RendersTheListInItsStates) {
  forEachLook([](bool bn, Brightness brightness) {
    {
      StaffRig rig;
      // An answer that never comes keeps the list in its loading state while the picture is taken.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), LoopbackHttpResponse::stalled());
      rig.openList({900, 760}, bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("users-loading")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-loading"), bn, brightness));
    }
    {
      StaffRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(galleryStaff()));
      rig.openList({900, 900}, bn, brightness);
      // Waits for the last user in galleryStaff, so the cards before it are expected to be there
      // as well.
      ASSERT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_g6")));
      // A little more time for the page to come to rest before it is drawn.
      rig.settle(200);
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-data"), bn, brightness));
    }
    {
      StaffRigOptions options;
      // Signed out, the list shows the sample staff, which is why no server route is set here.
      options.signedIn = false;
      StaffRig rig(options);
      rig.openList({900, 760}, bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("users-mock-pill")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-mock"), bn, brightness));
    }
    {
      StaffRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(Json::array()));
      rig.openList({900, 760}, bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("users-empty")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-empty"), bn, brightness));
      // Goes on with the same empty list and searches in it, which turns the empty state into the
      // one for no match.
      rig.click(QStringLiteral("users-search-toggle"));
      rig.type(QStringLiteral("users-search"), QStringLiteral("zzz"));
      ASSERT_TRUE(rig.settleUntil([&] {
        EmptyState *empty = rig.emptyState(QStringLiteral("users-empty"));
        // Both states use the widget name "users-empty", so only the title tells that the search
        // has taken effect. The null check covers a moment when the widget is being replaced.
        return empty && empty->setup().title == (bn ? QStringLiteral("কোনো ব্যবহারকারী মেলেনি") : QStringLiteral("No users match"));
      }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-no-match"), bn, brightness));
    }
    {
      // An invitation the server refused for good (the e-mail is someone else's): listed apart, above the staff.
      StaffRig rig;
      // Two users are enough here, as the refused invitation is what the picture is about.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(Json::array({galleryStaff()[0], galleryStaff()[1]})));
      UserInput input;
      input.email = QStringLiteral("shirin@shop.bd");
      input.name = QStringLiteral("শিরিন আক্তার (নতুন ক্যাশিয়ার, মিরপুর শাখা)");
      input.role = UserRole::cashier;
      // Queues a real row through the controller the app uses. The UPDATE below then has an outbox
      // row to mark as failed.
      ASSERT_TRUE(rig.container->read(usersActionsControllerProvider)->invite(input).isOk());
      // As the drain leaves a row the server refused for good.
      rig.database->connection().execute(
          QStringLiteral("UPDATE outbox SET status = 'failed', last_error = 'rejected:email_taken' WHERE kind = 'user.invite'"));
      // The row was changed by plain SQL, which no provider can notice. A new bump value tells
      // those that watch it to read the outbox again.
      rig.container->update(syncHealthBumpProvider, [](qint64 bump) { return bump + 1; });
      rig.openList({900, 760}, bn, brightness);
      // Matched by the start of the name, so the test need not know which id the refused row was
      // given.
      ASSERT_TRUE(rig.settleUntil([&] { return !rig.visibleNamed(QStringLiteral("users-refused-")).isEmpty(); }));
      rig.settle(200);
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-refused-invite"), bn, brightness));
    }
    {
      StaffRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), refusal(500, "internal", "Down"));
      rig.openList({900, 760}, bn, brightness);
      // Steps the fake timers so that the client's back-off after a server error passes without
      // real waiting.
      ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("users-error")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-error"), bn, brightness));
    }
    {
      StaffRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                       refusal(403, "forbidden", "Missing permission", Json{{"required_permission", "staff.view"}}));
      rig.openList({900, 760}, bn, brightness);
      ASSERT_TRUE(rig.waitFor(QStringLiteral("users-permission-denied")));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-permission"), bn, brightness));
    }
  });
}

// The list as its page opened it, then covered by the refusal once the member's rights were read again
// without the right to see the staff.
TEST(StaffGallery, RendersTheListCoveredWhenItsRightGoes) {
  forEachLook([](bool bn, Brightness brightness) {
    StaffRigOptions options;
    options.role = "supervisor";
    // An explicit list of rights, which starts with the one the page needs. It is taken away again
    // further down.
    options.permissions = QStringList{QStringLiteral("staff.view"), QStringLiteral("pos.operate")};
    StaffRig rig(options);
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), listOf(galleryStaff()));
    // The list is built through the permission gate rather than directly, because it is the gate
    // that covers the page when the right goes.
    const RoutePage gated = permissionGatedPage(
        QStringLiteral("staff.view"), QStringLiteral("Staff"), QStringLiteral("কর্মী"),
        [](const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) -> QWidget * {
          return new UsersScreen(container, &router, parent);
        });
    // The gate expects to be called by the router, so it is handed an empty RouterState here
    // together with the rig's container and router.
    rig.show([&](QWidget *parent) { return gated(RouterState{}, *rig.container, *rig.router, parent); }, {900, 760}, bn, brightness);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("users-card-usr_g6")));
    const AuthState state = rig.container->read(authNotifierProvider);
    // Points into `state`, the local copy above, which must therefore outlive it.
    const auto *signedIn = std::get_if<Authenticated>(&state);
    ASSERT_NE(signedIn, nullptr);
    // Works on a copy and changes only the permissions. The user and the workspace stay the same,
    // so the page sees narrower rights and not a new sign-in.
    Authenticated narrowed = *signedIn;
    narrowed.user.permissions = QStringList{QStringLiteral("pos.operate")};
    rig.container->notifier(authNotifierProvider).setAuthState(narrowed);
    // The cover appears in reaction to the new auth state, so it has to be waited for.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("permission-withdrawn")));
    rig.settle(200);
    ASSERT_TRUE(rig.shoot(QStringLiteral("users-rights-withdrawn"), bn, brightness));
  });
}

TEST(StaffGallery, RendersTheForms) {
  forEachLook([](bool bn, Brightness brightness) {
    {
      StaffRig rig;
      rig.openNew(false, bn, brightness);
      // An address the form calls invalid, so the picture includes the error under the field.
      rig.type(QStringLiteral("user-new-email"), QStringLiteral("farzana@shop"));
      rig.type(QStringLiteral("user-new-name"), QStringLiteral("Farzana Akter"));
      rig.click(QStringLiteral("user-new-role-pharmacist"));
      rig.click(QStringLiteral("user-new-grade-B"));
      rig.type(QStringLiteral("user-new-reg-no"), QStringLiteral("x"));
      // A letter typed and then erased leaves the field empty after an edit, which is a different
      // state from one never touched.
      rig.retype(QStringLiteral("user-new-reg-no"), QString());
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-invite-pharmacist"), bn, brightness));
    }
    {
      StaffRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_p"), okData(Json{{"user", profileUser("active")}}));
      rig.openEdit(QStringLiteral("usr_p"), bn, brightness);
      // Save comes on once the user has loaded, so the fields are filled by then.
      ASSERT_TRUE(rig.settleStepping([&] { return rig.enabled(QStringLiteral("user-edit-save-button")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-edit"), bn, brightness));
    }
  });
}

TEST(StaffGallery, RendersTheProfiles) {
  forEachLook([](bool bn, Brightness brightness) {
    for (const char *status : {"active", "suspended", "archived"}) {
      StaffRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_p"), okData(Json{{"user", profileUser(status)}}));
      // Taller than the default page, to give the many rows of a full profile more room.
      rig.openDetail(QStringLiteral("usr_p"), bn, brightness, {900, 1300});
      ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-detail-body")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-profile-") + QString::fromLatin1(status), bn, brightness));
    }
    StaffRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_p"), okData(Json{{"user", profileUser("active")}}));
    // A fixed PIN, so the result looks the same in each run.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/users/usr_p/pin/reset"), okData(Json{{"pin", "482913"}}));
    rig.openDetail(QStringLiteral("usr_p"), bn, brightness);
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-detail-body")); }));
    rig.click(QStringLiteral("user-action-reset-pin"));
    // The reset asks for confirmation first. The request goes out only after the second click.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("user-reset-pin-confirm")));
    rig.click(QStringLiteral("user-reset-pin-confirm"));
    ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("user-reset-pin-value")); }));
    ASSERT_TRUE(rig.shoot(QStringLiteral("users-reset-pin-result"), bn, brightness, 400));
  });
}

// The profile and its edit form while the person's read is held unanswered.
TEST(StaffGallery, RendersTheProfileAndTheEditFormLoading) {
  forEachLook([](bool bn, Brightness brightness) {
    {
      StaffRig rig;
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_p"), LoopbackHttpResponse::stalled());
      rig.openDetail(QStringLiteral("usr_p"), bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("user-detail-loading")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-profile-loading"), bn, brightness));
    }
    StaffRig rig;
    // The read is held for the form too, since it asks for the same user before it can fill its
    // fields.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_p"), LoopbackHttpResponse::stalled());
    rig.openEdit(QStringLiteral("usr_p"), bn, brightness);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("user-edit-loading")); }));
    ASSERT_TRUE(rig.shoot(QStringLiteral("users-edit-loading"), bn, brightness));
  });
}

TEST(StaffGallery, RendersTheResendFlow) {
  // One successful answer and the name of its picture.
  struct Form {
    const char *name;
    Json answer;
  };
  // What the result sheet has to cope with: a link and a code with the limits, a code alone, and
  // an empty answer.
  const Form forms[] = {
      {"users-resend-result-full",
       Json{{"setup_url", "https://setup.shanti-pharmacy.example/invite/accept?token=9f8e7d6c5b4a39281706f5e4d3c2b1a0"},
            {"setup_token", "K7Q-22M-9XP"}, {"limit", 3}, {"remaining", 2}}},
      {"users-resend-result-code", Json{{"setup_token", "K7Q-22M-9XP"}}},
      {"users-resend-result-none", Json::object()},
  };
  // The key is both the name of the widget to wait for and the end of the picture's name, so it
  // must match what the page calls its message. The first answer never comes, and that case ends
  // through the client's timeout. The 5400 seconds in the rate limit are an hour and a half.
  const std::pair<const char *, LoopbackHttpResponse> refusals[] = {
      {"invite-resend-timeout", LoopbackHttpResponse::stalled()},
      {"invite-forbidden", refusal(403, "forbidden", "No")},
      {"invite-user-inactive", refusal(409, "user_inactive", "Inactive")},
      {"invite-rate-limited", refusal(429, "rate_limited", "Slow", Json{{"retry_after_seconds", 5400}})},
      {"invite-already-accepted", refusal(409, "already_accepted", "Done")},
  };
  forEachLook([&](bool bn, Brightness brightness) {
    // Takes the page as far as the open confirmation. A test that needs an answer to the resend
    // sets that route before calling this.
    const auto open = [&](StaffRig &rig) {
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/usr_p"), okData(Json{{"user", profileUser("active")}}));
      rig.openDetail(QStringLiteral("usr_p"), bn, brightness);
      ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("invite-action-resend")); }));
      rig.click(QStringLiteral("invite-action-resend"));
      ASSERT_TRUE(rig.waitFor(QStringLiteral("invite-resend-confirm-cta")));
    };
    {
      StaffRig rig;
      open(rig);
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-resend-confirm"), bn, brightness, 400));
    }
    for (const Form &form : forms) {
      StaffRig rig;
      rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/users/usr_p/invite/resend"), okData(form.answer));
      open(rig);
      rig.click(QStringLiteral("invite-resend-confirm-cta"));
      ASSERT_TRUE(rig.settleStepping([&] { return rig.shows(QStringLiteral("invite-resend-result")); }));
      ASSERT_TRUE(rig.shoot(QString::fromLatin1(form.name), bn, brightness, 400));
    }
    for (const auto &[key, answer] : refusals) {
      StaffRig rig;
      rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/users/usr_p/invite/resend"), answer);
      open(rig);
      rig.click(QStringLiteral("invite-resend-confirm-cta"));
      // The waiting steps the fake timers, which is how the unanswered request gets to its
      // timeout. `key = key` is there because C++17 does not let a lambda capture a structured
      // binding directly.
      ASSERT_TRUE(rig.settleStepping([&, key = key] { return rig.shows(QString::fromLatin1(key)); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("users-") + QString::fromLatin1(key), bn, brightness, 400));
    }
  });
}

}  // namespace
}  // namespace tavro::staff_screens_test
