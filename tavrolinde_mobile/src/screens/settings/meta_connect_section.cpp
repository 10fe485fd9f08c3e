/*
 * Shows the state of the one-click Facebook connection and runs its three actions: connect, sync
 * and disconnect. Everything visible is rebuilt from members by rebuild(): the configuration, one
 * busy flag per action and the last sync result. The actions are coroutines started from button
 * clicks; they raise their flag, rebuild, await the controller, then lower the flag and rebuild
 * again. Since the widget can be destroyed during a wait, they check a QPointer to it before
 * touching members afterwards. Connecting ends with a browser launch, or with a dialog to copy the
 * address when that fails.
 */
#include "tavrolinde_mobile/src/screens/settings/meta_connect_section_p.h"

#include "tavrolinde_mobile/src/screens/settings/meta_commerce_widgets_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace meta_connect_detail {

// Opens the sign-in address in the system browser; a refusal or any failure of the launcher answers no. An
// address that does not parse, or of a kind the launcher never opens, is not handed to it.
bool defaultLauncher(ProviderContainer &container, const QString &address) {
  // The provider read is inside the try as well, so a launcher that cannot be created counts as a
  // refusal, just like one that throws. The caller needs only yes or no, as it answers every no
  // with the copy dialog.
  try {
    // StrictMode keeps QUrl from repairing a malformed address, which its default tolerant mode
    // would try to do; such an address becomes invalid and is refused on the next line.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || !isLaunchableUrl(url)) return false;
    const std::shared_ptr<UrlLauncher> launcher = container.read(urlLauncherProvider);
    // A null launcher is answered with false before launch() is reached.
    return launcher && launcher->launch(url);
  } catch (...) {
    return false;
  }
}

QWidget *statusRow(const QString &label, const QString &value, const QString &key, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  // Label and value share the width equally, each with a stretch of 1, so the values of several
  // rows line up.
  line->addWidget(metaMutedLine(label, row), 1);
  QLabel *shown = settingsLabel(value, kitTextTheme().bodySmall, QFont::Medium, ColorToken::fg, row, true);
  shown->setObjectName(key);
  shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Lets the user select a value such as the catalog ID and copy it.
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  line->addWidget(shown, 1);
  return row;
}

QFrame *metaDivider(QWidget *parent) {
  auto *line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  // The line is painted by the style sheet background; the frame's own border is switched off so
  // that it does not draw over the single pixel. The colour is looked up from the token inside the
  // callback, using the palette it is given.
  bindStyleSheet(line, [](const ViraroziColors &colors) { return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::borderSubtle)); });
  return line;
}

}  // namespace meta_connect_detail

// Chooses the text by kind first and by code second. Codes are looked at only for rejected calls:
// a rejection with "coming_soon" gets the translated sentence, while the same code under another
// kind would not be read.
QString metaConnectErrorMessage(bool bengali, const MetaCommerceError &error) {
  if (error.kind == MetaCommerceErrorKind::offline) {
    return trEnBn(bengali, QStringLiteral("You're offline — this needs a connection."), QStringLiteral("আপনি অফলাইন — এই কাজে ইন্টারনেট প্রয়োজন।"));
  }
  if (error.kind == MetaCommerceErrorKind::rejected) {
    if (error.code == QLatin1String("meta_app_not_configured")) {
      return trEnBn(bengali, QStringLiteral("One-click connect is not enabled on the server yet — use the manual feed URL below."),
                    QStringLiteral("এক-ক্লিক কানেক্ট এখনো সার্ভারে চালু হয়নি — নিচের ম্যানুয়াল ফিড URL ব্যবহার করুন।"));
    }
    if (error.code == QLatin1String("coming_soon")) {
      return trEnBn(bengali, QStringLiteral("The Facebook integration is not available for your shop yet."),
                    QStringLiteral("Facebook ইন্টিগ্রেশন আপনার দোকানের জন্য এখনো চালু হয়নি।"));
    }
    if (error.code == QLatin1String("not_connected")) {
      return trEnBn(bengali, QStringLiteral("Facebook is not connected — connect first."), QStringLiteral("Facebook সংযুক্ত নেই — আগে কানেক্ট করুন।"));
    }
  }
  // Any other error shows its own message unchanged, so this text does not follow the chosen
  // language.
  return error.message;
}

// The configuration is copied, so the caller's object may go away; the container is kept by
// reference and must outlive the section. The layout is created in the initialiser list because
// rebuild() needs it before the constructor ends.
MetaConnectSection::MetaConnectSection(ProviderContainer &container, const MetaCommerceConfig &config, QWidget *parent)
    : QWidget(parent), container_(container), config_(config), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("meta-connect-section"));
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void MetaConnectSection::setConfig(const MetaCommerceConfig &config) {
  // An equal configuration leaves the widgets alone, so a refresh that brings nothing new does not
  // disturb a text selection. Busy flags and the last sync result are separate members and survive
  // a new configuration.
  if (config == config_) return;
  config_ = config;
  rebuild();
}

// Draws the whole section again from the members, so any change to them must be made before this
// call. The cases are tested in order: app not configured, then connected or not.
void MetaConnectSection::rebuild() {
  // Has to come before the clearing, while the focused widget still exists and can be noted.
  keepSettingsFocus(this);
  clearSettingsLayout(column_);
  const bool bn = isBengaliContext(this);
  if (!config_.connect.appConfigured) {
    QWidget *banner = metaBanner(QStringLiteral("info-circle"), ColorToken::infoStrong, ColorToken::infoSubtle,
                                 trEnBn(bn, QStringLiteral("One-click Facebook connect is not available yet — use the manual feed URL below."),
                                        QStringLiteral("এক-ক্লিক Facebook কানেক্ট এখনো চালু হয়নি — নিচের ম্যানুয়াল ফিড URL ব্যবহার করুন।")),
                                 this);
    banner->setObjectName(QStringLiteral("meta-connect-unavailable"));
    column_->addWidget(banner);
    // Without a configured app the banner stands alone, even if the configuration also says
    // connected.
    return;
  }
  auto *content = new QWidget(this);
  auto *lines = new QVBoxLayout(content);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(10);
  auto *title = new QHBoxLayout;
  title->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Connect Facebook"), QStringLiteral("Facebook কানেক্ট করুন")), kitTextTheme().titleSmall,
                                 QFont::DemiBold, ColorToken::fg, content, true),
                   1);
  // The health value is shown only for an existing connection.
  if (config_.connect.connected) title->addWidget(new MetaHealthChip(config_.connect.health, content), 0, Qt::AlignVCenter);
  lines->addLayout(title);
  lines->addWidget(config_.connect.connected ? connectedBody(content) : disconnectedBody(content));
  // `content` starts as a child of the section, but metaCard() moves it into the card, which then
  // owns it.
  column_->addWidget(metaCard(content, this));
}

// Reads connecting_ when it builds the button, so "Opening…" with a spinner appears only after the
// rebuild that follows raising the flag.
QWidget *MetaConnectSection::disconnectedBody(QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *body = new QWidget(parent);
  auto *lines = new QVBoxLayout(body);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(10);
  lines->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("One click provisions the catalog and feed in your own Business Manager — no manual steps needed."),
                                        QStringLiteral("এক ক্লিকে আপনার Business Manager-এ ক্যাটালগ ও ফিড তৈরি হয়ে যায় — ম্যানুয়াল ধাপগুলোর দরকার পড়ে না।")),
                                 body));
  QPushButton *connect = metaButton(QStringLiteral("link-45deg"),
                                    connecting_ ? trEnBn(bn, QStringLiteral("Opening…"), QStringLiteral("খোলা হচ্ছে…"))
                                                : trEnBn(bn, QStringLiteral("Connect Facebook"), QStringLiteral("Facebook কানেক্ট করুন")),
                                    QStringLiteral("meta-connect-start"), QStringLiteral("filled"), connecting_, body);
  connect->setMinimumHeight(40);
  // The click cannot await a coroutine, so the task is handed to fireAndForget() under a label.
  // The section is the connection's context, so the handler goes when the section does.
  QObject::connect(connect, &QPushButton::clicked, this, [this] { fireAndForget(startConnect(), QStringLiteral("meta.connect")); });
  lines->addWidget(connect);
  lines->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("A Facebook window opens in your browser; setup finishes in the web admin. When done, come back here and refresh the status."),
                                        QStringLiteral("একটি Facebook উইন্ডো আপনার ব্রাউজারে খুলবে; সেটআপ ওয়েব অ্যাডমিনে সম্পন্ন হয়। শেষ হলে এখানে ফিরে স্ট্যাটাস রিফ্রেশ করুন।")),
                                 body));
  QPushButton *refresh = metaButton(QStringLiteral("arrow-clockwise"), trEnBn(bn, QStringLiteral("Refresh status"), QStringLiteral("স্ট্যাটাস রিফ্রেশ করুন")),
                                    QStringLiteral("meta-connect-refresh"), QStringLiteral("text"), false, body);
  // Only invalidates the provider. This class does not watch it; a fresh configuration gets here
  // through setConfig(), and this is how a connection finished in the browser becomes visible.
  QObject::connect(refresh, &QPushButton::clicked, this, [this] { container_.invalidate(metaCommerceProvider); });
  lines->addWidget(refresh, 0, Qt::AlignLeft);
  return body;
}

// Lays out, from top to bottom, the status rows, the token warning if it applies, the actions and
// the last sync result. All of it comes from config_, the flags and lastSync_, so it is valid only
// until the next rebuild.
QWidget *MetaConnectSection::connectedBody(QWidget *parent) {
  using namespace meta_connect_detail;
  const bool bn = isBengaliContext(parent);
  const MetaConnectStatus &status = config_.connect;
  auto *body = new QWidget(parent);
  auto *lines = new QVBoxLayout(body);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(8);
  lines->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("Your catalog is connected to Facebook. Changes flow automatically; you can also sync now."),
                                        QStringLiteral("আপনার ক্যাটালগ Facebook-এর সাথে সংযুক্ত। পরিবর্তনগুলো স্বয়ংক্রিয়ভাবে যায়; চাইলে এখনই সিংক করুন।")),
                                 body));
  // Stands in for an ID the configuration does not hold, so its row keeps its place.
  const QString none = QStringLiteral("—");
  lines->addWidget(statusRow(trEnBn(bn, QStringLiteral("Catalog ID"), QStringLiteral("ক্যাটালগ ID")), status.catalogId.value_or(none),
                             QStringLiteral("meta-connect-catalog-id"), body));
  lines->addWidget(statusRow(QStringLiteral("Business Manager ID"), status.businessManagerId.value_or(none), QStringLiteral("meta-connect-bm-id"), body));
  // A missing time means no sync is on record and shows as "Never"; otherwise it is formatted with
  // this widget's own locale.
  const QString synced = status.lastSyncedAt ? formatDhakaDateTime(*status.lastSyncedAt, locale())
                                             : trEnBn(bn, QStringLiteral("Never"), QStringLiteral("কখনো নয়"));
  lines->addWidget(statusRow(trEnBn(bn, QStringLiteral("Last synced"), QStringLiteral("শেষ সিংক")), synced, QStringLiteral("meta-connect-last-synced"), body));
  // Only this health value brings the warning and the Reconnect button. Another bad value, such as
  // "error", shows in the chip of the title alone.
  if (status.health == QLatin1String("token_invalid")) {
    QWidget *warning = metaBanner(QStringLiteral("exclamation-triangle"), ColorToken::warningStrong, ColorToken::warningSubtle,
                                  trEnBn(bn, QStringLiteral("The Facebook token no longer works — catalog updates are paused. Reconnect to resume."),
                                         QStringLiteral("Facebook টোকেনটি আর কাজ করছে না — ক্যাটালগ আপডেট বন্ধ আছে। আবার কানেক্ট করুন।")),
                                  body);
    warning->setObjectName(QStringLiteral("meta-connect-token-warning"));
    lines->addWidget(warning);
    QPushButton *reconnect = metaButton(QStringLiteral("link-45deg"), trEnBn(bn, QStringLiteral("Reconnect"), QStringLiteral("আবার কানেক্ট করুন")),
                                        QStringLiteral("meta-connect-reconnect"), QStringLiteral("filled"), connecting_, body);
    // Reconnecting is the same flow as a first connect and shares its flag, so the two cannot run
    // side by side.
    QObject::connect(reconnect, &QPushButton::clicked, this, [this] { fireAndForget(startConnect(), QStringLiteral("meta.connect")); });
    lines->addWidget(reconnect, 0, Qt::AlignLeft);
  }
  auto *actions = new QHBoxLayout;
  actions->setSpacing(8);
  QPushButton *sync = metaButton(QStringLiteral("arrow-repeat"),
                                 syncing_ ? trEnBn(bn, QStringLiteral("Syncing…"), QStringLiteral("সিংক হচ্ছে…"))
                                          : trEnBn(bn, QStringLiteral("Sync now"), QStringLiteral("এখনই সিংক করুন")),
                                 QStringLiteral("meta-connect-sync"), QStringLiteral("filled"), syncing_, body);
  sync->setMinimumHeight(40);
  QObject::connect(sync, &QPushButton::clicked, this, [this] { fireAndForget(syncNow(), QStringLiteral("meta.sync")); });
  actions->addWidget(sync, 1);
  // Passes false for busy even while disconnecting: this button changes its text and shows no
  // spinner, so it has to be disabled by hand below.
  QPushButton *disconnectButton =
      metaButton(QString(), disconnecting_ ? trEnBn(bn, QStringLiteral("Disconnecting…"), QStringLiteral("বিচ্ছিন্ন হচ্ছে…"))
                                           : trEnBn(bn, QStringLiteral("Disconnect"), QStringLiteral("বিচ্ছিন্ন করুন")),
                 QStringLiteral("meta-connect-disconnect"), QStringLiteral("text"), false, body, true);
  disconnectButton->setEnabled(!disconnecting_);
  QObject::connect(disconnectButton, &QPushButton::clicked, this, [this] { fireAndForget(disconnectCatalog(), QStringLiteral("meta.disconnect")); });
  actions->addWidget(disconnectButton);
  lines->addLayout(actions);
  QPushButton *refresh = metaButton(QStringLiteral("arrow-clockwise"), trEnBn(bn, QStringLiteral("Refresh status"), QStringLiteral("স্ট্যাটাস রিফ্রেশ করুন")),
                                    QStringLiteral("meta-connect-refresh"), QStringLiteral("text"), false, body);
  QObject::connect(refresh, &QPushButton::clicked, this, [this] { container_.invalidate(metaCommerceProvider); });
  lines->addWidget(refresh, 0, Qt::AlignLeft);
  // Only a result kept in lastSync_ is drawn, with its divider, so there is no stray line before
  // the first sync.
  if (lastSync_) {
    lines->addWidget(metaDivider(body));
    lines->addWidget(syncSummary(*lastSync_, body));
  }
  return body;
}

// Puts a result on show without running a sync; nullopt takes the present one away. It becomes
// visible only in the connected state, as only connectedBody() draws it.
void MetaConnectSection::showLastSync(const std::optional<MetaSyncSummary> &summary) {
  lastSync_ = summary;
  rebuild();
}

QWidget *MetaConnectSection::syncSummary(const MetaSyncSummary &summary, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *block = new QWidget(parent);
  block->setObjectName(QStringLiteral("meta-sync-summary"));
  auto *lines = new QVBoxLayout(block);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(6);
  // Both languages use the same placeholder order: pushed, deleted, unchanged. With 12, 3 and 40
  // the English line reads "Sync result: 12 pushed · 3 removed · 40 unchanged".
  const QString counts = bn ? QStringLiteral("সিংক ফলাফল: %1 পাঠানো · %2 সরানো · %3 অপরিবর্তিত")
                            : QStringLiteral("Sync result: %1 pushed · %2 removed · %3 unchanged");
  // The three-argument form of arg() fills all places in a single pass, so an inserted value is
  // not searched for placeholders again.
  lines->addWidget(settingsLabel(counts.arg(QString::number(summary.pushed), QString::number(summary.deleted), QString::number(summary.unchanged)),
                                 kitTextTheme().bodyMedium, QFont::Medium, ColorToken::fg, block, true));
  for (const auto &[reason, count] : summary.dropped) lines->addWidget(metaCountRow(metaDropReasonLabel(reason, bn), count, block));
  if (summary.truncated) {
    lines->addWidget(metaMutedLine(trEnBn(bn, QStringLiteral("Counts are a floor — the scan was truncated."),
                                          QStringLiteral("তালিকা বড় হওয়ায় সংখ্যাগুলো আনুমানিক (আংশিক স্ক্যান)।")),
                                   block));
  }
  // A sync can stop part way and still have counts, so the cause is added below them instead of
  // replacing them. The cause is shown as received: "token_invalid" gives "The sync did not finish
  // (token_invalid)." A missing one reads "unknown error".
  if (!summary.ok) {
    const QString cause = summary.error.value_or(trEnBn(bn, QStringLiteral("unknown error"), QStringLiteral("অজানা ত্রুটি")));
    QLabel *error = settingsLabel(bn ? QStringLiteral("সিংক সম্পূর্ণ হয়নি (") + cause + QStringLiteral(")।")
                                     : QStringLiteral("The sync did not finish (") + cause + QStringLiteral(")."),
                                  kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, block, true);
    error->setObjectName(QStringLiteral("meta-sync-summary-error"));
    lines->addWidget(error);
  }
  return block;
}

// Asks the controller for the sign-in address, then tries to open it. The flag is raised before
// the first wait, so a second click that still gets through ends at once.
QCoro::Task<void> MetaConnectSection::startConnect() {
  if (connecting_) co_return;
  QPointer<MetaConnectSection> self(this);
  // The window and the language are taken before the wait, while `this` is certain to exist. As a
  // QPointer, the window reads null if it is destroyed in the meantime.
  const QPointer<QWidget> host(window());
  const bool bn = isBengaliContext(this);
  connecting_ = true;
  rebuild();
  // The local shared_ptr keeps the controller alive through the wait, even if the provider lets go
  // of it.
  const std::shared_ptr<MetaCommerceController> controller = container_.read(metaCommerceControllerProvider);
  const MetaCommerceResult<QString> answer = co_await controller->connectStart();
  // The section may have been destroyed while the request ran; from here on its members may be
  // used again.
  if (!self) co_return;
  // The flag drops before rebuild(), which reads it, and before the error check, so the button
  // becomes usable again after success and failure alike.
  connecting_ = false;
  rebuild();
  if (answer.isErr()) {
    settingsSnack(host, metaConnectErrorMessage(bn, answer.error()));
    co_return;
  }
  co_await openDialogUrl(answer.value());
}

// The address is taken by value, so the coroutine frame holds its own copy for as long as the
// dialog is open. If the launcher accepts the address, no dialog appears.
QCoro::Task<void> MetaConnectSection::openDialogUrl(QString address) {
  if (meta_connect_detail::defaultLauncher(container_, address)) co_return;
  const bool bn = isBengaliContext(this);
  QPointer<MetaConnectSection> self(this);
  // The builder captures copies of the address and the language and nothing of the section, so the
  // dialog's content does not depend on the section being alive.
  ModalContentBuilder<bool> build = [address, bn](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("meta-connect-url-dialog"));
    content->setMinimumWidth(420);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Open in your browser"), QStringLiteral("ব্রাউজারে খুলুন")), kitTextTheme().titleLarge, 700,
                                    ColorToken::fg, content, true));
    column->addWidget(settingsLabel(
        trEnBn(bn, QStringLiteral("The link could not be opened automatically. Copy it and open it in your browser — after connecting, come back and tap \"Refresh status\"."),
               QStringLiteral("লিংকটি স্বয়ংক্রিয়ভাবে খোলা যায়নি। কপি করে আপনার ব্রাউজারে খুলুন — কানেক্ট শেষ হলে এখানে ফিরে “স্ট্যাটাস রিফ্রেশ করুন” চাপুন।")),
        kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, content, true));
    QLabel *link = settingsLabel(address, kitTextTheme().bodySmall, std::nullopt, ColorToken::fg, content, true);
    link->setObjectName(QStringLiteral("meta-connect-url-fallback"));
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Limits a long address to about four lines: with a line spacing of 16 pixels the limit is 16
    // × 4 + 2 = 66. The Copy button takes the full address from the captured string, not from what
    // the label shows.
    link->setMaximumHeight(link->fontMetrics().lineSpacing() * 4 + 2);
    link->setWordWrap(true);
    column->addWidget(link);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")), content);
    close->setObjectName(QStringLiteral("meta-connect-url-close"));
    close->setProperty("variant", QStringLiteral("text"));
    close->setAutoDefault(false);
    QPushButton *copy = metaButton(QStringLiteral("clipboard"), trEnBn(bn, QStringLiteral("Copy link"), QStringLiteral("লিংক কপি করুন")),
                                   QStringLiteral("meta-connect-url-copy"), QStringLiteral("filled"), false, content);
    // Both handlers have `content` as context, so they end with it; `route` is captured by
    // reference and must live as long as the buttons can be clicked. Close answers false and Copy
    // answers true.
    QObject::connect(close, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(copy, &QPushButton::clicked, content, [&route, address] {
      QGuiApplication::clipboard()->setText(address);
      route.close(true);
    });
    buttons->addWidget(close);
    buttons->addWidget(copy);
    column->addLayout(buttons);
    return content;
  };
  if (!self) co_return;
  const QPointer<QWidget> host(window());
  const std::optional<bool> copied = co_await showAppModalSheet<bool>(this, build);
  // No answer counts as not copied. Only locals are used after the wait, so the note does not need
  // the section to be alive.
  if (copied.value_or(false)) settingsSnack(host, trEnBn(bn, QStringLiteral("Link copied"), QStringLiteral("লিংক কপি হয়েছে")));
}

// Tells two failures apart: an error answer means there is no result at all, while a result whose
// `ok` is false has counts to show and a cause.
QCoro::Task<void> MetaConnectSection::syncNow() {
  if (syncing_) co_return;
  QPointer<MetaConnectSection> self(this);
  const QPointer<QWidget> host(window());
  const bool bn = isBengaliContext(this);
  syncing_ = true;
  rebuild();
  const MetaCommerceResult<MetaSyncSummary> answer = co_await container_.read(metaCommerceControllerProvider)->syncNow();
  if (!self) co_return;
  syncing_ = false;
  if (answer.isErr()) {
    // lastSync_ is left as it was, so an earlier result stays on screen beside the error note.
    rebuild();
    settingsSnack(host, metaConnectErrorMessage(bn, answer.error()));
    co_return;
  }
  // Stored before rebuild(), so a result that did not finish is drawn with its counts as well.
  lastSync_ = answer.value();
  rebuild();
  if (!lastSync_->ok) {
    // Comparing an empty optional with a string gives false, so a missing cause leads to the
    // general message. The note does not alter the health in config_; the chip and the Reconnect
    // button follow only a new configuration.
    settingsSnack(host, lastSync_->error == QStringLiteral("token_invalid")
                            ? trEnBn(bn, QStringLiteral("The Facebook token is invalid — reconnect."), QStringLiteral("Facebook টোকেন অকার্যকর — আবার কানেক্ট করুন।"))
                            : trEnBn(bn, QStringLiteral("The sync failed."), QStringLiteral("সিংক ব্যর্থ হয়েছে।")));
  }
}

// Unlike the other two actions, this one asks first and raises its flag only after the yes, so a
// cancelled question leaves the section untouched.
QCoro::Task<void> MetaConnectSection::disconnectCatalog() {
  if (disconnecting_) co_return;
  QPointer<MetaConnectSection> self(this);
  const bool bn = isBengaliContext(this);
  SettingsConfirm ask;
  ask.title = trEnBn(bn, QStringLiteral("Disconnect Facebook?"), QStringLiteral("Facebook সংযোগ বিচ্ছিন্ন করবেন?"));
  ask.message = trEnBn(bn, QStringLiteral("Catalog updates will stop. The catalog in your Business Manager is not deleted — you can reconnect later."),
                       QStringLiteral("ক্যাটালগ আপডেট বন্ধ হয়ে যাবে। আপনার Business Manager-এর ক্যাটালগটি মুছে যাবে না — পরে আবার কানেক্ট করা যাবে।"));
  ask.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  ask.confirmLabel = trEnBn(bn, QStringLiteral("Disconnect"), QStringLiteral("বিচ্ছিন্ন করুন"));
  ask.confirmKey = QStringLiteral("meta-connect-disconnect-confirm");
  ask.danger = true;
  ask.icon = QStringLiteral("x-circle");
  ask.iconColor = ColorToken::danger;
  const bool yes = co_await askSettingsConfirm(this, ask);
  // The flag is tested a second time because it was still down while the question was open: if two
  // questions were answered with yes, the second one stops here. `self` is checked before
  // disconnecting_, which belongs to the section.
  if (!yes || !self || disconnecting_) co_return;
  const QPointer<QWidget> host(window());
  disconnecting_ = true;
  rebuild();
  const MetaCommerceResult<bool> answer = co_await container_.read(metaCommerceControllerProvider)->disconnect();
  if (!self) co_return;
  disconnecting_ = false;
  // Cleared before rebuild(), as connectedBody() would otherwise draw the old result again, also
  // after a later reconnect.
  lastSync_.reset();
  rebuild();
  settingsSnack(host, answer.isOk() ? trEnBn(bn, QStringLiteral("Facebook disconnected"), QStringLiteral("Facebook বিচ্ছিন্ন হয়েছে"))
                                    : metaConnectErrorMessage(bn, answer.error()));
}

}  // namespace tavro
