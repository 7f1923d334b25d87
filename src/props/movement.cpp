/*
 * Moves the object by the input axes each frame and takes numbered screenshots on a key press,
 * with the next number kept in the saved progress so that it carries over between runs.
 */
#include "props/movement.h"

#include <string>
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/render/render_world.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/store_system.h"

namespace busline {

void Movement::describe(bl::TypeBuilder<Movement>& t) {
  t.field("speed", &Movement::speed);
}

void Movement::everyFrame() {
  bl::Input* input = engine().system<bl::Input>();
  if (!input) return;
  bl::Transform& tr = transform();
  // The two pushes add up, so both axes at 1 with speed 0.1 move it about 0.14 m.
  tr.setPosition(tr.position() + tr.forward() * (speed * input->axis("Vertical")) +
                 tr.right() * (speed * input->axis("Horizontal")));
  if (input->keyDown("p")) takeScreenshot();
}

void Movement::takeScreenshot() {
  bl::RenderWorld* world = bl::RenderWorld::find(engine());
  const bl::AppFolders* folders = bl::appFolders(engine());
  bl::KeyValueStore* store = bl::savedProgress(engine());
  if (!world || !folders || !store) {
    engine().log().warning("Movement on '" + object().name() + "': nowhere to write a screenshot");
    return;
  }
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(folders->captures, error);
  if (error) {
    engine().log().warning("screenshot not taken: " + folders->captures.string() + ": " + error.message());
    return;
  }
  // Numbering starts at 1 when nothing is saved. With 7 stored the file is Screenshot7.png and 8
  // is stored next; the early returns above use up no number.
  const int n = store->getInt(kScreenshotNumberKey, 1);
  const std::filesystem::path file = folders->captures / ("Screenshot" + std::to_string(n) + ".png");
  world->captureScreenshot(file.string());
  engine().log().info(file.string());
  store->setInt(kScreenshotNumberKey, n + 1);
}

}  // namespace busline
