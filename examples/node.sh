#!/bin/sh
# One caller's session on a Linux host whose two boards run under a DOS
# emulator. The host starts this script for each connection with the caller
# on its standard input and output: socat, a telnet daemon, systemd's socket
# activation (tndm-node.socket), or a door host (TNDM_CALLER=door32:PATH).
#
# The session takes the first free node folder (NODE1, NODE2, ... under the
# folder DOS sees as drive C:) and holds its lock until it ends; a session
# that crashes lets go of it with its last process. In that folder it runs
#   1. the first board, until the caller chooses the door;
#   2. the door, with its screen to the node's log (node.log);
#   3. the second board, when the door wrote tndm$.bat;
#   4. the recorder, when the door made the new-user flag file (the caller
#      registered on the second board), then removes the flag.
# A caller who hangs up ends nothing early: the door stops sending and ends
# its run, and the session goes on to its end.
#
# Settings (environment):
#   TNDM_DRIVE_C   the folder DOS sees as drive C: (default: this script's folder)
#   TNDM_BIN       where tndm and tndmlink are (default: /usr/local/bin)
#   TNDM_NODES     how many nodes there are (default: 2)
#   TNDM_CALLER    how the door reaches the caller (default: stdio)
#   FIRST_BOARD    the command that runs the first board on node $TNDM_NODE,
#                  e.g. 'dosemu -dumb -E "C:\\NODE$TNDM_NODE\\BOARD.BAT"'
#                  (default: none; the node's PCBOARD.SYS is used as it is)
#   SECOND_BOARD   the command that runs tndm$.bat for the caller, e.g.
#                  'dosemu -dumb -E "C:\\NODE$TNDM_NODE\\TNDM$.BAT"'
#                  (default: second-board.sh beside this script, a stand-in)
#   NEW_USER_FLAG  the new-user flag file, in the node folder (default:
#                  NEWUSER.FLG, as configuration line 9 names it)
# They can be set in node.conf beside this script as well (shell lines such as
# TNDM_BIN=/opt/tndm/bin): a telnet daemon starts its login program with no
# environment of the host's.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -f "$here/node.conf" ]; then . "$here/node.conf"; fi
TNDM_DRIVE_C=${TNDM_DRIVE_C:-$here}
TNDM_BIN=${TNDM_BIN:-/usr/local/bin}
TNDM_CALLER=${TNDM_CALLER:-stdio}
SECOND_BOARD=${SECOND_BOARD:-"$here/second-board.sh"}
NEW_USER_FLAG=${NEW_USER_FLAG:-NEWUSER.FLG}
export TNDM_DRIVE_C TNDM_CALLER

# The first node whose lock is free. Descriptor 9 holds it, in this script and
# in every program it starts, so the node stays taken until the last of them
# ends, however it ends.
TNDM_NODE=
node=1
while [ "$node" -le "${TNDM_NODES:-2}" ] && [ -d "$TNDM_DRIVE_C/NODE$node" ]; do
  exec 9>>"$TNDM_DRIVE_C/NODE$node/node.lock"
  if flock -n 9; then
    TNDM_NODE=$node
    break
  fi
  exec 9>&-
  node=$((node + 1))
done
if [ -z "$TNDM_NODE" ]; then
  printf 'All nodes are busy. Please call again later.\r\n'
  exit 1
fi
export TNDM_NODE
cd "$TNDM_DRIVE_C/NODE$TNDM_NODE" || exit 1

# A hang-up reaches the whole session: the door takes it as a lost carrier;
# the script notes it and still finishes.
hung_up=0
trap 'hung_up=1' HUP

# The door's screen: standard error, or TNDM_SCREEN when standard error is
# the caller's line as well; both are the node's log here.
log=node.log
export TNDM_SCREEN="$PWD/$log"
echo "== $(date '+%Y-%m-%d %H:%M:%S') node $TNDM_NODE, caller on $TNDM_CALLER" >>"$log"
if [ -n "${FIRST_BOARD:-}" ]; then eval "$FIRST_BOARD"; fi
rm -f 'tndm$.bat'
"$TNDM_BIN/tndm" TNDM.CFG 2>>"$log"
echo "-- door ended with $?" >>"$log"
if [ -f 'tndm$.bat' ]; then eval "$SECOND_BOARD"; fi
if [ -f "$NEW_USER_FLAG" ]; then
  "$TNDM_BIN/tndmlink" >>"$log" 2>&1
  echo "-- recorder ended with $?" >>"$log"
  rm -f "$NEW_USER_FLAG"
fi
[ "$hung_up" = 1 ] && echo "-- the caller hung up" >>"$log"
exit 0
