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
#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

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

// The writes and the scan, each sent at once. Each answers none when no workspace is active, and then sends
// nothing; a write the server kept reloads the list, the feed and every open detail.
bool canAskLicenseDocs(ProviderContainer &container);
QCoro::Task<std::optional<LicenseDocsResult<LicenseDocFile>>> fetchLicenseDocFile(ProviderContainer &container, QString id);
// Creates a document without an id, changes the one with it. A scan whose type is no media type throws
// before anything is sent.
QCoro::Task<std::optional<LicenseDocsResult<LicenseDoc>>> saveLicenseDoc(ProviderContainer &container, std::optional<QString> id,
                                                                        LicenseDocInput input,
                                                                        std::optional<LicenseDocUpload> upload);
// Under the PIN of the manager `managerUserId`, sent as its attestation hash.
QCoro::Task<std::optional<LicenseDocsResult<std::monostate>>> removeLicenseDoc(ProviderContainer &container, QString id,
                                                                              QString managerUserId, QString pin);

}  // namespace tavro
