// The rewrite of the alias file from the pack's backup: the steps the
// manager's pack takes, which a program that finds an unfinished pack
// (common/alias/pack_repair.h) takes again in the same way, so that both leave the
// same file.
#pragma once

#include <string_view>

#include "common/alias/alias_file.h"
#include "common/runtime/file_access.h"

namespace tndm {

// Opens the alias file on `channel` with no sharing clause and keeps that
// exclusive hold past the channel's close (the channel is free again): no
// other program opens the file until the hold is released. Refused with 70
// while another program of the suite has the file open; other failures as
// open_file gives them, or the cause of a hold that cannot be kept (67 when
// the process has no descriptor left); the channel is then closed again.
ExclusiveHold hold_alias_file(std::string_view alias_file, int channel);

// Empties the alias file, which this process must hold (hold_alias_file),
// through an open for output on `channel`, closed again.
void empty_alias_file(std::string_view alias_file, int channel);

// Writes, in order from record 1 of `alias`, what the pack keeps of records
// 1 to `count` of the backup open on `backup_channel`: records 1 to 3, the
// head records, whatever they hold, in their places (a pair must never move
// into them, where no program looks for pairs); then every pair whose names
// both begin with a byte of "1" (0x31) or above. A deleted pair (blank first
// name) is dropped, and so is a pair whose name begins with a control byte, a
// blank, a mark from "!" to "/", or "0". The alias file's count follows. Read
// and write failures throw RunError.
void write_surviving_records(int backup_channel, long count, AliasFile& alias);

// Writes records 1 to `count` of the backup back as records 1 to `count` of
// `alias`, unchanged: the file as it was before a change that did not finish.
void write_restored_records(int backup_channel, long count, AliasFile& alias);

}  // namespace tndm
