#include "tavrolinde_shared/src/utils/email_domain_typo.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace email_typo_test {

QString u8(const char *text) { return QString::fromUtf8(text); }

struct Expect {
  const char *typedDomain;
  const char *suggestedDomain;
  const char *suggestedEmail;
  EmailDomainTypoReason reason;
};

TEST(EmailDomainTypo, SuggestsOnlyForListedTyposAndNearProviders) {
  using R = EmailDomainTypoReason;
  struct Case {
    QString address;
    std::optional<Expect> expected;
  };
  const QString longLocal(244, u'a');  // with "@gmial.com" 254 units in all
  const std::vector<Case> cases = {
      // Listed typos: the listed provider, even when one edit away as well.
      {u8("rahim@gmial.com"), Expect{"gmial.com", "gmail.com", "rahim@gmail.com", R::knownTypo}},
      {u8("rahim@gmai.lcom"), Expect{"gmai.lcom", "gmail.com", "rahim@gmail.com", R::knownTypo}},
      {u8("x@yahoo.co"), Expect{"yahoo.co", "yahoo.com", "x@yahoo.com", R::knownTypo}},
      {u8("x@lvie.com"), Expect{"lvie.com", "live.com", "x@live.com", R::knownTypo}},
      // Case and trailing dots of the domain are cleaned; the local part stays as typed.
      {u8("  Rahim.Uddin@GMIAL.COM.. "), Expect{"gmial.com", "gmail.com", "Rahim.Uddin@gmail.com", R::knownTypo}},
      // Two at signs: the last one splits.
      {u8("a@b@gmial.com"), Expect{"gmial.com", "gmail.com", "a@b@gmail.com", R::knownTypo}},
      // A provider's first label with a misspelling of "com".
      {u8("x@gmail.con"), Expect{"gmail.con", "gmail.com", "x@gmail.com", R::nearProvider}},
      {u8("x@outlook.c0m"), Expect{"outlook.c0m", "outlook.com", "x@outlook.com", R::nearProvider}},
      {u8("x@live.cmo"), Expect{"live.cmo", "live.com", "x@live.com", R::nearProvider}},  // the rule has no length floor
      {u8("x@gmail.net"), std::nullopt},                                                   // unlisted ending
      {u8("x@gmial.con"), std::nullopt},  // the label must be the provider's exactly
      // One edit in a first label of five or more letters before ".com".
      {u8("x@gmaix.com"), Expect{"gmaix.com", "gmail.com", "x@gmail.com", R::nearProvider}},
      {u8("x@yahao.com"), Expect{"yahao.com", "yahoo.com", "x@yahoo.com", R::nearProvider}},
      {u8("x@hotmali.com"), Expect{"hotmali.com", "hotmail.com", "x@hotmail.com", R::nearProvider}},  // a swap
      {u8("x@icloudd.com"), Expect{"icloudd.com", "icloud.com", "x@icloud.com", R::nearProvider}},
      {u8("x@lives.com"), std::nullopt},  // "live" never takes part in the label distance
      {u8("x@gmai.com"), Expect{"gmai.com", "gmail.com", "x@gmail.com", R::knownTypo}},  // listed, so still caught
      {u8("x@gmaxx.com"), std::nullopt},  // two edits
      {u8("x@mail.com"), std::nullopt},   // known good
      {u8("x@ymail.com"), std::nullopt},  // known good, though one edit from gmail
      {u8("x@gmail.co.uk"), std::nullopt},
      {u8("x@gmaix.org"), std::nullopt},
      // A provider typed without its dot.
      {u8("x@gmailcom"), Expect{"gmailcom", "gmail.com", "x@gmail.com", R::nearProvider}},
      {u8("x@livecom"), Expect{"livecom", "live.com", "x@live.com", R::nearProvider}},
      {u8("x@gmail"), std::nullopt},  // two edits from gmail.com
      {u8("x@live"), std::nullopt},   // too short
      // Known good and plain domains.
      {u8("x@gmail.com"), std::nullopt},
      {u8("x@Yahoo.Co.UK"), std::nullopt},
      {u8("x@company.com.bd"), std::nullopt},
      // Not an address.
      {u8(""), std::nullopt},
      {u8("   "), std::nullopt},
      {u8("gmial.com"), std::nullopt},
      {u8("@gmial.com"), std::nullopt},
      {u8("rahim@"), std::nullopt},
      {u8("rahim@..."), std::nullopt},
      {u8("rahim@gm ial.com"), std::nullopt},
      {u8("rahim@gmial.com\u3000x"), std::nullopt},  // Unicode white space inside the domain
      {longLocal + u8("@gmial.com"), Expect{"gmial.com", "gmail.com", nullptr, R::knownTypo}},
      {QString(u'a') + longLocal + u8("@gmial.com"), std::nullopt},  // 255 units
  };
  for (const Case &c : cases) {
    const std::optional<EmailDomainSuggestion> got = suggestEmailDomain(c.address);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.address.toStdString();
    if (!got) continue;
    EXPECT_EQ(got->typedDomain, u8(c.expected->typedDomain)) << c.address.toStdString();
    EXPECT_EQ(got->suggestedDomain, u8(c.expected->suggestedDomain)) << c.address.toStdString();
    if (c.expected->suggestedEmail) {
      EXPECT_EQ(got->suggestedEmail, u8(c.expected->suggestedEmail));
    }
    EXPECT_EQ(got->reason, c.expected->reason) << c.address.toStdString();
  }
}

TEST(EmailDomainTypo, SuggestionsCompareAndPrintByTheirFields) {
  const EmailDomainSuggestion a{u8("gmial.com"), u8("gmail.com"), u8("x@gmail.com"), EmailDomainTypoReason::knownTypo};
  EXPECT_EQ(a.toString(), u8("EmailDomainSuggestion(typedDomain: gmial.com, suggestedDomain: gmail.com, "
                             "suggestedEmail: x@gmail.com, reason: known-typo)"));
  EmailDomainSuggestion b = a;
  EXPECT_EQ(a, b);
  b.reason = EmailDomainTypoReason::nearProvider;
  EXPECT_NE(a, b);
  EXPECT_TRUE(b.toString().endsWith(u8("reason: near-provider)")));
  EXPECT_EQ(suggestEmailDomain(u8("x@gmial.com")), a);
}

TEST(EmailDomainTypo, DistanceIsTheCappedOptimalAlignment) {
  struct Case {
    const char *a;
    const char *b;
    int expected;
  };
  const std::vector<Case> cases = {
      {"gmail", "gmail", 0},  {"", "", 0},           {"", "a", 1},          {"a", "", 1},
      {"gmail", "gmial", 1},  // one swap of neighbours
      {"gmail", "gmal", 1},   {"gmail", "gmaill", 1}, {"gmail", "gnail", 1},
      {"abc", "abcde", 2},    // lengths 3 and 5
      {"", "ab", 2},          {"gmail", "gmaxx", 2},  {"ca", "abc", 2},
      {"abcd", "badc", 2},    {"abc", "xyz", 2},      {"ab", "ba", 1},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", 1},  // code units: one low surrogate differs
  };
  for (const Case &c : cases) {
    EXPECT_EQ(damerauLevenshtein(u8(c.a), u8(c.b)), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(damerauLevenshtein(u8(c.b), u8(c.a)), c.expected) << c.b << " / " << c.a;
  }
}

TEST(EmailDomainTypo, TablesKeepTheirSizesAndRules) {
  const QStringList &providers = majorEmailProviders();
  ASSERT_EQ(providers.size(), 6);
  int shortLabels = 0;
  for (const QString &provider : providers) {
    if (provider.left(provider.indexOf(u'.')).size() < 5) ++shortLabels;
  }
  EXPECT_EQ(shortLabels, 1);

  const QStringList &good = knownGoodEmailDomains();
  EXPECT_EQ(good.size(), 48);
  EXPECT_EQ(QSet<QString>(good.begin(), good.end()).size(), 48);
  for (const QString &provider : providers) EXPECT_TRUE(good.contains(provider)) << provider.toStdString();

  const auto &typos = knownEmailDomainTypos();
  EXPECT_EQ(typos.size(), 54);
  QHash<QString, int> perProvider;
  QSet<QString> typoDomains;
  for (const auto &[typo, provider] : typos) {
    EXPECT_TRUE(providers.contains(provider)) << typo.toStdString();
    EXPECT_FALSE(good.contains(typo)) << typo.toStdString();
    EXPECT_EQ(typo, typo.toLower());
    typoDomains.insert(typo);
    ++perProvider[provider];
  }
  EXPECT_EQ(typoDomains.size(), 54);
  EXPECT_EQ(perProvider.value(providers.front()), 16);
  for (const QString &provider : providers) {
    EXPECT_GE(perProvider.value(provider), 5) << provider.toStdString();
    EXPECT_LE(perProvider.value(provider), 16) << provider.toStdString();
  }
  EXPECT_EQ(comMisspellings().size(), 17);
}

}  // namespace email_typo_test
}  // namespace tavro
