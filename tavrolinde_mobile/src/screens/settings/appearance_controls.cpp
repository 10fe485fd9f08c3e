/*
 * Draws the theme, language and brand preset controls and passes each pick straight to the
 * preferences notifier. AppearanceControls throws its whole column away and builds it again from
 * three providers: the preferences, the effective preset and the business type. A pick therefore
 * travels one way, from a control to the notifier, and shows when the provider change triggers the
 * next rebuild. A BrandChip is told whether it is selected when it is made and holds to that until
 * a rebuild replaces it.
 */
#include "tavrolinde_mobile/src/screens/settings/appearance_controls_p.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/screens/settings/preset_labels.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/effective_preset.h"
#include "tavrolinde_mobile/src/state/preferences.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavro {

// --- Brand chip ----------------------------------------------------------------------------------------------

BrandChip::BrandChip(const QString &slug, bool selected, std::optional<QString> label, QWidget *parent)
    : QAbstractButton(parent), slug_(slug), selected_(selected) {
  // Without a label the chip shows the preset's own name. The accessible name is read back from
  // the text, so the two agree in both cases.
  setText(label.value_or(presetBySlug(slug).name));
  setAccessibleName(text());
  setCheckable(true);
  setChecked(selected);
  // A checkable button toggles itself on a click, before any preference has changed. This handler
  // puts the state back to selected_. That emits toggled once more, but the nested call finds the
  // state already right and the chain ends. The clicked signal still goes out, and the new choice
  // shows when rebuild() makes new chips.
  connect(this, &QAbstractButton::toggled, this, [this] { setChecked(selected_); });
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFont(kitFont(kitTextTheme().labelLarge, selected ? 700 : 500));
  repaintOnThemeChange(this);
}

// Left inset 12, swatch 14, gap 8, the text, right inset 14: a label 100 wide gives 148 by 36.
// paintEvent() repeats these figures (its text starts at 12 + 14 + 8 = 34), so change both
// together.
QSize BrandChip::sizeHint() const { return {12 + 14 + 8 + fontMetrics().horizontalAdvance(text()) + 14, 36}; }

void BrandChip::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  // The outline is centred on the edge of the box, so half of the 2 wide pen falls outside it; the
  // inset of 1 keeps that half within the widget. At 36 high the box is 34 and the radius 17,
  // which gives round ends.
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  const qreal radius = box.height() / 2;
  // Selection is tested before focus: a selected chip has the accent outline whether or not it
  // holds the focus.
  painter.setPen(QPen(colors.get(selected_ ? ColorToken::accent : (hasFocus() ? ColorToken::focusRing : ColorToken::border)),
                      selected_ ? 2 : 1));
  painter.setBrush(selected_ ? colors.get(ColorToken::accentSubtle) : colors.get(ColorToken::surface));
  painter.drawRoundedRect(box, radius, radius);
  // The swatch: the light accent of the preset the slug names (the default for an unknown one).
  const Preset &preset = presetBySlug(slug_);
  const QColor swatch = QColor::fromRgba(tokenColor(*preset.light, ColorToken::accent));
  painter.setPen(QPen(colors.get(ColorToken::borderSubtle), 1));
  painter.setBrush(swatch);
  painter.drawEllipse(QRectF(12, (height() - 14) / 2.0, 14, 14));
  painter.setPen(colors.get(ColorToken::fg));
  painter.setFont(font());
  painter.drawText(QRect(34, 0, width() - 34 - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// --- The controls --------------------------------------------------------------------------------------------

AppearanceControls::AppearanceControls(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-appearance-controls"));
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  onSettingsChange(this, container_, preferencesProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, effectivePresetSlugProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, businessTypeProvider, [this] { rebuild(); });
}

void AppearanceControls::rebuild() {
  clearSettingsLayout(column_);
  const bool bengali = isBengaliContext(this);
  const AppLocalizations &texts = AppLocalizations::of(this);
  const Preferences preferences = container_.read(preferencesProvider);
  PreferencesNotifier *notifier = &container_.notifier(preferencesProvider);
  const QString stored = preferences.presetSlug;
  const QString effective = container_.read(effectivePresetSlugProvider);
  const QString brandDefault = presetSlugForVertical(container_.read(businessTypeProvider));
  // An empty stored slug means that no preset was picked by hand. The effective slug may still
  // equal that of a chip below, so it cannot tell the two cases apart alone.
  const bool automatic = stored.isEmpty();

  auto *body = new QWidget(this);  // in the page from the start: its controls read the page's language
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(8);
  const auto heading = [&](const QString &text) {
    QLabel *label = settingsLabel(text, kitTextTheme().titleSmall, 600, ColorToken::fg, body);
    column->addWidget(label);
  };

  heading(trEnBn(bengali, QStringLiteral("Theme"), QStringLiteral("থিম")));
  auto *mode = new SegmentedPill({{QStringLiteral("light"), texts.themeLight(), texts.themeLight(), std::nullopt},
                                  {QStringLiteral("dark"), texts.themeDark(), texts.themeDark(), std::nullopt},
                                  {QStringLiteral("system"), texts.themeSystem(), texts.themeSystem(), std::nullopt}},
                                 false, std::nullopt, body);
  mode->setObjectName(QStringLiteral("settings-theme-mode"));
  for (PillSegmentButton *button : mode->buttons()) button->setObjectName(QStringLiteral("settings-theme-") + button->segment().value);
  // The stored mode is shown before the callback is attached, so this call cannot write back to
  // the preferences. The language pill below keeps the same order.
  mode->setSelected(themeModeWireName(preferences.themeMode));
  mode->setOnSelected([notifier](const QString &value) {
    // A value that names no theme mode is dropped and the stored mode stays.
    if (const std::optional<ThemeMode> picked = themeModeFromWire(value)) notifier->setThemeMode(*picked);
  });
  column->addWidget(mode, 0, Qt::AlignLeft);

  heading(trEnBn(bengali, QStringLiteral("Language"), QStringLiteral("ভাষা")));
  auto *language = new SegmentedPill({{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English"), std::nullopt},
                                      {QStringLiteral("bn"), QStringLiteral("বাংলা"), QStringLiteral("বাংলা"), std::nullopt}},
                                     false, std::nullopt, body);
  language->setObjectName(QStringLiteral("settings-language"));
  for (PillSegmentButton *button : language->buttons()) button->setObjectName(QStringLiteral("settings-locale-") + button->segment().value);
  language->setSelected(preferences.languageCode());
  language->setOnSelected([notifier](const QString &value) {
    // Every value other than "bn" selects English.
    notifier->setLocale(value == QLatin1String("bn") ? QLocale(QLocale::Bengali) : QLocale(QLocale::English));
  });
  column->addWidget(language, 0, Qt::AlignLeft);

  heading(trEnBn(bengali, QStringLiteral("Brand preset"), QStringLiteral("ব্র্যান্ড প্রিসেট")));
  QLabel *hint = settingsLabel(trEnBn(bengali, QStringLiteral("Sets this app’s accent colour."),
                                      QStringLiteral("এই অ্যাপের অ্যাকসেন্ট রঙ নির্ধারণ করে।")),
                               kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, body, true);
  column->addWidget(hint);
  auto *chips = new WrapRow(body, 8);
  chips->setObjectName(QStringLiteral("settings-brand-chips"));
  // Adds one chip. `slug` decides the swatch and the fallback name, `picked` is what a click hands
  // to the notifier; they differ only for the automatic chip.
  const auto chip = [&](const QString &key, const QString &slug, bool selected, std::optional<QString> label,
                        const QString &picked) {
    auto *made = new BrandChip(slug, selected, std::move(label), chips);
    made->setObjectName(QStringLiteral("settings-brand-chip-") + key);
    connect(made, &QAbstractButton::clicked, this, [notifier, picked] { notifier->setPreset(picked); });
    chips->add(made);
  };
  // The automatic chip shows the colour of the business type's default but passes an empty slug,
  // the value that reads as automatic above.
  chip(QStringLiteral("auto"), brandDefault, automatic,
       trEnBn(bengali, QStringLiteral("Auto (brand default)"), QStringLiteral("স্বয়ংক্রিয় (ব্র্যান্ড ডিফল্ট)")), QString());
  for (const Preset &preset : corePresets()) {
    // Without the !automatic test two chips would be marked when the effective preset is a core
    // one that nobody picked: this one and the automatic chip.
    chip(preset.slug, preset.slug, !automatic && effective == preset.slug, corePresetLabel(bengali, preset), preset.slug);
  }
  // The business type's own preset gets a chip for picking it by hand, but only when it is a brand
  // preset other than the general default.
  if (brandDefault != QLatin1String(kDefaultPresetSlug) && isBrandPresetSlug(brandDefault)) {
    chip(brandDefault, brandDefault, !automatic && effective == brandDefault, std::nullopt, brandDefault);
  }
  if (const std::optional<QString> pinned = pinnedBrandSlug(stored, brandDefault)) {
    // The prefix keeps this chip's object name apart from those of the chips above, which are
    // named by the bare slug.
    chip(QStringLiteral("pinned-") + *pinned, *pinned, effective == *pinned, std::nullopt, *pinned);
  }
  column->addWidget(chips);
  column_->addWidget(new SettingsSectionCard(std::nullopt, {body}, this));
}

}  // namespace tavro
