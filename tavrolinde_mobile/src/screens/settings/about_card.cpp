/*
 * Shows version, build, platform, server and queued uploads in two cards, laid out as rows of a
 * muted key and a selectable value. A card builds its content in its constructor and then
 * subscribes to the providers it reads; a change empties the column and builds it again, so no
 * child widget may be held on to between builds. AboutCard asks the page for the language at each
 * build, while AppInfoCard keeps the one it was given.
 */
#include "tavrolinde_mobile/src/screens/settings/about_card_p.h"

#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/settings/update_row_p.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/state/media_queues.h"
#include "tavrolinde_mobile/src/state/workspace_server.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace tavro {

namespace about_card_detail {

// A key in a fixed muted column and its value, both plain text.
void addInfoRow(QGridLayout *grid, const QString &key, const QString &value, const QString &name, int keyWidth,
                QWidget *parent) {
  // An empty QGridLayout already counts one row, so the first pair lands in row 1 and later ones
  // in 2, 3 and so on. Asking the grid for the row lets a caller leave out a pair, as happens with
  // queued media at zero, without renumbering the rest.
  const int row = grid->rowCount();
  QLabel *label = settingsLabel(key, kitTextTheme().labelMedium, 500, ColorToken::fgMuted, parent);
  // With a key width of 96 and the grid's spacing of 12 the values start 108 pixels in, whatever
  // the length of the key in either language.
  label->setFixedWidth(keyWidth);
  QLabel *shown = settingsLabel(value, kitTextTheme().bodyMedium, 500, ColorToken::fg, parent, true);
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (!name.isEmpty()) shown->setObjectName(name);
  grid->addWidget(label, row, 0, Qt::AlignTop);
  grid->addWidget(shown, row, 1, Qt::AlignTop);
}

// The grid is returned without a parent, which is why addInfoRow() gives its labels their parent
// explicitly; the caller's addLayout() takes the grid over.
QGridLayout *infoGrid() {
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(1, 1);
  return grid;
}

}  // namespace about_card_detail

// On Linux QSysInfo names the distribution, such as "ubuntu" or "fedora", so Linux is what remains
// after the other names and not a match of its own. Any other unlisted type ends there too.
QString appPlatformName() {
  const QString type = QSysInfo::productType();
  if (type == QLatin1String("windows")) return QStringLiteral("Windows");
  if (type == QLatin1String("macos") || type == QLatin1String("osx")) return QStringLiteral("macOS");
  if (type == QLatin1String("android")) return QStringLiteral("Android");
  if (type == QLatin1String("ios")) return QStringLiteral("iOS");
  return QStringLiteral("Linux");
}

// --- About ---------------------------------------------------------------------------------------------------

AboutCard::AboutCard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("settings-about-card"));
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  onSettingsChange(this, container_, appInfoProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, workspaceServerOriginProvider, [this] { rebuild(); });
}

void AboutCard::rebuild() {
  using namespace about_card_detail;
  clearSettingsLayout(column_);
  const bool bengali = isBengaliContext(this);
  auto *body = new QWidget(this);  // in the page from the start: its controls read the page's language
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(12);
  QGridLayout *grid = infoGrid();
  const AsyncValue<AppInfo> info = container_.read(appInfoProvider);
  // The spinner is for a load with nothing to show yet. During a reload the earlier value is still
  // there and its rows stay up; a finished load that failed adds neither spinner nor rows.
  if (info.isLoading() && !info.hasValue()) {
    auto *spinner = new ButtonSpinner(18, ColorToken::accent, body);
    spinner->setObjectName(QStringLiteral("settings-about-loading"));
    // The ring stands for the rows still being read: in their middle, not at the card's far left edge.
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  } else if (info.hasValue() && !info.hasError()) {
    // A build that does not know its version or number says so in the page's language, not in the word the
    // build information carries.
    const auto known = [bengali](const QString &value) {
      // The "or" binds tighter than the conditional, so both an empty value and "unknown" turn
      // into "অজানা" on a Bengali page, while "1.4.2" is shown unchanged.
      return value.isEmpty() || value == QLatin1String("unknown") ? trEnBn(bengali, QStringLiteral("unknown"), QStringLiteral("অজানা")) : value;
    };
    addInfoRow(grid, trEnBn(bengali, QStringLiteral("Version"), QStringLiteral("সংস্করণ")), known(info.value().version),
               QStringLiteral("settings-about-version"), 96, body);
    addInfoRow(grid, trEnBn(bengali, QStringLiteral("Build"), QStringLiteral("বিল্ড")), known(info.value().buildNumber),
               QStringLiteral("settings-about-build"), 96, body);
  }
  // Read outside the branches above, so the server is shown even while the build information loads
  // or after it failed. Without an origin the row stays, with a dash as its value.
  const std::optional<QString> server = container_.read(workspaceServerOriginProvider);
  addInfoRow(grid, trEnBn(bengali, QStringLiteral("Server"), QStringLiteral("সার্ভার")), server.value_or(QStringLiteral("—")), QStringLiteral("settings-about-server"), 96, body);
  column->addLayout(grid);
  column->addWidget(new UpdateRow(container_, body));
  column_->addWidget(new SettingsSectionCard(std::nullopt, {body}, this));
}

// --- App info ------------------------------------------------------------------------------------------------

AppInfoCard::AppInfoCard(ProviderContainer &container, bool bengali, QWidget *parent)
    : QWidget(parent), container_(container), bengali_(bengali), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("diagnostics-app-info"));
  column_->setContentsMargins(0, 0, 0, 0);
  rebuild();
  onSettingsChange(this, container_, appInfoProvider, [this] { rebuild(); });
  // The status button copies the origin when it is built, so a new origin needs a rebuild to reach
  // it.
  onSettingsChange(this, container_, platformStatusOriginProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, unitPhotoQueueProvider, [this] { rebuild(); });
  onSettingsChange(this, container_, tradeInMediaQueueProvider, [this] { rebuild(); });
}

// A queue that is not there adds nothing. The sum is all or nothing: with 3 photos counted and the
// second queue throwing, the result is 0 and not 3, and rebuild() then leaves the row out.
qint64 AppInfoCard::queuedMediaCount() const {
  try {
    qint64 count = 0;
    if (const auto photos = container_.read(unitPhotoQueueProvider)) count += photos->pendingCount();
    if (const auto media = container_.read(tradeInMediaQueueProvider)) count += media->pendingCount();
    return count;
  } catch (const std::exception &error) {
    reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("diagnostics.queued_media_count"));
    return 0;
  }
}

void AppInfoCard::rebuild() {
  using namespace about_card_detail;
  clearSettingsLayout(column_);
  const bool bengali = bengali_;
  auto *card = new QWidget(this);  // in the page from the start: its controls read the page's language
  card->setObjectName(QStringLiteral("diagnostics-app-info-body"));
  card->setAttribute(Qt::WA_StyledBackground, true);
  // The sheet picks the widget by the object name set above, and the two must stay the same.
  // Without the "#" selector the border would apply to the widgets inside as well.
  bindStyleSheet(card, [](const ViraroziColors &colors) {
    return QStringLiteral("#diagnostics-app-info-body { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 12);
  column->setSpacing(10);
  column->addWidget(settingsLabel(trEnBn(bengali, QStringLiteral("App"), QStringLiteral("অ্যাপ")), kitTextTheme().titleSmall,
                                  600, ColorToken::fg, card));
  QGridLayout *grid = infoGrid();
  const AsyncValue<AppInfo> info = container_.read(appInfoProvider);
  // Stricter than AboutCard::rebuild(): a value that is being reloaded or came with an error is
  // not used, and the dash stands in for it.
  const QString version = info.hasValue() && !info.hasError() && !info.isLoading() ? appVersionLabel(info.value())
                                                                                    : QStringLiteral("—");
  addInfoRow(grid, trEnBn(bengali, QStringLiteral("Version"), QStringLiteral("ভার্সন")), version,
             QStringLiteral("diagnostics-version"), 96, card);
  addInfoRow(grid, trEnBn(bengali, QStringLiteral("Platform"), QStringLiteral("প্ল্যাটফর্ম")), appPlatformName(),
             QStringLiteral("diagnostics-platform"), 96, card);
  const qint64 queued = queuedMediaCount();
  if (queued > 0) {
    addInfoRow(grid, trEnBn(bengali, QStringLiteral("Queued media"), QStringLiteral("অপেক্ষমাণ মিডিয়া")),
               QString::number(queued), QStringLiteral("diagnostics-queued-media"), 96, card);
  }
  column->addLayout(grid);
  auto *status = new QPushButton(trEnBn(bengali, QStringLiteral("Platform status"), QStringLiteral("প্ল্যাটফর্ম স্ট্যাটাস")), card);
  status->setObjectName(QStringLiteral("diagnostics-status-link"));
  status->setProperty("variant", QStringLiteral("text"));
  // Keeps Enter, pressed elsewhere in a surrounding dialog, from triggering this button.
  status->setAutoDefault(false);
  const QString origin = container_.read(platformStatusOriginProvider);
  QPointer<AppInfoCard> self(this);
  connect(status, &QPushButton::clicked, this, [self, origin] {
    if (self) openSettingsLink(self, self->container_, origin);
  });
  column->addWidget(status, 0, Qt::AlignLeft);
  column_->addWidget(card);
}

}  // namespace tavro
