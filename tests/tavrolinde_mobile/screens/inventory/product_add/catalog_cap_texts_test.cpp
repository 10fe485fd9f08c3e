/*
 * Checks the texts shown once a catalog's daily browse limit is reached: which errors count as
 * that refusal, the message for a single one, and the banner that sums up several. Refusals are
 * built by capError and the results are compared as whole strings, so one changed word, space or
 * dash in English or Bengali fails a case. No server or widget takes part.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_cap_texts.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace catalog_cap_texts_test {

// Makes a 429 refusal with the daily browse code and then sets the optional parts on it. A scope
// or label left out stays as the factory made it, which lets a case tell "no label" from a label
// of spaces.
CatalogError capError(std::optional<qint64> cap, std::optional<const char *> scope = std::nullopt,
                      std::optional<const char *> label = std::nullopt) {
  CatalogError error = CatalogError::server(QStringLiteral("limit reached"), 429,
                                            QStringLiteral("catalog_daily_browse_limit"));
  error.cap = cap;
  if (scope) error.scope = QString::fromUtf8(*scope);
  if (label) error.scopeLabel = QString::fromUtf8(*label);
  return error;
}

TEST(CatalogDailyCap, OnlyTheDailyBrowseRefusal) {
  EXPECT_TRUE(isDailyBrowseCap(capError(3000)));
  // The status alone does not decide: this error is also a 429, but its code is a different one,
  // so it must not be shown as the daily limit.
  EXPECT_FALSE(isDailyBrowseCap(CatalogError::server(QStringLiteral("slow down"), 429, QStringLiteral("rate_limited"))));
  EXPECT_FALSE(isDailyBrowseCap(CatalogError::server(QStringLiteral("x"), 500)));
  EXPECT_FALSE(isDailyBrowseCap(CatalogError::network(QStringLiteral("offline"))));
}

TEST(CatalogDailyCap, MessagePerCapAndScope) {
  struct Case {
    const char *name;
    CatalogError error;
    bool bengali;
    const char *expected;
  };
  // A missing cap and a cap of 0 both fall back to 2500. English names the catalog only from the
  // trimmed label (" Surgical " gives "Surgical"), while Bengali can name "gadget" from its scope
  // alone. Without a name the text also drops the promise that other catalogs still work.
  const std::vector<Case> cases = {
      {"no cap says 2500", capError(std::nullopt), false,
       "You've seen today's limit of 2500 catalog products. Catalog search reopens at 6:00 AM — you can still add a "
       "product now by typing its name and price."},
      {"cap 0 says 2500", capError(0), true,
       "আজকের মতো 2500টি ক্যাটালগ পণ্য দেখানো শেষ। ক্যাটালগ সার্চ আবার খুলবে সকাল ৬টায় — এখনই পণ্যের নাম ও দাম লিখে যোগ করা যাবে।"},
      {"english gadget without label has no name", capError(3000, "gadget"), false,
       "You've seen today's limit of 3000 catalog products. Catalog search reopens at 6:00 AM — you can still add a "
       "product now by typing its name and price."},
      {"bengali gadget has its table name", capError(3000, "gadget"), true,
       "আজকের মতো গ্যাজেট ক্যাটালগের 3000টি পণ্য দেখানো শেষ। গ্যাজেট ক্যাটালগ সার্চ আবার খুলবে সকাল ৬টায় — আপনার অন্য "
       "ক্যাটালগগুলো এখনও চালু আছে, এবং এখনই পণ্যের নাম ও দাম লিখে যোগ করা যাবে।"},
      {"english label", capError(1200, "surgical", " Surgical "), false,
       "You've seen today's limit of 1200 Surgical catalog products. The Surgical catalog reopens at 6:00 AM — your "
       "other catalogs still work, and you can still add a product now by typing its name and price."},
      {"label of spaces is no label", capError(1200, "unknown", "   "), false,
       "You've seen today's limit of 1200 catalog products. Catalog search reopens at 6:00 AM — you can still add a "
       "product now by typing its name and price."},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(dailyBrowseCapMessage(c.error, c.bengali), QString::fromUtf8(c.expected)) << c.name;
  }
}

TEST(CatalogDailyCap, ClosedBannerNamesEachCatalogOnce) {
  struct Case {
    const char *name;
    QList<CatalogError> errors;
    bool bengali;
    const char *expected;
  };
  // Refusals without a usable name still count as "One catalog", even when there are two of them.
  // The same scope twice is named once although its caps differ (1 and 2), which keeps the
  // sentence singular. Bengali takes its own name for a known scope and uses the label for one it
  // lacks, such as "boats".
  const std::vector<Case> cases = {
      {"no names", {capError(1), capError(1, "unknown")}, false,
       "One catalog is closed until 6:00 AM — your other catalogs are still searchable."},
      {"no names bengali", {capError(1)}, true,
       "একটি ক্যাটালগ আজকের মতো বন্ধ, আবার খুলবে সকাল ৬টায় — আপনার অন্য ক্যাটালগগুলোতে এখনও খোঁজা যাবে।"},
      {"same scope twice", {capError(1, "mobile", "Mobile"), capError(2, "mobile", "Mobile")}, false,
       "The Mobile catalog is closed until 6:00 AM — your other catalogs are still searchable."},
      {"two catalogs", {capError(1, "mobile", "Mobile"), capError(1, "laptop", "Laptop")}, false,
       "The Mobile and Laptop catalogs are closed until 6:00 AM — your other catalogs are still searchable."},
      {"two catalogs bengali", {capError(1, "mobile", "Mobile"), capError(1, "laptop", "Laptop")}, true,
       "মোবাইল ফোন ও ল্যাপটপ ক্যাটালগ আজকের মতো বন্ধ, আবার খুলবে সকাল ৬টায় — আপনার অন্য ক্যাটালগগুলোতে এখনও খোঁজা যাবে।"},
      {"bengali falls back to the label", {capError(1, "boats", "Boats")}, true,
       "Boats ক্যাটালগ আজকের মতো বন্ধ, আবার খুলবে সকাল ৬টায় — আপনার অন্য ক্যাটালগগুলোতে এখনও খোঁজা যাবে।"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(catalogClosedBanner(c.errors, c.bengali), QString::fromUtf8(c.expected)) << c.name;
  }
}

}  // namespace catalog_cap_texts_test
}  // namespace tavro
