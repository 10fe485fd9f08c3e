#include "tavrolinde_mobile/src/screens/inventory/variant_bulk_stock_screen_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/opening_stock.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// The whole number of a trimmed quantity text, or none.
std::optional<qint64> variantStockQty(const QString &text) {
  bool ok = false;
  const qint64 qty = trimText(text).toLongLong(&ok);
  return ok ? std::optional<qint64>(qty) : std::nullopt;
}

// The product id kept to the characters a row id may carry ("p:01/x" → "p01x").
QString variantStockIdPart(const QString &productId) {
  QString out;
  for (const QChar c : productId) {
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-') out.append(c);
  }
  return out;
}

EmptyState *variantStockPanel(const QString &key, const QString &title, const QString &message, QWidget *parent) {
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("layers");
  setup.title = title;
  setup.message = message;
  auto *panel = new EmptyState(setup, parent);
  panel->setObjectName(key);
  return panel;
}

}  // namespace

VariantBulkStockScreen::VariantBulkStockScreen(ProviderContainer &container, Router *router, QString variantGroupId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), groupId_(std::move(variantGroupId)) {
  setObjectName(QStringLiteral("variant-bulk-stock-screen"));
  // A form: the keys go into its first empty field as it opens, not to the view that scrolls it.
  keepPageTypingFocus(this);
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  auto *header = new BusinessPageHeader(QString(), QString(), {}, peripheryBackButton(router_, QStringLiteral("variant-bulk-back"), this), this);
  outer_->addWidget(header);
  TwoLanguageTexts words(bn);
  words.say([header](const QString &text) { header->titleLabel()->setText(text); }, "Bulk stock — variants", "বাল্ক স্টক — ভেরিয়েন্ট");
  if (!container_.read(isGadgetProvider)) {
    const auto notice = [this] {
      return variantStockPanel(QStringLiteral("variant-bulk-not-gadget"), trEnBn(bengali_, QStringLiteral("Gadget feature"), QStringLiteral("গ্যাজেট ফিচার")),
                               trEnBn(bengali_, QStringLiteral("Bulk opening-stock across variant siblings is available for electronics shops."),
                                      QStringLiteral("ভেরিয়েন্ট সিবলিং জুড়ে বাল্ক প্রাথমিক স্টক ইলেকট্রনিক্স দোকানের জন্য।")),
                               this);
    };
    QWidget *shown = notice();
    outer_->addWidget(shown, 1);
    // A language switched while the notice shows: it is told again in it.
    watchLocale(this, [this, words, notice, shown]() mutable {
      bengali_ = isBengaliContext(this);
      words.tellAgain(bengali_);
      QWidget *again = notice();
      delete outer_->replaceWidget(shown, again);
      shown->hide();
      shown->deleteLater();
      shown = again;
    });
    return;
  }
  buildBody();
  if (!siblings_) {
    // The local store opens after the screen: the group is read once it is ready.
    watch(this, container_, appDatabaseProvider, [this](const AsyncValue<std::shared_ptr<AppDatabase>> &value) {
      if (siblings_ || !readyAppDatabase(value)) return;
      buildBody();
    });
  }
  watch(this, container_, branchContextProvider, [this](const std::optional<BranchContext> &) { refresh(); });
  // A language switched while the form is open: it is made again in it with the batch number and every
  // quantity and cost as typed, where it was scrolled.
  watchLocale(this, [this, words] {
    bengali_ = isBengaliContext(this);
    words.tellAgain(bengali_);
    const QString batch = batchNo_ ? batchNo_->text() : QString();
    QHash<QString, std::pair<QString, QString>> typed;
    for (const Row &row : std::as_const(rows_)) typed.insert(row.product.id, {row.qty->text(), row.cost->text()});
    const int place = scrollPlaceOf(scrollAreaOf(body_));
    buildBody();
    if (batchNo_) batchNo_->setText(batch);
    for (const Row &row : std::as_const(rows_)) {
      const auto found = typed.constFind(row.product.id);
      if (found == typed.constEnd()) continue;
      row.qty->setText(found->first);
      row.cost->setText(found->second);
    }
    restoreScrollPlace(scrollAreaOf(body_), place);
  });
}

bool VariantBulkStockScreen::loadSiblings() {
  if (siblings_) return true;
  std::shared_ptr<CounterLookups> lookups;
  try {
    lookups = container_.read(counterLookupsProvider);
  } catch (const StateError &) {
    return false;
  }
  if (!lookups) return false;
  siblings_ = lookups->siblingsInVariantGroup(groupId_);
  return true;
}

void VariantBulkStockScreen::buildBody() {
  const bool bn = bengali_;
  loadSiblings();
  if (body_) {
    outer_->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  rows_.clear();
  batchNo_ = nullptr;
  branch_ = nullptr;
  submit_ = nullptr;
  spinner_ = nullptr;
  if (!siblings_ || siblings_->isEmpty()) {
    body_ = variantStockPanel(QStringLiteral("variant-bulk-no-group"), trEnBn(bn, QStringLiteral("No variant group"), QStringLiteral("কোনো ভেরিয়েন্ট গ্রুপ নেই")),
                              trEnBn(bn, QStringLiteral("Open this screen from a product that belongs to a variant group."),
                                     QStringLiteral("একটি ভেরিয়েন্ট গ্রুপের অন্তর্ভুক্ত পণ্য থেকে এই স্ক্রিন খুলুন।")),
                              this);
    outer_->addWidget(body_, 1);
    return;
  }
  body_ = new QWidget(this);
  auto *bodyColumn = new QVBoxLayout(body_);
  bodyColumn->setContentsMargins(0, 0, 0, 0);
  bodyColumn->setSpacing(0);
  QVBoxLayout *column = nullptr;
  QScrollArea *scroll = peripheryScrollColumn(body_, column, 820);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);
  column->addWidget(peripheryTintedBox(
      QStringLiteral("variant-bulk-info"),
      trEnBn(bn, QStringLiteral("Enter a quantity and unit cost for each variant. Items with no quantity are skipped. Gadgets don't expire, so no expiry is needed."),
             QStringLiteral("প্রতিটি ভেরিয়েন্টের জন্য পরিমাণ ও ইউনিট খরচ দিন। পরিমাণ না থাকা আইটেম বাদ যাবে। গ্যাজেটের মেয়াদ শেষ হয় না, তাই মেয়াদের প্রয়োজন নেই।")),
      ColorToken::infoStrong, ColorToken::infoSubtle, scroll, QStringLiteral("info-circle")));
  batchNo_ = stockEntryInput(QStringLiteral("variant-bulk-batch-no"), scroll);
  batchNo_->setMaxLength(64);
  batchNo_->setInputMethodHints(Qt::ImhPreferUppercase);
  column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Batch / lot no. (optional)"), QStringLiteral("ব্যাচ / লট নম্বর (ঐচ্ছিক)")), batchNo_, scroll));
  branch_ = stockEntryInput(QStringLiteral("variant-bulk-branch"), scroll);
  branch_->setReadOnly(true);
  branch_->setFocusPolicy(Qt::NoFocus);
  column->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Branch (optional)"), QStringLiteral("শাখা (ঐচ্ছিক)")), branch_, scroll));
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  const QString locale = workspace && !workspace->locale.isEmpty() ? workspace->locale : QStringLiteral("en");
  for (const Product &product : *siblings_) column->addWidget(variantRow(product, locale, scroll));
  column->addStretch(1);
  bodyColumn->addWidget(scroll, 1);

  auto *bar = new QWidget(body_);
  auto *barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(16, 8, 16, 12);
  submit_ = new QPushButton(themedIcon(QStringLiteral("box-seam"), ColorToken::accentFg, bar), QString(), bar);
  submit_->setObjectName(QStringLiteral("variant-bulk-submit"));
  submit_->setProperty("variant", QStringLiteral("filled"));
  submit_->setMinimumHeight(44);
  spinner_ = new ButtonSpinner(16, std::nullopt, submit_);
  spinner_->hide();
  const QPointer<VariantBulkStockScreen> self(this);
  connect(submit_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->submit(), QStringLiteral("variant-bulk-submit"));
  });
  barRow->addWidget(submit_);
  bodyColumn->addWidget(bar);
  outer_->addWidget(body_, 1);
  refresh();
}

QWidget *VariantBulkStockScreen::variantRow(const Product &product, const QString &locale, QWidget *parent) {
  const bool bn = bengali_;
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("variant-bulk-row-") + product.id);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  QString title = trimText(product.variantLabel.value_or(QString()));
  if (title.isEmpty()) {
    title = locale.startsWith(QLatin1String("bn")) && product.nameBn && !product.nameBn->isEmpty() ? *product.nameBn : product.name;
  }
  QLabel *name = peripheryLabel(title, ColorToken::fg, card, 600);
  name->setWordWrap(true);
  name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
  name->setObjectName(QStringLiteral("variant-bulk-title-") + product.id);
  column->addWidget(name);
  QLabel *sku = peripheryLabel(QStringLiteral("SKU ") + product.sku, ColorToken::fgMuted, card);
  column->addWidget(sku);
  Row row{product, stockEntryInput(QStringLiteral("variant-bulk-qty-") + product.id, card),
          stockEntryInput(QStringLiteral("variant-bulk-cost-") + product.id, card)};
  row.qty->setInputMethodHints(Qt::ImhDigitsOnly);
  installTextInputFilter(row.qty, digitsInputRule(7));
  row.cost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  connect(row.qty, &QLineEdit::textChanged, this, [this] { refresh(); });
  auto *fields = new QHBoxLayout;
  fields->setSpacing(12);
  fields->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")), row.qty, card), 1);
  fields->addWidget(stockEntryLabelled(trEnBn(bn, QStringLiteral("Unit cost (%1)"), QStringLiteral("ইউনিট খরচ (%1)")).arg(sessionCurrencySymbol(bn)),
                                       row.cost, card),
                    1);
  column->addLayout(fields);
  rows_.append(row);
  return card;
}

int VariantBulkStockScreen::stagedCount() const {
  int staged = 0;
  for (const Row &row : rows_) {
    const std::optional<qint64> qty = variantStockQty(row.qty->text());
    if (qty && *qty > 0) ++staged;
  }
  return staged;
}

void VariantBulkStockScreen::refresh() {
  if (!submit_) return;
  const bool bn = bengali_;
  if (branch_) {
    const std::optional<BranchContext> branch = container_.read(branchContextProvider);
    QString shown;
    if (branch && branch->branchName && !trimText(*branch->branchName).isEmpty()) {
      shown = *branch->branchName;
    } else if (branch && !branch->branchId.isEmpty()) {
      shown = branch->branchId;
    } else {
      shown = trEnBn(bn, QStringLiteral("All branches"), QStringLiteral("সব শাখা"));
    }
    branch_->setText(shown);
  }
  const int staged = stagedCount();
  if (submitting_) {
    submit_->setText(trEnBn(bn, QStringLiteral("Adding stock…"), QStringLiteral("স্টক যোগ হচ্ছে…")));
  } else {
    submit_->setText(bn ? QString::number(staged) + QStringLiteral("টি ভেরিয়েন্টের স্টক যোগ করুন")
                        : QStringLiteral("Add stock for %1 variant(s)").arg(staged));
  }
  submit_->setIcon(submitting_ ? QIcon() : themedIcon(QStringLiteral("box-seam"), ColorToken::accentFg, submit_));
  submit_->setEnabled(!submitting_ && staged > 0);
  spinner_->setVisible(submitting_);
  if (submitting_) {
    const int textWidth = submit_->fontMetrics().horizontalAdvance(submit_->text());
    spinner_->move(std::max(8, (submit_->width() - textWidth) / 2 - spinner_->width() - 8), (submit_->height() - spinner_->height()) / 2);
  }
  batchNo_->setEnabled(!submitting_);
  for (const Row &row : std::as_const(rows_)) {
    row.qty->setEnabled(!submitting_);
    row.cost->setEnabled(!submitting_);
  }
}

QCoro::Task<void> VariantBulkStockScreen::submit() {
  if (submitting_ || !submit_) co_return;
  const bool bn = bengali_;
  const QPointer<VariantBulkStockScreen> self(this);
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(window());
  const ViraroziColors &colors = ViraroziColors::of(this);
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  if (!api) {
    showAppSnackBarVia(messenger, colors, trEnBn(bn, QStringLiteral("Offline — adding stock needs a connection."),
                                                 QStringLiteral("অফলাইন — স্টক যোগ করতে সংযোগ প্রয়োজন।")));
    co_return;
  }
  const QString batchNo = trimText(batchNo_->text());
  const qint64 now = container_.read(clockProvider)->nowMicros();
  QList<VariantStockImportRow> rows;
  QHash<QString, SentRow> sending;
  for (const Row &row : std::as_const(rows_)) {
    const std::optional<qint64> qty = variantStockQty(row.qty->text());
    if (!qty || *qty <= 0) continue;
    const QString costText = trimText(row.cost->text());
    VariantStockImportRow out;
    out.sku = row.product.sku;
    out.name = row.product.name;
    out.qty = *qty;
    out.mrpPaisa = row.product.mrpMinor.minor();
    if (!costText.isEmpty()) out.unitCostPaisa = takaInputToPaisa(costText);
    if (!batchNo.isEmpty()) out.batchNo = batchNo;
    // The same row as last sent keeps its id, so the server knows it again.
    const auto last = sent_.constFind(row.product.id);
    if (last != sent_.constEnd() && last->qty == *qty && last->cost == costText && last->batchNo == batchNo) {
      out.clientRowId = last->clientRowId;
    } else {
      out.clientRowId = QStringLiteral("vbs_") + QString::number(now) + QLatin1Char('_') + variantStockIdPart(row.product.id);
    }
    sending.insert(row.product.id, SentRow{*qty, costText, batchNo, out.clientRowId});
    rows.append(std::move(out));
  }
  if (rows.isEmpty()) {
    showAppSnackBarVia(messenger, colors, trEnBn(bn, QStringLiteral("Enter a quantity for at least one variant."),
                                                 QStringLiteral("অন্তত একটি ভেরিয়েন্টের জন্য পরিমাণ দিন।")));
    co_return;
  }
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  const std::optional<QString> branchId = branch && !branch->branchId.isEmpty() ? std::optional<QString>(branch->branchId) : std::nullopt;
  // Ids are kept from the moment they are sent: an answer that never comes may still have been applied.
  for (auto it = sending.constBegin(); it != sending.constEnd(); ++it) sent_.insert(it.key(), it.value());
  submitting_ = true;
  refresh();
  const Result<VariantStockImportCounts, AuthApiError> answer = co_await importVariantStock(api, branchId, rows);
  if (!self) co_return;
  submitting_ = false;
  refresh();
  if (!answer.isOk()) {
    showAppSnackBarVia(messenger, colors, answer.error().message());
    co_return;
  }
  const VariantStockImportCounts counts = answer.value();
  showAppSnackBarVia(messenger, colors,
                     bn ? QStringLiteral("%1টি যোগ · %2টি আগেই ছিল · %3টি ব্যর্থ").arg(counts.added).arg(counts.alreadyAdded).arg(counts.failed)
                        : QStringLiteral("%1 added · %2 already added · %3 failed").arg(counts.added).arg(counts.alreadyAdded).arg(counts.failed));
  if (counts.failed > 0) co_return;
  QPointer<Router> router = router_;
  QTimer::singleShot(0, router, [router] {
    if (!router) return;
    if (router->canPop()) {
      router->pop();
    } else {
      router->go(QStringLiteral("/home/inventory"));
    }
  });
}

}  // namespace tavro
