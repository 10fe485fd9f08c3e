// Renders the label screens in English and Bengali, light and dark, under <build>/gallery: the labels
// screen (loading, empty, a selection, zoomed, adjusting, failed), its Templates tab, the template editor
// (new, edit), the designer with an element selected, the printer help and the print button while busy.
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview_p.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen_p.h"
#include "tavrolinde_mobile/src/screens/labels/labels_screen_p.h"
#include "tavrolinde_mobile/src/widgets/print_labels_button.h"
#include "tests/tavrolinde_mobile/screens/labels/labels_rig.h"

#include <QSlider>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::labels_test {

namespace {

// Drives the label pages into chosen states and saves a picture of each through rig.shoot, for
// both languages and both brightnesses. The JSON builders feed the loopback server, the screen
// loads from it, and clicks by key bring up the state wanted. The asserts mostly check that a
// state was reached before it is pictured, not what the picture looks like. Routes must be set
// before a page is shown, since the page asks for its templates on opening. A failed ASSERT
// returns from the whole test, so the remaining languages and brightnesses are then not drawn. The
// order of the templates matters, because the editor test takes the third one by index.
Json galleryTemplates() {
  Json drugFields{{"fields", Json::array({"name", "generic", "strength", "mrp", "batch", "expiry", "barcode"})}};
  // The extra object overrides the defaults of templateJson, so this label is 40 by 25 mm instead
  // of 50 by 30.
  Json drug = templateJson("drug", "ওষুধের স্ট্রিপ — বড় দামের লেবেল",
                           Json{{"catalog_source", "drug"}, {"symbology", "ean13"}, {"width_mm", 40}, {"height_mm", 25}});
  drug["fields"] = drugFields;
  Json layout = Json::array();
  layout.push_back(Json{{"el", "name"}, {"x", 4}, {"y", 4}, {"w", 92}, {"h", 20}, {"fontPt", 10}});
  layout.push_back(Json{{"el", "code"}, {"x", 8}, {"y", 40}, {"w", 84}, {"h", 50}});
  Json own = templateJson("own", "Fridge shelf (custom)");
  // This is the one template with a stored layout, so the editor opened on it starts from placed
  // elements. Name ends at 4 + 92 = 96 across and code at 40 + 50 = 90 down.
  own["fields"] = Json{{"fields", Json::array({"name", "price"})}, {"layout", layout}};
  // The default flag does not make this the preselected template: it has no catalogue source, and
  // the rig's pharmacy prefers the drug template.
  Json shelf = templateJson("sys-shelf", "Shelf label 50 × 30", Json{{"is_system", true}, {"is_default", true}});
  return Json::array({shelf, drug, own});
}

// The three rows differ in how much they carry: p1 has both names, a variant, a strength and its
// own prices, p2 has a Bengali name and a SKU, and p3 has no Bengali name but a long name and SKU
// that strain the layout. Prices are in paisa, so 250000 is Tk 2500; p2 and p3 keep the 1250 and
// 1500 of productJson.
Json galleryProducts() {
  return Json::array({productJson("p1", "Napa Extend 665mg Tablet", {{"name_bn", "নাপা এক্সটেন্ড ৬৬৫ মি.গ্রা. ট্যাবলেট"}, {"sku", "NPX-665"}, {"variant_label", "10 × 10 strip"},
                                                                       {"generic_name", "Paracetamol"}, {"strength", "665mg"}, {"price_paisa", 250000}, {"mrp_paisa", 260000}}),
                      productJson("p2", "Seclo 20 Capsule", {{"name_bn", "সেকলো ২০ ক্যাপসুল"}, {"sku", "SEC-20"}}),
                      productJson("p3", "Maxpro 20mg Tablet (Renata Pharmaceuticals Limited)", {{"sku", "MXP-20-RENATA-LONG-SKU-2026"}})});
}

}  // namespace

class LabelsGallery : public ::testing::Test {
 protected:
  // Shows the screen and waits until the loading mark has gone, then lets the page settle. It
  // suits answers that do arrive, including a refusal, but not a stalled one, where the mark
  // stays.
  void openScreen(LabelsRig &rig, bool bn, Brightness brightness) {
    rig.show([&](QWidget *parent) { return new LabelsScreen(*rig.container, rig.router.get(), parent); }, {1000, 900}, bn, brightness);
    rig.settleUntil([&] { return rig.visible(QStringLiteral("labels-loading")) == nullptr; });
    rig.settle(40);
  }
};

TEST_F(LabelsGallery, TheLabelsScreenInItsStates) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        // Every state gets a rig of its own in its own block, so the routes and window of one are
        // gone before the next begins.
        LabelsRig rig;
        // The answer never completes, which keeps the loading state up for the picture. That is
        // also why the page is shown directly here and not through openScreen.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"), LoopbackHttpResponse::stalled());
        rig.show([&](QWidget *parent) { return new LabelsScreen(*rig.container, rig.router.get(), parent); }, {1000, 900}, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("labels-screen-loading"), bn, brightness));
      }
      {
        LabelsRig rig;
        // An empty list is a successful answer, so this is the page of a shop without templates,
        // as opposed to the failed load that follows.
        rig.routeTemplates(Json::array());
        openScreen(rig, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("labels-screen-empty"), bn, brightness));
      }
      {
        LabelsRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"), refusal(503, "unavailable", "down"));
        openScreen(rig, bn, brightness);
        ASSERT_TRUE(rig.shoot(QStringLiteral("labels-screen-error"), bn, brightness));
      }
      {
        LabelsRig rig;
        rig.routeTemplates(galleryTemplates());
        rig.routeProducts(galleryProducts());
        openScreen(rig, bn, brightness);
        rig.click(QStringLiteral("lblprint_setuphelp"));
        rig.type(QStringLiteral("lblprint_search"), QStringLiteral("na"));
        // The search waits 250 ms on the fake timers before it asks. The answer then travels over
        // a real loopback connection, so the rows have to be waited for as well.
        rig.advance(250);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lblrow_p3")) != nullptr; }));
        rig.click(QStringLiteral("lblrow_p1"));
        rig.click(QStringLiteral("lblrow_p3"));
        // Brings p1 to two copies beside one of p3, so the picture has unequal counts and a total
        // of three.
        rig.click(QStringLiteral("lblplus_p1"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("labels-screen-selection"), bn, brightness));
        rig.visible<QSlider>(QStringLiteral("lblprint_zoom"))->setValue(30);
        ASSERT_TRUE(rig.shoot(QStringLiteral("labels-screen-zoomed"), bn, brightness));
        // The zoom is brought down again first, so that the adjusting picture is not taken at the
        // enlarged size.
        rig.visible<QSlider>(QStringLiteral("lblprint_zoom"))->setValue(15);
        rig.click(QStringLiteral("lblprint_adjust"));
        // Element keys end in the index within the layout, so this selects the first element and
        // brings up its properties.
        rig.click(QStringLiteral("lbldesign_el_0"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("labels-screen-adjusting"), bn, brightness));
        rig.click(QStringLiteral("labels-tab-templates"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("labels-templates-tab"), bn, brightness));
      }
      {
        // The designer's property row at the width the preview panel gives it in the narrowest window.
        LabelsRig rig;
        rig.routeTemplates(galleryTemplates());
        rig.routeProducts(galleryProducts());
        rig.show([&](QWidget *parent) { return new LabelsScreen(*rig.container, rig.router.get(), parent); }, {360, 1500}, bn, brightness);
        rig.settleUntil([&] { return rig.visible(QStringLiteral("labels-loading")) == nullptr; });
        rig.click(QStringLiteral("lblprint_adjust"));
        rig.click(QStringLiteral("lbldesign_el_0"));
        // The property row is what this picture is about, so the shot waits for it to be on
        // screen.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lbldesign_properties")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("labels-screen-adjusting-narrow"), bn, brightness));
      }
    }
  }
}

// The question asked before a shop's own template is deleted, over the Templates tab at the size staff see it.
TEST_F(LabelsGallery, TheDeleteQuestionOverTheTemplates) {
  // The question is opened but not answered, so no deletion is sent and no route for one is
  // needed.
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      LabelsRig rig;
      rig.routeTemplates(galleryTemplates());
      rig.routeProducts(galleryProducts());
      rig.show([&](QWidget *parent) { return new LabelsScreen(*rig.container, rig.router.get(), parent); }, {1280, 720}, bn, brightness);
      rig.settleUntil([&] { return rig.visible(QStringLiteral("labels-loading")) == nullptr; });
      rig.click(QStringLiteral("labels-tab-templates"));
      // The key ends in the template's id, here the shop's own template "own". The button is
      // waited for, since the tab has only just been opened.
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lbltpl_delete_own")) != nullptr; }));
      rig.click(QStringLiteral("lbltpl_delete_own"));
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("lbltpl_delete_dialog")) != nullptr; }));
      ASSERT_TRUE(rig.shoot(QStringLiteral("label-template-delete-open"), bn, brightness));
    }
  }
}

TEST_F(LabelsGallery, TheEditorTheDesignerTheHelpAndTheBusyButton) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // One rig serves the five pages of a pass; each show puts up the next one, and keys are
      // looked up in the page then visible.
      LabelsRig rig;
      // With nullopt the editor starts a new template; given a stored one, as below, it edits
      // that.
      rig.show([&](QWidget *parent) { return new LabelTemplateEditorScreen(*rig.container, std::nullopt, parent); }, {1000, 1400}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("label-template-editor-new"), bn, brightness));
      LabelTemplate stored = LabelTemplate::fromJson(galleryTemplates()[2]);
      rig.show([&](QWidget *parent) { return new LabelTemplateEditorScreen(*rig.container, stored, parent); }, {1000, 1400}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("label-template-editor-edit"), bn, brightness));

      // The designer's callback writes to this list by reference, so it must live as long as the
      // designer is in use. Starting from an arranged layout gives the click on element 0
      // something to select.
      QList<LabelElement> layout = autoArrangeLayout({QStringLiteral("name"), QStringLiteral("mrp"), QStringLiteral("batch")},
                                                     allowedFieldsForVertical(QStringLiteral("virarozi")));
      // Declared outside the builder because the change callback needs the pointer after the
      // builder has returned.
      LabelDesigner *designer = nullptr;
      rig.show([&](QWidget *parent) {
        auto *page = new QWidget(parent);
        auto *column = new QVBoxLayout(page);
        designer = new LabelDesigner(50, 30, layout, [&](const QList<LabelElement> &next) { layout = next; designer->setElements(next); }, bn,
                                     allowedFieldsForVertical(QStringLiteral("virarozi")), [] {}, page);
        column->addWidget(designer);
        // The stretch takes the height left over, so the designer keeps its own height instead of
        // being pulled to the window's.
        column->addStretch(1);
        return page;
      }, {640, 760}, bn, brightness);
      rig.click(QStringLiteral("lbldesign_el_0"));
      ASSERT_TRUE(rig.shoot(QStringLiteral("label-designer-selected"), bn, brightness));

      rig.show([&](QWidget *parent) {
        auto *page = new QWidget(parent);
        auto *column = new QVBoxLayout(page);
        auto *help = new LabelPrinterHelp(bn, page);
        // Opened in code, so the picture holds the tips and not just the heading.
        help->setExpanded(true);
        column->addWidget(help);
        column->addStretch(1);
        return page;
      }, {620, 520}, bn, brightness);
      ASSERT_TRUE(rig.shoot(QStringLiteral("label-printer-help"), bn, brightness));

      // Holding back the templates keeps the print from getting any further, so the button is
      // still busy when the picture is taken. The route must be in place before the click.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/labels/templates"), LoopbackHttpResponse::stalled());
      PrintLabelsButton *button = nullptr;
      rig.show([&](QWidget *parent) {
        auto *page = new QWidget(parent);
        auto *column = new QVBoxLayout(page);
        button = new PrintLabelsButton(*rig.container, {ProductLabelTarget{QStringLiteral("p1"), QStringLiteral("Napa"), {}, {}, {}, 2}}, {}, std::nullopt, page);
        // Left alignment keeps the button at its natural width; without it the column would
        // stretch it across the window.
        column->addWidget(button, 0, Qt::AlignLeft);
        column->addStretch(1);
        return page;
      }, {360, 120}, bn, brightness);
      rig.click(QStringLiteral("print-labels-button"));
      // Makes sure that an idle button is not saved under the busy name.
      ASSERT_TRUE(button->isBusy());
      ASSERT_TRUE(rig.shoot(QStringLiteral("print-labels-button-busy"), bn, brightness));
    }
  }
}

}  // namespace tavro::labels_test
