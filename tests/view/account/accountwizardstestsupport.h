#pragma once

// What the account wizards' tests share: the test server over their own
// fixture (product/testserver/fixtures/accountwizards.textproto) with the
// session of its user "dana", and what the server lists.

#include "tests/support/clientsession.h"

#include <string>
#include <vector>

namespace accountwizardstest {

constexpr const char* UserName = "dana";
constexpr const char* Password = "Dana-Secret1";
constexpr int UserId = 13001;
constexpr int HomeFolderId = 13100;
constexpr int ArchiveFolderId = 13110;
constexpr int LettersFolderId = 13120;
constexpr int TwinsFolderId = 13130;
constexpr int Folder2024Id = 13112;
constexpr const char* Fixture = "accountwizards.textproto";

// The server over the fixture, started with the fault modes given, and
// dana's open session on it; dana is in the Registry.
class DanaSession : public testsupport::TestSession
{
public:
    explicit DanaSession(const std::vector<std::string>& faults = {});
};

// Dana's record as the log-on puts it in the Registry: her id, home folder,
// hashed name and stored password.
zarv::data::User LoggedOnDana(const std::string& password = Password);

// The names of the current documents of a folder, as the server lists them.
std::vector<std::string> FolderDocumentNames(int folderId);

}  // namespace accountwizardstest
