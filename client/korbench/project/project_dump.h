// A world project written as lines of text, one element per line, for
// korproj's --dump and the studio script's "dump world":
//   world NAME
//   scene NAME levels N viewpoints V1,V2        per scene
//   parameter [SCENE.]NAME FIELDTYPE builtin|user   globals, then each scene's
//   viewerclass NAME
//   resource NAME
//   query NAME CONNECTION
//   image NAME
//   connection NAME DSN USER
//   component NAME PATH                          per component document
//   workspace autocompile A rowlimit B N startscene S profiles P states W
//   modified 0|1
#pragma once

#include <ostream>

class KcProjectDoc;

void DumpProject(KcProjectDoc& document, std::ostream& out);
