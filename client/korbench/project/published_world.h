// The published world: the parts a world is published as (the globals, one
// stored query per query, one scene file per scene, the function libraries
// the scenes call, the stock images and the world access file, and for a
// three-tier world the XML exports of the same), framed into the world file
// (".kor", a compound file with the header "RIRIRAVI" 0x200) by
// KcProjectDoc::PublishWorld (published_world.cpp).
//
// Where the parts go:
//   two-tier (target 0)      a scratch folder of the temporary folder; the
//                            world file holds every part but the XML exports
//   three-tier (target 1)    the world folder beside the world file (the world
//                            file's folder, the world name and "/"); the world
//                            file holds the globals only
//   uploaded or repository   the scratch folder, then the upload thread
//   (upload set, target 2)   (publish_upload.h)
// Parts in the scratch folder are owned by their blobs and go when publishing
// ends; parts in the world folder stay, but for the globals, which the world
// file holds. A part written in the world folder goes to a hidden name beside
// it first and replaces the old part only when complete, and a query that
// cannot be published keeps its old file; the world file too is written
// beside its place and renamed over it, so a failed publish never leaves a
// world file less whole than the one before.
//
// Names of scenes, queries and images become file names: a name that would
// leave the part folder (empty, ".", "..", a separator, a zero byte or a
// leading ".") stops publishing before anything is written.
#pragma once

#include <functional>

#include "datapak/blob.h"
#include "datapak/ptr_list.h"
#include "platform/afx/cstring.h"

class KcBlobDLP : public TRefPtrList<KcBlob> {};

// How a world is published: its parts in a scratch folder for a world file
// that holds them all, in the world folder, or for a repository database.
enum KePublishTarget : int { PublishTwoTier = 0, PublishWorldFolder = 1, PublishRepository = 2 };

// Adds a "/" when the path ends in no separator, then makes every missing
// folder of the path; false when one cannot be made.
bool CreateFolderPath(const CString& folder);
// The file exists and can be opened for reading.
bool CanOpenFileForReading(const CString& path);
// The string resource formatted with the text, as a normal line of the
// output bar.
void ShowStatus(UINT id, const CString& text);
// Whether a scene, query or image name, made into a file name, stays in the
// part folder.
bool IsPublishableName(const CString& name);

// A folder of its own in the temporary folder ("~kpub" and six random
// characters, mode 0700) for the parts of one publish, removed when it goes
// (it must then be empty: the owning blobs delete their files first).
class KcPublishScratchFolder {
 public:
  KcPublishScratchFolder();
  KcPublishScratchFolder(const KcPublishScratchFolder&) = delete;
  KcPublishScratchFolder& operator=(const KcPublishScratchFolder&) = delete;
  ~KcPublishScratchFolder();
  // Empty when no folder could be made; else ending with "/".
  const CString& GetPath() const { return m_path; }

 private:
  CString m_path;
};

// Writes one part file. In place (a scratch folder) `write` fills the path
// itself; otherwise it fills a hidden name beside it, which replaces the
// path only when `write` succeeded (and is deleted when it failed).
bool WritePartFile(const CString& path, bool inPlace, const std::function<bool(const CString& file)>& write);
