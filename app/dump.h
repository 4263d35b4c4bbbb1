#pragma once
// The game state as one JSON object, for automation: what a script or a test checks after a run.
#include <cstdint>
#include <string>

namespace host {
class Scene;
}

namespace app {

struct DumpContext {
  uint64_t seed = 0;
};

// Compact JSON text of the scene's state now.
std::string DumpState(const host::Scene& scene, const DumpContext& context);
// Writes DumpState to a file; an empty string on success, else what went wrong.
std::string WriteDump(const std::string& path, const host::Scene& scene, const DumpContext& context);

}  // namespace app
