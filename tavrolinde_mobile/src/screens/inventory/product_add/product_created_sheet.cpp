/*
 * Shows a sheet for a freshly created product and acts on how it was closed. handleProductCreated
 * decides whether the product is serialized, waits for the CreatedSheetAnswer, then goes on to a
 * page the website nudge asked for, to unit intake, or to the add-batch sheet or a snack bar.
 * createdSheetContent builds the widgets, whose action buttons only close the route with an
 * answer; navigation happens after the wait. While the screen lives, each way goes through
 * refreshAndPop, and router pages are pushed after it.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_created_sheet.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/add_batch_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_nudge_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_image_gallery_p.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/products_online.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/serializable_device.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace tavro {

namespace {

enum class CreatedSheetAction { addStock, addLater, receiveUnits };

// At most one field is set: a button gives `action`, the nudge gives `openLocation`. A sheet that
// ends without an answer is treated by handleProductCreated like "Add later".
struct CreatedSheetAnswer {
  std::optional<CreatedSheetAction> action;
  // The website nudge's way on: the sheet closed to open this page.
  std::optional<QString> openLocation;
};

// Builds the widgets under the route's context. The click and nudge callbacks keep `route` by
// reference, so it must outlive them.
QWidget *createdSheetContent(ProviderContainer &container, const CreatedProduct &created, bool serialized, bool listed,
                             bool bengali, ModalRoute<CreatedSheetAnswer> &route) {
  auto *sheet = new QWidget(route.context());
  sheet->setObjectName(QStringLiteral("product-created-sheet"));
  auto *column = new QVBoxLayout(sheet);
  column->setContentsMargins(20, 20, 20, 16);
  column->setSpacing(12);

  auto *header = new QHBoxLayout;
  header->setSpacing(12);
  auto *badge = new QLabel(sheet);
  badge->setFixedSize(44, 44);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(themedIcon(serialized ? QStringLiteral("phone") : QStringLiteral("check-circle"), ColorToken::accent, sheet)
                       .pixmap(22, 22));
  bindStyleSheet(badge, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 22px; }").arg(cssColor(colors, ColorToken::surfaceSunken));
  });
  header->addWidget(badge, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto *name = new LineCappedLabel(2, ColorToken::fg, sheet);
  name->setObjectName(QStringLiteral("product-created-name"));
  name->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  name->setText(created.name);
  texts->addWidget(name);
  const QString note =
      serialized ? trEnBn(bengali,
                          QStringLiteral("This product is serialized — use Receive units to add stock by IMEI or serial number."),
                          QStringLiteral("এই পণ্যটি সিরিয়ালাইজড — IMEI বা সিরিয়াল নম্বর দিয়ে স্টক যোগ করতে \"ইউনিট গ্রহণ\" ব্যবহার করুন।"))
                 : trEnBn(bengali, QStringLiteral("Product created. Add photos now if you like."),
                          QStringLiteral("পণ্য তৈরি হয়েছে। চাইলে এখনই ছবি যোগ করুন।"));
  auto *noteLabel = new QLabel(note, sheet);
  noteLabel->setObjectName(QStringLiteral("product-created-note"));
  noteLabel->setWordWrap(true);
  noteLabel->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(noteLabel, ColorToken::fgMuted);
  texts->addWidget(noteLabel);
  header->addLayout(texts, 1);
  column->addLayout(header);

  column->addWidget(new ProductImageGallery(container, created.id, sheet));
  auto *nudge = new WebsitePageNudge(container, created.id, listed, bengali,
                                     [&route](const QString &location) { route.close({std::nullopt, location}); }, sheet);
  column->addWidget(nudge);
  // The nudge decides for itself whether it applies; hidden, it takes no room in the column.
  if (!nudge->applies()) nudge->hide();

  // Adds one button that closes the sheet with its action. An empty icon name gives a button with
  // text alone.
  const auto button = [&](const char *key, const QString &icon, const QString &text, const char *variant,
                          CreatedSheetAction action) {
    auto *b = icon.isEmpty() ? new QPushButton(text, sheet)
                             : new QPushButton(themedIcon(icon, ColorToken::accentFg, sheet), text, sheet);
    b->setObjectName(QString::fromLatin1(key));
    b->setProperty("variant", QString::fromLatin1(variant));
    b->setMinimumHeight(48);
    // Inside a QDialog a push button is auto-default, and Enter could then press it.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, sheet, [&route, action] { route.close({action, std::nullopt}); });
    column->addWidget(b);
  };
  // Stock of a serialized product comes in unit by unit, so the two first-stock buttons exclude
  // each other, while "Add later" is common to both.
  if (serialized) {
    button("product-created-receive-units", QStringLiteral("upc-scan"),
           trEnBn(bengali, QStringLiteral("Receive units"), QStringLiteral("ইউনিট গ্রহণ করুন")), "filled",
           CreatedSheetAction::receiveUnits);
  } else {
    button("product-created-add-stock", QStringLiteral("box-seam"),
           trEnBn(bengali, QStringLiteral("Add stock now"), QStringLiteral("এখনই স্টক যোগ করুন")), "filled",
           CreatedSheetAction::addStock);
  }
  button("product-created-add-later", QString(), trEnBn(bengali, QStringLiteral("Add later"), QStringLiteral("পরে যোগ করুন")),
         "text", CreatedSheetAction::addLater);
  return sheet;
}

// Reloads the inventory, starts the forced catalogue pull without waiting, closes the add page with the id.
QPointer<Router> refreshAndPop(const ProductCreatedHost &host, const QString &productId) {
  host.container->invalidate(inventoryProvider);
  pullCatalogAfterProductWrite(*host.container, QStringLiteral("product-created-sync"));
  // Held as a guarded pointer and returned, so that the caller can push a page after the add page
  // has closed; it reads null if the router went away.
  QPointer<Router> router = host.router;
  if (host.closePage) host.closePage(productId);
  return router;
}

// The counter's product for the add-batch sheet: the new id and name, nothing priced yet.
Product addBatchProductFor(const CreatedProduct &created) {
  Product product;
  product.id = created.id;
  product.name = created.name;
  product.sku = QString();
  product.mrpMinor = Money(0);
  product.sellingPriceMinor = Money(0);
  product.packSize = 1;
  // The new product's unit is not known here: the sheet then names none rather than a guessed one.
  product.mrpSource = QStringLiteral("tenant");
  product.status = QStringLiteral("active");
  product.soldBy = QStringLiteral("each");
  product.inventoryMode = QStringLiteral("pooled");
  return product;
}

}  // namespace

bool createdProductIsSerialized(const CreatedProduct &created, const CreateProductInput &input, bool gadget) {
  if (!gadget) return false;
  // The mode on the created product wins; the input's is used only when that one is empty. An
  // empty one with an input of "pooled" thus gives false, even for a "mobile" catalogue source.
  const std::optional<QString> mode = !created.inventoryMode.isEmpty() ? std::optional<QString>(created.inventoryMode)
                                                                        : input.inventoryMode;
  if (mode && !mode->isEmpty()) return *mode == QLatin1String("serialized");
  if (input.catalogSource == QStringLiteral("mobile") || input.catalogSource == QStringLiteral("laptop")) return true;
  // The name decides only when the category is blank: a category of spaces trims to empty, and the
  // input's name is looked at instead.
  const QString category = input.deviceCategory ? trimText(*input.deviceCategory) : QString();
  return isSerializableDeviceName(category.isEmpty() ? input.name : category);
}

// The parameters are taken by value because the coroutine keeps using them after its waits, when
// the caller's objects might be gone.
QCoro::Task<void> handleProductCreated(ProductCreatedHost host, CreateProductInput input, CreatedProduct created) {
  if (!host.screen) co_return;
  // Dereferenced unchecked and used again after the waits, so the container has to be set and
  // outlive both sheets.
  ProviderContainer &container = *host.container;
  // Language, serialized and listed are settled before the sheet opens and copied into the
  // builder, so the sheet and the steps after it agree.
  const bool bengali = isBengaliContext(host.screen);
  const bool serialized = createdProductIsSerialized(created, input, container.read(isGadgetProvider));
  // An input that says nothing about listing counts as listed.
  const bool listed = input.listed.value_or(true);
  ModalContentBuilder<CreatedSheetAnswer> build = [&container, created, serialized, listed,
                                                   bengali](ModalRoute<CreatedSheetAnswer> &route) {
    return createdSheetContent(container, created, serialized, listed, bengali, route);
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  const std::optional<CreatedSheetAnswer> answer =
      co_await showAppModalSheet<CreatedSheetAnswer>(host.screen, std::move(build), options);
  // The screen may have gone while the sheet was open; what follows needs it as a parent or closes
  // it.
  if (!host.screen) co_return;
  // Without an answer there is no action, which compares unequal to each choice and so falls into
  // the "later" paths below.
  const std::optional<CreatedSheetAction> action = answer ? answer->action : std::nullopt;

  if (answer && answer->openLocation) {
    // The add page closes first so that the product's edit page stays on top.
    const QPointer<Router> router = refreshAndPop(host, created.id);
    if (router) router->push(*answer->openLocation);
    co_return;
  }
  // Dismissing the sheet and "Add later" both just close the page here; only receiveUnits goes on
  // to the intake page.
  if (serialized) {
    const QPointer<Router> router = refreshAndPop(host, created.id);
    if (action == CreatedSheetAction::receiveUnits && router) {
      QUrlQuery query;
      query.addQueryItem(QStringLiteral("model_id"), created.id);
      query.addQueryItem(QStringLiteral("model_name"), created.name);
      // Full encoding keeps a name such as "A & B" one value: it travels as "A%20%26%20B".
      router->push(QStringLiteral("/home/inventory/serialized-intake?") + query.toString(QUrl::FullyEncoded));
    }
    co_return;
  }
  if (action == CreatedSheetAction::addStock) {
    // The batch sheet opens on the add page's screen, so that page is closed only after the sheet
    // has ended.
    co_await showAddBatchSheet(host.screen, container, addBatchProductFor(created));
    if (!host.screen) co_return;
  } else {
    // Shown before refreshAndPop, while the screen that supplies the messenger and colours is
    // still there.
    AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(host.screen);
    showAppSnackBarVia(messenger, ViraroziColors::of(host.screen),
                       trEnBn(bengali, QStringLiteral("Product created: "), QStringLiteral("পণ্য তৈরি হয়েছে: ")) + created.name);
  }
  refreshAndPop(host, created.id);
}

}  // namespace tavro
