#pragma once
// The description of every saved record (see RecordTable.h). Adding a saved
// field is adding its member to Archive.h and one row to its table in
// ArchiveRecords.cpp; docs/saving.md lists the rules.

#include "game/save/Archive.h"
#include "game/save/RecordTable.h"
#include "game/save/SavedState.h"

const saverec::RecordTable<EngineInfo>& engineInfoRecord();
const saverec::RecordTable<PestInfo>& pestInfoRecord();
const saverec::RecordTable<EventBuffInfo>& eventBuffInfoRecord();
const saverec::RecordTable<Archive, SavedState>& archiveRecord();
