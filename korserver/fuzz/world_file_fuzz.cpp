// Fuzz entry point of the world file reader: the bytes are written as a
// world file and loaded as a world.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "korserver/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* folder = std::getenv("TMP");
  const std::string path =
      std::string(folder != nullptr ? folder : "/tmp") + "/world_file_fuzz." + std::to_string(getpid()) + ".kor";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  KcWorld* world = KcWorld::Create();
  if (world != nullptr) {
    world->Load(path.c_str());
    world->Release();
  }
  std::remove(path.c_str());
  return 0;
}
