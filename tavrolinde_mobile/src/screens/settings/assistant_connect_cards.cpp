/*
 * Builds the cards that lead an owner or admin to the shop's Claude and ChatGPT connections. The
 * base card watches the current user and the tenant settings; on a change it clears its column,
 * checks the role and asks the derived class for new content. That content reads its links through
 * link() and shows either a short notice or a text with open and copy buttons. Links are fixed
 * into the buttons when they are made, so a changed link reaches the card through a rebuild.
 */
#include "tavrolinde_mobile/src/screens/settings/assistant_connect_cards_p.h"

#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// The tile takes the text colour and the mark the background colour, so the pair stays in contrast
// when the theme swaps them. A mark of 22 in a tile of 40 leaves 9 on each side, and the title's
// stretch gives it the rest of the row.
AssistantCardHeader::AssistantCardHeader(VendorMark mark, const QString &title, const QString &markKey, QWidget *parent) : QWidget(parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  auto *tile = new TonePanel(ColorToken::fg, std::nullopt, 8, this);
  tile->setFixedSize(40, 40);
  auto *inTile = new QVBoxLayout(tile);
  inTile->setContentsMargins(0, 0, 0, 0);
  auto *icon = new VendorMarkIcon(mark, ColorToken::bg, 22, tile);
  icon->setObjectName(markKey);
  inTile->addWidget(icon, 0, Qt::AlignCenter);
  row->addWidget(tile);
  row->addWidget(settingsLabel(title, kitTextTheme().titleSmall, 600, ColorToken::fg, this, true), 1);
}

// Only subscribes and does not build. content() is pure virtual and cannot be reached while this
// constructor runs, so each derived class calls rebuild() in its own constructor, and a new card
// has to do the same.
AssistantConnectCard::AssistantConnectCard(ProviderContainer &container, const QString &name, QWidget *parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
  setObjectName(name);
  column_->setContentsMargins(0, 0, 0, 0);
  onSettingsChange(this, container_, currentUserProvider, [this] { rebuild(); });
  // Watched before the first read, so that the settings load once and stay while the card shows.
  onSettingsChange(this, container_, tenantSettingsProvider, [this] { rebuild(); });
}

// Takes a pointer to member, so one function serves every link field of the settings. Two steps
// can be empty before the field itself: the provider may have no value, and its value may hold no
// settings. A field of spaces only also counts as no link, which lets the callers test just the
// optional.
std::optional<QString> AssistantConnectCard::link(std::optional<QString> TenantSettings::*field) const {
  const AsyncValue<std::optional<TenantSettings>> settings = container_.read(tenantSettingsProvider);
  if (!settings.hasValue() || !settings.value()) return std::nullopt;
  const std::optional<QString> &value = (*settings.value()).*field;
  if (!value) return std::nullopt;
  const QString trimmed = trimText(*value);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

void AssistantConnectCard::rebuild() {
  // Must come before the clearing, while the old controls still exist.
  keepSettingsFocus(this);
  clearSettingsLayout(column_);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // No signed-in user counts as not shown. The role has to match exactly: "owner" passes, "Owner"
  // does not.
  const bool shown = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
  // Called for both outcomes, so a card that was empty comes back when the user changes to one who
  // may see it. For other users content() is not run and no link is read.
  setSettingsCardEmpty(this, !shown);
  if (!shown) return;
  column_->addWidget(content(this));
}

// The buttons arrive as children of the card's body and are moved under the row, which owns them
// from then on and deletes them with itself.
QWidget *AssistantConnectCard::buttonRow(const QList<QWidget *> &buttons, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *flow = new FlowLayout(8, 8, row);
  flow->setContentsMargins(0, 0, 0, 0);
  for (QWidget *button : buttons) {
    button->setParent(row);
    flow->addWidget(button);
  }
  return row;
}

QWidget *AssistantConnectCard::openButton(const QString &text, const QString &key, bool filled, const QString &url, QWidget *parent) {
  // The icon colour follows the button's ground: the accent's foreground on a filled button, the
  // accent itself on an outlined one.
  auto *button = new QPushButton(themedIcon(QStringLiteral("box-arrow-right"), filled ? ColorToken::accentFg : ColorToken::accent, parent), text, parent);
  button->setObjectName(key);
  button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
  // Keeps the button from becoming the one that Enter presses when the page stands in a dialog.
  button->setAutoDefault(false);
  button->setMinimumHeight(36);
  // The url is captured by value, so the button needs neither the settings nor the caller's string
  // once it is made.
  connect(button, &QPushButton::clicked, this, [this, url] { openSettingsLink(this, container_, url); });
  return button;
}

QWidget *AssistantConnectCard::copyButton(const QString &text, const QString &key, const QString &url, QWidget *parent) {
  auto *button = new QPushButton(themedIcon(QStringLiteral("clipboard"), ColorToken::accent, parent), text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("outlined"));
  button->setAutoDefault(false);
  button->setMinimumHeight(36);
  connect(button, &QPushButton::clicked, this, [this, url] {
    QGuiApplication::clipboard()->setText(url);
    // The language is read at the time of the click, not when the button was made.
    settingsSnack(this, trEnBn(isBengaliContext(this), QStringLiteral("Link copied"), QStringLiteral("লিঙ্ক কপি হয়েছে")));
  });
  return button;
}

namespace assistant_cards_detail {

// The card's one padded column: the header, 12 points, then the rest.
QVBoxLayout *cardColumn(QWidget *body, VendorMark mark, const QString &title, const QString &markKey) {
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 14, 16, 16);
  // No automatic spacing: the gaps in a card come only from the addSpacing() calls, here and in
  // the two content() functions.
  column->setSpacing(0);
  column->addWidget(new AssistantCardHeader(mark, title, markKey, body));
  column->addSpacing(12);
  return column;
}

// The notices and explanations of both cards are made here, so their style changes in one place.
QLabel *mutedText(const QString &text, QWidget *parent) {
  return settingsLabel(text, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, parent, true);
}

}  // namespace assistant_cards_detail

ClaudeConnectCard::ClaudeConnectCard(ProviderContainer &container, QWidget *parent)
    : AssistantConnectCard(container, QStringLiteral("claude-connect-card"), parent) {
  // In this constructor's body the object is already a ClaudeConnectCard, so the virtual call in
  // rebuild() finds the content() below.
  rebuild();
}

QWidget *ClaudeConnectCard::content(QWidget *parent) {
  using namespace assistant_cards_detail;
  const bool bn = isBengaliContext(parent);
  auto *body = new QWidget(parent);
  QVBoxLayout *column = cardColumn(body, VendorMark::claude, QStringLiteral("Claude"), QStringLiteral("claude-vendor-mark"));
  const std::optional<QString> connector = link(&TenantSettings::claudeConnectorUrl);
  // Without a link there is nothing to open or copy, so the card has the notice alone and no
  // buttons.
  if (!connector) {
    QLabel *soon = mutedText(trEnBn(bn, QStringLiteral("Not in Claude’s connector directory yet. You can still add it in Claude: Settings → Connectors."),
                                    QStringLiteral("এখনো Claude-এর কানেক্টর ডিরেক্টরিতে নেই। তবু Claude-এ যোগ করা যায়: Settings → Connectors।")),
                             body);
    soon->setObjectName(QStringLiteral("claude-connect-unavailable"));
    column->addWidget(soon);
  } else {
    column->addWidget(mutedText(trEnBn(bn, QStringLiteral("Ask Claude about your own shop — today’s sales, what is running out, who owes you money. Sign in with your shop login; changes stay off until you switch them on."),
                                       QStringLiteral("নিজের দোকান নিয়ে Claude-কে জিজ্ঞাসা করুন — আজকের বিক্রি, কী ফুরিয়ে আসছে, কে টাকা পাওনা। আপনার শপ লগইন দিয়ে সাইন ইন করুন; পরিবর্তন করার সুযোগ আপনি চালু না করা পর্যন্ত বন্ধ থাকে।")),
                                body));
    column->addSpacing(12);
    // Both buttons get the same trimmed link, so what is copied is what opens.
    column->addWidget(buttonRow({openButton(trEnBn(bn, QStringLiteral("Open in Claude"), QStringLiteral("Claude-এ খুলুন")), QStringLiteral("claude-connect-open"), true, *connector, body),
                                 copyButton(trEnBn(bn, QStringLiteral("Copy link"), QStringLiteral("লিঙ্ক কপি করুন")), QStringLiteral("claude-connect-copy"), *connector, body)},
                                body));
  }
  return new SettingsSectionCard(trEnBn(bn, QStringLiteral("Add to Claude"), QStringLiteral("Claude-এ যোগ করুন")), {body}, parent);
}

ChatGptConnectCard::ChatGptConnectCard(ProviderContainer &container, QWidget *parent)
    : AssistantConnectCard(container, QStringLiteral("chatgpt-connect-card"), parent) {
  // Called here and not in the base for the same reason as in ClaudeConnectCard.
  rebuild();
}

QWidget *ChatGptConnectCard::content(QWidget *parent) {
  using namespace assistant_cards_detail;
  const bool bn = isBengaliContext(parent);
  auto *body = new QWidget(parent);
  QVBoxLayout *column = cardColumn(body, VendorMark::openAi, QStringLiteral("ChatGPT"), QStringLiteral("chatgpt-vendor-mark"));
  // The two links are independent, which gives four cases: neither shows the notice, one alone
  // gives two buttons, both give four and an extra line that explains the choice.
  const std::optional<QString> app = link(&TenantSettings::chatgptAppUrl);
  const std::optional<QString> chat = link(&TenantSettings::gptPublicUrl);
  if (!app && !chat) {
    QLabel *soon = mutedText(trEnBn(bn, QStringLiteral("Your ChatGPT assistant is coming soon."), QStringLiteral("আপনার ChatGPT অ্যাসিস্ট্যান্ট শীঘ্রই আসছে।")), body);
    soon->setObjectName(QStringLiteral("chatgpt-connect-unavailable"));
    column->addWidget(soon);
  } else {
    column->addWidget(mutedText(trEnBn(bn, QStringLiteral("Ask your shop assistant read-only questions like today’s sales, low stock, or find a product. Sign in with your shop login."),
                                       QStringLiteral("আপনার শপ অ্যাসিস্ট্যান্টকে রিড-অনলি প্রশ্ন করুন — যেমন আজকের বিক্রি, কম স্টক, বা পণ্য খুঁজে দেখা। আপনার শপ লগইন দিয়ে সাইন ইন করুন।")),
                                body));
    if (app && chat) {
      column->addSpacing(8);
      QLabel *twoWays = mutedText(trEnBn(bn, QStringLiteral("Two ways in: add the app to use it inside any conversation, or open the ready-made chat. Both sign you in with your own shop login."),
                                         QStringLiteral("দুটি পথ: যেকোনো কথাবার্তার ভেতরে ব্যবহার করতে অ্যাপটি যোগ করুন, অথবা তৈরি করা চ্যাটটি খুলুন। দুটিতেই আপনি নিজের শপ লগইন দিয়ে সাইন ইন করবেন।")),
                                  body);
      twoWays->setObjectName(QStringLiteral("chatgpt-connect-two-ways"));
      column->addWidget(twoWays);
    }
    column->addSpacing(12);
    // Collected in reading order, the app before the chat. The list cannot be empty here, since at
    // least one link is present.
    QList<QWidget *> buttons;
    if (app) {
      buttons.append(openButton(trEnBn(bn, QStringLiteral("Add to ChatGPT"), QStringLiteral("ChatGPT-এ যোগ করুন")), QStringLiteral("chatgpt-app-add"), true, *app, body));
      buttons.append(copyButton(trEnBn(bn, QStringLiteral("Copy app link"), QStringLiteral("অ্যাপ লিঙ্ক কপি করুন")), QStringLiteral("chatgpt-app-copy"), *app, body));
    }
    if (chat) {
      // The chat button is filled only when there is no app, so the card has exactly one filled
      // button in each case. Its wording changes too: beside the app it says "Open the chat",
      // alone "Open in ChatGPT". The object names stay the same in both cases.
      buttons.append(openButton(app ? trEnBn(bn, QStringLiteral("Open the chat"), QStringLiteral("চ্যাটটি খুলুন")) : trEnBn(bn, QStringLiteral("Open in ChatGPT"), QStringLiteral("ChatGPT-তে খুলুন")),
                                QStringLiteral("gpt-connect-open"), !app, *chat, body));
      buttons.append(copyButton(app ? trEnBn(bn, QStringLiteral("Copy chat link"), QStringLiteral("চ্যাট লিঙ্ক কপি করুন")) : trEnBn(bn, QStringLiteral("Copy link"), QStringLiteral("লিঙ্ক কপি করুন")),
                                QStringLiteral("gpt-connect-copy"), *chat, body));
    }
    column->addWidget(buttonRow(buttons, body));
  }
  return new SettingsSectionCard(trEnBn(bn, QStringLiteral("Connect to ChatGPT"), QStringLiteral("চ্যাটজিপিটির সাথে যুক্ত করুন")), {body}, parent);
}

}  // namespace tavro
