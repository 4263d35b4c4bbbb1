/*
 * Lets the first manager become Instance and set the frame rate; a later one destroys its object
 * before applying anything.
 */
#include "ui/vsync_manager.h"

#include "host/platform.h"

void VsyncManager::Awake() {
  if (Instance && Instance != this) {
    host::Destroy(gameObject());
    return;
  }
  host::PublishInstance(Instance, this);
  Apply();
}

void VsyncManager::OnDestroy() {
  host::RetractInstance(Instance, this);
}

void VsyncManager::Apply() {
  host::Platform::targetFrameRate = vsyncOn ? 60 : -1;
}
