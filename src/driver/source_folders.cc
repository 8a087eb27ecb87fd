#include "src/driver/source_folders.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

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

namespace {

// Whether the entry is a source to check; a hidden folder is not entered.
template <typename Iterator>
bool take(Iterator& entry, const fs::path& root) {
  const fs::path& path = entry->path();
  const std::string name = path.filename().string();
  std::error_code type_error;
  if (name.starts_with('.')) {
    if constexpr (requires { entry.disable_recursion_pending(); }) {
      if (entry->is_directory(type_error)) entry.disable_recursion_pending();
    }
    return false;
  }
  if (!name.ends_with(".src")) return false;
  return entry->is_symlink(type_error) ? link_to_source_in(path, root)
                                       : entry->is_regular_file(type_error);
}

// Every source below `folder`, in the order met; false on a fault, in `error`.
bool walk(const fs::path& folder, const fs::path& root, std::vector<std::string>& sources,
          std::error_code& error) {
  fs::recursive_directory_iterator entry(folder, fs::directory_options::none, error);
  for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    if (take(entry, root)) sources.push_back(entry->path().string());
  }
  return !error;
}

}  // namespace

FolderSources sources_below(const std::string& folder, unsigned workers) {
  FolderSources found;
  std::error_code error;
  const fs::path root = fs::canonical(folder, error);
  // The folder's own entries here; each folder in it is walked by one of the
  // workers, as a class's folders of one submission each take a directory
  // read apiece.
  std::vector<fs::path> folders;
  fs::directory_iterator entry(folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    std::error_code type_error;
    const std::string name = entry->path().filename().string();
    if (!name.starts_with('.') && entry->is_directory(type_error) &&
        !entry->is_symlink(type_error)) {
      folders.push_back(entry->path());
    } else if (take(entry, root)) {
      found.sources.push_back(entry->path().string());
    }
  }
  std::vector<std::vector<std::string>> below(folders.size());
  std::vector<std::error_code> errors(folders.size());
  std::atomic<std::size_t> next{0};
  const auto walker = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < folders.size();) {
      walk(folders[i], root, below[i], errors[i]);
    }
  };
  std::vector<std::thread> threads;
  const std::size_t helpers = std::min<std::size_t>(workers, folders.size());
  for (std::size_t t = 1; t < helpers; ++t) threads.emplace_back(walker);
  walker();
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < folders.size() && !error; ++i) {
    error = errors[i];
    found.sources.insert(found.sources.end(), below[i].begin(), below[i].end());
  }
  if (error) {
    found.error = error.value() ? error.value() : EIO;
    found.sources.clear();
  }
  std::sort(found.sources.begin(), found.sources.end());
  return found;
}

}  // namespace talint
