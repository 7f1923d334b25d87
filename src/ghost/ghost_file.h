#pragma once
// The best run of a level and mode as a file in the data folder:
//   ghosts/level03-easy.json
//   {"format": "busline ghost", "version": 1, "level": 3, "mode": "easy",
//    "seconds": 81.4, "interval": 0.1, "poses": [[x, y, z, qx, qy, qz, qw], ...]}
// Written to a temporary file first and renamed over the old one, so a crash
// mid-write leaves the old best run whole.
#include <filesystem>
#include <optional>
#include <string>

#include "ghost/pose_track.h"

namespace busline {

std::filesystem::path ghostFile(const std::filesystem::path& dataFolder, int levelNum, bool easyMode);

// Returns "" on success, else what went wrong (naming the file).
std::string writeGhost(const std::filesystem::path& file, int levelNum, bool easyMode,
                       const PoseTrack& track);

struct GhostRead {
  std::optional<PoseTrack> track;  // empty when absent or refused
  std::string problem;             // why a file that is there was refused, or ""
};
// A missing file is no problem; a damaged one, or one of another level or
// mode, is refused with the reason.
GhostRead readGhost(const std::filesystem::path& file, int levelNum, bool easyMode);

}  // namespace busline
