// Renders the customer screens in English and Bengali, light and dark, to PNG files under <build>/gallery:
// the directory (cards with long Bengali names and big dues, searching, loading, empty, failed, the quick profile),
// the new-customer form (valid, invalid) and the edit form with its lifecycle controls and while it loads.
#include "tests/tavrolinde_mobile/screens/customers/customers_screens_test_support.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace tavro::customers_screens_test {
namespace {

// The order matters to the tests below: the edit form takes the first entry, and the directory
// counts as filled once the card of the last one, cus_4, is visible. Between them the entries
// cover long names in both scripts, an empty name, a zero amount and very large ones.
Json galleryCustomers() {
  Json anwar = customerJson("cus_1", "Anwar Hossain Chowdhury", "+8801711000101", -185000050, 250000000);
  anwar["name_bn"] = "আনোয়ার হোসেন চৌধুরী (মুদি দোকান, মিরপুর ১০)";
  anwar["address"] = "বাড়ি ১২, রোড ৭, ধানমন্ডি, ঢাকা ১২০৫";
  Json shirin = customerJson("cus_2", "Shirin Sultana", "01811000102", 0, 50000000);
  shirin["name_bn"] = "শিরিন সুলতানা";
  Json blank = customerJson("cus_3", "", "01911000103", -999999999, 0);
  Json long_ = customerJson("cus_4", "Mohammad Abdur Rahman Talukder Bhuiyan Enterprises Limited", "01611000104", -1200, 9999999999);
  return Json::array({anwar, shirin, blank, long_});
}

TEST(CustomersGallery, RendersTheDirectoryInItsStates) {
  // Each state is drawn four times, for both languages in both themes. Every state has its own
  // rig, so its routes and its open sheets do not carry over into the next picture.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        CustomersRig rig;
        // One route serves two pictures: without a q in the query it returns the four customers,
        // and with any q an empty list. The typed "zzz" therefore ends in the empty search result.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), [](const LoopbackHttpRequest &request) {
          return listOf(request.query.hasQueryItem(QStringLiteral("q")) ? Json::array() : galleryCustomers());
        });
        rig.openDirectory({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-card-cus_4")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customers-directory"), bn, brightness));
        QWidget *card = rig.visible(QStringLiteral("customer-card-cus_1"));
        // The profile opens from the card's context menu event, which is sent straight to the card
        // with its centre in both local and screen coordinates. sendEvent delivers it before
        // returning and does not take ownership, so an event on the stack is enough.
        QContextMenuEvent event(QContextMenuEvent::Mouse, card->rect().center(), card->mapToGlobal(card->rect().center()));
        QCoreApplication::sendEvent(card, &event);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-profile-sheet")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customers-profile-sheet"), bn, brightness, 400));
        rig.click(QStringLiteral("customer-profile-close"));
        // The sheet has to be gone before the search starts, or it would cover the next picture.
        rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-profile-sheet")) == nullptr; });
        rig.click(QStringLiteral("customers-search-toggle"));
        rig.type(QStringLiteral("customers-search"), QStringLiteral("zzz"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("customers-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customers-directory-search"), bn, brightness));
      }
      {
        CustomersRig rig;
        // With the answer stalled the page stays in its loading state while the picture is taken.
        // A quick reply could replace it first.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), LoopbackHttpResponse::stalled());
        rig.openDirectory({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customers-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customers-directory-loading"), bn, brightness));
      }
      {
        CustomersRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), listOf(Json::array()));
        rig.openDirectory({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("customers-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customers-directory-empty"), bn, brightness));
      }
      {
        CustomersRig rig;
        // Both requests fail: the customer list, which brings up the error panel, and the due
        // report behind the outstanding figure.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers"), refusal(500, "internal", "Down"));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"), refusal(500, "internal", "Down"));
        rig.openDirectory({900, 760}, bn, brightness);
        ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("customers-error")) != nullptr; }));
        // The figure fails separately from the list, so the picture waits until it shows its dash
        // too. The result is not asserted, and the picture is taken either way.
        rig.settleStepping([&] {
          auto *stat = rig.visible<CustomerKpiStat>(QStringLiteral("customers-kpi-outstanding"));
          return stat && stat->value() == QStringLiteral("—");
        });
        ASSERT_TRUE(rig.shoot(QStringLiteral("customers-directory-error"), bn, brightness));
      }
    }
  }
}

TEST(CustomersGallery, RendersTheForms) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        CustomersRig rig;
        rig.openNew(bn, brightness);
        // A phone number that is too short and an address without an @ bring out the form's error
        // texts.
        rig.type(QStringLiteral("customer-form-phone"), QStringLiteral("0171"));
        rig.type(QStringLiteral("customer-form-email"), QStringLiteral("not-an-email"));
        // Moving the focus to the name takes it away from the email field, as happens when someone
        // goes on to another field after typing.
        rig.visible<QLineEdit>(QStringLiteral("customer-form-name"))->setFocus();
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-new-invalid"), bn, brightness));
        // setText replaces the whole content, so the wrong entries from the picture before need no
        // clearing. The same form is used again, so the second picture also shows whether the
        // errors go away.
        rig.visible<QLineEdit>(QStringLiteral("customer-form-name"))->setText(QStringLiteral("আনোয়ার হোসেন চৌধুরী"));
        rig.visible<QLineEdit>(QStringLiteral("customer-form-phone"))->setText(QStringLiteral("+8801711000101"));
        rig.visible<QLineEdit>(QStringLiteral("customer-form-email"))->setText(QStringLiteral("anwar@example.com"));
        rig.visible<QLineEdit>(QStringLiteral("customer-form-limit"))->setText(QStringLiteral("25000.50"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-new-valid"), bn, brightness));
      }
      {
        CustomersRig rig;
        // The first customer has a Bengali name and an address, which fills more of the form than
        // the others would. The entry is copied out of the temporary list, so it outlives it.
        Json known = galleryCustomers()[0];
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1"), okData(Json{{"customer", known}}));
        rig.openEdit(QStringLiteral("cus_1"), bn, brightness);
        // The panel with the lifecycle controls is the sign that the customer has loaded and the
        // form has replaced the loading view.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-edit-danger")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-edit"), bn, brightness));
      }
      {
        CustomersRig rig;
        // The customer's own request is stalled here, which holds the edit page at its loading
        // view for the picture.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1"), LoopbackHttpResponse::stalled());
        rig.openEdit(QStringLiteral("cus_1"), bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-edit-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-edit-loading"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::customers_screens_test
