// A folder given as a source: every source below it.
#pragma once

#include <string>
#include <vector>

namespace talint {

struct FolderSources {
  std::vector<std::string> sources;  // sorted by their bytes
  int error = 0;                     // errno of a folder that could not be read, 0 if none
};

// Every `*.src` file below `folder`, named as `folder` joined with its path
// there. Hidden files and folders (a name that begins with '.') are passed
// over, and so is a symbolic link to a folder, or to a file outside `folder`.
// The folders in `folder` are walked by up to `workers` threads.
FolderSources sources_below(const std::string& folder, unsigned workers = 1);

}  // namespace talint
