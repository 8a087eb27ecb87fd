#include "src/driver/listing_plan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "src/driver/parallel_for.h"

namespace talint {

namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A file as the kernel knows it, as text for a hash map's key.
std::string file_key(const struct stat& st) {
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// What a listing name leads to: the file there, or, for a file still to be
// made, its folder and name, so that "a.lst" and "./a.lst" are one.
std::string listing_key(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) == 0) return "file " + file_key(st);
  const std::size_t slash = name.rfind('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (!base.empty() && base != "." && base != ".." && stat(folder_of(name).c_str(), &st) == 0) {
    return "new " + file_key(st) + "/" + base;
  }
  return "name " + name;
}

}  // namespace

bool is_device_path(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  const auto device = [](const struct stat& s) { return S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode); };
  if (device(st)) return true;
  // A descriptor is reached through a link: /dev/stdin, /dev/fd/N, /proc/self/fd/N.
  if (!S_ISLNK(st.st_mode)) return false;
  if (stat(path.c_str(), &st) == 0 && device(st)) return true;
  char* real = realpath(folder_of(path).c_str(), nullptr);
  if (!real) return false;
  const std::string_view folder(real);
  const bool descriptors =
      folder == "/dev" || (folder.starts_with("/proc/") && folder.ends_with("/fd"));
  std::free(real);
  return descriptors;
}

void plan_listings(std::vector<SourceJob>& jobs, unsigned workers) {
  // Without a listing there is nothing to plan, and no source need be looked at.
  if (jobs.size() < 2 ||
      std::none_of(jobs.begin(), jobs.end(), [](const SourceJob& j) { return j.listing; })) {
    return;
  }
  // What each source and listing is: a stat or two apiece, on every worker.
  std::vector<std::string> source_keys(jobs.size());  // empty: not there
  std::vector<std::string> listing_keys(jobs.size());
  parallel_for(jobs.size(), workers, [&](std::size_t i) {
    const SourceJob& job = jobs[i];
    struct stat st;
    const bool found =
        job.path.empty() ? fstat(STDIN_FILENO, &st) == 0 : stat(job.path.c_str(), &st) == 0;
    if (!found) return;
    source_keys[i] = file_key(st);
    if (job.listing && job.refused == SourceRefusal::none) {
      listing_keys[i] = listing_key(*job.listing);
    }
  });
  std::unordered_map<std::string, std::size_t> sources;  // file key -> first job reading it
  sources.reserve(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!source_keys[i].empty()) sources.emplace(source_keys[i], i);
  }
  std::unordered_map<std::string, std::size_t> listings;  // listing key -> the job writing it
  listings.reserve(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    SourceJob& job = jobs[i];
    if (!job.listing) continue;
    // A source that is not there is reported as such: it writes no listing,
    // and takes none from another.
    if (job.refused != SourceRefusal::none || source_keys[i].empty()) continue;
    const std::string& key = listing_keys[i];
    if (key.starts_with("file ") && sources.contains(key.substr(5))) {
      job.refused = SourceRefusal::would_overwrite;
      continue;
    }
    const auto [earlier, added] = listings.emplace(key, i);
    // The same source given twice, by the same name, writes the same listing twice.
    const SourceJob& owner = jobs[earlier->second];
    if (!added &&
        (source_keys[earlier->second] != source_keys[i] || *owner.listing != *job.listing)) {
      job.refused = SourceRefusal::listing_taken;
      job.listing_owner = owner.name;
    }
  }
}

}  // namespace talint
