// The published world: the parts a world is published as (the globals, one
// stored query per query, one scene file per scene, the function libraries
// the scenes call, the stock images and the world access file, and for a
// three-tier world the XML exports of the same), framed into the world file
// (".kor", a compound file with the header "RIRIRAVI" 0x200) by
// KcProjectDoc::PublishWorld (published_world.cpp).
//
// Where the parts go:
//   two-tier (target 0)      straight into the world file, which holds every
//                            part but the XML exports
//   three-tier (target 1)    the world folder beside the world file (the world
//                            file's folder, the world name and "/"); the world
//                            file holds the globals only
//   uploaded or repository   a scratch folder, then the upload thread
//   (upload set, target 2)   (publish_upload.h)
// Parts in the scratch folder are owned by their blobs and go when publishing
// ends. A world folder is written whole into a staging folder beside it
// (".~kpub-" and six characters, an owned folder, owned_folder.h), a query
// that cannot be published keeping its old files there; only when every part
// and the world file (beside its place, ".~k" and its name) are written and
// flushed does the staging folder take the world folder's place in one step
// and the world file the old one's. A failed publish removes its staging
// folder and leaves the world as it was; a server serves the old world until
// the swap. Every message of a failure names the file and the system's
// reason.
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

