/*
 * Loads products page by page, stages price edits against the loaded rows and saves them in one
 * request. Each method copies the state, changes the copy and sets it whole; after a wait it
 * copies the state afresh, so what changed meanwhile is kept. refresh raises generation_, and a
 * page answer that finds a newer number is dropped. stageEdit reduces an edit to its real changes,
 * saveAll sends what is staged, unstages what was confirmed and ends with a refresh.
 */
#include "tavrolinde_mobile/src/state/bulk_price_list.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QSet>

namespace tavro {

namespace {

template <class T>
std::optional<T> changedValue(const std::optional<T> &wanted, const std::optional<T> &current) {
  // An absent wanted value means the field was not touched; 0 or false is present and counts as a
  // value. With 5000 in the row, a wanted 5000 gives nothing and 5200 gives 5200; when the row has
  // no value, any wanted one is a change.
  if (!wanted || wanted == current) return std::nullopt;
  return wanted;
}

}  // namespace

BulkPriceEdit effectiveBulkPriceEdit(const BulkPriceRow &row, const BulkPriceEdit &edit) {
  const auto hasText = [](const std::optional<QString> &text) { return text && !text->isEmpty(); };
  BulkPriceEdit effective;
  effective.unitPriceMinor = changedValue(edit.unitPriceMinor, row.unitPriceMinor);
  // Clearing wins over a new value: with the flag set, a compare-at price in the same edit is
  // ignored. Brand, category and warranty follow the same rule.
  effective.clearCompareAt = edit.clearCompareAt && row.compareAtPriceMinor.has_value();
  if (!edit.clearCompareAt) effective.compareAtPriceMinor = changedValue(edit.compareAtPriceMinor, row.compareAtPriceMinor);
  effective.clearBrand = edit.clearBrand && hasText(row.brand);
  if (!edit.clearBrand) effective.brand = changedValue(edit.brand, row.brand);
  effective.clearCategory = edit.clearCategory && hasText(row.category);
  if (!edit.clearCategory) effective.category = changedValue(edit.category, row.category);
  effective.clearWarranty = edit.clearWarranty && row.warrantyDays.has_value();
  if (!edit.clearWarranty) effective.warrantyDays = changedValue(edit.warrantyDays, row.warrantyDays);
  effective.listed = changedValue(edit.listed, std::optional<bool>(row.listed));
  effective.status = changedValue(edit.status, std::optional<QString>(row.status));
  return effective;
}

QCoro::Task<void> BulkPriceListController::refresh(bool preserveOutcomes) {
  // Held across the co_await, since members are still used after it.
  const auto alive = keepAlive();
  const std::shared_ptr<BulkPricesClient> client = ref_.read(bulkPricesClientProvider);
  if (!client) {
    BulkPriceListState next = state();
    next.loading = false;
    next.error = BulkPriceError::missingWorkspace();
    setState(std::move(next));
    co_return;
  }
  const quint64 generation = ++generation_;
  BulkPriceListState loading = state();
  loading.loading = true;
  loading.error.reset();
  setState(loading);
  const BulkPriceResult<BulkPricePage> answer = co_await client->fetchPage(loading.query);
  // With two refreshes out as generations 1 and 2, the answer to 1 finds generation_ at 2 and is
  // dropped. It leaves the loading flag alone, because the newer refresh is still running and
  // clears it.
  if (!mounted() || generation != generation_) co_return;
  BulkPriceListState next = state();
  next.loading = false;
  if (answer.isErr()) {
    next.error = answer.error();
    setState(std::move(next));
    co_return;
  }
  const BulkPricePage &page = answer.value();
  next.rows = page.rows;
  next.columns = page.columns;
  next.canViewCost = page.canViewCost;
  next.hasMore = page.hasMore;
  next.cursor = page.nextCursor;
  next.error.reset();
  if (!preserveOutcomes) next.outcomes.clear();
  setState(std::move(next));
}

QCoro::Task<void> BulkPriceListController::loadMore() {
  const auto alive = keepAlive();
  const std::shared_ptr<BulkPricesClient> client = ref_.read(bulkPricesClientProvider);
  if (!client || !state().cursor || state().loadingMore) co_return;
  const quint64 generation = generation_;
  BulkPriceListState loading = state();
  loading.loadingMore = true;
  setState(loading);
  const BulkPriceResult<BulkPricePage> answer = co_await client->fetchPage(loading.query, loading.cursor);
  if (!mounted()) co_return;
  BulkPriceListState next = state();
  // Cleared even when the answer is outdated: refresh never resets this flag, and left true it
  // would stop every later loadMore at the guard above.
  next.loadingMore = false;
  if (generation != generation_) {
    setState(std::move(next));
    co_return;
  }
  // The cursor stays as it was, so the next call asks for the same page again.
  if (answer.isErr()) {
    next.error = answer.error();
    setState(std::move(next));
    co_return;
  }
  const BulkPricePage &page = answer.value();
  for (const BulkPriceRow &row : page.rows) {
    // Pages may overlap when products shift between requests; a row already loaded keeps its place
    // and values.
    const bool loaded = std::any_of(next.rows.cbegin(), next.rows.cend(),
                                    [&row](const BulkPriceRow &existing) { return existing.id == row.id; });
    if (!loaded) next.rows.append(row);
  }
  next.cursor = page.nextCursor;
  next.hasMore = page.hasMore;
  setState(std::move(next));
}

void BulkPriceListController::setQuery(const QString &text) {
  if (text == state().query) return;
  BulkPriceListState next = state();
  next.query = text;
  // Must be set before refresh runs, which takes the query from the state.
  setState(std::move(next));
  fireAndForget(refresh(), QStringLiteral("bulk_prices.query"));
}

std::optional<BulkPriceRow> BulkPriceListController::rowFor(const QString &productId) const {
  for (const BulkPriceRow &row : state().rows) {
    if (row.id == productId) return row;
  }
  return std::nullopt;
}

void BulkPriceListController::stageEdit(const QString &productId, const BulkPriceEdit &edit) {
  const std::optional<BulkPriceRow> row = rowFor(productId);
  if (!row) return;
  const BulkPriceEdit effective = effectiveBulkPriceEdit(*row, edit);
  BulkPriceListState next = state();
  if (effective.isEmpty()) {
    next.pending.remove(productId);
  } else {
    next.pending.set(productId, effective);
  }
  // An earlier refusal was about the former edit, so it goes even when the product stays staged.
  next.outcomes.remove(productId);
  setState(std::move(next));
}

void BulkPriceListController::discardAll() {
  BulkPriceListState next = state();
  next.pending = {};
  next.outcomes.clear();
  next.lastResult.reset();
  setState(std::move(next));
}

QCoro::Task<BulkPriceResult<BulkPriceSaveResult>> BulkPriceListController::saveAll(QString managerPinHash,
                                                                                   QString managerUserId) {
  const auto alive = keepAlive();
  const std::shared_ptr<BulkPricesClient> client = ref_.read(bulkPricesClientProvider);
  if (!client) co_return Err(BulkPriceError::missingWorkspace());
  BulkPriceListState saving = state();
  saving.saving = true;
  saving.error.reset();
  setState(saving);
  const BulkPriceResult<BulkPriceSaveResult> answer =
      co_await client->saveEdits(saving.pending, std::move(managerPinHash), std::move(managerUserId));
  if (!mounted()) co_return answer;
  BulkPriceListState next = state();
  next.saving = false;
  // A failed request unstages nothing, so the same edits can be sent again.
  if (answer.isErr()) {
    next.error = answer.error();
    setState(std::move(next));
    co_return answer;
  }
  const BulkPriceSaveResult &result = answer.value();
  QHash<QString, BulkPriceOutcome> refused;
  QSet<QString> confirmed;
  for (const BulkPriceOutcome &outcome : result.outcomes) {
    if (outcome.ok) {
      confirmed.insert(outcome.productId);
    } else {
      refused.insert(outcome.productId, outcome);
    }
  }
  QHash<QString, const BulkPriceEdit *> sent;
  for (const auto &[productId, edit] : saving.pending.entries()) {
    if (confirmed.contains(productId)) sent.insert(productId, &edit);
  }
  // An edit staged again while the request was out was not sent: it stays staged for the next save.
  next.pending.removeWhere([&sent](const QString &productId, const BulkPriceEdit &edit) {
    // Null for a product that was refused or not mentioned in the answer, which therefore stays
    // staged. If 5000 was sent and confirmed but 5200 was staged meanwhile, the two edits differ
    // and 5200 stays.
    const BulkPriceEdit *out = sent.value(productId);
    return out && *out == edit;
  });
  next.outcomes = std::move(refused);
  next.lastResult = result;
  setState(std::move(next));
  // Passing true keeps the refusals just stored. A failed reload shows up in the state's error,
  // while the caller still gets the answer of the save.
  co_await refresh(true);
  co_return answer;
}

const StateNotifierProvider<BulkPriceListController> bulkPriceListControllerProvider{
    QStringLiteral("bulkPriceListControllerProvider"),
    [](Ref &ref) { return std::make_shared<BulkPriceListController>(ref); }, Lifetime::autoDispose};

}  // namespace tavro
