/*
 * Shows one checkbox for a product's channel value, reads that value from the server and sends
 * each flip back at once. The constructor builds the widgets, draws them with refresh() and starts
 * load(). load() and save() only change the state fields and then call refresh(), which derives
 * the texts, check mark, enabled state and visibility from those fields, the signed-in user and
 * the kind of shop. save() shows the new value before the server answers and puts the old one back
 * on failure.
 */
#include "tavrolinde_mobile/src/widgets/meta_channel_switch.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavro {

namespace meta_channel_detail {

// Keeps unknown values out of channel_: when the server sends some other string, load() stays with
// "default", which leaves the checkbox enabled and unchecked.
bool knownChannel(const QString &value) {
  return value == QLatin1String("default") || value == QLatin1String("include") || value == QLatin1String("exclude");
}

// No user counts as not allowed, so the widget stays hidden until a user with one of these exact
// role strings is present; the watch on currentUserProvider then lets refresh() show it.
bool mayManageChannel(const std::optional<AuthUser> &user) {
  if (!user) return false;
  return user->role == QLatin1String("owner") || user->role == QLatin1String("admin") ||
         user->role == QLatin1String("pharmacist");
}

}  // namespace meta_channel_detail

MetaChannelSwitch::MetaChannelSwitch(ProviderContainer &container, QString productId, QWidget *parent)
    : QWidget(parent), container_(container), productId_(std::move(productId)) {
  setObjectName(QStringLiteral("meta-channel"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  toggle_ = new QCheckBox(this);
  toggle_->setObjectName(QStringLiteral("meta-channel-switch"));
  toggle_->setFont(kitFont(kitTextTheme().bodyMedium));
  // clicked is emitted for a press but not for setChecked(), so the check mark set by refresh()
  // cannot start a save.
  connect(toggle_, &QCheckBox::clicked, this, [this](bool on) { fireAndForget(save(on), QStringLiteral("meta_channel.save")); });
  column->addWidget(toggle_);
  subtitle_ = new QLabel(this);
  subtitle_->setObjectName(QStringLiteral("meta-channel-subtitle"));
  subtitle_->setWordWrap(true);
  subtitle_->setContentsMargins(26, 0, 0, 0);
  subtitle_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(subtitle_, ColorToken::fgMuted);
  column->addWidget(subtitle_);
  retry_ = new QPushButton(this);
  retry_->setObjectName(QStringLiteral("meta-channel-retry"));
  retry_->setProperty("variant", QStringLiteral("text"));
  retry_->setMinimumHeight(48);
  retry_->setAutoDefault(false);
  connect(retry_, &QPushButton::clicked, this, [this] { fireAndForget(load(), QStringLiteral("meta_channel.load")); });
  column->addWidget(retry_, 0, Qt::AlignLeft);
  // The role decides visibility and the kind of shop decides what a check mark means. Both are
  // read afresh in refresh(), so a change in either needs no new request.
  const auto again = [this](const auto &) { refresh(); };
  watch(this, container_, currentUserProvider, again);
  watch(this, container_, isNonViraroziProvider, again);
  // Runs before the first answer, when channel_ is still empty: the checkbox appears with its text
  // but disabled.
  refresh();
  fireAndForget(load(), QStringLiteral("meta_channel.load"));
  watchLocale(this, [this] { refresh(); });
}

void MetaChannelSwitch::refresh() {
  const bool bn = isBengaliContext(this);
  const bool pharmacy = !container_.read(isNonViraroziProvider);
  // hidden_ is never set back to false, so a refusal by the server lasts as long as this widget,
  // while a refusal by role ends when the user changes.
  if (hidden_ || !meta_channel_detail::mayManageChannel(container_.read(currentUserProvider))) {
    hide();
    return;
  }
  show();
  toggle_->setText(pharmacy ? trEnBn(bn, QStringLiteral("Publish to Facebook"), QStringLiteral("ফেসবুকে প্রকাশ করুন"))
                            : trEnBn(bn, QStringLiteral("Hide from Facebook"), QStringLiteral("ফেসবুক থেকে লুকান")));
  {
    // toggle() hands the checkbox to callers; blocking its signals keeps their toggled handlers
    // from taking a redraw for a user's flip.
    const QSignalBlocker quiet(toggle_);
    // Checked means the one value that departs from this shop's default. In a pharmacy "include"
    // is checked while "default" and "exclude" are both unchecked; elsewhere only "exclude" is
    // checked. An empty channel_ matches neither.
    toggle_->setChecked(channel_ == std::optional<QString>(pharmacy ? QStringLiteral("include") : QStringLiteral("exclude")));
  }
  toggle_->setEnabled(channel_.has_value() && !saving_);
  if (unavailable_) {
    subtitle_->setText(trEnBn(bn, QStringLiteral("Unavailable offline — viewing and changing this needs a connection."),
                              QStringLiteral("অফলাইনে অনুপলব্ধ — এই সেটিং দেখতে ও বদলাতে ইন্টারনেট প্রয়োজন।")));
  } else if (pharmacy) {
    subtitle_->setText(trEnBn(bn,
                              QStringLiteral("Only explicitly published, policy-allowed items appear on Facebook — medicines "
                                             "and medical devices never do."),
                              QStringLiteral("শুধু স্পষ্টভাবে প্রকাশিত ও নীতি-অনুমোদিত পণ্যই ফেসবুকে দেখা যায় — ওষুধ ও চিকিৎসা "
                                             "যন্ত্রপাতি কখনোই নয়।")));
  } else {
    subtitle_->setText(trEnBn(bn, QStringLiteral("Listed products appear on Facebook by default unless hidden or policy-restricted."),
                              QStringLiteral("তালিকাভুক্ত পণ্য ডিফল্টভাবে ফেসবুকে দেখা যায়, যদি না লুকানো হয় বা নীতিতে সীমাবদ্ধ থাকে।")));
  }
  retry_->setText(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")));
  retry_->setVisible(unavailable_);
}

QCoro::Task<void> MetaChannelSwitch::load() {
  // The widget may be deleted while the request runs, so no member may be touched after the wait
  // until this pointer is checked.
  QPointer<MetaChannelSwitch> self(this);
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  if (!api) {
    unavailable_ = true;
    refresh();
    co_return;
  }
  // On a retry this takes the notice and the button away while the new request runs; a first load
  // has nothing to clear.
  if (unavailable_) {
    unavailable_ = false;
    refresh();
  }
  ApiCallOptions options;
  options.query = {{QStringLiteral("ids"), productId_}};
  const ApiResult answer = co_await api->getJson(QStringLiteral("/api/meta-commerce/products/channels"), std::move(options));
  if (!self) co_return;
  if (answer.isOk()) {
    // A successful answer always yields a value: a missing "channels" object, a missing entry or
    // one that is not a string also ends as "default".
    QString channel = QStringLiteral("default");
    if (const Json *channels = findField(answer.value(), "channels"); channels && channels->is_object()) {
      if (const Json *entry = findField(*channels, productId_.toStdString()); entry && entry->is_string()) {
        const QString value = QString::fromStdString(entry->get<std::string>());
        if (meta_channel_detail::knownChannel(value)) channel = value;
      }
    }
    channel_ = channel;
    unavailable_ = false;
  } else if (answer.error().isValidation() && (answer.error().code() == std::optional<QString>(QStringLiteral("coming_soon")) ||
                                               answer.error().code() == std::optional<QString>(QStringLiteral("forbidden")))) {
    // Only a validation error with one of these two codes hides the widget. Any other error goes
    // to the branch below, which offers a retry and leaves channel_ as it was.
    hidden_ = true;
  } else {
    unavailable_ = true;
  }
  refresh();
}

QCoro::Task<void> MetaChannelSwitch::save(bool on) {
  // refresh() disables the checkbox during a save, but save() is public, so direct calls are held
  // to one at a time here.
  if (saving_) co_return;
  const std::optional<QString> previous = channel_;
  const std::shared_ptr<ApiClient> api = container_.read(apiClientProvider);
  // The click has already flipped the check mark; with no loaded value to return to or no client
  // to send with, refresh() sets it back.
  if (!previous || !api) {
    refresh();
    co_return;
  }
  const bool pharmacy = !container_.read(isNonViraroziProvider);
  // Off always sends "default", never the opposite value. A pharmacy product stored as "exclude"
  // shows unchecked; switching it on sends "include", and off again sends "default".
  const QString next = on ? (pharmacy ? QStringLiteral("include") : QStringLiteral("exclude")) : QStringLiteral("default");
  saving_ = true;
  channel_ = next;
  refresh();
  QPointer<MetaChannelSwitch> self(this);
  // The id is one path segment, whatever it holds.
  const Result<QString, AuthApiError> segment = WorkerPaths::segment(productId_, QStringLiteral("product id"));
  std::optional<AuthApiError> failure;
  // A product id that cannot form a path segment sends no request, but takes the same way back as
  // a failed one.
  if (segment.isErr()) {
    failure = segment.error();
  } else {
    Json body = Json::object();
    body["meta_channel"] = next.toStdString();
    const ApiResult answer = co_await api->patchJson(
        QStringLiteral("/api/meta-commerce/products/") + segment.value() + QStringLiteral("/channel"), std::move(body));
    if (!self) co_return;
    if (answer.isErr()) failure = answer.error();
  }
  saving_ = false;
  // Read after the wait, so the message follows a language switch made during the save.
  const bool bn = isBengaliContext(this);
  QString message;
  if (!failure) {
    message = trEnBn(bn, QStringLiteral("Facebook setting saved"), QStringLiteral("ফেসবুক সেটিং সংরক্ষিত হয়েছে"));
  } else {
    // Restores the exact earlier value, not just the opposite check mark: a failed change from
    // "default" to "include" ends at "default".
    channel_ = previous;
    message = failure->isNetwork() || failure->isTimeout()
                  ? trEnBn(bn, QStringLiteral("You're offline — changing this needs a connection. The change was NOT queued."),
                           QStringLiteral("আপনি অফলাইন — এই সেটিং পরিবর্তনে ইন্টারনেট প্রয়োজন। পরিবর্তনটি সারিতে রাখা হয়নি।"))
                  : humanErrorText(*failure, bn);
  }
  refresh();
  showAppSnackBarOn(this, message);
}

}  // namespace tavro
