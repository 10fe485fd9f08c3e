// The labels screen's adjust mode and Templates tab, and the template editor, against the loopback labels
// API: saving an adjusted layout as a new template, Done, Edit layout, Reset and Discard; system templates
// inert; delete after the question; the editor's defaults, bounds, symbology, fields, layout and save body.
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen_p.h"
#include "tavrolinde_mobile/src/screens/labels/labels_screen_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/labels/labels_rig.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::labels_test {

// A test routes the templates it wants on rig before open(), because showing the screen already
// asks for the list. It then clicks widgets by object name and checks both the screen's state and
// the requests the loopback server recorded.
class LabelsTemplatesTest : public ::testing::Test {
 protected:
  explicit LabelsTemplatesTest(LabelsRigOptions options = {}) : rig(options) {}

  // Returns once the loading view is gone, plus a short settle, so a test can click straight away.
  // The shown screen is also kept in the fixture for the checks that follow.
  LabelsScreen *open(bool bn = false) {
    screen = rig.show([&](QWidget *parent) { return new LabelsScreen(*rig.container, rig.router.get(), parent); }, {1000, 900}, bn);
    rig.settleUntil([&] { return rig.visible(QStringLiteral("labels-loading")) == nullptr; });
    rig.settle(30);
    return screen;
  }
  // The label has to be on show, as the lookup's result is used directly.
  QString panelTitle() const { return rig.visible<QLabel>(QStringLiteral("lblprint_panel_title"))->text(); }
  // Counts from the rig's start, so the load made by opening is included: 1 after open(), 2 after
  // one reload.
  int templateLoads() const { return int(rig.requests("GET", "/api/labels/templates").size()); }
  // Carries fields but no layout, so adjust mode has to arrange one itself. The symbology, catalog
  // source and large price are there to be found again in the body of a template saved from it.
  static Json shelf() {
    return templateJson("sys-shelf", "Shelf", {{"is_system", true}, {"is_default", true}, {"catalog_source", "drug"}, {"symbology", "ean13"},
                                               {"fields", {{"fields", Json::array({"name", "mrp", "barcode"})}, {"show_price_large", true}}}});
  }

  LabelsRig rig;
  LabelsScreen *screen = nullptr;
};

// Follows one save from adjust mode to the end: seed a layout, change it, post it, read the list
// again, and select the new entry with the override gone.
TEST_F(LabelsTemplatesTest, AnAdjustedSystemLayoutIsSavedAsANewTemplateAndSelected) {
  rig.routeTemplates(Json::array({shelf()}));
  open();
  rig.click(QStringLiteral("lblprint_adjust"));
  ASSERT_TRUE(screen->isAdjusting());
  EXPECT_EQ(panelTitle(), QStringLiteral("Adjust layout"));
  auto *designer = rig.visible<LabelDesigner>(QStringLiteral("lblprint_designer"));
  ASSERT_NE(designer, nullptr);
  // The expected layout comes from the same arranging function, so this pins its input, meaning
  // which fields in which order and which are allowed, and not the coordinates.
  const QList<LabelElement> seeded = autoArrangeLayout({QStringLiteral("name"), QStringLiteral("mrp"), QStringLiteral("barcode")},
                                                       allowedFieldsForVertical(QStringLiteral("virarozi")));
  EXPECT_EQ(*screen->layoutOverride(), seeded) << "a template without a layout starts from its fields arranged";
  rig.click(QStringLiteral("lbldesign_add_sku"));
  ASSERT_EQ(screen->layoutOverride()->size(), seeded.size() + 1);
  // A copy, because a successful save clears the override and the comparison below still needs it.
  const QList<LabelElement> adjusted = *screen->layoutOverride();

  // What the server will answer: the shelf under a new id and name, no longer system or default.
  // Its layout is built with the elements' own toJson, so it can be compared exactly with the
  // posted one.
  Json saved = shelf();
  saved["id"] = "cust-1";
  saved["name"] = "Shelf (custom)";
  saved["is_system"] = false;
  saved["is_default"] = false;
  saved["fields"]["layout"] = Json::array();
  for (const LabelElement &element : adjusted) saved["fields"]["layout"].push_back(element.toJson());
  // The list is routed anew before the POST is answered, so the reload that follows the save
  // already finds cust-1. With the old list still in place there would be no such template to
  // select.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/templates"), [&](const LoopbackHttpRequest &) {
    rig.routeTemplates(Json::array({shelf(), saved}));
    return okData(Json{{"template", saved}});
  });
  rig.click(QStringLiteral("lblprint_save_template"));
  // The save being over and the second list request are both awaited. The count tells that the
  // list was asked for, not that its answer is on screen, hence the settle after it.
  ASSERT_TRUE(rig.settleUntil([&] { return !screen->isSaving() && templateLoads() == 2; }));
  rig.settle(30);
  const Json body = rig.requests("POST", "/api/labels/templates")[0].bodyJson();
  EXPECT_EQ(body["name"], "Shelf (custom)");
  // The shelf is the default, yet its copy must not take that role over.
  EXPECT_EQ(body["is_default"], false);
  EXPECT_EQ(body["symbology"], "ean13");
  EXPECT_EQ(body["catalog_source"], "drug");
  EXPECT_EQ(body["fields"]["show_price_large"], true);
  EXPECT_EQ(body["fields"]["layout"], saved["fields"]["layout"]) << "the override is the layout";
  EXPECT_FALSE(body.contains("is_system"));
  EXPECT_EQ(screen->selectedTemplate()->id, QStringLiteral("cust-1"));
  // The new template holds the layout itself, so keeping the override would mark an unchanged
  // template as customized.
  EXPECT_FALSE(screen->layoutOverride().has_value());
  EXPECT_FALSE(screen->isAdjusting());
  EXPECT_EQ(panelTitle(), QStringLiteral("Preview")) << "no customized marker";
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved as a new template."));
}

// Walks the ways out of adjust mode on one screen. Done leaves with the override kept, Reset drops
// it afterwards from the preview, and Discard leaves and drops it in one step.
TEST_F(LabelsTemplatesTest, DoneKeepsTheOverrideEditLayoutStartsOverResetAndDiscardClearIt) {
  rig.routeTemplates(Json::array({shelf()}));
  open();
  rig.click(QStringLiteral("lblprint_adjust"));
  rig.click(QStringLiteral("lbldesign_add_sku"));
  const QList<LabelElement> adjusted = *screen->layoutOverride();
  rig.click(QStringLiteral("lblprint_done"));
  EXPECT_FALSE(screen->isAdjusting());
  EXPECT_EQ(panelTitle(), QStringLiteral("Preview · customized"));
  // The effective template is the selected one with the override in place of its layout, and the
  // preview must be drawn from the same data.
  EXPECT_EQ(screen->effectiveTemplate()->fields.layout, adjusted) << "printing and the preview use the override";
  EXPECT_EQ(rig.visible<LabelPreview>(QStringLiteral("lblprint_preview"))->label().fields.layout, adjusted);
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("lblprint_adjust"))->text(), QStringLiteral("Edit layout"));
  rig.click(QStringLiteral("lblprint_adjust"));
  // The shelf has no layout, so entering again arranges its three fields afresh, and the sku
  // element added before is not among them.
  EXPECT_NE(*screen->layoutOverride(), adjusted) << "Edit layout starts from the template again";
  rig.click(QStringLiteral("lblprint_done"));
  rig.click(QStringLiteral("lblprint_reset"));
  EXPECT_FALSE(screen->layoutOverride().has_value());
  // With the override gone the template's own layout counts again, and the shelf's is empty.
  EXPECT_TRUE(screen->effectiveTemplate()->fields.layout.isEmpty());
  // Reset is offered only while there is an override to clear.
  EXPECT_EQ(rig.visible(QStringLiteral("lblprint_reset")), nullptr);
  rig.click(QStringLiteral("lblprint_adjust"));
  rig.click(QStringLiteral("lblprint_discard"));
  EXPECT_FALSE(screen->layoutOverride().has_value());
  EXPECT_FALSE(screen->isAdjusting());
}

TEST_F(LabelsTemplatesTest, SystemTemplatesAreInertOthersEditAndDeleteAfterTheQuestion) {
  // One template of each kind, so the missing edit and delete buttons are checked against a card
  // that has them. The 40 by 25 size returns in the subtitle below.
  rig.routeTemplates(Json::array({shelf(), templateJson("own", "Own 40x25", {{"width_mm", 40}, {"height_mm", 25}})}));
  open();
  rig.click(QStringLiteral("labels-tab-templates"));
  EXPECT_NE(rig.visible(QStringLiteral("lbltpl_system_sys-shelf")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("lbltpl_edit_sys-shelf")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("lbltpl_delete_sys-shelf")), nullptr);
  rig.click(QStringLiteral("lbltpl_card_sys-shelf"));
  EXPECT_EQ(screen->editor(), nullptr) << "a tap on a system template does nothing";
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("lbltpl_subtitle_own"))->text(), QStringLiteral("40×25mm · Code-128"));
  EXPECT_NE(rig.visible(QStringLiteral("lbltpl_thumb_own")), nullptr);

  rig.click(QStringLiteral("lbltpl_delete_own"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lbltpl_delete_cancel")) != nullptr; }));
  rig.click(QStringLiteral("lbltpl_delete_cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lbltpl_delete_cancel")) == nullptr; }));
  // This wait is meant to run out. A count taken right after Cancel could pass before a wrongly
  // sent request had time to arrive.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.requests("DELETE", "/api/labels/templates/own").isEmpty(); }, 80)) << "Cancel sends nothing";
  EXPECT_EQ(rig.requests("DELETE", "/api/labels/templates/own").size(), 0) << "Cancel sends nothing";

  // The delete handler also shortens the list, so the reload after it returns only the shelf.
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/labels/templates/own"), [&](const LoopbackHttpRequest &) {
    rig.routeTemplates(Json::array({shelf()}));
    return okData(Json::object());
  });
  rig.click(QStringLiteral("lbltpl_delete_own"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lbltpl_delete_confirm")) != nullptr; }));
  rig.click(QStringLiteral("lbltpl_delete_confirm"));
  // The list read again after the delete shows without the deleted card.
  ASSERT_TRUE(rig.settleUntil([&] { return templateLoads() == 2 && screen->templates().size() == 1; }));
  // Exactly one, so neither the cancelled question nor the confirmed one sent an extra request.
  EXPECT_EQ(rig.requests("DELETE", "/api/labels/templates/own").size(), 1);
  EXPECT_EQ(rig.visible(QStringLiteral("lbltpl_card_own")), nullptr);
  EXPECT_EQ(rig.snackText(), QString()) << "a delete shows no message";
}

// The number of list requests tells the two ways of closing apart: it stays at 1 after back and
// goes to 2 after a save.
TEST_F(LabelsTemplatesTest, TheEditorReloadsOnlyAfterASave) {
  rig.routeTemplates(Json::array({templateJson("own", "Own")}));
  open();
  rig.click(QStringLiteral("labels-tab-templates"));
  rig.click(QStringLiteral("lbltpl_card_own"));
  ASSERT_NE(screen->editor(), nullptr);
  rig.click(QStringLiteral("lbltpl_back"));
  rig.settleUntil([&] { return screen->editor() == nullptr; });
  EXPECT_EQ(screen->editor(), nullptr);
  // a reload of the list would be asked within this time
  EXPECT_FALSE(rig.settleUntil([&] { return templateLoads() > 1; }, 30)) << "back does not reload";
  EXPECT_EQ(templateLoads(), 1) << "back does not reload";
  rig.click(QStringLiteral("lbltpl_new"));
  rig.type(QStringLiteral("lbltpl_name"), QStringLiteral("Fridge"));
  // Only the POST gets a new answer. The list route still returns the old template, which is
  // enough because the test counts loads and doesn't look for the new card.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/templates"), okData(Json{{"template", templateJson("new", "Fridge")}}));
  rig.click(QStringLiteral("lbltpl_save"));
  ASSERT_TRUE(rig.settleUntil([&] { return templateLoads() == 2; }));
  EXPECT_EQ(screen->editor(), nullptr);
}

// Shows the editor alone, without the labels screen around it. Closing is therefore only recorded,
// the page stays up after a save, and one test can save several times.
class LabelEditorTest : public ::testing::Test {
 protected:
  // Both saves succeed unless a test routes otherwise. PATCH is answered for id t1 only, so a
  // stored template that a test saves needs that id. The options let a derived fixture run under
  // another business vertical.
  explicit LabelEditorTest(LabelsRigOptions options = {}) : rig(options) {
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/templates"), okData(Json{{"template", templateJson("n", "N")}}));
    rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/labels/templates/t1"), okData(Json{{"template", templateJson("t1", "N")}}));
  }
  // Without a label the editor starts a new template and saves with POST; with a stored one it
  // saves with PATCH.
  LabelTemplateEditorScreen *open(std::optional<LabelTemplate> label = std::nullopt, bool bn = false) {
    editor = rig.show([&](QWidget *parent) {
      auto *page = new LabelTemplateEditorScreen(*rig.container, label, parent);
      QObject::connect(page, &LabelTemplateEditorScreen::closed, [this](bool saved) { results.append(saved); });
      return page;
    }, {1000, 900}, bn);
    return editor;
  }
  // Runs the save to its end and returns the last body sent with that method, or a null Json if
  // there was none. Earlier saves count too, so null shows a refused save only while nothing has
  // been sent yet.
  Json saveAndBody(const char *method) {
    test::awaitTask(editor->save());
    rig.settle(20);
    const auto sent = rig.requests(method, method == std::string("PATCH") ? "/api/labels/templates/t1" : "/api/labels/templates");
    return sent.isEmpty() ? Json() : sent.last().bodyJson();
  }
  // Empties the field with real key presses first, so the new text replaces the old one and the
  // editor sees the edits as a user would make them.
  void typeInto(const char *key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(QString::fromLatin1(key));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    rig.type(QString::fromLatin1(key), text);
  }

  LabelsRig rig;
  LabelTemplateEditorScreen *editor = nullptr;
  // One entry for each time the editor closed, true when it closed after a save.
  QList<bool> results;
};

TEST_F(LabelEditorTest, ANewTemplateStartsAsARollAndSavesWithoutSheetKeys) {
  open();
  const LabelTemplate draft = editor->previewTemplate();
  EXPECT_EQ(std::tuple(draft.media, draft.symbology, draft.widthMm, draft.heightMm, draft.isDefault), std::tuple(LabelMedia::roll, LabelSymbology::code128, 50, 30, false));
  EXPECT_EQ(draft.fields.fields, (QStringList{QStringLiteral("name"), QStringLiteral("price"), QStringLiteral("barcode")}));
  // An empty name is shown as a dash in the preview. It is no real name, as the blank one below is
  // still refused.
  EXPECT_EQ(draft.name, QStringLiteral("—"));
  EXPECT_EQ(rig.visible<LabelPreview>(QStringLiteral("lbltpl_preview"))->label().name, QStringLiteral("—"));
  EXPECT_EQ(rig.visible<FilterChip>(QStringLiteral("lbltpl_field_barcode"))->text(), QStringLiteral("barcode"));

  rig.type(QStringLiteral("lbltpl_name"), QStringLiteral("   "));
  // Nothing has been posted before this, so null proves that the check happens before any request.
  EXPECT_TRUE(saveAndBody("POST").is_null()) << "a blank name sends nothing";
  EXPECT_EQ(editor->errorText(), QStringLiteral("Give the template a name."));
  typeInto("lbltpl_name", QStringLiteral("  Shelf 50  "));
  Json body = saveAndBody("POST");
  // The spaces around the typed name are trimmed before sending.
  EXPECT_EQ(body["name"], "Shelf 50");
  EXPECT_FALSE(body.contains("sheet_cols"));
  EXPECT_FALSE(body.contains("sheet_rows"));
  EXPECT_FALSE(body["fields"].contains("layout"));
  EXPECT_EQ(body["fields"]["show_price_large"], false);
  // A single entry: the refused save did not close the editor, the good one did.
  EXPECT_EQ(results, QList<bool>{true});

  auto *media = rig.visible<QComboBox>(QStringLiteral("lbltpl_media"));
  media->setCurrentIndex(1);
  // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the pick
  // has to be signalled by hand.
  emit media->activated(1);
  body = saveAndBody("POST");
  // A template turned into a sheet without further input is sent with 3 columns, 8 rows and a gap
  // of 2 mm, the sheet keys that the roll body left out.
  EXPECT_EQ(std::tuple(body["media_kind"], body["sheet_cols"], body["sheet_rows"], body["gap_mm"]), std::tuple(Json("sheet"), Json(3), Json(8), Json(2)));
}

TEST_F(LabelEditorTest, SizesAreClampedAndTheTypedTextStays) {
  open();
  // The rows build on each other, and each gives the width and height expected after it. Width 5
  // is raised to 10, width 300 drops to 210 and stays there, height 400 drops to 297, and "abc" is
  // no number, so 297 remains.
  const std::tuple<const char *, const char *, qint64, qint64> cases[] = {
      {"lbltpl_width", "5", 10, 30}, {"lbltpl_width", "300", 210, 30}, {"lbltpl_height", "400", 210, 297}, {"lbltpl_height", "abc", 210, 297}};
  for (const auto &[key, text, width, height] : cases) {
    typeInto(key, QString::fromLatin1(text));
    EXPECT_EQ(editor->widthMm(), width) << key << " " << text;
    EXPECT_EQ(editor->heightMm(), height) << key << " " << text;
    // Clamping changes the value and not the field; rewriting the text would get in the way of
    // someone still typing.
    EXPECT_EQ(rig.visible<QLineEdit>(QString::fromLatin1(key))->text(), QString::fromLatin1(text));
  }
}

// Saving must not quietly change what the editor can't show exactly. The symbology box reads QR
// for a Data Matrix template, yet the stored value goes out again until the user picks an entry.
TEST_F(LabelEditorTest, AnEditedTemplateKeepsItsDataMatrixAndLargePriceUntilChanged) {
  LabelTemplate stored;
  stored.id = QStringLiteral("t1");
  stored.name = QStringLiteral("Phone tag");
  stored.symbology = LabelSymbology::datamatrix;
  stored.fields.fields = {QStringLiteral("name"), QStringLiteral("price")};
  stored.fields.showPriceLarge = true;
  stored.catalogSource = QStringLiteral("mobile");
  open(stored);
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("lbltpl_symbology"))->currentText(), QStringLiteral("QR"));
  Json body = saveAndBody("PATCH");
  EXPECT_EQ(body["symbology"], "datamatrix") << "kept until an entry is picked";
  EXPECT_EQ(body["fields"]["show_price_large"], true) << "an edited template keeps its large price";
  EXPECT_EQ(body["catalog_source"], "mobile");
  EXPECT_TRUE(editor->previewTemplate().fields.showPriceLarge);
  auto *symbology = rig.visible<QComboBox>(QStringLiteral("lbltpl_symbology"));
  symbology->setCurrentIndex(2);
  // The box read QR before this too. Only the pick turns the saved value from datamatrix into qr.
  emit symbology->activated(2);
  EXPECT_EQ(saveAndBody("PATCH")["symbology"], "qr");
}

// A new template has name, price, barcode. The first click takes price out, the second puts it
// back at the end, giving name, barcode, price.
TEST_F(LabelEditorTest, FieldsToggleToTheEndAndTheLayoutClears) {
  open();
  rig.click(QStringLiteral("lbltpl_field_price"));
  rig.click(QStringLiteral("lbltpl_field_price"));
  EXPECT_EQ(editor->fields(), (QStringList{QStringLiteral("name"), QStringLiteral("barcode"), QStringLiteral("price")}));
  // No layout yet, so there is nothing to clear and the button is hidden.
  EXPECT_EQ(rig.visible(QStringLiteral("lbltpl_clear_layout")), nullptr);
  rig.click(QStringLiteral("lbldesign_autoarrange"));
  ASSERT_GE(editor->layout().size(), 3);
  // The arranger puts the code at the bottom whatever its place in the list, so price, though last
  // among the fields, is second from the end.
  EXPECT_EQ(editor->layout()[editor->layout().size() - 2].el, QStringLiteral("price")) << "its row comes last, above the code";
  rig.click(QStringLiteral("lbltpl_clear_layout"));
  EXPECT_TRUE(editor->layout().isEmpty());
  rig.type(QStringLiteral("lbltpl_name"), QStringLiteral("Plain"));
  // An emptied layout is left out of the body altogether and not sent as an empty array.
  EXPECT_FALSE(saveAndBody("POST")["fields"].contains("layout"));
}

class LabelEditorMotorsTest : public LabelEditorTest {
 protected:
  // The rig takes its options when it is built, and the test framework builds a fixture without
  // arguments, so another vertical needs a class of its own.
  LabelEditorMotorsTest() : LabelEditorTest(LabelsRigOptions{true, BusinessVertical::motors}) {}
};

TEST_F(LabelEditorMotorsTest, NoBarcodeChipYetANewTemplateKeepsIt) {
  open({}, true);
  EXPECT_EQ(rig.find(QStringLiteral("lbltpl_field_barcode")), nullptr);
  EXPECT_EQ(rig.visible<FilterChip>(QStringLiteral("lbltpl_field_name"))->text(), QStringLiteral("নাম"));
  rig.type(QStringLiteral("lbltpl_name"), QStringLiteral("Parts"));
  // Having no chip hides the choice but does not remove the field: barcode is still in the saved
  // list.
  EXPECT_EQ(saveAndBody("POST")["fields"]["fields"], Json::array({"name", "price", "barcode"}));
  // Replaces the fixture's successful answer, so the same editor now meets a server error.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/labels/templates"), refusal(500, "boom", "boom"));
  test::awaitTask(editor->save());
  // The text is the app's own wording in the current language, and the server's "boom" does not
  // reach the user.
  EXPECT_EQ(editor->errorText(), QStringLiteral("সার্ভারে সমস্যা হয়েছে — একটু পরে আবার চেষ্টা করুন।"));
  EXPECT_FALSE(editor->isSaving());
}

// A language switched while the template editor is open, a new template half made (a name typed, the sheet
// chosen, a field added to the layout and selected) or a stored one: no English text is left where the editor
// has a Bengali one, and what was typed, chosen, laid out and selected stays.
TEST(LabelEditorLanguageTest, ALanguageSwitchTurnsTheOpenEditorBengali) {
  // The locale belongs to the whole application. Restoring it in a destructor also covers an
  // ASSERT that leaves the test early, which would otherwise leave later tests in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "a stored template" : "a new template");
    // Brings an editor to the same half-edited state in whichever rig it is given and returns the
    // texts on show, so the sets from different rigs can be compared.
    const auto opened = [&](LabelsRig &rig, bool bengali) {
      std::optional<LabelTemplate> label;
      if (stored) label = LabelTemplate::fromJson(templateJson("t1", "Fridge shelf"));
      rig.show([&](QWidget *parent) { return new LabelTemplateEditorScreen(*rig.container, label, parent); }, {1000, 1400}, bengali);
      rig.type(QStringLiteral("lbltpl_name"), QStringLiteral(" 2"));
      auto *media = rig.visible<QComboBox>(QStringLiteral("lbltpl_media"));
      media->setCurrentIndex(1);
      emit media->activated(1);
      rig.click(QStringLiteral("lbldesign_add_sku"));
      rig.settle(30);
      return test::settledTextsIn(rig.window());
    };
    // Two rigs serve as references, one opened in English and one in Bengali. The third is opened
    // in English and is the one that gets switched.
    LabelsRig english;
    const QSet<QString> englishTexts = opened(english, false);
    LabelsRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    LabelsRig rig;
    opened(rig, false);
    auto *editor = rig.visible<LabelTemplateEditorScreen>(QStringLiteral("label-template-editor"));
    const LabelTemplate before = editor->previewTemplate();
    ASSERT_TRUE(rig.visible(QStringLiteral("lbldesign_properties"))) << "the added field is selected";
    // Taken just before the switch, so any request the switch caused would raise the count.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check: handed the English texts as if they were the result of a switch, the
    // helper must find leftovers. Otherwise the empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(switched, bengaliTexts) << "the editor reads as it does opened in Bengali";
    const LabelTemplate after = editor->previewTemplate();
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.media, LabelMedia::sheet);
    EXPECT_EQ(after.fields.layout, before.fields.layout);
    EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("lbltpl_media"))->currentIndex(), 1);
    EXPECT_TRUE(rig.visible(QStringLiteral("lbldesign_properties"))) << "the selection stays";
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // Back to English, so the round with the stored template starts from the same language.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::labels_test
