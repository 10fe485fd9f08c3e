// The DNS instructions under a custom hostname that is not live yet: the claim record when the server asks
// for proof, the four steps with the CNAME record to create, the manual records of the last check and the
// failed note. The view only shows; copying goes back through the page's copy action.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/domain_validation_records.h"

#include <QString>

#include <optional>

namespace tavro {

// The record name to type at the DNS provider for `hostname`: the labels in front of the registrable domain
// (the last two labels, or three under a known two-label public suffix such as "com.bd" or "co.uk"), or
// "@" for the registrable domain itself.
QString dnsRecordNameFor(const QString &hostname);

struct DomainClaimRecord {
  QString name;
  QString value;
  bool operator==(const DomainClaimRecord &) const = default;
};

struct DomainDnsStepsInput {
  QString hostname;
  QString target;  // the CNAME target
  bool failed = false;
  DomainCopyAction copy;  // none: no copy buttons
  std::optional<DomainValidation> validation;
  std::optional<DomainClaimRecord> claim;
  bool showClaim = false;  // the claim record as the required first step
};

}  // namespace tavro
