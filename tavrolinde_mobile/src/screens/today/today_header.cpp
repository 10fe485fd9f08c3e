/*
 * Builds the top of the landing page and the row of quick actions below it. TodayHeader is
 * passive: its constructor lays the widgets out once, and showFigures fills them from the values
 * its caller passes. TodayBranchSwitcher and TodayQuickActions instead watch providers and the
 * locale and rebuild themselves in refresh. A branch picked in the switcher goes to
 * todayBranchFilterProvider, which the switcher also watches, so its own choice comes back the
 * same way as one made elsewhere.
 */
#include "tavrolinde_mobile/src/screens/today/today_header.h"
#include "tavrolinde_mobile/src/screens/today/today_header_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace today_header_detail {

// Cuts by grapheme rather than by QChar, so a letter keeps its combining marks: "e" followed by a
// combining accent is two code units and comes back whole. Blank text gives an empty string, which
// tells todayAvatarLetter to try its next source.
QString firstGrapheme(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return QString();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
  const qsizetype end = finder.toNextBoundary();
  // toNextBoundary gives -1 when it finds no boundary; one code unit is then taken, so text that
  // is not blank never yields an empty letter.
  return trimmed.left(end > 0 ? end : 1);
}

// Children left to right, wrapped onto as many lines as the width needs.
class WrapRow final : public QWidget {
 public:
  explicit WrapRow(QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  // The order of the calls is the order from left to right. Nothing is placed here: that happens
  // when the row is resized, so a child added to a row that keeps its size needs relayout as well.
  void add(QWidget *child) {
    child->setParent(this);
    items_.append(child);
    updateGeometry();
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return layoutAt(width, false); }
  // The width of one unwrapped line, with a gap counted after each visible child, the last too:
  // two buttons of 100 and 120 ask for 236. With no visible child the height is asked for at width
  // 1 instead of 0.
  QSize sizeHint() const override {
    int width = 0;
    for (QWidget *item : items_) {
      if (!item->isHidden()) width += item->sizeHint().width() + kGap;
    }
    return {width, heightForWidth(std::max(width, 1))};
  }
  QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }
  void relayout() {
    updateGeometry();
    layoutAt(width(), true);
  }

 protected:
  void resizeEvent(QResizeEvent *) override { layoutAt(width(), true); }

 private:
  static constexpr int kGap = 8;
  // One pass serves both for measuring (place false, nothing moves) and for placing, so the height
  // reported and the lines laid out agree. With three children of 100 by 40 and a width of 220,
  // the second fits (108 + 100 = 208), the third does not (216 + 100 = 316) and starts a line at y
  // 48; the result is 88.
  int layoutAt(int width, bool place) const {
    int x = 0, y = 0, line = 0;
    for (QWidget *item : items_) {
      if (item->isHidden()) continue;
      const QSize size = item->sizeHint();
      // Without x > 0, a child wider than the whole row would leave an empty line above itself and
      // be pushed down by a gap.
      if (x > 0 && x + size.width() > width) {
        x = 0;
        y += line + kGap;
        line = 0;
      }
      // A child is narrowed to the row's width at most, and never below 1 pixel, while x still
      // advances by its full hint, so the lines break alike in both modes.
      if (place) item->setGeometry(x, y, std::min(size.width(), std::max(width, 1)), size.height());
      x += size.width() + kGap;
      line = std::max(line, size.height());
    }
    return y + line;
  }
  QList<QWidget *> items_;
};

QPushButton *quickAction(const char *key, const QString &icon, const QString &text, bool tonal, QWidget *parent) {
  auto *button = new QPushButton(themedIcon(icon, tonal ? ColorToken::accentStrong : ColorToken::accent, parent), text, parent);
  button->setObjectName(QString::fromLatin1(key));
  if (tonal) {
    // The accent on its subtle tint: first among the actions, without the weight of a filled button.
    bindStyleSheet(button, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; border-radius: 8px; padding: 0px 16px; "
                            "font-weight: 600; }")
          .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong));
    });
  } else {
    button->setProperty("variant", QStringLiteral("outlined"));
  }
  button->setAutoDefault(false);
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(40);
  return button;
}

}  // namespace today_header_detail

namespace thd = today_header_detail;

// The name is tested first, so the hour counts only for an account without a usable one. Hour 11
// is still morning, 12 and 16 are afternoon, 17 is evening, and the hours after midnight count as
// morning.
QString todayGreeting(int localHour, const QString &name, bool bengali) {
  const QString trimmed = name.trimmed();
  // An account the shop never named can carry its role's code as its name ("owner"): that is no one's name.
  static const QStringList roleCodes{QStringLiteral("owner"),      QStringLiteral("admin"),      QStringLiteral("manager"),
                                     QStringLiteral("regional_manager"), QStringLiteral("pharmacist"), QStringLiteral("supervisor"),
                                     QStringLiteral("cashier"),    QStringLiteral("viewer")};
  // The match is exact and case-sensitive: "owner" falls through to the hour, while "Owner" is
  // greeted as a name.
  if (!trimmed.isEmpty() && !roleCodes.contains(trimmed)) return trEnBn(bengali, QStringLiteral("Welcome back, "), QStringLiteral("আবার স্বাগতম, ")) + trimmed;
  if (localHour < 12) return trEnBn(bengali, QStringLiteral("Good morning"), QStringLiteral("শুভ সকাল"));
  if (localHour < 17) return trEnBn(bengali, QStringLiteral("Good afternoon"), QStringLiteral("শুভ দুপুর"));
  return trEnBn(bengali, QStringLiteral("Good evening"), QStringLiteral("শুভ সন্ধ্যা"));
}

// A source of spaces only counts as missing, so the search goes on to the next. The "T" is for the
// case where all three are blank, so the avatar is never empty.
QString todayAvatarLetter(const QString &name, const QString &email, const QString &brand) {
  for (const QString &source : {name, email, brand}) {
    const QString letter = thd::firstGrapheme(source);
    if (!letter.isEmpty()) return letter.toUpper();
  }
  return QStringLiteral("T");
}

ConnectionStatus todayConnectionStatus(const AsyncValue<SiteConfig> &config, const AsyncValue<TodayMetrics> &metrics) {
  const bool metricsLoaded = metrics.hasValue() && !metrics.hasError();
  // Only the built-in sample figures are mock data: a shop configuration that could not be read (a cashier may
  // not read it) leaves the figures the server's own.
  Q_UNUSED(config);
  if (metricsLoaded && metrics.value().isMock) return ConnectionStatus::mock;
  if (metricsLoaded && metrics.value().isCached) return ConnectionStatus::cached;
  return ConnectionStatus::online;
}

// Loading is tested before the value, so a configuration being read again shows the brand until it
// is done, even if an earlier value is still held.
QString todayTitle(const AsyncValue<SiteConfig> &config, const QString &brand) {
  if (config.isLoading() || config.hasError() || !config.hasValue()) return brand;
  return businessNameOrBrand(config.value().businessName, brand);
}

TodayBranchSwitcher::TodayBranchSwitcher(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("today-branch-switcher-row"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto *icon = new QLabel(this);
  icon->setPixmap(themedPixmap(QStringLiteral("shop"), ColorToken::fgMuted, 18, parent ? parent : this));
  row->addWidget(icon);
  combo_ = new QComboBox(this);
  combo_->setObjectName(QStringLiteral("today-branch-switcher"));
  combo_->setPlaceholderText(trEnBn(this, QStringLiteral("Branch"), QStringLiteral("শাখা")));
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  combo_->setMaximumWidth(280);
  combo_->setMinimumContentsLength(12);
  // activated comes from the user's choice, not from setCurrentIndex, so the refill in refresh
  // does not write the filter back; filling_ guards the same rule a second time. The "All
  // branches" row carries a null QVariant and so clears the filter to nullopt; the other rows
  // store their branch id.
  connect(combo_, &QComboBox::activated, this, [this](int index) {
    if (filling_ || index < 0) return;
    const QVariant value = combo_->itemData(index);
    container_.set(todayBranchFilterProvider, value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
  });
  row->addWidget(combo_);
  row->addStretch(1);
  watch(this, container_, branchesListProvider(BranchesQuery{false, 50}), [this](const auto &) { refresh(); });
  watch(this, container_, todayBranchFilterProvider, [this](const auto &) { refresh(); });
  watchLocale(this, [this] { refresh(); });
  refresh();
}

void TodayBranchSwitcher::refresh() {
  // The query has to equal the one watched in the constructor, so that the list read here is the
  // one whose changes bring refresh.
  const AsyncValue<BranchesSnapshot> list = container_.read(branchesListProvider(BranchesQuery{false, 50}));
  QList<Branch> active;
  // A list that failed or has no value yet leaves active empty, and the row hides just as it does
  // for a single branch.
  if (list.hasValue() && !list.hasError()) {
    for (const Branch &branch : list.value().branches) {
      if (branch.isActive) active.append(branch);
    }
  }
  setVisible(active.size() >= 2);
  if (active.size() < 2) return;
  const std::optional<QString> chosen = container_.read(todayBranchFilterProvider);
  filling_ = true;
  combo_->clear();
  combo_->addItem(trEnBn(this, QStringLiteral("All branches"), QStringLiteral("সব শাখা")), QVariant());
  int selected = 0;
  const QFontMetrics metrics(combo_->font());
  for (const Branch &branch : active) {
    // The name is cut to 240 pixels, under the combo's maximum width of 280, and the tooltip holds
    // it in full. The id, not the text, is what the activated handler reads, so branches of the
    // same name stay apart.
    combo_->addItem(metrics.elidedText(branch.name, Qt::ElideRight, 240), branch.id);
    combo_->setItemData(combo_->count() - 1, branch.name, Qt::ToolTipRole);
    if (chosen && *chosen == branch.id) selected = combo_->count() - 1;
  }
  combo_->setCurrentIndex(selected);
  filling_ = false;
}

// The constructor only builds: title, date, greeting and avatar stay blank and the shift line
// hidden until the first showFigures. An empty refresh callback is allowed and leaves the button
// without effect.
TodayHeader::TodayHeader(ProviderContainer &container, Router *router, std::function<void()> refresh, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("today-header"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 4);
  column->setSpacing(10);

  auto *top = new QHBoxLayout;
  top->setSpacing(12);
  avatar_ = new QLabel(this);
  avatar_->setObjectName(QStringLiteral("today-avatar"));
  avatar_->setFixedSize(44, 44);
  avatar_->setAlignment(Qt::AlignCenter);
  avatar_->setTextFormat(Qt::PlainText);
  avatar_->setFont(kitFont(kitTextTheme().titleMedium, 700));
  bindStyleSheet(avatar_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentFg));
  });
  top->addWidget(avatar_, 0, Qt::AlignVCenter);
  auto *names = new QVBoxLayout;
  names->setSpacing(2);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("today-business-name"));
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(kitFont(kitTextTheme().titleMedium, 700));
  title_->setMinimumWidth(40);
  // Ignored lets the layout give the label whatever width is left, so a long business name is cut
  // rather than widening the header; showFigures puts it in the tooltip in full.
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bindTextColor(title_, ColorToken::fg);
  names->addWidget(title_);
  date_ = new QLabel(this);
  date_->setObjectName(QStringLiteral("today-date"));
  date_->setTextFormat(Qt::PlainText);
  date_->setFont(kitFont(kitTextTheme().bodySmall));
  date_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A long weekday and month in Bengali take a second line in a narrow window rather than lose their end.
  date_->setWordWrap(true);
  bindTextColor(date_, ColorToken::fgMuted);
  names->addWidget(date_);
  top->addLayout(names, 1);
  pill_ = new StatusPill(ConnectionStatus::online, this);
  pill_->setObjectName(QStringLiteral("today-status-pill"));
  top->addWidget(pill_, 0, Qt::AlignVCenter);
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("today-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fgMuted, this));
  reload->setIconSize({20, 20});
  reload->setAutoRaise(true);
  reload->setCursor(Qt::PointingHandCursor);
  // The header may be made before its page joins the window: the tooltip is told again in the language the
  // button ends up in, and on every switch.
  const auto tellReload = [reload] {
    reload->setToolTip(trEnBn(reload, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    reload->setAccessibleName(reload->toolTip());
  };
  tellReload();
  watchLocale(reload, tellReload);
  connect(reload, &QToolButton::clicked, this, [refresh = std::move(refresh)] {
    if (refresh) refresh();
  });
  top->addWidget(reload, 0, Qt::AlignVCenter);
  top->addWidget(new HelpAction(QStringLiteral("getting-started"), this), 0, Qt::AlignVCenter);
  column->addLayout(top);

  greeting_ = new QLabel(this);
  greeting_->setObjectName(QStringLiteral("today-greeting"));
  greeting_->setTextFormat(Qt::PlainText);
  greeting_->setWordWrap(true);
  greeting_->setFont(kitFont(kitTextTheme().headlineSmall, 700));
  bindTextColor(greeting_, ColorToken::fg);
  column->addWidget(greeting_);
  column->addWidget(new TodayBranchSwitcher(container_, this));
  shift_ = new QPushButton(this);
  shift_->setObjectName(QStringLiteral("today-shift-status"));
  shift_->setProperty("variant", QStringLiteral("text"));
  shift_->setAutoDefault(false);
  shift_->setCursor(Qt::PointingHandCursor);
  shift_->setLayoutDirection(Qt::RightToLeft);  // the chevron after the text
  shift_->setVisible(false);
  connect(shift_, &QPushButton::clicked, this, [this] {
    // router_ is a QPointer, which turns null when the router is destroyed, so a click after that
    // does nothing.
    if (router_) goLater(router_, router_->locationFor(QStringLiteral("shift")));
  });
  // Qt mirrors a plain AlignLeft by the widget's own direction, and this button is set right to
  // left for its chevron; AlignAbsolute keeps it at the left edge all the same.
  column->addWidget(shift_, 0, Qt::AlignLeft | Qt::AlignAbsolute);
}

// To be called again when one of its inputs changes, and after a language switch too: these texts
// are made in the language and at the time of the call, and the header watches neither for them.
void TodayHeader::showFigures(const AsyncValue<SiteConfig> &config, const SessionState &session, const AsyncValue<TodayMetrics> &metrics) {
  const bool bn = isBengaliContext(this);
  const QString brand = container_.read(brandNameProvider);
  // Points into session and so is good for this call only. It stays null when no one is signed in;
  // the avatar then takes the brand's letter and the greeting goes by the hour.
  const SessionUser *user = nullptr;
  if (const auto *signedIn = std::get_if<SessionSignedIn>(&session)) user = &signedIn->user;
  avatar_->setText(user ? todayAvatarLetter(user->name, user->email, brand) : todayAvatarLetter(QString(), QString(), brand));
  const QString title = todayTitle(config, brand);
  title_->setText(title);
  title_->setToolTip(title);
  QLocale locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  // Read once, so that the date and the greeting go by the same moment. Dhaka is six hours ahead
  // of UTC: at 20:00 UTC the header shows the next day's date, and the hour passed to
  // todayGreeting is 2, a morning.
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  // The figures below are the shop's Dhaka day: the date above them is that day, wherever the machine's clock is set.
  date_->setText(formatDhakaDate(now, {.locale = locale, .pattern = QStringLiteral("yMMMMEEEEd")}));
  pill_->setStatus(todayConnectionStatus(config, metrics));
  greeting_->setText(todayGreeting(dhakaWallClock(now).time().hour(), user ? user->name : QString(), bn));
  // Without loaded metrics the shift line is hidden, since "No shift open" would then be a claim
  // that no figure backs.
  const bool loaded = metrics.hasValue() && !metrics.hasError();
  shift_->setVisible(loaded);
  if (loaded) {
    const bool open = metrics.value().shiftOpen;
    // A state and what the shift page offers in it: "Open shift" alone read as a command while one was open.
    shift_->setText(open ? trEnBn(bn, QStringLiteral("Shift open · View or close"), QStringLiteral("শিফট চালু · দেখুন বা বন্ধ করুন"))
                         : trEnBn(bn, QStringLiteral("No shift open · Open one"), QStringLiteral("কোনো শিফট চালু নেই · একটি খুলুন")));
    const ColorToken tone = open ? ColorToken::success : ColorToken::fgMuted;
    shift_->setIcon(themedIcon(QStringLiteral("chevron-right"), tone, this));
    bindButtonTextColor(shift_, tone);
    shift_->setProperty("tone", open ? QStringLiteral("success") : QStringLiteral("muted"));
  }
}

TodayQuickActions::TodayQuickActions(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("today-quick-actions"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 8, 16, 4);
  watch(this, container_, canProvider(QStringLiteral("inventory.manage")), [this](bool) { refresh(); });
  watch(this, container_, currentUserProvider, [this](const auto &) { refresh(); });
  watchLocale(this, [this] { refresh(); });
  refresh();
}

void TodayQuickActions::refresh() {
  const bool bn = isBengaliContext(this);
  // Has to run before the new row is made: that one is a direct child as well and would be hidden
  // and deleted with the old.
  for (QWidget *old : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    // Gone from view now; deleted once the event that rebuilt the row is over.
    old->hide();
    old->deleteLater();
  }
  auto *row = new thd::WrapRow(this);
  row->setObjectName(QStringLiteral("today-quick-row"));
  const QPointer<Router> router = router_;
  // go and push return closures that keep the bare pointer until the click, so they are to be
  // given string literals. Each holds its own QPointer copy and does nothing once the router is
  // gone.
  const auto go = [router](const char *location) {
    return [router, location] {
      if (router) goLater(router, QString::fromLatin1(location));
    };
  };
  const auto push = [router](const char *location) {
    return [router, location] {
      if (router) pushLater(router, QString::fromLatin1(location));
    };
  };
  QPushButton *sale = thd::quickAction("today-quick-new-sale", QStringLiteral("cart3"),
                                       trEnBn(bn, QStringLiteral("New sale"), QStringLiteral("নতুন বিক্রি")), true, row);
  // The row is the context object, so these connections end with it when a later refresh deletes
  // it.
  connect(sale, &QPushButton::clicked, row, go("/home/pos"));
  row->add(sale);
  if (container_.read(canProvider(QStringLiteral("inventory.manage")))) {
    QPushButton *add = thd::quickAction("today-quick-add-product", QStringLiteral("plus-lg"),
                                        trEnBn(bn, QStringLiteral("Add product"), QStringLiteral("পণ্য যোগ করুন")), false, row);
    connect(add, &QPushButton::clicked, row, push("/home/inventory/products/new"));
    row->add(add);
    QPushButton *receive = thd::quickAction("today-quick-receive", QStringLiteral("box-arrow-left"),
                                            trEnBn(bn, QStringLiteral("Receive stock"), QStringLiteral("স্টক গ্রহণ")), false, row);
    connect(receive, &QPushButton::clicked, row, push("/home/inventory/receive"));
    row->add(receive);
  }
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // This button goes by the role code, matched exactly, and not by a permission; with no signed-in
  // user it is left out.
  if (user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"))) {
    QPushButton *expense = thd::quickAction("today-quick-expense", QStringLiteral("receipt-cutoff"),
                                            trEnBn(bn, QStringLiteral("Add expense"), QStringLiteral("খরচ যোগ করুন")), false, row);
    connect(expense, &QPushButton::clicked, row, push("/home/expenses"));
    row->add(expense);
  }
  layout()->addWidget(row);
}

}  // namespace tavro
