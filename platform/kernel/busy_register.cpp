#include "platform/kernel/busy_register.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace korvane {
namespace {

struct Entry {
  std::string name;
  int count;
};

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>;  // never destroyed: threads may leave while the process ends
  return *entries;
}

}  // namespace

BusyScope::BusyScope(std::string name) : name_(std::move(name)) { EnterBusy(name_); }

BusyScope::~BusyScope() { LeaveBusy(name_); }

void EnterBusy(const std::string& name) {
  std::lock_guard<std::mutex> guard(Lock());
  std::vector<Entry>& entries = Entries();
  auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.name == name; });
  if (found != entries.end())
    ++found->count;
  else
    entries.push_back({name, 1});
}

void LeaveBusy(const std::string& name) {
  std::lock_guard<std::mutex> guard(Lock());
  std::vector<Entry>& entries = Entries();
  auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.name == name; });
  if (found == entries.end()) return;
  if (--found->count <= 0) entries.erase(found);
}

int BusyCount() {
  std::lock_guard<std::mutex> guard(Lock());
  int count = 0;
  for (const Entry& entry : Entries()) count += entry.count;
  return count;
}

std::vector<std::string> BusyNames() {
  std::lock_guard<std::mutex> guard(Lock());
  std::vector<std::string> names;
  for (const Entry& entry : Entries()) names.push_back(entry.name);
  return names;
}

}  // namespace korvane
