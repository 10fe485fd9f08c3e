// The product edit page with its website page section: unsaved page edits make leaving ask, even while the
// form itself has nothing to save, and the return after a form save asks too.
#include "tavrolinde_mobile/src/screens/inventory/product_edit/product_website_page_section_p.h"
#include "tavrolinde_mobile/src/widgets/unsaved_changes_guard.h"
#include "tests/tavrolinde_mobile/screens/inventory/product_edit/product_edit_test_support.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::product_edit_test {
namespace {

// Opens the edit page once per test with a leave check installed, so the tests can try the ways
// out of it. The form and the website page section keep separate unsaved states, and the tests
// change one or both.
class WebsitePageLeaveTest : public ::testing::Test {
 protected:
  WebsitePageLeaveTest() : rig(RigOptions{.vertical = BusinessVertical::gadget}) {
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15"));
    Json detail = serverDetail();
    detail["description"] = "";
    rig.serveDetail(QStringLiteral("p1"), detail);
    // Takes the page section's own save. The form's save goes to the outbox instead, so a PATCH on
    // this path tells the two apart.
    rig.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/products/p1"), LoopbackHttpResponse::json(200, okData(Json::object())));
    rig.open(QStringLiteral("p1"));
    // The shell's leave check, as the router view sets it.
    rig.router->setLeaveCheck([this](std::size_t) { return UnsavedChangesGuard::pageHasUnsavedChanges(rig.screen); },
                              [this](std::function<void(bool)> decide) { confirmDiscard(rig.screen, std::move(decide)); });
    page = rig.find<ProductWebsitePageSection>(QStringLiteral("product-website-page-section"));
  }
  // The description field is reached through its row: Space on the row opens it, and the field is
  // looked up after that.
  void writeDescription(const QString &text) {
    EXPECT_TRUE(rig.settleUntil([this] { return rig.find(QStringLiteral("product-website-page-row-description")) != nullptr; }));
    QTest::keyClick(rig.find(QStringLiteral("product-website-page-row-description")), Qt::Key_Space);
    auto *field = rig.find<QPlainTextEdit>(QStringLiteral("product-website-page-description"));
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, text);
    rig.settle(20);
  }
  // The keep-editing button stands for the open question, whichever answer follows. The settle
  // leaves time for the navigation that the answer may start.
  void expectAskedAndAnswer(const char *answer) {
    ASSERT_TRUE(rig.settleUntil([this] { return rig.visible("discard-keep-editing") != nullptr; }));
    rig.click(QString::fromLatin1(answer));
    rig.settle(120);
  }

  EditRig rig;
  ProductWebsitePageSection *page = nullptr;
};

TEST_F(WebsitePageLeaveTest, BackAsksWhileOnlyThePageIsUnsaved) {
  ASSERT_NE(page, nullptr);
  const QString editLocation = rig.location();
  writeDescription(QStringLiteral("A phone for students."));
  EXPECT_FALSE(rig.screen->isDirty()) << "the form itself has nothing to save";
  EXPECT_TRUE(page->isDirty());
  rig.click(QStringLiteral("product-edit-back"));
  expectAskedAndAnswer("discard-keep-editing");
  EXPECT_EQ(rig.location(), editLocation);
  EXPECT_EQ(rig.find<QPlainTextEdit>(QStringLiteral("product-website-page-description"))->toPlainText(), QStringLiteral("A phone for students."));

  // Saved, the page no longer holds the way back.
  // Below the fold of the edit page: pressed without scrolling to it.
  rig.find<QPushButton>(QStringLiteral("product-website-page-save"))->click();
  // Both conditions are needed, as the section is not yet saving in the instant after the press
  // but is still dirty.
  ASSERT_TRUE(rig.settleUntil([this] { return !page->isSaving() && !page->isDirty(); }));
  rig.click(QStringLiteral("product-edit-back"));
  EXPECT_TRUE(rig.settleUntil([this] { return rig.location() == QLatin1String("/home/inventory/products/p1"); }));
  EXPECT_EQ(rig.visible("discard-keep-editing"), nullptr);
}

// The form is saved before the question comes, so discarding drops the page's words alone: the
// outbox holds one product update, and no PATCH was sent.
TEST_F(WebsitePageLeaveTest, TheReturnAfterAFormSaveAsksForAnUnsavedPage) {
  writeDescription(QStringLiteral("Unsaved words"));
  rig.type(QStringLiteral("product-edit-name"), QStringLiteral("Galaxy A15 5G"));
  rig.save();
  ASSERT_EQ(rig.updates().size(), 1) << "the form saved";
  expectAskedAndAnswer("discard-confirm");
  EXPECT_TRUE(rig.settleUntil([this] { return rig.location() == QLatin1String("/home/inventory/products/p1"); }));
  EXPECT_TRUE(rig.server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/products/p1")).isEmpty()) << "the page was not saved";
}

}  // namespace
}  // namespace tavro::product_edit_test
