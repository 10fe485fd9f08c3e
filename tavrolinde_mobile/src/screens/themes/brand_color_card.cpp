/*
 * Shows the website brand presets as chips with a Save button, or a single line of text while the
 * configuration loads or cannot be read. The signed-in user's role decides whether the card is
 * visible and when it starts to watch the site configuration; render() then turns each
 * configuration value into a line or into chips. Two values drive the chips: savedSlug_, taken
 * from the configuration, and picked_, the tap not yet saved. applySelection() derives highlight,
 * button and spinner from them and from saving_, so it has to run after any of the three changes.
 * Whatever shows is one widget, content_, which is deleted and rebuilt rather than edited.
 */
#include "tavrolinde_mobile/src/screens/themes/brand_color_card_p.h"

#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/storefront_brand.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace brand_color_card_detail {

// A preset chip: its name and, on the saved preset, the "Active" badge. Painted, so that its fill and frame
// follow the selection without a style sheet that would reset the label's colours.
class PresetChip final : public QAbstractButton {
 public:
  // The badge is fixed when the chip is made, while the highlight changes through setSelected(). A
  // different saved preset therefore needs new chips, which is why render() calls showPresets()
  // for it.
  PresetChip(const QString &slug, const QString &label, bool active, bool bn, QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("brand-color-preset-") + slug);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    repaintOnThemeChange(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 12, 8);
    row->setSpacing(4);
    label_ = new QLabel(label, this);
    label_->setTextFormat(Qt::PlainText);
    // Text and badge let the mouse through, so that a press on either of them lands on the button
    // behind.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_);
    if (active) {
      auto *badge = new TokenPill(this);
      badge->setObjectName(QStringLiteral("brand-color-active-badge"));
      badge->setLook(TokenPill::Look{QString(), ColorToken::successStrong, ColorToken::successSubtle});
      badge->setText(trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়")));
      badge->setAttribute(Qt::WA_TransparentForMouseEvents);
      row->addWidget(badge);
    }
    setMinimumHeight(40);
    setSelected(false);
  }
  // Besides the label's weight, this changes what paintEvent() reads, hence the explicit update().
  void setSelected(bool selected) {
    selected_ = selected;
    label_->setFont(kitFont(kitTextTheme().labelLarge, selected ? 600 : 400));
    bindTextColor(label_, ColorToken::fg);
    update();
  }
  bool selected() const { return selected_; }
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.setPen(QPen(colors.get(selected_ ? ColorToken::accent : ColorToken::border), 1));
    painter.setBrush(colors.get(selected_ ? ColorToken::accentSubtle : ColorToken::surface));
    // A pen one pixel wide is centred on its path, so half a pixel is taken off each side to keep
    // the frame sharp and inside the widget. A chip of 100 by 40 gets a box of 99 by 39 with a
    // corner radius of 19.5, which makes the ends full half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  }

 private:
  QLabel *label_;
  bool selected_ = false;
};

}  // namespace brand_color_card_detail

namespace bccd = brand_color_card_detail;

// The list is built on the first call and shared afterwards. Its order is the order of the chips,
// and render() accepts as saved only a slug found here.
const QList<WebsiteBrandPreset> &websiteBrandPresets() {
  static const QList<WebsiteBrandPreset> presets = {{"emerald-trust", "Emerald Trust", "এমেরাল্ড ট্রাস্ট"},
                                             {"royal-blue", "Royal Blue", "রয়্যাল ব্লু"},
                                             {"terracotta", "Terracotta", "টেরাকোটা"},
                                             {"midnight", "Midnight", "মিডনাইট"},
                                             {"paper-white", "Paper White", "পেপার হোয়াইট"}};
  return presets;
}

BrandColorCard::BrandColorCard(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("brand-color-card-holder"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  frame_ = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  frame_->setObjectName(QStringLiteral("brand-color-card"));
  outer->addWidget(frame_);
  column_ = new QVBoxLayout(frame_);
  column_->setContentsMargins(16, 14, 16, 14);
  // Hidden until the user watch below reports a role that may see the card.
  setVisible(false);
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &user) {
    const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    setVisible(allowed);
    // Nothing is loaded for a role that does not see the card. The configuration is watched from the next
    // turn, outside this notification.
    if (!allowed || watching_) return;
    // Set before the timer fires, so that a second user notification cannot queue a second watch.
    // It is not reset: when the role is lost the card hides but the watch goes on, and a regained
    // role simply shows it again.
    watching_ = true;
    // With the card as the timer's context, the call is dropped if the card is destroyed first.
    QTimer::singleShot(0, this, [this] {
      watch(this, container_, siteConfigProvider, [this](const AsyncValue<SiteConfig> &value) { render(value); });
    });
  });
  // A language switched while the card shows: the presets or the line showing are made again in it, with the
  // preset picked kept, nothing loaded again.
  watchLocale(this, [this] {
    bn_ = isBengaliContext(this);
    if (!chips_.isEmpty()) {
      showPresets();
    } else if (watching_) {
      // render() leaves existing content alone while there is no value yet, so the old line must
      // go first or it would stay in the previous language.
      delete content_;
      render(container_.read(siteConfigProvider));
    }
  });
}

// Replaces whatever shows with one line of text. Deleting the content also destroys chips and Save
// button, whose QPointers become null. An empty chips_ is how the other methods know that no
// presets show; picked_ is kept, so a later showPresets() highlights it again.
void BrandColorCard::showLine(const QString &key, const QString &text) {
  delete content_;
  chips_.clear();
  QLabel *line = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, frame_);
  line->setObjectName(key);
  line->setText(text);
  column_->addWidget(line);
  content_ = line;
}

void BrandColorCard::render(const AsyncValue<SiteConfig> &value) {
  // Checked before the plain value, because a fallback has a value too. During a reload the chips
  // already showing stay; once loading has ended they give way to the failure line.
  if (value.hasError() || (value.hasValue() && value.value().isFallback)) {
    // Built-in defaults stand in for a configuration that could not be read: showing them as saved
    // would tell the owner a preset that may not be the website's.
    if (value.isLoading() && chips_.size()) return;
    showLine(QStringLiteral("brand-color-failed"),
             trEnBn(bn_, QStringLiteral("Could not load the current website brand."), QStringLiteral("বর্তমান ওয়েবসাইট ব্র্যান্ড লোড করা যায়নি।")));
    return;
  }
  if (!value.hasValue()) {
    if (content_) return;
    showLine(QStringLiteral("brand-color-loading"), trEnBn(bn_, QStringLiteral("Loading website brand…"), QStringLiteral("ওয়েবসাইট ব্র্যান্ড লোড হচ্ছে…")));
    return;
  }
  QString saved = value.value().themePreset;
  bool known = false;
  for (const WebsiteBrandPreset &preset : websiteBrandPresets()) known = known || saved == QLatin1String(preset.slug);
  // A slug that is not in the list counts as "emerald-trust": that chip gets the badge, and Save
  // stays disabled while it is the one selected.
  if (!known) saved = QStringLiteral("emerald-trust");
  // An unchanged preset needs no rebuild while chips show. After a line of text chips_ is empty,
  // so the same slug still brings the presets back.
  if (saved == savedSlug_ && !chips_.isEmpty()) return;
  savedSlug_ = saved;
  showPresets();
}

// Builds header, chips and Save button anew from bn_ and savedSlug_. New chips start unselected
// and the button knows nothing of a running save, so the closing applySelection() is needed to
// restore both.
void BrandColorCard::showPresets() {
  delete content_;
  chips_.clear();
  auto *content = new QWidget(frame_);
  auto *lines = new QVBoxLayout(content);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(12);
  auto *header = new QHBoxLayout;
  header->setSpacing(10);
  auto *icon = new QLabel(content);
  icon->setPixmap(themedIcon(QStringLiteral("eyedropper"), ColorToken::accent, content).pixmap(20, 20));
  header->addWidget(icon, 0, Qt::AlignTop);
  auto *titles = new QVBoxLayout;
  titles->setSpacing(2);
  QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleSmall, 600, ColorToken::fg, content);
  title->setText(trEnBn(bn_, QStringLiteral("Website brand color"), QStringLiteral("ওয়েবসাইট ব্র্যান্ড রং")));
  titles->addWidget(title);
  QLabel *hint = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, content);
  hint->setText(trEnBn(bn_, QStringLiteral("What customers see on your public storefront. Separate from this app's own accent color (in Settings)."),
                       QStringLiteral("গ্রাহকরা আপনার পাবলিক ওয়েবসাইটে যা দেখেন। মোবাইল অ্যাপের নিজস্ব রং আলাদা (Settings-এ)।")));
  titles->addWidget(hint);
  header->addLayout(titles, 1);
  lines->addLayout(header);

  auto *row = new QHBoxLayout;
  row->setSpacing(12);
  auto *chipBox = new QWidget(content);
  auto *flow = new FlowLayout(8, 8, chipBox);
  for (const WebsiteBrandPreset &preset : websiteBrandPresets()) {
    const QString slug = QString::fromLatin1(preset.slug);
    const QString name = QString::fromUtf8(bn_ ? preset.bn : preset.en);
    // The badge follows savedSlug_, not the pick, so after a tap the badge and the highlight can
    // sit on different chips.
    auto *chip = new bccd::PresetChip(slug, name.isEmpty() ? slug : name, slug == savedSlug_, bn_, chipBox);
    // Taps are ignored during a save, so the highlight stays on the preset chosen before it. The
    // handler only restyles the chips; rebuilding them here would delete the chip that is still
    // emitting the signal.
    connect(chip, &QAbstractButton::clicked, this, [this, slug] {
      if (saving_) return;
      picked_ = slug;
      applySelection();
    });
    flow->addWidget(chip);
    chips_.insert(slug, chip);
  }
  row->addWidget(chipBox, 1);
  SettingsSaveButton button = settingsSaveButton(QStringLiteral("brand-color-save-button"), content, 48);
  button.label->setText(trEnBn(bn_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
  // At least 88 wide, and wide enough for its label: a fixed minimum would cut the Bengali one.
  button.button->setMinimumWidth(std::max(88, button.button->layout()->minimumSize().width()));
  // The slug is read at the click, not when the button is built, so the latest pick is what gets
  // saved.
  connect(button.button, &QPushButton::clicked, this, [this] { fireAndForget(save(selectedSlug()), QStringLiteral("brand_color.save")); });
  saveButton_ = button.button;
  saveLabel_ = button.label;
  spinner_ = button.spinner;
  row->addWidget(button.button, 0, Qt::AlignBottom);
  lines->addLayout(row);
  column_->addWidget(content);
  content_ = content;
  applySelection();
}

// With "emerald-trust" saved and "midnight" tapped, "midnight" is highlighted and Save is enabled;
// tapping "emerald-trust" again disables it, as there is nothing to change.
void BrandColorCard::applySelection() {
  const QString selected = selectedSlug();
  for (auto it = chips_.begin(); it != chips_.end(); ++it) {
    // showPresets() puts only PresetChip objects into chips_, which the cast relies on. The class
    // has no Q_OBJECT, so qobject_cast is not available for it.
    if (auto *chip = static_cast<bccd::PresetChip *>(it.value().data())) chip->setSelected(it.key() == selected);
  }
  // These pointers are null while a line of text shows, which can happen when a save ends after
  // render() has replaced the presets.
  if (saveButton_) saveButton_->setEnabled(!saving_ && selected != savedSlug_);
  if (saveLabel_) saveLabel_->setVisible(!saving_);
  if (spinner_) spinner_->setVisible(saving_);
}

// The slug is taken by value because the coroutine outlives the caller's expression; a reference
// could dangle after the first suspension.
QCoro::Task<void> BrandColorCard::save(QString slug) {
  QPointer<BrandColorCard> self(this);
  if (saving_) co_return;
  saving_ = true;
  applySelection();
  const std::shared_ptr<StorefrontBrandController> controller = container_.read(storefrontBrandControllerProvider);
  const Result<void, StorefrontBrandError> result = co_await controller->save(slug);
  // The card may have been destroyed during the wait, so no member is touched before this check.
  if (!self) co_return;
  saving_ = false;
  if (result.isOk()) {
    // Without a pick, selectedSlug() falls back to savedSlug_, which only render() updates from
    // the configuration.
    picked_.reset();
    applySelection();
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Website brand color saved."), QStringLiteral("ওয়েবসাইট ব্র্যান্ড রং সংরক্ষিত হয়েছে।")),
                   QStringLiteral("brand-color-notice"));
    co_return;
  }
  // After a failure the pick is kept, so Save is enabled again for another try.
  applySelection();
  showAppSnackBarOn(this, result.error().message, QStringLiteral("brand-color-notice"));
}

}  // namespace tavro
