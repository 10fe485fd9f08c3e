// The widgets behind meta_commerce_widgets.h (MetaConfiguredChip, MetaHealthChip, MetaPolicyCard, MetaPreviewBlock,
// MetaHowToSteps), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/meta_commerce_widgets.h"

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QString>
#include <QWidget>

#include <utility>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

// "Configured" in the success colours, else "Not set" in the muted ones.
class MetaConfiguredChip final : public TokenPill {
  Q_OBJECT
 public:
  explicit MetaConfiguredChip(bool configured, QWidget *parent = nullptr);
  void setConfigured(bool configured);

 private:
  bool bengali_;
};

// "Healthy", "Token invalid", "Error" or "Unknown", named "meta-health-chip-" and the health as received.
class MetaHealthChip final : public TokenPill {
  Q_OBJECT
 public:
  explicit MetaHealthChip(const QString &health, QWidget *parent = nullptr);
};

// What the shop's vertical lets through to Facebook: the warning card of a pharmacy, else the accent one.
class MetaPolicyCard final : public QWidget {
  Q_OBJECT
 public:
  MetaPolicyCard(ProviderContainer &container, QWidget *parent = nullptr);
};

// How many products the feed publishes and which it leaves out, from the feed preview. The loading row only
// for the first load; a reload keeps what shows until its answer.
class MetaPreviewBlock final : public QWidget {
  Q_OBJECT
 public:
  MetaPreviewBlock(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void show(QWidget *content);

  ProviderContainer &container_;
  QVBoxLayout *column_ = nullptr;
  bool shown_ = false;
};

// The seven steps of setting the feed up by hand in Commerce Manager.
class MetaHowToSteps final : public QWidget {
  Q_OBJECT
 public:
  explicit MetaHowToSteps(QWidget *parent = nullptr);
};

}  // namespace tavro
