// The widget classes of marketing_pos_preview.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/marketing/marketing_pos_preview.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_copy.h"

#include <QWidget>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace tavro {

class MarketingPosPreview final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCycleMs = 7000;

  MarketingPosPreview(const MarketingCopy &copy, bool animate, bool compact, QWidget *parent = nullptr);
  ~MarketingPosPreview() override;

  void setAnimate(bool animate);
  bool isRunning() const;
  qreal cycleValue() const;
  QVariantAnimation *cycle() const { return cycle_; }
  QLabel *syncChip() const { return chip_; }
  // Worked out afresh on each call, so a paint matches the cycle as it stands.
  std::optional<qreal> scanLine() const { return posPreviewScanLine(cycleValue(), isRunning()); }

 private:
  void tick();

  // This and the two widgets below are children of the card, which deletes them.
  QVariantAnimation *cycle_;
  QLabel *chip_;
  QWidget *strip_;
  bool synced_ = true;
  // False until tick() first fills the chip. As synced_ already starts true, comparing states
  // alone would leave a still card's chip without text.
  bool chipSet_ = false;
};

}  // namespace tavro
