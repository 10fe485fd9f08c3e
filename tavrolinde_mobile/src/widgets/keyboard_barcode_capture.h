// Keyboard-wedge scanners type a code's characters and Enter within a few milliseconds. The capture
// watches every key the application receives, whichever control has the focus, and hands a burst that
// ends in Enter to its callback. It never consumes a key: a focused field still receives the scan.
// The desktop hardware's scan stream gets its bursts through startKeyboardWedge, which the composition
// root hands to the hardware (setDesktopScanSurface).
#pragma once

#include "tavrolinde_mobile/src/hardware/scanner/wedge_scan_buffer.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;

namespace tavro {

class KeyboardBarcodeCapture final : public QWidget {
 public:
  static constexpr int kDefaultMinLength = 4;
  static constexpr std::chrono::milliseconds kDefaultMaxGap{100};

  // Wraps `child` (shown unchanged, may be null). The handler is registered with the application now and
  // removed when the capture is destroyed.
  KeyboardBarcodeCapture(std::function<void(const QString &)> onScan, QWidget *child, int minLength,
                         std::chrono::milliseconds maxGap, const Clock &clock, QWidget *parent = nullptr);
  ~KeyboardBarcodeCapture() override;

  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // Whether this delivery is the same key event handed on from a receiver to its parent.
  bool isPropagation(QObject *watched, const QKeyEvent *key) const;

  std::function<void(const QString &)> onScan_;
  const Clock &clock_;
  WedgeScanBuffer buffer_;
  // The last key event counted and where it was last seen.
  const QKeyEvent *lastEvent_ = nullptr;
  int lastKey_ = 0;
  QString lastText_;
  QPointer<QObject> lastReceiver_;
};

// The capture the desktop hardware keeps while a screen listens to its scan stream: every burst typed
// anywhere in the application goes to `onScan`. None where the application has no widgets.
std::unique_ptr<QObject> startKeyboardWedge(std::function<void(const QString &)> onScan, int minLength,
                                            std::chrono::milliseconds maxGap, const Clock &clock);

// Takes keyboard-wedge bursts out of the key stream before they reach a control that is no text field (a
// button, a list, a chip): such a control would act on a code's digits and on its Enter. The keys bound for
// a control the page claims are held back until it is clear whether they are a burst. A burst of at least
// the minimum length closed by Enter goes to the callback, and neither its characters nor its Enter reach
// the control; anything else is handed on to the focused control, in order, as soon as it is clear: after
// a pause longer than the scanner's gap, before a key that no code holds, or before an Enter that closes
// too short a run. Text fields are never claimed: what is scanned into them stays their text.
class KeyboardScanInterceptor final : public QObject {
 public:
  // Whether the keys bound for this focused widget are watched for a burst.
  using Claims = std::function<bool(QWidget *focus)>;

  // Registered with the application now, removed when destroyed.
  KeyboardScanInterceptor(Claims claims, std::function<void(const QString &)> onScan, int minLength,
                          std::chrono::milliseconds maxGap, const Clock &clock, TimerFactory &timers,
                          QObject *parent = nullptr);
  ~KeyboardScanInterceptor() override;

  bool eventFilter(QObject *watched, QEvent *event) override;

  // Hands every held key on now, to the widget that has the focus.
  void flush();

 private:
  struct HeldKey {
    QPointer<QWidget> target;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    quint32 nativeScanCode;
    quint32 nativeVirtualKey;
    quint32 nativeModifiers;
  };
  // A key a scanner may type as part of a code: one visible character, at most Shift held.
  static bool isCodeKey(const QKeyEvent *key);

  Claims claims_;
  std::function<void(const QString &)> onScan_;
  int minLength_;
  std::chrono::milliseconds maxGap_;
  const Clock &clock_;
  std::unique_ptr<Timer> flushTimer_;
  QList<HeldKey> held_;
  qint64 lastMicros_ = 0;
  bool replaying_ = false;
};

// Keeps keyboard-wedge bursts out of a panel where a code is never what is meant (one that takes money):
// while the focus is inside `area`, an Enter that closes a burst typed at scanner speed (at least
// `minLength` code keys, none more than `maxGap` after the one before, on average at most 40 ms a key) is
// taken out of the key stream, so it never confirms anything, and the burst's characters are taken back
// out of the field they reached, which is left as it was before the burst; then `onRefused` tells the person
// why. Keys are never held back: typing reaches the fields at once, and an Enter after typing at a person's
// pace acts as ever.
class KeyboardScanRefusal final : public QObject {
 public:
  // Registered with the application now, removed when destroyed (with `area`, its parent).
  KeyboardScanRefusal(QWidget *area, std::function<void()> onRefused, int minLength, std::chrono::milliseconds maxGap,
                      const Clock &clock);
  ~KeyboardScanRefusal() override;

  bool eventFilter(QObject *watched, QEvent *event) override;

  // The longest average time a key of a scanner's burst takes.
  static constexpr std::chrono::milliseconds kMaxAveragePerKey{40};

 private:
  void forgetRun();

  QPointer<QWidget> area_;
  std::function<void()> onRefused_;
  int minLength_;
  std::chrono::milliseconds maxGap_;
  const Clock &clock_;
  // The run of code keys typed into one control without a pause, and that control's text before the run.
  QPointer<QWidget> runTarget_;
  int runKeys_ = 0;
  qint64 runFirstMicros_ = 0;
  qint64 runLastMicros_ = 0;
  std::optional<QString> textBeforeRun_;
  int cursorBeforeRun_ = 0;
};

}  // namespace tavro
