// A component with one field of each kind the loader reads, and two asset kinds.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core_test_support.h"

namespace bl::test {

struct Decal : Asset {
  static constexpr const char* kAssetKind = "decal";
};
// A kind no loader is registered for.
struct Stamp : Asset {
  static constexpr const char* kAssetKind = "stamp";
};

class Gauge : public Component {
 public:
  float speed = 1;  // m/s
  int count = 0;
  bool on = false;
  std::string label;
  Vec3 offset;
  Quat turn;
  Color tint;
  Ref<Object> target;
  Ref<Gauge> partner;
  std::vector<Ref<Object>> stops;
  std::shared_ptr<Decal> decal;
  std::shared_ptr<Stamp> stamp;

  static void describe(TypeBuilder<Gauge>& t) {
    t.field("speed", &Gauge::speed)
        .range(0, 100)
        .field("count", &Gauge::count)
        .field("on", &Gauge::on)
        .field("label", &Gauge::label)
        .field("offset", &Gauge::offset)
        .field("turn", &Gauge::turn)
        .field("tint", &Gauge::tint)
        .field("target", &Gauge::target)
        .field("partner", &Gauge::partner)
        .field("stops", &Gauge::stops)
        .field("decal", &Gauge::decal)
        .field("stamp", &Gauge::stamp);
  }
};

// Registers the data types and the decal kind ("arrow" and "stop" exist).
inline void addDataTypes(Engine& engine) {
  engine.types().add<Gauge>("Gauge");
  engine.assets().registerKind<Decal>(
      [](const std::string& name, std::string& error) -> std::shared_ptr<Decal> {
        if (name == "arrow" || name == "stop") return std::make_shared<Decal>();
        error = "no decal of that name";
        return nullptr;
      });
}

}  // namespace bl::test
