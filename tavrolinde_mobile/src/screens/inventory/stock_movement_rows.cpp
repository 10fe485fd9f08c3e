/*
 * Turns stock movements into texts and colours, and shows them as a long scrolling list and as a
 * detail sheet. MovementLedger holds the loaded movements and drops those a later page repeats,
 * while MovementRowsView reads a list through a pointer and lays it out. The view knows the top of
 * every row but builds widgets only for rows in or near the viewport, adding and deleting them as
 * it moves. After the list has grown, extendRows must run before the next layout, because the tops
 * have to match the list. The list and the inspector share the same formatting functions, so a
 * movement reads the same in both.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_movement_rows_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/friendly_id.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

// One known kind of movement. `kind` is the key compared with the movement's own; the names are
// UTF-8 literals and have to be read as such, or the Bengali text breaks.
struct KindSpec {
  const char *kind;
  const char *en;
  const char *bn;
  StockTone tone;
};

// The order here is also the order movementKinds() returns. A kind added to the table gets its
// label, tone and place in that list without further changes.
constexpr KindSpec kKindSpecs[] = {
    {"in", "Stock in", "গ্রহণ", StockTone::inStock},       {"out", "Stock out", "বহির্গমন", StockTone::out},
    {"adjust", "Adjustment", "সমন্বয়", StockTone::warning}, {"transfer", "Transfer", "স্থানান্তর", StockTone::info},
    {"wastage", "Wastage", "অপচয়", StockTone::out},        {"damage", "Damage", "ক্ষতি", StockTone::out},
    {"expiry", "Expiry", "মেয়াদোত্তীর্ণ", StockTone::out},  {"sale_void", "Sale void", "বিক্রয় বাতিল", StockTone::inStock},
};

// Matches the key exactly, including case, and gives null for a kind the table lacks; both callers
// have a fallback for that.
const KindSpec *kindSpec(const QString &kind) {
  for (const KindSpec &spec : kKindSpecs) {
    if (kind == QLatin1String(spec.kind)) return &spec;
  }
  return nullptr;
}

// Empty when there is no label, reference or note. MovementRow leaves out its third line on an
// empty result and heightOf picks the cached height by the same test, so both must keep using this
// function.
QString reasonLine(const StockMovement &movement, bool bn) {
  const MovementReasonDisplay display = movementReasonDisplay(bn, movementReasonOf(movement));
  if (display.reasonLabel.isEmpty() && !display.reference && !display.note) return QString();
  return display.oneLine();
}

// Joins only the parts that exist: a movement without branch or batch number shows just its time,
// with no stray separator.
QString metaLine(const StockMovement &movement, const QHash<QString, QString> &names, bool bn) {
  QStringList parts{movementWhen(movement.createdAt, bn)};
  const QString branch = movementBranchText(movement, names);
  if (!branch.isEmpty()) parts.append(branch);
  if (movement.batchNo && !movement.batchNo->isEmpty()) {
    parts.append(trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + friendlyBatchCode(*movement.batchNo));
  }
  return parts.join(QStringLiteral("  ·  "));
}

QString movementTitle(const StockMovement &movement) {
  return movement.brandName.isEmpty() ? movement.productId : movement.brandName;
}

// A single line that may be cut off. The Ignored policy keeps a long text from widening the row,
// and the fixed line count keeps rows of one shape equally high, which the cached heights rely on.
QLabel *oneLineText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight = std::nullopt) {
  QLabel *label = correctionText(text, style, tone, parent, weight);
  label->setWordWrap(false);
  label->setMinimumWidth(0);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// One movement as a tappable card: the kind's badge, then title, meta line and optional reason,
// then quantity and optional cost at the right. It copies what it shows into labels and keeps no
// reference to the movement.
class MovementRow final : public TonePanel {
 public:
  MovementRow(const StockMovement &movement, const QHash<QString, QString> &names, bool bn, std::function<void()> onTap, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), onTap_(std::move(onTap)) {
    // A screen reader hears a button named by the movement, that opens it as a tap does.
    announceAsButton(this, [this] {
      if (onTap_) onTap_();
    });
    setObjectName(QStringLiteral("stock-movements-row-") + movement.id);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *badge = new StockStatusBadge(movementKindLabel(movement.kind, bn), movementKindTone(movement.kind), this);
    badge->setObjectName(QStringLiteral("stock-movement-kind"));
    // One width for every kind, so that the titles line up down the list.
    badge->setFixedWidth(std::max(badge->sizeHint().width(), 96));
    badge->setAlignment(Qt::AlignCenter);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel *title = oneLineText(movementTitle(movement), kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold);
    title->setObjectName(QStringLiteral("stock-movement-title"));
    lines->addWidget(title);
    QLabel *meta = oneLineText(metaLine(movement, names, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    meta->setObjectName(QStringLiteral("stock-movement-meta"));
    lines->addWidget(meta);
    const QString reason = reasonLine(movement, bn);
    if (!reason.isEmpty()) {
      QLabel *why = oneLineText(reason, kitTextTheme().bodySmall, ColorToken::fgSubtle, this);
      why->setObjectName(QStringLiteral("stock-movement-reason"));
      lines->addWidget(why);
    }
    row->addLayout(lines, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    QLabel *qty = correctionText(movementQtyText(movement.qtyDelta, bn), kitTextTheme().titleSmall, movementQtyTone(movement.qtyDelta), this, QFont::Bold);
    qty->setWordWrap(false);
    qty->setAlignment(Qt::AlignRight);
    qty->setObjectName(QStringLiteral("stock-movement-qty"));
    qty->setProperty("tone", int(movementQtyTone(movement.qtyDelta)));
    right->addWidget(qty);
    // An absent cost and a cost of zero are treated alike: no cost line, rather than a price of
    // nothing.
    if (movement.unitCostMinor && *movement.unitCostMinor > 0) {
      QLabel *cost = correctionText(movementUnitCost(*movement.unitCostMinor, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
      cost->setWordWrap(false);
      cost->setAlignment(Qt::AlignRight);
      cost->setObjectName(QStringLiteral("stock-movement-cost"));
      right->addWidget(cost);
    }
    right->addStretch(1);
    row->addLayout(right);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    TonePanel::mouseReleaseEvent(event);
    // Counts as a tap only when the left button is released inside the row, so sliding off before
    // letting go cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// Appends below the rows already in the grid, so the order of calls is the order on screen. The
// key goes on the value label, whose text can be selected and copied.
void addInspectorRow(QGridLayout *grid, const QString &label, const QString &value, const QString &key, QWidget *parent) {
  const int row = grid->rowCount();
  grid->addWidget(correctionText(label, kitTextTheme().labelSmall, ColorToken::fgMuted, parent), row, 0, Qt::AlignTop);
  QLabel *text = correctionText(value, kitTextTheme().bodyMedium, ColorToken::fg, parent);
  text->setObjectName(key);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(text, row, 1);
}

}  // namespace

// Built from the table on first use and then shared; the reference stays valid for the life of the
// program.
const QStringList &movementKinds() {
  static const QStringList kinds = [] {
    QStringList list;
    for (const KindSpec &spec : kKindSpecs) list.append(QString::fromLatin1(spec.kind));
    return list;
  }();
  return kinds;
}

// An unknown kind is shown by its raw key, so a movement of a new kind still appears with
// something readable; movementKindTone gives it the warning tone.
QString movementKindLabel(const QString &kind, bool bn) {
  const KindSpec *spec = kindSpec(kind);
  return spec ? trEnBn(bn, QString::fromUtf8(spec->en), QString::fromUtf8(spec->bn)) : kind;
}

StockTone movementKindTone(const QString &kind) {
  const KindSpec *spec = kindSpec(kind);
  return spec ? spec->tone : StockTone::warning;
}

QString movementWhen(qint64 seconds, bool bn) {
  // Zero and negative times stand for no time and show a dash, instead of a date in 1970 or
  // earlier.
  if (seconds <= 0) return QStringLiteral("—");
  return formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                             QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en")));
}

QString movementQtyText(qint64 delta, bool bn) {
  if (delta > 0) return QStringLiteral("+") + localizedInt(delta, bn);
  // The sign is the true minus character and the number is formatted without its own: -5 becomes a
  // minus sign followed by localizedInt(5). Zero carries no sign.
  if (delta < 0) return QChar(0x2212) + localizedInt(-delta, bn);
  return localizedInt(0, bn);
}

ColorToken movementQtyTone(qint64 delta) {
  if (delta > 0) return ColorToken::success;
  if (delta < 0) return ColorToken::danger;
  return ColorToken::fgMuted;
}

QString movementBranchText(const StockMovement &movement, const QHash<QString, QString> &names) {
  if (!movement.branchId) return QString();
  // Falls back to the branch id when the name is not in the map, for instance because the names
  // have not loaded. A movement without a branch gives an empty text, which callers take as "leave
  // it out".
  return names.value(*movement.branchId, *movement.branchId);
}

QString movementUnitCost(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// Copies the reason fields into the form that movementReasonDisplay and movementRefRoute take. The
// row, the inspector and the document link all go through here, so a field left out would be
// missing from all three.
StockMovementReason movementReasonOf(const StockMovement &movement) {
  StockMovementReason reason;
  reason.reasonCode = movement.reasonCode;
  reason.reasonSub = movement.reasonSub;
  reason.reasonRef = movement.reasonRef;
  reason.reasonRefLabel = movement.reasonRefLabel;
  reason.reasonRefKind = movement.reasonRefKind;
  reason.reasonNote = movement.reasonNote;
  reason.reason = movement.reason;
  return reason;
}

// The id set is rebuilt from the new list, so ids of the former rows do not block later pages.
void MovementLedger::replace(QList<StockMovement> movements) {
  items_ = std::move(movements);
  ids_.clear();
  ids_.reserve(items_.size());
  for (const StockMovement &movement : items_) ids_.insert(movement.id);
}

// Returns how many rows were added, which may be fewer than the page holds. With a and b present,
// a page of b, c, c adds both c rows and returns 2; a page of known ids returns 0.
int MovementLedger::append(const QList<StockMovement> &page) {
  // Compared against the rows present before the append: two rows of one page with the same id both stay.
  const QSet<QString> before = ids_;
  int added = 0;
  for (const StockMovement &movement : page) {
    if (before.contains(movement.id)) continue;
    items_.append(movement);
    ids_.insert(movement.id);
    ++added;
  }
  return added;
}

MovementRowsView::MovementRowsView(QWidget *viewport, std::function<void(const StockMovement &)> onTap, std::function<void()> onLoadMore,
                                   QWidget *parent)
    : QWidget(parent), viewport_(viewport), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("stock-movements-list"));
  // The viewport is watched because it can change height without this widget being moved or
  // resized, and that alone changes which rows are in reach.
  viewport_->installEventFilter(this);
  loadMore_ = new QPushButton(this);
  loadMore_->setObjectName(QStringLiteral("stock-movements-load-more"));
  loadMore_->setProperty("variant", QStringLiteral("outlined"));
  loadMore_->setMinimumSize(160, 40);
  loadMore_->setCursor(Qt::PointingHandCursor);
  loadMore_->hide();
  auto *spinner = new ButtonSpinner(16, ColorToken::accent, loadMore_);
  spinner->setObjectName(QStringLiteral("stock-movements-load-more-spinner"));
  spinner->hide();
  connect(loadMore_, &QPushButton::clicked, this, [onLoadMore = std::move(onLoadMore)] {
    if (onLoadMore) onLoadMore();
  });
}

// Measures a row by building one, once per shape: without a reason line (0) or with it (1). A list
// of 500 movements therefore needs two probes at most. The cost line needs no shape of its own,
// since quantity over cost uses the same text styles as title over meta.
int MovementRowsView::heightOf(const StockMovement &movement) {
  const int shape = reasonLine(movement, bn_).isEmpty() ? 0 : 1;
  auto found = heights_.constFind(shape);
  if (found != heights_.constEnd()) return *found;
  QWidget *probe = buildRow(movement);
  const int height = probe->sizeHint().height();
  delete probe;
  heights_.insert(shape, height);
  return height;
}

QWidget *MovementRowsView::buildRow(const StockMovement &movement) {
  // The tap handler holds its own copy, so it does not depend on an element of the list, which may
  // move in memory when rows are appended.
  const StockMovement copy = movement;
  return new MovementRow(movement, names_, bn_, [this, copy] {
    if (onTap_) onTap_(copy);
  }, this);
}

// Keeps the pointer and does not copy the list, so `items` must outlive the view or be replaced by
// another call; null shows no rows. Live rows are deleted because their texts were built with the
// former names and language.
void MovementRowsView::setRows(const QList<StockMovement> *items, const QHash<QString, QString> &branchNames, bool bn) {
  items_ = items;
  names_ = branchNames;
  bn_ = bn;
  qDeleteAll(live_);
  live_.clear();
  tops_.clear();
  total_ = 0;
  if (items_) {
    tops_.reserve(items_->size());
    for (const StockMovement &movement : *items_) {
      // Each top is the sum of the heights and gaps before it. With heights 60 and 76 and a gap of
      // 8, the tops are 0 and 68 and total_ ends at 152, including the gap after the last row.
      tops_.append(total_);
      total_ += heightOf(movement) + kSpacing;
    }
  }
  relayout();
}

// Measures only the rows added since the last call, so the earlier ones must be unchanged and in
// the same order; otherwise setRows is needed. It does not lay out: the new rows appear at the
// next relayout, such as the one setFooter ends with.
void MovementRowsView::extendRows() {
  if (!items_) return;
  for (qsizetype index = tops_.size(); index < items_->size(); ++index) {
    tops_.append(total_);
    total_ += heightOf(items_->at(index)) + kSpacing;
  }
}

// Takes the language from the last setRows, so that has to come first for the label to be right.
// While a page loads, the button is disabled and its text gives way to the spinner, which prevents
// a second request from the same button.
void MovementRowsView::setFooter(bool hasMore, bool loadingMore) {
  hasMore_ = hasMore;
  const bool bn = bn_;
  loadMore_->setText(loadingMore ? QString() : trEnBn(bn, QStringLiteral("Load more"), QStringLiteral("আরও দেখুন")));
  loadMore_->setEnabled(!loadingMore);
  if (auto *spinner = loadMore_->findChild<ButtonSpinner *>()) {
    spinner->setVisible(loadingMore);
    spinner->move((loadMore_->width() - spinner->side()) / 2, (loadMore_->height() - spinner->side()) / 2);
  }
  relayout();
}

// Sets the total height, then makes the live widgets match the rows in reach. It runs on each
// scroll step, so it reuses widgets and finds the first row by binary search.
void MovementRowsView::relayout() {
  const int footer = hasMore_ ? loadMore_->minimumHeight() + 16 : 0;
  // Leaves 8 above the rows and room below. With total_ at 1000 and a button 40 high, the footer
  // is 56 and the height 1072: the button sits from 1016 to 1056, with 16 left under it.
  const int wanted = total_ + footer + 16;
  // Setting the height can resize this widget and so call relayout again; setting it only when it
  // differs lets that come to rest.
  if (minimumHeight() != wanted) setMinimumHeight(wanted);
  // Keeps 16 free on either side and centres the rows once they reach kMaxWidth. A view 400 wide
  // gives rows of 368 starting at 16, as long as kMaxWidth is not smaller.
  const int width = std::min(this->width() - 32, kMaxWidth);
  const int left = std::max(16, (this->width() - width) / 2);
  // The viewport's top left corner in this widget's coordinates, which is how far the list is
  // scrolled: 500 down gives y = 500. mapFrom requires the viewport to be an ancestor of this
  // widget.
  const QPoint origin = mapFrom(viewport_, QPoint(0, 0));
  const int top = origin.y() - kOverscan;
  const int bottom = origin.y() + viewport_->height() + kOverscan;
  // The loop below indexes tops_ by this count, so tops_ must already cover the whole list. After
  // rows are appended, extendRows has to run before any event can bring a layout.
  const int count = items_ ? int(items_->size()) : 0;
  // The first row whose bottom is below the top of reach.
  int first = int(std::upper_bound(tops_.begin(), tops_.end(), top) - tops_.begin()) - 1;
  // With tops 0, 70 and 140 and a reach starting at 100, the search stops at 140 and one step back
  // gives row 1, which spans 100. A reach starting above the list gives -1, raised here to 0.
  first = std::max(0, first);
  QHash<int, QWidget *> next;
  for (int index = first; index < count && tops_[index] < bottom; ++index) {
    // Taking the row out of live_ reuses its widget and leaves behind only the rows that are no
    // longer in reach, which are deleted after the loop.
    QWidget *row = live_.take(index);
    if (!row) {
      row = buildRow(items_->at(index));
      // A child created after its parent is already on screen stays hidden until it is shown
      // explicitly.
      row->show();
    }
    // The height comes back out of the tops: the distance to the next row, or to total_ for the
    // last one, less the gap.
    const int height = (index + 1 < count ? tops_[index + 1] : total_) - tops_[index] - kSpacing;
    row->setGeometry(left, 8 + tops_[index], width, height);
    next.insert(index, row);
  }
  qDeleteAll(live_);
  live_ = std::move(next);
  loadMore_->setVisible(hasMore_);
  if (hasMore_) {
    loadMore_->move((this->width() - loadMore_->width()) / 2, 8 + total_ + 8);
    if (auto *spinner = loadMore_->findChild<ButtonSpinner *>()) {
      spinner->move((loadMore_->width() - spinner->side()) / 2, (loadMore_->height() - spinner->side()) / 2);
    }
  }
}

void MovementRowsView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  relayout();
}

// A scroll area scrolls by moving its content widget, so a move is the signal that other rows have
// come into reach.
void MovementRowsView::moveEvent(QMoveEvent *event) {
  QWidget::moveEvent(event);
  relayout();
}

bool MovementRowsView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == viewport_ && event->type() == QEvent::Resize) relayout();
  // The resize is only observed and passed on, so the viewport still handles it itself.
  return QWidget::eventFilter(watched, event);
}

// Shows the details and, if asked, opens the linked document after the sheet has closed. Movement
// and names are taken by value because the coroutine outlives the call, while the list they came
// from may change meanwhile.
QCoro::Task<void> showMovementInspector(QWidget *context, StockMovement movement, bool bn, QHash<QString, QString> branchNames,
                                        Router *router) {
  // The router may be destroyed while the sheet is open; the guarded pointer then turns null and
  // nothing is pushed.
  const QPointer<Router> guardedRouter(router);
  // Worked out once, so the button is offered exactly when there is a route to push afterwards.
  const std::optional<QString> route = movementRefRoute(movementReasonOf(movement));
  ModalContentBuilder<bool> build = [movement, bn, branchNames, route](ModalRoute<bool> &modal) -> QWidget * {
    auto *panel = new QWidget(modal.context());
    panel->setObjectName(QStringLiteral("stock-movement-inspector"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(6);
    QLabel *title = correctionText(movementTitle(movement), kitTextTheme().titleLarge, ColorToken::fg, panel, QFont::DemiBold);
    title->setObjectName(QStringLiteral("stock-movement-inspector-title"));
    column->addWidget(title);
    if (!movement.genericName.isEmpty()) {
      column->addWidget(correctionText(movement.genericName, kitTextTheme().bodyMedium, ColorToken::fgMuted, panel));
    }
    column->addSpacing(8);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);
    const auto row = [&](const char *en, const char *bnText, const QString &value, const char *key) {
      addInspectorRow(grid, trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)), value,
                      QStringLiteral("stock-movement-inspector-") + QString::fromLatin1(key), panel);
    };
    row("Type", "ধরন", movementKindLabel(movement.kind, bn), "type");
    row("Quantity change", "পরিমাণ পরিবর্তন", movementQtyText(movement.qtyDelta, bn), "qty");
    row("When", "কখন", movementWhen(movement.createdAt, bn), "when");
    const QString branch = movementBranchText(movement, branchNames);
    if (!branch.isEmpty()) row("Branch", "শাখা", branch, "branch");
    if (movement.batchNo && !movement.batchNo->isEmpty()) row("Batch", "ব্যাচ", friendlyBatchCode(*movement.batchNo), "batch");
    if (movement.unitCostMinor && *movement.unitCostMinor > 0) row("Unit cost", "একক মূল্য", movementUnitCost(*movement.unitCostMinor, bn), "cost");
    const MovementReasonDisplay display = movementReasonDisplay(bn, movementReasonOf(movement));
    if (!display.reasonLabel.isEmpty()) row("Reason", "কারণ", display.reasonLabel, "reason");
    if (display.reference) row("Document", "ডকুমেন্ট", *display.reference, "document");
    if (display.note) row("Note", "নোট", *display.note, "note");
    if (!movement.id.isEmpty()) row("Ledger id", "লেজার আইডি", movement.id, "id");
    column->addLayout(grid);
    column->addSpacing(12);
    auto *buttons = new QHBoxLayout;
    if (route) {
      auto *open = new QPushButton(themedIcon(QStringLiteral("file-earmark-text"), ColorToken::accent, panel),
                                   movementRefOpenLabel(bn, movement.reasonRefKind), panel);
      open->setObjectName(QStringLiteral("stock-movement-open-document"));
      open->setProperty("variant", QStringLiteral("text"));
      // Only closes the sheet with true; the push waits until the sheet has returned its answer,
      // so the new page does not open beneath it.
      QObject::connect(open, &QPushButton::clicked, panel, [&modal] { modal.close(true); });
      buttons->addWidget(open);
    }
    buttons->addStretch(1);
    auto *close = new QPushButton(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")), panel);
    close->setObjectName(QStringLiteral("stock-movement-inspector-close"));
    close->setProperty("variant", QStringLiteral("text"));
    QObject::connect(close, &QPushButton::clicked, panel, [&modal] { modal.close(false); });
    buttons->addWidget(close);
    column->addLayout(buttons);
    return panel;
  };
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  // Only narrow screens ask for scrollable content.
  options.scrollableContent = !ResponsiveContext::isWide(context);
  const std::optional<bool> openDocument = co_await showAppModalSheet<bool>(context, std::move(build), options);
  // A sheet dismissed without a button gives no value, which counts as "do not open", the same as
  // Close.
  if (openDocument.value_or(false) && route && guardedRouter) guardedRouter->push(*route);
}

}  // namespace tavro
