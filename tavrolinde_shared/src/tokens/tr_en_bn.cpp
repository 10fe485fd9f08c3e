/*
 * Picks English or Bengali text by the locale in force at a widget and re-runs text setup when
 * that locale changes. setAppLocale sets the locale on the top-level widgets, Qt passes
 * LocaleChange down the tree, and each LocaleWatcher turns that event into a call of its callback.
 */
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tavrolinde_shared/src/tokens/app_language.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tavro {

namespace tr_detail {

class LocaleWatcher final : public QObject {
 public:
  LocaleWatcher(QWidget *widget, std::function<void()> retranslate)
      : QObject(widget), widget_(widget), retranslate_(std::move(retranslate)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == widget_ && event->type() == QEvent::LocaleChange) retranslate_();
    // The event stays unconsumed, so the widget and its other filters still receive it.
    return false;
  }

 private:
  QWidget *widget_;
  std::function<void()> retranslate_;
};

}  // namespace tr_detail

bool isBengaliContext(const QWidget *context) { return isBengali(context ? context->locale() : QLocale()); }

AppLanguage languageOf(const QLocale &locale) { return isBengali(locale) ? AppLanguage::bn : AppLanguage::en; }

QLocale localeOf(AppLanguage language) {
  return language == AppLanguage::bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh)
                                     : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString trEnBn(const QWidget *context, const QString &en, const QString &bn) {
  return isBengaliContext(context) ? bn : en;
}

void setAppLocale(const QLocale &locale) {
  QLocale::setDefault(locale);
  // Without an application there are no widgets, and the default alone is set.
  if (!qApp) return;
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget *w : windows) w->setLocale(locale);
}

void watchLocale(QWidget *widget, std::function<void()> retranslate) {
  if (!widget || !retranslate) return;
  // The watcher is a child of the widget, which deletes it.
  new tr_detail::LocaleWatcher(widget, std::move(retranslate));
}

}  // namespace tavro
