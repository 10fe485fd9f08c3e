// The machinery behind ProviderContainer: one node per provider (and family argument), the dependency edges
// between nodes, the listeners, and the loop that brings watched nodes up to date and then notifies.
// Application code uses provider_container.h; nothing here is meant to be called from outside the state
// folder.
//
// How a change travels: a node whose value changed bumps its version; each direct dependent for which the
// change matters is out of date ("dirty": its evaluation ends at once) and everything further down is marked
// "check"; nodes with listeners are queued. The flush then pulls each queued node up to date: a "check" node
// first brings its dependencies up to date and is rebuilt only if one of them really changed (a rebuild that
// gives an equal value changes nothing further down). Notifications are collected while nodes are rebuilt
// and delivered afterwards, so a listener may read, set or invalidate providers: whatever it changes is
// handled by the same flush loop, never by recursion. Auto-dispose nodes are dropped on the next event-loop
// turn, never in the middle of a flush.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "tavrolinde_shared/src/state/provider_subscription.h"

namespace tavro {

class ProviderBase;
class ProviderContainer;
class ProviderObserver;
class Ref;

// Keep-alive providers keep their state for the life of the container; auto-dispose providers drop it once
// nothing watches or listens to them any more (on the next event-loop turn) and build it anew when next used.
enum class Lifetime { keepAlive, autoDispose };

namespace state_detail {

class ProviderGraph;

// The argument of a family member, compared with == and hashed.
class FamilyArgument {
 public:
  virtual ~FamilyArgument() = default;
  virtual std::size_t hash() const = 0;
  virtual bool equals(const FamilyArgument &other) const = 0;
};

// What identifies a provider: the address of its definition, and for a family member also its argument.
struct ProviderKey {
  const void *origin = nullptr;
  std::shared_ptr<const FamilyArgument> argument;

  bool operator==(const ProviderKey &other) const;
};

struct ProviderKeyHash {
  std::size_t operator()(const ProviderKey &key) const;
};

// Shared while the container lives; the graph drops it as the container's destruction begins.
struct GraphLife {
  ProviderGraph *graph = nullptr;
  ProviderContainer *container = nullptr;
};

struct ListenerEntry {
  virtual ~ListenerEntry() = default;
  // A change of the node's value: `previous` points at the std::optional<V> it had, `next` at the V it has.
  // Untyped, so that a listener that only needs to know of a change is not stamped out per value type.
  virtual void changed(const void *previous, const void *next) = 0;
  bool active = true;
  // Called when the container is destroyed while this listener is still registered (a pending `future`
  // uses it to stop waiting).
  std::function<void()> containerDisposed;
};

// Decides whether a change of a dependency matters to the dependent (a `select` compares its projection).
class EdgeFilter {
 public:
  virtual ~EdgeFilter() = default;
  virtual bool changed(NodeBase &dependency) = 0;
};

struct Dependency {
  NodeBase *node = nullptr;
  std::uint64_t seenVersion = 0;
  std::shared_ptr<EdgeFilter> filter;
};

// One evaluation of a provider: what its Ref points at. Dead ("unmounted") once the provider is rebuilt,
// invalidated or disposed; a Ref kept beyond that refuses to work.
struct RefState {
  RefState(ProviderContainer *container, NodeBase *node, QString providerName)
      : container(container), node(node), providerName(std::move(providerName)) {}
  ProviderContainer *container;
  NodeBase *node;  // valid only while alive
  QString providerName;
  bool alive = true;
  std::vector<std::function<void()>> disposers;
  std::vector<ProviderSubscription> subscriptions;
};

enum class NodeStatus { clean, check, dirty };

class NodeBase {
 public:
  NodeBase(ProviderGraph &graph, ProviderKey key, QString name, Lifetime lifetime);
  virtual ~NodeBase();
  NodeBase(const NodeBase &) = delete;
  NodeBase &operator=(const NodeBase &) = delete;

  const ProviderKey &key() const { return key_; }
  const QString &name() const { return name_; }
  bool autoDispose() const { return autoDispose_; }
  ProviderGraph &graph() const { return graph_; }
  const std::vector<std::shared_ptr<ListenerEntry>> &listeners() const { return listeners_; }
  std::uint64_t version() const { return version_; }
  std::uint64_t buildCount() const { return buildCount_; }
  std::exception_ptr failure() const { return failure_; }

  // Computes the value through `ref` and stores it (typed nodes call `assign`). May throw: the graph turns
  // that into a failure of the node.
  virtual void build(Ref &ref) = 0;
  // Stores a failure of `build`.
  virtual void fail(std::exception_ptr error) = 0;
  // Drops what belongs to the evaluation that is ending (a state notifier is unmounted here).
  virtual void releaseEvaluation() {}
  // Asynchronous nodes: whether their computation has ended (with its error in `error`, null for data), and
  // whether `value`, one of their values, is a settled one. Other nodes always are.
  virtual bool settled(std::exception_ptr &error) const {
    error = failure_;
    return true;
  }
  virtual bool settledValue(const void *) const { return true; }

 protected:
  // Typed nodes record a failure here so that readers can be told.
  void setFailed(std::exception_ptr error) { failure_ = std::move(error); }

 private:
  friend class ProviderGraph;

  ProviderGraph &graph_;
  ProviderKey key_;
  QString name_;
  bool autoDispose_;

  std::vector<Dependency> dependencies_;  // what the last evaluation watched
  std::vector<NodeBase *> dependents_;    // nodes that watch this one
  std::vector<std::shared_ptr<ListenerEntry>> listeners_;
  std::shared_ptr<RefState> ref_;  // the current evaluation

  NodeStatus status_ = NodeStatus::dirty;
  bool evaluating_ = false;
  bool queued_ = false;
  bool disposeCandidate_ = false;
  std::exception_ptr failure_;
  std::uint64_t version_ = 0;     // bumped whenever the value (or failure) changes
  std::uint64_t buildCount_ = 0;  // bumped on every evaluation
};

}  // namespace state_detail

// Replaces a provider inside one container (tests): made with overrideWithValue or overrideWith.
class Override {
 public:
  using MakeNode = std::function<std::unique_ptr<state_detail::NodeBase>(state_detail::ProviderGraph &)>;
  Override(state_detail::ProviderKey key, MakeNode makeNode) : key_(std::move(key)), makeNode_(std::move(makeNode)) {}
  const state_detail::ProviderKey &key() const { return key_; }
  std::unique_ptr<state_detail::NodeBase> makeNode(state_detail::ProviderGraph &graph) const {
    return makeNode_(graph);
  }

 private:
  state_detail::ProviderKey key_;
  MakeNode makeNode_;
};

namespace state_detail {

class ProviderGraph {
 public:
  ProviderGraph(ProviderContainer *owner, std::vector<Override> overrides, std::vector<ProviderObserver *> observers);
  ~ProviderGraph();
  ProviderGraph(const ProviderGraph &) = delete;
  ProviderGraph &operator=(const ProviderGraph &) = delete;

  // Holds back the flush until the outermost batch ends. Every entry point opens one.
  class Batch {
   public:
    explicit Batch(ProviderGraph &graph);
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

   private:
    ProviderGraph &graph_;
  };

  // Throws a StateError once the container is being destroyed.
  void checkUsable() const;

  NodeBase &node(const ProviderBase &provider);  // created on first use, not yet evaluated
  NodeBase *find(const ProviderKey &key) const;
  void ensureFresh(NodeBase &node);
  void addDependency(NodeBase &dependent, NodeBase &dependency, std::shared_ptr<EdgeFilter> filter);
  ProviderSubscription addListener(NodeBase &node, std::shared_ptr<ListenerEntry> entry);
  void removeListener(NodeBase &node, const ListenerEntry *entry);
  void invalidate(NodeBase &node);
  void invalidateFamily(const void *origin);
  // An auto-dispose node that nothing observes is dropped on the next event-loop turn.
  void scheduleDisposeCheck(NodeBase &node);

  // Called by typed nodes.
  void changed(NodeBase &node);
  void failed(NodeBase &node, std::exception_ptr error);
  void queueNotification(std::function<void()> notification);

  // Keeps an object that was just released until the next event-loop turn.
  void retire(std::shared_ptr<const void> object);

  // Disposes every node (dependents before their dependencies); the container calls it from its destructor.
  void shutdown();

  // Expires when shutdown begins.
  std::weak_ptr<GraphLife> life() const { return life_; }

 private:
  void evaluate(NodeBase &node);
  void tearDown(NodeBase &node);
  void markDependents(NodeBase &node);
  void markForChecking(std::vector<NodeBase *> pending);
  void enqueue(NodeBase &node);
  void flush();
  void runDisposeChecks();
  void dispose(NodeBase &node);
  static bool hasObservers(const NodeBase &node);
  static bool edgeChanged(const Dependency &edge);
  QString cycleText(const NodeBase &node) const;

  ProviderContainer *owner_;
  std::shared_ptr<GraphLife> life_;
  std::unordered_map<ProviderKey, Override, ProviderKeyHash> overrides_;
  std::vector<ProviderObserver *> observers_;
  std::vector<std::shared_ptr<const void>> retired_;
  bool retiredReleasePosted_ = false;
  std::unordered_map<ProviderKey, std::unique_ptr<NodeBase>, ProviderKeyHash> nodes_;

  std::vector<NodeBase *> evaluationStack_;
  std::deque<NodeBase *> pendingRefresh_;
  std::vector<std::function<void()>> pendingNotifications_;
  std::vector<ProviderKey> disposeCandidates_;
  bool disposeCheckPosted_ = false;
  int batchDepth_ = 0;
  bool flushing_ = false;
  bool shutDown_ = false;
  QObject timerContext_;  // pending dispose checks die with the container
};

}  // namespace state_detail
}  // namespace tavro
