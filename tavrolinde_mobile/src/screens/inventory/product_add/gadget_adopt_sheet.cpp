/*
 * Turns the catalogue's variants into the rows and texts of a VariantPickSheet, shows it in a
 * draggable modal and maps the confirmed choices back onto the variants they came from. Rows,
 * prefilled fields and choices are tied together by the variant's id. The builder keeps its own
 * copy of the variants, because the answer needs the full variant and not just what the owner
 * entered. Prices are held in minor units and become field texts only here, with anything below 1
 * counting as no price.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_adopt_sheet.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_pick_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_sheet_widgets.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QScrollArea>

namespace tavro {

namespace {

// Tries the label derived from the variant's axes, then a non-empty option signature, then the
// bare word "Variant". Several rows may end up with the same label, so only the id tells them
// apart.
QString gadgetAdoptRowLabel(const GadgetCatalogVariant &variant, bool bn) {
  if (const std::optional<QString> label = deriveGadgetVariantLabel(gadgetVariantAxes(variant))) return *label;
  if (variant.optionSignature && !variant.optionSignature->isEmpty()) return *variant.optionSignature;
  return trEnBn(bn, QStringLiteral("Variant"), QStringLiteral("ভ্যারিয়েন্ট"));
}

QString gadgetAdoptRowDetail(const GadgetCatalogVariant &variant, bool bn) {
  QString detail = trEnBn(bn, QStringLiteral("Catalog: "), QStringLiteral("ক্যাটালগ: "));
  detail += variant.priceMinor >= 1 ? sessionCurrencySymbol(bn) + takaTwoDecimalsText(variant.priceMinor)
                                    : trEnBn(bn, QStringLiteral("no price"), QStringLiteral("দাম নেই"));
  if (variant.inStock == false) detail += QStringLiteral(" · ") + trEnBn(bn, QStringLiteral("out of stock"), QStringLiteral("স্টক নেই"));
  return detail;
}

}  // namespace

QCoro::Task<std::optional<QList<GadgetVariantSelection>>> showGadgetAdoptVariantsSheet(
    QWidget *context, std::optional<qint64> defaultPriceMinor, QString productName, QList<GadgetCatalogVariant> variants) {
  const bool bn = isBengaliContext(context);
  const QString code = currencyCode(Money::displayCurrency());
  const QString symbol = sessionCurrencySymbol(bn);
  // A missing default becomes 0, which fails the test for at least 1 below and leaves the selling
  // price unseeded.
  const qint64 fallback = defaultPriceMinor.value_or(0);

  VariantPickSheetSetup setup;
  setup.bengali = bn;
  setup.keyPrefix = QStringLiteral("gadget-adopt");
  setup.listWord = QStringLiteral("mrp");
  setup.closeKey = QStringLiteral("gadget-adopt-close");
  setup.submitKey = QStringLiteral("gadget-adopt-submit");
  setup.title = trEnBn(bn, QStringLiteral("Stock variants"), QStringLiteral("ভ্যারিয়েন্ট স্টক করুন"));
  setup.subtitle = productName;
  setup.intro = trEnBn(bn, QStringLiteral("Choose which variants to stock and set a selling price for each. They are created as one product group."),
                       QStringLiteral("কোন ভ্যারিয়েন্ট স্টক করবেন বেছে নিন এবং প্রতিটির বিক্রয় মূল্য দিন। এগুলো একটি প্রোডাক্ট গ্রুপ হিসেবে তৈরি হবে।"));
  setup.sellingLabel = bn ? QStringLiteral("বিক্রয় মূল্য (") + symbol + QLatin1Char(')') : QStringLiteral("Selling price (") + code + QLatin1Char(')');
  setup.listLabel = bn ? QStringLiteral("তালিকা মূল্য (") + symbol + QLatin1Char(')') : QStringLiteral("List price (") + code + QLatin1Char(')');
  // With a single row the bulk field would only repeat that row's own price field.
  setup.bulkControls = variants.size() > 1;
  setup.bulkLabel = bn ? QStringLiteral("সব নির্বাচিতের বিক্রয় মূল্য (") + symbol + QLatin1Char(')')
                       : QStringLiteral("Price for all selected (") + code + QLatin1Char(')');
  const QString submitLabel = trEnBn(bn, QStringLiteral("Create variants"), QStringLiteral("ভ্যারিয়েন্ট তৈরি করুন"));
  setup.submitLabel = [submitLabel](int) { return submitLabel; };

  VariantPickRows rows;
  for (const GadgetCatalogVariant &variant : variants) {
    VariantPickRow row;
    // The catalogue's price wins over the default: with a default of 150000, a variant at 120000
    // is seeded from 120000 and one at 0 from 150000.
    if (variant.priceMinor >= 1) {
      row.priceText = takaTwoDecimalsText(variant.priceMinor);
    } else if (fallback >= 1) {
      row.priceText = takaTwoDecimalsText(fallback);
    }
    if (variant.regularPriceMinor && *variant.regularPriceMinor >= 1) {
      row.listPriceText = takaTwoDecimalsText(*variant.regularPriceMinor);
      // One variant with a regular price is enough to show the list price on the whole sheet.
      rows.showListPrice = true;
    }
    rows.append(variant.id, row);
    setup.rows.append({variant.id, gadgetAdoptRowLabel(variant, bn), gadgetAdoptRowDetail(variant, bn),
                       variantSwatchColor(variant.swatchHex)});
  }

  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.85;
  options.minChildSize = 0.4;
  options.maxChildSize = 0.95;
  // A named builder: g++ 12 destroys a lambda temporary inside co_await twice.
  DraggableContentBuilder<QList<GadgetVariantSelection>> builder =
      [setup, rows, variants](ModalRoute<QList<GadgetVariantSelection>> &route, DraggableSheetController *scroll) -> QWidget * {
        // The route is held by reference, so these callbacks may only run while it exists; setup,
        // rows and variants are the builder's own copies.
        auto *sheet = new VariantPickSheet(
            setup, rows, [&route] { route.dismiss(); },
            [&route, variants](const QList<VariantPickChoice> &choices) {
              QList<GadgetVariantSelection> picked;
              for (const VariantPickChoice &choice : choices) {
                // The first variant with the choice's id is taken and the break ends the search,
                // so a repeated id cannot yield two selections for one choice. A choice without a
                // matching variant is left out.
                for (const GadgetCatalogVariant &variant : variants) {
                  if (variant.id != choice.id) continue;
                  picked.append({variant, choice.sellingPriceMinor, choice.listPriceMinor, choice.barcode, choice.listed});
                  break;
                }
              }
              // Confirming closes with a list, while the close callback above dismisses the route
              // without one.
              route.close(picked);
            },
            route.context());
        sheet->setObjectName(QStringLiteral("gadget-adopt-sheet"));
        if (scroll) scroll->attach(sheet->list());
        return sheet;
      };
  co_return co_await showAdaptiveDraggableSheet<QList<GadgetVariantSelection>>(context, std::move(builder), options);
}

}  // namespace tavro
