#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package build/package/vistaloom_<version>_<arch>.deb from
# a Release build. Install it with: apt-get install ./build/package/vistaloom_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release
rm -rf "$root/build/package"
cpack --config "$root/build/release/CPackConfig.cmake" -B "$root/build/package"
# Only the package stays: cpack's staging tree goes.
rm -rf "$root/build/package/_CPack_Packages"
ls "$root"/build/package/*.deb
