#pragma once

// What the keyring and key-list tests share: the logged-on user, keys built
// in one line, the icon a row shows, the fixture's people and records
// (product/testserver/fixtures/keyrings.textproto) and the stand-in for the
// key wizards.

#include "tests/support/keywizardsstandin.h"

#include "documentkey3.pb.h"
#include "folderkey3.pb.h"
#include "user3.pb.h"

#include <string>

class QTreeWidgetItem;

namespace keyringtest {

// Every month and weekday, and the key switched on.
constexpr int AllActive = 1048575;

// The fixture: Kit (logged on) owns Plan and the Shared folder, to which Ann,
// Zoe and Al hold keys; Ann gave Kit keys to Notes and Budget and to Reports.
constexpr int KitId = 32001;
constexpr int AnnId = 32002;
constexpr int ZoeId = 32003;
constexpr int AlId = 32004;
constexpr int PlanId = 32200;
constexpr int SharedId = 32101;
constexpr int BudgetId = 32202;
constexpr int ReportsId = 32111;

// Kit as the log-on leaves him in the Registry.
zarv::data::User Kit();

zarv::data::User Holder(int id, const std::string& first, const std::string& last);
zarv::data::DocumentKey DocumentKey(int documentId, const zarv::data::User& holder, int active, int permissions);
zarv::data::FolderKey FolderKey(int folderId, const zarv::data::User& holder, int active, int permissions);

// Whether column 0 shows ":icons/32x32/<name>.png".
bool IconIs(QTreeWidgetItem* row, const char* name);

}  // namespace keyringtest
