#include "tavrolinde_mobile/src/screens/trade_in/trade_in_paged_list_p.h"

#include "tavrolinde_mobile/src/widgets/card_column.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace tavro {

TradeInPagedList::TradeInPagedList(const QString &key, ColorToken rule, int loadMoreDistance, MakeRow make, std::function<void()> nearEnd,
                                   QWidget *parent)
    : QScrollArea(parent), rule_(rule), loadMoreDistance_(loadMoreDistance), make_(std::move(make)), nearEnd_(std::move(nearEnd)) {
  setObjectName(key + QStringLiteral("-list"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  holder_ = new TonePanel(ColorToken::bg, std::nullopt, 0, this);
  column_ = new QVBoxLayout(holder_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  rows_ = new QWidget(holder_);
  rowsColumn_ = new QVBoxLayout(rows_);
  rowsColumn_->setContentsMargins(0, 0, 0, 0);
  rowsColumn_->setSpacing(0);
  column_->addWidget(rows_);
  footer_ = new QWidget(holder_);
  footer_->setObjectName(key + QStringLiteral("-footer"));
  auto *footerColumn = new QVBoxLayout(footer_);
  footerColumn->setContentsMargins(0, 12, 0, 12);
  footerSpinner_ = new ButtonSpinner(20, ColorToken::accent, footer_);
  footerSpinner_->setObjectName(key + QStringLiteral("-footer-spinner"));
  footerColumn->addWidget(footerSpinner_, 0, Qt::AlignHCenter);
  footer_->setMinimumHeight(64);
  column_->addWidget(footer_);
  column_->addStretch(1);
  setWidget(holder_);
  // Made before the checks below are connected: a scroll has made its rows by the time it is checked.
  filler_ = new LazyRowFiller(this);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkNearEnd(true); });
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkNearEnd(false); });
}

int TradeInPagedList::madeRows() const { return filler_->made(); }

void TradeInPagedList::showPanel(QWidget *panel) {
  dropRows();
  dropPanel();
  footer_->hide();
  if (!panel) return;
  panel_ = panel;
  column_->insertWidget(0, panel);
}

void TradeInPagedList::showRows(int count, bool keepMade, bool loadingMore) {
  dropPanel();
  if (keepMade && count >= filler_->made() && !columns_.isEmpty()) {
    count_ = count;
    filler_->extend(count);
  } else {
    dropRows();
    count_ = count;
    filler_->reset(count, [this](int index) { return makeRow(index); });
  }
  footer_->show();
  footerSpinner_->setVisible(loadingMore);
}

QWidget *TradeInPagedList::makeRow(int index) {
  if (index / kRowsPerColumn >= columns_.size()) {
    auto *column = new CardColumn(0, rows_);
    rowsColumn_->addWidget(column);
    columns_.append(column);
  }
  CardColumn *column = columns_.at(index / kRowsPerColumn);
  if (index > 0) {
    auto *line = new TonePanel(rule_, std::nullopt, 0, column);
    line->setFixedHeight(1);
    column->append(line);
  }
  QWidget *row = make_(index, column);
  column->append(row);
  return row;
}

void TradeInPagedList::dropRows() {
  // The filler makes no row until the next reset: a scroll or a resize meanwhile would make rows into the
  // columns going out.
  filler_->reset(0, {});
  for (CardColumn *column : std::as_const(columns_)) {
    column->hide();
    column->deleteLater();
  }
  columns_.clear();
  count_ = 0;
  madeAtCheck_ = 0;
}

void TradeInPagedList::dropPanel() {
  if (!panel_) return;
  // Its deletion waits for the event loop; what replaces it must be the one that shows.
  panel_->hide();
  panel_->deleteLater();
  panel_ = nullptr;
}

void TradeInPagedList::checkNearEnd(bool scrolled) {
  if (count_ == 0) return;
  const int made = filler_->made();
  const bool fresh = made != madeAtCheck_;
  madeAtCheck_ = made;
  // Rows still to be made lie between the view and the end.
  if (made < count_) return;
  // Rows this scroll has just made are laid out on a later turn of the event loop: until then the range
  // ends above them, and the change of range that follows asks again.
  if (scrolled && fresh) return;
  const QScrollBar *bar = verticalScrollBar();
  if (bar->maximum() <= 0) return;
  if (bar->value() >= bar->maximum() - loadMoreDistance_ && nearEnd_) nearEnd_();
}

}  // namespace tavro
