/*
 * Draws the software update row: a heading for the current update phase and, under it, release
 * notes, a check button or a hint to move the app. updatePhaseVisual() turns the phase into an
 * icon, a tone and texts, toneColors() turns the tone into colours, and UpdateRow::rebuild() lays
 * everything out again when the update state or the service changes. Only section_, the container
 * of the lower part, survives a rebuild, because animateSection() moves it from its old height to
 * the new one. The button starts a check and drops its result; what the row shows is read from
 * updateUiStateProvider.
 */
#include "tavrolinde_mobile/src/screens/settings/update_row_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavro {

namespace update_row_detail {

// The first colour is for content, the second for the surface behind it. The glyph and the pill
// both take their pair from here, so they match: a warning is warningFg on warningSubtle in both.
std::pair<ColorToken, ColorToken> toneColors(UpdateTone tone) {
  switch (tone) {
    case UpdateTone::neutral: return {ColorToken::fgMuted, ColorToken::surfaceSunken};
    case UpdateTone::info: return {ColorToken::infoFg, ColorToken::infoSubtle};
    case UpdateTone::success: return {ColorToken::successFg, ColorToken::successSubtle};
    case UpdateTone::warning: return {ColorToken::warningFg, ColorToken::warningSubtle};
    // The accent itself on its subtle tint: the colour for content on a full accent fill reads on neither
    // brightness here.
    case UpdateTone::accent: return {ColorToken::accent, ColorToken::accentSubtle};
  }
  // A tone without a case of its own looks like the neutral one.
  return {ColorToken::fgMuted, ColorToken::surfaceSunken};
}

// The phase's icon in a tinted circle, with a turning ring while a check runs (unless motion is reduced).
class UpdatePhaseGlyph final : public QWidget {
 public:
  UpdatePhaseGlyph(QString icon, UpdateTone tone, bool checking, QWidget *parent)
      : QWidget(parent), icon_(std::move(icon)), tone_(tone) {
    setObjectName(QStringLiteral("settings-update-glyph"));
    setFixedSize(44, 44);
    // Settled once, at construction. That is enough because each rebuild creates a new glyph, so a
    // change of phase or of the motion setting is picked up then.
    spinning_ = checking && !Motion::reduced();
    setProperty("spinning", spinning_);
    if (spinning_) {
      auto *turn = new QVariantAnimation(this);
      turn->setStartValue(0.0);
      turn->setEndValue(360.0);
      turn->setDuration(1000);
      // Repeats without end, one turn a second; the animation is a child of the glyph and stops
      // when the glyph is destroyed.
      turn->setLoopCount(-1);
      connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        angle_ = value.toReal();
        update();
      });
      turn->start();
    }
    // A repaint is enough for a new theme, since paintEvent() looks the colours up each time and
    // keeps none.
    repaintOnThemeChange(this);
  }

 protected:
  // All three parts share the centre (22, 22) of the 44 pixel square: the disc is 40 wide from 2,
  // the icon 20 from 12 and the ring 42 from 1. The ring's pen is 2 wide, so it covers radius 20
  // to 22: it starts where the disc ends and just fits the widget.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    const auto [fg, bg] = toneColors(tone_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(bg));
    painter.drawEllipse(QRectF(2, 2, 40, 40));
    painter.drawPixmap(12, 12, themedPixmap(icon_, fg, 20, this));
    if (spinning_) {
      painter.setPen(QPen(colors.get(fg), 2, Qt::SolidLine, Qt::RoundCap));
      painter.setBrush(Qt::NoBrush);
      // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The minus
      // sign makes the ring turn clockwise: at angle_ 90 the start is -1440, which is six o'clock.
      // The length of 90 * 16 is a quarter circle.
      painter.drawArc(QRectF(1, 1, 42, 42), int(-angle_ * 16), 90 * 16);
    }
  }

 private:
  QString icon_;
  UpdateTone tone_;
  bool spinning_ = false;
  qreal angle_ = 0;
};

// The text colour is set by settingsLabel() and the fill by the bound style sheet, both from the
// same tone.
QLabel *pill(const QString &text, UpdateTone tone, QWidget *parent) {
  QLabel *label = settingsLabel(text, kitTextTheme().labelSmall, 600, toneColors(tone).first, parent);
  label->setObjectName(QStringLiteral("settings-update-pill"));
  bindStyleSheet(label, [tone](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 9px; padding: 2px 8px; }")
        .arg(cssColor(colors, toneColors(tone).second));
  });
  return label;
}

// The name serves as object name and as the selector in the style sheet, so the fill applies to
// the box and not to the labels inside it. The style function keeps the bare pointer, so the name
// must outlive the box; the callers here pass string literals.
QWidget *tintedBox(const char *name, ColorToken background, QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(box, [name, background](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border-radius: 10px; }").arg(QString::fromLatin1(name), cssColor(colors, background));
  });
  return box;
}

}  // namespace update_row_detail

QString updateAvailableDetail(const std::optional<QString> &version, bool bengali) {
  // An offer whose version the feed left empty reads as one without a version.
  QString first = version && !version->isEmpty() ? (bengali ? QStringLiteral("সংস্করণ %1 পাওয়া গেছে").arg(*version)
                                     : QStringLiteral("Version %1 is available").arg(*version))
                          : trEnBn(bengali, QStringLiteral("A newer version is available"), QStringLiteral("নতুন সংস্করণ পাওয়া গেছে"));
  // The ending is the same with or without a version: "2.4" gives "Version 2.4 is available —
  // downloading now. …", and no version gives "A newer version is available — downloading now. …".
  return first + trEnBn(bengali, QStringLiteral(" — downloading now. Approve the installer prompt when it appears."),
                        QStringLiteral(" — ডাউনলোড শুরু হয়েছে, ইনস্টলের অনুমতি চাইলে দিন।"));
}

// A plain mapping that touches no widget and no provider, so the same arguments give the same
// result. The version matters only in the available phase; the product name is filled in only for
// idle and readyToInstall.
UpdatePhaseVisual updatePhaseVisual(UpdatePhase phase, const std::optional<QString> &version, const QString &product,
                                    bool bengali) {
  // The texts are decoded as UTF-8 because the Bengali ones and the ellipsis lie outside Latin-1.
  const auto t = [bengali](const char *en, const char *bn) { return QString::fromUtf8(bengali ? bn : en); };
  switch (phase) {
    case UpdatePhase::idle:
      return {QStringLiteral("arrow-repeat"), UpdateTone::neutral, t("Automatic", "স্বয়ংক্রিয়"),
              t("%1 checks for updates on its own. You can also check now.", "%1 নিজে থেকেই আপডেট খোঁজে। এখনই যাচাই করতে পারেন।").arg(product)};
    case UpdatePhase::checking:
      return {QStringLiteral("search"), UpdateTone::info, t("Checking", "যাচাই হচ্ছে"),
              t("Looking for a newer version…", "আপডেট সার্ভারে খোঁজ করা হচ্ছে…")};
    case UpdatePhase::upToDate:
      return {QStringLiteral("check-circle"), UpdateTone::success, t("Up to date", "সর্বশেষ সংস্করণ"),
              t("You are on the latest version.", "আপনি সর্বশেষ সংস্করণে আছেন।")};
    case UpdatePhase::available:
      // The text is built separately because the version may be missing, which a single pattern
      // with a placeholder could not cover.
      return {QStringLiteral("download"), UpdateTone::accent, t("Update available", "আপডেট আছে"),
              updateAvailableDetail(version, bengali)};
    case UpdatePhase::readyToInstall:
      return {QStringLiteral("check-circle"), UpdateTone::success, t("Ready to install", "ইনস্টলের জন্য প্রস্তুত"),
              t("Downloaded. Restart %1 to finish updating.", "ডাউনলোড শেষ। আপডেট শেষ করতে %1 আবার চালু করুন।").arg(product)};
    case UpdatePhase::cannotSelfUpdate:
      return {QStringLiteral("exclamation-triangle"), UpdateTone::warning, t("Move required", "সরাতে হবে"),
              t("Updates cannot install from this location.", "এই জায়গা থেকে আপডেট করা যাবে না।")};
    case UpdatePhase::noFeed:
      return {QStringLiteral("inbox"), UpdateTone::neutral, t("Nothing yet", "কিছু নেই"),
              t("No updates have been published on this channel yet.", "এই চ্যানেলে এখনও কোনো আপডেট প্রকাশিত হয়নি।")};
    case UpdatePhase::failed:
      return {QStringLiteral("wifi-off"), UpdateTone::warning, t("Check failed", "যাচাই ব্যর্থ"),
              t("Could not reach the update server. Check your connection and try again.",
                "আপডেট সার্ভারে পৌঁছানো যায়নি। ইন্টারনেট সংযোগ দেখে আবার চেষ্টা করুন।")};
  }
  return {};
}

UpdateRow::UpdateRow(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-update-row"));
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(10);
  // The first call creates section_, and the later ones, started by the two watches below, reuse
  // it.
  rebuild();
  onSettingsChange(this, container_, updateUiStateProvider, [this] { rebuild(); });
  // The service itself can change as well, which decides whether the row has any content.
  onSettingsChange(this, container_, autoUpdateProvider, [this] { rebuild(); });
}

// Takes the old content down, reads the state once and builds the heading, the lower section and
// the last-checked line, in that order. The height is measured before anything is removed, since
// the animation at the end starts from it.
void UpdateRow::rebuild() {
  using namespace update_row_detail;
  // The section under the phase keeps its old height for the animation towards the new one.
  const int sectionBefore = section_ && section_->isVisible() ? section_->height() : -1;
  // section_ has to leave the column before the column is cleared, or it would be cleared away
  // with the heading. Only its content is removed here.
  if (section_) {
    column_->removeWidget(section_);
    clearSettingsLayout(sectionLayout_);
  }
  clearSettingsLayout(column_);
  if (!section_) {
    section_ = new QWidget(this);
    section_->setObjectName(QStringLiteral("settings-update-section"));
    sectionLayout_ = new QVBoxLayout(section_);
    sectionLayout_->setContentsMargins(0, 0, 0, 0);
    sectionLayout_->setSpacing(10);
  }
  const std::shared_ptr<AutoUpdateService> service = container_.read(autoUpdateProvider);
  // A missing service counts as unsupported, and the row is then left empty.
  const bool supported = service && service->isSupported();
  setSettingsCardEmpty(this, !supported);
  if (!supported) return;
  const bool bengali = isBengaliContext(this);
  // One copy serves the whole rebuild, so the heading, the section and the button all describe the
  // same moment.
  const UpdateUiState state = container_.read(updateUiStateProvider);
  const QString product = brandNameFor(container_.read(flavorVerticalProvider));
  const UpdatePhaseVisual visual = updatePhaseVisual(state.phase, state.version, product, bengali);
  const bool checking = state.phase == UpdatePhase::checking;

  auto *head = new QHBoxLayout;
  head->setSpacing(12);
  head->addWidget(new UpdatePhaseGlyph(visual.icon, visual.tone, checking, this), 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto *titleLine = new QHBoxLayout;
  titleLine->setSpacing(8);
  titleLine->addWidget(settingsLabel(trEnBn(bengali, QStringLiteral("Software update"), QStringLiteral("সফটওয়্যার আপডেট")),
                                     kitTextTheme().titleSmall, 600, ColorToken::fg, this));
  titleLine->addWidget(pill(visual.pill, visual.tone, this));
  titleLine->addStretch(1);
  texts->addLayout(titleLine);
  QLabel *detail = settingsLabel(visual.detail, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true);
  detail->setObjectName(QStringLiteral("settings-update-detail"));
  texts->addWidget(detail);
  head->addLayout(texts, 1);
  column_->addLayout(head);
  // The kept section goes back under the new heading and is filled below.
  column_->addWidget(section_);

  // Notes that are absent or empty leave no box behind.
  if (state.phase == UpdatePhase::available && state.releaseNotes && !state.releaseNotes->isEmpty()) {
    QWidget *notes = tintedBox("settings-update-notes", ColorToken::surfaceSunken, this);
    auto *inner = new QVBoxLayout(notes);
    inner->setContentsMargins(12, 10, 12, 10);
    QLabel *heading = settingsLabel(trEnBn(bengali, QStringLiteral("What's new"), QStringLiteral("এই সংস্করণে")),
                                    kitTextTheme().labelSmall, 700, ColorToken::fgMuted, notes);
    QFont spaced = heading->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    heading->setFont(spaced);
    inner->addWidget(heading);
    auto *scroll = new QScrollArea(notes);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Short notes take only the height they need, because the Maximum policy keeps the area from
    // growing past its size hint; longer ones scroll within 140 pixels.
    scroll->setMaximumHeight(140);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    scroll->viewport()->setAutoFillBackground(false);
    QLabel *text = settingsLabel(*state.releaseNotes, kitTextTheme().bodySmall, std::nullopt, ColorToken::fg, scroll, true);
    text->setObjectName(QStringLiteral("settings-update-notes-text"));
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(text);
    // This must follow setWidget(), which turns the automatic background on. Together with the
    // same setting on the viewport it lets the tint of the box show through.
    text->setAutoFillBackground(false);
    inner->addWidget(scroll);
    sectionLayout_->addWidget(notes);
  }
  // The only phase without a check button: the hint takes its place, since an update could not be
  // installed from where the app is running.
  if (state.phase == UpdatePhase::cannotSelfUpdate) {
    QWidget *hint = tintedBox("settings-update-fix-hint", ColorToken::warningSubtle, this);
    auto *line = new QHBoxLayout(hint);
    line->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(hint);
    icon->setPixmap(themedPixmap(QStringLiteral("exclamation-triangle"), ColorToken::warningFg, 16, this));
    line->addWidget(icon, 0, Qt::AlignTop);
    const QString text = bengali ? QStringLiteral("%1 এখন যেখান থেকে চলছে সেখান থেকে নিজেকে আপডেট করতে পারে না। অ্যাপটি "
                                                  "Applications ফোল্ডারে সরিয়ে আবার চালু করুন।")
                                       .arg(product)
                                 : QStringLiteral("%1 cannot update itself from where it is running. Move the app into "
                                                  "your Applications folder, then reopen it.")
                                       .arg(product);
    QLabel *label = settingsLabel(text, kitTextTheme().bodySmall, std::nullopt, ColorToken::warningFg, hint, true);
    label->setObjectName(QStringLiteral("settings-update-fix-text"));
    line->addWidget(label, 1);
    sectionLayout_->addWidget(hint);
  } else {
    const bool failed = state.phase == UpdatePhase::failed;
    auto *button = new QPushButton(this);
    button->setObjectName(QStringLiteral("settings-check-for-updates"));
    button->setProperty("variant", QStringLiteral("outlined"));
    button->setMinimumHeight(48);
    // Keeps Enter from pressing the button when the row stands inside a dialog.
    button->setAutoDefault(false);
    button->setText(checking ? trEnBn(bengali, QStringLiteral("Checking…"), QStringLiteral("যাচাই হচ্ছে…"))
                    : failed ? trEnBn(bengali, QStringLiteral("Try again"), QStringLiteral("আবার চেষ্টা করুন"))
                             : trEnBn(bengali, QStringLiteral("Check for updates"), QStringLiteral("আপডেট যাচাই করুন")));
    button->setIcon(themedIcon(checking ? QStringLiteral("hourglass-split") : QStringLiteral("arrow-clockwise"), ColorToken::fg, button));
    // While a check runs the button does nothing.
    button->setProperty("hasAction", !checking);
    // The button is not disabled during a check, it just gets no click handler. The rebuild that
    // follows the end of the check makes a new button that has one.
    if (!checking) {
      ProviderContainer *container = &container_;
      connect(button, &QPushButton::clicked, this, [container] {
        // The container is passed as an argument and not captured. A coroutine copies its
        // parameters into its own frame, while captures live in the lambda object, which is gone
        // once this statement ends and the check may still be running.
        fireAndForget([](ProviderContainer *c) -> QCoro::Task<void> { (void)co_await startManualUpdateCheck(*c); }(container),
                      QStringLiteral("settings.update_check"));
      });
    }
    sectionLayout_->addWidget(button);
  }
  // The time comes from the clock provider, so the label can be built against a replaced clock.
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  // When there is no label to show, the line is left out.
  if (const std::optional<QString> checked = lastCheckedLabel(state.lastCheckedAt, now, bengali)) {
    QLabel *label = settingsLabel(*checked, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgSubtle, this);
    label->setObjectName(QStringLiteral("settings-update-last-checked"));
    label->setAlignment(Qt::AlignCenter);
    sectionLayout_->addWidget(label);
  }
  // Has to come last, because the new height can be measured only when the section holds all its
  // content.
  animateSection(sectionBefore);
}

// Glides the section to its new height by moving its maximum height. When it grows from 48 to 200,
// the limit starts at 48, rises to 200 and is then lifted.
void UpdateRow::animateSection(int fromHeight) {
  const int target = section_->sizeHint().height();
  const int duration = Motion::resolveMs(180);
  // No animation when the section was not visible before (-1), when the height stays the same or
  // when the resolved duration is not above zero. The limit is lifted here too, so the content is
  // not cut off.
  if (fromHeight < 0 || fromHeight == target || duration <= 0) {
    section_->setMaximumHeight(QWIDGETSIZE_MAX);
    return;
  }
  auto *grow = new QVariantAnimation(section_);
  grow->setDuration(duration);
  grow->setEasingCurve(QEasingCurve::OutCubic);
  grow->setStartValue(fromHeight);
  grow->setEndValue(target);
  QPointer<QWidget> section(section_);
  connect(grow, &QVariantAnimation::valueChanged, section_, [section](const QVariant &value) {
    if (section) section->setMaximumHeight(value.toInt());
  });
  // Without this the section would stay limited to the measured height and could not grow when its
  // text wraps to more lines later.
  connect(grow, &QVariantAnimation::finished, section_, [section] {
    if (section) section->setMaximumHeight(QWIDGETSIZE_MAX);
  });
  // Set before the start, so the new content is not shown at full height first.
  section_->setMaximumHeight(fromHeight);
  grow->start(QAbstractAnimation::DeleteWhenStopped);
}


}  // namespace tavro
