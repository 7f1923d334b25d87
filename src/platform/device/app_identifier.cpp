/*
 * Returns the identifier the build compiled in through BUSLINE_APP_ID.
 */
#include "platform/device/app_identifier.h"

namespace bl {

const char* applicationIdentifier() {
  return BUSLINE_APP_ID;
}

}  // namespace bl
