// The counter switched to the dark theme while open, read from its render: the header, the banner of the sale just completed and
// the cart, each text standing out from what is behind it at 4.5:1, in both languages.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tests/support/dark_render_check.h"

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {
namespace pos_dark_check_test {

TEST(PosDarkCheck, TheHeaderTheCompletedSaleBannerAndTheCartAreReadable) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    CheckoutRig rig;
    Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("Napa Extra 500 mg Tablet"), 955);
    napa["barcode"] = "8941000012346";
    rig.addProducts({napa});
    rig.addBatches({batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), 50)});
    // Opened in the light theme and switched to dark while it is shown, as the header's switch does.
    rig.openScreen({1280, 760}, bengali, Brightness::light);
    LastCompletedSale sale;
    sale.localSaleId = QStringLiteral("sale-41");
    sale.no = QStringLiteral("S-0041");
    sale.languageCode = bengali ? QStringLiteral("bn") : QStringLiteral("en");
    sale.saleTime = QDateTime::fromMSecsSinceEpoch(rig.clock.nowMillis(), Qt::UTC).addSecs(-3600);
    sale.recordedAt = sale.saleTime;
    rig.container->set(lastCompletedSaleProvider, sale);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("pos-reprint-headline")) != nullptr; }));
    applyThemeTo(rig.window(), buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::dark));
    rig.settle(120);
    // The banner of the sale just completed stands over the empty cart; the next cart's first line takes its
    // place, so each is read where it shows.
    const auto readable = [&](const char *what) {
      const QImage shot = rig.window()->grab().toImage();
      const QStringList low = test::lowContrastTextsIn(rig.window(), rig.window(), shot);
      EXPECT_TRUE(low.isEmpty()) << what << ": " << low.size() << " texts below 4.5:1:\n" << low.join(QLatin1Char('\n')).toStdString();
      return shot;
    };
    const QImage banner = readable("the completed sale's banner");
    rig.scan(QStringLiteral("8941000012346"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.cart().lineCount() == 1; }));
    rig.settle(120);
    readable("the next cart");
    banner.save(test::galleryPath(QStringLiteral("pos-counter-completed-sale"), bengali, Brightness::dark));
  }
}

}  // namespace pos_dark_check_test
}  // namespace tavro::pos_checkout_test
