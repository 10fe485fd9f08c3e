/*
 * Holds the reads and writes of licence documents and joins them through one counter. The three
 * read providers watch the counter and the client, so a bump or a change of workspace runs them
 * again; the list also watches the type filter. The two writes await the server's answer and bump
 * the counter only on success, which is what refreshes the screens. Failed reads are thrown, while
 * a write's refusal is returned in its result.
 */
#include "tavrolinde_mobile/src/state/license_docs.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include <memory>
#include <utility>

namespace tavro {

const StateProvider<int> licenseDocsCacheBumpProvider{QStringLiteral("licenseDocsCacheBumpProvider"),
                                                      [](Ref &) { return 0; }};

void bumpLicenseDocsCache(ProviderContainer &container) {
  // Counting up gives a new value each time, so watchers see a change even when two writes follow
  // each other; a flag already set would not show the second.
  container.update(licenseDocsCacheBumpProvider, [](int count) { return count + 1; });
}

const StateProvider<std::optional<LicenseDocType>> licenseDocsFilterProvider{
    QStringLiteral("licenseDocsFilterProvider"), [](Ref &) { return std::optional<LicenseDocType>(); }};

const FutureProvider<LicenseDocsSnapshot> licenseDocsListProvider{
    QStringLiteral("licenseDocsListProvider"),
    [](Ref ref) -> QCoro::Task<LicenseDocsSnapshot> {
      (void)ref.watch(licenseDocsCacheBumpProvider);
      // All the watches stand before the client check and the await, so they are registered even
      // when the read ends early, and signing in then runs it again.
      const std::optional<LicenseDocType> type = ref.watch(licenseDocsFilterProvider);
      const std::shared_ptr<LicenseDocsClient> client = ref.watch(licenseDocsClientProvider);
      if (!client) co_return LicenseDocsSnapshot{{}, true};
      LicenseDocsResult<LicenseDocsPage> page = co_await client->list(type);
      if (page.isErr()) throw ErrorValue(page.error());
      co_return LicenseDocsSnapshot{std::move(page.value()), false};
    },
    Lifetime::autoDispose};

const FutureProvider<LicenseExpiringSnapshot> licenseExpiringProvider{
    QStringLiteral("licenseExpiringProvider"),
    [](Ref ref) -> QCoro::Task<LicenseExpiringSnapshot> {
      (void)ref.watch(licenseDocsCacheBumpProvider);
      // The type filter is not watched here, so choosing a chip reloads the list but leaves this
      // feed alone.
      const std::shared_ptr<LicenseDocsClient> client = ref.watch(licenseDocsClientProvider);
      if (!client) co_return LicenseExpiringSnapshot{};
      LicenseDocsResult<LicenseExpiringFeed> feed = co_await client->expiring();
      if (feed.isErr()) throw ErrorValue(feed.error());
      // The value sits inside the result, so co_return would copy it without the explicit move.
      co_return std::move(feed.value());
    },
    Lifetime::autoDispose};

const FutureProviderFamily<LicenseDoc, QString> licenseDocDetailProvider{
    QStringLiteral("licenseDocDetailProvider"),
    [](Ref ref, QString id) -> QCoro::Task<LicenseDoc> {
      (void)ref.watch(licenseDocsCacheBumpProvider);
      const std::shared_ptr<LicenseDocsClient> client = ref.watch(licenseDocsClientProvider);
      // A single document has no empty form to show, so this throws where the list returns an
      // empty page.
      if (!client) throw ErrorValue(LicenseDocsError::missingWorkspace());
      LicenseDocsResult<LicenseDoc> doc = co_await client->get(std::move(id));
      if (doc.isErr()) throw ErrorValue(doc.error());
      co_return std::move(doc.value());
    },
    Lifetime::autoDispose};

bool canAskLicenseDocs(ProviderContainer &container) { return container.read(licenseDocsClientProvider) != nullptr; }

QCoro::Task<std::optional<LicenseDocsResult<LicenseDocFile>>> fetchLicenseDocFile(ProviderContainer &container, QString id) {
  const std::shared_ptr<LicenseDocsClient> client = container.read(licenseDocsClientProvider);
  if (!client) co_return std::nullopt;
  // The counter is left alone, because fetching a scan changes nothing that the other providers
  // show.
  co_return co_await client->fetchFile(std::move(id));
}

QCoro::Task<std::optional<LicenseDocsResult<LicenseDoc>>> saveLicenseDoc(ProviderContainer &container, std::optional<QString> id,
                                                                        LicenseDocInput input,
                                                                        std::optional<LicenseDocUpload> upload) {
  const std::shared_ptr<LicenseDocsClient> client = container.read(licenseDocsClientProvider);
  if (!client) co_return std::nullopt;
  // The task is named first and then awaited, which keeps the conditional's temporary out of the
  // co_await expression. Only the chosen branch is evaluated, so naming the same moves in both is
  // harmless.
  QCoro::Task<LicenseDocsResult<LicenseDoc>> saving =
      id ? client->update(std::move(*id), std::move(input), std::move(upload)) : client->create(std::move(input), std::move(upload));
  LicenseDocsResult<LicenseDoc> answer = co_await std::move(saving);
  // The container is used again after the await, so it must outlive the request. A refusal leaves
  // the counter as it was and nothing reloads.
  if (answer.isOk()) bumpLicenseDocsCache(container);
  co_return answer;
}

QCoro::Task<std::optional<LicenseDocsResult<std::monostate>>> removeLicenseDoc(ProviderContainer &container, QString id,
                                                                              QString managerUserId, QString pin) {
  const std::shared_ptr<LicenseDocsClient> client = container.read(licenseDocsClientProvider);
  if (!client) co_return std::nullopt;
  // Computed before the call below because that call moves the manager's id away. The client gets
  // this hash and the id, not the PIN itself.
  const QString hash = pinAttestationHash(managerUserId, pin);
  LicenseDocsResult<std::monostate> answer = co_await client->remove(std::move(id), hash, std::move(managerUserId));
  // Bumped before the answer is returned, so the reload is already under way or due when the
  // caller goes on.
  if (answer.isOk()) bumpLicenseDocsCache(container);
  co_return answer;
}

}  // namespace tavro
