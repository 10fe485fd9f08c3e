/*
 * Shows a tappable warning box on the motors screens, drawn from a dealer verification status that
 * is fetched once and then kept. Two provider watches and a locale watch drive it: a settings
 * change may start the one read through loadOnce() and load(), and each of the three ends in
 * rebuild(). rebuild() throws the old box away and makes a new one from the kept status and the
 * providers' present values, or hides the whole widget. Everything that resumes or fires later
 * holds a QPointer, since the banner may be gone by then.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_verification_banner_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/state/vehicle_verification.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace vehicle_verification_banner_detail {

// Settings that have no value yet, or whose value is an empty optional, count as the marketplace
// being off. The order matters: value() is read only once hasValue() holds.
bool marketplaceOn(const AsyncValue<std::optional<TenantSettings>> &settings) {
  return settings.hasValue() && settings.value() && settings.value()->marketplaceEnabled;
}

// The tappable warning box; what it holds lets the mouse through to it.
class BannerBox final : public QAbstractButton {
 public:
  explicit BannerBox(QWidget *parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The binding only asks for a repaint: paintEvent reads the colours afresh each time, so no
    // colour is stored here that could go stale.
    ViraroziColors::bind(this, "verification-banner", [this](const ViraroziColors &) { update(); });
  }
  // The box is made before its layout, so both hints answer with an invalid size until one is set.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.setPen(QPen(colors.get(ColorToken::warning), 1));
    painter.setBrush(colors.get(ColorToken::warningSubtle));
    // A pen 1 wide is centred on its path, so the path is moved in by half: a box 300 wide is
    // drawn from 0.5 to 299.5 and its border fills the outermost pixels instead of being cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  }
  void childEvent(QChildEvent *event) override {
    QAbstractButton::childEvent(event);
    // The layout is a child too, but no widget, so the cast skips it. Without the attribute a
    // press on a label would not reach the button beneath.
    if (auto *child = qobject_cast<QWidget *>(event->child()); child && event->added()) {
      child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
  }
};

}  // namespace vehicle_verification_banner_detail

using namespace vehicle_verification_banner_detail;

VehicleVerificationBanner::VehicleVerificationBanner(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("vehicle-verification-banner-host"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 8, 16, 8);
  const QPointer<VehicleVerificationBanner> self(this);
  watch(this, container_, isMotorsProvider, [self](const bool &) {
    if (self) self->rebuild();
  });
  watch(this, container_, tenantSettingsProvider, [self](const AsyncValue<std::optional<TenantSettings>> &) {
    if (!self) return;
    self->loadOnce();
    self->rebuild();
  });
  // These two calls deal with the values the providers hold already; the watches above deal with
  // later changes.
  loadOnce();
  rebuild();
  watchLocale(this, [this] { rebuild(); });
}

void VehicleVerificationBanner::loadOnce() {
  // An early return below leaves asked_ false, so the next settings change tries again; once it is
  // set, no later change starts a second read.
  if (asked_) return;
  // The settings often arrive after the banner is made: the status is read once they say the marketplace
  // is on, rather than never.
  if (!container_.read(isMotorsProvider) || !marketplaceOn(container_.read(tenantSettingsProvider)) || !vehicleServerAvailable(container_)) {
    return;
  }
  asked_ = true;
  fireAndForget(load(), QStringLiteral("vehicles.verification-banner"));
}

QCoro::Task<void> VehicleVerificationBanner::load() {
  const QPointer<VehicleVerificationBanner> self(this);
  const std::optional<Result<VehicleVerificationStatusDto, VehicleApiError>> answer = co_await readVehicleVerification(container_);
  // The banner may have been destroyed during the wait, so no member is touched before this check.
  if (!self) co_return;
  if (answer && answer->isOk()) {
    status_ = answer->value().status;
    reason_ = answer->value().reason;
  } else {
    // No answer and an error answer end the same way: "none" keeps the banner hidden.
    status_ = QStringLiteral("none");
  }
  loading_ = false;
  rebuild();
}

void VehicleVerificationBanner::rebuild() {
  // deleteLater() acts only when control is back in the event loop, so the old box is hidden
  // first; otherwise it would show beside its successor until then.
  if (box_) {
    box_->hide();
    box_->deleteLater();
    box_ = nullptr;
  }
  // The providers are read again on each rebuild while the status is kept, so a marketplace
  // switched off and on again brings the box back without asking the server.
  const bool shown = container_.read(isMotorsProvider) && marketplaceOn(container_.read(tenantSettingsProvider)) && !loading_ &&
                     status_ != QLatin1String("verified") && status_ != QLatin1String("none");
  setVisible(shown);
  if (!shown) return;
  const bool bn = isBengaliContext(this);
  QString title, body, link;
  if (status_ == QLatin1String("pending")) {
    title = trEnBn(bn, QStringLiteral("Pending Zephorn verification"), QStringLiteral("Zephorn যাচাইকরণ অপেক্ষমাণ"));
    body = trEnBn(bn,
                  QStringLiteral("Your dealership is awaiting Zephorn review — listings stay invisible on the public marketplace "
                                 "until an operator approves you."),
                  QStringLiteral("আপনার শোরুম যাচাইয়ের অপেক্ষায় — অনুমোদনের আগে তালিকা পাবলিক Zephorn-এ দেখা যাবে না।"));
    link = trEnBn(bn, QStringLiteral("View details →"), QStringLiteral("বিস্তারিত দেখুন →"));
  } else if (status_ == QLatin1String("rejected")) {
    title = trEnBn(bn, QStringLiteral("Verification was rejected"), QStringLiteral("যাচাইকরণ প্রত্যাখ্যাত হয়েছে"));
    // With the reason "Blurry scan" the English body reads "Your verification was rejected: Blurry
    // scan."; without one it is "Your verification was rejected."
    const QString reasonPart = reason_ ? QStringLiteral(": ") + *reason_ : QString();
    body = bn ? QStringLiteral("যাচাইকরণ প্রত্যাখ্যাত হয়েছে") + reasonPart + QStringLiteral("।")
              : QStringLiteral("Your verification was rejected") + reasonPart + QStringLiteral(".");
    link = trEnBn(bn, QStringLiteral("Resubmit →"), QStringLiteral("পুনরায় জমা দিন →"));
  } else {
    // Reached by a status other than the four named in this method. It sets no link, so the box
    // gets two lines instead of three.
    title = trEnBn(bn, QStringLiteral("Verify your dealership to list on Zephorn"), QStringLiteral("Zephorn-এ তালিকাভুক্ত হতে যাচাই করুন"));
    body = trEnBn(bn,
                  QStringLiteral("Marketplace is on, but your dealership isn't verified yet — listings won't show on Zephorn until it is."),
                  QStringLiteral("মার্কেটপ্লেস চালু আছে কিন্তু আপনার ডিলারশিপ এখনও যাচাই করা হয়নি — যাচাই না হওয়া পর্যন্ত তালিকা "
                                 "Zephorn-এ দেখা যাবে না।"));
  }
  auto *box = new BannerBox(this);
  box->setObjectName(QStringLiteral("vehicle-verification-banner"));
  auto *lines = new QVBoxLayout(box);
  lines->setContentsMargins(14, 10, 14, 10);
  lines->setSpacing(4);
  const auto line = [box, lines](const QString &text, const TextStyle &style, ColorToken tone, const char *key, std::optional<int> weight) {
    QLabel *label = entryText(text, style, tone, QString::fromLatin1(key), box);
    // The reason is text from the server: as plain text a "<b>" in it shows as typed instead of
    // being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (weight) label->setFont(kitFont(style, *weight));
    lines->addWidget(label);
  };
  line(title, kitTextTheme().titleSmall, ColorToken::warningStrong, "vehicle-verification-banner-title", QFont::DemiBold);
  line(body, kitTextTheme().bodySmall, ColorToken::fg, "vehicle-verification-banner-body", std::nullopt);
  if (!link.isEmpty()) line(link, kitTextTheme().labelMedium, ColorToken::warningStrong, "vehicle-verification-banner-link", QFont::DemiBold);
  const QPointer<VehicleVerificationBanner> self(this);
  connect(box, &QAbstractButton::clicked, this, [self] {
    if (self) pushLater(self->router_, QStringLiteral("/home/vehicles/verification"));
  });
  // This is the column made in the constructor, which therefore has to exist before the first
  // rebuild().
  layout()->addWidget(box);
  box_ = box;
}

}  // namespace tavro
