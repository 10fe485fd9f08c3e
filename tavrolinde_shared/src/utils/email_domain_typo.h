// A narrow check for a mistyped e-mail domain at sign-up: a listed misspelling, or one edit away from one of
// six major webmail providers. A mistyped domain never bounces, so the verification mail would silently go
// to someone else; the sign-up form offers the corrected address instead.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace tavro {

enum class EmailDomainTypoReason {
  knownTypo,     // "known-typo": the domain is a listed misspelling
  nearProvider,  // "near-provider": the domain is one edit away from a major provider
};

// "known-typo" or "near-provider".
QString emailDomainTypoReasonCode(EmailDomainTypoReason reason);

struct EmailDomainSuggestion {
  // The domain as the check cleaned it: lower case, trailing dots removed.
  QString typedDomain;
  QString suggestedDomain;
  // The part before the last at sign as typed, "@", and the corrected domain.
  QString suggestedEmail;
  EmailDomainTypoReason reason = EmailDomainTypoReason::knownTypo;

  // "EmailDomainSuggestion(typedDomain: …, suggestedDomain: …, suggestedEmail: …, reason: known-typo)".
  QString toString() const;

  bool operator==(const EmailDomainSuggestion &other) const = default;
};

// The corrected address when the typed one's domain looks like a typo of a major provider; otherwise
// nothing (also for anything that is not an address at all).
std::optional<EmailDomainSuggestion> suggestEmailDomain(QStringView address);

// The optimal string alignment distance over UTF-16 code units, cut off at 2 (2 means two or more edits).
int damerauLevenshtein(QStringView a, QStringView b);

// The fixed tables, all lower case, in table order (for tests and for anyone who needs to show them).
const QStringList &majorEmailProviders();
const QStringList &knownGoodEmailDomains();
// Pairs of a misspelt domain and its provider.
const QList<std::pair<QString, QString>> &knownEmailDomainTypos();
const QStringList &comMisspellings();

}  // namespace tavro
