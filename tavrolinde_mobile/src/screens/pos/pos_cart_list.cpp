/*
 * Shows the cart as a scrolling column of rows and lets the keyboard work on one selected line. A
 * change of the cart or of the compliance report queues a rebuild, which compares the cart with
 * the rows on screen, keeps those that still match at their position and makes the others anew.
 * Each row is a CartLineRow inside a SwipeToRemove, and both are built for a fixed line index that
 * is also part of their controls' object names. The key handling finds and clicks those controls
 * by name, so a key and a tap take the same path. Edits go to the cart notifier or through the
 * controls and return as a rebuild; rows are not changed by hand, apart from the selection mark,
 * the layout and the serial fields.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_cart_list_p.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/product_helpers.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/screens/pos/cart_line_controls_p.h"
#include "tavrolinde_mobile/src/screens/pos/cart_line_edits_p.h"
#include "tavrolinde_mobile/src/screens/pos/cart_serial_section_p.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace tavro {

// A number that is present but empty counts as none.
bool cartLineHasSerial(const CartLine &line) {
  return (line.serialNo && !line.serialNo->isEmpty()) || (line.imei && !line.imei->isEmpty());
}

// A line bound to a unit is known by that unit alone. Any other is known by product, batch, loose
// or not, selling unit and weighed or not: product p1 from batch b2 sold loose gives
// "p1:b2:true::false", the gap being the missing selling unit. Quantity and price are left out, so
// changing them keeps the identity.
QString cartLineIdentity(const CartLine &line) {
  if (line.unitId && !line.unitId->isEmpty()) return QStringLiteral("unit:") + *line.unitId;
  const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
  return QStringList{line.product.id, line.batch.id, flag(line.isLoose), line.soldUom.value_or(QString()),
                     flag(line.qtyMilli.has_value())}
      .join(QLatin1Char(':'));
}

// One opener shared by all lists of the process, handed out by reference so that it can be set
// from outside. Rows look it up at the moment of a click, so it may be set after they are built.
PosCartList::LineDiscountOpener &PosCartList::lineDiscountOpener() {
  static LineDiscountOpener opener;
  return opener;
}

namespace cart_list_detail {

bool unitBound(const CartLine &line) { return line.unitId && !line.unitId->isEmpty(); }

// The two lines are the same line but for what the serial fields type into it.
bool sameButSerial(CartLine a, CartLine b) {
  // Both lines are copies, so overwriting the serial fields of one touches neither the cart nor
  // the stored row. The comparison then covers all the other fields.
  a.serialNo = b.serialNo;
  a.imei = b.imei;
  return a == b;
}

QString perText(const CartLine &line, bool bn) {
  if (line.isLoose) return trEnBn(bn, QStringLiteral("per "), QStringLiteral("প্রতি ")) + looseWordFor(line.product, bn);
  if (!line.soldUom) return trEnBn(bn, QStringLiteral("per pack"), QStringLiteral("প্রতি প্যাক"));
  return trEnBn(bn, QStringLiteral("per "), QStringLiteral("প্রতি ")) + *line.soldUom;
}

// The cases go from the most special down: a product without stock tracking shows its price alone,
// a bound unit its number, a weighed line its weight and rate, and the rest the batch with the
// price per unit. The early returns make the order matter.
QString subtitleFor(const CartLine &line, bool bn) {
  const QString price = posMoney(line.unitPrice.minor(), bn);
  if (!line.product.stockTracked) return price;
  if (unitBound(line)) {
    // The IMEI goes first and the serial stands in for it; with neither, the price is left alone.
    const std::optional<QString> id = line.imei && !line.imei->isEmpty() ? line.imei : line.serialNo;
    if (!id || id->isEmpty()) return price;
    // An IMEI, a serial or a lot number is read off the box: it keeps its own characters in Bengali too.
    return trEnBn(bn, QStringLiteral("IMEI"), QStringLiteral("আইএমইআই")) + QLatin1Char(' ') + *id +
           QStringLiteral(" · ") + price;
  }
  const QString batch = trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + line.batch.batchNo;
  if (!line.qtyMilli) return batch + QStringLiteral(" · ") + price + QLatin1Char(' ') + perText(line, bn);
  const QString unit = line.uom.value_or(QString());
  // The rate is given per litre or per kilogram, whatever smaller unit the line was weighed in: a
  // line in ml shows "/L", and every unit but L and ml, a missing one included, shows "/kg".
  const QString priceUnit = (unit == QLatin1String("L") || unit == QLatin1String("ml")) ? QStringLiteral("L") : QStringLiteral("kg");
  return batch + QStringLiteral(" · ") + weightLineLabel(line, bn) + QStringLiteral(" × ") +
         posMoney(line.pricePerUomMinor.value_or(0), bn) + QLatin1Char('/') + priceUnit;
}

// A button whose face is made of labels in a layout: the net amount, with the full total struck
// through above it when the line carries a discount.
class LineTotalCell final : public QToolButton {
 public:
  LineTotalCell(qsizetype index, const CartLine &line, bool bn, QWidget *parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("pos-line-discount-") + QString::number(index));
    setToolTip(trEnBn(bn, QStringLiteral("Discount this line"), QStringLiteral("এই লাইনে ছাড় দিন")));
    setAutoRaise(true);
    // The cell starts outside the Tab chain; showSelection lets it in while its line is the
    // selected one.
    setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(0);
    if (line.lineDiscountApplied().minor() > 0) {
      QLabel *before = posLabel(this, posMoney(line.lineTotal().minor(), bn), true, true);
      before->setObjectName(QStringLiteral("pos-line-total-before-") + QString::number(index));
      QFont struck = before->font();
      struck.setStrikeOut(true);
      before->setFont(struck);
      before->setAlignment(Qt::AlignRight);
      column->addWidget(before);
    }
    auto *netRow = new QHBoxLayout;
    netRow->setSpacing(4);
    auto *mark = new QLabel(this);
    mark->setPixmap(themedIcon(QStringLiteral("percent"), ColorToken::fgMuted, this).pixmap(12, 12));
    netRow->addStretch(1);
    netRow->addWidget(mark);
    QLabel *net = posLabel(this, posMoney(line.lineNet().minor(), bn));
    net->setObjectName(QStringLiteral("pos-line-total-") + QString::number(index));
    net->setFont(kitFont(kitTextTheme().titleSmall));
    net->setAlignment(Qt::AlignRight);
    netRow->addWidget(net);
    column->addLayout(netRow);
    // A press on one of the amounts has to land on the button beneath it. This runs after the last
    // label is made, since a label added later would be missed.
    for (QLabel *label : findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A tool button works out its size from its own text and icon, not from a layout placed on it,
    // so the minimum is set from the column's hint: 90 by 30 becomes 98 by 44.
    const QSize hint = column->sizeHint();
    setMinimumSize(hint.width() + 8, std::max(44, hint.height()));
  }
};

// One cart line drawn from a snapshot of its data. The index is fixed into the object names and
// handlers, so a row is good for its position only; when the line changes, rebuild makes a new
// row, except for a change in the serial fields.
class CartLineRow final : public QWidget {
 public:
  CartLineRow(ProviderContainer &container, qsizetype index, const CartLine &line, const QList<ComplianceBlock> &findings,
              QWidget *parent)
      : QWidget(parent) {
    const bool bn = isBengaliContext(parent);
    const QString n = QString::number(index);
    setObjectName(QStringLiteral("pos-cart-line-") + n);
    // A plain QWidget subclass does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    const ColorToken background = findings.isEmpty() ? ColorToken::surface : ColorToken::dangerSubtle;
    const QString name = objectName();
    // Kept as a function because it is needed again when the mark changes: it reads marked_ on
    // each run, while the name and findings are fixed at construction. The object name in the
    // selector keeps the background off the row's children.
    style_ = [this, name, background, findings = !findings.isEmpty()](const ViraroziColors &colors) {
      if (!marked_) return QStringLiteral("QWidget#%1 { background: %2; }").arg(name, cssColor(colors, background));
      // The line the keys act on: the selection colour, unless the line's findings must stay in sight.
      return QStringLiteral("QWidget#%1 { background: %2; border-left: 4px solid %3; }")
          .arg(name, cssColor(colors, findings ? background : ColorToken::accentSubtle), cssColor(colors, ColorToken::accent));
    };
    bindStyleSheet(this, style_);
    const bool pharmacy = !container.read(isNonViraroziProvider);
    const bool gadget = container.read(isGadgetProvider);
    const bool weighed = line.qtyMilli.has_value();
    const bool bound = unitBound(line);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 8, 8);
    column->setSpacing(4);

    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    QString title = line.product.name;
    const QString variant = line.product.variantLabel.value_or(QString()).trimmed();
    // A variant of blanks alone is trimmed to nothing and adds no dash.
    if (!variant.isEmpty()) title += QStringLiteral(" — ") + variant;
    // Two lines before it is cut: beside the line's controls one line left "Seclo …" of a capsule's name.
    auto *nameLabel = new LineCappedLabel(2, ColorToken::fg, this);
    nameLabel->setObjectName(QStringLiteral("pos-line-name-") + n);
    nameLabel->setFont(kitFont(kitTextTheme().titleSmall));
    nameLabel->setText(title);
    nameLabel->setToolTip(title);
    nameRow->addWidget(nameLabel, 1);
    if (line.isLoose) {
      auto *badge = new TokenPill(this);
      badge->setObjectName(QStringLiteral("pos-line-loose-badge-") + n);
      TokenPill::Look look;
      look.foreground = ColorToken::accentFg;
      look.background = ColorToken::accent;
      badge->setLook(look);
      // The badge uses the form's own word for a loose piece where the form has one, and the
      // general "Loose" otherwise.
      badge->setText(looseUnitLabelForForm(line.product.form) ? looseWordFor(line.product, bn)
                                                              : trEnBn(bn, QStringLiteral("Loose"), QStringLiteral("খুচরা")));
      nameRow->addWidget(badge);
    }
    if (pharmacy && line.product.rxRequired) nameRow->addWidget(posRxPill(this, QStringLiteral("pos-line-rx-") + n, bn));
    titles->addLayout(nameRow);
    top->addLayout(titles, 1);
    auto *total = new LineTotalCell(index, line, bn, this);
    QPointer<QWidget> self(this);
    // With no opener set, a click does nothing. The container is captured by reference and has to
    // outlive the row.
    connect(total, &QToolButton::clicked, this, [self, &container, index] {
      if (self && PosCartList::lineDiscountOpener()) PosCartList::lineDiscountOpener()(container, self, index);
    });
    top->addWidget(total, 0, Qt::AlignTop);
    column->addLayout(top);

    // The name with the total above, the batch and rate beside the controls below: in one row with the
    // controls, at the till's width, the name kept "Ac…" and the rate "Tk 9.51 per p…".
    // In a narrow cart column the facts would be squeezed to a letter beside the controls: they stand above them
    // there (resizeEvent), the controls at the row's end.
    auto *second = new QBoxLayout(QBoxLayout::LeftToRight);
    second->setSpacing(6);
    // Kept as a QBoxLayout, whose direction can be changed later; resizeEvent turns it between a
    // row and a column.
    second_ = second;
    auto *facts = new QVBoxLayout;
    facts->setSpacing(2);
    auto *subtitle = new LineCappedLabel(2, ColorToken::fgMuted, this);
    subtitle->setObjectName(QStringLiteral("pos-line-subtitle-") + n);
    subtitle->setFont(kitFont(kitTextTheme().bodySmall));
    subtitle->setText(subtitleFor(line, bn));
    facts->addWidget(subtitle);
    // The shop's promotion on this line, as much of it as the line's total holds.
    const qint64 promo = std::min(line.promoDiscountMinor, std::max<qint64>(line.lineTotal().minor(), 0));
    // A promotion of 5000 on a line total of 3000 is shown as 3000, and a total of zero or less
    // shows no promotion at all.
    if (promo > 0) {
      const QString name = line.promoName.value_or(trEnBn(bn, QStringLiteral("Promotion"), QStringLiteral("প্রমোশন")));
      auto *offer = new PosElidedLabel(name + QStringLiteral(" −") + posMoney(promo, bn), this);
      offer->setObjectName(QStringLiteral("pos-line-promo-") + n);
      offer->setFont(kitFont(kitTextTheme().bodySmall));
      setTextTone(offer, ColorToken::success);
      facts->addWidget(offer);
    }
    facts->addStretch(1);
    second->addLayout(facts, 1);

    auto *controls = new QHBoxLayout;
    controls->setSpacing(6);
    controls_ = controls;
    const QStringList levels = sellableUomLevels(line.product);
    // A product with two or more selling units gets the unit switch. Failing that, a pharmacy line
    // gets the loose toggle when its pack holds more than one piece or its form counts as a unit
    // or as indivisible: a pack of 10 has it whatever its form, a pack of 1 by its form alone. A
    // weighed line gets neither.
    if (!weighed && !bound && levels.size() >= 2) {
      controls->addWidget(new CartUomSwitch(container, index, line, this));
    } else if (pharmacy && !weighed) {
      const LooseSemantics semantics = looseSemanticsForForm(line.product.form);
      if (line.product.packSize > 1 || semantics == LooseSemantics::unit || semantics == LooseSemantics::indivisible) {
        controls->addWidget(new CartLooseToggle(container, index, line, looseWordFor(line.product, bn), this));
      }
    }
    // Exactly one quantity control is made. The keyboard code tells the kinds of line apart by
    // which control it finds in the row, so this choice also decides what Enter and the digits do.
    if (weighed) {
      controls->addWidget(new CartWeightChip(container, index, line, this));
    } else if (bound) {
      controls->addWidget(new CartUnitQtyBadge(this));
    } else {
      controls->addWidget(new CartQtyStepper(container, index, line.qty, lineUnitWord(line, bn), this));
    }
    second->addLayout(controls);
    column->addLayout(second);

    // In a gadget shop, a stock-tracked line that is not weighed gets the serial fields: always
    // when it is not bound to a unit, and for a bound unit only while it has neither a serial nor
    // an IMEI.
    if (!weighed && line.product.stockTracked && gadget && (!bound || !cartLineHasSerial(line))) {
      serial_ = new CartSerialSection(container, index, line, this);
      column->addWidget(serial_);
    }
    auto *chips = new CartLineEditChips(container, index, line, this);
    // The chips decide in their constructor whether there is anything to show, so they are built
    // first and deleted again when empty, before they enter the layout.
    if (chips->hasChips()) {
      column->addWidget(chips);
    } else {
      delete chips;
    }
    for (const ComplianceBlock &finding : findings) {
      auto *findingRow = new QHBoxLayout;
      findingRow->setSpacing(6);
      auto *icon = new QLabel(this);
      icon->setPixmap(themedIcon(QStringLiteral("dash-circle"), ColorToken::danger, this).pixmap(14, 14));
      findingRow->addWidget(icon, 0, Qt::AlignTop);
      QLabel *message = posLabel(this, finding.message, false, true);
      message->setWordWrap(true);
      setTextTone(message, ColorToken::danger);
      findingRow->addWidget(message, 1);
      column->addLayout(findingRow);
    }
  }

  // Null for a line without serial fields; callers have to test it.
  CartSerialSection *serialSection() const { return serial_; }
  // Whether the batch and rate stand above the controls rather than beside them.
  bool factsAboveControls() const { return second_->direction() == QBoxLayout::TopToBottom; }

  void setMarked(bool on) {
    // showSelection calls this for all rows whenever the focus or the selection moves, and setting
    // a style sheet is costly, so an unchanged mark stops here.
    if (on == marked_) return;
    marked_ = on;
    setProperty("selected", on);
    setStyleSheet(style_(ViraroziColors::of(this)));
  }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    const QMargins margins = layout()->contentsMargins();
    // The room is what the facts would get beside the controls, worked out the same way in either
    // arrangement, so the result cannot swing back and forth. A row 300 wide with 190 of controls
    // leaves 300 - 12 - 8 - 190 - 6 = 84, under 96, and stacks; at 312 it leaves 96 and stays in
    // one line.
    const int room = width() - margins.left() - margins.right() - controls_->sizeHint().width() - second_->spacing();
    const bool above = room < kFactsBesideControls;
    if (above == factsAboveControls()) return;
    second_->setDirection(above ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked controls are pushed to the row's end; the empty alignment lets them fill their place
    // again when they return beside the facts.
    second_->setAlignment(controls_, above ? Qt::AlignRight : Qt::Alignment());
  }

 private:
  // The least the batch and rate are given beside the controls: "Batch B-…" still says what it is.
  static constexpr int kFactsBesideControls = 96;

  CartSerialSection *serial_ = nullptr;
  QBoxLayout *second_ = nullptr;
  QHBoxLayout *controls_ = nullptr;
  std::function<QString(const ViraroziColors &)> style_;
  bool marked_ = false;
};

// Holds a row; dragging it towards the start edge past a third of its width removes the line.
class SwipeToRemove final : public QWidget {
 public:
  // Takes the row over as its child. The index is the one the row was built for and is what
  // removeLine receives.
  SwipeToRemove(ProviderContainer &container, qsizetype index, CartLineRow *row, QWidget *parent)
      : QWidget(parent), container_(container), index_(index), row_(row) {
    row->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row);
    // The strip is painted with theme colours directly rather than through a style sheet, so it
    // has to be repainted when the theme changes.
    repaintOnThemeChange(this);
  }

  CartLineRow *row() const { return row_; }

 protected:
  void paintEvent(QPaintEvent *) override {
    // The strip is drawn across the whole wrapper, but the row lies over it, so just the part the
    // row has slid away from can be seen. At rest nothing is drawn.
    if (offset_ >= 0) return;
    QPainter painter(this);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.fillRect(rect(), colors.get(ColorToken::danger));
    painter.setPen(colors.get(ColorToken::dangerFg));
    painter.setFont(kitFont(kitTextTheme().labelLarge));
    painter.drawText(rect().adjusted(0, 0, -16, 0), Qt::AlignRight | Qt::AlignVCenter,
                     trEnBn(this, QStringLiteral("Remove"), QStringLiteral("সরান")));
  }
  // The row's labels and background pass a press up to here, while its buttons take their own, so
  // pressing a button does not start a drag.
  void mousePressEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton) {
      pressX_ = event->position().x();
      dragging_ = true;
    }
  }
  void mouseMoveEvent(QMouseEvent *event) override {
    if (!dragging_) return;
    // Positions are in the wrapper's coordinates, which do not move with the row. A press at 200
    // dragged to 150 gives -50; a drag the other way is held at 0.
    offset_ = std::min(0, int(event->position().x() - pressX_));
    // An active layout would put the row back at its place on the next layout pass.
    layout()->setEnabled(false);
    row_->move(offset_, 0);
    update();
  }
  void mouseReleaseEvent(QMouseEvent *) override {
    if (!dragging_) return;
    dragging_ = false;
    // The drag has to go beyond the third: at a width of 300, -100 springs back and -101 removes
    // the line.
    const bool remove = offset_ < -width() / 3;
    offset_ = 0;
    layout()->setEnabled(true);
    row_->move(0, 0);
    update();
    // Removal comes last, with the wrapper already back at rest, because the rebuild that follows
    // may either discard this wrapper or keep it for the line that moves into its place.
    if (remove) container_.notifier(posCartProvider).removeLine(index_);
  }

 private:
  ProviderContainer &container_;
  qsizetype index_;
  CartLineRow *row_;
  qreal pressX_ = 0;
  int offset_ = 0;
  bool dragging_ = false;
};

// The panel of an empty cart in the language of `parent`'s page.
EmptyState *emptyCartState(QWidget *parent) {
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("cart3");
  setup.title = trEnBn(parent, QStringLiteral("Empty cart"), QStringLiteral("খালি কার্ট"));
  setup.message = trEnBn(parent, QStringLiteral("Scan a barcode or search to add products."),
                         QStringLiteral("বারকোড স্ক্যান করুন বা পণ্য যোগ করতে খুঁজুন।"));
  auto *empty = new EmptyState(std::move(setup), parent);
  empty->setObjectName(QStringLiteral("pos-cart-empty"));
  return empty;
}

}  // namespace cart_list_detail

PosCartList::PosCartList(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-cart-list"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll_ = posScrollArea(this);
  // The list itself is the Tab stop; its keys move through the lines rather than scroll.
  scroll_->setFocusPolicy(Qt::NoFocus);
  body_ = new QWidget(scroll_);
  body_->setAutoFillBackground(false);
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(1);
  empty_ = cart_list_detail::emptyCartState(this);
  scroll_->setWidget(body_);
  // The scroll area and the empty panel share the same space; rebuild shows one and hides the
  // other.
  layout->addWidget(scroll_, 1);
  layout->addWidget(empty_, 1);
  // Both sources go through the queue, so a cart change and the new report it brings can end in a
  // single rebuild.
  watch(this, container_, posCartProvider, [this](const Cart &) { scheduleRebuild(); });
  watch(this, container_, complianceGuardProvider, [this](const ComplianceReport &) { scheduleRebuild(); });
  watchLocale(this, [this] {
    // The empty cart's panel is made again in the new language, in its place and as shown or hidden.
    EmptyState *fresh = cart_list_detail::emptyCartState(this);
    // isVisibleTo tells whether the panel is meant to be shown even while the list itself is off
    // screen.
    fresh->setVisible(empty_->isVisibleTo(this));
    // replaceWidget returns the old layout item, which the caller owns. It does not delete the old
    // widget, hence the separate delete.
    delete this->layout()->replaceWidget(empty_, fresh);
    delete empty_;
    empty_ = fresh;
    // The lines are the same after a change of language, so rebuild would keep all the rows with
    // their old words. The flag forces new ones, and rebuild is called directly so that it runs
    // while the flag is on.
    remakeAll_ = true;
    rebuild();
    remakeAll_ = false;
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
    // The mark is shown while the focus is in the list, so it has to be worked out again when the
    // focus comes in, goes out or moves within.
    const auto within = [this](QWidget *widget) { return widget && (widget == this || isAncestorOf(widget)); };
    if (within(old) || within(now)) showSelection();
  });
  rebuild();
}

// The index is clamped, so Up on the first line and Down on the last stay put: with 3 rows, 3
// becomes 2 and -1 becomes 0. Digits typed so far are forgotten, so a number begun on one line
// does not go on in another.
void PosCartList::select(qsizetype index) {
  if (rows_.isEmpty()) return;
  selected_ = std::clamp(index, qsizetype(0), rows_.size() - 1);
  typedQty_ = 0;
  showSelection();
  scroll_->ensureWidgetVisible(rows_.at(selected_).widget, 0, 0);
}

void PosCartList::showSelection() {
  using namespace cart_list_detail;
  QWidget *focus = QApplication::focusWidget();
  const bool active = focus && (focus == this || isAncestorOf(focus));
  QWidget *previous = this;
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    auto *wrapper = static_cast<SwipeToRemove *>(rows_.at(i).widget);
    const bool on = i == selected_;
    wrapper->row()->setMarked(on && active);
    // Tab goes from the list into the selected line's buttons, in the row's order, and on from there.
    for (QAbstractButton *button : wrapper->findChildren<QAbstractButton *>()) {
      // Only the selected line's buttons are Tab stops; otherwise Tab would have to pass through
      // every line of the cart. New rows bring new buttons, so rebuild has to run this again.
      button->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
      if (!on) continue;
      // The chain starts at the list itself and links each button to the one before it.
      QWidget::setTabOrder(previous, button);
      previous = button;
    }
  }
}

bool PosCartList::pressLineControl(const QString &prefix) {
  if (selected_ < 0 || selected_ >= rows_.size()) return false;
  auto *button = rows_.at(selected_).widget->findChild<QAbstractButton *>(prefix + QString::number(selected_));
  if (!button || !button->isEnabled()) return false;
  button->click();
  return true;
}

void PosCartList::typeQtyDigit(int digit) {
  // Only a line with a stepper has a count to type: a serialized unit sells one, a weighed line its weight.
  if (selected_ >= rows_.size() ||
      !rows_.at(selected_).widget->findChild<QAbstractButton *>(QStringLiteral("pos-line-qty-") + QString::number(selected_))) {
    return;
  }
  const qint64 now = container_.read(clockProvider)->nowMillis();
  // A longer pause starts a new number. The time is noted for each digit, even one that is then
  // refused, so the pause runs from key to key and not from the first digit.
  if (now - typedAtMs_ > kTypedQtyPauseMs) typedQty_ = 0;
  typedAtMs_ = now;
  // As in the quantity dialog: at most five digits; a leading 0 removes nothing.
  const qint64 next = typedQty_ * 10 + digit;
  // After 12345 a further 6 would make 123456, so it is ignored and 12345 stays. Typing 1 and then
  // 2 in time sets 1 first and then 12.
  if (next > 99'999) return;
  typedQty_ = next;
  if (typedQty_ > 0) setTypedLineQty(container_, this, selected_, typedQty_);
}

void PosCartList::keyPressEvent(QKeyEvent *event) {
  // Digits and plus from the number pad carry the keypad modifier, and plus needs Shift on many
  // keyboards, so these two are disregarded. Keys with Ctrl, Alt or Meta are left to the base
  // class.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (rows_.isEmpty() || modifiers != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  const QString text = event->text();
  // isDigit accepts the decimal digits of any script, so a Bengali ৩ counts as 3.
  const int digit = text.size() == 1 && text.at(0).isDigit() ? text.at(0).digitValue() : -1;
  // Any key but a digit ends the number being typed.
  if (digit < 0) typedQty_ = 0;
  switch (event->key()) {
    case Qt::Key_Up: select(selected_ - 1); break;
    case Qt::Key_Down: select(selected_ + 1); break;
    case Qt::Key_Plus: pressLineControl(QStringLiteral("pos-line-plus-")); break;
    case Qt::Key_Minus: pressLineControl(QStringLiteral("pos-line-minus-")); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A line with a stepper answers to the first name; a weighed line lacks it and answers to
      // the second.
      if (!pressLineControl(QStringLiteral("pos-line-qty-"))) pressLineControl(QStringLiteral("pos-line-weight-"));
      break;
    case Qt::Key_Delete:
    // The selected index stays as it is, so the next line moves under it; after the last line
    // goes, rebuild clamps it to the one before.
    case Qt::Key_Backspace: container_.notifier(posCartProvider).removeLine(selected_); break;
    default:
      // A key the list has no use for goes to the base class, which lets it travel on to the
      // parent.
      if (digit < 0) {
        QWidget::keyPressEvent(event);
        return;
      }
      typeQtyDigit(digit);
      break;
  }
  event->accept();
}

// Many changes in one turn of the event loop lead to one rebuild. The delay also keeps rows from
// being torn down inside the click or key handler that changed the cart.
void PosCartList::scheduleRebuild() {
  if (queued_) return;
  queued_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the rebuild, so a change that arrives during it queues another one.
    queued_ = false;
    rebuild();
  });
}

void PosCartList::rebuild() {
  using namespace cart_list_detail;
  const Cart cart = container_.read(posCartProvider);
  ComplianceReport report;
  // When reading the report throws a standard exception, the report stays empty and the cart is
  // shown without findings.
  try {
    report = container_.read(complianceGuardProvider);
  } catch (const std::exception &) {
  }
  const bool emptyCart = cart.lines.isEmpty();
  empty_->setVisible(emptyCart);
  scroll_->setVisible(!emptyCart);
  QList<Row> next;
  for (qsizetype i = 0; i < cart.lines.size(); ++i) {
    const CartLine &line = cart.lines.at(i);
    QList<ComplianceBlock> findings;
    for (const ComplianceBlock &block : report.blocks) {
      // Findings refer to lines by index, so they are matched against the same copy of the cart
      // that the rows are made from.
      if (block.lineIndex == i) findings.append(block);
    }
    // A row whose line changed only by what its serial fields typed keeps its fields (and their focus).
    if (!remakeAll_ && i < rows_.size() && rows_.at(i).findings == findings && sameButSerial(rows_.at(i).line, line)) {
      auto *wrapper = static_cast<SwipeToRemove *>(rows_.at(i).widget);
      if (CartSerialSection *section = wrapper->row()->serialSection()) section->syncFromLine(line);
      // The new line is stored with the kept row, so the next comparison starts from the current
      // serial values.
      next.append({wrapper, line, findings});
      continue;
    }
    auto *row = new CartLineRow(container_, i, line, findings, body_);
    auto *wrapper = new SwipeToRemove(container_, i, row, body_);
    wrapper->setObjectName(QStringLiteral("pos-cart-line-dismiss:") + cartLineIdentity(line));
    next.append({wrapper, line, findings});
  }
  // Rows not carried over go; the layout is filled again in cart order.
  QWidget *focus = QApplication::focusWidget();
  bool focusLost = false;
  for (const Row &old : rows_) {
    bool kept = false;
    for (const Row &row : next) kept = kept || row.widget == old.widget;
    if (!kept) {
      // Asked before the row is hidden, because hiding a widget takes the focus out of it.
      focusLost = focusLost || (focus && old.widget->isAncestorOf(focus));
      old.widget->hide();
      // The row may still have events under way, so it is deleted from the event loop and only
      // hidden here.
      old.widget->deleteLater();
    }
  }
  while (QLayoutItem *item = column_->takeAt(0)) delete item;
  // The layout items were deleted just above but not their widgets, so kept rows are simply added
  // again, in cart order.
  for (const Row &row : next) column_->addWidget(row.widget);
  // Takes the spare height, so a short cart stays at the top.
  column_->addStretch(1);
  rows_ = next;
  // An empty list has nothing for the keys to act on and is left out of the Tab order.
  setFocusPolicy(emptyCart ? Qt::NoFocus : Qt::StrongFocus);
  // A rebuilt row's button that had the focus is gone: the list keeps it, on the same line.
  if (focusLost) setFocus(Qt::OtherFocusReason);
  // With no rows the upper bound would be -1, below the lower one, which std::clamp does not
  // allow; the inner max keeps it at 0. The index is set here without select, which would forget
  // the digits being typed: each digit changes the cart and leads to a rebuild.
  selected_ = std::clamp(selected_, qsizetype(0), std::max(qsizetype(0), rows_.size() - 1));
  showSelection();
  // A line remade under the cashier's keys (a typed quantity, a unit switched) keeps its place in view once
  // the list is laid out again, so what was typed shows on the line it went to.
  if (!emptyCart && (hasFocus() || isAncestorOf(QApplication::focusWidget()))) {
    QTimer::singleShot(0, this, [this] {
      // Another rebuild may have shortened the list before this runs.
      if (selected_ >= rows_.size()) return;
      // The pending layout requests are delivered first; otherwise the scroll would be worked out
      // from positions the rows had before they were laid out.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      scroll_->ensureWidgetVisible(rows_.at(selected_).widget, 0, 0);
    });
  }
}

}  // namespace tavro
