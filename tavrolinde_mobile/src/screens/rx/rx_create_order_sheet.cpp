/*
 * Turns a prescription into an online order inside a modal sheet. The customer fields start from
 * the prescription, a delayed product search offers hits, and a pressed hit becomes a line or
 * raises the quantity of the line it already has. The lines are the shared state: after a change
 * to them showLines redraws the rows and refreshFooter updates the subtotal and the submit button.
 * submit copies the form into a request, sends it under an intent key and closes the route with
 * the new order's id. Search and submit are coroutines, so they check after waiting that the sheet
 * still exists.
 */
#include "tavrolinde_mobile/src/screens/rx/rx_create_order_sheet.h"
#include "tavrolinde_mobile/src/screens/rx/rx_create_order_sheet_p.h"

#include "tavrolinde_mobile/src/widgets/rx_common_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/orders.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/debouncer.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace tavro {

namespace rx_order_sheet_detail {

// Amounts are whole paisa, and the language picks the locale that Money formats them with.
QString moneyText(qint64 paisa, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(paisa).format(options);
}

// A one-line label that cuts its text with an ellipsis at whatever width it gets.
class ElidedLabel final : public QLabel {
 public:
  // The uncut text is kept in full_ and also offered as the "fullText" property, because text()
  // returns the shortened form once the label has been resized.
  ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), full_(text) {
    setTextFormat(Qt::PlainText);
    // Ignored keeps a long product name from pushing its row wider than the sheet. The width comes
    // from the layout, and resizeEvent fits the text to it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setProperty("fullText", text);
    setText(text);
  }
  // The small fixed minimum lets the label shrink below the width of its text; the height still
  // comes from the font.
  QSize minimumSizeHint() const override { return {20, QLabel::minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QLabel::resizeEvent(event);
    // Cutting starts from full_ again, so the text grows back when the label widens.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
  }

 private:
  QString full_;
};

// The label is what the user reads and the value is stored as item data, which submit reads. The
// words sent therefore stay the same in both languages. Qt selects the first item added to an
// empty box, so the order of the choices also sets the default.
QComboBox *choiceBox(const QString &key, const QList<std::pair<QString, QString>> &choices, QWidget *parent) {
  auto *box = new QComboBox(parent);
  box->setObjectName(key);
  for (const auto &[value, label] : choices) box->addItem(label, value);
  box->setMinimumHeight(40);
  return box;
}

}  // namespace rx_order_sheet_detail

namespace rosd2 = rx_order_sheet_detail;

// The selling price comes first, then the MRP, then 0. Presence is tested, not size: a selling
// price of 0 is used even when an MRP is there. With 9500 and 10000 the result is 9500 paisa. The
// rows, the subtotal and the request all price through here, so they agree.
qint64 rxOrderUnitPrice(const OrderProductHit &hit) {
  if (hit.sellingPriceMinor) return *hit.sellingPriceMinor;
  if (hit.mrpMinor) return *hit.mrpMinor;
  return 0;
}

// The detail is taken by value, since the coroutine goes on after the caller's statement and the
// builder keeps its own copy. The container is held by reference and must outlive the sheet. The
// result is the order id that submit closes the route with.
QCoro::Task<std::optional<QString>> showRxCreateOrderSheet(QWidget *context, ProviderContainer &container, RxDetail detail) {
  ModalContentBuilder<QString> build = [&container, detail](ModalRoute<QString> &route) -> QWidget * {
    return new RxCreateOrderSheet(container, detail, &route, route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 600;
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

// Builds the whole form once, and afterwards only the results, the lines and the footer are
// redrawn. The language is read here a single time and kept in bn_, so those later redraws match
// the captions around them.
RxCreateOrderSheet::RxCreateOrderSheet(ProviderContainer &container, RxDetail detail, ModalRoute<QString> *route,
                                       QWidget *parent)
    : QWidget(parent), container_(container), detail_(std::move(detail)), route_(route), bn_(isBengaliContext(parent)) {
  setObjectName(QStringLiteral("rx-order-sheet"));
  // Made before the search field is connected, because searchChanged uses it on the first letter
  // typed.
  debouncer_ = std::make_unique<Debouncer>(std::chrono::milliseconds(kSearchRestMs), *container_.read(timerFactoryProvider));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto *header = new QHBoxLayout;
  header->setContentsMargins(20, 14, 10, 8);
  header->addWidget(rxLabel(trEnBn(bn_, QStringLiteral("Order from prescription"), QStringLiteral("প্রেসক্রিপশন থেকে অর্ডার")),
                            kitTextTheme().titleMedium, ColorToken::fg, this, QFont::DemiBold),
                    1);
  auto *close = new QToolButton(this);
  close->setObjectName(QStringLiteral("rx-order-close"));
  close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, this));
  close->setToolTip(trEnBn(bn_, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
  close->setAutoRaise(true);
  close->setCursor(Qt::PointingHandCursor);
  connect(close, &QToolButton::clicked, this, [this] {
    if (route_) route_->dismiss();
  });
  header->addWidget(close);
  outer->addLayout(header);

  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("rx-order-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *body = new QWidget(scroll);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(20, 4, 20, 16);
  column->setSpacing(6);
  // Adds a caption and an edit to the column and returns the edit for the caller to keep. It
  // captures the constructor's locals by reference, so it must not be stored or called later. The
  // caption's text doubles as the accessible name.
  const auto field = [&](const char *key, const QString &label, const QString &value, const QString &hint = QString()) {
    QLabel *caption = rxLabel(label, kitTextTheme().labelMedium, ColorToken::fgMuted, body);
    column->addWidget(caption);
    auto *edit = new QLineEdit(value, body);
    caption->setBuddy(edit);
    edit->setObjectName(QString::fromLatin1(key));
    edit->setAccessibleName(label);
    edit->setPlaceholderText(hint);
    edit->setMinimumHeight(40);
    column->addWidget(edit);
    column->addSpacing(4);
    return edit;
  };
  name_ = field("rx-order-name", trEnBn(bn_, QStringLiteral("Name"), QStringLiteral("নাম")), detail_.customerName.value_or(QString()));
  phone_ = field("rx-order-phone", trEnBn(bn_, QStringLiteral("Phone"), QStringLiteral("ফোন")), detail_.customerPhone.value_or(QString()),
                 QString::fromUtf8("+8801…"));
  // This is a hint for on-screen keyboards and checks nothing. What submission asks of the phone
  // is that it is not blank.
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  address_ = field("rx-order-address", trEnBn(bn_, QStringLiteral("Delivery address"), QStringLiteral("ডেলিভারির ঠিকানা")),
                   detail_.deliveryAddress.value_or(QString()));
  // The phone takes part in canSubmit, so the button has to follow its edits. Name and address do
  // not, and need no such connection.
  connect(phone_, &QLineEdit::textChanged, this, [this] { refreshFooter(); });

  search_ = field("rx-order-search", trEnBn(bn_, QStringLiteral("Search products"), QStringLiteral("পণ্য খুঁজুন")), QString());
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { searchChanged(text); });
  resultsPanel_ = new QWidget(body);
  resultsPanel_->setObjectName(QStringLiteral("rx-order-results"));
  resultsLayout_ = new QVBoxLayout(resultsPanel_);
  resultsLayout_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(resultsPanel_);

  column->addSpacing(6);
  column->addWidget(rxLabel(trEnBn(bn_, QStringLiteral("Line items"), QStringLiteral("লাইন আইটেম")), kitTextTheme().labelMedium,
                            ColorToken::fgMuted, body));
  auto *lines = new QWidget(body);
  lines->setObjectName(QStringLiteral("rx-order-lines"));
  linesLayout_ = new QVBoxLayout(lines);
  linesLayout_->setContentsMargins(0, 0, 0, 0);
  linesLayout_->setSpacing(6);
  column->addWidget(lines);

  column->addSpacing(8);
  column->addWidget(rxLabel(trEnBn(bn_, QStringLiteral("Fulfillment"), QStringLiteral("সরবরাহের ধরন")), kitTextTheme().labelMedium,
                            ColorToken::fgMuted, body));
  fulfillment_ = rosd2::choiceBox(QStringLiteral("rx-order-fulfillment"),
                                  {{QStringLiteral("delivery"), trEnBn(bn_, QStringLiteral("Delivery"), QStringLiteral("ডেলিভারি"))},
                                   {QStringLiteral("pickup"), trEnBn(bn_, QStringLiteral("Pickup"), QStringLiteral("দোকান থেকে নেওয়া"))}},
                                  body);
  column->addWidget(fulfillment_);
  slotBox_ = new QWidget(body);
  auto *slotColumn = new QVBoxLayout(slotBox_);
  slotColumn->setContentsMargins(0, 4, 0, 0);
  slotColumn->setSpacing(6);
  slotColumn->addWidget(rxLabel(trEnBn(bn_, QStringLiteral("Delivery slot"), QStringLiteral("ডেলিভারির সময়")), kitTextTheme().labelMedium,
                                ColorToken::fgMuted, slotBox_));
  // Reads the first three slot keys by position, so the list must hold at least three. The first
  // one is the default.
  slot_ = rosd2::choiceBox(QStringLiteral("rx-order-slot"),
                           {{deliverySlotKeys()[0], deliverySlotLabel(deliverySlotKeys()[0], bn_)},
                            {deliverySlotKeys()[1], deliverySlotLabel(deliverySlotKeys()[1], bn_)},
                            {deliverySlotKeys()[2], deliverySlotLabel(deliverySlotKeys()[2], bn_)}},
                           slotBox_);
  slotColumn->addWidget(slot_);
  column->addWidget(slotBox_);
  column->addSpacing(4);
  column->addWidget(rxLabel(trEnBn(bn_, QStringLiteral("Payment method"), QStringLiteral("পরিশোধের পদ্ধতি")), kitTextTheme().labelMedium,
                            ColorToken::fgMuted, body));
  payment_ = rosd2::choiceBox(QStringLiteral("rx-order-payment"),
                              {{QStringLiteral("cod"), QStringLiteral("Cash on delivery")},
                               {QStringLiteral("bkash"), QStringLiteral("bKash")},
                               {QStringLiteral("nagad"), QStringLiteral("Nagad")}},
                              body);
  column->addWidget(payment_);
  // This runs when the choice changes, not at the start. The slot box starts out visible, which
  // fits because delivery is the first and so the selected item. If another choice is put first,
  // its visibility must be set once by hand.
  connect(fulfillment_, &QComboBox::currentIndexChanged, this, [this] {
    slotBox_->setVisible(fulfillment_->currentData().toString() == QLatin1String("delivery"));
  });

  column->addSpacing(10);
  auto *totalRow = new QHBoxLayout;
  totalRow->addWidget(rxLabel(trEnBn(bn_, QStringLiteral("Subtotal"), QStringLiteral("উপমোট")), kitTextTheme().bodyMedium,
                              ColorToken::fgMuted, body));
  totalRow->addStretch(1);
  subtotal_ = rxLabel(QString(), kitTextTheme().titleMedium, ColorToken::fg, body, QFont::DemiBold);
  subtotal_->setObjectName(QStringLiteral("rx-order-subtotal"));
  totalRow->addWidget(subtotal_);
  column->addLayout(totalRow);
  column->addStretch(1);
  scroll->setWidget(body);
  // The sheet's own surface shows through: the scroll area would paint the platform's light window colour
  // behind the fields, also in the dark theme.
  scroll->viewport()->setAutoFillBackground(false);
  body->setAutoFillBackground(false);
  outer->addWidget(scroll, 1);

  auto *footer = new TonePanel(ColorToken::surfaceElevated, ColorToken::borderSubtle, 0, this);
  auto *footerRow = new QHBoxLayout(footer);
  footerRow->setContentsMargins(16, 10, 16, 12);
  cancel_ = rxButton(QStringLiteral("rx-order-cancel"), trEnBn(bn_, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), RxButtonLook::text, footer);
  footerRow->addWidget(cancel_);
  footerRow->addStretch(1);
  submit_ = rxButton(QStringLiteral("rx-order-submit"), trEnBn(bn_, QStringLiteral("Create order"), QStringLiteral("অর্ডার তৈরি করুন")),
                     RxButtonLook::filled, footer, QStringLiteral("bag"));
  submit_->setMinimumHeight(44);
  auto *spinnerRow = new QHBoxLayout(submit_);
  spinnerRow->setContentsMargins(14, 0, 0, 0);
  auto *spinner = new ButtonSpinner(16, std::nullopt, submit_);
  spinner->setObjectName(QStringLiteral("rx-order-submit-spinner"));
  // The spinner lies on top of the button, so without this it would take the mouse events meant
  // for the button.
  spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
  spinnerRow->addWidget(spinner, 0, Qt::AlignVCenter);
  spinnerRow->addStretch(1);
  footerRow->addWidget(submit_);
  outer->addWidget(footer);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (route_) route_->dismiss();
  });
  connect(submit_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("rx-order-submit")); });

  // The sheet grows with its content up to the window's 92 %, then its body scrolls.
  if (parent && parent->window()) setMinimumHeight(std::min(640, int(parent->window()->height() * 0.92) - 40));
  // No signal has fired yet, so the starting state is drawn by hand: results hidden, the hint for
  // an empty order shown, and the submit button off. These calls use widgets made above and must
  // stay last.
  showResults();
  showLines();
  refreshFooter();
}

RxCreateOrderSheet::~RxCreateOrderSheet() {
  // A pending search goes with the sheet; one in flight finds the sheet gone and is dropped.
  debouncer_->cancel();
}

// Adds price times quantity in whole paisa, so there is no rounding. Two at 4500 and one at 3000
// give 12000. An empty order gives 0.
qint64 RxCreateOrderSheet::subtotalPaisa() const {
  qint64 total = 0;
  for (const Line &line : lines_) total += rxOrderUnitPrice(line.hit) * line.quantity;
  return total;
}

// Needs at least one line, a phone that is more than blanks, and no order on its way.
// refreshFooter uses it for the button and submit asks it again, so the rule lives in one place.
bool RxCreateOrderSheet::canSubmit() const { return !lines_.isEmpty() && !trimText(phone_->text()).isEmpty() && !submitting_; }

// Runs on each change of the text, also when addProduct clears the field. The waiting call is
// cancelled first, so typing "nap" quickly leads to one search and not three.
void RxCreateOrderSheet::searchChanged(const QString &text) {
  debouncer_->cancel();
  // A newer text makes every search before it stale, sent or not.
  const quint64 generation = ++searchGeneration_;
  const QString trimmed = trimText(text);
  // Blank text is settled at once, without waiting or asking. The generation has already been
  // raised, so an answer still on its way cannot bring results back.
  if (trimmed.isEmpty()) {
    results_.clear();
    searching_ = false;
    showResults();
    return;
  }
  // Set before the pause and not when the request leaves, so the panel shows the spinner while
  // waiting instead of claiming "No matches" for a text that was not searched yet.
  searching_ = true;
  showResults();
  const QPointer<RxCreateOrderSheet> self(this);
  debouncer_->call([self, trimmed, generation] {
    if (self) fireAndForget(self->search(trimmed, generation), QStringLiteral("rx-order-search"));
  });
}

// The text is taken by value because the coroutine still needs it after the caller has returned.
// The generation is the number this search had when it was scheduled.
QCoro::Task<void> RxCreateOrderSheet::search(QString text, quint64 generation) {
  const QPointer<RxCreateOrderSheet> self(this);
  if (!canAskOrders(container_)) {
    // Nothing will be asked, so the spinner has to be ended here; no later answer would do it.
    searching_ = false;
    showResults();
    co_return;
  }
  std::optional<QList<OrderProductHit>> hits = co_await searchOrderProducts(container_, text);
  // The sheet is tested first, since reading searchGeneration_ on a destroyed one would be
  // invalid. If search 1 is answered after search 2 has begun, 1 differs from 2 and the answer is
  // dropped. searching_ is then left alone, because it belongs to the newer search.
  if (!self || generation != searchGeneration_) co_return;
  // Without an answer the list is emptied, so hits for an earlier text do not stay under the new
  // one.
  results_ = hits ? std::move(*hits) : QList<OrderProductHit>{};
  searching_ = false;
  showResults();
}

// Redraws the panel from the search text, searching_ and results_, so callers set these first. The
// old widgets are cleared before anything else, which makes repeated calls harmless.
void RxCreateOrderSheet::showResults() {
  clearRxLayout(resultsLayout_);
  // Blanks alone count as no text, as in searchChanged, so the panel does not open for them.
  const bool shown = !trimText(search_->text()).isEmpty();
  resultsPanel_->setVisible(shown);
  if (!shown) return;
  if (searching_) {
    auto *spinner = new ButtonSpinner(20, ColorToken::accent, resultsPanel_);
    spinner->setObjectName(QStringLiteral("rx-order-searching"));
    resultsLayout_->addWidget(spinner, 0, Qt::AlignHCenter);
    return;
  }
  if (results_.isEmpty()) {
    QLabel *none = rxLabel(trEnBn(bn_, QStringLiteral("No matches"), QStringLiteral("কোনো মিল নেই")), kitTextTheme().bodySmall,
                           ColorToken::fgMuted, resultsPanel_);
    none->setObjectName(QStringLiteral("rx-order-no-matches"));
    resultsLayout_->addWidget(none);
    return;
  }
  auto *frame = new TonePanel(ColorToken::surface, ColorToken::border, 8, resultsPanel_);
  auto *frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(1, 1, 1, 1);
  auto *scroll = new QScrollArea(frame);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *rows = new QWidget(scroll);
  auto *rowsLayout = new QVBoxLayout(rows);
  rowsLayout->setContentsMargins(0, 0, 0, 0);
  rowsLayout->setSpacing(0);
  for (const OrderProductHit &hit : results_) {
    auto *row = new RxPressRow(rows);
    row->setObjectName(QStringLiteral("rx-order-hit-") + hit.id);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 12, 6);
    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    auto *name = new rosd2::ElidedLabel(hit.name, row);
    name->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    bindTextColor(name, ColorToken::fg);
    text->addWidget(name);
    QStringList details;
    if (hit.genericName && !trimText(*hit.genericName).isEmpty()) details.append(*hit.genericName);
    const qint64 price = rxOrderUnitPrice(hit);
    // A price of 0 stands for a hit without a usable price, so it is left out instead of being
    // shown as free.
    if (price > 0) details.append(rosd2::moneyText(price, bn_));
    if (!details.isEmpty()) {
      auto *detail = new rosd2::ElidedLabel(details.join(QStringLiteral(" · ")), row);
      detail->setObjectName(QStringLiteral("rx-order-hit-detail"));
      detail->setFont(kitFont(kitTextTheme().bodySmall));
      bindTextColor(detail, ColorToken::fgMuted);
      text->addWidget(detail);
    }
    layout->addLayout(text, 1);
    auto *plus = new QLabel(row);
    plus->setPixmap(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, row).pixmap(16, 16));
    layout->addWidget(plus);
    const QPointer<RxCreateOrderSheet> self(this);
    // The hit is copied into the handler, because results_ can be replaced while the row is still
    // on screen.
    connect(row, &QAbstractButton::clicked, this, [self, hit] {
      if (self) self->addProduct(hit);
    });
    rowsLayout->addWidget(row);
  }
  scroll->setWidget(rows);
  scroll->viewport()->setAutoFillBackground(false);
  rows->setAutoFillBackground(false);
  // A scroll area does not grow with its content by itself, so its height is set from the rows,
  // plus 2 pixels, up to 220. Three rows of 40 give 122; ten would give 402 and are held to 220,
  // where the list scrolls within the form.
  scroll->setFixedHeight(std::min(220, rows->sizeHint().height() + 2));
  frameLayout->addWidget(scroll);
  resultsLayout_->addWidget(frame);
}

// Adding a product that is already in the order raises its quantity by one and keeps the hit
// stored first, with its price. Product ids therefore stay unique in lines_, which changeQuantity
// relies on. The hit is stored before the search field is cleared, as clearing empties results_.
void RxCreateOrderSheet::addProduct(const OrderProductHit &hit) {
  bool found = false;
  for (Line &line : lines_) {
    if (line.hit.id == hit.id) {
      line.quantity += 1;
      found = true;
      break;
    }
  }
  if (!found) lines_.append(Line{hit, 1});
  // Clearing the field drops the results and any search still running.
  search_->clear();
  showLines();
  refreshFooter();
}

// Looks the line up by product id, not by row number, since numbers shift when a line goes. An
// unknown id changes nothing and just causes a redraw.
void RxCreateOrderSheet::changeQuantity(const QString &productId, int delta) {
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    if (lines_[i].hit.id != productId) continue;
    lines_[i].quantity += delta;
    // A quantity is never left below 1: lowering a line from 1 gives 0 and removes it, so the
    // minus button is also the way to delete a line.
    if (lines_[i].quantity < 1) lines_.removeAt(i);
    // Ids are unique, so the search can stop. It also has to stop after a removal, when index i
    // already points at the line that followed.
    break;
  }
  showLines();
  refreshFooter();
}

// Builds all rows anew from lines_. It does not touch the subtotal or the button, so callers
// follow it with refreshFooter.
void RxCreateOrderSheet::showLines() {
  clearRxLayout(linesLayout_);
  QWidget *parent = linesLayout_->parentWidget();
  if (lines_.isEmpty()) {
    auto *box = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, parent);
    box->setObjectName(QStringLiteral("rx-order-lines-empty"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 16, 12, 16);
    QLabel *text = rxLabel(trEnBn(bn_, QStringLiteral("Search above to add products"), QStringLiteral("পণ্য যোগ করতে ওপরে খুঁজুন")),
                           kitTextTheme().bodySmall, ColorToken::fgMuted, box);
    text->setAlignment(Qt::AlignCenter);
    row->addWidget(text, 1);
    linesLayout_->addWidget(box);
    return;
  }
  const QPointer<RxCreateOrderSheet> self(this);
  for (const Line &line : lines_) {
    auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
    tile->setObjectName(QStringLiteral("rx-order-line-") + line.hit.id);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(6);
    auto *text = new QVBoxLayout;
    text->setSpacing(0);
    auto *name = new rosd2::ElidedLabel(line.hit.name, tile);
    name->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
    bindTextColor(name, ColorToken::fg);
    text->addWidget(name);
    const qint64 price = rxOrderUnitPrice(line.hit);
    if (price > 0) {
      QLabel *priceLabel = rxLabel(rosd2::moneyText(price, bn_), kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
      priceLabel->setObjectName(QStringLiteral("rx-order-line-price"));
      text->addWidget(priceLabel);
    }
    row->addLayout(text, 1);
    // Makes the minus or plus button of the current line. The helper uses the loop's locals by
    // reference while it runs, but the click handler copies the id and the delta, because it fires
    // long after the loop is over.
    const auto stepper = [&](const QString &key, const char *icon, const QString &tip, int delta) {
      auto *button = new QToolButton(tile);
      button->setObjectName(key + line.hit.id);
      button->setIcon(themedIcon(QString::fromLatin1(icon), ColorToken::accent, tile));
      button->setToolTip(tip);
      button->setAccessibleName(tip);
      button->setAutoRaise(true);
      button->setCursor(Qt::PointingHandCursor);
      connect(button, &QToolButton::clicked, this, [self, id = line.hit.id, delta] {
        if (self) self->changeQuantity(id, delta);
      });
      return button;
    };
    row->addWidget(stepper(QStringLiteral("rx-order-line-decrease-"), "dash-circle", trEnBn(bn_, QStringLiteral("Decrease"), QStringLiteral("কমান")), -1));
    QLabel *quantity = rxLabel(bn_ ? toBnDigits(QString::number(line.quantity)) : QString::number(line.quantity),
                               kitTextTheme().bodyMedium, ColorToken::fg, tile, QFont::DemiBold);
    quantity->setObjectName(QStringLiteral("rx-order-line-qty-") + line.hit.id);
    quantity->setMinimumWidth(24);
    quantity->setAlignment(Qt::AlignCenter);
    row->addWidget(quantity);
    row->addWidget(stepper(QStringLiteral("rx-order-line-increase-"), "plus-circle", trEnBn(bn_, QStringLiteral("Increase"), QStringLiteral("বাড়ান")), 1));
    linesLayout_->addWidget(tile);
  }
}

// Brings the footer in line with lines_, the phone and submitting_. Nothing observes these, so it
// must be called after a change to any of them.
void RxCreateOrderSheet::refreshFooter() {
  subtotal_->setText(rosd2::moneyText(subtotalPaisa(), bn_));
  submit_->setEnabled(canSubmit());
  cancel_->setEnabled(!submitting_);
  if (auto *spinner = submit_->findChild<ButtonSpinner *>()) spinner->setVisible(submitting_);
  // The bag makes way for the spinner while the order is on its way and comes back afterwards.
  submit_->setIcon(submitting_ ? QIcon() : themedIcon(QStringLiteral("bag"), ColorToken::accentFg, this));
}

QCoro::Task<void> RxCreateOrderSheet::submit() {
  // Asked again although the button is disabled in these cases, so a second call during sending
  // cannot start another order.
  if (!canSubmit()) co_return;
  // Checked before submitting_ is set, so leaving here has no busy state to undo.
  if (!canAskOrders(container_)) co_return;
  const QPointer<RxCreateOrderSheet> self(this);
  // Set before the wait: from here canSubmit is false, and the footer shows the spinner and
  // disables both buttons.
  submitting_ = true;
  refreshFooter();
  // The form is copied into the request before the wait, so edits made while it is being sent do
  // not alter this order.
  CreateOrderRequest request;
  request.customerName = name_->text();
  request.customerPhone = phone_->text();
  request.customerAddress = address_->text();
  for (const Line &line : lines_) request.lines.append(CreateOrderLine{line.hit.id, line.quantity, rxOrderUnitPrice(line.hit)});
  request.fulfillment = fulfillment_->currentData().toString();
  // The slot box keeps its choice while hidden, so the slot is sent for delivery alone; a pickup
  // order leaves it unset.
  if (request.fulfillment == QLatin1String("delivery")) request.deliverySlot = slot_->currentData().toString();
  request.paymentMethod = payment_->currentData().toString();
  request.prescriptionId = detail_.id;
  // Taken from the same lines and prices as request.lines, with no wait between, so the total
  // matches the lines sent.
  request.subtotalMinor = subtotalPaisa();
  const std::optional<OrdersResult<CreateOrderResult>> made = co_await createOnlineOrder(container_, std::move(request), intent_);
  // The header's close button stays enabled while sending, so the sheet may be gone by now. From
  // here on members are touched only if it still exists.
  if (!self) co_return;
  // Reset before the answer is looked at, so each way out below leaves a form that can be used
  // again.
  submitting_ = false;
  refreshFooter();
  // Without a result the sheet stays open with its input, and intent_ is kept, so the next press
  // goes out under the same key.
  if (!made) co_return;
  const OrdersResult<CreateOrderResult> &answer = *made;
  // A press after a lost answer is the same order, answered from the server's record; a refusal booked
  // nothing, so the next press is a new intent.
  if (answer.isOk() || answer.error().kind() == OrdersErrorKind::request || answer.error().kind() == OrdersErrorKind::unauthorized) {
    intent_ = IntentKey::fresh();
  }
  if (answer.isOk()) {
    // The id given here becomes the result of showRxCreateOrderSheet. Returning right after it
    // keeps the code below, which reads error(), to failed answers.
    if (route_) route_->close(answer.value().orderId);
    co_return;
  }
  const OrdersError &error = answer.error();
  // One error code gets a text in the user's language; any other failure shows the error's own
  // message unchanged. The sheet stays open, so the lines and fields can be corrected and sent
  // again.
  rxSnack(this,
          error.code() == QLatin1String("prescription_not_validated")
              ? trEnBn(bn_, QStringLiteral("Prescription is not validated"), QStringLiteral("প্রেসক্রিপশনটি যাচাই করা হয়নি"))
              : error.message(),
          true);
}

}  // namespace tavro
