#pragma once
// Turns the generated city into scene objects under the generator's target:
// chunks of combined meshes with their colliders, the water, the bridges (the
// bomb bridge as loose bodies with a hidden broken twin), traffic lights, the
// destinations' bays and stops, landmarks, both traffic node networks, camera
// paths and the start pose. Object names and tags are those the game looks for.
#include <memory>

#include "content/city/city_model.h"

namespace bl {
class Engine;
class Object;
}  // namespace bl

namespace busline {

struct CitySceneCounts {
  int objects = 0;
  int chunks = 0;
  int triangles = 0;  // of every chunk's detailed version together
};

CitySceneCounts buildCityScene(bl::Engine& engine, bl::Object& root, std::shared_ptr<const CityModel> city);

}  // namespace busline
