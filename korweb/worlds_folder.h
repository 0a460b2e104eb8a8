// The worlds folder that the server publishes: every name a request gives
// is a chain of plain names inside it, and the file it names must really
// lie inside it once links are followed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korweb {

class KcWorldsFolder {
 public:
  // The folder's real path; false when it is no folder.
  bool Open(const std::string& folder);
  const std::string& Root() const { return m_root; }

  // The real path of the existing regular file "root/segments...", or none
  // when a segment is not a plain name or the file lies outside the root.
  std::optional<std::string> ResolveFile(const std::vector<std::string>& segments) const;

  // A world: "<folder>/<name>/<name>.kwa" when it exists, else
  // "<folder>/<name>.kor".
  std::optional<std::string> ResolveWorld(const std::vector<std::string>& folder,
                                          const std::string& worldName) const;

  // A file that a plain GET may serve: only .kor, .htm and .html files.
  std::optional<std::string> ResolveServedFile(const std::vector<std::string>& folder,
                                               const std::string& leaf) const;

  // The path that a request's folder and a target name of "name" or
  // "world\item" name, for writing; none when a part is not a plain name,
  // the request's folder does not exist inside the root or the target is
  // not a regular file. A missing world folder is made.
  std::optional<std::string> PrepareUploadTarget(const std::vector<std::string>& folder,
                                                 const std::string& targetName) const;

  // The worlds of a folder of the root and of the folders right below it,
  // by folder and name: a world is "<name>/<name>.kwa" (its queries are
  // the .qry files beside it) or "<name>.kor". Hidden names are skipped.
  struct KsWorld {
    std::vector<std::string> folder;
    std::string name;
    bool published = false;  // "<name>.kor" exists
    std::vector<std::string> queries;
  };
  std::vector<KsWorld> ListWorlds(const std::vector<std::string>& folder) const;

  // Removes the upload files (".korweb-upload-*") and the staging folders
  // of uploaded worlds (upload_staging.h) that a server killed in the middle
  // of an upload left in the folders of the root; the count.
  size_t RemoveLeftoverUploads() const;

  // The paths of the regular files, hidden ones aside, directly in the
  // folder at `path`, sorted.
  static std::vector<std::string> FilesIn(const std::string& path);

  // The path as clients may see it: relative to the root.
  std::string Relative(const std::string& path) const;

  // True when the segments name a folder of the root (none: the root).
  bool HasFolder(const std::vector<std::string>& folder) const { return ResolveFolder(folder).has_value(); }
  // The real path of the folder the segments name, when it is the root or
  // a folder inside it.
  std::optional<std::string> ResolveFolder(const std::vector<std::string>& folder) const;

 private:
  bool Inside(const std::string& realPath) const;

  std::string m_root;
};

}  // namespace korweb
