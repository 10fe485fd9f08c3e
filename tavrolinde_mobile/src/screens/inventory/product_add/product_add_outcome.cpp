/*
 * Tells the user how creating a product ended and passes the result on. A failure becomes one line
 * of text chosen by error kind and code, and a duplicate can instead be put to the user in a
 * dialog that yields their choice for the caller to act on. A product saved offline refreshes the
 * inventory list, shows a notice and then hands its id to the ProductAddAdopt callbacks.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/product_add_outcome.h"

#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// Known cases return their own sentence; the rest leave the switch and get "Create failed: "
// followed by the error's message. A duplicate named Soap reads: This product already exists
// ("Soap").
QString describeProductCreateError(const ProductsError &error, bool bengali) {
  switch (error.kind()) {
    case ProductsErrorKind::duplicate: {
      const QString name = error.existingProductName();
      // Without a known name the brackets are left out as well.
      const QString namePart = name.isEmpty() ? QString() : QStringLiteral(" (\"") + name + QStringLiteral("\")");
      return bengali ? QStringLiteral("এই পণ্যটি ইতিমধ্যে আছে") + namePart + QStringLiteral("।")
                     : QStringLiteral("This product already exists") + namePart + QStringLiteral(".");
    }
    case ProductsErrorKind::validation:
      if (error.code() == QStringLiteral("barcode_conflict")) {
        return trEnBn(bengali, QStringLiteral("Barcode already used by another product."),
                      QStringLiteral("এই বারকোড অন্য পণ্যে ব্যবহৃত হয়েছে।"));
      }
      if (error.code() == QStringLiteral("sku_already_exists")) {
        return trEnBn(bengali, QStringLiteral("A product with this SKU already exists."),
                      QStringLiteral("এই এসকেইউ ইতিমধ্যে আছে।"));
      }
      // Validation codes not listed above get the general text.
      break;
    case ProductsErrorKind::unauthorized:
      return trEnBn(bengali, QStringLiteral("Not authorised."), QStringLiteral("অনুমতি নেই।"));
    default:
      break;
  }
  return trEnBn(bengali, QStringLiteral("Create failed: "), QStringLiteral("পণ্য তৈরি ব্যর্থ: ")) + error.message();
}

// Builds the text in three parts. For the reason catalog_product_id and the name Soap it reads:
// This catalog product is already in your inventory: "Soap". Creating it again makes a second,
// separate product.
QString duplicateProductDialogBody(const ProductsError &error, bool bengali) {
  // Every other reason, an empty one included, gets the wording about the name.
  const bool byCatalog = error.reason() == QLatin1String("catalog_product_id");
  QString body = byCatalog ? trEnBn(bengali, QStringLiteral("This catalog product is already in your inventory"),
                                    QStringLiteral("এই ক্যাটালগ পণ্যটি ইতিমধ্যে যোগ করা হয়েছে"))
                           : trEnBn(bengali, QStringLiteral("A product with this name already exists"),
                                    QStringLiteral("এই নামের একটি পণ্য ইতিমধ্যে আছে"));
  // Trimmed first, so a name of blanks counts as none and no empty quotes appear.
  const QString name = trimText(error.existingProductName());
  if (!name.isEmpty()) body += QStringLiteral(": \"") + name + QLatin1Char('"');
  // The last part brings the full stop that ends the first sentence, so the text reads properly
  // with or without a name.
  body += trEnBn(bengali, QStringLiteral(". Creating it again makes a second, separate product."),
                 QStringLiteral("। আবার তৈরি করলে দুটি আলাদা পণ্য হবে।"));
  return body;
}

namespace {

// The click handlers keep a reference to route, so it must live as long as the buttons can be
// pressed. The error is only read while the content is built.
QWidget *duplicateDialogContent(const ProductsError &error, bool bengali, ModalRoute<DuplicateProductChoice> &route) {
  auto *box = new QWidget(route.context());
  box->setObjectName(QStringLiteral("duplicate-product-dialog"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(12);
  auto *title = new QLabel(trEnBn(bengali, QStringLiteral("Already in your products?"), QStringLiteral("পণ্যটি ইতিমধ্যে আছে?")), box);
  title->setObjectName(QStringLiteral("duplicate-product-title"));
  title->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(title, ColorToken::fg);
  column->addWidget(title);
  auto *body = new QLabel(duplicateProductDialogBody(error, bengali), box);
  body->setObjectName(QStringLiteral("duplicate-product-body"));
  // Plain text shows a product name containing markup characters as it is written, where a label
  // would otherwise guess the format.
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  body->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(body, ColorToken::fgMuted);
  column->addWidget(body);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  // Buttons are appended after the stretch, so they sit at the right in the order of the calls:
  // Cancel, Create anyway, Open existing.
  const auto button = [&](const char *key, const QString &text, const char *variant) {
    auto *b = new QPushButton(text, box);
    b->setObjectName(QString::fromLatin1(key));
    b->setProperty("variant", QString::fromLatin1(variant));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  auto *cancel = button("duplicate-product-cancel", trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), "text");
  auto *anyway = button("duplicate-product-create-anyway",
                        trEnBn(bengali, QStringLiteral("Create anyway"), QStringLiteral("তবুও তৈরি করুন")), "text");
  auto *open = button("duplicate-product-open-existing",
                      trEnBn(bengali, QStringLiteral("Open existing"), QStringLiteral("বিদ্যমানটি খুলুন")), "filled");
  // Opening needs an id; without one the other two choices remain.
  open->setEnabled(!error.existingProductId().isEmpty());
  // Cancel dismisses the dialog with no choice made, while the other two close it with theirs.
  QObject::connect(cancel, &QPushButton::clicked, box, [&route] { route.dismiss(); });
  QObject::connect(anyway, &QPushButton::clicked, box, [&route] { route.close(DuplicateProductChoice::createAnyway); });
  QObject::connect(open, &QPushButton::clicked, box, [&route] { route.close(DuplicateProductChoice::openExisting); });
  column->addLayout(buttons);
  return box;
}

}  // namespace

QCoro::Task<std::optional<DuplicateProductChoice>> showDuplicateProductDialog(QWidget *context, ProductsError error) {
  const bool bengali = isBengaliContext(context);
  // The builder holds its own copies of the error and the language, so it does not depend on this
  // function's parameters when it is called.
  ModalContentBuilder<DuplicateProductChoice> build = [error, bengali](ModalRoute<DuplicateProductChoice> &route) {
    return duplicateDialogContent(error, bengali, route);
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  return showAppModalSheet<DuplicateProductChoice>(context, std::move(build), options);
}

// Only one callback runs: onAdopted_ comes first, close_ is used when it is not set, and with
// neither the id goes nowhere.
void ProductAddAdopt::resolve(const QString &productId) const {
  if (onAdopted_) {
    onAdopted_(productId);
  } else if (close_) {
    close_(productId);
  }
}

void handleProductSavedOffline(QWidget *context, ProviderContainer &container, const ProductAddAdopt &adopt,
                               const QString &productId, const QString &productName) {
  // Marks the cached inventory as outdated, so that the list is computed again with the new
  // product.
  container.invalidate(inventoryProvider);
  const bool bengali = isBengaliContext(context);
  // The messenger is kept for two uses, showing the notice and then finding it again to name it.
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(context);
  showAppSnackBarVia(messenger, ViraroziColors::of(context),
                     bengali ? QStringLiteral("অফলাইনে সংরক্ষিত: ") + productName + QStringLiteral(" — সংযোগ ফিরলে সিঙ্ক হবে।")
                             : QStringLiteral("Saved offline: ") + productName + QStringLiteral(" — will sync when back online."));
  // The name can be given only after showing, and the check covers the case that no notice is
  // current.
  if (QWidget *notice = messenger.currentNotice()) notice->setObjectName(QStringLiteral("product-saved-offline"));
  // Comes last because the callback may close the page that context belongs to, and the steps
  // above still need it.
  adopt.resolve(productId);
}

}  // namespace tavro
