#pragma once
// The script's way into the running game: clicks on the interface, screenshots and dumps.
#include <string>

#include "dump.h"
#include "script.h"

namespace host {
class Platform;
class Renderer;
class Scene;
}  // namespace host

namespace app {

class GameActions : public ScriptActions {
 public:
  // With a platform that does not draw every frame, a screenshot draws the scene as it stands.
  GameActions(host::Scene& scene, host::Renderer& renderer, const DumpContext& context,
              host::Platform* platform = nullptr)
      : scene_(scene), renderer_(renderer), context_(context), platform_(platform) {}

  // Clicks the active button on the object of that name, as the event system would on a press and
  // release over it. Objects of the same name that are inactive or have no button are passed over.
  std::string Click(const std::string& objectName) override;
  std::string Screenshot(const std::string& path) override;
  std::string Dump(const std::string& path) override;

 private:
  host::Scene& scene_;
  host::Renderer& renderer_;
  const DumpContext& context_;
  host::Platform* platform_;
};

}  // namespace app
