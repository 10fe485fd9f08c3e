// Renders the buyback form (quick and full, phone and laptop, the resume banner, catalogue matches, the
// linked device, the model picker, the seller picker's three bodies) and the used-device sellers registry
// (rows, empty, failed, not permitted, a seller's devices) in English and Bengali, light and dark, to PNG
// files under <build>/gallery.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_gallery_test {

// False is English and true Bengali. Together with the two brightnesses this makes four passes
// through each test, and the shots are told apart by passing both values to `shoot`.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// The first match has a long name and a model number, the second a short name and no number, so
// one picture shows both a crowded row and a sparse one. The id "gc_s21" is part of the option's
// widget name, which the form test clicks.
Json galleryCatalogue() {
  return Json{{"items", Json::array({Json{{"id", "gc_s21"}, {"name", "Samsung Galaxy S21 Ultra 5G (Phantom Black, 12GB/256GB)"},
                                          {"brand_name", "Samsung"}, {"model_no", "SM-G998B"}, {"category_name_en", "Smartphone"}},
                                     Json{{"id", "gc_a54"}, {"name", "Samsung Galaxy A54"}, {"brand_name", "Samsung"},
                                          {"category_name_en", "Smartphone"}}})}};
}

// One name in Bengali script and one in Latin, so both appear in the list whatever the page's
// language. The key "k1" ends up in the widget name that the form test waits for and clicks.
Json gallerySellers() {
  return Json{{"items", Json::array({Json{{"seller_key", "k1"}, {"seller_name", "নাসরিন আক্তার চৌধুরী"}, {"seller_phone", "01811000002"},
                                          {"intake_count", 3}},
                                     Json{{"seller_key", "k2"}, {"seller_name", "Rahim Uddin"}, {"seller_phone", "01711000001"},
                                          {"intake_count", 1}}})},
              {"totals", Json{{"count", 2}}}};
}

// Five sellers whose figures grow from row to row: the counts run from 1 to 5 and the payouts from
// 123456789 to 617283945, to show how the columns cope with wide amounts. The last visits go back
// a day at a time, from 1765700000 to 1765354400.
Json galleryRegistry() {
  Json items = Json::array();
  const char *names[] = {"মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী", "Rahim Uddin", nullptr, "Karim Bhuiyan", "Nasrin Akter"};
  for (int i = 0; i < 5; ++i) {
    Json row{{"seller_key", "sk_" + std::to_string(i)}, {"intake_count", i + 1}, {"total_payout_minor", 123456789LL * (i + 1)},
             {"last_intake_at", 1765700000 - 86400 * i}};
    // The null pointer has to be turned into a JSON null by hand, since building a JSON string
    // from it would read through a null pointer. The row at index 2 gets neither name nor phone
    // and shows how a seller without both is drawn.
    row["seller_name"] = names[i] ? Json(names[i]) : Json();
    row["seller_phone"] = i == 2 ? Json() : Json("0171100000" + std::to_string(i));
    items.push_back(std::move(row));
  }
  return Json{{"items", items}, {"totals", Json{{"count", 5}}}};
}

// Fills the fields shared by the shots that follow. Only the model name follows the page's
// language; the other values are the same in both.
void fillForm(TradeInRig &rig, bool bn) {
  rig.type(QStringLiteral("tradein-model-field"), bn ? QStringLiteral("স্যামসাং গ্যালাক্সি এস২১ আল্ট্রা") : QStringLiteral("Samsung Galaxy S21 Ultra"));
  // The first fourteen digits give a Luhn sum of 52, so the matching last digit would be 8 and not
  // 9.
  rig.type(QStringLiteral("tradein-device-field"), QStringLiteral("490154203237519"));  // a wrong check digit: the error shows
  rig.type(QStringLiteral("tradein-battery-field"), QStringLiteral("87"));
  rig.type(QStringLiteral("tradein-color-field"), QStringLiteral("Phantom Black"));
  rig.type(QStringLiteral("tradein-sell-price-field"), QStringLiteral("125000"));
  // Given with a fraction, unlike the selling price above, so that the pictures show both kinds of
  // amount.
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("98500.50"));
  rig.click(QStringLiteral("tradein-accessory-charger"));
  rig.click(QStringLiteral("tradein-accessory-box"));
}

// Each block has its own rig, so nothing typed or answered in one can show in the next. Within a
// block the order counts: a shot shows what all the clicks before it have left behind.
TEST(TradeInGallery, RendersTheBuybackForm) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        TradeInRig rig;
        rig.bindBranch(QStringLiteral("brn_1"));
        // Queued before the form is shown, so the answer is ready when typing in the search field
        // sends the request.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"), dataAnswer(gallerySellers()));
        rig.showForm(bn, brightness, {900, 2300});
        fillForm(rig, bn);
        rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("01"));
        // Moves the fake clock on so that the search delayed after typing can go out. The wait
        // below is then for its answer to be drawn.
        rig.advance(300);
        rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-seller-option-k1")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-form-quick-seller-search"), bn, brightness));
        // The seller area goes through its three bodies in this rig: the search with its options,
        // the chosen seller after this click, and the fields for typing by hand after the edit
        // button.
        rig.click(QStringLiteral("tradein-seller-option-k1"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-form-quick-phone"), bn, brightness));
        rig.click(QStringLiteral("tradein-seller-edit"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-form-seller-manual"), bn, brightness));
        // Three switches are thrown before a single shot, so that one tall picture shows the
        // laptop's fields, the full identity check and the bank payout together. The seller is
        // still in manual entry from the step before.
        rig.click(QStringLiteral("tradein-formfactor-_FormFactor.laptop"));
        rig.click(QStringLiteral("tradein-kycmode-true"));
        rig.click(QStringLiteral("tradein-payout-bank_transfer"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-form-full-laptop"), bn, brightness));
      }
      {
        TradeInRig rig;
        TradeInIntakeDraft draft;
        draft.modelName = QStringLiteral("Pixel 7");
        // Saved before the form is shown, because the form offers a draft it finds on opening. The
        // key is the workspace the draft belongs to, and the store is given the rig's clock so
        // that the time of saving comes from it.
        test::awaitTask(TradeInIntakeDraftStore(rig.store, &rig.clock).save(QStringLiteral("shop"), draft));
        // Moves the same clock on after saving, so the draft is five hours old when the banner is
        // drawn, in every run.
        rig.clock.advance(std::chrono::hours(5));
        rig.showForm(bn, brightness, {900, 700});
        rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-resume-draft-banner")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-form-banner"), bn, brightness));
      }
      {
        TradeInRig rig;
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/gadget-catalog/search"), dataAnswer(galleryCatalogue()));
        // The form is kept here because the wait below asks it directly for its matches instead of
        // looking for a widget.
        auto *form = rig.showForm(bn, brightness, {900, 700});
        rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("galaxy"));
        rig.advance(300);
        rig.settleUntil([&] { return !form->catalogResults().isEmpty(); });
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-catalog-results"), bn, brightness));
        // The id comes from the first entry of the catalogue above. Choosing it replaces the list
        // of matches with the linked device, which is the second state to be shown.
        rig.click(QStringLiteral("tradein-catalog-option-gc_s21"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-catalog-linked"), bn, brightness));
      }
      {
        TradeInRig rig;
        // The picker's models come from the local database and not from a queued answer, so it has
        // to be opened and filled before the form is shown.
        rig.openDatabase();
        rig.addProduct(QStringLiteral("p1"), QStringLiteral("Samsung Galaxy S21 Ultra (used)"), QStringLiteral("serialized"));
        rig.addProduct(QStringLiteral("p2"), QStringLiteral("স্যামসাং গ্যালাক্সি এ৫৪ (ব্যবহৃত)"), QStringLiteral("serialized"));
        rig.showForm(bn, brightness, {900, 700});
        rig.click(QStringLiteral("tradein-pick-model-button"));
        rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-model-search-field")) != nullptr; });
        // Taken before anything is typed; the shot after the next step shows the same picker with
        // a search in it.
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-model-picker-empty"), bn, brightness));
        rig.type(QStringLiteral("tradein-model-search-field"), QStringLiteral("samsung"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-model-picker"), bn, brightness));
      }
    }
  }
}

// The form's seller search finding no one, and its branch picker while the branches are held unanswered.
TEST(TradeInGallery, RendersTheFormsPickersWaitingAndEmpty) {
  // Both states here are easily missed, one gone with the next answer and one needing an empty
  // one, so the waits are asserted. A failed wait ends the whole test, including the languages and
  // brightnesses still to come.
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        TradeInRig rig;
        rig.bindBranch(QStringLiteral("brn_1"));
        // A successful answer with no items, which is what separates finding no one from a failed
        // search.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"), dataAnswer(Json{{"items", Json::array()}}));
        rig.showForm(bn, brightness, {900, 2300});  // tall enough to show the seller's search at the form's foot
        rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("01999"));
        rig.advance(300);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-seller-empty")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-form-seller-none"), bn, brightness));
      }
      TradeInRig rig;
      // Set as a route and not queued, so that a repeated request for the branches is held as
      // well. The answer does not complete, and the loading state therefore stays for the shot. No
      // branch is bound in this rig, unlike in the block above.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), LoopbackHttpResponse::stalled());
      rig.showForm(bn, brightness, {900, 1200});
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-branch-loading")) != nullptr; }));
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-form-branches-loading"), bn, brightness));
    }
  }
}

// One rig for each state of the page: rows with a seller's devices, loading, an emptied device
// list, no sellers, a failure and a role without access. The answers are queued before the page is
// shown, as it asks for the sellers on opening.
TEST(TradeInGallery, RendersTheSellersRegistry) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        TradeInRig rig;
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"), dataAnswer(galleryRegistry()));
        // Answers the request made when a seller is opened. The first device has an intake, a
        // variant, an IMEI and a date; the second has only a serial number and an amount, to show
        // the row with most of its details absent.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"),
                           dataAnswer(Json{{"items", Json::array({Json{{"id", "t1"}, {"intake_id", "i1"}, {"model_name", "Samsung Galaxy S21 Ultra"},
                                                                       {"variant_label", "256GB · Phantom Black"}, {"imei", "490154203237518"},
                                                                       {"payout_minor", 9850050}, {"acquired_at", 1765700000}},
                                                                  Json{{"id", "t2"}, {"model_name", "Lenovo IdeaPad 3"}, {"serial_no", "PF3XK9Z"},
                                                                       {"payout_minor", 4500000}}})}}));
        rig.showSellers(bn, brightness, {900, 700});
        rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-row-sk_0")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("sellers-rows"), bn, brightness));
        // The row's name carries the key "sk_0" from the registry above. The sheet is ready once
        // the first device, "t1", is visible.
        rig.click(QStringLiteral("seller-row-sk_0"));
        rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-intake-t1")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("sellers-sheet"), bn, brightness));
      }
      {
        TradeInRig rig;
        // Held without an answer so the page remains in its loading state while the picture is
        // taken.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"), LoopbackHttpResponse::stalled());
        rig.showSellers(bn, brightness, {900, 600});
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("sellers-loading")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("sellers-loading"), bn, brightness));
      }
      {
        // A seller whose devices are all gone from the list: the sheet says so.
        TradeInRig rig;
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"), dataAnswer(galleryRegistry()));
        // The registry still counts an intake for this seller while the list gives none, so the
        // sheet opens from a normal row and has nothing to show.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"), dataAnswer(Json{{"items", Json::array()}}));
        rig.showSellers(bn, brightness, {900, 700});
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-row-sk_0")) != nullptr; }));
        rig.click(QStringLiteral("seller-row-sk_0"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("seller-intakes-empty")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("sellers-sheet-empty"), bn, brightness));
      }
      {
        TradeInRig rig;
        // No sellers are queued in this block; the rig's own answer leads to the empty state.
        rig.showSellers(bn, brightness, {900, 600});
        rig.settleUntil([&] { return rig.visible(QStringLiteral("sellers-empty")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("sellers-empty"), bn, brightness));
      }
      {
        TradeInRig rig;
        // A proper refusal with a status, a code and a message, so the error state comes from the
        // server's answer and not from a lost connection.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"),
                           refusedAnswer(400, "bad_query", "The sellers registry could not be read right now"));
        rig.showSellers(bn, brightness, {900, 600});
        rig.settleUntil([&] { return rig.visible(QStringLiteral("sellers-error")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("sellers-error"), bn, brightness));
      }
      {
        TradeInRigOptions cashier;
        // The role goes in through the options because it has to be settled when the rig is built,
        // before the page is shown. No sellers are queued, as the picture is of the page without
        // access to them.
        cashier.role = QStringLiteral("cashier");
        TradeInRig rig(cashier);
        rig.showSellers(bn, brightness, {900, 600});
        EXPECT_TRUE(rig.shoot(QStringLiteral("sellers-not-permitted"), bn, brightness));
      }
    }
  }
}

}  // namespace trade_in_gallery_test
}  // namespace tavro::trade_in_test
