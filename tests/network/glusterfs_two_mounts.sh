#!/usr/bin/env bash
# Brings up a GlusterFS volume with two client mounts, each in a network
# namespace of its own as two machines would be, runs the two-mount test on
# them, and takes everything down again, whatever happened.
#
#   glusterfs_two_mounts.sh ROUNDS TEST_PROGRAM
#
# The server's glusterd runs in a third namespace with an address on a bridge
# there (a brick on 127.0.0.1 is refused), and in a mount namespace of its own
# whose /var/lib/glusterd, /run and /var/log/glusterfs are fresh folders of
# this run: no state of an earlier run, or of a system glusterd, can meet it.
# Caching is off at the volume and at the mounts, as the README requires.
# Exit code 77: the machine cannot run it (the reason is printed).
set -uo pipefail
rounds=$1 program=$2

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "not root: namespaces, FUSE mounts and glusterd need root"
[ -c /dev/fuse ] || skip "no /dev/fuse"
for tool in glusterd gluster glusterfs ip nsenter unshare; do
  command -v "$tool" >/dev/null || skip "no $tool (scripts/install-deps installs glusterfs-server and glusterfs-client)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tndm-glusterfs-XXXXXX")
tag=$$
server=tndm-gs-$tag first=tndm-ga-$tag second=tndm-gb-$tag
address=10.213.0.1

teardown() {
  local status=$?
  for mount in "$work/first" "$work/second"; do
    mountpoint -q "$mount" && { umount "$mount" 2>/dev/null || umount -l "$mount"; }
  done
  # Every daemon of the run lives in one of its namespaces: glusterd, the
  # brick and the two clients.
  for namespace in "$server" "$first" "$second"; do
    [ -e "/run/netns/$namespace" ] || continue
    for pid in $(ip netns pids "$namespace"); do kill "$pid" 2>/dev/null; done
    for _ in $(seq 50); do [ -z "$(ip netns pids "$namespace")" ] && break; sleep 0.1; done
    for pid in $(ip netns pids "$namespace"); do kill -9 "$pid" 2>/dev/null; done
    ip netns del "$namespace"
  done
  [ $status -eq 0 ] || { echo "--- logs of the failed run"; tail -n 20 "$work"/log/*.log "$work"/*.log 2>/dev/null; }
  rm -rf "$work"
  exit $status
}
trap teardown EXIT
trap 'exit 1' INT TERM HUP

set -e
mkdir -p "$work"/{lib,run,log,brick,first,second}
ip netns add "$server"
ip netns add "$first"
ip netns add "$second"
ip -n "$server" link set lo up
ip -n "$server" link add bridge0 type bridge
ip -n "$server" addr add "$address/24" dev bridge0
ip -n "$server" link set bridge0 up
host=2
for client in "$first" "$second"; do
  ip link add "tgc$tag-$host" type veth peer name "tgs$tag-$host"
  ip link set "tgc$tag-$host" netns "$client"
  ip link set "tgs$tag-$host" netns "$server"
  ip -n "$server" link set "tgs$tag-$host" master bridge0 up
  ip -n "$client" addr add "10.213.0.$host/24" dev "tgc$tag-$host"
  ip -n "$client" link set "tgc$tag-$host" up
  ip -n "$client" link set lo up
  host=$((host + 1))
done

# The options that turn off the caches through which one mount would see the
# other's files stale: sizes, attributes and data.
ip netns exec "$server" unshare --mount --propagation private bash -ec "
  mount --bind '$work/lib' /var/lib/glusterd
  mount --bind '$work/log' /var/log/glusterfs
  mount -t tmpfs tmpfs /run
  mkdir -p /run/gluster
  glusterd -p /run/glusterd.pid
  for _ in \$(seq 100); do gluster --mode=script volume info >/dev/null 2>&1 && break; sleep 0.1; done
  gluster --mode=script volume create tndm '$address:$work/brick' force
  for option in stat-prefetch write-behind quick-read open-behind; do
    gluster --mode=script volume set tndm performance.\$option off
  done
  gluster --mode=script volume start tndm
" >"$work/server.log" 2>&1 || { cat "$work/server.log"; exit 1; }

for client in first second; do
  namespace=${!client}
  nsenter --net="/run/netns/$namespace" glusterfs --volfile-server="$address" --volfile-id=tndm \
    --attribute-timeout=0 --entry-timeout=0 --negative-timeout=0 --direct-io-mode=enable \
    --log-file="$work/$client.log" "$work/$client"
done
for _ in $(seq 100); do
  mountpoint -q "$work/first" && mountpoint -q "$work/second" && break
  sleep 0.1
done
mountpoint -q "$work/first" && mountpoint -q "$work/second"
set +e

TNDM_TWO_MOUNTS="$work/first $work/second" TNDM_TWO_MOUNT_ROUNDS=$rounds "$program"
