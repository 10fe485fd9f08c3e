// The frame every store-settings page that edits one server-held value shares: the page view that lets
// only an owner or admin in, shows a skeleton while its provider first loads, a "Could not load" body
// with Retry when it fails, and else the page's editor; and the editor base with its Save button, the
// dirty test wired to the unsaved-changes guard, and the failure texts the editors share.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class Router;
class UnsavedChangesGuard;

// The back arrow of a settings page's header, named `key`. A press runs `onBack`, or goes back one page when none
// is given; without `onBack` there is no arrow when there is no page to go back to.
QToolButton *settingsBackButton(Router *router, const QString &key, QWidget *owner, std::function<void()> onBack = {});

// A filled Save button named `key` whose own row centres a spinner (hidden until a save runs), the check when
// `withCheck` asks for it, and the label, which the caller words.
struct SettingsSaveButton {
  QPushButton *button = nullptr;
  ButtonSpinner *spinner = nullptr;
  QLabel *check = nullptr;
  QLabel *label = nullptr;
};
SettingsSaveButton settingsSaveButton(const QString &key, QWidget *parent, int minimumHeight = 48, bool withCheck = false);

struct SettingsPageTexts {
  QString key;  // the page's object name prefix ("business-identity")
  QString titleEn, titleBn;
  QString notAllowedEn, notAllowedBn;
  QString errorEn, errorBn;
  // Skeleton block heights, top to bottom; 0 stands for the 24-pixel title bar.
  QList<int> skeleton;
  // For a page shown outside the router: what its back button does (asking first while unsaved).
  std::function<void()> onBack = {};
};

// The failure text of a save, shared by the business identity and sales defaults editors.
QString settingsSaveFailureText(const AuthApiError &error, bool bn);
// A time of day "HH:mm" from an hour and a minute, each zero-padded.
QString settingsTimeText(int hour, int minute);

// What a person typed and ticked in a page's named fields, to carry into the same page made again in
// another language.
struct SettingsTypedFields {
  QHash<QString, QString> typed;
  QHash<QString, bool> ticked;
};
SettingsTypedFields settingsTypedFieldsOf(const QWidget *root);
// Puts them back as edits (the fields' owners hear them), leaving fields that already hold them alone.
void restoreSettingsTypedFields(QWidget *root, const SettingsTypedFields &fields);

class SettingsPageView : public QWidget {
  Q_OBJECT
 public:
  // `router`: the back button of the header pops it, asking first while the editor holds unsaved edits.
  SettingsPageView(ProviderContainer &container, Router *router, SettingsPageTexts texts, QWidget *parent);

  // Watches `provider`: the skeleton on the first load, the error body (Retry invalidates it) or the
  // editor `make` builds for the value under the key `keyOf` gives. An editor whose key stays keeps its
  // state across reloads; while a reload that Retry or a save asked for runs, the body stays as it is.
  template <class T>
  void watchSettings(const FutureProvider<T> &provider, std::function<QString(const T &)> keyOf,
                     std::function<QWidget *(const T &)> makeEditor) {
    retry_ = [this, &provider] {
      reloadAsked_ = true;
      container_.invalidate(provider);
    };
    auto make = std::make_shared<std::function<QWidget *(const T &)>>(std::move(makeEditor));
    watch(this, container_, provider, [this, keyOf = std::move(keyOf), make](const AsyncValue<T> &value) {
      if (value.isLoading()) {
        if (!reloadAsked_) showLoading();
        return;
      }
      reloadAsked_ = false;
      if (value.hasError()) {
        showError();
        return;
      }
      const T &loaded = value.value();
      const QString key = keyOf(loaded);
      // Made again from the latest value after a language switch: what was saved since shows as saved.
      const auto remake = [make, loaded] { return (*make)(loaded); };
      if (editor_ && editorKey_ == key && current_ == editor_) {
        remake_ = remake;
        return;
      }
      showEditor(key, remake());
      remake_ = remake;
    });
  }

  // The page asks its provider again after a save; the editor stays while it reloads.
  void reloadAfterSave() {
    if (retry_) retry_();
  }
  ProviderContainer &container() const { return container_; }

  // For pages that load on their own (several sources, or one per card): the frame's bodies by hand.
  void setRetry(std::function<void()> retry) { retry_ = std::move(retry); }
  void showLoadingBody() { showLoading(); }
  void showErrorBody() { showError(); }
  void showBody(const QString &key, QWidget *body) {
    showEditor(key, body);
    remake_ = nullptr;
  }
  // The body `make` builds, built again in the new language when the language is switched.
  void showBody(const QString &key, std::function<QWidget *()> make) {
    showEditor(key, make());
    remake_ = std::move(make);
  }
  QWidget *currentEditor() const { return editor_; }
  // A page not offered to this shop: the info panel `key`-"not-available" stands instead of the role gate
  // and the body while `on` holds.
  void setUnavailable(bool on, const QString &title, const QString &message);
  // The same in the language in force, and again in the new one when the language is switched.
  void setUnavailable(bool on, const QString &titleEn, const QString &titleBn, const QString &messageEn, const QString &messageBn);

 protected:
  // A language switched while the page is open: its header, gate and body are made again in the new language;
  // an editor is made again from the value it was made from, with the edits typed into it kept.
  void changeEvent(QEvent *event) override;

 private:
  void buildFrame();
  void applyGate();
  void requestBack();
  void showLoading();
  void showError();
  void showEditor(const QString &key, QWidget *editor);
  void setBody(QWidget *body);

  ProviderContainer &container_;
  QPointer<Router> router_;
  SettingsPageTexts texts_;
  QScrollArea *scroll_ = nullptr;
  QWidget *gate_ = nullptr;
  QPointer<QWidget> current_;
  QPointer<QWidget> editor_;
  QString editorKey_;
  std::function<void()> retry_;
  bool reloadAsked_ = false;
  bool allowed_ = false;
  QWidget *unavailable_ = nullptr;
  bool unavailableOn_ = false;
  QStringList unavailableTexts_;  // English title, Bengali title, English message, Bengali message
  std::function<QWidget *()> remake_;  // the editor or body shown, made again
  bool bn_ = false;
};

// The base of every page editor: a column of the page's fields over the full-width Save button named
// `saveKey`, guarded while dirty. Derived editors call refresh() after each change.
class SettingsEditorBase : public QWidget {
  Q_OBJECT
 public:
  SettingsEditorBase(SettingsPageView *page, QString saveKey, QWidget *parent);

  bool saving() const { return saving_; }
  QPushButton *saveButton() const { return save_; }
  // For an editor made again in a language switched while the page is open: takes over what `before` (the editor
  // it replaces, of the same page) holds beyond its named fields, such as rows added; its fields are put back after.
  virtual void takeOver(const SettingsEditorBase &before) { (void)before; }

 protected:
  virtual bool dirty() const = 0;
  // The page's own save conditions beyond "not saving" and "dirty".
  virtual bool pageAllowsSave() const { return true; }
  // Enable or disable the inputs, called with the current state on every refresh.
  virtual void updateInputs() {}
  // The page's save; started by the Save button.
  virtual void save() = 0;

  QVBoxLayout *fields() const { return fields_; }
  SettingsPageView *page() const { return page_; }
  // The page's language, decided from the page (the editor has no window of its own while it is built).
  bool bn() const { return bn_; }
  void setSaving(bool saving);
  // Re-evaluates Save, the guard and the inputs.
  void refresh();
  // The notice host, taken before any wait so the outcome can be told after it.
  QPointer<QWidget> snackHost() const;
  static void tell(const QPointer<QWidget> &host, const QString &message);

 private:
  QPointer<SettingsPageView> page_;
  QString saveKey_;
  QVBoxLayout *fields_ = nullptr;
  QPushButton *save_ = nullptr;
  QLabel *saveLabel_ = nullptr;
  QLabel *check_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  UnsavedChangesGuard *guard_ = nullptr;
  bool saving_ = false;
  bool bn_ = false;
};

}  // namespace tavro
