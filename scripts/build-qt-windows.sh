#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: build-qt-windows.sh
# Builds the Qt the Windows game links: Debian's own qtbase source, of the same version as the
# Linux Qt, cross-built static for 64-bit Windows with Debian's mingw-w64 (posix threads), with
# Debian's Linux Qt as the host tools (moc, rcc, uic). Only what the game and its tests need:
# Core, Gui, Widgets, Test, the "windows" and "offscreen" platforms; accessibility (Windows'
# UI Automation) stays in.
#
# The source comes through apt with a private configuration (own sources list, lists and cache
# under the cache folder; the system's apt setup is never touched), from the same archive the
# machine installs from, checked by apt against the archive's signed index. The result goes to
# ${XDG_CACHE_HOME:-~/.cache}/aquastrel/qt-windows/<key>, the key made of the Qt version, the
# compiler's version and this script's own hash: a second run finds it at once, a changed script
# or compiler builds anew. The build lands under that name only once it is complete. Prints the
# folder (the CMAKE_PREFIX_PATH of the Windows build) alone on standard output; everything else
# it and its tools say goes to standard error, so that a caller taking the folder sees the rest.
set -euo pipefail
exec 3>&1 1>&2
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --only cmake ninja-build g++-mingw-w64-x86-64-posix dpkg-dev xz-utils \
    qt6-base-dev qt6-base-dev-tools

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
mingw=x86_64-w64-mingw32
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
runtime=$(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)
script_hash=$(sha256sum "$0" | cut -c1-12)
key="$qt_version-gcc$compiler-rt$runtime-$script_hash"
key=${key//[^A-Za-z0-9.+-]/_}

cache=${XDG_CACHE_HOME:-$HOME/.cache}/aquastrel/qt-windows
prefix=$cache/$key
if [ -e "$prefix/.complete" ]; then
    echo "$prefix" >&3
    exit 0
fi
mkdir -p "$cache"
# One build at a time; a second caller waits and then finds the first one's result.
exec 9>"$cache/.lock"
flock 9
if [ -e "$prefix/.complete" ]; then
    echo "$prefix" >&3
    exit 0
fi

# --- The source, through apt with a private configuration ---------------------------------
. /etc/os-release
# The archive the machine installs Debian itself from: the entry for the release's own suite.
# shellcheck disable=SC2016 # apt fills in the fields, not the shell
archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' |
    awk -v suite="$VERSION_CODENAME" '$2 == suite { print $1; exit }')
if [ -z "$archive" ]; then
    echo "No apt source for Debian $VERSION_CODENAME found on this machine" >&2
    exit 1
fi
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive" \
    "$VERSION_CODENAME main" >"$apt_dir/sources.list"
apt_private=(
    -o Dir::Etc::SourceList="$apt_dir/sources.list"
    -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache"
)
# As root apt fetches as its own unprivileged user, which needs to reach the folders; where the
# cache lies in a private home it cannot, and root fetches (the files are checked all the same).
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then
    if setpriv --reuid=_apt --clear-groups test -x "$apt_dir" 2>/dev/null; then
        chown -R _apt:root "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    else
        apt_private+=(-o APT::Sandbox::User=root)
    fi
fi
downloads=$cache/source-$qt_version
dsc=$downloads/qt6-base_${qt_version#*:}.dsc
if [ ! -e "$downloads/.complete" ]; then
    echo "Fetching Debian's qt6-base $qt_version source from $archive"
    apt-get "${apt_private[@]}" -qq update
    rm -rf "$downloads.tmp"
    mkdir -p "$downloads.tmp"
    [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1 && chown _apt:root "$downloads.tmp"
    (cd "$downloads.tmp" &&
        apt-get "${apt_private[@]}" -qq --download-only source "qt6-base=$qt_version")
    [ "$(id -u)" -eq 0 ] && chown -R root:root "$downloads.tmp"
    touch "$downloads.tmp/.complete"
    rm -rf "$downloads"
    mv "$downloads.tmp" "$downloads"
fi

# --- The build --------------------------------------------------------------------------
work=$cache/work-$key
# Under the lock, any other work folder is what an interrupted build left.
rm -rf "$cache"/work-* "$prefix" "$prefix.staging"
mkdir -p "$work"
log=$work/build.log
echo "Building Qt $qt_version for Windows in $work (log: $log)"
# Unpacked with Debian's patches applied; the signature is checked where the keyring is.
dpkg-source -x "$dsc" "$work/src" >>"$log" 2>&1

cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $mingw-gcc-posix)
set(CMAKE_CXX_COMPILER $mingw-g++-posix)
set(CMAKE_RC_COMPILER $mingw-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$mingw)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

features_off=(
    # modules the game does not use
    sql network dbus opengl printsupport concurrent xml vulkan
    # Debian's source lacks the tablet library (src/3rdparty/wintab) and Direct2D needs it
    tabletevent direct2d
    # without OpenGL, the run-time choice of OpenGL does not build
    dynamicgl
    # mingw-w64's DirectWrite headers lack what this part uses
    directwrite3
    # image formats the game never reads
    jpeg gif ico
    # no system copies of these libraries in the mingw tree: Qt's own
    system_zlib system_pcre2 system_freetype system_harfbuzz system_png system_jpeg
)
configure=(
    -G Ninja -S "$work/src" -B "$work/build"
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake"
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$prefix"
    -DBUILD_SHARED_LIBS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_freetype=ON
    -DFEATURE_accessibility=ON
)
for f in "${features_off[@]}"; do
    configure+=("-DFEATURE_$f=OFF")
done
start=$(date +%s)
if ! { cmake "${configure[@]}" && cmake --build "$work/build" &&
    DESTDIR="$prefix.staging" cmake --install "$work/build"; } >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "Building Qt for Windows failed; the whole log is $log" >&2
    exit 1
fi
mv "$prefix.staging$prefix" "$prefix"
rm -rf "$prefix.staging"
touch "$prefix/.complete"
echo "Built Qt for Windows in $(($(date +%s) - start)) s"
# The build folder is large and of no further use; older builds' results are left alone.
rm -rf "$work"
echo "$prefix" >&3
