/*
 * Draws the variant list from the card's own fields and writes price and listing changes back
 * through the product actions controller. Provider changes enter at onProductChanged, which shows
 * or hides the card and has ensureLoaded start a load when the group or the page's stock has
 * changed. The handlers change a field and call rebuild, which makes the whole content again
 * instead of patching widgets, so the fields must be right before it runs. The price editor and
 * the stock entries are the exceptions: they are carried from old rows to new ones to keep their
 * text. Successful writes invalidate the inventory list and refetch the siblings, and a generation
 * number drops answers that a newer load has overtaken.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_variants_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_variants_card_p.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_variants_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_add_variants_card.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/quick_add_stock_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/variant_group_stock.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QFrame>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

QString variantsTr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// The amount is in minor units, so 12505 stands for 125.05; the locale only decides how it is
// written. The result is for display, while startEditing makes its own plain digits for the
// editor.
QString variantMoneyText(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

// The key becomes the object name, so it must differ between rows; callers in a row append the
// product id. The property called "variant" describes the button and has nothing to do with
// product variants.
QPushButton *variantTextButton(const QString &key, const QString &text, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("text"));
  return button;
}

// The bulk price dialog: the typed text, trimmed, or none when cancelled.
QCoro::Task<std::optional<QString>> askVariantBulkPrice(QWidget *context, bool bn) {
  ModalContentBuilder<QString> build = [bn](ModalRoute<QString> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("variants-bulk-price-dialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    auto *title = new QLabel(variantsTr(bn, "Set price for selected", "বাছাই করাগুলোর দাম দিন"), content);
    title->setFont(kitFont(kitTextTheme().titleMedium));
    bindTextColor(title, ColorToken::fg);
    auto *label = new QLabel(variantsTr(bn, "New price (%1)", "নতুন দাম (%1)").arg(sessionCurrencySymbol(bn)), content);
    label->setFont(kitFont(kitTextTheme().labelLarge));
    bindTextColor(label, ColorToken::fgMuted);
    auto *field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("variants-bulk-price-field"));
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    installTextInputFilter(field, priceInputRule());
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    auto *cancel = variantTextButton(QStringLiteral("variants-bulk-price-cancel"), variantsTr(bn, "Cancel", "বাতিল"), content);
    auto *apply = new QPushButton(variantsTr(bn, "Apply", "প্রয়োগ করুন"), content);
    apply->setObjectName(QStringLiteral("variants-bulk-price-apply"));
    actions->addWidget(cancel);
    actions->addWidget(apply);
    layout->addWidget(title);
    layout->addWidget(label);
    layout->addWidget(field);
    layout->addLayout(actions);
    // Apply and the Enter key share this path. An empty field still closes with an empty string,
    // which differs from dismiss, where the caller gets no value at all; whether the text is a
    // usable price is decided later by variantPriceFromText.
    const auto submit = [&route, field] { route.close(trimText(field->text())); };
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });
    QObject::connect(apply, &QPushButton::clicked, content, submit);
    QObject::connect(field, &QLineEdit::returnPressed, content, submit);
    // Focus is asked for on the next turn of the event loop, because the content is not on screen
    // yet while it is being built. With the field as context object the call is dropped if the
    // field goes first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return content;
  };
  co_return co_await showAppModalSheet<QString>(context, std::move(build));
}

}  // namespace

// Shared by the inline editor and the bulk dialog, so both accept the same prices. "125.05" gives
// 12505, while "0" and text that is not a number give none; a caller therefore cannot set a price
// to zero this way.
std::optional<qint64> variantPriceFromText(const QString &text) {
  const std::optional<qint64> minor = takaInputToPaisa(trimText(text));
  if (!minor || *minor <= 0) return std::nullopt;
  return minor;
}

// Sets up the parts that live as long as the card: the outer layout that rebuild adds its content
// to, and the single price editor that moves from row to row. The card starts hidden and has no
// content until onProductChanged finds a product with a variant group in a gadget shop.
ProductVariantsCard::ProductVariantsCard(ProviderContainer &container, Router *router, QString productId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), productId_(std::move(productId)) {
  setObjectName(QStringLiteral("product-variants-card"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  priceEditor_ = new QLineEdit(this);
  priceEditor_->setFixedWidth(88);
  priceEditor_->setPlaceholderText(sessionCurrencySymbol(isBengaliContext(parent ? parent : this)));
  installTextInputFilter(priceEditor_, priceInputRule());
  priceEditor_->hide();
  connect(priceEditor_, &QLineEdit::returnPressed, this, [this] { submitInlinePrice(); });
  hide();
  const auto update = [this](const auto &) { onProductChanged(); };
  watch(this, container_, isGadgetProvider, update);
  watch(this, container_, productDetailProvider(productId_), update);
  // A language switched while the card shows: its rows are built again in it, a price being typed and the
  // selection kept, the list not asked for again.
  watchLocale(this, [this] {
    priceEditor_->setPlaceholderText(sessionCurrencySymbol(isBengaliContext(this)));
    if (content_) rebuild();
  });
}

// Runs for a change of either the shop kind or the product. A product that is not loaded counts as
// one without a group, so the card hides; its selection, list and typed price stay in the fields
// for when it shows again.
void ProductVariantsCard::onProductChanged() {
  const AsyncValue<std::optional<ProductWithBatches>> value = container_.read(productDetailProvider(productId_));
  const bool loaded = value.hasValue() && value.value();
  const QString group = loaded ? trimText(value.value()->product.variantGroupId.value_or(QString())) : QString();
  if (!container_.read(isGadgetProvider) || group.isEmpty()) {
    hide();
    return;
  }
  // Must be set before ensureLoaded: a load from the local database finishes without suspending
  // and rebuilds at once, and the footer total reads this value.
  pageStock_ = value.value()->stockOnHand;
  ensureLoaded();
  rebuild();
  show();
}

// Starts a load only when the group differs from the one last asked for or the page's stock has
// moved. Example: the stock goes from 5 to 4, the remembered group is cleared, the comparison
// below fails and the same group is read again. The first call has no earlier stock to compare
// with.
void ProductVariantsCard::ensureLoaded() {
  const AsyncValue<std::optional<ProductWithBatches>> value = container_.read(productDetailProvider(productId_));
  if (!value.hasValue() || !value.value()) return;
  const QString group = trimText(value.value()->product.variantGroupId.value_or(QString()));
  const qint64 stock = value.value()->stockOnHand;
  // A stock change on this page (a lot added, a unit sold) reloads the list.
  if (lastStock_ && *lastStock_ != stock) loadedGroupId_.reset();
  // Stored before the early return, so that the next call compares with the stock seen now and one
  // change causes one reload.
  lastStock_ = stock;
  if (loadedGroupId_ == group) return;
  // Marked as asked for before the answer is in, so further product changes during a running
  // request do not start a second one.
  loadedGroupId_ = group;
  // A reload of the same group keeps its rows on screen until the new list arrives.
  if (shownGroupId_ != group) siblings_.reset();
  shownGroupId_ = group;
  // Each load gets its own number. A load still in flight from before then no longer matches
  // generation_ and its answer is thrown away.
  fireAndForget(load(group, ++generation_), QStringLiteral("product-variants.load"));
}

// Forgetting the asked-for group forces ensureLoaded past its comparison. The shown group is left
// alone, so the present rows stay up during the reload. If the product has no value just now,
// nothing is loaded, and the cleared group lets the next product change do it.
void ProductVariantsCard::refetch() {
  loadedGroupId_.reset();
  ensureLoaded();
  rebuild();
}

// Takes the group id by value because the coroutine can outlive the caller's string. Reads the
// siblings through the server when products can be asked for, otherwise from the local database,
// and the second way completes before the call returns.
QCoro::Task<void> ProductVariantsCard::load(QString groupId, int generation) {
  QPointer<ProductVariantsCard> self(this);
  QList<VariantSiblingSummary> list;
  if (canAskProducts(container_)) {
    list = (co_await readVariantSiblings(container_, groupId)).value_or(QList<VariantSiblingSummary>());
  } else {
    list = localVariantSiblings(container_, groupId);
  }
  // The order of the test matters: the card may have been destroyed during the wait, and
  // generation_ is a member that may be read only once self is known to be alive.
  if (!self || generation != generation_) co_return;
  siblings_ = list;
  rebuild();
}

// Builds the complete content from the current fields and then swaps it for the old one. It asks
// for no data itself, so it can be called after every change of selection, editing or busy state,
// also from the handlers of the widgets it replaces.
void ProductVariantsCard::rebuild() {
  const bool bn = isBengaliContext(this);
  // The price editor and the stock entries move into the new rows before the old ones go.
  priceEditor_->setParent(this);
  // The editor stays hidden under the card unless buildRow places it. That covers the times when
  // no row takes it, such as while the list is loading or when the edited variant is no longer in
  // it.
  priceEditor_->hide();
  QWidget *old = content_;
  auto *body = new QWidget(this);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto *header = new QHBoxLayout;
  auto *glyph = new QLabel(body);
  glyph->setPixmap(themedIcon(QStringLiteral("layers"), ColorToken::accent, body).pixmap(20, 20));
  header->addWidget(glyph);
  header->addWidget(detailText(variantsTr(bn, "Variants", "ভ্যারিয়েন্ট"), kitTextTheme().titleMedium, ColorToken::fg, body, QFont::DemiBold), 1);
  QPushButton *add = variantTextButton(QStringLiteral("product-detail-add-to-group"), variantsTr(bn, "Add variants", "ভ্যারিয়েন্ট যোগ করুন"), body);
  add->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, add));
  connect(add, &QPushButton::clicked, this, [this] { fireAndForget(addVariants(), QStringLiteral("product-variants.add")); });
  header->addWidget(add);
  column->addLayout(header);

  // The bar exists only while something is selected, so its actions start with at least one id.
  // Selecting the first row makes it appear through the rebuild in toggleSelected.
  if (!selected_.isEmpty()) {
    auto *bar = new QWidget(body);
    bar->setObjectName(QStringLiteral("variants-bulk-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel *count = detailText(variantsTr(bn, "%1 selected", "%1টি বাছাই করা").arg(localizedInt(selected_.size(), bn)),
                               kitTextTheme().labelLarge, ColorToken::fg, bar, QFont::DemiBold);
    count->setObjectName(QStringLiteral("variants-bulk-count"));
    row->addWidget(count, 1);
    // The reference captures of this helper are used only during the rebuild. The action is copied
    // into the connection and runs later, so the actions passed in must capture this and no
    // locals.
    const auto button = [&](const char *key, const char *en, const char *bnText, auto action) {
      QPushButton *control = variantTextButton(QString::fromLatin1(key), variantsTr(bn, en, bnText), bar);
      control->setEnabled(!busy_);
      connect(control, &QPushButton::clicked, this, action);
      row->addWidget(control);
    };
    button("variants-bulk-publish", "Publish", "প্রকাশ করুন", [this] { bulkSetListed(true); });
    button("variants-bulk-unpublish", "Unpublish", "প্রকাশ বন্ধ", [this] { bulkSetListed(false); });
    button("variants-bulk-set-price", "Set price…", "দাম দিন…",
           [this] { fireAndForget(bulkSetPrice(), QStringLiteral("product-variants.bulk-price")); });
    button("variants-bulk-clear", "Clear", "মুছুন", [this] {
      selected_.clear();
      rebuild();
    });
    column->addWidget(bar);
  }

  // Three states are told apart: no list yet means loading, an empty list means the group has no
  // variants, and otherwise there is one row for each sibling.
  if (!siblings_) {
    auto *pending = new QLabel(variantsTr(bn, "Loading…", "লোড হচ্ছে…"), body);
    pending->setObjectName(QStringLiteral("variants-loading"));
    bindTextColor(pending, ColorToken::fgMuted);
    column->addWidget(pending);
  } else if (siblings_->isEmpty()) {
    QLabel *none = detailText(variantsTr(bn, "No variants yet.", "এখনো কোনো ভ্যারিয়েন্ট নেই।"), kitTextTheme().bodyMedium, ColorToken::fgMuted, body);
    none->setObjectName(QStringLiteral("variants-empty"));
    column->addWidget(none);
  } else {
    qint64 total = 0;
    for (const VariantSiblingSummary &sibling : *siblings_) {
      const bool isThis = sibling.id == productId_;
      // The product this page is about counts with the page's own stock, the others with the stock
      // in the list. With 5 on the page and siblings of 3 and 2 the footer says 10.
      total += isThis ? pageStock_ : sibling.stockOnHand;
      column->addWidget(buildRow(sibling, isThis, body));
    }
    // Every sibling in the list counts, archived ones too, both in the number of variants and in
    // the total.
    QLabel *footer = detailText(lookupAppLocalizations(localeOf(bn ? AppLanguage::bn : AppLanguage::en))
                                    .totalAcrossVariants(siblings_->size(), total),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, body);
    footer->setObjectName(QStringLiteral("variants-total"));
    column->addWidget(footer);
  }
  content_ = detailCard(body, this);
  layout()->addWidget(content_);
  if (old) {
    old->hide();
    // Deleted later, not at once, because the rebuild is often started by a click on a button or
    // checkbox inside this very widget, whose signal is still being delivered. By now the price
    // editor and the stock entries that found a row have been moved out; entries without one are
    // deleted along with it.
    old->deleteLater();
  }
}

// Makes one row: the upper line selects, opens and prices the variant, the lower one takes stock
// and sets the listing. The row reads editingId_, saving_, busy_ and selected_ as they are now and
// does not follow later changes, which is why each of those needs a rebuild.
QWidget *ProductVariantsCard::buildRow(const VariantSiblingSummary &sibling, bool isThis, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  // Refers into siblings_, which a later load replaces. The handlers below capture id by value and
  // so hold a copy of their own.
  const QString &id = sibling.id;
  auto *row = new QFrame(parent);
  row->setObjectName(QStringLiteral("variant-row-") + id);
  row->setAttribute(Qt::WA_StyledBackground);
  // The selector names the frame by its object name because QLabel is a QFrame as well; a plain
  // QFrame rule would draw the border on each label in the row.
  bindStyleSheet(row, [name = row->objectName()](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#%1 { border-top: 1px solid %2; }").arg(name, cssColor(colors, ColorToken::border));
  });
  auto *lines = new QVBoxLayout(row);
  lines->setContentsMargins(0, 8, 0, 4);
  lines->setSpacing(4);
  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  auto *select = new QCheckBox(row);
  select->setObjectName(QStringLiteral("variant-select-") + id);
  select->setChecked(selected_.contains(id));
  select->setEnabled(!busy_);
  // Uses clicked, which setChecked does not emit, so only the user's own click changes the
  // selection.
  connect(select, &QCheckBox::clicked, this, [this, id](bool on) { toggleSelected(id, on); });
  top->addWidget(select);
  ProductThumb::Setup thumb;
  thumb.imageUrl = sibling.imageUrl;
  thumb.side = 32;
  thumb.glyph = QStringLiteral("layers");
  top->addWidget(new ProductThumb(container_, thumb, row));

  auto *open = new DetailTapArea(row);
  open->setObjectName(QStringLiteral("product-variant-") + id);
  auto *openLines = new QVBoxLayout(open);
  openLines->setContentsMargins(0, 0, 0, 0);
  openLines->setSpacing(0);
  auto *nameLine = new QHBoxLayout;
  nameLine->setSpacing(6);
  QLabel *label = detailText(sibling.variantLabel.isEmpty() ? variantsTr(bn, "(unlabelled)", "(লেবেল নেই)") : sibling.variantLabel,
                               kitTextTheme().bodyMedium, ColorToken::fg, open);
  label->setObjectName(QStringLiteral("variant-label-") + id);
  nameLine->addWidget(label);
  if (isThis) nameLine->addWidget(detailText(variantsTr(bn, "(this one)", "(এটিই)"), kitTextTheme().bodySmall, ColorToken::accent, open));
  if (sibling.isArchived()) {
    QLabel *archived = detailText(variantsTr(bn, "(archived)", "(আর্কাইভ করা)"), kitTextTheme().bodySmall, ColorToken::warning, open);
    archived->setObjectName(QStringLiteral("variant-archived-") + id);
    nameLine->addWidget(archived);
  }
  nameLine->addStretch(1);
  openLines->addLayout(nameLine);
  QLabel *stock = detailText(variantsTr(bn, "%1 in stock", "স্টকে %1").arg(localizedInt(sibling.stockOnHand, bn)), kitTextTheme().bodySmall,
                               sibling.stockOnHand <= 0 ? ColorToken::danger : ColorToken::fgMuted, open);
  stock->setObjectName(QStringLiteral("variant-stock-") + id);
  openLines->addWidget(stock);
  // The router is captured as a QPointer, so a row that outlives it finds null and does nothing.
  // The id is encoded because it becomes part of a path.
  connect(open, &QAbstractButton::clicked, this, [router = router_, id] {
    if (router) router->push(QStringLiteral("/home/inventory/products/") + encodeUriComponent(id));
  });
  top->addWidget(open, 1);

  // At most one row matches, since there is one editor and one edited id. The editor keeps its
  // text when it moves, so a price being typed survives a rebuild caused by something else.
  if (editingId_ == id) {
    priceEditor_->setParent(row);
    priceEditor_->setObjectName(QStringLiteral("variant-price-field-") + id);
    priceEditor_->setEnabled(!saving_);
    top->addWidget(priceEditor_);
    // Needed because setParent hides a widget.
    priceEditor_->show();
    auto *save = new QToolButton(row);
    save->setObjectName(QStringLiteral("variant-price-save-") + id);
    save->setToolTip(variantsTr(bn, "Save", "সংরক্ষণ"));
    save->setIcon(themedIcon(QStringLiteral("check-lg"), ColorToken::success, save));
    save->setAutoRaise(true);
    save->setEnabled(!saving_);
    connect(save, &QToolButton::clicked, this, [this] { submitInlinePrice(); });
    top->addWidget(save);
    auto *cancel = new QToolButton(row);
    cancel->setObjectName(QStringLiteral("variant-price-cancel-") + id);
    cancel->setToolTip(variantsTr(bn, "Cancel", "বাতিল"));
    cancel->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, cancel));
    cancel->setAutoRaise(true);
    cancel->setEnabled(!saving_);
    connect(cancel, &QToolButton::clicked, this, [this] { cancelEditing(); });
    top->addWidget(cancel);
    // Waits until the rebuild is over, when the new row is in the card's layout and can take the
    // focus. This happens on each rebuild during editing, as moving the editor to another parent
    // costs it the focus.
    QTimer::singleShot(0, priceEditor_, [editor = priceEditor_] { editor->setFocus(); });
  } else {
    auto *price = new QPushButton(variantMoneyText(sibling.sellingPriceMinor, bn), row);
    price->setObjectName(QStringLiteral("variant-price-") + id);
    price->setProperty("variant", QStringLiteral("text"));
    price->setIcon(themedIcon(QStringLiteral("pencil"), ColorToken::fgMuted, price));
    // Right-to-left layout puts the pencil after the amount instead of before it.
    price->setLayoutDirection(Qt::RightToLeft);
    // Captures the whole sibling by value, so editing starts from the price this row shows even if
    // the list has been replaced.
    connect(price, &QPushButton::clicked, this, [this, sibling] { startEditing(sibling); });
    top->addWidget(price);
  }
  lines->addLayout(top);

  auto *second = new QHBoxLayout;
  second->setContentsMargins(40, 0, 0, 0);
  // A serialized variant is received unit by unit on the intake page, so it gets a link there; any
  // other mode gets the quick stock entry in the row.
  if (sibling.inventoryMode == QLatin1String("serialized")) {
    QPushButton *receive = variantTextButton(QStringLiteral("variant-receive-units-") + id, variantsTr(bn, "Receive units →", "ইউনিট গ্রহণ →"), row);
    connect(receive, &QPushButton::clicked, this, [router = router_, id] {
      if (router) router->push(QStringLiteral("/home/inventory/serialized-intake?model_id=") + encodeUriComponent(id));
    });
    second->addWidget(receive);
  } else {
    // The lookup adds a null pointer the first time an id is seen. The pointer also turns null by
    // itself when the entry was deleted with an old row, and in both cases a new entry is made.
    QPointer<QWidget> &entry = quickStock_[id];
    if (!entry) {
      entry = new QuickAddStock(container_, id, [this] { refetch(); }, row);
    } else {
      entry->setParent(row);
      // The move to the new row has hidden the entry, so it must be shown again.
      entry->show();
    }
    second->addWidget(entry);
  }
  second->addStretch(1);
  second->addWidget(detailText(variantsTr(bn, "Storefront", "স্টোরফ্রন্ট"), kitTextTheme().bodySmall, ColorToken::fgMuted, row));
  auto *listed = new QCheckBox(row);
  listed->setObjectName(QStringLiteral("variant-listed-") + id);
  listed->setChecked(sibling.listed);
  listed->setEnabled(!busy_);
  // Only the listed field is set; the change goes out straight away, without a save step, and a
  // successful one reloads the list.
  connect(listed, &QCheckBox::clicked, this, [this, id](bool on) {
    ProductFields fields;
    fields.listed = on;
    updateSibling(id, fields);
  });
  second->addWidget(listed);
  lines->addLayout(second);
  return row;
}

// Keeps each id in the selection at most once, in the order of ticking. Nothing changes during a
// bulk update, so the selection it works on stays as it was.
void ProductVariantsCard::toggleSelected(const QString &id, bool on) {
  if (busy_) return;
  if (on && !selected_.contains(id)) selected_.append(id);
  if (!on) selected_.removeAll(id);
  rebuild();
}

// Writes the price with plain digits and a point, in a form variantPriceFromText reads back: 12505
// becomes "125.05", the remainder 5 being padded to "05". Starting on another row while one is
// open moves the editor there and replaces the text typed so far.
void ProductVariantsCard::startEditing(const VariantSiblingSummary &sibling) {
  editingId_ = sibling.id;
  priceEditor_->setText(QString::number(sibling.sellingPriceMinor / 100) + QLatin1Char('.') +
                        QStringLiteral("%1").arg(sibling.sellingPriceMinor % 100, 2, 10, QLatin1Char('0')));
  rebuild();
}

void ProductVariantsCard::cancelEditing() {
  editingId_.reset();
  priceEditor_->clear();
  rebuild();
}

// Reached from both the Enter key and the save button, so it checks for itself that a row is being
// edited and no save is running. An invalid price leaves the editor open with its text.
void ProductVariantsCard::submitInlinePrice() {
  if (!editingId_ || saving_) return;
  const bool bn = isBengaliContext(this);
  const std::optional<qint64> minor = variantPriceFromText(priceEditor_->text());
  if (!minor) {
    showAppSnackBarOn(this, variantsTr(bn, "Enter a valid price", "সঠিক দাম লিখুন"));
    return;
  }
  saving_ = true;
  ProductFields fields;
  fields.sellingPriceMinor = *minor;
  // The id is passed as a reference into editingId_, so that must not be reset before the call
  // returns. On success the call has already rebuilt the card once, with the editor still in place
  // and disabled.
  const bool ok = updateSibling(*editingId_, fields);
  saving_ = false;
  if (ok) {
    editingId_.reset();
    priceEditor_->clear();
  }
  // Needed in both outcomes: after a success it puts the price button back, after a failure it
  // enables the editor again with the typed text kept.
  rebuild();
}

// Writes one product and reports the outcome to the user itself, so callers show no message of
// their own. An error result and a thrown std::exception both end as false.
bool ProductVariantsCard::updateSibling(const QString &id, const ProductFields &fields) {
  const bool bn = isBengaliContext(this);
  // The result needs some value before the call. The failed flag keeps this first value from being
  // taken for an answer when update throws.
  ProductActionResult result = Err(ProductActionError(ProductActionErrorKind::noChanges));
  bool failed = false;
  try {
    result = container_.read(productActionsControllerProvider)->update(id, fields);
  } catch (const std::exception &) {
    failed = true;
  }
  if (!failed && result.isOk()) {
    container_.invalidate(inventoryProvider);
    refetch();
    return true;
  }
  // Only an error returned by update can mean that the product is not on this device yet; an
  // exception gets the general message.
  const bool notMirrored = !failed && result.error().kind() == ProductActionErrorKind::productNotFound;
  showAppSnackBarOn(this, notMirrored ? variantsTr(bn, "Product not mirrored locally yet — try after a sync.",
                                                  "পণ্যটি এখনো এই ডিভাইসে আসেনি — সিঙ্কের পরে চেষ্টা করুন।")
                                     : variantsTr(bn, "Update failed.", "হালনাগাদ করা যায়নি।"));
  return false;
}

// Applies the same fields to each selected product in turn and carries on after a failure, so one
// bad product does not stop the rest. With three selected and one failing, two are changed, the
// message counts 1, and all three stay selected.
void ProductVariantsCard::bulkUpdate(const ProductFields &fields, const QString &doneMessage) {
  const bool bn = isBengaliContext(this);
  busy_ = true;
  rebuild();
  int failures = 0;
  const std::shared_ptr<ProductActionsController> actions = container_.read(productActionsControllerProvider);
  // Loops over a copy of the selection, so the loop does not depend on what happens to selected_
  // meanwhile.
  for (const QString &id : QStringList(selected_)) {
    try {
      if (actions->update(id, fields).isErr()) ++failures;
    } catch (const std::exception &) {
      ++failures;
    }
  }
  container_.invalidate(inventoryProvider);
  // Cleared before refetch, since the rebuild in there decides from it whether the checkboxes and
  // the bar's buttons are enabled.
  busy_ = false;
  if (failures == 0) selected_.clear();
  refetch();
  showAppSnackBarOn(this, failures > 0 ? variantsTr(bn, "%1 variant(s) did not update", "%1টি ভ্যারিয়েন্ট হালনাগাদ হয়নি").arg(localizedInt(failures, bn))
                                      : doneMessage);
}

void ProductVariantsCard::bulkSetListed(bool listed) {
  if (busy_ || selected_.isEmpty()) return;
  const bool bn = isBengaliContext(this);
  ProductFields fields;
  fields.listed = listed;
  bulkUpdate(fields, listed ? variantsTr(bn, "Published", "প্রকাশিত হয়েছে") : variantsTr(bn, "Unpublished", "প্রকাশ বন্ধ হয়েছে"));
}

QCoro::Task<void> ProductVariantsCard::bulkSetPrice() {
  if (busy_ || selected_.isEmpty()) co_return;
  // The card can be destroyed while the dialog is open, so self is tested before any member is
  // used again. The language is read beforehand and kept in the coroutine.
  QPointer<ProductVariantsCard> self(this);
  const bool bn = isBengaliContext(this);
  const std::optional<QString> typed = co_await askVariantBulkPrice(this, bn);
  if (!self || !typed) co_return;
  const std::optional<qint64> minor = variantPriceFromText(*typed);
  if (!minor) co_return;
  ProductFields fields;
  fields.sellingPriceMinor = *minor;
  bulkUpdate(fields, variantsTr(bn, "Prices updated", "দাম হালনাগাদ হয়েছে"));
}

// The group id comes from the loaded product, so nothing happens until there is one. The value
// read here is kept in the coroutine, which keeps the product reference valid while the sheet is
// open.
QCoro::Task<void> ProductVariantsCard::addVariants() {
  const AsyncValue<std::optional<ProductWithBatches>> value = container_.read(productDetailProvider(productId_));
  if (!value.hasValue() || !value.value()) co_return;
  const Product &product = value.value()->product;
  GadgetDefineVariantsOptions options;
  options.existingGroupId = trimText(product.variantGroupId.value_or(QString()));
  QPointer<ProductVariantsCard> self(this);
  ProviderContainer &container = container_;
  const QString productId = productId_;
  const std::optional<int> made = co_await showGadgetDefineVariantsSheet(
      this, variantBaseOf(product), container.read(productActionsControllerProvider), std::move(options));
  // A cancelled sheet and one that made no products both stop here, so neither causes a reload.
  if (!self || made.value_or(0) < 1) co_return;
  container.invalidate(inventoryProvider);
  container.invalidate(productDetailProvider(productId));
  refetch();
}

}  // namespace tavro
