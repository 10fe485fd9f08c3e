// The IMEI checker's small rules as tables: service names, the checkout label, the IMEI error, the typed
// top-up amount, the payment page check, the history's badges and amounts, and the provider's markup.
#include "tavrolinde_mobile/src/screens/imei_checker/imei_checker_texts.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tests/support/dark_render_check.h"

#include <gtest/gtest.h>

namespace tavro::imei_checker_detail {
namespace {

// Fills in the least a checkout label needs: an id and a price in minor units, where 15000 reads
// as Tk 150.00. The other fields stay at their defaults, so a test that comes to depend on one of
// them must set it itself.
ImeiCheckService priced(qint64 price) {
  ImeiCheckService service;
  service.serviceId = 1;
  service.tenantPriceMinor = price;
  return service;
}

TEST(ImeiCheckerTexts, ServiceNamesAreCleanedAndTheirLeadingNumberKept) {
  // One input covers three rules at once: the leading number goes, the bracketed part after it
  // goes, and the doubled space becomes one.
  EXPECT_EQ(cleanServiceName(QStringLiteral("#123 [x] Carrier  check")), QStringLiteral("Carrier check"));
  EXPECT_EQ(leadingServiceId(QStringLiteral("#123 [x] Carrier  check")), std::optional<QString>(QStringLiteral("123")));
  // A name that is nothing but a bracketed part keeps it, as dropping it would leave an empty
  // name; only the spaces around it go.
  EXPECT_EQ(cleanServiceName(QStringLiteral("  [GSX only] ")), QStringLiteral("[GSX only]"));
  EXPECT_EQ(cleanServiceName(QStringLiteral("Apple {fast} Report")), QStringLiteral("Apple Report"));
  // The number counts only at the start of a name, so this trailing 12 gives no id.
  EXPECT_EQ(leadingServiceId(QStringLiteral("Samsung #12")), std::nullopt);
}

TEST(ImeiCheckerTexts, CheckoutLabelFollowsPriceAndWallet) {
  struct Case {
    std::optional<qint64> price;
    std::optional<qint64> wallet;
    const char *label;
  } cases[] = {
      {15000, 20000, "Pay from wallet — Tk 150.00"}, {15000, 15000, "Pay from wallet — Tk 150.00"},
      {15000, 5000, "Wallet Tk 50.00 + pay Tk 100.00"}, {15000, 0, "Pay and check — Tk 150.00"},
      {15000, std::nullopt, "Pay and check — Tk 150.00"}, {15000, -300, "Pay and check — Tk 150.00"},
      {std::nullopt, 20000, "Choose a check first"},
  };
  // The rows walk the wallet past the price. A balance equal to the price still pays all of it;
  // 5000 against 15000 leaves 10000, shown as Tk 100.00 to pay. A zero, negative or absent balance
  // adds nothing, so the whole price is asked. A row without a price passes no service at all.
  for (const Case &c : cases) {
    const std::optional<ImeiCheckService> service = c.price ? std::optional(priced(*c.price)) : std::nullopt;
    // The labels hold a long dash, which is several bytes in UTF-8, so reading them as Latin-1
    // would give other characters and fail the comparison.
    EXPECT_EQ(checkoutLabel(service, c.wallet, false), QString::fromUtf8(c.label));
  }
  // In Bengali the amount changes along with the words: Bengali digits, and the taka sign in place
  // of Tk.
  EXPECT_EQ(checkoutLabel(priced(15000), 20000, true), QStringLiteral("ওয়ালেট থেকে পরিশোধ — ৳১৫০.০০"));
}

TEST(ImeiCheckerTexts, ImeiErrorsNameWhatIsWrong) {
  // An empty field is not an error, so nothing is reported before the first digit is typed.
  EXPECT_EQ(imeiFieldError(QString(), false), std::nullopt);
  // Fourteen digits get the length message, not the checksum one: a checksum says nothing until
  // all fifteen digits are there.
  EXPECT_EQ(imeiFieldError(QStringLiteral("49015420323751"), false), std::optional<QString>(QStringLiteral("IMEI must be exactly 15 digits")));
  // The last digit is a Luhn check digit. Doubling every second digit, the first fourteen add up
  // to 52, so a final 8 makes 60 and passes below, while this 9 makes 61 and fails.
  EXPECT_EQ(imeiFieldError(QStringLiteral("490154203237519"), false), std::optional<QString>(QStringLiteral("IMEI checksum looks wrong")));
  EXPECT_EQ(imeiFieldError(QStringLiteral("490154203237518"), false), std::nullopt);
}

TEST(ImeiCheckerTexts, OnlyHttpsPaymentPagesAreOpened) {
  EXPECT_TRUE(paymentPageUrl(QStringLiteral("https://sandbox.sslcommerz.com/pay?x=1")).has_value());
  for (const char *bad : {"file:///etc/passwd", "http://pay.example/x", "javascript:alert(1)", "https://", "not a url", ""}) {
    EXPECT_EQ(paymentPageUrl(QString::fromLatin1(bad)), std::nullopt) << bad;
  }
}

TEST(ImeiCheckerTexts, TypedTopUpAmounts) {
  struct Case {
    QString typed;
    std::optional<qint64> minor;
  } cases[] = {
      {QString(), 20000},
      {QStringLiteral("  "), 20000},
      {QStringLiteral("৩০০"), 30000},
      {QStringLiteral("1,500.50"), 150050},
      {QStringLiteral("300.5"), 30050},
      {QStringLiteral("12.345"), std::nullopt},
      {QStringLiteral("0"), std::nullopt},
      {QStringLiteral("abc"), std::nullopt},
      {QStringLiteral("-5"), std::nullopt},
      {QStringLiteral("99999999999999"), std::nullopt},
  };
  // The second argument is the amount used when nothing but spaces is typed. Otherwise the text is
  // read as taka and returned in minor units: "1,500.50" drops its comma and gives 150050, and
  // "300.5" gives 30050. A third decimal is refused, not rounded. The fourteen nines would still
  // fit a qint64 as minor units, so their refusal is not a matter of that type overflowing.
  for (const Case &c : cases) EXPECT_EQ(topupAmountMinor(c.typed, 20000), c.minor) << c.typed.toStdString();
}

// Each badge's text reads at 4.5:1 on its fill in every theme, light and dark.
TEST(ImeiCheckerTexts, BadgesTakeTheFirstMatchingRowAndReadInEveryTheme) {
  struct Case {
    ImeiPaymentStatus payment;
    ImeiCheckStatus check;
    const char *text;
    ColorToken foreground;
  } cases[] = {
      {ImeiPaymentStatus::failed, ImeiCheckStatus::success, "Done", ColorToken::success},
      {ImeiPaymentStatus::paid, ImeiCheckStatus::failed, "Failed", ColorToken::dangerStrong},
      {ImeiPaymentStatus::paid, ImeiCheckStatus::pending, "Processing", ColorToken::infoStrong},
      {ImeiPaymentStatus::expired, ImeiCheckStatus::pending, "Incomplete", ColorToken::warning},
      {ImeiPaymentStatus::failed, ImeiCheckStatus::unknown, "Incomplete", ColorToken::warning},
      {ImeiPaymentStatus::pending, ImeiCheckStatus::pending, "Awaiting pay", ColorToken::fgMuted},
      {ImeiPaymentStatus::unknown, ImeiCheckStatus::unknown, "Awaiting pay", ColorToken::fgMuted},
  };
  // The check's own outcome outranks the payment: a failed payment with a successful check reads
  // Done. Only when the check has neither succeeded nor failed does the payment decide between
  // Processing, Incomplete and Awaiting pay.
  for (const Case &c : cases) {
    ImeiCheckOrderSummary order;
    order.paymentStatus = c.payment;
    order.checkStatus = c.check;
    const StatusBadgeLook look = statusBadgeLook(order, false);
    EXPECT_EQ(look.text, QString::fromLatin1(c.text));
    EXPECT_EQ(look.foreground, c.foreground);
    for (const QList<Preset> *presets : {&corePresets(), &brandPresets()}) {
      for (const Preset &preset : *presets) {
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
          const TokenMap &map = *preset.mapFor(brightness);
          // The fill has no expected token in the table and is held only by this ratio, so it may
          // change as long as the text stays readable on it in each preset.
          const double ratio = test::renderContrast(tokenColor(map, look.foreground), tokenColor(map, look.fill));
          EXPECT_GE(ratio, 4.5) << c.text << " in " << preset.slug.toStdString() << (brightness == Brightness::dark ? " dark" : " light");
        }
      }
    }
  }
}

TEST(ImeiCheckerTexts, LedgerLines) {
  // The sign is U+2212, the true minus, so a plain hyphen in the expected text would not match.
  EXPECT_EQ(walletDeltaText(-5000, false), QString(QChar(0x2212)) + QStringLiteral("Tk 50.00"));
  // Zero counts as a gain and takes the plus sign.
  EXPECT_EQ(walletDeltaText(0, false), QStringLiteral("+Tk 0.00"));
  EXPECT_EQ(walletReasonLabel(QStringLiteral("topup"), false), QStringLiteral("Balance loaded"));
  EXPECT_EQ(walletReasonLabel(QStringLiteral("release"), true), QStringLiteral("হোল্ড ফেরত"));
  // Reasons match exactly, case included, so "TOPUP" is not "topup". Any reason outside the known
  // ones still gets a label and an icon.
  for (const char *other : {"", "bonus", "TOPUP"}) {
    EXPECT_EQ(walletReasonLabel(QString::fromLatin1(other), false), QStringLiteral("Adjustment"));
    EXPECT_EQ(walletReasonIcon(QString::fromLatin1(other)), QStringLiteral("receipt"));
  }
}

TEST(ImeiCheckerTexts, ReportKeysAndValues) {
  EXPECT_EQ(humanizeKey(QStringLiteral("blacklist_status")), QStringLiteral("Blacklist status"));
  EXPECT_EQ(humanizeKey(QStringLiteral("sim-lock")), QStringLiteral("Sim lock"));
  // Turning separators into spaces would leave this key blank, so it comes back unchanged.
  EXPECT_EQ(humanizeKey(QStringLiteral("__")), QStringLiteral("__"));
  EXPECT_EQ(scalarText(Json(true)), QStringLiteral("Yes"));
  EXPECT_EQ(scalarText(Json(false)), QStringLiteral("No"));
  // A missing value and a JSON null read the same, as a dash.
  EXPECT_EQ(scalarText(std::nullopt), QStringLiteral("—"));
  EXPECT_EQ(scalarText(Json(nullptr)), QStringLiteral("—"));
  EXPECT_EQ(scalarText(Json(1500)), QStringLiteral("1500"));
  EXPECT_EQ(scalarText(Json(2.5)), QStringLiteral("2.5"));
}

// A report's keys as staff read them: the common ones in the page's language, abbreviations in any other
// key written as they are written, and what is left humanized as before.
TEST(ImeiCheckerTexts, ReportKeysReadAsWordsInBothLanguages) {
  const struct {
    const char *key, *en, *bn;
  } cases[] = {
      {"imei", "IMEI", "আইএমইআই"},
      {"IMEI", "IMEI", "আইএমইআই"},
      {"sim_lock", "SIM lock", "সিম লক"},
      {"sim-lock", "SIM lock", "সিম লক"},
      {"icloud_lock", "iCloud lock", "আইক্লাউড লক"},
      {"blacklist_status", "Blacklist status", "ব্ল্যাকলিস্ট স্ট্যাটাস"},
      {"model", "Model", "মডেল"},
      {"gsma_blacklist_imei_2", "GSMA blacklist IMEI 2", "GSMA blacklist IMEI 2"},
      {"mdm_lock", "MDM lock", "MDM lock"},
      {"simlocked_carrier_id", "Simlocked carrier ID", "Simlocked carrier ID"},
      {"sold_to", "Sold to", "Sold to"},
      {"__", "__", "__"},
  };
  // Known keys match whatever their case or separator and are translated whole. Other keys read
  // the same in both languages, with abbreviations matched as whole words: "simlocked" stays one
  // word and does not become "SIM locked".
  for (const auto &c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(reportKeyLabel(QString::fromUtf8(c.key), false), QString::fromUtf8(c.en));
    EXPECT_EQ(reportKeyLabel(QString::fromUtf8(c.key), true), QString::fromUtf8(c.bn));
  }
}

TEST(ImeiCheckerTexts, ProviderMarkupBecomesColouredRunsOfPlainText) {
  // Bold alone does not count as provider markup; a line break or a font tag does.
  EXPECT_FALSE(looksLikeProviderHtml(QStringLiteral("<b>bold</b> only")));
  EXPECT_TRUE(looksLikeProviderHtml(QStringLiteral("a<BR>b")));
  EXPECT_TRUE(looksLikeProviderHtml(QStringLiteral("<font color=red>x</font>")));

  const QList<ProviderLine> three = providerLines(QStringLiteral("a<br>b<br/>c"));
  ASSERT_EQ(three.size(), 3);
  // A line is a list of runs, each a text with an optional colour, and no colour means the text
  // stood outside a font tag.
  EXPECT_EQ(three[2], (ProviderLine{{QStringLiteral("c"), std::nullopt}}));
  // The middle line holds only a space and is dropped, so three pieces give two lines.
  EXPECT_EQ(providerLines(QStringLiteral("a<br> <br />b")).size(), 2);

  for (const char *tag : {"<font color=Green>Clean</font>", "<font color='green'>Clean</font>", "<FONT COLOR=\"GREEN\">Clean</FONT>"}) {
    const QList<ProviderLine> lines = providerLines(QStringLiteral("Status: ") + QString::fromLatin1(tag) + QStringLiteral(" today"));
    ASSERT_EQ(lines.size(), 1) << tag;
    // The spaces next to the tag stay in the runs on either side; trimming each run would join the
    // words when painted.
    EXPECT_EQ(lines[0], (ProviderLine{{QStringLiteral("Status: "), std::nullopt},
                                      {QStringLiteral("Clean"), ColorToken::success},
                                      {QStringLiteral(" today"), std::nullopt}}))
        << tag;
  }
  // A colour that is not recognised gives the plain text token, not an empty colour, so the run
  // still counts as coloured.
  EXPECT_EQ(providerLines(QStringLiteral("<font color=\"#00ff00\">x</font><br>"))[0][0].color, std::optional(ColorToken::fg));
  // Any other tag is dropped and its text kept; nothing of a link or image survives.
  EXPECT_EQ(providerLines(QStringLiteral("<a href=\"http://x\">see</a> <img src=x><br><b>bold</b>"))[0],
            (ProviderLine{{QStringLiteral("see "), std::nullopt}}));
  EXPECT_EQ(fontColorToToken(QStringLiteral(" Crimson ")), ColorToken::danger);
  EXPECT_EQ(fontColorToToken(QStringLiteral("gold")), ColorToken::warning);
  EXPECT_EQ(fontColorToToken(QStringLiteral("navy")), ColorToken::info);
  EXPECT_EQ(fontColorToToken(QStringLiteral("purple")), ColorToken::fg);
}

}  // namespace
}  // namespace tavro::imei_checker_detail
