/*
 * Builds the sheet in which a laptop's catalogue configurations are chosen and priced, and turns
 * the confirmed choices into selections. The wording goes into a setup and the starting price
 * texts into rows; both carry the configuration's id, by which a confirmed choice later finds its
 * configuration again. The sheet's two callbacks end the route, one with a list and one without,
 * and the awaiting coroutine returns that outcome to its caller.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/laptop_variant_picker.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_pick_sheet_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QScrollArea>

namespace tavro {

namespace {

// The label derived from the axes wins, then a non-empty option signature, then a general text, so
// a configuration with neither still gets a row text.
QString laptopPickRowLabel(const LaptopCatalogVariant &configuration, bool bn) {
  if (const std::optional<QString> label = deriveLaptopVariantLabel(laptopVariantAxes(configuration))) return *label;
  if (configuration.optionSignature && !configuration.optionSignature->isEmpty()) return *configuration.optionSignature;
  return trEnBn(bn, QStringLiteral("Stock variants"), QStringLiteral("ভ্যারিয়েন্ট স্টক করুন"));
}

// A price under 1 minor unit counts as no price. With price 0 and inStock false the English text
// is "Catalog: no price · out of stock".
QString laptopPickRowDetail(const LaptopCatalogVariant &configuration, bool bn) {
  QString detail = configuration.priceMinor >= 1
                       ? sessionCurrencySymbol(bn) + takaTwoDecimalsText(configuration.priceMinor)
                       : trEnBn(bn, QStringLiteral("Catalog: no price"), QStringLiteral("ক্যাটালগ: দাম নেই"));
  if (configuration.inStock == false) detail += QStringLiteral(" · ") + trEnBn(bn, QStringLiteral("out of stock"), QStringLiteral("স্টক নেই"));
  return detail;
}

}  // namespace

// The name and the configurations come by value: the coroutine is suspended while the sheet is
// open, and its own copies last until it ends.
QCoro::Task<std::optional<QList<LaptopVariantSelection>>> showLaptopVariantPicker(QWidget *context, QString productName,
                                                                                  QList<LaptopCatalogVariant> configurations) {
  const bool bn = isBengaliContext(context);
  const QString symbol = sessionCurrencySymbol(bn);
  const auto count = [bn](int n) { return toBengaliDigits(QString::number(n), bn); };

  VariantPickSheetSetup setup;
  setup.bengali = bn;
  setup.keyPrefix = QStringLiteral("laptop-variant");
  setup.listWord = QStringLiteral("listprice");
  setup.closeKey = QStringLiteral("laptop-variant-picker-close");
  setup.submitKey = QStringLiteral("laptop-variant-picker-submit");
  setup.cancelKey = QStringLiteral("laptop-variant-picker-cancel");
  setup.title = trEnBn(bn, QStringLiteral("Stock variants"), QStringLiteral("ভ্যারিয়েন্ট স্টক করুন"));
  setup.subtitle = productName;
  setup.intro = trEnBn(bn, QStringLiteral("Choose which configurations to stock and set a selling price for each. They are created as one product group."),
                       QStringLiteral("কোন কনফিগারেশন স্টক করবেন বেছে নিন এবং প্রতিটির বিক্রয় মূল্য দিন। এগুলো একটি প্রোডাক্ট গ্রুপ হিসেবে তৈরি হবে।"));
  setup.sellingLabel = trEnBn(bn, QStringLiteral("Selling price ("), QStringLiteral("বিক্রয় মূল্য (")) + symbol + QLatin1Char(')');
  setup.listLabel = trEnBn(bn, QStringLiteral("List price ("), QStringLiteral("তালিকা মূল্য (")) + symbol + QLatin1Char(')');
  // The text functions copy bn and count instead of referring to these locals, since the setup
  // that holds them is itself copied into the builder and the sheet.
  setup.warningText = [bn, count](int n) {
    return bn ? count(n) + QStringLiteral(" টি ভ্যারিয়েন্ট একসাথে যোগ হবে — নিশ্চিত হয়ে নিন।")
              : QStringLiteral("You are about to create ") + QString::number(n) +
                    QStringLiteral(" variants at once — confirm this is intended.");
  };
  // For 12 ticked rows the English text is "Add 12 variants"; the Bengali one passes the number
  // through toBengaliDigits.
  setup.submitLabel = [bn, count](int n) {
    return bn ? count(n) + QStringLiteral(" টি ভ্যারিয়েন্ট যোগ করুন") : QStringLiteral("Add ") + QString::number(n) + QStringLiteral(" variants");
  };

  VariantPickRows rows;
  for (const LaptopCatalogVariant &configuration : configurations) {
    VariantPickRow row;
    // The same threshold as in laptopPickRowDetail, so a row whose detail says there is no price
    // also gets no starting price text.
    if (configuration.priceMinor >= 1) row.priceText = takaTwoDecimalsText(configuration.priceMinor);
    rows.append(configuration.id, row);
    setup.rows.append({configuration.id, laptopPickRowLabel(configuration, bn), laptopPickRowDetail(configuration, bn), std::nullopt});
  }

  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.85;
  options.minChildSize = 0.4;
  options.maxChildSize = 0.95;
  // A named builder: g++ 12 destroys a lambda temporary inside co_await twice.
  DraggableContentBuilder<QList<LaptopVariantSelection>> builder =
      [setup, rows, configurations](ModalRoute<QList<LaptopVariantSelection>> &route,
                                    DraggableSheetController *scroll) -> QWidget * {
        // Both callbacks hold the route by reference, so they must not run once the route is gone;
        // the configurations are copied into the second one.
        auto *sheet = new VariantPickSheet(
            setup, rows, [&route] { route.dismiss(); },
            [&route, configurations](const QList<VariantPickChoice> &choices) {
              QList<LaptopVariantSelection> picked;
              // The result follows the order of the choices. The first configuration with the
              // choice's id is taken, and a choice whose id matches none adds nothing.
              for (const VariantPickChoice &choice : choices) {
                for (const LaptopCatalogVariant &configuration : configurations) {
                  if (configuration.id != choice.id) continue;
                  picked.append({configuration, choice.sellingPriceMinor, choice.listPriceMinor, choice.barcode, choice.listed});
                  break;
                }
              }
              route.close(picked);
            },
            route.context());
        sheet->setObjectName(QStringLiteral("laptop-variant-picker"));
        // The controller may be null; the list is then left unattached.
        if (scroll) scroll->attach(sheet->list());
        return sheet;
      };
  co_return co_await showAdaptiveDraggableSheet<QList<LaptopVariantSelection>>(context, std::move(builder), options);
}

}  // namespace tavro
