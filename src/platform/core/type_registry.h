#pragma once
// Component types by name, with their fields and message methods. Each
// component describes itself in one static function next to the class:
//
//   class Spinner : public Component {
//    public:
//     float speed = 90;  // degrees/s
//     void Reverse();
//     static void describe(TypeBuilder<Spinner>& t) {
//       t.field("speed", &Spinner::speed).message("Reverse", &Spinner::Reverse);
//     }
//   };
//   registry.add<Spinner>("Spinner");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/message.h"

namespace bl {

struct FieldInfo {
  std::string name;
  std::string kind;
  std::function<bool(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<void(const Component& from, Component& to, const CloneMap&)> copy;
  // The values data may give (each number of a vector or list); by default any finite number of
  // moderate size, see detail::kMaxDataMagnitude.
  double minimum = -detail::kMaxDataMagnitude;
  double maximum = detail::kMaxDataMagnitude;
};

// Working state a component shows for inspection and run reports; never read from data.
struct ReadoutInfo {
  std::string name;
  std::function<Json(const Component&)> read;
};

struct MessageInfo {
  std::string name;
  ArgType arg = ArgType::None;
  std::function<void(Component&, const MessageArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
  uint16_t callMoments = kAllCallMoments;  // the repeated hooks the type implements
  std::vector<FieldInfo> fields;
  std::vector<ReadoutInfo> readouts;
  std::map<std::string, MessageInfo, std::less<>> messages;

  const FieldInfo* field(std::string_view name) const;
  const ReadoutInfo* readout(std::string_view name) const;
  const MessageInfo* message(std::string_view name) const;
};

namespace detail {
template <class A>
constexpr ArgType argTypeFor() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgType::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgType::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgType::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgType::String;
  else if constexpr (std::is_same_v<D, Vec3>) return ArgType::Vec3;
  else if constexpr (std::is_same_v<D, Object*> || std::is_same_v<D, Ref<Object>>) return ArgType::Object;
  else static_assert(sizeof(D) == 0, "message argument must be bool, int, float, string, Vec3 or object");
}
template <class A>
std::remove_cvref_t<A> argValue(const MessageArg& arg) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, Object*>) return std::get<Ref<Object>>(arg).get();
  else return std::get<D>(arg);
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class M>
  TypeBuilder& field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    using Traits = FieldTraits<M>;
    info_.fields.push_back(FieldInfo{
        name, Traits::kind,
        [member](Component& c, const Json& j, LoadContext& ctx) {
          return Traits::read(j, static_cast<C&>(static_cast<T&>(c)).*member, ctx);
        },
        [member](const Component& c) { return Traits::write(static_cast<const C&>(static_cast<const T&>(c)).*member); },
        [member](const Component& from, Component& to, const CloneMap& map) {
          Traits::copy(static_cast<const C&>(static_cast<const T&>(from)).*member,
                       static_cast<C&>(static_cast<T&>(to)).*member, map);
        }});
    return *this;
  }

  // Narrows the valid values of the field added last, for a number or the numbers of a vector or list;
  // a value outside is an error naming the field, and the field keeps its value.
  TypeBuilder& range(double minimum, double maximum) {
    FieldInfo& f = info_.fields.back();
    f.minimum = minimum;
    f.maximum = maximum;
    f.read = [inner = std::move(f.read), minimum, maximum](Component& c, const Json& j, LoadContext& ctx) {
      return detail::checkNumbersWithin(j, minimum, maximum, ctx) && inner(c, j, ctx);
    };
    return *this;
  }

  // Read-only working state: `get` takes the component and returns a value that has field traits
  // (a number, bool, string, vector...) or JSON.
  template <class Get>
  TypeBuilder& readout(const std::string& name, Get get) {
    using R = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
    info_.readouts.push_back(ReadoutInfo{name, [get](const Component& c) -> Json {
                                           if constexpr (std::is_same_v<R, Json>) return get(static_cast<const T&>(c));
                                           else return FieldTraits<R>::write(get(static_cast<const T&>(c)));
                                         }});
    return *this;
  }

  template <class C, class R>
  TypeBuilder& message(const std::string& name, R (C::*method)()) {
    info_.messages[name] = {name, ArgType::None, [method](Component& c, const MessageArg&) {
                              (static_cast<C&>(static_cast<T&>(c)).*method)();
                            }};
    return *this;
  }

  template <class C, class R, class A>
  TypeBuilder& message(const std::string& name, R (C::*method)(A)) {
    info_.messages[name] = {name, detail::argTypeFor<A>(), [method](Component& c, const MessageArg& arg) {
                              (static_cast<C&>(static_cast<T&>(c)).*method)(detail::argValue<A>(arg));
                            }};
    return *this;
  }

  // Takes the fields and messages of a registered base class.
  template <class Base>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    TypeBuilder<Base> base(info_);
    Base::describe(base);
    return *this;
  }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  template <class T>
  TypeInfo& add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    info->callMoments = callMomentsOf<T>();
    if constexpr (std::is_default_constructible_v<T>) {
      info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> builder(*info);
    T::describe(builder);
    TypeInfo& ref = *info;
    byType_[info->type] = info.get();
    byName_[name] = std::move(info);
    return ref;
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  template <class T>
  const TypeInfo* find() const {
    return find(std::type_index(typeid(T)));
  }
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace bl
