#pragma once
// A fresh data folder for one benchmark, made the game's data folder, and removed with everything
// in it afterwards. In memory (under /dev/shm, where there is one) for benchmarks that write the
// board after every change and should not measure the disk.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "host/data_folder.h"

namespace bench {

class DataFolder {
 public:
  explicit DataFolder(bool inMemory = false) {
    char shm[] = "/dev/shm/pux-bench-XXXXXX";
    char tmp[] = "/tmp/pux-bench-XXXXXX";
    const char* made = inMemory ? mkdtemp(shm) : nullptr;
    if (!made) made = mkdtemp(tmp);
    path_ = made ? made : "";
    host::DataFolder::Init(made ? path_ : "/tmp");
  }
  ~DataFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench
