/*
 * Finds a likely slip in the domain part of an email address and proposes the provider domain
 * meant, or nothing. The main function cleans the address, gives up on domains listed as good,
 * then tries an exact typo table, a misspelled "com" ending, a one-edit label and a missing dot,
 * in that order; the first hit wins. The lists are function-local statics, built on first use and
 * handed out by reference, so they stay valid between calls. The edit distance tells just 0, 1 and
 * "2 or more" apart, which is enough for these rules.
 */
#include "tavrolinde_shared/src/utils/email_domain_typo.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace tavro {

namespace email_typo_detail {

QStringList emailList(std::initializer_list<const char *> items) {
  QStringList out;
  for (const char *item : items) out.append(QString::fromLatin1(item));
  return out;
}

// Hash view of the typo list for lookup by domain. Keys must be lower-case, because the caller
// lower-cases the domain before looking it up. If a typo were listed twice, the later row would
// win.
const QHash<QString, QString> &knownTypoMap() {
  static const QHash<QString, QString> map = [] {
    QHash<QString, QString> out;
    for (const auto &[typo, provider] : knownEmailDomainTypos()) out.insert(typo, provider);
    return out;
  }();
  return map;
}

// Text before the first dot, so "yahoo.co.uk" gives "yahoo"; a domain without a dot comes back
// whole.
QString firstLabel(const QString &domain) {
  const qsizetype dot = domain.indexOf(u'.');
  return dot < 0 ? domain : domain.left(dot);
}

bool containsWhiteSpace(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A code point above U+FFFF takes two UTF-16 units, so a valid pair is joined before the test
    // and its second unit skipped afterwards. An unpaired surrogate is tested by its own value.
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const char32_t codePoint = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : char32_t(c.unicode());
    if (isUnicodeWhiteSpace(codePoint)) return true;
    if (pair) ++i;
  }
  return false;
}

}  // namespace email_typo_detail

QString emailDomainTypoReasonCode(EmailDomainTypoReason reason) {
  switch (reason) {
    case EmailDomainTypoReason::knownTypo:
      return QStringLiteral("known-typo");
    case EmailDomainTypoReason::nearProvider:
      return QStringLiteral("near-provider");
  }
  // Reached when the value matches neither case; the result is then a null string.
  return QString();
}

QString EmailDomainSuggestion::toString() const {
  return QStringLiteral("EmailDomainSuggestion(typedDomain: ") + typedDomain +
         QStringLiteral(", suggestedDomain: ") + suggestedDomain + QStringLiteral(", suggestedEmail: ") +
         suggestedEmail + QStringLiteral(", reason: ") + emailDomainTypoReasonCode(reason) + u')';
}

const QStringList &majorEmailProviders() {
  // Only "live" has a first label shorter than five letters: it takes no part in the first-label distance
  // rule, which would otherwise pull every four-letter domain (mail, life, love) towards it.
  static const QStringList providers = email_typo_detail::emailList(
      {"gmail.com", "yahoo.com", "hotmail.com", "outlook.com", "icloud.com", "live.com"});
  return providers;
}

// Domains that must not be questioned. This list is consulted before the typo table and the
// distance rule, so it overrides both: without "ymail.com" here, "ymail" would be one substitution
// from "gmail" and draw a suggestion.
const QStringList &knownGoodEmailDomains() {
  static const QStringList domains = email_typo_detail::emailList({
      // The six providers.
      "gmail.com", "yahoo.com", "hotmail.com", "outlook.com", "icloud.com", "live.com",
      // Other well-known webmail and privacy mail services (several sit one edit from a provider: ymail,
      // googlemail).
      "googlemail.com", "ymail.com", "rocketmail.com", "msn.com", "me.com", "mac.com", "aol.com",
      "protonmail.com", "proton.me", "pm.me", "tutanota.com", "zoho.com", "gmx.com", "gmx.net", "mail.com",
      "yandex.com", "fastmail.com", "hey.com", "hushmail.com",
      // National variants of the big providers.
      "yahoo.co.uk", "hotmail.co.uk", "live.co.uk",  // United Kingdom
      "yahoo.co.jp", "outlook.jp",                   // Japan
      "yahoo.co.in", "yahoo.in",                     // India
      "yahoo.com.br", "hotmail.com.br",              // Brazil
      "yahoo.de", "hotmail.de",                      // Germany
      "yahoo.fr", "hotmail.fr",                      // France
      "yahoo.it", "hotmail.it",                      // Italy
      "yahoo.es", "hotmail.es",                      // Spain
      "hotmail.nl", "live.nl",                       // the Netherlands
      "yahoo.se", "hotmail.se",                      // Sweden
      "yahoo.com.au",                                // Australia
      "yahoo.com.cn",                                // China
  });
  return domains;
}

// Exact typos, each with its provider. Some can be caught nowhere else: "gmal.com" has a
// four-letter label, too short for the distance rule, and "gmai.lcom" splits into "gmai" and
// "lcom", which fits no rule. Entries must be lower-case.
const QList<std::pair<QString, QString>> &knownEmailDomainTypos() {
  static const QList<std::pair<QString, QString>> typos = [] {
    const std::pair<const char *, const char *> table[] = {
        // gmail.com (16)
        {"gmial.com", "gmail.com"},   // swapped
        {"gamil.com", "gmail.com"},   // swapped
        {"gmal.com", "gmail.com"},    // dropped
        {"gmai.com", "gmail.com"},    // dropped
        {"gmil.com", "gmail.com"},    // dropped
        {"gmaill.com", "gmail.com"},  // doubled
        {"ggmail.com", "gmail.com"},  // doubled
        {"gmmail.com", "gmail.com"},  // doubled
        {"gnail.com", "gmail.com"},   // neighbouring key
        {"gmsil.com", "gmail.com"},   // neighbouring key
        {"gmaik.com", "gmail.com"},   // neighbouring key
        {"gmaul.com", "gmail.com"},   // neighbouring key
        {"fmail.com", "gmail.com"},   // neighbouring key
        {"hmail.com", "gmail.com"},   // neighbouring key
        {"gmail.co", "gmail.com"},    // last letter of com missing
        {"gmai.lcom", "gmail.com"},   // misplaced dot
        // yahoo.com (10)
        {"yaho.com", "yahoo.com"},
        {"yhoo.com", "yahoo.com"},
        {"yaoo.com", "yahoo.com"},
        {"yahooo.com", "yahoo.com"},
        {"yahho.com", "yahoo.com"},
        {"yhaoo.com", "yahoo.com"},
        {"tahoo.com", "yahoo.com"},
        {"uahoo.com", "yahoo.com"},
        {"yahoo.co", "yahoo.com"},
        {"yaho.ocom", "yahoo.com"},
        // hotmail.com (10)
        {"hotmal.com", "hotmail.com"},
        {"hotmai.com", "hotmail.com"},
        {"homail.com", "hotmail.com"},
        {"hotmial.com", "hotmail.com"},
        {"hotamil.com", "hotmail.com"},
        {"hotmaill.com", "hotmail.com"},
        {"hotmsil.com", "hotmail.com"},
        {"hptmail.com", "hotmail.com"},
        {"hotmail.co", "hotmail.com"},
        {"hotmai.lcom", "hotmail.com"},
        // outlook.com (8)
        {"outlok.com", "outlook.com"},
        {"outloo.com", "outlook.com"},
        {"otlook.com", "outlook.com"},
        {"outllook.com", "outlook.com"},
        {"oultook.com", "outlook.com"},
        {"outlool.com", "outlook.com"},
        {"outlook.co", "outlook.com"},
        {"outloo.kcom", "outlook.com"},
        // icloud.com (5)
        {"iclod.com", "icloud.com"},
        {"icoud.com", "icloud.com"},
        {"icluod.com", "icloud.com"},
        {"iclould.com", "icloud.com"},
        {"icloud.co", "icloud.com"},
        // live.com (5)
        {"liv.com", "live.com"},
        {"lvie.com", "live.com"},
        {"livee.com", "live.com"},
        {"llive.com", "live.com"},
        {"live.co", "live.com"},
    };
    QList<std::pair<QString, QString>> out;
    for (const auto &[typo, provider] : table) out.append({QString::fromLatin1(typo), QString::fromLatin1(provider)});
    return out;
  }();
  return typos;
}

// Endings compared with everything after the first dot, so "co" matches "gmail.co" but not
// "gmail.co.uk". For the six providers the "co" form is already in the typo table and is reported
// as a known typo.
const QStringList &comMisspellings() {
  static const QStringList endings = email_typo_detail::emailList({"co", "cm", "om", "con", "cno", "cim", "cpm",
                                                                    "cmo", "xom", "vom", "comm", "coom", "ocm",
                                                                    "c0m", "comn", "copm", "ccom"});
  return endings;
}

// Edit distance capped at 2, where an insertion, deletion, substitution or swap of two
// neighbouring characters costs 1. Comparison is case-sensitive and by UTF-16 unit.
int damerauLevenshtein(QStringView a, QStringView b) {
  if (a == b) return 0;
  const qsizetype n = a.size();
  const qsizetype m = b.size();
  // Each unit of length difference costs at least one edit, so a gap of two already reaches the
  // cap.
  if (n - m > 1 || m - n > 1) return 2;
  if (n == 0) return int(m);
  if (m == 0) return int(n);
  // Rows over b; `twoBack` and `previous` are the rows of a's characters before the current one.
  std::vector<int> twoBack(size_t(m + 1), 0), previous(size_t(m + 1)), current(size_t(m + 1));
  for (qsizetype j = 0; j <= m; ++j) previous[size_t(j)] = int(j);
  for (qsizetype i = 1; i <= n; ++i) {
    current[0] = int(i);
    int rowMin = current[0];
    for (qsizetype j = 1; j <= m; ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      int cell = std::min({current[size_t(j - 1)] + 1, previous[size_t(j)] + 1, previous[size_t(j - 1)] + cost});
      // The swap case. For "gmail" against "gmial", at i = 4 and j = 4 the pairs "ai" and "ia"
      // cross, so the cell is twoBack[2] + 1 = 0 + 1 = 1 where plain substitutions would give 2.
      if (i >= 2 && j >= 2 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        cell = std::min(cell, twoBack[size_t(j - 2)] + 1);
      }
      current[size_t(j)] = cell;
      rowMin = std::min(rowMin, cell);
    }
    // Later cells build on this row, or through a swap on the one before plus 1. That earlier row
    // has no 0 if this one has nothing below 2, so the result cannot drop under 2 again.
    if (rowMin > 1) return 2;
    // Rotates the three buffers without copying: the finished row becomes `previous`, and the
    // oldest is left in `current` to be overwritten. The last row is therefore read from
    // `previous` after the loop.
    std::swap(twoBack, previous);
    std::swap(previous, current);
  }
  // The final cell can exceed the cap even when its row holds a 1: "xab" against "abcd" ends at 3.
  return std::min(previous[size_t(m)], 2);
}

std::optional<EmailDomainSuggestion> suggestEmailDomain(QStringView address) {
  const QString trimmed = trimText(address);
  if (trimmed.isEmpty() || trimmed.size() > 254) return std::nullopt;
  const qsizetype at = trimmed.lastIndexOf(u'@');
  // Covers a missing "@" (-1), an empty local part (0) and an empty domain. Splitting at the last
  // "@" keeps any earlier one in the local part.
  if (at <= 0 || at == trimmed.size() - 1) return std::nullopt;

  // Only the domain is lower-cased; the local part keeps its case in the suggested address, since
  // it may be case-sensitive.
  QString domain = trimmed.mid(at + 1).toLower();
  while (domain.endsWith(u'.')) domain.chop(1);
  if (domain.isEmpty() || email_typo_detail::containsWhiteSpace(domain) || domain.contains(u'@')) return std::nullopt;
  if (knownGoodEmailDomains().contains(domain)) return std::nullopt;

  const QString local = trimmed.left(at);
  auto suggestion = [&](const QString &provider, EmailDomainTypoReason reason) {
    return EmailDomainSuggestion{domain, provider, local + u'@' + provider, reason};
  };

  // Runs before the looser rules so that a listed typo is reported as `knownTypo` even where they
  // would also match, as with "hotmsil.com".
  if (const auto known = email_typo_detail::knownTypoMap().constFind(domain);
      known != email_typo_detail::knownTypoMap().constEnd()) {
    return suggestion(*known, EmailDomainTypoReason::knownTypo);
  }

  const qsizetype dot = domain.indexOf(u'.');
  const QString label = dot < 0 ? domain : domain.left(dot);
  const std::optional<QString> rest = dot < 0 ? std::nullopt : std::optional<QString>(domain.mid(dot + 1));

  // Right provider name, wrong ending: "gmail.con" gives "gmail.com". The label must match
  // exactly, so the short "live" can take part here.
  if (rest && comMisspellings().contains(*rest)) {
    for (const QString &provider : majorEmailProviders()) {
      if (email_typo_detail::firstLabel(provider) == label) return suggestion(provider, EmailDomainTypoReason::nearProvider);
    }
  }
  // Right ending, label one edit away: "gmaol.com" gives "gmail.com". The length limit applies to
  // both the typed and the provider label.
  if (rest && *rest == u"com" && label.size() >= 5) {
    for (const QString &provider : majorEmailProviders()) {
      const QString providerLabel = email_typo_detail::firstLabel(provider);
      if (providerLabel.size() >= 5 && damerauLevenshtein(providerLabel, label) == 1) {
        return suggestion(provider, EmailDomainTypoReason::nearProvider);
      }
    }
  }
  // No dot at all: "gmailcom" is one insertion from "gmail.com". Whole domains are compared here,
  // so "livecom" also finds "live.com".
  if (!rest && domain.size() >= 5) {
    for (const QString &provider : majorEmailProviders()) {
      if (damerauLevenshtein(provider, domain) == 1) return suggestion(provider, EmailDomainTypoReason::nearProvider);
    }
  }
  return std::nullopt;
}

}  // namespace tavro
