/*
 * Shows the pharmacy's compliance desk: a summary, the NCD register and two dispensing registers
 * as four tabs under one header. Five provider watches feed the tabs; a refresh only invalidates a
 * provider, and the new value comes back through its watch. The screen keeps the last summary and
 * register values, from which it works out the sample pill, the NCD actions and the redraw after a
 * language switch. Inspector mode hides the NCD actions and holds navigation; it starts with one
 * press, but ends only after a password dialog reports that the server confirmed.
 */
#include "tavrolinde_mobile/src/screens/compliance/compliance_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/compliance/dispense_register_tabs_p.h"
#include "tavrolinde_mobile/src/screens/compliance/ncd_register_tab_p.h"
#include "tavrolinde_mobile/src/screens/compliance/summary_tab_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/compliance_audit.h"
#include "tavrolinde_mobile/src/state/compliance_export.h"
#include "tavrolinde_mobile/src/state/navigation_hold.h"
#include "tavrolinde_mobile/src/state/password_check.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/password_text_field.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tavro {

namespace compliance_screen_detail {

// The key becomes the object name. The button carries an icon and no text, so the tooltip doubles
// as its accessible name; code that changes one later must change both.
QToolButton *appBarAction(const QString &key, const QString &icon, const QString &tooltip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, ColorToken::fg, parent));
  button->setIconSize({20, 20});
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// Swallows a failure of the reload: the tab shows it.
template <class T>
QCoro::Task<void> reload(ProviderContainer &container, const FutureProvider<T> &provider) {
  // The invalidation comes first so that the read waits for a new load instead of the value
  // already held. The result is dropped here, because the constructor's watches carry it to the
  // tabs.
  try {
    container.invalidate(provider);
    co_await readFuture(container, provider);
  } catch (...) {
  }
}

using ExitCheck = std::function<QCoro::Task<PasswordCheck>(QString password, std::optional<QString> code)>;

// Asks for the account password (and the authenticator code when the server wants it) and stays open,
// saying what was wrong, until the server confirms them or the person cancels.
class InspectorExitContent final : public QWidget {
 public:
  // The language is read once and kept for the dialog's life; no locale watch turns its texts
  // afterwards. The check comes in as a function, so the dialog needs no container of its own.
  InspectorExitContent(ExitCheck check, std::function<void(bool)> onClose, QWidget *parent)
      : QWidget(parent), check_(std::move(check)), onClose_(std::move(onClose)), bengali_(isBengaliContext(parent ? parent : this)) {
    setObjectName(QStringLiteral("inspector-exit-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    auto *title = new QLabel(tr(QStringLiteral("Exit inspector mode"), QStringLiteral("পরিদর্শক মোড থেকে বের হন")), this);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    auto *line = new QLabel(tr(QStringLiteral("Enter your account password. The server checks it; until then the screen stays in inspector mode."),
                               QStringLiteral("আপনার অ্যাকাউন্টের পাসওয়ার্ড দিন। সার্ভার তা যাচাই করবে; ততক্ষণ স্ক্রিন পরিদর্শক মোডেই থাকবে।")),
                            this);
    line->setWordWrap(true);
    line->setFont(kitFont(kitTextTheme().bodyMedium));
    bindTextColor(line, ColorToken::fgMuted);
    column->addWidget(line);
    PasswordTextFieldOptions passwordOptions;
    passwordOptions.labelText = tr(QStringLiteral("Password"), QStringLiteral("পাসওয়ার্ড"));
    passwordOptions.fieldKey = QStringLiteral("inspector-exit-password");
    passwordOptions.onSubmitted = [this](const QString &) { submit(); };
    password_ = new PasswordTextField(passwordOptions, this);
    column->addWidget(password_);
    // Built hidden and shown by run() once the server asks for a code. Its visibility is also what
    // submit() goes by when deciding whether to send one.
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("inspector-exit-code"));
    code_->setPlaceholderText(tr(QStringLiteral("Authenticator code"), QStringLiteral("অথেনটিকেটর কোড")));
    code_->setMaxLength(6);
    // This only advises the input method which keyboard to offer; it does not check the text, so
    // letters from a hardware keyboard still get in.
    code_->setInputMethodHints(Qt::ImhDigitsOnly);
    code_->setVisible(false);
    connect(code_, &QLineEdit::returnPressed, this, [this] { submit(); });
    column->addWidget(code_);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("inspector-exit-error"));
    // Plain text keeps a message that happens to contain markup characters from being rendered as
    // rich text.
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(error_, ColorToken::danger);
    error_->setVisible(false);
    column->addWidget(error_);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton(tr(QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
    cancel_->setObjectName(QStringLiteral("inspector-exit-cancel"));
    cancel_->setProperty("variant", QStringLiteral("text"));
    // In a QDialog an auto-default button can be pressed by Enter from another field. With that
    // off on both buttons, Enter submits only through the handlers of the password and code
    // fields.
    cancel_->setAutoDefault(false);
    submit_ = new QPushButton(tr(QStringLiteral("Exit"), QStringLiteral("বের হন")), this);
    submit_->setObjectName(QStringLiteral("inspector-exit-submit"));
    submit_->setProperty("variant", QStringLiteral("filled"));
    submit_->setAutoDefault(false);
    spinner_ = new ButtonSpinner(18, std::nullopt, submit_);
    spinner_->hide();
    buttons->addWidget(cancel_);
    buttons->addWidget(submit_);
    column->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, [this] { onClose_(false); });
    connect(submit_, &QPushButton::clicked, this, [this] { submit(); });
    // Waits for the next turn of the event loop, since the dialog is not yet on screen while its
    // constructor runs. The field is the timer's context, so nothing fires if it is destroyed
    // first.
    QTimer::singleShot(0, password_->field(), [field = password_->field()] { field->setFocus(Qt::OtherFocusReason); });
  }

 private:
  // Hides QObject::tr within this class and chooses by the language fixed at construction.
  QString tr(const QString &en, const QString &bn) const { return trEnBn(bengali_, en, bn); }

  void submit() {
    // The busy flag stops a second Enter from starting another check while one is under way, and
    // an empty password is not sent at all.
    if (busy_ || password_->text().isEmpty()) return;
    // A first attempt sends no code. After the server answers codeNeeded the field is visible, so
    // the next attempt sends its text, even when that is empty: an empty string and a missing code
    // are different answers here.
    fireAndForget(run(password_->text(), code_->isVisible() ? std::optional<QString>(code_->text()) : std::nullopt),
                  QStringLiteral("inspector-exit"));
  }

  QCoro::Task<void> run(QString password, std::optional<QString> code) {
    // Cancel stays enabled during the check, so the dialog may be gone when the answer arrives; no
    // member may be touched after the wait before this pointer is tested. Password and code are
    // taken by value because they must last across the wait.
    const QPointer<InspectorExitContent> self(this);
    setBusy(true);
    const PasswordCheck check = co_await check_(std::move(password), std::move(code));
    if (!self) co_return;
    // The fields must be enabled again before the branches below, as a disabled widget cannot take
    // the focus.
    setBusy(false);
    if (check.outcome == PasswordCheckOutcome::confirmed) {
      // Closing may destroy this widget, so nothing follows the call.
      onClose_(true);
      co_return;
    }
    // The password stays in its field, so the person types only the code. A wrong password does
    // the reverse: it is cleared and the code field is left as it was. For other outcomes both
    // fields keep their text and only the message changes.
    if (check.outcome == PasswordCheckOutcome::codeNeeded || check.outcome == PasswordCheckOutcome::wrongCode) {
      code_->setVisible(true);
      code_->clear();
      code_->setFocus(Qt::OtherFocusReason);
    } else if (check.outcome == PasswordCheckOutcome::wrongPassword) {
      password_->field()->clear();
      password_->field()->setFocus(Qt::OtherFocusReason);
    }
    error_->setText(passwordCheckText(check, bengali_) + QLatin1Char(' ') +
                    tr(QStringLiteral("Inspector mode stays on."), QStringLiteral("পরিদর্শক মোড চালু থাকছে।")));
    error_->setVisible(true);
  }

  void setBusy(bool busy) {
    busy_ = busy;
    submit_->setEnabled(!busy);
    password_->field()->setEnabled(!busy);
    code_->setEnabled(!busy);
    spinner_->setVisible(busy);
    // Centres the 18 pixel spinner at the time it is shown, when the layout has given the button
    // its size: on a button 80 by 36 it lands at 31, 9.
    if (busy) spinner_->move((submit_->width() - 18) / 2, (submit_->height() - 18) / 2);
  }

  ExitCheck check_;
  // Called with true only after the server's confirmation, and with false by Cancel.
  std::function<void(bool)> onClose_;
  bool bengali_;
  PasswordTextField *password_ = nullptr;
  QLineEdit *code_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QPushButton *submit_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  bool busy_ = false;
};

}  // namespace compliance_screen_detail

namespace csd = compliance_screen_detail;

// The banner builds itself with empty labels and leaves its visibility to the screen's
// updateActions().
InspectorBanner::InspectorBanner(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("compliance-inspector-banner"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *band = new TonePanel(ColorToken::infoSubtle, std::nullopt, 0, this);
  outer->addWidget(band);
  auto *row = new QHBoxLayout(band);
  row->setContentsMargins(16, 10, 16, 10);
  row->setSpacing(12);
  auto *shield = new QLabel(band);
  shield->setPixmap(themedIcon(QStringLiteral("shield-lock"), ColorToken::info, band).pixmap(22, 22));
  row->addWidget(shield, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  auto *title = new QLabel(band);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  bindTextColor(title, ColorToken::infoStrong);
  lines->addWidget(title);
  auto *line = new QLabel(band);
  line->setObjectName(QStringLiteral("compliance-inspector-banner-text"));
  line->setWordWrap(true);
  line->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(line, ColorToken::infoStrong);
  lines->addWidget(line);
  row->addLayout(lines, 1);
  // One function fills both labels, at once and again on a locale change, so the two moments
  // cannot show different wording.
  const auto tell = [this, title, line] {
    title->setText(trEnBn(this, QStringLiteral("Inspector mode"), QStringLiteral("পরিদর্শক মোড")));
    line->setText(trEnBn(this, QStringLiteral("Read-only regulator view. No actions available, full audit trail preserved."),
                         QStringLiteral("রিড-অনলি নিয়ন্ত্রক ভিউ। কোনো কাজ করা যাবে না, সম্পূর্ণ অডিট ট্রেইল রক্ষিত।")));
  };
  tell();
  watchLocale(this, tell);
}

// Order matters here: header, tab bar and pages exist before the watches start, because the watch
// callbacks write to the tabs, the sample pill and the header actions.
ComplianceScreen::ComplianceScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("compliance-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  const QPointer<ComplianceScreen> self(this);
  // Wraps a member coroutine as a plain callback for buttons and tabs. The weak pointer makes a
  // late call do nothing once the screen is gone, and the tag labels the task for fireAndForget.
  const auto run = [self](QCoro::Task<void> (ComplianceScreen::*operation)(), const char *tag) {
    return [self, operation, tag] {
      if (self) fireAndForget(((*self).*operation)(), QString::fromLatin1(tag));
    };
  };
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto *help = new HelpAction(QStringLiteral("compliance"), this);
  inspectorToggle_ = csd::appBarAction(QStringLiteral("compliance-inspector-toggle"), QStringLiteral("eye"),
                                       trEnBn(bn, QStringLiteral("Inspector mode"), QStringLiteral("পরিদর্শক মোড")), this);
  connect(inspectorToggle_, &QToolButton::clicked, this, run(&ComplianceScreen::toggleInspector, "compliance-inspector"));
  exportCsv_ = csd::appBarAction(QStringLiteral("ncd-export-csv"), QStringLiteral("download"),
                                 trEnBn(bn, QStringLiteral("Export CSV"), QStringLiteral("CSV রপ্তানি")), this);
  connect(exportCsv_, &QToolButton::clicked, this, run(&ComplianceScreen::exportNcdCsv, "ncd-export"));
  print_ = csd::appBarAction(QStringLiteral("ncd-print"), QStringLiteral("printer"),
                             trEnBn(bn, QStringLiteral("Print register"), QStringLiteral("নিবন্ধন প্রিন্ট")), this);
  connect(print_, &QToolButton::clicked, this, run(&ComplianceScreen::printNcdRegister, "ncd-print"));
  // English in both languages, like the audit screens it opens, so the locale watch below does not
  // retitle it.
  auto *audits = csd::appBarAction(QStringLiteral("compliance-audit-link"), QStringLiteral("clipboard"),
                                   QStringLiteral("View audit modules"), this);
  connect(audits, &QToolButton::clicked, this, [this] { push(QStringLiteral("/home/compliance/audit/mrp")); });
  auto *licenses = csd::appBarAction(QStringLiteral("compliance-licenses-link"), QStringLiteral("file-earmark-text"),
                                     trEnBn(bn, QStringLiteral("License documents"), QStringLiteral("লাইসেন্স ডকুমেন্ট")), this);
  connect(licenses, &QToolButton::clicked, this, [this] { push(QStringLiteral("/home/compliance/licenses")); });
  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("compliance-mock-pill"));
  mockPill_->setVisible(false);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Compliance"), QStringLiteral("কমপ্লায়েন্স")), QString(),
                                        {help, inspectorToggle_, exportCsv_, print_, audits, licenses, mockPill_}, nullptr, this);
  outer->addWidget(header);

  tabBar_ = new QTabBar(this);
  tabBar_->setObjectName(QStringLiteral("compliance-tabs"));
  tabBar_->setDrawBase(false);
  tabBar_->setExpanding(false);
  tabBar_->setFixedHeight(48);
  // Keys, labels and pages must keep the same order: 0 summary, 1 ncd, 2 antibiotic, 3 rx.
  // updateActions() and refreshTab() rely on these numbers too.
  const QStringList keys{QStringLiteral("summary"), QStringLiteral("ncd"), QStringLiteral("antibiotic"), QStringLiteral("rx")};
  const QStringList labels = tabLabels(bn);
  for (int i = 0; i < labels.size(); ++i) {
    tabBar_->addTab(labels[i]);
    tabBar_->setTabData(i, keys[i]);
  }
  bindStyleSheet(tabBar_, [](const ViraroziColors &colors) {
    return QStringLiteral("QTabBar { background: %3; } QTabBar::tab { padding: 8px 16px; color: %1; border: none;"
                          " border-bottom: 3px solid transparent; font-weight: 600; }"
                          " QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }")
        .arg(cssColor(colors, ColorToken::fgMuted), cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::bg));
  });
  outer->addWidget(tabBar_);
  banner_ = new InspectorBanner(this);
  banner_->setVisible(false);
  outer->addWidget(banner_);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("compliance-pages"));
  summaryTab_ = new SummaryTab(container_,
                               {run(&ComplianceScreen::refreshSummary, "compliance-refresh"),
                                run(&ComplianceScreen::refreshRecalls, "compliance-recalls"),
                                [this] { push(QStringLiteral("/home/compliance/licenses")); }},
                               pages_);
  ncdTab_ = new NcdRegisterTab(container_, run(&ComplianceScreen::refreshNcd, "compliance-refresh"), pages_);
  antibioticTab_ = new DispenseRegisterTab(DispenseRegisterKind::antibiotic,
                                           run(&ComplianceScreen::refreshAntibiotic, "compliance-refresh"), pages_);
  rxTab_ = new DispenseRegisterTab(DispenseRegisterKind::rx, run(&ComplianceScreen::refreshRx, "compliance-refresh"), pages_);
  for (QWidget *tab : std::initializer_list<QWidget *>{summaryTab_, ncdTab_, antibioticTab_, rxTab_}) {
    // Each tab scrolls by itself: it takes the page's whole height.
    tab->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    pages_->addWidget(PageBody::content(tab, pages_));
  }
  outer->addWidget(pages_, 1);
  // Connected only after the tabs are in. Adding the first tab to an empty bar already emits
  // currentChanged, which would otherwise reach onTabChange() before the pages and actions are
  // ready.
  connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) { onTabChange(index); });

  // All five load as the screen opens, whichever tab shows, and are dropped when it closes.
  watch(this, container_, complianceSummaryProvider, [this](const AsyncValue<ComplianceSummary> &value) {
    // The copy is kept for updateMock() and for the redraw after a language switch, neither of
    // which asks the provider again.
    summary_ = value;
    summaryTab_->showSummary(value);
    updateMock();
  });
  // Recalls go straight to the summary tab: no copy is kept, and they do not count towards the
  // sample pill.
  watch(this, container_, recallsProvider, [this](const AsyncValue<RecallsSnapshot> &value) { summaryTab_->showRecalls(value); });
  watch(this, container_, ncdRegisterProvider, [this](const AsyncValue<NcdRegisterSnapshot> &value) {
    ncd_ = value;
    ncdTab_->showValue(value);
    updateMock();
    // Only the NCD value needs this, since the print button is enabled by whether that register
    // has loaded.
    updateActions();
  });
  watch(this, container_, antibioticRegisterProvider, [this](const AsyncValue<AntibioticRegisterSnapshot> &value) {
    antibiotic_ = value;
    antibioticTab_->showValue(value);
    updateMock();
  });
  watch(this, container_, rxRegisterProvider, [this](const AsyncValue<RxRegisterSnapshot> &value) {
    rx_ = value;
    rxTab_->showValue(value);
    updateMock();
  });
  // Sets the starting state: on the summary tab with inspector mode off, both NCD actions and the
  // banner are hidden.
  updateActions();
  // A language switched while the page is open: its title, tabs and actions turn to it and every tab shows what
  // it holds again in it, where it was scrolled, the filters and the inspector mode kept, nothing asked again.
  watchLocale(this, [this, header, exportCsv = exportCsv_, print = print_, licenses] {
    // Read afresh, because the flag taken at construction still holds the old language.
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Compliance"), QStringLiteral("কমপ্লায়েন্স")));
    const QStringList labels = tabLabels(now);
    for (int i = 0; i < labels.size(); ++i) tabBar_->setTabText(i, labels[i]);
    const auto tip = [](QToolButton *button, const QString &text) {
      button->setToolTip(text);
      button->setAccessibleName(text);
    };
    tip(exportCsv, trEnBn(now, QStringLiteral("Export CSV"), QStringLiteral("CSV রপ্তানি")));
    tip(print, trEnBn(now, QStringLiteral("Print register"), QStringLiteral("নিবন্ধন প্রিন্ট")));
    tip(licenses, trEnBn(now, QStringLiteral("License documents"), QStringLiteral("লাইসেন্স ডকুমেন্ট")));
    // Turns the inspector button's tooltip, which depends on the mode as well as the language and
    // is therefore not among those set above.
    updateActions();
    const auto again = [](QWidget *body, const std::function<void()> &show) {
      // The position has to be read before the tab shows its value again, as that may rebuild the
      // content. The scroll area is looked up a second time afterwards instead of being kept
      // across the redraw.
      const int scrolled = scrollPlaceOf(scrollAreaOf(body));
      show();
      restoreScrollPlace(scrollAreaOf(body), scrolled);
    };
    again(summaryTab_, [this] { summaryTab_->showSummary(summary_); });
    again(ncdTab_, [this] { ncdTab_->showValue(ncd_); });
    again(antibioticTab_, [this] { antibioticTab_->showValue(antibiotic_); });
    again(rxTab_, [this] { rxTab_->showValue(rx_); });
  });
}

// Used both to create the tabs and to retitle them, so the order must match the keys and pages set
// up in the constructor.
QStringList ComplianceScreen::tabLabels(bool bn) {
  return {trEnBn(bn, QStringLiteral("Summary"), QStringLiteral("সারসংক্ষেপ")), trEnBn(bn, QStringLiteral("NCD"), QStringLiteral("এনসিডি")),
          trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")),
          trEnBn(bn, QStringLiteral("Rx"), QStringLiteral("প্রেসক্রিপশন"))};
}

// Goes through the tab bar, whose signal then drives onTabChange(); bar and page thus move
// together. QTabBar ignores an index it has no tab for.
void ComplianceScreen::selectTab(int index) { tabBar_->setCurrentIndex(index); }

void ComplianceScreen::onTabChange(int index) {
  // QTabBar reports -1 when it has no current tab; that and a repeat of the open tab change
  // nothing.
  if (index < 0 || index == selectedTab_) return;
  selectedTab_ = index;
  pages_->setCurrentIndex(index);
  updateActions();
}

// Derives the header actions and the banner from the open tab, the inspector flag, the NCD value
// and the language. Whatever changes one of these must call it afterwards, or the header keeps
// showing the old state.
void ComplianceScreen::updateActions() {
  const bool bn = isBengaliContext(this);
  // With tab 1 open and inspector mode off both buttons show; on tab 2, or on tab 1 in inspector
  // mode, both are hidden.
  const bool ncdActions = selectedTab_ == 1 && !inspector_;
  exportCsv_->setVisible(ncdActions);
  print_->setVisible(ncdActions);
  // A register not read yet must never print as an empty quarter.
  print_->setEnabled(ncdLoaded());
  banner_->setVisible(inspector_);
  const QString tooltip = inspector_ ? trEnBn(bn, QStringLiteral("Exit inspector mode"), QStringLiteral("পরিদর্শক মোড বন্ধ"))
                                     : trEnBn(bn, QStringLiteral("Inspector mode"), QStringLiteral("পরিদর্শক মোড"));
  inspectorToggle_->setToolTip(tooltip);
  inspectorToggle_->setAccessibleName(tooltip);
  inspectorToggle_->setIcon(inspector_ ? themedIcon(QStringLiteral("eye-slash"), ColorToken::info, this)
                                       : themedIcon(QStringLiteral("eye"), ColorToken::fg, this));
}

void ComplianceScreen::updateMock() {
  // Only a settled value counts: one that is reloading or has failed is ignored even if it still
  // holds sample rows. If the NCD register alone is a sample, the pill disappears during its
  // reload and returns with the next sample value.
  const auto sample = [](const auto &value) { return value.hasValue() && !value.hasError() && !value.isLoading() && value.value().isMock; };
  mockPill_->setVisible(sample(summary_) || sample(ncd_) || sample(antibiotic_) || sample(rx_));
}

// This and the four below only start a reload; the tab redraws through its watch, so a caller
// needs the task merely to know when the load has ended.
QCoro::Task<void> ComplianceScreen::refreshSummary() { return csd::reload(container_, complianceSummaryProvider); }
QCoro::Task<void> ComplianceScreen::refreshRecalls() { return csd::reload(container_, recallsProvider); }
QCoro::Task<void> ComplianceScreen::refreshNcd() { return csd::reload(container_, ncdRegisterProvider); }
QCoro::Task<void> ComplianceScreen::refreshAntibiotic() { return csd::reload(container_, antibioticRegisterProvider); }
QCoro::Task<void> ComplianceScreen::refreshRx() { return csd::reload(container_, rxRegisterProvider); }

QCoro::Task<void> ComplianceScreen::refreshTab(int index) {
  // Hands on the chosen task without being a coroutine itself. Index 0 and any number outside 1 to
  // 3 reload the summary; the recalls have their own refresh and are not asked for here.
  switch (index) {
    case 1: return refreshNcd();
    case 2: return refreshAntibiotic();
    case 3: return refreshRx();
    default: break;
  }
  return refreshSummary();
}

void ComplianceScreen::snack(const QString &text) {
  showAppSnackBarOn(this, text);
}

// The flag, the navigation hold and the header change together here, so switching the mode should
// go through this method and not through the flag alone.
void ComplianceScreen::setInspector(bool on) {
  inspector_ = on;
  const std::shared_ptr<NavigationHold> hold = container_.read(navigationHoldProvider);
  if (on) {
    // The hold is tied to the serial of the route now on top, or to 0 when there is no router or
    // no current route.
    const RouteMatch *current = router_ ? router_->current() : nullptr;
    // Its own links (the audits, the licence documents) still open above it; nothing else does.
    hold->hold(this, current ? current->serial : 0, QStringLiteral("/home/compliance"));
    // The unique connection keeps a repeated switch-on from adding a second one, which would show
    // the message twice for one refusal.
    connect(hold.get(), &NavigationHold::refused, this, &ComplianceScreen::sayHeld, Qt::UniqueConnection);
  } else {
    // The hold is a shared object that goes on living, so both the claim on it and the connection
    // to it are taken back.
    hold->release(this);
    disconnect(hold.get(), &NavigationHold::refused, this, &ComplianceScreen::sayHeld);
  }
  updateActions();
}

// Runs when the hold refuses a navigation, so that the person learns why nothing opened.
void ComplianceScreen::sayHeld() {
  const bool bn = isBengaliContext(this);
  snack(trEnBn(bn, QStringLiteral("Exit inspector mode first: its exit asks for your password."),
               QStringLiteral("আগে পরিদর্শক মোড থেকে বের হন: বের হতে আপনার পাসওয়ার্ড লাগবে।")));
}

QCoro::Task<void> ComplianceScreen::toggleInspector() {
  // Entering needs no password and takes effect at once; everything below concerns leaving.
  if (!inspector_) {
    setInspector(true);
    co_return;
  }
  const QPointer<ComplianceScreen> self(this);
  // The check captures the container and not the screen, so a password check still running does
  // not reach into a closed screen. The container itself has to outlive that check.
  ProviderContainer *container = &container_;
  csd::ExitCheck check = [container](QString password, std::optional<QString> code) {
    return checkOwnPassword(*container, std::move(password), std::move(code));
  };
  ModalContentBuilder<bool> build = [check](ModalRoute<bool> &route) -> QWidget * {
    // Both ways out of the dialog end in the route's close, whose value is what the wait below
    // receives. The route is captured by reference, so the content may call back only while its
    // route exists.
    return new csd::InspectorExitContent(check, [&route](bool confirmed) { route.close(confirmed); }, route.context());
  };
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  options.desktopMaxWidth = 420;
  const std::optional<bool> confirmed = co_await showAppModalSheet<bool>(this, std::move(build), options);
  // Only the server's yes ends the mode; a dismissed dialog, or a screen closed meanwhile, changes nothing.
  if (!self || !confirmed.value_or(false)) co_return;
  setInspector(false);
}

QList<NcdRegisterEntry> ComplianceScreen::ncdEntries() const {
  // An empty list stands both for a register without rows and for one that has not loaded; a
  // caller that must tell them apart asks ncdLoaded().
  return ncdLoaded() ? ncd_.value().entries : QList<NcdRegisterEntry>();
}

// A reload in progress counts as not loaded even when the earlier value is still held, so printing
// is off until the new one arrives.
bool ComplianceScreen::ncdLoaded() const { return ncd_.hasValue() && !ncd_.hasError() && !ncd_.isLoading(); }

QCoro::Task<void> ComplianceScreen::printNcdRegister() {
  // Repeats the button's own condition, because the value may have gone back to loading by the
  // time this runs.
  if (!ncdLoaded()) co_return;
  const QPointer<ComplianceScreen> self(this);
  const bool bn = isBengaliContext(this);
  // Filter, time, language and dialogs are all read before the first wait. After it the screen may
  // be closed, and the rest works on these locals; the shared pointer keeps the dialogs alive
  // meanwhile.
  const NcdRegisterFilter filter = container_.read(ncdRegisterFilterProvider);
  const qint64 now = container_.read(clockProvider)->nowMillis();
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  QCoro::Task<QByteArray> built = buildNcdRegisterPdf(ncdPdfLabels(bn, filter, now), ncdPdfRows(ncdEntries(), bn));
  const QByteArray pdf = co_await std::move(built);
  // Built from the same filter as the labels, so the job, and the file name below, match the
  // printed period even if the filter has changed since.
  const QString job = ncdPrintJobName(filter);
  const bool printed = co_await printPdfDocument(*dialogs, pdf, job);
  // Sharing is the fallback when printing reports false, and it is skipped if the screen has
  // closed in the meantime.
  if (printed || !self) co_return;
  co_await shareDataFile(*dialogs, pdf, job + QStringLiteral(".pdf"));
}

QCoro::Task<void> ComplianceScreen::exportNcdCsv() {
  const bool bn = isBengaliContext(this);
  const QList<NcdRegisterEntry> entries = ncdEntries();
  if (entries.isEmpty()) {
    snack(trEnBn(bn, QStringLiteral("Nothing to export"), QStringLiteral("রপ্তানির জন্য কোনো সারি নেই")));
    co_return;
  }
  // Nothing in this method waits, so it runs through in one go and needs no weak pointer before
  // the message. The outcome, whatever it is, is put into words by csvExportSavedText.
  const CsvExportOutcome outcome =
      exportCsvFile(ncdRegisterCsv(entries), QStringLiteral("ncd-register"), container_.read(clockProvider)->nowMicros());
  snack(csvExportSavedText(outcome, bn));
}

void ComplianceScreen::push(const QString &location) { pushLater(router_, location); }

ComplianceScreen::~ComplianceScreen() {
  // The hold outlives the screen, so closing in inspector mode must give it back; otherwise it
  // would go on holding navigation for a screen that is gone. This reads the container, which must
  // therefore still exist here.
  if (inspector_) container_.read(navigationHoldProvider)->release(this);
}

void ComplianceScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    // F5 reloads just the open tab and is consumed; every other key goes on to the base class.
    fireAndForget(refreshTab(selectedTab_), QStringLiteral("compliance-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
