/*
 * Builds the launcher page: a brand panel beside the workspace list in wide windows, a brand
 * header above the list in narrow ones. LauncherScreen starts with placeholders, polls until the
 * stored workspaces are hydrated, waits for a session restore where one is due, then clears
 * restoring_ and shows the list. Content changes go through rebuild(), which replaces the
 * workspace panel from current provider state, and geometry goes through relayout(). A listener on
 * the sign-in state does the landing, not the restore's own result. The entrance animation and the
 * search field belong to the screen and are lent to the parts.
 */
#include "tavrolinde_mobile/src/screens/launcher/launcher_screen_p.h"

#include "tavrolinde_mobile/src/auth/pending_result.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/launcher/workspace_panel_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/update/update_state.h"
#include "tavrolinde_mobile/src/widgets/gateway_top_controls.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/mesh_background_painter.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tavro {

namespace launcher_detail {

QLabel *text(const QString &value, const TextStyle &style, int weight, ColorToken color, QWidget *parent) {
  QLabel *label = plainTextLabel(value, style, color, parent, weight);
  label->setWordWrap(true);
  return label;
}

// Lays out tile, wordmark and caption side by side for the brand panel, or stacked and centred for
// the narrow header. The language is fixed when the row is built, so a locale change needs a new
// row.
QWidget *brandRow(BusinessVertical vertical, int tile, bool stacked, bool bengali, QWidget *parent) {
  auto *box = new QWidget(parent);
  QBoxLayout *layout = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(box)) : new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(stacked ? 6 : 12);
  layout->addWidget(new LoginBrandTile(vertical, tile, box), 0, stacked ? Qt::AlignHCenter : Qt::AlignVCenter);
  auto *words = new QVBoxLayout;
  words->setSpacing(0);
  words->addWidget(new LoginWordmark(vertical, 30, box), 0, stacked ? Qt::AlignHCenter : Qt::AlignLeft);
  QLabel *caption = text(trEnBn(bengali, QStringLiteral("Business Manager"), QStringLiteral("বিজনেস ম্যানেজার")),
                         kitTextTheme().bodySmall, 500, ColorToken::fgMuted, box);
  caption->setAlignment(stacked ? Qt::AlignHCenter : Qt::AlignLeft);
  words->addWidget(caption);
  layout->addLayout(words);
  // Takes the spare width, which keeps tile and words together at the left. The cast holds because
  // an unstacked row was created as a QHBoxLayout above.
  if (!stacked) static_cast<QHBoxLayout *>(layout)->addStretch(1);
  return box;
}

// A small card of the decorative preview.
QWidget *previewCard(const QString &title, QWidget *body, QWidget *parent) {
  auto *card = new QWidget(parent);
  card->setObjectName(QStringLiteral("launcher-preview-card"));
  card->setAttribute(Qt::WA_StyledBackground);
  // BrandPanel repeats 170 by 92 in the geometry of its floating cards, so the two places have to
  // change together.
  card->setFixedSize(170, 92);
  // The selector goes by object name, so the border and background stay on the card and do not
  // spread to the widgets inside it.
  bindStyleSheet(card, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#launcher-preview-card { background: %1; border: 1px solid %2; border-radius: 14px; }")
        .arg(cssColor(colors, ColorToken::surfaceElevated), cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  column->addWidget(text(title, kitTextTheme().labelMedium, 600, ColorToken::fg, card));
  // The body may arrive without a parent; from here on the card owns it.
  body->setParent(card);
  column->addWidget(body);
  column->addStretch(1);
  return card;
}

// The sync status dot: pulses between 0.55 and 1 over two seconds; still under reduced motion.
class SyncPulseDot final : public QWidget {
 public:
  explicit SyncPulseDot(QWidget *parent) : QWidget(parent), pulse_(new QVariantAnimation(this)) {
    setFixedSize(8, 8);
    pulse_->setStartValue(0.55);
    pulse_->setEndValue(1.0);
    pulse_->setDuration(2000);
    pulse_->setLoopCount(-1);
    pulse_->setKeyValueAt(0.5, 1.0);
    // Replaces the end value set above, since both stand at step 1.0. The value climbs from 0.55
    // to 1 in the first second and falls back to 0.55 in the next, so the endless loop has no jump
    // where it starts over.
    pulse_->setKeyValueAt(1.0, 0.55);
    connect(pulse_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The motion setting can change while the dot is on screen, so it is followed here and not
    // just read once.
    connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, this, [this] { sync(); });
    sync();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stopped animation keeps whatever value it had reached, such as 0.7. Opacity is therefore
    // taken from it only while it runs, and the still dot is drawn in full.
    painter.setOpacity(pulse_->state() == QAbstractAnimation::Running ? pulse_->currentValue().toReal() : 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViraroziColors::of(this).get(ColorToken::success));
    painter.drawEllipse(rect());
  }

 private:
  // Brings the animation in line with the motion setting. Repeated calls do no harm to a running
  // pulse: it is not started again and keeps its position.
  void sync() {
    if (Motion::reduced()) {
      pulse_->stop();
    } else if (pulse_->state() != QAbstractAnimation::Running) {
      pulse_->start();
    }
    update();
  }
  QVariantAnimation *pulse_;
};

// The decorative left side of the wide layout. Its language is fixed at construction, so the
// screen deletes and recreates it on a locale change, while theme changes are handled in place.
class BrandPanel final : public QWidget {
 public:
  BrandPanel(QVariantAnimation *entrance, BusinessVertical vertical, bool bengali, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("launcher-brand-panel"));
    const auto tr = [bengali](const char *en, const char *bn) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)); };
    mesh_ = new MeshBackgroundView(meshFor(), this);
    // The painter carries colours that meshFor() read once, so a theme change hands the mesh a new
    // painter.
    ViraroziColors::watch(this, [this](const ViraroziColors &) { mesh_->setPainter(meshFor()); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(48, 72, 40, 40);
    column->setSpacing(18);
    // The two numbers are the start and end of this part's share of the common entrance animation.
    // The brand row has 0 to 0.5, the texts 0.1 to 0.6 and the preview 0.3 to 0.9, so the parts
    // overlap from top to bottom.
    column->addWidget(new EntranceReveal(entrance, brandRow(vertical, 44, false, bengali, this), 0, 0.5, QPointF(0, 16), this));
    auto *words = new QWidget(this);
    auto *wordsLayout = new QVBoxLayout(words);
    wordsLayout->setContentsMargins(0, 0, 0, 0);
    wordsLayout->setSpacing(12);
    QLabel *heading = text(tr("Choose where you want to work.", "কোথায় কাজ করবেন তা বেছে নিন।"), kitTextTheme().displaySmall,
                           700, ColorToken::fg, words);
    heading->setMaximumWidth(500);
    QLabel *lead = text(tr("Open one of your saved workspaces or sign in with another account.",
                           "আপনার সংরক্ষিত ওয়ার্কস্পেসগুলোর একটি খুলুন, অথবা অন্য অ্যাকাউন্টে সাইন ইন করুন।"),
                        kitTextTheme().bodyLarge, 400, ColorToken::fgMuted, words);
    lead->setMaximumWidth(460);
    // A wrapping text narrower than its column stands in a row of its own: a column works out a text's height
    // for the column's width, not the text's narrower one, and would cut its second line.
    const auto capped = [words](QLabel *label) {
      auto *row = new QHBoxLayout;
      row->setContentsMargins(0, 0, 0, 0);
      row->addWidget(label, 1);
      row->addStretch(0);
      return row;
    };
    wordsLayout->addLayout(capped(heading));
    wordsLayout->addLayout(capped(lead));
    const struct {
      const char *icon;
      const char *en;
      const char *bn;
    } benefits[] = {{"shield-check", "Secure workspace access", "নিরাপদ ওয়ার্কস্পেস অ্যাক্সেস"},
                    {"cloud-check", "Offline-ready operations", "অফলাইনেও চলার মতো অপারেশন"},
                    {"building", "One account across your businesses", "সব ব্যবসার জন্য একটি অ্যাকাউন্ট"}};
    for (const auto &b : benefits) {
      auto *row = new QHBoxLayout;
      row->setSpacing(10);
      auto *icon = new QLabel(words);
      icon->setPixmap(themedPixmap(QString::fromLatin1(b.icon), ColorToken::accent, 18, this));
      row->addWidget(icon);
      row->addWidget(text(tr(b.en, b.bn), kitTextTheme().bodyMedium, 500, ColorToken::fg, words), 1);
      wordsLayout->addLayout(row);
    }
    column->addWidget(new EntranceReveal(entrance, words, 0.1, 0.6, QPointF(0, 16), this));

    preview_ = new QWidget(this);
    preview_->setObjectName(QStringLiteral("launcher-preview"));
    // The width just holds the rightmost card, which starts at 370 and is 170 wide: 370 + 170 =
    // 540.
    preview_->setFixedSize(540, 240);
    auto *inventory = new QWidget;
    auto *inventoryLayout = new QVBoxLayout(inventory);
    inventoryLayout->setContentsMargins(0, 0, 0, 0);
    inventoryLayout->setSpacing(6);
    inventoryLayout->addWidget(new Skeleton(110, 8, 4, inventory));
    inventoryLayout->addWidget(new Skeleton(70, 8, 4, inventory));
    auto *status = new QWidget;
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(6);
    statusRow->addWidget(new SyncPulseDot(status));
    statusRow->addWidget(text(tr("Synced", "সিঙ্কড"), kitTextTheme().labelMedium, 600, ColorToken::success, status), 1);
    const struct {
      QWidget *card;
      QPoint at;
      qreal amplitude;
      // Period and phase differ from card to card so that the three do not move in step.
      int period;
      qreal phase;
    } cards[] = {
        {previewCard(tr("Inventory", "ইনভেন্টরি"), inventory, nullptr), {0, 20}, 5, 9000, 0},
        {previewCard(tr("Sales", "বিক্রয়"), new MiniBars(MiniBars::Variant::brandPanel), nullptr), {185, 100}, 6, 11000, 0.4},
        {previewCard(tr("Store status", "স্টোর স্ট্যাটাস"), status, nullptr), {370, 30}, 4, 8000, 0.75},
    };
    for (const auto &c : cards) {
      auto *floating = new FloatingLoop(c.card, c.amplitude, c.period, c.phase, preview_);
      // Leaves the card room to travel by its amplitude both ways, plus one pixel: amplitude 5
      // gives 92 + 10 + 1 = 103.
      floating->setGeometry(c.at.x(), c.at.y(), 170, 92 + int(2 * c.amplitude) + 1);
    }
    column->addWidget(new EntranceReveal(entrance, preview_, 0.3, 0.9, QPointF(0, 16), this), 0, Qt::AlignLeft);
    column->addStretch(1);
  }

  // isHidden() looks at the wrapper's own hidden flag, which resizeEvent() sets, so the answer
  // does not depend on whether the window is on screen yet.
  QWidget *preview() const { return preview_->parentWidget()->isHidden() ? nullptr : preview_; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    mesh_->setGeometry(rect());
    // The mesh is a sibling of the texts and cards and fills the whole panel, so it has to stay at
    // the bottom of the stack.
    mesh_->lower();
    // Under 700 px of height the preview is left out. The wrapper is hidden rather than preview_
    // itself, so the column drops the entry together with its space.
    preview_->parentWidget()->setVisible(height() >= 700);
  }

 private:
  MeshBackgroundPainter meshFor() const {
    const ViraroziColors &colors = ViraroziColors::of(this);
    return MeshBackgroundPainter(colors.get(ColorToken::accent), colors.get(ColorToken::success),
                                 colors.get(ColorToken::info), colors.get(ColorToken::fg), 1);
  }
  MeshBackgroundView *mesh_;
  QWidget *preview_;
};

}  // namespace launcher_detail

// The order of creation matters: rebuild() uses entrance_, search_, scroll_ and column_, and
// relayout() uses controls_, so all of them exist before the first call. restoring_ is still true
// at that point, so the first panel shows placeholders.
LauncherScreen::LauncherScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router) {
  setObjectName(QStringLiteral("launcher-screen"));
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#launcher-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  entrance_ = makeEntranceAnimation(this);
  search_ = new QLineEdit(this);
  search_->hide();
  search_->setClearButtonEnabled(true);
  // Typing filters by building the panel again; the query itself lives in search_, which survives
  // the rebuild.
  connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll_->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
  column_ = new QWidget;
  column_->setObjectName(QStringLiteral("launcher-column"));
  column_->setStyleSheet(QStringLiteral("QWidget#launcher-column { background: transparent; }"));
  auto *columnLayout = new QVBoxLayout(column_);
  // The 16 px at the sides match the 16 px by which relayout() lets the scroll area reach past the
  // panel in the wide layout.
  columnLayout->setContentsMargins(16, 72, 16, 24);
  columnLayout->setSpacing(20);
  scroll_->setWidget(column_);
  controls_ = new GatewayTopControls(container_, {}, this);

  const auto focusSearch = [this] {
    // rebuild() leaves the field hidden while too few workspaces are saved, and the shortcut then
    // does nothing.
    if (search_->parentWidget() && search_->isVisibleTo(this)) search_->setFocus(Qt::ShortcutFocusReason);
  };
  // On Apple platforms Qt reads CTRL as Command and META as Control, so listing both covers either
  // key there.
  for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_L),
                                   QKeySequence(Qt::META | Qt::Key_F), QKeySequence(Qt::META | Qt::Key_L)}) {
    auto *shortcut = new QShortcut(keys, this);
    // The keys work only while the focus is on this screen or something inside it, so they do not
    // act for other pages.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(true);
    connect(shortcut, &QShortcut::activated, this, focusSearch);
  }

  // A sign-in that completes while the launcher is shown (a late restore, or elsewhere) lands.
  new ProviderWatch(this, container_.listen(
                              authNotifierProvider,
                              [this](const auto &, const AuthState &next) {
                                // The navigation waits for the next turn of the event loop, so the
                                // page is not left while the provider is still notifying its
                                // listeners.
                                if (std::holds_alternative<Authenticated>(next)) QTimer::singleShot(0, this, [this] { goLanding(); });
                              },
                              false));
  // List changes during the restore are not drawn: the placeholders stay, and restoreThenReveal()
  // reads the current list when it ends.
  watch(this, container_, workspacesProvider, [this](const WorkspaceList &) {
    if (!restoring_) rebuild();
  });

  rebuild();
  relayout();
  // Deferred, so the restore cannot begin before the constructor has returned.
  QTimer::singleShot(0, this, [this] { awaitWorkspaces(0); });
  entrance_->start();
  startUpdater();
}

QWidget *LauncherScreen::preview() const {
  // rebuild() is the one place that fills brandPanel_, always with a BrandPanel, so the cast
  // holds. That type is local to this file, which is why the member is a plain QWidget.
  auto *panel = static_cast<launcher_detail::BrandPanel *>(brandPanel_);
  return panel && wide_ ? panel->preview() : nullptr;
}

// Updating is optional for the launcher: a service that cannot be created or whose init throws is
// reported, an unsupported one is passed over, and the screen carries on in each case.
void LauncherScreen::startUpdater() {
  std::shared_ptr<AutoUpdateService> updater;
  try {
    updater = container_.read(autoUpdateProvider);
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("auto_update.init"));
    return;
  }
  if (!updater || !updater->isSupported()) return;
  // The service is a parameter of the coroutine and not a capture. A coroutine keeps its
  // parameters in its frame, whereas captures would die with the temporary lambda at the first
  // suspension.
  fireAndForget(
      [](std::shared_ptr<AutoUpdateService> service) -> QCoro::Task<void> {
        try {
          co_await service->init(QStringLiteral("stable"));
        } catch (...) {
          reportError(describeException(std::current_exception()), QString(), QStringLiteral("auto_update.init"));
        }
      }(updater),
      QStringLiteral("auto_update.init"));
}

// Polls for the stored workspaces, one timer step per call. Attempt 0 checks at once; after 40
// waits of 16 ms, about 640 ms, the restore starts even if hydration has not finished.
void LauncherScreen::awaitWorkspaces(int attempt) {
  if (container_.notifier(workspacesProvider).isHydrated() || attempt >= kMaxFrames) {
    fireAndForget(restoreThenReveal(), QStringLiteral("launcher.restore"));
    return;
  }
  // The next frame.
  container_.read(timerFactoryProvider)
      ->singleShot(std::chrono::milliseconds(kFrameMs), this, [this, attempt] { awaitWorkspaces(attempt + 1); });
}

// Waits for the active workspace's session where there is one to restore, then swaps the
// placeholders for the list. Without an active workspace, or when already signed in, it goes
// straight to the reveal.
QCoro::Task<void> LauncherScreen::restoreThenReveal() {
  QPointer<LauncherScreen> self(this);
  // A session that is already signed in has nothing to restore (hydrating would only ask again).
  const bool signedIn = std::holds_alternative<Authenticated>(container_.notifier(authNotifierProvider).state());
  if (container_.notifier(workspacesProvider).active() && !signedIn) {
    const PendingResult<bool> waited;
    // The restore goes on past the wait; its success still lands through the sign-in state.
    fireAndForget(
        [](ProviderContainer *container, PendingResult<bool> done) -> QCoro::Task<void> {
          try {
            co_await container->notifier(authNotifierProvider).hydrate(false);
          } catch (...) {
          }
          // Reached after a failed restore too, so an error reveals the list right away instead of
          // after the full eight seconds.
          done.complete(true);
        }(&container_, waited),
        QStringLiteral("launcher.hydrate"));
    // The second way out of the wait. The value passed makes no difference below: whichever side
    // completes first, the list is revealed.
    container_.read(timerFactoryProvider)->singleShot(std::chrono::milliseconds(kRestoreWaitMs), this, [waited] {
      waited.complete(false);
    });
    co_await waited;
    // The screen may have been destroyed during the wait, and past this point its members are
    // used.
    if (!self) co_return;
  }
  // Must come before rebuild(), which draws placeholders for as long as this is true.
  restoring_ = false;
  rebuild();
}

void LauncherScreen::goLanding() {
  // The route is read at the moment of leaving, so it follows the state after the sign-in.
  if (router_) router_->go(container_.read(landingRouteProvider));
}

// Opens one workspace and ignores further requests once one is under way. The click handler that
// leads here belongs to the old panel, and workspace is still read after rebuild(), so that panel
// must not be deleted before this call returns.
void LauncherScreen::openWorkspace(const Workspace &workspace) {
  if (openingSlug_) return;
  openingSlug_ = workspace.slug;
  // Redraws at once with a spinner on the chosen card and the other controls disabled.
  rebuild();
  fireAndForget(container_.notifier(workspacesProvider).switchWorkspace(workspace.slug), QStringLiteral("launcher.open"));
  // The slug is encoded so that it stays a single query value: "a&b" becomes "a%26b".
  if (router_) router_->go(QStringLiteral("/login?slug=") + QString::fromLatin1(QUrl::toPercentEncoding(workspace.slug)));
}

// Replaces the workspace panel with one built from the current list, query and opening state. The
// brand parts are kept and created only when absent. It ends in relayout() on both paths, because
// new widgets have no geometry yet.
void LauncherScreen::rebuild() {
  using namespace launcher_detail;
  const bool bengali = isBengaliContext(this);
  const QList<Workspace> saved = orderWorkspaces(container_.notifier(workspacesProvider).state().items());
  auto *columnLayout = static_cast<QVBoxLayout *>(column_->layout());
  // The search field outlives the panels it sits in.
  search_->setParent(this);
  search_->hide();
  // Later: a card of the old panel may be the one whose click is being handled.
  if (panel_) {
    panel_->hide();
    // Detaching also takes the panel out of the column's layout at once, so the new one can go in
    // at index 1, between header and stretch.
    panel_->setParent(nullptr);
    panel_->deleteLater();
  }
  panel_ = nullptr;
  delete progress_;
  progress_ = nullptr;
  if (!restoring_ && saved.isEmpty()) {
    if (!sentToWelcome_) {
      // Later list changes can lead here again; the flag lets only the first of them navigate.
      sentToWelcome_ = true;
      QTimer::singleShot(0, this, [this] {
        if (router_) router_->go(QStringLiteral("/welcome"));
      });
    }
    // A spinner stands in for the page until the route changes. It belongs to no layout:
    // relayout() centres and shows it.
    progress_ = new ButtonSpinner(32, ColorToken::accent, this);
    progress_->setObjectName(QStringLiteral("launcher-progress"));
    if (brandPanel_) brandPanel_->hide();
    scroll_->hide();
    relayout();
    return;
  }
  // Counted before filtering, so the field does not vanish when a query narrows the list to fewer
  // than seven.
  const bool searchOffered = saved.size() >= kSearchFrom;
  QList<Workspace> listed = saved;
  const QString query = search_->text().trimmed().toLower();
  // If the saved list has shrunk below the limit, text left in the hidden field no longer filters
  // anything.
  if (searchOffered && !query.isEmpty()) {
    listed.clear();
    for (const Workspace &workspace : saved) {
      // A match in either the name or the slug is enough, regardless of case.
      if (workspace.name.toLower().contains(query) || workspace.slug.toLower().contains(query)) listed.append(workspace);
    }
  }
  WorkspacePanelSetup setup;
  setup.entrance = entrance_;
  setup.workspaces = listed;
  setup.loading = restoring_;
  setup.openingSlug = openingSlug_;
  setup.onOpen = [this](const Workspace &workspace) { openWorkspace(workspace); };
  setup.onSignInAnother = [this] {
    if (router_) router_->go(QStringLiteral("/login"));
  };
  setup.onPair = [this] {
    if (router_) router_->go(QStringLiteral("/pair"));
  };
  setup.search = searchOffered ? search_ : nullptr;
  // The clock counts microseconds and Qt takes milliseconds, hence the division by 1000.
  setup.now = QDateTime::fromMSecsSinceEpoch(container_.read(clockProvider)->nowMicros() / 1000, Qt::UTC);
  const bool searchHadFocus = search_->hasFocus();
  panel_ = new WorkspacePanel(setup, column_);
  if (searchOffered) {
    search_->show();
    if (searchHadFocus) search_->setFocus();
  }
  // Built on the first pass and again after a locale change, always in front of the panel.
  if (!brandHeader_) {
    brandHeader_ = brandRow(container_.read(flavorVerticalProvider), 56, true, bengali, column_);
    columnLayout->insertWidget(0, new EntranceReveal(entrance_, brandHeader_, 0, 0.5, QPointF(0, 16), column_));
  }
  if (!brandPanel_) brandPanel_ = new BrandPanel(entrance_, container_.read(flavorVerticalProvider), bengali, this);
  columnLayout->insertWidget(1, panel_, 0, Qt::AlignHCenter);
  // The first pass ends with header and panel, a count of 2, and adds the stretch. Later passes
  // find the stretch still there, count 3, and add no second one.
  if (columnLayout->count() < 3) columnLayout->addStretch(1);
  scroll_->show();
  relayout();
}

// Sets all geometry from the current size, and can be called at any time after construction.
// Spinner, header, brand panel and workspace panel may each be absent; a present workspace panel
// implies a present brand panel, since rebuild() creates both before it calls this.
void LauncherScreen::relayout() {
  wide_ = width() >= kWideWidth;
  const int w = width();
  if (progress_) {
    progress_->move((w - progress_->width()) / 2, (height() - progress_->height()) / 2);
    progress_->show();
  }
  if (brandHeader_) brandHeader_->parentWidget()->setVisible(!wide_);
  if (brandPanel_ && !progress_) brandPanel_->setVisible(wide_);
  if (panel_) {
    if (wide_) {
      const int total = std::min(w, 1440);
      const int left = (w - total) / 2;
      const int flexible = total - 40;
      // The panel takes 9/20 of the flexible width, up to 520. At a width of 1000, flexible is
      // 960, the panel gets 432 and the brand panel 960 - 432 - 16 = 512.
      int panelWidth = std::min(flexible * 9 / 20, 520);
      // The panel's scroll area reaches 16 px either side of it for the cards' shadows: short of the full
      // 1440, the brand panel gives up those 16 px at the right edge of the window.
      const int brandWidth = flexible - panelWidth - std::max(0, left + total + 16 - w);
      brandPanel_->setGeometry(left, 0, brandWidth, height());
      // Starts 16 px before the panel and is 32 px wider. At a width of 1000 that is x = 512 + 24
      // = 536 and width 464, which ends exactly at the window's edge.
      scroll_->setGeometry(left + brandWidth + 40 - 16, 0, panelWidth + 32, height());
      panel_->setFixedWidth(panelWidth);
    } else {
      scroll_->setGeometry(rect());
      // Keeps 16 px free at either side: a 360 px window gives 328, while 500 px gives the full
      // 440 and 700 px gives 560.
      panel_->setFixedWidth(std::min(w >= 600 ? 560 : 440, w - 32));
    }
  }
  const QSize hint = controls_->sizeHint();
  // In a narrow window the controls are squeezed to the width between the margins and do not run
  // off the left edge.
  const int controlsWidth = std::min(hint.width(), w - 32);
  controls_->setGeometry(w - 16 - controlsWidth, 16, controlsWidth, hint.height());
  // The controls overlap the scroll area and the brand panel, so they are put back on top after
  // each layout.
  controls_->raise();
}

void LauncherScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  relayout();
}

void LauncherScreen::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LocaleChange && panel_) {
    // Texts are chosen when a part is built: build the language-bound parts again.
    delete brandPanel_;
    brandPanel_ = nullptr;
    // Deleting the wrapper takes the header with it; deleting only the header would leave an empty
    // entry at the top of the column.
    if (brandHeader_) delete brandHeader_->parentWidget();
    brandHeader_ = nullptr;
    rebuild();
  }
  QWidget::changeEvent(event);
}

QWidget *makeLauncherScreen(ProviderContainer &container, Router &router, QWidget *parent) {
  return new LauncherScreen(container, router, parent);
}

}  // namespace tavro
