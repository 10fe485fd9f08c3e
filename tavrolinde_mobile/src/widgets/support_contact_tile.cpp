/*
 * Shows a focusable row for the support desk and, when it is activated, a sheet with a button for
 * each published channel. The watched provider fills the stored contact, which decides both
 * whether the row is visible and whether openSheet does anything. Mouse, keyboard and screen
 * reader all end in openSheet, which copies the contact, the language and the launcher into a
 * coroutine, so the open sheet does not depend on the row. A channel's click goes through
 * supportLaunch, which closes the sheet or reports the failure.
 */
#include "tavrolinde_mobile/src/widgets/support_contact_tile.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/support_contact.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

// Only the presence of a number counts here; its text is not examined.
bool supportContactReachable(const SupportContact &contact) { return contact.phone || contact.whatsapp; }

QUrl supportCallLink(const QString &phone) { return QUrl(QStringLiteral("tel:") + phone); }

// Tries the Bangladeshi form first and falls back to the bare digits when normalizeBdPhone gives
// none. In the fallback "+1 (555) 010-0199" becomes 15550100199, appended to the chat link's base.
std::optional<QUrl> supportWhatsAppLink(const QString &whatsapp) {
  QString digits = normalizeBdPhone(QStringView(whatsapp)).value_or(QString());
  if (digits.isEmpty()) {
    for (const QChar ch : whatsapp) {
      // Compares with ASCII 0 to 9 instead of using QChar::isDigit, which also accepts digits of
      // other scripts, such as Bengali ones, that would then end up in the link.
      if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits.append(ch);
    }
  }
  if (digits.isEmpty()) return std::nullopt;
  return QUrl(QString::fromLatin1(kWhatsAppChatLinkBase) + digits);
}

namespace {

// One channel: the icon, the label and the number, which always reads left to right at the end.
QPushButton *supportChannelButton(const QString &key, const QString &icon, const QString &label, const QString &value,
                                  QWidget *parent) {
  auto *button = new QPushButton(parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("outlined"));
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(52);
  // The button has no text of its own, only child labels, so a screen reader needs the label and
  // the number given here.
  button->setAccessibleName(label + QStringLiteral(" ") + value);
  auto *row = new QHBoxLayout(button);
  row->setContentsMargins(14, 0, 14, 0);
  row->setSpacing(10);
  auto *glyph = new QLabel(button);
  glyph->setPixmap(themedPixmap(icon, ColorToken::accent, 18, parent));
  row->addWidget(glyph);
  auto *name = new QLabel(label, button);
  name->setFont(kitFont(kitTextTheme().bodyLarge, 600));
  bindTextColor(name, ColorToken::fg);
  row->addWidget(name);
  auto *number = new QLabel(value, button);
  number->setObjectName(key + QStringLiteral("-value"));
  // The number comes from the contact's data, and plain text keeps QLabel from reading any of it
  // as markup.
  number->setTextFormat(Qt::PlainText);
  number->setLayoutDirection(Qt::LeftToRight);
  number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  number->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(number, ColorToken::fgMuted);
  row->addWidget(number, 1);
  // The labels cover the button, so they must let mouse events through for it to be hovered and
  // clicked as one surface.
  for (QLabel *part : {glyph, name, number}) part->setAttribute(Qt::WA_TransparentForMouseEvents);
  return button;
}

// Opens `link` outside the program; closes the sheet when it opened, else tells so and keeps the sheet.
void supportLaunch(QWidget *sheet, ModalRoute<bool> &route, UrlLauncher *launcher, const QUrl &link, bool bengali) {
  // Both pointers are taken before the launch, because the sheet may be gone by the time it
  // returns. After that, the sheet's pointer tells whether the route may still be used.
  QPointer<QWidget> host(sheet->window());
  QPointer<QWidget> shown(sheet);
  bool opened = false;
  // A missing launcher, a refused link and an exception all count as not opened. Nothing thrown
  // here leaves the click handler, as Qt does not support exceptions passing through its signal
  // delivery.
  try {
    opened = launcher && launcher->launch(link);
  } catch (...) {
    opened = false;
  }
  if (!shown) return;
  if (opened) {
    route.dismiss();
    return;
  }
  showAppSnackBarOn(host, trEnBn(bengali, QStringLiteral("Could not open"), QStringLiteral("খোলা যায়নি")));
}

}  // namespace

// Builds the row, gives it its texts and only then starts watching the contact. The two labels are
// created in the initialiser list because retranslate writes to them.
SupportContactTile::SupportContactTile(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), title_(new QLabel(this)), line_(new QLabel(this)) {
  // A screen reader hears a button that opens the support desk's ways, as a click or an activate key does.
  announceAsButton(this, [this] { openSheet(); });
  setObjectName(QStringLiteral("support-contact-tile"));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(56);
  auto *icon = new QLabel(this);
  icon->setFixedSize(38, 38);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(themedPixmap(QStringLiteral("headset"), ColorToken::accent, 20, this));
  title_->setObjectName(QStringLiteral("support-contact-title"));
  title_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  bindTextColor(title_, ColorToken::fg);
  line_->setObjectName(QStringLiteral("support-contact-line"));
  line_->setFont(kitFont(kitTextTheme().bodySmall));
  line_->setWordWrap(true);
  bindTextColor(line_, ColorToken::fgMuted);
  auto *trailing = new QLabel(this);
  trailing->setPixmap(themedPixmap(QStringLiteral("chevron-right"), ColorToken::fgMuted, 16, this));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(12);
  row->addWidget(icon);
  auto *column = new QVBoxLayout();
  column->setSpacing(2);
  column->addWidget(title_);
  column->addWidget(line_);
  row->addLayout(column, 1);
  row->addWidget(trailing);
  // paintEvent reads the colours afresh on each paint, so a repaint is all that a theme change
  // needs for the frame.
  repaintOnThemeChange(this);
  retranslate();
  watchLocale(this, [this] { retranslate(); });
  // Hidden before the watch begins, so the row does not appear until a usable contact has arrived.
  setVisible(false);
  watch(this, container_, supportContactProvider, [this](const AsyncValue<SupportContact> &value) {
    // The stored contact is dropped on each state and set again only from a value that is not
    // loading. A reload therefore hides the row and makes openSheet do nothing until the answer
    // comes, even if the state still carries the former value.
    contact_.reset();
    if (value.hasValue() && !value.isLoading()) contact_ = value.value();
    setVisible(contact_ && supportContactReachable(*contact_));
  });
}

// Static, so the sheet can use the same title without holding on to a row that may be destroyed
// while it is open.
QString SupportContactTile::titleText(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Talk to a human"), QStringLiteral("মানুষের সাথে কথা বলুন"));
}

QString SupportContactTile::lineText(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Stuck after hours? Call or message the support desk."),
                QStringLiteral("অফিস সময়ের পরে আটকে গেছেন? সাপোর্ট ডেস্কে কল বা মেসেজ করুন।"));
}

// Updates the visible and the accessible texts together, so a screen reader follows a change of
// language as well. A sheet that is already open keeps the language it was opened with.
void SupportContactTile::retranslate() {
  const bool bengali = isBengaliContext(this);
  title_->setText(titleText(bengali));
  line_->setText(lineText(bengali));
  setAccessibleName(titleText(bengali));
  setAccessibleDescription(lineText(bengali));
}

void SupportContactTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  // QWidget repaints a focusable widget when it gains or loses focus, so the ring's colour needs
  // no handler of its own.
  painter.setPen(QPen(colors.get(hasFocus() ? ColorToken::focusRing : ColorToken::border), 1.2));
  painter.setBrush(colors.get(ColorToken::surface));
  // The inset of 0.6 is half the pen's width of 1.2. In a row 100 wide the outline is centred on
  // 0.6 and 99.4 and so covers 0 to 100 without being clipped.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 12, 12);
}

// Acts on release and only inside the row, so a press can be called off by dragging away before
// letting go.
void SupportContactTile::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openSheet();
}

void SupportContactTile::keyPressEvent(QKeyEvent *event) {
  // Key_Return is the main key and Key_Enter the one on the keypad. Other keys go to QWidget,
  // which leaves them unaccepted, so a parent can handle them.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    openSheet();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Checks the contact again because the method is public and can be called while the row is hidden.
void SupportContactTile::openSheet() {
  if (!contact_ || !supportContactReachable(*contact_)) return;
  const bool bengali = isBengaliContext(this);
  // The coroutine's lambda captures nothing and takes everything as parameters. Parameters are
  // copied into the coroutine's frame, whereas captures would die with the lambda object at the
  // end of this statement while the sheet is still open.
  fireAndForget(
      [](QWidget *context, SupportContact contact, bool bn, std::shared_ptr<UrlLauncher> launcher) -> QCoro::Task<void> {
        // A named builder: g++ 12 destroys a lambda temporary inside a co_await expression twice.
        ModalContentBuilder<bool> builder = [contact, bn, launcher](ModalRoute<bool> &route) {
          auto *panel = new QWidget(route.context());
          panel->setObjectName(QStringLiteral("support-contact-sheet"));
          auto *column = new QVBoxLayout(panel);
          column->setContentsMargins(24, 20, 24, 20);
          column->setSpacing(12);
          auto *title = new QLabel(SupportContactTile::titleText(bn), panel);
          QFont titleFont = kitFont(kitTextTheme().titleLarge, 700);
          titleFont.setPixelSize(18);
          title->setFont(titleFont);
          bindTextColor(title, ColorToken::fg);
          column->addWidget(title);
          // A button is made only for a number that exists: a contact with just a phone gives a
          // sheet with the call button alone. The check in openSheet ensures at least one.
          if (contact.phone) {
            QPushButton *call = supportChannelButton(QStringLiteral("support-call"), QStringLiteral("telephone"),
                                                     trEnBn(bn, QStringLiteral("Call"), QStringLiteral("কল করুন")), *contact.phone, panel);
            // The panel is the connection's context, so the handler ends with it. The route is
            // held by reference and must live as long as the panel does. The shared launcher is
            // copied, so it stays alive for the click.
            QObject::connect(call, &QPushButton::clicked, panel, [panel, &route, launcher, link = supportCallLink(*contact.phone), bn] {
              supportLaunch(panel, route, launcher.get(), link, bn);
            });
            column->addWidget(call);
          }
          if (contact.whatsapp) {
            QPushButton *chat = supportChannelButton(QStringLiteral("support-whatsapp"), QStringLiteral("whatsapp"),
                                                     trEnBn(bn, QStringLiteral("WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপ")), *contact.whatsapp, panel);
            QObject::connect(chat, &QPushButton::clicked, panel, [panel, &route, launcher, link = supportWhatsAppLink(*contact.whatsapp), bn] {
              if (link) supportLaunch(panel, route, launcher.get(), *link, bn);
            });
            column->addWidget(chat);
          }
          // The hours are looked up in the sheet's language, and without them the whole row is
          // left out, its prefix included.
          if (const std::optional<QString> hours = contact.hoursFor(bn ? QStringLiteral("bn") : QStringLiteral("en"))) {
            auto *hoursRow = new QWidget(panel);
            hoursRow->setObjectName(QStringLiteral("support-hours"));
            auto *row = new QHBoxLayout(hoursRow);
            row->setContentsMargins(2, 4, 0, 0);
            row->setSpacing(8);
            auto *clock = new QLabel(hoursRow);
            clock->setPixmap(themedPixmap(QStringLiteral("clock"), ColorToken::fgMuted, 14, panel));
            row->addWidget(clock, 0, Qt::AlignTop);
            auto *prefix = new QLabel(trEnBn(bn, QStringLiteral("Hours"), QStringLiteral("সময়")) + QStringLiteral(": "), hoursRow);
            prefix->setFont(kitFont(kitTextTheme().bodySmall, 600));
            bindTextColor(prefix, ColorToken::fgMuted);
            row->addWidget(prefix, 0, Qt::AlignTop);
            auto *text = new QLabel(*hours, hoursRow);
            text->setObjectName(QStringLiteral("support-hours-text"));
            text->setTextFormat(Qt::PlainText);
            text->setWordWrap(true);
            text->setFont(kitFont(kitTextTheme().bodySmall));
            bindTextColor(text, ColorToken::fgMuted);
            row->addWidget(text, 1);
            column->addWidget(hoursRow);
          }
          return panel;
        };
        AppModalSheetOptions options;
        options.scrollableContent = true;
        // The result is not used: the sheet is opened for its buttons, which act by themselves.
        co_await showAppModalSheet<bool>(context, std::move(builder), options);
      }(this, *contact_, bengali, container_.read(urlLauncherProvider)),
      QStringLiteral("support contact sheet"));
}

}  // namespace tavro
