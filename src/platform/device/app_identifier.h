#pragma once
// The application's identifier (its name in the store), a setting of the
// build (BUSLINE_APP_ID) so that each release names its own.
namespace bl {

const char* applicationIdentifier();

}  // namespace bl
