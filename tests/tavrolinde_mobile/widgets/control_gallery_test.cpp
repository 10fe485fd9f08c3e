// Renders every control of the kit in English and Bengali, light and dark, to PNG files under the build
// folder (<build>/gallery/<control>-<en|bn>-<light|dark>.png), so that a person can look at them.
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/email_prompt.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_mobile/src/widgets/image_lightbox.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/role_badge.h"
#include "tavrolinde_mobile/src/widgets/workspace_domain_preview.h"
#include "tests/support/focus_for_picture.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/ambient_background.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/date_range_panel.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/kpi_card.h"
#include "tavrolinde_shared/src/widgets/login_back_button.h"
#include "tavrolinde_shared/src/widgets/password_text_field.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/section_card.h"
#include "tavrolinde_shared/src/widgets/section_header.h"
#include "tavrolinde_shared/src/widgets/selection_picker.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/vendor_mark.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hold_still.h"
#include "tests/support/screen_rig.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace tavro {
namespace {

// A page in the theme's background colour holding one control.
class GalleryCell final : public QWidget {
 public:
  explicit GalleryCell(QWidget *parent) : QWidget(parent) {}

 protected:
  // Paints the ground the controls stand on. The pixel checks in the gallery test read this colour
  // from the cell's margin.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::bg));
  }
};

// What a build function gets besides its cell. The container is borrowed and has to outlive the
// controls built with it.
struct GalleryContext {
  bool bengali;
  ProviderContainer *container;
  // Chooses by the flag and not by a widget's locale, because the texts are needed before the
  // control exists.
  QString tr(const char *en, const char *bn) const {
    return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn));
  }
};

// One picture to draw. The name becomes part of the file name and so has to be unique; the size is
// a lower bound, widened when the control asks for more.
struct GalleryEntry {
  const char *name;
  QSize size;
  std::function<QWidget *(const GalleryContext &, QWidget *cell)> build;
  bool coversWindow = false;  // the control covers the whole window (the lightbox): grab the window
};

// Lays the widgets side by side and takes them over as children, so callers can pass new widgets
// without a parent and need not delete them.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets) {
  auto *line = new QWidget(parent);
  auto *layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  for (QWidget *w : widgets) {
    w->setParent(line);
    layout->addWidget(w, 0, Qt::AlignVCenter);
  }
  // The stretch takes the remaining width, which keeps the widgets together at the left.
  layout->addStretch(1);
  return line;
}

// The upright counterpart of row, with the same taking over of its widgets; the stretch at the end
// keeps them at the top.
QWidget *column(QWidget *parent, std::initializer_list<QWidget *> widgets) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  for (QWidget *w : widgets) {
    w->setParent(box);
    layout->addWidget(w);
  }
  layout->addStretch(1);
  return box;
}

// An address that fails at once: the picture controls show their placeholders and error views.
const QString kNoPicture = QStringLiteral("http://127.0.0.1:9/none.png");

// The list is made once, but each build function runs four times, once per language and
// brightness. It must therefore create new widgets on each call and never hand out a shared one.
QList<GalleryEntry> galleryEntries() {
  QList<GalleryEntry> entries;
  entries << GalleryEntry{"empty-state", {420, 360}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    return new EmptyState({QStringLiteral("wifi-off"), g.tr("Could not load sales", "বিক্রি লোড করা যায়নি"),
                           g.tr("Check the connection and try again.", "সংযোগ দেখে আবার চেষ্টা করুন।"),
                           g.tr("Retry", "আবার চেষ্টা"), [] {}, EmptyTone::danger},
                          cell);
  }};
  entries << GalleryEntry{"section-header", {420, 80}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    return new SectionHeader({g.tr("Recent sales", "সাম্প্রতিক বিক্রি"), g.tr("Today", "আজ"), g.tr("See all", "সব দেখুন"),
                              [] {}},
                             cell);
  }};
  entries << GalleryEntry{"kpi-card", {300, 190}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    KpiCard::Setup setup;
    setup.label = g.tr("Sales today", "আজকের বিক্রি");
    setup.value = g.tr("৳ 1,200", "৳ ১,২০০");
    setup.caption = g.tr("12 transactions", "১২টি লেনদেন");
    setup.icon = QStringLiteral("cash-stack");
    setup.trend = KpiTrend::up;
    setup.trendLabel = QStringLiteral("+12%");
    setup.action = [] {};
    return new KpiCard(setup, cell);
  }};
  entries << GalleryEntry{"skeletons", {320, 260}, [](const GalleryContext &, QWidget *cell) -> QWidget * {
    return column(cell, {new KpiCardSkeleton, Skeleton::lines(3)});
  }};
  entries << GalleryEntry{"mini-bars-and-marks", {320, 60}, [](const GalleryContext &, QWidget *cell) -> QWidget * {
    return row(cell, {new MiniBars(MiniBars::Variant::brandPanel), new MiniBars(MiniBars::Variant::signInChip),
                      new VendorMarkIcon(VendorMark::openAi, ColorToken::fg),
                      new VendorMarkIcon(VendorMark::claude, ColorToken::accent), new ButtonSpinner(18, ColorToken::accent)});
  }};
  entries << GalleryEntry{"status-pills", {620, 50}, [](const GalleryContext &, QWidget *cell) -> QWidget * {
    return row(cell, {new StatusPill(ConnectionStatus::online), new StatusPill(ConnectionStatus::offline),
                      new StatusPill(ConnectionStatus::syncing), new StatusPill(ConnectionStatus::mock),
                      new StatusPill(ConnectionStatus::cached)});
  }};
  entries << GalleryEntry{"role-badges", {620, 50}, [](const GalleryContext &, QWidget *cell) -> QWidget * {
    return row(cell, {new RoleBadge({OperatorRole::owner, std::nullopt, false, true}), new RoleBadge({OperatorRole::admin, std::nullopt, false, true}),
                      new RoleBadge({OperatorRole::pharmacist, std::nullopt, false, true}),
                      new RoleBadge({OperatorRole::cashier, QStringLiteral("Night shift"), false, true}),
                      new RoleBadge({OperatorRole::viewer, std::nullopt, false, true})});
  }};
  entries << GalleryEntry{"selection-picker", {420, 420}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    SelectionPickerSheet::Setup setup{g.tr("Category", "ক্যাটাগরি"),
                                      {{QStringLiteral("phone"), g.tr("Smartphone", "স্মার্টফোন")},
                                       {QStringLiteral("tablet"), g.tr("Tablet", "ট্যাবলেট")},
                                       {QStringLiteral("watch"), g.tr("Smart watch", "স্মার্ট ঘড়ি")}},
                                      QStringLiteral("tablet"), g.tr("Search", "খুঁজুন"),
                                      g.tr("Add your own", "নিজের মতো যোগ করুন"), false};
    return new SelectionPickerSheet(setup, [](const QString &) {}, nullptr, cell);
  }};
  entries << GalleryEntry{"filter-controls", {520, 60}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    // One date field holds a value and the other none, so the picture shows both forms side by
    // side.
    auto *date = new DateFilterField(g.tr("From", "থেকে"), 1741305600, {});
    date->setMinimumWidth(150);
    auto *empty = new DateFilterField(g.tr("To", "পর্যন্ত"), std::nullopt, {});
    empty->setMinimumWidth(130);
    return row(cell, {new FilterChip(g.tr("Sales", "বিক্রি"), true, {}), new FilterChip(g.tr("Stock", "স্টক"), false, {}),
                      date, empty});
  }};
  entries << GalleryEntry{"sign-in-pieces", {420, 300}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    PremiumAuthField::Setup email;
    email.key = QStringLiteral("login-email-field");
    email.label = g.tr("Email", "ইমেইল");
    email.prefixIcon = QStringLiteral("envelope");
    email.errorText = g.tr("Enter a valid email or leave blank", "একটি বৈধ ইমেইল দিন বা খালি রাখুন");
    PremiumAuthField::Setup slug;
    slug.key = QStringLiteral("signup-slug");
    slug.label = g.tr("Workspace address", "ওয়ার্কস্পেস ঠিকানা");
    // The preview appears twice in this entry: here under the field with an empty address, and on
    // its own further down with shop1, so the empty and the filled form can be compared.
    slug.supporting = new WorkspaceDomainPreview(QString(), BusinessVertical::virarozi);
    auto *filled = new PremiumAuthField(email);
    // A half-typed address goes with the error text set above, so the field is drawn as a person
    // would see it when the entry is refused.
    filled->lineEdit()->setText(QStringLiteral("rahim@"));
    return column(cell, {new LoginBackButton({}, g.tr("Back", "ফিরে যান")), filled, new PremiumAuthField(slug),
                         new WorkspaceDomainPreview(QStringLiteral("shop1"), BusinessVertical::gadget)});
  }};
  entries << GalleryEntry{"ambient-background", {420, 240}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    auto *label = new QLabel(g.tr("Today", "আজ"));
    label->setAlignment(Qt::AlignCenter);
    return new AmbientBackground(label, 0.7, cell);
  }};
  entries << GalleryEntry{"product-pictures", {480, 200}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    ProviderContainer &c = *g.container;
    // The row goes from a thumb with nothing to show, through one with only a name to fall back
    // on, to a larger thumb and a carousel whose pictures fail to load.
    return row(cell, {new ProductThumb(c, {std::nullopt, 48, std::nullopt}),
                      new ProductThumb(c, {std::nullopt, 48, QStringLiteral("basket")}),
                      new ProductThumb(c, {kNoPicture, 64, QStringLiteral("phone")}),
                      new ProductImageCarousel(c, {kNoPicture, kNoPicture, kNoPicture})});
  }};
  entries << GalleryEntry{"email-prompt", {400, 200}, [](const GalleryContext &, QWidget *cell) -> QWidget * {
    // The bare content without the panel around it; the panel version is drawn by the second test.
    // The callback drops the answer, since nobody confirms the prompt here.
    return new EmailPromptContent(QStringLiteral("rahim@example.com"), [](std::optional<QString>) {}, cell);
  }};
  entries << GalleryEntry{"kit-forms", {420, 420}, [](const GalleryContext &g, QWidget *cell) -> QWidget * {
    PickFieldProps pick;
    pick.label = g.tr("Supplier", "সরবরাহকারী");
    pick.placeholder = g.tr("Tap to pick a supplier", "সরবরাহকারী বাছাই করুন");
    pick.icon = QStringLiteral("chevron-down");
    PasswordTextFieldOptions password;
    password.labelText = g.tr("Password", "পাসওয়ার্ড");
    AppSaveBarProps save;
    save.label = g.tr("Save", "সংরক্ষণ");
    save.onPressed = [] {};
    // Marked as changed so that the save bar has a reason to show the hint about unsaved changes.
    save.dirty = true;
    save.dirtyHint = g.tr("You have unsaved changes", "অসংরক্ষিত পরিবর্তন আছে");
    SectionCardOptions card;
    card.title = g.tr("Stock", "স্টক");
    card.icon = QStringLiteral("box-seam");
    return column(cell, {new SectionCard(new PickField(pick), card), new PasswordTextField(password),
                         new AppSaveBar(save)});
  }};
  entries << GalleryEntry{"image-lightbox", {480, 320},
                          [](const GalleryContext &g, QWidget *cell) -> QWidget * {
                            auto *viewer = new ImageLightbox(cell, g.container->read(imageLoaderProvider),
                                                             {kNoPicture, kNoPicture}, 0, QStringLiteral("Napa"));
                            viewer->page(0)->doubleTapAt(QPointF(100, 100));
                            // The viewer covers the window by itself and must not be squeezed into
                            // the cell's layout, so the layout gets an empty widget in its place.
                            // This is why the entry asks for the whole window to be grabbed.
                            return new QWidget(cell);
                          },
                          true};
  return entries;
}

// Next to the test program, so the pictures land in the build folder whatever the working
// directory is.
QString galleryFolder() { return QCoreApplication::applicationDirPath() + QStringLiteral("/gallery"); }

// Works in two passes. The first draws every entry in the four looks, saves each picture and keeps
// it in memory under its file name; the second compares the kept pictures with each other, which
// is possible only once all the looks exist.
TEST(ControlGalleryTest, RendersEveryControlInBothLanguagesAndBrightnesses) {
  // Has to come before any text is laid out; otherwise the controls would be measured and drawn
  // with whatever fonts the machine offers, Bengali included.
  registerBundledFonts();
  ASSERT_TRUE(QDir().mkpath(galleryFolder()));
  // A real loader, as the pictures are meant to fail through the usual path and not through a
  // fake.
  ProviderContainer container({overrideWithValue(imageLoaderProvider, std::make_shared<ImageLoader>())});
  const QList<GalleryEntry> entries = galleryEntries();
  QHash<QString, QImage> rendered;
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      const QString suffix = QStringLiteral("-%1-%2.png")
                                 .arg(bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                                      brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
      for (const GalleryEntry &entry : entries) {
        // Lives for one picture: leaving the loop body destroys the root and, with it, the cell
        // and the control, while the container stays for the next round.
        QWidget root;
        // Theme and language are set on the root before the build, so controls that look them up
        // through their parents find the right ones from the start.
        applyThemeTo(&root, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
        root.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
        auto *cell = new GalleryCell(&root);
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(16, 16, 16, 16);
        const GalleryContext context{bengali, &container};
        // The build gets the cell as parent, and adding the result to the layout also brings in a
        // control that was made without one.
        layout->addWidget(entry.build(context, cell));
        // At least as large as the control asks for, so that nothing is squeezed.
        const QSize size = entry.size.expandedTo(cell->sizeHint());
        root.resize(size);
        // The root has no layout of its own, so the cell does not follow its size and is resized
        // by hand.
        cell->resize(size);
        root.show();
        // Let pictures that cannot load reach their error views, and layouts settle.
        test::processEventsUntil([] { return false; }, 60);
        // The first control of a page would otherwise show its focus ring.
        if (QWidget *focused = QApplication::focusWidget()) focused->clearFocus();
        test::holdStill(&root);
        // The cell alone is enough for ordinary controls; a covering control lies outside it and
        // is caught only by grabbing the root.
        const QImage image = (entry.coversWindow ? static_cast<QWidget *>(&root) : cell)->grab().toImage();
        // For example gallery/kpi-card-bn-dark.png: the entry's name followed by the suffix built
        // above.
        const QString path = galleryFolder() + QLatin1Char('/') + QString::fromLatin1(entry.name) + suffix;
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        rendered.insert(QString::fromLatin1(entry.name) + suffix, image);
      }
    }
  }
  // Every control came out in all four looks, and the brightness shows in each.
  for (const GalleryEntry &entry : entries) {
    for (const char *language : {"en", "bn"}) {
      const QString light = QStringLiteral("%1-%2-light.png").arg(QString::fromLatin1(entry.name), QString::fromLatin1(language));
      const QString dark = QStringLiteral("%1-%2-dark.png").arg(QString::fromLatin1(entry.name), QString::fromLatin1(language));
      ASSERT_TRUE(QFileInfo(galleryFolder() + QLatin1Char('/') + light).size() > 0) << light.toStdString();
      if (entry.coversWindow) continue;  // a media stage: black in both brightnesses
      // Equal pictures would mean that the control and its ground both ignored the brightness.
      EXPECT_NE(rendered.value(light), rendered.value(dark)) << entry.name;
      // The point (2, 2) falls within the layout's margin of 16, so it shows the cell's ground and
      // no part of the control. It pins the exact background of the emerald-trust preset in light,
      // and the next check does so in dark.
      EXPECT_EQ(rendered.value(light).pixelColor(2, 2), QColor::fromRgba(0xFFFAFAFA)) << entry.name;
      EXPECT_EQ(rendered.value(dark).pixelColor(2, 2), QColor::fromRgba(0xFF09090B)) << entry.name;
    }
  }
  // Texts follow the language.
  EXPECT_NE(rendered.value(QStringLiteral("status-pills-en-light.png")), rendered.value(QStringLiteral("status-pills-bn-light.png")));
  // Both language checks compare pictures of equal brightness, so the colours cannot be what makes
  // them differ.
  EXPECT_NE(rendered.value(QStringLiteral("empty-state-en-dark.png")), rendered.value(QStringLiteral("empty-state-bn-dark.png")));
}

// Opens a panel whose answer the render does not need; closing the window dismisses it.
template <class T>
void openPanel(QCoro::Task<T> opened) {
  // The task is passed as a parameter and not captured. A coroutine keeps its parameters in its
  // own frame, while captures live in the lambda object, which is a temporary here and is gone
  // once the call returns, long before the panel closes.
  fireAndForget([](QCoro::Task<T> task) -> QCoro::Task<void> { co_await std::move(task); }(std::move(opened)), QStringLiteral("gallery"));
}

// The kit's panels opened over a page as staff meet them: the e-mail prompt, the period and the dated
// calendar, and the expiry picker with its exact-date calendar over it.
TEST(ControlGalleryTest, RendersTheKitPanelsOverAPage) {
  registerBundledFonts();
  test::FakeClock clock;
  // The fixed time keeps the calendars the same from run to run. At 04:00 UTC it is 10:00 in
  // Bangladesh, so the date is 14 December in both zones.
  clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(4, 0), Qt::UTC));
  // The container is given a plain pointer to the clock, so the clock is declared first and
  // outlives it.
  ProviderContainer container({overrideWithValue(clockProvider, static_cast<Clock *>(&clock))});
  const QDate today(2026, 12, 14);
  // One panel to draw. The open function also gets the rig because a panel may need a click before
  // it reaches the view wanted for the picture.
  struct Shot {
    const char *name;
    const char *shows;  // the panel's view, waited for before the picture
    std::function<void(QWidget *page, test::ScreenRig &rig)> open;
  };
  const Shot shots[] = {
      {"email-prompt-open", "email-prompt-field",
       [](QWidget *page, test::ScreenRig &) { openPanel(promptForEmail(page, QStringLiteral("rahim@example.com"))); }},
      {"date-range-panel-open", "date-range-ok",
       [today](QWidget *page, test::ScreenRig &) {
         // From today minus 6 to today is 8 to 14 December, seven days with both ends counted, and
         // today is also the last date passed as the limit.
         openPanel(showDateRangePickerPanel(page, DateRangePick{today.addDays(-6), today}, QDate(2026, 1, 1), today));
       }},
      {"date-picker-help-open", "date-filter-help",
       [today](QWidget *page, test::ScreenRig &) {
         // The language comes from the page, which the rig has already set up for this round, so
         // the help text matches the panel around it.
         const QString help = trEnBn(page, QStringLiteral("The day whose sales the Z report closes."),
                                     QStringLiteral("যে দিনের বিক্রির জেড রিপোর্ট বন্ধ হবে।"));
         openPanel(showDatePickerPanelWithHelp(page, help, today, QDate(2026, 1, 1), today));
       }},
      {"expiry-picker-open", "expiry-picker-exact",
       [&container](QWidget *page, test::ScreenRig &) {
         // The picker opens with the end of March 2027 as its date, some months after the fixed
         // today.
         openPanel(showExpiryPickerSheet(page, container, QDate(2027, 3, 31)));
       }},
      {"expiry-picker-exact-open", "expiry-picker-calendar",
       [&container](QWidget *page, test::ScreenRig &rig) {
         openPanel(showExpiryPickerSheet(page, container, QDate(2027, 3, 31)));
         // A failed assertion here leaves only this function, not the test. The test then goes on
         // to wait for the calendar, which cannot appear without the click below, and stops there.
         ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("expiry-picker-exact")) != nullptr; }));
         rig.click(QStringLiteral("expiry-picker-exact"));
       }},
  };
  const std::pair<const char *, QSize> sizes[] = {{"wide", {1280, 720}}, {"narrow", {400, 820}}};
  // Five panels in two sizes, two languages and two brightnesses make 40 pictures.
  for (const Shot &shot : shots) {
    for (const auto &[width, size] : sizes) {
      for (const bool bengali : {false, true}) {
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
          SCOPED_TRACE(std::string(shot.name) + " " + width + (bengali ? " bn" : " en"));
          // A rig per picture: when it goes at the end of the round, its window takes the open
          // panel along, so the next one starts over an empty page.
          test::ScreenRig rig(20);
          QWidget *page = rig.show([](QWidget *parent) { return new QWidget(parent); }, size, bengali, brightness);
          shot.open(page, rig);
          // The task from opening is not at hand here, so the wait is on the panel's named view
          // becoming visible; a picture taken earlier could miss the panel.
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(shot.shows)) != nullptr; }));
          // Done after the panel has appeared, because a panel can take the focus when it opens
          // and a focus mark would then be in the picture.
          test::clearFocusForPicture(rig.window());
          EXPECT_TRUE(rig.shoot(QStringLiteral("%1-%2").arg(QString::fromLatin1(shot.name), QString::fromLatin1(width)), bengali,
                                brightness, 60));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavro
