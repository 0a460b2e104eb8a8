// The kinds of connection a data source is reached through.
#pragma once

enum KeDbConnType : int { DBCONN_ODBC = 0, DBCONN_JOV = 1 };
