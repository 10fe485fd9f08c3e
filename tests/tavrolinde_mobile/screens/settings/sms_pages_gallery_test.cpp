// Pictures of the SMS templates and SMS credit pages in both languages and brightnesses: the templates with
// a customised card and one not active yet, none at all, the editors open with their buttons, and a failed save or reload; the
// credit page loading, low, empty, simulated, with the pack picker open (its packs loading and none), as a pharmacist, and each error body.
#include "tests/tavrolinde_mobile/screens/settings/sms_pages_fixture.h"

#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QScrollArea>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// A shop's real wording: long Bengali texts with every token, so cut or crowded lines show.
Json galleryTemplates() {
  return Json::array(
      {smsTemplateJson("due_reminder", {{"customized", true},
                                        {"enabled", true},
                                        {"body_bn", "প্রিয় {{customer_name}}, শান্তি ফার্মেসিতে আপনার ৳{{due_amount}} বাকি আছে। সুবিধামতো পরিশোধ করুন, ধন্যবাদ।"},
                                        {"body_en", ""}}),
       smsTemplateJson("order_ready", {{"placeholders", Json::array({"customer_name", "order_no", "virarozi_name"})},
                                       {"default_en", "Hi {{customer_name}}, your order #{{order_no}} is ready for pickup at {{virarozi_name}}."},
                                       {"default_bn", "{{customer_name}}, আপনার অর্ডার #{{order_no}} {{virarozi_name}}-এ সংগ্রহের জন্য প্রস্তুত।"}}),
       smsTemplateJson("rx_ready", {{"wired", false}, {"placeholders", Json::array({"customer_name", "virarozi_name"})},
                                    {"default_en", "{{customer_name}}, your prescription is ready at {{virarozi_name}}."},
                                    {"default_bn", "{{customer_name}}, আপনার প্রেসক্রিপশনের ওষুধ {{virarozi_name}}-এ প্রস্তুত।"}})});
}

class SmsPagesGallery : public ::testing::TestWithParam<std::tuple<bool, Brightness>> {
 protected:
  SettingsSetup setup(const char *role = "owner") const {
    SettingsSetup s;
    s.bengali = std::get<0>(GetParam());
    s.brightness = std::get<1>(GetParam());
    s.size = {1100, 900};
    SettingsUser user;
    user.role = QString::fromLatin1(role);
    s.user = user;
    return s;
  }
};

TEST_P(SmsPagesGallery, Templates) {
  {
    SmsPagesFixture f(setup());
    f.serveTemplates(galleryTemplates());
    f.openTemplates();
    EXPECT_TRUE(f.shoot(QStringLiteral("sms-templates")));
    // The editors of the second card open, scrolled to them.
    f.turnOn("order_ready");
    f.pasteInto(QStringLiteral("sms-tpl-order_ready-body-en"), QStringLiteral("Dear {{customer_name}}, order #{{order_no}} is packed and waiting."));
    f.shown(QStringLiteral("sms-tpl-order_ready-body-en"))->setFocus();
    if (auto *area = f.shown<QScrollArea>(QStringLiteral("sms-tpl-body"))) area->ensureWidgetVisible(f.shown(QStringLiteral("sms-tpl-order_ready-editors")));
    EXPECT_TRUE(f.shoot(QStringLiteral("sms-templates-editors")));
  }
  {
    SmsPagesFixture f(setup());
    f.serveTemplates(galleryTemplates());
    f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/notification-templates/due_reminder"),
                   LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "body_too_long"}, {"message", "Message is too long"}}}}));
    f.openTemplates();
    f.pasteInto(QStringLiteral("sms-tpl-due_reminder-body-en"), QStringLiteral("Please clear your due of Tk {{due_amount}} this week."));
    f.clickAndWaitForSnack(QStringLiteral("sms-tpl-due_reminder-save"));
    EXPECT_TRUE(f.shoot(QStringLiteral("sms-templates-save-failed")));
  }
  {
    // Saved, but the list's reload after it fails: the cards stay as typed under the one strip with its Retry.
    SmsPagesFixture f(setup());
    f.serveTemplates(galleryTemplates());
    f.openTemplates();
    f.turnOn("order_ready");
    f.pasteInto(QStringLiteral("sms-tpl-order_ready-body-en"), QStringLiteral("Dear {{customer_name}}, order #{{order_no}} is packed."));
    f.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/notification-templates"), LoopbackHttpResponse::json(500, Json{{"ok", false}}));
    f.pasteInto(QStringLiteral("sms-tpl-due_reminder-body-en"), QStringLiteral("Please clear your due of Tk {{due_amount}} this week."));
    f.clickAndWaitForSnack(QStringLiteral("sms-tpl-due_reminder-save"));
    ASSERT_TRUE(f.settleUntil([&] { return f.shown(QStringLiteral("sms-tpl-reload-failed")) != nullptr; }));
    // The save's notice has told its part; the page is shown as it stays.
    AppSnackBarMessenger::of(&f.window).hideCurrent();
    EXPECT_TRUE(f.shoot(QStringLiteral("sms-templates-reload-failed")));
  }
}

TEST_P(SmsPagesGallery, Credit) {
  struct State {
    const char *name;
    Json summary;
    const char *role;
  } states[] = {
      {"sms-credit-low", smsSummaryJson({{"balance", 42}, {"low_credit_threshold", 100}, {"monthly_allowance", 300}, {"trial_credits", 50}}), "owner"},
      {"sms-credit-empty", smsSummaryJson({{"balance", 0}, {"gateway_configured", false}}), "owner"},
      {"sms-credit-simulated", smsSummaryJson({{"balance", 125000}, {"sent_this_month", 12480}, {"simulated", true}}), "owner"},
      {"sms-credit-pharmacist", smsSummaryJson({{"balance", 1500}, {"trial_credits", 50}}), "pharmacist"},
  };
  for (const State &state : states) {
    SmsPagesFixture f(setup(state.role));
    f.serveSummary(state.summary);
    f.openCredit();
    EXPECT_TRUE(f.shoot(QString::fromLatin1(state.name)));
  }
  {
    SmsPagesFixture f(setup());
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), okData(Json{{"status", "log_only"}, {"balance", 1500}}));
    f.openCredit();
    f.click("sms-credit-topup-toggle");
    f.settleUntil([&] { return f.shown(QStringLiteral("sms-credit-buy-button")) != nullptr; });
    f.click("sms-credit-pack-sms_1000");
    f.type("sms-credit-test-phone", QStringLiteral("01711000000"));
    f.click("sms-credit-send-button");
    f.settleUntil([&] { return !f.text(QStringLiteral("sms-credit-send-feedback")).isEmpty(); });
    EXPECT_TRUE(f.shoot(QStringLiteral("sms-credit-picker")));
  }
  {
    // While the test goes out, its button keeps its word and shows the ring where the paper plane stood.
    SmsPagesFixture f(setup());
    const auto gate = test::LoopbackHttpGate::create();
    f.server.route(QStringLiteral("POST"), QStringLiteral("/api/sms/send"), okData(Json{{"status", "log_only"}, {"balance", 1500}}).heldBy(gate));
    f.openCredit();
    f.type("sms-credit-test-phone", QStringLiteral("01711000000"));
    f.click("sms-credit-send-button");
    ASSERT_TRUE(f.settleUntil([&] {
      QWidget *send = f.shown(QStringLiteral("sms-credit-send-button"));
      return send && !send->isEnabled();
    }));
    EXPECT_TRUE(f.shoot(QStringLiteral("sms-credit-sending")));
    gate->release();
    EXPECT_TRUE(f.settleUntil([&] { return !f.text(QStringLiteral("sms-credit-send-feedback")).isEmpty(); }));
  }
  struct Failure {
    const char *name;
    LoopbackHttpResponse answer;
  } failures[] = {{"sms-credit-error-forbidden", smsRefusal(403, "forbidden")},
                  {"sms-credit-error-session", smsRefusal(401, "unauthenticated")},
                  {"sms-credit-error-offline", LoopbackHttpResponse::connectionReset()},
                  {"sms-credit-error-other", LoopbackHttpResponse::json(500, Json{{"ok", false}})}};
  for (const Failure &failure : failures) {
    SmsPagesFixture f(setup());
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/sms/summary"), failure.answer);
    f.openCredit(QStringLiteral("sms-credit-error-panel"));
    EXPECT_TRUE(f.shoot(QString::fromLatin1(failure.name)));
  }
}

// The credit page while its summary is held, the top-up picker while its packs are held and with none, and
// the templates page with no template.
TEST_P(SmsPagesGallery, LoadingAndEmpty) {
  {
    SmsPagesFixture f(setup());
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/sms/summary"), LoopbackHttpResponse::stalled());
    f.openCredit(QStringLiteral("sms-credit-loading"));
    EXPECT_TRUE(f.shoot(QStringLiteral("sms-credit-loading")));
  }
  for (const bool held : {true, false}) {
    SmsPagesFixture f(setup());
    if (held) {
      f.server.route(QStringLiteral("GET"), QStringLiteral("/api/sms/packs"), LoopbackHttpResponse::stalled());
    } else {
      f.servePacks(Json::array());
    }
    f.openCredit();
    f.click("sms-credit-topup-toggle");
    const QString shows = held ? QStringLiteral("sms-credit-packs-loading") : QStringLiteral("sms-credit-packs-empty");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown(shows) != nullptr; }));
    EXPECT_TRUE(f.shoot(shows));
  }
  SmsPagesFixture f(setup());
  f.serveTemplates(Json::array());
  f.openTemplates(QStringLiteral("sms-tpl-empty"));
  EXPECT_TRUE(f.shoot(QStringLiteral("sms-templates-empty")));
}

INSTANTIATE_TEST_SUITE_P(Looks, SmsPagesGallery,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(Brightness::light, Brightness::dark)));

}  // namespace
}  // namespace tavro::settings_test
