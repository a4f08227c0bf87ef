#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package from a build tree, checks what it holds and what
# it depends on, unpacks it and renders a still with the unpacked
# vistaloom-cli.
#   debian_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"

work="$(mktemp -d "${TMPDIR:-/tmp}/vistaloom-package-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The tree is built before its tests run, so cpack's own build step finds
# nothing to do; it installs the tree into its staging folder and packs it.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
fi
arch="$(dpkg --print-architecture)"
deb="$work/out/vistaloom_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/out")"

# What it installs.
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
for path in ./usr/bin/vistaloom ./usr/bin/vistaloom-cli \
            ./usr/share/applications/vistaloom.desktop ./usr/share/mime/packages/vistaloom.xml \
            ./usr/share/icons/hicolor/scalable/apps/vistaloom.svg \
            ./usr/share/doc/vistaloom/copyright ./usr/share/doc/vistaloom/changelog.gz \
            ./usr/share/man/man1/vistaloom.1.gz ./usr/share/man/man1/vistaloom-cli.1.gz \
            ./usr/share/man/ja/man1/vistaloom.1.gz; do
    grep -qxF "$path" "$work/files" || fail "the package lacks $path"
done
if grep -vE '^\./(|usr/?|usr/(bin|share)(/.*)?)$' "$work/files"; then
    fail "the package installs outside /usr/bin and /usr/share (listed above)"
fi

# What it pulls in: the libraries the binaries link, as dpkg-shlibdeps found
# them, and what they load without linking.
depends="$(dpkg-deb -f "$deb" Depends)"
for package in libqt6widgets6 libqt6multimedia6 libavcodec libavformat libqm-dsp0 libc6 \
               qt6-qpa-plugins qt6-image-formats-plugins libqt6svg6 qt6-translations-l10n \
               fonts-noto-cjk fonts-noto-color-emoji; do
    [[ ",$depends" == *", $package"* || "$depends" == "$package"* ]] ||
        fail "Depends lacks $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version is not $version"

# Debian's own checker finds nothing wrong: no error, no warning.
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian reports errors or warnings (above)"
fi

# The unpacked files work.
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/vistaloom.desktop" ||
    fail "the desktop entry is not valid"
root_doc="$work/root/usr/share/doc/vistaloom"
changelog_version="$(zcat "$root_doc/changelog.gz" | sed -n '1s/^vistaloom (\([^)]*\)).*/\1/p')"
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's newest entry is for version '$changelog_version', not $version"
grep -q '^Exec=vistaloom %F$' "$work/root/usr/share/applications/vistaloom.desktop" ||
    fail "the desktop entry does not open files"
# Every manual page reads without a complaint from man.
for page in "$work"/root/usr/share/man/man1/*.gz "$work"/root/usr/share/man/ja/man1/*.gz; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
zcat "$work/root/usr/share/man/man1/vistaloom-cli.1.gz" | grep -q -- '--music' ||
    fail "the manual page of vistaloom-cli lacks its options"

cli="$work/root/usr/bin/vistaloom-cli"
[ "$("$cli" --version)" = "vistaloom-cli $version" ] || fail "vistaloom-cli --version: $("$cli" --version)"

ffmpeg -hide_banner -loglevel error -f lavfi -i "color=c=0x2e7d32:s=64x48" -frames:v 1 "$work/photo.png"
"$cli" still "$work/photo.png" "$work/frame.png" || fail "vistaloom-cli still failed"
size="$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$work/frame.png")"
[ "$size" = "1080x1920" ] || fail "the still is $size, not 1080x1920"

echo "$(basename "$deb"): installs, depends and renders as it should"
