/*
 * Draws one card of lines to reorder and keeps the user's ticks and quantities for them. Both are
 * stored by product id in checked_ and qty_, apart from the row widgets, so buildRows can drop and
 * remake the rows after a new group or a language switch without losing input. A click on a row
 * changes that shared state and then refreshes the draft button, whose count comes from
 * selectedLines. A click on the draft button passes the same selection to the callback given at
 * construction. Free helpers supply the texts, the tones and the quantity dialog.
 */
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_card_p.h"

#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

QString reorderDaysText(std::optional<double> days, bool bn) {
  if (!days) return trEnBn(bn, QStringLiteral("No sales"), QStringLiteral("বিক্রয় নেই"));
  const bool whole = std::floor(*days) == *days;
  const QString number = whole ? QString::number(qint64(*days)) : QString::number(*days, 'f', 1);
  return number + (bn ? QStringLiteral(" দিন বাকি") : QStringLiteral("d left"));
}

// The unrounded value is compared, so 6.96 days is still danger although its badge reads 7.0. The
// order of the tests matters: the warning test relies on values below 7 having returned already.
ColorToken reorderDaysTone(std::optional<double> days) {
  if (!days) return ColorToken::fgMuted;
  if (*days < 7) return ColorToken::danger;
  if (*days < 14) return ColorToken::warning;
  return ColorToken::success;
}

// Only a count of exactly 1 takes the singular in English, so 0 reads "0 items to reorder". The
// Bengali text has one form for every count.
QString reorderGroupSubtitle(qint64 lineCount, bool bn) {
  if (bn) return QString::number(lineCount) + QStringLiteral(" পণ্য রিঅর্ডার দরকার");
  return QString::number(lineCount) + QStringLiteral(" item") + (lineCount == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" to reorder");
}

QString reorderGroupKey(const ReorderGroup &group) { return group.supplierId ? *group.supplierId : QStringLiteral("unassigned"); }

// Cancel dismisses the route instead of closing it with a number, and editExact leaves the
// quantity alone when the result is empty.
QCoro::Task<std::optional<qint64>> askReorderExactQuantity(QWidget *context, qint64 current) {
  const bool bn = isBengaliContext(context);
  AppModalSheetOptions options;
  options.desktopMaxWidth = 360;
  ModalContentBuilder<qint64> build = [bn, current](ModalRoute<qint64> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(paperLabel(trEnBn(bn, QStringLiteral("Quantity"), QStringLiteral("পরিমাণ")), kitTextTheme().titleLarge, ColorToken::fg, {}, panel,
                                 QFont::DemiBold));
    auto *field = new QLineEdit(QString::number(current), panel);
    field->setObjectName(QStringLiteral("reorder-exact-qty-field"));
    installTextInputFilter(field, digitsInputRule(9));
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("reorder-exact-qty-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *ok = new QPushButton(trEnBn(bn, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), panel);
    ok->setObjectName(QStringLiteral("reorder-exact-qty-ok"));
    ok->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // The panel is the connection's context object, so these handlers, which hold the route by
    // reference, are disconnected when the panel is destroyed.
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, panel, [&route, field, current] {
      bool number = false;
      // A blank field fails to parse and falls back to the starting quantity, while a typed 0
      // parses and counts as an answer. Starting from 24, blank returns 24, "0" returns 0 and "36"
      // returns 36.
      const qint64 typed = field->text().trimmed().toLongLong(&number);
      route.close(std::max<qint64>(0, number ? typed : current));
    });
    field->setFocus();
    return panel;
  };
  co_return co_await showAppModalSheet<qint64>(context, std::move(build), options);
}

ReorderGroupCard::ReorderGroupCard(ReorderGroup group, DraftRequest onDraft, QWidget *parent)
    : QWidget(parent), group_(std::move(group)), onDraft_(std::move(onDraft)) {
  // The parameter has been moved from by now, so the body reads group_ and not group.
  setObjectName(QStringLiteral("reorder-group-") + reorderGroupKey(group_));
  // bengali_ has no default value and must be set before tellTitles and buildRows read it.
  bengali_ = isBengaliContext(parent ? parent : this);
  exact_ = askReorderExactQuantity;
  const TextTheme &theme = kitTextTheme();
  // Ticks and quantities are seeded here only. Lines suggesting 24 and 0 both get a quantity, but
  // only the first is ticked. A product that first arrives through setGroup starts unticked and
  // shows its suggested quantity.
  for (const ReorderLine &line : group_.lines) {
    if (line.suggestedQty > 0) checked_.insert(line.productId);
    qty_.insert(line.productId, line.suggestedQty);
  }
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 10, 14, 12);
  column->setSpacing(8);
  auto *head = new QHBoxLayout;
  auto *titles = new QVBoxLayout;
  titles->setSpacing(2);
  title_ = paperLabel(QString(), theme.titleSmall, ColorToken::fg, QStringLiteral("reorder-group-title"), card, QFont::Bold);
  titles->addWidget(title_);
  subtitle_ = paperLabel({}, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("reorder-group-subtitle"), card);
  titles->addWidget(subtitle_);
  head->addLayout(titles, 1);
  auto *expand = new QToolButton(card);
  expand->setObjectName(QStringLiteral("reorder-group-expand"));
  expand->setAutoRaise(true);
  expand->setIcon(themedIcon(QStringLiteral("chevron-up"), ColorToken::fgMuted, expand));
  head->addWidget(expand, 0, Qt::AlignTop);
  column->addLayout(head);
  rowsBox_ = new QWidget(card);
  rowsColumn_ = new QVBoxLayout(rowsBox_);
  rowsColumn_->setContentsMargins(0, 0, 0, 0);
  rowsColumn_->setSpacing(6);
  column->addWidget(rowsBox_);
  const QPointer<ReorderGroupCard> self(this);
  connect(expand, &QToolButton::clicked, this, [self, expand] {
    if (!self) return;
    // The visibility of rowsBox_ is the only record of the fold. Rows are its children, so rows
    // rebuilt while the card is folded stay hidden with it.
    const bool open = !self->rowsBox_->isVisible();
    self->rowsBox_->setVisible(open);
    if (self->draft_) self->draft_->setVisible(open);
    expand->setIcon(themedIcon(open ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"), ColorToken::fgMuted, expand));
  });
  // A card has either the note or the draft button. Without a supplier draft_ and spinner_ stay
  // null, which is why the fold handler and refreshButton test draft_ first.
  if (!group_.supplierId) {
    noSupplier_ = paperLabel(QString(), theme.bodySmall, ColorToken::fgMuted, QStringLiteral("reorder-group-no-supplier"), card);
    column->addWidget(noSupplier_);
  } else {
    draft_ = paperButton({}, QStringLiteral("filled"), QStringLiteral("reorder-draft-") + *group_.supplierId, card);
    draft_->setIcon(themedIcon(QStringLiteral("receipt"), ColorToken::accentFg, draft_));
    spinner_ = new ButtonSpinner(16, ColorToken::accentFg, draft_);
    spinner_->hide();
    // The selection is taken at the click, so later edits don't alter the list already handed
    // over. busy_ changes only through setBusy, and the callback receives the card so that it can
    // call it.
    connect(draft_, &QPushButton::clicked, this, [self] {
      if (!self || self->busy_ || !self->onDraft_) return;
      fireAndForget(self->onDraft_(self.data(), self->selectedLines()), QStringLiteral("reorder-draft"));
    });
    column->addWidget(draft_);
  }
  // Both calls need the widgets above: tellTitles writes to the title and the note, and buildRows
  // reaches the subtitle, the row column and, through refreshButton, the draft button and its
  // spinner.
  tellTitles();
  buildRows();
  // A language switched while the card shows: its texts and rows turn to it with the ticks and quantities kept.
  watchLocale(this, [this] {
    // When the language is unchanged the rows are left alone. Otherwise bengali_ is updated first,
    // because both rebuilding calls read it.
    const bool now = isBengaliContext(this);
    if (now == bengali_) return;
    bengali_ = now;
    tellTitles();
    buildRows();
  });
}

// A missing supplier id decides the title even if a name is present. An id with an absent or empty
// name falls back to the plain word "Supplier".
void ReorderGroupCard::tellTitles() {
  const bool bn = bengali_;
  QString title = group_.supplierName.value_or(QString());
  if (!group_.supplierId) {
    title = trEnBn(bn, QStringLiteral("No known supplier"), QStringLiteral("অজানা সরবরাহকারী"));
  } else if (title.isEmpty()) {
    title = trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী"));
  }
  title_->setText(title);
  if (noSupplier_) {
    noSupplier_->setText(trEnBn(bn, QStringLiteral("These items have no supplier history — create a PO manually."),
                                QStringLiteral("এই পণ্যগুলোর কোনো সরবরাহকারীর ইতিহাস নেই — PO ম্যানুয়ালি তৈরি করুন।")));
  }
}

// The title, the object name and the choice between note and button are not redone, so the new
// group must belong to the same supplier. Stored input wins over new suggestions: a quantity
// edited from 24 to 36 stays 36 when the refresh suggests 30. A product that drops out keeps its
// entries and gets them back if it returns.
void ReorderGroupCard::setGroup(ReorderGroup group) {
  group_ = std::move(group);
  buildRows();
}

// A line of the group with no stored quantity yet answers with its suggestion. A product outside
// the group answers with its stored quantity, or 0.
qint64 ReorderGroupCard::quantityOf(const QString &productId) const {
  for (const ReorderLine &line : group_.lines) {
    if (line.productId == productId) return qty_.value(productId, line.suggestedQty);
  }
  return qty_.value(productId, 0);
}

// Walking the group's lines instead of checked_ gives the line order and leaves out ticks of
// products that are no longer in the group. It does not depend on the row widgets, so lines whose
// rows are still to be made are included.
QList<DraftPoLine> ReorderGroupCard::selectedLines() const {
  QList<DraftPoLine> lines;
  for (const ReorderLine &line : group_.lines) {
    const qint64 qty = quantityOf(line.productId);
    if (checked_.contains(line.productId) && qty > 0) lines.append(DraftPoLine{line.productId, qty});
  }
  return lines;
}

// Only the draft button reacts; the ticks and steppers stay usable while busy.
void ReorderGroupCard::setBusy(bool busy) {
  busy_ = busy;
  refreshButton();
}

// The tick is not touched: a ticked line taken down to 0 leaves the selection and rejoins it once
// raised again. A line without a row yet needs no refresh, as addRows reads the stored quantity.
void ReorderGroupCard::setQuantity(const QString &productId, qint64 qty) {
  qty_.insert(productId, std::max<qint64>(0, qty));
  for (const Row &row : rows_) {
    if (row.productId == productId) refreshRow(row);
  }
  refreshButton();
}

// The id is taken by value because the coroutine is suspended while the dialog is open and a
// reference could dangle. The guarded pointer covers the card being destroyed in that time.
QCoro::Task<void> ReorderGroupCard::editExact(QString productId) {
  QPointer<ReorderGroupCard> self(this);
  std::optional<qint64> qty;
  try {
    qty = co_await exact_(this, quantityOf(productId));
  } catch (const std::exception &) {
    co_return;
  }
  // The test is for an empty optional, not for zero, because 0 is a valid quantity to set.
  if (self && qty) setQuantity(productId, *qty);
}

void ReorderGroupCard::buildRows() {
  const bool bn = bengali_;
  const QPointer<ReorderGroupCard> self(this);
  clearPaperColumn(rowsColumn_);
  // The rows hold raw pointers to the widgets just cleared, so the list is emptied together with
  // the column.
  rows_.clear();
  subtitle_->setText(reorderGroupSubtitle(group_.lineCount, bn));
  // Each build takes a new number, and a delayed step from an earlier build stops when it sees a
  // different one. Without this, two rebuilds in quick succession would add the later rows twice.
  const int generation = ++rowsGeneration_;
  // With 30 lines, rows 0 to 11 are made now and 12 to 29 by the timer. With 12 or fewer no timer
  // is started.
  const int first = std::min<int>(kFirstRows, int(group_.lines.size()));
  addRows(0, first);
  refreshButton();
  if (first == group_.lines.size()) return;
  // The rest follow the first frame.
  QTimer::singleShot(0, this, [self, generation] {
    if (!self || self->rowsGeneration_ != generation) return;
    // The group's size still matches this build, since setGroup, which replaces the lines, also
    // starts a new generation.
    self->addRows(kFirstRows, int(self->group_.lines.size()));
  });
}

// Makes rows for the half-open range from..to and appends them, so ranges must be added in
// ascending order to keep the line order.
void ReorderGroupCard::addRows(int from, int to) {
  const bool bn = bengali_;
  const TextTheme &theme = kitTextTheme();
  const QPointer<ReorderGroupCard> self(this);
  const QIcon minusIcon = themedIcon(QStringLiteral("dash-lg"), ColorToken::fg, rowsBox_);
  const QIcon plusIcon = themedIcon(QStringLiteral("plus-lg"), ColorToken::fg, rowsBox_);
  for (int index = from; index < to; ++index) {
    const ReorderLine &line = group_.lines[index];
    // The handlers below keep a copy of the id, because the line reference points into group_,
    // which setGroup replaces.
    const QString id = line.productId;
    auto *rowWidget = new QWidget(rowsBox_);
    rowWidget->setObjectName(QStringLiteral("reorder-line-") + id);
    auto *layout = new QHBoxLayout(rowWidget);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    Row row;
    row.productId = id;
    // A pack size of 0 or less steps by 1. Steps are added to the present quantity and not aligned
    // to whole packs: with packs of 12, 30 goes to 42 or 18.
    row.step = std::max<qint64>(1, line.packSize);
    row.check = new QCheckBox(rowWidget);
    row.check->setObjectName(QStringLiteral("reorder-check-") + id);
    // The stored tick is restored before the handler is connected, so building a row does not
    // trigger it.
    row.check->setChecked(checked_.contains(id));
    connect(row.check, &QCheckBox::toggled, this, [self, id](bool on) {
      if (!self) return;
      if (on) {
        self->checked_.insert(id);
      } else {
        self->checked_.remove(id);
      }
      self->refreshButton();
    });
    layout->addWidget(row.check, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(paperLabel(line.displayName(bn), theme.bodyMedium, ColorToken::fg, {}, rowWidget, QFont::DemiBold));
    if (!line.sku.isEmpty()) texts->addWidget(paperLabel(line.sku, theme.bodySmall, ColorToken::fgMuted, {}, rowWidget));
    auto *facts = new QHBoxLayout;
    facts->setSpacing(6);
    QLabel *stock = paperLabel((bn ? QStringLiteral("মজুদ ") : QStringLiteral("On hand ")) + QString::number(line.onHand) +
                                   (bn ? QStringLiteral(" / লেভেল ") : QStringLiteral(" / level ")) + QString::number(line.reorderLevel),
                               theme.bodySmall, ColorToken::fgMuted, {}, rowWidget);
    stock->setWordWrap(false);
    facts->addWidget(stock);
    const ColorToken tone = reorderDaysTone(line.daysOfStock);
    const ColorToken toneBg = tone == ColorToken::danger    ? ColorToken::dangerSubtle
                              : tone == ColorToken::warning ? ColorToken::warningSubtle
                              : tone == ColorToken::success ? ColorToken::successSubtle
                                                            : ColorToken::surfaceSunken;
    // Painted pills: a card holds dozens of rows, and a style sheet per badge is what a long list cannot afford.
    auto *days = new TokenPill(rowWidget);
    days->setObjectName(QStringLiteral("reorder-days-badge-") + id);
    days->setLook(TokenPill::Look{QString(), tone, toneBg});
    days->setText(reorderDaysText(line.daysOfStock, bn));
    facts->addWidget(days);
    if (line.inTransit > 0) {
      auto *transit = new TokenPill(rowWidget);
      transit->setObjectName(QStringLiteral("reorder-in-transit-") + id);
      transit->setLook(TokenPill::Look{QStringLiteral("box-seam"), ColorToken::warning, ColorToken::warningSubtle});
      transit->setText((bn ? QStringLiteral("পথে ") : QStringLiteral("In transit ")) + QString::number(line.inTransit));
      facts->addWidget(transit);
    }
    facts->addStretch(1);
    texts->addLayout(facts);
    layout->addLayout(texts, 1);
    auto *stepper = new TonePanel(ColorToken::surface, ColorToken::border, 8, rowWidget);
    auto *stepLayout = new QHBoxLayout(stepper);
    stepLayout->setContentsMargins(2, 2, 2, 2);
    stepLayout->setSpacing(0);
    row.minus = new QToolButton(stepper);
    row.minus->setObjectName(QStringLiteral("reorder-qty-minus-") + id);
    row.minus->setIcon(minusIcon);
    row.minus->setAutoRaise(true);
    const qint64 step = row.step;
    connect(row.minus, &QToolButton::clicked, this, [self, id, step] {
      // A step larger than the quantity stops at 0: 5 less a pack of 12 gives 0, not -7.
      if (self) self->setQuantity(id, std::max<qint64>(0, self->quantityOf(id) - step));
    });
    stepLayout->addWidget(row.minus);
    row.value = new QPushButton(stepper);
    row.value->setObjectName(QStringLiteral("reorder-qty-value-") + id);
    row.value->setProperty("variant", QStringLiteral("text"));
    row.value->setFont(kitFont(theme.bodyMedium, QFont::Bold));
    row.value->setMinimumWidth(48);
    // The number itself is the button that opens the exact-quantity dialog.
    connect(row.value, &QPushButton::clicked, this, [self, id] {
      if (self) fireAndForget(self->editExact(id), QStringLiteral("reorder-exact-qty"));
    });
    stepLayout->addWidget(row.value);
    auto *plus = new QToolButton(stepper);
    plus->setObjectName(QStringLiteral("reorder-qty-plus-") + id);
    plus->setIcon(plusIcon);
    plus->setAutoRaise(true);
    connect(plus, &QToolButton::clicked, this, [self, id, step] {
      if (self) self->setQuantity(id, self->quantityOf(id) + step);
    });
    stepLayout->addWidget(plus);
    layout->addWidget(stepper, 0, Qt::AlignVCenter);
    rowsColumn_->addWidget(rowWidget);
    rows_.append(row);
    // Fills in the number and the minus button's state, which are not set above.
    refreshRow(row);
  }
}

void ReorderGroupCard::refreshRow(const Row &row) {
  const qint64 qty = quantityOf(row.productId);
  row.value->setText(QString::number(qty));
  row.minus->setEnabled(qty > 0);
}

// The count is of lines, not units: two ticked lines of 24 and 6 read "(2)". It must be called
// after any change to ticks, quantities, lines, language or busy_, as nothing else updates the
// button.
void ReorderGroupCard::refreshButton() {
  if (!draft_) return;
  const qint64 count = selectedLines().size();
  draft_->setText(trEnBn(bengali_, QStringLiteral("Create draft PO ("), QStringLiteral("খসড়া PO তৈরি (")) + QString::number(count) + QLatin1Char(')'));
  draft_->setEnabled(!busy_ && count > 0);
  // While the draft is made the ring takes the receipt icon's place beside the words.
  ButtonSpinner::showInIconPlace(draft_, spinner_, busy_, themedIcon(QStringLiteral("receipt"), ColorToken::accentFg, draft_));
}

}  // namespace tavro
