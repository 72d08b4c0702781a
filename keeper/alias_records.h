// The records of the alias addresses the network keeper added, kept in the state store under the vendor's
// and the application's names: one record per interface index (in decimal), holding the alias as dotted
// text. They survive a crash, so the next run can take away an alias a dead run left behind.
#ifndef SETROVA_KEEPER_ALIAS_RECORDS_H
#define SETROVA_KEEPER_ALIAS_RECORDS_H

#include <cstdint>
#include <string>

// The alias recorded for the interface; false when there is none (or the store cannot be read).
bool ReadAliasRecord(uint32_t interfaceIndex, std::string* aliasText);
// 0 or the state store's code.
int32_t WriteAliasRecord(uint32_t interfaceIndex, const char* aliasText);
int32_t DeleteAliasRecord(uint32_t interfaceIndex);

#endif
