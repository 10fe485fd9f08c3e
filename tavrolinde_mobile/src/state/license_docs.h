// The licence documents screens' state: the list (optionally of one type), the documents that have expired
// or expire within 60 days, one document in detail, the type filter of the list, and a refresh counter that
// reloads all three at once after a document is created, changed or deleted.
//
// Signed out, the list is an empty page with the mock mark, the feed is empty and a detail fails with "No
// active workspace". With a client every failed read is the provider's error (an ErrorValue of the
// LicenseDocsError): an error must never read as "no licence expires".
#pragma once

#include "tavrolinde_mobile/src/net/license_docs_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

#include <optional>

namespace tavro {

struct LicenseDocsSnapshot {
  LicenseDocsPage page;
  bool isMock = false;  // not read: the page is empty
  bool operator==(const LicenseDocsSnapshot &) const = default;
};

using LicenseExpiringSnapshot = LicenseExpiringFeed;

// Only ever grows by one; lasts for the run.
extern const StateProvider<int> licenseDocsCacheBumpProvider;
// Reloads the list, the feed and every open detail.
void bumpLicenseDocsCache(ProviderContainer &container);

// The list's type chips: none for all types. Lasts for the run.
extern const StateProvider<std::optional<LicenseDocType>> licenseDocsFilterProvider;

extern const FutureProvider<LicenseDocsSnapshot> licenseDocsListProvider;
extern const FutureProvider<LicenseExpiringSnapshot> licenseExpiringProvider;
// Keyed by the document id.
extern const FutureProviderFamily<LicenseDoc, QString> licenseDocDetailProvider;

}  // namespace tavro
