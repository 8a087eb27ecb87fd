#include "src/driver/source_folders.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace talint {

namespace fs = std::filesystem;

namespace {

// True when `path`, already canonical, is `root` or lies below it.
bool lies_in(const fs::path& path, const fs::path& root) {
  const fs::path relative = path.lexically_relative(root);
  return !relative.empty() && *relative.begin() != "..";
}

// A link is followed only to a regular file in the tree: a link to a folder
// could lead in a loop, and one out of the tree to files nobody meant.
bool link_to_source_in(const fs::path& link, const fs::path& root) {
  std::error_code error;
  const fs::path target = fs::canonical(link, error);
  return !error && lies_in(target, root) && fs::is_regular_file(target, error);
}

}  // namespace

FolderSources sources_below(const std::string& folder) {
  FolderSources found;
  std::error_code error;
  const fs::path root = fs::canonical(folder, error);
  fs::recursive_directory_iterator entry(folder, fs::directory_options::none, error);
  for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    const fs::path& path = entry->path();
    const std::string name = path.filename().string();
    std::error_code type_error;
    if (name.starts_with('.')) {
      if (entry->is_directory(type_error)) entry.disable_recursion_pending();
      continue;
    }
    if (!name.ends_with(".src")) continue;
    const bool source = entry->is_symlink(type_error) ? link_to_source_in(path, root)
                                                      : entry->is_regular_file(type_error);
    if (source) found.sources.push_back(path.string());
  }
  if (error) {
    found.error = error.value() ? error.value() : EIO;
    found.sources.clear();
  }
  std::sort(found.sources.begin(), found.sources.end());
  return found;
}

}  // namespace talint
