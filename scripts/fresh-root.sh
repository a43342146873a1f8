# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced (as root): a fresh Debian 12 root as debootstrap's minbase variant leaves it, made once
# and kept as a tar file in build/fresh-root, so that each use starts from an unused copy and
# what gets installed there is that use's doing alone.
#   make_fresh_root FOLDER LOG  - FOLDER becomes such a root, with its package lists updated
#   in_fresh FOLDER COMMAND...  - runs COMMAND in it with a plain environment
#   drop_fresh_root FOLDER      - unmounts and removes it

make_fresh_root() {
    local folder=$1 log=$2 cache
    cache="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/fresh-root"
    mkdir -p "$cache"
    if [ ! -s "$cache/minbase.tar" ]; then
        rm -rf "$cache/bootstrap"
        debootstrap --variant=minbase bookworm "$cache/bootstrap" >"$log" 2>&1 || {
            echo "debootstrap failed: $(tail -n 20 "$log")" >&2
            return 1
        }
        tar -C "$cache/bootstrap" -cf "$cache/minbase.tar.part" . &&
            mv "$cache/minbase.tar.part" "$cache/minbase.tar"
        rm -rf "$cache/bootstrap"
    fi
    rm -rf "$folder"
    mkdir -p "$folder"
    tar -C "$folder" -xf "$cache/minbase.tar"
    mount -t proc proc "$folder/proc"
    in_fresh "$folder" apt-get -qq update >"$log" 2>&1 || {
        echo "apt-get update in the fresh root failed: $(tail -n 20 "$log")" >&2
        return 1
    }
}

in_fresh() {
    local folder=$1
    shift
    chroot "$folder" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

drop_fresh_root() {
    if mountpoint -q "$1/dev/pts"; then umount "$1/dev/pts"; fi
    if mountpoint -q "$1/proc"; then umount "$1/proc"; fi
    rm -rf "$1"
}
