#pragma once
// The crowns of the city's trees as spheres for the camera occluders, so that a
// trailing camera is pulled in front of a crown rather than hidden behind it.
// Crowns have no colliders (buses drive under them); only trunks do.
#include <vector>

#include "content/city/city_content.h"
#include "vehicle/cameras/camera_occluders.h"

namespace busline {

// The spheres round the crown of a tree or pine standing on ground at height `base`, matching
// their drawn shapes; none for other props.
void addCrownSpheres(const Prop& prop, float base, std::vector<OccluderSphere>& out);

}  // namespace busline
