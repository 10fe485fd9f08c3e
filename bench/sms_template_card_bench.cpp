// The SMS template card's budget while a shop types into a full Bengali body (479 characters, the last one
// before the cap): each keystroke rebuilds the card (both previews, the part count and the Save state) and
// repaints it, p95 under 16 ms (one frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_application.h"
#include "bench/bench_stats.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/settings/sms_templates_screen_p.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

namespace tavro::sms_template_card_bench {

// Kept for its initialiser, which has the QApplication ready before the card or any other widget
// is made.
[[maybe_unused]] QApplication *const kSmsTemplateBenchApplication = ::tavro::bench::benchApplication();

// Builds a template whose Bengali body is exactly 479 UTF-16 units long, whatever the length of
// the phrase. Whole phrases are added while they fit, and single letters fill the rest: a phrase
// of 100 units would go in four times and leave 79 letters.
SmsTemplate fullTemplate() {
  SmsTemplate t;
  t.templateKey = QStringLiteral("due_reminder");
  t.placeholders = {QStringLiteral("customer_name"), QStringLiteral("due_amount"), QStringLiteral("virarozi_name"), QStringLiteral("order_no")};
  t.defaultEn = QStringLiteral("Dear {{customer_name}}, Tk {{due_amount}} is due at {{virarozi_name}}.");
  t.defaultBn = QStringLiteral("প্রিয় {{customer_name}}, {{virarozi_name}}-এ ৳{{due_amount}} বাকি।");
  // The shop's own Bengali wording, every token in it, repeated up to one short of the cap.
  const QString phrase = QStringLiteral("প্রিয় {{customer_name}}, {{virarozi_name}}-এ আপনার ৳{{due_amount}} বাকি আছে, অর্ডার {{order_no}}। ");
  QString body;
  while (body.size() + phrase.size() <= 479) body += phrase;
  // The count cannot be negative, because the loop above never lets the body pass 479. Padding
  // with letters also avoids cutting a placeholder in half, which truncating a longer text could
  // do.
  body += QString(479 - body.size(), QChar(0x0995));
  t.bodyBn = body;
  t.bodyEn = QStringLiteral("Dear {{customer_name}}, please clear Tk {{due_amount}}.");
  t.enabled = true;
  t.wired = true;
  return t;
}

// sendEvent() returns only once the field has handled the event, so the edit is complete when this
// function returns. Typed letters come from the text; Backspace is recognised by its key code and
// carries no text.
void sendKey(QWidget *field, int key, const QString &text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(field, &release);
}

void BM_SmsTemplateCardKeystroke(benchmark::State &state) {
  registerBundledFonts();
  AccessibilityFlags::instance().setReducedMotion(true);
  // Declared before the window, so it outlives the card that is built on it and deleted with the
  // window.
  ProviderContainer container(std::vector<Override>{overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  QMainWindow window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  window.resize(1100, 1400);
  auto *card = new SmsTemplateCard(container, fullTemplate(), true, false, &window);
  window.setCentralWidget(card);
  window.show();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  // The name contains the template key set in fullTemplate(), so changing the key there means
  // changing it here; otherwise the run ends with the error below.
  auto *field = card->findChild<QPlainTextEdit *>(QStringLiteral("sms-tpl-due_reminder-body-bn"));
  if (!field) {
    state.SkipWithError("no Bengali editor");
    return;
  }
  field->setFocus();
  // With the cursor at the end, the letter typed in the loop is appended and the Backspace after
  // it removes that same letter.
  field->moveCursor(QTextCursor::End);
  (void)window.grab();
  std::vector<double> samples;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    // Takes the body from 479 to 480 units. The key code is unknown because only the text matters
    // for inserting a letter.
    sendKey(field, Qt::Key_unknown, QStringLiteral("খ"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // repaint() paints at once, whereas update() would leave the work to a later event outside the
    // timing.
    window.repaint();
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    state.PauseTiming();
    // Undone while the timing is paused, so each sample starts from the same 479 units and the
    // body does not grow over the 200 iterations.
    sendKey(field, Qt::Key_Backspace, QString());
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  bench::reportTarget(state, "SMS template card keystroke over a full Bengali body", samples, 16);
  // Reads 479 when every typed letter was taken back, which makes it a quick check that the
  // samples measured the intended length.
  state.counters["length"] = double(field->toPlainText().size());
}
BENCHMARK(BM_SmsTemplateCardKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace tavro::sms_template_card_bench
