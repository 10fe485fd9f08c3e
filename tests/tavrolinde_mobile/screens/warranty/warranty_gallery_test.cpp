// Renders the warranty screens in English and Bengali, light and dark, to PNG files under <build>/gallery:
// the claims list with counts, empty and failed; a new claim with its lookup panel and open-claim warning;
// a claim at three open statuses and closed; each dialog and manager-PIN prompt; and the claim slip.
#include "tests/tavrolinde_mobile/screens/warranty/warranty_test_support.h"

namespace tavro::warranty_test {
namespace {

// Replaces the rig's claims with five, each unlike the others: c1 has nearly every field filled,
// c2 goes by its serial alone, c4 is closed with a refund. Their order matters to the estimate
// picture further down, which reaches c3 as index 2. Money is in minor units, so c1's estimate of
// 1250050 stands for 12500.50.
void seedGallery(WarrantyRig &rig) {
  rig.claims = Json::array({
      claimJson("c1", "repairing", Json{{"claim_no", "WC-2026-0142"}, {"customer_name", "মোঃ আব্দুর রহমান চৌধুরী (রাজশাহী শাখা)"},
                                        {"imei", "356938035643809"}, {"serial_no", "R58N91ABCDE"}, {"opened_at", "2026-12-09T05:00:00Z"},
                                        {"estimate_minor", 1250050}, {"requires_box", true}, {"box_present", false},
                                        {"est_ready_from", "2026-12-16T00:00:00+06:00"}, {"est_ready_to", "2026-12-18T00:00:00+06:00"},
                                        {"problem_description", "ডিসপ্লে ঝাপসা, টাচ মাঝে মাঝে কাজ করে না; ব্যাটারি দ্রুত শেষ হয়ে যায়।"},
                                        {"customer_phone", "01711-223344"}, {"sale_no", "S-2026-0188"}, {"sold_at", "2026-10-02T06:00:00Z"},
                                        {"intake_channel", "courier"}}),
      claimJson("c2", "ready", Json{{"claim_no", "WC-2026-0141"}, {"serial_no", "LNV-T14-88213-XK"}, {"opened_at", "2026-12-13T20:00:00Z"}}),
      claimJson("c3", "requested", Json{{"claim_no", "WC-2026-0140"}, {"customer_name", "Nusrat Jahan"}, {"imei", "490154203237518"},
                                        {"opened_at", "2026-11-14T05:00:00Z"}}),
      claimJson("c4", "refunded", Json{{"claim_no", "WC-2026-0139"}, {"customer_name", "Karim"}, {"resolution_type", "refund"},
                                       {"refund_minor", 8990000}, {"opened_at", "2026-11-01T05:00:00Z"}, {"closed_at", "2026-11-20T09:30:00Z"},
                                       {"void_reason", "Liquid damage found under the board"}}),
      claimJson("c5", "estimate_pending", Json{{"claim_no", "WC-2026-0138"}, {"customer_name", "Sadia Afrin"}, {"imei", "352099001761481"}}),
  });
  // Events are kept by claim id, and only c1 gets any, so among the claims seeded here it is the
  // one pictured with this history. The first event has no from_status because nothing came before
  // it, and the notes mix Bengali and English to show both scripts in one list.
  rig.events["c1"] = Json::array({Json{{"id", "e1"}, {"to_status", "requested"}, {"actor_role", "cashier"}, {"at", "2026-12-09T05:00:00Z"}},
                                  Json{{"id", "e2"}, {"from_status", "requested"}, {"to_status", "inspecting"}, {"note", "বেঞ্চে পাঠানো হয়েছে"},
                                       {"actor_role", "owner"}, {"at", "2026-12-10T05:00:00Z"}},
                                  Json{{"id", "e3"}, {"from_status", "approved"}, {"to_status", "repairing"}, {"note", "Display part ordered from the importer"},
                                       {"actor_role", "owner"}, {"at", "2026-12-12T05:00:00Z"}}});
}

// Four pictures for each of the four pairs of language and brightness, sixteen in all. Each block
// builds its own rig, so a queued answer, a seeded claim or typed text cannot reach the next
// picture.
TEST(WarrantyGallery, RendersTheListAndTheNewClaim) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        WarrantyRig rig;
        seedGallery(rig);
        rig.openList(bn, brightness, {900, 760});
        ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-list"), bn, brightness));
      }
      {
        WarrantyRig rig;
        // No claims are seeded in this rig, and that alone makes the list empty.
        rig.openList(bn, brightness, {900, 600});
        ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-list-empty"), bn, brightness));
      }
      {
        WarrantyRig rig;
        // The refusal has to be queued before the list is opened, since opening is what sends the
        // request that takes it. The long message shows how the error panel wraps its text.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty"),
                           refusal(422, "invalid_filter", "The claims could not be listed for this filter — check the shop's warranty settings"));
        rig.openList(bn, brightness, {900, 600});
        // Checked before the picture is taken, so that a list which loaded after all fails the
        // test and is not saved under the error's name.
        ASSERT_TRUE(rig.shows(QStringLiteral("warranty-error")));
        ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-list-error"), bn, brightness));
      }
      {
        WarrantyRig rig;
        // A found device with everything the panel can show at once: a sale at branch B, a
        // customer with a long Bengali name, a product named in both languages, and another claim
        // still open on the device, which brings up the warning.
        Json lookup = Json{{"found", true},
                           {"sale", {{"sale_id", "s1"}, {"sale_no", "S-2026-0188"}, {"sold_at", "2026-10-02T06:00:00Z"}, {"branch_id", "B"}}},
                           {"customer", {{"id", "cu1"}, {"name", "মোঃ আব্দুর রহমান চৌধুরী"}, {"phone", "01711-223344"}}},
                           {"product", {{"id", "p1"}, {"name", "Samsung Galaxy A54 5G 8/256GB Awesome Violet"}, {"name_bn", "স্যামসাং গ্যালাক্সি A54 5G"}}},
                           {"product_unit", {{"id", "pu1"}}},
                           {"open_claim", {{"id", "c0"}, {"claim_no", "WC-2026-0099"}, {"status", "estimate_pending"}}}};
        rig.lookup = lookup;
        rig.openNew(bn, brightness, {900, 1000});
        rig.setText(QStringLiteral("warranty-device-field"), QStringLiteral("356938035643809"));
        rig.click(QStringLiteral("warranty-lookup-button"));
        // The lookup's answer arrives after the click has returned, so the picture waits for the
        // warning. The problem text is typed afterwards; unlike an edit of the device field, it
        // leaves the lookup standing.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-open-claim-warning")); }));
        rig.setText(QStringLiteral("warranty-problem-field"), QStringLiteral("Screen flickers after a fall; touch works but the top edge is dead."));
        ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-new-lookup"), bn, brightness));
      }
    }
  }
}

// The list and a claim while their read is held unanswered.
TEST(WarrantyGallery, RendersTheListAndTheDetailLoading) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        WarrantyRig rig;
        // Holds the list's own read. The summary has a path of its own and is not held by this.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty"), LoopbackHttpResponse::stalled());
        // The screen is put up through show, and the test then waits for the loading marker
        // itself, because this list is never going to finish loading.
        rig.show([&](QWidget *parent) { return new WarrantyScreen(*rig.container, rig.router.get(), parent); }, {900, 600}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-loading")); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-list-loading"), bn, brightness));
      }
      // The list's rig ended with its block above, so this one starts with its own server queue
      // and router. No claim is seeded, as the read of c1 is left without an answer.
      WarrantyRig rig;
      rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/warranty/c1"), LoopbackHttpResponse::stalled());
      // The route is pushed by hand because show only puts up the widget; this way the router
      // stands at the claim that the screen is given.
      rig.router->push(QStringLiteral("/home/warranty/c1"));
      rig.show([&](QWidget *parent) { return new WarrantyDetailScreen(*rig.container, rig.router.get(), QStringLiteral("c1"), parent); },
               {900, 760}, bn, brightness);
      ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-detail-loading")); }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-detail-loading"), bn, brightness));
    }
  }
}

TEST(WarrantyGallery, RendersTheDetailAtSeveralStatuses) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Pairs a seeded claim's id with the picture's name. The names follow the statuses given in
      // seedGallery, so changing a status there means changing the name here: c4, for instance, is
      // "refunded" with a closing date and serves as the closed claim.
      const struct {
        const char *id;
        const char *name;
      } shots[] = {{"c1", "warranty-detail-repairing"}, {"c2", "warranty-detail-ready"}, {"c5", "warranty-detail-estimate-pending"},
                   {"c4", "warranty-detail-closed"}};
      for (const auto &shot : shots) {
        WarrantyRig rig;
        seedGallery(rig);
        rig.openDetail(QString::fromLatin1(shot.id), bn, brightness, {900, 1100});
        ASSERT_TRUE(rig.shoot(QString::fromLatin1(shot.name), bn, brightness));
      }
    }
  }
}

// Eight pictures for each pair of language and brightness: four from the table, then the estimate,
// two PIN prompts reached through a filled-in dialog, and the slip. A dialog is never closed here;
// the next picture simply starts with a new rig.
TEST(WarrantyGallery, RendersTheDialogsThePinPromptsAndTheSlip) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // Each row holds the button to click, a widget whose appearance proves that the dialog is
      // up, and the picture's name. Rejecting leads straight to its PIN prompt, which is why its
      // row waits for a PIN field and belongs in this table.
      const struct {
        const char *action;
        const char *shows;
        const char *name;
      } dialogs[] = {{"warranty-action-advance-ready", "warranty-advance-note", "warranty-dialog-advance"},
                     {"warranty-action-refund", "warranty-refund-amount", "warranty-dialog-refund"},
                     {"warranty-action-correct", "warranty-correct-reason", "warranty-dialog-correct"},
                     {"warranty-action-reject", "warranty-reject-pin", "warranty-pin-reject"}};
      for (const auto &dialog : dialogs) {
        WarrantyRig rig;
        seedGallery(rig);
        rig.openDetail(QStringLiteral("c1"), bn, brightness, {1000, 900});
        rig.click(QString::fromLatin1(dialog.action));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QString::fromLatin1(dialog.shows)); }));
        // For this one dialog both device fields are emptied before the picture, so it shows the
        // correction with neither an IMEI nor a serial entered.
        if (QString::fromLatin1(dialog.name) == QLatin1String("warranty-dialog-correct")) {
          rig.setText(QStringLiteral("warranty-correct-imei"), QString());
          rig.setText(QStringLiteral("warranty-correct-serial"), QString());
        }
        ASSERT_TRUE(rig.shoot(QString::fromLatin1(dialog.name), bn, brightness));
      }
      {
        WarrantyRig rig;
        seedGallery(rig);
        // Index 2 is c3 in the order of seedGallery. Its status is changed from "requested" to
        // "inspecting" before the screen opens, so that the claim is read with the new status and
        // the estimate is asked for from there.
        rig.claims[2]["status"] = "inspecting";
        rig.openDetail(QStringLiteral("c3"), bn, brightness, {1000, 900});
        rig.click(QStringLiteral("warranty-action-estimate"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-estimate-amount")); }));
        rig.setText(QStringLiteral("warranty-estimate-amount"), QStringLiteral("12500.50"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-dialog-estimate"), bn, brightness));
      }
      // These two prompts come second: the dialog before them has to be filled in and confirmed
      // first, unlike the rejection above.
      for (const char *use : {"refund", "correct"}) {
        WarrantyRig rig;
        seedGallery(rig);
        rig.openDetail(QStringLiteral("c1"), bn, brightness, {1000, 900});
        // Wrapped in QLatin1String so that the texts are compared; a bare == on two char pointers
        // would compare addresses.
        if (QLatin1String(use) == QLatin1String("refund")) {
          rig.click(QStringLiteral("warranty-action-refund"));
          // The outcome of this wait is not checked. If the dialog did not open, the asserted wait
          // for the PIN prompt below is what fails.
          rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-refund-amount")); });
          rig.setText(QStringLiteral("warranty-refund-amount"), QStringLiteral("1500"));
          rig.click(QStringLiteral("warranty-refund-amount-confirm"));
          ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-refund-pin")); }));
          ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-pin-refund"), bn, brightness));
        } else {
          rig.click(QStringLiteral("warranty-action-correct"));
          rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-correct-serial")); });
          // Differs from c1's seeded serial in the last letter, F for E, so the dialog is
          // confirmed with a real change and a reason for it.
          rig.setText(QStringLiteral("warranty-correct-serial"), QStringLiteral("R58N91ABCDF"));
          rig.setText(QStringLiteral("warranty-correct-reason"), QStringLiteral("Typo at intake"));
          rig.click(QStringLiteral("warranty-correct-confirm"));
          ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-correct-pin")); }));
          ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-pin-correct"), bn, brightness));
        }
      }
      {
        WarrantyRig rig;
        seedGallery(rig);
        rig.openDetail(QStringLiteral("c1"), bn, brightness, {1000, 1000});
        rig.click(QStringLiteral("warranty-print-claim-slip"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("warranty-slip-preview")); }));
        rig.click(QStringLiteral("warranty-slip-print-thermal"));
        rig.settleUntil([&] { return rig.textOf(QStringLiteral("warranty-slip-message")) != QLatin1String("<none>"); });
        ASSERT_TRUE(rig.shoot(QStringLiteral("warranty-slip"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::warranty_test
