/*
 * A single constant table supplies the display order, both labels and the icon of each help
 * category, so a new row extends all three. Labels and icons go through one shared linear search,
 * while the order is copied out of the table on first use and then handed out by reference.
 */
#include "tavrolinde_mobile/src/screens/support/help/help_categories.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

namespace {

struct HelpCategoryWord {
  const char *key;
  const char *en;
  const char *bn;
  const char *icon;
};

constexpr HelpCategoryWord kHelpCategories[] = {
    {"getting-started", "Getting started", "শুরু করা", "rocket-takeoff"},
    {"pos", "Sales & POS", "বিক্রি ও POS", "cart3"},
    {"billing", "Billing & VAT", "বিলিং ও ভ্যাট", "receipt"},
    {"inventory", "Products & stock", "পণ্য ও স্টক", "box-seam"},
    {"account", "Account & staff", "অ্যাকাউন্ট ও স্টাফ", "people"},
    {"compliance", "Compliance", "কমপ্লায়েন্স", "shield-check"},
    {"devices", "Devices & IMEI", "ডিভাইস ও IMEI", "phone"},
    {"expenses", "Expenses", "খরচ", "wallet2"},
    {"branches", "Branches", "শাখা", "diagram-3"},
    {"other", "More", "আরও", "book"},
};

// Falls back to whichever row stands last, so "other" must stay at the end of the table: a key
// such as "tax" matches nothing and reads "More" with the "book" icon. The reference points into
// the constant table and stays valid.
const HelpCategoryWord &helpCategoryWord(const QString &key) {
  for (const HelpCategoryWord &word : kHelpCategories) {
    if (key == QLatin1String(word.key)) return word;
  }
  return kHelpCategories[std::size(kHelpCategories) - 1];
}

}  // namespace

const QStringList &helpCategoryOrder() {
  static const QStringList order = [] {
    QStringList keys;
    for (const HelpCategoryWord &word : kHelpCategories) keys.append(QString::fromLatin1(word.key));
    return keys;
  }();
  return order;
}

QString helpCategoryLabel(bool bengali, const QString &key) {
  const HelpCategoryWord &word = helpCategoryWord(key);
  return trEnBn(bengali, QString::fromUtf8(word.en), QString::fromUtf8(word.bn));
}

QString helpCategoryIcon(const QString &key) { return QString::fromLatin1(helpCategoryWord(key).icon); }

}  // namespace tavro
