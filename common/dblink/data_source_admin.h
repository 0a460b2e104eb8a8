// Administration of the machine's ODBC data sources, in the driver
// manager's registry keys (served from its ini files by korodbc): list them
// with their descriptions and images, test, copy, delete and recreate one,
// invent a free name, describe a descriptor's data source, the Ambra client's
// settings, and small questions about a driver.
//
// Data-source names are checked: an empty name, or one holding \ [ ] = ;
// { } or a control character, names no data source (every function refuses
// it), since such a name would reach other keys or other ini sections.
#pragma once

#include "common/dblink/ds_info.h"

class KcDbConnInfoODBC;
class KcDbConnInfoJov;

// Lists data sources into pList (the caller deletes what was appended).
// Flags: bUnused, bCapture (images and Calvera or Ambra settings), bUser,
// bSystem, bServerSide (where the supported-driver list comes from),
// bComponentStorageOnly. A user data source hides a system one of the same
// name. False when neither hive is asked for, the environment cannot be
// made, or the driver manager fails during the walk (then nothing is
// appended).
bool GetDataSourceNames(KcDsInfoList* pList, bool bUnused, bool bCapture, bool bUser, bool bSystem, bool bServerSide,
                        bool bComponentStorageOnly);
bool DoesDataSourceExist(const CString& strDSN, bool bSystem);
// Copies the source's key (in its hive) under a new name.
bool CloneDataSource(const KcDsInfo* pSource, const CString& strNewDSN, const CString& strNewDatabase);
// Under the library lock.
bool DeleteDataSource(const CString& strDSN, bool bSystem);
void GenerateUniqueDatasourceName(const CString& strBase, bool bSystem, CString& strName);
bool LoadDsInfo(KcDbConnInfoODBC* pInfo);
// A new description of a data source registered on this machine, with its
// captured image, its list entry as the image's driver info, and its DBMS
// type and outside settings; null when it is not registered in that hive.
KcDsInfo* DescribeRegisteredDataSource(const CString& strDSN, bool bSystem);
bool LoadDsInfoJov(KcDbConnInfoJov* pInfo);
// Recreates the descriptor's data source from its image, under the library
// lock. Refuses, before writing anything, an image of an invalid name, of a
// driver not installed, or whose DBMS type is GENERIC or MS_EXCEL; false
// with a message when the write fails.
bool CreateDataSourceODBC(KcDbConnInfoODBC& info, CString& strMessage);

bool GetAMBRAAlias(const CString& strDSN, CString& strAlias);
bool GetAMBRACLISchema(const CString& strDSN, CString& strSchema);
bool SetAMBRAAlias(const CString& strDSN, const CString& strAlias);
bool SetAMBRACLISchema(const CString& strDSN, const CString& strSchema);
// The alias and CLI schema of a recreated data source: a setting the Ambra
// client already has for the DSN wins; otherwise the description's is written.
void SyncAmbraSettings(const CString& strDSN, KcDsInfo& info);

// The connection handle is the driver manager's (korodbc).
bool IsCalveraDriver(void* hConnection);
void GetDriverVersion(void* hConnection, int& nMajor, int& nMinor);
// -1: no driver, or its file carries no version information (shared objects
// here never do); 1 for version 3.31; 0 otherwise.
int IsDriver331(const CString& strDSN, bool bSystem);
bool IsSystemUICapable();
bool GetFileDSNs(CStringList* pList, bool bFlag);

// The key of a data source and whether the name can name one.
CString DataSourceKey(const CString& strDSN);
bool IsValidDSN(const CString& strDSN);
// Reads the Calvera server entry of a server into the description.
void ReadCalveraServerEntry(const CString& strServer, KcDsInfo& info);
