#pragma once
// Records the running game as numbered screen images, about 24 a second of
// game time (Video0.png, Video1.png...), for assembling into a film outside
// the game, and takes one numbered image (Level<n>-<count>.png) at each press
// of the key "p". Each run writes into its own sub-folder of the captures
// folder, made on the first image.
#include <filesystem>
#include <string>

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/type_registry.h"

namespace busline {

class MovieCaptureScript : public bl::Component {
 public:
  static constexpr double kFrameSeconds = 0.04166;  // s of game time between sequence images

  bool takeShots = false;  // record the image sequence
  int levelNum = 0;        // level number in single-image names

  void everyFrame() override;

  // The run's folder ("" until the first image).
  const std::filesystem::path& folder() const { return folder_; }
  int nextFrame() const { return num_; }
  int nextSingle() const { return count_; }

  static void describe(bl::TypeBuilder<MovieCaptureScript>& t);

 private:
  bl::Sequence record();
  // False when nothing can be written (told once in the log).
  bool capture(const std::string& name);

  int num_ = 0;
  bool takingShots_ = false;
  int count_ = 1;
  std::filesystem::path folder_;
  bool folderFailed_ = false;
};

}  // namespace busline
