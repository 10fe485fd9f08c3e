// Provider definitions: global, immutable descriptions of a piece of state. A container creates the state
// of each on first use; the definition's address is its identity (a family member's identity is its
// family's address and its argument), so definitions are neither copied nor moved.
#pragma once

#include <QHashFunctions>
#include <QString>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "tavrolinde_shared/src/state/provider_nodes.h"

namespace tavro {

template <class V>
class ProviderOf;

namespace state_detail {

// Makes the node of a provider from its create function. One per kind of node and value type, taken where
// the provider (or its family) is defined: a file that only reads, watches or awaits a provider, or makes a
// member of a family, never stamps out the node and its coroutines for that value type.
using NodeFactory = std::unique_ptr<NodeBase> (*)(ProviderGraph &graph, ProviderKey key, QString name,
                                                  Lifetime lifetime, std::shared_ptr<const void> create);

template <class Node>
std::unique_ptr<NodeBase> makeNode(ProviderGraph &graph, ProviderKey key, QString name, Lifetime lifetime,
                                   std::shared_ptr<const void> create) {
  return std::make_unique<Node>(graph, std::move(key), std::move(name), lifetime,
                                std::static_pointer_cast<const typename Node::Create>(std::move(create)));
}

struct FamilyMember {
  ProviderKey key;
  QString name;
  NodeFactory makeNode = nullptr;  // the family's
};

template <class A>
std::size_t hashFamilyArgument(const A &value) {
  using ::qHash;
  if constexpr (requires {
                  { qHash(value, std::size_t(0)) } -> std::convertible_to<std::size_t>;
                }) {
    return qHash(value, std::size_t(0));
  } else {
    return std::hash<A>{}(value);
  }
}

template <class A>
class FamilyArgumentOf final : public FamilyArgument {
 public:
  explicit FamilyArgumentOf(A value) : value_(std::move(value)) {}
  std::size_t hash() const override { return hashFamilyArgument(value_); }
  bool equals(const FamilyArgument &other) const override {
    const auto *same = dynamic_cast<const FamilyArgumentOf *>(&other);
    return same && same->value_ == value_;
  }

 private:
  A value_;
};

template <class A>
QString familyMemberName(const QString &family, const A &argument) {
  if constexpr (std::is_same_v<A, QString>) {
    return family + QLatin1Char('(') + argument + QLatin1Char(')');
  } else if constexpr (std::is_integral_v<A> && !std::is_same_v<A, bool>) {
    return family + QLatin1Char('(') + QString::number(argument) + QLatin1Char(')');
  } else {
    return family;
  }
}

// Whether a callable's first parameter is a reference (known only for non-generic callables). An
// asynchronous create must take its Ref by value: a reference would dangle after the first co_await.
template <class F>
struct CallSignature : CallSignature<decltype(&F::operator())> {};
template <class R, class C, class... A>
struct CallSignature<R (C::*)(A...) const> {
  using Arguments = std::tuple<A...>;
};
template <class R, class C, class... A>
struct CallSignature<R (C::*)(A...)> {
  using Arguments = std::tuple<A...>;
};
template <class R, class... A>
struct CallSignature<R (*)(A...)> {
  using Arguments = std::tuple<A...>;
};

template <class F>
constexpr bool firstParameterIsReference() {
  using D = std::decay_t<F>;
  if constexpr (std::is_pointer_v<D> || requires { &D::operator(); }) {
    using Arguments = typename CallSignature<D>::Arguments;
    if constexpr (std::tuple_size_v < Arguments >> 0) {
      return std::is_reference_v<std::tuple_element_t<0, Arguments>>;
    }
  }
  return false;
}

template <class T>
QCoro::Task<T> readyTask(T value) {
  co_return value;
}

}  // namespace state_detail

class ProviderBase {
 public:
  virtual ~ProviderBase() = default;
  ProviderBase(const ProviderBase &) = delete;
  ProviderBase &operator=(const ProviderBase &) = delete;

  const QString &name() const { return name_; }
  Lifetime lifetime() const { return lifetime_; }
  const state_detail::ProviderKey &key() const { return key_; }

  std::unique_ptr<state_detail::NodeBase> createNode(state_detail::ProviderGraph &graph) const {
    return makeNode_(graph, key_, name_, lifetime_, create_);
  }

 protected:
  ProviderBase(QString name, Lifetime lifetime, state_detail::NodeFactory makeNode,
               std::shared_ptr<const void> create)
      : key_{this, nullptr}, name_(std::move(name)), lifetime_(lifetime), makeNode_(makeNode),
        create_(std::move(create)) {}
  ProviderBase(state_detail::FamilyMember member, Lifetime lifetime, std::shared_ptr<const void> create)
      : key_(std::move(member.key)), name_(std::move(member.name)), lifetime_(lifetime),
        makeNode_(member.makeNode), create_(std::move(create)) {}

  // This provider's node made with another create function (of the node's own Create type).
  Override overriddenWithCreate(std::shared_ptr<const void> create) const;

 private:
  state_detail::ProviderKey key_;
  QString name_;
  Lifetime lifetime_;
  state_detail::NodeFactory makeNode_;
  std::shared_ptr<const void> create_;
};

// One field of a provider's value: watching or listening to it reacts only when the projection changes.
// Use it within the expression that makes it (it refers to its provider, which may be a temporary).
template <class V, class R>
class Selection {
 public:
  Selection(const ProviderOf<V> &source, std::function<R(const V &)> projection)
      : source_(&source), projection_(std::move(projection)) {}
  const ProviderOf<V> &source() const { return *source_; }
  const std::function<R(const V &)> &projection() const { return projection_; }

 private:
  const ProviderOf<V> *source_;
  std::function<R(const V &)> projection_;
};

// A provider whose watched value is V.
template <class V>
class ProviderOf : public ProviderBase {
 public:
  using Value = V;

  // `userProvider.select(&User::name)` or `cartProvider.select([](const Cart &c) { return c.lines.size(); })`.
  template <class F>
  auto select(F projection) const {
    using R = std::decay_t<std::invoke_result_t<F &, const V &>>;
    return Selection<V, R>(*this, std::function<R(const V &)>(std::move(projection)));
  }

 protected:
  using ProviderBase::ProviderBase;
};

namespace state_detail {

template <class V, class Node>
class TypedProvider : public ProviderOf<V> {
 public:
  using Create = typename Node::Create;

  // The same provider with another create function (see overrideWith).
  Override overriddenWith(Create create) const {
    return this->overriddenWithCreate(std::make_shared<const Create>(std::move(create)));
  }

  static NodeFactory nodeFactory() { return &makeNode<Node>; }

 protected:
  TypedProvider(QString name, Create create, Lifetime lifetime)
      : ProviderOf<V>(std::move(name), lifetime, nodeFactory(), std::make_shared<const Create>(std::move(create))) {}
  // A family member: the node factory comes with the member, from its family.
  TypedProvider(FamilyMember member, Create create, Lifetime lifetime)
      : ProviderOf<V>(std::move(member), lifetime, std::make_shared<const Create>(std::move(create))) {}
};

}  // namespace state_detail

// A value computed from other providers: `[](Ref &ref) { return ref.watch(aProvider) * 2; }`.
template <class T>
class Provider final : public state_detail::TypedProvider<T, state_detail::ComputedNode<T>> {
  using Base = state_detail::TypedProvider<T, state_detail::ComputedNode<T>>;

 public:
  using Create = typename Base::Create;
  template <class Arg>
  using FamilyCreate = std::function<T(Ref &, const Arg &)>;
  static constexpr bool asynchronous = false;

  Provider(QString name, Create create, Lifetime lifetime = Lifetime::keepAlive)
      : Base(std::move(name), std::move(create), lifetime) {}
  Provider(state_detail::FamilyMember member, Create create, Lifetime lifetime)
      : Base(std::move(member), std::move(create), lifetime) {}

  template <class Arg>
  static Create bind(FamilyCreate<Arg> create, Arg argument) {
    return [create = std::move(create), argument = std::move(argument)](Ref &ref) { return create(ref, argument); };
  }
};

// A value held by the container and set from outside (`container.set`, `container.update`); the create
// function gives its first value.
template <class T>
class StateProvider final : public state_detail::TypedProvider<T, state_detail::ComputedNode<T>> {
  using Base = state_detail::TypedProvider<T, state_detail::ComputedNode<T>>;

 public:
  using Create = typename Base::Create;
  template <class Arg>
  using FamilyCreate = std::function<T(Ref &, const Arg &)>;
  static constexpr bool asynchronous = false;

  StateProvider(QString name, Create create, Lifetime lifetime = Lifetime::keepAlive)
      : Base(std::move(name), std::move(create), lifetime) {}
  StateProvider(state_detail::FamilyMember member, Create create, Lifetime lifetime)
      : Base(std::move(member), std::move(create), lifetime) {}

  template <class Arg>
  static Create bind(FamilyCreate<Arg> create, Arg argument) {
    return [create = std::move(create), argument = std::move(argument)](Ref &ref) { return create(ref, argument); };
  }
};

// A StateNotifier subclass N made by the create function (`std::make_shared<N>(ref)`); watching gives its
// state, `container.notifier(p)` the notifier itself.
template <class N>
class StateNotifierProvider final
    : public state_detail::TypedProvider<typename N::State, state_detail::NotifierNode<N>> {
  using Base = state_detail::TypedProvider<typename N::State, state_detail::NotifierNode<N>>;

 public:
  using Create = typename Base::Create;
  template <class Arg>
  using FamilyCreate = std::function<std::shared_ptr<N>(Ref &, const Arg &)>;
  static constexpr bool asynchronous = false;

  StateNotifierProvider(QString name, Create create, Lifetime lifetime = Lifetime::keepAlive)
      : Base(std::move(name), std::move(create), lifetime) {}
  StateNotifierProvider(state_detail::FamilyMember member, Create create, Lifetime lifetime)
      : Base(std::move(member), std::move(create), lifetime) {}

  template <class Arg>
  static Create bind(FamilyCreate<Arg> create, Arg argument) {
    return [create = std::move(create), argument = std::move(argument)](Ref &ref) { return create(ref, argument); };
  }
};

// An asynchronous value: `[](Ref ref) -> QCoro::Task<T> { ... co_return v; }` (the Ref by value). Watching
// gives an AsyncValue<T>; `co_await container.future(p)` gives the value or rethrows the error.
template <class T>
class FutureProvider final : public state_detail::TypedProvider<AsyncValue<T>, state_detail::AsyncNode<T>> {
  using Base = state_detail::TypedProvider<AsyncValue<T>, state_detail::AsyncNode<T>>;

 public:
  using Create = typename Base::Create;
  template <class Arg>
  using FamilyCreate = std::function<QCoro::Task<T>(Ref, Arg)>;
  static constexpr bool asynchronous = true;

  template <class F>
  requires std::is_constructible_v<Create, F> FutureProvider(QString name, F create,
                                                             Lifetime lifetime = Lifetime::keepAlive)
      : Base(std::move(name), Create(std::move(create)), lifetime) {
    static_assert(!state_detail::firstParameterIsReference<F>(),
                  "an asynchronous create takes its Ref by value: it is still used after the first co_await");
  }
  FutureProvider(state_detail::FamilyMember member, Create create, Lifetime lifetime)
      : Base(std::move(member), std::move(create), lifetime) {}

  template <class Arg>
  static Create bind(FamilyCreate<Arg> create, Arg argument) {
    return [create = std::move(create), argument = std::move(argument)](Ref ref) {
      return create(std::move(ref), argument);
    };
  }
};

// One provider per distinct argument (compared with ==, hashed with qHash or std::hash):
// `container.read(productNameProvider(42))`. The create function takes the argument after the Ref.
template <class P, class Arg>
class Family {
 public:
  using Create = typename P::template FamilyCreate<Arg>;

  template <class F>
  requires std::is_constructible_v<Create, F> Family(QString name, F create, Lifetime lifetime = Lifetime::keepAlive)
      : name_(std::move(name)), create_(std::move(create)), lifetime_(lifetime), makeNode_(P::nodeFactory()) {
    if constexpr (P::asynchronous) {
      static_assert(!state_detail::firstParameterIsReference<F>(),
                    "an asynchronous create takes its Ref by value: it is still used after the first co_await");
    }
  }
  Family(const Family &) = delete;
  Family &operator=(const Family &) = delete;

  P operator()(Arg argument) const {
    state_detail::ProviderKey key{this, std::make_shared<const state_detail::FamilyArgumentOf<Arg>>(argument)};
    QString memberName = state_detail::familyMemberName(name_, argument);
    return P(state_detail::FamilyMember{std::move(key), std::move(memberName), makeNode_},
             P::template bind<Arg>(create_, std::move(argument)), lifetime_);
  }

  const QString &name() const { return name_; }

 private:
  QString name_;
  Create create_;
  Lifetime lifetime_;
  state_detail::NodeFactory makeNode_;
};

template <class T, class Arg>
using ProviderFamily = Family<Provider<T>, Arg>;
template <class T, class Arg>
using StateProviderFamily = Family<StateProvider<T>, Arg>;
template <class N, class Arg>
using StateNotifierProviderFamily = Family<StateNotifierProvider<N>, Arg>;
template <class T, class Arg>
using FutureProviderFamily = Family<FutureProvider<T>, Arg>;

// Overrides for a test container: `ProviderContainer container({overrideWithValue(answerProvider, 7)});`.
template <class T>
Override overrideWithValue(const Provider<T> &provider, std::type_identity_t<T> value) {
  return provider.overriddenWith([value](Ref &) { return value; });
}
template <class T>
Override overrideWithValue(const StateProvider<T> &provider, std::type_identity_t<T> value) {
  return provider.overriddenWith([value](Ref &) { return value; });
}
template <class T>
Override overrideWithValue(const FutureProvider<T> &provider, std::type_identity_t<T> value) {
  return provider.overriddenWith([value](Ref) { return state_detail::readyTask<T>(value); });
}

// The provider with a replacement create function of the same shape.
template <class P, class F>
Override overrideWith(const P &provider, F create) {
  if constexpr (P::asynchronous) {
    static_assert(!state_detail::firstParameterIsReference<F>(),
                  "an asynchronous create takes its Ref by value: it is still used after the first co_await");
  }
  return provider.overriddenWith(typename P::Create(std::move(create)));
}

}  // namespace tavro
