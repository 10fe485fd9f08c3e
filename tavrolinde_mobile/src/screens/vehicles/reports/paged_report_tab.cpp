/*
 * Runs the loading, drawing and scrolling that the paged report tabs share. load() takes a new
 * generation and starts run(), which awaits the derived tab's fetchPage() and lets only the latest
 * answer change the state. A reset answer replaces the rows and rebuilds the list through show();
 * a further page extends the filler, which calls makeRow() for rows as they are needed. Scrolling
 * near the end calls load() again with the stored cursor.
 */
#include "tavrolinde_mobile/src/screens/vehicles/reports/paged_report_tab_p.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tavro {

PagedReportTab::PagedReportTab(ProviderContainer &container, const QString &name, QWidget *parent)
    : VehicleReportTab(container, name, parent) {}

void PagedReportTab::start() { load(true); }

void PagedReportTab::load(bool reset, bool supersede) {
  if (loading_ && !supersede) return;
  // Raised before the client is looked up, so an answer in flight is dropped even when there is no
  // client for the new load.
  const int generation = ++generation_;
  loading_ = true;
  // With rows held, a refresh leaves this false and they stay on screen until the answer comes.
  if (reset && rowCount() == 0) initialLoading_ = true;
  std::shared_ptr<VehicleReports> client = reportsClient();
  if (!client) {
    loading_ = false;
    initialLoading_ = false;
    error_.reset();
    show();
    return;
  }
  if (initialLoading_ || !list_) {
    show();
  } else {
    placeProgress();
  }
  // Without a cursor a further load would fetch the first page again and append it, so
  // onScrolled() checks hasMore() first.
  std::optional<QString> cursor = reset ? std::nullopt : nextCursor_;
  fireAndForget(run(reset, generation, std::move(client), std::move(cursor)), QStringLiteral("vehicle-reports.page"));
}

QCoro::Task<void> PagedReportTab::run(bool reset, int generation, std::shared_ptr<VehicleReports> client,
                                      std::optional<QString> cursor) {
  const QPointer<PagedReportTab> self(this);
  PageAnswer answer = co_await fetchPage(std::move(client), std::move(cursor));
  if (!self || generation != generation_) co_return;
  loading_ = false;
  initialLoading_ = false;
  if (answer.error) {
    error_ = std::move(answer.error);
    show();
    co_return;
  }
  error_.reset();
  // Done only once a good answer is here, and before take(), which appends.
  if (reset) clearRows();
  nextCursor_ = answer.nextCursor;
  if (answer.take) answer.take();
  if (list_ && !reset) {
    // Takes the new total, not the number added: 30 rows and a page of 30 give 60.
    if (filler_) filler_->extend(rowCount());
    if (headerKey() != shownHeader_) refreshHeader();
    placeProgress();
  } else {
    show();
  }
}

int PagedReportTab::madeRows() const { return filler_ ? filler_->made() : 0; }

void PagedReportTab::show() {
  // The list going out is deleted later: until then its filler makes no row (a scroll or a resize would
  // otherwise make rows into the list that replaces it).
  if (filler_) filler_->reset(0, {});
  // These point into the outgoing list. While they are null, as in the loading and error views,
  // refreshHeader(), placeProgress() and onScrolled() do nothing.
  filler_ = nullptr;
  list_ = nullptr;
  header_ = nullptr;
  card_ = nullptr;
  empty_ = nullptr;
  progress_ = nullptr;
  columns_.clear();
  if (initialLoading_) {
    setBody(makeReportLoading(this));
    return;
  }
  if (error_) {
    const QPointer<PagedReportTab> self(this);
    setBody(makeReportErrorView([self] {
      if (self) self->load(true);
    }, this));
    return;
  }
  QWidget *inner = nullptr;
  auto *area = static_cast<QScrollArea *>(scrollingList(listColumn_, inner));
  header_ = new QWidget(inner);
  listColumn_->addWidget(header_);
  auto *headerColumn = new QVBoxLayout(header_);
  headerColumn->setContentsMargins(0, 0, 0, 0);
  headerColumn->setSpacing(12);
  fillHeader(header_, headerColumn);
  card_ = makeReportCard({}, inner);
  card_->setObjectName(rowsKey());
  listColumn_->addWidget(card_);
  progress_ = new QWidget(card_);
  progress_->setObjectName(objectName() + QStringLiteral("-more"));
  auto *progressLine = new QHBoxLayout(progress_);
  progressLine->setContentsMargins(0, 12, 0, 12);
  progressLine->addStretch(1);
  progressLine->addWidget(new ButtonSpinner(18, ColorToken::accent, progress_));
  progressLine->addStretch(1);
  addToReportCard(card_, progress_);
  listColumn_->addStretch(1);
  list_ = area;
  filler_ = new LazyRowFiller(area);
  const QPointer<PagedReportTab> self(this);
  connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [self] {
    if (self) self->onScrolled();
  });
  filler_->reset(rowCount(), [this](int index) { return makeRow(index); });
  // Needs list_, card_ and header_ set. It also records the header key, hides an empty card and
  // adds the empty panel.
  refreshHeader();
  placeProgress();
  setBody(area);
}

QWidget *PagedReportTab::makeRow(int index) {
  // Adds at most one column, so rows must be made in ascending order: row 49 ends column 0 and row
  // 50 opens column 1.
  if (index / kRowsPerColumn >= columns_.size()) {
    auto *column = new CardColumn(0, card_);
    // Before the progress line, which closes the card.
    static_cast<QVBoxLayout *>(card_->layout())->insertWidget(int(columns_.size()), column);
    columns_.append(column);
  }
  CardColumn *column = columns_.at(index / kRowsPerColumn);
  // The rule under the row before: every row but the last has one.
  if (index > 0) column->append(reportsDivider(column));
  auto *row = makeReportListRow(rowSetup(index), column);
  row->setObjectName(objectName() + QStringLiteral("-row-") + QString::number(index));
  column->append(row);
  return row;
}

QString PagedReportTab::headerKey() const { return QString::number(rowCount() > 0) + QLatin1Char('|') + headerState(); }

void PagedReportTab::refreshHeader() {
  if (!list_) return;
  shownHeader_ = headerKey();
  auto *fresh = new QWidget(header_->parentWidget());
  auto *headerColumn = new QVBoxLayout(fresh);
  headerColumn->setContentsMargins(0, 0, 0, 0);
  headerColumn->setSpacing(12);
  fillHeader(fresh, headerColumn);
  // replaceWidget() hands back the old layout item, which the caller must delete; the old widget
  // is not deleted with it.
  delete listColumn_->replaceWidget(header_, fresh);
  header_->hide();
  header_->deleteLater();
  header_ = fresh;
  const bool anyRows = rowCount() > 0;
  card_->setVisible(anyRows);
  if (empty_) {
    empty_->hide();
    empty_->deleteLater();
    empty_ = nullptr;
  }
  if (!anyRows) {
    empty_ = makeEmpty(header_->parentWidget());
    listColumn_->insertWidget(listColumn_->indexOf(card_) + 1, empty_);
  }
}

void PagedReportTab::placeProgress() {
  // With no rows held, the card that contains this line is hidden or not built.
  if (progress_) progress_->setVisible(loading_ && rowCount() > 0);
}

void PagedReportTab::onScrolled() {
  if (!list_ || !hasMore() || loading_) return;
  const QScrollBar *bar = list_->verticalScrollBar();
  // At a maximum of 2000 the next page is asked for from position 1761 on.
  if (bar->value() > bar->maximum() - kLoadMoreDistance) load(false);
}

}  // namespace tavro
