/*
 * Words the notices for catalogs whose daily browse limit is used up. catalogScopeName picks the
 * name for one error, and both text builders go through it, so a catalog is called the same in the
 * message and in the banner. Each builder falls back to a wording without a name. Only
 * isDailyBrowseCap looks at the error code; the builders word whatever error they are given as a
 * closed catalog.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_cap_texts.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QStringList>

namespace tavro {

namespace catalog_cap_texts_detail {

constexpr qint64 kDefaultDailyCap = 2500;

// Scopes are matched exactly, case included: "gadget" is found, "Gadget" is not. The table is
// built once, on the first call.
std::optional<QString> bengaliScopeName(const std::optional<QString> &scope) {
  static const QHash<QString, QString> names = {
      {QStringLiteral("gadget"), QStringLiteral("গ্যাজেট")},     {QStringLiteral("mobile"), QStringLiteral("মোবাইল ফোন")},
      {QStringLiteral("laptop"), QStringLiteral("ল্যাপটপ")},      {QStringLiteral("supershop"), QStringLiteral("গ্রোসারি")},
      {QStringLiteral("surgical"), QStringLiteral("সার্জিক্যাল")}, {QStringLiteral("motors"), QStringLiteral("গাড়ি")},
  };
  if (!scope) return std::nullopt;
  auto found = names.constFind(*scope);
  if (found == names.constEnd()) return std::nullopt;
  return *found;
}

}  // namespace catalog_cap_texts_detail

bool isDailyBrowseCap(const CatalogError &error) {
  // The network test comes first, so the code is read only from errors that are not network
  // errors.
  return !error.isNetwork() && error.code() == QStringLiteral("catalog_daily_browse_limit");
}

std::optional<QString> catalogScopeName(const CatalogError &error, bool bengali) {
  if (bengali) {
    // A scope missing from the table doesn't end the search; the server's label below is tried
    // next, so a Bengali sentence can carry that label as it was sent.
    if (std::optional<QString> name = catalog_cap_texts_detail::bengaliScopeName(error.scope)) return name;
  }
  if (error.scopeLabel) {
    // A label of nothing but spaces is empty once trimmed and counts as none, which keeps a gap
    // out of the sentences.
    const QString label = trimText(*error.scopeLabel);
    if (!label.isEmpty()) return label;
  }
  return std::nullopt;
}

QString dailyBrowseCapMessage(const CatalogError &error, bool bengali) {
  // The cap is checked for presence before it is read. 300 gives "300"; a missing cap, 0 or a
  // negative one gives "2500".
  const QString cap = QString::number(error.cap && *error.cap > 0 ? *error.cap : catalog_cap_texts_detail::kDefaultDailyCap);
  const std::optional<QString> name = catalogScopeName(error, bengali);
  // Without a name the text speaks of catalog search as a whole, so it doesn't say that other
  // catalogs still work, as the named text does.
  if (!name) {
    if (bengali) {
      return QStringLiteral("আজকের মতো ") + cap +
             QStringLiteral("টি ক্যাটালগ পণ্য দেখানো শেষ। ক্যাটালগ সার্চ আবার খুলবে সকাল ৬টায় — এখনই পণ্যের নাম ও দাম লিখে যোগ করা যাবে।");
    }
    return QStringLiteral("You've seen today's limit of ") + cap +
           QStringLiteral(" catalog products. Catalog search reopens at 6:00 AM — you can still add a product now by "
                          "typing its name and price.");
  }
  if (bengali) {
    return QStringLiteral("আজকের মতো ") + *name + QStringLiteral(" ক্যাটালগের ") + cap + QStringLiteral("টি পণ্য দেখানো শেষ। ") +
           *name +
           QStringLiteral(" ক্যাটালগ সার্চ আবার খুলবে সকাল ৬টায় — আপনার অন্য ক্যাটালগগুলো এখনও চালু আছে, এবং এখনই পণ্যের নাম ও দাম লিখে যোগ করা যাবে।");
  }
  return QStringLiteral("You've seen today's limit of ") + cap + QLatin1Char(' ') + *name +
         QStringLiteral(" catalog products. The ") + *name +
         QStringLiteral(" catalog reopens at 6:00 AM — your other catalogs still work, and you can still add a product "
                        "now by typing its name and price.");
}

QString catalogClosedBanner(const QList<CatalogError> &errors, bool bengali) {
  QStringList names;
  for (const CatalogError &error : errors) {
    // Duplicates are judged by the name as shown, so two errors with the same label are named
    // once, in order of first appearance. Errors without a name are passed over.
    if (std::optional<QString> name = catalogScopeName(error, bengali); name && !names.contains(*name)) {
      names.append(*name);
    }
  }
  // An empty list ends up here too, not only errors that all lack a name, so the caller has to
  // decide whether a banner is due.
  if (names.isEmpty()) {
    if (bengali) {
      return QStringLiteral("একটি ক্যাটালগ আজকের মতো বন্ধ, আবার খুলবে সকাল ৬টায় — আপনার অন্য ক্যাটালগগুলোতে এখনও খোঁজা যাবে।");
    }
    return QStringLiteral("One catalog is closed until 6:00 AM — your other catalogs are still searchable.");
  }
  if (bengali) {
    return names.join(QStringLiteral(" ও ")) +
           QStringLiteral(" ক্যাটালগ আজকের মতো বন্ধ, আবার খুলবে সকাল ৬টায় — আপনার অন্য ক্যাটালগগুলোতে এখনও খোঁজা যাবে।");
  }
  // English needs its own singular sentence. Three names are joined as "A and B and C".
  if (names.size() == 1) {
    return QStringLiteral("The ") + names.first() +
           QStringLiteral(" catalog is closed until 6:00 AM — your other catalogs are still searchable.");
  }
  return QStringLiteral("The ") + names.join(QStringLiteral(" and ")) +
         QStringLiteral(" catalogs are closed until 6:00 AM — your other catalogs are still searchable.");
}

}  // namespace tavro
