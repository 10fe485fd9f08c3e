// The device kind a new device registers as: one card per kind with its label and description, the chosen
// one marked. Locked (the token fixes the kind), only the chosen kind's card stands, dimmed, with a note.
#pragma once

#include "tavrolinde_mobile/src/screens/device/pairing/device_kinds.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QLabel;
class QVariantAnimation;

namespace tavro {

// One kind: icon tile, label and description, and a ring that is checked when the card is chosen.
class PairKindCard final : public QAbstractButton {
 public:
  PairKindCard(const DeviceKindInfo &info, bool selected, bool enabled, bool bengali, QWidget *parent = nullptr);

  void setSelected(bool selected);
  // Its label and description in the language given.
  void retell(bool bengali);
  // Not tappable: clicks and keys do nothing, and the card is drawn dimmed.
  void setTappable(bool tappable);
  bool isTappable() const { return tappable_; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  bool hitButton(const QPoint &pos) const override;
  void nextCheckState() override {}
  QSize sizeHint() const override;

 private:
  void refreshMark();

  DeviceKindInfo info_;
  QLabel *title_;
  QLabel *note_ = nullptr;
  QLabel *mark_;
  QVariantAnimation *emphasis_;
  bool tappable_ = true;
};

class DeviceTypeSelector final : public QWidget {
  Q_OBJECT

 public:
  DeviceTypeSelector(QString selected, std::function<void(const QString &)> onChanged, bool enabled, bool bengali,
                     bool locked, QWidget *parent = nullptr);

  const QString &selected() const { return selected_; }
  void setSelected(const QString &kind);
  void setSelectorEnabled(bool enabled);
  bool isLocked() const { return locked_; }
  QList<PairKindCard *> cards() const { return cards_; }

 private:
  void retell(bool bengali);

  QString selected_;
  std::function<void(const QString &)> onChanged_;
  bool locked_;
  QLabel *title_;
  QLabel *lockedNote_ = nullptr;
  QList<PairKindCard *> cards_;
};

}  // namespace tavro
