/*
 * Gives a past sale's receipt out again, on paper or as a message. The reprint path picks a
 * letterhead with resolveOriginatingBranch, from the current branch and the branch list held by
 * the container, and hands it to the print dialog with the sale. The button asks for the branch
 * list and the site config when it is built, and a press works with whatever has arrived by then.
 * The sharing path fills the WhatsApp receipt while the widget is being built, and gives the
 * e-mail button just the sale's id.
 */
#include "tavrolinde_mobile/src/screens/sales/sale_receipt_actions.h"
#include "tavrolinde_mobile/src/screens/sales/sale_receipt_actions_p.h"

#include "tavrolinde_mobile/src/widgets/receipt_share_buttons.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_mobile/src/state/sale_share.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

namespace {

LicenseGrade receiptGradeOf(BranchLicenseGrade grade) {
  switch (grade) {
    case BranchLicenseGrade::a: return LicenseGrade::a;
    case BranchLicenseGrade::b: return LicenseGrade::b;
    case BranchLicenseGrade::c: return LicenseGrade::c;
  }
  return LicenseGrade::a;
}

// Shared by the constructor's watch and the read in reprint(): both must use the same query, or
// the press would look at a list that nobody had loaded.
const BranchesQuery kReprintBranches{false, 50};

}  // namespace

std::optional<BranchContext> resolveOriginatingBranch(const std::optional<BranchContext> &current,
                                                      const std::optional<QString> &saleBranchId,
                                                      const QList<Branch> &branches) {
  if (!saleBranchId || saleBranchId->isEmpty()) return current;
  if (current && current->branchId == *saleBranchId) return current;
  const auto found = std::find_if(branches.cbegin(), branches.cend(), [&](const Branch &b) { return b.id == *saleBranchId; });
  if (found == branches.cend()) return current;
  // Say the current branch is b1 and the sale is from b2, listed with grade b and no address: the
  // result has b2's id and grade b, with b1's address, name and tax numbers. With no current
  // branch, the name comes from the list and the tax numbers stay empty.
  BranchContext context;
  context.branchId = found->id;
  context.businessName = current && !current->businessName.isEmpty() ? current->businessName : found->name;
  context.bin = current ? current->bin : QString();
  context.tin = current ? current->tin : QString();
  context.address = !found->address.isEmpty() ? found->address : (current ? current->address : QString());
  context.licenseGrade = receiptGradeOf(found->licenseGrade);
  context.headerTitle = current ? current->headerTitle : std::nullopt;
  return context;
}

SaleReprintButton::SaleReprintButton(ProviderContainer &container, SaleDetail detail, QWidget *parent)
    : QPushButton(parent), container_(container), detail_(std::move(detail)) {
  setObjectName(QStringLiteral("sale-reprint-button"));
  setText(trEnBn(parent ? parent : this, QStringLiteral("Reprint receipt"), QStringLiteral("রসিদ পুনরায় ছাপুন")));
  setIcon(themedIcon(QStringLiteral("printer"), ColorToken::fg, parent ? parent : this));
  setProperty("variant", QStringLiteral("outlined"));
  setMinimumHeight(48);
  setCursor(Qt::PointingHandCursor);
  // Both are at hand when the button is pressed.
  watch(this, container_, branchesListProvider(kReprintBranches), [](const auto &) {});
  watch(this, container_, siteConfigProvider, [](const auto &) {});
  connect(this, &QPushButton::clicked, this, [this] {
    if (busy_) return;
    fireAndForget(reprint(), QStringLiteral("sale-reprint"));
  });
}

QCoro::Task<void> SaleReprintButton::reprint() {
  QPointer<SaleReprintButton> self(this);
  busy_ = true;
  setEnabled(false);
  // Frees the button on each way out of the coroutine, an exception included. It holds a QPointer
  // because the button may be destroyed while the dialog is open.
  struct Release {
    QPointer<SaleReprintButton> button;
    ~Release() {
      if (!button) return;
      button->busy_ = false;
      button->setEnabled(true);
    }
  } release{self};
  // Read as it stands, without waiting: if the list has not loaded, an empty one is passed and the
  // current letterhead is used.
  const AsyncValue<BranchesSnapshot> branches = container_.read(branchesListProvider(kReprintBranches));
  const std::optional<BranchContext> branch = resolveOriginatingBranch(
      container_.read(branchContextProvider), detail_.sale.branchId,
      branches.hasValue() ? branches.value().branches : QList<Branch>());
  const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
  std::optional<QString> whatsApp;
  if (config.hasValue()) whatsApp = config.value().whatsappWaMeNumber;
  // A number of blanks counts as no number, so the dialog gets nullopt instead of an empty text.
  if (whatsApp && whatsApp->trimmed().isEmpty()) whatsApp.reset();
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  QCoro::Task<void> dialog =
      showSaleReprintDialog(this, branch, detail_, canonicalLanguageCode(locale()), container_.read(pharmacistSessionProvider),
                            workspace ? workspace->slug : QString(), whatsApp, saleReprintFactsOf(container_, detail_));
  co_await std::move(dialog);
  if (!self) co_return;
}

SaleShareActions::SaleShareActions(ProviderContainer &container, const SaleDetail &detail, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("sale-share-actions"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const std::optional<BranchContext> branch = container.read(branchContextProvider);
  WhatsAppReceiptInput input;
  // No current branch gives nullopt here, which leaves the brand name as the heading.
  input.shopName = businessNameOrBrand(branch ? std::optional<QString>(branch->businessName) : std::nullopt,
                                       container.read(brandNameProvider));
  input.saleNo = detail.sale.saleNo;
  input.cart = cartFromSaleDetail(detail, saleReprintFactsOf(container, detail));
  input.payments = paymentsFromSaleDetail(detail);
  input.createdAt = detail.sale.createdAt;
  input.languageCode = canonicalLanguageCode((parent ? parent : this)->locale());
  input.isPharmacy = !container.read(isNonViraroziProvider);
  // Copied out because detail is a reference that need not outlive the constructor, while the
  // resolver below can be called later.
  const QString saleId = detail.sale.id;
  input.invoiceLink = saleInvoiceLinkReader(container, saleId);
  column->addWidget(makeWhatsAppReceiptButton(container, std::move(input), false, this));
  // A past sale already has its id, so the resolver answers at once and waits for nothing.
  TextResolver id = [saleId]() -> QCoro::Task<std::optional<QString>> { co_return saleId; };
  column->addWidget(makeEmailReceiptButton(container, std::move(id), std::nullopt, false, this));
}

}  // namespace tavro
