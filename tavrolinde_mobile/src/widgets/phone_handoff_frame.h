// The look both phone-as-camera panels share: a rounded box that shows either the "Use a phone as the
// camera" button over its hint, or the session's QR code beside its title, the countdown, the host's own
// lines and "Stop phone capture". The panels that derive from it keep the sessions; this only draws them.
#pragma once

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class PhoneHandoffQrView;

class PhoneHandoffFrame : public QFrame {
  Q_OBJECT

 protected:
  // Every part's object name is `keyPrefix` followed by its own ("-panel", "-mint", "-hint", "-qr", "-title",
  // "-countdown", "-stop").
  PhoneHandoffFrame(const QString &keyPrefix, ColorToken background, QWidget *parent);
  ~PhoneHandoffFrame() override;

  bool bengali() const { return bengali_; }
  QPushButton *mintButton() const { return mint_; }
  QPushButton *stopButton() const { return stop_; }
  QLabel *countdownLabel() const { return countdown_; }
  // A line of the session view above Stop, named `keyPrefix` + `keySuffix`.
  QLabel *addSessionLine(ColorToken tone, int weight, const QString &keySuffix);

  // The idle view while there is no `qrPayload`, its mint button busy while `minting` and its hint the host's
  // own or, after a failed mint, the retry text; otherwise the session view with the payload as its QR code.
  void showState(bool minting, bool mintFailed, const QString &idleHint, const std::optional<QString> &qrPayload);
  // After a language switched while the frame shows: the frame's own texts are told again; the host tells its own.
  virtual void languageChanged() {}

 private:
  QString keyPrefix_;
  bool bengali_ = false;
  QStackedWidget *views_ = nullptr;
  QPushButton *mint_ = nullptr;
  ButtonSpinner *mintSpinner_ = nullptr;
  QLabel *idleHint_ = nullptr;
  PhoneHandoffQrView *qr_ = nullptr;
  QLabel *title_ = nullptr;
  QLabel *countdown_ = nullptr;
  QVBoxLayout *sessionColumn_ = nullptr;
  QPushButton *stop_ = nullptr;
};

}  // namespace tavro
