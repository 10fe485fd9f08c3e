/*
 * Turns a licence document's values into what the pages show, and builds two of their shared
 * pieces. A type or title becomes a heading, a day count becomes a text with a tone, and a time in
 * seconds becomes a calendar day with its label. DaysLeftChip joins the first pair: daysLeftLook
 * picks the tone and daysLeftChipLook its colours. The back button and the notice work on the
 * router and window they are given.
 */
#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/widgets/license_doc_views_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <memory>

namespace tavro {

// The strong shade of a tone reads on its subtle shade in both themes.
TokenPill::Look daysLeftChipLook(ColorToken tone) {
  switch (tone) {
    case ColorToken::danger: return {QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle};
    case ColorToken::warning: return {QString(), ColorToken::warningStrong, ColorToken::warningSubtle};
    case ColorToken::success: return {QString(), ColorToken::successStrong, ColorToken::successSubtle};
    default: break;
  }
  return {QString(), ColorToken::fgMuted, ColorToken::surfaceSunken};
}

const QList<LicenseDocType> &licenseDocTypes() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const QList<LicenseDocType> types{LicenseDocType::drugLicense, LicenseDocType::tradeLicense, LicenseDocType::ncdPermit,
                                           LicenseDocType::tin, LicenseDocType::bin};
  return types;
}

QString licenseDocTypeLabel(LicenseDocType type, bool bn) {
  switch (type) {
    case LicenseDocType::tradeLicense: return trEnBn(bn, QStringLiteral("Trade license"), QStringLiteral("ট্রেড লাইসেন্স"));
    case LicenseDocType::ncdPermit: return trEnBn(bn, QStringLiteral("NCD permit"), QStringLiteral("এনসিডি পারমিট"));
    case LicenseDocType::tin: return trEnBn(bn, QStringLiteral("TIN"), QStringLiteral("টিআইএন"));
    case LicenseDocType::bin: return trEnBn(bn, QStringLiteral("BIN"), QStringLiteral("বিআইএন"));
    // With no default label, a compiler that warns on switches can point at an enum value not
    // handled here; until it is, that value reads as "Drug license".
    case LicenseDocType::drugLicense: break;
  }
  return trEnBn(bn, QStringLiteral("Drug license"), QStringLiteral("ড্রাগ লাইসেন্স"));
}

QString licenseDocHeading(const LicenseDoc &doc, bool bn) {
  // Only a missing or zero-length title falls back to the type's label; a title of blanks is
  // returned as it is.
  if (doc.title && !doc.title->isEmpty()) return *doc.title;
  return licenseDocTypeLabel(doc.docType, bn);
}

DaysLeftLook daysLeftLook(std::optional<qint64> daysToExpiry, bool bn) {
  if (!daysToExpiry) return {trEnBn(bn, QStringLiteral("No expiry"), QStringLiteral("মেয়াদ নেই")), ColorToken::fgMuted};
  const qint64 days = *daysToExpiry;
  // Past days must be split off before the limits below: -3 also meets days <= 14 and would read
  // "-3d left". The minus is dropped because the words already say the day has passed.
  if (days < 0) {
    const QString n = localizedInt(-days, bn);
    return {bn ? n + QStringLiteral(" দিন আগে শেষ") : QStringLiteral("Expired ") + n + QStringLiteral("d ago"), ColorToken::danger};
  }
  const QString left = localizedInt(days, bn) + (bn ? QStringLiteral(" দিন বাকি") : QStringLiteral("d left"));
  if (days <= 14) return {left, ColorToken::danger};
  if (days <= 60) return {left, ColorToken::warning};
  return {left, ColorToken::success};
}

DaysLeftChip::DaysLeftChip(std::optional<qint64> daysToExpiry, bool bn, QWidget *parent) : TokenPill(parent) {
  setObjectName(QStringLiteral("license-days-left-chip"));
  // Text and tone are worked out once, for the language passed in; nothing in this class follows a
  // later switch, so that takes a new chip.
  const DaysLeftLook look = daysLeftLook(daysToExpiry, bn);
  tone_ = look.tone;
  setLook(daysLeftChipLook(look.tone));
  setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  setText(look.text);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QDate licenseDayOf(qint64 seconds) { return dhakaCalendarDay(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())); }

// Takes the day's midnight as if in UTC, then steps back the six hours Dhaka is ahead. 2 January
// 1970 gives 86400 - 21600 = 64800, which is 18:00 UTC on 1 January, and licenseDayOf turns that
// back into 2 January.
qint64 licenseSecondsOf(QDate day) {
  return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - kDhakaOffsetSeconds;
}

QString licenseDayLabel(QDate day, const QWidget *context) {
  // Noon of the day at UTC+6 stands for it: the Dhaka date of that instant is the day in any zone data.
  const QDateTime noon(day, QTime(12, 0), QTimeZone(int(kDhakaOffsetSeconds)));
  return formatDhakaDate(noon, DhakaDateOptions{context ? context->locale() : QLocale(), QStringLiteral("yMMMd")});
}

QString licenseDateLabel(qint64 seconds, const QWidget *context) { return licenseDayLabel(licenseDayOf(seconds), context); }

QToolButton *licenseBackButton(Router *router, const QString &fallback, const QString &key, QWidget *parent) {
  auto *back = new QToolButton(parent);
  back->setObjectName(key);
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(parent, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  watchLocale(back, [back] { back->setToolTip(trEnBn(back, QStringLiteral("Back"), QStringLiteral("ফিরে যান"))); });
  back->setAutoRaise(true);
  back->setCursor(Qt::PointingHandCursor);
  QPointer<Router> target(router);
  // The inner call captures the guarded router and a copy of the fallback but not the button,
  // since it runs on a later pass of the event loop, when the button may be gone.
  QObject::connect(back, &QToolButton::clicked, back, [target, fallback] {
    // After this click: leaving the page deletes the button.
    QTimer::singleShot(0, target, [target, fallback] {
      if (!target) return;
      if (target->canPop()) {
        target->pop();
      } else {
        target->go(fallback);
      }
    });
  });
  return back;
}

void showLicenseNotice(QWidget *context, const QString &text, bool danger) {
  if (!context || !context->window()) return;
  AppSnackBarMessenger &messenger = AppSnackBarMessenger::of(context);
  const ViraroziColors &colors = ViraroziColors::of(context);
  if (!danger) {
    showAppSnackBarVia(messenger, colors, text);
    return;
  }
  // The notice paints itself in fg with fgInverse text: a holder of its own with those two set to the danger
  // pair gives the danger notice, and goes with the notice.
  auto map = std::make_shared<TokenMap>(*colors.map());
  (*map)[static_cast<std::size_t>(ColorToken::fg)] = colors.rgba(ColorToken::danger);
  (*map)[static_cast<std::size_t>(ColorToken::fgInverse)] = colors.rgba(ColorToken::dangerFg);
  auto *toned = new ViraroziColors(map, colors.brightness(), context->window());
  showAppSnackBarVia(messenger, *toned, text);
  // Asked only after the notice is shown, so the new one can be found. The window owns the holder
  // until then; with no notice to take it over, it is deleted later instead of staying with the
  // window.
  if (QWidget *notice = messenger.currentNotice()) {
    toned->setParent(notice);
  } else {
    toned->deleteLater();
  }
}

}  // namespace tavro
