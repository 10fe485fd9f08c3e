// The keyed texts, English and Bengali side by side.
#include "tavrolinde_mobile/src/l10n/app_localizations.h"

namespace tavro {

const QList<AppTextEntry> &appTextTable() {
  // Built on the first call and kept until the program ends. The key index in
  // app_localizations.cpp stores pointers to these rows, so the list must not be changed or
  // rebuilt afterwards.
  static const QList<AppTextEntry> table = {
      {"showMore", "Show more", "আরও দেখুন"},
      {"showLess", "Show less", "কম দেখুন"},
      {"themeLight", "Light", "লাইট"},
      {"themeDark", "Dark", "ডার্ক"},
      {"themeSystem", "System", "সিস্টেম"},
      {"navMore", "More", "আরও"},
      {"navSettings", "Settings", "সেটিংস"},
      {"navSupport", "Support", "সহায়তা"},
      {"navHelp", "Help", "সাহায্য"},
      {"managerPinSetupWeak", "Choose a less predictable PIN (avoid 0000, 1234, …).",
       "সহজে অনুমানযোগ্য পিন এড়িয়ে চলুন (যেমন 0000, 1234)।"},
      {"managerPinSetupFailed", "Couldn't set your PIN. Check your connection and try again.",
       "আপনার পিন সেট করা যায়নি। সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।"},
  };
  return table;
}

QString AppLocalizations::transactionsCount(qint64 count) const {
  if (isBengali()) {
    // The zero and one forms carry no placeholder; plural() fills {count} in the last one.
    return plural(count, QStringLiteral("কোনো লেনদেন নেই"), QStringLiteral("১টি লেনদেন"),
                  QStringLiteral("{count}টি লেনদেন"));
  }
  return plural(count, QStringLiteral("No transactions"), QStringLiteral("1 transaction"),
                QStringLiteral("{count} transactions"));
}

QString AppLocalizations::modelAcrossVariants(qint64 variants) const {
  // Bengali counts with the classifier "টি": its one and other forms are the same.
  const QString other = isBengali() ? QStringLiteral("মডেল · %1টি ভ্যারিয়েন্টে") : QStringLiteral("Model · across %1 variants");
  const QString one = isBengali() ? other : QStringLiteral("Model · across %1 variant");
  // These forms have no {count}, so plural() only chooses one and the number goes in here. Zero
  // takes the plural wording: "Model · across 0 variants".
  return plural(variants, other, one, other).arg(digits(variants));
}

QString AppLocalizations::totalAcrossVariants(qint64 variants, qint64 stock) const {
  const QString other = isBengali() ? QStringLiteral("%1টি ভ্যারিয়েন্টে মোট: স্টকে %2")
                                    : QStringLiteral("Total across %1 variants: %2 in stock");
  const QString one = isBengali() ? other : QStringLiteral("Total across %1 variant: %2 in stock");
  // The wording follows the variants alone, whatever the stock: 1 and 12 give "Total across 1
  // variant: 12 in stock". Both numbers go into one arg() call, which fills the two places
  // together.
  return plural(variants, other, one, other).arg(digits(variants), digits(stock));
}

}  // namespace tavro
