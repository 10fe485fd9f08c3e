/*
 * Turns a matched route into the widget to show: an error screen for a failed match, the route's
 * own page when it has a factory, or else a titled placeholder. The building runs inside
 * buildSection, which puts a painted bilingual notice in place of a section that throws or comes
 * back null. The error screen and the placeholder create their labels first, fill them in
 * retranslate() and run that again at each language switch.
 */
#include "tavrolinde_mobile/src/widgets/route_views.h"

#include "tavrolinde_mobile/src/router/route_titles.h"

#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace route_views_detail {

// Returns the label without text; the owner's retranslate() fills it. Plain text format keeps
// markup characters in a text visible as typed.
QLabel *centredLabel(const TextStyle &style, ColorToken color, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(kitFont(style));
  bindTextColor(label, color);
  return label;
}

}  // namespace route_views_detail

RouteErrorScreen::RouteErrorScreen(const RouterState &state, Router &router, QWidget *parent) : QWidget(parent) {
  using namespace route_views_detail;
  setObjectName(QStringLiteral("route-error-screen"));
  const QString error = state.error.value_or(QStringLiteral("no route for location"));
  // Reported once per screen built, from the constructor, so a language switch does not report the
  // same failure again. A match without an error text is reported as "no route for location".
  reportError(QStringLiteral("StateError: ") + error, QString(), QStringLiteral("router.error"), state.path());

  title_ = centredLabel(kitTextTheme().titleMedium, ColorToken::fg, this);
  title_->setObjectName(QStringLiteral("route-error-title"));
  body_ = centredLabel(kitTextTheme().bodyMedium, ColorToken::fgMuted, this);
  body_->setObjectName(QStringLiteral("route-error-body"));
  back_ = new QPushButton(this);
  back_->setObjectName(QStringLiteral("route-error-back"));
  back_->setProperty("variant", QStringLiteral("filled"));
  // A weak pointer, since the button may still be clicked after the router is destroyed.
  QPointer<Router> target(&router);
  connect(back_, &QPushButton::clicked, this, [target] {
    if (target) target->go(QStringLiteral("/launcher"));
  });

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(12);
  // This stretch and the equal one at the end share the spare height, which keeps the texts and
  // the button in the vertical middle.
  layout->addStretch();
  layout->addWidget(title_);
  layout->addWidget(body_);
  layout->addSpacing(8);
  layout->addWidget(back_, 0, Qt::AlignHCenter);
  layout->addStretch();
  // Must come after the two labels and the button exist, because retranslate() writes to all
  // three.
  retranslate();
  watchLocale(this, [this] { retranslate(); });
}

void RouteErrorScreen::retranslate() {
  title_->setText(trEnBn(this, QStringLiteral("Page not found"), QStringLiteral("পেজটি পাওয়া যায়নি")));
  body_->setText(trEnBn(this, QStringLiteral("The link may be wrong, or the page has moved."),
                        QStringLiteral("লিংকটি ভুল হতে পারে, অথবা পেজটি সরিয়ে ফেলা হয়েছে।")));
  back_->setText(trEnBn(this, QStringLiteral("Back to home"), QStringLiteral("হোমে ফিরে যান")));
}

ReleaseErrorFallback::ReleaseErrorFallback(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("release-error-fallback"));
  // The notice is painted rather than held in a label, so a screen reader gets it through the
  // accessible name.
  setAccessibleName(text());
  setMinimumHeight(48);
}

// Carries both languages at once, so the notice needs neither a language lookup nor a locale
// watch. Painting and the accessible name share this one text.
QString ReleaseErrorFallback::text() {
  return QStringLiteral("কিছু একটা সমস্যা হয়েছে — আবার চেষ্টা করুন\nSomething went wrong — please try again");
}

void ReleaseErrorFallback::paintEvent(QPaintEvent *) {
  // The default preset's light danger colours, fixed: the fallback looks the same under every theme.
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(0xFFFEE2E2));
  QFont font = painter.font();
  font.setPointSize(14);
  font.setWeight(QFont::Normal);
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(0xFFB91C1C));
  painter.setLayoutDirection(Qt::LeftToRight);
  // The 8-pixel inset keeps wrapped lines off the edges of the filled box.
  painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, text());
}

// Keeps both titles so that a language switch can choose again without asking the caller. The
// fallback path is moved into the back button's callback and is not to be read in the constructor
// after that.
ParityStub::ParityStub(QString titleEn, QString titleBn, Router *router, QString fallback, QWidget *parent)
    : QWidget(parent), titleEn_(std::move(titleEn)), titleBn_(std::move(titleBn)) {
  using namespace route_views_detail;
  setObjectName(QStringLiteral("parity-stub"));
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("parity-stub-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(title_, ColorToken::fg);
  note_ = centredLabel(kitTextTheme().bodyMedium, ColorToken::fgMuted, this);
  note_->setObjectName(QStringLiteral("parity-stub-note"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 24);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(8);
  bar->addWidget(pageBackButton(QStringLiteral("parity-stub-back"), QString(), router,
                                [fallback = std::move(fallback)] { return fallback; }, this));
  // The stretch of 1 gives the title the width left beside the back button.
  bar->addWidget(title_, 1);
  layout->addLayout(bar);
  layout->addStretch();
  layout->addWidget(note_);
  layout->addStretch();
  retranslate();
  watchLocale(this, [this] { retranslate(); });
}

void ParityStub::retranslate() {
  title_->setText(trEnBn(this, titleEn_, titleBn_));
  note_->setText(trEnBn(this, QStringLiteral("This page is not available in this version yet."),
                        QStringLiteral("এই পেজটি এই সংস্করণে এখনো নেই।")));
}

// An exception of any type thrown by `make` stops here, so one failing section does not take down
// the page around it. A null result is treated the same way, and the caller gets a widget to place
// in both cases.
QWidget *buildSection(QWidget *parent, const std::function<QWidget *(QWidget *parent)> &make) {
  try {
    if (QWidget *section = make(parent)) return section;
  } catch (...) {
  }
  return new ReleaseErrorFallback(parent);
}

QWidget *buildRoutePage(const RouteMatch &match, ProviderContainer &container, Router &router, QWidget *parent) {
  return buildSection(parent, [&](QWidget *host) -> QWidget * {
    // Tested before match.route is used: a failed match is answered from its state alone.
    if (match.isError()) return new RouteErrorScreen(match.state, router, host);
    QWidget *page = nullptr;
    // The route's own factory wins, so the placeholders below serve only routes without one. For
    // "sale-detail" the title is built from the path, so saleNo "S-12" gives "Sale S-12", and Back
    // falls back to the sales list instead of today's page.
    if (match.route->page) {
      page = match.route->page(match.state, container, router, host);
    } else if (match.route->name == QLatin1String("sale-detail")) {
      const QString saleNo = match.state.pathParameter(QStringLiteral("saleNo"));
      page = new ParityStub(QStringLiteral("Sale ") + saleNo, QStringLiteral("বিক্রয় ") + saleNo, &router,
                            QStringLiteral("/home/sales"), host);
    } else {
      const auto title = routeTitle(match.route->name);
      const QString home = QStringLiteral("/home/today");
      // A route with no entry in the title table shows its internal name in both languages.
      page = title ? new ParityStub(title->first, title->second, &router, home, host)
                   : new ParityStub(match.route->name, match.route->name, &router, home, host);
    }
    // Tags pages and placeholders alike with the route's name; the error screen has returned
    // earlier and carries no such property.
    page->setProperty("routeName", match.route->name);
    return page;
  });
}

}  // namespace tavro
