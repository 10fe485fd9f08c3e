/*
 * Turns the container's state into the button at the head of the sidebar and, from a click on it,
 * into a popup whose entries navigate or end the session. State flows one way: a watched provider,
 * a language change or a new width leads to rebuild(), which reads the texts afresh and replaces
 * the whole button rather than patching it. A click goes through openMenu() to handle(), and
 * signing out continues in a coroutine that can outlast the widget. That coroutine keeps a plain
 * pointer to the container, so the container has to outlive both.
 */
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header_p.h"

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/sign_out_notice.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/navigation_hold.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/one_line_label.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>

namespace tavro {

// The cut comes before the upper-casing, so "dhaka" gives "D". Empty text gives an empty string,
// and if the finder reports no boundary (-1) the whole text is used.
QString firstGraphemeUpper(const QString &text) {
  if (text.isEmpty()) return QString();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  const qsizetype end = finder.toNextBoundary();
  return text.left(end > 0 ? end : text.size()).toUpper();
}

// A snapshot: it reads the providers and subscribes to nothing, so the caller decides when to ask
// again. The wide and folded forms and the menu's title all take their words from here.
SidebarHeaderTexts sidebarHeaderTexts(ProviderContainer &container, bool bengali) {
  SidebarHeaderTexts texts;
  texts.brand = container.read(brandNameProvider);
  const std::optional<Workspace> workspace = container.read(activeWorkspaceProvider);
  const QString name = workspace ? workspace->name.trimmed() : QString();
  // The name was trimmed first, so a workspace named with nothing but spaces falls back to the
  // brand too.
  texts.title = name.isEmpty() ? texts.brand : name;
  texts.initial = firstGraphemeUpper(texts.title.isEmpty() ? texts.brand : texts.title);
  QStringList parts;
  if (const std::optional<BranchContext> branch = container.read(branchContextProvider); branch && branch->branchName) {
    const QString branchName = branch->branchName->trimmed();
    if (!branchName.isEmpty()) parts << branchName;
  }
  const SessionState session = container.read(sessionProvider);
  // Without a signed-in session there is no role part at all. When signed in but with no user read
  // yet, roleLabel() is given an empty role.
  if (std::holds_alternative<SessionSignedIn>(session)) {
    // The role as the server names it: a role outside the closed enumeration (the shop's manager) keeps its name.
    const std::optional<AuthUser> user = container.read(currentUserProvider);
    parts << roleLabel(user ? user->role : QString(), bengali, container.read(isMotorsProvider), !container.read(isNonViraroziProvider));
  }
  // The separator stands only between two parts: "Uttara" and "Owner" give "Uttara  ·  Owner",
  // while either one alone stays bare. rebuild() splits on this same string, its double spaces
  // included, so the two must change together.
  texts.subtitle = parts.join(QStringLiteral("  ·  "));
  return texts;
}

namespace workspace_header_detail {

// What the wide form's box takes beside its words: its margins and border, the avatar, the unfold icon and
// the gaps between them.
constexpr int kWideChrome = 8 + 8 + 2 + 36 + 10 + 10 + 16;

QLabel *avatar(const QString &initial, int size, QWidget *parent) {
  auto *label = new QLabel(initial, parent);
  label->setObjectName(QStringLiteral("sidebar-workspace-avatar"));
  // The initial comes from a name people type in, so it is shown as it stands and not tried as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setFixedSize(size, size);
  label->setFont(kitFont(kitTextTheme().titleSmall, QFont::Bold));
  // The avatar lies on top of the anchor button; without this it would take the clicks and the
  // hover meant for the button.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  bindStyleSheet(label, [size](const ViraroziColors &colors) {
    // The corner radius follows the size by whole-number division: 36 gives 9px and 34 gives 8px.
    return QStringLiteral("QLabel { background-color: %1; color: %2; border-radius: %3px; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentFg))
        .arg(size / 4);
  });
  return label;
}

OneLineLabel *oneLine(const QString &text, const QFont &font, ColorToken color, QWidget *parent) {
  auto *label = new OneLineLabel(text, font, color, parent);
  // The fixed height lets rebuild() add up the lines for the button's height before any layout has
  // run.
  label->setFixedHeight(QFontMetrics(font).height());
  return label;
}

// The text broken at word boundaries into lines of at most `width`, at most `maxLines` of them (the last one
// cut with an ellipsis when more would follow). A width not known yet gives the text as one line.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int maxLines) {
  // Text that already fits returns here untouched, so the layout work below is done just for names
  // that really need to wrap.
  if (width <= 0 || QFontMetrics(font).horizontalAdvance(text) <= width) return {text};
  QTextLayout layout(text, font);
  QTextOption option;
  // Falls back to breaking inside a word when a single word is wider than the line, so no line
  // runs past the width.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width has to be set before the line's start and length are read, since it decides how
    // much text the line takes. The loop ends when createLine() finds no text left and returns an
    // invalid line.
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  if (lines.size() > maxLines) {
    // With maxLines at 3 and five lines laid out, the first two stay and the third to fifth are
    // joined into one last line.
    QStringList kept = lines.mid(0, maxLines - 1);
    kept << lines.mid(maxLines - 1).join(QLatin1Char(' '));  // the rest, cut at the width when painted
    return kept;
  }
  return lines;
}

// The height is given to the widget and again in the stylesheet with no vertical padding, so both
// agree on 48. Focus shares the hover ground, which shows keyboard users where they are.
QPushButton *menuEntry(QFrame *menu, const QString &key, const QString &icon, const QString &text, bool danger = false) {
  auto *entry = new QPushButton(text, menu);
  entry->setObjectName(key);
  entry->setFixedHeight(48);
  entry->setCursor(Qt::PointingHandCursor);
  const ColorToken tone = danger ? ColorToken::danger : ColorToken::fg;
  entry->setIcon(themedIcon(icon, tone, menu));
  entry->setIconSize(QSize(18, 18));
  entry->setFont(kitFont(kitTextTheme().bodyMedium));
  bindStyleSheet(entry, [tone](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-radius: 8px;"
                          " text-align: left; padding: 0px 12px; font-weight: 400; min-height: 48px; max-height: 48px; }"
                          "QPushButton:hover, QPushButton:focus { background-color: %2; }")
        .arg(cssTextColor(colors, tone), cssColor(colors, ColorToken::surfaceSunken));
  });
  return entry;
}

// The header and the router come as guarded pointers because either may be destroyed while the
// question is open. The container is a plain pointer and must stay alive until the coroutine ends.
QCoro::Task<void> confirmSignOut(QPointer<SidebarWorkspaceHeader> self, ProviderContainer *container,
                                 QPointer<Router> router) {
  if (!self) co_return;
  // The language is read while the header is known to exist; after the wait below `self` is not
  // used again.
  const bool bengali = isBengaliContext(self);
  const auto tr = [bengali](const char *en, const char *bn) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)); };
  const SessionState session = container->read(sessionProvider);
  const auto *signedIn = std::get_if<SessionSignedIn>(&session);
  const QString address = signedIn ? signedIn->user.email : QString();
  // Bengali puts the address before the words for "from", English after them, so each language
  // builds its own whole sentence.
  const QString question = bengali ? address + QString::fromUtf8(" থেকে সাইন আউট করবেন?")
                                   : QStringLiteral("Sign out of ") + address + QLatin1Char('?');
  const QString unsent = unsentWorkAtSignOutText(unsentRecordsAtSignOut(*container), bengali);
  // The builder is handed over to the sheet, so it captures copies of the words and nothing of the
  // header.
  ModalContentBuilder<bool> build = [tr, question, unsent](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("sign-out-dialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *title = new QLabel(tr("Sign out", "সাইন আউট"), content);
    title->setFont(kitFont(kitTextTheme().titleMedium));
    bindTextColor(title, ColorToken::fg);
    QLabel *body = plainTextLabel(question, kitTextTheme().bodyMedium, ColorToken::fgMuted, content);
    body->setObjectName(QStringLiteral("sign-out-question"));
    body->setWordWrap(true);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    auto *cancel = new QPushButton(tr("Cancel", "বাতিল"), content);
    cancel->setObjectName(QStringLiteral("sign-out-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto *confirm = new QPushButton(tr("Sign out", "সাইন আউট"), content);
    confirm->setObjectName(QStringLiteral("sign-out-confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    bindStyleSheet(confirm, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background-color: %1; color: %2; }")
          .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
    });
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    layout->addWidget(title);
    layout->addWidget(body);
    // An empty text means there is nothing unsent to warn of, and the dialog then leaves no gap
    // for it.
    if (!unsent.isEmpty()) {
      QLabel *waiting = plainTextLabel(unsent, kitTextTheme().bodyMedium, ColorToken::fg, content);
      waiting->setObjectName(QStringLiteral("sign-out-unsent"));
      waiting->setWordWrap(true);
      layout->addWidget(waiting);
    }
    layout->addLayout(actions);
    // The content is the connection's context, so these captures of the route by reference cannot
    // be called once the dialog's content is gone.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  // The answer is optional: no value counts as false, so only an explicit confirmation goes on to
  // sign out.
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(self.data(), std::move(build));
  // The question belongs to the window, not to this header: the sidebar may have been built again while it
  // was open (a sync's news, a collapse), and a confirmed sign-out still signs out.
  if (!answer.value_or(false)) co_return;
  // Read after the answer, so it is the adapter current at that moment. The shared pointer keeps
  // it alive across the wait even if the provider is given another one.
  const std::shared_ptr<SessionAdapter> adapter = container->read(sessionAdapterProvider);
  try {
    co_await adapter->signOut();
  } catch (const std::exception &error) {
    // A failed sign-out is reported and ends here: the user stays on the page, because the session
    // cannot be taken as ended.
    reportError(QString::fromUtf8(error.what()), QString(), QStringLiteral("sidebar.sign_out"));
    co_return;
  }
  // The session has ended: an editor's unsaved edits cannot be kept for anyone. (A sign-out a held shell
  // refused has ended nothing.)
  if (const auto hold = container->read(navigationHoldProvider); hold && hold->isHeld()) co_return;
  // handle() tested the hold before asking; it is tested again just above because a page may have
  // taken it while the question was open or the sign-out ran.
  if (router) router->goWithoutAsking(QStringLiteral("/launcher"));
}

}  // namespace workspace_header_detail

// The button is not made here but in rebuild(), and openMenu() uses anchor_ without a test, so a
// rebuild must have come first.
SidebarWorkspaceHeader::SidebarWorkspaceHeader(ProviderContainer &container, Router &router, bool collapsed,
                                               QWidget *parent)
    : QWidget(parent), container_(container), router_(&router), collapsed_(collapsed) {
  setObjectName(QStringLiteral("sidebar-workspace-header"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // One generic lambda serves providers of different value types. It ignores the value it is
  // given, since rebuild() reads them all again.
  const auto refresh = [this](const auto &) { rebuild(); };
  watch(this, container_, activeWorkspaceProvider, refresh);
  watch(this, container_, sessionProvider, refresh);
  watch(this, container_, branchContextProvider, refresh);
  watch(this, container_, brandNameProvider, refresh);
  watchLocale(this, [this] { rebuild(); });
}

// The menu is a child and would go with the base class anyway; deleting it here does so while the
// header's own members still exist. A null pointer, when no menu is open, is fine.
SidebarWorkspaceHeader::~SidebarWorkspaceHeader() { delete menu_.data(); }

void SidebarWorkspaceHeader::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The folded form has a fixed size and does not depend on the width. For the wide form a rebuild
  // changes the height and so brings another resize; comparing widths keeps that from building
  // again without end.
  if (collapsed_ || width() == builtForWidth_) return;
  rebuild();
}

void SidebarWorkspaceHeader::rebuild() {
  using namespace workspace_header_detail;
  // Noted before the new button is made, so a resize caused by this rebuild finds its width
  // already dealt with.
  builtForWidth_ = width();
  // Takes the avatar, the labels and the click connection along, and Qt drops the button from the
  // layout. On the first call it is null.
  delete anchor_;
  const SidebarHeaderTexts texts = sidebarHeaderTexts(container_, isBengaliContext(this));
  anchor_ = new QPushButton(this);
  anchor_->setObjectName(collapsed_ ? QStringLiteral("sidebar-workspace-anchor-collapsed")
                                    : QStringLiteral("sidebar-workspace-anchor"));
  anchor_->setCursor(Qt::PointingHandCursor);
  // The full name stays reachable where it is not shown whole: the folded form has only the
  // initial, and a long name is cut after three lines.
  anchor_->setToolTip(texts.title);
  anchor_->setAccessibleName(texts.title);
  auto *row = new QHBoxLayout(anchor_);
  if (collapsed_) {
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(avatar(texts.initial, 34, anchor_), 0, Qt::AlignCenter);
    anchor_->setFixedSize(40, 40);
    bindStyleSheet(anchor_, [](const ViraroziColors &) {
      return QStringLiteral("QPushButton { background: transparent; border: none; min-height: 40px; max-height: 40px;"
                            " padding: 0px; }");
    });
  } else {
    // These margins, the spacing, the avatar and the icon make up kWideChrome, 90 in all: a header
    // 260 wide leaves 170 for the words. Change them together.
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(avatar(texts.initial, 36, anchor_), 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout();
    column->setSpacing(0);
    QFont brandFont = kitFont(kitTextTheme().labelSmall);
    brandFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    column->addWidget(oneLine(texts.brand.toUpper(), brandFont, ColorToken::fgSubtle, anchor_));
    // The shop's name and who is working are read whole: the name takes up to three lines, and the branch and
    // the role each take a line of their own when they do not fit side by side.
    const int textWidth = width() > 0 ? width() - kWideChrome : 0;
    // textWidth is 0 before a width is known and negative in a header narrower than the chrome.
    // Both uses below treat that as unknown and keep the text on one line.
    const QFont titleFont = kitFont(kitTextTheme().titleSmall, QFont::DemiBold);
    const QStringList titleLines = wrappedLines(texts.title, titleFont, textWidth, 3);
    for (qsizetype i = 0; i < titleLines.size(); ++i) {
      auto *title = oneLine(titleLines[i], titleFont, ColorToken::fg, anchor_);
      title->setObjectName(i == 0 ? QStringLiteral("sidebar-workspace-title") : QStringLiteral("sidebar-workspace-title-more"));
      column->addWidget(title);
    }
    if (!texts.subtitle.isEmpty()) {
      const QFont subtitleFont = kitFont(kitTextTheme().bodySmall);
      // Too wide for one line, "Uttara  ·  Owner" becomes "Uttara" above "Owner", and the
      // separator is dropped. A subtitle of one part splits into just itself.
      const QStringList lines = textWidth > 0 && QFontMetrics(subtitleFont).horizontalAdvance(texts.subtitle) > textWidth
                                    ? texts.subtitle.split(QStringLiteral("  ·  "))
                                    : QStringList{texts.subtitle};
      for (qsizetype i = 0; i < lines.size(); ++i) {
        auto *subtitle = oneLine(lines[i], subtitleFont, ColorToken::fgMuted, anchor_);
        subtitle->setObjectName(i == 0 ? QStringLiteral("sidebar-workspace-subtitle") : QStringLiteral("sidebar-workspace-subtitle-more"));
        column->addWidget(subtitle);
      }
    }
    row->addLayout(column, 1);
    auto *unfold = new QLabel(anchor_);
    unfold->setPixmap(themedIcon(QStringLiteral("chevron-expand"), ColorToken::fgMuted, this).pixmap(16, 16));
    unfold->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(unfold, 0, Qt::AlignVCenter);
    int textHeight = 0;
    // Works because the column holds only fixed-height labels with no spacing between them. A
    // spacer or a nested layout would have no widget() and break this sum.
    for (int i = 0; i < column->count(); ++i) textHeight += column->itemAt(i)->widget()->height();
    // The text or the 36px avatar, whichever is taller, plus 8 above and 8 below: lines adding up
    // to 48 give 64, and lines of 30 give 52.
    const int height = std::max(36, textHeight) + 16;
    anchor_->setFixedHeight(height);
    // The stylesheet's heights leave out the 1px border on each side, so a button 64 high asks for
    // 62.
    bindStyleSheet(anchor_, [height](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background-color: transparent; border: 1px solid %1; border-radius: 12px;"
                            " min-height: %3px; max-height: %3px; padding: 0px; }"
                            "QPushButton:hover { background-color: %2; }")
          .arg(cssColor(colors, ColorToken::borderSubtle), cssColor(colors, ColorToken::surfaceSunken))
          .arg(height - 2);
    });
  }
  layout()->addWidget(anchor_);
  // The folded button is centred; an empty alignment lets the wide one fill the sidebar's width.
  layout()->setAlignment(anchor_, collapsed_ ? Qt::AlignHCenter : Qt::Alignment());
  connect(anchor_, &QPushButton::clicked, this, [this] { openMenu(); });
}

// The menu is built anew for each opening, so its language, title and colours are those of the
// moment.
void SidebarWorkspaceHeader::openMenu() {
  using namespace workspace_header_detail;
  delete menu_.data();
  const bool bengali = isBengaliContext(this);
  const auto tr = [bengali](const char *en, const char *bn) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)); };
  auto *menu = new QFrame(this, Qt::Popup);
  // The menu deletes itself when it closes, and the guarded pointer then turns null. That is what
  // makes menu() tell whether one is open.
  menu_ = menu;
  menu->setObjectName(QStringLiteral("workspace-menu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(menu, [](const ViraroziColors &colors) {
    // The selector names the frame, since an unnamed rule would give the border and ground to its
    // children as well.
    return QStringLiteral("#workspace-menu { background-color: %1; border: 1px solid %2; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::surfaceElevated), cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(menu);
  column->setContentsMargins(6, 6, 6, 6);
  column->setSpacing(0);
  auto *titleRow = new QWidget(menu);
  titleRow->setFixedHeight(48);
  auto *titleLayout = new QHBoxLayout(titleRow);
  titleLayout->setContentsMargins(12, 0, 12, 0);
  // Subtle text as the readable rule has it on the menu's ground: the popup closes before the brightness can change.
  auto *title = oneLine(sidebarHeaderTexts(container_, bengali).title, kitFont(kitTextTheme().bodySmall),
                        readableTextToken(ViraroziColors::of(this), ColorToken::fgSubtle, ColorToken::surfaceElevated), titleRow);
  title->setObjectName(QStringLiteral("workspace-menu-title"));
  titleLayout->addWidget(title, 1, Qt::AlignVCenter);
  column->addWidget(titleRow);
  const struct {
    const char *key;
    const char *icon;
    QString text;
    WorkspaceMenuAction action;
    bool danger;
  } entries[] = {
      {"workspace-menu-switch", "arrow-left-right", tr("Switch workspace", "ওয়ার্কস্পেস বদলান"),
       WorkspaceMenuAction::switchWorkspace, false},
      {"workspace-menu-settings", "gear", tr("Settings", "সেটিংস"), WorkspaceMenuAction::workspaceSettings, false},
      {"workspace-menu-sign-out", "box-arrow-right", tr("Sign out", "সাইন আউট"), WorkspaceMenuAction::signOut, true},
  };
  for (const auto &entry : entries) {
    if (entry.danger) {
      auto *divider = new QFrame(menu);
      divider->setFixedHeight(1);
      bindStyleSheet(divider, [](const ViraroziColors &colors) {
        return QStringLiteral("QFrame { background-color: %1; border: none; }").arg(cssColor(colors, ColorToken::borderSubtle));
      });
      column->addWidget(divider);
    }
    QPushButton *button = menuEntry(menu, QString::fromLatin1(entry.key), QString::fromLatin1(entry.icon), entry.text, entry.danger);
    const WorkspaceMenuAction action = entry.action;
    // The action is copied because the table is gone by the time of a click. The popup closes
    // first, so that it is not standing over the page or the question; its deletion is deferred,
    // which keeps the clicked button alive through this handler.
    connect(button, &QPushButton::clicked, this, [this, action] {
      if (menu_) menu_->close();
      handle(action);
    });
    column->addWidget(button);
  }
  // Under a folded button of 40 the menu is 220 wide; under a wide one of 280 it is at least 280.
  menu->setMinimumWidth(std::max(anchor_->width(), 220));
  menu->adjustSize();
  // A popup is a window of its own, so its place is given in screen coordinates, 4px below the
  // button.
  menu->move(anchor_->mapToGlobal(QPoint(0, anchor_->height() + 4)));
  menu->show();
}

// Navigation quietly does nothing once the router is gone.
void SidebarWorkspaceHeader::handle(WorkspaceMenuAction action) {
  switch (action) {
    case WorkspaceMenuAction::switchWorkspace:
      if (router_) router_->go(QStringLiteral("/workspaces"));
      return;
    case WorkspaceMenuAction::workspaceSettings:
      if (router_) router_->go(QStringLiteral("/home/settings"));
      return;
    case WorkspaceMenuAction::signOut:
      // A page holding the shell (inspector mode) keeps the session too: not even the question is asked.
      if (const auto hold = container_.read(navigationHoldProvider); hold && hold->isHeld()) {
        hold->refuse();
        return;
      }
      // Nothing waits for this task, so it is given guarded copies of the header and the router
      // instead of `this`.
      fireAndForget(workspace_header_detail::confirmSignOut(QPointer<SidebarWorkspaceHeader>(this), &container_, router_),
                    QStringLiteral("sidebar.sign_out"));
      return;
  }
}

}  // namespace tavro
