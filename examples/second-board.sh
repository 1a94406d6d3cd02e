#!/bin/sh
# A stand-in for the second board, for trying a node without a DOS emulator:
# it tells the caller the launch line of tndm$.bat and the name the door
# handed him on under, and when he came as a new user it "registers" him
# under his first board's name (a new last USERS record, last on today), as
# the second board's new-user questions would. Runs in the node folder.
set -u
# The caller gets CR LF as written, on a terminal as well.
if [ -t 1 ]; then saved=$(stty -g); stty -opost; trap 'stty "$saved"' EXIT; fi
name=$(dd if=PCB2/PCBOARD.SYS bs=1 skip=84 count=25 2>/dev/null | sed 's/ *$//')
printf '\r\n[The Second Board, a stand-in] %s\r\n' "$(tr -d '\r\n' <'tndm$.bat')"
if [ -f "${NEW_USER_FLAG:-NEWUSER.FLG}" ]; then
  name=$(dd if=PCBOARD.SYS bs=1 skip=84 count=25 2>/dev/null | sed 's/ *$//')
  users="$TNDM_DRIVE_C/PCB2/USERS"
  { printf '%-25.25s' "$name"; printf '%62s' ''; date +%y%m%d | tr -d '\n'; printf '%307s' ''; } >>"$users"
  printf 'Registered as a new user: %s\r\n' "$name"
else
  printf 'Welcome back, %s\r\n' "$name"
fi
