// "/home/settings/domains": the shop's own hostnames for its public website, beside the canonical address
// every workspace has. An owner or admin adds a hostname (two count against the limit), asks the server to
// check its DNS and ownership, removes one after a confirmation and copies the DNS values; the steps under
// each hostname that is not live yet say what to publish. The list lives in customDomainsProvider; what the
// last checks answered (records to publish, claims asked for) lives here as long as the page is shown.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavro {

// The example texts of a vertical: its noun ("pharmacy", "shop", "store", "dealership"), a three-label
// example hostname ("www.mypharmacy.com"), an example bare domain under the commercial bd zone
// ("mypharmacy.com.bd") and that zone (".com.bd").
struct CustomDomainExamples {
  QString noun;
  QString hostname;
  QString bareDomain;
  QString zone;
};
CustomDomainExamples customDomainExamplesFor(BusinessVertical vertical);

// The hostname a typed text stands for: trimmed and lower-cased, without a leading "http://" or "https://",
// trailing slashes and anything from the first remaining slash. Nothing else changes (a port, a trailing dot
// or a space inside stay, for the rules to refuse).
QString normalizeCustomHost(const QString &text);
// None when the normalised `host` may be sent, else the message to show.
std::optional<QString> validateCustomHost(const QString &host, const QString &canonicalSuffix, const CustomDomainExamples &examples,
                                          bool bn);
// The notice under a hostname that is not connected yet and will be dropped at `expiresAt` (Unix seconds).
QString customDomainExpiryNotice(qint64 expiresAt, const QDateTime &now, bool bn);

}  // namespace tavro
