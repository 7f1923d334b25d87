/*
 * Turns text rules into the physics world's layer collision matrix. apply copies the current
 * matrix, lets applyRule edit the copy rule by rule, and hands it back at the end. Rules therefore
 * build on each other in list order, a later one winning over an earlier one, and pairs that no
 * rule touches keep the setting they had.
 */
#include "traffic/setup/physics_layer_settings.h"

#include <sstream>
#include <utility>

#include "platform/core/engine.h"
#include "platform/physics/layer_matrix.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"

namespace busline {

namespace {

// Splits on whitespace alone, so a rule's layer list must hold no spaces: 'A only B, C' comes out
// as four words and is rejected.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

}  // namespace

// With a name listed twice the lower number wins, and an empty name matches nothing, so unused
// slots cannot be addressed.
int PhysicsLayerSettings::layerIndex(const std::string& name) const {
  for (size_t i = 0; i < layers.size() && i < static_cast<size_t>(bl::kLayerCount); ++i) {
    if (!name.empty() && layers[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void PhysicsLayerSettings::reject(const std::string& rule, const std::string& why) {
  engine().log().error("PhysicsLayerSettings on '" + object().path() + "': rule '" + rule + "' " + why +
                       "; skipped");
}

void PhysicsLayerSettings::applyRule(const std::string& rule, bl::LayerMatrix& matrix) {
  // Writes both a's mask and b's, so the two directions of a pair agree.
  auto meet = [&matrix](int a, int b, bool collide) {
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      matrix[x] = collide ? matrix[x] | bl::layerBit(y) : matrix[x] & ~bl::layerBit(y);
    }
  };
  const std::vector<std::string> w = wordsOf(rule);
  if (w.size() != 3 || (w[1] != "only" && w[1] != "never")) {
    reject(rule, "is not '<layer> only <layers,...>' or '<layer> never <layers,...>'");
    return;
  }
  const int layer = layerIndex(w[0]);
  if (layer < 0) {
    reject(rule, "names the unknown layer '" + w[0] + "'");
    return;
  }
  // Every name is resolved before the matrix is touched, so a rejected rule changes nothing.
  std::vector<int> others;
  for (const std::string& name : splitCommas(w[2])) {
    const int other = layerIndex(name);
    if (other < 0) {
      reject(rule, "names the unknown layer '" + name + "'");
      return;
    }
    others.push_back(other);
  }
  if (w[1] == "only") {
    // Clears the layer against all layers, itself included; it meets its own kind only if the list
    // names it.
    for (int other = 0; other < bl::kLayerCount; ++other) meet(layer, other, false);
  }
  for (int other : others) meet(layer, other, w[1] == "only");
}

void PhysicsLayerSettings::apply() {
  auto* physics = engine().system<bl::PhysicsWorld>();
  if (!physics) return;
  if (layers.size() > static_cast<size_t>(bl::kLayerCount)) {
    engine().log().error("PhysicsLayerSettings on '" + object().path() +
                         "': " + std::to_string(layers.size()) +
                         " layer names, more than the 32 layers there are; the rest are ignored");
  }
  bl::LayerMatrix matrix = bl::layerMatrix(*physics);
  for (const std::string& rule : rules) applyRule(rule, matrix);
  // In one go: each change of the matrix makes the broad phase look at every collider again.
  bl::setLayerMatrix(*physics, matrix);
}

void PhysicsLayerSettings::onCreate() {
  apply();
}

void PhysicsLayerSettings::describe(bl::TypeBuilder<PhysicsLayerSettings>& t) {
  t.field("layers", &PhysicsLayerSettings::layers).field("rules", &PhysicsLayerSettings::rules);
}

}  // namespace busline
