// The repository schema manager, as far as the connection layer needs it
// now: the DBMS a connection reaches, read from its driver, and the schema
// file's statements, of which none are loaded yet.
#pragma once

#include "common/dblink/dbms_type.h"
#include "platform/afx/afx.h"

class CDatabase;
class KcJovDatabase;
class KcStringDLP;

// Tables of the repository schema.
enum KeKorTable : int { OTHERSQL = 10 };
// Kinds of schema commands.
enum KeSchemaInfoType : int { GETDATABASENAMES = 23 };
// Phases of a schema command.
enum KeSchemaCommandType : int { PRESQL = 0, SQL = 1, POSTSQL = 2 };

class KcSchemaMgr {
 public:
  KcSchemaMgr() = default;
  virtual ~KcSchemaMgr() = default;

  // The statements of that DBMS type, table, kind and phase; none while no
  // schema file is loaded.
  KcStringDLP* GetSchemaCommands(KeDBMSType eType, KeKorTable eTable, KeSchemaInfoType eKind,
                                 KeSchemaCommandType ePhase) const;

  // The DBMS name, version and type the connected driver reports, and for
  // Calvera whether it is a universal server (major version above 8). False
  // for a database that is not connected or a driver that names no DBMS.
  static bool GetDbmsInfo(CDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType& eType,
                          bool* pbNewerCalvera);
  // A host-query database: "Jov" version "8.0"; the type and the flag stay
  // as they are. False for no database.
  static bool GetJovDbmsInfo(KcJovDatabase* pDatabase, CString& strName, CString& strVersion, KeDBMSType& eType,
                             bool* pbNewerCalvera);
};
