/*
 * Turns a country code into an English or Bengali name and into a flag emoji. Both functions pass
 * the code through trimText() and upper-case it first, so "bd" and "BD" give the same result.
 * Names come from a fixed table, while flags are computed from the letters, so a country without a
 * row still gets a flag.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/country_names.h"

#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace country_names_detail {

struct CountryNames {
  const char *code, *en, *bn;
};

// Codes must be upper case to match, and the first match wins.
constexpr CountryNames kCountryNames[] = {
    {"BD", "Bangladesh", "বাংলাদেশ"},
    {"IN", "India", "ভারত"},
    {"PK", "Pakistan", "পাকিস্তান"},
    {"NP", "Nepal", "নেপাল"},
    {"LK", "Sri Lanka", "শ্রীলঙ্কা"},
    {"BT", "Bhutan", "ভুটান"},
    {"MV", "Maldives", "মালদ্বীপ"},
    {"US", "United States", "যুক্তরাষ্ট্র"},
    {"GB", "United Kingdom", "যুক্তরাজ্য"},
    {"CA", "Canada", "কানাডা"},
    {"AU", "Australia", "অস্ট্রেলিয়া"},
    {"AE", "United Arab Emirates", "সংযুক্ত আরব আমিরাত"},
    {"SA", "Saudi Arabia", "সৌদি আরব"},
    {"QA", "Qatar", "কাতার"},
    {"KW", "Kuwait", "কুয়েত"},
    {"OM", "Oman", "ওমান"},
    {"BH", "Bahrain", "বাহরাইন"},
    {"MY", "Malaysia", "মালয়েশিয়া"},
    {"SG", "Singapore", "সিঙ্গাপুর"},
    {"CN", "China", "চীন"},
    {"JP", "Japan", "জাপান"},
    {"KR", "South Korea", "দক্ষিণ কোরিয়া"},
    {"DE", "Germany", "জার্মানি"},
    {"FR", "France", "ফ্রান্স"},
    {"IT", "Italy", "ইতালি"},
    {"ES", "Spain", "স্পেন"},
    {"NL", "Netherlands", "নেদারল্যান্ডস"},
    {"SE", "Sweden", "সুইডেন"},
    {"TR", "Turkey", "তুরস্ক"},
    {"EG", "Egypt", "মিশর"},
    {"ZA", "South Africa", "দক্ষিণ আফ্রিকা"},
    {"ID", "Indonesia", "ইন্দোনেশিয়া"},
    {"TH", "Thailand", "থাইল্যান্ড"},
    {"PH", "Philippines", "ফিলিপাইন"},
    {"VN", "Vietnam", "ভিয়েতনাম"},
    {"RU", "Russia", "রাশিয়া"},
    {"BR", "Brazil", "ব্রাজিল"},
};

}  // namespace country_names_detail

// A blank code comes back as it was given; one without a row comes back upper-cased, so "fi" gives
// "FI".
QString countryName(const QString &code, bool bengali) {
  const QString c = trimText(code).toUpper();
  if (c.isEmpty()) return code;
  for (const auto &names : country_names_detail::kCountryNames) {
    if (c == QLatin1String(names.code)) return QString::fromUtf8(bengali ? names.bn : names.en);
  }
  return c;
}

// Checks the form only: any two letters A to Z give a pair, whether or not a country uses them.
QString countryFlagEmoji(const QString &code) {
  const QString c = trimText(code).toUpper();
  if (c.size() != 2) return {};
  QString flag;
  for (const QChar letter : c) {
    if (letter < QLatin1Char('A') || letter > QLatin1Char('Z')) return {};
    // For "BD", B is 1 past A and gives U+1F1E7, D is 3 past and gives U+1F1E9.
    const char32_t indicator = U'\U0001F1E6' + char32_t(letter.unicode() - u'A');
    flag += QString::fromUcs4(&indicator, 1);
  }
  return flag;
}

}  // namespace tavro
