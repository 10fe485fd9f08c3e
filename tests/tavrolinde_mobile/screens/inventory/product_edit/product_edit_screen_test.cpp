// The product edit page driven as staff drive it, over a real database file and a loopback server: which
// edits reach the queued "product.update" and exactly how, what blocks the save, what the server-only
// fields do when the server answers oddly or not at all, the recall switch offline and before the server's
// answer, and the question before unsaved edits are thrown away.
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tavrolinde_shared/src/utils/uom.h"
#include "tests/tavrolinde_mobile/screens/inventory/product_edit/product_edit_test_support.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tests/support/live_language_check.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tavro::product_edit_test {

// The hash covers the manager's user id, a colon and the PIN, so the same PIN gives another value
// for another user. The updates that change a compliance field are expected to carry it next to
// the same user id.
const QString kPinHash = sha256Hex(QStringLiteral("usr_mgr:1234"));

TEST(ProductEditScreenTest, EachEditQueuesOnlyWhatChangedAndSavesClose) {
  // One row of the table: columns are laid over the rig's default product, edit works the open
  // form, and fields is the complete update expected. An empty fields still expects the save to
  // succeed, with its message and the return to the product page.
  struct Case {
    const char *name;
    BusinessVertical vertical = BusinessVertical::virarozi;
    std::vector<std::pair<QString, QVariant>> columns;
    std::function<void(EditRig &)> edit;
    std::optional<Json> fields;  // none: nothing is queued
  };
  // The rows pin differences that are easy to level out by mistake. The name is trimmed before it
  // is compared, so "  Napa  " equals the stored "Napa" and queues nothing, while the brand is
  // sent with its trailing space. An emptied compare-at or warranty becomes 0, an emptied reorder
  // level counts as no change, and a cleared NCD class or loose sale setting goes out as null.
  const std::vector<Case> cases = {
      {"spaces around the name", BusinessVertical::virarozi, {}, [](EditRig &r) { r.type("product-edit-name", "  Napa  "); }, std::nullopt},
      {"a new name, trimmed", BusinessVertical::virarozi, {}, [](EditRig &r) { r.type("product-edit-name", " Napa Extra "); },
       Json{{"name", "Napa Extra"}}},
      {"a trailing space on the brand", BusinessVertical::virarozi, {{"brand", "Beximco"}},
       [](EditRig &r) { r.type("product-edit-brand", "Beximco "); }, Json{{"brand", "Beximco "}}},
      {"compare-at 0", BusinessVertical::virarozi, {{"compare_at_price_minor", 12000}},
       [](EditRig &r) { r.type("product-edit-compare-at-price", "0"); }, Json{{"compare_at_price_minor", 0}}},
      {"compare-at cleared", BusinessVertical::virarozi, {{"compare_at_price_minor", 12000}},
       [](EditRig &r) { r.type("product-edit-compare-at-price", ""); }, Json{{"compare_at_price_minor", 0}}},
      {"NCD class cleared", BusinessVertical::virarozi, {{"ncd_class", "A"}},
       [](EditRig &r) {
         // The chip comes before the PIN because the PIN field shows only while a compliance field
         // differs from its loaded value.
         r.click("product-edit-ncd-none");
         r.type("product-edit-pin", "1234");
       },
       Json{{"ncd_class", nullptr}, {"manager_pin_hash", kPinHash.toStdString()}, {"manager_user_id", "usr_mgr"}}},
      {"Rx required alone", BusinessVertical::virarozi, {},
       [](EditRig &r) {
         // The check runs while the change is still pending, since after the save the form would
         // no longer tell whether a PIN had been asked for.
         r.toggle("product-edit-rx-required");
         EXPECT_EQ(r.visible("product-edit-pin"), nullptr) << "Rx required needs no PIN";
       },
       Json{{"rx_required", true}}},
      {"reorder level emptied", BusinessVertical::virarozi, {}, [](EditRig &r) { r.type("product-edit-reorder-level", ""); }, std::nullopt},
      {"warranty emptied", BusinessVertical::gadget, {}, [](EditRig &r) { r.type("product-edit-warranty-days", ""); },
       Json{{"warranty_days", 0}}},
      {"archived by its chip", BusinessVertical::virarozi, {}, [](EditRig &r) { r.click("product-edit-status-archived"); },
       Json{{"status", "archived"}}},
      {"loose sale back to the shop default", BusinessVertical::virarozi, {{"allow_loose_sale", 1}},
       [](EditRig &r) { r.click("product-edit-loose-inherit"); }, Json{{"allow_loose_sale", nullptr}}},
  };
  // Each case gets its own rig, so the queue starts empty and the count of one update below
  // belongs to this edit alone.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RigOptions options;
    options.vertical = c.vertical;
    EditRig rig(options);
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"), c.columns);
    rig.serveDetail(QStringLiteral("p1"), serverDetail());
    rig.open(QStringLiteral("p1"));
    // Edits are measured against the loaded values, so the form has to be filled before the edit
    // runs.
    ASSERT_TRUE(rig.screen->isHydrated());
    c.edit(rig);
    // This holds for the rows that queue nothing too: typing that comes down to the stored value
    // does not lock the save.
    ASSERT_TRUE(rig.saveEnabled()) << rig.inlineError().toStdString();
    rig.save();
    const QList<Json> updates = rig.updates();
    if (c.fields) {
      // The size is asserted first because the next line indexes the list. The update is then
      // compared whole, so a field that was not edited fails the case just as a missing one does.
      ASSERT_EQ(updates.size(), 1);
      EXPECT_EQ(updates[0], *c.fields) << updates[0].dump();
    } else {
      EXPECT_TRUE(updates.isEmpty()) << updates.value(0).dump();
    }
    EXPECT_EQ(rig.snack(), QStringLiteral("Product updated"));
    EXPECT_EQ(rig.location(), QStringLiteral("/home/inventory/products/p1"));
  }
}

// Goes from a blocked save to a successful one on the same form. A compare-at of 50 is below the
// selling price and 120 is above it, and correcting that one field must be enough to send the
// other edits too.
TEST(ProductEditScreenTest, ACompareAtBelowThePriceBlocksTheSaveAndKeepsEveryTypedText) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    EditRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"), {{"brand", "Beximco"}});
    rig.serveDetail(QStringLiteral("p1"), serverDetail());
    rig.open(QStringLiteral("p1"), {1000, 900}, bengali);
    rig.type(QStringLiteral("product-edit-name"), QStringLiteral("Napa Plus"));
    rig.type(QStringLiteral("product-edit-storage-location"), QStringLiteral("Shelf B2"));
    rig.type(QStringLiteral("product-edit-compare-at-price"), QStringLiteral("50"));
    EXPECT_EQ(rig.inlineError(), bengali ? QStringLiteral("তুলনামূলক দাম বিক্রয়মূল্যের সমান বা বেশি হতে হবে।")
                                         : QStringLiteral("Compare-at must be at least the selling price."));
    EXPECT_FALSE(rig.saveEnabled());
    // The click on the disabled button checks that the block holds in practice: nothing may reach
    // the queue and no typed text may be reset.
    rig.click(QStringLiteral("product-edit-save"));
    EXPECT_TRUE(rig.updates().isEmpty());
    EXPECT_EQ(rig.field("product-edit-name")->text(), QStringLiteral("Napa Plus"));
    EXPECT_EQ(rig.field("product-edit-storage-location")->text(), QStringLiteral("Shelf B2"));
    EXPECT_EQ(rig.field("product-edit-compare-at-price")->text(), QStringLiteral("50"));
    EXPECT_EQ(rig.field("product-edit-brand")->text(), QStringLiteral("Beximco"));

    rig.type(QStringLiteral("product-edit-compare-at-price"), QStringLiteral("120"));
    EXPECT_TRUE(rig.inlineError().isEmpty());
    rig.save();
    const QList<Json> updates = rig.updates();
    ASSERT_EQ(updates.size(), 1);
    // 120 goes out as 12000 minor units. The brand is missing because it was shown in the form but
    // never changed.
    EXPECT_EQ(updates[0], (Json{{"name", "Napa Plus"}, {"compare_at_price_minor", 12000}, {"storage_location", "Shelf B2"}}));
    EXPECT_EQ(rig.snack(), bengali ? QStringLiteral("পণ্য হালনাগাদ হয়েছে") : QStringLiteral("Product updated"));
    EXPECT_EQ(rig.location(), QStringLiteral("/home/inventory/products/p1"));
  }
}

// A language switched while the form is open: no English text is left where the form has a Bengali one, the
// typed texts, the field being typed in and the place scrolled to stay, the error under the form reads in the
// new language, and nothing is asked of the server again.
TEST(ProductEditScreenTest, ALanguageSwitchTurnsTheOpenFormBengaliKeepingWhatWasTyped) {
  // Puts the application's locale back on every way out, including a failed ASSERT, so that later
  // tests do not run in Bengali. It is declared before the rigs and therefore destroyed after
  // them.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Opens the same product in the same state for the three rigs and returns the texts on show. The
  // compare-at of 5 brings up the error line, so that text takes part in the comparison, and the
  // low window of 620 makes the form scroll.
  const auto opened = [](EditRig &rig, bool bengali) {
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"), {{"brand", "Beximco"}, {"form", "tablet"}, {"pack_size", 10}});
    rig.serveDetail(QStringLiteral("p1"), serverDetail());
    rig.open(QStringLiteral("p1"), {1000, 620}, bengali);
    rig.type(QStringLiteral("product-edit-compare-at-price"), QStringLiteral("5"));
    return test::settledTextsIn(rig.window());
  };
  // Two forms opened directly in their language serve as the reference. Only the third one is
  // switched, and its texts are then held against both sets: what is English there and differs in
  // Bengali must be gone.
  EditRig english;
  const QSet<QString> englishTexts = opened(english, false);
  EditRig bengali;
  const QSet<QString> bengaliTexts = opened(bengali, true);
  EditRig rig;
  opened(rig, false);
  rig.type(QStringLiteral("product-edit-name"), QStringLiteral("Napa Plus"));
  // The storage location is typed last so that it holds the focus at the moment of the switch,
  // which the focus check below depends on.
  rig.type(QStringLiteral("product-edit-storage-location"), QStringLiteral("Shelf B2"));
  QScrollBar *bar = rig.visible<QScrollArea>(QStringLiteral("premium-form-scroll"))->verticalScrollBar();
  // Half way down is neither the top nor the bottom, so a form that jumps to either end after the
  // switch is noticed.
  bar->setValue(bar->maximum() / 2);
  const int scrolled = bar->value();
  EXPECT_GT(scrolled, 0) << "the form is taller than its window";
  // Counted after the form has settled and right before the switch, so a difference later can only
  // come from requests made since then.
  const int asked = rig.server.requestCount();
  setAppLocale(localeOf(AppLanguage::bn));
  const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
  EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
  // Tests the check itself: given the English texts as if they were the result of the switch, it
  // must find something. Otherwise the empty list above would prove nothing.
  EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
  EXPECT_EQ(rig.field("product-edit-name")->text(), QStringLiteral("Napa Plus"));
  EXPECT_EQ(rig.field("product-edit-storage-location")->text(), QStringLiteral("Shelf B2"));
  EXPECT_EQ(rig.field("product-edit-compare-at-price")->text(), QStringLiteral("5"));
  EXPECT_TRUE(rig.field("product-edit-storage-location")->isVisibleTo(rig.window()));
  EXPECT_TRUE(rig.field("product-edit-storage-location")->hasFocus());
  EXPECT_EQ(rig.inlineError(), QStringLiteral("তুলনামূলক দাম বিক্রয়মূল্যের সমান বা বেশি হতে হবে।"));
  // The scroll area is looked up again instead of using the bar from before, since the switch may
  // have replaced the widgets.
  EXPECT_EQ(rig.visible<QScrollArea>(QStringLiteral("premium-form-scroll"))->verticalScrollBar()->value(), scrolled);
  EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";

  // The switched form must still know what was loaded and what was typed. The update holds the
  // three edits and neither the translated texts nor the unchanged brand.
  rig.type(QStringLiteral("product-edit-compare-at-price"), QStringLiteral("120"));
  rig.save();
  const QList<Json> updates = rig.updates();
  ASSERT_EQ(updates.size(), 1);
  EXPECT_EQ(updates[0], (Json{{"name", "Napa Plus"}, {"compare_at_price_minor", 12000}, {"storage_location", "Shelf B2"}}));
}

// The cards are made anew in the switched language: a chip chosen keeps its choice, and the focus it had.
TEST(ProductEditScreenTest, ALanguageSwitchKeepsTheChosenChipAndItsFocus) {
  EditRig rig;
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"), {{"ncd_class", "A"}});
  rig.serveDetail(QStringLiteral("p1"), serverDetail());
  // The window is 2900 high, so the NCD chips can be reached without scrolling.
  rig.open(QStringLiteral("p1"), {1000, 2900});
  rig.click(QStringLiteral("product-edit-ncd-b"));
  // Without this the focus check at the end would say nothing about the switch, because the chip
  // might never have had the focus.
  ASSERT_TRUE(rig.visible(QStringLiteral("product-edit-ncd-b"))->hasFocus());
  // Only this window changes its language, not the application, so there is no locale to put back
  // afterwards.
  rig.window()->setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  // The Bengali word on the "none" chip is the sign that the new cards are in place. Chips read
  // before that could still be the old ones.
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *none = rig.visible<FilterChip>(QStringLiteral("product-edit-ncd-none"));
    return none && none->text() == QStringLiteral("নেই");
  }));
  // Looked up by name again, as the chip clicked earlier belonged to the old cards. The stored
  // class is A, so a form rebuilt from the loaded values would select A and lose the choice of B.
  auto *chosen = rig.visible<FilterChip>(QStringLiteral("product-edit-ncd-b"));
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->isSelectedChip());
  EXPECT_TRUE(chosen->hasFocus());
  EXPECT_FALSE(rig.visible<FilterChip>(QStringLiteral("product-edit-ncd-a"))->isSelectedChip());
}

// Fields whose values come only from the server are hidden when that value is unusable or absent,
// and a hidden field must add nothing to the update. The last block shows the same fields with a
// good answer.
TEST(ProductEditScreenTest, ServerOnlyFieldsHideWhenTheServerAnswersOddlyOrNotAtAll) {
  {
    SCOPED_TRACE("a reorder level that is not a number");
    EditRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
    Json detail = serverDetail();
    // A text where a number belongs. The field goes away instead of showing 0, and the save may
    // not send a reorder level that nobody has seen.
    detail["reorder_level"] = "ten";
    rig.serveDetail(QStringLiteral("p1"), detail);
    rig.open(QStringLiteral("p1"));
    EXPECT_EQ(rig.visible("product-edit-reorder-level"), nullptr);
    rig.type(QStringLiteral("product-edit-name"), QStringLiteral("Napa 500"));
    rig.save();
    ASSERT_EQ(rig.updates().size(), 1);
    EXPECT_FALSE(rig.updates()[0].contains("reorder_level"));
  }
  {
    SCOPED_TRACE("the detail answered 500 in a phone shop");
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    EditRig rig(options);
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15"));
    rig.serveDetail(QStringLiteral("p1"), Json(), 500);
    rig.open(QStringLiteral("p1"));
    for (const char *hidden : {"product-edit-reorder-level", "product-edit-warranty-days", "product-edit-device-category",
                               "product-edit-inventory-section"}) {
      EXPECT_EQ(rig.visible(QString::fromLatin1(hidden)), nullptr) << hidden;
    }
    // In a form with a loaded warranty, emptying this field queues warranty_days 0. Here the
    // server failed and the field is hidden, so the same attempt must leave only the name in the
    // update.
    rig.type(QStringLiteral("product-edit-warranty-days"), QString());
    rig.type(QStringLiteral("product-edit-name"), QStringLiteral("Galaxy A16"));
    rig.save();
    ASSERT_EQ(rig.updates().size(), 1);
    EXPECT_EQ(rig.updates()[0], (Json{{"name", "Galaxy A16"}}));
  }
  {
    SCOPED_TRACE("a phone shop's answer");
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    EditRig rig(options);
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15"));
    // The category comes with spaces around it, and the picker is expected to show it trimmed.
    rig.serveDetail(QStringLiteral("p1"), serverDetail(4, false, 180, " Phones "));
    rig.open(QStringLiteral("p1"));
    EXPECT_EQ(rig.field("product-edit-reorder-level")->text(), QStringLiteral("4"));
    EXPECT_EQ(rig.field("product-edit-warranty-days")->text(), QStringLiteral("180"));
    auto *category = rig.visible<PickField>(QStringLiteral("product-edit-device-category"));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->shownText(), QStringLiteral("Phones"));
    EXPECT_EQ(rig.visible("product-edit-loose-sale"), nullptr) << "phone shops sell whole units";
  }
}

TEST(ProductEditScreenTest, TheRecallSwitchShowsTheDevicesFlagOfflineAndKeepsAFlipMadeBeforeTheServerAnswers) {
  {
    SCOPED_TRACE("offline, recalled on the device");
    EditRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"), {{"is_recalled", 1}});
    // The detail fails, so the switch can only take its state from the is_recalled column on the
    // device.
    rig.serveDetail(QStringLiteral("p1"), Json(), 500);
    rig.open(QStringLiteral("p1"));
    auto *recall = rig.visible<QCheckBox>(QStringLiteral("product-edit-recalled"));
    ASSERT_NE(recall, nullptr);
    EXPECT_TRUE(recall->isChecked());
    EXPECT_EQ(rig.visible("product-edit-pin"), nullptr);
    EXPECT_FALSE(rig.screen->isDirty());
    // Taking a recall off needs the PIN just as setting one does: what counts is the difference
    // from the loaded value, not the direction.
    rig.toggle(QStringLiteral("product-edit-recalled"));
    EXPECT_NE(rig.visible("product-edit-pin"), nullptr);
    EXPECT_EQ(rig.inlineError(), QStringLiteral("Manager PIN must be 4–6 digits to change compliance fields."));
    // Back to the loaded value: no PIN asked, nothing to send.
    rig.toggle(QStringLiteral("product-edit-recalled"));
    EXPECT_EQ(rig.visible("product-edit-pin"), nullptr);
    EXPECT_TRUE(rig.screen->buildSparseFields().isEmpty());
  }
  {
    SCOPED_TRACE("turned on before a late answer that says not recalled");
    EditRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
    // The answer is held back for 400 ms, which leaves time to flip the switch between the form's
    // first filling and the server's data.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/p1/detail"),
                     LoopbackHttpResponse::json(200, okData(serverDetail())).withDelay(400));
    // The product page is put under the edit page as it would be in use, so there is a page to
    // return to.
    rig.router->go(QStringLiteral("/home/inventory/products/p1"));
    rig.router->push(QStringLiteral("/home/inventory/products/p1/edit"));
    rig.screen = rig.show([&](QWidget *parent) { return new ProductEditScreen(*rig.container, rig.router.get(), QStringLiteral("p1"), parent); });
    // The form is ready from the device's row alone, before the detail has arrived.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.screen->isHydrated(); }));
    ASSERT_EQ(rig.visible("product-edit-reorder-level"), nullptr) << "the answer is still on its way";
    rig.toggle(QStringLiteral("product-edit-recalled"));
    // The reorder level is known only to the server, so its appearing marks the moment the answer
    // has been taken in. Only then does the recall check mean anything.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible("product-edit-reorder-level") != nullptr; }));
    auto *recall = rig.visible<QCheckBox>(QStringLiteral("product-edit-recalled"));
    ASSERT_NE(recall, nullptr);
    EXPECT_TRUE(recall->isChecked()) << "the answer must not undo the user's flip";
    rig.type(QStringLiteral("product-edit-pin"), QStringLiteral("1234"));
    rig.save();
    ASSERT_EQ(rig.updates().size(), 1);
    // The answer said not recalled, so the flip to on remains a change and goes out with the PIN's
    // hash. The update calls it recall_flag while the device's column is is_recalled, and the row
    // is expected to change at once.
    EXPECT_EQ(rig.updates()[0], (Json{{"recall_flag", true}, {"manager_pin_hash", kPinHash.toStdString()}, {"manager_user_id", "usr_mgr"}}));
    EXPECT_EQ(rig.count("SELECT is_recalled FROM products WHERE id = 'p1'"), 1);
  }
  {
    SCOPED_TRACE("untouched, the server says recalled");
    EditRig rig;
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
    // The device has no recall and the server reports one. The server's value wins on an untouched
    // switch and becomes the loaded value, so the form does not count as edited.
    rig.serveDetail(QStringLiteral("p1"), serverDetail(10, true));
    rig.open(QStringLiteral("p1"));
    auto *recall = rig.visible<QCheckBox>(QStringLiteral("product-edit-recalled"));
    ASSERT_NE(recall, nullptr);
    EXPECT_TRUE(recall->isChecked());
    EXPECT_FALSE(rig.screen->isDirty());
  }
}

TEST(ProductEditScreenTest, LeavingWithUnsavedEditsAsksAndKeepEditingKeepsThem) {
  EditRig rig;
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  rig.serveDetail(QStringLiteral("p1"), serverDetail());
  rig.open(QStringLiteral("p1"));
  // The shell's leave check, as the router view sets it.
  rig.router->setLeaveCheck([&](std::size_t) { return UnsavedChangesGuard::pageHasUnsavedChanges(rig.screen); },
                            [&](std::function<void(bool)> decide) { confirmDiscard(rig.screen, std::move(decide)); });
  // Taken before the edits, as the place that both refused attempts to leave must still show.
  const QString editLocation = rig.location();

  // Clean: back leaves at once.
  EXPECT_FALSE(rig.screen->isDirty());
  rig.type(QStringLiteral("product-edit-name"), QStringLiteral("Napa Extend"));
  rig.type(QStringLiteral("product-edit-storage-location"), QStringLiteral("Fridge 1"));
  EXPECT_TRUE(rig.screen->isDirty());
  EXPECT_NE(rig.visible("save-bar-dirty-hint"), nullptr);

  // The page's own back button and a jump by the router must meet the same question. The second
  // round also shows that declining once does not let the next attempt through.
  for (const char *how : {"back", "sidebar"}) {
    SCOPED_TRACE(how);
    if (QString::fromLatin1(how) == QLatin1String("back")) {
      rig.click(QStringLiteral("product-edit-back"));
    } else {
      rig.router->go(QStringLiteral("/home/inventory"));
    }
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible("discard-keep-editing") != nullptr; }));
    rig.click(QStringLiteral("discard-keep-editing"));
    // The dialog has to be gone before the next round, or its wait would be met by the old one.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible("discard-keep-editing") == nullptr; }));
    // A wait that is meant to fail: it gives a late navigation 120 ms to show itself, where a look
    // at the location right after the click could miss it.
    EXPECT_FALSE(rig.settleUntil([&] { return rig.location() != editLocation; }, 120)) << how << ": the page was left anyway";
    EXPECT_EQ(rig.location(), editLocation);
    EXPECT_EQ(rig.field("product-edit-name")->text(), QStringLiteral("Napa Extend"));
    EXPECT_EQ(rig.field("product-edit-storage-location")->text(), QStringLiteral("Fridge 1"));
  }
  rig.click(QStringLiteral("product-edit-back"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible("discard-confirm") != nullptr; }));
  // Discarding carries out the back that was held up, and the edits are dropped without being
  // queued.
  rig.click(QStringLiteral("discard-confirm"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QLatin1String("/home/inventory/products/p1"); }));
  EXPECT_TRUE(rig.updates().isEmpty());
}

// The database keeps the price of a whole pack while the form shows the price of one piece. The
// cases check that turning one into the other never creates an edit nobody made, and that pack
// layouts are sent only where they apply.
TEST(ProductEditScreenTest, PackAndPriceEditsFollowTheVerticalsRules) {
  struct Case {
    const char *name;
    BusinessVertical vertical;
    std::vector<std::pair<QString, QVariant>> columns;
    // The price per piece as the form shows it on opening, before the edit runs.
    QString seededPrice;
    std::function<void(EditRig &)> edit;
    std::optional<Json> fields;
    // Left empty when the case does not check the price after the edit.
    QString priceAfter = {};
  };
  // The layout for 3 strips of 10, built with the shared helper so that the expected text is the
  // same JSON. The table below reads it while it is being made, so it has to come first.
  const std::optional<QString> strips = buildPackHierarchyJson(10, 3);
  // 10.00 for 3 pieces shows as 3.33, and 3 times 3.33 is 9.99, so an untouched price must not be
  // computed back and saved. Going from 10 to 20 pieces keeps the pack at 40.00 and moves the
  // shown price from 4.00 to 2.00. The strip layout is sent for the pharmacy's own product, but
  // not for a supershop catalogue product or in a supermarket, where 3x10 is simply 30.
  const std::vector<Case> cases = {
      {"3 at 10.00 untouched", BusinessVertical::virarozi, {{"pack_size", 3}, {"selling_price_minor", 1000}}, "3.33",
       [](EditRig &) {}, std::nullopt},
      {"30 at 45.00 untouched", BusinessVertical::virarozi, {{"pack_size", 30}, {"selling_price_minor", 4500}}, "1.50",
       [](EditRig &) {}, std::nullopt},
      {"10 to 20, price untouched", BusinessVertical::virarozi,
       {{"pack_size", 10}, {"selling_price_minor", 4000}, {"form", "tablet"}}, "4.00",
       [](EditRig &r) { r.type("product-edit-pack", "20"); }, Json{{"pack_size", 20}}, "2.00"},
      {"a typed price, then the pack", BusinessVertical::virarozi, {{"pack_size", 10}, {"selling_price_minor", 4000}}, "4.00",
       [](EditRig &r) {
         // The order is the point: a typed price belongs to one piece and survives the change of
         // pack. 5 times 20 pieces gives 100.00, sent as 10000.
         r.type("product-edit-price", "5");
         r.type("product-edit-pack", "20");
       },
       Json{{"pack_size", 20}, {"selling_price_minor", 10000}}, "5"},
      {"strips in a pharmacy", BusinessVertical::virarozi, {{"pack_size", 10}, {"selling_price_minor", 4000}}, "4.00",
       [](EditRig &r) { r.type("product-edit-pack", "3x10"); }, Json{{"pack_size", 30}, {"uom_hierarchy_json", strips->toStdString()}}},
      {"strips of a grocery catalogue product in a pharmacy", BusinessVertical::virarozi,
       {{"pack_size", 10}, {"selling_price_minor", 4000}, {"catalog_source", "supershop"}}, "4.00",
       [](EditRig &r) { r.type("product-edit-pack", "3x10"); }, Json{{"pack_size", 30}}},
      {"strips in a supermarket", BusinessVertical::supermarket, {{"pack_size", 10}, {"selling_price_minor", 4000}}, "4.00",
       [](EditRig &r) { r.type("product-edit-pack", "3x10"); }, Json{{"pack_size", 30}}},
      {"one piece in a phone shop", BusinessVertical::gadget, {{"pack_size", 1}}, "90.00",
       [](EditRig &r) {
         // The pack field is hidden in a phone shop, and typing into it must not change the one
         // piece.
         EXPECT_EQ(r.visible("product-edit-pack"), nullptr);
         r.type("product-edit-pack", "2");
       },
       std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RigOptions options;
    options.vertical = c.vertical;
    EditRig rig(options);
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"), c.columns);
    rig.serveDetail(QStringLiteral("p1"), serverDetail());
    rig.open(QStringLiteral("p1"));
    EXPECT_EQ(rig.field("product-edit-price")->text(), c.seededPrice);
    c.edit(rig);
    if (!c.priceAfter.isEmpty()) { EXPECT_EQ(rig.field("product-edit-price")->text(), c.priceAfter); }
    if (QString::fromLatin1(c.name).startsWith(QLatin1String("10 to 20"))) {
      EXPECT_EQ(rig.textOf(QStringLiteral("product-edit-price-note")), QStringLiteral("Now Tk 2.00 per tablet — the pack price is unchanged"));
    }
    // The save also runs in the untouched cases, which is how a price changed by rounding alone
    // would come to light.
    rig.save();
    const QList<Json> updates = rig.updates();
    if (c.fields) {
      ASSERT_EQ(updates.size(), 1);
      EXPECT_EQ(updates[0], *c.fields) << updates[0].dump();
    } else {
      EXPECT_TRUE(updates.isEmpty()) << updates.value(0).dump();
    }
  }
}

// Follows the queue of one rig across two products. The MRP travels in an update of its own and
// goes before the price, so the order of the entries is checked as well as their content.
TEST(ProductEditScreenTest, AFirstPriceOfAProductWithoutMrpIsConfirmedAsItsMrpBeforeTheUpdate) {
  EditRig rig;
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"), {{"mrp_minor", 0}, {"selling_price_minor", 9000}});
  rig.addProduct(QStringLiteral("p2"), QStringLiteral("Ace"), {{"mrp_minor", 10000}, {"selling_price_minor", 9000}});
  rig.serveDetail(QStringLiteral("p1"), serverDetail());
  rig.serveDetail(QStringLiteral("p2"), serverDetail());
  rig.open(QStringLiteral("p1"));
  EXPECT_EQ(rig.visible("product-edit-mrp-correct-open"), nullptr) << "no stored MRP, nothing to correct";
  rig.type(QStringLiteral("product-edit-price"), QStringLiteral("95"));
  EXPECT_TRUE(rig.screen->isDirty());
  rig.save();
  QList<Json> updates = rig.updates();
  // With no MRP stored, the first price of 95 serves as both: 9500 as the MRP first, then 9500 as
  // the selling price.
  ASSERT_EQ(updates.size(), 2);
  EXPECT_EQ(updates[0], (Json{{"mrp_minor", 9500}}));
  EXPECT_EQ(updates[1], (Json{{"selling_price_minor", 9500}}));
  EXPECT_EQ(rig.count("SELECT mrp_minor FROM products WHERE id = 'p1'"), 9500);

  // With an MRP: a new price leaves it; a correction equal to it confirms nothing, a new one goes first.
  rig.open(QStringLiteral("p2"));
  rig.click(QStringLiteral("product-edit-mrp-correct-open"));
  EXPECT_EQ(rig.field("product-edit-mrp-correct")->text(), QStringLiteral("100.00"));
  // The correction field opens filled with the stored 100.00. Left like that it equals the MRP, so
  // there is nothing to confirm.
  EXPECT_EQ(rig.screen->mrpToConfirm(), std::nullopt);
  rig.type(QStringLiteral("product-edit-mrp-correct"), QStringLiteral("0"));
  EXPECT_EQ(rig.inlineError(), QStringLiteral("Printed MRP must be a positive number."));
  rig.type(QStringLiteral("product-edit-mrp-correct"), QStringLiteral("105"));
  rig.type(QStringLiteral("product-edit-price"), QStringLiteral("92"));
  rig.save();
  updates = rig.updates();
  // The list keeps growing over the life of the rig: the first two entries belong to p1, and the
  // new ones start at index 2.
  ASSERT_EQ(updates.size(), 4);
  EXPECT_EQ(updates[2], (Json{{"mrp_minor", 10500}}));
  EXPECT_EQ(updates[3], (Json{{"selling_price_minor", 9200}}));
}

TEST(ProductEditScreenTest, ADeviceCategoryIsPickedOrClearedThroughItsPicker) {
  RigOptions options;
  options.vertical = BusinessVertical::gadget;
  EditRig rig(options);
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy Tab A9"));
  rig.serveDetail(QStringLiteral("p1"), serverDetail(2, false, 365, "Phones"));
  rig.open(QStringLiteral("p1"));
  auto *category = rig.visible<PickField>(QStringLiteral("product-edit-device-category"));
  ASSERT_NE(category, nullptr);
  // The click lands near the left end, 40 pixels in and at mid height, to open the picker. The
  // field also has a clear button, which is clicked by its own name below.
  QTest::mouseClick(category, Qt::LeftButton, {}, QPoint(40, category->height() / 2));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible("selection-picker-option-Tablets") != nullptr; }));
  rig.click(QStringLiteral("selection-picker-option-Tablets"));
  ASSERT_TRUE(rig.settleUntil([&] { return category->shownText() == QLatin1String("Tablets"); }));
  // The optional tells a picked category from a cleared one: clearing gives a present but empty
  // text, which the update then sends as "" and not as null.
  EXPECT_EQ(rig.screen->buildSparseFields().deviceCategory, std::optional<QString>(QStringLiteral("Tablets")));
  rig.click(QStringLiteral("pick-field-clear"));
  EXPECT_EQ(rig.screen->buildSparseFields().deviceCategory, std::optional<QString>(QString()));
  rig.save();
  ASSERT_EQ(rig.updates().size(), 1);
  EXPECT_EQ(rig.updates()[0], (Json{{"device_category", ""}}));
}

// There is no row on the device and the server fails, so the page has nothing to edit. It must say
// so and offer no save button.
TEST(ProductEditScreenTest, AMissingProductSaysSo) {
  EditRig rig;
  rig.serveDetail(QStringLiteral("gone"), Json(), 500);
  rig.open(QStringLiteral("gone"));
  EXPECT_EQ(rig.textOf(QStringLiteral("product-edit-not-found")), QStringLiteral("Product not found."));
  EXPECT_EQ(rig.visible("product-edit-save"), nullptr);
}

}  // namespace tavro::product_edit_test
