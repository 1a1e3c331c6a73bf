#pragma once

#include <QString>

class AdoConnection;

// The settings of one connection to the repository database and the ways to connect with them:
// from the enciphered ini section of the database kind, or through the connection dialog.
// Kinds: 11 "MS-Access Zurizaru" and 21 "MS-Access Local" (an SQLite file here), 31 SQL Server,
// 41 Oracle (both through ODBC), 51 MySQL (MariaDB). The connection is borrowed.
//
// The connection itself is always opened from the separate fields, never from ConnectionString,
// so no value (a ";" in a password) can add options to it.
class kClassAdoNative
{
public:
    kClassAdoNative();
    ~kClassAdoNative();

    // Sets KindName, DbFamily, Provider and ConnectTimeout from DbKind; false (with the message
    // "Invalid OLE DB Type") for an unknown kind.
    bool cSetDbKind();
    // Empty user, password and server, the default database name and port; true.
    bool cSetDefaults();
    // Builds ConnectionString from the settings; false for an unknown family.
    bool cBuildConnectionString();
    // The Oracle connect descriptor; empty on failure.
    QString cGetOracleDataSource();

    // Writes the six enciphered keys of the kind's section; false at the first refused write.
    bool cIniWrite();
    // Reads and deciphers the six keys; only when all are present and valid are the settings
    // replaced.
    bool cIniRead();
    // Opens the connection from the settings (closing it first); with pSave the settings are
    // written to the ini file once it is open. LastError tells the outcome.
    bool cConnect(bool pSave);
    // Takes a connection and kind and applies the kind's defaults; false for an unknown kind.
    bool cInitialize(AdoConnection* pConnection, int pKind);
    // Connects with the given values and, on success, saves them in the kind's section.
    bool cConnectWithSettings(AdoConnection* pConnection, int pKind, const QString& pProvider,
                              const QString& pUsername, const QString& pPassword, const QString& pServer,
                              const QString& pDatabase, int pPort);
    // Shows the connection dialog; true when the connection is open after it closed.
    bool cConnectByDialog();
    // The start-up path: the ini section, else the dialog. pStatus tells which. A file that the
    // section names and another program holds locked gets no dialog: false, the connection's
    // OpenFileLocked() then true.
    bool cOpenConnection(AdoConnection* pConnection, int pKind, QString& pStatus);

    AdoConnection* pConnection = nullptr;
    int DbKind = 0;
    int DbFamily = -1;
    QString KindName;
    QString Provider;
    QString Server;
    QString Username;
    QString Password;
    QString Database;
    int PortNumber = 0;
    QString LastError;
    QString ConnectionString;
    int ConnectTimeout = 0;

private:
    bool FConnectOpen();
    QString FWithoutPassword(const QString& pText) const;
};
