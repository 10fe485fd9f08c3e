// The small explaining views of the Facebook & Instagram page: the two status chips, the catalog policy
// card, the feed preview with what it leaves out and why, the Commerce Manager set-up steps, and the
// label of a data-sharing level.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QString>
#include <QWidget>

#include <utility>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

// "Standard — order events only; …" for "standard", "enhanced" and "maximum"; any other text as it is.
QString metaSharingLevelLabel(bool bengali, const QString &level);

// A card frame of the page: the surface colour, a one-pixel border, corners of 12 and an inner margin of 16.
QWidget *metaCard(QWidget *content, QWidget *parent);
// A rounded panel in a tone's subtle colour holding its icon and a wrapping text in the tone's colour.
QWidget *metaBanner(const QString &icon, ColorToken tone, ColorToken subtle, const QString &text, QWidget *parent);
// A small muted wrapping line.
QLabel *metaMutedLine(const QString &text, QWidget *parent);
// One reason row: the label filling the row, the count at its end in medium weight.
QWidget *metaCountRow(const QString &label, qint64 count, QWidget *parent);

// A button of the page named `key` in `variant` ("filled", "outlined", "text"), with its icon in `tone`; while
// `busy` a small spinner stands in place of the icon. A `danger` button writes in the danger colour.
QPushButton *metaButton(const QString &icon, const QString &text, const QString &key, const QString &variant, bool busy,
                        QWidget *parent, bool danger = false);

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
