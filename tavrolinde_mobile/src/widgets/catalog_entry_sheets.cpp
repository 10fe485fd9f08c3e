/*
 * Offers the catalogue item found for a scanned code as a new shop product: the cashier checks the
 * name, sets a selling price and confirms. The sheet reads the price as minor units,
 * catalogQuickAddInput() builds the request, and a coroutine sends it. Success closes the route
 * with the Product that catalogQuickAddProduct() assembles from the item, the request and the
 * server's id; failure leaves the sheet open with a message. A busy flag disables the price field
 * and blocks both cancel and confirm from the moment of sending until the answer arrives.
 */
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"

#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_mobile/src/util/serializable_device.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/entry_sheet_actions.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Expects a barcode that is already normalised and a selling price above zero; neither is checked
// here, the sheet does so before calling.
CreateProductInput catalogQuickAddInput(const GroceryCatalogProduct &item, const QString &barcode,
                                        qint64 sellingMinor, bool gadgetShop) {
  CreateProductInput input;
  input.name = item.name;
  // An item without a catalogue MRP takes the shop's price for both fields: MRP 0 with a selling
  // price of 12050 sends 12050 twice.
  input.mrpMinor = item.mrpMinor > 0 ? item.mrpMinor : sellingMinor;
  input.sellingPriceMinor = sellingMinor;
  input.nameBn = item.nameBn;
  input.barcode = barcode;
  input.packSize = item.packQty;
  input.isLocal = true;
  // The name is consulted just when the slug is absent or empty; an item with a category is judged
  // by that category even if its name reads like a device.
  const bool hasCategory = item.categorySlug && !item.categorySlug->isEmpty();
  if (gadgetShop && isSerializableDeviceName(hasCategory ? *item.categorySlug : item.name)) {
    input.inventoryMode = QStringLiteral("serialized");
  }
  return input;
}

// Built on the device from what is already known, with the server contributing the id, which also
// serves as the SKU.
Product catalogQuickAddProduct(const GroceryCatalogProduct &item, const CreateProductInput &sent, const QString &createdId) {
  Product product;
  product.id = createdId;
  product.sku = createdId;
  product.name = item.name;
  product.nameBn = item.nameBn;
  // Both prices come from the request and not from the catalogue item, so an MRP that fell back to
  // the selling price is the same here as on the server's side of the call.
  product.mrpMinor = Money(sent.mrpMinor);
  product.sellingPriceMinor = Money(sent.sellingPriceMinor);
  // A missing, zero or negative pack quantity becomes 1, so the pack size is at least one; a
  // quantity of 10 stays 10.
  product.packSize = item.packQty.value_or(0) >= 1 ? *item.packQty : 1;
  product.uom = item.packUom && !item.packUom->isEmpty() ? *item.packUom : QStringLiteral("pcs");
  product.barcode = sent.barcode;
  product.mrpSource = QStringLiteral("tenant");
  product.status = QStringLiteral("active");
  product.listed = true;
  product.soldBy = QStringLiteral("each");
  product.inventoryMode = QStringLiteral("pooled");
  product.stockTracked = true;
  return product;
}

// Kinds and codes without a text of their own leave the switch and end in the general "try again"
// message, so the result is never empty.
QString catalogQuickAddErrorText(const ProductsError &error, bool bengali) {
  switch (error.kind()) {
    case ProductsErrorKind::duplicate: {
      // The existing product's name is quoted when the error carries one; with an empty name the
      // sentence closes up without the brackets.
      const QString name = error.existingProductName();
      const QString named = name.isEmpty() ? QString() : QStringLiteral(" (\"") + name + QStringLiteral("\")");
      return bengali ? QStringLiteral("এই নামের পণ্য ইতিমধ্যে আছে") + named + QStringLiteral(" — ইনভেন্টরিতে খুঁজে বারকোডটি যোগ করুন।")
                     : QStringLiteral("A product with this name already exists") + named +
                           QStringLiteral(" — find it in Inventory and add this barcode to it.");
    }
    case ProductsErrorKind::validation:
      if (error.code() == QStringLiteral("barcode_conflict")) {
        return trEnBn(bengali, QStringLiteral("This barcode is already on another product."),
                      QStringLiteral("এই বারকোড ইতিমধ্যে অন্য পণ্যে আছে।"));
      }
      break;
    case ProductsErrorKind::unauthorized:
      return trEnBn(bengali, QStringLiteral("Not allowed."), QStringLiteral("অনুমতি নেই।"));
    default:
      break;
  }
  return trEnBn(bengali, QStringLiteral("Could not add the product. Please try again."),
                QStringLiteral("পণ্য তৈরি ব্যর্থ হয়েছে। আবার চেষ্টা করুন।"));
}

namespace catalog_quick_add_detail {

// The sheet's content. Its visible state follows from three things: the price text, busy_ and
// error_text_. Code that changes either of the last two calls refresh() afterwards, or the widgets
// go on showing the old state.
class CatalogQuickAddSheet final : public QWidget {
 public:
  CatalogQuickAddSheet(ModalRoute<Product> &route, ProviderContainer &container, QString code,
                       GroceryCatalogProduct item, bool bengali)
      : route_(route), container_(container), code_(std::move(code)), item_(std::move(item)), bengali_(bengali) {
    setObjectName(QStringLiteral("catalog-quick-add-sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    // An icon only, painted in the accent colour of the theme in force when it is drawn.
    auto *icon = new QToolButton(this);
    icon->setObjectName(QStringLiteral("catalog-quick-add-icon"));
    icon->setIcon(themedIcon(QStringLiteral("cart-plus"), ColorToken::accent, icon));
    icon->setIconSize(QSize(24, 24));
    icon->setAutoRaise(true);
    icon->setFocusPolicy(Qt::NoFocus);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
    heading->addWidget(icon, 0, Qt::AlignVCenter);
    heading->addWidget(entrySheetLine(this, say(QStringLiteral("Add from catalog?"), QStringLiteral("ক্যাটালগ থেকে যোগ করবেন?")),
                                      kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("catalog-quick-add-title"), 600),
                       1);
    column->addLayout(heading);
    column->addWidget(entrySheetLine(this, say(QStringLiteral("Scanned code: "), QStringLiteral("স্ক্যান করা কোড: ")) + code_,
                                     kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("catalog-quick-add-scanned-code")));

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("catalog-quick-add-card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and ground on the card itself; an unqualified rule would
    // reach the labels inside it as well.
    bindStyleSheet(card, [](const ViraroziColors &colors) {
      return QStringLiteral("#catalog-quick-add-card { background: %1; border: 1px solid %2; border-radius: 10px; }")
          .arg(cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
    });
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(14, 12, 14, 12);
    inner->setSpacing(4);
    inner->addWidget(entrySheetLine(card, item_.displayName(bengali_ ? QStringLiteral("bn") : QStringLiteral("en")),
                                    kitTextTheme().bodyLarge, ColorToken::fg, QStringLiteral("catalog-quick-add-name"), 600));
    if (item_.brandName && !item_.brandName->isEmpty()) {
      inner->addWidget(entrySheetLine(card, *item_.brandName, kitTextTheme().bodySmall, ColorToken::fgMuted,
                                      QStringLiteral("catalog-quick-add-brand")));
    }
    const QString priceLine =
        item_.mrpMinor > 0
            ? say(QStringLiteral("Reference MRP: "), QStringLiteral("নির্দেশক MRP: ")) + Money(item_.mrpMinor).format()
            : say(QStringLiteral("No catalog price — set one below"), QStringLiteral("ক্যাটালগে দাম নেই — দাম দিন"));
    inner->addWidget(entrySheetLine(card, priceLine, kitTextTheme().bodyMedium, ColorToken::fgMuted,
                                    QStringLiteral("catalog-quick-add-reference")));
    column->addWidget(card);

    price_ = new QLineEdit(this);
    price_->setObjectName(QStringLiteral("catalog-quick-add-price"));
    price_->setPlaceholderText(QStringLiteral("0.00"));
    price_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A known MRP is offered as the starting selling price, which the cashier may overwrite;
    // without one the field stays empty and confirming stays blocked until a price is typed.
    if (item_.mrpMinor > 0) price_->setText(takaText(item_.mrpMinor));
    const QString caption = say(QStringLiteral("Selling price ("), QStringLiteral("বিক্রয়মূল্য (")) +
                            sessionCurrencySymbol(bengali_) + QStringLiteral(")");
    column->addWidget(entryCaptioned(caption, price_, this));

    error_ = entrySheetLine(this, QString(), kitTextTheme().bodyMedium, ColorToken::danger,
                            QStringLiteral("catalog-quick-add-error"), 600);
    error_->hide();
    column->addWidget(error_);
    column->addSpacing(4);

    actions_ = new EntrySheetActions(this, say(QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                     QStringLiteral("catalog-quick-add-cancel"),
                                     say(QStringLiteral("Add product"), QStringLiteral("যোগ করুন")),
                                     QStringLiteral("catalog-quick-add-confirm"));
    column->addLayout(actions_);

    connect(price_, &QLineEdit::textChanged, this, [this] { refresh(); });
    // Enter reaches this slot whatever state the confirm button is in, so it passes the same
    // canConfirm() test as a click.
    connect(price_, &QLineEdit::returnPressed, this, [this] {
      if (canConfirm()) confirmAndCreate();
    });
    connect(actions_->cancel(), &QPushButton::clicked, this, [this] {
      // Cancel is ignored while a create is under way, as the server may already be making the
      // product and its answer is still wanted.
      if (!busy_) route_.dismiss();
    });
    connect(actions_->confirm(), &QPushButton::clicked, this, [this] {
      if (canConfirm()) confirmAndCreate();
    });
    // The prefilled price was set before textChanged was connected, so the first state of the
    // buttons and the error line is applied here.
    refresh();
    if (item_.mrpMinor <= 0) {
      // Focus waits for the next turn of the event loop, when the constructor has finished and the
      // sheet can be in its window. With price_ as the timer's context, the call is dropped if the
      // field is destroyed first.
      QTimer::singleShot(0, price_, [field = price_] { field->setFocus(Qt::OtherFocusReason); });
    }
  }

 private:
  QString say(const QString &en, const QString &bn) const { return trEnBn(bengali_, en, bn); }

  // Whole taka and two decimals from the minor units ("120.50"), without a detour through floating point.
  static QString takaText(qint64 minor) {
    // The remainder is padded to two digits: 12050 gives "120.50" and 12005 gives "120.05", not
    // "120.5". Meant for positive amounts, which is what its caller passes.
    return QStringLiteral("%1.%2").arg(minor / 100).arg(minor % 100, 2, 10, QLatin1Char('0'));
  }

  // Empty for text that does not parse and for zero or negative amounts, so any value returned is
  // a price that can be sent.
  std::optional<qint64> sellingPaisa() const {
    const std::optional<Money> parsed = parseMoney(price_->text());
    if (!parsed || parsed->minor() <= 0) return std::nullopt;
    return parsed->minor();
  }
  bool canConfirm() const { return !busy_ && sellingPaisa().has_value(); }

  // Also runs on each edit of the price. It leaves error_text_ alone, so a failure message stays
  // visible while the cashier types and goes when the next attempt starts.
  void refresh() {
    price_->setEnabled(!busy_);
    actions_->setState(busy_, sellingPaisa().has_value());
    error_->setText(error_text_);
    error_->setVisible(!error_text_.isEmpty());
  }

  void confirmAndCreate() {
    // Code and price are both settled before busy_ is set; an early return after that would leave
    // the sheet locked with nothing running to unlock it.
    const std::optional<QString> barcode = normalizeBarcode(code_);
    const std::optional<qint64> selling = sellingPaisa();
    if (!barcode || !selling) return;
    // Set before the coroutine starts, so a second click or Enter fails canConfirm() and cannot
    // send the same product twice.
    busy_ = true;
    error_text_.clear();
    refresh();
    CreateProductInput input = catalogQuickAddInput(item_, *barcode, *selling, container_.read(isGadgetProvider));
    fireAndForget(create(std::move(input)), QStringLiteral("catalog-quick-add"));
  }

  // Takes the input by value so that it lives in the coroutine's frame: it is read again after the
  // wait to build the product, when the caller's copy is long gone.
  QCoro::Task<void> create(CreateProductInput input) {
    // Tracks the sheet across the wait. After co_await no member may be touched until this pointer
    // has been tested, since `this` may have been destroyed.
    QPointer<CatalogQuickAddSheet> self(this);
    const std::optional<ProductsResult<CreatedProduct>> created = co_await createProductFromCatalog(container_, input);
    // A sheet closed meanwhile drops the answer, whatever it was.
    if (!self) co_return;
    if (created && created->isOk()) {
      // busy_ stays set on success, so the sheet accepts no further confirmation while it closes.
      route_.close(catalogQuickAddProduct(item_, input, created->value().id));
      co_return;
    }
    busy_ = false;
    // Without a workspace nothing was sent.
    error_text_ = created ? catalogQuickAddErrorText(created->error(), bengali_)
                          : say(QStringLiteral("No active workspace."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই।"));
    refresh();
  }

  // The route and the container are held by reference and must outlive the sheet.
  ModalRoute<Product> &route_;
  ProviderContainer &container_;
  const QString code_;
  const GroceryCatalogProduct item_;
  const bool bengali_;
  QLineEdit *price_ = nullptr;
  QLabel *error_ = nullptr;
  EntrySheetActions *actions_ = nullptr;
  bool busy_ = false;
  QString error_text_;
};

}  // namespace catalog_quick_add_detail

QCoro::Task<std::optional<Product>> showCatalogQuickAddSheet(QWidget *context, ProviderContainer &container,
                                                             QString code, GroceryCatalogProduct item) {
  // The language is read once, at opening, and handed to the sheet as a fixed value.
  const bool bengali = isBengaliContext(context);
  // The builder owns copies of the code and the item, because this function's parameters end when
  // it returns the task. The container is captured by reference and has to live until the sheet is
  // done.
  ModalContentBuilder<Product> build = [&container, code, item, bengali](ModalRoute<Product> &route) -> QWidget * {
    return new catalog_quick_add_detail::CatalogQuickAddSheet(route, container, code, item, bengali);
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  options.desktopMaxWidth = 480;
  return showAppModalSheet<Product>(context, std::move(build), options);
}

}  // namespace tavro
