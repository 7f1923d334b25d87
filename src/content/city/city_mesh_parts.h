#pragma once
// Low-poly pieces of the city, added to a mesh builder in world space: buildings
// (a detailed and a far version), trees and street furniture, fences, animals and
// the signal heads. Each piece stands on `base` (m above zero).
#include "content/city/city_content.h"
#include "platform/render/mesh_builder.h"

namespace busline {

// Walls and roof of a box, without the hidden bottom face.
void addOpenBox(bl::MeshBuilder& b, bl::Vec3 center, bl::Vec3 size);

void addBuildingNear(bl::MeshBuilder& b, const Building& building, float base);
void addBuildingFar(bl::MeshBuilder& b, const Building& building, float base);
void addPropMesh(bl::MeshBuilder& b, const Prop& prop, float base);
void addTreeFar(bl::MeshBuilder& b, const Prop& tree, float base);
void addFenceMesh(bl::MeshBuilder& b, const Fence& fence, float base);
void addAnimalMesh(bl::MeshBuilder& b, AnimalKind kind);  // in the animal's own space
// The pole and housing of a signal, in the light object's space: the stop line's middle
// at the origin, traffic arriving along +z, the pole `poleOffset` metres to the right.
// The lamps face the arriving traffic.
void addSignalHousing(bl::MeshBuilder& b, float poleOffset);
// Where each lamp of a signal head sits in the same space (red, amber, green).
bl::Vec3 signalLampPosition(float poleOffset, int lamp);

}  // namespace busline
