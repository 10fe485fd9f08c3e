/*
 * Builds the small parts of the Facebook and Instagram settings page: free functions return
 * frames, text lines, rows and buttons, and the widget classes put them together. The chips are
 * set from values handed in and the set-up steps from fixed text, while the policy card and the
 * preview block read providers and replace their content when those change. Replacing follows one
 * pattern: clear the layout, build a new widget, add it. Qt's parent tree owns what is built. The
 * two provider-fed widgets hold the container by reference, so it must outlive them.
 */
#include "tavrolinde_mobile/src/screens/settings/meta_commerce_widgets_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/meta_commerce.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// The match is exact and case-sensitive: "enhanced" gives the long sentence, while "Enhanced"
// passes all three tests and comes back as "Enhanced".
QString metaSharingLevelLabel(bool bengali, const QString &level) {
  if (level == QLatin1String("standard")) {
    return trEnBn(bengali, QStringLiteral("Standard — order events only; no customer details shared"),
                  QStringLiteral("স্ট্যান্ডার্ড — শুধু অর্ডারের তথ্য; গ্রাহকের কোনো তথ্য যায় না"));
  }
  if (level == QLatin1String("enhanced")) {
    return trEnBn(bengali, QStringLiteral("Enhanced — adds hashed phone/email for better ad matching"),
                  QStringLiteral("এনহ্যান্সড — বিজ্ঞাপন ম্যাচিংয়ের জন্য হ্যাশ করা ফোন/ইমেইল যোগ হয়"));
  }
  if (level == QLatin1String("maximum")) {
    return trEnBn(bengali, QStringLiteral("Maximum — full hashed customer matching (best ad results)"),
                  QStringLiteral("ম্যাক্সিমাম — সর্বোচ্চ হ্যাশ করা গ্রাহক-ম্যাচিং (সেরা বিজ্ঞাপন ফল)"));
  }
  // A level this function does not know stays visible as raw text, the same in both languages,
  // instead of leaving an empty label.
  return level;
}

// Takes `content` over: it is moved under the card whatever parent it had before, so it is deleted
// together with the card and the caller keeps only a borrowed pointer. `content` must not be null,
// as it is dereferenced here.
QWidget *metaCard(QWidget *content, QWidget *parent) {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  content->setParent(card);
  column->addWidget(content);
  return card;
}

// `tone` colours both the icon and the text while `subtle` fills the panel, so callers pass the
// two as a pair, such as warningStrong with warningSubtle.
QWidget *metaBanner(const QString &icon, ColorToken tone, ColorToken subtle, const QString &text, QWidget *parent) {
  auto *banner = new TonePanel(subtle, std::nullopt, 8, parent);
  auto *row = new QHBoxLayout(banner);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *glyph = new QLabel(banner);
  glyph->setPixmap(themedPixmap(icon, tone, 18, banner));
  // The text beside the icon can wrap to several lines; top alignment keeps the icon next to the
  // first one instead of floating at the middle of the block.
  row->addWidget(glyph, 0, Qt::AlignTop);
  row->addWidget(settingsLabel(text, kitTextTheme().bodySmall, std::nullopt, tone, banner, true), 1);
  return banner;
}

QLabel *metaMutedLine(const QString &text, QWidget *parent) {
  return settingsLabel(text, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, parent, true);
}

QWidget *metaCountRow(const QString &label, qint64 count, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  // Only the label has a stretch factor, so it takes the spare width and pushes the count to the
  // end of the row.
  line->addWidget(settingsLabel(label, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, row, true), 1);
  // QString::number ignores the locale, so the count has Western digits without group separators
  // in both languages: 1250 shows as "1250".
  line->addWidget(settingsLabel(QString::number(count), kitTextTheme().bodySmall, QFont::Medium, ColorToken::fg, row));
  return row;
}

// Icon, spinner and enabled state are settled once, at creation. To go from idle to busy or back,
// callers build a new button, as MetaConnectSection does on each rebuild.
QPushButton *metaButton(const QString &icon, const QString &text, const QString &key, const QString &variant, bool busy,
                        QWidget *parent, bool danger) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", variant);
  // A push button inside a QDialog is auto-default unless told otherwise, and could then be
  // triggered by the Enter key.
  button->setAutoDefault(false);
  button->setCursor(Qt::PointingHandCursor);
  const bool filled = variant == QLatin1String("filled");
  // Danger wins over the variant. Without it, a filled button draws its icon in accentFg and an
  // outlined or text one in accent. The same tone serves the spinner, so the colour does not jump
  // when the button turns busy.
  const ColorToken tone = danger ? ColorToken::danger : filled ? ColorToken::accentFg : ColorToken::accent;
  // A filled danger button keeps the label colour of its variant; only its icon or spinner takes
  // the danger tone.
  if (danger && !filled) bindButtonTextColor(button, ColorToken::danger);
  if (busy) {
    // The spinner stands where the icon was, at the start of the label.
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(12, 0, 0, 0);
    row->addWidget(new ButtonSpinner(14, tone, button), 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Being busy also disables the button, so no second click arrives while the work runs.
    button->setEnabled(false);
  } else if (!icon.isEmpty()) {
    // With an empty icon name, as the disconnect button passes, the button stays text only.
    button->setIcon(themedIcon(icon, tone, parent));
  }
  return button;
}

// The language is read once from the parent and kept in bengali_, so later calls of
// setConfigured() write in the language the chip was created with.
MetaConfiguredChip::MetaConfiguredChip(bool configured, QWidget *parent) : TokenPill(parent), bengali_(isBengaliContext(parent)) {
  setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  setConfigured(configured);
}

// Object name, colours and text change together. As the name follows the state, a lookup for
// "meta-chip-configured" finds this chip only while the value is set; code that holds on to the
// chip should keep the pointer, not the name.
void MetaConfiguredChip::setConfigured(bool configured) {
  setObjectName(configured ? QStringLiteral("meta-chip-configured") : QStringLiteral("meta-chip-not-configured"));
  setLook(configured ? Look{QString(), ColorToken::success, ColorToken::successSubtle} : Look{QString(), ColorToken::fgMuted, ColorToken::surfaceSunken});
  setText(configured ? trEnBn(bengali_, QStringLiteral("Configured"), QStringLiteral("সেট করা আছে"))
                     : trEnBn(bengali_, QStringLiteral("Not set"), QStringLiteral("সেট করা নেই")));
}

MetaHealthChip::MetaHealthChip(const QString &health, QWidget *parent) : TokenPill(parent) {
  // The raw value goes into the name, so "token_invalid" gives "meta-health-chip-token_invalid",
  // whatever language the label is in.
  setObjectName(QStringLiteral("meta-health-chip-") + health);
  setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  // The muted look is the starting point and stays for a health value that none of the tests below
  // knows. At most one test can match, so their order does not matter.
  Look look{QString(), ColorToken::fgMuted, ColorToken::surfaceSunken};
  if (health == QLatin1String("ok")) look = {QString(), ColorToken::success, ColorToken::successSubtle};
  if (health == QLatin1String("token_invalid")) look = {QString(), ColorToken::warning, ColorToken::warningSubtle};
  if (health == QLatin1String("error")) look = {QString(), ColorToken::danger, ColorToken::dangerSubtle};
  setLook(look);
  setText(metaHealthLabel(health, isBengaliContext(parent)));
}

MetaPolicyCard::MetaPolicyCard(ProviderContainer &container, QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Runs once during construction and again on each change of the business type. The lambda is
  // copied into the subscription, so it captures the layout pointer by value, and the container by
  // reference.
  const auto rebuild = [this, column, &container] {
    clearSettingsLayout(column);
    const bool bn = isBengaliContext(this);
    // Only the virarozi vertical gets the medicine warning; any other value falls to the retail
    // text. The object name below is set on each run because the vertical can change while the
    // card lives.
    const bool pharmacy = container.read(businessTypeProvider) == BusinessVertical::virarozi;
    setObjectName(pharmacy ? QStringLiteral("meta-policy-card-pharmacy") : QStringLiteral("meta-policy-card-retail"));
    QWidget *banner =
        pharmacy ? metaBanner(QStringLiteral("exclamation-triangle"), ColorToken::warningStrong, ColorToken::warningSubtle,
                              trEnBn(bn, QStringLiteral("Medicines, supplements and medical devices never publish to Facebook. Only products you explicitly opt in are included."),
                                     QStringLiteral("ওষুধ, সাপ্লিমেন্ট ও মেডিকেল ডিভাইস কখনোই ফেসবুকে প্রকাশ হয় না। শুধু আপনি নিজে অপ্ট-ইন করা পণ্যই যাবে।")),
                              this)
                 : metaBanner(QStringLiteral("info-circle"), ColorToken::accentStrong, ColorToken::accentSubtle,
                              trEnBn(bn, QStringLiteral("All listed products are included except restricted items."),
                                     QStringLiteral("সীমাবদ্ধ পণ্য ছাড়া সব তালিকাভুক্ত পণ্য অন্তর্ভুক্ত হয়।")),
                              this);
    column->addWidget(banner);
  };
  // The first run fills the card before the constructor returns; the subscription below takes care
  // of later changes.
  rebuild();
  onSettingsChange(this, container, businessTypeProvider, rebuild);
}

MetaPreviewBlock::MetaPreviewBlock(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("meta-preview"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  // Handles the three states of the preview in a fixed order: loading, error, then data. Each
  // branch that draws builds a parentless widget and hands it to show(), which gives it its owner.
  watch(this, container_, metaFeedPreviewProvider, [this](const AsyncValue<std::optional<MetaFeedPreview>> &value) {
    const bool bn = isBengaliContext(this);
    if (value.isLoading()) {
      // Once an answer has been drawn, a reload changes nothing on screen, so the counts do not
      // flicker away and come back.
      if (shown_) return;
      auto *row = new QWidget;
      row->setObjectName(QStringLiteral("meta-preview-loading"));
      auto *line = new QHBoxLayout(row);
      line->setContentsMargins(0, 8, 0, 8);
      line->setSpacing(8);
      line->addWidget(new ButtonSpinner(14, ColorToken::fgMuted, row));
      line->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("Loading preview…"), QStringLiteral("প্রিভিউ লোড হচ্ছে…")), row), 1);
      show(row);
      return;
    }
    // Set for errors as well as data. After Retry the error row therefore stays in place until the
    // new answer replaces it, and the loading row does not return.
    shown_ = true;
    if (value.hasError()) {
      auto *row = new QWidget;
      row->setObjectName(QStringLiteral("meta-preview-error"));
      auto *line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      line->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("Could not load the preview."), QStringLiteral("প্রিভিউ লোড করা যায়নি।")), row), 1);
      auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), row);
      retry->setObjectName(QStringLiteral("meta-preview-retry"));
      retry->setProperty("variant", QStringLiteral("text"));
      // Retry does not fetch anything itself: it invalidates the provider, and the result comes
      // back through the watch above.
      connect(retry, &QPushButton::clicked, this, [this] { container_.invalidate(metaFeedPreviewProvider); });
      line->addWidget(retry);
      show(row);
      return;
    }
    auto *block = new QWidget;
    auto *lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(8);
    // An answer may hold no preview at all. The block then stays empty, but is still shown, so it
    // clears away whatever stood there before.
    if (const std::optional<MetaFeedPreview> &preview = value.value()) {
      const QString count = QString::number(preview->included);
      // The number is joined in front of the text: 12 included products read "12 products will
      // publish" in English, and in Bengali the counter suffix follows the digits without a space.
      QLabel *included = settingsLabel(bn ? count + QStringLiteral("টি পণ্য ফিডে যাবে") : count + QStringLiteral(" products will publish"),
                                       kitTextTheme().bodyMedium, QFont::DemiBold, ColorToken::fg, block, true);
      included->setObjectName(QStringLiteral("meta-preview-included"));
      lines->addWidget(included);
      // The heading appears only with at least one reason under it; the rows then keep the order
      // in which the preview lists them.
      if (!preview->dropped.isEmpty()) {
        lines->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("Excluded:"), QStringLiteral("বাদ পড়েছে:")), block));
        for (const auto &[reason, dropped] : preview->dropped) lines->addWidget(metaCountRow(metaDropReasonLabel(reason, bn), dropped, block));
      }
      if (preview->truncated) {
        lines->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("Counts are a floor — the scan was truncated."),
                                              QStringLiteral("তালিকা বড় হওয়ায় সংখ্যাগুলো আনুমানিক (আংশিক স্ক্যান)।")),
                                       block));
      }
    }
    show(block);
  });
}

// The old content has to leave the layout first, otherwise the new widget would be stacked below
// it. Ownership of `content` passes to this block.
void MetaPreviewBlock::show(QWidget *content) {
  clearSettingsLayout(column_);
  content->setParent(this);
  column_->addWidget(content);
}

MetaHowToSteps::MetaHowToSteps(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("meta-howto-steps"));
  const bool bn = isBengaliContext(parent);
  // Meta's own business settings site, written into the first step.
  const QString site = QStringLiteral("business.facebook.com");
  // Translations are chosen here, once, so the steps keep the language of the parent at
  // construction. Steps six and seven speak of fields "below", so the page has to place the pixel,
  // token and verification fields after this widget.
  const QString steps[] = {
      trEnBn(bn, QStringLiteral("Create a free Meta Business Manager at ") + site + QStringLiteral(" (one-time, even if you run a personal Page today)."),
             site + QStringLiteral("-এ একটি ফ্রি Meta Business Manager খুলুন (ব্যক্তিগত পেজ চালালেও এটি একবারই করতে হয়)।")),
      trEnBn(bn, QStringLiteral("In Commerce Manager, create a catalog (type: E-commerce)."),
             QStringLiteral("Commerce Manager-এ একটি ক্যাটালগ তৈরি করুন (ধরন: E-commerce)।")),
      trEnBn(bn, QStringLiteral("Open the catalog → Data sources → Add items → Data feed → Scheduled feed."),
             QStringLiteral("ক্যাটালগ → Data sources → Add items → Data feed → Scheduled feed খুলুন।")),
      trEnBn(bn, QStringLiteral("Paste the feed URL from this screen as the feed link."),
             QStringLiteral("এই স্ক্রিনের ফিড URL-টি feed link হিসেবে পেস্ট করুন।")),
      trEnBn(bn, QStringLiteral("Set the update schedule to Hourly."), QStringLiteral("আপডেট শিডিউল Hourly (প্রতি ঘণ্টায়) সেট করুন।")),
      trEnBn(bn, QStringLiteral("In Events Manager, create a Pixel and enter its ID below; generate a Conversions API token and save it below."),
             QStringLiteral("Events Manager-এ একটি Pixel তৈরি করে তার ID নিচে দিন; একটি Conversions API টোকেন তৈরি করে নিচে সংরক্ষণ করুন।")),
      trEnBn(bn, QStringLiteral("Verify your domain in Business settings → Brand safety → Domains with the verification code below."),
             QStringLiteral("Business settings → Brand safety → Domains-এ নিচের ভেরিফিকেশন কোড দিয়ে ডোমেইন যাচাই করুন।")),
  };
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Commerce Manager setup steps"), QStringLiteral("Commerce Manager-এ যুক্ত করার ধাপ")),
                                  kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, this, true));
  int number = 0;
  for (const QString &step : steps) {
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *badge = new TonePanel(ColorToken::accentSubtle, std::nullopt, 11, this);
    // A square of 22 with a corner radius of 11, half its side, comes out as a circle.
    badge->setFixedSize(22, 22);
    auto *inBadge = new QVBoxLayout(badge);
    inBadge->setContentsMargins(0, 0, 0, 0);
    // The counter is raised before it is printed, so the badges run from 1 and follow the array
    // order; a step inserted in the array renumbers the rest by itself.
    QLabel *digit = settingsLabel(QString::number(++number), kitTextTheme().labelSmall, QFont::DemiBold, ColorToken::accent, badge);
    digit->setAlignment(Qt::AlignCenter);
    inBadge->addWidget(digit);
    row->addWidget(badge, 0, Qt::AlignTop);
    row->addWidget(metaMutedLine(step, this), 1);
    // The row was created without a parent; adding it here makes the column its owner.
    column->addLayout(row);
  }
}

}  // namespace tavro
