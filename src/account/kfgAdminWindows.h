#pragma once

#include "util/kSkinColors.h"

#include <QString>

#include <vector>

class AdoQuery;
class QTableWidget;

// The user-administration windows as the main window and the program entry reach them: each is
// one object for the whole run, created on first use, and the administration lists open only
// for a user whose profile grants their right.

// The rights that open the administration windows.
constexpr int kRightManageProfiles = 1;
constexpr int kRightManageUsers = 2;
constexpr int kRightManageViews = 39;

// Creates the login dialog (it holds the login services from the start).
void kfgCreateAdminWindows();
// Frees every administration window and sets its global back to null.
void kfgFreeAdminWindows();

void kfgShowUserAccounts();
void kfgShowUserProfiles();
void kfgShowUserRoles();
// Shows the password change of the logged-in user, coloured with the dialog colours when given.
void kfgShowPasswordChange(const kSkinColors* pColors = nullptr);

// True when the current user holds the right (the built-in administrator always); otherwise the
// refusal warning is shown and the result is false.
bool kfgAdminRightGranted(int pRight);
// The warning shown when a user lacks the right for an administration window.
extern const QString kAdminRightMissing;

// The id of the logged-in user as the main window holds it; "0" without one.
QString kfgCurrentUserID();

// A read-only grid that selects whole rows: the titles and widths of its columns.
void kfgSetupGrid(QTableWidget* pGrid, const QStringList& pTitles, const std::vector<int>& pWidths);
// Copies the open result's first pColumns columns into the grid (one row per record, NULL as
// empty text) and makes the first row current. Date columns show the day ("dd/mm/yyyy") and keep
// the whole moment as the item's user data.
void kfgFillGrid(QTableWidget* pGrid, AdoQuery* pQuery, int pColumns, const std::vector<int>& pDateColumns = {});
// The text of a cell of the current row; empty without one.
QString kfgGridCurrentText(const QTableWidget* pGrid, int pColumn);
