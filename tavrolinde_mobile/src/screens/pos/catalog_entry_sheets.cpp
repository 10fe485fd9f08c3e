/*
 * Builds two modal sheets that each answer a Product once it has been written locally. Each entry
 * point packs its arguments into a content builder and returns the task of showAppModalSheet. The
 * builder lays out the widgets, wires their signals and returns the content; from then on the
 * button handlers drive the sheet through its route, closing it with a product, dismissing it, or
 * leaving it open with an error text. Providers are read from the container at the moment of use,
 * and after a write the row is read again by id, so the caller gets the stored product.
 */
#include "tavrolinde_mobile/src/screens/pos/catalog_entry_sheets.h"

#include "tavrolinde_mobile/src/db/offline_product_creator.h"
#include "tavrolinde_mobile/src/db/product_actions_repository.h"
#include "tavrolinde_mobile/src/db/repository_providers.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/screens/pos/pos_common.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace tavro {

namespace catalog_entry_detail {

QLabel *sheetTitle(QWidget *parent, const QString &text) {
  auto *title = new QLabel(text, parent);
  // Without this QLabel guesses the format, and a text that looks like rich text would lose its
  // tags on screen.
  title->setTextFormat(Qt::PlainText);
  title->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(title, ColorToken::fg);
  return title;
}

// The key becomes the object name and goes through fromLatin1, so it has to stay within Latin-1.
// The variant is a dynamic property holding either "filled" or "text".
QPushButton *button(QWidget *parent, const QString &text, const char *key, bool filled) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(key));
  b->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("text"));
  // In a QDialog an auto-default button is pressed by Enter from a text field; switching it off
  // means that Enter while typing does not trigger Cancel or Save.
  b->setAutoDefault(false);
  return b;
}

// Empty when no workspace is active. Both writes below pass the result on as it is, without a
// check of their own.
QString workspaceSlug(ProviderContainer &container) {
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  return workspace ? workspace->slug : QString();
}

}  // namespace catalog_entry_detail

QCoro::Task<std::optional<Product>> showCatalogQuickAddSheet(QWidget *context, ProviderContainer &container,
                                                             QString code, GroceryCatalogProduct item) {
  using namespace catalog_entry_detail;
  // The code and the item are copied because this function returns before the sheet is finished
  // and its parameters are gone by then. The container is held by reference, so it must live as
  // long as the sheet.
  ModalContentBuilder<Product> build = [&container, code, item](ModalRoute<Product> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    const bool bn = isBengaliContext(route.context());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    column->addWidget(sheetTitle(content, trEnBn(bn, QStringLiteral("Add from catalogue"), QStringLiteral("ক্যাটালগ থেকে যোগ"))));
    QLabel *name = posLabel(content, item.displayName(bn ? QStringLiteral("bn") : QStringLiteral("en")));
    name->setWordWrap(true);
    column->addWidget(name);
    // Brand and MRP are appended only when the catalogue has them; an MRP of 0 or less counts as
    // unknown here, in the prefill and on saving.
    QString detail = code;
    if (item.brandName) detail += QStringLiteral(" · ") + *item.brandName;
    if (item.mrpMinor > 0) detail += QStringLiteral(" · MRP ") + posMoney(item.mrpMinor, bn);
    column->addWidget(posLabel(content, detail, true, true));
    auto *field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("catalog-quick-add-price"));
    field->setPlaceholderText(trEnBn(bn, QStringLiteral("Selling price (৳)"), QStringLiteral("বিক্রয়মূল্য (৳)")));
    // Limits the characters only: "12.5" and "1.2.3" both pass. Whether the text is an amount is
    // decided by takaInputToPaisa.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field));
    // Proposes the MRP as the selling price, turning paisa into taka: 12550 becomes "125.50". The
    // cashier can overwrite it. With no MRP the field stays empty and Save starts disabled.
    if (item.mrpMinor > 0) field->setText(QString::number(double(item.mrpMinor) / 100.0, 'f', 2));
    column->addWidget(field);
    QLabel *error = posLabel(content, QString(), false, true);
    error->setObjectName(QStringLiteral("catalog-quick-add-error"));
    error->setWordWrap(true);
    setTextTone(error, ColorToken::danger);
    column->addWidget(error);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = button(content, trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), "catalog-quick-add-cancel", false);
    QPushButton *save = button(content, trEnBn(bn, QStringLiteral("Add to shop"), QStringLiteral("দোকানে যোগ করুন")), "catalog-quick-add-save", true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    column->addLayout(buttons);
    // Parses the field anew on each call, so the enabled state of Save and the click handler judge
    // the text by the same rule.
    const auto price = [field] { return takaInputToPaisa(field->text()); };
    const auto refresh = [price, save] { save->setEnabled(price().value_or(0) > 0); };
    QObject::connect(field, &QLineEdit::textChanged, content, refresh);
    // The prefill happened before textChanged was connected, so this call is what gives Save its
    // first state.
    refresh();
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });
    // The handler takes copies of the code, the item and the price lambda because it runs long
    // after the builder has returned. The route is a reference and must stay valid while the
    // content can receive clicks.
    QObject::connect(save, &QPushButton::clicked, content, [&route, &container, code, item, price, error, bn] {
      const std::optional<qint64> selling = price();
      // Same test as in refresh. It also guarantees that the optional holds a value before it is
      // dereferenced below.
      if (selling.value_or(0) <= 0) return;
      try {
        CreateProductInput input;
        input.name = item.name;
        input.nameBn = item.nameBn;
        input.brand = item.brandName;
        input.barcode = code;
        // With no catalogue MRP the typed price fills both fields: 90 taka typed gives 9000 paisa
        // as MRP and as selling price. With an MRP of 12550 and 120 typed, the two stay apart as
        // 12550 and 12000.
        input.mrpMinor = item.mrpMinor > 0 ? item.mrpMinor : *selling;
        input.sellingPriceMinor = *selling;
        input.catalogSource = QStringLiteral("supershop");
        input.isLocal = true;
        const CreatedProduct created =
            container.read(offlineProductCreatorProvider)->create(input, workspaceSlug(container));
        // Closes with the row as the repository returns it, not with the input, so the caller
        // receives a full Product including its id.
        if (const auto product = container.read(productRepositoryProvider)->findById(created.id)) {
          route.close(*product);
          return;
        }
      } catch (const std::exception &failure) {
        reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.catalog_quick_add_failed"));
      }
      // Success has returned above, so this is reached only when no product was answered. The
      // sheet stays open and keeps the typed price.
      error->setText(trEnBn(bn, QStringLiteral("Could not add the product. Try again."),
                            QStringLiteral("পণ্যটি যোগ করা যায়নি। আবার চেষ্টা করুন।")));
    });
    // The content is not on screen yet while the builder runs, so the focus request waits for the
    // next turn of the event loop. The field is the timer's context object, which drops the call
    // if the field has been destroyed.
    QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 440;
  return showAppModalSheet<Product>(context, std::move(build), options);
}

QCoro::Task<std::optional<Product>> showLearnBarcodeSheet(QWidget *context, ProviderContainer &container, QString code) {
  using namespace catalog_entry_detail;
  // Copies the code for the same reason as the sheet above: the widgets and handlers outlive this
  // call.
  ModalContentBuilder<Product> build = [&container, code](ModalRoute<Product> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    const bool bn = isBengaliContext(route.context());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    column->addWidget(sheetTitle(content, trEnBn(bn, QStringLiteral("Unknown barcode"), QStringLiteral("অজানা বারকোড"))));
    QLabel *help = posLabel(content,
                            trEnBn(bn, QStringLiteral("Pick the product this code belongs to, then save the code as its barcode: "),
                                   QStringLiteral("কোডটি কোন পণ্যের তা বেছে নিন, তারপর কোডটি তার বারকোড হিসেবে সংরক্ষণ করুন: ")) +
                                code,
                            true);
    help->setWordWrap(true);
    column->addWidget(help);
    auto *search = new QLineEdit(content);
    search->setObjectName(QStringLiteral("learn-barcode-search"));
    search->setPlaceholderText(trEnBn(bn, QStringLiteral("Search products"), QStringLiteral("পণ্য খুঁজুন")));
    column->addWidget(search);
    QScrollArea *scroll = posScrollArea(content);
    scroll->setMinimumHeight(220);
    auto *body = new QWidget(scroll);
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    QLabel *error = posLabel(content, QString(), false, true);
    error->setObjectName(QStringLiteral("learn-barcode-error"));
    setTextTone(error, ColorToken::danger);
    column->addWidget(error);
    QLabel *confirm = posLabel(content, QString());
    confirm->setObjectName(QStringLiteral("learn-barcode-confirm"));
    confirm->setWordWrap(true);
    confirm->setVisible(false);
    column->addWidget(confirm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = button(content, trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), "learn-barcode-cancel", false);
    buttons->addWidget(cancel);
    QPushButton *save = button(content, trEnBn(bn, QStringLiteral("Save barcode"), QStringLiteral("বারকোড সংরক্ষণ করুন")),
                               "learn-barcode-save", true);
    // Stays disabled until propose has run once, since there is nothing to save before a product
    // is picked.
    save->setEnabled(false);
    buttons->addWidget(save);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.dismiss(); });

    // Writes the code to the product and closes the sheet. A result that tests false and an
    // exception both end at the error text, but only the exception is reported.
    const auto learn = [&route, &container, code, error, bn](const Product &product) {
      // Only the barcode is set, so the update names no other field of the product.
      ProductFields fields;
      fields.barcode = code;
      // With nobody signed in the update receives an empty user id; the save is not refused here
      // for that.
      const std::optional<AuthUser> user = container.read(currentUserProvider);
      try {
        const ProductActionResult result = container.read(productActionsRepositoryProvider)
                                               ->update(fields, product.id, user ? user->id : QString(), workspaceSlug(container));
        if (result) {
          // The row is read again so that the answer carries the new barcode; the picked copy
          // serves only if the id is no longer found.
          route.close(container.read(productRepositoryProvider)->findById(product.id).value_or(product));
          return;
        }
      } catch (const std::exception &failure) {
        reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("pos.learn_barcode_failed"));
      }
      error->setText(trEnBn(bn, QStringLiteral("Could not save the barcode."), QStringLiteral("বারকোড সংরক্ষণ করা যায়নি।")));
    };
    // A pick only proposes the product: the code is stored when the user confirms it.
    auto picked = std::make_shared<std::optional<Product>>();
    // The shared pointer gives propose and the Save handler one common slot, although each lambda
    // holds its own copy of the pointer. A later pick overwrites the earlier one: tapping A, then
    // B, then Save writes the code to B alone. Typing a new search leaves the slot and the
    // question as they are, so Save still applies to the product named there.
    const auto propose = [picked, confirm, save, code, bn](const Product &product) {
      *picked = product;
      const QString name = QStringLiteral("“") + product.displayLabel() + QStringLiteral("”");
      const QString quoted = QStringLiteral("“") + code + QStringLiteral("”");
      confirm->setText(bn ? quoted + QStringLiteral(" কোডটি ") + name + QStringLiteral("-এর বারকোড হিসেবে সংরক্ষণ করবেন?")
                          : QStringLiteral("Save ") + quoted + QStringLiteral(" as the barcode of ") + name + QStringLiteral("?"));
      confirm->setVisible(true);
      save->setEnabled(true);
      // Moves the keyboard from the list to Save, so that the pick can be confirmed without
      // reaching for the pointer.
      save->setFocus(Qt::OtherFocusReason);
    };
    QObject::connect(save, &QPushButton::clicked, content, [picked, learn] {
      if (*picked) learn(**picked);
    });
    // Rebuilds the whole list for a query. It runs once for the empty text when the sheet opens
    // and again on each change of the search field.
    const auto fill = [&container, list, body, propose](const QString &query) {
      // takeAt hands over the layout item but does not delete its widget, so both are deleted
      // here. The stretch at the end has no widget, and deleting null does nothing; it has to go
      // too, or stretches would pile up between searches.
      while (QLayoutItem *item = list->takeAt(0)) {
        delete item->widget();
        delete item;
      }
      QList<Product> found;
      try {
        // Asks for at most 20 products. If the search throws, found stays empty and the list shows
        // no rows.
        found = container.read(productRepositoryProvider)->search(query, 20);
      } catch (const std::exception &) {
      }
      for (const Product &product : found) {
        auto *row = new PosTapCard(body);
        row->setObjectName(QStringLiteral("learn-barcode-row-") + product.id);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(12, 8, 12, 8);
        QLabel *name = posLabel(row, product.displayLabel());
        name->setWordWrap(true);
        line->addWidget(name, 1);
        line->addWidget(posLabel(row, product.sku, true, true));
        row->setFocusPolicy(Qt::StrongFocus);
        // The row keeps its own copy of the product, as found ends with this call while the row
        // waits for a tap.
        row->setOnTap([propose, product] { propose(product); });
        list->addWidget(row);
      }
      // Takes up the spare height below the rows; otherwise a short result would be spread over
      // the whole scroll area.
      list->addStretch(1);
    };
    QObject::connect(search, &QLineEdit::textChanged, content, fill);
    fill(QString());
    QTimer::singleShot(0, search, [search] { search->setFocus(Qt::OtherFocusReason); });
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  return showAppModalSheet<Product>(context, std::move(build), options);
}

}  // namespace tavro
