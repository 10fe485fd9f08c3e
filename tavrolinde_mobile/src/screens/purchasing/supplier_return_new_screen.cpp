/*
 * Lets the user pick what goes back to a supplier and turns it into a draft return. load() fetches
 * the returnable stock, showBody() draws a chip for each supplier group, and buildLines() draws
 * the unit and batch rows of the chosen group. A row reports a tap or typed number through a
 * callback; the screen stores it in quantities_, units_ or reasons_, keyed by batch or unit id,
 * then pushes quantities and ticks back with the row's show(). Because the choices live in the
 * screen and not in the rows, rows can be thrown away and made again. create() reads the same
 * choices through lines(), sends them and replaces this page with the new return's.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_new_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>

namespace tavro {

namespace supplier_return_new_detail {

// A missing or empty variant gives the bare name, with no separator left hanging: "Shirt" with
// "Red" reads "Shirt · Red", "Shirt" alone stays "Shirt".
QString lineTitle(const QString &name, const std::optional<QString> &variant) {
  return variant && !variant->isEmpty() ? name + QStringLiteral(" · ") + *variant : name;
}

// Each entry shows the translated label and carries the reason code as its data. Callers report
// and look up by the code, so the stored reason does not depend on the language of the screen.
QComboBox *reasonDropdown(const QString &current, bool bn, bool gadget, const QString &key, std::function<void(QString)> onChange,
                          QWidget *parent) {
  auto *box = new QComboBox(parent);
  box->setObjectName(key);
  const QStringList codes = supplierReturnReasonCodes(gadget);
  for (const QString &code : codes) box->addItem(supplierReturnReasonLabel(code, bn), code);
  // A code the list does not offer shows the first offered one; the stored reason stays as it is.
  box->setCurrentIndex(std::max(0, int(codes.indexOf(current))));
  // activated fires when the user picks an entry, not on setCurrentIndex(), so a row's show() can
  // move the selection without reporting a reason nobody chose.
  QObject::connect(box, &QComboBox::activated, box, [box, onChange = std::move(onChange)](int index) {
    if (onChange) onChange(box->itemData(index).toString());
  });
  return box;
}

QLabel *sectionHeader(const QString &text, const QString &key, QWidget *parent) {
  QLabel *label = entryText(text, kitTextTheme().labelLarge, ColorToken::fgMuted, key, parent);
  QFont font = kitFont(kitTextTheme().labelLarge, QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
  label->setFont(font);
  return label;
}

}  // namespace supplier_return_new_detail

namespace srn = supplier_return_new_detail;

// One batch line: its title, batch number, stock and expiry, the quantity control and, once a quantity is
// chosen, the reason.
class SupplierReturnBatchRow final : public TonePanel {
 public:
  SupplierReturnBatchRow(const ReturnableBatchLineDto &line, const QString &reason, bool bn, bool gadget, bool hasExpiry,
                         std::function<void(qint64)> onQuantity, std::function<void(QString)> onReason, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), line_(line), onQuantity_(std::move(onQuantity)) {
    setObjectName(QStringLiteral("return-batch-") + line.batchId);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = entryText(srn::lineTitle(line.productName, line.variantLabel), kitTextTheme().bodyMedium, ColorToken::fg, {}, this);
    title->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    texts->addWidget(title);
    texts->addWidget(entryText(line.batchNo, kitTextTheme().bodySmall, ColorToken::fgMuted, {}, this));
    QString status = trEnBn(bn, QStringLiteral("On-hand"), QStringLiteral("অন-হ্যান্ড")) + QStringLiteral(": ") + QString::number(line.qtyOnHand);
    if (hasExpiry && line.daysUntilExpiry) {
      // Days are counted from today, negative once past: -3 reads "expired 3d ago", 0 reads "0d
      // left" and 5 reads "5d left".
      const qint64 d = *line.daysUntilExpiry;
      status += QStringLiteral(" · ") +
                (d < 0 ? (bn ? QString::number(-d) + QStringLiteral(" দিন আগে মেয়াদোত্তীর্ণ") : QStringLiteral("expired %1d ago").arg(-d))
                       : (bn ? QString::number(d) + QStringLiteral(" দিন বাকি") : QStringLiteral("%1d left").arg(d)));
    }
    // The colour follows the bucket alone, not the day count above. A line with no bucket matches
    // none of the names and stays muted.
    const QString bucket = line.bucket.value_or(QString());
    const ColorToken tone = bucket == QLatin1String("expired") || bucket == QLatin1String("urgent") ? ColorToken::danger
                            : bucket == QLatin1String("soon")                                      ? ColorToken::warning
                                                                                                   : ColorToken::fgMuted;
    texts->addWidget(entryText(status, kitTextTheme().bodySmall, tone, QStringLiteral("return-status-") + line.batchId, this));
    top->addLayout(texts, 1);
    minus_ = new QToolButton(this);
    minus_->setObjectName(QStringLiteral("return-qty-minus-") + line.batchId);
    minus_->setIcon(themedIcon(QStringLiteral("dash-lg"), ColorToken::fg, minus_));
    minus_->setAutoRaise(true);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("return-qty-") + line.batchId);
    field_->setPlaceholderText(trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")));
    field_->setAccessibleName(field_->placeholderText());
    field_->setAlignment(Qt::AlignCenter);
    field_->setFixedWidth(84);
    // Together with the digits-only validator this caps typed input at 999999999, well inside
    // qint64, so parsing what was typed fails only for an empty field. The pattern accepts empty
    // text to let the user clear the field before typing a new number.
    field_->setMaxLength(9);
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field_));
    plus_ = new QToolButton(this);
    plus_->setObjectName(QStringLiteral("return-qty-plus-") + line.batchId);
    plus_->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::fg, plus_));
    plus_->setAutoRaise(true);
    top->addWidget(minus_);
    top->addWidget(field_);
    top->addWidget(plus_);
    column->addLayout(top);
    reasonRow_ = new QWidget(this);
    auto *reasonLine = new QHBoxLayout(reasonRow_);
    reasonLine->setContentsMargins(0, 0, 0, 0);
    reasonLine->addWidget(entryText(trEnBn(bn, QStringLiteral("Reason"), QStringLiteral("কারণ")) + QStringLiteral(": "), kitTextTheme().bodySmall,
                                    ColorToken::fgMuted, {}, reasonRow_));
    reason_ = srn::reasonDropdown(reason, bn, gadget, QStringLiteral("return-reason-") + line.batchId, std::move(onReason), reasonRow_);
    reasonLine->addWidget(reason_);
    reasonLine->addStretch(1);
    column->addWidget(reasonRow_);
    // textEdited fires for the user's typing and not for setText(), so the rewrite in show() does
    // not come back here as a new quantity. An emptied field reports 0.
    QObject::connect(field_, &QLineEdit::textEdited, this, [this](const QString &text) {
      bool ok = false;
      const qint64 typed = text.toLongLong(&ok);
      report(ok ? typed : 0);
    });
    // Both buttons count from quantity_, the number the screen last confirmed, not from the text
    // in the field. report() keeps the result within the stock.
    QObject::connect(minus_, &QToolButton::clicked, this, [this] { report(quantity_ - 1); });
    QObject::connect(plus_, &QToolButton::clicked, this, [this] { report(quantity_ + 1); });
    // Starts the row at nothing chosen, which also hides the reason line. buildLines() calls
    // show() again with the quantity held for this batch.
    show(0, reason);
  }

  // What the screen holds now: the field is rewritten only when its number differs.
  void show(qint64 quantity, const QString &reason) {
    // Called by the screen after it has stored a quantity; this is the one place where quantity_
    // changes, so the steppers, the field and the screen's map stay in step.
    quantity_ = quantity;
    bool ok = false;
    const qint64 inField = field_->text().toLongLong(&ok);
    // Compares numbers, not text, so the field is left alone while its value is right: typing "05"
    // for 5 keeps the text and the cursor. An empty field counts as 0, and a quantity of 0
    // replacing another number empties the field to bring back the placeholder.
    if ((ok ? inField : 0) != quantity) field_->setText(quantity == 0 ? QString() : QString::number(quantity));
    minus_->setEnabled(quantity > 0);
    plus_->setEnabled(quantity < line_.qtyOnHand);
    // findData() gives -1 for a code the list does not offer; the first entry is shown then, the
    // same fallback reasonDropdown() uses.
    const int index = std::max(0, int(reason_->findData(reason)));
    if (reason_->currentIndex() != index) reason_->setCurrentIndex(index);
    reasonRow_->setVisible(quantity > 0);
  }

 private:
  // Limits a wish to the stock on hand and passes it up; the row itself changes when the screen
  // answers with show(). With 12 on hand, typing 50 reports 12 and the field is rewritten to 12.
  // The inner max keeps the upper bound from dropping below 0, since std::clamp needs its bounds
  // in order: -3 on hand gives the range 0 to 0.
  void report(qint64 wanted) {
    if (onQuantity_) onQuantity_(std::clamp<qint64>(wanted, 0, std::max<qint64>(0, line_.qtyOnHand)));
  }

  // A copy, not a reference into the screen's stock, which applyStock() replaces as a whole.
  ReturnableBatchLineDto line_;
  std::function<void(qint64)> onQuantity_;
  qint64 quantity_ = 0;
  QToolButton *minus_ = nullptr;
  QLineEdit *field_ = nullptr;
  QToolButton *plus_ = nullptr;
  QWidget *reasonRow_ = nullptr;
  QComboBox *reason_ = nullptr;
};

// One serialized unit: a tick, its title and identifier, its grade, colour and storage, its cost, and the
// reason while ticked. A click anywhere on the row flips the tick.
class SupplierReturnUnitRow final : public TonePanel {
 public:
  SupplierReturnUnitRow(const ReturnableUnitLineDto &line, const QString &reason, bool bn, bool gadget, std::function<void(bool)> onToggle,
                        std::function<void(QString)> onReason, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), onToggle_(std::move(onToggle)) {
    setObjectName(QStringLiteral("return-unit-") + line.unitId);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("return-unit-check-") + line.unitId);
    top->addWidget(check_, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = entryText(srn::lineTitle(line.productName, line.variantLabel), kitTextTheme().bodyMedium, ColorToken::fg, {}, this);
    title->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    texts->addWidget(title);
    texts->addWidget(entryText(trEnBn(bn, QStringLiteral("Serial/IMEI"), QStringLiteral("সিরিয়াল/IMEI")) + QStringLiteral(": ") + line.displayIdentifier(),
                               kitTextTheme().bodySmall, ColorToken::fgMuted, {}, this));
    QStringList facts;
    // Grade, colour and storage are each optional. Empty ones are skipped, and with none left the
    // line is not added at all, so the row has no blank gap.
    for (const std::optional<QString> &fact : {line.conditionGrade, line.color, line.storage}) {
      if (fact && !fact->isEmpty()) facts.append(*fact);
    }
    if (!facts.isEmpty()) texts->addWidget(entryText(facts.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, {}, this));
    top->addLayout(texts, 1);
    QLabel *cost = entryText(grnDetailMoney(line.costMinor), kitTextTheme().bodyMedium, ColorToken::fg, {}, this);
    cost->setWordWrap(false);
    top->addWidget(cost, 0, Qt::AlignTop);
    column->addLayout(top);
    reason_ = srn::reasonDropdown(reason, bn, gadget, QStringLiteral("return-reason-") + line.unitId, std::move(onReason), this);
    column->addWidget(reason_, 0, Qt::AlignLeft);
    // clicked comes from the user and not from setChecked(), so show() can set the tick without
    // calling back. By now the box has already flipped itself; show() then finds it right and
    // updates the reason and the border.
    QObject::connect(check_, &QCheckBox::clicked, this, [this](bool checked) {
      if (onToggle_) onToggle_(checked);
    });
    show(false, reason);
  }

  // Brings the tick, the reason list and the border in line with the screen's choice. selected_ is
  // kept for mouseReleaseEvent(), which needs the current state in order to flip it.
  void show(bool selected, const QString &reason) {
    selected_ = selected;
    if (check_->isChecked() != selected) check_->setChecked(selected);
    const int index = std::max(0, int(reason_->findData(reason)));
    if (reason_->currentIndex() != index) reason_->setCurrentIndex(index);
    reason_->setVisible(selected);
    setTones(ColorToken::surface, selected ? ColorToken::accent : ColorToken::border);
  }

 protected:
  // The check box and the reason list take their own mouse events, so a click on them does not
  // arrive here and flip the tick a second time. The rect test drops a press that was dragged off
  // the row before release.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onToggle_) onToggle_(!selected_);
  }

 private:
  std::function<void(bool)> onToggle_;
  bool selected_ = false;
  QCheckBox *check_ = nullptr;
  QComboBox *reason_ = nullptr;
};

// A code not listed here is returned unchanged, so it shows as its raw text and not as a blank
// entry.
QString supplierReturnReasonLabel(const QString &code, bool bn) {
  if (code == QLatin1String("near_expiry")) return trEnBn(bn, QStringLiteral("Near expiry"), QStringLiteral("মেয়াদ-নিকটবর্তী"));
  if (code == QLatin1String("expired")) return trEnBn(bn, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ"));
  if (code == QLatin1String("damaged")) return trEnBn(bn, QStringLiteral("Damaged"), QStringLiteral("ক্ষতিগ্রস্ত"));
  if (code == QLatin1String("defective")) return trEnBn(bn, QStringLiteral("Defective"), QStringLiteral("ত্রুটিপূর্ণ"));
  if (code == QLatin1String("overstock")) return trEnBn(bn, QStringLiteral("Overstock"), QStringLiteral("অতিরিক্ত স্টক"));
  if (code == QLatin1String("other")) return trEnBn(bn, QStringLiteral("Other"), QStringLiteral("অন্যান্য"));
  return code;
}

// The order matters: the first code is what a dropdown falls back to for a reason it does not
// offer, "damaged" for a gadget shop and "near_expiry" otherwise. Gadget shops are not offered the
// two expiry reasons.
QStringList supplierReturnReasonCodes(bool gadget) {
  QStringList codes{QStringLiteral("damaged"), QStringLiteral("defective"), QStringLiteral("overstock"), QStringLiteral("other")};
  if (!gadget) codes = QStringList{QStringLiteral("near_expiry"), QStringLiteral("expired")} + codes;
  return codes;
}

// The gadget case is tested first because its dropdown has no expiry reasons, and a default must
// be a code the list offers. Bucket "soon" gives "near_expiry", or "damaged" in a gadget shop;
// bucket "expired" gives "expired" outside gadget shops. With no expiry bucket the default is
// "overstock" for gadgets and "damaged" for the rest.
QString supplierReturnDefaultBatchReason(const ReturnableBatchLineDto &line, bool gadget) {
  const QString bucket = line.bucket.value_or(QString());
  const bool expiring = bucket == QLatin1String("expired") || bucket == QLatin1String("urgent") || bucket == QLatin1String("soon");
  if (expiring && gadget) return QStringLiteral("damaged");
  if (bucket == QLatin1String("expired")) return QStringLiteral("expired");
  if (expiring) return QStringLiteral("near_expiry");
  return gadget ? QStringLiteral("overstock") : QStringLiteral("damaged");
}

// The count in brackets is batches plus units, in lines and not in pieces. A group with 3 batches,
// 2 units and 1 urgent line reads "Name (5) · urgent 1" where expiry is tracked and "Name (5)"
// where it is not.
QString supplierReturnGroupLabel(const ReturnableSupplierGroupDto &group, bool hasExpiry, bool bn) {
  QString label = group.supplierName.value_or(trEnBn(bn, QStringLiteral("Unassigned"), QStringLiteral("অনির্ধারিত"))) + QStringLiteral(" (") +
                  QString::number(group.batchCount + group.unitCount) + QLatin1Char(')');
  if (hasExpiry && group.urgentCount >= 1) {
    label += QStringLiteral(" · ") + trEnBn(bn, QStringLiteral("urgent"), QStringLiteral("জরুরি")) + QLatin1Char(' ') + QString::number(group.urgentCount);
  }
  return label;
}

SupplierReturnNewScreen::SupplierReturnNewScreen(ProviderContainer &container, Router *router, std::optional<QString> supplierId,
                                                 QWidget *parent)
    : QWidget(parent), container_(container), router_(router), supplierId_(std::move(supplierId)) {
  setObjectName(QStringLiteral("supplier-return-new-screen"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // Both settings are read once, here. The reason lists, the defaults and the headers built later
  // all use these values, so the codes offered stay the same for as long as the form is open.
  gadget_ = container_.read(isGadgetProvider);
  hasExpiry_ = container_.read(hasExpiryProvider);
  const bool bn = bengali_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("return-new-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back->setAutoRaise(true);
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  const QPointer<Router> target(router_);
  connect(back, &QToolButton::clicked, this, [target] { popOrGoLater(target, QStringLiteral("/home/purchasing/supplier-returns")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("New return"), QStringLiteral("নতুন ফেরত")), QString(), {}, back, this);
  outer->addWidget(header);
  // The message page holds the spinner, the error or the empty state and is refilled by every
  // showBody(). The data page keeps its frame for the life of the screen; its chips and rows are
  // what gets replaced.
  body_ = new QStackedWidget(this);
  messagePage_ = new QWidget(body_);
  messageColumn_ = new QVBoxLayout(messagePage_);
  dataPage_ = new QWidget(body_);
  auto *data = new QVBoxLayout(dataPage_);
  data->setContentsMargins(16, 12, 16, 12);
  data->setSpacing(10);
  auto *chipScroll = new QScrollArea(dataPage_);
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setWidgetResizable(true);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setFixedHeight(48);
  chipRow_ = new TonePanel(ColorToken::bg, std::nullopt, 0, chipScroll);
  chipScroll->setWidget(chipRow_);
  data->addWidget(chipScroll);
  // The hint and the line list share the same stretch of the page; buildLines() shows exactly one
  // of them, depending on whether a supplier is selected.
  pickHint_ = entryText(trEnBn(bn, QStringLiteral("Pick a supplier"), QStringLiteral("একজন সরবরাহকারী বেছে নিন")), kitTextTheme().bodyMedium,
                        ColorToken::fgMuted, QStringLiteral("return-pick-supplier"), dataPage_);
  pickHint_->setAlignment(Qt::AlignCenter);
  data->addWidget(pickHint_, 1);
  linesScroll_ = new QScrollArea(dataPage_);
  linesScroll_->setObjectName(QStringLiteral("return-lines"));
  linesScroll_->setFrameShape(QFrame::NoFrame);
  linesScroll_->setWidgetResizable(true);
  data->addWidget(linesScroll_, 1);
  createButton_ = new QPushButton(dataPage_);
  createButton_->setObjectName(QStringLiteral("return-create-button"));
  createButton_->setProperty("variant", QStringLiteral("filled"));
  createButton_->setMinimumHeight(44);
  const QPointer<SupplierReturnNewScreen> self(this);
  connect(createButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->create(), QStringLiteral("return-create"));
  });
  data->addWidget(createButton_);
  body_->addWidget(messagePage_);
  body_->addWidget(dataPage_);
  outer->addWidget(body_, 1);
  showBody();
  // The task runs up to its first wait within this call, so the spinner is drawn before the
  // constructor goes on.
  fireAndForget(load(), QStringLiteral("return-new-load"));
  // A language switched while the form is open: the page is told again in it with the supplier, every
  // quantity, tick and reason as chosen and the lines where they were scrolled, nothing asked of the server again.
  watchLocale(this, [this, header, back] {
    const bool now = isBengaliContext(this);
    // A notice that leaves the language as it was rebuilds nothing, so a field being typed in
    // keeps its focus. bengali_ has to be set before showBody(), which takes its texts from it.
    if (now == bengali_) return;
    bengali_ = now;
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("New return"), QStringLiteral("নতুন ফেরত")));
    back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    pickHint_->setText(trEnBn(now, QStringLiteral("Pick a supplier"), QStringLiteral("একজন সরবরাহকারী বেছে নিন")));
    // Read before showBody(), because buildLines() replaces the widget inside the scroll area and
    // its position goes with it.
    const int place = scrollPlaceOf(linesScroll_);
    showBody();
    restoreScrollPlace(linesScroll_, place);
  });
}

// Ends in one of three ways: stock to show, an error with a retry button, or no result at all. The
// choices already made are not touched, and applyStock() checks the selection against the new
// list.
QCoro::Task<void> SupplierReturnNewScreen::load() {
  loading_ = true;
  error_.reset();
  showBody();
  const QPointer<SupplierReturnNewScreen> self(this);
  const std::optional<SupplierReturnsResult<ReturnableStockDto>> read = co_await readReturnableStock(container_);
  // The screen may have been closed during the wait. No member may be touched before this check,
  // here or after the wait in create().
  if (!self) co_return;
  // No result is not treated as an error: the stock is dropped and showBody() falls through to the
  // empty state. selected_ may still be set, but it is not read there without stock.
  if (!read) {
    loading_ = false;
    stock_.reset();
    showBody();
    co_return;
  }
  const SupplierReturnsResult<ReturnableStockDto> &result = *read;
  if (result.isErr()) {
    error_ = result.error().message();
    loading_ = false;
    showBody();
    co_return;
  }
  applyStock(result.value());
}

void SupplierReturnNewScreen::applyStock(ReturnableStockDto stock) {
  stock_ = std::move(stock);
  loading_ = false;
  // selected_ is an index into suppliers, so a shorter list can leave it past the end: index 3
  // with 3 suppliers is dropped. Without this the at() calls in showBody() and buildLines() would
  // read out of range.
  if (stock_ && selected_ && *selected_ >= stock_->suppliers.size()) selected_.reset();
  // The supplier the form was opened for is preselected only while nothing is chosen, so a reload
  // does not override the user's pick. An id not in the list leaves the form on the hint.
  // supplierId_ has a value here, so a group without a supplier cannot match it.
  if (!selected_ && supplierId_ && !supplierId_->isEmpty()) {
    for (int i = 0; i < stock_->suppliers.size(); ++i) {
      if (stock_->suppliers.at(i).supplierId == supplierId_) {
        selected_ = i;
        break;
      }
    }
  }
  showBody();
}

// Draws the state from the fields alone, so it can be called after any change to them. The order
// decides what wins: loading, then error, then no stock, then the form. An error is therefore
// shown even when stock from an earlier load is still held.
void SupplierReturnNewScreen::showBody() {
  const bool bn = bengali_;
  // Hidden at once: the message page stays current, and a spinner awaiting its deletion would still show.
  clearPaperColumn(messageColumn_);
  if (loading_) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, messagePage_);
    spinner->setObjectName(QStringLiteral("return-new-loading"));
    messageColumn_->addWidget(spinner, 1, Qt::AlignCenter);
    body_->setCurrentWidget(messagePage_);
    return;
  }
  if (error_) {
    messageColumn_->addStretch(1);
    QLabel *text = entryText(*error_, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("return-new-error"), messagePage_);
    text->setAlignment(Qt::AlignCenter);
    messageColumn_->addWidget(text);
    auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা")), messagePage_);
    retry->setObjectName(QStringLiteral("return-new-retry"));
    retry->setProperty("variant", QStringLiteral("filled"));
    const QPointer<SupplierReturnNewScreen> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->load(), QStringLiteral("return-new-retry"));
    });
    messageColumn_->addWidget(retry, 0, Qt::AlignHCenter);
    messageColumn_->addStretch(1);
    body_->setCurrentWidget(messagePage_);
    return;
  }
  if (!stock_ || stock_->suppliers.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("box-seam");
    setup.title = trEnBn(bn, QStringLiteral("No returnable stock"), QStringLiteral("কোনো ফেরতযোগ্য স্টক নেই"));
    setup.message = trEnBn(bn,
                           QStringLiteral("Returns pull from stock you've received from suppliers. Receive stock first, then return defective or "
                                          "overstock units."),
                           QStringLiteral("সরবরাহকারীর কাছ থেকে গ্রহণ করা স্টক থেকেই ফেরত দেওয়া যায়। আগে স্টক গ্রহণ করুন, তারপর ত্রুটিপূর্ণ বা অতিরিক্ত ইউনিট ফেরত দিন।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Receive stock"), QStringLiteral("স্টক গ্রহণ করুন"));
    const QPointer<Router> router(router_);
    setup.action = [router] {
      if (router) pushLater(router, router->locationFor(QStringLiteral("batch-receive-new")));
    };
    auto *empty = new EmptyState(setup, messagePage_);
    empty->setObjectName(QStringLiteral("return-new-empty"));
    if (empty->actionButton()) empty->actionButton()->setObjectName(QStringLiteral("return-receive-stock"));
    messageColumn_->addWidget(empty, 1);
    body_->setCurrentWidget(messagePage_);
    return;
  }
  // The chips.
  delete chipRow_->layout();
  // Deleting the layout does not delete the widgets in it; the chips still belong to chipRow_ and
  // have to be released one by one. The layout itself has to go first because a widget takes no
  // second one while the first is installed.
  for (FilterChip *chip : chips_) chip->deleteLater();
  chips_.clear();
  auto *row = new QHBoxLayout(chipRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  const QPointer<SupplierReturnNewScreen> self(this);
  // Chips are lit by supplier id. With nothing selected the id is empty and no chip is lit, not
  // even one for a group that has no supplier itself.
  const std::optional<QString> selectedId = selected_ ? stock_->suppliers.at(*selected_).supplierId : std::nullopt;
  for (int i = 0; i < stock_->suppliers.size(); ++i) {
    const ReturnableSupplierGroupDto &group = stock_->suppliers.at(i);
    auto *chip = new FilterChip(supplierReturnGroupLabel(group, hasExpiry_, bn), selectedId && group.supplierId == selectedId, [self, i] {
      if (self) self->selectGroup(i);
    }, chipRow_);
    // Groups without a supplier have no id to be named by, so their position keeps the object
    // names distinct.
    chip->setObjectName(group.supplierId ? QStringLiteral("return-supplier-") + *group.supplierId
                                         : QStringLiteral("return-supplier-unassigned-") + QString::number(i));
    chip->setEnabled(group.supplierId.has_value());
    if (!group.supplierId) {
      // Stock with no supplier cannot go back to one: the chip is shown faded.
      auto *faded = new QGraphicsOpacityEffect(chip);
      faded->setOpacity(0.45);
      chip->setGraphicsEffect(faded);
    }
    chips_.append(chip);
    row->addWidget(chip);
  }
  row->addStretch(1);
  buildLines();
  body_->setCurrentWidget(dataPage_);
}

// Every call empties the quantities, ticks and reasons, since a return goes to one supplier.
// Leftovers would also mislead refreshCreate(), which looks at all held choices, while lines() and
// totalMinor() count those of the selected group.
void SupplierReturnNewScreen::selectGroup(int index) {
  if (!stock_ || index < 0 || index >= stock_->suppliers.size()) return;
  selected_ = index;
  quantities_.clear();
  units_.clear();
  reasons_.clear();
  const std::optional<QString> selectedId = stock_->suppliers.at(index).supplierId;
  // chips_ and suppliers run in parallel: showBody() adds one chip per group in the same order, so
  // index i means the same group in both.
  for (int i = 0; i < chips_.size(); ++i) chips_.at(i)->setSelectedChip(selectedId && stock_->suppliers.at(i).supplierId == selectedId);
  buildLines();
}

// Remakes the rows of the selected group from the held choices. The row maps are emptied first
// because they point at widgets that are about to be deleted, and setQuantity() and
// setUnitSelected() look rows up in them.
void SupplierReturnNewScreen::buildLines() {
  const bool bn = bengali_;
  batchRows_.clear();
  unitRows_.clear();
  // takeWidget() hands ownership back to the caller, so the old rows have to be deleted here.
  if (QWidget *old = linesScroll_->takeWidget()) old->deleteLater();
  pickHint_->setVisible(!selected_);
  linesScroll_->setVisible(selected_.has_value());
  if (!selected_) {
    refreshCreate();
    return;
  }
  const ReturnableSupplierGroupDto &group = stock_->suppliers.at(*selected_);
  auto *inner = new TonePanel(ColorToken::bg, std::nullopt, 0, linesScroll_);
  auto *column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 8);
  column->setSpacing(8);
  // Gadget shops get a header over each kind of line present. Elsewhere headers appear only when
  // both kinds need telling apart: 4 batches and no units show as a plain list.
  const bool headers = gadget_ || (!group.unitLines.isEmpty() && !group.batchLines.isEmpty());
  const QPointer<SupplierReturnNewScreen> self(this);
  if (!group.unitLines.isEmpty() && headers) {
    column->addWidget(srn::sectionHeader(trEnBn(bn, QStringLiteral("Units"), QStringLiteral("ইউনিট")), QStringLiteral("return-units-header"), inner));
  }
  for (const ReturnableUnitLineDto &line : group.unitLines) {
    // The callbacks hold a copy of the id. The line is a reference into stock_ and would not
    // outlive a reload.
    const QString id = line.unitId;
    auto *unitRow = new SupplierReturnUnitRow(
        line, reasonOf(line), bn, gadget_,
        [self, id](bool selected) {
          if (self) self->setUnitSelected(id, selected);
        },
        [self, id](QString code) {
          if (self) self->setReason(id, code);
        },
        inner);
    // Rows made again (another language) show what is held for them.
    unitRow->show(units_.contains(id), reasonOf(line));
    unitRows_.insert(id, unitRow);
    column->addWidget(unitRow);
  }
  if (!group.batchLines.isEmpty() && headers) {
    column->addWidget(srn::sectionHeader(gadget_ ? trEnBn(bn, QStringLiteral("Stock lots"), QStringLiteral("স্টক লট"))
                                                 : trEnBn(bn, QStringLiteral("Batches"), QStringLiteral("ব্যাচ")),
                                         QStringLiteral("return-batches-header"), inner));
  }
  for (const ReturnableBatchLineDto &line : group.batchLines) {
    const QString id = line.batchId;
    auto *batchRow = new SupplierReturnBatchRow(
        line, reasonOf(line), bn, gadget_, hasExpiry_,
        [self, id](qint64 quantity) {
          if (self) self->setQuantity(id, quantity);
        },
        [self, id](QString code) {
          if (self) self->setReason(id, code);
        },
        inner);
    // Rows start at 0, so a quantity held from before a rebuild has to be put back; a batch not
    // yet touched has no entry and shows 0.
    batchRow->show(quantities_.value(id, 0), reasonOf(line));
    batchRows_.insert(id, batchRow);
    column->addWidget(batchRow);
  }
  column->addStretch(1);
  linesScroll_->setWidget(inner);
  refreshCreate();
}

// reasons_ holds just what the user picked. Until then the default is worked out anew on each
// call, so the row and the line sent by create() agree without the default being stored.
QString SupplierReturnNewScreen::reasonOf(const ReturnableBatchLineDto &line) const {
  return reasons_.value(line.batchId, supplierReturnDefaultBatchReason(line, gadget_));
}

QString SupplierReturnNewScreen::reasonOf(const ReturnableUnitLineDto &line) const {
  return reasons_.value(line.unitId, QStringLiteral("defective"));
}

// The quantity arrives already limited by the row's report(). A 0 is stored and not removed, which
// is why readers of quantities_ test for more than 0. Rows exist only while a group is selected,
// so finding one means *selected_ can be read; the line is looked up for its default reason.
void SupplierReturnNewScreen::setQuantity(const QString &batchId, qint64 quantity) {
  quantities_.insert(batchId, quantity);
  if (SupplierReturnBatchRow *row = batchRows_.value(batchId)) {
    for (const ReturnableBatchLineDto &line : stock_->suppliers.at(*selected_).batchLines) {
      if (line.batchId == batchId) {
        row->show(quantity, reasonOf(line));
        break;
      }
    }
  }
  refreshCreate();
}

void SupplierReturnNewScreen::setUnitSelected(const QString &unitId, bool selected) {
  if (selected) {
    units_.insert(unitId);
  } else {
    units_.remove(unitId);
  }
  // The fallback has to stay the same as in reasonOf() for units, or the row would show one reason
  // while lines() sends another.
  if (SupplierReturnUnitRow *row = unitRows_.value(unitId)) row->show(selected, reasons_.value(unitId, QStringLiteral("defective")));
  refreshCreate();
}

// Batch and unit ids share this one map. Nothing is redrawn, as the dropdown already shows the
// pick and the total does not depend on it.
void SupplierReturnNewScreen::setReason(const QString &lineKey, const QString &code) { reasons_.insert(lineKey, code); }

// The value of the chosen lines in minor units: 3 of a batch at 12500 plus one ticked unit at
// 80000 give 117500. The sum is kept in 128 bits because a quantity times a cost can exceed 64.
qint64 SupplierReturnNewScreen::totalMinor() const {
  if (!stock_ || !selected_) return 0;
  const ReturnableSupplierGroupDto &group = stock_->suppliers.at(*selected_);
  __int128 total = 0;
  for (const ReturnableBatchLineDto &line : group.batchLines) {
    const qint64 quantity = quantities_.value(line.batchId, 0);
    if (quantity > 0) total += __int128(quantity) * line.costMinor;
  }
  for (const ReturnableUnitLineDto &line : group.unitLines) {
    if (units_.contains(line.unitId)) total += line.costMinor;
  }
  // A sum beyond qint64 stops at the limit; a plain conversion would wrap to an unrelated number
  // on the button.
  constexpr __int128 kMax = std::numeric_limits<qint64>::max();
  return qint64(std::clamp<__int128>(total, -kMax, kMax));
}

// Walks the selected group and not the maps, so the lines follow the order of the stock, batches
// before units. A batch line carries batchId and the chosen quantity; a unit line carries unitId
// and always 1, since one serialized unit is one piece.
QList<SupplierReturnCreateLine> SupplierReturnNewScreen::lines() const {
  QList<SupplierReturnCreateLine> made;
  if (!stock_ || !selected_) return made;
  const ReturnableSupplierGroupDto &group = stock_->suppliers.at(*selected_);
  for (const ReturnableBatchLineDto &line : group.batchLines) {
    const qint64 quantity = quantities_.value(line.batchId, 0);
    if (quantity <= 0) continue;
    SupplierReturnCreateLine entry;
    entry.productId = line.productId;
    entry.batchId = line.batchId;
    entry.qty = quantity;
    entry.costMinor = line.costMinor;
    entry.reason = reasonOf(line);
    made.append(entry);
  }
  for (const ReturnableUnitLineDto &line : group.unitLines) {
    if (!units_.contains(line.unitId)) continue;
    SupplierReturnCreateLine entry;
    entry.productId = line.productId;
    entry.unitId = line.unitId;
    entry.qty = 1;
    entry.costMinor = line.costMinor;
    entry.reason = reasonOf(line);
    made.append(entry);
  }
  return made;
}

void SupplierReturnNewScreen::refreshCreate() {
  const bool bn = bengali_;
  bool chosen = !units_.isEmpty();
  // Entries set back to 0 stay in the map, so the values are tested, not whether the map is empty.
  // The loop ends at the first quantity above 0 and is skipped when a unit is ticked.
  for (auto it = quantities_.cbegin(); !chosen && it != quantities_.cend(); ++it) chosen = it.value() > 0;
  createButton_->setVisible(selected_.has_value() && chosen);
  // Disabled while a draft is being sent; create() calls this on both sides of its wait, which
  // also switches the text to "Creating…" and back.
  createButton_->setEnabled(!submitting_);
  createButton_->setText(submitting_ ? trEnBn(bn, QStringLiteral("Creating…"), QStringLiteral("তৈরি হচ্ছে…"))
                                     : trEnBn(bn, QStringLiteral("Create draft return"), QStringLiteral("খসড়া ফেরত তৈরি করুন")) +
                                           QStringLiteral(" · ") + grnDetailMoney(totalMinor()));
}

// Sends the choices as a draft and opens it. The guards leave without a word when there is no
// group or the group has no supplier, whose chip is disabled anyway.
QCoro::Task<void> SupplierReturnNewScreen::create() {
  const bool bn = bengali_;
  if (!stock_ || !selected_) co_return;
  const std::optional<QString> supplierId = stock_->suppliers.at(*selected_).supplierId;
  if (!supplierId) co_return;
  // Taken before the wait, so what is sent is the form as it stood at the tap.
  QList<SupplierReturnCreateLine> chosen = lines();
  if (chosen.isEmpty()) {
    showGrnSnack(this, trEnBn(bn, QStringLiteral("Select at least one item to return"), QStringLiteral("ফেরত দিতে অন্তত একটি আইটেম নির্বাচন করুন")));
    co_return;
  }
  if (submitting_) co_return;
  // Set before the wait, so a second call meanwhile ends at the check above and no second draft is
  // requested.
  submitting_ = true;
  refreshCreate();
  const QPointer<SupplierReturnNewScreen> self(this);
  const std::optional<SupplierReturnsResult<SupplierReturnDetailDto>> made = co_await createSupplierReturn(container_, *supplierId, std::move(chosen));
  if (!self) co_return;
  // Cleared whatever the outcome, so after a refusal the user can try again with the choices still
  // in place. An empty result leaves the form as it was, with no message.
  submitting_ = false;
  refreshCreate();
  if (!made) co_return;
  const SupplierReturnsResult<SupplierReturnDetailDto> &result = *made;
  if (result.isErr()) {
    showGrnSnack(this, result.error().message());
    co_return;
  }
  // In place of the form, so Back leads to where the form was opened from.
  const QPointer<Router> router(router_);
  // Worked out now, while the result is still held by this coroutine; the delayed call gets its
  // own copy of the text.
  const QString location = router ? router->locationFor(QStringLiteral("supplier-return-detail"), {{QStringLiteral("id"), result.value().summary.id}})
                                  : QString();
  // Left to a later turn of the event loop, so create() has finished before the router swaps out
  // the page it runs in. The pointer is tested again because the router may be gone by then.
  QTimer::singleShot(0, router, [router, location] {
    if (router) router->replace(location);
  });
}

}  // namespace tavro
