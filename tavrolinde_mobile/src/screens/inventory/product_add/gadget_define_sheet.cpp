/*
 * Lets an owner name options and values and creates a product for each wanted combination, or in
 * convert mode first turns the present product into one of them. The facts live in state_: an edit
 * writes there and then calls rebuild(), which evaluates the state once and brings options, rows,
 * messages and footer into line. Row heights and positions are computed for the whole list, but
 * with a long list only the ComboRow widgets near the visible part exist. submit() works through
 * the pending combinations one by one and records the keys it has made, so a later attempt can go
 * on from there. The functions at the end show the sheet and report how many products were made.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_view_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace tavro {

using namespace gadget_define_view;

// Every listed row: what it shows, where it stands and how tall it is, in combination order.
struct GadgetDefineSheet::ListedRows {
  // Indexed like state_.combos() and rowOrder_; the three must be replaced together or a row would
  // show another combination's data.
  std::vector<ComboRowView> views;
  // Pixels from the holder's upper edge, ascending, which the search in showRowsInView() depends
  // on.
  std::vector<int> tops;
  std::vector<int> sizes;
  QHash<quint32, int> heights;  // by row shape, at `width`
  // The starting -1 matches no real width, so the first Resize of the holder always places the
  // rows.
  int width = -1;
  // Set once a measured row reports height for width. Until then the cached heights outlive a
  // change of width.
  bool byWidth = false;  // whether a row's height follows the width
};

// The state is built from the members base_ and options_, because the parameters have already been
// moved from. Both members must therefore stay declared before state_. The base price starts
// filled only when a convert callback and a current price above 0 are both given.
GadgetDefineSheet::GadgetDefineSheet(OwnerGadgetVariantBase base, std::shared_ptr<ProductActionsController> controller,
                                     GadgetDefineVariantsOptions options, Hooks hooks, DraggableSheetController *scroll,
                                     QWidget *parent)
    : QWidget(parent), base_(std::move(base)), controller_(std::move(controller)), options_(std::move(options)),
      hooks_(std::move(hooks)), bengali_(isBengaliContext(parent ? parent : this)),
      state_(base_.name, bool(options_.onConvertCurrent),
             options_.onConvertCurrent && options_.convertCurrentPriceMinor && *options_.convertCurrentPriceMinor > 0
                 ? takaText(*options_.convertCurrentPriceMinor)
                 : QString()) {
  setObjectName(QStringLiteral("gadget-define-sheet"));
  const bool bn = bengali_;
  const bool convert = state_.convertMode();
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  const QString name = trimText(base_.name);
  header_ = new VariantSheetHeader(QStringLiteral("gadget-define-close"),
                                   trEnBn(bn, QStringLiteral("Add as variants"), QStringLiteral("ভ্যারিয়েন্ট হিসেবে যোগ করুন")),
                                   name.isEmpty() ? trEnBn(bn, QStringLiteral("(unnamed product)"), QStringLiteral("(নামবিহীন পণ্য)")) : name,
                                   [this] { hooks_.close(std::nullopt); }, this);
  outer->addWidget(header_);

  auto *list = new QScrollArea(this);
  list_ = list;
  list->setObjectName(QStringLiteral("gadget-define-list"));
  list->setWidgetResizable(true);
  list->setFrameShape(QFrame::NoFrame);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The rows sit on the sheet's own surface. No style sheet here: one on the list would cascade into the
  // hundreds of row widgets and slow every rebuild down.
  // In the panel's own colour: a dialog on wide windows, a sheet on narrow ones.
  auto *body = new TonePanel(ResponsiveContext::isWide(parent ? parent : this) ? ColorToken::surfaceElevated : ColorToken::surface,
                             std::nullopt, 0, list);
  body->setObjectName(QStringLiteral("gadget-define-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(20, 4, 20, 16);
  column->setSpacing(12);
  body->setAutoFillBackground(false);
  list->setWidget(body);
  list->viewport()->setAutoFillBackground(false);
  outer->addWidget(list, 1);
  if (scroll) scroll->attach(list);

  column->addWidget(defineText(
      convert ? trEnBn(bn,
                       QStringLiteral("This product becomes the first variant — pick which one it is below (it keeps its stock, price & page). "
                                      "Name the option(s) it comes in (e.g. Type, Colour) and list every value; the others are created new."),
                       QStringLiteral("এই পণ্যটি প্রথম ভ্যারিয়েন্ট হবে — নিচে বেছে নিন এটি কোনটি (স্টক, দাম ও পেজ ঠিক থাকবে)। এটি যে অপশন(গুলো)তে আসে তার নাম ও সব মান লিখুন; বাকিগুলো নতুন তৈরি হবে।"))
              : trEnBn(bn,
                       QStringLiteral("Name each option this model comes in (e.g. Type, Colour, Size) and list its values. Each combination "
                                      "becomes its own product (own stock & price) under one group."),
                       QStringLiteral("এই মডেলের প্রতিটি অপশনের নাম দিন (যেমন Type, রঙ, Size) ও মানগুলো লিখুন। প্রতিটি কম্বিনেশন আলাদা পণ্য হবে (নিজস্ব স্টক ও দাম) একটি গ্রুপের অধীনে।")),
      kitTextTheme().bodyMedium, ColorToken::fgMuted, body));
  prefillNote_ = defineToneBox(QStringLiteral("gadget-define-catalog-prefill-note"), ColorToken::infoStrong, ColorToken::infoSubtle,
                               ColorToken::infoSubtle, body);
  column->addWidget(prefillNote_);

  optionsColumn_ = new QVBoxLayout;
  optionsColumn_->setSpacing(10);
  column->addLayout(optionsColumn_);
  addOption_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, body),
                               trEnBn(bn, QStringLiteral("Add another option"), QStringLiteral("আরেকটি অপশন যোগ করুন")), body);
  addOption_->setObjectName(QStringLiteral("gadget-define-add-option"));
  addOption_->setProperty("variant", QStringLiteral("text"));
  connect(addOption_, &QPushButton::clicked, this, [this] {
    state_.addOption();
    rebuild();
  });
  column->addWidget(addOption_, 0, Qt::AlignLeft);

  basePrice_ = new VariantTextField({QStringLiteral("gadget-define-base-price"),
                                     bn ? QStringLiteral("ভিত্তি বিক্রয় মূল্য (") + sessionCurrencySymbol(true) + u')'
                                        : QStringLiteral("Base selling price (") + currencyCode() + u')',
                                     state_.basePriceText(), true,
                                     [this](const QString &text) {
                                       state_.setBasePriceText(text);
                                       rebuild();
                                     }},
                                    body);
  column->addWidget(basePrice_);
  // The same condition under which the state's base price was seeded, so the hint mentions this
  // product's price only when the field really started with it.
  const bool seeded = convert && options_.convertCurrentPriceMinor && *options_.convertCurrentPriceMinor >= 1;
  QLabel *hint = defineText(
      seeded ? (bn ? QStringLiteral("এই পণ্যের ") + formattedMoney(*options_.convertCurrentPriceMinor) +
                         QStringLiteral(" থেকে বসানো — প্রতিটি নতুন ভ্যারিয়েন্টে যাবে; নিচে আলাদা করে বদলান।")
                   : QStringLiteral("Pre-filled from this product's ") + formattedMoney(*options_.convertCurrentPriceMinor) +
                         QStringLiteral(" — seeds every new variant; adjust rows below."))
             : trEnBn(bn, QStringLiteral("Seeds every combination — adjust individual rows below."),
                      QStringLiteral("প্রতিটি কম্বিনেশনে বসে — নিচে আলাদা করে দাম বদলান।")),
      kitTextTheme().bodySmall, ColorToken::fgSubtle, body);
  column->addWidget(hint);

  combosSection_ = new QWidget(body);
  auto *section = new QVBoxLayout(combosSection_);
  section->setContentsMargins(0, 4, 0, 0);
  section->setSpacing(10);
  heading_ = defineText(QString(), kitTextTheme().titleSmall, ColorToken::fg, combosSection_, QFont::DemiBold);
  section->addWidget(heading_);
  if (convert) {
    QLabel *legend = defineText(
        trEnBn(bn,
               QStringLiteral("Select the row that IS this product (the one already on your shelf) — it keeps its stock, price & page. "
                              "Every other row is created as a new product at the price you set."),
               QStringLiteral("যে সারিটি এই পণ্য (যেটি এখন আপনার দোকানে আছে) সেটি বেছে নিন — এর স্টক, দাম ও পেজ ঠিক থাকবে। বাকি প্রতিটি সারি আপনার দেওয়া দামে নতুন পণ্য হিসেবে তৈরি হবে।")),
        kitTextTheme().bodySmall, ColorToken::accentStrong, combosSection_);
    legend->setObjectName(QStringLiteral("gadget-define-radio-legend"));
    section->addWidget(legend);
  }
  // The count of 0 is a placeholder; rebuild() sets the real one before it shows the warning.
  warning_ = new VariantHighVariantWarning(bn, 0, combosSection_);
  warning_->hide();
  section->addWidget(warning_);
  listSwitch_ = new QCheckBox(trEnBn(bn, QStringLiteral("Add a discount (list) price"), QStringLiteral("ডিসকাউন্ট (তালিকা) মূল্য যোগ করুন")),
                              combosSection_);
  listSwitch_->setObjectName(QStringLiteral("gadget-define-show-list-price"));
  // Also runs when rebuild() sets the box itself, not only on a click.
  connect(listSwitch_, &QCheckBox::toggled, this, [this](bool on) {
    state_.showListPrice = on;
    rebuild();
  });
  section->addWidget(listSwitch_);
  // Must exist before the event filters are installed and before the first rebuild(), since both
  // read it.
  listed_ = std::make_unique<ListedRows>();
  rowsHolder_ = new QWidget(combosSection_);
  rowsHolder_->setObjectName(QStringLiteral("gadget-define-rows"));
  rowsHolder_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The rows are placed by hand and not by a layout, so the holder has no natural height;
  // placeRows() sets it.
  rowsHolder_->setFixedHeight(0);
  rowsHolder_->installEventFilter(this);
  section->addWidget(rowsHolder_);
  list->viewport()->installEventFilter(this);
  // Scrolling changes which rows exist but not where they stand, so nothing is measured again
  // here.
  connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showRowsInView(); });
  column->addWidget(combosSection_);

  emptyBox_ = defineToneBox(QStringLiteral("gadget-define-empty"), ColorToken::fgMuted, ColorToken::surface, ColorToken::border, body);
  column->addWidget(emptyBox_);
  errorBox_ = defineToneBox(QStringLiteral("gadget-define-error"), ColorToken::dangerStrong, ColorToken::dangerSubtle, ColorToken::danger, body);
  column->addWidget(errorBox_);
  column->addStretch(1);

  auto *rule = new TonePanel(ColorToken::border, std::nullopt, 0, this);
  rule->setFixedHeight(1);
  outer->addWidget(rule);
  footer_ = new VariantSheetFooter(bn, [this] { hooks_.close(std::nullopt); }, this);
  outer->addWidget(footer_);

  rebuild();
  // The sheet is already built and usable while the prefill is on its way. A task can be awaited
  // only once, so it is moved into the coroutine and the leftover optional is cleared.
  if (options_.catalogPrefill) {
    fireAndForget(awaitPrefill(std::move(*options_.catalogPrefill)), QStringLiteral("gadget-define-prefill"));
    options_.catalogPrefill.reset();
  }
}

// Defined here because listed_ owns a ListedRows, which is a complete type only in this file.
GadgetDefineSheet::~GadgetDefineSheet() = default;

bool GadgetDefineSheet::eventFilter(QObject *watched, QEvent *event) {
  // The rows follow the holder's width; which rows exist follows the view (scrolled, resized, or moved by
  // the options above growing).
  if (watched == rowsHolder_ && event->type() == QEvent::Resize && rowsHolder_->width() != listed_->width) {
    // placeRows() stores the new width before it changes the holder's height. The Resize caused by
    // that height then fails the width test above, and the filter does not loop.
    placeRows();
    showRowsInView();
  } else if ((watched == rowsHolder_ && event->type() == QEvent::Move) ||
             (watched == list_->viewport() && event->type() == QEvent::Resize)) {
    showRowsInView();
  }
  return QWidget::eventFilter(watched, event);
}

QString GadgetDefineSheet::formattedMoney(qint64 minor) const {
  MoneyFormatOptions format;
  format.locale = bengali_ ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(format);
}

QString GadgetDefineSheet::priceLabel(bool list) const {
  if (bengali_) {
    return (list ? QStringLiteral("তালিকা মূল্য (") : QStringLiteral("বিক্রয় মূল্য (")) + sessionCurrencySymbol(true) + u')';
  }
  return (list ? QStringLiteral("List price (") : QStringLiteral("Selling price (")) + currencyCode() + u')';
}

// Takes the task by value so that the coroutine's own frame keeps it alive while it is awaited.
QCoro::Task<void> GadgetDefineSheet::awaitPrefill(QCoro::Task<std::optional<CatalogColourwayPrefill>> prefill) {
  // The owner may close the sheet before the catalogue answers, so no member may be touched after
  // the await until this pointer has been checked.
  const QPointer<GadgetDefineSheet> self(this);
  std::optional<CatalogColourwayPrefill> held = co_await std::move(prefill);
  if (!self || !held) co_return;
  // Kept even when the options below are not seeded, since submit() asks it for a colourway for
  // each combination it creates.
  state_.prefill = *held;
  QList<VariantOption> &options = state_.options();
  // Only an untouched sheet is seeded; an option the owner began keeps what they typed.
  if (options.size() == 1 && trimText(options.first().label).isEmpty() && options.first().values.isEmpty()) {
    options.first().label = QStringLiteral("Colour");
    options.first().values = held->values();
  }
  // The combinations derive from the options, so they are worked out anew before rebuild() reads
  // them.
  state_.recompute();
  rebuild();
}

void GadgetDefineSheet::onOptionsEdited() {
  state_.recompute();
  rebuild();
}

// Makes new cards only when the number of options has changed and otherwise updates the existing
// ones. Typing in a card therefore keeps its focus and cursor.
void GadgetDefineSheet::rebuildOptions() {
  QList<VariantOption> &options = state_.options();
  if (cards_.size() != options.size()) {
    for (OptionCard *card : std::as_const(cards_)) {
      card->hide();
      // Deferred deletion, because this can run inside a signal sent by a widget within one of
      // these cards.
      card->deleteLater();
    }
    cards_.clear();
    for (int i = 0; i < options.size(); ++i) {
      // The callbacks hold the card's index. That stays right because any change in the number of
      // options replaces all the cards.
      auto *card = new OptionCard(this, i, bengali_, [this] { onOptionsEdited(); }, optionsColumn_->parentWidget());
      // textEdited fires for typing only, so the setText() further down does not come back here.
      connect(card->name(), &QLineEdit::textEdited, this, [this, i](const QString &text) {
        state_.options()[i].label = text;
        onOptionsEdited();
      });
      connect(card->remove(), &QToolButton::clicked, this, [this, i] {
        // Deferred: the pressed button goes with the cards being rebuilt.
        QMetaObject::invokeMethod(this, [this, i] {
          state_.removeOption(i);
          rebuild();
        }, Qt::QueuedConnection);
      });
      optionsColumn_->addWidget(card);
      cards_.append(card);
    }
  }
  for (int i = 0; i < options.size(); ++i) {
    OptionCard *card = cards_.at(i);
    // Setting an equal text would still send the cursor to the end of the field, in the middle of
    // the owner's typing.
    if (card->name()->text() != options.at(i).label) card->name()->setText(options.at(i).label);
    // Between one and three options are offered: removing appears from the second on, and adding
    // disappears at the third.
    card->remove()->setVisible(options.size() >= 2);
    // Hands over a pointer into the option list, which can move when the list grows or shrinks, so
    // it is passed again on every rebuild.
    card->values()->setInputs({trEnBn(bengali_, QStringLiteral("Values"), QStringLiteral("মানসমূহ")), &options[i].values,
                               gadgetDefineValueSuggestions(options.at(i).label)});
  }
  addOption_->setVisible(options.size() < 3);
}

// The one path from state to screen. The options come first, then a single evaluation serves the
// warning, the rows and the footer, so they cannot disagree. It runs on every keystroke, which is
// why the widgets are updated in place instead of being made again.
void GadgetDefineSheet::rebuild() {
  const bool bn = bengali_;
  rebuildOptions();

  if (state_.prefill) {
    const QString n = QString::number(state_.prefill->colourways.size());
    setShownText(prefillNote_,
                 bn ? toBnDigits(n) + QStringLiteral(" টি রঙ পণ্য ক্যাটালগ থেকে এসেছে, সেই রঙের ছবি থাকলে তাও। যেগুলো আপনি রাখেন না সেগুলো সরিয়ে দিন (×), বা নিজের রঙ যোগ করুন।")
                    : n + QStringLiteral(" colours came from the product catalog, along with any per-colour photos it holds. Remove any you don’t stock (×), or add your own."));
  }
  basePrice_->syncText(state_.basePriceText());

  const QList<GadgetDefineCombo> &combos = state_.combos();
  const GadgetDefineEvaluation evaluation = state_.evaluate(bn);
  const QList<GadgetDefineCombo> &pending = evaluation.pending;
  combosSection_->setVisible(!combos.isEmpty());
  if (combos.isEmpty()) {
    // The list is empty for one of two reasons: the options would give too many combinations, or
    // there is nothing to combine yet. The owner gets a different text for each.
    setShownText(emptyBox_, state_.tooMany()
                                ? gadgetDefineTooManyText(*state_.tooMany(), bn)
                                : trEnBn(bn, QStringLiteral("Name an option and add its values (e.g. Type → ANC, Regular) to generate variants."),
                                         QStringLiteral("একটি অপশনের নাম দিন ও মান যোগ করুন (যেমন Type → ANC, Regular) — ভ্যারিয়েন্ট তৈরি হবে।")));
  } else {
    emptyBox_->hide();
    heading_->setText((bn ? QStringLiteral("ভ্যারিয়েন্ট (") : QStringLiteral("Variants (")) + QString::number(combos.size()) + u')');
    // Counts the pending combinations and not all the listed ones: 11 pending keep the warning
    // hidden, 12 show it with the count 12.
    warning_->setVisible(pending.size() >= 12);
    if (pending.size() >= 12) warning_->setCount(int(pending.size()));
    // setChecked() emits toggled, whose handler calls rebuild() again. That nested pass finds box
    // and state equal, so it goes no deeper.
    if (listSwitch_->isChecked() != state_.showListPrice) listSwitch_->setChecked(state_.showListPrice);
  }
  // Needed for an empty list as well: it drops the rows of the former combinations and hides their
  // holder.
  rebuildRows(evaluation);
  setShownText(errorBox_, state_.errorText);

  VariantSheetFooterProps footer;
  footer.canSubmit = evaluation.canSubmit;
  footer.onSubmit = [this] { fireAndForget(submit(), QStringLiteral("gadget-define-submit")); };
  footer.summary = evaluation.summary;
  footer.submitKey = QStringLiteral("gadget-define-submit");
  footer.submitLabel = trEnBn(bn, QStringLiteral("Create variants"), QStringLiteral("ভ্যারিয়েন্ট তৈরি করুন"));
  footer.blockReason = evaluation.blockReason;
  footer.submitting = state_.submitting;
  // After a partial success, say 3 made and 1 failed, the button reads "Done" and closes with 3.
  // Before anything is made it reads "Cancel" and closes without a count.
  if (state_.createdCount > 0) {
    footer.cancelLabel = trEnBn(bn, QStringLiteral("Done"), QStringLiteral("সম্পন্ন"));
    footer.onCancel = [this] { hooks_.close(state_.createdCount); };
  } else {
    footer.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
    footer.onCancel = [this] { hooks_.close(std::nullopt); };
  }
  footer_->setProps(std::move(footer));
}

// The callbacks hold the combination's key and not its index, because a row widget is kept while
// the list around it changes and its index may shift. Each callback writes to the state and leaves
// the display to rebuild().
ComboRow *GadgetDefineSheet::makeRow(const QString &key) {
  ComboRowActions actions;
  actions.onTicked = [this, key](bool on) {
    state_.entry(key).selected = on;
    rebuild();
  };
  actions.onMarkCurrent = [this, key] {
    state_.currentKey = key;
    rebuild();
  };
  actions.onPrice = [this, key](const QString &text) {
    state_.setRowPriceText(key, text);
    rebuild();
  };
  actions.onListPrice = [this, key](const QString &text) {
    state_.entry(key).listPriceText = text;
    rebuild();
  };
  actions.onBarcode = [this, key](const QString &text) {
    state_.entry(key).barcodeText = text;
    rebuild();
  };
  return new ComboRow(key, bengali_, state_.convertMode(), {priceLabel(false), priceLabel(true)}, std::move(actions), rowsHolder_);
}

// Collects everything a row shows into a plain value. The value is made even for rows without a
// widget, since rowHeight() needs it to tell how tall the row would be.
ComboRowView GadgetDefineSheet::rowView(qsizetype index, const GadgetDefineEvaluation &evaluation,
                                        const std::optional<QString> &current) {
  const bool bn = bengali_;
  const bool convert = state_.convertMode();
  const GadgetDefineCombo &combo = state_.combos().at(index);
  const QString &key = combo.key;
  const GadgetDefineRowEntry &entry = state_.entry(key);
  ComboRowView view;
  view.label = freeformVariantLabel(combo.pairs).value_or(QString());
  view.created = state_.isCreated(key);
  view.selected = entry.selected;
  view.current = current && *current == key;
  // Converting, every row is open for edits except the current one and those already created,
  // whether ticked or not. Otherwise only ticked rows not yet created are open.
  view.editable = convert ? (!view.current && !view.created) : (entry.selected && !view.created);
  view.showListPrice = state_.showListPrice;
  view.priceText = entry.priceText;
  view.listPriceText = entry.listPriceText;
  view.barcodeText = entry.barcodeText;
  // Asked before the created case: submit() also records the converted row's key as created, and
  // as long as that row is the current one it should go on saying what it keeps.
  if (view.current) {
    view.statusTone = ColorToken::accentStrong;
    // The exact sentence needs both price and stock; with either missing, the general one is used.
    if (options_.convertCurrentPriceMinor && options_.convertCurrentStock) {
      const QString price = formattedMoney(*options_.convertCurrentPriceMinor);
      const QString stock = QString::number(*options_.convertCurrentStock);
      view.status = bn ? QStringLiteral("বর্তমান ") + price + QStringLiteral(" দাম ও ") + toBnDigits(stock) +
                             QStringLiteral(" স্টক ঠিক থাকবে (পণ্যের পাতায় বদলানো যাবে)")
                       : QStringLiteral("Keeps its ") + price + QStringLiteral(" price & ") + stock +
                             QStringLiteral(" in stock (edit on the product page)");
    } else {
      view.status = trEnBn(bn, QStringLiteral("Keeps its stock & price"), QStringLiteral("এর স্টক ও দাম ঠিক থাকবে"));
    }
  } else if (view.created) {
    view.status = trEnBn(bn, QStringLiteral("Created"), QStringLiteral("তৈরি হয়েছে"));
    view.statusTone = ColorToken::successStrong;
  } else if (convert) {
    view.status = trEnBn(bn, QStringLiteral("New variant"), QStringLiteral("নতুন ভ্যারিয়েন্ট"));
  }
  view.error = evaluation.rowErrors.value(index);
  return view;
}

// Prepares a view for every combination, drops widgets whose key is gone, then measures and shows.
// The order matters: placeRows() reads the new views, and showRowsInView() reads the new positions
// together with rowOrder_.
void GadgetDefineSheet::rebuildRows(const GadgetDefineEvaluation &evaluation) {
  const std::optional<QString> current = state_.effectiveCurrentKey();
  const QList<GadgetDefineCombo> &combos = state_.combos();
  QStringList order;
  order.reserve(combos.size());
  std::vector<ComboRowView> views;
  views.reserve(size_t(combos.size()));
  for (qsizetype index = 0; index < combos.size(); ++index) {
    order.append(combos.at(index).key);
    views.push_back(rowView(index, evaluation, current));
  }
  // Rows of combinations that went are dropped; their entries stay in the state for when they come back.
  if (order != rowOrder_) {
    // Rows are matched by key, so a mere change of order drops none; the survivors are just moved
    // to their new places.
    const QSet<QString> listed(order.cbegin(), order.cend());
    for (auto it = rows_.begin(); it != rows_.end();) {
      if (listed.contains(it.key())) {
        ++it;
        continue;
      }
      it.value()->hide();
      // The rebuild may have been started by this very row's callback, so the row must outlive the
      // current call.
      it.value()->deleteLater();
      it = rows_.erase(it);
    }
    rowOrder_ = std::move(order);
  }
  listed_->views = std::move(views);
  placeRows();
  showRowsInView();
}

// Measures one row per shape and remembers the height, as building a widget for each of hundreds
// of combinations would be slow. With 60 rows in two shapes, only two probes are made.
int GadgetDefineSheet::rowHeight(const ComboRowView &view, int width) {
  const quint32 shape = rowShape(view);
  if (const auto found = listed_->heights.constFind(shape); found != listed_->heights.cend()) return *found;
  // A row of this shape made aside and measured as a column of rows would size it.
  ComboRow probe(QStringLiteral("probe"), bengali_, state_.convertMode(), {priceLabel(false), priceLabel(true)}, {}, rowsHolder_);
  probe.show(view);
  // The probe is never laid out on screen, so style and font have to be applied by hand before its
  // size hint means anything.
  probe.ensurePolished();
  int height = probe.sizeHint().height();
  if (probe.hasHeightForWidth()) {
    height = probe.heightForWidth(width);
    listed_->byWidth = true;
  }
  // A layout would respect the row's minimum and maximum height; with rows placed by hand, that
  // has to be done here.
  height = std::clamp(height, probe.minimumHeight(), probe.maximumHeight());
  listed_->heights.insert(shape, height);
  return height;
}

// Stacks the rows from 0 with kRowGap between them and gives the holder the total. Heights of 60
// and 80 put the second row at 60 plus the gap and make the holder 140 plus one gap tall.
void GadgetDefineSheet::placeRows() {
  const int width = rowsHolder_->width();
  // Compared before the new width is stored on the next line. Heights that depend on the width are
  // then measured afresh.
  if (width != listed_->width && listed_->byWidth) listed_->heights.clear();
  listed_->width = width;
  const std::vector<ComboRowView> &views = listed_->views;
  listed_->tops.resize(views.size());
  listed_->sizes.resize(views.size());
  int top = 0;
  for (size_t i = 0; i < views.size(); ++i) {
    if (i > 0) top += kRowGap;
    const int height = rowHeight(views[i], width);
    listed_->tops[i] = top;
    listed_->sizes[i] = height;
    top += height;
  }
  // Setting the height makes the surrounding layout run again, so it is skipped when nothing has
  // changed.
  if (rowsHolder_->height() != top) rowsHolder_->setFixedHeight(top);
  rowsHolder_->setVisible(!views.empty());
}

// Makes, fills and places the rows within reach of the visible part, then hides or drops the
// others. It relies on tops, sizes, views and rowOrder_ being in step, so after a change of rows
// it runs after placeRows().
void GadgetDefineSheet::showRowsInView() {
  // The view in the holder's coordinates, widened above and below so that a scroll finds the next rows
  // already made.
  QWidget *viewport = list_->viewport();
  // Negative while the holder starts below the view's upper edge: 300 pixels below gives -300, and
  // scrolled 500 pixels past its start gives 500.
  const int viewTop = rowsHolder_->mapFrom(viewport, QPoint(0, 0)).y();
  const int reach = std::max(viewport->height() / 2, kMinReach);
  // A sheet of a few rows has them all made, so that Tab walks through every field.
  const bool all = qsizetype(listed_->tops.size()) <= kAllMade;
  // With a view top of 1000, a view height of 600 and a reach of 300, rows touching 700 to 1900
  // are made. The extreme values for a short list have nothing added to them, so they cannot
  // overflow.
  const int from = all ? std::numeric_limits<int>::min() : viewTop - reach;
  const int to = all ? std::numeric_limits<int>::max() : viewTop + viewport->height() + reach;
  const int width = rowsHolder_->width();
  QSet<ComboRow *> inView;
  const std::vector<int> &tops = listed_->tops;
  const std::vector<int> &sizes = listed_->sizes;
  // Rows stand in order, so the first one reaching into the view is found by halving.
  size_t low = 0;
  size_t high = tops.size();
  // Every row before low ends above the range, and every row from high on reaches it or lies
  // beyond. The loop stops at the first row to show, or at the size of the list when there is
  // none.
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (tops[middle] + sizes[middle] < from) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  for (size_t i = low; i < tops.size(); ++i) {
    const int top = tops[i];
    const int height = sizes[i];
    // The tops ascend, so no later row can be within reach either.
    if (top > to) break;
    const QString &key = rowOrder_.at(qsizetype(i));
    ComboRow *row = rows_.value(key);
    if (!row) {
      row = makeRow(key);
      rows_.insert(key, row);
    }
    // Done for kept rows too: a row that was hidden has missed the changes made meanwhile and
    // would come back with old texts.
    row->show(listed_->views[i]);
    const QRect place(0, top, width, height);
    if (row->geometry() != place) row->setGeometry(place);
    if (row->isHidden()) row->setVisible(true);
    inView.insert(row);
  }
  // Rows out of reach are hidden, except the one holding the focus; beyond a few screens' worth they go,
  // and are made again when needed.
  QWidget *focus = QApplication::focusWidget();
  // Decided once before the loop, so erasing rows does not change the verdict midway: either all
  // rows out of reach go, apart from the focused one, or they are only hidden.
  const bool trim = rows_.size() > kKeptRows;
  for (auto it = rows_.begin(); it != rows_.end();) {
    ComboRow *row = it.value();
    // Hiding the row that holds the focus would take the cursor away from an owner who scrolls
    // while typing.
    if (inView.contains(row) || (focus && row->isAncestorOf(focus))) {
      ++it;
      continue;
    }
    if (!row->isHidden()) row->hide();
    if (trim) {
      row->deleteLater();
      it = rows_.erase(it);
    } else {
      ++it;
    }
  }
}

// Converts the present product first if that is still due, then creates the pending combinations
// in turn. The sheet may be closed during any await, so after each one the finished product is
// reported first, and members are touched only if the sheet still exists.
QCoro::Task<void> GadgetDefineSheet::submit() {
  if (!state_.canSubmit()) co_return;
  const QPointer<GadgetDefineSheet> self(this);
  // Kept apart from the sheet: products made count even when the sheet closes while they are made.
  const std::function<void()> onMade = hooks_.onMade;
  // The coroutine's own share keeps the controller alive when the sheet goes during a create.
  const std::shared_ptr<ProductActionsController> controller = controller_;
  state_.submitting = true;
  state_.errorText.reset();
  rebuild();
  // Chosen at the first attempt and kept in the state, so products made by a retry join the same
  // group as the earlier ones. A blank existing id counts as none.
  if (!state_.groupId) {
    const QString existing = trimText(options_.existingGroupId.value_or(QString()));
    state_.groupId = existing.isEmpty() ? newGadgetVariantGroupId() : existing;
  }
  const QString groupId = *state_.groupId;
  int made = 0;
  std::optional<ProductsError> firstError;

  const std::optional<QString> current = state_.effectiveCurrentKey();
  // A row converted by an earlier attempt is marked as created and is not converted again.
  if (state_.convertMode() && current && !state_.isCreated(*current)) {
    FreeformVariantPairs pairs;
    for (const GadgetDefineCombo &combo : state_.combos()) {
      if (combo.key == *current) pairs = combo.pairs;
    }
    if (!pairs.isEmpty()) {
      const std::optional<CatalogColourway> colourway = state_.prefill ? state_.prefill->forPairs(pairs) : std::nullopt;
      // A local copy, because options_ belongs to the sheet and could be destroyed while the call
      // is running.
      const ConvertCurrentToVariant convertCurrent = options_.onConvertCurrent;
      const QString currentKey = *current;
      const ProductsResult<void> converted = co_await convertCurrent(groupId, pairs, colourway);
      if (converted.isOk() && onMade) onMade();
      if (!self) co_return;
      if (converted.isOk()) {
        ++made;
        state_.createdKeys.insert(currentKey);
      } else {
        // A failed conversion does not end the attempt; the new variants below are still created,
        // and this error is the one reported.
        firstError = converted.error();
      }
    }
  }

  // Filled side by side, so that keys.at(i) names the combination behind inputs.at(i). The create
  // loop needs the built inputs to keep this order and number.
  QList<FreeformVariantCombo> combos;
  QStringList keys;
  for (const GadgetDefineCombo &combo : state_.pending()) {
    const GadgetDefineRowEntry &entry = state_.entry(combo.key);
    FreeformVariantCombo out;
    out.pairs = combo.pairs;
    out.compareAtPriceMinor = state_.listPriceMinor(entry);
    // Gives the product its catalogue variant and photo when the prefill knows a colourway for
    // these pairs; otherwise both stay unset.
    const std::optional<CatalogColourway> colourway = state_.prefill ? state_.prefill->forPairs(combo.pairs) : std::nullopt;
    out.sellingPriceMinor = paisaOf(entry.priceText).value_or(0);
    const QString barcode = trimText(entry.barcodeText);
    if (!barcode.isEmpty()) out.barcode = barcode;
    if (colourway) {
      out.catalogVariantId = colourway->catalogVariantId;
      out.catalogImageR2Key = colourway->imageKey;
    }
    combos.append(std::move(out));
    keys.append(combo.key);
  }
  // All inputs are complete before the first create, so edits made while the products are being
  // created do not alter them.
  const QList<CreateProductInput> inputs = buildFreeformVariantCreateInputs(base_, combos, groupId);
  // One request at a time. A failure does not stop the ones after it, and only the first error is
  // kept for the message.
  for (qsizetype i = 0; i < inputs.size(); ++i) {
    const ProductsResult<CreatedProduct> created = co_await controller->create(inputs.at(i), true);
    if (created.isOk() && onMade) onMade();
    if (!self) co_return;
    if (created.isOk()) {
      ++made;
      // Recorded as soon as the product exists, so a retry after a later failure can tell which
      // combinations are done.
      state_.createdKeys.insert(keys.at(i));
    } else if (!firstError) {
      firstError = created.error();
    }
  }

  state_.submitting = false;
  // made counts this attempt only, while createdCount adds up over all of them. If 3 of 5 succeed
  // and a retry makes the other 2, the sheet closes with 5.
  state_.createdCount += made;
  if (firstError) {
    const QString message = firstError->message();
    if (made == 0) {
      state_.errorText = trEnBn(bengali_, QStringLiteral("Could not create variants: "), QStringLiteral("ভ্যারিয়েন্ট তৈরি করা যায়নি: ")) + message;
    } else {
      state_.errorText = bengali_ ? QString::number(made) + QStringLiteral(" টি তৈরি হয়েছে, বাকিগুলো ব্যর্থ: ") + message
                                  : QStringLiteral("Created ") + QString::number(made) + QStringLiteral(", the rest failed: ") + message;
    }
    // The sheet stays open with the error, so the owner can try the remaining rows again or leave
    // with what was made.
    rebuild();
    co_return;
  }
  rebuild();
  hooks_.close(state_.createdCount);
}

QCoro::Task<std::optional<int>> showGadgetDefineVariantsSheet(QWidget *context, OwnerGadgetVariantBase base,
                                                              std::shared_ptr<ProductActionsController> controller,
                                                              GadgetDefineVariantsOptions options) {
  // Counted outside the sheet, so the caller hears of every product made however the sheet closes.
  auto made = std::make_shared<int>(0);
  // The options carry a task that can be moved but not copied. Held through a shared pointer, they
  // leave the builder itself copyable.
  auto held = std::make_shared<GadgetDefineVariantsOptions>(std::move(options));
  DraggableContentBuilder<int> build = [made, held, base = std::move(base), controller](ModalRoute<int> &route,
                                                                                         DraggableSheetController *scroll) -> QWidget * {
    GadgetDefineSheet::Hooks hooks;
    hooks.close = [&route](std::optional<int> count) { route.finish(count); };
    hooks.onMade = [made] { ++*made; };
    // The options are moved out of their holder here, so this builder can fill one sheet only.
    return new GadgetDefineSheet(base, controller, std::move(*held), std::move(hooks), scroll, route.context());
  };
  AdaptiveDraggableSheetOptions sheet;
  sheet.initialChildSize = 0.9;
  sheet.minChildSize = 0.4;
  sheet.maxChildSize = 0.95;
  sheet.desktopMaxWidth = 640;
  const std::optional<int> result = co_await showAdaptiveDraggableSheet<int>(context, std::move(build), sheet);
  // The outside counter goes before the sheet's own answer. Closing from the header after 2
  // products were made gives no result, yet the caller still hears 2.
  if (*made > 0) co_return *made;
  co_return result && *result > 0 ? result : std::nullopt;
}

// Shows the sheet and afterwards announces the count and leaves the screen, but only if at least
// one product was made and the screen is still there.
QCoro::Task<void> runOwnerDefineVariants(QWidget *context, Router *router, OwnerGadgetVariantBase base,
                                         std::shared_ptr<ProductActionsController> controller, bool bengali,
                                         std::function<bool()> stillShown, std::function<void()> finish) {
  // Screen and router may both be destroyed while the sheet is open, so they are watched and
  // tested again after the await.
  const QPointer<QWidget> where(context);
  const QPointer<Router> routes(router);
  const std::optional<int> made = co_await showGadgetDefineVariantsSheet(context, std::move(base), std::move(controller));
  if (!where || (stillShown && !stillShown()) || !made || *made < 1) co_return;
  const QString count = QString::number(*made);
  showAppSnackBarOn(where,
                    bengali ? count + QStringLiteral(" টি ভ্যারিয়েন্ট তৈরি হয়েছে") : count + QStringLiteral(" variants created"));
  // A given finish callback replaces the default way out. Without one the router goes back a page,
  // provided it still exists and has a page to return to.
  if (finish) {
    finish();
  } else if (routes && routes->canPop()) {
    routes->pop();
  }
}

}  // namespace tavro
