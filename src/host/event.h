#pragma once
// Multicast event: handlers run synchronously in subscription order. Add returns a token for Remove,
// since std::function cannot be compared. Removing (itself or another) during Invoke is safe: the entry
// is marked and swept when the outermost Invoke returns.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace host {

using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) {
    EventToken token = nextToken_++;
    entries_.push_back(std::make_unique<Entry>(Entry{token, std::move(handler), true}));
    return token;
  }

  bool Remove(EventToken token) {
    for (auto& e : entries_) {
      if (e->token == token && e->alive) {
        e->alive = false;
        Sweep();
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (auto& e : entries_) e->alive = false;
    Sweep();
  }

  // Handlers added during the call are not called by it.
  void Invoke(Args... args) {
    ++depth_;
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      Entry* e = entries_[i].get();  // stable across push_back: entries are boxed
      if (e->alive) e->handler(args...);
    }
    --depth_;
    Sweep();
  }

  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e->alive ? 1 : 0;
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    EventToken token;
    Handler handler;
    bool alive;
  };

  void Sweep() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  EventToken nextToken_ = 1;
  int depth_ = 0;
};

}  // namespace host
