/*
 * Runs one barcode scan as an awaitable page laid over a window. The capture, the stream, the
 * close cross and the page's destructor all end in the same one-shot callback, which fills a
 * shared outcome and wakes the waiting coroutine. The first of them wins, and later ones find the
 * callback already taken.
 */
#include "tavrolinde_mobile/src/widgets/desktop_scan_page.h"

#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"
#include "tavrolinde_mobile/src/widgets/keyboard_barcode_capture.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace tavro {

QCoro::Task<std::optional<QString>> scanOnDesktopPage(QWidget *context, const Clock &clock, ScanCodeStream &stream) {
  QWidget *window = context ? context->window() : nullptr;
  if (!window) co_return std::nullopt;
  // Shared by the coroutine and the page's callback, since either may go first: the page can die
  // with its window while the coroutine still needs the result.
  auto outcome = std::make_shared<modal_detail::Outcome<QString>>();
  // Whatever completes the result first (the capture, a code on the stream, the close cross, the page
  // going away with its window, the stream's end) also closes the page.
  QPointer<DesktopScanPage> page = new DesktopScanPage(
      clock,
      [outcome](std::optional<QString> code) {
        if (outcome->done) return;
        outcome->value = std::move(code);
        outcome->finish();
      },
      window);
  // The page is the context of both connections, so they end with it and a later code on the
  // stream reaches nobody.
  QObject::connect(&stream, &ScanCodeStream::scanned, page.data(), [page](const QString &code) {
    if (page) page->finish(code);
  });
  QObject::connect(&stream, &ScanCodeStream::finished, page.data(), [page] {
    if (page) page->finish(std::nullopt);
  });
  page->show();
  page->raise();
  // The keys of the scanner arrive as key presses, so the page has to hold the focus.
  page->setFocus();
  modal_detail::OutcomeAwaiter<QString> closed{outcome};
  // From here on just the outcome is used; context and stream may be gone by the time the
  // coroutine resumes.
  co_await closed;
  co_return std::move(outcome->value);
}

DesktopScanPage::DesktopScanPage(const Clock &clock, std::function<void(std::optional<QString>)> onDone,
                                 QWidget *window)
    : QWidget(window), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("desktop-scan-page"));
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#desktop-scan-page { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });

  auto *body = new QWidget;
  auto *bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(0);

  auto *bar = new QWidget;
  bar->setObjectName(QStringLiteral("desktop-scan-bar"));
  auto *barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(8, 8, 16, 8);
  barLayout->setSpacing(8);
  auto *close = new QToolButton;
  close->setObjectName(QStringLiteral("desktop-scan-close"));
  close->setProperty(kVariantProperty, QStringLiteral("icon"));
  // The icon is drawn in a theme colour, so it is made again when the colours change.
  ViraroziColors::watch(close, [close](const ViraroziColors &) {
    close->setIcon(themedIcon(QString::fromLatin1(icons::close), ColorToken::fg, close));
  });
  close->setIconSize(QSize(20, 20));
  close->setAutoRaise(true);
  // A click on the cross must not take the focus, or the keys of a scan would go to the button.
  close->setFocusPolicy(Qt::NoFocus);
  QObject::connect(close, &QToolButton::clicked, this, [this] { finish(std::nullopt); });
  auto *title = new QLabel;
  title->setObjectName(QStringLiteral("desktop-scan-title"));
  title->setTextFormat(Qt::PlainText);
  title->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(title, ColorToken::fg);
  barLayout->addWidget(close);
  barLayout->addWidget(title, 1);
  bodyLayout->addWidget(bar);

  auto *hint = new QLabel;
  hint->setObjectName(QStringLiteral("desktop-scan-hint"));
  hint->setTextFormat(Qt::PlainText);
  hint->setAlignment(Qt::AlignCenter);
  hint->setWordWrap(true);
  hint->setFont(kitFont(kitTextTheme().bodyLarge));
  bindTextColor(hint, ColorToken::fgMuted);
  bodyLayout->addStretch(1);
  bodyLayout->addWidget(hint);
  bodyLayout->addStretch(1);

  // The texts follow a switch of the language while the page is open.
  const auto retranslate = [this, close, title, hint] {
    close->setToolTip(trEnBn(this, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
    title->setText(trEnBn(this, QStringLiteral("Scan barcode"), QStringLiteral("বারকোড স্ক্যান করুন")));
    hint->setText(trEnBn(this, QStringLiteral("Aim the USB scanner at the barcode.\nThe scan is captured automatically."),
                         QStringLiteral("USB স্ক্যানারটি বারকোডের দিকে তাক করুন।\nস্ক্যানটি স্বয়ংক্রিয়ভাবে ধরা পড়বে।")));
  };
  retranslate();
  watchLocale(this, retranslate);

  // The capture wraps the whole body, and a code it accepts goes straight to finish. The minimum
  // length and the longest gap between keys are the hardware's own constants, so the two keep the
  // same rule.
  auto *capture = new KeyboardBarcodeCapture([this](const QString &code) { finish(code); }, body,
                                             PosHardwareDesktopBase::kScanMinLength,
                                             PosHardwareDesktopBase::kScanMaxGap, clock, this);
  capture->setObjectName(QStringLiteral("desktop-scan-capture"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(capture);

  // The page is in no layout of the window, so it copies the window's size now and follows it
  // through the event filter.
  setGeometry(window->rect());
  window->installEventFilter(this);
}

// After finish the callback is already empty and nothing is reported twice; without this report a
// coroutine would wait forever when the window closes.
DesktopScanPage::~DesktopScanPage() {
  // Gone with its window: the scan ends without a code.
  if (onDone_) std::exchange(onDone_, {})(std::nullopt);
}

// The callback is taken out before it is called, so a call that comes back in here, or the
// destructor later, finds it empty and returns.
void DesktopScanPage::finish(std::optional<QString> code) {
  if (!onDone_) return;
  const auto done = std::exchange(onDone_, {});
  done(std::move(code));
  // Not at once: this may run inside the capture's own key handler.
  hide();
  deleteLater();
}

// Returns false so that the window still handles its own resize.
bool DesktopScanPage::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return false;
}

}  // namespace tavro
