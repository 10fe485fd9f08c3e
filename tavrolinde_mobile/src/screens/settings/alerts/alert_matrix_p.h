// The widgets behind alert_matrix.h (AlertRow, AlertMatrix), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/alerts/alert_matrix.h"

#include "tavrolinde_mobile/src/screens/settings/alerts/alert_kind_meta.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class SegmentedPill;

// One kind's card ("alerts-row-<kind>").
class AlertRow final : public QWidget {
  Q_OBJECT
 public:
  AlertRow(const AlertPref &pref, bool bn, QWidget *parent = nullptr);

  void setState(const AlertPref &pref, bool connected, bool saving, bool testing);
  void setOnChannel(std::function<void(const AlertPref &, const QString &)> onChannel) { onChannel_ = std::move(onChannel); }
  void setOnTest(std::function<void(const QString &)> onTest) { onTest_ = std::move(onTest); }

  SegmentedPill *selector() const { return selector_; }
  // The segment shown as selected: the own channel, else the resolved default; "off" for anything else.
  static QString selectedChannel(const AlertPref &pref, bool connected);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void fitSelector();

  AlertPref pref_;
  bool bn_;
  QToolButton *test_ = nullptr;
  ButtonSpinner *testSpinner_ = nullptr;
  SegmentedPill *selector_ = nullptr;
  std::function<void(const AlertPref &, const QString &)> onChannel_;
  std::function<void(const QString &)> onTest_;
};

class AlertMatrix final : public QWidget {
  Q_OBJECT
 public:
  explicit AlertMatrix(QWidget *parent = nullptr);

  // Rebuilds the headings and rows when the kinds, their order or the layout change; otherwise updates the
  // rows in place, so a click's target survives the change it starts.
  void setInputs(AlertMatrixInputs inputs);
  void setOnChannel(std::function<void(const AlertPref &, const QString &)> onChannel) { onChannel_ = std::move(onChannel); }
  void setOnTest(std::function<void(const QString &)> onTest) { onTest_ = std::move(onTest); }

 private:
  void rebuild();
  QWidget *groupHeader(AlertGroup group);

  AlertMatrixInputs inputs_;
  bool built_ = false;
  bool bn_ = false;
  QVBoxLayout *column_ = nullptr;
  QList<AlertRow *> rows_;
  std::function<void(const AlertPref &, const QString &)> onChannel_;
  std::function<void(const QString &)> onTest_;
};

}  // namespace tavro
