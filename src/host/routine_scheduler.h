#pragma once
// The scene's routine scheduler (engine-internal; game code uses Component::StartRoutine).
#include <memory>
#include <string>
#include <vector>

#include "host/routine.h"

namespace host {

class Component;

struct RoutineRecord {
  uint64_t id = 0;
  Routine::Handle root;
  Routine::Handle leaf;  // innermost routine that is running or waiting
  Component* owner = nullptr;
  std::string name;  // for Invoke / CancelInvoke
  bool alive = true;
  bool running = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine, std::string name = {});
  void Stop(RoutineRecord* record);
  void StopAll(Component* owner);
  // Resumes the routines whose wait is over; endOfFrame selects the end-of-frame waiters.
  void RunPhase(bool endOfFrame);
  void Clear();

 private:
  void Resume(RoutineRecord* record);
  void Finish(RoutineRecord* record);
  void Sweep();

  std::vector<std::unique_ptr<RoutineRecord>> records_;
  uint64_t nextId_ = 1;
  bool sweepNeeded_ = false;
};

}  // namespace host
