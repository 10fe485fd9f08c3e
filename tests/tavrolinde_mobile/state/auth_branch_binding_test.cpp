// Binding the till's branch after sign-in: which branch, which tax numbers and receipt texts, and what is
// stored for the next start.
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_store.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"

#include "tests/tavrolinde_mobile/state/auth_flow_test_support.h"

namespace tavro::auth_flow_test {
namespace {

// Builds one entry of the branch list answer. The grade is C unless a test changes the entry
// afterwards, and passing an empty address stands for a branch whose address was not filled in.
Json branch(const QString &id, bool isDefault, bool isActive, const char *address = "Road 7") {
  Json object = Json::object();
  object["id"] = utf8FromQString(id);
  object["name"] = utf8FromQString(QStringLiteral("Branch ") + id);
  object["address"] = address;
  object["license_grade"] = "C";
  object["is_default"] = isDefault;
  object["is_active"] = isActive;
  return object;
}

// Each test scripts the branch list, and the site configuration where it matters, and then signs
// in. The routes have to be in place before signInTo, because the binding asks for them during the
// sign-in.
class BindingTest : public AuthFlowTest {
 protected:
  void answerBranches(const Json &items) {
    Json data = Json::object();
    data["items"] = items;
    server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(data));
  }
  void answerSiteConfig(const LoopbackHttpResponse &response) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), response);
  }
  // Signs in to `slug` through the password flow and returns the bound context.
  std::optional<BranchContext> signInTo(const char *slug) {
    Json data = parsed(R"({"token": "t", "user": {"id": "usr_1", "email": "a@shop.example"}})");
    // The slug in the login answer, not anything activated beforehand, names the workspace the
    // sign-in ends in. That lets one test move between shops by passing another slug.
    data["virarozi"] = Json::object({{"slug", slug}});
    server.route(QStringLiteral("POST"), QStringLiteral("/api/auth/login"), okData(data));
    EXPECT_TRUE(run(auth().signIn(QStringLiteral("a@shop.example"), QStringLiteral("pw"))));
    // Read as soon as the sign-in flow ends, so the branch has to be bound within the flow and not
    // on some later turn of the event loop.
    return container->read(branchContextProvider);
  }
  std::optional<BranchContext> storedFor(const char *slug) {
    return container->read(branchContextStoreProvider)->read(QString::fromLatin1(slug));
  }
};

TEST_F(BindingTest, ChoosesTheDefaultActiveBranchElseTheFirstActiveElseTheFirst) {
  QList<Json> fifty;
  // Entry 1 is inactive and entries 2 to 50 are active, none of them the default; the active
  // default comes 51st. The scripted route sends all 51 whatever limit was asked for, so the
  // expected brn_2 shows that the choice is made among the first fifty only.
  for (int i = 1; i <= 50; ++i) fifty.push_back(branch(QStringLiteral("brn_%1").arg(i), false, i > 1));
  Json beyondFirstPage = Json::array();
  for (const Json &item : fifty) beyondFirstPage.push_back(item);
  beyondFirstPage.push_back(branch(QStringLiteral("brn_51"), true, true));

  const struct {
    const char *name;
    Json items;
    const char *chosen;
  } cases[] = {
      {"default and active",
       Json::array({branch("brn_a", false, true), branch("brn_def", true, true)}), "brn_def"},
      {"inactive default", Json::array({branch("brn_old", true, false), branch("brn_b", false, true), branch("brn_c", false, true)}),
       "brn_b"},
      {"no active branch", Json::array({branch("brn_x", false, false), branch("brn_y", true, false)}), "brn_x"},
      {"default beyond the first page", beyondFirstPage, "brn_2"},
  };
  // The cases share one container and sign in to the same shop again, so each binding also has to
  // replace the one left by the case before, both in the provider and in the store.
  for (const auto &c : cases) {
    answerBranches(c.items);
    const std::optional<BranchContext> bound = signInTo("shop");
    ASSERT_TRUE(bound) << c.name;
    EXPECT_EQ(bound->branchId, QString::fromLatin1(c.chosen)) << c.name;
    EXPECT_EQ(bound->licenseGrade, LicenseGrade::c) << c.name;
    EXPECT_EQ(storedFor("shop"), bound) << c.name << ": stored for the next start";
  }
  // Looks at the last request only. Inactive branches are not asked for, yet the cases above show
  // that the choice copes with them when the server lists them anyway.
  const auto asked = requestsTo("GET", "/api/branches").back();
  EXPECT_EQ(asked.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  EXPECT_FALSE(asked.query.hasQueryItem(QStringLiteral("include_inactive")));
}

TEST_F(BindingTest, AGradeThatCannotBeReadBindsTheNarrowestGrade) {
  // Grade A opens the controlled drugs at the counter: only the server's own "A" may bind it.
  const struct {
    Json grade;
    LicenseGrade bound;
  } cases[] = {{Json("D"), LicenseGrade::c}, {Json("a"), LicenseGrade::c}, {Json(), LicenseGrade::c},
               {Json("A"), LicenseGrade::a}, {Json("B"), LicenseGrade::b}};
  for (const auto &c : cases) {
    Json item = branch(QStringLiteral("brn_1"), true, true);
    // A null grade stands for an entry without the field, so the key is removed instead of being
    // sent as null.
    if (c.grade.is_null()) {
      item.erase("license_grade");
    } else {
      item["license_grade"] = c.grade;
    }
    answerBranches(Json::array({item}));
    const std::optional<BranchContext> bound = signInTo("shop");
    ASSERT_TRUE(bound) << c.grade.dump();
    EXPECT_EQ(bound->licenseGrade, c.bound) << c.grade.dump();
  }
}

TEST_F(BindingTest, TaxNumbersAndATaxInvoiceHeaderNeedTheConfirmedIdentity) {
  answerBranches(Json::array({branch("brn_1", true, true)}));
  // The tax numbers need both the confirmation time and a VAT rate. The second case has 5 percent
  // but no confirmation, so the bin and the tax-invoice header both go. The third is confirmed at
  // 0 percent: its bin goes too, but "Welcome" makes no tax claim and stays.
  const struct {
    const char *name;
    const char *config;
    const char *bin;
    const char *header;  // nullptr: none
  } cases[] = {
      {"confirmed with VAT",
       R"({"business_name": " Shanti ", "bin": "000123456-0101", "tin": "123456789012", "vat_pct": 5,
           "statutory_identity_confirmed_at": "2025-01-01T00:00:00Z", "receipt_header": " TAX INVOICE ",
           "receipt_footer": " Thanks "})",
       "000123456-0101", "TAX INVOICE"},
      {"not confirmed: a tax-invoice header goes",
       R"({"business_name": "Shanti", "bin": "000123456-0101", "vat_pct": 5, "receipt_header": "TAX INVOICE",
           "receipt_footer": "Thanks"})",
       "", nullptr},
      {"no VAT: an ordinary header stays",
       R"({"business_name": "Shanti", "bin": "000123456-0101", "vat_pct": 0,
           "statutory_identity_confirmed_at": "2025-01-01T00:00:00Z", "receipt_header": "Welcome",
           "receipt_footer": "Thanks"})",
       "", "Welcome"},
  };
  for (const auto &c : cases) {
    answerSiteConfig(okData(parsed(c.config)));
    // The configuration read for the case before has to be dropped, so that this sign-in fetches
    // the answer scripted just above.
    container->invalidate(siteConfigProvider);
    const std::optional<BranchContext> bound = signInTo("shop");
    ASSERT_TRUE(bound) << c.name;
    EXPECT_EQ(bound->businessName, QStringLiteral("Shanti")) << c.name;
    EXPECT_EQ(bound->bin, QString::fromLatin1(c.bin)) << c.name;
    EXPECT_EQ(bound->tin.isEmpty(), std::string(c.bin).empty()) << c.name;
    // A header that was removed has to be absent, not an empty text. The padded texts of the first
    // case also show that the name, header and footer are trimmed.
    EXPECT_EQ(bound->headerTitle, c.header ? std::optional<QString>(QString::fromLatin1(c.header)) : std::nullopt) << c.name;
    EXPECT_EQ(bound->footerText, QStringLiteral("Thanks")) << c.name;
  }
}

TEST_F(BindingTest, AFailedConfigurationKeepsTheReceiptTextsAndAMissingAddressIsTakenOver) {
  // The same shop is active before and after the sign-in. That is what allows values to be carried
  // over from the previous context; the next test covers a change of shop.
  activate("shop");
  BranchContext previous;
  previous.branchId = QStringLiteral("brn_before");
  previous.businessName = QStringLiteral("Shanti");
  previous.bin = QStringLiteral("000123456-0101");
  previous.address = QStringLiteral("House 12, Dhanmondi");
  previous.headerTitle = QStringLiteral("Shanti Pharmacy");
  previous.footerText = QStringLiteral("Get well soon");
  container->set(branchContextProvider, previous);
  // The list succeeds while the configuration fails, so the result is a mixture: the branch id
  // comes from the new entry, and the address falls back to the previous one because the entry has
  // none.
  answerBranches(Json::array({branch("brn_1", true, true, "")}));
  answerSiteConfig(LoopbackHttpResponse::json(500, "{}"));
  const std::optional<BranchContext> bound = signInTo("shop");
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->branchId, QStringLiteral("brn_1"));
  EXPECT_EQ(bound->address, QStringLiteral("House 12, Dhanmondi"));
  EXPECT_EQ(bound->headerTitle, QStringLiteral("Shanti Pharmacy"));
  EXPECT_EQ(bound->footerText, QStringLiteral("Get well soon"));
  EXPECT_EQ(bound->businessName, QStringLiteral("Shanti")) << "the built-in blank never replaces the shop's name";
  EXPECT_EQ(bound->bin, QStringLiteral("000123456-0101"));
}

TEST_F(BindingTest, AnotherShopWhoseListFailsNeverSellsUnderTheFirstShopsBranch) {
  answerBranches(Json::array({branch("brn_first", true, true)}));
  ASSERT_EQ(signInTo("first")->branchId, QStringLiteral("brn_first"));
  runVoid(auth().signOut());

  server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), LoopbackHttpResponse::json(500, "{}"));
  const std::optional<BranchContext> second = signInTo("second");
  EXPECT_EQ(activeSlug(), QStringLiteral("second"));
  EXPECT_FALSE(isRealBranch(second));
  // The placeholder must not be stored either, or the next start would restore it as the branch of
  // this shop.
  EXPECT_EQ(storedFor("second"), std::nullopt);

  SaleInput sale;
  sale.branch = second;
  sale.workspaceId = QStringLiteral("second");
  // The outbox writer itself refuses the sale, so the rule does not depend on a caller checking
  // isRealBranch first.
  EXPECT_THROW(container->read(outboxWriterProvider)->enqueueSale(sale), PlaceholderBranchSaleError);

  // Switching to a shop whose list is empty, without a sign-out, does the same.
  answerBranches(Json::array({branch("brn_first", true, true)}));
  ASSERT_EQ(signInTo("first")->branchId, QStringLiteral("brn_first"));
  // An empty list is a successful answer, unlike the 500 above, but it also has to replace the
  // first shop's branch with the placeholder.
  answerBranches(Json::array());
  EXPECT_FALSE(isRealBranch(signInTo("second")));
}

}  // namespace
}  // namespace tavro::auth_flow_test
