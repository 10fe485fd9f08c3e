/*
 * Draws the Telegram part of the alerts page from one set of inputs and reports each press through
 * a callback, sending no request itself. New inputs are reduced to a short text key of what
 * decides the layout, and the header and body are built again only when that key changes or no
 * body exists yet. Busy buttons and the selected mode are applied afterwards to the widgets
 * already there, so a request that starts or ends does not by itself replace them. The builders
 * fill the button pointers that this last step reads, so it has to follow the build.
 */
#include "tavrolinde_mobile/src/screens/settings/alerts/connection_card_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace connection_card_detail {

// A full-width button with a spinner that stands in for its icon while its work runs.
QPushButton *cardButton(const QString &key, const QString &label, const QString &icon, const char *variant, ColorToken iconColor,
                        ButtonSpinner *&spinner, QWidget *parent) {
  auto *button = new QPushButton(label, parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  // The icon's name stays on the button so that setButtonBusy can draw the same icon again once
  // the spinner goes.
  button->setProperty("iconName", icon);
  button->setMinimumHeight(48);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(themedIcon(icon, iconColor, parent));
  // The button paints its own icon and label; this inner layout only places the spinner. The 16 px
  // left margin and the trailing stretch keep it at the left end.
  auto *inside = new QHBoxLayout(button);
  inside->setContentsMargins(16, 0, 0, 0);
  // Handed back through the reference because the caller has to keep it for setButtonBusy. It
  // starts hidden, as a new button is idle until the flags are applied.
  spinner = new ButtonSpinner(16, iconColor, button);
  spinner->hide();
  inside->addWidget(spinner, 0, Qt::AlignVCenter);
  inside->addStretch(1);
  return button;
}

// Shows the spinner at the icon's place while `busy`, and the icon otherwise.
void setButtonBusy(QPushButton *button, ButtonSpinner *spinner, bool busy, ColorToken iconColor) {
  // The card calls this for all three of its buttons although a body holds only some of them, so a
  // null button is a normal case and is skipped.
  if (!button || !spinner) return;
  button->setEnabled(!busy);
  // The colour has to be the one given to cardButton, or the icon comes back in another colour
  // after the first busy spell.
  button->setIcon(busy ? QIcon() : themedIcon(button->property("iconName").toString(), iconColor, button));
  spinner->setVisible(busy);
}

}  // namespace connection_card_detail

namespace ccd = connection_card_detail;

// Shifts the instant by six hours and then reads the date as if it were UTC, which gives the Dhaka
// day whatever zone the phone is in. For example 1735668000 is 18:00 UTC on 31 December 2024; with
// 21600 added it is midnight, so the result is "1 Jan 2025". One second less still gives "31 Dec
// 2024".
std::optional<QString> AlertsConnectionCard::formatEpochDay(std::optional<qint64> seconds, bool bn) {
  if (!seconds || *seconds <= 0) return std::nullopt;
  // Dhaka keeps +06:00 all year; no zone table is needed for the day.
  const QDate day = QDateTime::fromSecsSinceEpoch(*seconds + 6 * 3600, Qt::UTC).date();
  static const char *const en[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char *const bnNames[] = {"জানুয়ারি", "ফেব্রুয়ারি", "মার্চ", "এপ্রিল", "মে", "জুন",
                                        "জুলাই", "আগস্ট", "সেপ্টেম্বর", "অক্টোবর", "নভেম্বর", "ডিসেম্বর"};
  // QDate counts months from 1 and the tables from 0. Only the month's name follows the language;
  // the day and year keep Western digits in Bengali too.
  const QString month = QString::fromUtf8((bn ? bnNames : en)[day.month() - 1]);
  return QString::number(day.day()) + QLatin1Char(' ') + month + QLatin1Char(' ') + QString::number(day.year());
}

// Builds just the frame: a padded, empty column. Header and body appear with the first setInputs,
// since nothing can be drawn before a status is known.
AlertsConnectionCard::AlertsConnectionCard(QWidget *parent) : GlassSurface(parent) {
  setObjectName(QStringLiteral("alerts-connection-card"));
  // The language is read once here and used by every later rebuild. A card made without a parent
  // asks about itself instead.
  bn_ = isBengaliContext(parent ? parent : this);
  setFillsWidth(true);
  setBorder(ColorToken::border);
  auto *content = new QWidget;
  column_ = new QVBoxLayout(content);
  column_->setContentsMargins(20, 20, 20, 20);
  column_->setSpacing(0);
  setChild(content);
}

// Joins everything that changes which widgets exist or what their fixed texts say. A linked chat
// of user "shop" since 1735689600 gives "linked|-|shop|1735689600"; a server with alerts, no chat
// and the wait for Start gives "open|a||0". A new input that alters the layout or a fixed text
// must be added here, or the card keeps showing the old one. The busy flags and the mode are left
// out on purpose, as applyFlags sets them on living widgets.
QString AlertsConnectionCard::shapeKey(const AlertsConnectionInputs &inputs) const {
  const TelegramAlertsStatus &s = inputs.status;
  // The server's lack of support wins over a linked chat. The header's badge and the choice of
  // body in rebuild test in the same order, so the three agree.
  const QString body = !s.configured ? QStringLiteral("off") : s.connected ? QStringLiteral("linked") : QStringLiteral("open");
  return body + QLatin1Char('|') + (inputs.awaitingStart ? QLatin1Char('a') : QLatin1Char('-')) + QLatin1Char('|') +
         s.telegramUsername.value_or(QString()) + QLatin1Char('|') + QString::number(s.connectedAt.value_or(0));
}

// The only way in for new data. The inputs are stored first because the builders and applyFlags
// read them from the member, not from the argument.
void AlertsConnectionCard::setInputs(const AlertsConnectionInputs &inputs) {
  inputs_ = inputs;
  const QString shape = shapeKey(inputs);
  // The missing body covers the first call, and also a body destroyed from elsewhere while the key
  // stayed the same.
  if (shape != shape_ || !body_) {
    shape_ = shape;
    rebuild();
  }
  // Runs after a rebuild too: fresh buttons start idle and the new pill has not yet been given the
  // page's mode, so both need the current flags.
  applyFlags();
}

void AlertsConnectionCard::rebuild() {
  // The resting shadow of the page's brightness, known once the card is on the page.
  setShadows(Elevation::low(ViraroziColors::of(this).isDark() ? Brightness::dark : Brightness::light));
  // The button pressed goes with the body it sat in (Connect turns into the wait for the bot): the focus stays
  // on the card instead of passing to a channel switch further down the page, as it does while a button is busy.
  keepSettingsFocus(this);
  // Comes after the focus has been moved to the card, because clearing takes away the button that
  // may hold it. On the first build there is nothing to clear.
  clearSettingsLayout(column_);
  // The widget the constructor gave to setChild; column_ is its layout, so the new content is
  // created inside the card from the start.
  QWidget *holder = column_->parentWidget();
  auto *content = new QWidget(holder);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  column->addWidget(header(content));
  const TelegramAlertsStatus &s = inputs_.status;
  column->addWidget(!s.configured ? notConfigured(content) : s.connected ? connected(content) : notConnected(content));
  column_->addWidget(content);
  // Kept so that the next setInputs can tell that a body exists and leave it standing when the key
  // is unchanged.
  body_ = content;
}

// Lays out the icon tile, the title and the status badge in one row. The title takes all spare
// width, which pushes the badge to the far end.
QWidget *AlertsConnectionCard::header(QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(10);
  auto *tile = new TonePanel(ColorToken::accentSubtle, std::nullopt, 8, row);
  tile->setFixedSize(32, 32);
  auto *tileLine = new QHBoxLayout(tile);
  tileLine->setContentsMargins(0, 0, 0, 0);
  auto *glyph = new QLabel(tile);
  glyph->setPixmap(themedPixmap(QStringLiteral("telegram"), ColorToken::accent, 18, parent));
  glyph->setAlignment(Qt::AlignCenter);
  tileLine->addWidget(glyph);
  line->addWidget(tile);
  line->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Telegram connection"), QStringLiteral("টেলিগ্রাম সংযোগ")), kitTextTheme().titleMedium,
                                QFont::DemiBold, ColorToken::fg, row, true),
                  1);
  const TelegramAlertsStatus &s = inputs_.status;
  // Starts from the look for a server without Telegram alerts; the two branches below replace it
  // only when the server is configured.
  ColorToken fill = ColorToken::surfaceSunken, text = ColorToken::fgMuted;
  QString label = trEnBn(bn_, QStringLiteral("Unavailable"), QStringLiteral("অনুপলব্ধ"));
  if (s.configured && s.connected) {
    fill = ColorToken::successSubtle;
    text = ColorToken::successStrong;
    label = trEnBn(bn_, QStringLiteral("Connected"), QStringLiteral("সংযুক্ত"));
  } else if (s.configured) {
    fill = ColorToken::warningSubtle;
    text = ColorToken::warningStrong;
    label = trEnBn(bn_, QStringLiteral("Not connected"), QStringLiteral("সংযুক্ত নয়"));
  }
  auto *pill = new TonePanel(fill, std::nullopt, 12, row);
  pill->setObjectName(QStringLiteral("alerts-status-badge"));
  auto *pillLine = new QHBoxLayout(pill);
  pillLine->setContentsMargins(10, 3, 10, 3);
  QLabel *badge = settingsLabel(label, kitTextTheme().labelSmall, QFont::DemiBold, text, pill);
  badge->setObjectName(QStringLiteral("alerts-status-badge-text"));
  pillLine->addWidget(badge);
  line->addWidget(pill, 0, Qt::AlignVCenter);
  return row;
}

QWidget *AlertsConnectionCard::notConfigured(QWidget *parent) {
  QLabel *line = settingsLabel(trEnBn(bn_, QStringLiteral("Telegram alerts are not enabled on this server yet."),
                                      QStringLiteral("টেলিগ্রাম অ্যালার্ট এই সার্ভারে এখনো চালু হয়নি।")),
                               kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, parent, true);
  line->setObjectName(QStringLiteral("alerts-not-configured"));
  return line;
}

// Offers the Connect button and, while the page waits for the owner to press Start in the bot, a
// hint with a Refresh button. Connect remains in place during that wait, so the link can be asked
// for again.
QWidget *AlertsConnectionCard::notConnected(QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("alerts-not-connected"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Get owner alerts on Telegram for free"), QStringLiteral("টেলিগ্রামে বিনামূল্যে মালিকের অ্যালার্ট নিন")),
                                  kitTextTheme().bodyLarge, QFont::Medium, ColorToken::fg, box, true));
  column->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Sales, stock and risk alerts straight to your Telegram — no SMS cost."),
                                         QStringLiteral("বিক্রয়, স্টক ও ঝুঁকির অ্যালার্ট সরাসরি আপনার টেলিগ্রামে — কোনো SMS খরচ নেই।")),
                                  kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, box, true));
  column->addSpacing(8);
  // cardButton returns the spinner through a plain pointer reference, which a QPointer member
  // cannot bind to, hence the local variable and the copy afterwards.
  ButtonSpinner *spinner = nullptr;
  connect_ = ccd::cardButton(QStringLiteral("alerts-connect-button"), trEnBn(bn_, QStringLiteral("Connect Telegram"), QStringLiteral("টেলিগ্রাম সংযোগ করুন")),
                             QStringLiteral("send"), "filled", ColorToken::accentFg, spinner, box);
  connectSpinner_ = spinner;
  // The callback is looked up at the moment of the press, so the page may set or replace it after
  // the body was built. An unset one makes the press do nothing.
  QObject::connect(connect_, &QPushButton::clicked, this, [this] {
    if (onConnect_) onConnect_();
  });
  column->addWidget(connect_);
  // This flag is part of the shape key, so the hint appears or goes through a rebuild. Without the
  // hint no Refresh button is made for the new body.
  if (inputs_.awaitingStart) {
    column->addSpacing(12);
    auto *hint = new TonePanel(ColorToken::infoSubtle, std::nullopt, 12, box);
    hint->setObjectName(QStringLiteral("alerts-awaiting-start-hint"));
    auto *line = new QHBoxLayout(hint);
    line->setContentsMargins(12, 6, 6, 6);
    line->setSpacing(10);
    auto *glyph = new QLabel(hint);
    glyph->setPixmap(themedPixmap(QStringLiteral("info-circle"), ColorToken::info, 18, parent));
    line->addWidget(glyph, 0, Qt::AlignVCenter);
    line->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Tap Start in Telegram, then Refresh."), QStringLiteral("টেলিগ্রামে Start চাপুন, তারপর রিফ্রেশ করুন।")),
                                  kitTextTheme().bodyMedium, std::nullopt, ColorToken::fg, hint, true),
                    1);
    ButtonSpinner *refreshSpinner = nullptr;
    refresh_ = ccd::cardButton(QStringLiteral("alerts-refresh-button"), trEnBn(bn_, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")),
                               QStringLiteral("arrow-clockwise"), "text", ColorToken::accent, refreshSpinner, hint);
    refreshSpinner_ = refreshSpinner;
    QObject::connect(refresh_, &QPushButton::clicked, this, [this] {
      if (onRefresh_) onRefresh_();
    });
    line->addWidget(refresh_, 0, Qt::AlignVCenter);
    column->addWidget(hint);
  }
  return box;
}

// Shows who is linked and since when, the delivery mode and the Disconnect button. The mode pill
// is built here without the page's choice; applyFlags selects it right after.
QWidget *AlertsConnectionCard::connected(QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("alerts-connected"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const TelegramAlertsStatus &s = inputs_.status;
  // A missing and an empty username are treated alike: "shop" reads "Connected as @shop", while
  // neither leaves a bare "@" but reads "Connected as Telegram".
  const QString name = s.telegramUsername && !s.telegramUsername->isEmpty() ? QStringLiteral("@") + *s.telegramUsername : QStringLiteral("Telegram");
  auto *line = new QHBoxLayout;
  line->setSpacing(8);
  auto *glyph = new QLabel(box);
  glyph->setPixmap(themedPixmap(QStringLiteral("check-circle-fill"), ColorToken::success, 18, parent));
  line->addWidget(glyph, 0, Qt::AlignVCenter);
  QLabel *as = settingsLabel(bn_ ? name + QStringLiteral(" হিসেবে সংযুক্ত") : QStringLiteral("Connected as ") + name, kitTextTheme().bodyLarge,
                             QFont::Medium, ColorToken::fg, box, true);
  as->setObjectName(QStringLiteral("alerts-connected-as"));
  line->addWidget(as, 1);
  column->addLayout(line);
  // The whole line is left out when the server sent no usable time, so the card never shows a day
  // in 1970 for a zero.
  if (const std::optional<QString> day = formatEpochDay(s.connectedAt, bn_)) {
    QLabel *since = settingsLabel(bn_ ? *day + QStringLiteral(" থেকে সংযুক্ত") : QStringLiteral("Connected since ") + *day, kitTextTheme().bodySmall,
                                  std::nullopt, ColorToken::fgMuted, box, true);
    since->setObjectName(QStringLiteral("alerts-connected-since"));
    // 26 is the 18 px check mark plus the 8 px spacing of the row above, so this text starts under
    // the name and not under the icon.
    since->setContentsMargins(26, 2, 0, 0);
    column->addWidget(since);
  }
  column->addSpacing(16);
  QLabel *modeTitle = settingsLabel(trEnBn(bn_, QStringLiteral("Delivery mode"), QStringLiteral("ডেলিভারি মোড")), kitTextTheme().labelMedium, 600,
                                    ColorToken::fgMuted, box);
  QFont font = modeTitle->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
  modeTitle->setFont(font);
  column->addWidget(modeTitle);
  column->addSpacing(8);
  const QString both = trEnBn(bn_, QStringLiteral("Telegram + SMS"), QStringLiteral("টেলিগ্রাম + SMS"));
  const QString only = trEnBn(bn_, QStringLiteral("Telegram only (free)"), QStringLiteral("শুধু টেলিগ্রাম (ফ্রি)"));
  // The first string of each entry is the value passed to onModeChange_ and compared in
  // applyFlags; the other texts are only for display.
  mode_ = new SegmentedPill({{QStringLiteral("telegram"), only, only, std::nullopt}, {QStringLiteral("both"), both, both, std::nullopt}}, true,
                            std::nullopt, box);
  mode_->setObjectName(QStringLiteral("alerts-mode-selector"));
  // The indexes follow the order of the entries above, so a reordering there has to be repeated
  // here.
  mode_->buttons()[0]->setObjectName(QStringLiteral("alerts-mode-telegram"));
  mode_->buttons()[1]->setObjectName(QStringLiteral("alerts-mode-both"));
  // Only passes the choice on. What stays selected is settled by the next setInputs, which lets
  // the page take a refused change back.
  mode_->setOnSelected([this](const QString &value) {
    if (onModeChange_) onModeChange_(value);
  });
  column->addWidget(mode_, 0, Qt::AlignLeft);
  column->addSpacing(4);
  QLabel *note = settingsLabel(bn_ ? QStringLiteral("\"") + both + QStringLiteral("\" হলে প্রতিটি অ্যালার্ট SMS হিসেবেও যাবে (SMS ক্রেডিট খরচ হয়)।")
                                   : QStringLiteral("\"") + both + QStringLiteral("\" also sends every alert as an SMS (uses SMS credits)."),
                               kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, box, true);
  note->setObjectName(QStringLiteral("alerts-mode-note"));
  column->addWidget(note);
  column->addSpacing(16);
  ButtonSpinner *spinner = nullptr;
  disconnect_ = ccd::cardButton(QStringLiteral("alerts-disconnect-button"), trEnBn(bn_, QStringLiteral("Disconnect"), QStringLiteral("বিচ্ছিন্ন করুন")),
                                QStringLiteral("link-45deg"), "outlined", ColorToken::danger, spinner, box);
  disconnectSpinner_ = spinner;
  // The colours come from the palette handed to the function rather than being fixed here. %1 is
  // the danger colour of text and border, %2 the muted one that replaces both while the button is
  // disabled.
  bindStyleSheet(disconnect_, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 10px; background: transparent; padding: 0 16px; }"
                          "QPushButton:disabled { color: %2; border-color: %2; }")
        .arg(cssTextColor(colors, ColorToken::danger), cssColor(colors, ColorToken::fgSubtle));
  });
  QObject::connect(disconnect_, &QPushButton::clicked, this, [this] {
    if (onDisconnect_) onDisconnect_();
  });
  column->addWidget(disconnect_);
  return box;
}

void AlertsConnectionCard::applyFlags() {
  // A button busy is disabled, which would pass the focus on down the page.
  if (inputs_.connecting || inputs_.refreshing || inputs_.disconnecting) keepSettingsFocus(this);
  // Pointers to buttons of an earlier body turn null when those are destroyed, so all three calls
  // can be made whatever body is shown.
  ccd::setButtonBusy(connect_, connectSpinner_, inputs_.connecting, ColorToken::accentFg);
  ccd::setButtonBusy(refresh_, refreshSpinner_, inputs_.refreshing, ColorToken::accent);
  ccd::setButtonBusy(disconnect_, disconnectSpinner_, inputs_.disconnecting, ColorToken::danger);
  // The pill exists only in the body of a linked chat.
  if (mode_) {
    // Every value other than "both", an empty one included, is shown as Telegram only, so the pill
    // always has a valid selection.
    const QString mode = inputs_.mode == QLatin1String("both") ? QStringLiteral("both") : QStringLiteral("telegram");
    mode_->setSelected(mode);
    // Both segments are locked while a mode is being saved, so a second choice cannot overtake the
    // first.
    for (PillSegmentButton *button : mode_->buttons()) button->setEnabled(!inputs_.savingMode);
  }
}

}  // namespace tavro
