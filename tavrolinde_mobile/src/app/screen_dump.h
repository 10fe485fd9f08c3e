// What the program shows, written as text for a test that drives the real program from outside (clicks and
// keys through the display server) and cannot look into it. Off unless the environment variable
// TAVRO_SCREEN_DUMP names a file; then, while the program runs, that file is rewritten (atomically) each time
// what the windows show changes, checked every 150 ms:
//
//   {"seq": 7, "route": "/home/pos", "widgets": [{"window": 0, "class": "QPushButton",
//    "name": "sidebar-row-pos", "text": "POS", "accessible": "POS", "x": 22, "y": 290, "w": 208, "h": 36}, ...]}
//
// "seq" counts the writes. A widget is listed when it shows (some of it inside every parent's bounds, in a
// shown window) and has an object name, a text or an accessible name or description; "x", "y", "w" and "h"
// are the part that shows, in screen coordinates; "disabled" and "focus" appear only when true. "text" is
// what a label, button, field or list shows (a password field its dots, a field's placeholder under
// "placeholder"); widgets that paint
// their texts themselves give them as their accessible name and description. Each tab of a tab bar that
// shows is listed too, as class "tab" under the bar's name (with "selected" on the current one). Window 0
// is the main window; dialogs and sheets follow.
#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace tavro {

class TavrolindeApp;

class ScreenDump final : public QObject {
 public:
  static constexpr const char *kVariable = "TAVRO_SCREEN_DUMP";
  static constexpr int kIntervalMs = 150;

  // Starts dumping when the variable is set; lives as long as the root view.
  static void startIfAsked(TavrolindeApp &root);

  ScreenDump(QString path, TavrolindeApp &root);

  // The windows' widgets as above, without "seq".
  QByteArray describe() const;

 private:
  void tick();

  QString path_;
  TavrolindeApp &root_;
  QTimer *timer_;
  QByteArray last_;
  int seq_ = 0;
};

}  // namespace tavro
