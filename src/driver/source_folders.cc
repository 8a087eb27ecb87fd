#include "src/driver/source_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include "src/driver/parallel_for.h"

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
bool link_to_source_in(const std::string& link, const fs::path& root) {
  std::error_code error;
  const fs::path target = fs::canonical(link, error);
  return !error && lies_in(target, root) && fs::is_regular_file(target, error);
}

enum class Kind { folder, file, link, other };

// What an entry is, from its directory entry where that says, else from the
// entry itself: a link is not followed.
Kind kind_of(DIR* folder, const dirent& entry) {
  unsigned char type = entry.d_type;
  if (type == DT_UNKNOWN) {
    struct stat st;
    if (fstatat(dirfd(folder), entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::other;
    type = S_ISDIR(st.st_mode)   ? DT_DIR
           : S_ISREG(st.st_mode) ? DT_REG
           : S_ISLNK(st.st_mode) ? DT_LNK
                                 : DT_UNKNOWN;
  }
  switch (type) {
    case DT_DIR:
      return Kind::folder;
    case DT_REG:
      return Kind::file;
    case DT_LNK:
      return Kind::link;
    default:
      return Kind::other;
  }
}

std::string joined(const std::string& folder, const char* name) {
  std::string path = folder;
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

// Reads the entries of `folder` that are not hidden: each source into
// `sources`, each folder (not a link to one) into `folders`. The errno of a
// folder that cannot be read, or 0.
int read_folder(const std::string& folder, const fs::path& root, std::vector<std::string>& sources,
                std::vector<std::string>& folders) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return errno ? errno : EIO;
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (!entry) {
      error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name.starts_with('.')) continue;
    const Kind kind = kind_of(dir, *entry);
    if (kind == Kind::folder) {
      folders.push_back(joined(folder, entry->d_name));
    } else if (name.ends_with(".src") && (kind == Kind::file || kind == Kind::link)) {
      std::string path = joined(folder, entry->d_name);
      if (kind == Kind::file || link_to_source_in(path, root)) sources.push_back(std::move(path));
    }
  }
  closedir(dir);
  return error;
}

// Every source below `folder`, in the order met; the folders are kept on a
// list of their own, not on the stack, however deep they nest.
int walk(const std::string& folder, const fs::path& root, std::vector<std::string>& sources) {
  std::vector<std::string> pending = {folder};
  while (!pending.empty()) {
    const std::string next = std::move(pending.back());
    pending.pop_back();
    if (const int error = read_folder(next, root, sources, pending); error != 0) return error;
  }
  return 0;
}

}  // namespace

FolderSources sources_below(const std::string& folder, unsigned workers) {
  FolderSources found;
  std::error_code canonical_error;
  const fs::path root = fs::canonical(folder, canonical_error);
  // The folder's own entries here; each folder in it is walked by one of the
  // workers, as a class's folders of one submission each take a directory
  // read apiece.
  std::vector<std::string> folders;
  int error = read_folder(folder, root, found.sources, folders);
  std::vector<std::vector<std::string>> below(folders.size());
  std::vector<int> errors(folders.size());
  if (error == 0) {
    parallel_for(
        folders.size(), workers,
        [&](std::size_t i) { errors[i] = walk(folders[i], root, below[i]); }, 1);
  }
  for (std::size_t i = 0; i < folders.size() && error == 0; ++i) {
    error = errors[i];
    found.sources.insert(found.sources.end(), std::make_move_iterator(below[i].begin()),
                         std::make_move_iterator(below[i].end()));
  }
  if (error != 0) {
    found.error = error;
    found.sources.clear();
  }
  std::sort(found.sources.begin(), found.sources.end());
  return found;
}

}  // namespace talint
