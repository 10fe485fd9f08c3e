/*
 * Builds one or two segmented pills and ties them to the stored preferences in a loop: a chosen
 * segment reaches select, which only writes the preference, and the watch on the preferences calls
 * apply, which updates labels and selection and lays the pills out again. The merged form has a
 * single pill whose third segment steps through the themes, so theme_ stays null there and is
 * tested before use. No layout object is involved: place works out one common scale and sets the
 * geometries itself, after a resize and after apply.
 */
#include "tavrolinde_mobile/src/widgets/gateway_top_controls.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <cmath>

namespace tavro {

namespace gateway_detail {

// Names no mode: select takes it as a request for the one after the current mode.
const QString kThemeSegment = QStringLiteral("theme");

QString modeValue(ThemeMode mode) { return themeModeWireName(mode); }

QString modeIcon(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return QStringLiteral("sun");
    case ThemeMode::dark:
      return QStringLiteral("moon");
    case ThemeMode::system:
      break;
  }
  return QStringLiteral("circle-half");
}

QString modeLabel(const QWidget *context, ThemeMode mode) {
  const AppLocalizations &texts = AppLocalizations::of(context);
  switch (mode) {
    case ThemeMode::light:
      return texts.themeLight();
    case ThemeMode::dark:
      return texts.themeDark();
    case ThemeMode::system:
      break;
  }
  return texts.themeSystem();
}

// The language names read the same in both languages.
QList<PillSegment> languageSegments() {
  return {{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("EN"), std::nullopt},
          {QStringLiteral("bn"), QStringLiteral("বাংলা"), QStringLiteral("বাং"), std::nullopt}};
}

// `value` is what select gets back: kThemeSegment in the merged form, the mode's wire name in the
// separate theme pill.
PillSegment themeSegment(const QWidget *context, ThemeMode mode, const QString &value) {
  return {value, modeLabel(context, mode), std::nullopt, modeIcon(mode)};
}

}  // namespace gateway_detail

GatewayTopControls::GatewayTopControls(ProviderContainer &container, GatewayTopControlsOptions options, QWidget *parent)
    : QWidget(parent), container_(container), options_(options) {
  setObjectName(QStringLiteral("gateway-top-controls"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // One handler serves both pills, since select tells language and theme apart by the value alone.
  const auto onSelected = [this](const QString &value) { select(value); };
  QList<PillSegment> segments = gateway_detail::languageSegments();
  if (options_.merged) {
    // Lands at index 2, after the two languages; apply replaces the segment at that same index.
    segments.append(gateway_detail::themeSegment(this, mode_, gateway_detail::kThemeSegment));
    language_ = new SegmentedPill(segments, true, 2, this);
  } else {
    language_ = new SegmentedPill(segments, options_.dense, std::nullopt, this);
    QList<PillSegment> modes;
    // The order must match the list in apply, which addresses these segments by index.
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark, ThemeMode::system}) {
      modes.append(gateway_detail::themeSegment(this, mode, gateway_detail::modeValue(mode)));
    }
    theme_ = new SegmentedPill(modes, options_.dense, std::nullopt, this);
    theme_->setObjectName(QStringLiteral("gateway-theme-pill"));
    theme_->setOnSelected(onSelected);
  }
  language_->setObjectName(QStringLiteral("gateway-language-pill"));
  language_->setOnSelected(onSelected);
  // Registered once the pills exist, because apply uses them without a null test.
  watch(this, container_, preferencesProvider, [this](const Preferences &preferences) { apply(preferences); });
  // The theme labels follow the language in force.
  watchLocale(this, [this] { apply(container_.read(preferencesProvider)); });
}

ThemeMode GatewayTopControls::nextThemeMode(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::system:
      return ThemeMode::light;
    case ThemeMode::light:
      return ThemeMode::dark;
    case ThemeMode::dark:
      break;
  }
  return ThemeMode::system;
}

void GatewayTopControls::apply(const Preferences &preferences) {
  // Comes first because the merged segment below is built from mode_, and select steps on from it.
  mode_ = preferences.themeMode;
  language_->setSelected(isBengali(preferences.locale) ? QStringLiteral("bn") : QStringLiteral("en"));
  if (options_.merged) {
    language_->setSegment(2, gateway_detail::themeSegment(this, mode_, gateway_detail::kThemeSegment));
  } else {
    const QList<ThemeMode> modes{ThemeMode::light, ThemeMode::dark, ThemeMode::system};
    for (int i = 0; i < modes.size(); ++i) {
      theme_->setSegment(i, gateway_detail::themeSegment(this, modes[i], gateway_detail::modeValue(modes[i])));
    }
    theme_->setSelected(gateway_detail::modeValue(mode_));
  }
  // New labels can change the natural size, so the parent's layout is told. place runs as well,
  // since a layout that keeps the present size sends no resize event.
  updateGeometry();
  place();
}

void GatewayTopControls::select(const QString &value) {
  PreferencesNotifier &preferences = container_.notifier(preferencesProvider);
  if (value == QLatin1String("en") || value == QLatin1String("bn")) {
    preferences.setLocale(localeOf(value == QLatin1String("bn") ? AppLanguage::bn : AppLanguage::en));
  } else if (value == gateway_detail::kThemeSegment) {
    // With mode_ at dark this stores system, and the segment itself changes when apply runs.
    preferences.setThemeMode(nextThemeMode(mode_));
  } else if (const std::optional<ThemeMode> mode = themeModeFromWire(value)) {
    // A value that is no mode's wire name gets here as an empty optional and changes nothing.
    preferences.setThemeMode(*mode);
  }
}

QSize GatewayTopControls::naturalSize(qreal scale) const {
  QSize size = language_->sizeAt(scale);
  if (theme_) {
    const QSize second = theme_->sizeAt(scale);
    // The gap is rounded just as in place, so this total agrees with the positions set there.
    // Pills 120 and 90 wide with a gap of 8 need 218.
    size = {size.width() + static_cast<int>(std::lround(gap() * scale)) + second.width(),
            std::max(size.height(), second.height())};
  }
  return size;
}

void GatewayTopControls::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

void GatewayTopControls::place() {
  const QSize natural = naturalSize(1);
  qreal scale = 1;
  // An empty natural size would mean dividing by zero.
  if (natural.width() > 0 && natural.height() > 0) {
    // A natural 218 × 36 in a space of 109 × 36 gives min(1, 0.5, 1) = 0.5; the 1.0 stops the
    // pills from growing.
    scale = std::min({1.0, static_cast<qreal>(width()) / natural.width(), static_cast<qreal>(height()) / natural.height()});
  }
  // Text does not shrink exactly in proportion (font sizes round): step down until it fits.
  for (int i = 0; i < 8 && scale < 1; ++i) {
    const QSize fitted = naturalSize(scale);
    if (fitted.width() <= width() && fitted.height() <= height()) break;
    // Eight steps at most, which go down to about 0.85 of the first estimate.
    scale *= 0.98;
  }
  // A width or height of 0 makes the scale 0; the floor keeps it positive for the pills.
  scale_ = std::max(0.01, scale);
  language_->setScale(scale_);
  if (theme_) theme_->setScale(scale_);
  // Right-aligned, centred vertically.
  const QSize total = naturalSize(scale_);
  // In a width of 300 with a total of 218, the language pill starts at 82. If it is 120 wide and
  // the gap is 8, the theme pill starts at 210 and its 90 pixels end at the right edge.
  int x = width() - total.width();
  const QSize first = language_->sizeAt(scale_);
  language_->setGeometry(x, (height() - first.height()) / 2, first.width(), first.height());
  if (theme_) {
    x += first.width() + static_cast<int>(std::lround(gap() * scale_));
    const QSize second = theme_->sizeAt(scale_);
    theme_->setGeometry(x, (height() - second.height()) / 2, second.width(), second.height());
  }
}

}  // namespace tavro
