#!/bin/sh
# One caller's session on a Linux host whose two boards run under a DOS
# emulator. socat starts this script for each connection, with the caller on
# its standard input and output, either on a pty:
#   socat TCP-LISTEN:2323,reuseaddr,fork EXEC:/srv/bbs/node.sh,pty,raw,echo=0
# or on pipes:
#   socat TCP-LISTEN:2323,reuseaddr,fork EXEC:/srv/bbs/node.sh
# It runs the first board, then the door, then the launch batch tndm$.bat that
# the door wrote, which starts the second board for the same caller. The door
# sends the caller his bytes on standard output and writes its own screen
# lines on standard error, which socat passes to its own.
#
# Settings (environment):
#   TNDM_DRIVE_C  the folder DOS sees as drive C: (default: this script's folder)
#   TNDM_BIN      where tndm is (default: /usr/local/bin)
#   FIRST_BOARD   the command that runs the first board until the caller
#                 chooses the door, e.g. "dosemu -dumb -E C:\PCB\BOARD.BAT"
#                 (empty: skipped, the first board's PCBOARD.SYS is used as it is)
#   SECOND_BOARD  the command that runs tndm$.bat, e.g. "dosemu -dumb -E C:\TNDM$.BAT"
#                 (empty: skipped)
set -u
here=$(cd "$(dirname "$0")" && pwd)
TNDM_DRIVE_C=${TNDM_DRIVE_C:-$here}
TNDM_BIN=${TNDM_BIN:-/usr/local/bin}
export TNDM_DRIVE_C
export TNDM_CALLER=stdio
cd "$TNDM_DRIVE_C" || exit 1

if [ -n "${FIRST_BOARD:-}" ]; then $FIRST_BOARD; fi
rm -f 'tndm$.bat'
"$TNDM_BIN/tndm" TNDM.CFG
if [ -n "${SECOND_BOARD:-}" ] && [ -f 'tndm$.bat' ]; then $SECOND_BOARD; fi
