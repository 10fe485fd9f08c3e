// The branch context after sign-in and restore: bound from the server's branch list and the site
// configuration, and restored from the workspace's stored copy before any request.
#include "tavrolinde_mobile/src/net/branches_client.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_store.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/workspaces.h"

namespace tavro {

namespace auth_branch_binding_detail {

constexpr qsizetype kBranchPageSize = 50;

// The default active branch, else the first active one, else the first.
const Branch &chooseBranch(const QList<Branch> &branches) {
  for (const Branch &branch : branches) {
    if (branch.isDefault && branch.isActive) return branch;
  }
  for (const Branch &branch : branches) {
    if (branch.isActive) return branch;
  }
  return branches.first();
}

LicenseGrade counterGrade(BranchLicenseGrade grade) {
  switch (grade) {
    case BranchLicenseGrade::b:
      return LicenseGrade::b;
    case BranchLicenseGrade::c:
      return LicenseGrade::c;
    case BranchLicenseGrade::a:
      break;
  }
  return LicenseGrade::a;
}

std::optional<QString> activeSlug(ProviderContainer &container) {
  return activeWorkspaceSlug(container.notifier(workspacesProvider).active());
}

}  // namespace auth_branch_binding_detail

void AuthNotifier::rehydrateBranchContext() {
  ProviderContainer &container = ref_.container();
  const std::optional<QString> slug = auth_branch_binding_detail::activeSlug(container);
  if (!slug) return;
  std::optional<BranchContext> stored;
  try {
    stored = container.read(branchContextStoreProvider)->read(*slug);
  } catch (...) {
    return;  // the database is not open yet
  }
  if (isRealBranch(stored)) container.set(branchContextProvider, stored);
}

QCoro::Task<void> AuthNotifier::bindBranchContext() {
  using namespace auth_branch_binding_detail;
  const auto alive = keepAlive();
  ProviderContainer &container = ref_.container();
  const std::optional<QString> slugAtStart = activeSlug(container);
  const std::shared_ptr<BranchesClient> client = container.read(branchesClientProvider);
  if (!client) co_return;
  const Result<BranchesPage, BranchesError> page = co_await client->listBranches(false);
  // Another shop (or none) became active meanwhile: this list is not its branches.
  if (!mounted() || activeSlug(container) != slugAtStart) co_return;
  if (page.isErr() || page.value().branches.isEmpty()) co_return;
  // The one page the server was asked for, even from a server that answers more.
  const Branch branch = chooseBranch(page.value().branches.mid(0, kBranchPageSize));

  // Only a bound branch lends its texts; the demonstration context's address is a placeholder.
  std::optional<BranchContext> previous = container.read(branchContextProvider);
  if (!isRealBranch(previous)) previous.reset();
  // Without a configuration (neither the server's answer nor a kept copy) the bound branch keeps what it
  // printed: the shop's name and numbers never give way to the built-in blank.
  std::optional<QString> header = previous ? previous->headerTitle : std::nullopt;
  std::optional<QString> footer = previous ? previous->footerText : std::nullopt;
  std::optional<QString> businessName = previous ? nullIfBlank(previous->businessName) : std::nullopt;
  std::optional<QString> bin = previous ? nullIfBlank(previous->bin) : std::nullopt;
  std::optional<QString> tin = previous ? nullIfBlank(previous->tin) : std::nullopt;

  std::optional<SiteConfig> config;
  try {
    config = co_await readFuture(ref_, siteConfigProvider);
  } catch (...) {
    config.reset();
  }
  if (!mounted() || activeSlug(container) != slugAtStart) co_return;
  // The built-in defaults stand for a failed read with nothing kept: they must not wipe the shop's texts.
  // The configuration is read after the sign-in made its session, so it is this session's answer (or the
  // shop's kept copy), never one asked for before anyone was signed in.
  if (config && !config->isFallback) {
    header = nullIfBlank(config->receiptHeader);
    footer = nullIfBlank(config->receiptFooter);
    businessName = nullIfBlank(config->businessName);
    bin = nullIfBlank(config->bin);
    tin = nullIfBlank(config->tin);
    if (!taxInvoiceClaimAllowed(bin, config->statutoryIdentityConfirmedAt, tin, config->vatPct)) {
      bin.reset();
      tin.reset();
      if (claimsTaxInvoice(header)) header.reset();
    }
  }

  BranchContext context;
  context.branchId = branch.id;
  context.businessName = businessName.value_or(QString());
  context.bin = bin.value_or(QString());
  context.tin = tin.value_or(QString());
  context.address = !branch.address.isEmpty() ? branch.address : previous ? previous->address : QString();
  context.licenseGrade = counterGrade(branch.licenseGrade);
  context.headerTitle = header;
  context.footerText = footer;
  if (!branch.name.isEmpty()) context.branchName = branch.name;
  container.set(branchContextProvider, context);

  if (slugAtStart && isRealBranch(context)) {
    try {
      container.read(branchContextStoreProvider)->save(*slugAtStart, context);
    } catch (...) {
      // Without the stored copy the next offline start shows the demonstration context until online.
    }
  }
}

}  // namespace tavro
